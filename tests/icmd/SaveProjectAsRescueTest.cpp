// save_project_as always rescues the work: the copy is written from the
// project in memory, so a project that cannot be saved in place (a
// read-only checkout, a full disk) is kept in its copy all the same. The
// copy's folder is its command's alone: a copy that fails takes away what
// it made and nothing else; a half copy that a stopped command left is
// taken over by the next, and no other folder that exists is.
//
// A read-only project is a read-only mount of its folder (or, for a user
// whom permissions stop, a folder without write permission), a full disk a
// small memory file system, each in a child process of its own: where
// neither can be had, that case says so and is skipped.
#include "IcmdTestSupport.h"
#include "LockFiles.h"

#include "ConsoleHost.h"
#include "icmd/project/IcmdSaveProjectAs.h"
#include "imodel/design/ImodelFindModule.h"
#include "src/icmd/project/IcmdCopyClaim.h"

#include <vy/ComponentID.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// The files below a folder, and its empty folders with a trailing "/".
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (!entry.is_directory()) {
            entries.insert(name);
        } else if (std::filesystem::is_empty(entry.path())) {
            entries.insert(name + "/");
        }
    }
    return entries;
}

// Runs `work` in a child process (its mounts its own) and answers what it
// answered.
std::string InChildProcess(const std::function<std::string()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string shown = work();
        const bool sent = ::write(fds[1], shown.data(), shown.size()) == static_cast<ssize_t>(shown.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    ::close(fds[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) shown += "\n(the child did not end well)";
    return shown;
}

// A mount namespace of this (child) process's own; false, `why` saying
// why, where mounting is not permitted.
bool OwnMounts(std::string& why)
{
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return true;
    why = std::strerror(errno);
    return false;
}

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

    bool Import(const std::string& unit) { return Eval("import_files -hdl_source {" + m_folder / "src" + "/" + unit + ".vhd}") == TCL_OK; }

    // save_project_as to `location` under `name`, as the user sees it: the
    // answer, the messages of the ids that tell how it went, the project
    // open after it and whether the copy's project file holds `unit`.
    std::string SaveAsAndShow(const std::string& location, const std::string& name, const std::string& unit)
    {
        messages.Clear();
        std::ostringstream out;
        const int code = Eval("save_project_as -location {" + location + "} -name " + name);
        out << (code == TCL_OK ? "done" : "refused: " + result) << "\n";
        for (const char* id : {"SAVE_FAILED", "SAVE_AS_SAVED_IN_COPY", "FOLDER_ALREADY_EXIST", "SAVE_AS_HALF_COPY"})
            for (const std::string& text : TextsOf(id)) out << id << ": " << text << "\n";
        out << "open: " << (Design().IsProjectOpen() ? Design().GetProjectFileName().GetString() : "none") << "\n";
        const std::string copy = m_folder.Read(location + "/" + name + ".prj");
        out << "the copy holds " << unit << ": " << (copy.find(unit + ".vhd") != std::string::npos) << "\n";
        return out.str();
    }
    // The reason a save gave, with the system's words.
    std::string Reason() const
    {
        const Texts reasons = TextsOf("SAVE_FAILED_REASON");
        return reasons.empty() ? std::string("none") : reasons.front();
    }
    // What a rescue shows, the in-place save having failed for `reason`.
    std::string Rescued(const std::string& project, const std::string& copy) const
    {
        return "done\nSAVE_FAILED: Failed to save '" + project +
               "'. Please check the write permissions.\nSAVE_AS_SAVED_IN_COPY: The project is saved in its copy '" +
               copy + "' all the same.\nopen: " + copy + "\nthe copy holds second: 1\n";
    }

    RescueHost m_host;
    ImodelHost* m_previousHost = Imodel::GetInstance().GetHost();
};

}  // namespace

