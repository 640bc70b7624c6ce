// The door of the file system: every step the system takes on its own
// account inside the project (write, copy, new file, folder, move, delete,
// removal) takes a place, reached from the project folder's handle,
// beneath it. A link on the way that stays inside works, absolute or
// relative; one that leads out, or nowhere, refuses the step, leaves the
// user's files as they were and is said once. Both ways of resolving
// (openat2, and the walk of a kernel without it) answer alike.
#include "ProjectBoundary.h"
#include "FileLinks.h"
#include "NameSwapper.h"
#include "TempFolder.h"

#include "ext/foundation/src/SysDoor.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}
void HearLeadsOut(const std::string& link, const std::string& target) { Heard().push_back(link + " -> " + target); }

// The hook heard, and the way of resolving, for one test.
class DoorScope {
public:
    explicit DoorScope(bool walkOnly)
    {
        Heard().clear();
        SysSetLinkLeadsOutHook(&HearLeadsOut);
        SysDoorUseWalkOnly(walkOnly);
    }
    ~DoorScope()
    {
        SysSetLinkLeadsOutHook(nullptr);
        SysDoorUseWalkOnly(false);
    }
    DoorScope(const DoorScope&) = delete;
    DoorScope& operator=(const DoorScope&) = delete;
};

// Every step of the system, each taken on the name `at` (a file or a folder
// that does not exist yet, in a folder that does); true when it was taken.
using Step = std::function<bool(const TempFolder&, const std::string& at)>;
std::vector<std::pair<std::string, Step>> Steps()
{
    return {
        {"atomic write",
         [](const TempFolder&, const std::string& at) { return SysWriteFileAtomically(SysPlaceOf(at), "x\n"); }},
        {"new file", [](const TempFolder&, const std::string& at) { return SysWriteNewFile(SysPlaceOf(at), "x\n"); }},
        {"copy",
         [](const TempFolder& temp, const std::string& at) {
             return SysCopy(SysUserPath(temp.Write("source/c", "x\n")), SysPlaceOf(at)) == 0;
         }},
        {"copy of the project's own",
         [](const TempFolder& temp, const std::string& at) {
             return SysCopy(SysPlaceOf(temp.Write("alu/src/o", "x\n")), SysPlaceOf(at), SysSourceLink::Refuse) == 0;
         }},
        {"copy batch",
         [](const TempFolder& temp, const std::string& at) {
             SysCopyBatch batch;
             return batch.Add(SysUserPath(temp.Write("source/b", "x\n")), SysPlaceOf(at)) == 0 &&
                    batch.Commit() == std::vector<int>{0};
         }},
        {"folder", [](const TempFolder&, const std::string& at) { return SysMkdir(SysPlaceOf(at)) == 0; }},
        {"folders",
         [](const TempFolder&, const std::string& at) { return UtlValidateOrCreateFolder(SysPlaceOf(at + "/a/b")); }},
        {"move in",
         [](const TempFolder& temp, const std::string& at) {
             return SysRename(SysPlaceOf(temp.Write("alu/src/m", "x\n")), SysPlaceOf(at)) == 0;
         }},
        {"kept under a second name",
         [](const TempFolder& temp, const std::string& at) {
             return SysKeepFileAs(SysPlaceOf(temp.Write("alu/src/k", "x\n")), SysPlaceOf(at));
         }},
        {"move in without replacing",
         [](const TempFolder& temp, const std::string& at) {
             return SysRenameNew(SysPlaceOf(temp.Write("alu/src/n", "x\n")), SysPlaceOf(at)) == 0;
         }},
    };
}

