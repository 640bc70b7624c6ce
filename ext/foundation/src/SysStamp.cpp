// Stamps of files, the lock of a file's writers, and a file kept under a
// second name before it is replaced.
#include "foundation/SysStamp.h"

#include "SysCommon.h"
#include "SysDoor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void StampOf(const struct stat& st, SysFileStamp& stamp)
{
    stamp.identity = SysFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.time = SysNanoseconds(st.st_mtim);
    stamp.regular = S_ISREG(st.st_mode);
}

}  // namespace

bool SysGetFileStamp(const std::string& path, SysFileStamp& stamp)
{
    const std::string native = SysNativePath(path);
    struct stat st;
    if (path.empty() || ::stat(native.c_str(), &st) != 0) return false;
    // Only a regular file is opened: opening a device or a pipe may do
    // something. Not blocking all the same, should the name have become
    // a pipe meanwhile.
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat opened;
            const bool ok = ::fstat(fd, &opened) == 0;
            ::close(fd);
            if (ok) st = opened;
        } else if (errno == ENOENT) {
            return false;
        }
    }
    StampOf(st, stamp);
    return true;
}

bool SysGetDescriptorStamp(int fd, SysFileStamp& stamp)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    StampOf(st, stamp);
    return true;
}

// --- the lock of a file's writers ----------------------------------------------------------

namespace {

constexpr std::string_view kLockWord = "quorlane-lock";
// A lock file is a line; more is no lock of this system.
constexpr std::size_t kLockBytes = 512;
// An empty lock file is one whose writer was stopped (the machine with it)
// before the text reached the disk, once it is older than a writer that
// makes its lock without a second name takes to write it.
constexpr std::int64_t kEmptyLockNs = 10LL * 1000000000LL;
// A claim of a folder holds its turn for a look and a mkdir.
constexpr int kClaimWaitMs = 2000;

// Where a lock, a taker's turn or a kept file stands: a place, in the
// project's folders or a copy's, reached through the door (SysDoor.h) by
// its folder's handle, never through a link on the way that leads out; or
// the user's path (the lock of the user's options, of a folder claimed at
// the user's -location), as it stands.
class Spot {
public:
    Spot(SysPlace place) : m_place(std::move(place)) {}
    Spot(const SysUserPath& user) : m_user(SysNativePath(user.Text())), m_isUser(true) {}
    SysWhere Where() const { return m_isUser ? SysWhere(m_user) : SysWhere(m_place); }
    bool IsUser() const { return m_isUser; }
    const SysPlace& Place() const { return m_place; }
    std::string Path() const { return m_isUser ? m_user.Text() : m_place.Path(); }
    std::string Name() const
    {
        if (!m_isUser) return std::string(m_place.Name());
        const std::string& path = m_user.Text();
        return path.substr(path.rfind('/') + 1);
    }
    // Another name in the same folder.
    Spot Named(const std::string& name) const
    {
        if (!m_isUser) return Spot(m_place.Parent().Child(name));
        const std::string& path = m_user.Text();
        const std::size_t slash = path.rfind('/');
        return Spot(SysUserPath(slash == std::string::npos ? name : path.substr(0, slash + 1) + name));
    }
    Spot WithSuffix(std::string_view suffix) const { return Named(Name() + std::string(suffix)); }

private:
    SysPlace m_place;
    SysUserPath m_user{std::string()};
    bool m_isUser = false;
};

// The folder of `spot` reached: false, `reason` saying why (when given),
// when it cannot be.
bool Reach(const Spot& spot, SysReached& reached, const char* what, std::string* reason)
{
    SysReachFailure failure;
    if (SysReachParent(spot.Where(), reached, failure)) return true;
    if (reason) *reason = failure.Reason(what, spot.Path());
    errno = failure.code != 0 ? failure.code : EXDEV;
    return false;
}

// Opens the name `spot` itself (never a link there), -1 with errno otherwise.
int OpenName(const Spot& spot, int flags, mode_t mode = 0)
{
    SysReached reached;
    if (!Reach(spot, reached, "Cannot open", nullptr)) return -1;
    return ::openat(reached.Folder(), reached.Name(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Removes the name `spot` (a file or a link, never what a link leads to).
void RemoveName(const Spot& spot)
{
    SysReached reached;
    if (Reach(spot, reached, "Cannot remove", nullptr)) ::unlinkat(reached.Folder(), reached.Name(), 0);
}

// Gives `from` the name `to` only while nothing has that name.
bool RenameNew(const Spot& from, const Spot& to) { return SysRenameNewWhere(from.Where(), to.Where()) == 0; }

std::string HostName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return std::string();
    return host;
}

std::string Hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

std::string LockText(const SysTemporaryWriter& writer)
{
    return std::string(kLockWord) + " " + std::to_string(writer.pid) + " " + std::to_string(writer.start) + " " +
           Hex8(writer.boot) + " " + Hex8(writer.machine) + " " + HostName() + "\n";
}

// The next word of `text` from `at`, blanks skipped.
std::string_view NextWord(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t begin = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\n') ++at;
    return text.substr(begin, at - begin);
}

template <class Number>
bool ReadNumber(std::string_view word, Number& value, int base)
{
    if (word.empty()) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return error == std::errc() && end == word.data() + word.size();
}

bool ReadLockText(std::string_view text, SysLockHolder& holder)
{
    if (!text.ends_with('\n')) return false;
    std::size_t at = 0;
    if (NextWord(text, at) != kLockWord) return false;
    SysTemporaryWriter writer;
    if (!ReadNumber(NextWord(text, at), writer.pid, 10) || writer.pid == 0) return false;
    if (!ReadNumber(NextWord(text, at), writer.start, 10)) return false;
    const std::string_view bootWord = NextWord(text, at);
    const std::string_view machineWord = NextWord(text, at);
    if (bootWord.size() != 8 || machineWord.size() != 8 || !ReadNumber(bootWord, writer.boot, 16) ||
        !ReadNumber(machineWord, writer.machine, 16))
        return false;
    while (at < text.size() && text[at] == ' ') ++at;
    holder.writer = writer;
    holder.host = std::string(text.substr(at, text.size() - 1 - at));
    return true;
}

// A lock file as it stands, read through one descriptor.
struct LockSeen {
    SysLockState state = SysLockState::Free;
    SysFileIdentity identity;
    SysLockHolder holder;
};

LockSeen Look(const Spot& lock)
{
    LockSeen seen;
    // The lock's own name, not a link planted there.
    const int fd = OpenName(lock, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        seen.state = errno == ENOENT ? SysLockState::Free : SysLockState::Unknown;
        return seen;
    }
    struct stat st;
    std::string text;
    seen.state = SysLockState::Unknown;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<std::size_t>(st.st_size) <= kLockBytes) {
        seen.identity = SysIdentityOf(st);
        char buffer[kLockBytes + 1];
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (got == sizeof buffer) break;
        }
        text.assign(buffer, got);
        if (text.empty()) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const std::int64_t age =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - SysNanoseconds(st.st_mtim);
            seen.state = age > kEmptyLockNs ? SysLockState::Stale : SysLockState::Held;
        } else if (ReadLockText(text, seen.holder)) {
            seen.state = SysIsTemporaryWriterGone(seen.holder.writer) ? SysLockState::Stale : SysLockState::Held;
        }
    }
    ::close(fd);
    return seen;
}

