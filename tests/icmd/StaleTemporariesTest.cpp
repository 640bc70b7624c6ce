// The temporaries that writers killed half-way leave in a project's folders
// go with the next open, and with the next import into their folder; those
// of writers that still run (another shell importing into the project) stay,
// and nothing else of the folders is touched: no hidden ".tmp" file not
// named by the shell's writers, and nothing in a folder of the user's that
// a folder of the project links to.
#include "IcmdTestSupport.h"
#include "LockFiles.h"
#include "TemporaryWriters.h"

#include "imodel/views/ImodelRevisionManager.h"

#include <foundation/SysTemporaries.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class StaleTemporariesTest : public IcmdTest {
protected:
    void SetUp() override
    {
        IcmdTest::SetUp();
        LoadOnePartCatalogue();
        ASSERT_EQ(RegisterCommands({"import_files", "save_project", "open_project", "close_project"}), 4);
        ASSERT_TRUE(NewAluProject());
        m_folder.Write("src/top.vhd", kTop);
        m_folder.Write("src/mid.vhd", kMid);
        m_folder.Write("src/leaf.vhd", kLeaf);
        m_folder.Write("src/tb.vhd", "entity tb is end;\n");
        ASSERT_EQ(Eval("import_files -hdl_source {" + (m_folder / "src/top.vhd") + "}"), TCL_OK) << result;
        ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    }
    void TearDown() override
    {
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, true);
        IcmdTest::TearDown();
    }

    // The hidden names of a folder of the project.
    std::vector<std::string> Hidden(const std::string& folder) const
    {
        std::vector<std::string> names = m_folder.List("alu/" + folder);
        std::erase_if(names, [](const std::string& name) { return name.front() != '.'; });
        return names;
    }
    static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
};

}  // namespace

TEST_F(StaleTemporariesTest, AnOpenRemovesTheTemporariesOfWritersGoneFromEveryFolderOfTheProject)
{
    const std::string project = m_folder / "alu";
    std::vector<std::string> stale;
    for (const char* target : {"alu.prj", "hdl/top.vhd", "hdl/mid.vhd", "constraint/pins.pdc",
                               "simulation/modelsim.ini", "synthesis/top.edn", "viewdraw/wir/top.wir"}) {
        const std::string path = project + "/" + target;
        ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(path.substr(0, path.rfind('/')))));
        stale.push_back(TemporaryOfAnEndedWriter(project + "/" + target));
        ASSERT_FALSE(stale.back().empty()) << target;
    }
    // Hidden ".tmp" files of other writers: a user's, an outside tool's.
    m_folder.Write("alu/hdl/.top.vhd.tmp", "an outside tool's");
    m_folder.Write("alu/synthesis/.run.tmp", "an outside tool's, still running");
    // The folder of the project's test benches links to a folder of the
    // user's, which holds a temporary of the shell's whose writer is gone.
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(m_folder / "shared/benches")));
    const std::string shared = TemporaryOfAnEndedWriter(m_folder / "shared/benches/tb.vhd");
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(project + "/stimulus")), 0);
    ASSERT_EQ(::symlink((m_folder / "shared/benches").c_str(), (project + "/stimulus").c_str()), 0);
    RunningTemporaryWriter importing(project + "/hdl/leaf.vhd");
    RunningTemporaryWriter saving(project + "/alu.prj");
    ASSERT_FALSE(importing.Path().empty() || saving.Path().empty());
    // A user's hidden file and a folder of the project that is none of its
    // kinds' are left alone.
    m_folder.Write("alu/hdl/.notes", "mine");
    const std::string elsewhere = TemporaryOfAnEndedWriter(m_folder / "src/top.vhd");
    ASSERT_FALSE(elsewhere.empty());

    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    for (const std::string& path : stale) EXPECT_FALSE(UtlDoesDiskObjectExist(path)) << path;
    EXPECT_EQ(Hidden("hdl"), (std::vector<std::string>{NameOf(importing.Path()), ".notes", ".top.vhd.tmp"}));
    EXPECT_EQ(Hidden("synthesis"), std::vector<std::string>{".run.tmp"});
    EXPECT_EQ(Hidden(""), std::vector<std::string>{NameOf(saving.Path())});
    EXPECT_TRUE(UtlDoesDiskObjectExist(elsewhere));
    EXPECT_TRUE(UtlDoesDiskObjectExist(shared));
    EXPECT_EQ(m_folder.Read("alu/hdl/top.vhd"), kTop);

    // Once the writers are gone, the next open removes theirs too.
    importing.Kill();
    saving.Kill();
    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    EXPECT_EQ(Hidden("hdl"), (std::vector<std::string>{".notes", ".top.vhd.tmp"}));
    EXPECT_TRUE(Hidden("").empty());
    EXPECT_TRUE(UtlDoesDiskObjectExist(shared));
}