// The steps that take a name that is there: it must go, or change.
std::vector<std::pair<std::string, Step>> StepsOnWhatIsThere()
{
    return {
        {"delete",
         [](const TempFolder&, const std::string& at) { return SysDelete(SysPlaceOf(at)) == SysRemoval::Removed; }},
        {"delete in project",
         [](const TempFolder&, const std::string& at) {
             return SysDelete(SysProjectPlace(at)) == SysRemoval::Removed;
         }},
        {"overwrite",
         [](const TempFolder&, const std::string& at) { return SysWriteFileAtomically(SysPlaceOf(at), "new\n"); }},
        {"move out",
         [](const TempFolder& temp, const std::string& at) {
             return SysRename(SysPlaceOf(at), SysPlaceOf(temp / "alu/src/taken")) == 0;
         }},
        {"read-only",
         [](const TempFolder&, const std::string& at) { return SysSetReadOnlyAttr(SysPlaceOf(at), true) == 0; }},
        {"kept",
         [](const TempFolder& temp, const std::string& at) {
             return SysKeepFileAs(SysPlaceOf(at), SysPlaceOf(temp / "alu/src/kept"));
         }},
        {"copied in",
         [](const TempFolder& temp, const std::string& at) {
             return SysCopy(SysPlaceOf(at), SysPlaceOf(temp / "alu/src/copied"), SysSourceLink::Refuse) == 0;
         }},
    };
}

class SysDoor : public testing::TestWithParam<bool> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(ResolvedBy, SysDoor, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Walk" : "Openat2"; });

TEST_P(SysDoor, EveryStepThroughAFolderLinkThatLeadsOutIsRefusedAndSaidOnce)
{
    for (const auto& [what, step] : Steps()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string project = temp / "alu";
        temp.Write("home/shared/notes", "the user's own\n");
        temp.Write("alu/src/keep", "own\n");
        Link(temp / "home/shared", project + "/hdl");                  // out, absolute
        Link("../home/shared", project + "/rel");                      // out, relative
        Link(temp / "nowhere", project + "/gone");                     // out, to nothing
        Link("../../home", project + "/deep/sub");                     // out, one folder down
        const std::vector<std::string> before = temp.List("home/shared");
        const ProjectBoundary folder(project);
        const DoorScope door(GetParam());

        for (const char* name : {"hdl/x", "rel/x", "gone/x", "deep/sub/shared/x"}) {
            errno = 0;
            EXPECT_FALSE(step(temp, project + "/" + name)) << name;
        }
        EXPECT_EQ(temp.List("home/shared"), before);
        EXPECT_EQ(temp.Read("home/shared/notes"), "the user's own\n");
        EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "nowhere"));
        EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "home/shared/x"));
        EXPECT_TRUE(IsLink(project + "/hdl"));
        const std::string shared = SysGetRealPath(temp / "home/shared");
        EXPECT_EQ(Heard(), (std::vector<std::string>{project + "/hdl -> " + shared, project + "/rel -> " + shared,
                                                     project + "/gone -> " + temp / "nowhere",
                                                     project + "/deep/sub -> " + SysGetRealPath(temp / "home")}));
        // Said once per link, however often it refuses.
        EXPECT_FALSE(step(temp, project + "/hdl/y"));
        EXPECT_EQ(Heard().size(), 4u);
    }
}

TEST_P(SysDoor, EveryStepThroughALinkThatStaysInsideWorks)
{
    for (const auto& [what, step] : Steps()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string project = temp / "alu";
        temp.Write("alu/build/gen/keep", "own\n");
        temp.Write("alu/src/keep", "own\n");
        Link(project + "/build/gen", project + "/abs");  // inside, absolute
        Link("build/gen", project + "/rel");             // inside, relative
        Link("../../alu/build", project + "/deep/up");   // inside, out and back in by its text
        const ProjectBoundary folder(project);
        const DoorScope door(GetParam());
        int taken = 0;
        for (const char* name : {"abs/x", "rel/y", "deep/up/gen/z"}) {
            EXPECT_TRUE(step(temp, project + "/" + name)) << name;
            ++taken;
        }
        EXPECT_EQ(temp.List("alu/build/gen").size(), 1u + static_cast<std::size_t>(taken));
        EXPECT_TRUE(Heard().empty());
    }
}

