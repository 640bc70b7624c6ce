#include "ievent/IeventAddressTable.h"
#include "ievent/IeventModuleRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Random additions, erases, lookups and emptyings over addresses of one
// array (close together, as units allocated in a row are), and over every
// address again once the table has emptied, with room made ahead now and
// then: the table answers as a plain map does.
TEST(AddressTable, AnswersAsAPlainMapThroughRandomChanges)
{
    std::vector<int> objects(600);
    std::mt19937 random(20261207);
    for (int round = 0; round < 3; ++round) {
        IeventAddressTable<int, int> table;
        std::map<const int*, int> plain;
        for (int step = 0; step < 20000; ++step) {
            const int* key = &objects[random() % (round == 0 ? 40 : objects.size())];
            // A prefetch without the lock finds a home cell exactly when
            // the table holds an array.
            const auto layout = table.GetLayout();
            const std::uintptr_t home = IeventAddressTable<int, int>::HomeCellIn(layout, key);
            ASSERT_EQ(home == 0, layout.Cells() == 0) << "step " << step;
            const int action = static_cast<int>(random() % 10);
            if (action < 5) {
                const auto [value, added] = table.FindOrAdd(key);
                ASSERT_EQ(added, !plain.contains(key)) << "step " << step;
                if (added) {
                    ASSERT_EQ(*value, 0);
                }
                *value = step;
                plain[key] = step;
            } else if (action < 8) {
                ASSERT_EQ(table.Erase(key), plain.erase(key) == 1) << "step " << step;
            } else if (action == 9 && random() % 40 == 0) {
                // Emptied as a table filled again and again is.
                table.ClearKeepingRoom();
                plain.clear();
            } else if (action == 9 && random() % 20 == 0) {
                // Room made ahead, for fewer keys than it holds or more.
                table.Reserve(table.Size() * (random() % 3) + random() % 300);
                ASSERT_EQ(table.Size(), plain.size());
            } else {
                const int* found = table.Find(key);
                const auto expected = plain.find(key);
                ASSERT_EQ(found != nullptr, expected != plain.end()) << "step " << step;
                if (found != nullptr) {
                    ASSERT_EQ(*found, expected->second);
                }
            }
        }
        for (const int& object : objects) {
            const int* found = table.Find(&object);
            const auto expected = plain.find(&object);
            ASSERT_EQ(found != nullptr, expected != plain.end());
            if (found != nullptr) {
                EXPECT_EQ(*found, expected->second);
            }
        }
        for (const auto& [key, value] : plain) EXPECT_TRUE(table.Erase(key));
        EXPECT_EQ(table.Find(&objects[0]), nullptr);
        EXPECT_FALSE(table.Erase(&objects[0]));
    }
}

using Table = IeventAddressTable<int, int>;

// A layout is one word: what goes in comes out, for every shift a table
// takes and any address a user array may have; an address that does not fit
// gives the empty layout, which finds no cell.
TEST(AddressTable, ALayoutKeepsTheArrayAndTheShiftItWasGiven)
{
    static_assert(sizeof(Table::Layout) == sizeof(std::uint64_t));
    static_assert(std::atomic<Table::Layout>::is_always_lock_free);
    const Table::Layout none;
    EXPECT_EQ(none.Cells(), 0u);
    EXPECT_EQ(Table::HomeCellIn(none, reinterpret_cast<const int*>(&none)), 0u);
    std::mt19937_64 random(20261212);
    int key = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::uintptr_t cells = (random() & ((std::uintptr_t{1} << (47 + round % 10)) - 1)) & ~std::uintptr_t{15};
        const int shift = 1 + static_cast<int>(random() % 64);
        const Table::Layout layout(cells, shift);
        ASSERT_EQ(layout.Cells(), cells) << round;
        ASSERT_EQ(layout.Shift(), shift) << round;
        if (cells == 0 || shift == 64) continue;
        // A cell of an array of 2^(64 - shift) cells (of two words each).
        const std::uintptr_t offset = Table::HomeCellIn(layout, &key) - cells;
        ASSERT_EQ(offset % 16, 0u) << round;
        ASSERT_EQ(offset / 16 >> (64 - shift), 0u) << round;
    }
    const Table::Layout beyond(std::uintptr_t{1} << 60, 50);
    EXPECT_EQ(beyond.Cells(), 0u);
    EXPECT_EQ(Table::HomeCellIn(beyond, &key), 0u);
}

