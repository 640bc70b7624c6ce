// A file held open for reading while its holder needs it there (the project
// file while its project is open). Nothing is read through it: holding it
// keeps the file the holder opened in reach, whatever becomes of its name.
#pragma once

#include <string>

class SysHeldFile {
public:
    SysHeldFile() = default;
    ~SysHeldFile() { Close(); }
    SysHeldFile(const SysHeldFile&) = delete;
    SysHeldFile& operator=(const SysHeldFile&) = delete;

    // Holds the regular file `path`, letting go of the one held before. A
    // path below a held folder is reached through the door (foundation/Sys.h):
    // a link on the way, or at the name, that leads out of the folder is
    // not followed. A named pipe or a device at the name is never waited on.
    // False, with `error` giving the system's reason, when nothing could be
    // held: a folder, a pipe or a device gives "Not a regular file".
    bool Open(const std::string& path, std::string* error = nullptr);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

private:
    int m_fd = -1;
};
