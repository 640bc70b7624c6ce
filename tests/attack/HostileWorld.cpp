/*
 * Builds, reads and removes the test tree one folder at a time through open descriptors. ParentOf
 * walks an absolute path down from the root with openat and O_NOFOLLOW, and returns the open
 * folder that holds the last name; every public function starts from it. Folder owns each
 * descriptor, so a throw from Fail still closes what was open. TakeSnapshot and FilesHolding
 * recurse through TakeAt and SearchAt over the names that NamesIn lists, and Differences compares
 * two snapshots name by name. Failing to make or open something throws runtime_error, while reads
 * and removals give up quietly.
 */
#include "HostileWorld.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

// Every walk here goes a folder at a time from an open folder, never
// following a link: a tree may hold paths longer than the system takes
// whole, and links that lead anywhere.
namespace attack {

namespace {

void Fail(const std::string& what, const std::string& path)
{
    // errno is read when Fail runs. The path is cut to 300 characters so that a deep planted path
    // cannot swamp the message.
    throw std::runtime_error(what + " " + path.substr(0, 300) + ": " + std::strerror(errno));
}

// An open folder, closed when it goes.
class Folder {
public:
    explicit Folder(int fd) : m_fd(fd) {}
    ~Folder()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Folder(Folder&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    // Move assignment swaps, so the old descriptor passes to the moved-from object and is closed
    // when that object goes; in ParentOf, `next` carries the previous folder away and closes it at
    // the end of each step.
    Folder& operator=(Folder&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

Folder OpenIn(int folder, const std::string& name)
{
    // With O_DIRECTORY and O_NOFOLLOW, a link or a file at the name fails to open instead of being
    // followed. The result may hold -1, which callers check with IsOpen.
    return Folder(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The folder of the absolute `path` and the name of its last component:
// the folders on its way opened one at a time, made when `make`, none of
// them a link.
Folder ParentOf(const std::string& path, std::string& name, bool make)
{
    // Components are taken from index 1, so the path must be absolute.
    Folder at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::size_t from = 1;
    // Example: "/tmp/w/a.txt" opens tmp, then w, and leaves name "a.txt". A trailing slash makes
    // every component a folder and leaves name empty. Empty components from "//" are skipped.
    for (std::size_t slash = path.find('/', from); slash != std::string::npos; slash = path.find('/', from)) {
        const std::string component = path.substr(from, slash - from);
        from = slash + 1;
        if (component.empty()) continue;
        // EEXIST is accepted; if what already stands there is a link or a file, the open below
        // fails and throws.
        if (make && ::mkdirat(at.Fd(), component.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot make", path);
        Folder next = OpenIn(at.Fd(), component);
        if (!next.IsOpen()) Fail("cannot open the folders of", path);
        at = std::move(next);
    }
    name = path.substr(from);
    return at;
}

std::vector<std::string> NamesIn(int folder)
{
    std::vector<std::string> names;
    // fdopendir takes the descriptor and closedir closes it, so a duplicate is handed over and the
    // caller's Folder keeps its own. A folder that cannot be listed gives an empty list.
    const int copy = ::dup(folder);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0) ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string ReadAt(int folder, const std::string& name)
{
    std::string text;
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer. A link at the name, or
    // any failed open, gives empty text, which looks the same as an empty file.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return text;
    char buffer[1 << 14];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

char TypeOf(mode_t mode)
{
    if (S_ISREG(mode)) return 'f';
    if (S_ISDIR(mode)) return 'd';
    if (S_ISLNK(mode)) return 'l';
    if (S_ISFIFO(mode)) return 'p';
    if (S_ISSOCK(mode)) return 's';
    return '?';
}

void TakeAt(int folder, const std::string& name, const std::string& relative, const std::set<std::string>& skipped,
            Snapshot& out)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    Entry entry;
    entry.type = TypeOf(st.st_mode);
    // Only the permission, setuid, setgid and sticky bits are kept; the kind of file is in type.
    entry.mode = static_cast<unsigned>(st.st_mode & 07777);
    entry.inode = static_cast<std::uint64_t>(st.st_ino);
    // A folder's link count moves with the folders made in it: its names say that.
    entry.links = entry.type == 'd' ? 0 : static_cast<std::uint64_t>(st.st_nlink);
    // A file's whole bytes are kept, so any write shows as a change; pipes and sockets are never
    // opened.
    if (entry.type == 'f') entry.text = ReadAt(folder, name);
    if (entry.type == 'l') {
        char target[4096];
        // readlinkat adds no terminating null. A target longer than the buffer is cut to 4096
        // bytes.
        const ssize_t got = ::readlinkat(folder, name.c_str(), target, sizeof target);
        if (got > 0) entry.text.assign(target, static_cast<std::size_t>(got));
    }
    // The entry is recorded before skipped is checked. With skipped {"proj"}, "proj" itself is
    // still compared, but nothing under "proj/" is.
    out[relative] = entry;
    if (entry.type != 'd' || skipped.count(relative)) return;
    const Folder below = OpenIn(folder, name);
    if (!below.IsOpen()) return;
    for (const std::string& each : NamesIn(below.Fd()))
        TakeAt(below.Fd(), each, relative.empty() ? each : relative + "/" + each, skipped, out);
}

bool ZipHolds(const std::string& bytes, const std::string& text)
{
    zip_error_t error;
    zip_error_init(&error);
    // freep 0 means libzip never frees bytes, which outlive the archive because zip_discard runs
    // before the return.
    zip_source_t* source = ::zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? ::zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // Once zip_open_from_source succeeds, the archive owns the source and zip_discard frees
        // it; only on failure is the source freed here.
        if (source) ::zip_source_free(source);
        return false;
    }
    bool found = false;
    const zip_int64_t count = ::zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && !found; ++i) {
        zip_file_t* member = ::zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!member) continue;
        std::string read;
        char buffer[1 << 14];
        for (zip_int64_t got; (got = ::zip_fread(member, buffer, sizeof buffer)) > 0;)
            read.append(buffer, static_cast<std::size_t>(got));
        ::zip_fclose(member);
        // Each member is searched alone, so text split across two members is not found. Members
        // that fail to open are skipped.
        found = read.find(text) != std::string::npos;
    }
    ::zip_discard(archive);
    return found;
}

void SearchAt(int folder, const std::string& name, const std::string& path, const std::string& text,
              const std::set<std::uint64_t>& shared, std::vector<std::string>& out)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        const Folder below = OpenIn(folder, name);
        if (!below.IsOpen()) return;
        for (const std::string& each : NamesIn(below.Fd()))
            SearchAt(below.Fd(), each, path + "/" + each, text, shared, out);
        return;
    }
    // Links, pipes and sockets are never read. shared is checked by inode, so a hard link to a
    // project file is skipped too; folders are always walked.
    if (!S_ISREG(st.st_mode) || shared.count(static_cast<std::uint64_t>(st.st_ino))) return;
    const std::string bytes = ReadAt(folder, name);
    // The bytes are searched first, and archives are opened only when they start with the zip
    // local header signature.
    if (bytes.find(text) != std::string::npos || (bytes.starts_with("PK\x03\x04") && ZipHolds(bytes, text)))
        out.push_back(path);
}

void RemoveAt(int folder, const std::string& name)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    // Anything that is not a folder, a link included, is unlinked itself, so a link to a folder
    // loses the link and never its target.
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(folder, name.c_str(), 0);
        return;
    }
    ::fchmodat(folder, name.c_str(), 0755, 0);
    {
        const Folder below = OpenIn(folder, name);
        if (below.IsOpen())
            for (const std::string& each : NamesIn(below.Fd())) RemoveAt(below.Fd(), each);
    }
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

Snapshot TakeSnapshot(const std::string& folder, const std::set<std::string>& skipped)
{
    Snapshot out;
    std::string name;
    const Folder parent = ParentOf(folder, name, false);
    // The folder is recorded under "". If it does not exist the snapshot is empty; if the folders
    // on the way cannot be opened, ParentOf throws.
    TakeAt(parent.Fd(), name, "", skipped, out);
    return out;
}

std::vector<Difference> Differences(const Snapshot& before, const Snapshot& after)
{
    std::vector<Difference> out;
    // Order: "gone" and "changed" in before's name order, then "new" in after's. Entry equality
    // covers every field, so a change of mode or inode alone counts as "changed".
    for (const auto& [name, entry] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            out.push_back({"gone", name});
        else if (!(now->second == entry))
            out.push_back({"changed", name});
    }
    for (const auto& [name, entry] : after)
        if (!before.count(name)) out.push_back({"new", name});
    return out;
}

std::string Difference::Text(const Snapshot& before, const Snapshot& after) const
{
    const auto show = [](const Snapshot& snapshot, const std::string& name) {
        const auto found = snapshot.find(name);
        if (found == snapshot.end()) return std::string("nothing");
        const Entry& entry = found->second;
        // The mode prints in decimal: 0644 shows as 420.
        std::string text = std::string(1, entry.type) + " mode " + std::to_string(entry.mode) + " inode " +
                           std::to_string(entry.inode) + " links " + std::to_string(entry.links);
        if (entry.type == 'l') text += " -> " + entry.text;
        // File text is cut to 60 characters, with "..." marking the cut.
        if (entry.type == 'f') text += " '" + entry.text.substr(0, 60) + (entry.text.size() > 60 ? "...'" : "'");
        return text;
    };
    return kind + ": " + name + " (" + show(before, name) + " -> " + show(after, name) + ")";
}

std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text,
                                      const std::set<std::uint64_t>& shared)
{
    std::vector<std::string> out;
    std::string name;
    const Folder parent = ParentOf(folder, name, false);
    // The path starts as folder itself, so each result is a full path.
    SearchAt(parent.Fd(), name, folder, text, shared, out);
    return out;
}

std::string PutFile(const std::string& path, const std::string& text, unsigned mode)
{
    std::string name;
    const Folder parent = ParentOf(path, name, true);
    struct stat st;
    // An existing regular file is truncated in place and keeps its inode; anything else, a folder
    // or a link included, is removed first.
    if (::fstatat(parent.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        RemoveAt(parent.Fd(), name);
    // The file is made 0600 and then given mode through fchmod, so the umask cannot alter it.
    // Because the bytes are already written through this descriptor, even a read-only mode works.
    const int fd = ::openat(parent.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) Fail("cannot write", path);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::fchmod(fd, mode) != 0 || !written) Fail("cannot write", path);
    ::close(fd);
    return path;
}

std::string PutLink(const std::string& target, const std::string& path)
{
    std::string name;
    const Folder parent = ParentOf(path, name, true);
    // symlinkat fails on a name that is taken, so whatever stood there goes first.
    RemoveAt(parent.Fd(), name);
    if (::symlinkat(target.c_str(), parent.Fd(), name.c_str()) != 0) Fail("cannot link", path);
    return path;
}

std::string PutFifo(const std::string& path)
{
    std::string name;
    const Folder parent = ParentOf(path, name, true);
    RemoveAt(parent.Fd(), name);
    if (::mkfifoat(parent.Fd(), name.c_str(), 0644) != 0) Fail("cannot make the pipe", path);
    return path;
}

std::string PutHardLink(const std::string& existing, const std::string& path)
{
    std::string name;
    const Folder parent = ParentOf(path, name, true);
    RemoveAt(parent.Fd(), name);
    // existing is resolved as given, relative to the working directory when not absolute, and not
    // through the folder-by-folder walk.
    if (::linkat(AT_FDCWD, existing.c_str(), parent.Fd(), name.c_str(), 0) != 0) Fail("cannot link", path);
    return path;
}

void PutFolder(const std::string& path)
{
    std::string name;
    // The trailing slash makes ParentOf create and open every component, the last one included;
    // the returned folder closes at once.
    ParentOf(path + "/", name, true);
}

bool LinkOnTheWay(const std::string& base, const std::string& path)
{
    std::string name;
    Folder at = ParentOf(base + "/", name, false);
    // path must begin with base + "/". Example: base "/w", path "/w/a/b/c" checks a, then b, and
    // never c, because no slash follows it. A missing component gives false.
    std::size_t from = base.size() + 1;
    for (std::size_t slash = path.find('/', from); slash != std::string::npos; slash = path.find('/', from)) {
        const std::string component = path.substr(from, slash - from);
        from = slash + 1;
        struct stat st;
        if (::fstatat(at.Fd(), component.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISLNK(st.st_mode)) return true;
        Folder next = OpenIn(at.Fd(), component);
        if (!next.IsOpen()) return false;
        at = std::move(next);
    }
    return false;
}

void RemoveTree(const std::string& path)
{
    std::string name;
    // ParentOf throws when a folder on the way is missing or is a link.
    try {
        const Folder parent = ParentOf(path, name, false);
        RemoveAt(parent.Fd(), name);
    } catch (const std::runtime_error&) {
        // Nothing there to remove.
    }
}

std::string ReadWhole(const std::string& path)
{
    std::string name;
    const Folder parent = ParentOf(path, name, false);
    return ReadAt(parent.Fd(), name);
}

std::uint64_t InodeOf(const std::string& path)
{
    struct stat st;
    // lstat leaves only the last component unfollowed, while links in the folders above it are
    // followed. A failure gives 0.
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

}  // namespace attack
