// A save replaces the project file only when the file on disk is the one
// this shell read or last wrote: another program's save is never written
// over, whatever comes in between; a file that holds the bytes already is
// left as it is; a file removed meanwhile is written again. After an open,
// the file as it was is kept once, before the first save that changes its
// bytes. Two shells saving one project at the same time lose nothing that
// either said it saved.
#include "IcmdTestSupport.h"

#include "icmd/project/IcmdCloseProject.h"
#include "src/icmd/project/IcmdProjectFileGuard.h"

#include <foundation/SysStamp.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <sstream>

namespace {

const char* Name(IcmdProjectFileWrite outcome)
{
    switch (outcome) {
    case IcmdProjectFileWrite::Unchanged:
        return "unchanged";
    case IcmdProjectFileWrite::Written:
        return "written";
    case IcmdProjectFileWrite::ChangedElsewhere:
        return "changed elsewhere";
    case IcmdProjectFileWrite::Failed:
        return "failed";
    }
    return "?";
}

class ProjectFileGuard : public ::testing::Test {
protected:
    void TearDown() override { IcmdForgetProjectFile(); }

    std::string Path() const { return m_folder / "alu.prj"; }
    std::string OnDisk() const { return m_folder.Read("alu.prj"); }
    bool Exists() const { return UtlDoesFileExist(Path()); }
    // This shell reads the file, as an open does.
    void Read() const
    {
        SysFileStamp stamp;
        ASSERT_TRUE(SysGetFileStamp(Path(), stamp));
        IcmdProjectFileRead(Path(), stamp);
    }
    IcmdProjectFileWrite Save(const std::string& text)
    {
        m_error.clear();
        return IcmdWriteProjectFile(Path(), text, m_error);
    }
    // Another program writes the file in place.
    void WriteInPlace(const std::string& text) const
    {
        const int fd = ::open(Path().c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
    // The time of another program's write: one of its own, a nanosecond
    // after the one before. (A clock tick holds many steps of a test, and
    // a file system reuses the number of a file replaced a moment ago.)
    void SetOthersTime()
    {
        m_othersTime += 1;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {m_othersTime / 1000000000, m_othersTime % 1000000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Path().c_str(), times, 0), 0);
    }

    TempFolder m_folder;
    MessageRecorder m_messages;
    std::string m_error;
    std::int64_t m_othersTime = 1600000000LL * 1000000000LL;
};

}  // namespace

TEST_F(ProjectFileGuard, ASaveWritesOverNoFileButTheOneThisShellReadOrWroteAsAPlainRecordTells)
{
    // The plain record: what is on disk, whether this shell knows the
    // project file (an open read it, or a save wrote it), and whether the
    // file on disk is the one it last read or wrote.
    std::string disk;
    bool exists = false;
    bool known = false;
    bool ours = false;
    std::mt19937 random(6120);
    int refused = 0;
    int written = 0;
    int unchanged = 0;
    const auto text = [&random] {
        return "KEY SOLVATO \"8.4\"\n" + std::string(1 + random() % 6, static_cast<char>('a' + random() % 3)) + "\n";
    };
    for (int step = 0; step < 600; ++step) {
        std::ostringstream what;
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
            // This shell saves, the bytes it holds or others.
            const std::string saving = exists && random() % 3 == 0 ? disk : text();
            IcmdProjectFileWrite expected = IcmdProjectFileWrite::Written;
            if (exists && disk == saving)
                expected = IcmdProjectFileWrite::Unchanged;
            else if (exists && known && !ours)
                expected = IcmdProjectFileWrite::ChangedElsewhere;
            const IcmdProjectFileWrite outcome = Save(saving);
            ASSERT_EQ(Name(outcome), std::string(Name(expected))) << "step " << step << ": " << m_error;
            if (outcome == IcmdProjectFileWrite::ChangedElsewhere) {
                ++refused;
            } else {
                (outcome == IcmdProjectFileWrite::Written ? written : unchanged) += 1;
                disk = saving;
                exists = known = ours = true;
            }
            break;
        }
        case 3:
            // Another program replaces it, maybe with the same bytes.
            disk = random() % 4 == 0 && exists ? disk : text();
            ASSERT_TRUE(SysWriteFileAtomically(Path(), disk));
            SetOthersTime();
            exists = true;
            ours = false;
            break;
        case 4:
            if (!exists) break;
            // The same size.
            disk = std::string(disk.size(), disk.back() == 'x' ? 'y' : 'x');
            WriteInPlace(disk);
            SetOthersTime();
            ours = false;
            break;
        case 5:
            if (!exists || random() % 2 == 0) break;
            ASSERT_EQ(SysDelete(Path()), 0);
            exists = false;
            break;
        case 6:
            // This shell opens the project again.
            if (!exists) break;
            Read();
            known = ours = true;
            break;
        default:
            if (random() % 3 != 0) break;
            // The project is closed: a new project's file is its own.
            IcmdForgetProjectFile();
            known = ours = false;
            break;
        }
        ASSERT_EQ(Exists(), exists) << "step " << step;
        if (exists) {
            ASSERT_EQ(OnDisk(), disk) << "step " << step;
        }
    }
    EXPECT_GT(refused, 20);
    EXPECT_GT(written, 20);
    EXPECT_GT(unchanged, 20);
    EXPECT_TRUE(m_messages.WithId("CREATED_BACKUP").empty()) << "no open owed a copy";
}

