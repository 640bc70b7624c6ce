// A save replaces the project file only when the file on disk is the one
// this shell read or last wrote: another program's save is never written
// over, whatever comes in between; a file that holds the bytes already is
// left as it is; a file removed meanwhile is written again. After an open,
// the file as it was is kept once, before the first save that changes its
// bytes. Two shells of this build, each a process of its own, saving one
// project at the same time lose nothing that either said it saved.
#include "IcmdTestSupport.h"
#include "ProjectBoundary.h"

#include "src/icmd/project/IcmdProjectFileGuard.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
    // The project's folder, as an open project's is held.
    const ProjectBoundary m_held{m_folder.Path()};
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
            ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(Path()), disk));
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
            ASSERT_EQ(SysDelete(SysUserPath(Path())), 0);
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
    ASSERT_EQ(SysDelete(SysUserPath(kept)), 0);
    m_folder.Write("alu.prj.open.bak/inside", "x");
    for (int tries = 0; tries < 2; ++tries) {
        EXPECT_EQ(Save("dropped the list\n"), IcmdProjectFileWrite::Failed);
        EXPECT_NE(m_error.find(kept), std::string::npos) << m_error;
        EXPECT_EQ(OnDisk(), "LIST Other\nENDLIST\n");
    }
    ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(kept)), 0);
    EXPECT_EQ(Save("dropped the list\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");

    // Another program's save is neither kept nor written over.
    open("read by the open\n");
    ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(Path()), "the other's save\n"));
    EXPECT_EQ(Save("this shell's\n"), IcmdProjectFileWrite::ChangedElsewhere);
    EXPECT_EQ(OnDisk(), "the other's save\n");
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");

    // A file removed after the open is written again; there is nothing to keep.
    open("read by the open\n");
    ASSERT_EQ(SysDelete(SysUserPath(Path())), 0);
    EXPECT_EQ(Save("written again\n"), IcmdProjectFileWrite::Written);
    EXPECT_EQ(OnDisk(), "written again\n");
    EXPECT_EQ(m_folder.Read("alu.prj.open.bak"), "LIST Other\nENDLIST\n");
}

namespace {

// Shells of this build (`quorlane`), each a process of its own with a time
// limit.
class TwoShells : public ::testing::Test {
protected:
    static constexpr int kSaves = 12;
    // Each shell's whole run, under the sanitizers too.
    static constexpr int kTimeLimitMs = 120000;

    // Starts a shell on the script `name` of the test's folder with `args`,
    // in that folder, with options of its own; `Finish` waits for it and
    // answers what it printed.
    std::future<SpnCaptureResult> Start(const std::string& name, const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv = {"env", "QUORLANE_OPTIONS=" + (m_folder / "options"),
                                         "BRENNIC_SW_DIR=", QUORLANE_BINARY_DIR "/bin/quorlane", m_folder / name};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::async(std::launch::async,
                          [argv, folder = m_folder.Path()] { return SpnRunCapture(argv, kTimeLimitMs, folder); });
    }
    static std::string Finish(std::future<SpnCaptureResult>& shell)
    {
        const SpnCaptureResult run = shell.get();
        EXPECT_TRUE(run.started) << "no shell at " QUORLANE_BINARY_DIR "/bin/quorlane";
        EXPECT_FALSE(run.timedOut) << "the shell did not end within its time limit:\n" << run.output;
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        return run.output;
    }
    // The words after "<tag>:" on the line that starts with it.
    static std::vector<std::string> Said(const std::string& output, const std::string& tag)
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with(tag + ":")) continue;
            std::istringstream words(line.substr(tag.size() + 1));
            return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        }
        ADD_FAILURE() << "no " << tag << " in:\n" << output;
        return {};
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

    TempFolder m_folder;
};

// Each shell opens the project, says it is ready and waits for the other
// (a minute at most), then imports its own files one at a time, saving
// after each. A save that is refused takes the other shell's project
// instead. It prints the files whose saves succeeded and the saves refused.
const char* const kSavingShell = R"(
lassign $argv shell project sources saves
open_project $project
close [open ready$shell w]
set other ready[expr {1 - $shell}]
for {set waited 0} {![file exists $other] && $waited < 6000} {incr waited} { after 10 }
set saved {}
set refused 0
for {set round 0} {$round < $saves * 6 && [llength $saved] < $saves} {incr round} {
    set name s${shell}_$round.vhd
    if {[catch {import_files -hdl_source [file join $sources $name]}]} continue
    if {![catch save_project]} {
        lappend saved $name
        continue
    }
    incr refused
    catch {close_project -save false}
    catch {open_project $project}
}
puts "saved: $saved"
puts "refused: $refused"
)";

}  // namespace

TEST_F(TwoShells, ShellsSavingOneProjectAtOnceLoseNothingEitherSaidItSaved)
{
    for (int shell = 0; shell < 2; ++shell)
        for (int round = 0; round < kSaves * 6; ++round) {
            const std::string unit = "s" + std::to_string(shell) + "_" + std::to_string(round);
            m_folder.Write("src/" + unit + ".vhd", "entity " + unit + " is end;\n");
        }
    m_folder.Write("new.tcl", "new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64\n"
                              "close_project\n");
    auto maker = Start("new.tcl", {});
    Finish(maker);
    const std::string project = m_folder / "alu/alu.prj";
    ASSERT_TRUE(UtlDoesFileExist(project));

    m_folder.Write("saving.tcl", kSavingShell);
    std::future<SpnCaptureResult> shells[2];
    for (int shell = 0; shell < 2; ++shell)
        shells[shell] = Start("saving.tcl", {std::to_string(shell), project, m_folder / "src", std::to_string(kSaves)});
    std::vector<std::string> saved;
    int refused = 0;
    for (auto& shell : shells) {
        const std::string output = Finish(shell);
        const std::vector<std::string> own = Said(output, "saved");
        EXPECT_FALSE(own.empty()) << "a shell saved nothing:\n" << output;
        saved.insert(saved.end(), own.begin(), own.end());
        for (const std::string& count : Said(output, "refused")) refused += std::stoi(count);
    }
    // Each shell opened the project before the other saved, and one of
    // them saved after the other.
    EXPECT_GT(refused, 0) << "no save was refused: the shells did not save one project at the same time";

    const std::set<std::string> members = Members(m_folder.Read("alu/alu.prj"));
    for (const std::string& name : saved) EXPECT_EQ(members.count(name), 1u) << name << " was saved, and is lost";
}
