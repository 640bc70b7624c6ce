// A quorlane shell of the build run as a process of its own, for the tests
// of what real shells do to one another: racing, killed at any moment.
// Only for the test programs, which name their build (QUORLANE_BINARY_DIR).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// What a shell's process does before the shell starts: false stops it
// (with the status kNotPrepared).
using Preparation = std::function<bool()>;
constexpr int kNotPrepared = 122;

// A mount namespace of the calling (child) process's own, where it may
// mount what no other process sees.
inline bool OwnMounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
// The lines of a script that fill the disk of the folder `folder` with a
// file there, to the last byte it takes.
inline std::string FillDiskScript(const std::string& folder)
{
    return "set filler [open " + folder +
           "/filler w]\n"
           "catch { while 1 { puts -nonewline $filler [string repeat x 65536]; flush $filler } }\n"
           "catch { close $filler }\n";
}
// OwnMounts, and a small memory file system of `kilobytes` at `folder`:
// a disk that fills up at once.
inline bool SmallDiskAt(const std::string& folder, int kilobytes)
{
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    return OwnMounts() && ::mount("quorlane-test", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// A quorlane shell running a script in a folder, its output kept in a file,
// with an options file that is never there and no suite folder.
class ShellProcess {
public:
    ShellProcess(const std::string& folder, const std::string& script, const std::string& log,
                 const Preparation& prepare = {})
    {
        m_pid = ::fork();
        if (m_pid != 0) return;
        if (prepare && !prepare()) ::_exit(kNotPrepared);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("QUORLANE_OPTIONS", "/nonexistent/quorlane-test-options", 1);
        ::setenv("BRENNIC_SW_DIR", "", 1);
        const std::string program = QUORLANE_BINARY_DIR "/bin/quorlane";
        ::execl(program.c_str(), "quorlane", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ~ShellProcess() { Kill(); }
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // Its exit status, once it ended within `limit`; killed otherwise (-2).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() >= until) {
                Kill();
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    void Kill()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// Waits until the file `ready` stands (a script's sign that it has come so
// far), at most a minute; whether it does.
inline bool WaitForFile(const std::string& ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(ready.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// How long a shell running `script` in `folder` takes from the moment the
// file `ready`, which the script makes, stands to its end; its exit status
// goes to `status`.
inline std::chrono::microseconds ShellTimeFromReady(const std::string& folder, const std::string& script,
                                                    const std::string& ready, const std::string& log, int& status)
{
    ::unlink(ready.c_str());
    ShellProcess shell(folder, script, log);
    WaitForFile(ready);
    const auto started = std::chrono::steady_clock::now();
    status = shell.Wait();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}

// Runs a shell as ShellTimeFromReady does and kills it at a random moment
// of the `span` after `ready` stands.
inline void KillShellAfterReady(const std::string& folder, const std::string& script, const std::string& ready,
                                const std::string& log, std::chrono::microseconds span, std::mt19937& random)
{
    ::unlink(ready.c_str());
    ShellProcess shell(folder, script, log);
    WaitForFile(ready);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
    shell.Kill();
}
