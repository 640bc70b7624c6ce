// The index of the units naming a package: each unit is filed under the
// package names of its file's use clauses when it is given a file and again
// when that file's clauses change, so that the users of a package cost what
// they are, not what the design is.
#include "src/imodel/design/imodelPackageUsers.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelUnitsNamingPackage.h"
#include "src/imodel/design/ImodelModuleNotify.h"
#include "src/imodel/design/imodelLowered.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using NameId = std::uint32_t;
using NameIds = boost::container::small_vector<NameId, 3>;
using Units = std::vector<ImodelModule*>;

struct Filed {
    ImodelModule* unit = nullptr;
    // The file the unit was filed with: an address only, never read through
    // (the unit holds its file weakly; the file may be gone since).
    const IfileObjectEx* file = nullptr;
    // The package names of its clauses, each once, sorted.
    NameIds names;
};

// The lists by name and by file are only ever added to: a unit filed again
// or gone leaves its entries behind, and a list is read through `filed`,
// which says whether an entry still holds. (A unit that goes costs one
// erase, and most go together when a project closes.) The lists are made
// again from `filed` once the entries left behind outnumber the others.
// Units go on the reclaimer's thread too. Made once and never deleted: a
// unit may outlive the statics of this file at the process's end.
struct PackageUsers {
    std::mutex lock;
    std::unordered_map<const ImodelModule*, Filed> filed;
    std::unordered_map<std::string, NameId> ids;
    std::vector<Units> byName;
    std::unordered_map<const IfileObjectEx*, Units> byFile;
    std::size_t entries = 0;
    std::size_t spent = 0;
};

PackageUsers& TheIndex()
{
    static PackageUsers* const index = new PackageUsers;
    return *index;
}

