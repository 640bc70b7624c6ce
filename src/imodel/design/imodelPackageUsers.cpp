// The index of the units naming a package: a unit is filed under the
// package names of its file's use clauses when it is given a file, and
// again when that file's clauses change, so that the users of a package
// cost what they are, not what the design is.
//
// The index only ever adds entries: an entry is a unit under the serial it
// had when filed, and holds while the unit stands under that serial (the
// registry of live units says so, without a look at the unit) and its file
// names what the entry says. A unit that goes, or is given another file,
// leaves its entries behind; the lists drop those of units gone, and
// repeated ones, once most filings are spent. So a unit's going costs the
// index one count, and the index holds nothing of a unit but its entries
// and, in the unit, the file and the moment it was last filed.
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

#include <algorithm>
#include <atomic>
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
};
using Entries = std::vector<Entry>;

// Whether a clause of the file names the package `name` (lower case).
bool Names(const IfileObjectEx& file, const std::string& name)
{
    const auto [first, last] = file.GetUsedPackages();
    return std::any_of(first, last, [&name](const std::string& clause) {
        std::string library;
        std::string package;
        return ImodelUseClausePackage(clause, library, package) && package == name;
    });
}

// Whether each entry's unit stands under the entry's serial, asked of the
// registry at once.
std::vector<bool> Alive(const Entries& entries)
{
    std::vector<ImodelModule*> units;
    std::vector<Serial> serials;
    units.reserve(entries.size());
    serials.reserve(entries.size());
    for (const Entry& entry : entries) {
        units.push_back(entry.unit);
        serials.push_back(entry.serial);
    }
    std::unique_ptr<bool[]> alive(new bool[entries.size()]());
    IeventModuleRegistry::AreAlive(units, serials, std::span<bool>(alive.get(), entries.size()));
    return std::vector<bool>(alive.get(), alive.get() + entries.size());
}

// The entries that hold, each once: `holds` is asked of units that stand.
template <class Holds>
Entries Holding(const Entries& entries, Holds holds)
{
    const std::vector<bool> alive = Alive(entries);
    Entries kept;
    // Most lists are a file's one or two units: a look along them is cheaper
    // than a set.
    constexpr std::size_t kShort = 16;
    std::unordered_set<const ImodelModule*> seen;
    const auto firstTime = [&](const ImodelModule* unit) {
        if (entries.size() <= kShort)
            return std::none_of(kept.begin(), kept.end(), [unit](const Entry& entry) { return entry.unit == unit; });
        return seen.insert(unit).second;
    };
    for (std::size_t at = 0; at < entries.size(); ++at)
        if (alive[at] && holds(*entries[at].unit) && firstTime(entries[at].unit)) kept.push_back(entries[at]);
    return kept;
}