TEST_F(ProjectFileGuard, AfterAnOpenTheFileAsItWasIsKeptOnceBeforeTheFirstSaveThatChangesIt)
{
    const std::string kept = Path() + ".open.bak";
    const auto open = [&](const std::string& text) {
        IcmdForgetProjectFile();
        m_folder.Write("alu.prj", text);
        Read();
        IcmdKeepProjectFileBeforeChange(kept);
    };

    // A save of the same bytes owes no copy any more.
    open("as written\n");
    EXPECT_EQ(Save("as written\n"), IcmdProjectFileWrite::Unchanged);
    EXPECT_EQ(Save("changed by the user\n"), IcmdProjectFileWrite::Written);
    EXPECT_FALSE(UtlDoesDiskObjectExist(kept));

    // The first save that changes the file keeps it; the next do not.
    open("LIST Unknown\nENDLIST\n");
    EXPECT_EQ(Save("first\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Unknown\nENDLIST\n");
    EXPECT_EQ(Save("second\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Unknown\nENDLIST\n");
    ASSERT_EQ(m_messages.WithId("CREATED_BACKUP").size(), 1u);
    EXPECT_NE(m_messages.WithId("CREATED_BACKUP")[0].text.find(kept), std::string::npos);

    // A copy that cannot be written stops the save, as long as it cannot.
    open("LIST Other\nENDLIST\n");
    ASSERT_EQ(SysDelete(kept), 0);
    m_folder.Write("alu.prj.open.bak/inside", "x");
    for (int tries = 0; tries < 2; ++tries) {
        EXPECT_EQ(Save("dropped the list\n"), IcmdProjectFileWrite::Failed);
        EXPECT_NE(m_error.find(kept), std::string::npos) << m_error;
        EXPECT_EQ(OnDisk(), "LIST Other\nENDLIST\n");
    }
    ASSERT_EQ(SysRemoveFolderRecursively(kept), 0);
    EXPECT_EQ(Save("dropped the list\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");

    // Another program's save is neither kept nor written over.
    open("read by the open\n");
    ASSERT_TRUE(SysWriteFileAtomically(Path(), "the other's save\n"));
    EXPECT_EQ(Save("this shell's\n"), IcmdProjectFileWrite::ChangedElsewhere);
    EXPECT_EQ(OnDisk(), "the other's save\n");
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");

    // A file removed after the open is written again; there is nothing to keep.
    open("read by the open\n");
    ASSERT_EQ(SysDelete(Path()), 0);
    EXPECT_EQ(Save("written again\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(OnDisk(), "written again\n");
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");
}

namespace {

class TwoShells : public IcmdTest {
protected:
    void SetUp() override
    {
        IcmdTest::SetUp();
        LoadOnePartCatalogue();
        ASSERT_EQ(RegisterCommands({"import_files", "save_project", "open_project", "close_project"}), 4);
        ASSERT_TRUE(NewAluProject());
    }
    void TearDown() override
    {
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, true);
        IcmdTest::TearDown();
    }

    // Imports its own files one at a time, saving after each; a save that
    // is refused takes the other shell's project instead. Answers the files
    // whose saves succeeded.
    std::vector<std::string> Work(int shell, int saves, const std::string& project)
    {
        std::vector<std::string> saved;
        for (int round = 0; round < saves * 6 && static_cast<int>(saved.size()) < saves; ++round) {
            const std::string name = "s" + std::to_string(shell) + "_" + std::to_string(round) + ".vhd";
            if (Eval("import_files -hdl_source {../src/" + name + "}") != TCL_OK) continue;
            if (Eval("save_project") == TCL_OK) {
                saved.push_back(name);
                continue;
            }
            Eval("close_project -save false");
            Eval("open_project {" + project + "}");
        }
        return saved;
    }

    static std::set<std::string> Members(const std::string& text)
    {
        std::set<std::string> members;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t slash = line.rfind('/');
            const std::size_t comma = line.rfind(',');
            if (line.starts_with("VALUE \"<project>/hdl/") && comma != std::string::npos)
                members.insert(line.substr(slash + 1, comma - slash - 1));
        }
        return members;
    }
};

}  // namespace

TEST_F(TwoShells, ShellsSavingOneProjectAtOnceLoseNothingEitherSaidItSaved)
{
    constexpr int kSaves = 12;
    for (int shell = 0; shell < 2; ++shell)
        for (int round = 0; round < kSaves * 6; ++round) {
            const std::string unit = "s" + std::to_string(shell) + "_" + std::to_string(round);
            m_folder.Write("src/" + unit + ".vhd", "entity " + unit + " is end;\n");
        }
    const std::string project = Design().GetProjectFileName().GetString();
    ASSERT_EQ(Eval("save_project"), TCL_OK) << result;

    int go[2];
    int report[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t other = ::fork();
    ASSERT_NE(other, -1);
    if (other == 0) {
        ::close(go[1]);
        ::close(report[0]);
        char start = 0;
        if (::read(go[0], &start, 1) != 1) ::_exit(1);
        std::string names;
        for (const std::string& name : Work(1, kSaves, project)) names += name + "\n";
        const bool told = ::write(report[1], names.data(), names.size()) == static_cast<ssize_t>(names.size());
        ::_exit(told ? 0 : 1);
    }
    ::close(go[0]);
    ::close(report[1]);
    const char start = 1;
    ASSERT_EQ(::write(go[1], &start, 1), 1);
    ::close(go[1]);
    std::vector<std::string> saved = Work(0, kSaves, project);
    std::string told;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) told.append(buffer, got);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::istringstream names(told);
    const std::size_t own = saved.size();
    for (std::string name; std::getline(names, name);) saved.push_back(name);
    EXPECT_GT(own, 0u);
    EXPECT_GT(saved.size(), own);

    const std::set<std::string> members = Members(m_folder.Read("alu/alu.prj"));
    for (const std::string& name : saved) EXPECT_EQ(members.count(name), 1u) << name << " was saved, and is lost";
}
