/*
 * Moves the package files between project folders before the project opens, and afterwards removes
 * the old package folder once it is empty. Before opening, each folder move for the packages mover
 * runs through MoveAllFiles over the whole meter range m_start to m_end. After opening, the
 * results that GetMovedFiles reports decide whether the folder may go.
 */
#include "iconvert/IconvertPackages.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "src/iconvert/IconvertFolders.h"

#include <foundation/Sys.h>

#include <algorithm>

bool IconvertPackages::PreOpenConvert()
{
    for (const IconvertFolderMove& move : IconvertFolderMoves())
        if (move.mover == IconvertMover::Packages)
            MoveAllFiles(IconvertProjectFolder(move.from), IconvertProjectFolder(move.to),
                         std::string(ImodelGetPackageName(true)) + " File", move.type, m_start, m_end,
                         move.extension);
    return true;
}

bool IconvertPackages::PostOpenConvert()
{
    const std::vector<CopiedFileType>& moves = GetMovedFiles();
    // all_of is true for an empty list, so the check on `moves` below keeps a conversion that
    // moved nothing from removing the folder.
    const bool allMoved =
        std::all_of(moves.begin(), moves.end(), [](const CopiedFileType& move) { return move.moved; });
    const ImodelFileName folder = IconvertProjectFolder(kIconvertPackageFolder);
    std::vector<std::string> left;
    // The folder the packages left is of no use once it is empty; anything
    // still in it keeps it.
    if (!moves.empty() && allMoved && Imodel::GetInstance().GetHost() && SysListFolder(folder, left) && left.empty())
        SysRemoveFolder(SysProjectPlace(folder.GetString()));
    return true;
}
