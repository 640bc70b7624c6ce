#include "src/imodel/design/imodelCompileOrder.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelRemoveModules.h"
#include "src/imodel/design/ImodelModuleNotify.h"

#include <zorpa/ZorpaFind.h>
#include <zorpa/ZorpaString.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>

namespace imodelCompileOrder {

namespace {

using Index = std::uint32_t;

std::string Lower(std::string text)
{
    ZorpaMakeLower(text);
    return text;
}

// The key of a package: its library and its name, lower-cased.
std::string PackageKey(const std::string& library, const std::string& package) { return library + '.' + package; }

// The place in the list of each file, or of each unit a file of the list
// defines: open addressing over their addresses, no allocation per entry.
template <class T>
class Places {
public:
    explicit Places(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        m_slots.assign(size, {nullptr, 0});
    }
    void Put(const T* file, Index place)
    {
        std::size_t slot = SlotOf(file);
        while (m_slots[slot].first != nullptr && m_slots[slot].first != file) slot = (slot + 1) & (m_slots.size() - 1);
        if (m_slots[slot].first == nullptr) m_slots[slot] = {file, place};
    }
    std::optional<Index> Find(const T* file) const
    {
        for (std::size_t slot = SlotOf(file); m_slots[slot].first != nullptr; slot = (slot + 1) & (m_slots.size() - 1))
            if (m_slots[slot].first == file) return m_slots[slot].second;
        return std::nullopt;
    }

private:
    std::size_t SlotOf(const T* file) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(file));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (m_slots.size() - 1);
    }

    std::vector<std::pair<const T*, Index>> m_slots;
};

// The files of the list and, for each, the files it needs before it (its
// providers), as one array of edges per file.
class Needs {
public:
    Needs(const Entries& files, std::size_t from, const Definers* definers)
        : m_count(files.size() - from), m_first(m_count + 1, 0)
    {
        Places<IfileObjectEx> place(m_count);
        std::unordered_map<std::string, Index> packages;
        for (Index at = 0; at < m_count; ++at) {
            const IfileObjectEx* file = files[from + at].get();
            if (file == nullptr) continue;
            place.Put(file, at);
            const auto [first, last] = file->GetDefinedPackages();
            if (first == last) continue;
            const std::string library = Lower(file->GetLibraryName());
            for (auto name = first; name != last; ++name) packages.emplace(PackageKey(library, Lower(*name)), at);
        }
        // A unit each file is known to define.
        std::vector<const ImodelModule*> definer(m_count, nullptr);
        if (definers != nullptr) {
            for (const auto& [file, unit] : *definers)
                if (const std::optional<Index> at = place.Find(file); at && definer[*at] == nullptr)
                    definer[*at] = unit;
        }

        // The units of each file, and the file of each of them.
        std::vector<ImodelModule*> units;
        std::vector<std::size_t> firstUnit(m_count + 1, 0);
        for (Index at = 0; at < m_count; ++at) {
            if (files[from + at]) UnitsOf(files[from + at], definer[at], units);
            firstUnit[at + 1] = units.size();
        }
        Places<ImodelModule> home(units.size());
        for (Index at = 0; at < m_count; ++at)
            for (std::size_t unit = firstUnit[at]; unit < firstUnit[at + 1]; ++unit) home.Put(units[unit], at);

        std::vector<std::pair<Index, Index>> edges;  // (user, provider)
        for (Index at = 0; at < m_count; ++at) {
            const boost::shared_ptr<IfileObjectEx>& file = files[from + at];
            if (!file) continue;
            const auto need = [&](std::optional<Index> provider) {
                if (!provider || *provider == at) return;
                edges.emplace_back(at, *provider);
                if (*provider > at) m_inOrder = false;
            };
            // The units its units instantiate; a package's sub-blocks are the
            // components it declares, which need nothing compiled.
            for (std::size_t index = firstUnit[at]; index < firstUnit[at + 1]; ++index) {
                const ImodelModule* unit = units[index];
                if (unit->IsPackage() || unit->GetSubBlocks() == nullptr) continue;
                for (const ImodelModule* sub : *unit->GetSubBlocks()) {
                    if (sub == nullptr) continue;
                    std::optional<Index> provider = home.Find(sub);
                    // A unit filed apart from the other units of its file.
                    if (!provider)
                        if (const boost::shared_ptr<IfileObjectEx> defining = sub->GetModuleFile())
                            provider = place.Find(defining.get());
                    need(provider);
                }
            }
            // The packages its use clauses name ("work" is the file's own library).
            const auto [first, last] = file->GetUsedPackages();
            if (first == last || packages.empty()) continue;
            const std::string own = Lower(file->GetLibraryName());
            for (auto text = first; text != last; ++text) {
                ZorpaUseClause clause;
                if (!ZorpaSplitUseClause(*text, clause)) continue;
                const std::string& library = clause.library == "work" ? own : clause.library;
                const auto found =
                    packages.find(PackageKey(library, clause.package.empty() ? clause.item : clause.package));
                if (found != packages.end()) need(found->second);
            }
        }
        if (m_inOrder) return;
        for (const auto& edge : edges) ++m_first[edge.first + 1];
        for (std::size_t at = 0; at < m_count; ++at) m_first[at + 1] += m_first[at];
        m_providers.resize(edges.size());
        std::vector<std::size_t> next(m_first.begin(), m_first.end() - 1);
        for (const auto& [user, provider] : edges) m_providers[next[user]++] = provider;
    }

