// File status, files and folders on disk. Every file written goes through a
// temporary file in the target's folder that is flushed, synced and renamed
// over the old file, so a failed write never leaves a half file.
#include "SysCommon.h"
#include "SysDoor.h"
#include "foundation/Sys.h"
#include "foundation/SysNames.h"
#include "foundation/SysPrivate.h"
#include "foundation/SysStamp.h"
#include "foundation/SysTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// A path as the system takes it, for the length of one call: the path
// itself when it holds no backslash, as nearly every path does, else a copy
// with them turned. A call with a path then makes no copy of it.
class NativeName {
public:
    explicit NativeName(const std::string& path) : m_name(&path)
    {
        if (path.find('\\') == std::string::npos) return;
        m_copy = SysNativePath(path);
        m_name = &m_copy;
    }
    NativeName(const NativeName&) = delete;
    NativeName& operator=(const NativeName&) = delete;
    const char* c_str() const { return m_name->c_str(); }

private:
    const std::string* m_name;
    std::string m_copy;
};

bool StatPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(NativeName(path).c_str(), &st) == 0;
}

// A temporary file beside its target that replaces it on Commit and is
// removed when it goes away uncommitted. The target is where the door
// reached (SysDoor.h): for a place, the temporary is made, renamed and
// removed by the handle of the target's folder, never by path.
//
// Its name records its writer (SysTemporaries.h): a writer killed half-way
// leaves its temporary behind, and the next open of the project, or import
// into the folder, removes it, while the temporaries of writers that still
// run are left alone. No lock is held: a batch may hold thousands.
//
// A temporary may also be a symbolic link (a link carried by a copy): it
// has no descriptor and nothing to flush.
class AtomicFile {
public:
    // `replacedLink`: where a link at the target that the new file replaces
    // led, said once the file is in place.
    AtomicFile(SysReached target, std::string replacedLink)
        : m_target(std::move(target)), m_replacedLink(std::move(replacedLink))
    {
        m_fd = OpenNewTemporary();
        m_created = m_fd >= 0;
        if (m_created) Step(SysWriterStep::TemporaryMade);
    }
    // A temporary that is a symbolic link holding `text`.
    AtomicFile(SysReached target, const std::string& text, bool) : m_target(std::move(target))
    {
        for (int attempt = 0; attempt < 100 && !m_created; ++attempt) {
            m_temp = TemporaryName();
            if (::symlinkat(text.c_str(), m_target.Folder(), m_temp.c_str()) == 0)
                m_created = true;
            else if (errno != EEXIST)
                break;
        }
        m_link = m_created;
        if (!m_created) Fail("Cannot write", errno);
        if (m_created) Step(SysWriterStep::TemporaryMade);
    }
    ~AtomicFile()
    {
        if (m_created && !m_committed) ::unlinkat(m_target.Folder(), m_temp.c_str(), 0);
        if (m_fd >= 0) ::close(m_fd);
    }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return m_fd >= 0 || m_link; }
    bool Committed() const { return m_committed; }
    int Descriptor() const { return m_fd; }
    const SysReached& Target() const { return m_target; }
    // The target's path, for messages.
    const std::string& TargetPath() const { return m_target.path; }
    // The file system the temporary is on.
    dev_t Device() const { return m_device; }
    const std::string& Error() const { return m_error; }
    // The system's error of the failed step; 0 while none failed.
    int Code() const { return m_code; }
    void Fail(const char* what, int code)
    {
        m_code = code;
        m_error = SysReason(what, TargetPath(), code);
    }
    // Tells the hook of the tests that the write reached `step`.
    void Step(SysWriterStep step) const
    {
        if (!SysWriterStepsHeard()) return;
        const std::string target = TargetPath();
        SysWriterStepReached(step, target,
                             m_temp.find('/') != std::string::npos ? m_temp
                                                                   : target.substr(0, target.rfind('/') + 1) + m_temp);
    }

    // Gives the file `mode` (permission bits) when one is given, syncs it and
    // renames it over the target.
    bool Commit(std::optional<mode_t> mode, const SysBeforeReplace& beforeReplace = {})
    {
        if (!Prepare(mode, true) || !Sync() || (beforeReplace && !beforeReplace(m_fd, m_error)) || !Publish())
            return false;
        SysSyncFolderOf(m_target);
        return true;
    }

    // Gives the file `mode` when one is given and, when `startWriteBack`,
    // starts its write-back without waiting for it.
    bool Prepare(std::optional<mode_t> mode, bool startWriteBack)
    {
        if (m_link) return true;
        if (m_fd < 0) return false;
        // A file written takes no set-user-ID or set-group-ID bit from the
        // file it copies or replaces: it belongs to whoever runs the shell
        // (root, at times), and a copy of another's program would run as that
        // user. The other bits stay.
        if (mode) *mode &= ~mode_t{S_ISUID | S_ISGID};
        // A new temporary has the bits the umask allows, mostly the ones asked.
        if (mode && *mode != m_mode && ::fchmod(m_fd, *mode) != 0) {
            Fail("Cannot write", errno);
            return false;
        }
#ifdef __linux__
        // Only a head start for the flush that follows: no failure here.
        if (startWriteBack) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        return true;
    }

    bool Sync()
    {
        if (m_link || (m_fd >= 0 && ::fsync(m_fd) == 0)) return true;
        Fail("Cannot write", errno);
        return false;
    }

    // Renames the file, whose data is on the disk already, over the target.
    bool Publish()
    {
        if (!IsOpen()) return false;
        Step(SysWriterStep::TemporaryWhole);
        if (::renameat(m_target.Folder(), m_temp.c_str(), m_target.Folder(), m_target.Name()) != 0) {
            Fail("Cannot replace", errno);
            return false;
        }
        Published();
        Step(SysWriterStep::Replaced);
        if (!m_replacedLink.empty()) SysNoteLinkReplaced(TargetPath(), m_replacedLink);
        return true;
    }

    // Puts the file, whose data is on the disk already, at the target only
    // while no name is there (not even a link); no file is replaced.
    bool PublishNew()
    {
        if (!IsOpen()) return false;
        Step(SysWriterStep::BeforeName);
        // A second name made only where none is, then the first one
        // dropped; a file system without second names renames without
        // replacing.
        const int folder = m_target.Folder();
        bool done = ::linkat(folder, m_temp.c_str(), folder, m_target.Name(), 0) == 0;
        if (done) {
            ::unlinkat(folder, m_temp.c_str(), 0);
        } else if (errno != EEXIST) {
            done = ::renameat2(folder, m_temp.c_str(), folder, m_target.Name(), RENAME_NOREPLACE) == 0;
        }
        if (!done) {
            Fail(errno == EEXIST ? "Cannot replace" : "Cannot create", errno);
            return false;
        }
        Published();
        Step(SysWriterStep::Replaced);
        return true;
    }

