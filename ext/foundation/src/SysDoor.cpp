// The door of the file system: the folders the system holds open, and the
// reaching of a name beneath one of them by the kernel.
#include "SysDoor.h"

#include "foundation/Sys.h"
#include "foundation/SysTemporaries.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/openat2.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>

struct SysHeldRoot {
    std::string named;  // qualified, without a trailing "/"
    bool project = false;
    // Once the folder is there: its handle and its real path then (a name
    // given by the real path is the folder's too).
    std::shared_ptr<const SysFolderHandle> handle;
    std::string real;
    // The links that lead out, told once each.
    std::mutex toldLock;
    std::set<std::string> told;
};

namespace {

struct Roots {
    std::mutex lock;
    std::shared_ptr<SysHeldRoot> project;
    std::vector<std::shared_ptr<SysHeldRoot>> held;  // by SysHeldFolder, newest last
};

// Never destroyed: a write at the end of the process may still ask.
Roots& TheRoots()
{
    static Roots* const roots = new Roots;
    return *roots;
}

std::atomic<SysLinkLeadsOutHook> g_leadsOut{nullptr};
std::atomic<bool> g_walkOnly{false};
std::atomic<bool> g_noOpenat2{false};

std::string Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Opens the folder `root` names, unless it is open already; false when it
// is not there (yet).
bool Hold(SysHeldRoot& root)
{
    if (root.handle) return true;
    const int fd = ::open(root.named.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string real = SysRealPathOfDescriptor(fd);
    // No folder the system fills on its own account is the whole disk.
    if (real.empty() || real == "/") {
        ::close(fd);
        return false;
    }
    root.real = std::move(real);
    root.handle = std::make_shared<const SysFolderHandle>(fd);
    return true;
}

std::shared_ptr<SysHeldRoot> NewRoot(const std::string& folder, bool project)
{
    auto root = std::make_shared<SysHeldRoot>();
    root->named = Trimmed(SysGetQualifiedPath(SysNativePath(folder)));
    root->project = project;
    return root;
}

// The relative part of `path` below `folder`, when it lies below it by its
// text; "" for the folder itself.
bool Below(const std::string& path, const std::string& folder, std::string& relative)
{
    if (folder.empty()) return false;
    if (path == folder) {
        relative.clear();
        return true;
    }
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return false;
    relative = path.substr(folder.size() + 1);
    return true;
}

bool BelowRoot(const SysHeldRoot& root, const std::string& path, std::string& relative)
{
    return Below(path, root.named, relative) || (!root.real.empty() && Below(path, root.real, relative));
}

// The held folder that `qualified` lies below by name, the deepest one
// when several do, with the relative part; null when none.
std::shared_ptr<SysHeldRoot> FindRoot(const std::string& qualified, std::string& relative)
{
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    std::shared_ptr<SysHeldRoot> found;
    std::size_t depth = 0;
    const auto consider = [&](const std::shared_ptr<SysHeldRoot>& root) {
        std::string rest;
        if (!root || !Hold(*root) || !BelowRoot(*root, qualified, rest)) return;
        const std::size_t here = qualified.size() - rest.size();
        if (found && here <= depth) return;
        found = root;
        depth = here;
        relative = std::move(rest);
    };
    consider(roots.project);
    for (const auto& root : roots.held) consider(root);
    return found;
}

void Tell(SysHeldRoot& root, const std::string& link, const std::string& target)
{
    {
        const std::lock_guard<std::mutex> lock(root.toldLock);
        if (!root.told.insert(link).second) return;
    }
    if (const SysLinkLeadsOutHook hook = g_leadsOut.load()) hook(link, target);
}

// `text`, a link's text in the folder whose real path is `folder`, as an
// absolute path with "." and ".." resolved by their text.
std::string LinkTextAsPath(const std::string& folder, const std::string& text)
{
    if (!text.empty() && text.front() == '/') return UtlResolveDots(text);
    return UtlResolveDots(folder + "/" + text);
}

std::string ReadLinkAt(int folder, const std::string& name)
{
    char buffer[PATH_MAX + 1];
    const ssize_t got = ::readlinkat(folder, name.c_str(), buffer, PATH_MAX);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// A refusal: the link `name` in the open folder `folder` (reached as
// `walked`) leads out of the held folder, to `target`.
int Refuse(SysHeldRoot& root, const std::string& walked, const std::string& name, std::string target,
           SysReachFailure& failure)
{
    failure.code = EXDEV;
    failure.link = walked + "/" + name;
    failure.target = std::move(target);
    Tell(root, failure.link, failure.target);
    errno = EXDEV;
    return -1;
}

// Opens `relative` beneath the held folder one name at a time, never
// following a link blindly: a link is followed by the kernel from the
// folder it lies in, and taken only when what it led to lies in the held
// folder (its real path, read from the open handle, says so).
int Walk(SysHeldRoot& root, const std::string& relative, int flags, SysReachFailure& failure)
{
    int current = ::fcntl(root.handle->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (current < 0) {
        failure.code = errno;
        return -1;
    }
    std::string walked = root.named;
    std::size_t at = 0;
    while (at <= relative.size()) {
        std::size_t slash = relative.find('/', at);
        if (slash == std::string::npos) slash = relative.size();
        const std::string name = relative.substr(at, slash - at);
        const bool last = slash == relative.size();
        at = slash + 1;
        if (name.empty() || name == ".") {
            if (last) break;
            continue;
        }
        const int wanted = (last ? flags : O_PATH | O_DIRECTORY) | O_CLOEXEC;
        int next = -1;
        int code = EXDEV;
        bool link = false;
        // The open refused a link, yet the look after it finds none: the
        // name was swapped between the two (a folder and a link traded
        // places), and the step is taken again, a bounded number of times.
        for (int attempt = 0; name != ".." && attempt < 8; ++attempt) {
            next = ::openat(current, name.c_str(), wanted | O_NOFOLLOW);
            if (next >= 0) break;
            code = errno;
            struct stat st;
            if (::fstatat(current, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;
            link = S_ISLNK(st.st_mode);
            const bool swapped = !link && (code == ELOOP || (code == ENOTDIR && S_ISDIR(st.st_mode)));
            if (!swapped) break;
        }
        if (next < 0) {
            if (!link) {
                ::close(current);
                failure.code = code;
                errno = code;
                return -1;
            }
            // A link: followed from its own folder, then judged by where it led.
            const std::string here = SysRealPathOfDescriptor(current);
            const std::string inside = SysRealPathOfDescriptor(root.handle->Descriptor());
            next = ::openat(current, name.c_str(), wanted);
            if (next < 0) {
                const int followed = errno;
                const std::string text = ReadLinkAt(current, name);
                ::close(current);
                // A link to nothing whose text stays inside is a missing
                // folder; one whose text leads out is refused.
                if (followed == ENOENT && SysRealPathWithin(LinkTextAsPath(here, text), inside, false)) {
                    failure.code = ENOENT;
                    errno = ENOENT;
                    return -1;
                }
                if (followed != ENOENT && followed != ENOTDIR) {
                    failure.code = followed;
                    errno = followed;
                    return -1;
                }
                return Refuse(root, walked, name, text, failure);
            }
            const std::string led = SysRealPathOfDescriptor(next);
            if (led.empty() || !SysRealPathWithin(led, inside, false)) {
                std::string target = led.empty() ? ReadLinkAt(current, name) : led;
                ::close(next);
                ::close(current);
                return Refuse(root, walked, name, std::move(target), failure);
            }
        }
        ::close(current);
        current = next;
        walked += "/" + name;
        if (last) break;
    }
    return current;
}

// Opens `relative` beneath the held folder: by openat2 when the kernel has
// it, which refuses any step out; the walk tells a refusal from an absolute
// link that stays inside, and serves a kernel without openat2.
int OpenBeneath(SysHeldRoot& root, const std::string& relative, int flags, SysReachFailure& failure)
{
    if (relative.empty()) {
        const int fd = ::openat(root.handle->Descriptor(), ".", flags | O_CLOEXEC);
        if (fd < 0) failure.code = errno;
        return fd;
    }
    if (!g_walkOnly.load(std::memory_order_relaxed) && !g_noOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how;
        std::memset(&how, 0, sizeof how);
        how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        long fd = -1;
        // A rename anywhere on the system meanwhile makes the kernel ask again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            fd = ::syscall(SYS_openat2, root.handle->Descriptor(), relative.c_str(), &how, sizeof how);
            if (fd >= 0 || (errno != EAGAIN && errno != EINTR)) break;
        }
        if (fd >= 0) return static_cast<int>(fd);
        const int code = errno;
        if (code == ENOSYS || code == EPERM) {
            g_noOpenat2.store(true, std::memory_order_relaxed);
        } else if (code != EXDEV && code != ELOOP && code != EAGAIN) {
            failure.code = code;
            return -1;
        }
    }
    return Walk(root, relative, flags, failure);
}

void SplitLast(const std::string& relative, std::string& folder, std::string& name)
{
    const std::size_t slash = relative.rfind('/');
    folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
    name = slash == std::string::npos ? relative : relative.substr(slash + 1);
}

bool ReachParentBelow(const std::shared_ptr<SysHeldRoot>& root, const std::string& qualified,
                      const std::string& relative, SysPlace& place, SysReachFailure& failure, SysFolderCache* cache)
{
    std::string folder;
    std::string name;
    SplitLast(relative, folder, name);
    std::shared_ptr<const SysFolderHandle> parent;
    const std::string key = folder.empty() ? std::string() : qualified.substr(0, qualified.size() - name.size() - 1);
    if (folder.empty()) {
        parent = root->handle;
    } else if (cache && cache->count(key)) {
        parent = cache->at(key);
    } else {
        const int fd = OpenBeneath(*root, folder, O_PATH | O_DIRECTORY, failure);
        if (fd < 0) {
            errno = failure.code;
            return false;
        }
        parent = std::make_shared<const SysFolderHandle>(fd);
        if (cache) cache->emplace(key, parent);
    }
    place.parent = std::move(parent);
    place.name = std::move(name);
    place.root = root;
    return true;
}

}  // namespace

bool SysPlace::InProject() const { return parent && root && root->project; }

std::string SysReachFailure::Reason(const std::string& what, const std::string& path) const
{
    if (!LeadsOut()) return SysReason(what, path, code);
    return what + " " + path + ": the symbolic link " + link + " leads out of the folder, to " +
           (target.empty() ? std::string("nowhere") : target);
}

void SysSetProjectFolder(const std::string& folder)
{
    Roots& roots = TheRoots();
    std::shared_ptr<SysHeldRoot> root = folder.empty() ? nullptr : NewRoot(folder, true);
    const std::lock_guard<std::mutex> lock(roots.lock);
    if (root && roots.project && root->named == roots.project->named) return;
    // Held at once when it is there: the folder that is opened is the one
    // the project was opened in, whatever becomes of its name later.
    if (root) Hold(*root);
    roots.project = std::move(root);
}

std::string SysGetRealProjectFolder()
{
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    if (!roots.project || !Hold(*roots.project)) return std::string();
    // The real path now: the folder may have been moved since it was held.
    std::string real = SysRealPathOfDescriptor(roots.project->handle->Descriptor());
    return real == "/" ? std::string() : real;
}

void SysSetLinkLeadsOutHook(SysLinkLeadsOutHook hook) { g_leadsOut.store(hook); }

bool SysReachParent(const std::string& path, SysPlace& place, SysReachFailure& failure, SysFolderCache* cache)
{
    failure = SysReachFailure();
    place = SysPlace();
    const std::string native = SysNativePath(path);
    if (native.empty()) {
        failure.code = ENOENT;
        errno = ENOENT;
        return false;
    }
    const std::string qualified = SysGetQualifiedPath(native);
    std::string relative;
    const std::shared_ptr<SysHeldRoot> root = FindRoot(qualified, relative);
    if (!root || relative.empty()) {
        place.name = native;
        return true;
    }
    return ReachParentBelow(root, qualified, relative, place, failure, cache);
}

std::string SysPathOfPlace(const SysPlace& place)
{
    if (!place.Beneath()) return place.name;
    const std::string folder = SysRealPathOfDescriptor(place.parent->Descriptor());
    return folder.empty() ? place.name : (folder == "/" ? folder : folder + "/") + place.name;
}

SysLinkEnd SysWhereLinkLeads(const SysPlace& place)
{
    SysLinkEnd end;
    const std::string inside =
        place.Beneath() ? SysRealPathOfDescriptor(place.root->handle->Descriptor()) : std::string();
    const int fd = ::openat(place.Folder(), place.Name(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        // Nowhere: judged by its text, from the folder it lies in.
        const std::string text = ReadLinkAt(place.Folder(), place.name);
        end.where = text.empty() ? std::string("?") : text;
        if (place.Beneath() && !text.empty()) {
            const std::string folder = SysRealPathOfDescriptor(place.parent->Descriptor());
            end.inside = SysRealPathWithin(SysGetRealPlace(LinkTextAsPath(folder, text)), inside, false);
        }
        return end;
    }
    end.there = true;
    end.where = SysRealPathOfDescriptor(fd);
    ::close(fd);
    end.inside = place.Beneath() && SysRealPathWithin(end.where, inside, true);
    return end;
}

bool SysReachTarget(const std::string& path, SysLeafLink leaf, SysPlace& place, std::string& replacedLink,
                    SysReachFailure& failure, SysFolderCache* cache)
{
    replacedLink.clear();
    if (!SysReachParent(path, place, failure, cache)) return false;
    struct stat st;
    if (leaf == SysLeafLink::Name || ::fstatat(place.Folder(), place.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode))
        return true;
    if (!place.Beneath()) {
        // The user's own name: written where its link leads, as it stands.
        if (char* resolved = ::realpath(place.Name(), nullptr)) {
            place.name = resolved;
            std::free(resolved);
        }
        return true;
    }
    const SysLinkEnd end = SysWhereLinkLeads(place);
    if (!end.there || !end.inside) {
        // Out, or nowhere: the new file takes the link's place, which is
        // said unless its text stays inside (a file not made yet).
        if (!end.inside) replacedLink = end.where;
        return true;
    }
    // Inside: written where it leads, reached anew beneath the folder by
    // its real path.
    std::string relative;
    if (!Below(end.where, SysRealPathOfDescriptor(place.root->handle->Descriptor()), relative) || relative.empty())
        return true;
    SysPlace target;
    if (!ReachParentBelow(place.root, end.where, relative, target, failure, nullptr)) return false;
    place = std::move(target);
    return true;
}

int SysOpenThroughDoor(const std::string& path, int flags, SysReachFailure* failure)
{
    SysReachFailure own;
    SysReachFailure& why = failure ? *failure : own;
    why = SysReachFailure();
    const std::string native = SysNativePath(path);
    const std::string qualified = native.empty() ? std::string() : SysGetQualifiedPath(native);
    std::string relative;
    const std::shared_ptr<SysHeldRoot> root = qualified.empty() ? nullptr : FindRoot(qualified, relative);
    if (!root) {
        const int fd = native.empty() ? (errno = ENOENT, -1) : ::open(native.c_str(), flags | O_CLOEXEC);
        if (fd < 0) why.code = errno;
        return fd;
    }
    const int fd = OpenBeneath(*root, relative, flags, why);
    if (fd < 0) errno = why.code;
    return fd;
}

std::shared_ptr<SysHeldRoot> SysHoldForStep(const std::string& folder)
{
    std::shared_ptr<SysHeldRoot> root = NewRoot(folder, false);
    if (root->named.empty() || !Hold(*root)) return nullptr;
    return root;
}

bool SysReachParentBeneath(const std::shared_ptr<SysHeldRoot>& root, const std::string& path, SysPlace& place,
                           SysReachFailure& failure)
{
    failure = SysReachFailure();
    place = SysPlace();
    const std::string qualified = SysGetQualifiedPath(SysNativePath(path));
    std::string relative;
    if (!root || !BelowRoot(*root, qualified, relative) || relative.empty()) {
        failure.code = EINVAL;
        errno = EINVAL;
        return false;
    }
    return ReachParentBelow(root, qualified, relative, place, failure, nullptr);
}

bool SysReadSortedNames(int folder, std::vector<SysListedName>& names)
{
    constexpr std::size_t kBlock = 32 * 1024;
    const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
    for (;;) {
        const ssize_t got = ::getdents64(folder, block.get(), kBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(block.get() + at);
            if (entry->d_reclen == 0) return false;  // never from a sound file system: no endless loop
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.push_back({std::string(name), entry->d_type});
        }
    }
    std::sort(names.begin(), names.end(),
              [](const SysListedName& a, const SysListedName& b) { return a.name < b.name; });
    return true;
}

int SysRemoveTreeAt(int folder, const std::string& name)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : -1;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT ? 0 : -1;
    // Entered by its handle, never through a link put in its place meanwhile.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    std::vector<SysListedName> names;
    int result = SysReadSortedNames(fd, names) ? 0 : -1;
    int code = result == 0 ? 0 : errno;
    for (const SysListedName& entry : names) {
        if (SysRemoveTreeAt(fd, entry.name) == 0) continue;
        if (code == 0) code = errno;
        result = -1;
    }
    ::close(fd);
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        if (code == 0) code = errno;
        result = -1;
    }
    errno = code;
    return result;
}

void SysSyncFolderOf(const SysPlace& place)
{
    int fd = -1;
    if (place.Beneath()) {
        fd = ::openat(place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        const std::size_t slash = place.name.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : place.name.substr(0, slash);
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SysDoorUseWalkOnly(bool walkOnly) { g_walkOnly.store(walkOnly); }

SysHeldFolder::SysHeldFolder(const std::string& folder)
{
    std::shared_ptr<SysHeldRoot> root = NewRoot(folder, false);
    struct stat st;
    if (root->named.empty() || ::lstat(root->named.c_str(), &st) != 0) {
        m_error = SysReason("Cannot hold", folder, root->named.empty() ? ENOENT : errno);
        return;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || !Hold(*root)) {
        m_error = SysReason("Cannot hold", folder, S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
        return;
    }
    m_folder = root->named;
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    roots.held.push_back(std::move(root));
    m_held = true;
}

SysHeldFolder::~SysHeldFolder()
{
    if (!m_held) return;
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    for (auto it = roots.held.rbegin(); it != roots.held.rend(); ++it) {
        if ((*it)->named != m_folder) continue;
        roots.held.erase(std::next(it).base());
        break;
    }
}
