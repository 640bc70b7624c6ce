// How the shell ends with a project whose changes are not saved, run as
// real processes: a second signal while the first one's save runs ends the
// shell at once; a project whose folder turned read-only is kept in a
// rescue file in the user's home, and taken up as the shell says; a
// read-only checkout of a file that the open would rewrite, opened and left
// with nothing changed, ends with status 0 and the file as it was. (The
// read-only folder is a read-only mount in a mount namespace of the shell's
// own, or for a user whom permissions stop a folder without write
// permission; where neither can be had, those cases say so and are skipped.)
#include "ShellProcess.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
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

    // What the shell's process does first to see its project's folder
    // read-only: a read-only mount of it in a mount namespace of its own
    // (root), or no write permission on it (another user, undone by the
    // object).
    ShellProcess::Preparation ReadOnlyProject()
    {
        const std::string alu = m_folder / "alu";
        if (::geteuid() != 0) {
            ::chmod(alu.c_str(), 0555);
            m_writableAgain = alu;
            return {};
        }
        return [alu] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(alu.c_str(), alu.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, alu.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        };
    }
    ~ShellEnds() override
    {
        if (!m_writableAgain.empty()) ::chmod(m_writableAgain.c_str(), 0755);
    }

    TempFolder m_folder;
    std::string m_writableAgain;
};

TEST_F(ShellEnds, ASecondSignalWhileTheFirstOnesSaveRunsEndsTheShellAtOnce)
{
    MakeProject();
    const std::string before = m_folder.Read("alu/alu.prj");
    // Another writer holds the project file's lock: the save waits for it.
    SysLockFile held(SysLockFileName(SysUserPath(ProjectFile())), 0);
    ASSERT_TRUE(held.Held()) << held.Reason();
    ShellProcess shell(
        m_folder.Path(),
        {"-c", "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\nputs ready\nvwait forever\n"},
        m_folder / "shell.log", Home());
    ASSERT_TRUE(shell.WaitForOutput("ready\n")) << shell.Output();
    shell.Signal(SIGTERM);
    ASSERT_TRUE(shell.WaitForOutput("it is saved and closed before the shell ends.")) << shell.Output();
    const auto second = std::chrono::steady_clock::now();
    shell.Signal(SIGTERM);
    ASSERT_EQ(shell.Wait(30s), -1) << shell.Output();
    EXPECT_EQ(shell.EndingSignal(), SIGTERM) << shell.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - second, 5s) << "the save waited for the lock";
    const std::string output = shell.Output();
    EXPECT_NE(output.find("Info: The shell received SIGTERM: it ends as at the end of its input"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("was closed"), std::string::npos) << output;
    EXPECT_EQ(output.find("rescue"), std::string::npos) << output;
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), before) << "nothing was written over the project file";
    EXPECT_TRUE(RescueFiles("alu").empty());
}

TEST_F(ShellEnds, AProjectWhoseFolderTurnedReadOnlyIsKeptInARescueFileInTheHome)
{
    MakeProject();
    const std::string before = m_folder.Read("alu/alu.prj");
    // The shell opens the project and imports a source; then its folder
    // turns read-only, as a share or a checkout may, and the script ends.
    std::string script = "open_project alu/alu.prj\nimport_files -hdl_source src/b.vhd\n";
    script += ::geteuid() == 0 ? "exec mount -o remount,bind,ro alu\n" : "file attributes alu -permissions 0555\n";
    m_folder.Write("session.tcl", script);
    // The folder is a mount of its own before the shell holds it open, as a
    // share is: made read-only later, the handle the shell holds is too.
    const std::string alu = m_folder / "alu";
    const ShellProcess::Preparation ownMounts = [alu] {
        return ::geteuid() != 0 ||
               (OwnMounts() && ::mount(alu.c_str(), alu.c_str(), nullptr, MS_BIND, nullptr) == 0);
    };
    ShellProcess shell(m_folder.Path(), {"session.tcl"}, m_folder / "shell.log", Home(), ownMounts);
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

}  // namespace