// The mark of the turn of the takers of the stale lock `lock`.
Spot TurnName(const Spot& lock) { return lock.WithSuffix(".take"); }

// Who a lock or a turn's mark names, for the user.
std::string WriterText(const SysLockHolder& holder)
{
    if (SysIsTemporaryWriterOfThisMachine(holder.writer))
        return "process " + std::to_string(holder.writer.pid) + " of this machine";
    return "a process on the machine '" + holder.host + "'";
}

// Who holds the lock, for the user.
std::string HolderText(const std::string& lock, const LockSeen& seen)
{
    if (seen.state == SysLockState::Unknown)
        return "'" + lock + "' stands at the name of its lock and names no writer (remove it once no program saves it)";
    if (seen.state == SysLockState::Stale)
        return "its lock '" + lock + "', of a writer that has ended, could not be taken over (remove it)";
    if (seen.holder.writer.pid == 0) return "another writer holds its lock '" + lock + "'";
    const std::string text = WriterText(seen.holder) + " holds its lock '" + lock + "'";
    if (SysIsTemporaryWriterOfThisMachine(seen.holder.writer)) return text;
    return text + " (remove that file once no program there saves it)";
}

// Who takes the stale lock `lock` over in a turn that `seen` found, for
// the user: a mark of another machine, like its lock, is removed by hand.
std::string TurnHolderText(const Spot& lockSpot, const LockSeen& seen)
{
    const std::string lock = lockSpot.Path();
    const std::string turn = TurnName(lockSpot).Path();
    if (seen.state == SysLockState::Unknown)
        return "'" + turn + "' stands at the name of the turn of its lock's takers and names no writer (remove it " +
               "once no program saves it)";
    if (seen.holder.writer.pid == 0) return "another writer is taking over its stale lock '" + lock + "'";
    const std::string text = WriterText(seen.holder) + " is taking over its stale lock '" + lock + "'";
    if (SysIsTemporaryWriterOfThisMachine(seen.holder.writer)) return text;
    return text + " (remove '" + turn + "' once no program there saves it)";
}

