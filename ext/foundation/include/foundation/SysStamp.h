// What a writer remembers of a file it read or wrote, to tell later whether
// another writer has replaced or changed it since; the lock under which
// the writers of one file compare and replace it; and the file as it was
// kept under a second name before it is replaced.
#pragma once

#include <foundation/Sys.h>
#include <foundation/SysTemporaries.h>

#include <cstdint>
#include <functional>
#include <string>

// Which file a path names (links followed), its size and its modification
// time in nanoseconds. A time alone can be coarse, and set back; a file
// replaced through a rename is another file, whatever its time and size.
struct SysFileStamp {
    SysFileIdentity identity;
    std::int64_t size = 0;
    std::int64_t time = 0;
    bool regular = false;  // a regular file (not a folder, a device, a pipe)
    bool operator==(const SysFileStamp&) const = default;
};
// False, and `stamp` left as it was, when the path names nothing. A regular
// file is stamped through a descriptor opened for it: a network file
// system's client then asks the server, where the status of a path may be
// answered from what the client remembers.
bool SysGetFileStamp(const std::string& path, SysFileStamp& stamp);
// The stamp of the file open at `fd`; false when it cannot be taken.
bool SysGetDescriptorStamp(int fd, SysFileStamp& stamp);

// --- the lock of a file's writers ------------------------------------------
//
// A lock file beside the file, "<file>.lock", made exclusively (written
// whole under a name of its own, then given the lock's name, which only
// one writer can give it) and naming its writer, as the temporaries do
// (foundation/SysTemporaries.h). Unlike a lock of the system, it holds on
// network file systems too, for writers on several machines. A writer
// killed while it holds the lock leaves the file behind: the next writer
// of this machine finds its writer gone and takes the lock over; one of
// another machine (foundation/Sys.h tells machines apart) cannot be told
// from one that still writes, and is waited for like a running one. The
// takers of a stale lock take turns, each marking its turn with the file
// "<lock>.take", judged as a lock is. It binds only writers that take it.

// The lock file of the file `path`: a place for a place, the user's for
// the user's, and the name alone for a message or a comparison.
SysPlace SysLockFileName(const SysPlace& path);
SysUserPath SysLockFileName(const SysUserPath& path);
std::string SysLockFileName(const std::string& path);

// Who a lock file says holds it.
struct SysLockHolder {
    SysTemporaryWriter writer;
    std::string host;  // the machine's name, for the user
};
enum class SysLockState {
    Free,     // nothing stands at the lock's name
    Held,     // its writer runs, or is of another machine
    Stale,    // its writer has ended: the lock may be taken over
    Unknown,  // a file that names no writer (not a lock of this system)
};
// What stands at the lock `lock`; `holder`, when given and the file names
// one, its writer.
SysLockState SysLookAtLock(const SysPlace& lock, SysLockHolder* holder = nullptr);
SysLockState SysLookAtLock(const SysUserPath& lock, SysLockHolder* holder = nullptr);

// Takes the lock `lock` (a name from SysLockFileName), taking over a stale
// one, and waiting at most `waitMs` milliseconds for one that its writer
// holds. The lock file goes when the object does, unless another writer
// took it meanwhile.
class SysLockFile {
public:
    explicit SysLockFile(SysPlace lock, int waitMs = 10000);
    explicit SysLockFile(SysUserPath lock, int waitMs = 10000);
    ~SysLockFile();
    SysLockFile(const SysLockFile&) = delete;
    SysLockFile& operator=(const SysLockFile&) = delete;

    bool Held() const { return m_held; }
    // Not held because another writer holds it still after the wait (or a
    // file that names no writer stands at its name). A lock that could not
    // be made for another reason (a folder that takes no new file) is
    // neither held nor busy.
    bool Busy() const { return m_busy; }
    // Why it is not held, for the user: who holds it (or takes it over,
    // when a stale one is in another taker's turn), or the system's
    // reason the lock file could not be made. Empty while held.
    const std::string& Reason() const { return m_reason; }
    // Whether the file at the lock's name is still the one this object made.
    bool StillHeld() const;
    // The lock's name, for messages.
    std::string Path() const;
    // Gives the lock up now: its file goes, when it is still this one's.
    void Release();

private:
    void Take(int waitMs);

