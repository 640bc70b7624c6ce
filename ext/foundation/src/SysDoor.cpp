// The door of the file system: the folders the system holds open, the
// places beneath them, and the reaching of a place by the kernel.
#include "SysDoor.h"

#include "foundation/Sys.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <dirent.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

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

// At most this many links on the way to one place, as the kernel allows.
constexpr int kMaxLinks = 40;

std::string Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::shared_ptr<SysHeldRoot> NewRoot(const std::string& folder, bool project)
{
    auto root = std::make_shared<SysHeldRoot>();
    root->named = Trimmed(SysGetQualifiedPath(SysNativePath(folder)));
    root->project = project;
    return root;
}

// `path` with `folder` in front when it lies at or below it by its text:
// the rest, "" for the folder itself.
bool Below(std::string_view path, std::string_view folder, std::string_view& rest)
{
    if (folder.empty() || folder == "/" || !path.starts_with(folder)) return false;
    if (path.size() == folder.size()) {
        rest = std::string_view();
        return true;
    }
    if (path[folder.size()] != '/') return false;
    rest = path.substr(folder.size() + 1);
    return true;
}

// Why a name of a place cannot be one; empty when it can. `listed`: one
// name as a listing gives it, which may hold "\" but no "/".
std::string WhyNoName(std::string_view name, bool listed)
{
    if (name.empty()) return "a name in it is empty";
    if (name == ".") return "a name in it is '.'";
    if (name == "..") return "a name in it is '..'";
    if (name.find('\0') != std::string_view::npos) return "a name in it holds a NUL character";
    if (listed && name.find('/') != std::string_view::npos) return "the name '" + std::string(name) + "' holds a '/'";
    return std::string();
}

// Why the relative path `relative` ("/" between its names) is no path of
// names; empty when it is one.
std::string WhyNoNames(std::string_view relative)
{
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view name =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (std::string why = WhyNoName(name, false); !why.empty()) return why;
        if (slash == std::string_view::npos) return std::string();
        start = slash + 1;
    }
}

// The path text `path` as a place looks for its folder: absolute, "/"
// between its names, no trailing "/". Nothing is resolved.
std::string PlaceText(const std::string& path)
{
    std::string text = SysNativePath(path);
    if (text.empty() || text.front() == '/') return Trimmed(std::move(text));
    const std::string here = CwdirGetCurrentDirectory();
    return Trimmed(here == "/" ? "/" + text : here + "/" + text);
}

// Finds the deepest of the held folders `roots` (and `extra`) that `text`
// lies below by its name, or the real path the folder had when it was held.
class DeepestRoot {
public:
    explicit DeepestRoot(std::string_view text) : m_text(text) {}
    void Consider(const std::shared_ptr<SysHeldRoot>& root)
    {
        if (!root) return;
        static const std::string none;
        const std::string& named = root->named;
        const std::string& real = root->held.load(std::memory_order_acquire) ? root->real : none;
        for (const std::string* name : {&named, &real}) {
            std::string_view rest;
            if (!Below(m_text, *name, rest) || (m_found && name->size() <= m_depth)) continue;
            m_found = root;
            m_depth = name->size();
            m_relative = rest;
        }
    }
    // The place found, refused when a name below the folder is no name; null
    // when the text lies below no folder.
    std::optional<SysPlace> Place(const std::string& path) const
    {
        if (!m_found) return std::nullopt;
        if (!m_relative.empty())
            if (std::string why = WhyNoNames(m_relative); !why.empty()) return SysPlace::Refused(path, why);
        return SysPlace(m_found, std::string(m_relative));
    }

private:
    std::string_view m_text;
    std::shared_ptr<SysHeldRoot> m_found;
    std::string_view m_relative;
    std::size_t m_depth = 0;
};

std::string OutsideProject(const std::shared_ptr<SysHeldRoot>& project)
{
    return project ? "it does not lie in the project folder " + project->named : "no project folder is open";
}

thread_local bool t_quiet = false;

