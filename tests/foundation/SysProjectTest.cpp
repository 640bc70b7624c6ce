// What a project received from someone else can make the system do to the
// files around it: nothing. Every writer of the system, given a name that a
// symbolic link in the project takes out of it, writes the project's own
// file in the link's place and leaves the file outside as it was; a link
// that stays inside is written through, a folder that links out is not
// entered, and names outside the project (the user's own) are written as
// they stand. Deletes, folder removals and moves touch only what lies in
// the real project folder once links are followed.
#include "ProjectBoundary.h"
#include "FileLinks.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The links the hook heard of, as "link -> target".
std::vector<std::string>& Replaced()
{
    static std::vector<std::string> replaced;
    return replaced;
}
void Hear(const std::string& link, const std::string& target) { Replaced().push_back(link + " -> " + target); }

class HookScope {
public:
    HookScope()
    {
        Replaced().clear();
        SysSetLinkReplacedHook(&Hear);
    }
    ~HookScope() { SysSetLinkReplacedHook(nullptr); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
};

// The writers of the system, each writing `text` to `to`.
using Writer = std::function<bool(const TempFolder&, const std::string& to, const std::string& text)>;
std::vector<std::pair<std::string, Writer>> Writers()
{
    return {
        {"atomic write", [](const TempFolder&, const std::string& to,
                            const std::string& text) { return SysWriteFileAtomically(to, text); }},
        {"copy", [](const TempFolder& temp, const std::string& to,
                    const std::string& text) { return SysCopy(temp.Write("source/copied", text), to) == 0; }},
        {"copy batch",
         [](const TempFolder& temp, const std::string& to, const std::string& text) {
             SysCopyBatch batch;
             return batch.Add(temp.Write("source/batched", text), to) == 0 && batch.Commit() == std::vector<int>{0};
         }},
    };
}

}  // namespace

