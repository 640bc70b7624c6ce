#include "foundation/SysFolderWalk.h"

#include "SysCommon.h"
#include "SysDoor.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

SysOpenedFile::~SysOpenedFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool SysOpenedFile::Locate(std::int64_t offset)
{
    const std::int64_t size = m_info.size;
    const off_t data = ::lseek(m_fd, offset, SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO) {
            // Nothing but a hole from here to the end, or no more file:
            // one cut short meanwhile ends where it ends now.
            struct stat st;
            if (::fstat(m_fd, &st) != 0) return false;
            m_from = offset;
            m_to = std::min<std::int64_t>(size, static_cast<std::int64_t>(st.st_size));
            m_hole = true;
            return true;
        }
        if (errno != EINVAL && errno != EOPNOTSUPP) return false;
        // A file system that cannot tell its holes: all of it is data.
        m_from = 0;
        m_to = size;
        m_hole = false;
        return true;
    }
    if (data > offset) {
        m_from = offset;
        m_to = std::min<std::int64_t>(data, size);
        m_hole = true;
        return true;
    }
    const off_t hole = ::lseek(m_fd, offset, SEEK_HOLE);
    m_from = offset;
    m_to = hole < 0 ? size : std::min<std::int64_t>(hole, size);
    m_hole = false;
    // A file grown past its size since it was opened ends its data there.
    if (m_to <= m_from) m_to = size;
    return true;
}

std::int64_t SysOpenedFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count)
{
    if (offset < 0 || offset >= m_info.size || count == 0) return 0;
    if ((offset < m_from || offset >= m_to) && !Locate(offset)) return -1;
    if (offset >= m_to) return 0;  // it ends here now
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(std::min<std::size_t>(count, std::size_t{1} << 30)), m_to - offset));
    if (m_hole) {
        std::fill_n(buffer, wanted, '\0');
        m_holesGiven += static_cast<std::int64_t>(wanted);
        return static_cast<std::int64_t>(wanted);
    }
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, wanted, offset);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

std::int64_t SysOpenedFile::HoleBytes(std::int64_t atMost)
{
    const std::int64_t size = m_info.size;
    std::int64_t holes = 0;
    for (std::int64_t at = 0; at < size && holes <= atMost;) {
        const off_t hole = ::lseek(m_fd, at, SEEK_HOLE);
        if (hole < 0) {
            if (errno == ENXIO) break;
            if (errno == EINVAL || errno == EOPNOTSUPP) return 0;
            return -1;
        }
        if (hole >= size) break;
        const off_t data = ::lseek(m_fd, hole, SEEK_DATA);
        if (data < 0 && errno != ENXIO) return -1;
        const std::int64_t end = data < 0 ? size : std::min<std::int64_t>(data, size);
        holes += end - hole;
        at = end;
    }
    return holes;
}

std::string_view SysWalkEntry::Name() const
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string_view(relative) : std::string_view(relative).substr(slash + 1);
}

namespace {

// A folder waiting for its turn: its name in the folder that listed it.
struct WaitingFolder {
    std::shared_ptr<const SysHandle> parent;  // null: the walked folder itself
    SysFileIdentity parentIdentity;
    std::string name;
    std::string relative;
    int tries = 0;  // how often it was no folder any more when its turn came
};

class FolderWalk {
public:
    FolderWalk(const SysUserPath& folder, const SysWalkVisitor& visit, std::string& error)
        : m_top(SysNativePath(folder.Text())), m_visit(visit), m_error(error)
    {
    }
    FolderWalk(const SysPlace& folder, const SysWalkVisitor& visit, std::string& error)
        : m_top(folder.Path()), m_place(&folder), m_visit(visit), m_error(error)
    {
    }

    bool Run()
    {
        m_error.clear();
        std::vector<WaitingFolder> waiting{{nullptr, SysFileIdentity(), m_top, std::string(), 0}};
        while (!waiting.empty()) {
            WaitingFolder next = std::move(waiting.back());
            waiting.pop_back();
            std::vector<WaitingFolder> below;
            if (!Enter(next, below)) return false;
            waiting.insert(waiting.end(), std::make_move_iterator(below.rbegin()),
                           std::make_move_iterator(below.rend()));
        }
        return true;
    }

private:
    std::string PathOf(const std::string& relative) const { return relative.empty() ? m_top : m_top + "/" + relative; }

    bool Failed(const std::string& relative, int code)
    {
        m_error = SysReason("Cannot read", PathOf(relative), code);
        return false;
    }

    bool Visit(SysWalkEntry& entry) { return m_visit(entry); }

