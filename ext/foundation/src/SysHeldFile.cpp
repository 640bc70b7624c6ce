#include "foundation/SysHeldFile.h"

#include "SysCommon.h"
#include "SysDoor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SysHeldFile::Open(const std::string& path, std::string* error)
{
    Close();
    // Without O_NONBLOCK an open of a named pipe waits for a writer that
    // may never come; the type is checked on what was opened, not by name.
    SysReachFailure failure;
    const int fd = SysOpenForReading(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, &failure);
    if (fd < 0) {
        if (error) *error = failure.Reason("Cannot open", path);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "Cannot open " + path + ": Not a regular file";
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SysHeldFile::Close()
{
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}
