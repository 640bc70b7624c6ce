// Other writers of a lock file (foundation/SysStamp.h), for the tests of
// the lock and of the commands that take it: a lock's text as a writer
// leaves it, a writer of this machine that has ended, one of another host
// of the same name, a child process that holds a lock until it is killed,
// and another writer acting at the exact moment a step of this one is
// reached.
#pragma once

#include <foundation/SysStamp.h>
#include <foundation/SysTemporaries.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

// The text of a lock file of `writer`, on the machine named `host`.
inline std::string LockFileText(const SysTemporaryWriter& writer, const std::string& host = "here")
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "%08x %08x", writer.boot, writer.machine);
    return "quorlane-lock " + std::to_string(writer.pid) + " " + std::to_string(writer.start) + " " + hex + " " + host +
           "\n";
}

// A writer of this machine that has ended: a child that took its identity
// and exited. A writer of pid 0 when the child could not tell.
inline SysTemporaryWriter EndedLockWriter()
{
    SysTemporaryWriter writer;
    int fds[2];
    if (::pipe(fds) != 0) return writer;
    const pid_t child = ::fork();
    if (child == 0) {
        const SysTemporaryWriter me = SysThisTemporaryWriter();
        ::_exit(::write(fds[1], &me, sizeof me) == static_cast<ssize_t>(sizeof me) ? 0 : 1);
    }
    ::close(fds[1]);
    if (::read(fds[0], &writer, sizeof writer) != static_cast<ssize_t>(sizeof writer)) writer = SysTemporaryWriter();
    ::close(fds[0]);
    while (child > 0 && ::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    return writer;
}

// The writer `writer` as a host that shares this machine's host name and
// the number of its process id namespace (the same on every host), but not
// its machine id, records it: its process ids say nothing here.
inline SysTemporaryWriter OnAnotherHostOfThisName(SysTemporaryWriter writer)
{
    SysMachineNames names = SysThisMachineNames();
    names.machineId = names.machineId == std::string(32, 'a') ? std::string(32, 'b') : std::string(32, 'a');
    names.bootId = "5f0c7d6e-1111-4222-8333-944455556666";
    writer.machine = SysMachineDigest(names);
    writer.boot = SysBootDigest(names);
    return writer;
}

// The hook of a writer's steps for the life of the object.
class WriterStepHook {
public:
    explicit WriterStepHook(SysWriterStepHook hook) { SysSetWriterStepHook(std::move(hook)); }
    ~WriterStepHook() { SysSetWriterStepHook({}); }
    WriterStepHook(const WriterStepHook&) = delete;
    WriterStepHook& operator=(const WriterStepHook&) = delete;
};

// A child process that holds the lock of the file `file` until it is
// killed, or the object goes.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& file)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const SysLockFile lock(SysLockFileName(SysUserPath(file)));
            const char held = lock.Held() ? 1 : 0;
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        m_held = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~LockHolderProcess() { Kill(); }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    // Whether the child took the lock.
    bool Held() const { return m_held; }
    pid_t Pid() const { return m_pid; }
    // Kills the child, its lock left behind.
    void Kill()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};
