// The real folder of the open project, and what the system may write,
// delete and move on its own account: nothing outside it.
#include "SysCommon.h"
#include "SysDoor.h"
#include "foundation/Sys.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SysLinkReplacedHook> g_linkReplaced{nullptr};

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool SysRealPathWithin(const std::string& real, const std::string& root, bool strictly)
{
    if (real.empty() || root.empty()) return false;
    if (real == root) return !strictly;
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
           (root.back() == '/' || real[root.size()] == '/');
}

std::string SysRealPathOfDescriptor(int fd)
{
#ifdef __linux__
    // The system keeps the path of every open file: one look, not one per
    // component of the path.
    char buffer[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t got = ::readlink(link.c_str(), buffer, PATH_MAX);
    if (got > 0 && buffer[0] == '/') {
        std::string real(buffer, static_cast<std::size_t>(got));
        // A folder removed meanwhile is named so; it is nowhere now.
        if (!real.ends_with(" (deleted)")) return real;
        return std::string();
    }
#else
    (void)fd;
#endif
    return std::string();
}

std::string SysGetRealPlace(const std::string& path)
{
    const std::string qualified = SysGetQualifiedPath(SysNativePath(path));
    if (qualified.empty() || qualified == "/") return qualified;
    const std::size_t slash = qualified.rfind('/');
    std::string folder = slash == 0 ? std::string("/") : qualified.substr(0, slash);
    std::string rest = qualified.substr(slash + 1);
    // The deepest folder that is there is resolved; what follows it is not
    // there yet, and holds no link.
    for (;;) {
        const std::string real = SysGetRealPath(folder);
        if (!real.empty()) return (real == "/" ? real : real + "/") + rest;
        // A name that is there but cannot be resolved (a link to nothing, a
        // loop, a file in the way) tells nothing of where it leads.
        if (folder == "/" || Exists(folder)) return std::string();
        const std::size_t up = folder.rfind('/');
        rest = folder.substr(up + 1) + "/" + rest;
        folder = up == 0 ? std::string("/") : folder.substr(0, up);
    }
}

void SysNoteLinkReplaced(const std::string& link, const std::string& target)
{
    if (const SysLinkReplacedHook hook = g_linkReplaced.load()) hook(link, target);
}

bool SysLiesInProjectFolder(const std::string& path, bool strictly)
{
    const std::string root = SysGetRealProjectFolder();
    return !root.empty() && !path.empty() && SysRealPathWithin(SysGetRealPlace(path), root, strictly);
}

bool SysIsForeignLink(const std::string& path)
{
    if (path.empty()) return false;
    const std::string native = SysNativePath(path);
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const std::string root = SysGetRealProjectFolder();
    if (root.empty() || !SysRealPathWithin(SysGetRealPlace(native), root, true)) return false;
    const std::string target = SysGetRealPath(native);
    if (!target.empty()) return !SysRealPathWithin(target, root, false);
    // A link to nothing (or round in a loop): judged by where its text
    // points, from the link's own folder.
    std::string text;
    if (!SysReadLink(native, text) || text.empty()) return true;
    if (text.front() != '/') text = native.substr(0, native.rfind('/') + 1) + text;
    return !SysRealPathWithin(SysGetRealPlace(text), root, false);
}

bool SysResolvesInside(const std::string& path, const std::string& folder)
{
    return !path.empty() && !folder.empty() && SysRealPathWithin(SysGetRealPath(path), SysGetRealPath(folder), false);
}

void SysSetLinkReplacedHook(SysLinkReplacedHook hook) { g_linkReplaced.store(hook); }

namespace {

// The parent of `path` reached beneath the project's folder: false, with
// what became of the path, when it is not (a link on the way leads out, a
// folder on the way is missing, it does not lie below the folder by name).
bool ReachInProject(const std::string& path, SysPlace& place, SysRemoval& removal)
{
    SysReachFailure failure;
    if (path.empty() || !SysReachParent(path, place, failure)) {
        removal = failure.LeadsOut() ? SysRemoval::Outside
                  : failure.code == ENOENT || failure.code == ENOTDIR ? SysRemoval::Missing
                                                                      : SysRemoval::Failed;
        errno = failure.code;
        return false;
    }
    if (place.InProject()) return true;
    removal = SysRemoval::Outside;
    return false;
}

}  // namespace

SysRemoval SysDeleteInProject(const std::string& path)
{
    SysPlace place;
    SysRemoval removal = SysRemoval::Missing;
    if (!ReachInProject(path, place, removal)) return removal;
    struct stat st;
    if (::fstatat(place.Folder(), place.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SysRemoval::Missing;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return SysRemoval::Failed;
    }
    // The name goes from the folder reached: a link goes itself.
    if (::unlinkat(place.Folder(), place.Name(), 0) == 0) return SysRemoval::Removed;
    return errno == ENOENT ? SysRemoval::Missing : SysRemoval::Failed;
}

SysRemoval SysRemoveFolderInProject(const std::string& path)
{
    SysPlace place;
    SysRemoval removal = SysRemoval::Missing;
    if (!ReachInProject(path, place, removal)) return removal;
    struct stat st;
    if (::fstatat(place.Folder(), place.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SysRemoval::Missing;
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = ENOTDIR;
        return SysRemoval::Failed;
    }
    // Links below it, or at its name, are removed themselves, never followed.
    return SysRemoveTreeAt(place.Folder(), place.name) == 0 ? SysRemoval::Removed : SysRemoval::Failed;
}

int SysRenameInProject(const std::string& from, const std::string& to)
{
    SysPlace source;
    SysPlace target;
    SysRemoval removal = SysRemoval::Missing;
    if (!ReachInProject(from, source, removal) || !ReachInProject(to, target, removal)) return -1;
    return SysRename(from, to);
}