// The units given each file (an address, never read through: the file may
// be gone since): the first in a flat table, as most files define one
// unit, the others beside it.
class UnitsOfFiles {
public:
    void Add(const IfileObjectEx* file, const Entry& entry)
    {
        const auto [first, made] = m_first.FindOrAdd(file);
        // The unit of a file parsed again takes the place of the one gone.
        if (made || !IeventModuleRegistry::IsAlive(first->entry.unit, first->entry.serial)) {
            *first = {file, entry};
            return;
        }
        Beside(*first, entry);
    }
    bool Contains(const IfileObjectEx* file) const { return m_first.Find(file) != nullptr; }
    // Notes whether the units of the file were last filed under a package
    // (true when unknown), and answers whether they were before.
    bool Named(const IfileObjectEx* file, bool named)
    {
        First* first = m_first.Find(file);
        if (first == nullptr) return true;
        return std::exchange(first->named, named);
    }
    Entries Of(const IfileObjectEx* file) const
    {
        Entries entries;
        if (const First* first = m_first.Find(file)) entries.push_back(first->entry);
        const auto [from, to] = m_more.equal_range(file);
        for (auto at = from; at != to; ++at) entries.push_back(at->second);
        return entries;
    }
    std::size_t Size() const { return m_first.Size() + m_more.size(); }
    // Keeps the entries whose unit stands and for which keep(file, unit)
    // holds.
    template <class Keep>
    void KeepOnly(Keep keep)
    {
        std::vector<const IfileObjectEx*> files;
        Entries entries;
        m_first.ForEachValue([&](const First& first) {
            files.push_back(first.file);
            entries.push_back(first.entry);
        });
        for (const auto& [file, entry] : m_more) {
            files.push_back(file);
            entries.push_back(entry);
        }
        const std::vector<bool> alive = Alive(entries);
        m_first.Clear();
        m_more.clear();
        for (std::size_t at = 0; at < entries.size(); ++at) {
            if (!alive[at] || !keep(files[at], *entries[at].unit)) continue;
            const auto [first, made] = m_first.FindOrAdd(files[at]);
            if (made)
                *first = {files[at], entries[at]};
            else
                Beside(*first, entries[at]);
        }
    }

private:
    struct First {
        const IfileObjectEx* file = nullptr;
        Entry entry{};
        // Whether the units were filed under a package last: refiling them
        // leaves entries behind only then (a file just read named none yet).
        bool named = true;
    };
    void Beside(const First& first, const Entry& entry)
    {
        if (first.entry.unit != entry.unit || first.entry.serial != entry.serial) m_more.emplace(first.file, entry);
    }

    IeventAddressTable<IfileObjectEx, First> m_first;
    std::unordered_multimap<const IfileObjectEx*, Entry> m_more;
};

// Units are made on the model's thread; a file may change its clauses on
// another (a value moved out of it), which is only noted there. Made once
// and never deleted: a file may outlive the statics of this file at the
// process's end.
struct PackageUsers {
    std::mutex lock;
    std::unordered_map<std::string, NameId> ids;
    std::vector<std::string> names;
    // The units filed under each package name, by its id.
    std::vector<Entries> byName;
    UnitsOfFiles byFile;
    // The files whose clauses changed since the index was last asked.
    std::unordered_set<const IfileObjectEx*> changed;
    // The filings made since the lists were last weeded (with those kept
    // then), and how many of them units gone or filed again have spent.
    std::size_t filings = 0;
    std::atomic<std::size_t> spent{0};
    // Counts the clause changes of every file, and the files made with
    // clauses (at the address of one gone, maybe).
    std::atomic<std::uint64_t> clauseChanges{1};
};

PackageUsers& TheIndex()
{
    static PackageUsers* const index = new PackageUsers;
    return *index;
}

NameId IdOf(PackageUsers& index, const std::string& name)
{
    const auto [found, made] = index.ids.try_emplace(name, static_cast<NameId>(index.names.size()));
    if (made) {
        index.names.push_back(name);
        index.byName.emplace_back();
    }
    return found->second;
}

// Files the unit under the packages the file names; answers whether any.
bool FileUnder(PackageUsers& index, const Entry& entry, const IfileObjectEx& file)
{
    std::vector<NameId> ids;
    const auto [first, last] = file.GetUsedPackages();
    for (auto clause = first; clause != last; ++clause) {
        std::string library;
        std::string package;
        if (ImodelUseClausePackage(*clause, library, package)) ids.push_back(IdOf(index, package));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const NameId id : ids) index.byName[id].push_back(entry);
    return !ids.empty();
}

// The units given the changed file are filed under its clauses as they
// are now. On the model's thread.
void TakeChangesOf(PackageUsers& index, const IfileObjectEx* file)
{
    std::size_t units = 0;
    bool names = false;
    for (const Entry& entry : Holding(index.byFile.Of(file), [file](const ImodelModule& unit) {
             return unit.GetModuleFile().get() == file;
         })) {
        names = FileUnder(index, entry, *file);
        ++units;
    }
    if (names) index.filings += units;
    if (index.byFile.Named(file, names)) index.spent += units;
}

void TakeChanges(PackageUsers& index)
{
    for (const IfileObjectEx* file : index.changed) TakeChangesOf(index, file);
    index.changed.clear();
}

