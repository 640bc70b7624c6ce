// A writer killed amid its writes, in a process of its own: at a random
// moment of one write run over and over, or at one step of its writes.
#pragma once

#include <foundation/SysStamp.h>
#include <foundation/SysTemporaries.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// How a writer run by KillWriterAtStep ended.
struct WriterAtStep {
    pid_t pid = -1;       // its process id; -1 when it could not be started
    bool killed = false;  // killed at the step asked for
    int step = -1;        // that step (SysWriterStep), when it was
    int status = -1;      // otherwise its exit status: 0 when `write` answered true
};

// Runs `write` in a process of its own that kills itself (SIGKILL) at the
// step numbered `n` (from 0) of all those its writes reach of the files
// whose path `counts` takes (foundation/SysStamp.h): one of each step of a
// write, at every run, however loaded the machine. A writer whose writes
// reach fewer steps ends on its own.
inline WriterAtStep KillWriterAtStep(const std::function<bool()>& write,
                                     const std::function<bool(const std::string& path)>& counts, int n)
{
    WriterAtStep ended;
    int told[2];
    if (::pipe(told) != 0) return ended;
    ended.pid = ::fork();
    if (ended.pid == -1) return ended;
    if (ended.pid == 0) {
        ::close(told[0]);
        int reached = 0;
        SysSetWriterStepHook([&](SysWriterStep step, const std::string& path, const std::string&) {
            if (!counts(path) || reached++ != n) return;
            const int number = static_cast<int>(step);
            if (::write(told[1], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) ::raise(SIGKILL);
            ::_exit(3);
        });
        ::_exit(write() ? 0 : 1);
    }
    ::close(told[1]);
    int step = -1;
    const bool heard = ::read(told[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step);
    ::close(told[0]);
    int status = 0;
    while (::waitpid(ended.pid, &status, 0) < 0 && errno == EINTR) {}
    ended.killed = heard && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ended.step = heard ? step : -1;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

// The same, counting the steps of the file whose path ends with `target`.
inline WriterAtStep KillWriterAtStep(const std::function<bool()>& write, const std::string& target, int n)
{
    return KillWriterAtStep(
        write, [&target](const std::string& path) { return path.ends_with(target); }, n);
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