// Whether the regular file `path` names the file of `identity`, looked at
// through a descriptor (see SysGetFileStamp).
bool NamesFile(const Spot& path, SysFileIdentity identity)
{
    const int fd = OpenName(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    const bool same = ::fstat(fd, &st) == 0 && SysIdentityOf(st) == identity;
    ::close(fd);
    return same;
}

// Makes the file `path` holding `content` where nothing stands: written
// whole under a name of its own, then given `path` as a second name, which
// one writer alone can give it, so that nobody ever finds it without its
// writer. 1 when made (`identity` its), 0 when another file stands at
// `path`, -1 when it cannot be made (`reason` says why).
int MakeExclusive(const Spot& spot, std::string_view content, SysFileIdentity& identity, std::string& reason)
{
    const std::string path = spot.Path();
    SysReached place;
    if (!Reach(spot, place, "Cannot make the lock", &reason)) return -1;
    const int folder = place.Folder();
    // The temporary beside the lock, in the folder reached (a user's path
    // keeps its folder in front).
    const std::string temporaryName = SysNewTemporaryPath(place.name);
    const std::string temporary =
        place.Beneath() ? path.substr(0, path.size() - place.name.size()) + temporaryName : temporaryName;
    const int fd =
        ::openat(folder, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = SysReason("Cannot make the lock", path, errno);
        return -1;
    }
    struct stat st;
    if (!SysWriteWhole(fd, content) || ::fstat(fd, &st) != 0) {
        reason = SysReason("Cannot make the lock", path, errno != 0 ? errno : EIO);
        ::close(fd);
        ::unlinkat(folder, temporaryName.c_str(), 0);
        return -1;
    }
    identity = SysIdentityOf(st);
    int result = 1;
    SysWriterStepReached(SysWriterStep::BeforeName, path, temporary);
    if (::linkat(folder, temporaryName.c_str(), folder, place.Name(), 0) != 0) {
        const int code = errno;
        struct stat linked;
        // A network file system may answer a link it made with a failure
        // (its reply lost, the request sent again): the count of names tells.
        if (::fstat(fd, &linked) == 0 && linked.st_nlink >= 2) {
            result = 1;
        } else if (code == EEXIST) {
            result = 0;
        } else if (code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EMLINK) {
            // A file system without second names: the file is made under
            // its own name, empty for a moment.
            const int own = ::openat(folder, place.Name(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (own >= 0) {
                struct stat made;
                result = SysWriteWhole(own, content) && ::fstat(own, &made) == 0 ? 1 : -1;
                if (result > 0) identity = SysIdentityOf(made);
                ::close(own);
                if (result < 0) ::unlinkat(folder, place.Name(), 0);
            } else {
                result = errno == EEXIST ? 0 : -1;
            }
            if (result < 0) reason = SysReason("Cannot make the lock", path, errno != 0 ? errno : EIO);
        } else {
            reason = SysReason("Cannot make the lock", path, code);
            result = -1;
        }
    }
    ::close(fd);
    ::unlinkat(folder, temporaryName.c_str(), 0);
    return result;
}

// Moves the stale file at `path`, as `seen` found it, out of the way under
// a temporary name of this process: true, with `movedTo` naming it, when
// the file moved is still that one (the same file, of the same writer, and
// stale). A rename moves whatever stands at the name: a file another
// writer made there meanwhile, which may even have taken the number of the
// one removed, is put back at once.
// Puts the lock moved to `movedTo` back at `lock`, unless another file
// stands there now; the moved file goes either way.
bool PutBack(const Spot& movedTo, const Spot& lock)
{
    const bool back = RenameNew(movedTo, lock);
    if (!back) RemoveName(movedTo);
    return back;
}

bool MoveAside(const Spot& path, const LockSeen& seen, std::optional<Spot>& movedTo)
{
    SysReached place;
    if (!Reach(path, place, "Cannot move", nullptr)) return false;
    const std::string movedName = SysNewTemporaryPath(place.name);
    const Spot moved = place.Beneath() ? path.Named(movedName) : Spot(SysUserPath(movedName));
    if (::renameat(place.Folder(), place.Name(), place.Folder(), movedName.c_str()) != 0) return false;
    SysWriterStepReached(SysWriterStep::MovedAside, path.Path(), moved.Path());
    const LockSeen found = Look(moved);
    if (found.state == SysLockState::Stale && found.identity == seen.identity &&
        found.holder.writer == seen.holder.writer && found.holder.host == seen.holder.host) {
        movedTo = moved;
        return true;
    }
    PutBack(moved, path);
    return false;
}

// The takers of a stale lock take turns, marked by "<lock>.take": a rename
// moves whatever stands at the lock's name, a live lock made meanwhile
// included, so the lock found stale is moved only in a taker's turn, after
// it looked again. A mark is judged as a lock is: one whose taker was
// killed in its turn is cleared, and only that one (two takers that both
// find it stale must not each clear the other's new mark); one of another
// machine stays, like its lock, until it is removed by hand.
class TakerTurn {
public:
    explicit TakerTurn(const Spot& lock) : m_path(TurnName(lock))
    {
        const std::string content = LockText(SysThisTemporaryWriter());
        std::string reason;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int made = MakeExclusive(m_path, content, m_identity, reason);
            if (made != 0) {
                m_held = made > 0;
                return;
            }
            const LockSeen seen = Look(m_path);
            if (seen.state == SysLockState::Free) continue;  // its turn ended meanwhile
            if (seen.state != SysLockState::Stale) {
                m_blocker = seen;
                return;
            }
            SysWriterStepReached(SysWriterStep::TurnFoundStale, m_path.Path());
            std::optional<Spot> moved;
            if (MoveAside(m_path, seen, moved)) RemoveName(*moved);
        }
    }
    ~TakerTurn()
    {
        if (m_held && NamesFile(m_path, m_identity)) RemoveName(m_path);
    }
    TakerTurn(const TakerTurn&) = delete;
    TakerTurn& operator=(const TakerTurn&) = delete;

    bool Held() const { return m_held; }
    // The mark of another taker that stands in the way; Free when none
    // did (a mark that cannot be made).
    const LockSeen& Blocker() const { return m_blocker; }

private:
    Spot m_path;
    SysFileIdentity m_identity{};
    bool m_held = false;
    LockSeen m_blocker;
};

// SysTakeStaleLock of the lock `lock` (native); `turn`, when given, gets
// the mark of another taker's turn that stood in the way.
bool TakeStale(const Spot& lock, std::optional<Spot>& movedTo, LockSeen* turn)
{
    const LockSeen seen = Look(lock);
    if (seen.state != SysLockState::Stale) return false;
    SysWriterStepReached(SysWriterStep::LockFoundStale, lock.Path());
    // Two writers that both found it stale must not both move the name: the
    // second would move the lock the first made meanwhile, leaving the name
    // free until it is put back. In its turn a taker moves the name only
    // while a stale lock still stands there: the same file is not enough,
    // as a lock made meanwhile may take the number of the one removed.
    const TakerTurn taking(lock);
    if (!taking.Held()) {
        if (turn) *turn = taking.Blocker();
        return false;
    }
    const LockSeen again = Look(lock);
    if (again.state != SysLockState::Stale || !(again.identity == seen.identity)) return false;
    return MoveAside(lock, again, movedTo);
}

struct StepHook {
    std::mutex mutex;
    SysWriterStepHook hook;
    std::atomic<bool> set{false};
};

// Never destroyed: a writer may reach a step at the end of the process.
StepHook& TheStepHook()
{
    static StepHook* const hook = new StepHook;
    return *hook;
}

thread_local bool t_inStepHook = false;

}  // namespace

void SysSetWriterStepHook(SysWriterStepHook hook)
{
    StepHook& steps = TheStepHook();
    const std::lock_guard<std::mutex> lock(steps.mutex);
    steps.set.store(static_cast<bool>(hook), std::memory_order_release);
    steps.hook = std::move(hook);
}

bool SysWriterStepsHeard() { return TheStepHook().set.load(std::memory_order_acquire) && !t_inStepHook; }

void SysWriterStepReached(SysWriterStep step, const std::string& path, const std::string& temporary)
{
    StepHook& steps = TheStepHook();
    if (!steps.set.load(std::memory_order_acquire) || t_inStepHook) return;
    SysWriterStepHook hook;
    {
        const std::lock_guard<std::mutex> lock(steps.mutex);
        hook = steps.hook;
    }
    if (!hook) return;
    t_inStepHook = true;
    hook(step, path, temporary);
    t_inStepHook = false;
}

std::string SysLockFileName(const std::string& path) { return SysNativePath(path) + ".lock"; }

SysPlace SysLockFileName(const SysPlace& path) { return path.Parent().Child(std::string(path.Name()) + ".lock"); }

SysUserPath SysLockFileName(const SysUserPath& path) { return SysUserPath(SysLockFileName(path.Text())); }

namespace {

SysLockState LookAtLock(const Spot& lock, SysLockHolder* holder)
{
    const LockSeen seen = Look(lock);
    if (holder) *holder = seen.holder;
    return seen.state;
}

}  // namespace

SysLockState SysLookAtLock(const SysPlace& lock, SysLockHolder* holder) { return LookAtLock(lock, holder); }

SysLockState SysLookAtLock(const SysUserPath& lock, SysLockHolder* holder) { return LookAtLock(lock, holder); }

bool SysTakeStaleLock(const SysPlace& lock, SysPlace& movedTo)
{
    std::optional<Spot> moved;
    if (!TakeStale(lock, moved, nullptr)) return false;
    movedTo = moved->Place();
    return true;
}

bool SysPutBackLock(const SysPlace& movedTo, const SysPlace& lock) { return PutBack(movedTo, lock); }

SysLockFile::SysLockFile(SysPlace lock, int waitMs) : m_place(std::move(lock)) { Take(waitMs); }

SysLockFile::SysLockFile(SysUserPath lock, int waitMs) : m_user(SysNativePath(lock.Text())), m_isUser(true)
{
    Take(waitMs);
}

std::string SysLockFile::Path() const { return m_isUser ? m_user : m_place.Path(); }

void SysLockFile::Take(int waitMs)
{
    const Spot lock = m_isUser ? Spot(SysUserPath(m_user)) : Spot(m_place);
    const std::string content = LockText(SysThisTemporaryWriter());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        const int made = MakeExclusive(lock, content, m_identity, m_reason);
        if (made > 0) {
            m_held = true;
            m_reason.clear();
            return;
        }
        if (made < 0) return;
        // A writer killed while it held the lock: taken over at once,
        // unless another taker is at it.
        std::optional<Spot> moved;
        LockSeen turn;
        if (TakeStale(lock, moved, &turn)) {
            RemoveName(*moved);
            continue;
        }
        const LockSeen seen = Look(lock);
        if (seen.state == SysLockState::Free) continue;  // let go meanwhile
        if (std::chrono::steady_clock::now() >= until) {
            m_busy = true;
            m_reason = seen.state == SysLockState::Stale && turn.state != SysLockState::Free
                           ? TurnHolderText(lock, turn)
                           : HolderText(lock.Path(), seen);
            return;
        }
        // A writer holds the lock for one write: a short wait, growing.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(50000));
    }
}

