// What a project received from someone else can make the system do to the
// files around it: nothing. Every writer of the system, given a place whose
// name a symbolic link in the project takes out of it, writes the project's
// own file in the link's place and leaves the file outside as it was; a
// link that stays inside is written through, a folder that links out is not
// entered, and a name outside the folders held is no place at all: only a
// user's path, said to be one, is written as it stands. Deletes, folder
// removals and moves touch only what the door reaches beneath the folder.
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
                            const std::string& text) { return SysWriteFileAtomically(SysPlaceOf(to), text); }},
        {"copy",
         [](const TempFolder& temp, const std::string& to, const std::string& text) {
             return SysCopy(SysUserPath(temp.Write("source/copied", text)), SysPlaceOf(to)) == 0;
         }},
        {"copy batch",
         [](const TempFolder& temp, const std::string& to, const std::string& text) {
             SysCopyBatch batch;
             return batch.Add(SysUserPath(temp.Write("source/batched", text)), SysPlaceOf(to)) == 0 &&
                    batch.Commit() == std::vector<int>{0};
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

        // The user's own names lie outside the project: no place, refused,
        // and the file stays as it was. A folder of the project that links
        // out of it is not entered, whatever lies beyond it.
        Replaced().clear();
        EXPECT_FALSE(write(temp, home + "/options", "options\n"));
        EXPECT_FALSE(write(temp, project + "/../home/options", "options\n"));
        EXPECT_TRUE(IsLink(home + "/options"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
        EXPECT_FALSE(write(temp, project + "/hdl/planted.ini", "through the user's link\n"));
        EXPECT_TRUE(IsLink(home + "/shared/planted.ini"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
        EXPECT_TRUE(Replaced().empty());
        // Said to be the user's own path, it is written as it stands.
        EXPECT_TRUE(SysWriteFileAtomically(SysUserPath(home + "/options"), "options\n"));
        EXPECT_TRUE(IsLink(home + "/options"));
        EXPECT_EQ(temp.Read("home/.bashrc"), "options\n");
    }
}

// Without a folder held no name is a place: the system's own write is
// refused, saying why, and touches nothing; a user's path is written as it
// stands, its links followed as the user's own shell follows them.
TEST(SysProjectFolder, WithoutAFolderHeldNoNameIsAPlaceAndAUsersPathIsTakenAsItStands)
{
    TempFolder temp;
    temp.Write("home/.bashrc", "the user's own\n");
    Link(temp / "home/.bashrc", temp / "alu/package/pkg.vhd");
    SysSetProjectFolder(std::string());
    std::string error;
    EXPECT_FALSE(SysWriteFileAtomically(SysPlaceOf(temp / "alu/package/pkg.vhd"), "written\n", &error));
    EXPECT_EQ(error, "Cannot write " + (temp / "alu/package/pkg.vhd") + ": it lies in no folder the system holds");
    EXPECT_EQ(SysProjectPlace(temp / "alu/package/pkg.vhd").Refusal(), "no project folder is open");
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    EXPECT_TRUE(SysWriteFileAtomically(SysUserPath(temp / "alu/package/pkg.vhd"), "written\n"));
    EXPECT_TRUE(IsLink(temp / "alu/package/pkg.vhd"));
    EXPECT_EQ(temp.Read("home/.bashrc"), "written\n");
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
        EXPECT_TRUE(SysWriteFileAtomically(SysPlaceOf(project + "/" + name), "own\n", &error)) << name << ": " << error;
        EXPECT_EQ(temp.Read(std::string("alu/") + name), "own\n");
    }
    EXPECT_EQ(temp.Read("home/locked"), "read-only\n");
    ::chmod(locked.c_str(), 0644);
}

TEST(SysProjectFolder, DeletesAndRemovalsTakeOnlyWhatTheDoorReachesBeneathTheFolder)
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

    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/top.vhd")), SysRemoval::Outside)
        << "no project folder: nothing";
    const ProjectBoundary folder(project);
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/top.vhd")), SysRemoval::Removed);
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/top.vhd")), SysRemoval::Missing);
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/ip/fir.vhd")), SysRemoval::Outside);
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/../../home/ip/fir.vhd")), SysRemoval::Outside);
    EXPECT_EQ(SysDelete(SysProjectPlace(home + "/ip/fir.vhd")), SysRemoval::Outside);
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl/key.vhd")), SysRemoval::Removed) << "the link goes itself";
    EXPECT_EQ(temp.Read("home/keys/id"), "secret\n");
    EXPECT_EQ(SysDelete(SysProjectPlace(project + "/hdl")), SysRemoval::Failed) << "a folder is no file";

    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(project)), SysRemoval::Outside) << "the project folder itself";
    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(project + "/hdl/ip/deep")), SysRemoval::Outside);
    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(home + "/ip")), SysRemoval::Outside);
    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(project + "/linked")), SysRemoval::Removed) << "the link goes itself";
    EXPECT_EQ(SysRemoveFolder(SysProjectPlace(project + "/prog")), SysRemoval::Removed);
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/prog"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(project + "/linked"));
    EXPECT_EQ(temp.Read("home/ip/fir.vhd"), "shared\n");
    EXPECT_EQ(temp.Read("home/ip/deep/fir2.vhd"), "shared\n");
    EXPECT_EQ(temp.Read("home/keys/id"), "secret\n");

    // A move gives up nothing of the user's, nor puts anything there.
    temp.Write("alu/package/p.vhd", "own\n");
    EXPECT_EQ(SysRename(SysProjectPlace(project + "/hdl/ip/fir.vhd"), SysProjectPlace(project + "/hdl/fir.vhd")), -1);
    EXPECT_EQ(SysRename(SysProjectPlace(project + "/package/p.vhd"), SysProjectPlace(project + "/hdl/ip/p.vhd")), -1);
    EXPECT_EQ(SysRename(SysProjectPlace(project + "/package/p.vhd"), SysProjectPlace(project + "/hdl/p.vhd")), 0);
    EXPECT_EQ(temp.Read("home/ip/fir.vhd"), "shared\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(home + "/ip/p.vhd"));
}