TEST_F(StaleTemporariesTest, AnImportRemovesThoseOfTheFoldersItCopiesIntoAndLeavesTheOthers)
{
    const std::string project = m_folder / "alu";
    // Left while the project is open, by other shells killed meanwhile.
    const std::string hdl = TemporaryOfAnEndedWriter(project + "/hdl/mid.vhd");
    const std::string constraint = TemporaryOfAnEndedWriter(project + "/constraint/pins.pdc");
    const std::string stimulus = TemporaryOfAnEndedWriter(project + "/stimulus/tb.vhd");
    RunningTemporaryWriter importing(project + "/hdl/leaf.vhd");
    ASSERT_FALSE(hdl.empty() || constraint.empty() || stimulus.empty() || importing.Path().empty());

    ASSERT_EQ(Eval("import_files -hdl_source {" + (m_folder / "src/mid.vhd") + "} -stimulus {" +
                   (m_folder / "src/tb.vhd") + "}"),
              TCL_OK)
        << result;
    EXPECT_FALSE(UtlDoesDiskObjectExist(hdl));
    EXPECT_FALSE(UtlDoesDiskObjectExist(stimulus));
    EXPECT_TRUE(UtlDoesDiskObjectExist(constraint));
    EXPECT_EQ(Hidden("hdl"), std::vector<std::string>{NameOf(importing.Path())});
    EXPECT_EQ(m_folder.Read("alu/hdl/mid.vhd"), kMid);

    // Another killed shell's, left after that import: the next import into
    // the folder removes it, however little it copies.
    const std::string later = TemporaryOfAnEndedWriter(project + "/hdl/top.vhd");
    ASSERT_FALSE(later.empty());
    ASSERT_EQ(Eval("import_files -hdl_source {" + (m_folder / "src/leaf.vhd") + "}"), TCL_OK) << result;
    EXPECT_FALSE(UtlDoesDiskObjectExist(later));
    EXPECT_EQ(Hidden("hdl"), std::vector<std::string>{NameOf(importing.Path())});
}

TEST_F(StaleTemporariesTest, AnOpenRemovesThoseOfEveryFolderTheShellWritesInNotOnlyThoseOfTheKindsOfFiles)
{
    const std::string project = m_folder / "alu";
    // The shell writes the copies of packages into package/, each view's
    // file lists into its folder (a second view makes the first one's no
    // folder of a kind), the constraints editor's data beside a constraint
    // file, and imports and copies beside the members, wherever they lie.
    ASSERT_TRUE(Imodel::GetInstance().GetRevisionManager()->CreateView("impl2", ImodelFileName(), false, false));
    AddProjectFile("alu/hdl/sub/deep.vhd");
    AddProjectFile("alu/constraint/pins/top.pdc");
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    std::vector<std::string> stale;
    for (const char* target : {"package/pkg.vhd", "pallador/impl1/top.ide_pld", "pallador/impl2/top.ide_pld",
                               "hdl/sub/deep.vhd", "constraint/pins/top.pdc", "constraint/pins/data/top.pdc.ce"}) {
        const std::string path = project + "/" + target;
        ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(path.substr(0, path.rfind('/')))));
        stale.push_back(TemporaryOfAnEndedWriter(path));
        ASSERT_FALSE(stale.back().empty()) << target;
    }
    // One of a shell still writing stays.
    RunningTemporaryWriter copying(project + "/package/other.vhd");
    ASSERT_FALSE(copying.Path().empty());

    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    for (const std::string& path : stale) EXPECT_FALSE(UtlDoesDiskObjectExist(path)) << path;
    EXPECT_EQ(Hidden("package"), std::vector<std::string>{NameOf(copying.Path())});
}

TEST_F(StaleTemporariesTest, AnOpenRemovesTheLockOfAKilledSaveAndLeavesThatOfASaveUnderWay)
{
    const std::string project = m_folder / "alu";
    // Opened once more, the project file stands as an open writes it.
    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
    const std::string saved = m_folder.Read("alu/alu.prj");
    // The open's own save finds the file as it would write it: it takes no
    // lock, and would leave the killed shell's.
    m_folder.Write("alu/alu.prj.lock", LockFileText(EndedLockWriter()));
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    ASSERT_EQ(m_folder.Read("alu/alu.prj"), saved);
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/alu.prj.lock"));
    ASSERT_EQ(Eval("close_project"), TCL_OK) << result;

    LockHolderProcess saving(project + "/alu.prj");
    ASSERT_TRUE(saving.Held());
    const std::string held = m_folder.Read("alu/alu.prj.lock");
    ASSERT_EQ(Eval("open_project {" + project + "/alu.prj}"), TCL_OK) << result;
    EXPECT_EQ(m_folder.Read("alu/alu.prj.lock"), held);
}