SysLockFile::~SysLockFile() { Release(); }

bool SysLockFile::StillHeld() const
{
    return m_held && NamesFile(m_isUser ? Spot(SysUserPath(m_user)) : Spot(m_place), m_identity);
}

void SysLockFile::Release()
{
    if (!m_held) return;
    m_held = false;
    // Another writer's lock is not removed: the one this object made is
    // gone already when another stands there.
    const Spot lock = m_isUser ? Spot(SysUserPath(m_user)) : Spot(m_place);
    if (NamesFile(lock, m_identity)) RemoveName(lock);
}

int SysClaimFolder(const SysUserPath& path, std::string* error)
{
    std::string native = SysNativePath(path.Text());
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    const auto fail = [&](int code) {
        if (error) *error = SysReason("Cannot make the folder", native, code);
        return -1;
    };
    if (native.empty()) return fail(ENOENT);
    // The claims of one folder take turns under a lock beside it: a mkdir
    // that answers "exists" in a claim's turn, for a folder that was not
    // there as the turn began, made it itself (a network file system whose
    // reply was lost sent the request again). Where no turn can be had (a
    // folder that takes no new file, a lock held past the wait), the mkdir
    // alone decides, and such a lost reply reads as another's folder.
    const SysLockFile turn(SysLockFileName(SysUserPath(native)), kClaimWaitMs);
    struct stat st;
    const auto standing = [&] { return ::lstat(native.c_str(), &st) == 0; };
    if (turn.Held() && standing()) return 1;
    SysWriterStepReached(SysWriterStep::BeforeName, native);
    if (::mkdir(native.c_str(), 0777) == 0) return 0;
    const int code = errno;
    if (code != EEXIST) return fail(code);
    return turn.Held() && standing() && S_ISDIR(st.st_mode) ? 0 : 1;
}

