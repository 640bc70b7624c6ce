// Temporaries beside their targets: the name that records their writer,
// whether that writer still runs, and the removal of those whose writer is
// gone.
#include "foundation/SysTemporaries.h"

#include "SysCommon.h"
#include "SysDoor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Titles are cut so that a long target name still leaves room for the rest
// of the name within the system's limit on a name.
constexpr std::size_t kTitleBytes = 64;
constexpr std::string_view kSuffix = ".tmp";

// A small file of the system (under /proc), whole; empty when it cannot be read.
std::string ReadSmallFile(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// A whole unsigned decimal number as this file writes it: digits only, no
// leading zero.
bool ReadDecimal(std::string_view text, std::uint64_t& value)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Exactly eight lower-case hexadecimal digits.
bool ReadHex8(std::string_view text, std::uint32_t& value)
{
    if (text.size() != 8) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

void AppendHex8(std::string& text, std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xf];
}

// What the system tells of a running process (/proc/<pid>/stat).
struct ProcessStatus {
    char state = '?';
    std::uint64_t threads = 0;
    std::uint64_t start = 0;
};

bool ReadProcessStatus(const std::string& path, ProcessStatus& status)
{
    const std::string text = ReadSmallFile(path.c_str());
    // The command's name, in parentheses, may hold blanks and parentheses
    // itself: the fields are counted from the last ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::vector<std::string_view> fields;
    std::string_view rest = std::string_view(text).substr(close + 1);
    while (!rest.empty() && fields.size() < 20) {
        const std::size_t begin = rest.find_first_not_of(" \n");
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    // The third field of the line is the state, the twentieth the thread
    // count and the twenty-second the start time.
    if (fields.size() < 20 || fields[0].size() != 1) return false;
    status.state = fields[0][0];
    return std::from_chars(fields[17].data(), fields[17].data() + fields[17].size(), status.threads).ec ==
               std::errc() &&
           std::from_chars(fields[19].data(), fields[19].data() + fields[19].size(), status.start).ec == std::errc();
}

SysTemporaryWriter TakeThisWriter()
{
    SysTemporaryWriter writer;
    writer.pid = static_cast<std::uint64_t>(::getpid());
    ProcessStatus status;
    if (ReadProcessStatus("/proc/self/stat", status)) writer.start = status.start;
    // Process ids mean something only among the processes of one machine
    // that share a process id namespace (foundation/Sys.h).
    const SysMachineNames names = SysThisMachineNames();
    writer.boot = SysBootDigest(names);
    writer.machine = SysMachineDigest(names);
    return writer;
}

// Whether `writer` ran among the processes `me` sees: never when this
// machine could not be named.
bool OfThisMachine(const SysTemporaryWriter& writer, const SysTemporaryWriter& me)
{
    return me.machine != 0 && writer.machine == me.machine;
}

// The part of a name between the leading '.' and the trailing ".tmp"; empty
// when the name has not that form.
std::string_view Body(std::string_view name)
{
    if (name.size() < 2 + kSuffix.size() || name.front() != '.' || !name.ends_with(kSuffix)) return {};
    return name.substr(1, name.size() - 1 - kSuffix.size());
}

enum class Writer {
    Runs,
    Gone
};

// Whether the process that wrote as `writer` still runs, seen from `me`.
Writer FateOfWriter(const SysTemporaryWriter& writer, const SysTemporaryWriter& me)
{
    if (writer.boot != 0 && me.boot != 0 && writer.boot != me.boot) return Writer::Gone;
    if (writer.pid > static_cast<std::uint64_t>(INT_MAX)) return Writer::Gone;  // no process has such an id
    ProcessStatus status;
    if (!ReadProcessStatus("/proc/" + std::to_string(writer.pid) + "/stat", status)) {
        // The system may hide other users' processes: only a process id
        // that names no process at all is a writer gone.
        return ::kill(static_cast<pid_t>(writer.pid), 0) != 0 && errno == ESRCH ? Writer::Gone : Writer::Runs;
    }
    // The id taken by a process started at another time: the writer ended.
    if (writer.start != 0 && status.start != writer.start) return Writer::Gone;
    // A process that ended and that its parent has not reaped yet writes no
    // more; a first thread that ended while others run shows as ended too,
    // but with the other threads counted.
    if ((status.state == 'Z' || status.state == 'X') && status.threads <= 1) return Writer::Gone;
    return Writer::Runs;
}

// Removes the regular file `name` of the open folder `fd`.
SysTemporaryFate RemoveFile(int fd, std::string_view name)
{
    const std::string text(name);
    struct stat st;
    if (::fstatat(fd, text.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SysTemporaryFate::NotRemoved;
    if (!S_ISREG(st.st_mode)) return SysTemporaryFate::NotATemporary;
    return ::unlinkat(fd, text.c_str(), 0) == 0 || errno == ENOENT ? SysTemporaryFate::Removed
                                                                   : SysTemporaryFate::NotRemoved;
}

// Decides for one name of the open folder `fd`; `gone` keeps what was
// learnt of each writer.
SysTemporaryFate JudgeName(int fd, std::string_view name, const SysTemporaryWriter& me, SysTemporaryWritersGone& gone)
{
    SysTemporaryWriter writer;
    if (SysReadTemporaryName(name, &writer)) {
        // Process ids of another machine, or namespace, say nothing here.
        if (!OfThisMachine(writer, me)) return SysTemporaryFate::Kept;
        const auto key = std::make_tuple(writer.pid, writer.start, writer.boot);
        auto known = gone.find(key);
        if (known == gone.end()) known = gone.emplace(key, FateOfWriter(writer, me) == Writer::Gone).first;
        return known->second ? RemoveFile(fd, name) : SysTemporaryFate::Kept;
    }
    // Any other name is somebody else's: a user's ".notes.tmp", an editor's
    // swap file, a running outside tool's temporary.
    return SysTemporaryFate::NotATemporary;
}

thread_local SysTemporarySweep* t_sweep = nullptr;

// The folders this thread passed over, each with its modification time as
// the pass (or this thread's writes after it) left it.
using ModificationTime = std::pair<std::int64_t, std::int64_t>;  // seconds, nanoseconds
thread_local std::map<SysFileIdentity, ModificationTime> t_passed;

ModificationTime ModificationTimeOf(const struct stat& st)
{
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Notes the open folder `fd` as passed over now.
void NotePassed(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) == 0) t_passed.insert_or_assign(SysIdentityOf(st), ModificationTimeOf(st));
}

}  // namespace

SysTemporaryWriter SysThisTemporaryWriter()
{
    // Taken once per thread; a child made by fork has another id, and
    // takes its own.
    thread_local SysTemporaryWriter writer;
    if (writer.pid != static_cast<std::uint64_t>(::getpid())) writer = TakeThisWriter();
    return writer;
}

std::string SysTemporaryName(std::string_view targetName, const SysTemporaryWriter& writer, std::uint64_t count)
{
    std::string name = ".";
    name.reserve(kTitleBytes + 64);
    name += targetName.substr(0, kTitleBytes);
    name += '.';
    name += std::to_string(writer.pid);
    name += '-';
    name += std::to_string(writer.start);
    name += '-';
    AppendHex8(name, writer.boot);
    name += '-';
    AppendHex8(name, writer.machine);
    name += '-';
    name += std::to_string(count);
    name += kSuffix;
    return name;
}

bool SysReadTemporaryName(std::string_view name, SysTemporaryWriter* writer, std::string* title, std::uint64_t* count)
{
    const std::string_view body = Body(name);
    const std::size_t dot = body.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot > kTitleBytes) return false;
    std::string_view fields[5];
    std::string_view rest = body.substr(dot + 1);
    for (int i = 0; i < 5; ++i) {
        const std::size_t dash = rest.find('-');
        if ((dash == std::string_view::npos) != (i == 4)) return false;
        fields[i] = rest.substr(0, dash);
        if (dash != std::string_view::npos) rest.remove_prefix(dash + 1);
    }
    SysTemporaryWriter read;
    std::uint64_t number = 0;
    if (!ReadDecimal(fields[0], read.pid) || read.pid == 0 || !ReadDecimal(fields[1], read.start) ||
        !ReadHex8(fields[2], read.boot) || !ReadHex8(fields[3], read.machine) || !ReadDecimal(fields[4], number))
        return false;
    if (writer) *writer = read;
    if (title) title->assign(body.substr(0, dot));
    if (count) *count = number;
    return true;
}

std::string SysNewTemporaryPath(const std::string& target)
{
    static std::atomic<std::uint64_t> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return folder + SysTemporaryName(name, SysThisTemporaryWriter(), counter++);
}

bool SysIsTemporaryName(std::string_view name) { return SysReadTemporaryName(name); }

namespace {

// Removes the stale temporaries of the open folder `fd` (of the targets
// titled `titles` alone, when given); -1 when it cannot be read.
int RemoveStaleIn(int fd, const std::set<std::string>* titles = nullptr)
{
    // The names first: the folder is not changed while it is read.
    std::vector<std::string> candidates;
    constexpr std::size_t kBlock = 32 * 1024;
    const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
    bool read = true;
    for (;;) {
        const ssize_t got = ::getdents64(fd, block.get(), kBlock);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) read = false;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(block.get() + at);
            if (entry->d_reclen == 0) break;
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            std::string title;
            if (SysReadTemporaryName(name, nullptr, &title) && (!titles || titles->contains(title)))
                candidates.emplace_back(name);
        }
    }
    const SysTemporaryWriter me = SysThisTemporaryWriter();
    SysTemporaryWritersGone gone;
    int removed = 0;
    for (const std::string& name : candidates) removed += JudgeName(fd, name, me, gone) == SysTemporaryFate::Removed;
    // A pass over some targets' temporaries leaves the others' to a whole one.
    if (read && !titles) NotePassed(fd);
    return read ? removed : -1;
}