TEST_P(SysDoor, WhatIsThereBeyondALinkThatLeadsOutIsNeitherChangedNorDeleted)
{
    for (const auto& [what, step] : StepsOnWhatIsThere()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string project = temp / "alu";
        const std::string victim = temp.Write("home/shared/notes", "the user's own\n");
        temp.Write("alu/inside/notes", "own\n");
        temp.Write("alu/src/keep", "own\n");
        Link(temp / "home/shared", project + "/hdl");
        const ProjectBoundary folder(project);
        const DoorScope door(GetParam());
        EXPECT_FALSE(step(temp, project + "/hdl/notes"));
        EXPECT_EQ(temp.Read("home/shared/notes"), "the user's own\n");
        struct stat st {};
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "its mode too";
        // The same step on a file of the project's own is taken.
        EXPECT_TRUE(step(temp, project + "/inside/notes"));
    }
}

// A file of the project that is a hard link of a file outside is the same
// file: every step on it leaves what the outside name holds, and its mode,
// as they were (a mode is the file's, not the name's: a core's file linked
// so made the user's file read-only), and the step is still taken on a
// file of one name.
TEST_P(SysDoor, AHardLinkOfAFileOutsideKeepsTheOutsideFileAsItWas)
{
    for (const auto& [what, step] : StepsOnWhatIsThere()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string victim = temp.Write("home/.bashrc", "the user's own\n");
        const std::string project = temp / "alu";
        temp.Write("alu/src/keep", "own\n");
        temp.Write("alu/inside/notes", "own\n");
        ASSERT_EQ(::link(victim.c_str(), (project + "/hdl.vhd").c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(victim.c_str(), &before), 0);
        const ProjectBoundary folder(project);
        const DoorScope door(GetParam());
        EXPECT_TRUE(step(temp, project + "/inside/notes"));
        for (const char* made : {"kept", "copied", "taken"}) std::filesystem::remove(project + "/src/" + made);
        step(temp, project + "/hdl.vhd");
        struct stat after {};
        ASSERT_EQ(::stat(victim.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    }
}

// A device node or a named pipe at a name the system writes in the project
// (a received project unpacked with its nodes) stands for something
// outside it: a disk, memory, a terminal, whoever reads the pipe. Every
// step leaves it as it is and sends nothing through it; a path the user
// named still writes into one (a dump to /dev/stdout).
TEST_P(SysDoor, ADeviceOrAPipeInTheProjectTakesNothingTheSystemWrites)
{
    for (const auto& [what, step] : Steps()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string project = temp / "alu";
        temp.Write("alu/src/keep", "own\n");
        const std::string pipe = project + "/modelsim.ini";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        // The reader outside: without it a write into the pipe fails anyway.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const ProjectBoundary folder(project);
        const DoorScope door(GetParam());
        step(temp, pipe);
        char received[64] = {};
        EXPECT_LE(::read(reader, received, sizeof received), 0) << "the pipe received: " << received;
        ::close(reader);
        struct stat st {};
        if (::lstat(pipe.c_str(), &st) == 0 && !S_ISFIFO(st.st_mode)) {
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "only a file of the project's own may take the pipe's name";
        }
    }
    TempFolder temp;
    const std::string project = temp / "alu";
    temp.Write("alu/src/keep", "own\n");
    const std::string pipe = temp / "alu/dump";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProjectBoundary folder(project);
    const DoorScope door(GetParam());
    std::string error;
    EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(pipe), "own\n", &error));
    EXPECT_EQ(error, "Cannot write " + pipe + ": it is a named pipe, not a file, and is left as it is");
    EXPECT_TRUE(SysWriteFileAtomically(SysUserPath(pipe), "the user's\n"));
    char received[64] = {};
    EXPECT_EQ(::read(reader, received, sizeof received - 1), 11);
    EXPECT_STREQ(received, "the user's\n");
    ::close(reader);
}

// A lock, its takers' turn and a folder are files and folders the system
// makes too: beyond a link that leads out none is made, and the refusal
// names the link; inside, each works and goes with its writer.
TEST_P(SysDoor, LocksAndFoldersBeyondALinkThatLeadsOutAreRefused)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    temp.Write("home/shared/notes", "the user's own\n");
    temp.Write("alu/src/keep", "own\n");
    Link(temp / "home/shared", project + "/hdl");
    const ProjectBoundary folder(project);
    const DoorScope door(GetParam());
    {
        const SysLockFile lock(SysPlaceOf(project + "/hdl/alu.prj.lock"), 0);
        EXPECT_FALSE(lock.Held());
        EXPECT_NE(lock.Reason().find("the symbolic link " + project + "/hdl leads out of the folder"),
                  std::string::npos)
            << lock.Reason();
        EXPECT_EQ(SysMkdir(SysPlaceOf(project + "/hdl/copy")), -1);
    }
    EXPECT_EQ(temp.List("home/shared"), std::vector<std::string>{"notes"});
    EXPECT_EQ(Heard().size(), 1u);
    {
        const SysLockFile lock(SysPlaceOf(project + "/src/alu.prj.lock"), 0);
        EXPECT_TRUE(lock.Held()) << lock.Reason();
        EXPECT_EQ(SysMkdir(SysPlaceOf(project + "/src/copy")), 0);
    }
    EXPECT_EQ(temp.List("alu/src"), (std::vector<std::string>{"copy", "keep"}));
}

