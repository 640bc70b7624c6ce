/*
 * Makes or reuses a folder named stem-uid beneath parent and returns its path, or an empty string
 * with the reason put in error when given. The parent is opened once, and the child is made,
 * opened and checked through that handle, so its ownership and mode are judged on the folder
 * actually opened. Both descriptors close on every return.
 */
#include "foundation/SysPrivate.h"

#include "SysCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes a descriptor when it goes.
struct OwnFolderHandle {
    int fd = -1;
    ~OwnFolderHandle()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string SysOwnFolder(const std::string& parent, const std::string& stem, std::string* error)
{
    const auto failed = [error](const std::string& reason) {
        if (error) *error = reason;
        return std::string();
    };
    const std::string native = SysNativePath(parent);
    const uid_t user = ::geteuid();
    const std::string name = stem + "-" + std::to_string(user);
    // Example: stem "cache", user 1000 and parent "/tmp/" give "/tmp/cache-1000", with no doubled
    // slash.
    const std::string path = native + (native.ends_with('/') ? "" : "/") + name;
    const OwnFolderHandle folder{::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return failed(SysReason("Cannot open", native, errno));
    constexpr mode_t kOwnerOnly = 0700;
    // EEXIST is accepted: a folder already there is reused, but only after the checks below pass.
    if (::mkdirat(folder.fd, name.c_str(), kOwnerOnly) != 0 && errno != EEXIST)
        return failed(SysReason("Cannot make", path, errno));
    // Whatever stands at the name is looked at through one handle: a link
    // put there is never followed.
    const OwnFolderHandle own{::openat(folder.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (own.fd < 0) {
        const int code = errno;
        struct stat st;
        // A link at the name fails with ELOOP, or on some systems with ENOTDIR, so the name itself
        // is looked at to tell a link from another kind of file.
        if (code == ELOOP || (code == ENOTDIR && ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISLNK(st.st_mode)))
            return failed(path + " is a symbolic link, not a folder of this user's own");
        return failed(SysReason("Cannot open", path, code));
    }
    struct stat st;
    if (::fstat(own.fd, &st) != 0) return failed(SysReason("Cannot look at", path, errno));
    if (st.st_uid != user) return failed(path + " belongs to another user");
    // The mask keeps the setuid, setgid and sticky bits too, so 0755 or 01700 are both reset to
    // 0700 through the opened handle.
    if ((st.st_mode & 07777) != kOwnerOnly && ::fchmod(own.fd, kOwnerOnly) != 0)
        return failed(SysReason("Cannot make private", path, errno));
    return path;
}
