// new_project run by real shells (the quorlane program, each run with a
// time limit): two shells making one project folder at the same moment
// never both succeed, and the project there is the one of the shell that
// did, with nothing of the other; a shell killed at any moment of
// new_project leaves a project that opens, or a half-made folder that the
// same command run again takes over, or nothing of a project at all (killed
// in the instant between the folder's creation and its lock).
#include "IcmdTestSupport.h"
#include "ShellProcess.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

namespace {


class NewProjectShells : public IcmdTest {
protected:
    void SetUp() override
    {
        IcmdTest::SetUp();
        LoadOnePartCatalogue();
        // The release the shell is, so that it opens the projects unconverted.
        ASSERT_TRUE(DefLoadDefaultsFromText("IDE_MAJOR = 8\nIDE_MINOR = 4\n", nullptr));
        ASSERT_EQ(RegisterCommands({"open_project", "close_project"}), 2);
    }

    // A script that says it is ready, waits for `go` (when given) and makes
    // the project `name` in the folder alu.
    std::string Script(const std::string& tag, const std::string& name, const std::string& go = std::string())
    {
        std::string text = "close [open ready_" + tag + " w]\n";
        if (!go.empty()) text += "while {![file exists " + go + "]} { after 1 }\n";
        text += "new_project -location alu -name " + name + " -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n";
        return m_folder.Write("script_" + tag + ".tcl", text);
    }
    void Forget(const std::string& tag) const { SysDelete(SysUserPath(m_folder / ("ready_" + tag))); }

    // Whether the project `file` opens here.
    bool Opens(const std::string& file)
    {
        if (Eval("open_project {" + file + "}") != TCL_OK) return false;
        Eval("close_project -save false");
        return true;
    }
};

}  // namespace

TEST_F(NewProjectShells, TwoShellsMakingOneProjectNeverBothSucceed)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string go = "go" + std::to_string(round);
        const ShellRace race =
            RaceTwoShells(m_folder.Path(), Script("a", "first", go), Script("b", "second", go), go);
        ASSERT_TRUE(race.OneWon()) << race.Statuses() << m_folder.Read("a.log") << m_folder.Read("b.log");
        const std::string winner = race.Winner();
        const std::string loser = race.Loser();
        EXPECT_NE(m_folder.Read(race.LoserLog()).find("exists already"), std::string::npos);
        const std::vector<std::string> top = m_folder.List("alu");
        EXPECT_EQ(std::count(top.begin(), top.end(), winner + ".prj"), 1);
        EXPECT_EQ(std::count(top.begin(), top.end(), loser + ".prj"), 0);
        EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const std::string& name) {
            return name.ends_with(".lock");
        })) << "no lock left behind";
        EXPECT_TRUE(Opens(m_folder / ("alu/" + winner + ".prj")));
        ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "alu")), 0);
    }
}

TEST_F(NewProjectShells, AShellKilledWhileItMakesTheProjectLeavesAFolderTheCommandTakesOver)
{
    // How long new_project takes, from the moment the shell is ready.
    int status = -1;
    const auto making =
        ShellTimeFromReady(m_folder.Path(), Script("probe", "alu"), m_folder / "ready_probe", m_folder / "probe.log", status);
    ASSERT_EQ(status, 0) << m_folder.Read("probe.log");
    ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "alu")), 0);

    std::mt19937 random(118);
    int whole = 0;
    int half = 0;
    int nothing = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KillShellAfterReady(m_folder.Path(), Script("kill", "alu"), m_folder / "ready_kill", m_folder / "kill.log", making,
                            random);
        if (UtlDoesFileExist(m_folder / "alu/alu.prj")) {
            ++whole;
            EXPECT_TRUE(Opens(m_folder / "alu/alu.prj")) << "a project that has its file opens";
        } else if (UtlDoesDiskObjectExist(m_folder / "alu/alu.prj.lock")) {
            ++half;
            Forget("again");
            ShellProcess again(m_folder.Path(), Script("again", "alu"), m_folder / "again.log");
            ASSERT_EQ(again.Wait(), 0) << m_folder.Read("again.log");
            EXPECT_NE(m_folder.Read("again.log").find("left half made"), std::string::npos);
            EXPECT_TRUE(Opens(m_folder / "alu/alu.prj"));
        } else if (UtlDoesDiskObjectExist(m_folder / "alu")) {
            ++nothing;
            const std::vector<std::string> names = m_folder.List("alu");
            EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& name) { return name[0] == '.'; }))
                << "no project file, no lock: nothing of a project yet";
        }
        if (UtlDoesDiskObjectExist(m_folder / "alu")) {
            ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "alu")), 0);
        }
    }
    std::cout << "killed new_project: " << whole << " whole, " << half << " half made and finished, " << nothing
              << " with nothing of a project\n";
}

TEST_F(NewProjectShells, ANewProjectOnAFullDiskSaysWhyAndLeavesNothing)
{
    // The project goes to a small disk of its own, full before it begins.
    const std::string disk = m_folder / "disk";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(disk)));
    const std::string script =
        FillDiskScript("disk") +
        "catch {new_project -location disk/alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100} refused\n"
        "puts \"refused: $refused\"\n"
        "puts \"the project folder is there: [file exists disk/alu]\"\n";
    std::string log;
    const int status = RunWithSmallDisk(m_folder.Path(), m_folder.Write("full.tcl", script), disk, log);
    if (status == kNotPrepared) GTEST_SKIP() << kNoSmallDisk;
    ASSERT_EQ(status, 0) << log;
    // Each file that could not be written is named with the system's
    // reason, first: the warnings as they come, the errors in the answer.
    const std::string modelsim = disk + "/alu/simulation/modelsim.ini";
    EXPECT_NE(log.find("Warning: Cannot write " + modelsim + ": No space left on device.\n"), std::string::npos) << log;
    const std::string viewdraw = disk + "/alu/viewdraw/viewdraw.ini";
    EXPECT_NE(log.find("\nCannot write " + viewdraw + ": No space left on device.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Cannot write " + disk + "/alu/alu.prj: No space left on device.\nFailed to save 'alu'.\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Please check the write permissions"), std::string::npos) << log;
    EXPECT_NE(log.find("the project folder is there: 0"), std::string::npos) << log;
}