// The folder `place` open, when the door reaches it beneath its held
// folder: a folder of the project that is a link to the user's own
// folders is not the project's to sweep. -1 otherwise. Quiet: a sweep
// says nothing of the links it does not follow.
int OpenFolderBeneath(const SysPlace& place)
{
    const SysQuietDoor quiet;
    return SysOpenWhere(place, O_RDONLY | O_DIRECTORY | O_NONBLOCK, true);
}

}  // namespace

int SysRemoveStaleTemporaries(const std::string& folder)
{
    const int fd = folder.empty() ? -1 : OpenFolderBeneath(SysProjectPlace(folder));
    if (fd < 0) return -1;
    const int removed = RemoveStaleIn(fd);
    ::close(fd);
    return removed;
}

int SysRemoveStaleTemporariesOf(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return -1;
    const std::string folder =
        slash == std::string::npos ? std::string(".") : target.substr(0, std::max<std::size_t>(slash, 1));
    // The titles the temporaries of the file and of its lock bear, cut as
    // their names cut them.
    std::set<std::string> titles;
    for (const char* suffix : {"", ".lock", ".lock.take"}) titles.insert((name + suffix).substr(0, kTitleBytes));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int removed = RemoveStaleIn(fd, &titles);
    ::close(fd);
    return removed;
}

