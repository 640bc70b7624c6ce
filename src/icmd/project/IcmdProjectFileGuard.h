// What this shell knows of its project file: the file as it last read or
// wrote it, so that a save never overwrites what another program saved
// meanwhile; and, after an open, the name under which the file as it was
// is kept before the first save that changes it, so that what the open
// read and the save would not write back (lines and lists this release
// does not know, a file cut after a whole statement, another release's
// file) stays on disk.
#pragma once

#include <foundation/SysStamp.h>

#include <string>
#include <vector>

// The project file at `path` was read as it stood when `stamp` was taken;
// no copy of it is owed (the open says when one is).
void IcmdProjectFileRead(const std::string& path, const SysFileStamp& stamp);
// The file as it is read is to be kept under `name` before the first save
// that changes its bytes; a save that leaves them as they are owes no copy
// any more.
void IcmdKeepProjectFileBeforeChange(const std::string& name);
// No project file is known: the project is closed.
void IcmdForgetProjectFile();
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
// since this shell read or last wrote it; the file as it was kept first
// when a copy is owed (said with CREATED_BACKUP); remembered as written.
// Writers of one project folder in other shells compare and replace one
// at a time. `error` says why a write failed.
IcmdProjectFileWrite IcmdWriteProjectFile(const std::string& path, const std::string& text, std::string& error);

// The project file as a save would write it now, into `text`, the disk left
// alone; `openedFiles` as for the save. False, and the user told why, when
// the project cannot be written (a save would fail the same way).
bool IcmdProjectFileTextNow(std::string& text, std::vector<std::string>* openedFiles);