private:
    void Published()
    {
        m_committed = true;
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    std::string TemporaryName() const
    {
        // The target's own name, for the title; a user's path keeps its
        // folder in front.
        return SysNewTemporaryPath(m_target.name);
    }

    // A new temporary under a name of this process's own; -1 when none can
    // be made.
    int OpenNewTemporary()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temp = TemporaryName();
            // 0666: a new file gets the permissions the umask allows.
            const int fd = ::openat(m_target.Folder(), m_temp.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            struct stat made;
            if (fd >= 0 && ::fstat(fd, &made) == 0) {
                m_device = made.st_dev;
                m_mode = made.st_mode & 07777;
                return fd;
            }
            if (fd >= 0) {
                ::unlinkat(m_target.Folder(), m_temp.c_str(), 0);
                ::close(fd);
                break;
            }
            // Taken only by a file this process left under that name: the
            // next count is free.
            if (errno != EEXIST) break;
        }
        // Named after the target: the file that could not be written.
        Fail("Cannot write", errno);
        return -1;
    }

    SysReached m_target;
    std::string m_replacedLink;
    std::string m_temp;
    std::string m_error;
    int m_code = 0;
    dev_t m_device = 0;
    mode_t m_mode = 0;  // the temporary's permission bits as made
    int m_fd = -1;
    bool m_link = false;
    bool m_created = false;
    bool m_committed = false;
};

// Copies what `from` holds, no more than the `size` bytes it held when it
// was looked at: a file that grows while it is copied (a log being
// written) is copied as it was then. A file that said it held nothing yet
// gives bytes (a file of /proc: /proc/self/pagemap never ends) is not
// copied: false, with `endless` set. False on a failure otherwise, errno
// saying why and `readFailed` whether the read (not the write) failed.
bool CopyContent(int from, int to, std::uint64_t size, bool& readFailed, bool& endless)
{
    char buffer[1 << 16];
    std::uint64_t copied = 0;
    readFailed = false;
    endless = false;
    while (copied < size) {
        const ssize_t got =
            ::read(from, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, size - copied)));
        if (got == 0) return true;  // cut short meanwhile
        if (got < 0) {
            if (errno == EINTR) continue;
            readFailed = true;
            return false;
        }
        if (!SysWriteWhole(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
        copied += static_cast<std::uint64_t>(got);
    }
    if (size > 0) return true;
    for (;;) {
        // A slice, not a byte: some files of /proc take reads of whole records only.
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0 && errno == EINTR) continue;
        readFailed = true;
        endless = got > 0;
        if (endless) errno = EFBIG;
        return false;
    }
}

// The copy of a sparse file (of fewer blocks than its size needs): only its
// data is read and written, its holes stay holes, and the copy ends where
// the source ends. A project may hold a file of a terabyte of nothing in a
// few kilobytes: written out whole, its copy would fill the disk. False as
// CopyContent is.
bool CopySparseContent(int from, int to, std::uint64_t size, bool& readFailed, bool& endless)
{
    readFailed = false;
    endless = false;
    // A file system that cannot tell its holes has the file copied whole.
    if (::lseek(from, 0, SEEK_DATA) < 0 && errno != ENXIO)
        return ::lseek(from, 0, SEEK_SET) == 0 && CopyContent(from, to, size, readFailed, endless);
    off_t at = 0;
    for (;;) {
        const off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole from here to the end
        const off_t hole = data < 0 ? -1 : ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || ::lseek(from, data, SEEK_SET) != data) {
            readFailed = true;
            return false;
        }
        if (::lseek(to, data, SEEK_SET) != data) return false;
        char buffer[1 << 16];
        for (off_t left = hole - data; left > 0;) {
            const ssize_t got = ::read(from, buffer, static_cast<std::size_t>(std::min<off_t>(left, sizeof buffer)));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                readFailed = true;
                return false;
            }
            if (got == 0) break;  // cut short meanwhile
            if (!SysWriteWhole(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
            left -= got;
        }
        at = hole;
    }
    const off_t end = ::lseek(from, 0, SEEK_END);
    if (end < 0) {
        readFailed = true;
        return false;
    }
    return ::ftruncate(to, end) == 0;
}

// Whether the regular file of status `st` has holes worth keeping: fewer
// blocks than its size needs, by more than a megabyte (a file of a few
// blocks more or less is copied as it is read).
bool IsSparse(const struct stat& st)
{
    constexpr std::int64_t kSlack = std::int64_t{1} << 20;
    return S_ISREG(st.st_mode) && static_cast<std::int64_t>(st.st_blocks) * 512 + kSlack < st.st_size;
}

}  // namespace

bool operator==(const SysStatInfo& a, const SysStatInfo& b)
{
    return a.mode == b.mode && a.time == b.time && a.size == b.size;
}

namespace {

void StoreStatus(const struct stat& st, SysStatInfo* info)
{
    if (!info) return;
    info->mode = st.st_mode;
    info->time = SysNanoseconds(st.st_mtim);
    info->size = static_cast<std::int64_t>(st.st_size);
}

}  // namespace

// No more than one slice past the limit is read. Read straight into the
// text's room when it has some (the callers make it
// at the file's size), so that the bytes do not pass through a second
// buffer; the end of the file, or a file grown meanwhile, is read through a
// buffer of its own rather than by growing the text first.
SysReadOutcome SysReadRest(int fd, std::string& text, std::size_t limit)
{
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    for (;;) {
        const std::size_t have = text.size();
        if (have > limit) return SysReadOutcome::Overflowed;
        const std::size_t room = std::min(text.capacity() - have, limit + 1 - have);
        ssize_t got = 0;
        int code = 0;
        if (room >= 4096) {
            text.resize(have + room);
            got = ::read(fd, text.data() + have, room);
            code = errno;
            text.resize(have + (got > 0 ? static_cast<std::size_t>(got) : 0));
        } else {
            // A whole slice: files under /proc give whole records only.
            char buffer[1 << 16];
            got = ::read(fd, buffer, sizeof buffer);
            code = errno;
            if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        }
        if (got == 0) return text.size() <= limit ? SysReadOutcome::Read : SysReadOutcome::Overflowed;
        if (got < 0 && code != EINTR) {
            errno = code;
            return SysReadOutcome::Failed;
        }
    }
}

int SysPathStat(const std::string& path, SysStatInfo* info)
{
    struct stat st;
    if (!StatPath(path, st)) return -1;
    StoreStatus(st, info);
    return 0;
}

int SysNameStat(const std::string& path, SysStatInfo* info)
{
    struct stat st;
    if (path.empty() || ::lstat(NativeName(path).c_str(), &st) != 0) return -1;
    StoreStatus(st, info);
    return 0;
}

bool SysReadLink(const std::string& path, std::string& text)
{
    char buffer[PATH_MAX + 1];
    const ssize_t got = path.empty() ? -1 : ::readlink(NativeName(path).c_str(), buffer, PATH_MAX);
    if (got < 0) return false;
    text.assign(buffer, static_cast<std::size_t>(got));
    return true;
}

