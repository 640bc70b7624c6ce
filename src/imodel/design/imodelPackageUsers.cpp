// The index of the units naming a package, kept by the file: each package
// name holds the files whose use clauses name it, told by the file as its
// clauses change, and each file the units given it. So a unit made, copied
// or given its file again costs the index a look at its file's short list,
// and no clause of any file is read again for it; the users of a package
// cost what they are, not what the design is.
//
// Files are known by their address, which is never read through: a unit
// keeps only a weak hold of its file. A file's entries go when the file
// goes (it tells the index, once the index holds something of it). A unit's
// entry is checked when read: the unit still stands under the serial it had
// when filed (the registry of live units says so, without a look at the
// unit), and it is still given that file. A file's list of units is weeded
// of the spent entries as it grows past twice what it held at its last
// weeding, and whenever a question reads it: no pass over the whole index
// ever lands in a command that did not fill it.
#include "src/imodel/design/imodelPackageUsers.h"

#include "ievent/IeventAddressTable.h"
#include "ievent/IeventModuleRegistry.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelUnitsNamingPackage.h"
#include "src/imodel/design/ImodelModuleNotify.h"
#include "src/imodel/design/imodelLowered.h"

#include <boost/container/small_vector.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Named within: the library compiles in units of several sources.
namespace {
namespace packageUsers {

using Serial = IeventModuleRegistry::Serial;
using NameId = std::uint32_t;

struct Entry {
    ImodelModule* unit;
    Serial serial;
    bool operator==(const Entry&) const = default;
};
// Held in place: most files have a unit or two and name a package or two,
// and a block of the heap for each would scatter the project's own.
using Entries = boost::container::small_vector<Entry, 2>;
using NameIds = boost::container::small_vector<NameId, 2>;

// What the index holds of a file.
struct FileRecord {
    // The units given the file, some of them maybe spent.
    Entries units;
    // The packages the file's clauses name now, in order, each once.
    NameIds names;
    // How many held at the last weeding.
    std::uint32_t kept = 0;
};

// A set of files, iterated by the files themselves.
using Files = IeventAddressTable<IfileObjectEx, const IfileObjectEx*>;

// Files change their clauses on any thread (a value moved out of one on a
// worker, a copy going there); units are given files on the model's
// thread. Made once and never deleted: a file may outlive the statics of
// this file at the process's end.
struct PackageUsers {
    std::mutex lock;
    std::unordered_map<std::string, NameId> ids;
    // The files whose clauses name each package, by its id.
    std::vector<Files> byName;
    // Each file's record, by the file: a slot of `records`. A project of a
    // hundred thousand files probes a table of small cells, and the records
    // lie side by side in the order the files came.
    IeventAddressTable<IfileObjectEx, std::uint32_t> files;
    std::vector<FileRecord> records;
    // Slots of records whose file went, taken again first.
    std::vector<std::uint32_t> freeSlots;

