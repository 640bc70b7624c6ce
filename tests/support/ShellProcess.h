// The quorlane shell of the build, run as a user runs it: a process of its
// own in a folder, with its words (a script, or -c and commands), its output
// (standard output and error) kept in a file, no options file of the
// user's and no suite folder; with a time limit, and signals sent to it as
// a terminal or a job runner sends them.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The words of `quorlane <words>` for execv, pointing into `words`, which
// gets the program's name in front.
inline std::vector<char*> ShellArguments(std::vector<std::string>& words)
{
    words.insert(words.begin(), "quorlane");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}
// The shell of the build, or another build's (QUORLANE_TEST_SHELL) to tell
// what a test finds there.
inline std::string ShellProgram()
{
    const char* other = std::getenv("QUORLANE_TEST_SHELL");
    return other && *other ? other : QUORLANE_BINARY_DIR "/bin/quorlane";
}
// In the shell's process before it starts: no options file of the user's,
// no suite folder, and `home` as the user's home folder when given.
inline void SetShellEnvironment(const std::optional<std::string>& home)
{
    ::setenv("QUORLANE_OPTIONS", "/nonexistent/quorlane-test-options", 1);
    ::setenv("BRENNIC_SW_DIR", "", 1);
    if (home) ::setenv("HOME", home->c_str(), 1);
}

class ShellProcess {
public:
    // What the process does before the shell starts: false stops it, ended
    // with kNotPrepared.
    using Preparation = std::function<bool()>;
    static constexpr int kNotPrepared = 122;

    // Runs `quorlane <script>`.
    ShellProcess(const std::string& folder, const std::string& script, const std::string& log,
                 const Preparation& prepare = {})
        : ShellProcess(folder, std::vector<std::string>{script}, log, std::nullopt, prepare)
    {
    }
    // Runs `quorlane <words>`, with `home` as the user's home folder when
    // given, and the variables `environment` ("NAME=value") set over the
    // defaults.
    ShellProcess(const std::string& folder, std::vector<std::string> words, std::string log,
                 const std::optional<std::string>& home, const Preparation& prepare = {},
                 std::vector<std::string> environment = {})
        : m_log(std::move(log))
    {
        std::vector<char*> argv = ShellArguments(words);
        const std::string program = ShellProgram();
        m_pid = ::fork();
        if (m_pid != 0) return;
        if (prepare && !prepare()) ::_exit(kNotPrepared);
        const int out = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
        ::dup2(out, 1);
        ::dup2(out, 2);
        SetShellEnvironment(home);
        for (std::string& setting : environment) ::putenv(setting.data());
        ::execv(program.c_str(), argv.data());
        ::_exit(121);
    }
    ~ShellProcess() { Kill(); }
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // Its exit status, once it ended within `limit`: -1 when it ended by a
    // signal (EndingSignal says which); killed otherwise (-2).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            if (std::chrono::steady_clock::now() >= until) {
                Kill();
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_status;
    }
    // Whether it has not ended yet (once it has, Wait answers at once).
    bool Running()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return m_pid > 0;
        m_pid = -1;
        m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    // The signal that ended it, once Wait saw it end; 0 when it exited.
    int EndingSignal() const { return m_signal; }
    void Signal(int signal) const
    {
        if (m_pid > 0) ::kill(m_pid, signal);
    }
    void Kill()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    // What the shell printed so far.
    std::string Output() const
    {
        std::ifstream in(m_log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits until the shell printed `text`, at most `limit`; whether it did.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60)) const
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    std::string m_log;
    pid_t m_pid = -1;
    int m_signal = 0;
    int m_status = -1;
};

using Preparation = ShellProcess::Preparation;
constexpr int kNotPrepared = ShellProcess::kNotPrepared;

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

// Runs the script file `script` in a shell of its own in `folder`, with a
// small disk of 512 KiB at the folder `disk` (SmallDiskAt); its status
// (kNotPrepared where none can be mounted), its output in `output`.
inline int RunWithSmallDisk(const std::string& folder, const std::string& script, const std::string& disk,
                            std::string& output)
{
    ShellProcess shell(folder, script, script + ".log", [&] { return SmallDiskAt(disk, 512); });
    const int status = shell.Wait();
    output = shell.Output();
    return status;
}
constexpr const char* kNoSmallDisk = "a small file system cannot be mounted here: a full disk is not tried";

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

// The end of a race of two shells: their exit statuses.
struct ShellRace {
    int first = -1;
    int second = -1;
    // Exactly one of them succeeded.
    bool OneWon() const { return (first == 0) != (second == 0); }
    std::string Winner() const { return first == 0 ? "first" : "second"; }
    std::string Loser() const { return first == 0 ? "second" : "first"; }
    // The output of the one that failed.
    std::string LoserLog() const { return first == 0 ? "b.log" : "a.log"; }
    std::string Statuses() const
    {
        return "exit statuses " + std::to_string(first) + " and " + std::to_string(second) + "\n";
    }
};

// Runs the scripts `first` and `second` in two shells of their own in
// `folder` (their outputs in a.log and b.log), each of which makes the file
// ready_a or ready_b there once it is ready and then waits for the file
// `go`; makes `go` once both are ready, so that they race.
inline ShellRace RaceTwoShells(const std::string& folder, const std::string& first, const std::string& second,
                               const std::string& go)
{
    ::unlink((folder + "/ready_a").c_str());
    ::unlink((folder + "/ready_b").c_str());
    ShellProcess a(folder, first, folder + "/a.log");
    ShellProcess b(folder, second, folder + "/b.log");
    WaitForFile(folder + "/ready_a");
    WaitForFile(folder + "/ready_b");
    const int made = ::open((folder + "/" + go).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made >= 0) ::close(made);
    ShellRace race;
    race.first = a.Wait();
    race.second = b.Wait();
    return race;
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