// The package names of the file's clauses, lower case, each once.
std::vector<std::string> NamesOf(const IfileObjectEx* file)
{
    std::vector<std::string> names;
    if (file == nullptr) return names;
    const auto [first, last] = file->GetUsedPackages();
    for (auto clause = first; clause != last; ++clause)
        if (std::string name = imodelPackageUsers::NameOf(*clause); !name.empty()) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

NameIds IdsOf(PackageUsers& index, const std::vector<std::string>& names)
{
    NameIds ids;
    for (const std::string& name : names) {
        const auto [found, made] = index.ids.try_emplace(name, static_cast<NameId>(index.byName.size()));
        if (made) index.byName.emplace_back();
        ids.push_back(found->second);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Whether the entry of `unit` in a list holds.
bool Holds(const PackageUsers& index, const ImodelModule* unit, const IfileObjectEx* file)
{
    const auto found = index.filed.find(unit);
    return found != index.filed.end() && found->second.file == file;
}
bool Holds(const PackageUsers& index, const ImodelModule* unit, NameId name)
{
    const auto found = index.filed.find(unit);
    return found != index.filed.end() &&
           std::binary_search(found->second.names.begin(), found->second.names.end(), name);
}

// The units of a list whose entries hold, each once.
template <class Key>
Units Holding(const PackageUsers& index, const Units& listed, Key key)
{
    Units units;
    units.reserve(listed.size());
    for (ImodelModule* unit : listed)
        if (Holds(index, unit, key)) units.push_back(unit);
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

void MakeListsAgain(PackageUsers& index)
{
    for (Units& units : index.byName) units.clear();
    index.byFile.clear();
    index.entries = 0;
    for (const auto& entry : index.filed) {
        const Filed& filed = entry.second;
        index.byFile[filed.file].push_back(filed.unit);
        for (NameId name : filed.names) index.byName[name].push_back(filed.unit);
        index.entries += 1 + filed.names.size();
    }
    index.spent = 0;
}

void Unfile(PackageUsers& index, const ImodelModule* unit)
{
    const auto found = index.filed.find(unit);
    if (found == index.filed.end()) return;
    index.spent += 1 + found->second.names.size();
    index.filed.erase(found);
    if (index.spent > index.entries / 2 + 4096) MakeListsAgain(index);
}

void File(PackageUsers& index, ImodelModule* unit, const IfileObjectEx* file, NameIds names)
{
    index.byFile[file].push_back(unit);
    for (NameId name : names) index.byName[name].push_back(unit);
    index.entries += 1 + names.size();
    index.filed.emplace(unit, Filed{unit, file, std::move(names)});
}

}  // namespace

std::string imodelPackageUsers::NameOf(const std::string& clause)
{
    std::string library;
    std::string package;
    return ImodelUseClausePackage(clause, library, package) ? package : std::string();
}

void imodelPackageUsers::FileGiven(ImodelModule& unit)
{
    const boost::shared_ptr<IfileObjectEx> file = unit.GetModuleFile();
    if (!file && !unit.m_inPackageIndex) return;
    const std::vector<std::string> names = NamesOf(file.get());
    PackageUsers& index = TheIndex();
    const std::lock_guard<std::mutex> held(index.lock);
    NameIds ids = IdsOf(index, names);
    const auto found = index.filed.find(&unit);
    // Given the file it has (a scan gives a unit its file twice).
    if (found != index.filed.end() && found->second.file == file.get() && found->second.names == ids) return;
    Unfile(index, &unit);
    if (!file) return;
    unit.m_inPackageIndex = true;
    File(index, &unit, file.get(), std::move(ids));
}

void imodelPackageUsers::ClausesChanged(const IfileObjectEx& file)
{
    const std::vector<std::string> names = NamesOf(&file);
    PackageUsers& index = TheIndex();
    const std::lock_guard<std::mutex> held(index.lock);
    const auto listed = index.byFile.find(&file);
    if (listed == index.byFile.end()) return;
    const Units units = Holding(index, listed->second, &file);
    const NameIds ids = IdsOf(index, names);
    for (ImodelModule* unit : units) {
        Unfile(index, unit);
        // A unit filed with a file gone since, whose address this one took,
        // names nothing: its file is gone.
        if (unit->GetModuleFile().get() == &file) File(index, unit, &file, ids);
    }
}

void imodelPackageUsers::Gone(ImodelModule& unit)
{
    PackageUsers& index = TheIndex();
    const std::lock_guard<std::mutex> held(index.lock);
    Unfile(index, &unit);
}

std::vector<ImodelModule*> imodelPackageUsers::Find(const std::string& package)
{
    std::vector<ImodelModule*> users;
    ImodelDesignManager* design = ImodelAliveDesignManager();
    if (design == nullptr) return users;
    std::vector<const ImodelModule::UnitSet*> libraries;
    const auto [first, last] = design->GetLibraries();
    for (auto library = first; library != last; ++library)
        if (*library && (*library)->GetModules()) libraries.push_back((*library)->GetModules().get());
    // Whether the unit stands in one of the design's libraries.
    const auto inDesign = [&libraries](const ImodelModule& unit) {
        const ImodelModule::UnitSet* set = unit.GetUnitSet();
        return set != nullptr && std::find(libraries.begin(), libraries.end(), set) != libraries.end() &&
               set->contains(&unit);
    };
    PackageUsers& index = TheIndex();
    // Held while the units are looked at: none of them goes meanwhile.
    const std::lock_guard<std::mutex> held(index.lock);
    const auto id = index.ids.find(imodelLowered(package));
    if (id == index.ids.end()) return users;
    for (ImodelModule* unit : Holding(index, index.byName[id->second], id->second))
        if (unit->GetModuleFile() && inDesign(*unit)) users.push_back(unit);
    return users;
}

void ImodelModule::UseClausesChanged(const IfileObjectEx& file) { imodelPackageUsers::ClausesChanged(file); }

std::vector<ImodelModule*> ImodelUnitsNamingPackage(const std::string& name) { return imodelPackageUsers::Find(name); }
