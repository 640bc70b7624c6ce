/*
 * Reads a whole regular file into `content` only when its size is within `maxBytes`, and sorts
 * each failure into a SysBoundedRead outcome, with `code` holding the errno and `info` the file's
 * mode, time and size once stat gave them. The descriptor is checked with fstat, so the type and
 * size belong to the file actually opened.
 */
#include "foundation/SysBoundedRead.h"

#include "SysCommon.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes.
struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { ::close(fd); }
};

}  // namespace

SysBoundedRead SysReadFileAtMost(const std::string& path, std::int64_t maxBytes, std::string& content,
                                 SysStatInfo& info, int& code)
{
    code = 0;
    info = SysStatInfo{};
    if (path.empty()) {
        code = ENOENT;
        return SysBoundedRead::Missing;
    }
    const std::string native = SysNativePath(path);
    // Not blocking: a named pipe would wait for a writer.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0) {
        code = errno;
        // A file that cannot be opened may still be there.
        if (::stat(native.c_str(), &st) != 0) return SysBoundedRead::Missing;
        info = SysStatInfo{st.st_mode, SysNanoseconds(st.st_mtim), static_cast<std::int64_t>(st.st_size)};
        // The open failed but stat worked: `code` keeps the open's errno.
        return S_ISREG(st.st_mode) ? SysBoundedRead::Unreadable : SysBoundedRead::NotRegular;
    }
    // From here the descriptor is closed on every return.
    const ClosedAtEnd closed{fd};
    if (::fstat(fd, &st) != 0) {
        code = errno;
        return SysBoundedRead::Unreadable;
    }
    info = SysStatInfo{st.st_mode, SysNanoseconds(st.st_mtim), static_cast<std::int64_t>(st.st_size)};
    if (!S_ISREG(st.st_mode)) return SysBoundedRead::NotRegular;
    // A negative `maxBytes` counts as 0, so only an empty file passes.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
    if (static_cast<std::uint64_t>(st.st_size) > limit) return SysBoundedRead::TooLarge;
    // Made at its size once, and read straight into it.
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    // The size fstat reported may be wrong, so the limit is checked again while reading.
    switch (SysReadRest(fd, text, limit)) {
    case SysReadOutcome::Read:
        break;
    case SysReadOutcome::Overflowed:
        return SysBoundedRead::Overflowed;
    case SysReadOutcome::Failed:
        code = errno;
        return SysBoundedRead::Unreadable;
    }
    // `content` is left as it was on every other outcome.
    content = std::move(text);
    return SysBoundedRead::Read;
}
