// Small helpers that the system layer's sources share: a path as the system
// takes it, a time in nanoseconds and the text of a failed step.
#pragma once

#include "foundation/Sys.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>

// Paths may come with "\" (projects written on Windows).
inline std::string SysNativePath(std::string path) { return UtlSetValidSeparator(path); }

// A file time in nanoseconds; beyond the year 2262 it saturates.
inline std::int64_t SysNanoseconds(const struct timespec& ts)
{
    std::int64_t ns = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(ts.tv_sec), std::int64_t{1000000000}, &ns) ||
        __builtin_add_overflow(ns, static_cast<std::int64_t>(ts.tv_nsec), &ns)) {
        return ts.tv_sec < 0 ? INT64_MIN : INT64_MAX;
    }
    return ns;
}

// What tells one file from another: its device and inode.
inline SysFileIdentity SysIdentityOf(const struct stat& st)
{
    return SysFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The error text of a failed step: what failed, the path, why.
inline std::string SysReason(const std::string& what, const std::string& path, int code)
{
    return what + " " + path + ": " + std::strerror(code);
}

// Writes all of `text` to `fd`, going on after a write the system cut
// short; false, errno saying why (EIO for a write of nothing), otherwise.
bool SysWriteWhole(int fd, std::string_view text);

// What SysReadRest found.
enum class SysReadOutcome { Read, Overflowed, Failed };
// Appends what is left of the open file `fd` to `text`, reading no more
// than a slice past `limit` for the whole text (a file under /proc may say
// it holds nothing and give gigabytes): Overflowed past it, Failed (errno
// saying why) on a read error.
SysReadOutcome SysReadRest(int fd, std::string& text, std::size_t limit);

// --- the project's folder (SysProject.cpp) -------------------------------------

// Tells the hook of a link a write replaced.
void SysNoteLinkReplaced(const std::string& link, const std::string& target);

// --- the steps of a writer (SysStamp.cpp) --------------------------------------

enum class SysWriterStep;
// Tells the hook of the tests (foundation/SysStamp.h) that a writer reached `step`.
void SysWriterStepReached(SysWriterStep step, const std::string& path, const std::string& temporary = std::string());
// Whether a hook listens: a writer makes the texts of a step only then.
bool SysWriterStepsHeard();
