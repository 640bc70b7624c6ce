// save_project_as run by real shells (the quorlane program, each run with a
// time limit): two shells copying one project to one new folder at the same
// moment never both succeed, and the copy there is the one project of the
// shell that did; a shell killed at any moment of its copy leaves no copy
// that opens short (a copy either opens whole or has no project file), and
// the same command run again finishes a half copy it left. A project that
// cannot be saved in place, its folder read-only or its disk full, is kept
// in its copy all the same, from what the shell holds. (The read-only
// folder is a read-only mount, or for a user whom permissions stop a
// folder without write permission; the full disk a small memory file
// system: each in a mount namespace of the shell's own, and where none can
// be had that case says so and is skipped.)
#include "IcmdTestSupport.h"
#include "ShellProcess.h"

#include "src/icmd/project/IcmdFolderClaim.h"

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace {


class SaveProjectAsShells : public IcmdProjectTest {
protected:
    static constexpr int kUnits = 400;

    SaveProjectAsShells() : IcmdProjectTest({"import_files", "save_project", "close_project", "open_project"}) {}

    // The project alu with `units` units, one file each, and `notes` large
    // files of the user's that make its copy take a while; closed.
    void FillProject(int units, int notes)
    {
        // The release the shell is, so that it opens the project unconverted.
        ASSERT_TRUE(DefLoadDefaultsFromText("IDE_MAJOR = 8\nIDE_MINOR = 4\n", nullptr));
        std::string sources;
        for (int unit = 0; unit < units; ++unit) {
            const std::string name = "u" + std::to_string(unit);
            sources += " " + m_folder.Write("src/" + name + ".vhd", "entity " + name + " is end;\n");
        }
        ASSERT_EQ(Eval("import_files -hdl_source {" + sources + "}"), TCL_OK) << result;
        for (int note = 0; note < notes; ++note)
            m_folder.Write("alu/notes/n" + std::to_string(note) + ".txt", std::string(2 << 20, 'n'));
        ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
        Manager().SetCurrentFolder(m_folder.Path());
        m_folder.Write("src/extra.vhd", "entity extra is end;\n");
    }

    // The units of the project `file` as it opens here; -1 when it does not.
    int UnitsOf(const std::string& file)
    {
        if (Eval("open_project {" + file + "}") != TCL_OK) {
            ADD_FAILURE() << file << " does not open: " << result;
            return -1;
        }
        const int units = static_cast<int>(Design().FindLibraryByName("work")->GetModules()->size());
        Eval("close_project -save false");
        return units;
    }
    // A script that opens the project, says it is ready, waits for `go`
    // (when given) and copies it to `location` as `name`.
    std::string Script(const std::string& tag, const std::string& location, const std::string& name,
                       const std::string& go = std::string())
    {
        std::string text = "open_project alu/alu.prj\nclose [open ready_" + tag + " w]\n";
        if (!go.empty()) text += "while {![file exists " + go + "]} { after 1 }\n";
        text += "save_project_as -location {" + location + "} -name " + name + "\n";
        return m_folder.Write("script_" + tag + ".tcl", text);
    }
};

}  // namespace

TEST_F(SaveProjectAsShells, TwoShellsCopyingToOneFolderNeverBothSucceed)
{
    FillProject(kUnits, 2);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string go = "go" + std::to_string(round);
        const ShellRace race =
            RaceTwoShells(m_folder.Path(), Script("a", "copy", "first", go), Script("b", "copy", "second", go), go);
        ASSERT_TRUE(race.OneWon()) << race.Statuses() << m_folder.Read("a.log") << m_folder.Read("b.log");
        const std::string winner = race.Winner();
        const std::string loser = race.Loser();
        EXPECT_NE(m_folder.Read(race.LoserLog()).find("exists already"), std::string::npos);
        // The copy is the winner's alone, whole, with nothing of the other.
        std::vector<std::string> top = m_folder.List("copy");
        EXPECT_TRUE(std::count(top.begin(), top.end(), winner + ".prj") == 1);
        EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const std::string& name) {
            return name.ends_with(".prj.lock");
        })) << "no lock left behind";
        EXPECT_TRUE(std::count(top.begin(), top.end(), loser + ".prj") == 0);
        EXPECT_EQ(UnitsOf(m_folder / ("copy/" + winner + ".prj")), kUnits);
        ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "copy")), 0);
    }
}

