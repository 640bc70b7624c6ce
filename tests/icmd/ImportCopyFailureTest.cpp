// import_files whose copy cannot be written names the system's reason first,
// as a failed save does, then the copy; the file it
// could not write is not added and leaves neither a half copy nor a
// temporary, and the other files of the command still come in. A disk that
// is full is a small memory file system mounted over the project's source
// folder, in a mount namespace of a child process of its own: where
// mounting is not permitted that case says so and is skipped.
#include "FileSizeLimit.h"
#include "IcmdTestSupport.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

class ImportCopyFailure : public IcmdProjectTest {
protected:
    ImportCopyFailure() : IcmdProjectTest({"import_files"}) {}

    // Sources of the command: two that fit anywhere and a large one.
    void SetUp() override
    {
        IcmdProjectTest::SetUp();
        m_small = m_folder.Write("src/small.vhd", "entity small is end;\n");
        m_large = m_folder.Write("src/large.vhd", "-- " + std::string(512 * 1024, 'x') + "\nentity large is end;\n");
        m_last = m_folder.Write("src/last.vhd", "entity last is end;\n");
    }

    // Imports the three; what the command answered (its errors), the units
    // of "work" and the names left in the project's hdl folder.
    std::string ImportAndShow()
    {
        const int code = Eval("import_files -hdl_source {" + m_small + " " + m_large + " " + m_last + "}");
        std::ostringstream out;
        out << (code == TCL_OK ? "done: " : "refused: ") << result << "\n";
        out << "units:";
        for (const ImodelModule* unit : *Design().FindLibraryByName("work")->GetModules())
            out << " " << unit->GetName();
        out << "\nhdl:";
        for (const std::string& name : m_folder.List("alu/hdl")) out << " " << name;
        return out.str();
    }

    // ImportAndShow in a mount namespace of its own, where a file system was
    // just mounted into the project: the project's folder is held anew, as a
    // shell started there holds it, so that its names lead into that mount.
    std::string ImportAndAfterAMount()
    {
        SysSetProjectFolder(std::string());
        SysSetProjectFolder(m_folder / "alu");
        return ImportAndShow();
    }

    // What the import of the three shows when it cannot write the large
    // copy for `reason`.
    std::string Expected(const std::string& reason) const
    {
        const std::string target = m_folder / "alu/hdl/large.vhd";
        return "refused: Cannot write " + target + ": " + reason + ".\nUnable to copy: '" + m_large + "' to '" +
               target + "'.\nunits: last small\nhdl: last.vhd small.vhd";
    }

    std::string m_small;
    std::string m_large;
    std::string m_last;
};

}  // namespace

TEST_F(ImportCopyFailure, ACopyTheDiskRefusesGivesTheSystemsReason)
{
    // Writes beyond 64 KiB fail, as the save's test makes them fail.
    std::string shown;
    {
        const FileSizeLimit limit(64 * 1024);
        shown = ImportAndShow();
    }
    EXPECT_EQ(shown, Expected("File too large"));
    // Given room again, the file comes in.
    ASSERT_EQ(Eval("import_files -hdl_source {" + m_large + "}"), TCL_OK) << result;
    EXPECT_EQ(m_folder.Read("alu/hdl/large.vhd"), m_folder.Read("src/large.vhd"));
}

TEST_F(ImportCopyFailure, ACopyOntoAFullDiskSaysNoSpaceIsLeft)
{
    const std::string hdl = m_folder / "alu/hdl";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(hdl)));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The mount is the child's own, and goes with it.
        std::string shown;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("quorlane-test", hdl.c_str(), "tmpfs", 0, "size=64k") != 0)
            shown = std::string("no mount: ") + std::strerror(errno);
        else
            shown = ImportAndAfterAMount();
        const bool sent = ::write(fds[1], shown.data(), shown.size()) == static_cast<ssize_t>(shown.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    ::close(fds[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    if (shown.starts_with("no mount: "))
        GTEST_SKIP() << "a small file system cannot be mounted here (" << shown.substr(10)
                     << "): an import onto a full disk is not tried";
    EXPECT_EQ(shown, Expected("No space left on device"));
}
