// How the shell ends with a project whose changes are not saved, run as
// real processes: signals that follow the first wait for its save, which a
// rescue file written first backs until it is done; a project whose folder
// turned read-only is kept in a rescue file in the user's home, or else in
// a folder of the user's own in the temporary folder, and taken up as the
// shell says; the work is lost only when no place takes the file, and the
// shell says why of each; a read-only checkout of a file that the open
// would rewrite, opened and left with nothing changed, ends with status 0
// and the file as it was. (The read-only folder is a read-only mount in a
// mount namespace of the shell's own, or for a user whom permissions stop a
// folder without write permission; where neither can be had, those cases
// say so and are skipped.)
#include "ShellProcess.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ShellEnds : public ::testing::Test {
protected:
    ShellEnds()
    {
        for (const char* name : {"a", "b", "c"})
            m_folder.Write(std::string("src/") + name + ".vhd", std::string("entity ") + name +
                                                                    " is end;\narchitecture rtl of " + name +
                                                                    " is begin end;\n");
        SysMkdir(SysUserPath(Home()));
    }

    std::string Home() const { return m_folder / "home"; }
    std::string ProjectFile() const { return m_folder / "alu/alu.prj"; }

    // Runs the commands in a shell to their end; its output.
    std::string RunToEnd(const std::string& commands)
    {
        ShellProcess shell(m_folder.Path(), {"-c", commands}, m_folder / "run.log", Home());
        EXPECT_EQ(shell.Wait(), 0) << shell.Output();
        return shell.Output();
    }
    // The project alu with the source a, saved and closed.
    void MakeProject()
    {
        RunToEnd("new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n"
                 "import_files -hdl_source src/a.vhd\nclose_project\n");
    }
    // The names in `folder` (of the test's) that end in ".rescue".
    std::vector<std::string> RescueFiles(const std::string& folder) const
    {
        std::vector<std::string> names = m_folder.List(folder);
        std::erase_if(names, [](const std::string& name) { return !name.ends_with(".rescue"); });
        return names;
    }
    // What the project alu opens with, as dump_all_modules lists it.
    std::string ModulesOfProject() { return RunToEnd("open_project alu/alu.prj\nputs [dump_all_modules]\n"); }

    // What the shell's process does first to see the folders `readOnly` (of
    // the test's) read-only, and to see `later` read-only once its script
    // runs the line TurnReadOnly gives: read-only mounts in a mount
    // namespace of its own (root), or no write permission (another user,
    // undone by the object). It sets `environment` too.
    using Environment = std::vector<std::pair<std::string, std::string>>;
    ShellProcess::Preparation ReadOnlyFolders(const std::vector<std::string>& readOnly, const std::string& later = "",
                                              const Environment& environment = {})
    {
        std::vector<std::string> now;
        for (const std::string& name : readOnly) now.push_back(m_folder / name);
        const std::string turning = later.empty() ? std::string() : m_folder / later;
        const bool root = ::geteuid() == 0;
        if (!root) {
            for (const std::string& folder : now) ::chmod(folder.c_str(), 0555);
            m_writableAgain.insert(m_writableAgain.end(), now.begin(), now.end());
            if (!turning.empty()) m_writableAgain.push_back(turning);
        }
        return [now, turning, root, environment] {
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            if (!root) return true;
            if (!OwnMounts()) return false;
            // A folder is a mount of its own before the shell holds it open, as
            // a share is: made read-only later, the handle the shell holds is too.
            if (!turning.empty() && ::mount(turning.c_str(), turning.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            for (const std::string& folder : now)
                if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                    ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                    return false;
            return true;
        };
    }
    ShellProcess::Preparation ReadOnlyProject() { return ReadOnlyFolders({"alu"}); }
    // The line of a script that turns the folder `name` (prepared by
    // ReadOnlyFolders) read-only.
    static std::string TurnReadOnly(const std::string& name)
    {
        return ::geteuid() == 0 ? "exec mount -o remount,bind,ro " + name + "\n"
                                : "file attributes " + name + " -permissions 0555\n";
    }
    ~ShellEnds() override
    {
        for (const std::string& folder : m_writableAgain) ::chmod(folder.c_str(), 0755);
    }

    TempFolder m_folder;
    std::vector<std::string> m_writableAgain;
};

// A shell that opened the project alu, imported the source b and waits,
// while another writer holds the project file's lock: its save waits for
// the lock.
struct SaveThatWaits {
    explicit SaveThatWaits(const TempFolder& folder, const std::string& home)
        : shell(folder.Path(),
                {"-c", "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\nputs ready\nvwait forever\n"},
                folder / "shell.log", home),
          ready(shell.WaitForOutput("ready\n")), held(SysLockFileName(SysUserPath(folder / "alu/alu.prj")), 0)
    {
    }
    ShellProcess shell;
    bool ready;
    SysLockFile held;
};

TEST_F(ShellEnds, SignalsThatFollowTheFirstWaitForTheSaveAndTheRescueFileWrittenFirstGoesOnceItIsDone)
{
    MakeProject();
    SaveThatWaits waits(m_folder, Home());
    ShellProcess& shell = waits.shell;
    ASSERT_TRUE(waits.ready) << shell.Output();
    ASSERT_TRUE(waits.held.Held()) << waits.held.Reason();
    shell.Signal(SIGTERM);
    ASSERT_TRUE(shell.WaitForOutput("Info: Until the alu project is saved, its unsaved changes are kept in '" +
                                    m_folder.Path() + "/alu/alu.prj."))
        << shell.Output();
    // Before the save begins, a file only its owner reads holds the work.
    const std::vector<std::string> rescues = RescueFiles("alu");
    ASSERT_EQ(rescues.size(), 1u) << shell.Output();
    EXPECT_NE(m_folder.Read("alu/" + rescues.front()).find("b.vhd"), std::string::npos);
    struct stat rescue {};
    ASSERT_EQ(::stat((m_folder / "alu/" + rescues.front()).c_str(), &rescue), 0);
    EXPECT_EQ(rescue.st_mode & 0777, 0600u);
    // A closing terminal's second hang-up, a job runner's termination, and
    // a Ctrl-C sent by another process: none cuts the save short.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGHUP}) shell.Signal(signal);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(shell.Running()) << shell.Output();
    waits.held.Release();
    ASSERT_EQ(shell.Wait(60s), -1) << shell.Output();
    EXPECT_EQ(shell.EndingSignal(), SIGTERM) << shell.Output();
    const std::string output = shell.Output();
    EXPECT_NE(output.find("Info: The shell received SIGTERM: it ends as at the end of its input"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Info: The alu project was closed."), std::string::npos) << output;
    EXPECT_NE(m_folder.Read("alu/alu.prj").find("b.vhd"), std::string::npos) << output;
    EXPECT_TRUE(RescueFiles("alu").empty()) << "the rescue file goes once the save is done";
    EXPECT_TRUE(RescueFiles("home").empty());
}

TEST_F(ShellEnds, ARescueFileThatCannotGoOnceTheSaveIsDoneIsSaid)
{
    MakeProject();
    SaveThatWaits waits(m_folder, Home());
    ShellProcess& shell = waits.shell;
    ASSERT_TRUE(waits.ready) << shell.Output();
    ASSERT_TRUE(waits.held.Held()) << waits.held.Reason();
    shell.Signal(SIGHUP);
    ASSERT_TRUE(shell.WaitForOutput("Info: Until the alu project is saved")) << shell.Output();
    // While the save waits, another program puts a folder at the rescue
    // file's name.
    const std::vector<std::string> rescues = RescueFiles("alu");
    ASSERT_EQ(rescues.size(), 1u) << shell.Output();
    const std::string rescue = m_folder / "alu/" + rescues.front();
    ASSERT_EQ(::rename(rescue.c_str(), (m_folder / "moved.rescue").c_str()), 0);
    ASSERT_EQ(::mkdir(rescue.c_str(), 0755), 0);
    waits.held.Release();
    ASSERT_EQ(shell.Wait(60s), -1) << shell.Output();
    EXPECT_EQ(shell.EndingSignal(), SIGHUP);
    EXPECT_NE(shell.Output().find("Warning: The project was saved, and '" + rescue +
                                  "', the rescue file written before the save, could not be removed: Is a directory."),
              std::string::npos)
        << shell.Output();
    EXPECT_NE(m_folder.Read("alu/alu.prj").find("b.vhd"), std::string::npos);
}

TEST_F(ShellEnds, AProjectWhoseFolderTurnedReadOnlyIsKeptInARescueFileInTheHome)
{
    MakeProject();
    const std::string before = m_folder.Read("alu/alu.prj");
    // The shell opens the project and imports a source; then its folder
    // turns read-only, as a share or a checkout may, and the script ends.
    m_folder.Write("session.tcl",
                   "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\n" + TurnReadOnly("alu"));
    ShellProcess shell(m_folder.Path(), {"session.tcl"}, m_folder / "shell.log", Home(), ReadOnlyFolders({}, "alu"));
    const int status = shell.Wait();
    ::chmod((m_folder / "alu").c_str(), 0755);
    if (status == ShellProcess::kNotPrepared) GTEST_SKIP() << "no mount namespace here: no read-only folder";
    const std::string output = shell.Output();
    EXPECT_EQ(status, 1) << output;
    const std::vector<std::string> rescues = RescueFiles("home");
    ASSERT_EQ(rescues.size(), 1u) << output;
    EXPECT_TRUE(RescueFiles("alu").empty());
    EXPECT_NE(output.find("Warning: No rescue file could be written there: "), std::string::npos) << output;
    EXPECT_NE(output.find("Error: The alu project could not be saved: its unsaved changes are kept in '" + Home() +
                          "/" + rescues.front() + "'. To take them up, put that file in the place of '" +
                          ProjectFile() + "'"),
              std::string::npos)
        << output;
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), before) << "the project file stays as it was";
    // Taken up as the shell says, the project holds the source imported.
    EXPECT_EQ(ModulesOfProject().find("\nb\n"), std::string::npos);
    ASSERT_EQ(SysCopy(SysUserPath(Home() + "/" + rescues.front()), SysUserPath(ProjectFile())), 0);
    EXPECT_NE(ModulesOfProject().find("\nb\n"), std::string::npos);
}

TEST_F(ShellEnds,
       WithNeitherTheProjectsFolderNorTheHomeWritableTheRescueFileGoesToAFolderOfTheUsersOwnInTheTemporaryFolder)
{
    MakeProject();
    const std::string before = m_folder.Read("alu/alu.prj");
    SysMkdir(SysUserPath(m_folder / "tmp"));
    SysMkdir(SysUserPath(m_folder / "run"));
    m_folder.Write("session.tcl",
                   "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\n" + TurnReadOnly("alu"));
    // A read-only checkout in a read-only home; the temporary folder and the
    // runtime folder are on file systems of their own, and writable.
    ShellProcess shell(
        m_folder.Path(), {"session.tcl"}, m_folder / "shell.log", Home(),
        ReadOnlyFolders({"home"}, "alu", {{"TMPDIR", m_folder / "tmp"}, {"XDG_RUNTIME_DIR", m_folder / "run"}}));
    const int status = shell.Wait();
    ::chmod((m_folder / "alu").c_str(), 0755);
    ::chmod(Home().c_str(), 0755);
    if (status == ShellProcess::kNotPrepared) GTEST_SKIP() << "no mount namespace here: no read-only folder";
    const std::string output = shell.Output();
    EXPECT_EQ(status, 1) << output;
    const std::string own = "tmp/quorlane-rescue-" + std::to_string(::geteuid());
    const std::vector<std::string> rescues = RescueFiles(own);
    ASSERT_EQ(rescues.size(), 1u) << output;
    const std::string rescue = m_folder / own + "/" + rescues.front();
    struct stat mode {};
    ASSERT_EQ(::lstat((m_folder / own).c_str(), &mode), 0);
    EXPECT_TRUE(S_ISDIR(mode.st_mode));
    EXPECT_EQ(mode.st_mode & 07777, 0700u) << "no other user may look into it";
    ASSERT_EQ(::lstat(rescue.c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 07777, 0600u);
    // The system removes the runtime folder as the user's last session ends
    // (a dropped ssh connection): the temporary folder comes first.
    EXPECT_TRUE(m_folder.List("run").empty());
    EXPECT_TRUE(RescueFiles("alu").empty());
    EXPECT_TRUE(RescueFiles("home").empty());
    for (const std::string& place : {m_folder / "alu/alu.prj.", Home() + "/alu.prj."})
        EXPECT_NE(output.find("Warning: No rescue file could be written there: Cannot write " + place),
                  std::string::npos)
            << place << "\n"
            << output;
    EXPECT_NE(output.find("Error: The alu project could not be saved: its unsaved changes are kept in '" + rescue +
                          "'. To take them up, put that file in the place of '" + ProjectFile() + "'"),
              std::string::npos)
        << output;
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), before);
    ASSERT_EQ(SysCopy(SysUserPath(rescue), SysUserPath(ProjectFile())), 0);
    EXPECT_NE(ModulesOfProject().find("\nb\n"), std::string::npos);
}

