#include "foundation/SysAppendFile.h"

#include "SysCommon.h"

#include <fcntl.h>
#include <unistd.h>

bool SysAppendFile::Open(const std::string& path, std::string* error)
{
    Close();
    const std::string native = SysNativePath(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    m_fd = fd;
    return true;
}

void SysAppendFile::Close()
{
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

bool SysAppendFile::Append(std::string_view text, std::string* error)
{
    if (m_fd < 0) {
        if (error) *error = std::strerror(EBADF);
        return false;
    }
    // O_APPEND puts each write at the end as it stands then.
    if (!SysWriteWhole(m_fd, text)) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return true;
}
