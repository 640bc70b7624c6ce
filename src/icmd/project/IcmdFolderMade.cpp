/*
 * Records at construction which folders above a project folder are missing, deepest first;
 * MakeAbove creates them outermost first, and RemoveAbove takes them away again, deepest first. A
 * failed make calls RemoveAbove itself, so the outer folders made before the failure do not stay.
 */
#include "src/icmd/project/IcmdFolderMade.h"

#include "imodel/names/ImodelMessages.h"

#include <foundation/Sys.h>

#include <cerrno>
#include <cstring>

namespace {

// The folder that holds `path` ("/" for a name at the top); "" for the top itself.
std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // A path with no "/" or of one character has no parent, which ends the walk in the
    // constructor.
    if (slash == std::string::npos || path.size() <= 1) return std::string();
    // Example: "/a/b" gives "/a", and "/a" gives "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

IcmdFolderMade::IcmdFolderMade(const std::string& folder)
{
    std::string above = ParentOf(SysGetQualifiedPath(folder));
    // The walk stops at the first folder that exists or at the root, so only the missing chain is
    // noted.
    while (!above.empty() && above != "/" && !UtlDoesDiskObjectExist(above)) {
        m_madeAbove.push_back(above);
        above = ParentOf(above);
    }
}

bool IcmdFolderMade::MakeAbove() const
{
    for (auto above = m_madeAbove.rbegin(); above != m_madeAbove.rend(); ++above) {
        // The folders above the user's -location are the user's.
        if (SysMkdir(SysUserPath(*above)) == 0) continue;
        const std::string reason = "Cannot make the folder " + *above + ": " + std::strerror(errno);
        ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(above->c_str());
        ImodelDisplaySAVE_FAILED_REASON_MSG(reason.c_str());
        // Takes away the outer folders made before the failing one.
        RemoveAbove();
        return false;
    }
    return true;
}

void IcmdFolderMade::RemoveAbove() const
{
    for (const std::string& folder : m_madeAbove) SysRemoveEmptyFolder(SysUserPath(folder));
}