    int OpenTop() const
    {
        if (m_place) return SysOpenWhere(*m_place, O_RDONLY | O_DIRECTORY, true);
        return ::open(m_top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }

    // Opens the folder `folder`, gives it, then its files and links; its
    // folders go to `below`, in name order.
    bool Enter(const WaitingFolder& folder, std::vector<WaitingFolder>& below)
    {
        const int fd = folder.parent ? ::openat(folder.parent->Descriptor(), folder.name.c_str(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                     : OpenTop();
        if (fd < 0) {
            const int code = errno;
            if (!folder.parent) return Failed(folder.relative, code);
            // Turned into a link, or gone, since it was listed: looked at
            // again, a few times, then passed over.
            if (code == ELOOP && folder.tries < 2) {
                std::vector<WaitingFolder> found;
                if (!Take(folder.parent->Descriptor(), folder.parentIdentity, folder.name, folder.relative, found))
                    return false;
                for (WaitingFolder& waiting : found) {
                    waiting.parent = folder.parent;
                    waiting.tries = folder.tries + 1;
                    below.push_back(std::move(waiting));
                }
                return true;
            }
            return code == ENOENT || code == ENOTDIR || code == ELOOP || Failed(folder.relative, code);
        }
        const auto handle = std::make_shared<const SysHandle>(fd);
        struct stat st;
        if (::fstat(fd, &st) != 0) return Failed(folder.relative, errno);
        const SysFileIdentity self = SysIdentityOf(st);
        SysWalkEntry entry;
        entry.kind = SysWalkKind::Folder;
        entry.relative = folder.relative;
        entry.folder = folder.parent ? folder.parentIdentity : self;
        if (!Visit(entry)) return false;
        std::vector<SysListedName> names;
        if (!SysReadSortedNames(fd, names)) return Failed(folder.relative, errno);
        for (const SysListedName& listed : names) {
            const std::string relative = folder.relative.empty() ? listed.name : folder.relative + "/" + listed.name;
            std::vector<WaitingFolder> found;
            if (!Take(fd, self, listed.name, relative, found)) return false;
            for (WaitingFolder& waiting : found) {
                waiting.parent = handle;
                below.push_back(std::move(waiting));
            }
        }
        return true;
    }

    // The entry `name` of the open folder `fd`: a link or a file given, a
    // folder put in `folders` (its handle is the caller's to set). What it
    // is, is told by what opens: a name that changes between the look and
    // the open is looked at again, a few times, then passed over.
    bool Take(int fd, const SysFileIdentity& identity, const std::string& name, const std::string& relative,
              std::vector<WaitingFolder>& folders)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            struct stat own;
            if (::fstatat(fd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT || Failed(relative, errno);
            SysWalkEntry entry;
            entry.relative = relative;
            entry.folder = identity;
            if (S_ISLNK(own.st_mode)) {
                if (!SysReadLinkAt(fd, name, entry.link)) {
                    if (errno == EINVAL) continue;  // no link any more
                    return errno == ENOENT || Failed(relative, errno);
                }
                entry.kind = SysWalkKind::Link;
                return Visit(entry);
            }
            if (S_ISDIR(own.st_mode)) {
                folders.push_back({nullptr, identity, name, relative, 0});
                return true;
            }
            if (!S_ISREG(own.st_mode)) return true;
            // Not blocking: a named pipe put there meanwhile is not waited on.
            const int file = ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (file < 0) {
                if (errno == ELOOP) continue;  // a link now
                return errno == ENOENT || Failed(relative, errno);
            }
            struct stat st;
            if (::fstat(file, &st) != 0) {
                const int code = errno;
                ::close(file);
                return Failed(relative, code);
            }
            if (!S_ISREG(st.st_mode)) {
                ::close(file);
                if (S_ISDIR(st.st_mode)) continue;
                return true;
            }
            SysStatInfo info;
            info.mode = st.st_mode;
            info.time = SysNanoseconds(st.st_mtim);
            info.size = static_cast<std::int64_t>(st.st_size);
            entry.kind = SysWalkKind::File;
            entry.file = std::make_unique<SysOpenedFile>(file, info);
            return Visit(entry);
        }
        return true;
    }

    const std::string m_top;
    // A place is opened beneath its held folder: never wherever its name
    // leads now.
    const SysPlace* m_place = nullptr;
    const SysWalkVisitor& m_visit;
    std::string& m_error;
};

}  // namespace

bool SysWalkFolder(const SysUserPath& folder, const SysWalkVisitor& visit, std::string& error)
{
    return FolderWalk(folder, visit, error).Run();
}

bool SysWalkFolder(const SysPlace& folder, const SysWalkVisitor& visit, std::string& error)
{
    return FolderWalk(folder, visit, error).Run();
}