// The module registry lays its table out anew as it grows, as room is made
// ahead and as it empties, and other threads read the layout without a lock
// (PrefetchCellOf): every cell they find for an address is the one a layout
// the registry had gives, never the array of one table with the shift of
// another. A reader that pairs them catches a change between two reads, a
// few times in ten thousand changes; the registry changes until the readers
// have seen that many (or for twenty seconds, on a machine too busy to run
// them beside it).
TEST(AddressTable, ALayoutPublishedWhileTheTableIsRemadeIsReadWhole)
{
    // The units' places; the registry keeps their addresses and never reads
    // them.
    std::vector<std::uint64_t> places(1024);
    const auto unit = [&places](std::size_t i) { return reinterpret_cast<ImodelModule*>(&places[i]); };
    // Where a lookup starts for a few addresses, registered or not, after
    // each change of the registry on this thread.
    constexpr std::size_t kProbes = 8;
    const auto probe = [&unit](std::size_t i) { return unit(i * 97 % 1024); };
    std::vector<std::set<std::uintptr_t>> laidOut(kProbes, std::set<std::uintptr_t>{0});
    std::uintptr_t lastNoted[kProbes] = {};
    const auto note = [&] {
        for (std::size_t i = 0; i < kProbes; ++i) {
            const std::uintptr_t cell = IeventModuleRegistry::CellToPrefetch(probe(i));
            if (cell != lastNoted[i]) laidOut[i].insert(lastNoted[i] = cell);
        }
    };
    note();

    // Each reader keeps every cell it finds that differs from the one
    // before it, up to a bound.
    constexpr std::size_t kChangesToSee = 1 << 17;
    constexpr std::size_t kKept = kChangesToSee;
    std::atomic<std::size_t> changesSeen = 0;
    std::atomic<bool> done = false;
    std::vector<std::vector<std::pair<std::size_t, std::uintptr_t>>> found(2);
    std::vector<std::thread> readers;
    for (auto& cells : found)
        readers.emplace_back([&done, &changesSeen, &probe, &cells] {
            cells.reserve(kKept);
            std::uintptr_t last[kProbes] = {};
            while (!done.load(std::memory_order_relaxed))
                for (std::size_t i = 0; i < kProbes; ++i) {
                    const std::uintptr_t cell = IeventModuleRegistry::CellToPrefetch(probe(i));
                    if (cell == last[i] || cells.size() == kKept) continue;
                    cells.emplace_back(i, cell);
                    last[i] = cell;
                    changesSeen.fetch_add(1, std::memory_order_relaxed);
                }
        });

    std::mt19937 random(20270114);
    IeventModuleRegistry::Serial serial = 1u << 20;
    std::vector<std::size_t> order;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; changesSeen.load() < kChangesToSee && std::chrono::steady_clock::now() < until; ++round) {
        // Units come, the table growing under them (many of them now and
        // then), and room is made ahead for more, twice as much each time.
        const std::size_t count = 1 + random() % (round % 16 == 0 ? places.size() : 4);
        for (std::size_t i = 0; i < count; ++i) {
            IeventModuleRegistry::Register(unit(i), ++serial);
            note();
        }
        for (std::size_t more = 32 << random() % 3; more <= 512; more *= 2) {
            IeventModuleRegistry::Reserve(more);
            note();
        }
        // They go, in any order; the table empties with the last of them.
        order.resize(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            IeventModuleRegistry::Destruction{unit(i)};
            note();
        }
    }
    done = true;
    for (std::thread& reader : readers) reader.join();

    for (const auto& cells : found)
        for (const auto& [i, cell] : cells)
            ASSERT_TRUE(laidOut[i].contains(cell)) << "a cell no layout of the registry gives, for address " << i;
    EXPECT_GT(changesSeen.load(), kProbes * 100) << "the readers saw the table laid out anew too seldom";
}

}  // namespace
