// File access of the options database: reading its files, and making the
// folder of the user's settings. Everything goes through the system layer;
// writing through its one atomic write.
#include "DefFile.h"
#include "SysCommon.h"

#include <cerrno>
#include <string_view>

namespace {

// The folder of `path`; empty when it names none (a bare name).
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

DefReadResult DefFileRead(const std::string& path, std::string& content, std::string& error)
{
    if (path.empty()) {
        error = "Cannot read the options: no file name";
        return DefReadResult::Failed;
    }
    SysStatInfo info;
    errno = 0;
    const int read = SysStatAndReadFile(path, &info, &content, static_cast<std::size_t>(kDefMaxFileBytes));
    // The reason of the open or the read that failed, taken before any
    // other call: a look again would tell of that look, not of the read.
    const int code = errno;
    if (read > 0) return DefReadResult::Read;
    if (read < 0) {
        // Nothing there, or a link to nothing: a file not written yet. A
        // name that cannot be looked at (a folder on the way that may not
        // be entered, a link that loops) is no missing file.
        const std::string reason = SysUnreachableReason(path);
        if (reason.empty()) return DefReadResult::Missing;
        error = "Cannot read " + path + ": " + reason;
        return DefReadResult::Failed;
    }
    if (!SysIsRegularFile(info)) {
        error = "Cannot read " + path + ": it is " + SysDescribeFileKind(info) + ", not a file of options";
    } else if (info.size > kDefMaxFileBytes) {
        error = "Cannot read " + path + ": it holds " + std::to_string(info.size) + " bytes, more than the " +
                std::to_string(kDefMaxFileBytes) + " an options file may hold";
    } else {
        // A regular file that could not be opened or read.
        error = SysReason("Cannot read", path, code != 0 ? code : EIO);
    }
    return DefReadResult::Failed;
}

bool DefFileMakeFolderFor(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = "Cannot save the options: no file name";
        return false;
    }
    const std::string folder = FolderOf(SysNativePath(path));
    if (folder.empty() || UtlValidateOrCreateFolder(SysUserPath(folder))) return true;
    // The reason of the folder that could not be made, as it failed: the
    // first one on the way that is missing still, or what stands at a
    // folder's name and is no folder.
    const int code = errno;
    std::string missing = folder;
    for (std::string above = FolderOf(missing); !above.empty() && above != missing && !UtlDoesDiskObjectExist(above);
         above = FolderOf(above))
        missing = above;
    error = SysReason("Cannot create the folder", missing, code != 0 ? code : EIO);
    return false;
}
