// What the tables with open addressing share: one array of cells, a power
// of two long, probed linearly from a key's home cell (Cell{} is a free
// cell), whose erase shifts the entries after the freed cell back so that
// no probe meets a free cell before its key.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

// Whether the entry at cell `next`, whose home cell is `home`, stays where
// it is when the cell `hole` before it on its run is freed: it does while
// its home lies cyclically in (hole, next]; otherwise it must move into the
// hole, or a probe from its home would stop at the hole before reaching it.
constexpr bool ImodelStaysPastHole(std::size_t hole, std::size_t home, std::size_t next)
{
    return hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
}

template <class Cell>
class ImodelProbedCells {
public:
    // Empties the table and gives its array back.
    void Clear()
    {
        std::vector<Cell>().swap(m_cells);
        m_used = 0;
        m_shift = 64;
    }
    // Empties the table but keeps its array when that is not much larger
    // than what it held, for a table filled and emptied again and again: it
    // is not made and grown afresh each time, and emptying costs what
    // filling did.
    void ClearKeepingRoom()
    {
        if (m_cells.size() > 4 * std::max<std::size_t>(m_used, 64)) return Clear();
        std::fill(m_cells.begin(), m_cells.end(), Cell{});
        m_used = 0;
    }

protected:
    // Puts an array of `size` free cells (a power of two) in place, with the
    // shift that takes a home in it from the high bits of a spread key, and
    // answers the array it replaces.
    std::vector<Cell> Renew(std::size_t size)
    {
        m_shift = 64 - std::countr_zero(size);
        return std::exchange(m_cells, std::vector<Cell>(size));
    }

    std::vector<Cell> m_cells;
    // The cells taken.
    std::size_t m_used = 0;
    // 64 while there is no array: no home is taken then.
    int m_shift = 64;
};
