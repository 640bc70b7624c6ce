/*
 * Keeps a library's top-unit list lazily: MarkStale only flags it, Current rebuilds it when read
 * while flagged, and Rebuild fills it in one pass over the unit set. LastPackageNamed answers from
 * the unit set directly, with the same IsTop test.
 */
#include "src/imodel/design/imodelTopUnits.h"

#include "imodel/names/imodelUtl.h"

#include <algorithm>
#include <string>

namespace imodelTopUnits {

bool IsTop(const ImodelModule& unit, const std::string& library)
{
    const ImodelLinkList* parents = unit.GetParentsList();
    // A unit with no parents list counts as top, and null parent entries never disqualify one.
    return parents == nullptr || std::none_of(parents->begin(), parents->end(), [&library](const ImodelModule* parent) {
               return parent != nullptr && ImodelIsSameStrNoCase(parent->GetComponentID().library, library);
           });
}

void MarkStale(ZorpaLibrary<ImodelModule*>& library)
{
    library.MakeModuleList();
    library.SetModuleListStale(true);
}

std::deque<ImodelModule*>* Current(ZorpaLibrary<ImodelModule*>& library)
{
    if (library.IsModuleListStale()) Rebuild(library);
    return library.GetModuleList();
}

void Rebuild(ZorpaLibrary<ImodelModule*>& library)
{
    library.MakeModuleList();
    library.SetModuleListStale(false);
    std::deque<ImodelModule*>& top = *library.GetModuleList();
    top.clear();
    const std::string name = library.GetName();
    for (ImodelModule* unit : *library.GetModules()) {
        if (unit == nullptr || !IsTop(*unit, name)) continue;
        // Pushing packages to the front reverses them: set order P1, P2 gives list P2, P1, with
        // every non-package after them.
        if (unit->IsPackage())
            top.push_front(unit);
        else
            top.push_back(unit);
    }
}

ImodelModule* LastPackageNamed(const ZorpaLibrary<ImodelModule*>& library, const std::string& name)
{
    const auto& units = library.GetModules();
    if (!units) return nullptr;
    const std::string own = library.GetName();
    const auto [first, last] = units->EqualRangeAsWritten(name);
    // The first match in the set's range is the package nearest the end of the list's packages.
    const auto found = std::find_if(first, last, [&own](const ImodelModule* unit) {
        return unit != nullptr && unit->IsPackage() && IsTop(*unit, own);
    });
    return found == last ? nullptr : *found;
}

}  // namespace imodelTopUnits