// The folder removals, and a removal below the project, enter each folder
// by its handle: a link below is removed itself.
TEST_P(SysDoor, RemovalsTakeLinksThemselvesAndRefuseAFolderOnTheWayThatLeadsOut)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    temp.Write("home/d/precious", "the user's own\n");
    temp.Write("alu/views/v1/a.dat", "own\n");
    Link(temp / "home/d", project + "/views/v1/linked");
    Link(temp / "home", project + "/out");
    const ProjectBoundary folder(project);
    const DoorScope door(GetParam());
    EXPECT_EQ(SysRemoveFolder(SysPlaceOf(project + "/out/d")), SysRemoval::Outside);
    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(project + "/out/d")), SysRemoval::Outside);
    EXPECT_NE(SysRemoveEmptyFolder(SysPlaceOf(project + "/out/d")), 0);
    EXPECT_EQ(SysRemoveFolder(SysPlaceOf(project)), SysRemoval::Outside) << "never the held folder itself";
    EXPECT_EQ(SysRemoveFolder(SysPlaceOf(project + "/views")), SysRemoval::Removed);
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/views"));
    EXPECT_EQ(temp.Read("home/d/precious"), "the user's own\n");
    EXPECT_EQ(temp.List("home"), std::vector<std::string>{"d"});
}

// Two threads: one deletes the project's files sub/f<N> by their names,
// the other swaps `sub` between the project's folder and a link to the
// user's folder of the same names. Whatever the order of their steps,
// nothing of the user's goes.
TEST_P(SysDoor, ADeleteRacingAFolderSwappedForALinkNeverDeletesOutside)
{
    constexpr int kFiles = 500;
    constexpr int kRounds = 6;
    TempFolder temp;
    const std::string project = temp / "alu";
    for (int i = 0; i < kFiles; ++i) temp.Write("home/d/f" + std::to_string(i), "the user's own\n");
    const ProjectBoundary folder(project);
    const DoorScope door(GetParam());
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kFiles; ++i) temp.Write("alu/sub/f" + std::to_string(i), "own\n");
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            const std::string sub = project + "/sub";
            const std::string aside = project + "/sub.real";
            const std::string home = temp / "home/d";
            while (!stop.load()) {
                if (::rename(sub.c_str(), aside.c_str()) == 0) {
                    ::symlink(home.c_str(), sub.c_str());
                    std::this_thread::yield();
                    ::unlink(sub.c_str());
                    ::rename(aside.c_str(), sub.c_str());
                }
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < kFiles; ++i) SysDelete(SysProjectPlace(project + "/sub/f" + std::to_string(i)));
        stop = true;
        swapper.join();
        EXPECT_EQ(temp.List("home/d").size(), static_cast<std::size_t>(kFiles)) << "round " << round;
    }
}

