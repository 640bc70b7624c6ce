// Options database files: loading the defaults and the user's settings,
// saving the settings atomically.
#include "foundation/Def.h"
#include "foundation/SysStamp.h"

#include "KilledWriter.h"
#include "LockFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class DefFileTest : public ::testing::Test {
protected:
    void SetUp() override { DefReset(); }
    void TearDown() override { DefReset(); }

    static std::string Get(const char* name) { return DefGetFL(name).value_or("<none>"); }

    static std::size_t EntriesIn(const std::string& folder)
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
        return count;
    }

    TempFolder m_folder;
};

// Values that only survive the line format when written with care.
const std::map<std::string, std::string> kTricky = {
    {"PLAIN", "value"},       {"EMPTY", ""},           {"LEADING", "  leading"}, {"TRAILING", "trailing\t"},
    {"QUOTED", "\"quoted\""}, {"ONE_QUOTE", "\""},     {"QUOTES", "\"\""},       {"HASH", "# not a comment"},
    {"FORMAT", "%s%n%d%%"},   {"EQUALS", "a = b [c]"}, {"MIXED", " \"inner\" "}, {"NON_ASCII", "caf\xc3\xa9"},
    {"A.B-C\"D", "odd name"},
};

TEST_F(DefFileTest, FlushThenAFreshLoadGivesTheSameSettings)
{
    const std::string file = m_folder / "config/quorlane/options";  // folders created on flush
    std::string error;
    ASSERT_TRUE(DefLoadUserSettings(file, &error)) << error;  // missing file: empty settings
    for (const auto& [name, value] : kTricky) ASSERT_EQ(DefSetFL(name.c_str(), value.c_str()), 0) << name;
    ASSERT_EQ(DefOverRideFL("PLAIN", "override"), 0);
    ASSERT_EQ(DefFlush(&error), 0) << error;
    const std::string written = m_folder.Read("config/quorlane/options");

    DefReset();
    ASSERT_TRUE(DefLoadUserSettings(file, &error)) << error;
    for (const auto& [name, value] : kTricky) EXPECT_EQ(Get(name.c_str()), value) << name;
    EXPECT_EQ(Get("PLAIN"), "value") << "overrides are not saved";

    // Sorted by name, one line each; saving again gives the same bytes.
    EXPECT_LT(written.find("A.B-C\"D = "), written.find("EMPTY = "));
    EXPECT_LT(written.find("EMPTY = "), written.find("PLAIN = "));
    EXPECT_NE(written.find("\nLEADING = \"  leading\"\n"), std::string::npos) << written;
    ASSERT_EQ(DefFlush(&error), 0) << error;
    EXPECT_EQ(m_folder.Read("config/quorlane/options"), written);
    EXPECT_EQ(EntriesIn(m_folder / "config/quorlane"), 1u) << "no temporary file left";

    // An unset value is gone from the next save.
    ASSERT_EQ(DefUnset("HASH"), 0);
    ASSERT_EQ(DefFlush(&error), 0) << error;
    DefReset();
    ASSERT_TRUE(DefLoadUserSettings(file, &error)) << error;
    EXPECT_FALSE(DefGetFL("HASH"));
    EXPECT_EQ(Get("FORMAT"), "%s%n%d%%");
}