    // Where the lock stands: a place, or the user's path.
    SysPlace m_place;
    std::string m_user;
    bool m_isUser = false;
    SysFileIdentity m_identity;
    bool m_held = false;
    bool m_busy = false;
    std::string m_reason;
};

// Moves the stale lock `lock` out of the way, for the one writer whose call
// moves it: true, with `movedTo` naming the hidden file that holds it now
// (a temporary of this process, which a sweep removes once the process is
// gone), when this call moved the very lock it found stale. Nothing is
// moved when the lock is not stale.
bool SysTakeStaleLock(const SysPlace& lock, SysPlace& movedTo);
// Puts a lock moved by SysTakeStaleLock back at its name, unless another
// file stands there now; the moved file goes either way.
bool SysPutBackLock(const SysPlace& movedTo, const SysPlace& lock);

// Makes the folder `path` (its parent must exist) for this writer alone: 0
// when this call made it, 1 when something stands at that name already
// (made by another writer, or this one before), -1 when it cannot be made,
// `error` (when given) saying why. Two writers never both make it, on a
// network file system too; the claims of one folder take turns under the
// lock "<path>.lock" beside it, for the moment of the claim.
int SysClaimFolder(const SysUserPath& path, std::string* error = nullptr);

// Keeps the regular file at `path` as it is now under the name `kept` too
// (in the same folder), replacing what `kept` held. The file is opened once
// beneath its folder (a link at its name followed only while it stays
// inside), and what was opened is kept: a second name of it, nothing
// copied, when the file system allows it and the name made is that very
// file; otherwise a copy of its bytes, read through the descriptor, written
// atomically. Meant for a file about to be replaced whole: its next atomic
// replacement leaves the old file to `kept` alone, and its syncs make the
// new name durable before the replacement is. False, with `error` saying
// why (the name and the system's reason), when `kept` could not be made;
// `path` is never touched.
bool SysKeepFileAs(const SysPlace& path, const SysPlace& kept, std::string* error = nullptr);
// SysKeepFileAs, never replacing what stands at `kept`: false, errno EEXIST,
// when a name is there (another writer may have taken it since it was found
// free), and `kept` is left as it was.
bool SysKeepFileAsNew(const SysPlace& path, const SysPlace& kept, std::string* error = nullptr);

// --- for tests: another writer at the exact moment ----------------------------
//
// The steps of a writer at which another writer may come between: a hook
// set here runs at each, in the writer's thread, and may act as another
// writer would right then. Steps reached while the hook runs (in its
// thread) are not told to it.
enum class SysWriterStep {
    LockFoundStale,  // a taker found the lock `path` stale; its turn is not taken yet
    TurnFoundStale,  // a taker found the mark `path` of another taker's turn stale, not cleared yet
    MovedAside,      // a stale lock or mark moved from `path` to `temporary`, not looked at again yet
    // A new file whole under `temporary` (a lock, a mark, SysWriteNewFile),
    // or a claimed folder (`temporary` empty), about to take the name
    // `path`, which it never replaces.
    BeforeName,
    // The steps of a file written whole under `temporary` that is to
    // replace `path` (SysWriteFileAtomically, a copy, SysWriteNewFile):
    TemporaryMade,   // the temporary is made, nothing written into it yet
    PartWritten,     // some of the bytes are in it, not all (a text written at once)
    TemporaryWhole,  // all of them, synced, the name `path` not taken yet
    Replaced,        // it took the name `path`; the folder is not synced yet
};
using SysWriterStepHook =
    std::function<void(SysWriterStep step, const std::string& path, const std::string& temporary)>;
// One hook for the process; an empty one: none.
void SysSetWriterStepHook(SysWriterStepHook hook);
