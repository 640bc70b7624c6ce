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
        return S_ISREG(st.st_mode) ? SysBoundedRead::Unreadable : SysBoundedRead::NotRegular;
    }
    const ClosedAtEnd closed{fd};
    if (::fstat(fd, &st) != 0) {
        code = errno;
        return SysBoundedRead::Unreadable;
    }
    info = SysStatInfo{st.st_mode, SysNanoseconds(st.st_mtim), static_cast<std::int64_t>(st.st_size)};
    if (!S_ISREG(st.st_mode)) return SysBoundedRead::NotRegular;
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
    if (static_cast<std::uint64_t>(st.st_size) > limit) return SysBoundedRead::TooLarge;
    // Made at its size once, and read straight into it; beyond that a
    // slice at a time (files under /proc give whole slices only), and no
    // more than one slice past the limit.
    constexpr std::size_t kSlice = std::size_t{1} << 16;
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size) + kSlice);
    for (;;) {
        const std::size_t have = text.size();
        const std::size_t want = std::max(std::min(text.capacity() - have, limit + 1 - have), kSlice);
        text.resize(have + want);
        const ssize_t got = ::read(fd, text.data() + have, want);
        const int error = errno;
        text.resize(have + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got == 0) break;
        if (got < 0 && error == EINTR) continue;
        if (got < 0) {
            code = error;
            return SysBoundedRead::Unreadable;
        }
        if (text.size() > limit) return SysBoundedRead::Overflowed;
    }
    content = std::move(text);
    return SysBoundedRead::Read;
}