TEST_F(DefFileTest, MalformedFilesReplaceNothing)
{
    std::string error;
    ASSERT_TRUE(DefLoadDefaults(m_folder.Write("good.defaults", "KEEP = default\n"), &error)) << error;
    const std::string userFile = m_folder.Write("options", "MINE = 1\n");
    ASSERT_TRUE(DefLoadUserSettings(userFile, &error)) << error;

    const std::string badDefaults = m_folder.Write("bad.defaults", "KEEP = other\nbroken line\n");
    EXPECT_FALSE(DefLoadDefaults(badDefaults, &error));
    EXPECT_EQ(error, badDefaults + ":2: expected \"=\" after broken");
    EXPECT_FALSE(DefLoadDefaults(m_folder / "missing.defaults", &error));
    EXPECT_NE(error.find("missing.defaults"), std::string::npos) << error;
    EXPECT_FALSE(DefLoadDefaults(m_folder.Path(), &error)) << "a folder is no file";
    EXPECT_EQ(Get("KEEP"), "default");

    // Scoped values, choices and external names belong in the defaults.
    for (const char* line : {"X[QFAM=ZX7] = 1", "@choices X = a", "@hidden X = a", "@ext a = b", "bad"}) {
        const std::string bad = m_folder.Write("bad.options", std::string("OTHER = 2\n") + line + "\n");
        EXPECT_FALSE(DefLoadUserSettings(bad, &error)) << line;
        EXPECT_NE(error.find("bad.options:2: "), std::string::npos) << error;
    }
    EXPECT_FALSE(DefLoadUserSettings(m_folder.Path(), &error));
    EXPECT_EQ(Get("MINE"), "1");
    EXPECT_FALSE(DefGetFL("OTHER"));

    // The refused file is not adopted: the next save goes to the good one.
    ASSERT_EQ(DefSetFL("MINE", "2"), 0);
    ASSERT_EQ(DefFlush(&error), 0) << error;
    EXPECT_EQ(m_folder.Read("options"), "MINE = 2\n");
    EXPECT_EQ(m_folder.Read("bad.options"), "OTHER = 2\nbad\n");
}

TEST_F(DefFileTest, AFailedFlushKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    std::string error;
    EXPECT_EQ(DefFlush(&error), 0) << "no file remembered: nothing to write";

    // The folder cannot be made: a regular file took its name after the load.
    ASSERT_TRUE(DefLoadUserSettings(m_folder / "plain-file/options", &error)) << error;
    m_folder.Write("plain-file", "x");
    ASSERT_EQ(DefSetFL("A", "1"), 0);
    EXPECT_NE(DefFlush(&error), 0);
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
    EXPECT_EQ(m_folder.Read("plain-file"), "x");

    // Without rights on the folder (root has them anyway).
    const std::string old = m_folder.Write("locked/options", "A = old\n");
    ASSERT_TRUE(DefLoadUserSettings(old, &error)) << error;
    ASSERT_EQ(DefSetFL("A", "new"), 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod((m_folder / "locked").c_str(), 0555), 0);
        EXPECT_NE(DefFlush(&error), 0);
        EXPECT_NE(error.find("locked"), std::string::npos) << error;
        chmod((m_folder / "locked").c_str(), 0755);
        EXPECT_EQ(m_folder.Read("locked/options"), "A = old\n");
        EXPECT_EQ(EntriesIn(m_folder / "locked"), 1u);
    }
    EXPECT_EQ(Get("A"), "new") << "a failed save keeps the settings in memory";
}

