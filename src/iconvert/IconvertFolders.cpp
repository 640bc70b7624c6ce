/*
 * Builds the folder moves a conversion makes and the names moved files take. Folder paths come
 * from the model's per-type path lookup. IconvertNumberedName splits a name at its last dot to
 * insert a counter.
 */
#include "src/iconvert/IconvertFolders.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"

#include <foundation/Sys.h>

namespace {

std::string FolderOfType(int type)
{
    ImodelFileName folder;
    ImodelGetPathForFile(type, folder);
    return folder.GetString();
}

}  // namespace

ImodelFileName IconvertProjectFolder(const std::string& relative)
{
    return ImodelFileName(Imodel::GetInstance().GetDesignManager()->GetProjectFolder().GetString() + SysGetDirChar() +
                          relative);
}

std::vector<IconvertFolderMove> IconvertFolderMoves()
{
    // Both power-file moves share one source and one destination folder and differ only in file
    // type and extension.
    const std::string constraint = FolderOfType(zorpaFT_GROUP_CONSTRAINT);
    const std::string simulation = FolderOfType(zorpaFT_SIM);
    return {{IconvertMover::Packages, kIconvertPackageFolder, FolderOfType(zorpaFT_HDL), zorpaFT_HDL, "vhd"},
            {IconvertMover::PowerFiles, constraint, simulation, zorpaFT_VCD, "vcd"},
            {IconvertMover::PowerFiles, constraint, simulation, zorpaFT_SAIF, "saif"}};
}

std::string IconvertNumberedName(const std::string& name, int n)
{
    // As a file's title and extension are told apart (IfileObject): at the
    // last dot, one that leads the name starting no extension.
    const std::size_t dot = name.rfind('.');
    const bool extension = dot != std::string::npos && dot != 0;
    // "a.vhd", 2 gives "a_2.vhd". A name with no dot, or only a leading one, stays whole as title
    // and still gets a closing dot, so "a", 0 gives "a.".
    return (extension ? name.substr(0, dot) : name) + (n != 0 ? "_" + std::to_string(n) : std::string()) + "." +
           (extension ? name.substr(dot + 1) : std::string());
}