int SysStatAndReadFile(const std::string& path, SysStatInfo* info, std::string* content, std::size_t maxBytes)
{
    if (path.empty()) return -1;
    const NativeName native(path);
    // Not blocking: a named pipe among the files must not stop the reader.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
        // A file that cannot be opened may still exist.
        if (::stat(native.c_str(), &st) != 0) return -1;
        StoreStatus(st, info);
        return 0;
    }
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    StoreStatus(st, info);
    int result = 0;
    if (content && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= maxBytes) {
        // Read into the storage `content` holds: a reader that hands its
        // texts back makes no new block per file.
        std::string& text = *content;
        text.clear();
        text.reserve(static_cast<std::size_t>(st.st_size));
        if (SysReadRest(fd, text, maxBytes) == SysReadOutcome::Read)
            result = 1;
        else
            text.clear();
    }
    ::close(fd);
    return result;
}

bool SysIsDirectory(const SysStatInfo& info) { return S_ISDIR(info.mode); }

bool SysIsRegularFile(const SysStatInfo& info) { return S_ISREG(info.mode); }

bool SysIsSymbolicLink(const SysStatInfo& info) { return S_ISLNK(info.mode); }

const char* SysDescribeFileKind(const SysStatInfo& info)
{
    if (S_ISREG(info.mode)) return "a regular file";
    if (S_ISDIR(info.mode)) return "a folder";
    if (S_ISFIFO(info.mode)) return "a named pipe";
    if (S_ISSOCK(info.mode)) return "a socket";
    if (S_ISLNK(info.mode)) return "a symbolic link";
    return "a device";
}