namespace {

// The rest of the open file `fd`, at most `limit` bytes; false on a read
// error or a file larger than that.
bool ReadWhole(int fd, std::string& text, std::size_t limit)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (text.size() + static_cast<std::size_t>(got) > limit) {
            errno = EFBIG;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool KeepFileAs(const SysPlace& path, const SysPlace& kept, bool replace, std::string* error)
{
    const std::string from = path.Path();
    const std::string to = kept.Path();
    // The file kept, where a link inside leads: its folder and its name
    // reached beneath the held folder, and the file itself opened there
    // once, never through a link. Everything after acts on what was opened.
    SysReached source;
    SysReached target;
    std::string ignored;
    SysReachFailure failure;
    if (!SysReachTarget(path, SysLeafLink::Follow, source, ignored, failure)) {
        if (error) *error = failure.Reason("Cannot keep", from);
        return false;
    }
    if (!ignored.empty()) {
        // A link that leads out: the file it leads to is nobody's to keep here.
        if (error) *error = SysReason("Cannot keep", from, EXDEV);
        errno = EXDEV;
        return false;
    }
    const int fd = ::openat(source.Folder(), source.Name(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    const int openFailure = fd < 0 ? errno : 0;
    const SysHandle opened(fd);
    struct stat st;
    int code = openFailure;
    if (code == 0 && ::fstat(fd, &st) != 0) code = errno;
    if (code == 0 && !S_ISREG(st.st_mode)) code = EINVAL;
    if (code != 0) {
        if (error) *error = SysReason("Cannot keep", from, code);
        errno = code;
        return false;
    }
    if (!SysReachParent(kept, target, failure)) {
        if (error) *error = failure.Reason("Cannot keep", to);
        return false;
    }
    // What the name held goes first: a name holds one file. Until the new
    // name stands, the file itself is still where it was, so nothing is
    // lost to a writer killed in between. A folder of that name stays, and
    // refuses the copy below.
    struct stat old;
    if (replace && ::fstatat(target.Folder(), target.Name(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(old.st_mode) && ::unlinkat(target.Folder(), target.Name(), 0) != 0 && errno != ENOENT) {
        if (error) *error = SysReason("Cannot replace", to, errno);
        return false;
    }
    // A second name of the name itself, never of what a link there leads
    // to, taken only when it names the file opened: a name swapped
    // meanwhile gives a name of something else, which goes again. Its bytes
    // are on the disk already; the name goes to the disk with the atomic
    // replacement that follows, whose syncs come after it.
    if (::linkat(source.Folder(), source.Name(), target.Folder(), target.Name(), 0) == 0) {
        struct stat made;
        if (::fstatat(target.Folder(), target.Name(), &made, AT_SYMLINK_NOFOLLOW) == 0 &&
            SysIdentityOf(made) == SysIdentityOf(st))
            return true;
        ::unlinkat(target.Folder(), target.Name(), 0);
    } else if (!replace && errno == EEXIST) {
        if (error) *error = SysReason("Cannot replace", to, EEXIST);
        errno = EEXIST;
        return false;
    }
    // A file system without second names, a file this user may not link,
    // or a name swapped: the bytes of the file opened are copied, into a
    // file made new where the name was freed. A name taken again meanwhile
    // (a link put there) is not written through: the copy fails instead.
    std::string text;
    if (!ReadWhole(fd, text, static_cast<std::size_t>(kSysMaxReadBytes))) {
        if (error) *error = SysReason("Cannot read", from, errno != 0 ? errno : EIO);
        return false;
    }
    return SysWriteNewFile(kept, text, error);
}

}  // namespace

bool SysKeepFileAs(const SysPlace& path, const SysPlace& kept, std::string* error)
{
    return KeepFileAs(path, kept, true, error);
}

bool SysKeepFileAsNew(const SysPlace& path, const SysPlace& kept, std::string* error)
{
    return KeepFileAs(path, kept, false, error);
}
