// What a writer remembers of a file: the stamp tells every change of the
// file's bytes or of which file stands there, whatever its time says; the
// lock of a folder's writers lets one through at a time, across processes,
// and goes with a writer that is killed; a file kept under a second name is
// the file as it was, whatever replaces it after.
#include "foundation/SysStamp.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void SetTime(const std::string& path, std::int64_t ns)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes `text` into the file itself, as an editor that saves in place does.
void WriteInPlace(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

SysFileStamp StampOf(const std::string& path)
{
    SysFileStamp stamp;
    EXPECT_TRUE(SysGetFileStamp(path, stamp)) << path;
    return stamp;
}

}  // namespace

TEST(SysStamp, TheStampChangesWithEveryChangeOfTheFileAndWithNothingElse)
{
    TempFolder temp;
    const std::string file = temp.Write("alu.prj", "KEY SOLVATO \"8.4\"\n");
    std::mt19937 random(4242);
    const auto text = [&random] { return std::string(10 + random() % 40, static_cast<char>('a' + random() % 26)); };
    for (int step = 0; step < 300; ++step) {
        const SysFileStamp before = StampOf(file);
        const std::string had = temp.Read("alu.prj");
        bool changed = true;
        std::string what;
        switch (random() % 6) {
        case 0:
            what = "nothing";
            changed = false;
            break;
        case 1:
            // Its permission bits are no change of the file.
            what = "made read-only and writable again";
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            changed = false;
            break;
        case 2:
            // The same bytes, the same time: another file all the same.
            what = "replaced by a copy of itself, its time set back";
            ASSERT_TRUE(SysWriteFileAtomically(file, had));
            SetTime(file, before.time);
            break;
        case 3:
            what = "replaced by other bytes";
            ASSERT_TRUE(SysWriteFileAtomically(file, had + text()));
            SetTime(file, before.time);
            break;
        case 4:
            what = "written in place, the same size, a nanosecond later";
            WriteInPlace(file, std::string(had.size(), had[0] == 'x' ? 'y' : 'x'));
            SetTime(file, before.time + 1);
            break;
        default:
            what = "written in place to another size, its time set back";
            WriteInPlace(file, had + "\n");
            SetTime(file, before.time);
            break;
        }
        const SysFileStamp after = StampOf(file);
        EXPECT_EQ(after != before, changed) << "step " << step << ": " << what;
        EXPECT_TRUE(after.regular);
    }

    SysFileStamp kept = StampOf(file);
    const SysFileStamp left = kept;
    EXPECT_FALSE(SysGetFileStamp(temp / "missing.prj", kept));
    EXPECT_EQ(kept, left) << "a path that names nothing leaves the stamp as it was";
    EXPECT_FALSE(SysGetFileStamp("", kept));
    EXPECT_FALSE(StampOf(temp.Path()).regular);
}

TEST(SysFolderLock, WritersOfAFolderTakeTurnsAcrossProcessesAndAKilledHolderLeavesNoLock)
{
    TempFolder temp;
    {
        const SysFolderLock first(temp.Path());
        ASSERT_TRUE(first.Held());
        // Another lock of the same folder, even in this process, waits.
        const SysFolderLock second(temp.Path(), 0);
        EXPECT_FALSE(second.Held());
    }
    EXPECT_TRUE(SysFolderLock(temp.Path(), 0).Held()) << "the lock goes with its owner";
    EXPECT_TRUE(SysFolderLock(temp / "other", 0).Held() == false) << "a folder that is not there";

    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        ::close(held[0]);
        const SysFolderLock lock(temp.Path());
        const char ready = lock.Held() ? 1 : 0;
        if (::write(held[1], &ready, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(held[1]);
    char ready = 0;
    ASSERT_EQ(::read(held[0], &ready, 1), 1);
    ::close(held[0]);
    ASSERT_EQ(ready, 1);
    const auto start = std::chrono::steady_clock::now();
    {
        const SysFolderLock waiting(temp.Path(), 150);
        EXPECT_FALSE(waiting.Held()) << "another process holds it";
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150))
        << "a lock held elsewhere is waited for, up to the limit";
    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(SysFolderLock(temp.Path(), 0).Held());
}

TEST(SysKeepFileAs, TheKeptFileIsTheFileAsItWasWhateverReplacesItAfter)
{
    TempFolder temp;
    const std::string file = temp.Write("alu.prj", "version 1\n");
    SetTime(file, 1700000000LL * 1000000000LL);
    const std::string kept = temp / "alu.prj.open.bak";
    std::string error;
    ASSERT_TRUE(SysKeepFileAs(file, kept, &error)) << error;
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 1\n");
    EXPECT_EQ(StampOf(kept).time, 1700000000LL * 1000000000LL) << "the file as it was, its time too";
    ASSERT_TRUE(SysWriteFileAtomically(file, "version 2, longer\n"));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 1\n");
    EXPECT_EQ(temp.Read("alu.prj"), "version 2, longer\n");

    // One copy: the next keeps the newest file.
    ASSERT_TRUE(SysKeepFileAs(file, kept, &error)) << error;
    ASSERT_TRUE(SysWriteFileAtomically(file, "version 3\n"));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 2, longer\n");

    // A link of that name is replaced, and what it led to stays.
    const std::string elsewhere = temp.Write("elsewhere.txt", "not a project\n");
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), kept.c_str()), 0);
    ASSERT_TRUE(SysKeepFileAs(file, kept, &error)) << error;
    struct stat own {};
    ASSERT_EQ(::lstat(kept.c_str(), &own), 0);
    EXPECT_TRUE(S_ISREG(own.st_mode));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 3\n");
    EXPECT_EQ(temp.Read("elsewhere.txt"), "not a project\n");

    // A file reached through a link is kept itself.
    const std::string link = temp / "link.prj";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SysKeepFileAs(link, temp / "link.prj.open.bak", &error)) << error;
    ASSERT_EQ(::lstat((temp / "link.prj.open.bak").c_str(), &own), 0);
    EXPECT_TRUE(S_ISREG(own.st_mode));
    EXPECT_EQ(temp.Read("link.prj.open.bak"), "version 3\n");

    // A folder of that name refuses it, and says so; the file is untouched.
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    temp.Write("alu.prj.open.bak/inside", "x");
    error.clear();
    EXPECT_FALSE(SysKeepFileAs(file, kept, &error));
    EXPECT_NE(error.find(kept), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("alu.prj"), "version 3\n");
    EXPECT_EQ(temp.Read("alu.prj.open.bak/inside"), "x");

    // Nothing to keep.
    error.clear();
    EXPECT_FALSE(SysKeepFileAs(temp / "missing.prj", temp / "missing.prj.open.bak", &error));
    EXPECT_NE(error.find("missing.prj"), std::string::npos) << error;
    EXPECT_FALSE(SysKeepFileAs(temp.Path(), temp / "folder.bak", &error));
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "missing.prj.open.bak"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "folder.bak"));
}