// What stands at an options file's name and is no file of options (a
// named pipe nobody writes into, a device), or is one far larger than any,
// is refused at once, unread, with the reason; a save into it too.
TEST_F(DefFileTest, APipeADeviceOrAHugeFileAtTheNameIsRefusedUnread)
{
    const std::string pipe = m_folder / "options";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string huge = m_folder / "huge.defaults";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, std::int64_t{17} << 20), 0);  // sparse: no disk spent
    ::close(fd);
    // A reader that waits for the pipe would stop the test: it runs first in
    // a child, which an alarm ends.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::alarm(10);
        std::string error;
        const bool read = DefLoadUserSettings(pipe, &error) || DefLoadDefaults(pipe, &error) ||
                          DefLoadDefaults("/dev/zero", &error) || DefLoadDefaults(huge, &error);
        ::_exit(read ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a reader waited on the pipe, or read what it "
                                                                  "should refuse";

    std::string error;
    ASSERT_TRUE(DefLoadDefaultsFromText("KEEP = default\n", &error)) << error;
    EXPECT_FALSE(DefLoadUserSettings(pipe, &error));
    EXPECT_EQ(error, "Cannot read " + pipe + ": it is a named pipe, not a file of options");
    EXPECT_FALSE(DefLoadDefaults("/dev/zero", &error));
    EXPECT_EQ(error, "Cannot read /dev/zero: it is a device, not a file of options");
    EXPECT_FALSE(DefLoadDefaults(huge, &error));
    EXPECT_EQ(error,
              "Cannot read " + huge + ": it holds 17825792 bytes, more than the 16777216 an options file may hold");
    EXPECT_EQ(Get("KEEP"), "default") << "a refused file replaces nothing";

    // The user's file became a pipe after it was loaded: the save refuses.
    ASSERT_EQ(::unlink(pipe.c_str()), 0);
    ASSERT_TRUE(DefLoadUserSettings(pipe, &error)) << error;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(DefSetFL("A", "1"), 0);
    EXPECT_NE(DefFlush(&error), 0);
    EXPECT_EQ(error, "Cannot read " + pipe + ": it is a named pipe, not a file of options");
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
}

