/*
 * Prints the units of the design's libraries to a stream: either those of the one library named by
 * the library parameter, or those of every library, each under its own "Library:" line.
 * DumpLibrary picks the layout from the tree flag. With the flag set, it refreshes the library's
 * top units and prints their hierarchy. Without it, it lists each unit's name and, when verbose,
 * the unit's parents and sub-blocks beneath it. SetLibraryName fills the library parameter that
 * DoDump later reads.
 */
#include "icmd/design/IcmdDumpAllModules.h"

#include "src/icmd/icmdManagers.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTree.h"
#include "imodel/model/Imodel.h"

#include <foundation/AcmdMessages.h>

namespace {

// The units of a link list, each on its own line four blanks in.
void DumpLinks(std::ostream& out, const ImodelLinkList* links)
{
    if (links == nullptr) return;
    for (const ImodelModule* module : *links) out << "    " << module->GetName() << '\n';
}

}  // namespace

IcmdDumpAllModules::IcmdDumpAllModules()
    : m_library("library", this, AcmdValueType::Single(), false, "library name", std::string(), false),
      m_tree("tree", this, AcmdValueType::Single(), false, false, "bool")
{
    // The verbose switch registered here is what IsVerbose reads in DumpLibrary to decide whether
    // parent and sub-block links are printed.
    RegisterVerboseParam();
}

IcmdDumpAllModules::~IcmdDumpAllModules() = default;

int IcmdDumpAllModules::SetLibraryName(std::string name)
{
    m_library.SetObject(std::move(name));
    return 0;
}

AcmdEnum::Result IcmdDumpAllModules::DoDump(std::ostream& out)
{
    const std::string name = GetLibraryName();
    // An empty name selects every library; a given name that matches no library reports an error
    // and fails before anything is printed.
    if (!name.empty()) {
        const ImodelDesignManager::LibraryPtr library = icmdDesign().FindLibraryByName(name);
        if (!library) {
            AcmdDisplayArgNotFoundErrorMessage("library", name);
            return AcmdEnum::Failure;
        }
        DumpLibrary(out, library);
        return AcmdEnum::Success;
    }
    const auto [first, last] = icmdDesign().GetLibraries();
    for (auto library = first; library != last; ++library) {
        // Null entries in the library range are passed over, so they get no heading.
        if (!*library) continue;
        out << "Library: " << (*library)->GetName() << '\n';
        DumpLibrary(out, *library);
    }
    return AcmdEnum::Success;
}

void IcmdDumpAllModules::DumpLibrary(std::ostream& out, const ImodelDesignManager::LibraryPtr& library) const
{
    if (m_tree.GetObject()) {
        // The top units are refreshed before they are read, so the tree is built from the
        // library's current units.
        icmdDesign().UpdateTopModules(library);
        ImodelDumpTree(out, "   ", icmdDesign().GetTopModules(library), library->GetName());
        return;
    }
    // A library with no unit list prints nothing in the flat layout.
    if (!library->GetModules()) return;
    const bool verbose = IsVerbose();
    for (const ImodelModule* module : *library->GetModules()) {
        out << module->GetName() << '\n';
        if (!verbose) continue;
        DumpLinks(out, module->GetParentsList());
        // The dashed line keeps the parents above it apart from the sub-blocks below; either block
        // may be empty when its list is null.
        out << "    ------\n";
        DumpLinks(out, module->GetSubBlocks());
    }
}
