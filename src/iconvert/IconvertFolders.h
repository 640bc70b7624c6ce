// The converters move files between the project's type folders.
#pragma once

#include "imodel/names/ImodelFileTypes.h"
#include "imodel/names/imodelUtl.h"

#include <string>
#include <vector>

// The project folder of files of `type`, with a closing separator.
inline ImodelFileName IconvertFolderOfType(int type)
{
    ImodelFileName folder;
    ImodelGetFullPathForFile(type, folder);
    ImodelSetValidSeparator(folder, true);
    return folder;
}

// The folder older releases kept the VHDL packages in, relative to the
// project's; the open's parse copies each package into it now.
inline constexpr const char* kIconvertPackageFolder = "package";

// The converters that move whole folders.
enum class IconvertMover { Packages, PowerFiles };

// A folder of an older layout whose files of one kind a converter moves,
// each directly into `to` under its own name or, that name taken, its
// numbered form (IconvertNumberedName). Both folders relative to the
// project's.
struct IconvertFolderMove {
    IconvertMover mover;
    std::string from;
    std::string to;
    zorpaFileManagerTypes type;
    std::string extension;
};

// The project's folder `relative` (a folder of IconvertFolderMove).
ImodelFileName IconvertProjectFolder(const std::string& relative);

// Every folder move a conversion makes, in the order the converters make
// them. The converters move by it, and the undoing of an unfinished
// conversion takes no recorded move of another shape.
std::vector<IconvertFolderMove> IconvertFolderMoves();

// The name a moved file named `name` takes in its new folder: its own for
// `n` 0, else its title numbered ("a.vhd", 1: "a_1.vhd").
std::string IconvertNumberedName(const std::string& name, int n);