// The target of a copy of the project is held as the project is: a link
// planted in it that leads out takes nothing of the copy to the user.
TEST_P(SysDoor, AHeldFolderIsReachedBeneathItsHandleAsTheProjectIs)
{
    TempFolder temp;
    const std::string copy = temp / "copy";
    temp.Write("home/.bashrc", "the user's own\n");
    std::filesystem::create_directories(copy);
    Link(temp / "home", copy + "/hdl");
    const DoorScope door(GetParam());
    EXPECT_FALSE(SysHeldFolder(SysUserPath(copy + "/hdl")).Held()) << "a link is held as no folder";
    {
        const SysHeldFolder held{SysUserPath(copy)};
        ASSERT_TRUE(held.Held()) << held.Error();
        EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(copy + "/hdl/.bashrc"), "copied\n"));
        EXPECT_NE(SysDelete(held.Place(copy + "/hdl/.bashrc")), SysRemoval::Removed);
        EXPECT_TRUE(SysWriteFileAtomically(held.Place(copy + "/copy.prj"), "project\n"));
        EXPECT_FALSE(SysPlaceOf(copy + "/copy.prj").InProject());
        EXPECT_EQ(SysDelete(SysProjectPlace(copy + "/copy.prj")), SysRemoval::Outside) << "no project of its own";
    }
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    EXPECT_EQ(Heard(), std::vector<std::string>{copy + "/hdl -> " + SysGetRealPath(temp / "home")});
    // Once let go, its names are places no more: only the user's own path
    // is written, as it stands.
    EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(copy + "/hdl/.bashrc"), "the system's\n"));
    EXPECT_TRUE(SysWriteFileAtomically(SysUserPath(copy + "/hdl/.bashrc"), "the user's choice\n"));
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's choice\n");
}

// A copy of a folder carries a link that leads out as a link, reads one
// that stays inside through, and a source the system reads for itself is
// refused when it leads out.
TEST_P(SysDoor, ACopyOutOfAFolderCarriesOrRefusesALinkThatLeadsOut)
{
    TempFolder temp;
    temp.Write("home/.ssh/id_rsa", "secret\n");
    temp.Write("alu/hdl/real.vhd", "entity real is end;\n");
    Link(temp / "home/.ssh/id_rsa", temp / "alu/hdl/notes.txt");
    Link("real.vhd", temp / "alu/hdl/same.vhd");
    Link("../../nowhere", temp / "alu/hdl/gone.txt");
    std::filesystem::create_directories(temp / "copy");
    const DoorScope door(GetParam());
    const std::string source = temp / "alu";
    const SysHeldFolder from(SysUserPath(source), SysHold::Step);
    const SysHeldFolder to(SysUserPath(temp / "copy"));
    std::string error;
    EXPECT_EQ(
        SysCopy(from.Place(source + "/hdl/notes.txt"), to.Place(temp / "copy/notes.txt"), SysSourceLink::Carry, &error),
        0)
        << error;
    EXPECT_TRUE(IsLink(temp / "copy/notes.txt"));
    EXPECT_EQ(std::filesystem::read_symlink(temp / "copy/notes.txt").string(), temp / "home/.ssh/id_rsa");
    EXPECT_EQ(
        SysCopy(from.Place(source + "/hdl/same.vhd"), to.Place(temp / "copy/same.vhd"), SysSourceLink::Carry, &error),
        0);
    EXPECT_FALSE(IsLink(temp / "copy/same.vhd"));
    EXPECT_EQ(temp.Read("copy/same.vhd"), "entity real is end;\n");
    bool outside = false;
    EXPECT_NE(SysCopy(from.Place(source + "/hdl/notes.txt"), to.Place(temp / "copy/key.dat"), SysSourceLink::Refuse,
                      &error, &outside),
              0);
    EXPECT_TRUE(outside);
    EXPECT_NE(error.find("leads out of " + source), std::string::npos) << error;
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "copy/key.dat"));

    SysCopyBatch batch;
    EXPECT_EQ(batch.Add(from.Place(source + "/hdl/gone.txt"), to.Place(temp / "copy/gone.txt"), SysSourceLink::Carry),
              0);
    EXPECT_EQ(batch.Add(from.Place(source + "/hdl/real.vhd"), to.Place(temp / "copy/real.vhd"), SysSourceLink::Carry),
              0);
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "copy/gone.txt")) << "waits for the commit";
    EXPECT_EQ(batch.Commit(), (std::vector<int>{0, 0}));
    EXPECT_EQ(std::filesystem::read_symlink(temp / "copy/gone.txt").string(), "../../nowhere");
    EXPECT_EQ(temp.List("copy"), (std::vector<std::string>{"gone.txt", "notes.txt", "real.vhd", "same.vhd"}));
    EXPECT_EQ(temp.Read("home/.ssh/id_rsa"), "secret\n");
}

