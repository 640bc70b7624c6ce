/*
 * Looks up design units in the design's libraries: by name with letter case ignored, narrowed to a
 * defining file when one is given; by the identity of a component; by a wildcard pattern; and, for
 * VHDL use clauses, by package. Searches over every library go through the libraries in the
 * design's order and stop at the first hit. Package lookups can share a deque of "library.package"
 * keys, so that within one walk each package is handed out at most once and use clauses that reach
 * one another cannot loop.
 */
#include "imodel/design/ImodelFindModule.h"

#include "src/imodel/design/imodelLowered.h"
#include "src/imodel/design/imodelTopUnits.h"
#include "src/imodel/model/imodelInstance.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>
#include <zorpa/ZorpaString.h>

#include <algorithm>
#include <memory>

namespace {

using LibraryPtr = ImodelDesignManager::LibraryPtr;

// False for a null unit or a unit without a file; otherwise ImodelIsSameFileName compares the
// given name with the unit's full file name.
bool IsDefinedInFileNamed(const ImodelModule* module, const std::string& fileName)
{
    return module != nullptr && module->GetModuleFile() &&
           ImodelIsSameFileName(fileName, module->GetModuleFullFileName().GetString());
}

// The first result of `find` over the design's libraries in order.
template <class Find>
ImodelModule* FindInAnyLib(Find find)
{
    const auto [first, last] = imodelDesign().GetLibraries();
    for (auto library = first; library != last; ++library)
        if (ImodelModule* module = find(*library)) return module;
    return nullptr;
}

}  // namespace

// The kind does not narrow the search.
ImodelModule* ImodelFindModuleInLib(LibraryPtr library, const std::string& name, zorpaModuleTypes,
                                    const std::string& fileName)
{
    if (!library || name.empty()) return nullptr;
    const auto& modules = library->GetModules();
    if (!modules || modules->empty()) return nullptr;
    // The units of the name (letter case ignored) stand together, one
    // without file first, then by their files; found without a lower-cased copy.
    const auto [first, last] = modules->EqualRangeAsWritten(name);
    if (first == last) return nullptr;
    if (fileName.empty()) {
        // Verilog tells TOP from top: a unit named exactly so is the one
        // meant, before one whose name differs in case only.
        const auto exact =
            std::find_if(first, last, [&name](const ImodelModule* module) { return module->GetName() == name; });
        return exact == last ? *first : *exact;
    }
    // Several units of one name stand in a set only when each has its own
    // file: every one of them is asked, not only the first.
    const auto found =
        std::find_if(first, last, [&](const ImodelModule* module) { return IsDefinedInFileNamed(module, fileName); });
    return found == last ? nullptr : *found;
}

// Only the library and the name of the id narrow the search, and the package field is not read.
// Because the file name is empty, a unit whose name matches the id's name in exact case wins over
// one that differs only in case.
ImodelModule* ImodelFindModule(const VyIfaces::ComponentID& id)
{
    const LibraryPtr library = imodelDesign().FindLibraryByName(id.library);
    return library ? ImodelFindModuleInLib(library, id.name, zorpaMODULE_UNKNOWN, "") : nullptr;
}

ImodelModule* ImodelFindModuleInAnyLib(const std::string& name, const std::string& fileName)
{
    return FindInAnyLib(
        [&](const LibraryPtr& library) { return ImodelFindModuleInLib(library, name, zorpaMODULE_UNKNOWN, fileName); });
}

// Compares full component IDs over every unit of the library, one by one, in set order. Units that
// have no component are skipped.
ImodelModule* ImodelFindModule(VyIfaces::IComponent* component, LibraryPtr library)
{
    if (component == nullptr || !library || !library->GetModules()) return nullptr;
    const VyIfaces::ComponentID& id = component->GetComponentID();
    for (ImodelModule* module : *library->GetModules()) {
        const VyIfaces::IComponent* own = module ? module->GetComponent() : nullptr;
        if (own != nullptr && own->GetComponentID() == id) return module;
    }
    return nullptr;
}

