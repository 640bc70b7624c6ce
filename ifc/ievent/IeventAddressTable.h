// IeventAddressTable: a value per object, found by the object's address, in
// one array with open addressing (linear probing, backward-shift erase).
// Tables that hold every unit of a project fill and empty with no block per
// entry. A value pointer stays valid until the next addition or erase.
#pragma once

#include "imodel/names/ImodelProbedCells.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A cell of an IeventAddressTable.
template <class Key, class Value>
struct IeventAddressCell {
    const Key* key = nullptr;  // null: a free cell
    Value value{};
};

template <class Key, class Value>
class IeventAddressTable : private ImodelProbedCells<IeventAddressCell<Key, Value>> {
    using Cell = IeventAddressCell<Key, Value>;
    using Array = ImodelProbedCells<Cell>;
    using Array::m_cells;
    using Array::m_shift;
    using Array::m_used;

public:
    using Array::Clear;
    using Array::ClearKeepingRoom;

    Value* Find(const Key* key)
    {
        if (m_cells.empty() || key == nullptr) return nullptr;
        Cell& cell = m_cells[Probe(key)];
        return cell.key == key ? &cell.value : nullptr;
    }
    const Value* Find(const Key* key) const { return const_cast<IeventAddressTable*>(this)->Find(key); }
    // Prefetches the cell where a lookup of the key starts, so that a
    // lookup a little later finds it loaded.
    void Prefetch(const Key* key) const
    {
        if (!m_cells.empty()) __builtin_prefetch(&m_cells[Home(key)]);
    }

    // Where the table's array lies and how a key's home cell is found in
    // it, for a caller that prefetches a cell without the table's lock
    // (HomeCellIn). One word, so that it is published whole in one atomic
    // and never read half before, half after a change; the array may since
    // have been made again, and the address found is then only prefetched,
    // never read. The array's address takes the low bits (a user address
    // has 47 bits, 56 with five-level paging), the shift the top seven; an
    // array whose address does not fit gives the empty layout: no prefetch.
    class Layout {
    public:
        constexpr Layout() noexcept = default;
        constexpr Layout(std::uintptr_t cells, int shift) noexcept
            : m_word(cells < kFirstShiftBit && shift >= 0 && shift <= kNoShift
                         ? static_cast<std::uint64_t>(cells) | static_cast<std::uint64_t>(shift) << kShiftAt
                         : kEmpty)
        {
        }
        constexpr std::uintptr_t Cells() const noexcept
        {
            return static_cast<std::uintptr_t>(m_word & (kFirstShiftBit - 1));
        }
        constexpr int Shift() const noexcept { return static_cast<int>(m_word >> kShiftAt); }

    private:
        static constexpr int kShiftAt = 57;
        static constexpr int kNoShift = 64;
        static constexpr std::uint64_t kFirstShiftBit = std::uint64_t{1} << kShiftAt;
        static constexpr std::uint64_t kEmpty = std::uint64_t{kNoShift} << kShiftAt;
        std::uint64_t m_word = kEmpty;
    };
    Layout GetLayout() const { return Layout(reinterpret_cast<std::uintptr_t>(m_cells.data()), m_shift); }
    // 0 for an empty table or the empty layout.
    static std::uintptr_t HomeCellIn(const Layout& layout, const Key* key)
    {
        const std::uintptr_t cells = layout.Cells();
        const int shift = layout.Shift();
        if (cells == 0 || shift <= 0 || shift >= 64) return 0;
        return cells + HomeAt(key, shift) * sizeof(Cell);
    }

    // The key's value, and whether it was made for it (value-initialised).
    // The key is not null.
    std::pair<Value*, bool> FindOrAdd(const Key* key)
    {
        if (Value* found = Find(key)) return {found, false};
        if (!Fits(m_used + 1, m_cells.size())) Grow(m_cells.empty() ? kFirstSize : m_cells.size() * 2);
        Cell& cell = m_cells[Probe(key)];
        cell.key = key;
        cell.value = Value{};
        ++m_used;
        return {&cell.value, true};
    }

    // Whether the key had a value. The array goes with the last entry.
    bool Erase(const Key* key)
    {
        if (m_cells.empty() || key == nullptr) return false;
        std::size_t at = Probe(key);
        if (m_cells[at].key != key) return false;
        if (--m_used == 0) {
            Clear();
            return true;
        }
        const std::size_t mask = m_cells.size() - 1;
        m_cells[at] = Cell{};
        // The cells after the freed one that probed past it move up, so
        // every key stays reachable from its home without a free cell in
        // between.
        for (std::size_t next = (at + 1) & mask; m_cells[next].key != nullptr; next = (next + 1) & mask) {
            if (ImodelStaysPastHole(at, Home(m_cells[next].key), next)) continue;
            m_cells[at] = std::move(m_cells[next]);
            m_cells[next] = Cell{};
            at = next;
        }
        return true;
    }

    // Calls `use` with every value, in no particular order.
    template <class Use>
    void ForEachValue(Use use)
    {
        for (Cell& cell : m_cells)
            if (cell.key != nullptr) use(cell.value);
    }

    std::size_t Size() const { return m_used; }
    // Room for `count` keys in all, made at once: a table about to take a
    // hundred thousand units is not grown, and every key moved, step by step.
    void Reserve(std::size_t count)
    {
        if (count == 0) return;
        std::size_t size = std::max(kFirstSize, m_cells.size());
        while (!Fits(count, size)) size *= 2;
        if (size > m_cells.size()) Grow(size);
    }

private:
    static constexpr std::size_t kFirstSize = 64;
    // At most seven cells in ten are taken, so probes stay short.
    static bool Fits(std::size_t keys, std::size_t cells) { return keys * 10 <= cells * 7; }

    std::size_t Home(const Key* key) const { return HomeAt(key, m_shift); }
    static std::size_t HomeAt(const Key* key, int shift)
    {
        // Fibonacci hashing: the high bits of the product spread addresses
        // that differ in their low bits only.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 11400714819323198485ULL) >> shift);
    }
    // The cell of the key, or the free cell where it would go.
    std::size_t Probe(const Key* key) const
    {
        const std::size_t mask = m_cells.size() - 1;
        std::size_t at = Home(key);
        while (m_cells[at].key != nullptr && m_cells[at].key != key) at = (at + 1) & mask;
        return at;
    }
    void Grow(std::size_t size)
    {
        std::vector<Cell> old = this->Renew(size);
        for (Cell& cell : old)
            if (cell.key != nullptr) m_cells[Probe(cell.key)] = std::move(cell);
    }
};