bool UtlDoesFileExist(const std::string& path)
{
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool UtlDoesPathExist(const std::string& path)
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool UtlDoesDiskObjectExist(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(NativeName(path).c_str(), &st) == 0;
}

namespace {

// The system's error of a status lookup of `path` that fails; 0 when it
// succeeds.
int StatFailure(const std::string& path)
{
    if (path.empty()) return ENOENT;
    struct stat st;
    return ::stat(NativeName(path).c_str(), &st) == 0 ? 0 : errno;
}

}  // namespace

std::string SysPathStatFailure(const std::string& path)
{
    const int code = StatFailure(path);
    return code == 0 ? std::string() : std::strerror(code);
}

std::string SysUnreachableReason(const std::string& path)
{
    const int code = StatFailure(path);
    // A name that is not there, or a link to nothing, is a missing file.
    struct stat st;
    if (code == 0 || code == ENOENT || code == ENOTDIR || ::lstat(NativeName(path).c_str(), &st) != 0)
        return std::string();
    return std::strerror(code);
}

int SysAccess(const std::string& path, int mode)
{
    if (path.empty()) return -1;
    return ::access(NativeName(path).c_str(), mode & (R_OK | W_OK | X_OK)) == 0 ? 0 : -1;
}

bool SysHasReadOnlyAttr(const std::string& path)
{
    struct stat st;
    return StatPath(path, st) && (st.st_mode & S_IWUSR) == 0;
}

int SysSetReadOnlyAttr(const SysPlace& place, bool readOnly)
{
    // The file a link inside leads to, never one a link leads out to: its
    // kind told without opening it for reading (a device is not opened),
    // then the file opened beneath the folder and taken only when it is
    // that very file, and its mode changed on what was opened. A file its
    // owner may not read is opened for writing.
    SysReachFailure failure;
    const SysHandle probe(SysOpenWhere(place, O_PATH, true, &failure));
    struct stat seen;
    if (probe.Descriptor() < 0) {
        if (failure.code != 0) errno = failure.code;
        return -1;
    }
    if (::fstat(probe.Descriptor(), &seen) != 0) return -1;
    if (!S_ISREG(seen.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    int fd = SysOpenWhere(place, O_RDONLY | O_NONBLOCK | O_NOCTTY, true, &failure);
    if (fd < 0 && failure.code == EACCES && failure.refusal.empty())
        fd = SysOpenWhere(place, O_WRONLY | O_NONBLOCK | O_NOCTTY, true, &failure);
    if (fd < 0) {
        if (failure.code != 0) errno = failure.code;
        return -1;
    }
    const SysHandle opened(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    if (SysIdentityOf(st) != SysIdentityOf(seen)) {
        errno = EAGAIN;  // swapped meanwhile: nothing changed
        return -1;
    }
    const mode_t bits = st.st_mode & 07777;
    const mode_t mode = readOnly ? (bits & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (bits | S_IWUSR);
    if (mode == bits) return 0;
    // A mode is the file's, not the name's: a file of other names (hard
    // links, which may lie outside the folder) would change there too.
    if (st.st_nlink > 1) {
        errno = EMLINK;
        return -1;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : -1;
}

namespace {

// A copy of this size or more starts its write-back as soon as it is
// written, so that it goes to the disk while the next ones are copied. A
// smaller one waits for the flush that makes the batch durable: started one
// by one, their write-backs cost the writer more than the flush of them all.
constexpr off_t kWriteBackHeadStart = 256 * 1024;

// The temporary of a new file at `to`, reached through the door; null, with
// `error` saying why, when it cannot be.
std::unique_ptr<AtomicFile> NewTemporaryOf(const SysWhere& to, bool throughLink, std::string* error,
                                           SysFolderCache* cache)
{
    SysReached reached;
    std::string replacedLink;
    SysReachFailure failure;
    if (!SysReachTarget(to, throughLink ? SysLeafLink::Follow : SysLeafLink::Name, reached, replacedLink, failure,
                        cache)) {
        if (error) *error = failure.Reason("Cannot write", to.Path());
        errno = failure.code;
        return nullptr;
    }
    auto file = std::make_unique<AtomicFile>(std::move(reached), std::move(replacedLink));
    if (file->IsOpen()) return file;
    if (error) *error = file->Error();
    errno = file->Code();
    return nullptr;
}

// The copy of the open file `source` (its status `st`, read from `from`)
// written into a new temporary of `to`, with the source's permission bits;
// null when it could not be, with `error` (when given) saying why. Nothing
// is written, and `error` stays empty, for a source that is no regular
// file. `throughLink`: a link at `to` that stays inside is written through.
std::unique_ptr<AtomicFile> WriteCopy(int source, const struct stat& st, const std::string& from, const SysWhere& to,
                                      bool durable, bool throughLink, std::string* error,
                                      SysFolderCache* cache = nullptr)
{
    if (!S_ISREG(st.st_mode)) return nullptr;
    std::unique_ptr<AtomicFile> target = NewTemporaryOf(to, throughLink, error, cache);
    if (!target) return nullptr;
    bool readFailed = false;
    bool endless = false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    bool ok = IsSparse(st) ? CopySparseContent(source, target->Descriptor(), size, readFailed, endless)
                           : CopyContent(source, target->Descriptor(), size, readFailed, endless);
    int code = 0;
    if (!ok) {
        code = errno;
        if (readFailed && error)
            *error = endless ? "Cannot read " + from +
                                   ": it says it holds nothing, yet gives bytes (a file of /proc, or one being written)"
                             : SysReason("Cannot read", from, code);
        if (!readFailed) target->Fail("Cannot write", code);
    }
    ok = ok && (durable ? target->Commit(st.st_mode & 07777)
                        : target->Prepare(st.st_mode & 07777, st.st_size >= kWriteBackHeadStart));
    if (ok) return target;
    if (!readFailed) code = target->Code();
    if (error && !readFailed) *error = target->Error();
    // The temporary goes; errno stays the failed step's.
    target.reset();
    errno = code;
    return nullptr;
}

// The user's file `from` opened for a copy, as it stands (a user's file may
// lie anywhere); -1 with `error` saying why.
int OpenSource(const SysUserPath& from, struct stat& st, std::string* error)
{
    // Not blocking: a named pipe is refused rather than waited on.
    const std::string& name = from.Text();
    const int source = name.empty() ? -1 : ::open(NativeName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0 || ::fstat(source, &st) != 0) {
        if (error) *error = SysReason("Cannot read", name, name.empty() ? ENOENT : errno);
        if (source >= 0) ::close(source);
        return -1;
    }
    return source;
}

// A copy of the place `from`, opened once beneath its held folder and read
// through that descriptor. Either `copy` gets the copy written to its
// temporary, or `link` is the text of a link at the source's name that
// leads out of the folder (or nowhere), for the caller to carry or refuse
// (`error` then says so). False with `error` saying why otherwise.
bool CopyFromPlace(const SysPlace& from, const SysWhere& to, bool durable, std::unique_ptr<AtomicFile>& copy,
                   std::string& link, std::string* error, SysFolderCache* cache, bool* fromOutside)
{
    const std::string path = from.Path();
    SysReachFailure failure;
    int source = -1;
    {
        // The copy's refusal is the caller's to tell: a source is no write.
        const SysQuietDoor quiet;
        source = SysOpenWhere(from, O_RDONLY | O_NONBLOCK | O_NOCTTY, true, &failure);
    }
    if (source < 0) {
        // The source's own name may be a link that leads out, or nowhere.
        SysReached at;
        SysReachFailure way;
        struct stat own;
        if (failure.refusal.empty() && (failure.LeadsOut() || failure.code == ENOENT || failure.code == ELOOP) &&
            SysReachParent(from, at, way) && ::fstatat(at.Folder(), at.Name(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(own.st_mode) && SysReadLinkAt(at.Folder(), at.name, link)) {
            if (error)
                *error = "Cannot read " + path + ": it is a symbolic link that leads out of " + from.Root()->named +
                         ", to " + (failure.LeadsOut() ? failure.target : link);
            return true;
        }
        link.clear();
        if (error) *error = failure.Reason("Cannot read", path);
        if (fromOutside) *fromOutside = failure.LeadsOut();
        errno = failure.code;
        return false;
    }
    struct stat st;
    if (::fstat(source, &st) != 0) {
        if (error) *error = SysReason("Cannot read", path, errno);
        ::close(source);
        return false;
    }
    copy = WriteCopy(source, st, path, to, durable, true, error, cache);
    ::close(source);
    return copy != nullptr;
}

// The copy of a link leading out: a link with the same text, in a
// temporary of `to` (the name itself: a link there gives way).
std::unique_ptr<AtomicFile> LinkCopy(const SysWhere& to, const std::string& text, std::string* error,
                                     SysFolderCache* cache)
{
    SysReached reached;
    std::string replacedLink;
    SysReachFailure failure;
    if (!SysReachTarget(to, SysLeafLink::Name, reached, replacedLink, failure, cache)) {
        if (error) *error = failure.Reason("Cannot write", to.Path());
        return nullptr;
    }
    auto file = std::make_unique<AtomicFile>(std::move(reached), text, true);
    if (file->IsOpen()) return file;
    if (error) *error = file->Error();
    return nullptr;
}

// The copy of the place `from` to `to` into `file`: the bytes, or the link
// carried; false, `error` saying why, when it is refused or fails.
bool CopyOrCarry(const SysPlace& from, const SysPlace& to, SysSourceLink link, bool durable,
                 std::unique_ptr<AtomicFile>& file, std::string* error, SysFolderCache* cache,
                 bool* fromOutside = nullptr)
{
    std::string text;
    std::string why;
    if (fromOutside) *fromOutside = false;
    if (!CopyFromPlace(from, to, durable, file, text, &why, cache, fromOutside)) {
        if (error) *error = why;
        return false;
    }
    if (file) return true;
    if (link == SysSourceLink::Refuse) {
        if (error) *error = why;
        if (fromOutside) *fromOutside = true;
        errno = EXDEV;
        return false;
    }
    file = LinkCopy(to, text, error, cache);
    return file != nullptr;
}

// As many temporaries as a batch keeps open: a quarter of the descriptors
// the process may hold, the rest left to everything else (each holds its
// folder's handle too, shared with the others of its folder).
std::size_t BatchLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 4, 16, 4096);
}

}  // namespace

namespace {

int CopyUsersFile(const SysUserPath& from, const SysWhere& to, std::string* error)
{
    if (error) error->clear();
    struct stat st;
    const int source = OpenSource(from, st, error);
    if (source < 0) return -1;
    const bool copied = WriteCopy(source, st, from.Text(), to, true, true, error) != nullptr;
    ::close(source);
    return copied ? 0 : -1;
}

}  // namespace

int SysCopy(const SysUserPath& from, const SysPlace& to, std::string* error) { return CopyUsersFile(from, to, error); }

int SysCopy(const SysUserPath& from, const SysUserPath& to, std::string* error)
{
    return CopyUsersFile(from, to, error);
}

int SysCopy(const SysPlace& from, const SysPlace& to, SysSourceLink link, std::string* error, bool* fromOutside)
{
    if (error) error->clear();
    std::unique_ptr<AtomicFile> file;
    if (!CopyOrCarry(from, to, link, true, file, error, nullptr, fromOutside)) return -1;
    if (file->Committed()) return 0;  // written whole and in place
    if (!file->Publish()) {
        if (error) *error = file->Error();
        return -1;
    }
    SysSyncFolderOf(file->Target());
    return 0;
}

struct SysCopyBatch::Pending {
    std::unique_ptr<AtomicFile> file;
    dev_t device;  // of the file system the temporary is on
};

struct SysCopyBatch::Folders {
    SysFolderCache handles;
};

SysCopyBatch::SysCopyBatch() : m_limit(BatchLimit()), m_folders(std::make_unique<Folders>()) {}

SysCopyBatch::~SysCopyBatch() = default;

int SysCopyBatch::Add(const SysUserPath& from, const SysPlace& to, bool replaceLink, std::string* error)
{
    if (error) error->clear();
    struct stat st;
    const int source = OpenSource(from, st, error);
    if (source < 0) return -1;
    std::unique_ptr<AtomicFile> file =
        WriteCopy(source, st, from.Text(), to, false, !replaceLink, error, &m_folders->handles);
    ::close(source);
    if (!file) return -1;
    const dev_t device = file->Device();
    m_pending.push_back(Pending{std::move(file), device});
    return 0;
}

int SysCopyBatch::Add(const SysPlace& from, const SysPlace& to, SysSourceLink link, std::string* error)
{
    if (error) error->clear();
    std::unique_ptr<AtomicFile> file;
    if (!CopyOrCarry(from, to, link, false, file, error, &m_folders->handles)) return -1;
    const dev_t device = file->Device();
    m_pending.push_back(Pending{std::move(file), device});
    return 0;
}

std::size_t SysCopyBatch::Size() const { return m_pending.size(); }

bool SysCopyBatch::IsFull() const { return m_pending.size() >= m_limit; }

std::vector<int> SysCopyBatch::Commit(std::vector<std::string>* errors)
{
    if (errors) errors->clear();
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    // One flush per file system covers every temporary on it; where it
    // cannot be had, each temporary is synced on its own. A link carried
    // has nothing to flush.
    std::vector<dev_t> flushed;
    std::vector<dev_t> unflushed;
    for (const Pending& copy : pending) {
        if (copy.file->Descriptor() < 0 ||
            std::find(flushed.begin(), flushed.end(), copy.device) != flushed.end() ||
            std::find(unflushed.begin(), unflushed.end(), copy.device) != unflushed.end())
            continue;
#ifdef __linux__
        if (::syncfs(copy.file->Descriptor()) == 0) {
            flushed.push_back(copy.device);
            continue;
        }
#endif
        unflushed.push_back(copy.device);
    }
    std::vector<int> results;
    std::vector<const SysReached*> folders;  // in the order first touched
    std::unordered_set<std::string> touched;
    for (Pending& copy : pending) {
        bool ok = std::find(flushed.begin(), flushed.end(), copy.device) != flushed.end() || copy.file->Sync();
        ok = ok && copy.file->Publish();
        results.push_back(ok ? 0 : -1);
        if (errors) errors->push_back(ok ? std::string() : copy.file->Error());
        if (!ok) continue;
        // A folder by its handle for a place, by its path for a user's path.
        const SysReached& target = copy.file->Target();
        const std::string folder = target.Beneath() ? "#" + std::to_string(target.Folder())
                                                    : target.name.substr(0, target.name.rfind('/') + 1);
        if (touched.insert(folder).second) folders.push_back(&target);
    }
    for (const SysReached* folder : folders) SysSyncFolderOf(*folder);
    m_folders->handles.clear();
    return results;
}

bool SysIsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    const SysFileIdentity first = SysGetFileIdentity(a);
    const SysFileIdentity second = SysGetFileIdentity(b);
    if (first != SysFileIdentity() && second != SysFileIdentity()) return first == second;
    return SysGetQualifiedPath(a) == SysGetQualifiedPath(b);
}

int SysDelete(const SysUserPath& path)
{
    // The name itself goes: a link goes, never what it points to.
    const std::string name = SysNativePath(path.Text());
    if (name.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::unlink(name.c_str()) == 0 ? 0 : -1;
}

namespace {

// Moves a regular file to another file system: copied to the target's
// folder, then its name dropped from its own.
int MoveAcross(const SysReached& from, const SysPlace& to)
{
    const int fd = ::openat(from.Folder(), from.Name(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0) return -1;
    std::unique_ptr<AtomicFile> copy;
    if (::fstat(fd, &st) == 0) copy = WriteCopy(fd, st, from.path, to, true, false, nullptr);
    // The copy's own reason (a full disk at the target), not the rename's EXDEV.
    const int code = errno;
    ::close(fd);
    if (!copy) {
        errno = code;
        return -1;
    }
    return ::unlinkat(from.Folder(), from.Name(), 0) == 0 ? 0 : -1;
}

}  // namespace

int SysRename(const SysPlace& from, const SysPlace& to)
{
    SysReached source;
    SysReached target;
    SysReachFailure failure;
    if (!SysReachParent(from, source, failure) || !SysReachParent(to, target, failure)) return -1;
    if (::renameat(source.Folder(), source.Name(), target.Folder(), target.Name()) == 0) return 0;
    // Another file system: a regular file is moved by copy and delete.
    struct stat st;
    if (errno != EXDEV || ::fstatat(source.Folder(), source.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    return MoveAcross(source, to);
}

int SysRenameNew(const SysPlace& from, const SysPlace& to) { return SysRenameNewWhere(from, to); }

int SysRenameNewWhere(const SysWhere& from, const SysWhere& to)
{
    SysReached source;
    SysReached target;
    SysReachFailure failure;
    if (!SysReachParent(from, source, failure) || !SysReachParent(to, target, failure)) return -1;
    // A second name made only where none is, then the first one dropped; a
    // file system without second names renames without replacing.
    if (::linkat(source.Folder(), source.Name(), target.Folder(), target.Name(), 0) == 0)
        return ::unlinkat(source.Folder(), source.Name(), 0) == 0 ? 0 : -1;
    if (errno == EEXIST) return -1;
    return ::renameat2(source.Folder(), source.Name(), target.Folder(), target.Name(), RENAME_NOREPLACE) == 0 ? 0
                                                                                                           : -1;
}

namespace {

// Whether the folder `where` is there, reached through the door: a link on
// the way, or at its name, that leads out does not count.
bool FolderIsThere(const SysWhere& where)
{
    const int fd = SysOpenWhere(where, O_PATH | O_DIRECTORY, true);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int MakeFolder(const SysWhere& where, unsigned mode)
{
    SysReached reached;
    SysReachFailure failure;
    if (!SysReachParent(where, reached, failure)) {
        // The held folder itself is made by nobody but the user.
        return where.IsPlace() && where.Place().IsHeldFolder() && FolderIsThere(where) ? 0 : -1;
    }
    if (::mkdirat(reached.Folder(), reached.Name(), static_cast<mode_t>(mode)) == 0) return 0;
    if (errno != EEXIST) return -1;
    // Something has the name: a folder, or a link the door may follow to one.
    if (FolderIsThere(where)) return 0;
    errno = EEXIST;
    return -1;
}

int RemoveEmptyFolder(const SysWhere& where)
{
    SysReached reached;
    SysReachFailure failure;
    if (!SysReachParent(where, reached, failure)) return -1;
    return ::unlinkat(reached.Folder(), reached.Name(), AT_REMOVEDIR) == 0 ? 0 : -1;
}

}  // namespace

int SysMkdir(const SysPlace& place, unsigned mode) { return MakeFolder(place, mode); }

int SysMkdir(const SysUserPath& path, unsigned mode) { return MakeFolder(path, mode); }

bool UtlValidateOrCreateFolder(const SysPlace& place)
{
    if (FolderIsThere(place)) return true;
    if (!place.Made()) {
        errno = EINVAL;
        return false;
    }
    // The folders missing, from the deepest one that is there down, each
    // made from the handle of the one above it.
    std::vector<SysPlace> missing;
    for (SysPlace above = place; !above.IsHeldFolder();) {
        missing.push_back(above);
        above = above.Parent();
        if (FolderIsThere(above)) break;
        if (above.IsHeldFolder()) {
            errno = ENOENT;  // the held folder is not there
            return false;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (SysMkdir(*it) != 0) return false;
    return true;
}

bool UtlValidateOrCreateFolder(const SysUserPath& path)
{
    if (path.Text().empty()) {
        errno = ENOENT;
        return false;
    }
    std::string folder = SysGetQualifiedPath(SysNativePath(path.Text()));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (FolderIsThere(SysUserPath(folder))) return true;
    // The folders missing, from the deepest one that is there down.
    std::vector<std::string> missing;
    for (std::string above = folder; above.size() > 1;) {
        missing.push_back(above);
        const std::size_t slash = above.rfind('/');
        above = slash == 0 ? std::string("/") : above.substr(0, slash);
        if (FolderIsThere(SysUserPath(above))) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (SysMkdir(SysUserPath(*it)) != 0) return false;
    return true;
}

int SysRemoveEmptyFolder(const SysPlace& place) { return RemoveEmptyFolder(place); }

int SysRemoveEmptyFolder(const SysUserPath& path) { return RemoveEmptyFolder(path); }

int SysRemoveFolderRecursively(const SysUserPath& path)
{
    const std::string native = SysNativePath(path.Text());
    const std::string folder = native.empty() || native.front() != '/' ? std::string() : SysGetQualifiedPath(native);
    if (folder.empty() || folder == "/") {
        SysDebugPrintf("Error: refusing to remove the folder '%s' and everything below it\n", path.Text().c_str());
        return -1;
    }
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
    // A link is removed itself; what it points to stays.
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) return -1;
    // Entered by a handle of its parent, each folder below by its own.
    const std::size_t slash = folder.rfind('/');
    const int parent = ::open(slash == 0 ? "/" : folder.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    const int removed = SysRemoveTreeAt(parent, folder.substr(slash + 1));
    ::close(parent);
    return removed;
}

namespace {

// A folder open for listing, closed when it goes.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path)
        : m_fd(path.empty() ? -1 : ::open(NativeName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY))
    {
    }
    ~OpenFolder()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

bool SysListPlace(const SysPlace& place, std::vector<SysPlaceEntry>& entries)
{
    const SysQuietDoor quiet;
    SysReachFailure failure;
    const SysHandle folder(SysOpenWhere(place, O_RDONLY | O_DIRECTORY | O_NONBLOCK, true, &failure));
    std::vector<SysListedName> listed;
    struct stat self;
    const bool read = folder.Descriptor() >= 0 && SysReadSortedNames(folder.Descriptor(), listed);
    if (!read && errno == ENOENT &&
        (folder.Descriptor() >= 0 ? ::fstat(folder.Descriptor(), &self) == 0 && self.st_nlink == 0
                                  : failure.code == ENOENT && SysHeldFolderRemoved(*place.Root()))) {
        // Removed from the disk while it was held: nothing is left in it.
        entries.clear();
        return true;
    }
    if (!read) return false;
    entries.clear();
    entries.reserve(listed.size());
    for (SysListedName& entry : listed) {
        struct stat st;
        if (::fstatat(folder.Descriptor(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
        SysPlaceEntry& found = entries.emplace_back();
        found.name = std::move(entry.name);
        StoreStatus(st, &found.own);
    }
    return true;
}

bool SysListFolder(const std::string& path, std::vector<std::string>& names)
{
    if (path.empty()) errno = ENOENT;
    const OpenFolder folder(path);
    std::vector<SysListedName> listed;
    if (folder.Descriptor() < 0 || !SysReadSortedNames(folder.Descriptor(), listed)) return false;
    names.clear();
    names.reserve(listed.size());
    for (SysListedName& entry : listed) names.push_back(std::move(entry.name));
    return true;
}

std::vector<std::string> SysFindFilesBelow(const std::string& folder, int maxDepth,
                                           const std::function<bool(const std::string& name)>& accept)
{
    std::vector<std::string> found;
    const SysFileIdentity top = SysGetFileIdentity(folder);
    if (top == SysFileIdentity()) return found;
    std::set<SysFileIdentity> visited{top};
    std::vector<std::pair<std::string, int>> pending{{folder, 0}};
    std::vector<SysFolderEntry> entries;
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        // The listing brings each entry's status and identity: no second
        // lookup per path, nor per folder entered.
        if (!SysListFolderStatus(current, entries)) continue;
        for (const SysFolderEntry& entry : entries) {
            if (SysIsDirectory(entry.info)) {
                if (depth < maxDepth && visited.insert(entry.identity).second)
                    pending.emplace_back(current + '/' + entry.name, depth + 1);
            } else if (SysIsRegularFile(entry.info) && accept(entry.name)) {
                found.push_back(current + '/' + entry.name);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// The listing with statuses; with `self`, the folder's own identity instead
// of a look at each directory it holds.
bool ListWithStatuses(const std::string& path, std::vector<SysFolderEntry>& entries,
                      const std::function<bool(std::string_view name, SysStatInfo& info)>& known, SysFileIdentity* self)
{
    const OpenFolder folder(path);
    const int fd = folder.Descriptor();
    if (fd < 0) return false;
    SysTemporarySweep* const sweep = SysTemporarySweep::Current();
    bool sweeping = false;
    if (self || sweep) {
        struct stat st;
        if (::fstat(fd, &st) != 0) return false;
        if (self) *self = SysIdentityOf(st);
        sweeping = sweep && sweep->Covers(path, fd, SysIdentityOf(st));
    }
    // The names first, in order: the statuses are then taken, or asked
    // of `known`, in the order they are handed out.
    std::vector<SysListedName> names;
    if (!SysReadSortedNames(fd, names)) return false;
    std::vector<SysFolderEntry> found;
    found.reserve(names.size());
    for (SysListedName& named : names) {
        // A temporary whose writer is gone goes as the walk passes it.
        if (sweeping && SysIsTemporaryName(named.name) && sweep->Judge(fd, named.name) == SysTemporaryFate::Removed)
            continue;
        // A link, or an entry of a file system that gives no type, is
        // always looked at: only a plain file can be answered for.
        SysStatInfo info;
        if (known && named.type == DT_REG && known(named.name, info)) {
            found.push_back({std::move(named.name), info, SysFileIdentity()});
            continue;
        }
        if (self && named.type == DT_DIR) {
            info.mode = S_IFDIR;
            found.push_back({std::move(named.name), info, SysFileIdentity()});
            continue;
        }
        struct stat st;
        if (::fstatat(fd, named.name.c_str(), &st, 0) != 0) continue;
        SysFolderEntry& listed = found.emplace_back();
        listed.name = std::move(named.name);
        StoreStatus(st, &listed.info);
        listed.identity = SysIdentityOf(st);
    }
    if (sweeping) sweep->Passed(fd);
    entries = std::move(found);
    return true;
}

}  // namespace

bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries)
{
    return SysListFolderStatus(path, entries, nullptr);
}

bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries,
                         const std::function<bool(std::string_view name, SysStatInfo& info)>& known)
{
    return ListWithStatuses(path, entries, known, nullptr);
}

bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries,
                         const std::function<bool(std::string_view name, SysStatInfo& info)>& known,
                         SysFileIdentity& self)
{
    return ListWithStatuses(path, entries, known, &self);
}

namespace {

// Writes `content` into the temporary of `file`: at once, or in two halves
// while the hook of the tests listens, told between them (a writer killed
// there leaves half a file).
bool WriteContent(const AtomicFile& file, std::string_view content)
{
    if (!SysWriterStepsHeard()) return SysWriteWhole(file.Descriptor(), content);
    const std::size_t half = content.size() / 2;
    if (!SysWriteWhole(file.Descriptor(), content.substr(0, half))) return false;
    if (half > 0) file.Step(SysWriterStep::PartWritten);
    return SysWriteWhole(file.Descriptor(), content.substr(half));
}

// A device or a named pipe takes the text as it comes: renaming a file over
// it would put a plain file in its place. A pipe nobody reads from is
// refused rather than waited on.
bool WriteIntoSpecialFile(const SysReached& place, const std::string& path, const std::string& content,
                          std::string* error)
{
    const int fd = ::openat(place.Folder(), place.Name(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = SysReason("Cannot write", path, errno);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    bool written =
        flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && SysWriteWhole(fd, content);
    if (!written && error) *error = SysReason("Cannot write", path, errno);
    if (::close(fd) != 0 && written) {
        if (error) *error = SysReason("Cannot write", path, errno);
        written = false;
    }
    return written;
}

bool WriteAtomically(const SysWhere& where, const std::string& content, std::string* error,
                     const SysBeforeReplace& beforeReplace)
{
    const std::string native = where.Path();
    if (native.empty()) {
        if (error) *error = "Cannot write a file without a name";
        return false;
    }
    SysReached place;
    std::string replacedLink;
    SysReachFailure failure;
    if (!SysReachTarget(where, SysLeafLink::Follow, place, replacedLink, failure)) {
        if (error) *error = failure.Reason("Cannot write", native);
        return false;
    }
    // A link that gives way to the new file says nothing of what the file
    // may be: what it leads to is not looked at.
    const bool replacing = !replacedLink.empty();
    // Only a regular file, or none yet, is replaced whole. What stands at
    // the name now (a link there was followed above, or gives way).
    struct stat existing;
    const int looked = replacing ? 0 : ::fstatat(place.Folder(), place.Name(), &existing, AT_SYMLINK_NOFOLLOW);
    // A name that cannot even be looked at (too long, a folder on the way
    // that may not be entered) cannot be written either.
    if (looked != 0 && errno != ENOENT) {
        if (error) *error = SysReason("Cannot write", native, errno);
        return false;
    }
    const bool exists = !replacing && looked == 0 && !S_ISLNK(existing.st_mode);
    if (exists && !S_ISREG(existing.st_mode)) {
        // Only a path the user named writes into a device or a pipe (a dump
        // to /dev/stdout). A device node in a folder the system writes on
        // its own account is no file of it: its text would go to the disk,
        // memory or terminal the node stands for.
        if (!S_ISDIR(existing.st_mode) && !place.Beneath())
            return WriteIntoSpecialFile(place, native, content, error);
        if (error)
            *error = S_ISDIR(existing.st_mode) ? SysReason("Cannot replace", native, EISDIR)
                                               : "Cannot write " + native + ": it is " +
                                                     SysDescribeFileKind(SysStatInfo{existing.st_mode, 0, 0}) +
                                                     ", not a file, and is left as it is";
        return false;
    }
    // A file its owner made read-only (as version control leaves it) is not
    // replaced behind the owner's back: the rename would need no right to it.
    if (exists && ::faccessat(place.Folder(), place.Name(), W_OK, 0) != 0 && errno != ENOENT) {
        if (error) *error = SysReason("Cannot write", native, errno);
        return false;
    }
    AtomicFile file(std::move(place), std::move(replacedLink));
    bool written = file.IsOpen();
    if (written && !WriteContent(file, content)) {
        file.Fail("Cannot write", errno);
        written = false;
    }
    // An existing file keeps its permissions; a link replaced passes on none.
    if (written)
        written = file.Commit(exists ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt, beforeReplace);
    if (!written && error) *error = file.Error();
    return written;
}

// The new file at `where`, given `mode` (when one is given) before any of
// its bytes is written.
bool WriteNewFile(const SysWhere& where, const std::string& content, std::string* error,
                  std::optional<mode_t> mode = std::nullopt)
{
    const std::string native = where.Path();
    if (native.empty()) {
        if (error) *error = "Cannot write a file without a name";
        return false;
    }
    SysReached place;
    SysReachFailure failure;
    if (!SysReachParent(where, place, failure)) {
        if (error) *error = failure.Reason("Cannot write", native);
        return false;
    }
    struct stat st;
    if (::fstatat(place.Folder(), place.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // Whatever holds the name stays: it is not replaced.
        if (error) *error = SysReason("Cannot replace", native, S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
        return false;
    }
    // Written whole under a name of its own, then given the name only while
    // the name is free: a name taken meanwhile (a link put there) refuses it.
    {
        AtomicFile file(place, std::string());
        bool written = file.IsOpen() && file.Prepare(mode, false);
        if (written && !WriteContent(file, content)) {
            file.Fail("Cannot write", errno);
            written = false;
        }
        written = written && file.Sync();
        if (written && file.PublishNew()) {
            SysSyncFolderOf(place);
            return true;
        }
        // Only a file system that gives a file neither a second name nor a
        // rename that replaces nothing is written into directly below.
        if (!written || errno == EEXIST || errno == ENOENT || errno == EACCES || errno == EROFS) {
            if (error) *error = file.Error();
            return false;
        }
    }
    // Made exclusively, and never through a link: O_EXCL fails on any name.
    const int fd = ::openat(place.Folder(), place.Name(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            mode.value_or(0666));
    if (fd < 0) {
        if (error) *error = SysReason("Cannot create", native, errno);
        return false;
    }
    bool written = (!mode || ::fchmod(fd, *mode) == 0) && SysWriteWhole(fd, content) && ::fsync(fd) == 0;
    const int code = errno;
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlinkat(place.Folder(), place.Name(), 0);
        if (error) *error = SysReason("Cannot write", native, code);
        return false;
    }
    SysSyncFolderOf(place);
    return true;
}

}  // namespace

bool SysWriteFileAtomically(const SysPlace& place, const std::string& content, std::string* error,
                            const SysBeforeReplace& beforeReplace)
{
    return WriteAtomically(place, content, error, beforeReplace);
}

bool SysWriteFileAtomically(const SysUserPath& path, const std::string& content, std::string* error,
                            const SysBeforeReplace& beforeReplace)
{
    return WriteAtomically(path, content, error, beforeReplace);
}

bool SysWriteNewFile(const SysPlace& place, const std::string& content, std::string* error)
{
    return WriteNewFile(place, content, error);
}

bool SysWriteNewFile(const SysUserPath& path, const std::string& content, std::string* error)
{
    return WriteNewFile(path, content, error);
}

bool SysWritePrivateNewFile(const SysPlace& place, const std::string& content, std::string* error)
{
    constexpr mode_t kOwnerOnly = 0600;
    return WriteNewFile(place, content, error, kOwnerOnly);
}

bool SysWritePrivateNewFile(const SysUserPath& path, const std::string& content, std::string* error)
{
    constexpr mode_t kOwnerOnly = 0600;
    return WriteNewFile(path, content, error, kOwnerOnly);
}

namespace {

bool DescriptorHolds(int fd, std::string_view content);

}  // namespace

bool SysFileHolds(const std::string& path, std::string_view content)
{
    if (path.empty()) return false;
    // Not blocking: a named pipe is refused below rather than waited on.
    return DescriptorHolds(::open(NativeName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), content);
}

bool SysFileHolds(const SysPlace& place, std::string_view content)
{
    const SysQuietDoor quiet;
    return DescriptorHolds(SysOpenWhere(place, O_RDONLY | O_NONBLOCK | O_NOCTTY, true), content);
}

namespace {

// Whether the open file `fd` (closed here; -1: none) is a regular file
// holding exactly `content`.
bool DescriptorHolds(int fd, std::string_view content)
{
    if (fd < 0) return false;
    struct stat st;
    bool same =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == content.size();
    // One byte more than the file: a file grown since its status shows.
    const std::size_t size = std::min(content.size() + 1, std::size_t{64} << 10);
    const std::unique_ptr<char[]> slice = same ? std::make_unique_for_overwrite<char[]>(size) : nullptr;
    for (std::size_t at = 0; same;) {
        const ssize_t got = ::read(fd, slice.get(), size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            same = got == 0 && at == content.size();
            break;
        }
        const auto read = static_cast<std::size_t>(got);
        same = read <= content.size() - at && content.compare(at, read, std::string_view(slice.get(), read)) == 0;
        at += read;
    }
    ::close(fd);
    return same;
}

}  // namespace

std::string SysGetRealPath(const std::string& path)
{
    if (path.empty()) return std::string();
    char* resolved = ::realpath(NativeName(path).c_str(), nullptr);
    if (!resolved) return std::string();
    std::string real(resolved);
    std::free(resolved);
    return real;
}

SysFileIdentity SysGetFileIdentity(const std::string& path)
{
    struct stat st;
    if (!StatPath(path, st)) return SysFileIdentity();
    return SysIdentityOf(st);
}

bool SysGetNameStatus(const std::string& path, SysNameStatus& status)
{
    struct stat st;
    if (!StatPath(path, st)) return false;
    struct stat own;
    status.identity = SysIdentityOf(st);
    status.links = static_cast<std::uint64_t>(st.st_nlink);
    status.changed = SysNanoseconds(st.st_ctim);
    // The name itself: a link that is gone between the two looks counts as one.
    status.symbolic = ::lstat(NativeName(path).c_str(), &own) != 0 || S_ISLNK(own.st_mode);
    return true;
}

bool SysListFolderLinks(const std::string& path, std::vector<std::string>& names, SysNameStatus& self)
{
    const OpenFolder folder(path);
    const int fd = folder.Descriptor();
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    self.identity = SysIdentityOf(st);
    self.links = static_cast<std::uint64_t>(st.st_nlink);
    self.symbolic = false;
    self.changed = SysNanoseconds(st.st_ctim);
    std::vector<SysListedName> listed;
    if (!SysReadSortedNames(fd, listed)) return false;
    names.clear();
    for (SysListedName& entry : listed)
        if (entry.type == DT_LNK || entry.type == DT_UNKNOWN) names.push_back(std::move(entry.name));
    return true;
}

namespace {

// The whole text of the open file `fd` (closed here; -1: none) if it is a
// regular file of at most `maxBytes` bytes.
bool ReadDescriptor(int fd, std::string& content, std::int64_t maxBytes)
{
    if (fd < 0) return false;
    struct stat st;
    std::string text;
    // Refused by its size before a byte is read; made at its size once (a
    // project file may be megabytes long).
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    if (regular && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    // A file that grows past the limit while it is read is not kept either,
    // and read no further.
    const bool ok = regular && SysReadRest(fd, text, static_cast<std::size_t>(maxBytes)) == SysReadOutcome::Read;
    ::close(fd);
    if (ok) content = std::move(text);
    return ok;
}

}  // namespace

bool SysReadFile(const std::string& path, std::string& content, std::int64_t maxBytes)
{
    if (path.empty()) return false;
    // Not blocking, and only a regular file: a named pipe would wait for a
    // writer, and a device such as /dev/zero never ends.
    return ReadDescriptor(::open(NativeName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), content, maxBytes);
}

bool SysReadFile(const SysPlace& place, std::string& content, std::int64_t maxBytes)
{
    const SysQuietDoor quiet;
    return ReadDescriptor(SysOpenWhere(place, O_RDONLY | O_NONBLOCK | O_NOCTTY, true), content, maxBytes);
}

bool SysIsTooLargeToRead(const std::string& path, std::int64_t maxBytes, std::int64_t* size)
{
    struct stat st;
    if (!StatPath(path, st) || !S_ISREG(st.st_mode) || st.st_size <= maxBytes) return false;
    if (size) *size = static_cast<std::int64_t>(st.st_size);
    return true;
}

std::string SysGetTemporaryDirectoryName()
{
    const char* env = std::getenv("TMPDIR");
    std::string folder = env && *env ? env : "";
    UtlSetValidSeparator(folder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return UtlDoesPathExist(folder) ? folder : "/tmp";
}

bool SysWriteTemporaryFile(const std::string& prefix, const std::string& suffix, const std::string& content,
                           std::string& path, std::string* error)
{
    const auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + ": " + std::strerror(code);
        return false;
    };
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
        return fail("Cannot make a temporary file named " + prefix + "XXXXXX" + suffix, EINVAL);
    std::string name = UtlGetTempDir() + prefix + "XXXXXX" + suffix;
    // mkstemps opens the name it makes with O_EXCL and mode 0600.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return fail("Cannot create a temporary file in " + SysGetTemporaryDirectoryName(), errno);
    const bool written = SysWriteWhole(fd, content) && ::fsync(fd) == 0;
    const int code = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.c_str());
        return fail("Cannot write " + name, written ? errno : code);
    }
    path = name;
    return true;
}

SysPrivateFolder::SysPrivateFolder(const std::string& prefix)
{
    if (prefix.find('/') != std::string::npos) {
        m_error = "Cannot make a folder named " + prefix + "XXXXXX: " + std::strerror(EINVAL);
        return;
    }
    std::string name = UtlGetTempDir() + prefix + "XXXXXX";
    // mkdtemp makes the folder new, with mode 0700.
    if (::mkdtemp(name.data()) == nullptr) {
        m_error = "Cannot make a folder in " + SysGetTemporaryDirectoryName() + ": " + std::strerror(errno);
        return;
    }
    m_path = name;
}

SysPrivateFolder::~SysPrivateFolder()
{
    if (!m_path.empty()) SysRemoveFolderRecursively(SysUserPath(m_path));
}

std::string UtlGetTempDir()
{
    const std::string folder = SysGetTemporaryDirectoryName();
    return folder == "/" ? folder : folder + "/";
}

bool SysWriteWhole(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
