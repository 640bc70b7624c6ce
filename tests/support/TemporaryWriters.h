// Other processes that write temporaries beside a target, for the tests of
// their removal: one that still runs, and one that has ended. Each is a
// child of the test, made by fork, that names its temporary after itself.
#pragma once

#include <foundation/SysTemporaries.h>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// A child that made a temporary of `target` under its own name, with
// `text` in it, and then waits, running, until it is killed or the object
// goes.
class RunningTemporaryWriter {
public:
    explicit RunningTemporaryWriter(const std::string& target, const std::string& text = "half a copy")
    {
        int made[2];
        int hold[2];
        if (::pipe(made) != 0) return;
        if (::pipe(hold) != 0) {
            ::close(made[0]);
            ::close(made[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(made[0]);
            ::close(hold[1]);
            const std::string path = SysNewTemporaryPath(target);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            const std::string told = written ? path : std::string();
            if (::write(made[1], told.data(), told.size()) < 0) ::_exit(1);
            ::close(made[1]);
            // Runs until the test lets it go (or goes itself).
            char nothing;
            while (::read(hold[0], &nothing, 1) < 0 && errno == EINTR) {}
            ::_exit(0);
        }
        ::close(made[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char buffer[4096];
        for (ssize_t got; m_pid > 0 && (got = ::read(made[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            m_path.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(made[0]);
    }
    ~RunningTemporaryWriter() { Kill(); }
    RunningTemporaryWriter(const RunningTemporaryWriter&) = delete;
    RunningTemporaryWriter& operator=(const RunningTemporaryWriter&) = delete;

    // The temporary's path; empty when the child could not make it.
    const std::string& Path() const { return m_path; }
    pid_t Pid() const { return m_pid; }

    // Kills the child. Unless `reap`, it stays a zombie, ended but not yet
    // waited for, until Reap (or the object goes).
    void Kill(bool reap = true)
    {
        if (m_pid > 0 && !m_killed) ::kill(m_pid, SIGKILL);
        m_killed = true;
        if (m_hold >= 0) ::close(m_hold);
        m_hold = -1;
        if (reap) Reap();
    }
    void Reap()
    {
        if (m_pid <= 0) return;
        // A zombie is what kill leaves until the wait: the wait makes sure
        // the child has ended before the test looks.
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
        m_pid = -1;
    }
    // Waits until the killed child is a zombie: ended, not yet reaped.
    void WaitUntilEnded() const
    {
        siginfo_t info{};
        if (m_pid > 0) ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_killed = false;
    std::string m_path;
};

// A temporary of `target`, with `text` in it, left by a child that has
// ended since: its path (empty when the child could not make it).
inline std::string TemporaryOfAnEndedWriter(const std::string& target, const std::string& text = "half a copy")
{
    RunningTemporaryWriter writer(target, text);
    std::string path = writer.Path();
    writer.Kill();
    return path;
}
