// The machine as the system layer tells it: the processors a thread may run
// on, narrowed as `taskset` narrows them; aligned blocks of every boundary,
// usable to their last byte and given back; and the names that tell a
// machine, and the processes it sees, from every other.
#include "foundation/Sys.h"
#include "foundation/SysTemporaries.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

TEST(SysMachine, UsableProcessorsFollowTheAffinity)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(SysUsableProcessors(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    // A thread held to one processor, and then to two where there are two,
    // has as many.
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    for (std::size_t keep = 1; keep <= std::min<std::size_t>(2, cpus.size()); ++keep) {
        unsigned seen = 0;
        std::thread narrowed([&] {
            cpu_set_t fewer;
            CPU_ZERO(&fewer);
            for (std::size_t i = 0; i < keep; ++i) CPU_SET(cpus[i], &fewer);
            if (::sched_setaffinity(0, sizeof fewer, &fewer) == 0) seen = SysUsableProcessors();
        });
        narrowed.join();
        EXPECT_EQ(seen, keep);
    }
    // The calling thread kept its own.
    EXPECT_EQ(SysUsableProcessors(), static_cast<unsigned>(CPU_COUNT(&allowed)));
}

TEST(SysMachine, AlignedBlocksOfEveryBoundary)
{
    std::mt19937 random(20261211);
    std::uniform_int_distribution<std::size_t> size(0, 70000);
    std::vector<std::pair<void*, std::size_t>> held;
    for (std::size_t alignment = 1; alignment <= 8192; alignment *= 2)
        for (int i = 0; i < 8; ++i) {
            const std::size_t bytes = i == 0 ? 0 : size(random);
            void* block = SysAlignedAlloc(alignment, bytes);
            ASSERT_NE(block, nullptr) << alignment << " " << bytes;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment;
            // Each block is its own, to its last byte (the sanitizers see a
            // write past it or into another).
            std::memset(block, static_cast<int>(held.size() & 0xff), bytes);
            held.emplace_back(block, bytes);
        }
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(held[i].first);
        for (std::size_t at = 0; at < held[i].second; at += 997) ASSERT_EQ(bytes[at], i & 0xff);
        SysAlignedFree(held[i].first);
    }
    SysAlignedFree(nullptr);
}

TEST(SysMachine, AlignedBlocksRefusedAreNull)
{
    // Not a power of two: no boundary to keep.
    for (const std::size_t alignment : {0u, 3u, 24u, 4095u}) EXPECT_EQ(SysAlignedAlloc(alignment, 64), nullptr);
}

// A writer records the digests of this machine's names.
TEST(SysMachine, TheWritersMachineAndBootAreThoseOfThisMachinesNames)
{
    const SysMachineNames names = SysThisMachineNames();
    const SysTemporaryWriter me = SysThisTemporaryWriter();
    EXPECT_EQ(me.machine, SysMachineDigest(names));
    EXPECT_EQ(me.boot, SysBootDigest(names));
    EXPECT_EQ(SysThisMachineNames().machineId, names.machineId) << "the same names, asked again";
    if (!names.machineId.empty()) {
        EXPECT_EQ(names.machineId.size(), 32u) << names.machineId;
        EXPECT_EQ(names.machineId.find_first_not_of("0123456789abcdef"), std::string::npos) << names.machineId;
    }
    EXPECT_NE(me.machine, 0u) << "this machine has a name: a machine id, or at least a boot id";
    EXPECT_TRUE(SysIsTemporaryWriterOfThisMachine(me));
}

// Two hosts that share a host name (and the process id namespace's number,
// which is the same on every host) are two machines; so are two containers
// of one host with a process id namespace each; a machine rebooted is the
// same machine, of another boot. Without a machine id its boot names it;
// without either it has no name, and no writer is of it.
TEST(SysMachine, MachinesAreToldApartByTheirIdNotByTheirHostName)
{
    std::mt19937_64 random(20261101);
    const auto hex = [&random](std::size_t digits) {
        std::string text;
        for (std::size_t i = 0; i < digits; ++i) text += "0123456789abcdef"[random() % 16];
        return text;
    };
    const auto bootId = [&] { return hex(8) + "-" + hex(4) + "-" + hex(4) + "-" + hex(4) + "-" + hex(12); };
    for (int round = 0; round < 500; ++round) {
        SysMachineNames host;
        host.machineId = hex(32);
        host.bootId = bootId();
        host.host = random() % 2 ? "localhost" : "node" + std::to_string(random() % 1000);
        host.pidNamespace = random() % 3 ? 4026531836u : 4026531836u + random() % 100000;
        const std::uint32_t machine = SysMachineDigest(host);
        ASSERT_NE(machine, 0u);
        ASSERT_NE(SysBootDigest(host), 0u);

        SysMachineNames twin = host;  // another host of the same name
        twin.machineId = hex(32);
        twin.bootId = bootId();
        EXPECT_NE(SysMachineDigest(twin), machine) << host.host;
        SysMachineNames container = host;  // the host's machine id, a namespace of its own
        container.pidNamespace = host.pidNamespace + 1 + random() % 1000;
        EXPECT_NE(SysMachineDigest(container), machine);
        SysMachineNames renamed = host;  // a cloned image's id, told apart by its host name
        renamed.host += "-2";
        EXPECT_NE(SysMachineDigest(renamed), machine);
        SysMachineNames rebooted = host;
        rebooted.bootId = bootId();
        EXPECT_EQ(SysMachineDigest(rebooted), machine) << "a machine outlives its boots";
        EXPECT_NE(SysBootDigest(rebooted), SysBootDigest(host));

        SysMachineNames noId = host;  // a container made without a machine id
        noId.machineId.clear();
        const std::uint32_t byBoot = SysMachineDigest(noId);
        EXPECT_NE(byBoot, 0u);
        EXPECT_NE(byBoot, machine);
        noId.bootId = bootId();
        EXPECT_NE(SysMachineDigest(noId), byBoot) << "without a machine id, each boot is a machine of its own";
        noId.bootId.clear();
        EXPECT_EQ(SysMachineDigest(noId), 0u);
        EXPECT_EQ(SysBootDigest(noId), 0u);
    }
}

// A writer whose machine could not be named is of no machine: not even of
// another one that could not name its own either.
TEST(SysMachine, AWriterOfAMachineWithoutANameIsOfNoMachine)
{
    SysTemporaryWriter nameless = SysThisTemporaryWriter();
    nameless.machine = 0;
    EXPECT_FALSE(SysIsTemporaryWriterOfThisMachine(nameless));
    EXPECT_FALSE(SysIsTemporaryWriterGone(nameless));
}