void Tell(SysHeldRoot& root, const std::string& link, const std::string& target)
{
    if (t_quiet) return;
    {
        const std::lock_guard<std::mutex> lock(root.toldLock);
        if (!root.told.insert(link).second) return;
    }
    if (const SysLinkLeadsOutHook hook = g_leadsOut.load()) hook(link, target);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? folder + name : folder + "/" + name;
}

// Where a link's text leads, for the user: its real path when it leads
// somewhere, its text otherwise. Only said, never used to decide.
std::string WhereTextLeads(const std::string& folder, const std::string& text)
{
    const std::string path = !text.empty() && text.front() == '/' ? text : Joined(folder, text);
    const std::string real = SysGetRealPath(path);
    return real.empty() ? text : real;
}

// A refusal: the link `link` leads out of the held folder, to `target`.
int Refuse(SysHeldRoot& root, std::string link, std::string target, SysReachFailure& failure)
{
    failure.code = EXDEV;
    failure.link = std::move(link);
    failure.target = std::move(target);
    Tell(root, failure.link, failure.target);
    errno = EXDEV;
    return -1;
}

int Fail(SysReachFailure& failure, int code)
{
    failure.code = code;
    errno = code;
    return -1;
}

// A folder on the way of a walk, open, and its path for messages.
struct Step {
    int fd;
    std::string path;
};