TEST_F(SaveProjectAsRescue, AReadOnlyProjectIsKeptInItsCopyFromWhatIsInMemory)
{
    ASSERT_TRUE(Import("first"));
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;
    const std::string saved = m_folder.Read("alu/alu.prj");
    ASSERT_TRUE(Import("second"));  // not saved
    const std::string project = m_folder / "alu";
    const bool chmodStops = ::geteuid() != 0;
    const std::string shown = InChildProcess([&] {
        std::string why;
        if (chmodStops) {
            // A read-only checkout: neither the folder nor the file may be written.
            if (::chmod((project + "/alu.prj").c_str(), 0444) != 0 || ::chmod(project.c_str(), 0555) != 0)
                return "no read-only project: " + std::string(std::strerror(errno));
        } else if (!OwnMounts(why) || ::mount(project.c_str(), project.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                   ::mount(nullptr, project.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            return "no read-only project: " + (why.empty() ? std::string(std::strerror(errno)) : why);
        }
        return SaveAsAndShow(m_folder / "copy", "copy", "second") + "reason: " + Reason();
    });
    if (chmodStops) {
        ::chmod(project.c_str(), 0755);
        ::chmod((project + "/alu.prj").c_str(), 0644);
    }
    if (shown.starts_with("no read-only project: "))
        GTEST_SKIP() << shown << ": a save_project_as from a read-only project is not tried";
    const std::string expected = Rescued("alu", m_folder / "copy/copy.prj");
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << shown;
    EXPECT_TRUE(shown.find("Read-only file system") != std::string::npos ||
                shown.find("Permission denied") != std::string::npos)
        << shown;
    EXPECT_EQ(m_folder.Read("alu/alu.prj"), saved) << "the project's own file stays as it was";
    // The copy opens, whole, with the unit that was never saved in place.
    ASSERT_EQ(Eval("open_project {" + m_folder / "copy/copy.prj" + "}"), TCL_OK) << result;
    EXPECT_NE(ImodelFindModule(VyIfaces::ComponentID("second", "work", "")), nullptr);
}

TEST_F(SaveProjectAsRescue, AProjectOnAFullDiskIsKeptInItsCopyElsewhere)
{
    const std::string disk = m_folder / "disk";
    ASSERT_TRUE(UtlValidateOrCreateFolder(disk));
    const std::string shown = InChildProcess([&] {
        std::string why;
        if (!OwnMounts(why) || ::mount("quorlane-test", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
            return "no mount: " + (why.empty() ? std::string(std::strerror(errno)) : why);
        // A project on that disk, saved with one unit, then given another.
        if (Eval("close_project") != TCL_OK ||
            !IcmdDoNewProject(false, "full", disk + "/full", true, "ZX3", "zx3_10", "tq100"))
            return std::string("no project on the disk");
        Manager().SetCurrentFolder(disk + "/full");
        if (!Import("first") || Eval("save_project") != TCL_OK || !Import("second")) return "no import: " + result;
        // The disk fills up.
        const int filler = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'x');
        while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {}
        if (filler >= 0) ::close(filler);
        return SaveAsAndShow(m_folder / "copy", "copy", "second") + "reason: " + Reason();
    });
    if (shown.starts_with("no mount: "))
        GTEST_SKIP() << "a small file system cannot be mounted here (" << shown.substr(10)
                     << "): a save_project_as from a full disk is not tried";
    EXPECT_EQ(shown, Rescued("full", m_folder / "copy/copy.prj") + "reason: Cannot write " + disk +
                         "/full/full.prj: No space left on device");
}

TEST_F(SaveProjectAsRescue, ACopyThatFailsTakesAwayWhatItMadeAndNothingElse)
{
    ASSERT_TRUE(Import("first"));
    // While this copy is made, somebody puts a file of theirs in its folder.
    m_host.afterCopy = [&] { m_folder.Write("copy/hdl/theirs.vhd", "someone else's\n"); };
    m_host.fail = true;
    EXPECT_EQ(SaveAsAndShow(m_folder / "copy", "copy", "first"),
              "refused: \nopen: " + m_folder / "alu/alu.prj" + "\nthe copy holds first: 0\n");
    EXPECT_EQ(FilesBelow(m_folder / "copy"), (std::set<std::string>{"hdl/theirs.vhd"}));
    EXPECT_EQ(m_folder.Read("copy/hdl/theirs.vhd"), "someone else's\n");

    // Without another's file, the folders made for the copy go too.
    m_host.afterCopy = nullptr;
    EXPECT_EQ(SaveAsAndShow(m_folder / "deep/a/copy", "copy", "first"),
              "refused: \nopen: " + m_folder / "alu/alu.prj" + "\nthe copy holds first: 0\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "deep"));
    m_host.fail = false;
    EXPECT_EQ(SaveAsAndShow(m_folder / "deep/a/copy", "copy", "first"),
              "done\nopen: " + m_folder / "deep/a/copy/copy.prj" + "\nthe copy holds first: 1\n");
}

TEST_F(SaveProjectAsRescue, AHalfCopyThatAStoppedCommandLeftIsTakenOverAndNoOtherFolder)
{
    ASSERT_TRUE(Import("first"));
    const std::string stale = LockFileText(EndedLockWriter());
    const std::string running = LockFileText(SysThisTemporaryWriter());
    // Folders that hold no half copy: one of a command still copying, a
    // copy that is whole but for its lock, one without a lock.
    m_folder.Write("copying/hdl/first.vhd", "half\n");
    m_folder.Write("copying/copying.prj.lock", running);
    m_folder.Write("whole/whole.prj", "KEY SOLVATO \"8.4\"\n");
    m_folder.Write("whole/whole.prj.lock", stale);
    m_folder.Write("plain/notes.txt", "the user's\n");
    for (const char* folder : {"copying", "whole", "plain"}) {
        SCOPED_TRACE(folder);
        const std::set<std::string> before = FilesBelow(m_folder / folder);
        EXPECT_EQ(SaveAsAndShow(m_folder / folder, folder, "first"),
                  "refused: \nFOLDER_ALREADY_EXIST: The '" + m_folder / folder + "' directory exists already.\nopen: " +
                      m_folder / "alu/alu.prj" + "\nthe copy holds first: 0\n");
        EXPECT_EQ(FilesBelow(m_folder / folder), before) << "left as it was";
    }

    // A half copy: a file the stopped command had copied, and its lock.
    m_folder.Write("half/hdl/first.vhd", "half\n");
    m_folder.Write("half/left.txt", "what the stopped copy had made\n");
    m_folder.Write("half/half.prj.lock", stale);
    EXPECT_TRUE(IcmdCopyClaim::IsHalfCopy(m_folder / "half"));
    // A copy into it that fails leaves it a half copy, its lock put back.
    m_host.fail = true;
    EXPECT_EQ(SaveAsAndShow(m_folder / "half", "half", "first"),
              "refused: \nSAVE_AS_HALF_COPY: '" + m_folder / "half" +
                  "' holds a copy that a stopped save_project_as left half made: the copy is made in it again.\nopen: " +
                  m_folder / "alu/alu.prj" + "\nthe copy holds first: 0\n");
    EXPECT_EQ(m_folder.Read("half/half.prj.lock"), stale);
    EXPECT_EQ(FilesBelow(m_folder / "half"), (std::set<std::string>{"half.prj.lock", "left.txt"}))
        << "what the failed copy made is gone, the rest stays";
    m_host.fail = false;
    EXPECT_EQ(SaveAsAndShow(m_folder / "half", "half", "first"),
              "done\nSAVE_AS_HALF_COPY: '" + m_folder / "half" +
                  "' holds a copy that a stopped save_project_as left half made: the copy is made in it again.\nopen: " +
                  m_folder / "half/half.prj" + "\nthe copy holds first: 1\n");
    EXPECT_EQ(m_folder.Read("half/hdl/first.vhd"), "entity first is end;\n") << "copied again";
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "half/half.prj.lock"));
    EXPECT_FALSE(IcmdCopyClaim::IsHalfCopy(m_folder / "half"));
}
