// The quorlane shell of the build at a terminal of its own (a
// pseudo-terminal), as a user at a terminal runs it: what the terminal
// showed, keys typed into it (Ctrl-C is "\x03": the terminal's driver, not
// another process, sends the signal), and the terminal closed under it as a
// window is closed. The shell leads a session of its own with the terminal
// as its controlling terminal; no options file of the user's and no suite
// folder; `home` as the user's home folder.
#pragma once

#include "ShellProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class ShellTerminal {
public:
    ShellTerminal(const std::string& folder, std::vector<std::string> words, const std::string& home)
    {
        m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_terminal < 0 || ::grantpt(m_terminal) != 0 || ::unlockpt(m_terminal) != 0) return;
        const char* name = ::ptsname(m_terminal);
        if (name == nullptr) return;
        const std::string device = name;
        std::vector<char*> argv = ShellArguments(words);
        const std::string program = ShellProgram();
        m_pid = ::fork();
        if (m_pid != 0) return;
        // A session of its own: the first terminal it opens is its
        // controlling terminal, and its process group the foreground one.
        if (::setsid() < 0) ::_exit(120);
        const int terminal = ::open(device.c_str(), O_RDWR);
        if (terminal < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
        for (int fd = 0; fd < 3; ++fd) ::dup2(terminal, fd);
        SetShellEnvironment(home);
        ::setenv("TERM", "dumb", 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(121);
    }
    ~ShellTerminal()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        Close();
    }
    ShellTerminal(const ShellTerminal&) = delete;
    ShellTerminal& operator=(const ShellTerminal&) = delete;

    bool Started() const { return m_terminal >= 0 && m_pid > 0; }
    void Type(const std::string& keys) const
    {
        if (m_terminal < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(m_terminal, keys.data(), keys.size());
    }
    // Closes the terminal: the shell's session hangs up.
    void Close()
    {
        if (m_terminal >= 0) ::close(m_terminal);
        m_terminal = -1;
    }
    // What the terminal showed so far, line ends as "\n".
    const std::string& Shown()
    {
        Read(std::chrono::milliseconds(0));
        return m_shown;
    }
    // Waits until the terminal showed `text` after what was waited for
    // before, at most `limit`; whether it did.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t at = m_shown.find(text, m_seen);
            if (at != std::string::npos) {
                m_seen = at + text.size();
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Read(std::min(left, std::chrono::milliseconds(50)))) return false;
        }
    }
    // Its exit status, once it ended within `limit`: -1 when it ended by a
    // signal (EndingSignal says which); killed otherwise (-2).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                Read(std::chrono::milliseconds(0));
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() >= until) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                return -2;
            }
            Read(std::chrono::milliseconds(2));
        }
        return -1;
    }
    int EndingSignal() const { return m_signal; }

private:
    // Reads what the terminal shows within `limit`; false once it shows
    // nothing more (the shell ended and closed it).
    bool Read(std::chrono::milliseconds limit)
    {
        if (m_terminal < 0) return false;
        pollfd ready{m_terminal, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(limit.count())) <= 0) return true;
        char bytes[4096];
        const ssize_t got = ::read(m_terminal, bytes, sizeof bytes);
        if (got <= 0) return false;
        for (ssize_t i = 0; i < got; ++i)
            if (bytes[i] != '\r') m_shown += bytes[i];
        return true;
    }

    int m_terminal = -1;
    pid_t m_pid = -1;
    int m_signal = 0;
    std::string m_shown;
    std::size_t m_seen = 0;
};
