#include "foundation/SysAppendFile.h"

#include "SysCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// Takes back the `written` bytes that a write cut short put at the end of
// the file: half a record would run as a command of its own, or as another
// one, when the journal is replayed. Only while they still end the file:
// what another writer appended after them is not cut.
bool TakeBack(int fd, off_t written)
{
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st;
    if (end < written || ::fstat(fd, &st) != 0 || st.st_size != end) return false;
    return ::ftruncate(fd, end - written) == 0;
}

}  // namespace

bool SysAppendFile::Append(std::string_view text, std::string* error)
{
    if (m_fd < 0) {
        if (error) *error = std::strerror(EBADF);
        return false;
    }
    // One write on the O_APPEND descriptor puts the whole text at the end
    // as it stands then: another appender's bytes land before it or after
    // it, never inside. A write the system cut short is not gone on with,
    // which would put the rest after whatever was appended meanwhile; its
    // part is taken back instead.
    for (;;) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == static_cast<ssize_t>(text.size())) return true;
        const bool takenBack = written > 0 && TakeBack(m_fd, written);
        if (error) {
            *error = written < 0 ? std::strerror(errno)
                                 : "only " + std::to_string(written) + " of its " + std::to_string(text.size()) +
                                       (takenBack ? " bytes could be written, and they were taken back"
                                                  : " bytes were written");
        }
        return false;
    }
}
