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
    const int read = SysStatAndReadFile(path, &info, &content, static_cast<std::size_t>(kDefMaxFileBytes));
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
        // A regular file that could not be opened or read: access tells why.
        const int code = SysAccess(path, 4) != 0 && errno != 0 ? errno : EIO;
        error = SysReason("Cannot read", path, code);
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
    // Why: the first folder on the way that is missing could not be made,
    // or what stands at a folder's name is no folder.
    std::string missing = folder;
    for (std::string above = FolderOf(missing); !above.empty() && above != missing && !UtlDoesDiskObjectExist(above);
         above = FolderOf(above))
        missing = above;
    const int code = SysMkdir(SysUserPath(missing)) != 0 && errno != 0 ? errno : EIO;
    error = SysReason("Cannot create the folder", missing, code);
    return false;
}