// The entries of units gone, and repeated ones, go once most filings are
// spent. (An entry of a unit whose file names the package no longer stays:
// the question weeds it out.) On the model's thread. `forget` is told of a
// unit that stands but is given another file than its entry's now.
template <class Forget>
void DropSpent(PackageUsers& index, Forget forget)
{
    if (index.spent.load() * 2 <= index.filings + 256) return;
    TakeChanges(index);
    for (Entries& entries : index.byName) entries = Holding(entries, [](const ImodelModule&) { return true; });
    index.byFile.KeepOnly([&forget](const IfileObjectEx* file, ImodelModule& unit) {
        if (unit.GetModuleFile().get() == file) return true;
        forget(unit, file);
        return false;
    });
    index.filings = index.byFile.Size();
    index.spent = 0;
}

}  // namespace packageUsers
}  // namespace

void imodelPackageUsers::FileGiven(ImodelModule& unit)
{
    const boost::shared_ptr<IfileObjectEx> file = unit.GetModuleFile();
    if (!file) return;
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    // The file it was filed with, no clause of any file changed since (a
    // file at that address made since with clauses counts as a change).
    const std::uint64_t now = index.clauseChanges.load();
    if (unit.m_packageFile == file.get() && unit.m_packageFiledAt == now) return;
    const bool filedBefore = unit.m_packageFile != nullptr;
    unit.m_packageFile = file.get();
    unit.m_packageFiledAt = now;
    const std::lock_guard<std::mutex> held(index.lock);
    // Before the unit is filed: a unit being made does not stand in the
    // registry yet. A unit whose entry goes is filed anew when given a file
    // at that address again.
    packageUsers::DropSpent(index, [](ImodelModule& other, const IfileObjectEx* file) {
        if (other.m_packageFile == file) other.m_packageFile = nullptr;
    });
    const packageUsers::Entry entry{&unit, unit.GetUnitSerial()};
    index.byFile.Add(file.get(), entry);
    ++index.filings;
    if (filedBefore) ++index.spent;
    const bool names = packageUsers::FileUnder(index, entry, *file);
    index.byFile.Named(file.get(), names);
}

void imodelPackageUsers::ClausesRead(const IfileObjectEx& file)
{
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> held(index.lock);
    if (index.changed.erase(&file) != 0) packageUsers::TakeChangesOf(index, &file);
}

void imodelPackageUsers::ClausesMade() { ++packageUsers::TheIndex().clauseChanges; }

void imodelPackageUsers::FiledUnitGone() { ++packageUsers::TheIndex().spent; }

void imodelPackageUsers::ClausesChanged(const IfileObjectEx& file)
{
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    ++index.clauseChanges;
    const std::lock_guard<std::mutex> held(index.lock);
    if (index.byFile.Contains(&file)) index.changed.insert(&file);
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
    packageUsers::PackageUsers& index = packageUsers::TheIndex();
    const std::lock_guard<std::mutex> held(index.lock);
    packageUsers::TakeChanges(index);
    const auto id = index.ids.find(name);
    if (id == index.ids.end()) return users;
    for (const packageUsers::Entry& entry :
         packageUsers::Holding(index.byName[id->second], [&](const ImodelModule& unit) {
             const boost::shared_ptr<IfileObjectEx> file = unit.GetModuleFile();
             const ImodelModule::UnitSet* set = unit.GetUnitSet();
             return file && packageUsers::Names(*file, name) && set != nullptr &&
                    std::find(libraries.begin(), libraries.end(), set) != libraries.end() && set->contains(&unit);
         }))
        users.push_back(entry.unit);
    return users;
}

void ImodelModule::UseClausesChanged(const IfileObjectEx& file) { imodelPackageUsers::ClausesChanged(file); }

void ImodelModule::UseClausesMade() { imodelPackageUsers::ClausesMade(); }

void ImodelUseClausesRead(const IfileObjectEx& file) { imodelPackageUsers::ClausesRead(file); }

std::vector<ImodelModule*> ImodelUnitsNamingPackage(const std::string& name) { return imodelPackageUsers::Find(name); }