// A place is made of names beneath the folder held, by its name: an empty
// name, ".", "..", a path that only begins like the folder or lies
// elsewhere is refused when the place is made, saying why. What the place
// names is then the door's to tell: a link on the way that leads out, or
// nowhere, is reached by nothing, and folders nest as their handles say.
TEST(SysProjectFolder, APlaceIsMadeOfNamesAndReachedOnlyBeneathTheFolder)
{
    TempFolder temp;
    const std::string project = temp / "alu";
    std::filesystem::create_directories(project + "/hdl/sub");
    std::filesystem::create_directories(temp / "home");
    Link(temp / "home", project + "/out");
    Link(temp / "nowhere", project + "/broken");
    Link("hdl/sub", project + "/inner");
    const ProjectBoundary folder(project + "/");
    EXPECT_TRUE(SysProjectPlace(project + "/hdl/new/deeper/x.vhd").Made());
    EXPECT_EQ(SysProjectPlace(project + "\\hdl\\x.vhd").Relative(), "hdl/x.vhd") << "a stored name's separator";
    EXPECT_TRUE(SysProjectPlace(project).IsHeldFolder());
    for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
             {project + "/hdl/../../home/x", "a name in it is '..'"},
             {project + "/hdl/./x", "a name in it is '.'"},
             {project + "/hdl//x", "a name in it is empty"},
             {project + "2/x", "it does not lie in the project folder " + project},
             {temp / "home/x", "it does not lie in the project folder " + project}}) {
        const SysPlace place = SysProjectPlace(name);
        EXPECT_FALSE(place.Made()) << name;
        EXPECT_EQ(place.Refusal(), why) << name;
        EXPECT_EQ(place.Path(), name);
    }
    const SysPlace hdl = SysProjectPlace(project + "/hdl");
    EXPECT_EQ(hdl.Child("a\\b").Relative(), "hdl/a\\b") << "a listed name's backslash is a character";
    EXPECT_FALSE(hdl.Child("..").Made());
    EXPECT_FALSE(hdl.Child("a/b").Made());
    EXPECT_FALSE(hdl.Below("x/../../y").Made());
    EXPECT_EQ(hdl.Below("x\\y").Relative(), "hdl/x/y");

    EXPECT_TRUE(SysReaches(hdl));
    EXPECT_FALSE(SysReaches(SysProjectPlace(project + "/out"))) << "a link at its name that leads out";
    EXPECT_FALSE(SysReaches(SysProjectPlace(project + "/out/x")));
    EXPECT_FALSE(SysReaches(SysProjectPlace(project + "/broken/x"))) << "a folder that leads nowhere";
    EXPECT_EQ(SysNestingOf(SysProjectPlace(project + "/inner"), SysProjectPlace(project + "/hdl")), SysNesting::Below);
    EXPECT_EQ(SysNestingOf(SysProjectPlace(project + "/inner"), SysProjectPlace(project + "/hdl/sub")),
              SysNesting::Same);
    EXPECT_EQ(SysNestingOf(SysProjectPlace(project + "/hdl"), SysProjectPlace(project + "/inner")), SysNesting::Apart);
    EXPECT_EQ(SysNestingOf(SysProjectPlace(project + "/out"), SysProjectPlace(project + "/hdl")), SysNesting::Apart);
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
    const ProjectBoundary folder(temp / "alu");
    EXPECT_FALSE(SysWriteNewFile(SysPlaceOf(kept), "project\n", &error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n");
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    EXPECT_TRUE(SysWriteNewFile(SysPlaceOf(kept), "project\n", &error)) << error;
    EXPECT_EQ(temp.Read("alu/alu.prj.open.bak"), "project\n");
    EXPECT_EQ(temp.List("alu"), std::vector<std::string>{"alu.prj.open.bak"}) << "nothing left beside it";
}

// A racer puts a link to the user's file at the kept name again and again
// while the project file is kept: the second name made meanwhile is one
// of the link, and the copy it falls back to is made new. The user's file
// is never written.
TEST(SysKeepFileAs, TheKeptNameIsNeverWrittenThroughALinkPutThereMeanwhile)
{
    TempFolder temp;
    const std::string victim = temp.Write("home/.bashrc", "the user's own\n");
    const std::string project = temp.Write("alu/alu.prj", "KEY SOLVATO \"8.4\"\n");
    const std::string kept = project + ".open.bak";
    const ProjectBoundary folder(temp / "alu");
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
        SysKeepFileAs(SysPlaceOf(project), SysPlaceOf(kept), &error);
        EXPECT_EQ(temp.Read("home/.bashrc"), "the user's own\n") << "round " << round;
    }
    stop = true;
    racer.join();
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
        ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(first + "/left/by/the")));
        ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(first + "/left/by/the/tool"), "output\n"));
    }
    EXPECT_FALSE(UtlDoesDiskObjectExist(first));
    const SysPrivateFolder refused("a/b");
    EXPECT_TRUE(refused.Path().empty());
    EXPECT_FALSE(refused.Error().empty());
}
