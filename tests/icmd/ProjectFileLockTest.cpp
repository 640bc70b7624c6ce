// The save's guard leaves no window: a save that cannot take the project
// file's lock, another shell holding it, refuses and says who holds it,
// the project staying open and unsaved, and goes ahead once that shell is
// gone; another program's save that lands while the new file is written
// and synced is not renamed over; and what a save remembers is the file it
// wrote, whatever stands at the name a moment after.
#include "IcmdTestSupport.h"
#include "LockFiles.h"

#include "src/icmd/project/IcmdProjectFileGuard.h"

#include <foundation/SysStamp.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class ProjectFileLock : public IcmdProjectTest {
protected:
    ProjectFileLock() : IcmdProjectTest({"import_files", "save_project", "close_project", "open_project"}) {}
    void SetUp() override
    {
        IcmdProjectTest::SetUp();
        IcmdSetProjectFileLockWait(200);
        for (const char* unit : {"first", "second", "third"})
            m_folder.Write(std::string("src/") + unit + ".vhd", std::string("entity ") + unit + " is end;\n");
    }
    void TearDown() override
    {
        IcmdSetProjectFileWriteHooks({}, {});
        IcmdSetProjectFileLockWait(10000);
        IcmdProjectTest::TearDown();
    }

    std::string ProjectFile() const { return m_folder / "alu/alu.prj"; }
    std::string OnDisk() const { return m_folder.Read("alu/alu.prj"); }
    bool Import(const std::string& unit)
    {
        return Eval("import_files -hdl_source {../src/" + unit + ".vhd}") == TCL_OK;
    }
};

}  // namespace

TEST_F(ProjectFileLock, ASaveThatCannotTakeTheLockRefusesAndGoesAheadOnceItsHolderIsGone)
{
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    const std::string saved = OnDisk();
    ASSERT_TRUE(Import("first"));
    LockHolderProcess other(ProjectFile());
    ASSERT_TRUE(other.Held());
    // The command's errors are its answer.
    EXPECT_NE(Eval("save_project"), TCL_OK);
    EXPECT_EQ(result, "The project file '" + ProjectFile() + "' was not saved: process " + std::to_string(other.Pid()) +
                          " of this machine holds its lock '" + ProjectFile() +
                          ".lock'. The project stays open; save it again once that save is done.")
        << "the lock is why, not the permissions";
    EXPECT_EQ(OnDisk(), saved) << "nothing written while another shell holds the lock";
    EXPECT_TRUE(Design().IsProjectOpen());
    EXPECT_TRUE(Design().GetNeedSave()) << "the project stays unsaved, as it is";

    // Its holder killed, the lock is stale: the next save takes it over.
    other.Kill();
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    EXPECT_NE(OnDisk().find("first.vhd"), std::string::npos);
    EXPECT_FALSE(UtlDoesDiskObjectExist(ProjectFile() + ".lock"));
    EXPECT_FALSE(Design().GetNeedSave());
}

TEST_F(ProjectFileLock, AnotherProgramsSaveDuringTheSyncIsNotRenamedOver)
{
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    ASSERT_TRUE(Import("first"));
    // Another program replaces the file while this save writes and syncs
    // its own: compared again right before the rename, it stays.
    const std::string others = OnDisk() + "KEY AnotherProgram \"its own\"\n";
    IcmdSetProjectFileWriteHooks([&] { ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(ProjectFile()), others)); }, {});
    EXPECT_NE(Eval("save_project"), TCL_OK);
    EXPECT_TRUE(result.starts_with("The project file '" + ProjectFile() + "' was changed by another program"))
        << result;
    EXPECT_EQ(OnDisk(), others);
    EXPECT_TRUE(Design().IsProjectOpen());
    // And remains another's: the next save refuses too.
    IcmdSetProjectFileWriteHooks({}, {});
    EXPECT_NE(Eval("save_project"), TCL_OK);
    EXPECT_EQ(OnDisk(), others);

    // A writer that takes the lock meanwhile (one that did not wait for
    // it) is not written over either.
    ASSERT_EQ(Eval("close_project -save false"), TCL_OK) << result;
    ASSERT_EQ(Eval("open_project alu.prj"), TCL_OK) << result;
    ASSERT_TRUE(Import("second"));
    const std::string before = OnDisk();
    const std::string lock = ProjectFile() + ".lock";
    IcmdSetProjectFileWriteHooks(
        [&] { ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(lock), "quorlane-lock of another\n")); }, {});
    EXPECT_NE(Eval("save_project"), TCL_OK);
    EXPECT_EQ(result, "Cannot replace " + ProjectFile() + ": another writer took its lock '" + lock +
                          "' meanwhile.\nFailed to save 'alu'.");
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(m_folder.Read("alu/alu.prj.lock"), "quorlane-lock of another\n") << "its lock is left to it";
}

TEST_F(ProjectFileLock, ASaveRemembersTheFileItWroteNotWhatStandsAtTheNameAfter)
{
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    ASSERT_TRUE(Import("first"));
    // Right after this save's rename another program puts a file of the
    // same size and time in its place.
    std::string others;
    IcmdSetProjectFileWriteHooks({}, [&] {
        SysFileStamp written;
        ASSERT_TRUE(SysGetFileStamp(ProjectFile(), written));
        others = OnDisk();
        others[others.find("first.vhd")] = 'F';
        ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(ProjectFile()), others));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {written.time / 1000000000, written.time % 1000000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, ProjectFile().c_str(), times, 0), 0);
    });
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    IcmdSetProjectFileWriteHooks({}, {});
    ASSERT_TRUE(Import("second"));
    EXPECT_NE(Eval("save_project"), TCL_OK) << "the file there is not the one this shell wrote";
    EXPECT_TRUE(result.starts_with("The project file '" + ProjectFile() + "' was changed by another program"))
        << result;
    EXPECT_EQ(OnDisk(), others);
}
