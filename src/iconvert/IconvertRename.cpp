#include "src/iconvert/IconvertRename.h"

#include <foundation/Sys.h>

bool IconvertRenameInProject(const std::string& from, const std::string& to)
{
    if (!SysLiesInProjectFolder(from) || !SysLiesInProjectFolder(to)) return false;
    if (SysRenameNew(from, to) == 0) return true;
    return !UtlDoesDiskObjectExist(to) && SysRenameInProject(from, to) == 0;
}
