// The index of the units naming a package, kept by the file: each package
// name holds the files whose use clauses name it, told by the file as its
// clauses change, and each file the units given it. So a unit made, copied
// or given its file again costs the index a look at its file's short list,
// and no clause of any file is read again for it; the users of a package
// cost what they are, not what the design is.
//
// The index keeps files by their address, which it never reads through: a
// unit keeps only a weak hold of its file. A file handed to the index
// carries the slot of its record. A file's entries go when the file goes
// (it tells the index, once the index holds something of it). A unit's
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
    // The file, by its address, never read through.
    const IfileObjectEx* file = nullptr;
    // The units given the file, some of them maybe spent.
    Entries units;
    // The packages the file's clauses name now, in order, each once.
    NameIds names;
    // How many held at the last weeding.
    std::uint32_t kept = 0;
};

// The records, by slot, in blocks of a fixed size: a record made never
// moves the others, and a project read holds no second copy of them while
// the store grows. A file keeps the slot of its own (IfileObjectEx's
// package index mark), so a unit given its file finds the record without a
// probe of a table as large as the project.
class RecordStore {
public:
    FileRecord& operator[](std::uint32_t slot) { return m_blocks[slot >> kShift][slot & (kBlock - 1)]; }
    // A slot holding an empty record: one given back, or a new one.
    std::uint32_t Take()
    {
        ++m_live;
        if (!m_free.empty()) {
            const std::uint32_t slot = m_free.back();
            m_free.pop_back();
            return slot;
        }
        if ((m_size & (kBlock - 1)) == 0) m_blocks.push_back(std::make_unique<FileRecord[]>(kBlock));
        return m_size++;
    }
    // The record is emptied, keeping no heap block of its file's. The
    // blocks go with the last record.
    void GiveBack(std::uint32_t slot)
    {
        (*this)[slot] = FileRecord{};
        m_free.push_back(slot);
        if (--m_live == 0) *this = RecordStore{};
    }

private:
    static constexpr int kShift = 10;
    static constexpr std::uint32_t kBlock = std::uint32_t{1} << kShift;
    std::vector<std::unique_ptr<FileRecord[]>> m_blocks;
    std::uint32_t m_size = 0;
    std::uint32_t m_live = 0;
    // Slots given back, taken again first.
    std::vector<std::uint32_t> m_free;
};

// A set of files, each with the slot of its record.
using Files = IeventAddressTable<IfileObjectEx, std::uint32_t>;

// Files change their clauses on any thread (a value moved out of one on a
// worker, a copy going there); units are given files on the model's
// thread. Made once and never deleted: a file may outlive the statics of
// this file at the process's end.
struct PackageUsers {
    std::mutex lock;
    std::unordered_map<std::string, NameId> ids;
    // The files whose clauses name each package, by its id.
    std::vector<Files> byName;
    RecordStore records;

    // The file's record, if the index holds one.
    FileRecord* Find(const IfileObjectEx& file)
    {
        const std::uint32_t place = imodelPackageUsers::PlaceOf(file);
        return place == 0 ? nullptr : &records[place - 1];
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

// The file's record, made empty if the index held none.
FileRecord& RecordOf(PackageUsers& index, const IfileObjectEx& file)
{
    if (FileRecord* record = index.Find(file)) return *record;
    const std::uint32_t slot = index.records.Take();
    imodelPackageUsers::Mark(file, slot + 1);
    FileRecord& record = index.records[slot];
    record.file = &file;
    return record;
}

// Files the file under the packages `ids` (in order) and under no other.
void Refile(PackageUsers& index, const IfileObjectEx& file, NameIds ids)
{
    if (ids.empty() && index.Find(file) == nullptr) return;
    FileRecord& record = RecordOf(index, file);
    const std::uint32_t slot = imodelPackageUsers::PlaceOf(file) - 1;
    for (const NameId id : record.names)
        if (!std::binary_search(ids.begin(), ids.end(), id)) index.byName[id].Erase(&file);
    for (const NameId id : ids)
        if (!std::binary_search(record.names.begin(), record.names.end(), id)) *index.byName[id].FindOrAdd(&file).first = slot;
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
void Weed(FileRecord& record, const bool* alive, std::vector<boost::shared_ptr<IfileObjectEx>>& held)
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
        const bool holds = given.get() == record.file;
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
        packageUsers::Weed(record, standing.Ask(), held);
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
        if (const packageUsers::FileRecord* record = index.Find(from)) {
            packageUsers::Refile(index, to, record->names);
            return;
        }
    }
    ClausesChanged(to);
}

void imodelPackageUsers::Mark(const IfileObjectEx& file, std::uint32_t place) { file.m_packageIndexed = place; }

std::uint32_t imodelPackageUsers::PlaceOf(const IfileObjectEx& file) { return file.m_packageIndexed.Place(); }

bool imodelPackageUsers::IsMarked(const IfileObjectEx& file) { return file.m_packageIndexed; }

void imodelPackageUsers::FileGone(const IfileObjectEx& file)
{
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> hold(index.lock);
    const std::uint32_t place = PlaceOf(file);
    if (place == 0) return;
    for (const packageUsers::NameId id : index.records[place - 1].names) index.byName[id].Erase(&file);
    index.records.GiveBack(place - 1);
    Mark(file, 0);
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
    std::vector<packageUsers::FileRecord*> read;
    packageUsers::Standing standing;
    index.byName[id->second].ForEachValue([&](std::uint32_t slot) {
        packageUsers::FileRecord& record = index.records[slot];
        read.push_back(&record);
        standing.Add(record.units);
    });
    const bool* alive = standing.Ask();
    for (packageUsers::FileRecord* record : read) {
        const std::size_t count = record->units.size();
        packageUsers::Weed(*record, alive, held);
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
