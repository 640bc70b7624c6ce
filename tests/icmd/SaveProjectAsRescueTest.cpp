// The copy's folder is its save_project_as command's alone: a copy that
// fails takes away what it made and nothing else, and the project stays
// open; a half copy that a stopped command left is taken over by the next,
// and no other folder that exists is. (A project that cannot be saved in
// place is copied by shells of their own: SaveProjectAsShellsTest.)
#include "FilesBelow.h"
#include "IcmdTestSupport.h"
#include "LockFiles.h"

#include "ConsoleHost.h"
#include "icmd/project/IcmdSaveProjectAs.h"
#include "src/icmd/project/IcmdFolderClaim.h"

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace {

// The console host's copy, with something to do once it is made, and a
// failure to report after it (a disk that filled up).
class RescueHost : public ConsoleHost {
public:
    bool CopyFolder(ImodelCopyDirTool& tool, bool flag) override
    {
        const bool copied = ConsoleHost::CopyFolder(tool, flag);
        if (afterCopy) afterCopy();
        return copied && !fail;
    }
    std::function<void()> afterCopy;
    bool fail = false;
};

class SaveProjectAsRescue : public IcmdProjectTest {
protected:
    SaveProjectAsRescue()
        : IcmdProjectTest({"import_files", "save_project", "save_project_as", "close_project", "open_project"})
    {
    }
    void SetUp() override
    {
        IcmdProjectTest::SetUp();
        Imodel::GetInstance().SetHost(&m_host);
        for (const char* unit : {"first", "second"})
            m_folder.Write(std::string("src/") + unit + ".vhd", std::string("entity ") + unit + " is end;\n");
    }
    void TearDown() override
    {
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, true);
        Imodel::GetInstance().SetHost(m_previousHost);
        IcmdProjectTest::TearDown();
    }

    bool Import(const std::string& unit)
    {
        return Eval("import_files -hdl_source {" + m_folder / "src" + "/" + unit + ".vhd}") == TCL_OK;
    }

    // save_project_as to `location` under `name`, as the user sees it: the
    // answer (a failure's errors), whether it took over a half copy, the
    // project open after it and whether the copy's project file holds `unit`.
    std::string SaveAsAndShow(const std::string& location, const std::string& name, const std::string& unit)
    {
        messages.Clear();
        std::ostringstream out;
        const int code = Eval("save_project_as -location {" + location + "} -name " + name);
        out << (code == TCL_OK ? "done" : "refused: " + result) << "\n";
        for (const std::string& text : TextsOf("SAVE_AS_HALF_COPY")) out << text << "\n";
        out << "open: " << (Design().IsProjectOpen() ? Design().GetProjectFileName().GetString() : "none") << "\n";
        const std::string copy = m_folder.Read(location + "/" + name + ".prj");
        out << "the copy holds " << unit << ": " << (copy.find(unit + ".vhd") != std::string::npos) << "\n";
        return out.str();
    }

    // Whether the folder `folder` holds a half copy that the project alu
    // copied as `folder` may take over.
    bool IsHalfCopy(const std::string& folder) const
    {
        return IcmdFolderClaim::IsHalfMade(m_folder / folder, m_folder / (folder + "/" + folder + ".prj"),
                                           IcmdWritesCopyOf(m_folder / "alu"));
    }

    RescueHost m_host;
    ImodelHost* m_previousHost = Imodel::GetInstance().GetHost();
};

}  // namespace

