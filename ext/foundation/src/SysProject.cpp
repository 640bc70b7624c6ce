// The real folder of the open project, and what the system may write,
// delete and move on its own account: nothing outside it.
#include "SysCommon.h"
#include "foundation/Sys.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder as named and its real path, taken at the first check after it
// was named (a new project names its folder before it makes it).
struct Boundary {
    std::mutex lock;
    std::string named;
    std::string real;
};

// Never destroyed: a write at the end of the process may still ask.
Boundary& TheBoundary()
{
    static Boundary* const boundary = new Boundary;
    return *boundary;
}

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

void SysSetProjectFolder(const std::string& folder)
{
    std::string named = folder.empty() ? std::string() : SysGetQualifiedPath(SysNativePath(folder));
    while (named.size() > 1 && named.back() == '/') named.pop_back();
    Boundary& boundary = TheBoundary();
    const std::lock_guard<std::mutex> lock(boundary.lock);
    if (named == boundary.named) return;
    boundary.named = std::move(named);
    boundary.real.clear();
}

std::string SysGetRealProjectFolder()
{
    Boundary& boundary = TheBoundary();
    const std::lock_guard<std::mutex> lock(boundary.lock);
    if (boundary.named.empty()) return std::string();
    if (boundary.real.empty()) {
        boundary.real = SysGetRealPath(boundary.named);
        // No project holds the whole disk.
        if (boundary.real == "/") boundary.real.clear();
    }
    return boundary.real;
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

SysRemoval SysDeleteInProject(const std::string& path)
{
    const std::string native = SysNativePath(path);
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) != 0) return SysRemoval::Missing;
    if (!SysLiesInProjectFolder(native, true)) return SysRemoval::Outside;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return SysRemoval::Failed;
    }
    // The name's own place was judged: a link goes itself.
    if (::unlink(native.c_str()) == 0) return SysRemoval::Removed;
    return errno == ENOENT ? SysRemoval::Missing : SysRemoval::Failed;
}

SysRemoval SysRemoveFolderInProject(const std::string& path)
{
    const std::string native = SysNativePath(path);
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) != 0) return SysRemoval::Missing;
    if (!SysLiesInProjectFolder(native, true)) return SysRemoval::Outside;
    // Removed where it really lies: a link on the way was judged already.
    const std::string real = SysGetRealPlace(native);
    if (S_ISLNK(st.st_mode)) return ::unlink(real.c_str()) == 0 ? SysRemoval::Removed : SysRemoval::Failed;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return SysRemoval::Failed;
    }
    // Links below it are removed themselves, never followed.
    std::error_code error;
    std::filesystem::remove_all(real, error);
    if (!error) return SysRemoval::Removed;
    errno = error.value();
    return SysRemoval::Failed;
}

int SysRenameInProject(const std::string& from, const std::string& to)
{
    if (!SysLiesInProjectFolder(from, true) || !SysLiesInProjectFolder(to, true)) return -1;
    return SysRename(from, to);
}
