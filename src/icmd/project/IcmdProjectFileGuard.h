// What this shell knows of its project file: the file as it last read or
// wrote it, so that a save never overwrites what another program saved
// meanwhile; and, after an open, the name under which the file as it was
// is kept before the first save that changes it, so that what the open
// read and the save would not write back (lines and lists this release
// does not know, a file cut after a whole statement, another release's
// file) stays on disk.
#pragma once

#include <foundation/SysStamp.h>

#include <functional>
#include <string>
#include <vector>

// The project file at `path` was read as it stood when `stamp` was taken;
// no copy of it is owed (the open says when one is).
void IcmdProjectFileRead(const std::string& path, const SysFileStamp& stamp);
// The file as it is read is to be kept under `name` before the first save
// that changes its bytes; a save that leaves them as they are owes no copy
// any more. A copy kept there already, by an earlier open, is never
// replaced: a file `writtenByThisRelease` (which the open reads whole, and
// its save writes back) is then not kept, and the save says so; another's
// is kept under the first free name "<stem>.<n>.bak" (n from 2), `name`
// being "<stem>.bak".
void IcmdKeepProjectFileBeforeChange(const std::string& name, bool writtenByThisRelease = false);
// No project file is known: the project is closed.
void IcmdForgetProjectFile();
// The open's own save could not write the file read in this release's form
// (an older release's file, or one holding what this release does not
// write back, in a folder that cannot be written): `text`, what it would
// have written, is remembered until a save writes the file or the project
// closes.
void IcmdOpenRewriteNotWritten(std::string text);
// Whether that rewrite is all the project holds that its file on disk does
// not: the project file as a save would write it now (`openedFiles` as for
// the save) is that text. False at once when the open wrote its file.
bool IcmdIsOnlyOpenRewriteUnsaved(std::vector<std::string>* openedFiles);
// Whether the file on disk at `path` is no longer the one this shell read
// or last wrote: another program replaced or changed it. A file that is
// gone, or is no regular file, is not taken for another program's save
// (the write says what it finds); nor is a file this shell knows nothing
// of (a new project's first save).
bool IcmdProjectFileChangedElsewhere(const std::string& path);

// How a save's write of the project file went.
enum class IcmdProjectFileWrite {
    Unchanged,         // the file holds those bytes already: left as it was
    Written,           // replaced (the file as it was kept first, when owed)
    ChangedElsewhere,  // another program's save stands there: left as it was
    Failed,            // the copy or the write failed: left as it was
};
// Replaces the project file at `path` with `text` as a save does: left as
// it is when it holds the text; refused when another program changed it
// since this shell read or last wrote it, also when that change comes
// while the new file is written and synced; the file as it was kept first
// when a copy is owed (said with CREATED_BACKUP); the file written
// remembered as it was written, whatever stands at its name after.
// Writers of one project file in other shells, on this machine or another,
// compare and replace one at a time, under the file's lock
// (SysLockFileName): a save that cannot take it, another writer holding it
// after the wait, fails, `lockHeld` (when given) set. `error` says why a
// write failed.
IcmdProjectFileWrite IcmdWriteProjectFile(const std::string& path, const std::string& text, std::string& error,
                                          bool* lockHeld = nullptr);

// For tests: how long a save waits for the lock of the project file that
// another writer holds (10 s unless set); and what runs right before the
// save's last comparison of the file on disk, the new file written and
// synced, and right after its rename (empty: nothing).
void IcmdSetProjectFileLockWait(int milliseconds);
void IcmdSetProjectFileWriteHooks(std::function<void()> beforeReplace, std::function<void()> afterReplace);

// The project file as a save would write it now, into `text`, the disk left
// alone; `openedFiles` as for the save. False, and the user told why, when
// the project cannot be written (a save would fail the same way).
bool IcmdProjectFileTextNow(std::string& text, std::vector<std::string>* openedFiles);