TEST_F(SaveProjectAsRescue, ACopyThatFailsTakesAwayWhatItMadeAndNothingElse)
{
    ASSERT_TRUE(Import("first"));
    // While this copy is made, somebody puts a file of theirs in its folder.
    m_host.afterCopy = [&] { m_folder.Write("copy/hdl/theirs.vhd", "someone else's\n"); };
    m_host.fail = true;
    EXPECT_EQ(SaveAsAndShow(m_folder / "copy", "copy", "first"),
              "refused: save_project_as: command failed\nopen: " + m_folder / "alu/alu.prj" +
                  "\nthe copy holds first: 0\n");
    EXPECT_EQ(FilesBelow(m_folder / "copy"), (std::set<std::string>{"hdl/theirs.vhd"}));
    EXPECT_EQ(m_folder.Read("copy/hdl/theirs.vhd"), "someone else's\n");

    // Without another's file, the folders made for the copy go too.
    m_host.afterCopy = nullptr;
    EXPECT_EQ(SaveAsAndShow(m_folder / "deep/a/copy", "copy", "first"),
              "refused: save_project_as: command failed\nopen: " + m_folder / "alu/alu.prj" +
                  "\nthe copy holds first: 0\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "deep"));
    m_host.fail = false;
    EXPECT_EQ(SaveAsAndShow(m_folder / "deep/a/copy", "copy", "first"),
              "done\nopen: " + m_folder / "deep/a/copy/copy.prj" + "\nthe copy holds first: 1\n");
}

TEST_F(SaveProjectAsRescue, AHalfCopyThatAStoppedCommandLeftIsTakenOverAndNoOtherFolder)
{
    ASSERT_TRUE(Import("first"));
    const SysTemporaryWriter ended = EndedLockWriter();
    const std::string stale = LockFileText(ended);
    const std::string running = LockFileText(SysThisTemporaryWriter());
    m_folder.Write("home/hdl/first.vhd", "the user's own\n");
    // Folders that hold no half copy of this project: one of a command
    // still copying, a copy that is whole but for its lock, one without a
    // lock, one with the lock of another copy, one holding a file the
    // project does not have, one with a link planted in it, and a link to
    // a half copy.
    m_folder.Write("copying/hdl/first.vhd", "half\n");
    m_folder.Write("copying/copying.prj.lock", running);
    m_folder.Write("whole/whole.prj", "KEY SOLVATO \"8.4\"\n");
    m_folder.Write("whole/whole.prj.lock", stale);
    m_folder.Write("plain/notes.txt", "the user's\n");
    m_folder.Write("other/another.prj.lock", stale);
    m_folder.Write("stray/stray.prj.lock", stale);
    m_folder.Write("stray/notes.txt", "the user's\n");
    m_folder.Write("planted/planted.prj.lock", stale);
    std::filesystem::create_directory_symlink(m_folder / "home/hdl", m_folder / "planted/hdl");
    m_folder.Write("target/linked.prj.lock", stale);
    std::filesystem::create_directory_symlink(m_folder / "target", m_folder / "linked");
    for (const char* folder : {"copying", "whole", "plain", "other", "stray", "planted", "linked"}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(IsHalfCopy(folder));
        const std::set<std::string> before = FilesBelow(m_folder / folder);
        EXPECT_EQ(SaveAsAndShow(m_folder / folder, folder, "first"),
                  "refused: The '" + m_folder / folder +
                      "' directory exists already.\nopen: " + m_folder / "alu/alu.prj" + "\nthe copy holds first: 0\n");
        EXPECT_EQ(FilesBelow(m_folder / folder), before) << "left as it was";
    }
    EXPECT_EQ(m_folder.Read("home/hdl/first.vhd"), "the user's own\n");

    // A half copy: a file the stopped command had copied, one it was
    // writing (whose temporary goes when the half copy is taken over), and
    // its lock.
    m_folder.Write("half/hdl/first.vhd", "half\n");
    const std::string left = "hdl/" + SysTemporaryName("second.vhd", ended, 1);
    m_folder.Write("half/" + left, "what the stopped copy was writing\n");
    m_folder.Write("half/half.prj.lock", stale);
    EXPECT_TRUE(IsHalfCopy("half"));
    // A copy into it that fails leaves it a half copy, its lock put back.
    m_host.fail = true;
    // What a copy into it shows, the project open after it and whether the
    // copy's project file holds the unit.
    const auto takenOver = [&](const std::string& answer, const std::string& open, int holds) {
        return answer + "\n'" + m_folder / "half" +
               "' holds a copy that a stopped save_project_as left half made: the copy is made in it again.\nopen: " +
               m_folder / open + "\nthe copy holds first: " + std::to_string(holds) + "\n";
    };
    EXPECT_EQ(SaveAsAndShow(m_folder / "half", "half", "first"),
              takenOver("refused: save_project_as: command failed", "alu/alu.prj", 0));
    EXPECT_EQ(m_folder.Read("half/half.prj.lock"), stale);
    EXPECT_EQ(FilesBelow(m_folder / "half"), std::set<std::string>{"half.prj.lock"})
        << "what the failed copy made is gone, and so is what the stopped one was writing";
    EXPECT_TRUE(IsHalfCopy("half"));
    m_host.fail = false;
    EXPECT_EQ(SaveAsAndShow(m_folder / "half", "half", "first"), takenOver("done", "half/half.prj", 1));
    EXPECT_EQ(m_folder.Read("half/hdl/first.vhd"), "entity first is end;\n") << "copied again";
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "half/half.prj.lock"));
    EXPECT_FALSE(IsHalfCopy("half"));
}

TEST_F(SaveProjectAsRescue, TheUndoOfAFailedCopyNeverDeletesThroughALinkPlantedInIt)
{
    ASSERT_TRUE(Import("first"));
    m_folder.Write("home/hdl/first.vhd", "the user's own\n");
    m_folder.Write("home/hdl/.bashrc", "the user's own\n");
    // While the copy is made, its hdl folder is swapped for a link to a
    // folder of the user's that holds files of the same names; then the
    // copy fails.
    m_host.afterCopy = [&] {
        std::filesystem::rename(m_folder / "copy/hdl", m_folder / "aside");
        std::filesystem::create_directory_symlink(m_folder / "home/hdl", m_folder / "copy/hdl");
    };
    m_host.fail = true;
    EXPECT_EQ(SaveAsAndShow(m_folder / "copy", "copy", "first"),
              "refused: save_project_as: command failed\nopen: " + m_folder / "alu/alu.prj" +
                  "\nthe copy holds first: 0\n");
    // The link is said, and what it leads to stays.
    EXPECT_EQ(TextsOf("LINK_LEADS_OUT"),
              Texts{"'" + m_folder / "copy/hdl" + "' is a symbolic link to '" + m_folder / "home/hdl" +
                    "', outside the project folder: nothing the project writes, makes, moves or deletes is reached "
                    "through it, and the files it leads to were left as they were."});
    EXPECT_EQ(FilesBelow(m_folder / "home"), (std::set<std::string>{"hdl/.bashrc", "hdl/first.vhd"}));
    EXPECT_EQ(m_folder.Read("home/hdl/first.vhd"), "the user's own\n");
}
