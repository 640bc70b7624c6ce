// Stamps of files, the lock of a folder's writers, and a file kept under a
// second name before it is replaced.
#include "foundation/SysStamp.h"

#include "SysCommon.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

bool SysGetFileStamp(const std::string& path, SysFileStamp& stamp)
{
    struct stat st;
    if (path.empty() || ::stat(SysNativePath(path).c_str(), &st) != 0) return false;
    stamp.identity = SysFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.time = SysNanoseconds(st.st_mtim);
    stamp.regular = S_ISREG(st.st_mode);
    return true;
}

SysFolderLock::SysFolderLock(const std::string& folder, int waitMs)
{
    m_fd = ::open(SysNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    // A writer holds the lock for one write: a short wait, growing. One
    // that does not let go (stopped half-way) is not waited for forever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

SysFolderLock::~SysFolderLock()
{
    // The lock goes with the descriptor.
    if (m_fd >= 0) ::close(m_fd);
}

bool SysKeepFileAs(const std::string& path, const std::string& kept, std::string* error)
{
    const std::string from = SysNativePath(path);
    const std::string to = SysNativePath(kept);
    struct stat st;
    const bool found = ::stat(from.c_str(), &st) == 0;
    if (!found || !S_ISREG(st.st_mode)) {
        if (error) *error = SysReason("Cannot keep", from, found ? EINVAL : errno);
        return false;
    }
    // What the name held goes first: a name holds one file. Until the new
    // name stands, the file itself is still where it was, so nothing is
    // lost to a writer killed in between. A folder of that name stays, and
    // refuses the copy below.
    struct stat old;
    if (::lstat(to.c_str(), &old) == 0 && !S_ISDIR(old.st_mode) && ::unlink(to.c_str()) != 0 && errno != ENOENT) {
        if (error) *error = SysReason("Cannot replace", to, errno);
        return false;
    }
    // The file itself, not a link that leads to it. Its bytes are on the
    // disk already; the name goes to the disk with the atomic replacement
    // that follows, whose syncs come after it.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // A file system without second names, or a file this user may not
    // link: its bytes are copied, into a file made new where the name was
    // freed. A name taken again meanwhile (a link put there) is not written
    // through: the copy fails instead.
    std::string text;
    if (!SysReadFile(from, text)) {
        if (error) *error = SysReason("Cannot read", from, errno != 0 ? errno : EIO);
        return false;
    }
    return SysWriteNewFile(to, text, error);
}