TEST_F(SaveProjectAsShells, AShellKilledWhileItCopiesLeavesNoCopyThatOpensShortAndTheCommandAgainFinishesIt)
{
    FillProject(kUnits, 2);
    // How long the copy takes, from the moment the project is open.
    int status = -1;
    const auto copying = ShellTimeFromReady(m_folder.Path(), Script("probe", "probe", "probe"),
                                            m_folder / "ready_probe", m_folder / "probe.log", status);
    ASSERT_EQ(status, 0) << m_folder.Read("probe.log");
    ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "probe")), 0);

    std::mt19937 random(93);
    int whole = 0;
    int half = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KillShellAfterReady(m_folder.Path(), Script("kill", "copy", "copy"), m_folder / "ready_kill",
                            m_folder / "kill.log", copying, random);
        // Killed before its claim, or after its copy was whole; or in
        // between, when the copy has no project file, and is a half copy
        // (but for the instant between the claim and its lock).
        const bool there = UtlDoesDiskObjectExist(m_folder / "copy");
        const bool opens = UtlDoesFileExist(m_folder / "copy/copy.prj");
        if (opens) {
            ++whole;
            EXPECT_EQ(UnitsOf(m_folder / "copy/copy.prj"), kUnits) << "a copy that opens opens whole";
        } else if (there && IcmdFolderClaim::IsHalfMade(m_folder / "copy", m_folder / "copy/copy.prj",
                                                        IcmdWritesCopyOf(m_folder / "alu"))) {
            ++half;
            ShellProcess again(m_folder.Path(), Script("again", "copy", "copy"), m_folder / "again.log");
            ASSERT_EQ(again.Wait(), 0) << m_folder.Read("again.log");
            EXPECT_EQ(UnitsOf(m_folder / "copy/copy.prj"), kUnits);
        } else if (there) {
            const std::vector<std::string> names = m_folder.List("copy");
            EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& name) { return name[0] == '.'; }))
                << "no project file, no lock: nothing of a copy yet";
        }
        // The project itself, saved in place before the copy, is whole too.
        EXPECT_EQ(UnitsOf(m_folder / "alu/alu.prj"), kUnits);
        if (there) {
            ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "copy")), 0);
        }
    }
    std::cout << "killed copies: " << whole << " whole, " << half << " half made and finished\n";
}