    FileRecord* Find(const IfileObjectEx* file)
    {
        const std::uint32_t* slot = files.Find(file);
        return slot == nullptr ? nullptr : &records[*slot];
    }
};

PackageUsers& TheIndex()
{
    static PackageUsers* const index = new PackageUsers;
    return *index;
}

// The packages the file's clauses name (lower case), read without the lock.
std::vector<std::string> PackagesOf(const IfileObjectEx& file)
{
    std::vector<std::string> packages;
    const auto [first, last] = file.GetUsedPackages();
    for (auto clause = first; clause != last; ++clause) {
        std::string library;
        std::string package;
        if (ImodelUseClausePackage(*clause, library, package)) packages.push_back(std::move(package));
    }
    return packages;
}

NameIds IdsOf(PackageUsers& index, const std::vector<std::string>& packages)
{
    NameIds ids;
    ids.reserve(packages.size());
    for (const std::string& package : packages) {
        const auto [found, made] = index.ids.try_emplace(package, static_cast<NameId>(index.byName.size()));
        if (made) index.byName.emplace_back();
        ids.push_back(found->second);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The file's record, made empty if the index held none. A record made may
// move the others.
FileRecord& RecordOf(PackageUsers& index, const IfileObjectEx& file)
{
    const auto [slot, made] = index.files.FindOrAdd(&file);
    if (!made) return index.records[*slot];
    imodelPackageUsers::Mark(file);
    if (index.freeSlots.empty()) {
        *slot = static_cast<std::uint32_t>(index.records.size());
        index.records.emplace_back();
    } else {
        *slot = index.freeSlots.back();
        index.freeSlots.pop_back();
    }
    return index.records[*slot];
}

// Files the file under the packages `ids` (in order) and under no other.
void Refile(PackageUsers& index, const IfileObjectEx& file, NameIds ids)
{
    if (ids.empty() && index.Find(&file) == nullptr) return;
    FileRecord& record = RecordOf(index, file);
    for (const NameId id : record.names)
        if (!std::binary_search(ids.begin(), ids.end(), id)) index.byName[id].Erase(&file);
    for (const NameId id : ids)
        if (!std::binary_search(record.names.begin(), record.names.end(), id)) *index.byName[id].FindOrAdd(&file).first = &file;
    record.names = std::move(ids);
}

// Whether the units of entries stand under their serials, asked of the
// registry at once for every list a question reads.
class Standing {
public:
    void Add(const Entries& entries)
    {
        for (const Entry& entry : entries) {
            m_units.push_back(entry.unit);
            m_serials.push_back(entry.serial);
        }
    }
    // For each entry added, in order.
    const bool* Ask()
    {
        m_alive.reset(new bool[m_units.size()]());
        IeventModuleRegistry::AreAlive(m_units, m_serials, std::span<bool>(m_alive.get(), m_units.size()));
        return m_alive.get();
    }

private:
    std::vector<ImodelModule*> m_units;
    std::vector<Serial> m_serials;
    std::unique_ptr<bool[]> m_alive;
};

// Keeps the file's entries whose unit stands (`alive`, one for each entry)
// and is given the file, each once. The files the units are given now are
// handed to `held`, to be let go once the lock is: the last hold of a file
// going under the lock would have it tell the index while the index is held.
void Weed(FileRecord& record, const IfileObjectEx* file, const bool* alive,
          std::vector<boost::shared_ptr<IfileObjectEx>>& held)
{
    const std::size_t count = record.units.size();
    // Most lists are a file's one or two units: a look along the ones kept
    // is cheaper than a set.
    constexpr std::size_t kShort = 16;
    std::unordered_set<const ImodelModule*> seen;
    const auto kept = record.units.begin();
    std::size_t keep = 0;
    for (std::size_t at = 0; at < count; ++at) {
        if (!alive[at]) continue;
        const Entry entry = record.units[at];
        boost::shared_ptr<IfileObjectEx> given = entry.unit->GetModuleFile();
        const bool holds = given.get() == file;
        if (given) held.push_back(std::move(given));
        if (!holds) continue;
        const auto end = kept + static_cast<std::ptrdiff_t>(keep);
        if (count <= kShort ? std::find(kept, end, entry) == end : seen.insert(entry.unit).second)
            record.units[keep++] = entry;
    }
    record.units.resize(keep);
    record.kept = static_cast<std::uint32_t>(keep);
}

}  // namespace packageUsers
}  // namespace

void imodelPackageUsers::FileGiven(ImodelModule& unit)
{
    const boost::shared_ptr<IfileObjectEx> file = unit.GetModuleFile();
    if (!file) return;
    std::vector<boost::shared_ptr<IfileObjectEx>> held;
    const packageUsers::Entry entry{&unit, unit.GetUnitSerial()};
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> hold(index.lock);
    packageUsers::FileRecord& record = packageUsers::RecordOf(index, *file);
    // A unit given its file again most often was the last one filed there
    // (a scan points a unit at its file as it makes it and once it stands
    // in its library); one filed twice is weeded as one.
    constexpr std::size_t kRecent = 4;
    const auto recent = record.units.end() - static_cast<std::ptrdiff_t>(std::min(kRecent, record.units.size()));
    if (std::find(recent, record.units.end(), entry) != record.units.end()) return;
    // Before the unit is filed: a unit being made does not stand in the
    // registry yet.
    if (record.units.size() >= 2 * record.kept + kRecent) {
        packageUsers::Standing standing;
        standing.Add(record.units);
        packageUsers::Weed(record, file.get(), standing.Ask(), held);
    }
    record.units.push_back(entry);
}

void imodelPackageUsers::ClausesChanged(const IfileObjectEx& file)
{
    const auto [first, last] = file.GetUsedPackages();
    if (first == last && !IsMarked(file)) return;
    const std::vector<std::string> packages = packageUsers::PackagesOf(file);
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> hold(index.lock);
    packageUsers::Refile(index, file, packageUsers::IdsOf(index, packages));
}

void imodelPackageUsers::ClausesCopied(const IfileObjectEx& to, const IfileObjectEx& from)
{
    const auto [first, last] = to.GetUsedPackages();
    if (first == last && !IsMarked(to)) return;
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    {
        const std::lock_guard<std::mutex> hold(index.lock);
        // The names of `from` as the index holds them: no clause read again.
        if (const packageUsers::FileRecord* record = index.Find(&from)) {
            packageUsers::Refile(index, to, record->names);
            return;
        }
    }
    ClausesChanged(to);
}

void imodelPackageUsers::Mark(const IfileObjectEx& file) { file.m_packageIndexed = true; }

bool imodelPackageUsers::IsMarked(const IfileObjectEx& file) { return file.m_packageIndexed; }

void imodelPackageUsers::FileGone(const IfileObjectEx& file)
{
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> hold(index.lock);
    const std::uint32_t* slot = index.files.Find(&file);
    if (slot == nullptr) return;
    packageUsers::FileRecord& record = index.records[*slot];
    for (const packageUsers::NameId id : record.names) index.byName[id].Erase(&file);
    // The slot keeps no heap block of the file's for the next one.
    record = packageUsers::FileRecord{};
    index.freeSlots.push_back(*slot);
    index.files.Erase(&file);
    // The records go with the last file, as the table's cells do.
    if (index.files.Size() == 0) {
        std::vector<packageUsers::FileRecord>().swap(index.records);
        std::vector<std::uint32_t>().swap(index.freeSlots);
    }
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
    const std::string name = imodelLowered(package);
    std::vector<boost::shared_ptr<IfileObjectEx>> held;
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> hold(index.lock);
    const auto id = index.ids.find(name);
    if (id == index.ids.end()) return users;
    // Each file's units are weeded as they are read: the question pays for
    // what it reads, and the lists it reads hold what they answer.
    std::vector<std::pair<packageUsers::FileRecord*, const IfileObjectEx*>> read;
    packageUsers::Standing standing;
    index.byName[id->second].ForEachValue([&](const IfileObjectEx* file) {
        if (packageUsers::FileRecord* record = index.Find(file)) {
            read.emplace_back(record, file);
            standing.Add(record->units);
        }
    });
    const bool* alive = standing.Ask();
    for (const auto& [record, file] : read) {
        const std::size_t count = record->units.size();
        packageUsers::Weed(*record, file, alive, held);
        alive += count;
        for (const packageUsers::Entry& entry : record->units) {
            const ImodelModule::UnitSet* set = entry.unit->GetUnitSet();
            if (set != nullptr && std::find(libraries.begin(), libraries.end(), set) != libraries.end() &&
                set->contains(entry.unit))
                users.push_back(entry.unit);
        }
    }
    return users;
}

void ImodelModule::UseClausesChanged(const IfileObjectEx& file) { imodelPackageUsers::ClausesChanged(file); }

void ImodelModule::UseClausesCopied(const IfileObjectEx& to, const IfileObjectEx& from)
{
    imodelPackageUsers::ClausesCopied(to, from);
}

void ImodelModule::FileLeavesPackageIndex(const IfileObjectEx& file) { imodelPackageUsers::FileGone(file); }

std::vector<ImodelModule*> ImodelUnitsNamingPackage(const std::string& name) { return imodelPackageUsers::Find(name); }