// The folders of a walk, the held folder first; closed when it ends.
class Steps {
public:
    Steps() = default;
    ~Steps() { Clear(); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    std::vector<Step>& Get() { return m_steps; }
    void Clear(std::size_t keep = 0)
    {
        while (m_steps.size() > keep) {
            ::close(m_steps.back().fd);
            m_steps.pop_back();
        }
    }

private:
    std::vector<Step> m_steps;
};

// A name still to walk, and the link whose text gave it (-1: the place's own).
struct Pending {
    std::string name;
    int link;
};

void PushNames(std::deque<Pending>& pending, std::string_view text, int link)
{
    std::vector<Pending> names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = text.find('/', start);
        names.push_back(
            {std::string(text.substr(start, slash == std::string_view::npos ? slash : slash - start)), link});
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    pending.insert(pending.begin(), names.begin(), names.end());
}

// Where a walk ended: the folder holding the last name, and that name.
struct WalkEnd {
    std::shared_ptr<const SysHandle> folder;
    std::string name;
    std::string path;  // for messages
};

enum class Walked {
    Done,
    Failed,
    Again  // a name changed under the walk: taken again from the start
};

// One walk of `relative` beneath `root` (open as `rootFd`), one name at a
// time, never letting the kernel follow a link: a link's text is read from
// the link opened, and walked on from the folder it lies in; an absolute
// one only when it names the held folder by its name or its real path. A
// ".." above the held folder is taken only on the way back into it: the
// folders above are looked at by their handles, never entered beyond, and
// the names that follow must lead back down to the held folder itself, as
// their identities tell. The last name is opened with `flags` (its link
// followed when `follow`); `end` gets the folder that holds it and its
// name, also when it is missing.
Walked WalkOnce(SysHeldRoot& root, int rootFd, const std::string& relative, int flags, bool follow,
                SysReachFailure& failure, WalkEnd* end, int& result)
{
    result = -1;
    Steps steps;
    const int top = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    if (top < 0) {
        Fail(failure, errno);
        return Walked::Failed;
    }
    steps.Get().push_back({top, root.named});
    std::deque<Pending> pending;
    PushNames(pending, relative, -1);
    struct Link {
        std::string path;
        std::string text;
        std::string folder;
    };
    std::vector<Link> links;
    // The walk runs beneath a folder held: its identity and real path are set.
    const std::string& real = root.real;
    const SysFileIdentity self = root.identity;
    // Above the held folder, on the way back: the folders passed, nearest
    // first, by their identities, and the handle of the one reached.
    std::vector<SysFileIdentity> above;
    std::unique_ptr<SysHandle> up;
    // A link's text that ends in the held folder itself: the folder is what
    // the walk reached.
    const auto heldFolder = [&] {
        result = ::openat(steps.Get().front().fd, ".", (flags & ~O_NOFOLLOW) | O_CLOEXEC);
        if (result < 0) return Fail(failure, errno), Walked::Failed;
        return Walked::Done;
    };
    const auto refuse = [&](int link) {
        if (link < 0 || static_cast<std::size_t>(link) >= links.size()) {
            Fail(failure, EXDEV);
            return Walked::Failed;
        }
        const Link& led = links[static_cast<std::size_t>(link)];
        Refuse(root, led.path, WhereTextLeads(led.folder, led.text), failure);
        return Walked::Failed;
    };
    while (!pending.empty()) {
        const Pending next = pending.front();
        pending.pop_front();
        const bool last = pending.empty();
        const std::string& name = next.name;
        if (name.empty() || name == ".") {
            if (!last) continue;
            if (up) return refuse(next.link);
            // A link's text that ends in its folder: the folder is the last name.
            if (steps.Get().size() == 1) return heldFolder();
            Step back = steps.Get().back();
            steps.Get().pop_back();
            ::close(back.fd);
            pending.push_back({back.path.substr(back.path.rfind('/') + 1), next.link});
            continue;
        }
        if (name == "..") {
            if (steps.Get().size() == 1) {
                if (last || next.link < 0) return refuse(next.link);
                const int parent =
                    ::openat(up ? up->Descriptor() : steps.Get().front().fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                struct stat st;
                if (parent < 0 || ::fstat(parent, &st) != 0) {
                    if (parent >= 0) ::close(parent);
                    return refuse(next.link);
                }
                up = std::make_unique<SysHandle>(parent);
                above.push_back(SysIdentityOf(st));
                continue;
            }
            steps.Clear(steps.Get().size() - 1);
            if (last) pending.push_back({".", next.link});
            continue;
        }
        if (up) {
            // Above the held folder: only the way back down into it.
            const int fd = ::openat(up->Descriptor(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat st;
            const bool folder = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            const SysFileIdentity below = above.size() > 1 ? above[above.size() - 2] : self;
            if (!folder || SysIdentityOf(st) != below || (last && above.size() > 1)) {
                if (fd >= 0) ::close(fd);
                return refuse(next.link);
            }
            above.pop_back();
            if (above.empty()) {
                ::close(fd);
                up.reset();
                if (last) return heldFolder();
            } else {
                up = std::make_unique<SysHandle>(fd);
            }
            continue;
        }
        const Step& here = steps.Get().back();
        const int fd = ::openat(here.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            // A last name that is not there: where it would be.
            if (last && end && code == ENOENT) {
                const int dup = ::fcntl(here.fd, F_DUPFD_CLOEXEC, 0);
                if (dup >= 0) end->folder = std::make_shared<const SysHandle>(dup);
                end->name = name;
                end->path = Joined(here.path, name);
            }
            Fail(failure, code);
            return Walked::Failed;
        }
        SysHandle opened(fd);
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            Fail(failure, errno);
            return Walked::Failed;
        }
        if (S_ISLNK(st.st_mode) && (!last || follow)) {
            std::string text;
            if (links.size() >= kMaxLinks) return Fail(failure, ELOOP), Walked::Failed;
            if (!SysReadLinkAt(fd, std::string(), text)) return Walked::Again;
            links.push_back({Joined(here.path, name), text, here.path});
            const int link = static_cast<int>(links.size()) - 1;
            if (text.empty()) return Fail(failure, ENOENT), Walked::Failed;
            if (text.front() == '/') {
                std::string_view rest;
                if (!Below(text, root.named, rest) && !Below(text, real, rest)) return refuse(link);
                steps.Clear(1);
                up.reset();
                above.clear();
                if (rest.empty()) {
                    if (last) return heldFolder();
                    continue;
                }
                PushNames(pending, rest, link);
            } else {
                PushNames(pending, text, link);
            }
            continue;
        }
        if (!last) {
            if (!S_ISDIR(st.st_mode)) return Fail(failure, ENOTDIR), Walked::Failed;
            const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (dup < 0) return Fail(failure, errno), Walked::Failed;
            steps.Get().push_back({dup, Joined(here.path, name)});
            continue;
        }
        if (end) {
            const int dup = ::fcntl(here.fd, F_DUPFD_CLOEXEC, 0);
            if (dup < 0) return Fail(failure, errno), Walked::Failed;
            end->folder = std::make_shared<const SysHandle>(dup);
            end->name = name;
            end->path = Joined(here.path, name);
        }
        // The last name, as it was found: opened again with the flags asked,
        // and taken only when it is still the same.
        if ((flags & O_DIRECTORY) && !S_ISDIR(st.st_mode))
            return Fail(failure, S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR), Walked::Failed;
        if (S_ISLNK(st.st_mode) && !(flags & O_PATH)) return Fail(failure, ELOOP), Walked::Failed;
        if ((flags & ~(O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) == O_PATH) {
            result = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (result < 0) return Fail(failure, errno), Walked::Failed;
            return Walked::Done;
        }
        const int leaf = ::openat(here.fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
        if (leaf < 0) {
            if (errno == ELOOP || errno == ENOENT) return Walked::Again;
            return Fail(failure, errno), Walked::Failed;
        }
        struct stat now;
        if (::fstat(leaf, &now) != 0 || SysIdentityOf(now) != SysIdentityOf(st)) {
            ::close(leaf);
            return Walked::Again;
        }
        result = leaf;
        return Walked::Done;
    }
    // Only a link's text that ended in the held folder comes here.
    return Fail(failure, EINVAL), Walked::Failed;
}

// Opens `relative` beneath the held folder by the walk; a walk that found
// a name changed under it is taken again, a bounded number of times.
int Walk(SysHeldRoot& root, int rootFd, const std::string& relative, int flags, bool follow, SysReachFailure& failure,
         WalkEnd* end = nullptr)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        failure = SysReachFailure();
        if (end) *end = WalkEnd();
        int fd = -1;
        const Walked walked = WalkOnce(root, rootFd, relative, flags, follow, failure, end, fd);
        if (walked == Walked::Done) return fd;
        if (walked == Walked::Failed) {
            errno = failure.code;
            return -1;
        }
    }
    return Fail(failure, EAGAIN);
}

// Opens `relative` beneath the held folder open as `rootFd`: by openat2,
// which the kernel resolves beneath the folder, and by the walk for what
// openat2 will not take (an absolute link, a link that may lead out), or
// on a kernel without it.
int OpenBeneath(SysHeldRoot& root, int rootFd, const std::string& relative, int flags, bool follow,
                SysReachFailure& failure)
{
    if (relative.empty()) {
        const int fd = ::openat(rootFd, ".", (flags & ~O_NOFOLLOW) | O_CLOEXEC);
        if (fd < 0) failure.code = errno;
        return fd;
    }
    if (!g_walkOnly.load(std::memory_order_relaxed) && !g_noOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how;
        std::memset(&how, 0, sizeof how);
        how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        long fd = -1;
        // A rename anywhere on the system meanwhile makes the kernel ask again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            fd = ::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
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
    return Walk(root, rootFd, relative, flags, follow, failure);
}

// The held folder and the relative path of `where`, held now; false with
// `failure` saying why when it is refused or cannot be held.
std::shared_ptr<const SysHandle> HoldPlace(const SysPlace& place, SysReachFailure& failure)
{
    if (!place.Made()) {
        failure.refusal = place.Refusal();
        failure.code = EINVAL;
        errno = EINVAL;
        return nullptr;
    }
    return SysHoldRoot(*place.Root(), failure);
}

std::string CacheKey(const SysHeldRoot& root, std::string_view folder)
{
    const SysHeldRoot* const address = &root;
    std::string key(reinterpret_cast<const char*>(&address), sizeof address);
    key.append(folder);
    return key;
}

}  // namespace

// --- places ------------------------------------------------------------------

SysPlace::SysPlace() : m_refusal("no place was given") {}

SysPlace SysPlace::Refused(std::string given, std::string why)
{
    SysPlace place;
    place.m_given = std::move(given);
    place.m_refusal = std::move(why);
    return place;
}

std::string SysPlace::Path() const
{
    if (!m_root) return m_given;
    return m_relative.empty() ? m_root->named : Joined(m_root->named, m_relative);
}

std::string_view SysPlace::Name() const
{
    const std::size_t slash = m_relative.rfind('/');
    return slash == std::string::npos ? std::string_view(m_relative) : std::string_view(m_relative).substr(slash + 1);
}

bool SysPlace::InProject() const { return m_root && m_root->project; }

SysPlace SysPlace::Parent() const
{
    if (!m_root) return *this;
    if (m_relative.empty()) return Refused(Path(), "it is the folder held itself, which has no folder to reach");
    const std::size_t slash = m_relative.rfind('/');
    return SysPlace(m_root, slash == std::string::npos ? std::string() : m_relative.substr(0, slash));
}

SysPlace SysPlace::Child(std::string_view name) const
{
    if (!m_root) return *this;
    const std::string asked = Joined(Path(), std::string(name));
    if (std::string why = WhyNoName(name, true); !why.empty()) return Refused(asked, why);
    return SysPlace(m_root, m_relative.empty() ? std::string(name) : m_relative + "/" + std::string(name));
}

SysPlace SysPlace::Below(std::string_view relative) const
{
    if (!m_root) return *this;
    std::string names(relative);
    std::replace(names.begin(), names.end(), '\\', '/');
    const std::string asked = Joined(Path(), names);
    if (std::string why = WhyNoNames(names); !why.empty()) return Refused(asked, why);
    return SysPlace(m_root, m_relative.empty() ? names : m_relative + "/" + names);
}

SysPlace SysPlaceOf(const std::string& path)
{
    const std::string text = PlaceText(path);
    if (text.empty()) return SysPlace::Refused(path, "no name was given");
    DeepestRoot deepest(text);
    std::shared_ptr<SysHeldRoot> project;
    {
        Roots& all = TheRoots();
        const std::lock_guard<std::mutex> lock(all.lock);
        project = all.project;
        deepest.Consider(project);
        for (const std::shared_ptr<SysHeldRoot>& root : all.held) deepest.Consider(root);
    }
    if (std::optional<SysPlace> place = deepest.Place(path)) return std::move(*place);
    return SysPlace::Refused(path, project ? OutsideProject(project) : "it lies in no folder the system holds");
}

SysPlace SysProjectPlace(const std::string& path)
{
    const std::string text = PlaceText(path);
    if (text.empty()) return SysPlace::Refused(path, "no name was given");
    std::shared_ptr<SysHeldRoot> project;
    {
        Roots& all = TheRoots();
        const std::lock_guard<std::mutex> lock(all.lock);
        project = all.project;
    }
    DeepestRoot deepest(text);
    deepest.Consider(project);
    if (std::optional<SysPlace> place = deepest.Place(path)) return std::move(*place);
    return SysPlace::Refused(path, OutsideProject(project));
}

bool SysIsCarriedName(std::string_view name, std::string* why)
{
    std::string reason = WhyNoName(name, true);
    if (reason.empty()) {
        if (name.find('\\') != std::string_view::npos)
            reason = "a project names '\\' as a separator";
        else if (std::any_of(name.begin(), name.end(), [](char c) { return UtlIsLineControl(c); }))
            reason = "it holds a line break or another control character";
    }
    if (why) *why = reason;
    return reason.empty();
}

// --- holding -------------------------------------------------------------------

std::shared_ptr<const SysHandle> SysHoldRoot(SysHeldRoot& root, SysReachFailure& failure)
{
    if (root.held.load(std::memory_order_acquire)) return root.handle;
    const std::lock_guard<std::mutex> lock(root.holding);
    if (root.handle) return root.handle;
    const auto refuse = [&](int code) -> std::shared_ptr<const SysHandle> {
        failure.code = code;
        failure.refusal = "its folder " + root.named + " cannot be held: " + std::strerror(code);
        errno = code;
        return nullptr;
    };
    if (root.named.empty()) return refuse(ENOENT);
    // The folder's name is the user's: its links are followed as the user's
    // (but at its own name for a folder the system fills).
    const int fd = ::open(root.named.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | (root.noLinkAtName ? O_NOFOLLOW : 0));
    if (fd < 0) return refuse(errno);
    auto handle = std::make_shared<const SysHandle>(fd);
    struct stat st;
    struct stat top;
    if (::fstat(fd, &st) != 0) return refuse(errno);
    // No folder the system fills on its own account is the whole disk.
    if (::stat("/", &top) == 0 && SysIdentityOf(top) == SysIdentityOf(st)) return refuse(EPERM);
    root.identity = SysIdentityOf(st);
    // Its real path, only while that path names the folder held.
    std::string real = SysGetRealPath(root.named);
    struct stat there;
    if (real.empty() || real == "/" || ::stat(real.c_str(), &there) != 0 || SysIdentityOf(there) != root.identity)
        real.clear();
    root.real = std::move(real);
    root.handle = std::move(handle);
    root.held.store(true, std::memory_order_release);
    return root.handle;
}

bool SysHeldFolderRemoved(SysHeldRoot& root)
{
    std::shared_ptr<const SysHandle> handle;
    {
        const std::lock_guard<std::mutex> lock(root.holding);
        handle = root.handle;
    }
    struct stat st;
    return handle && ::fstat(handle->Descriptor(), &st) == 0 && st.st_nlink == 0;
}

// --- reaching ------------------------------------------------------------------

std::string SysReachFailure::Reason(const std::string& what, const std::string& path) const
{
    if (!refusal.empty()) return what + " " + path + ": " + refusal;
    if (!LeadsOut()) return SysReason(what, path, code);
    return what + " " + path + ": the symbolic link " + link + " leads out of the folder, to " +
           (target.empty() ? std::string("nowhere") : target);
}

std::string SysWhere::UserPath() const { return m_user ? SysNativePath(m_user->Text()) : std::string(); }

std::string SysWhere::Path() const { return m_place ? m_place->Path() : m_user->Text(); }

void SysSetLinkLeadsOutHook(SysLinkLeadsOutHook hook) { g_leadsOut.store(hook); }

bool SysReachParent(const SysWhere& where, SysReached& reached, SysReachFailure& failure, SysFolderCache* cache)
{
    failure = SysReachFailure();
    reached = SysReached();
    if (!where.IsPlace()) {
        reached.name = where.UserPath();
        reached.path = reached.name;
        if (!reached.name.empty()) return true;
        return Fail(failure, ENOENT), false;
    }
    const SysPlace& place = where.Place();
    const std::shared_ptr<const SysHandle> root = HoldPlace(place, failure);
    if (!root) return false;
    if (place.IsHeldFolder()) {
        failure.refusal = "it is the folder held itself";
        return Fail(failure, EINVAL), false;
    }
    const std::string& relative = place.Relative();
    const std::size_t slash = relative.rfind('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(relative).substr(0, slash);
    std::shared_ptr<const SysHandle> parent;
    const std::string key = cache && !folder.empty() ? CacheKey(*place.Root(), folder) : std::string();
    if (folder.empty()) {
        parent = root;
    } else if (cache && cache->count(key) != 0) {
        parent = cache->at(key);
    } else {
        const int fd =
            OpenBeneath(*place.Root(), root->Descriptor(), std::string(folder), O_PATH | O_DIRECTORY, true, failure);
        if (fd < 0) {
            errno = failure.code;
            return false;
        }
        parent = std::make_shared<const SysHandle>(fd);
        if (cache) cache->emplace(key, parent);
    }
    reached.parent = std::move(parent);
    reached.name = std::string(place.Name());
    reached.root = place.Root();
    reached.path = place.Path();
    return true;
}

bool SysReachTarget(const SysWhere& where, SysLeafLink leaf, SysReached& reached, std::string& replacedLink,
                    SysReachFailure& failure, SysFolderCache* cache)
{
    replacedLink.clear();
    if (!SysReachParent(where, reached, failure, cache)) return false;
    struct stat st;
    if (leaf == SysLeafLink::Name || ::fstatat(reached.Folder(), reached.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode))
        return true;
    if (!reached.Beneath()) {
        // The user's own name: written where its link leads, as it stands.
        if (const std::string real = SysGetRealPath(reached.name); !real.empty()) reached.name = real;
        return true;
    }
    // A link at the name: walked from the held folder, its file is written
    // where the walk ends, beneath the folder. One that leads out gives way,
    // which the hook of a link replaced says, not the one of a refusal.
    const SysQuietDoor quiet;
    SysReachFailure walked;
    WalkEnd end;
    SysHeldRoot& root = *reached.root;
    const std::shared_ptr<const SysHandle> handle = SysHoldRoot(root, walked);
    const int fd = handle ? Walk(root, handle->Descriptor(), where.Place().Relative(), O_PATH, true, walked, &end) : -1;
    if (fd >= 0) {
        ::close(fd);
        if (end.folder) {
            reached.parent = end.folder;
            reached.name = end.name;
            reached.path = end.path;
        }
        return true;
    }
    // Out, or nowhere: the new file takes the link's place, which is said
    // unless its text stays inside (a file not made yet).
    if (walked.LeadsOut()) {
        replacedLink = walked.target;
    } else if (walked.code != ENOENT) {
        SysReadLinkAt(reached.Folder(), reached.name, replacedLink);
    }
    return true;
}

int SysOpenWhere(const SysWhere& where, int flags, bool follow, SysReachFailure* failure)
{
    SysReachFailure own;
    SysReachFailure& why = failure ? *failure : own;
    why = SysReachFailure();
    if (!where.IsPlace()) {
        const std::string path = where.UserPath();
        const int fd =
            path.empty() ? Fail(why, ENOENT) : ::open(path.c_str(), flags | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (fd < 0) why.code = errno;
        return fd;
    }
    const SysPlace& place = where.Place();
    const std::shared_ptr<const SysHandle> root = HoldPlace(place, why);
    if (!root) return -1;
    const int fd = OpenBeneath(*place.Root(), root->Descriptor(), place.Relative(), flags, follow, why);
    if (fd < 0) errno = why.code;
    return fd;
}

int SysOpenForReading(const std::string& path, int flags, SysReachFailure* failure)
{
    const SysPlace place = SysPlaceOf(path);
    if (place.Made()) return SysOpenWhere(place, flags, true, failure);
    return SysOpenWhere(SysUserPath(path), flags, true, failure);
}

bool SysReaches(const SysPlace& place, SysStatInfo* info, SysFileIdentity* identity)
{
    const SysQuietDoor quiet;
    const SysHandle reached(SysOpenWhere(place, O_PATH, true));
    struct stat st;
    if (reached.Descriptor() < 0 || ::fstat(reached.Descriptor(), &st) != 0) return false;
    if (info) {
        info->mode = st.st_mode;
        info->time = SysNanoseconds(st.st_mtim);
        info->size = static_cast<std::int64_t>(st.st_size);
    }
    if (identity) *identity = SysIdentityOf(st);
    return true;
}

SysNesting SysNestingOf(const SysPlace& inner, const SysPlace& outer)
{
    const SysQuietDoor quiet;
    const int from = SysOpenWhere(inner, O_PATH | O_DIRECTORY, true);
    const SysHandle below(from);
    const int to = SysOpenWhere(outer, O_PATH | O_DIRECTORY, true);
    const SysHandle above(to);
    struct stat st;
    if (from < 0 || to < 0 || ::fstat(to, &st) != 0) return SysNesting::Apart;
    const SysFileIdentity target = SysIdentityOf(st);
    if (::fstat(from, &st) != 0) return SysNesting::Apart;
    if (SysIdentityOf(st) == target) return SysNesting::Same;
    // Up from the inner folder by its handles, to the root of the disk.
    std::shared_ptr<const SysHandle> at;
    SysFileIdentity last = SysIdentityOf(st);
    for (int depth = 0; depth < 4096; ++depth) {
        const int up = ::openat(at ? at->Descriptor() : from, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (up < 0) return SysNesting::Apart;
        at = std::make_shared<const SysHandle>(up);
        if (::fstat(up, &st) != 0) return SysNesting::Apart;
        const SysFileIdentity here = SysIdentityOf(st);
        if (here == target) return SysNesting::Below;
        if (here == last) return SysNesting::Apart;  // the root of the disk
        last = here;
    }
    return SysNesting::Apart;
}

// --- folders ---------------------------------------------------------------------

bool SysReadLinkAt(int folder, const std::string& name, std::string& text)
{
    char buffer[PATH_MAX + 1];
    const ssize_t got = ::readlinkat(folder, name.c_str(), buffer, PATH_MAX);
    if (got < 0) return false;
    text.assign(buffer, static_cast<std::size_t>(got));
    return true;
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

void SysSyncFolderOf(const SysReached& reached)
{
    int fd = -1;
    if (reached.Beneath()) {
        fd = ::openat(reached.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        const std::size_t slash = reached.name.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : reached.name.substr(0, slash);
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SysDoorUseWalkOnly(bool walkOnly) { g_walkOnly.store(walkOnly); }

SysQuietDoor::SysQuietDoor() : m_outer(t_quiet) { t_quiet = true; }

SysQuietDoor::~SysQuietDoor() { t_quiet = m_outer; }

// --- the folders held --------------------------------------------------------------

void SysSetProjectFolder(const std::string& folder)
{
    Roots& roots = TheRoots();
    std::shared_ptr<SysHeldRoot> root = folder.empty() ? nullptr : NewRoot(folder, true);
    const std::lock_guard<std::mutex> lock(roots.lock);
    if (root && roots.project && root->named == roots.project->named) return;
    // Held at once when it is there: the folder that is opened is the one
    // the project was opened in, whatever becomes of its name later.
    if (root) {
        SysReachFailure ignored;
        SysHoldRoot(*root, ignored);
    }
    roots.project = std::move(root);
}

SysHeldFolder::SysHeldFolder(const SysUserPath& folder, SysHold how)
{
    std::shared_ptr<SysHeldRoot> root = NewRoot(folder.Text(), false);
    root->noLinkAtName = how == SysHold::Fill;
    struct stat st;
    if (root->named.empty() || (how == SysHold::Fill && ::lstat(root->named.c_str(), &st) != 0)) {
        m_error = SysReason("Cannot hold", folder.Text(), root->named.empty() ? ENOENT : errno);
        return;
    }
    // The target of a copy is no link: what it leads to is not the copy's.
    if (how == SysHold::Fill && (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))) {
        m_error = SysReason("Cannot hold", folder.Text(), S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
        return;
    }
    SysReachFailure failure;
    if (!SysHoldRoot(*root, failure)) {
        m_error = SysReason("Cannot hold", folder.Text(), failure.code);
        return;
    }
    m_root = root;
    if (how != SysHold::Fill) return;
    // A copy's target: the names the command gives below it are its places.
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    roots.held.push_back(std::move(root));
    m_registered = true;
}

SysHeldFolder::~SysHeldFolder()
{
    if (!m_registered) return;
    Roots& roots = TheRoots();
    const std::lock_guard<std::mutex> lock(roots.lock);
    const auto it = std::find(roots.held.begin(), roots.held.end(), m_root);
    if (it != roots.held.end()) roots.held.erase(it);
}

SysPlace SysHeldFolder::Folder() const
{
    if (!m_root) return SysPlace::Refused(std::string(), m_error);
    return SysPlace(m_root, std::string());
}

SysPlace SysHeldFolder::Place(const std::string& path) const
{
    if (!m_root) return SysPlace::Refused(path, m_error);
    const std::string text = PlaceText(path);
    if (text.empty()) return SysPlace::Refused(path, "no name was given");
    DeepestRoot deepest(text);
    deepest.Consider(m_root);
    if (std::optional<SysPlace> place = deepest.Place(path)) return std::move(*place);
    return SysPlace::Refused(path, "it does not lie in the folder " + m_root->named);
}
