// Signals that reach the shell close together, or at any moment of its
// life, run as real processes: a closing terminal's two hang-ups, a job
// runner's termination and hang-up, Ctrl-C twice. Whatever follows the
// first signal, the save it began runs to its end: the work is in the
// project file, and no rescue file is left. A signal at any moment of the
// start, the script or the end never crashes the shell. A Ctrl-C typed
// again at a terminal cuts the save short, once the rescue file holds the
// work. The draws come from fixed seeds: a failure names its run's.
#include "RandomDraws.h"
#include "ShellProcess.h"
#include "ShellTerminal.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Shells run at once: each run has a project of its own.
constexpr int kShellsAtOnce = 4;
// Sources of the project: enough that its save takes a while.
constexpr int kSources = 100;

const char* NameOf(int signal)
{
    return signal == SIGHUP ? "SIGHUP" : signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "another";
}

std::string VhdlUnit(const std::string& name)
{
    return "entity " + name + " is end;\narchitecture rtl of " + name + " is begin end;\n";
}

class SignalsApart : public ::testing::Test {
protected:
    // The project alu, saved and closed, made once for the tests of this
    // file: in "large" with kSources sources, so that its save takes a
    // while, and in "small" with one.
    static void SetUpTestSuite()
    {
        s_made = std::make_unique<TempFolder>();
        for (int i = 0; i < kSources; ++i)
            s_made->Write("src/u" + std::to_string(i) + ".vhd", VhdlUnit("u" + std::to_string(i)));
        for (const char* size : {"large", "small"}) {
            SysMkdir(SysUserPath(*s_made / size));
            const std::string sources = size == std::string("large") ? "[lsort [glob ../src/*.vhd]]" : "../src/u0.vhd";
            ShellProcess shell(
                *s_made / size,
                {"-c", "new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n"
                       "import_files -hdl_source " +
                           sources + "\nclose_project\n"},
                *s_made / "made.log", *s_made / size);
            ASSERT_EQ(shell.Wait(), 0) << shell.Output();
        }
    }
    static void TearDownTestSuite() { s_made.reset(); }

    // A copy of the project of `size` in a folder of its own for the run
    // `run`, with a home folder and the source extra.vhd beside the
    // project: the folder's path.
    std::string CopyProject(int run, const char* size = "large") const
    {
        const std::string folder = m_runs / ("run" + std::to_string(run));
        std::filesystem::create_directories(folder + "/home");
        std::filesystem::copy(*s_made / (std::string(size) + "/alu"), folder + "/alu",
                              std::filesystem::copy_options::recursive);
        std::ofstream(folder + "/extra.vhd", std::ios::binary) << VhdlUnit("extra");
        return folder;
    }
    // The files of `folder` whose names end in ".rescue", below it too.
    static std::vector<std::string> RescueFiles(const std::string& folder)
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().string().ends_with(".rescue")) found.push_back(entry.path().string());
        return found;
    }
    static std::string Read(const std::string& path)
    {
        std::string text;
        SysReadFile(path, text);
        return text;
    }

    // Runs `run` for each of `count` runs, kShellsAtOnce at once; the
    // failures it told, one line each.
    static std::vector<std::string> RunAll(int count, const std::function<std::string(int)>& run)
    {
        std::atomic<int> next{0};
        std::mutex lock;
        std::vector<std::string> failures;
        std::vector<std::thread> shells;
        for (int i = 0; i < kShellsAtOnce; ++i)
            shells.emplace_back([&] {
                for (int which = next++; which < count; which = next++) {
                    std::string failure = run(which);
                    if (failure.empty()) continue;
                    const std::lock_guard<std::mutex> held(lock);
                    failures.push_back("run " + std::to_string(which) + ": " + failure);
                }
            });
        for (std::thread& shell : shells) shell.join();
        return failures;
    }

    static std::unique_ptr<TempFolder> s_made;
    TempFolder m_runs;
};

std::unique_ptr<TempFolder> SignalsApart::s_made;

// What a run's shell printed, for its failure.
std::string Printed(const ShellProcess& shell) { return "\n--- the shell printed:\n" + shell.Output() + "---"; }