TEST(SysProjectFolder, EveryWriterReplacesALinkOutOfTheProjectAndWritesThroughOneThatStaysInside)
{
    for (const auto& [what, write] : Writers()) {
        SCOPED_TRACE(what);
        TempFolder temp;
        const std::string project = temp / "alu";
        const std::string home = temp / "home";
        temp.Write("home/.bashrc", "the user's own\n");
        temp.Write("home/shared/notes.ini", "shared notes\n");
        temp.Write("alu/viewdraw/real.ini", "inside\n");
        Link(home + "/.bashrc", project + "/package/pkg.vhd");                   // out of the project
        Link(project + "/viewdraw/real.ini", project + "/viewdraw/inside.ini");  // stays inside
        Link(home + "/nothing", project + "/simulation/meminit.dat");            // to nothing outside
        Link(project + "/nothing", project + "/simulation/later.dat");           // to nothing inside
        Link("../../alu/viewdraw/../../home/.bashrc", project + "/simulation/relative.ini");
        Link(home + "/shared", project + "/hdl");               // a kind folder linked on purpose
        Link(home + "/.bashrc", home + "/shared/planted.ini");  // in the user's own tree
        Link(home + "/.bashrc", home + "/options");             // the user's own name
        const ProjectBoundary folder(project);
        const HookScope hook;

        EXPECT_TRUE(write(temp, project + "/package/pkg.vhd", "package pkg is end;\n"));
        EXPECT_TRUE(write(temp, project + "/viewdraw/inside.ini", "written through\n"));
        EXPECT_TRUE(write(temp, project + "/simulation/meminit.dat", "memory\n"));
        EXPECT_TRUE(write(temp, project + "/simulation/relative.ini", "relative\n"));
        EXPECT_TRUE(write(temp, project + "/simulation/later.dat", "later\n"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
        EXPECT_FALSE(UtlDoesDiskObjectExist(home + "/nothing"));
        for (const char* name :
             {"package/pkg.vhd", "simulation/meminit.dat", "simulation/relative.ini", "simulation/later.dat"}) {
            EXPECT_FALSE(IsLink(project + "/" + name)) << name;
        }
        EXPECT_EQ(temp.Read("alu/package/pkg.vhd"), "package pkg is end;\n");
        EXPECT_EQ(temp.Read("alu/simulation/meminit.dat"), "memory\n");
        EXPECT_TRUE(IsLink(project + "/viewdraw/inside.ini"));
        EXPECT_EQ(temp.Read("alu/viewdraw/real.ini"), "written through\n");
        const std::string bashrc = SysGetRealPath(home + "/.bashrc");
        EXPECT_EQ(Replaced(), (std::vector<std::string>{project + "/package/pkg.vhd -> " + bashrc,
                                                        project + "/simulation/meminit.dat -> " + home + "/nothing",
                                                        project + "/simulation/relative.ini -> " + bashrc}));

        // The user's own names lie outside the project: written as they
        // stand. A folder of the project that links out of it is not
        // entered, whatever lies beyond it.
        Replaced().clear();
        EXPECT_TRUE(write(temp, home + "/options", "options\n"));
        EXPECT_TRUE(IsLink(home + "/options"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "options\n");
        EXPECT_FALSE(write(temp, project + "/hdl/planted.ini", "through the user's link\n"));
        EXPECT_TRUE(IsLink(home + "/shared/planted.ini"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "options\n");
        EXPECT_TRUE(Replaced().empty());
    }
}

TEST(SysProjectFolder, WithoutAProjectFolderLinksAreFollowedAsBefore)
{
    TempFolder temp;
    temp.Write("home/.bashrc", "the user's own\n");
    Link(temp / "home/.bashrc", temp / "alu/package/pkg.vhd");
    SysSetProjectFolder(std::string());
    EXPECT_TRUE(SysWriteFileAtomically(temp / "alu/package/pkg.vhd", "written\n"));
    EXPECT_TRUE(IsLink(temp / "alu/package/pkg.vhd"));
    EXPECT_EQ(temp.Read("home/.bashrc"), "written\n");
    EXPECT_FALSE(SysIsForeignLink(temp / "alu/package/pkg.vhd"));
}

// A link the project may not write through is replaced whatever stands
// where it leads: a folder, a named pipe, a file its owner made read-only.
TEST(SysProjectFolder, WhatAForeignLinkLeadsToIsNotLookedAt)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    std::filesystem::create_directories(temp / "home/folder");
    ASSERT_EQ(::mkfifo((temp / "home/pipe").c_str(), 0644), 0);
    const std::string locked = temp.Write("home/locked", "read-only\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    Link(temp / "home/folder", project + "/a.ini");
    Link(temp / "home/pipe", project + "/b.ini");
    Link(locked, project + "/c.ini");
    const ProjectBoundary folder(project);
    for (const char* name : {"a.ini", "b.ini", "c.ini"}) {
        std::string error;
        EXPECT_TRUE(SysWriteFileAtomically(project + "/" + name, "own\n", &error)) << name << ": " << error;
        EXPECT_EQ(temp.Read(std::string("alu/") + name), "own\n");
    }
    EXPECT_EQ(temp.Read("home/locked"), "read-only\n");
    ::chmod(locked.c_str(), 0644);
}

TEST(SysProjectFolder, DeletesAndRemovalsTakeOnlyWhatLiesInsideOnceLinksAreFollowed)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    const std::string home = temp / "home";
    temp.Write("alu/hdl/top.vhd", "own\n");
    temp.Write("alu/prog/x.pro", "own\n");
    temp.Write("alu/prog/sub/y.dat", "own\n");
    temp.Write("home/ip/fir.vhd", "shared\n");
    temp.Write("home/ip/deep/fir2.vhd", "shared\n");
    temp.Write("home/keys/id", "secret\n");
    Link(home + "/ip", project + "/hdl/ip");
    Link(home + "/keys/id", project + "/hdl/key.vhd");
    Link(home + "/keys", project + "/prog/sub/keys");
    Link(home + "/ip", project + "/linked");

    EXPECT_EQ(SysDeleteInProject(project + "/hdl/top.vhd"), SysRemoval::Outside) << "no project folder: nothing";
    const ProjectBoundary folder(project);
    EXPECT_EQ(SysDeleteInProject(project + "/hdl/top.vhd"), SysRemoval::Removed);
    EXPECT_EQ(SysDeleteInProject(project + "/hdl/top.vhd"), SysRemoval::Missing);
    EXPECT_EQ(SysDeleteInProject(project + "/hdl/ip/fir.vhd"), SysRemoval::Outside);
    EXPECT_EQ(SysDeleteInProject(project + "/hdl/../../home/ip/fir.vhd"), SysRemoval::Outside);
    EXPECT_EQ(SysDeleteInProject(home + "/ip/fir.vhd"), SysRemoval::Outside);
    EXPECT_EQ(SysDeleteInProject(project + "/hdl/key.vhd"), SysRemoval::Removed) << "the link goes itself";
    EXPECT_EQ(temp.Read("home/keys/id"), "secret\n");
    EXPECT_EQ(SysDeleteInProject(project + "/hdl"), SysRemoval::Failed) << "a folder is no file";

    EXPECT_EQ(SysRemoveFolderInProject(project), SysRemoval::Outside) << "the project folder itself";
    EXPECT_EQ(SysRemoveFolderInProject(project + "/hdl/ip/deep"), SysRemoval::Outside);
    EXPECT_EQ(SysRemoveFolderInProject(home + "/ip"), SysRemoval::Outside);
    EXPECT_EQ(SysRemoveFolderInProject(project + "/linked"), SysRemoval::Removed) << "the link goes itself";
    EXPECT_EQ(SysRemoveFolderInProject(project + "/prog"), SysRemoval::Removed);
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/prog"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/linked"));
    EXPECT_EQ(temp.Read("home/ip/fir.vhd"), "shared\n");
    EXPECT_EQ(temp.Read("home/ip/deep/fir2.vhd"), "shared\n");
    EXPECT_EQ(temp.Read("home/keys/id"), "secret\n");

    // A move gives up nothing of the user's, nor puts anything there.
    temp.Write("alu/package/p.vhd", "own\n");
    EXPECT_EQ(SysRenameInProject(project + "/hdl/ip/fir.vhd", project + "/hdl/fir.vhd"), -1);
    EXPECT_EQ(SysRenameInProject(project + "/package/p.vhd", project + "/hdl/ip/p.vhd"), -1);
    EXPECT_EQ(SysRenameInProject(project + "/package/p.vhd", project + "/hdl/p.vhd"), 0);
    EXPECT_EQ(temp.Read("home/ip/fir.vhd"), "shared\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(home + "/ip/p.vhd"));
}

// The place of a path as the checks take it: its folders resolved, its
// name not; a path not there yet by its deepest folder that is.
TEST(SysProjectFolder, APathLiesWhereItsFoldersLead)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    std::filesystem::create_directories(project + "/hdl");
    std::filesystem::create_directories(temp / "home");
    Link(temp / "home", project + "/out");
    Link(temp / "nowhere", project + "/broken");
    const ProjectBoundary folder(project + "/");
    const std::string real = SysGetRealPath(project);
    EXPECT_EQ(SysGetRealProjectFolder(), real);
    EXPECT_TRUE(SysLiesInProjectFolder(project + "/hdl/new/deeper/x.vhd"));
    EXPECT_TRUE(SysLiesInProjectFolder(project + "/out")) << "a link's own place";
    EXPECT_FALSE(SysLiesInProjectFolder(project + "/out/x"));
    EXPECT_FALSE(SysLiesInProjectFolder(project + "/broken/x")) << "a folder that leads nowhere";
    EXPECT_FALSE(SysLiesInProjectFolder(project));
    EXPECT_TRUE(SysLiesInProjectFolder(project, false));
    EXPECT_FALSE(SysLiesInProjectFolder(project + "2/x")) << "a folder that only begins like it";
    EXPECT_EQ(SysGetRealPlace(project + "/out"), real + "/out");
    EXPECT_TRUE(SysResolvesInside(project + "/hdl", project));
    EXPECT_FALSE(SysResolvesInside(project + "/out", project));
}

// The copy SysKeepFileAs falls back to, where the file system gives it no
// second name, is made new: a name made a link between the removal of the
// old copy and the write is never written through.
TEST(SysWriteNewFile, NeverWritesThroughANameTakenMeanwhile)
{
    TempFolder temp;
    const std::string victim = temp.Write("home/.bashrc", "the user's own\n");
    const std::string kept = temp / "alu/alu.prj.open.bak";
    Link(victim, kept);
    std::string error;
    EXPECT_FALSE(SysWriteNewFile(kept, "project\n", &error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    EXPECT_TRUE(SysWriteNewFile(kept, "project\n", &error)) << error;
    EXPECT_EQ(temp.Read("alu/alu.prj.open.bak"), "project\n");
    EXPECT_EQ(temp.List("alu"), std::vector<std::string>{"alu.prj.open.bak"}) << "nothing left beside it";
}

// A racer puts a link to the user's file at the kept name again and again
// while the project file is kept, through a copy (the project file lies on
// another file system than its folder's link to it: no second name can be
// made). The user's file is never written.
TEST(SysKeepFileAs, TheCopyOfTheFallbackIsNeverWrittenThroughALinkPutThereMeanwhile)
{
    TempFolder temp;
    const std::string shm = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(temp.Path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
        ::access(shm.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second file system to put the project file on";
    const std::string elsewhere = shm + "/quorlane-keep-" + std::to_string(::getpid()) + ".prj";
    {
        const std::string text = "KEY SOLVATO \"8.4\"\n";
        ASSERT_TRUE(SysWriteFileAtomically(elsewhere, text));
    }
    const std::string victim = temp.Write("home/.bashrc", "the user's own\n");
    const std::string project = temp / "alu/alu.prj";
    Link(elsewhere, project);
    const std::string kept = project + ".open.bak";
    std::atomic<bool> stop{false};
    std::thread racer([&] {
        while (!stop.load()) {
            ::symlink(victim.c_str(), kept.c_str());
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 300; ++round) {
        // Kept, or refused where the racer was first: never written through.
        std::string error;
        SysKeepFileAs(project, kept, &error);
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n") << "round " << round;
    }
    stop = true;
    racer.join();
    ::unlink(elsewhere.c_str());
}

TEST(SysReadFile, AFileLargerThanTheLimitIsRefusedByItsSizeBeforeAByteIsRead)
{
    TempFolder temp;
    const std::string big = temp / "big.vhd";
    {
        const std::string small = temp.Write("big.vhd", "entity big is end;\n");
        ASSERT_EQ(::truncate(small.c_str(), kSysMaxReadBytes + 1), 0) << "a sparse file: no disk is used";
    }
    std::string text = "as it was";
    EXPECT_FALSE(SysReadFile(big, text));
    EXPECT_EQ(text, "as it was");
    std::int64_t size = 0;
    EXPECT_TRUE(SysIsTooLargeToRead(big, kSysMaxReadBytes, &size));
    EXPECT_EQ(size, kSysMaxReadBytes + 1);
    EXPECT_TRUE(SysIsTooLargeToRead(big, kSysMaxSourceBytes));

    // At the limit a file is read; one byte over it, not.
    const std::string edge = temp.Write("edge.vhd", "0123456789");
    EXPECT_TRUE(SysReadFile(edge, text, 10));
    EXPECT_EQ(text, "0123456789");
    EXPECT_FALSE(SysIsTooLargeToRead(edge, 10));
    EXPECT_FALSE(SysReadFile(edge, text, 9));
    EXPECT_TRUE(SysIsTooLargeToRead(edge, 9, &size));
    EXPECT_EQ(size, 10);
    EXPECT_FALSE(SysIsTooLargeToRead(temp.Path(), 0)) << "a folder is no file to read";
}

TEST(SysPrivateFolder, EachToolGetsAFolderOfItsOwnThatGoesWithEverythingInIt)
{
    std::string first;
    {
        const SysPrivateFolder one("quorlane-test-");
        const SysPrivateFolder two("quorlane-test-");
        ASSERT_FALSE(one.Path().empty()) << one.Error();
        ASSERT_FALSE(two.Path().empty()) << two.Error();
        EXPECT_NE(one.Path(), two.Path());
        EXPECT_EQ(one.Path().rfind(UtlGetTempDir() + "quorlane-test-", 0), 0u) << one.Path();
        struct stat st {};
        ASSERT_EQ(::stat(one.Path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        first = one.Path();
        ASSERT_TRUE(UtlValidateOrCreateFolder(first + "/left/by/the"));
        ASSERT_TRUE(SysWriteFileAtomically(first + "/left/by/the/tool", "output\n"));
    }
    EXPECT_FALSE(UtlDoesDiskObjectExist(first));
    const SysPrivateFolder refused("a/b");
    EXPECT_TRUE(refused.Path().empty());
    EXPECT_FALSE(refused.Error().empty());
}