TEST_F(ShellEnds, TheWorkIsLostOnlyWhenNoPlaceTakesARescueFileAndTheShellSaysWhyOfEachPlace)
{
    MakeProject();
    SysMkdir(SysUserPath(m_folder / "tmp"));
    SysMkdir(SysUserPath(m_folder / "run"));
    m_folder.Write("session.tcl",
                   "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\n" + TurnReadOnly("alu"));
    ShellProcess shell(m_folder.Path(), {"session.tcl"}, m_folder / "shell.log", Home(),
                       ReadOnlyFolders({"home", "tmp", "run"}, "alu",
                                       {{"TMPDIR", m_folder / "tmp"}, {"XDG_RUNTIME_DIR", m_folder / "run"}}));
    const int status = shell.Wait();
    for (const char* folder : {"alu", "home", "tmp", "run"}) ::chmod((m_folder / folder).c_str(), 0755);
    if (status == ShellProcess::kNotPrepared) GTEST_SKIP() << "no mount namespace here: no read-only folder";
    const std::string output = shell.Output();
    EXPECT_EQ(status, 1) << output;
    const std::string own = "quorlane-rescue-" + std::to_string(::geteuid());
    const std::vector<std::string> reasons = {
        "Cannot write " + (m_folder / "alu/alu.prj."), "Cannot write " + Home() + "/alu.prj.",
        "Cannot make " + (m_folder / "tmp/") + own + ": ", "Cannot make " + (m_folder / "run/") + own + ": "};
    std::size_t at = 0;
    for (const std::string& reason : reasons) {
        at = output.find("Warning: No rescue file could be written there: " + reason, at);
        ASSERT_NE(at, std::string::npos) << reason << "\n" << output;
    }
    EXPECT_NE(
        output.find("Error: The alu project could not be saved: its unsaved changes are lost as the shell ends.", at),
        std::string::npos)
        << output;
    for (const char* folder : {"alu", "home", "tmp", "run"}) EXPECT_TRUE(RescueFiles(folder).empty()) << folder;
}