TEST_F(SignalsApart, TwoOrThreeSignalsAFewMillisecondsApartNeverCutTheSaveShort)
{
    constexpr unsigned kSeed = 1071;
    constexpr int kMostApartUs = 30000;
    const int kinds[] = {SIGHUP, SIGTERM, SIGINT};
    std::vector<std::vector<int>> bursts;
    for (const int first : kinds)
        for (const int second : kinds) {
            bursts.push_back({first, second});
            for (const int third : kinds) bursts.push_back({first, second, third});
        }
    const std::vector<std::string> failures = RunAll(static_cast<int>(bursts.size()), [&](int run) {
        const std::vector<int>& burst = bursts[static_cast<std::size_t>(run)];
        Draws draws(kSeed + static_cast<unsigned>(run));
        const std::string folder = CopyProject(run);
        ShellProcess shell(
            folder, {"-c", "open_project alu/alu.prj\nimport_files -hdl_source extra.vhd\nputs ready\nvwait forever\n"},
            folder + "/shell.log", folder + "/home");
        if (!shell.WaitForOutput("ready\n")) return "the script never came so far" + Printed(shell);
        std::string sent;
        for (const int signal : burst) {
            if (!sent.empty()) {
                const std::size_t apart = draws.Pick(kMostApartUs + 1);
                std::this_thread::sleep_for(std::chrono::microseconds(apart));
                sent += " " + std::to_string(apart) + " us later";
            }
            shell.Signal(signal);
            sent += std::string(" ") + NameOf(signal);
        }
        const int status = shell.Wait();
        const std::string what = "seed " + std::to_string(kSeed + static_cast<unsigned>(run)) + ", sent" + sent + ": ";
        // Signals pending together are handled lowest number first: the
        // session ends by whichever was handled first.
        if (status != -1 || std::find(burst.begin(), burst.end(), shell.EndingSignal()) == burst.end())
            return what + "the shell did not end by a signal sent" + Printed(shell);
        if (Read(folder + "/alu/alu.prj").find("extra.vhd") == std::string::npos)
            return what + "the project file lost the import" + Printed(shell);
        if (!RescueFiles(folder).empty()) return what + "a rescue file was left after the save" + Printed(shell);
        return std::string();
    });
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

TEST_F(SignalsApart, ASignalAtAnyMomentOfTheStartTheScriptOrTheEndNeverCrashesTheShellNorLosesTheWork)
{
    constexpr unsigned kSeed = 2107;
    constexpr int kRuns = 100;
    const std::string script = "open_project alu/alu.prj\nimport_files -hdl_source extra.vhd\nputs imported\nexit 0\n";
    // How long a shell takes from its start to its end when no signal comes.
    std::chrono::microseconds life{};
    {
        const std::string folder = CopyProject(kRuns, "small");
        ShellProcess shell(folder, {"-c", script}, folder + "/shell.log", folder + "/home");
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(shell.Wait(), 0) << shell.Output();
        life = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    }
    const int kinds[] = {SIGHUP, SIGTERM, SIGINT};
    const std::vector<std::string> failures = RunAll(kRuns, [&](int run) {
        Draws draws(kSeed + static_cast<unsigned>(run));
        const int signal = kinds[draws.Pick(3)];
        // A third of the runs within the start (the first fifth of the
        // life), the others anywhere in it and a little after.
        const auto span = draws.Chance(33) ? life.count() / 5 : life.count() * 6 / 5;
        const auto moment =
            std::chrono::microseconds(static_cast<std::int64_t>(draws.Pick(static_cast<std::size_t>(span) + 1)));
        const std::string folder = CopyProject(run, "small");
        ShellProcess shell(folder, {"-c", script}, folder + "/shell.log", folder + "/home");
        std::this_thread::sleep_for(moment);
        shell.Signal(signal);
        const int status = shell.Wait();
        const std::string output = shell.Output();
        const std::string what = "seed " + std::to_string(kSeed + static_cast<unsigned>(run)) + ", " + NameOf(signal) +
                                 " " + std::to_string(moment.count()) + " us after the start: ";
        const bool byTheSignal = status == -1 && shell.EndingSignal() == signal;
        if (!byTheSignal && status != 0)
            return what + "the shell ended with status " + std::to_string(status) + " by signal " +
                   std::to_string(shell.EndingSignal()) + Printed(shell);
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:"})
            if (output.find(report) != std::string::npos) return what + "a sanitizer reported" + Printed(shell);
        // The import done, the work is the project file's (the save's
        // writes are whole or none: their own kill tests hold that).
        if (output.find("imported\n") != std::string::npos &&
            Read(folder + "/alu/alu.prj").find("extra.vhd") == std::string::npos)
            return what + "the import was lost" + Printed(shell);
        if (!RescueFiles(folder).empty()) return what + "a rescue file was left after the save" + Printed(shell);
        return std::string();
    });
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

TEST_F(SignalsApart, ACtrlCTypedAgainAtTheTerminalCutsTheSaveShortOnceTheRescueFileHoldsTheWork)
{
    const std::string folder = CopyProject(0);
    const std::string projectFile = folder + "/alu/alu.prj";
    ShellTerminal shell(
        folder, {"-c", "open_project alu/alu.prj\nimport_files -hdl_source extra.vhd\nputs ready\nvwait forever\n"},
        folder + "/home");
    ASSERT_TRUE(shell.Started());
    ASSERT_TRUE(shell.WaitFor("ready\n")) << shell.Shown();
    const std::string before = Read(projectFile);
    // Another writer holds the project file's lock: the save waits for it.
    SysLockFile held(SysLockFileName(SysUserPath(projectFile)), 0);
    ASSERT_TRUE(held.Held()) << held.Reason();
    shell.Type("\x03");
    ASSERT_TRUE(shell.WaitFor("Info: Until the alu project is saved, its unsaved changes are kept in '"))
        << shell.Shown();
    const auto typed = std::chrono::steady_clock::now();
    shell.Type("\x03");
    ASSERT_EQ(shell.Wait(30s), -1) << shell.Shown();
    EXPECT_EQ(shell.EndingSignal(), SIGINT) << shell.Shown();
    EXPECT_LT(std::chrono::steady_clock::now() - typed, 5s) << "the save went on waiting for the lock";
    const std::vector<std::string> rescues = RescueFiles(folder);
    ASSERT_EQ(rescues.size(), 1u) << shell.Shown();
    EXPECT_NE(shell.Shown().find("Error: Ctrl-C again: the save of the alu project was cut short, and its unsaved "
                                 "changes are kept in '" +
                                 rescues.front() +
                                 "'. To take them up, put that file in the "
                                 "place of '" +
                                 projectFile + "' and open it with open_project."),
              std::string::npos)
        << shell.Shown();
    EXPECT_EQ(Read(projectFile), before) << "the project file stays as it was";
    // Taken up as the shell says, the project holds the source imported.
    held.Release();
    ASSERT_EQ(SysCopy(SysUserPath(rescues.front()), SysUserPath(projectFile)), 0);
    ShellProcess opened(folder, {"-c", "open_project alu/alu.prj\nputs [dump_all_modules]\n"}, folder + "/open.log",
                        folder + "/home");
    ASSERT_EQ(opened.Wait(), 0) << opened.Output();
    EXPECT_NE(opened.Output().find("\nextra\n"), std::string::npos) << opened.Output();
}

}  // namespace
