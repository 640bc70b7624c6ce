/*
 * Prints every component in the current workspace's collection as a block of lines giving its
 * name, the full paths of its IXF and definition files, its type, its library and a state word.
 * The components are first gathered with a key made of their upper-cased name, library and
 * package. They are then sorted on that key, so the listing order ignores letter case, and the
 * stable sort keeps the collection's order for equal keys. With no workspace it prints an error
 * line but still returns Success.
 */
#include "icmd/design/IcmdDumpComponents.h"

#include "src/icmd/icmdText.h"

#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "itool/ItoolVeyrun.h"

#include <ktwkspace/Workspace.h>
#include <zorpa/ZorpaString.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const char* StateWord(int state)
{
    // Only 0, 1 and 2 have their own words; any other number, negative ones included, prints
    // NOTREADY.
    switch (state) {
    case 0:
        return "GENERATED";
    case 1:
        return "SAVED";
    case 2:
        return "OUTOFDATE";
    default:
        return "NOTREADY";
    }
}

}  // namespace

IcmdDumpComponents::~IcmdDumpComponents() = default;

AcmdEnum::Result IcmdDumpComponents::DoDump(std::ostream& out)
{
    const Ktwkspace::Workspace* workspace = Imodel::GetInstance().GetCurrentWorkspace();
    if (workspace == nullptr) {
        out << "ERROR - No Component Collection loaded\n";
        // The missing workspace shows only in the output; the command itself still succeeds.
        return AcmdEnum::Success;
    }
    using Key = std::tuple<std::string, std::string, std::string>;
    std::vector<std::pair<Key, VyIfaces::IComponent*>> components;
    for (const auto& [id, component] : workspace->GetComponentCollection())
        components.emplace_back(Key(icmdUpper(id.name), icmdUpper(id.library), icmdUpper(id.package)), component);
    // Sorting on the upper-cased key puts "adder" before "Bus" (ADDER < BUS), where plain string
    // order would put "Bus" first.
    std::stable_sort(components.begin(), components.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, component] : components) {
        // A null entry still takes its sorted place, but it prints an error line instead of a
        // block.
        if (component == nullptr) {
            out << "ERROR - Invalid component\n";
            continue;
        }
        const VyIfaces::ComponentID& id = component->GetComponentID();
        out << "Component: " << id.name << '\n'
            << "   IXF File: " << ItoolVeyrun::GetComponentFullFileName(component->GetIXFFileName()) << '\n'
            << "   Def File: " << ItoolVeyrun::GetComponentFullFileName(component->GetDefinitionFileName()) << '\n'
            << "   Type: " << ImodelModule::GetComponentTypeStr(component) << '\n'
            << "   Library: " << id.library << '\n'
            << "   State: " << StateWord(component->GetState()) << '\n'
            << '\n';
    }
    return AcmdEnum::Success;
}