TEST_F(ShellEnds, AReadOnlyCheckoutThatTheOpenWouldRewriteEndsWithStatusZeroWhenLeftAsItWas)
{
    MakeProject();
    // A line this release does not write back: the open's save would keep
    // the file as it was first, then write it in this release's form.
    std::string text = m_folder.Read("alu/alu.prj");
    text.insert(text.find("LIST OpenedFileList\n"), "KEY FutureKey \"42\"\n");
    m_folder.Write("alu/alu.prj", text);

    ShellProcess looked(m_folder.Path(), {"-c", "open_project alu/alu.prj\nputs [dump_all_modules]\n"},
                        m_folder / "looked.log", Home(), ReadOnlyProject());
    const int status = looked.Wait();
    if (status == ShellProcess::kNotPrepared) GTEST_SKIP() << "no mount namespace here: no read-only folder";
    std::string output = looked.Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Info: '" + ProjectFile() +
                          "' was not rewritten in this release's form, as its open could not write it; nothing "
                          "else changed since, and it stays as it was."),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("could not be saved"), std::string::npos) << output;
    EXPECT_TRUE(RescueFiles("home").empty());

    // Something changed since the open: that is the user's work, kept.
    ShellProcess changed(m_folder.Path(), {"-c", "open_project alu/alu.prj\nadd_library -library dsp\n"},
                         m_folder / "changed.log", Home(), ReadOnlyProject());
    const int changedStatus = changed.Wait();
    output = changed.Output();
    EXPECT_EQ(changedStatus, 1) << output;
    EXPECT_EQ(output.find("was not rewritten"), std::string::npos) << output;
    const std::vector<std::string> rescues = RescueFiles("home");
    ASSERT_EQ(rescues.size(), 1u) << output;
    EXPECT_NE(m_folder.Read("home/" + rescues.front()).find("dsp"), std::string::npos);
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), text) << "the checkout stays as it was";
}

