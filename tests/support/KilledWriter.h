// A writer killed at a random moment of its writes: a process of its own
// that runs one write over and over, killed once it has begun.
#pragma once

#include <foundation/SysTemporaries.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Starts a process that calls `write` with 0, 1, 2... until it is killed,
// and kills it at a random moment of the `window` microseconds after it
// told it began (however late a loaded machine runs it). Its process id,
// once it ended; -1 when it could not be started.
inline pid_t KillWriterAtRandom(const std::function<void(unsigned)>& write, int window, std::mt19937& random)
{
    int started[2];
    if (::pipe(started) != 0) return -1;
    const pid_t writer = ::fork();
    if (writer == -1) return -1;
    if (writer == 0) {
        ::close(started[0]);
        const char ready = 1;
        if (::write(started[1], &ready, 1) != 1) ::_exit(1);
        for (unsigned n = 0;; ++n) write(n);
    }
    ::close(started[1]);
    char ready = 0;
    const bool began = ::read(started[0], &ready, 1) == 1;
    ::close(started[0]);
    if (began) std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    return began ? writer : -1;
}

// Every name of `left` is a temporary of the writer `writer`.
inline void ExpectTemporariesOf(const std::vector<std::string>& left, pid_t writer, int round)
{
    for (const std::string& name : left) {
        SysTemporaryWriter leftBy;
        EXPECT_TRUE(SysReadTemporaryName(name, &leftBy)) << "round " << round << ": " << name;
        EXPECT_EQ(leftBy.pid, static_cast<std::uint64_t>(writer)) << "round " << round << ": " << name;
    }
}
