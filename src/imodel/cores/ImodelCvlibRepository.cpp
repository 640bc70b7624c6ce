/*
 * Lists the module names of the library named by the VERILOGLIB setting as this repository's
 * cells, leaving out the supply cells. LoadPlugin reads the setting and hands a non-empty name to
 * ListCells, which refills m_cells and sets the catalog state from the outcome. RemovePlugin drops
 * the list and marks the catalog not loaded yet. GetBrennicCells exposes the list as a read-only
 * iterator range.
 */
#include "imodel/cores/ImodelCvlibRepository.h"

#include "imodel/cores/ImodelRepVisitor.h"
#include "imodel/model/Imodel.h"

#include <foundation/Def.h>
#include <foundation/Sys.h>
#include <vy/VyLoaderFactory.h>

#include <optional>

namespace {

// The supply cells are not offered as cores.
bool IsSupplyCell(const std::string& name) { return name == "VCC" || name == "GND" || name == "PWR"; }

}  // namespace

ImodelCvlibRepository::ImodelCvlibRepository() : ImodelRepository(GetCvlibCoresPluginName(), false) {}

std::string ImodelCvlibRepository::GetLocation() const { return GetCvlibCoresPluginName(); }

void ImodelCvlibRepository::CreateNewPlugin(const std::string&) {}

void ImodelCvlibRepository::RemovePlugin()
{
    SetPluginState(CatalogNotLoadedYet);
    // Swapping with an empty list also releases the list's storage, which clear would keep.
    CellList().swap(m_cells);
}

bool ImodelCvlibRepository::LoadPlugin()
{
    const std::optional<std::string> library = DefGetFL("VERILOGLIB", __FILE__, __LINE__);
    if (library && !library->empty())
        ListCells(*library);
    else
        // No library named: nothing to list, and the cells listed before stay.
        SetPluginState(CatalogUnreadable);
    // Ready is sent and true returned whether or not the library could be read, so callers learn
    // of a failure only through the catalog state.
    SendReady();
    return true;
}

void ImodelCvlibRepository::ListCells(const std::string& library)
{
    // Each load of a named library lists it afresh, so a reload lists every
    // cell once.
    m_cells.clear();
    const boost::shared_ptr<Vymodel::VyModuleMap> modules = Vymodel::VyLoaderFactory::LoadModules(library, "", nullptr);
    // A null map means the library could not be read; m_cells is already empty by this point, so a
    // failed reload leaves no cells.
    if (!modules) {
        if (Imodel::GetInstance().IsDebugMsg())
            SysDebugPrintf("ERROR: Unable to read the cell library %s\n", library.c_str());
        SetPluginState(CatalogUnreadable);
        return;
    }
    for (const auto& [id, module] : *modules) {
        const std::string name = module->GetName();
        if (!IsSupplyCell(name)) m_cells.push_back(name);
    }
    SetPluginState(CatalogLoaded);
}

std::string ImodelCvlibRepository::GetGotFromText() const { return "Unexpected value"; }

void ImodelCvlibRepository::Accept(ImodelRepVisitor& visitor) { visitor.Visit(*this); }

std::pair<ImodelCvlibRepository::CellList::const_iterator, ImodelCvlibRepository::CellList::const_iterator>
ImodelCvlibRepository::GetBrennicCells() const
{
    return {m_cells.cbegin(), m_cells.cend()};
}
