// The file map's node pool: blocks of several sizes taken and given back in
// random order never overlap and keep what was written into them, and a
// node container on the pool holds what the same container on the plain
// allocator holds, through random insertions, erasures and emptying; under
// the address sanitizer, what the pool keeps is poisoned (a freed node's
// link word too), a freed node used is reported, and lost nodes are
// reported as a leak.
#include "src/ifile/ifileNodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_POOL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NODE_POOL_TEST_ASAN 1
#endif
#ifdef NODE_POOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Held {
    unsigned char* block;
    std::size_t size;
    unsigned char mark;
};

bool Intact(const Held& held)
{
    for (std::size_t i = 0; i < held.size; ++i)
        if (held.block[i] != static_cast<unsigned char>(held.mark + i)) return false;
    return true;
}

}  // namespace

TEST(NodePool, BlocksTakenAndGivenInAnyOrderKeepTheirBytes)
{
    std::mt19937 random(7);
    const std::size_t sizes[] = {8, 40, 152, 24};
    for (int round = 0; round < 10; ++round) {
        ifileNodePool pool;
        std::vector<Held> held;
        for (int step = 0; step < 3000; ++step) {
            // Phases of growth and of shrinking down to nothing.
            const bool grow = (step / 500) % 2 == 0;
            if (held.empty() || random() % 10 < (grow ? 7u : 3u)) {
                const std::size_t size = sizes[random() % 4];
                Held one{static_cast<unsigned char*>(pool.Take(size)), size, static_cast<unsigned char>(random())};
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(one.block) % alignof(std::max_align_t), 0u);
                for (std::size_t i = 0; i < size; ++i) one.block[i] = static_cast<unsigned char>(one.mark + i);
                held.push_back(one);
            } else {
                const std::size_t at = random() % held.size();
                ASSERT_TRUE(Intact(held[at])) << "step " << step;
                pool.Give(held[at].block, held[at].size);
                held[at] = held.back();
                held.pop_back();
            }
            ASSERT_EQ(pool.Live(), held.size());
            if (step % 97 == 0) {
                for (const Held& one : held) ASSERT_TRUE(Intact(one)) << "step " << step;
            }
        }
        for (const Held& one : held) {
            ASSERT_TRUE(Intact(one));
            pool.Give(one.block, one.size);
        }
        EXPECT_EQ(pool.Live(), 0u);
    }
}

TEST(NodePool, AMapOnThePoolHoldsWhatAPlainMapHolds)
{
    using Pooled = std::map<int, std::string, std::less<int>, ifilePoolAllocator<std::pair<const int, std::string>>>;
    std::mt19937 random(11);
    ifileNodePool pool;
    Pooled pooled{std::less<int>(), Pooled::allocator_type(&pool)};
    std::map<int, std::string> plain;
    for (int step = 0; step < 20000; ++step) {
        const int key = static_cast<int>(random() % 600);
        const unsigned what = random() % 100;
        if (what < 55) {
            // Long values: their own blocks come from the plain allocator.
            const std::string value(key % 40, static_cast<char>('a' + key % 26));
            pooled.emplace(key, value);
            plain.emplace(key, value);
        } else if (what < 99) {
            EXPECT_EQ(pooled.erase(key), plain.erase(key));
        } else {
            pooled.clear();
            plain.clear();
        }
        ASSERT_EQ(pool.Live(), plain.size());
        if (step % 500 == 0) {
            ASSERT_TRUE(std::equal(pooled.begin(), pooled.end(), plain.begin(), plain.end()));
        }
    }
    ASSERT_TRUE(std::equal(pooled.begin(), pooled.end(), plain.begin(), plain.end()));
}

#ifdef NODE_POOL_TEST_ASAN
namespace {

// Whether any byte of the block is still addressable.
bool AnyByteAddressable(const void* block, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (!__asan_address_is_poisoned(static_cast<const char*>(block) + i)) return true;
    return false;
}

}  // namespace

// What the pool keeps and has not handed out is poisoned to the last byte:
// a freed node, its link word included, and the untaken rest of a chunk;
// a node handed out again is whole again. Sizes that round up show their
// padding poisoned until handed out too.
TEST(NodePool, EveryByteThePoolKeepsIsPoisoned)
{
    for (const std::size_t size : {8u, 40u, 48u, 152u}) {
        SCOPED_TRACE(size);
        ifileNodePool pool;
        auto* kept = static_cast<unsigned char*>(pool.Take(size));
        auto* freed = static_cast<unsigned char*>(pool.Take(size));
        const std::size_t stride = static_cast<std::size_t>(freed - kept);
        ASSERT_GE(stride, size);
        EXPECT_EQ(__asan_region_is_poisoned(kept, size), nullptr);
        EXPECT_FALSE(AnyByteAddressable(freed + stride, stride)) << "the untaken rest of the chunk";
        pool.Give(freed, size);
        EXPECT_FALSE(AnyByteAddressable(freed, stride)) << "the freed node";
        auto* again = static_cast<unsigned char*>(pool.Take(size));
        ASSERT_EQ(again, freed);
        EXPECT_EQ(__asan_region_is_poisoned(again, stride), nullptr);
        std::memset(again, 0x5a, stride);
        pool.Give(again, size);
        pool.Give(kept, size);
        EXPECT_EQ(pool.Live(), 0u);
    }
}

// A node written after it went back, at its first word (where the pool
// keeps its free list) or anywhere else, is reported.
TEST(NodePoolDeathTest, ANodeUsedAfterItWentIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto writeAfterGiving = [](std::size_t at) {
        ifileNodePool pool;
        void* kept = pool.Take(40);
        auto* freed = static_cast<unsigned char*>(pool.Take(40));
        pool.Give(freed, 40);
        freed[at] = 1;
        pool.Give(kept, 40);
    };
    EXPECT_DEATH(writeAfterGiving(0), "AddressSanitizer: use-after-poison");
    EXPECT_DEATH(writeAfterGiving(20), "AddressSanitizer: use-after-poison");
}

// The pool's own pointers do not keep its chunks from the leak checker: a
// chunk whose nodes were all lost is reported at exit, and a pool whose
// nodes all went back leaves nothing. The nodes are lost on a thread of
// their own, whose stack is gone when the process ends; the pool is never
// destroyed, as a map that leaked would leave it.
void LoseNodesAndExit(int lost)
{
    static ifileNodePool* const pool = new ifileNodePool;
    std::thread([lost] {
        std::vector<void*> nodes;
        for (int i = 0; i < 3; ++i) nodes.push_back(pool->Take(48));
        for (void* node : nodes) std::memset(node, 0x5a, 48);
        for (int i = lost; i < 3; ++i) pool->Give(nodes[static_cast<std::size_t>(i)], 48);
        std::fill(nodes.begin(), nodes.end(), nullptr);
    }).join();
    std::exit(0);
}

bool ExitedWithAFailure(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

TEST(NodePoolDeathTest, LostNodesAreReportedAsALeak)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseNodesAndExit(2), ExitedWithAFailure, "LeakSanitizer: detected memory leaks");
    EXPECT_EXIT(LoseNodesAndExit(0), testing::ExitedWithCode(0), "");
}
#endif