// A file of options that cannot be opened or read now is refused with the
// reason the open gave, not one of a look taken after it: here the process
// holds as many files open as it may, while the file itself is readable.
TEST_F(DefFileTest, AFileThatCannotBeOpenedNowIsRefusedWithTheReasonTheOpenGave)
{
    const std::string file = m_folder.Write("options", "A = 1\n");
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(told[0]);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(2);
        while (::open("/dev/null", O_RDONLY) >= 0) {}
        std::string error;
        const bool read = DefLoadUserSettings(file, &error);
        const bool written = ::write(told[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
        ::_exit(!read && written ? 0 : 1);
    }
    ::close(told[1]);
    std::string error;
    char buffer[512];
    for (ssize_t got; (got = ::read(told[0], buffer, sizeof buffer)) > 0;) error.append(buffer, got);
    ::close(told[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << status;
    EXPECT_EQ(error, "Cannot read " + file + ": Too many open files");
}

// Another shell read the options file before this one saves, and writes
// its own setting into it after: this save waits for that one, which holds
// the file's lock meanwhile, and merges into the file as it left it. Both
// settings stand.
TEST_F(DefFileTest, ASaveWaitsForAnotherShellsAndKeepsItsSetting)
{
    const std::string file = m_folder.Write("options", "# mine\n");
    std::string error;
    ASSERT_TRUE(DefLoadUserSettings(file, &error)) << error;
    ASSERT_EQ(DefSetFL("MINE", "1"), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_NE(other, -1);
    if (other == 0) {
        ::close(ready[0]);
        bool written = false;
        {
            const SysLockFile lock(SysLockFileName(SysUserPath(file)));
            std::string text;
            const bool read = lock.Held() && SysReadFile(file, text);
            if (::write(ready[1], "x", 1) != 1) ::_exit(2);
            ::usleep(300000);
            written = read && SysWriteFileAtomically(SysUserPath(file), text + "OTHER = 2\n");
        }
        ::_exit(written ? 0 : 1);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(DefFlush(&error), 0) << error;
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(m_folder.Read("options"), "# mine\nOTHER = 2\nMINE = 1\n");
    EXPECT_EQ(m_folder.List(), std::vector<std::string>{"options"}) << "no lock, no temporary left";
}

}  // namespace

// Writers of the options file killed amid their save (kill -9) leave their
// temporaries beside it, in a folder that is the user's (~/.config/quorlane,
// or wherever $QUORLANE_OPTIONS points, the home folder itself maybe): the
// next save takes those of writers that have ended, of that file and of its
// lock, and nothing else, a running writer's temporaries included.
TEST_F(DefFileTest, ASaveTakesWhatKilledWritersOfTheFileLeftAndNoOtherName)
{
    const std::string file = m_folder.Write("home/options", "A = 0\n");
    std::string error;
    ASSERT_TRUE(DefLoadUserSettings(file, &error)) << error;
    // What else lies in that folder: temporaries of the file's lock left by
    // an ended writer, those of a writer that runs (this one) and of one of
    // another machine, another file's temporaries, the user's own files.
    const SysTemporaryWriter ended = EndedLockWriter();
    ASSERT_NE(ended.pid, 0u);
    const std::vector<std::string> gone = {SysTemporaryName("options.lock", ended, 0),
                                           SysTemporaryName("options.lock.take", ended, 1)};
    const std::vector<std::string> kept = {SysTemporaryName("options", SysThisTemporaryWriter(), 900),
                                           SysTemporaryName("options", OnAnotherHostOfThisName(ended), 0),
                                           SysTemporaryName("notes", ended, 0),
                                           SysTemporaryName("options.bak", ended, 0),
                                           ".options.tmp",
                                           "options.bak",
                                           "notes.txt"};
    for (const std::string& name : gone) m_folder.Write("home/" + name, "left\n");
    for (const std::string& name : kept) m_folder.Write("home/" + name, "the user's\n");
    // The temporaries a writer left there.
    const auto leftBy = [&](pid_t writer) {
        std::vector<std::string> left = m_folder.List("home");
        std::erase_if(left, [&](const std::string& name) {
            SysTemporaryWriter by;
            return !SysReadTemporaryName(name, &by) || by.pid != static_cast<std::uint64_t>(writer);
        });
        return left.size();
    };
    // Shells killed at each step of their write until it is whole: each
    // leaves its temporary, which the next one's save takes.
    pid_t before = 0;
    for (int step = 0; step < 3; ++step) {
        const WriterAtStep writer = KillWriterAtStep(
            [] {
                DefSetFL("A", "killed");
                return DefFlush() == 0;
            },
            "/home/options", step);
        ASSERT_TRUE(writer.killed) << "step " << step;
        EXPECT_EQ(leftBy(writer.pid), 1u) << "step " << step;
        if (before != 0) {
            EXPECT_EQ(leftBy(before), 0u) << "step " << step;
        }
        before = writer.pid;
    }
    EXPECT_EQ(m_folder.Read("home/options"), "A = 0\n");

    ASSERT_EQ(DefSetFL("A", "1"), 0);
    ASSERT_EQ(DefFlush(&error), 0) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("options");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_folder.List("home"), expected);
    EXPECT_EQ(m_folder.Read("home/options"), "A = 1\n");
}

// A file of settings that its load refused (not readable, malformed) is not
// written over; a value set afterwards is not saved anywhere then, and the
// save says so rather than answering that all is saved.
TEST_F(DefFileTest, AValueSetAfterTheFileWasRefusedIsNotTakenForSaved)
{
    std::string error;
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(m_folder / "options")));
    EXPECT_FALSE(DefLoadUserSettings(m_folder / "options", &error));
    EXPECT_EQ(DefFlush(&error), 0) << "nothing set: nothing to save";
    ASSERT_EQ(DefSetFL("A", "1"), 0);
    EXPECT_EQ(DefFlush(&error), 1);
    EXPECT_EQ(error, "Cannot read " + (m_folder / "options") + ": it is a folder, not a file of options");
    EXPECT_EQ(Get("A"), "1") << "the value stays in the session";
    EXPECT_TRUE(m_folder.List("options").empty());

    // Loaded once it is a file of settings, the value waiting is saved there.
    ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "options")), 0);
    m_folder.Write("options", "B = 2\n");
    ASSERT_TRUE(DefLoadUserSettings(m_folder / "options", &error)) << error;
    ASSERT_EQ(DefSetFL("A", "1"), 0);
    ASSERT_EQ(DefFlush(&error), 0) << error;
    EXPECT_EQ(m_folder.Read("options"), "B = 2\nA = 1\n");
}
