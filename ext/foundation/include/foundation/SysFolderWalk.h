// Walking a folder and everything below it by handles, for a copy of it
// made elsewhere (a backup archive of a project). The folder is opened
// once, as the user's path stands; every folder and file below it is then
// opened from the handle of the folder that lists it, by the one name the
// listing gives, never through a symbolic link, and what was opened is what
// is read: a name turned into a link while the walk runs gives the link,
// never what it leads to.
#pragma once

#include "foundation/Sys.h"
#include "foundation/SysPlace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A regular file a walk opened, read only through what was opened.
class SysOpenedFile {
public:
    SysOpenedFile(int fd, const SysStatInfo& info) : m_fd(fd), m_info(info) {}
    ~SysOpenedFile();
    SysOpenedFile(const SysOpenedFile&) = delete;
    SysOpenedFile& operator=(const SysOpenedFile&) = delete;

    // Its status when it was opened: it is read no further than the size
    // it had then, however it grows.
    const SysStatInfo& Info() const { return m_info; }
    // Up to `count` bytes from `offset`. Its holes (the stretches a sparse
    // file holds no blocks for) come back as zeros without being read. The
    // bytes given: 0 at the size it had when opened, or where it ends
    // sooner (it was cut short meanwhile); -1, errno saying why, when the
    // read fails.
    std::int64_t ReadAt(std::int64_t offset, char* buffer, std::size_t count);
    // How many bytes of holes it holds below that size, counted no further
    // than one stretch past `atMost`; -1, errno saying why, when it cannot
    // be told. A file system that cannot tell holes has none.
    std::int64_t HoleBytes(std::int64_t atMost);
    // The zeros ReadAt has given for holes so far.
    std::int64_t HoleBytesGiven() const { return m_holesGiven; }

private:
    // Finds the stretch of data or hole that holds `offset`.
    bool Locate(std::int64_t offset);

    int m_fd;
    SysStatInfo m_info;
    // The stretch last located: [m_from, m_to), a hole or data.
    std::int64_t m_from = 0;
    std::int64_t m_to = 0;
    bool m_hole = false;
    std::int64_t m_holesGiven = 0;
};

enum class SysWalkKind {
    Folder,
    File,
    Link,
};

// What the walk met.
struct SysWalkEntry {
    SysWalkKind kind = SysWalkKind::Folder;
    // The names beneath the walked folder, "/" between them (each one as
    // its folder lists it); empty for the walked folder itself.
    std::string relative;
    // The identity of the folder that lists it (of the walked folder for
    // itself).
    SysFileIdentity folder;
    std::string link;                     // a link: its text
    std::unique_ptr<SysOpenedFile> file;  // a file: opened, the visitor's to keep
    std::string_view Name() const;        // the last name of `relative`
};

// Gives `visit` the folder `folder`, then the files and links it lists in
// name order, then each folder it lists, in name order, with everything
// below it in the same way. A link is given as a link, never followed; a
// named pipe, a socket or a device is passed over unopened, and so is an
// entry gone before it could be opened. False when the walk cannot go on:
// `error` says which name could not be opened or listed and why, or stays
// empty when `visit` stopped it by answering false.
using SysWalkVisitor = std::function<bool(SysWalkEntry& entry)>;
bool SysWalkFolder(const SysUserPath& folder, const SysWalkVisitor& visit, std::string& error);
// The same for the folder at `place`, opened beneath its held folder (the
// held folder itself by its handle).
bool SysWalkFolder(const SysPlace& folder, const SysWalkVisitor& visit, std::string& error);
