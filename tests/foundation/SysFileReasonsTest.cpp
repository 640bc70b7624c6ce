// Why the system layer could not look at a name or write a copy: the
// system's reason with the file's name, as an atomic write gives it, so
// that the callers can tell the user more than "check the permissions".
#include "FileSizeLimit.h"
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <foundation/Sys.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

TEST(SysFileReasons, OnlyANameThatIsThereButCannotBeFollowedHasAReason)
{
    TempFolder temp;
    const std::string file = temp.Write("file.v", "module m; endmodule\n");
    ASSERT_EQ(::mkfifo((temp / "pipe.v").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("self.v", (temp / "self.v").c_str()), 0);
    ASSERT_EQ(::symlink("pong.v", (temp / "ping.v").c_str()), 0);
    ASSERT_EQ(::symlink("ping.v", (temp / "pong.v").c_str()), 0);
    ASSERT_EQ(::symlink("self.v", (temp / "to_loop.v").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.v", (temp / "dangling.v").c_str()), 0);
    ASSERT_EQ(::symlink(file.c_str(), (temp / "to_file.v").c_str()), 0);

    const std::string loops = "Too many levels of symbolic links";
    const std::vector<std::pair<std::string, std::string>> cases = {
        // There and looked at: a file, a folder, a pipe, a device, a link to a file.
        {file, ""},
        {temp.Path(), ""},
        {temp / "pipe.v", ""},
        {"/dev/null", ""},
        {temp / "to_file.v", ""},
        // Not there: a missing name, one in a missing folder, a link to nothing.
        {temp / "missing.v", ""},
        {temp / "no_folder/missing.v", ""},
        {temp / "dangling.v", ""},
        {"", ""},
        // There, and cannot be followed.
        {temp / "self.v", loops},
        {temp / "ping.v", loops},
        {temp / "to_loop.v", loops},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SysUnreachableReason(path), reason);
        // A reason stands only where the status cannot be taken of a name
        // that is there.
        SysStatInfo info;
        if (!reason.empty()) {
            EXPECT_NE(SysPathStat(path, &info), 0);
            EXPECT_TRUE(UtlDoesDiskObjectExist(path));
        }
    }
    // The name written with backslashes is the same name.
    std::string windows = temp / "self.v";
    for (char& c : windows)
        if (c == '/') c = '\\';
    EXPECT_EQ(SysUnreachableReason(windows), loops);
}

TEST(SysFileReasons, AFailedCopyNamesTheFileAndTheSystemsReason)
{
    TempFolder from;
    TempFolder to;
    const ProjectBoundary project(to.Path());
    const std::string small = from.Write("small.v", "module s; endmodule\n");
    const std::string large = from.Write("large.v", std::string(256 * 1024, 'x'));
    std::string error = "left from before";

    EXPECT_EQ(SysCopy(SysUserPath(from / "missing.v"), SysPlaceOf(to / "a.v"), &error), -1);
    EXPECT_EQ(error, "Cannot read " + (from / "missing.v") + ": No such file or directory");
    EXPECT_EQ(SysCopy(SysUserPath(small), SysPlaceOf(to / "no_folder/a.v"), &error), -1);
    EXPECT_EQ(error, "Cannot write " + (to / "no_folder/a.v") + ": No such file or directory");
    EXPECT_EQ(SysCopy(SysUserPath(small), SysPlaceOf(to / "a.v"), &error), 0);
    EXPECT_EQ(error, "");
    {
        // A disk that takes no more bytes.
        const FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(SysCopy(SysUserPath(large), SysPlaceOf(to / "b.v"), &error), -1);
        EXPECT_EQ(error, "Cannot write " + (to / "b.v") + ": File too large");
        SysCopyBatch batch;
        EXPECT_EQ(batch.Add(SysUserPath(small), SysPlaceOf(to / "c.v"), false, &error), 0);
        EXPECT_EQ(error, "");
        EXPECT_EQ(batch.Add(SysUserPath(large), SysPlaceOf(to / "d.v"), true, &error), -1);
        EXPECT_EQ(error, "Cannot write " + (to / "d.v") + ": File too large");
        EXPECT_EQ(batch.Size(), 1u);
        std::vector<std::string> errors = {"left from before"};
        EXPECT_EQ(batch.Commit(&errors), std::vector<int>{0});
        EXPECT_EQ(errors, std::vector<std::string>{""});
    }
    // Nothing half written, no temporary left behind.
    EXPECT_EQ(to.List(), (std::vector<std::string>{"a.v", "c.v"}));

    // A copy that cannot be put in place when the batch is committed: its
    // target became a folder meanwhile. The others of the batch are in place.
    SysCopyBatch batch;
    ASSERT_EQ(batch.Add(SysUserPath(small), SysPlaceOf(to / "e.v")), 0);
    ASSERT_EQ(batch.Add(SysUserPath(small), SysPlaceOf(to / "f.v")), 0);
    ASSERT_EQ(batch.Add(SysUserPath(small), SysPlaceOf(to / "g.v")), 0);
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysPlaceOf(to / "f.v/inside")));
    std::vector<std::string> errors;
    EXPECT_EQ(batch.Commit(&errors), (std::vector<int>{0, -1, 0}));
    EXPECT_EQ(errors, (std::vector<std::string>{"", "Cannot replace " + (to / "f.v") + ": Is a directory", ""}));
    EXPECT_EQ(to.List(), (std::vector<std::string>{"a.v", "c.v", "e.v", "f.v", "g.v"}));
}