TEST_F(ShellEnds, ARelativeHomeOrTemporaryFolderNamesThePlaceItNamedWhereTheShellStartedAfterTheScriptChangedFolder)
{
    // $HOME and $TMPDIR named from the folder the shell starts in; the
    // script then changes to another folder, where neither name leads.
    MakeProject();
    SysMkdir(SysUserPath(m_folder / "tmp"));
    SysMkdir(SysUserPath(m_folder / "elsewhere"));
    const std::string session = "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\n" +
                                TurnReadOnly("alu") + "cd elsewhere\n";
    m_folder.Write("session.tcl", session);
    struct Case {
        std::vector<std::string> readOnly;  // besides the project's folder
        std::string rescueFolder;
    };
    const std::string own = "tmp/quorlane-rescue-" + std::to_string(::geteuid());
    for (const Case& place : {Case{{}, "home"}, Case{{"home"}, own}}) {
        ShellProcess shell(m_folder.Path(), {"session.tcl"}, m_folder / "shell.log", std::nullopt,
                           ReadOnlyFolders(place.readOnly, "alu",
                                           {{"HOME", "home"}, {"TMPDIR", "tmp"}, {"XDG_RUNTIME_DIR", ""}}));
        const int status = shell.Wait();
        for (const char* folder : {"alu", "home"}) ::chmod((m_folder / folder).c_str(), 0755);
        if (status == ShellProcess::kNotPrepared) GTEST_SKIP() << "no mount namespace here: no read-only folder";
        const std::string output = shell.Output();
        EXPECT_EQ(status, 1) << output;
        const std::vector<std::string> rescues = RescueFiles(place.rescueFolder);
        ASSERT_EQ(rescues.size(), 1u) << place.rescueFolder << "\n" << output;
        EXPECT_NE(output.find("its unsaved changes are kept in '" + (m_folder / place.rescueFolder) + "/" +
                              rescues.front() + "'"),
                  std::string::npos)
            << output;
        EXPECT_NE(m_folder.Read(place.rescueFolder + "/" + rescues.front()).find("b.vhd"), std::string::npos);
        EXPECT_TRUE(m_folder.List("elsewhere").empty()) << "nothing lands where the script changed to";
        ::unlink((m_folder / place.rescueFolder + "/" + rescues.front()).c_str());
    }
}