ImodelModule* ImodelFindModuleInAnyLib(VyIfaces::IComponent* component)
{
    if (component == nullptr) return nullptr;
    return FindInAnyLib([&](const LibraryPtr& library) { return ImodelFindModule(component, library); });
}

// Returns how many units were walked, not how many matched. Matches are appended behind whatever
// `out` already holds. An empty pattern, a null library or a library without a unit set returns 0
// and appends nothing.
int ImodelGetMatchingModules(LibraryPtr library, const std::string& pattern, std::vector<ImodelModule*>& out,
                             bool (*const& accept)(ImodelModule*))
{
    if (!library || pattern.empty() || !library->GetModules()) return 0;
    int walked = 0;
    for (ImodelModule* module : *library->GetModules()) {
        ++walked;
        if (module != nullptr && WcmMatch(pattern.c_str(), module->GetName().c_str()) != 0 &&
            (accept == nullptr || accept(module)))
            out.push_back(module);
    }
    return walked;
}

// For "ieee.std_logic_1164.all", library becomes imodelLowered("ieee") and package becomes
// imodelLowered("std_logic_1164"), and the result is true. For "work.pkg", library is set but
// package is left untouched and the result is false. With no dot at all, neither output is
// touched.
bool ImodelUseClausePackage(const std::string& clause, std::string& library, std::string& package)
{
    const std::size_t dot = clause.find('.');
    if (dot == std::string::npos) return false;
    library = imodelLowered(clause.substr(0, dot));
    const std::size_t second = clause.find('.', dot + 1);
    if (second == std::string::npos) return false;
    package = imodelLowered(clause.substr(dot + 1, second - dot - 1));
    return true;
}

ImodelModule* ImodelFindUsedPackage(boost::shared_ptr<IfileObjectEx> file, std::string& useName,
                                    std::deque<std::string>& visited)
{
    if (!file || useName.find('.') == std::string::npos) return nullptr;
    std::string library;
    std::string package;
    const bool namesPackage = ImodelUseClausePackage(useName, library, package);
    // useName is an in-out value: from here on it holds only the library part, even when the
    // clause names no package.
    useName = library;
    if (!namesPackage) return nullptr;
    const std::string fileLibrary = imodelLowered(file->GetLibraryName());

    // The library "work" means the file's own library first, then the library actually named work.
    // Any other library is searched alone.
    if (useName != "work") return ImodelFindPackageInLib(&visited, useName, package);
    ImodelModule* found = ImodelFindPackageInLib(&visited, fileLibrary, package);
    if (found == nullptr && fileLibrary != "work") found = ImodelFindPackageInLib(&visited, "work", package);
    return found;
}

ImodelModule* ImodelFindPackageInLib(std::deque<std::string>* visited, const std::string& library,
                                     const std::string& package)
{
    // Without a visited list the lookup is not recorded. With one, a key already in the list
    // yields null, so a package reached twice in one walk is returned only the first time.
    if (visited != nullptr) {
        const std::string key = library + "." + package;
        if (std::find(visited->begin(), visited->end(), key) != visited->end()) return nullptr;
        visited->push_back(key);
    }
    const LibraryPtr found = imodelDesign().FindLibraryByName(library);
    const ImodelModule::ModuleList* list = imodelDesign().GetTopModules(found);
    if (list == nullptr) return nullptr;
    ImodelModule* result = nullptr;
    // When several top units match, the last package with the name (case ignored) is kept, not the
    // first.
    for (ImodelModule* module : *list)
        if (module != nullptr && module->IsPackage() && ZorpaCompareNoCase(module->GetName(), package) == 0)
            result = module;
    return result;
}

ImodelModule* ImodelFindPackageOfLib(const std::string& library, const std::string& package)
{
    const LibraryPtr found = imodelDesign().FindLibraryByName(library);
    // A library whose module list is stale is searched through imodelTopUnits instead of its
    // top-module list, and no visited list is kept for that search.
    if (!found || !found->IsModuleListStale()) return ImodelFindPackageInLib(nullptr, library, package);
    return imodelTopUnits::LastPackageNamed(*found, package);
}