void SysTemporaryPasses::Before(const std::string& folder)
{
    // Asked once: a folder that cannot be read is not tried at every write.
    const auto [asked, first] = m_folders.emplace(folder, false);
    if (!first) return;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const auto passed = t_passed.find(SysIdentityOf(st));
    asked->second = (passed != t_passed.end() && passed->second == ModificationTimeOf(st)) ||
                    SysRemoveStaleTemporaries(folder) >= 0;
}

void SysTemporaryPasses::After()
{
    // A change by another writer meanwhile is taken for this one's too: its
    // temporaries then wait for the next open, or a later pass.
    struct stat st;
    for (const auto& [folder, passed] : m_folders)
        if (passed && ::stat(folder.c_str(), &st) == 0)
            t_passed.insert_or_assign(SysIdentityOf(st), ModificationTimeOf(st));
}

SysTemporarySweep::SysTemporarySweep(std::string root) : m_outer(t_sweep)
{
    // Held once; a root that is not there sweeps nothing.
    if (!root.empty()) {
        m_held = std::make_unique<SysHeldFolder>(SysUserPath(root), SysHold::Step);
        if (!m_held->Held()) m_held.reset();
    }
    t_sweep = this;
}

SysTemporarySweep::~SysTemporarySweep() { t_sweep = m_outer; }

SysTemporarySweep* SysTemporarySweep::Current() { return t_sweep; }

bool SysTemporarySweep::Covers(const std::string& path, int, SysFileIdentity identity)
{
    if (!m_held || m_swept.contains(identity)) return false;
    // The folder listed is swept when the door reaches that very folder
    // beneath the root held: a kind folder that is a link out of the
    // project is passed by.
    const SysPlace place = m_held->Place(path);
    if (!place.Made()) return false;
    const SysQuietDoor quiet;
    const int fd = SysOpenWhere(place, O_PATH | O_DIRECTORY, true);
    if (fd < 0) return false;
    struct stat st;
    const bool same = ::fstat(fd, &st) == 0 && SysIdentityOf(st) == identity;
    ::close(fd);
    return same && m_swept.insert(identity).second;
}

SysTemporaryFate SysTemporarySweep::Judge(int fd, std::string_view name)
{
    const SysTemporaryFate fate = JudgeName(fd, name, SysThisTemporaryWriter(), m_gone);
    m_removed += fate == SysTemporaryFate::Removed;
    return fate;
}

void SysTemporarySweep::Passed(int fd) { NotePassed(fd); }

void SysTemporarySweep::Sweep(const std::string& folder)
{
    if (!m_held) return;
    const int fd = OpenFolderBeneath(m_held->Place(folder));
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !m_swept.insert(SysIdentityOf(st)).second) {
        ::close(fd);
        return;
    }
    const int removed = RemoveStaleIn(fd);
    ::close(fd);
    if (removed > 0) m_removed += removed;
}

bool SysIsTemporaryWriterGone(const SysTemporaryWriter& writer)
{
    const SysTemporaryWriter me = SysThisTemporaryWriter();
    return OfThisMachine(writer, me) && FateOfWriter(writer, me) == Writer::Gone;
}

bool SysIsTemporaryWriterOfThisMachine(const SysTemporaryWriter& writer)
{
    return OfThisMachine(writer, SysThisTemporaryWriter());
}