TEST_F(SaveProjectAsShells, AShellWhoseProjectIsReadOnlyKeepsItsWorkInTheCopy)
{
    FillProject(3, 0);
    // The project is opened and given a unit, then its folder turns
    // read-only (its mount made read-only; for a user whom permissions
    // stop, no write permission), as a read-only checkout or share is. The
    // shell holds the folder it opened: the folder is a mount of its own
    // before the shell starts, so that the mount the shell holds is the one
    // that turns read-only.
    const bool root = ::geteuid() == 0;
    std::string script = "open_project alu/alu.prj\nimport_files -hdl_source {" + m_folder / "src/extra.vhd" + "}\n";
    script += root ? "exec mount -o remount,bind,ro alu\n"
                   : "file attributes alu/alu.prj -permissions 0444\nfile attributes alu -permissions 0555\n";
    script += "save_project_as -location copy -name copy\n";
    const std::string file = m_folder.Write("readonly.tcl", script);
    const std::string alu = m_folder / "alu";
    const Preparation ownMounts =
        root ? Preparation([&] { return OwnMounts() && ::mount(alu.c_str(), alu.c_str(), nullptr, MS_BIND, nullptr) == 0; })
             : Preparation();
    ShellProcess shell(m_folder.Path(), file, m_folder / "readonly.log", ownMounts);
    const int status = shell.Wait();
    ::chmod((m_folder / "alu").c_str(), 0755);
    ::chmod((m_folder / "alu/alu.prj").c_str(), 0644);
    if (status == kNotPrepared) GTEST_SKIP() << "no mount namespace here: a read-only project is not tried";
    const std::string log = m_folder.Read("readonly.log");
    ASSERT_EQ(status, 0) << log;
    // The system's reason first, then the save that failed.
    EXPECT_TRUE(log.find("/alu/alu.prj: Read-only file system.\nError: Failed to save 'alu'.\n") != std::string::npos ||
                log.find("/alu/alu.prj: Permission denied.\nError: Failed to save 'alu'.\n") != std::string::npos)
        << log;
    EXPECT_NE(log.find("Info: The project is saved in its copy '" + m_folder / "copy/copy.prj" + "' all the same."),
              std::string::npos)
        << log;
    EXPECT_EQ(UnitsOf(m_folder / "copy/copy.prj"), 4) << "the copy holds the unit never saved in place";
    EXPECT_EQ(UnitsOf(m_folder / "alu/alu.prj"), 3) << "the project's own file is as it was";
}

TEST_F(SaveProjectAsShells, AShellWhoseProjectIsOnAFullDiskKeepsItsWorkInTheCopyElsewhere)
{
    FillProject(1, 0);
    // The project lives on a small disk of its own (a memory file system
    // mounted for the shell alone), which fills up after its first save.
    const std::string disk = m_folder / "disk";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(disk)));
    const std::string script =
        "new_project -location disk/full -name full -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n"
        "import_files -hdl_source {" +
        m_folder / "src/u0.vhd" +
        "}\nsave_project\n"
        "import_files -hdl_source {" +
        m_folder / "src/extra.vhd" + "}\n" + FillDiskScript("disk") + "save_project_as -location copy -name copy\n";
    std::string log;
    const int status = RunWithSmallDisk(m_folder.Path(), m_folder.Write("full.tcl", script), disk, log);
    if (status == kNotPrepared) GTEST_SKIP() << kNoSmallDisk;
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Error: Cannot write " + disk +
                       "/full/full.prj: No space left on device.\nError: Failed to save 'full'.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Info: The project is saved in its copy '" + m_folder / "copy/copy.prj" + "' all the same."),
              std::string::npos)
        << log;
    EXPECT_EQ(UnitsOf(m_folder / "copy/copy.prj"), 2) << "the copy holds the unit never saved in place";
}

TEST_F(SaveProjectAsShells, ACopyOntoAFullDiskSaysWhyAndTakesAwayWhatItMade)
{
    FillProject(1, 0);
    // The copy goes to a small disk of its own, full before it begins.
    const std::string disk = m_folder / "disk";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(disk)));
    const std::string script = "open_project alu/alu.prj\n" + FillDiskScript("disk") +
                               "catch {save_project_as -location disk/copy -name copy} refused\n"
                               "puts \"refused: $refused\"\n"
                               "puts \"the copy is there: [file exists disk/copy]\"\n";
    std::string log;
    const int status = RunWithSmallDisk(m_folder.Path(), m_folder.Write("full_copy.tcl", script), disk, log);
    if (status == kNotPrepared) GTEST_SKIP() << kNoSmallDisk;
    ASSERT_EQ(status, 0) << log;
    // The reason first, then the copy that failed.
    EXPECT_NE(log.find("refused: Cannot write " + disk + "/copy/"), std::string::npos) << log;
    EXPECT_NE(log.find(": No space left on device.\nUnable to copy: '"), std::string::npos) << log;
    EXPECT_EQ(log.find("Please check the write permissions"), std::string::npos) << log;
    EXPECT_NE(log.find("the copy is there: 0"), std::string::npos) << log;
}