    std::size_t Count() const { return m_count; }
    // Whether every file already stands after its providers (then the
    // providers are not kept).
    bool InOrder() const { return m_inOrder; }
    std::pair<const Index*, const Index*> ProvidersOf(Index file) const
    {
        return {m_providers.data() + m_first[file], m_providers.data() + m_first[file + 1]};
    }

private:
    // The units the file defines; through a unit it is known to define (may
    // be null), the file's key is not worked out again.
    // Appends them to `units`; the units of one key name one file.
    void UnitsOf(const boost::shared_ptr<IfileObjectEx>& file, const ImodelModule* unit,
                 std::vector<ImodelModule*>& units)
    {
        const ImodelModule::UnitSet* set = unit != nullptr ? UnitSetOf(*unit) : nullptr;
        if (set == nullptr || unit->GetFileIndexKey().empty()) {
            const std::vector<ImodelModule*> found = ImodelUnitsOfFile(file);
            units.insert(units.end(), found.begin(), found.end());
            return;
        }
        set->AppendUnitsOfFileKey(unit->GetFileIndexKey(), units);
    }
    // The units of the unit's library; the few libraries looked up once.
    const ImodelModule::UnitSet* UnitSetOf(const ImodelModule& unit)
    {
        const std::string& library = unit.GetComponentID().library;
        for (const auto& [name, set] : m_libraries)
            if (name == library) return set;
        ImodelDesignManager* design = ImodelAliveDesignManager();
        const auto found = design != nullptr ? design->FindLibraryByName(library) : nullptr;
        m_libraries.emplace_back(library, found ? found->GetModules().get() : nullptr);
        return m_libraries.back().second;
    }

    std::size_t m_count;
    std::vector<std::size_t> m_first;
    std::vector<Index> m_providers;
    bool m_inOrder = true;
    std::vector<std::pair<std::string, const ImodelModule::UnitSet*>> m_libraries;
};

// The strongly connected components of the needs (Tarjan's, with a stack of
// its own): each file's component, and the number of components.
std::pair<std::vector<Index>, Index> Components(const Needs& needs)
{
    const std::size_t count = needs.Count();
    constexpr Index kUnseen = ~Index(0);
    std::vector<Index> order(count, kUnseen);
    std::vector<Index> low(count, 0);
    std::vector<Index> component(count, kUnseen);
    std::vector<bool> onStack(count, false);
    std::vector<Index> stack;
    std::vector<std::pair<Index, const Index*>> calls;
    Index seen = 0;
    Index components = 0;
    for (Index root = 0; root < count; ++root) {
        if (order[root] != kUnseen) continue;
        const auto discover = [&](Index file) {
            order[file] = low[file] = seen++;
            stack.push_back(file);
            onStack[file] = true;
            calls.emplace_back(file, needs.ProvidersOf(file).first);
        };
        discover(root);
        while (!calls.empty()) {
            auto& [file, at] = calls.back();
            if (at != needs.ProvidersOf(file).second) {
                const Index provider = *at++;
                if (order[provider] == kUnseen)
                    discover(provider);
                else if (onStack[provider])
                    low[file] = std::min(low[file], order[provider]);
                continue;
            }
            const Index done = file;
            calls.pop_back();
            if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            if (low[done] != order[done]) continue;
            Index member = kUnseen;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[member] = false;
                component[member] = components;
            } while (member != done);
            ++components;
        }
    }
    return {std::move(component), components};
}

}  // namespace

std::vector<Entries> Order(Entries& files, std::size_t from, const Definers* definers)
{
    if (from >= files.size() || files.size() - from < 2) return {};
    const Needs needs(files, from, definers);
    if (needs.InOrder()) return {};
    const auto [component, components] = Components(needs);
    const std::size_t count = needs.Count();

    // Each component's files in list order, and what it waits for.
    std::vector<std::vector<Index>> members(components);
    std::vector<std::vector<Index>> users(components);
    std::vector<std::size_t> waiting(components, 0);
    for (Index file = 0; file < count; ++file) {
        members[component[file]].push_back(file);
        for (auto [at, end] = needs.ProvidersOf(file); at != end; ++at) {
            if (component[*at] == component[file]) continue;
            users[component[*at]].push_back(component[file]);
            ++waiting[component[file]];
        }
    }
    // The component whose first file stood first goes first among those
    // whose providers are all placed.
    using Ready = std::pair<Index, Index>;  // (first file, component)
    std::priority_queue<Ready, std::vector<Ready>, std::greater<>> ready;
    for (Index c = 0; c < components; ++c)
        if (waiting[c] == 0) ready.emplace(members[c].front(), c);
    Entries ordered;
    ordered.reserve(count);
    std::vector<Entries> circles;
    while (!ready.empty()) {
        const Index c = ready.top().second;
        ready.pop();
        for (Index file : members[c]) ordered.push_back(files[from + file]);
        if (members[c].size() > 1)
            circles.emplace_back(ordered.end() - static_cast<std::ptrdiff_t>(members[c].size()), ordered.end());
        for (Index user : users[c])
            if (--waiting[user] == 0) ready.emplace(members[user].front(), user);
    }
    std::move(ordered.begin(), ordered.end(), files.begin() + static_cast<std::ptrdiff_t>(from));
    return circles;
}

}  // namespace imodelCompileOrder