TEST(SysFileReasons, EveryFailedStepSetsErrnoToItsOwnReason)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    temp.Write("file.v", "module m; endmodule\n");
    ASSERT_EQ(::symlink("/etc", (temp / "out.v").c_str()), 0);
    // Each call fails; errno is the reason it failed for, whatever it held
    // before (a caller reads it to tell the user why).
    const std::vector<std::pair<std::function<bool()>, int>> failures = {
                {[&] { return SysSetReadOnlyAttr(SysPlaceOf(temp / "missing/file.v"), true) == 0; }, ENOENT},
        {[&] { return SysSetReadOnlyAttr(SysPlaceOf(temp / "out.v"), true) == 0; }, EXDEV},
        {[&] { return UtlValidateOrCreateFolder(SysUserPath("")); }, ENOENT},
        {[&] { return UtlValidateOrCreateFolder(SysPlaceOf(temp / "file.v/sub")); }, EEXIST},
        {[&] {
             std::vector<std::string> names;
             return SysListFolder("", names);
         },
         ENOENT},
    };
    for (std::size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        for (const int before : {0, EAGAIN}) {
            errno = before;
            EXPECT_FALSE(failures[i].first());
            EXPECT_EQ(errno, failures[i].second) << std::strerror(errno);
        }
    }
}

TEST(SysFileReasons, AMoveToAnotherFileSystemThatCannotBeCopiedSaysTheCopysReasonAndKeepsTheFile)
{
    TempFolder temp;
    struct stat here;
    struct stat there;
    char elsewhere[] = "/dev/shm/quorlane-test-XXXXXX";
    if (::stat(temp.Path().c_str(), &here) != 0 || ::mkdtemp(elsewhere) == nullptr || ::stat(elsewhere, &there) != 0 ||
        here.st_dev == there.st_dev) {
        if (elsewhere[std::strlen(elsewhere) - 1] != 'X') ::rmdir(elsewhere);
        GTEST_SKIP() << "no second file system to move to";
    }
    const std::string source = temp.Write("large.v", std::string(256 * 1024, 'x'));
    const std::string target = std::string(elsewhere) + "/large.v";
    // In a process of its own: the limit on a file's size is the process's.
    const pid_t child = ::fork();
    if (child == 0) {
        const FileSizeLimit limit(64 * 1024);
        const ProjectBoundary project(temp.Path());
        const SysHeldFolder other(SysUserPath(elsewhere), SysHold::Step);
        errno = 0;
        const int moved = SysRename(SysPlaceOf(source), other.Place(target));
        ::_exit(moved == 0 ? 0 : errno);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::vector<std::string> left;
    SysListFolder(elsewhere, left);
    SysRemoveFolderRecursively(SysUserPath(elsewhere));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG) << std::strerror(WEXITSTATUS(status));
    EXPECT_TRUE(left.empty()) << "nothing of the copy left at the other place";
    EXPECT_EQ(temp.Read("large.v").size(), 256u * 1024) << "the file stays where it was";
}