TEST_F(ShellEnds, AFileGrownPastTheSizeLimitFailsItsWriteAsAFullDiskDoesAndNeverEndsTheShell)
{
    // A project big beside what the shell prints, under a file size limit
    // (ulimit -f) that its save outgrows: the signal of a write past it
    // would end the shell amid the save, nothing said, the work lost.
    std::string imports;
    std::string more;
    for (int i = 0; i < 80; ++i) {
        const std::string name = "s" + std::to_string(i);
        m_folder.Write("src/" + name + ".vhd",
                       "entity " + name + " is end;\narchitecture rtl of " + name + " is begin end;\n");
        (i < 60 ? imports : more) += "import_files -hdl_source src/" + name + ".vhd\n";
    }
    RunToEnd("new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n" + imports +
             "close_project\n");
    const std::string before = m_folder.Read("alu/alu.prj");
    SysMkdir(SysUserPath(m_folder / "tmp"));
    SysMkdir(SysUserPath(m_folder / "run"));
    const std::string tmp = m_folder / "tmp";
    const std::string run = m_folder / "run";
    const rlim_t limit = before.size();
    ShellProcess shell(m_folder.Path(), {"-c", "open_project alu/alu.prj\n" + more}, m_folder / "limited.log",
                       Home(), [limit, tmp, run] {
                           ::setenv("TMPDIR", tmp.c_str(), 1);
                           ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
                           const rlimit size{limit, limit};
                           return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
                       });
    const int status = shell.Wait();
    const std::string output = shell.Output();
    EXPECT_EQ(shell.EndingSignal(), 0) << output;
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
    EXPECT_NE(
        output.find("Error: The alu project could not be saved: its unsaved changes are lost as the shell ends."),
        std::string::npos)
        << output;
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), before) << "the project file stays whole";
    for (const char* folder : {"alu", "home"}) {
        for (const std::string& name : m_folder.List(folder))
            EXPECT_FALSE(name.ends_with(".tmp") || name.ends_with(".rescue")) << folder << "/" << name;
    }
}

}  // namespace
