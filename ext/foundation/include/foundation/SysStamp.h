// What a writer remembers of a file it read or wrote, to tell later whether
// another writer has replaced or changed it since; the lock under which
// writers of one folder compare and replace; and the file as it was kept
// under a second name before it is replaced.
#pragma once

#include <foundation/Sys.h>

#include <cstdint>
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
// False, and `stamp` left as it was, when the path names nothing.
bool SysGetFileStamp(const std::string& path, SysFileStamp& stamp);

// An exclusive lock of a folder, held by its owner's process until it goes:
// writers that take it before they compare a file of the folder with what
// they remember and replace it do so one at a time, so that no two of them
// both find the file as they left it and both replace it. It binds only
// writers that take it. A lock another process holds is waited for at
// most `waitMs` milliseconds; then, as where the file system has no locks,
// the owner goes on unlocked (Held() is false). A writer killed meanwhile
// leaves no lock behind.
class SysFolderLock {
public:
    explicit SysFolderLock(const std::string& folder, int waitMs = 10000);
    ~SysFolderLock();
    SysFolderLock(const SysFolderLock&) = delete;
    SysFolderLock& operator=(const SysFolderLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// Keeps the regular file `path` as it is now under the name `kept` too (in
// the same folder), replacing what `kept` held: a second name of the same
// file, nothing copied, when the file system allows it; otherwise a copy
// written atomically. Meant for a file about to be replaced whole: its next
// atomic replacement leaves the old file to `kept` alone, and its syncs make
// the new name durable before the replacement is. False, with `error`
// saying why (the name and the system's reason), when `kept` could not be
// made; `path` is never touched.
bool SysKeepFileAs(const std::string& path, const std::string& kept, std::string* error = nullptr);
