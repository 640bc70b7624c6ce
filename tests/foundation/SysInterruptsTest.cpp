// The signals that end a session, heard through the system layer, each case
// in a process of its own (the handlers are the process's): the first
// hang-up or termination ends the session; what follows it is ignored, all
// but a Ctrl-C typed at the terminal, which is heard again; at a prompt
// Ctrl-C is only heard. A write past the file size limit fails, where its
// signal would end the process.
#include "TypedCtrlC.h"

#include <foundation/SysInterrupts.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What the listener heard, in order: the signal's number, negative for one
// heard again.
std::atomic<int> g_heardCount{0};
std::atomic<int> g_heard[8];

void Record(SysSignal signal, bool again)
{
    const int number = signal == SysSignal::Interrupt ? SIGINT : signal == SysSignal::HangUp ? SIGHUP : SIGTERM;
    const int at = g_heardCount.load();
    if (at < 8) g_heard[at] = again ? -number : number;
    ++g_heardCount;
}

// Waits (bounded) until the listener heard `count` signals.
bool Heard(int count)
{
    for (int i = 0; i < 5000 && g_heardCount < count; ++i) std::this_thread::sleep_for(1ms);
    return g_heardCount >= count;
}

TEST(SysInterrupts, WhatFollowsTheSignalThatEndedTheSessionIsIgnoredButACtrlCTypedAtTheTerminal)
{
    EXPECT_EXIT(
        {
            if (!SysHearSignals(Record, true)) std::_Exit(10);
            ::kill(::getpid(), SIGTERM);
            if (!Heard(1) || g_heard[0] != SIGTERM) std::_Exit(11);
            for (const int signal : {SIGHUP, SIGTERM, SIGINT, SIGHUP}) ::kill(::getpid(), signal);
            std::this_thread::sleep_for(100ms);
            if (g_heardCount != 1) std::_Exit(12);
            SendSelfTypedCtrlC();
            if (!Heard(2) || g_heard[1] != -SIGINT) std::_Exit(13);
            SysSignal ending{};
            if (!SysEndingSignal(ending) || ending != SysSignal::Terminate) std::_Exit(14);
            SysEndBySignal(ending);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(SysInterrupts, ACtrlCEndsTheSessionOfAScriptAndOnlyInterruptsAPrompt)
{
    EXPECT_EXIT(
        {
            SysHearSignals(Record, false);
            SendSelfTypedCtrlC();
            ::kill(::getpid(), SIGINT);
            SysSignal ending{};
            if (!Heard(2) || g_heard[0] != SIGINT || g_heard[1] != SIGINT || SysEndingSignal(ending)) std::_Exit(20);
            // The prompt's script runs: Ctrl-C ends its session.
            SysHearSignals(Record, true);
            SendSelfTypedCtrlC();
            if (!Heard(3) || g_heard[2] != SIGINT || !SysEndingSignal(ending) || ending != SysSignal::Interrupt)
                std::_Exit(21);
            SendSelfTypedCtrlC();
            if (!Heard(4) || g_heard[3] != -SIGINT) std::_Exit(22);
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(5), "");
}

TEST(SysInterrupts, AWritePastTheFileSizeLimitFailsWithItsReasonAndLeavesTheProcessRunning)
{
    EXPECT_EXIT(
        {
            SysHearSignals(Record, false);
            char name[] = "/tmp/sys-interrupts-limit-XXXXXX";
            const int fd = ::mkstemp(name);
            if (fd < 0) std::_Exit(30);
            ::unlink(name);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 16;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(31);
            const char text[64] = {};
            // Up to the limit the write goes through; past it, it fails.
            if (::write(fd, text, sizeof text) != 16) std::_Exit(32);
            if (::write(fd, text, sizeof text) != -1 || errno != EFBIG) std::_Exit(33);
            std::_Exit(6);
        },
        ::testing::ExitedWithCode(6), "");
}

}  // namespace