namespace {

// Whether `path` is a regular file (not a link) that holds `text`.
bool IsFileHolding(const std::string& path, const std::string& text)
{
    struct stat st {};
    std::string held;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && SysReadFile(path, held) && held == text;
}

}  // namespace

// The copy the system makes of a file of its own opens the source once,
// beneath the folder, never through a link at its name that leads out, and
// reads what it opened: a name swapped meanwhile for a link to the user's
// key gives the project no copy of the key, whichever copy it is.
TEST_P(SysDoor, ACopyRacingItsSourceSwappedForALinkNeverCopiesWhatTheLinkLeadsTo)
{
    TempFolder temp;
    const std::string key = temp.Write("home/.ssh/id_rsa", "secret\n");
    const std::string source = temp.Write("alu/hdl/notes.txt", "own\n");
    std::filesystem::create_directories(temp / "alu/copies");
    const ProjectBoundary folder(temp / "alu");
    const DoorScope door(GetParam());
    constexpr int kCopies = 1500;
    {
        NameSwapper swapper(source, key);
        SysCopyBatch batch;
        for (int i = 0; i < kCopies; ++i) {
            const std::string n = std::to_string(i);
            SysCopy(SysPlaceOf(source), SysPlaceOf(temp / ("alu/copies/single" + n)), SysSourceLink::Refuse);
            batch.Add(SysPlaceOf(source), SysPlaceOf(temp / ("alu/copies/batch" + n)), SysSourceLink::Carry);
            if (batch.IsFull() || i % 50 == 49) batch.Commit();
        }
        batch.Commit();
    }
    int copied = 0;
    for (const std::string& name : temp.List("alu/copies")) {
        const std::string path = temp / ("alu/copies/" + name);
        EXPECT_FALSE(IsFileHolding(path, "secret\n")) << name;
        copied += IsFileHolding(path, "own\n");
    }
    EXPECT_GT(copied, 0) << "the copies the swap let through were made";
    EXPECT_EQ(temp.Read("home/.ssh/id_rsa"), "secret\n");
}

