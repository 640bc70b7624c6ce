// Why a path cannot be looked at, in the system's words: told to a user
// whose file is not where the project expects it.
#include "foundation/Sys.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::string SysPathStatFailure(const std::string& path)
{
    if (path.empty()) return std::strerror(ENOENT);
    std::string native = path;
    UtlSetValidSeparator(native);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) return std::string();
    return std::strerror(errno);
}
