#include "ievent/IeventAddressTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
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

// The layout is published as the table is remade (grown through several
// sizes, emptied, its array freed) and read on another thread without a
// lock, as the prefetch of the module registry reads it: every layout read
// is one that was published, never the array of one with the shift of
// another.
TEST(AddressTable, ALayoutPublishedWhileTheTableIsRemadeIsReadWhole)
{
    std::atomic<Table::Layout> published{};
    std::atomic<bool> done = false;
    std::vector<std::pair<std::uintptr_t, int>> seen;
    std::thread reader([&] {
        seen.reserve(1 << 16);
        while (!done.load()) {
            const Table::Layout layout = published.load(std::memory_order_relaxed);
            if (seen.size() < seen.capacity()) seen.emplace_back(layout.Cells(), layout.Shift());
        }
    });
    std::set<std::pair<std::uintptr_t, int>> made = {{0, 64}};
    std::vector<int> objects(5000);
    for (int round = 0; round < 40; ++round) {
        Table table;
        const std::size_t count = 100 * (1 + round % 5) * (1 + round % 7);
        for (std::size_t i = 0; i < std::min(count, objects.size()); ++i) {
            table.FindOrAdd(&objects[i]);
            const Table::Layout layout = table.GetLayout();
            made.emplace(layout.Cells(), layout.Shift());
            published.store(layout, std::memory_order_relaxed);
        }
        table.Clear();
        published.store(table.GetLayout(), std::memory_order_relaxed);
    }
    done = true;
    reader.join();
    ASSERT_FALSE(seen.empty());
    for (const auto& layout : seen) ASSERT_TRUE(made.contains(layout)) << layout.first << " " << layout.second;
}

}  // namespace