// A mode change opens the file once beneath the folder and changes the
// mode of what it opened: never of a file a link swapped in meanwhile
// leads out to.
TEST_P(SysDoor, AModeChangeRacingTheNameSwappedForALinkNeverChangesTheFileOutside)
{
    TempFolder temp;
    const std::string victim = temp.Write("home/.bashrc", "the user's own\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    const std::string file = temp.Write("alu/hdl/top.ide_pld", "own\n");
    const ProjectBoundary folder(temp / "alu");
    const DoorScope door(GetParam());
    int changed = 0;
    // Looked at after every call: a later call making the file writable
    // again would hide a change from a look at the end.
    int changedOutside = 0;
    {
        NameSwapper swapper(file, victim);
        for (int i = 0; i < 5000; ++i) {
            changed += SysSetReadOnlyAttr(SysPlaceOf(file), i % 2 == 0) == 0;
            struct stat now {};
            if (::stat(victim.c_str(), &now) == 0 && (now.st_mode & 07777) != 0644) {
                ++changedOutside;
                ::chmod(victim.c_str(), 0644);
            }
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changed, 0);
}

// The file kept before an import replaces it is the file opened beneath
// the folder: a name swapped meanwhile for a link to the user's key never
// gives the key a second name, nor a copy, inside the project.
TEST_P(SysDoor, AKeptFileRacingTheNameSwappedForALinkIsNeverTheFileOutside)
{
    TempFolder temp;
    const std::string key = temp.Write("home/.ssh/id_rsa", "secret\n");
    const std::string file = temp.Write("alu/hdl/top.vhd", "own\n");
    const ProjectBoundary folder(temp / "alu");
    const DoorScope door(GetParam());
    int kept = 0;
    {
        NameSwapper swapper(file, key);
        for (int i = 0; i < 800; ++i) {
            const std::string n = std::to_string(i);
            kept += SysKeepFileAsNew(SysPlaceOf(file), SysPlaceOf(temp / ("alu/hdl/top.vhd." + n + ".bak")));
            SysKeepFileAs(SysPlaceOf(file), SysPlaceOf(temp / ("alu/hdl/top.vhd.open" + n + ".bak")));
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u) << "no second name of the key";
    for (const std::string& name : temp.List("alu/hdl")) {
        EXPECT_FALSE(IsFileHolding(temp / ("alu/hdl/" + name), "secret\n")) << name;
        EXPECT_FALSE(IsLink(temp / ("alu/hdl/" + name))) << name;
    }
    EXPECT_GT(kept, 0);
}

// The held folder is known by its handle and identity, never by a text
// that names it: a folder whose name ends like a removed one's is held
// all the same, and one renamed while held is reached where it went. Every
// step refuses a link that leads out of it, and the user's files are as
// they were.
TEST_P(SysDoor, AHeldFolderIsKnownByItsHandleWhateverItsNameSays)
{
    TempFolder temp;
    const std::string project = temp / "alu (deleted)";
    temp.Write("home/.bashrc", "the user's own\n");
    temp.Write("alu (deleted)/hdl/top.vhd", "own\n");
    Link(temp / "home", project + "/package");
    const ProjectBoundary folder(project);
    const DoorScope door(GetParam());
    EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(project + "/package/.bashrc"), "evil\n"));
    EXPECT_TRUE(SysWriteFileAtomically(SysPlaceOf(project + "/hdl/top.vhd"), "written\n"));
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    EXPECT_EQ(Heard(), std::vector<std::string>{project + "/package -> " + SysGetRealPath(temp / "home")});
    // Moved away while held: a place made by the old name is reached where
    // the folder went, and nothing is made at the old name.
    ASSERT_EQ(::rename(project.c_str(), (temp / "moved").c_str()), 0);
    EXPECT_TRUE(SysWriteFileAtomically(SysPlaceOf(project + "/hdl/later.vhd"), "later\n"));
    EXPECT_EQ(temp.Read("moved/hdl/later.vhd"), "later\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(project));
    EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(project + "/package/.bashrc"), "evil\n"));
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
}

// Without /proc (a container, a chroot) the door reaches and refuses as
// with it: in a child given a mount of its own with an empty /proc, every
// step through a link that leads out is refused, and steps inside work.
TEST_P(SysDoor, TheDoorNeedsNoProc)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    temp.Write("home/.bashrc", "the user's own\n");
    temp.Write("alu/hdl/top.vhd", "own\n");
    Link(temp / "home", project + "/package");
    Link(project + "/hdl", project + "/inside");
    const bool walk = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        if (UtlDoesDiskObjectExist("/proc/self")) ::_exit(3);
        SysDoorUseWalkOnly(walk);
        SysSetProjectFolder(project);
        int failed = 0;
        for (const auto& [what, step] : Steps()) failed += step(temp, project + "/package/.bashrc");
        for (const auto& [what, step] : Steps()) failed += !step(temp, project + "/inside/" + what + ".new");
        std::string text;
        failed += !SysReadFile(temp / "home/.bashrc", text) || text != "the user's own\n";
        ::_exit(failed == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of its own for this user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    EXPECT_GE(temp.List("alu/hdl").size(), Steps().size());
}
