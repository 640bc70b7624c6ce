/*
 * Renames a file beneath the project folder, falling back to a plain rename only when the target
 * is absent.
 */
#include "src/iconvert/IconvertRename.h"

#include <foundation/Sys.h>

bool IconvertRenameInProject(const SysPlace& from, const SysPlace& to)
{
    if (!from.InProject() || !to.InProject()) return false;
    if (SysRenameNew(from, to) == 0) return true;
    return !UtlDoesDiskObjectExist(to.Path()) && SysRename(from, to) == 0;
}
