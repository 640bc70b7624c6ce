// Temporaries name their writer: the name reads back as written, whatever
// the target's name, and nothing else reads as one; the temporaries of
// writers that are gone are removed, those of writers that still run (this
// process, a child, a process of another machine) never, and names that only
// look like temporaries are not touched.
#include "LockFiles.h"
#include "ProjectBoundary.h"
#include "TempFolder.h"
#include "TemporaryWriters.h"

#include <foundation/Sys.h>
#include <foundation/SysTemporaries.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// A target name of `length` bytes drawn from what file names hold: dots
// and dashes among them, digits, blanks and bytes of UTF-8 sequences.
std::string RandomTitle(std::mt19937_64& random, std::size_t length)
{
    static const std::string kBytes = "abcXYZ019.-_ ~+\xc3\xa9\xe2\x82\xac";
    std::string title;
    for (std::size_t i = 0; i < length; ++i) title += kBytes[random() % kBytes.size()];
    return title;
}

SysTemporaryWriter RandomWriter(std::mt19937_64& random)
{
    SysTemporaryWriter writer;
    writer.pid = 1 + random() % (random() % 2 ? 4194304 : UINT64_MAX);
    writer.start = random() % 3 == 0 ? 0 : random() >> (random() % 64);
    writer.boot = static_cast<std::uint32_t>(random());
    writer.machine = static_cast<std::uint32_t>(random());
    return writer;
}

std::vector<std::string> Hidden(const TempFolder& folder, const std::string& name = "")
{
    std::vector<std::string> names = folder.List(name);
    std::erase_if(names, [](const std::string& entry) { return entry.front() != '.'; });
    return names;
}

}  // namespace

TEST(TemporaryName, RandomWritersAndTitlesReadBackAsTheyWereWritten)
{
    std::mt19937_64 random(4711);
    for (int round = 0; round < 20000; ++round) {
        const std::string target = RandomTitle(random, 1 + random() % (random() % 4 == 0 ? 250 : 40));
        const SysTemporaryWriter writer = RandomWriter(random);
        const std::uint64_t count = random() >> (random() % 64);
        const std::string name = SysTemporaryName(target, writer, count);
        // Within the system's limit on a name, however long the target's.
        EXPECT_LE(name.size(), std::size_t{NAME_MAX}) << name;
        EXPECT_TRUE(SysIsTemporaryName(name)) << name;
        SysTemporaryWriter read;
        std::string title;
        std::uint64_t readCount = 0;
        ASSERT_TRUE(SysReadTemporaryName(name, &read, &title, &readCount)) << name;
        EXPECT_EQ(read, writer) << name;
        EXPECT_EQ(readCount, count) << name;
        EXPECT_EQ(title, target.substr(0, 64)) << name;

        // A name changed by one byte reads as a temporary only when it is
        // the name of what it then reads as, exactly.
        std::string changed = name;
        const std::size_t at = random() % changed.size();
        switch (random() % 3) {
        case 0:
            changed.erase(at, 1);
            break;
        case 1:
            changed.insert(at, 1, "0a-.Z"[random() % 5]);
            break;
        default:
            changed[at] = "0a-.Z"[random() % 5];
            break;
        }
        if (SysReadTemporaryName(changed, &read, &title, &readCount)) {
            EXPECT_EQ(SysTemporaryName(title, read, readCount), changed) << name;
        }
    }
}

TEST(TemporaryName, NamesThatOnlyLookLikeTemporariesAreNotRead)
{
    SysTemporaryWriter writer;
    writer.pid = 4242;
    writer.start = 987654;
    writer.boot = 0x0badf00d;
    writer.machine = 0x12ab34cd;
    const std::string good = SysTemporaryName("top.vhd", writer, 7);
    EXPECT_EQ(good, ".top.vhd.4242-987654-0badf00d-12ab34cd-7.tmp");
    ASSERT_TRUE(SysReadTemporaryName(good));
    for (const char* name : {
             "top.vhd.4242-987654-0badf00d-12ab34cd-7.tmp",     // not hidden
             ".top.vhd.4242-987654-0badf00d-12ab34cd-7.TMP",    // another suffix
             ".top.vhd.4242-987654-0badf00d-12ab34cd-7.tmp~",   // an editor's copy of one
             ".top.vhd.4242-987654-0badf00d-12ab34cd.tmp",      // a part missing
             ".top.vhd.4242-987654-0badf00d-12ab34cd-7-1.tmp",  // a part too many
             ".top.vhd.4242-987654-0BADF00D-12ab34cd-7.tmp",    // upper-case digits
             ".top.vhd.4242-987654-badf00d-12ab34cd-7.tmp",     // seven digits
             ".top.vhd.04242-987654-0badf00d-12ab34cd-7.tmp",   // a leading zero
             ".top.vhd.0-987654-0badf00d-12ab34cd-7.tmp",       // no process has id 0
             ".top.vhd.+4242-987654-0badf00d-12ab34cd-7.tmp",   // a sign
             ".top.vhd.4242-98x654-0badf00d-12ab34cd-7.tmp",    // a letter in a number
             ".top.vhd.4242--0badf00d-12ab34cd-7.tmp",          // an empty part
             "..4242-987654-0badf00d-12ab34cd-7.tmp",           // no title
             ".top.vhd.tmp",                                    // a user's, an editor's, an outside tool's
             ".top.vhd.4242.7.tmp",
             ".tmp",
             "",
             ".",
             "..",
         }) {
        EXPECT_FALSE(SysReadTemporaryName(name)) << name;
    }
    // A title is never longer than 64 bytes: a longer one is somebody else's name.
    EXPECT_FALSE(SysReadTemporaryName("." + std::string(65, 'a') + ".4242-987654-0badf00d-12ab34cd-7.tmp"));
    EXPECT_TRUE(SysReadTemporaryName("." + std::string(64, 'a') + ".4242-987654-0badf00d-12ab34cd-7.tmp"));
    // Only the pattern is the system's: a hidden name that merely ends in
    // ".tmp" (a user's notes, an editor's swap file, an outside tool's
    // temporary) is somebody else's.
    EXPECT_TRUE(SysIsTemporaryName(good));
    EXPECT_FALSE(SysIsTemporaryName(".top.vhd.tmp"));
    EXPECT_FALSE(SysIsTemporaryName(".top.vhd.4242.7.tmp"));
    EXPECT_FALSE(SysIsTemporaryName("top.vhd"));
    EXPECT_FALSE(SysIsTemporaryName("notes.tmp"));
}

// Every case of one folder in one sweep: the temporaries of a child that
// runs, of this process and of another machine stay; those of a child that
// ended (reaped or not yet), of an id now taken by another process and of a
// boot before this one go. Hidden names ending in ".tmp" that are not of
// the pattern (a user's notes, locked or not, an editor's or an outside
// tool's temporary), and a folder named as a temporary, stay. Once the
// running child is killed, its temporary goes too. A folder outside the
// project is never swept.
TEST(SysRemoveStaleTemporaries, TheTemporariesOfWritersGoneGoAndThoseOfRunningWritersStay)
{
    TempFolder folder;
    const ProjectBoundary project(folder.Path());
    folder.Write("a.v", "a target");
    RunningTemporaryWriter running(folder / "a.v");
    const std::string ended = TemporaryOfAnEndedWriter(folder / "b.v");
    RunningTemporaryWriter zombie(folder / "c.v");
    zombie.Kill(false);
    zombie.WaitUntilEnded();
    const std::string own = SysNewTemporaryPath(folder / "d.v");
    folder.Write(own.substr(folder.Path().size() + 1), "being written");
    ASSERT_FALSE(running.Path().empty());
    ASSERT_FALSE(ended.empty());
    ASSERT_FALSE(zombie.Path().empty());

    const SysTemporaryWriter me = SysThisTemporaryWriter();
    SysTemporaryWriter reused = me;
    reused.start = me.start + 1;  // this process's id, in another life
    SysTemporaryWriter earlierBoot = me;
    earlierBoot.boot = me.boot ^ 0x5a5a5a5a;
    SysTemporaryWriter elsewhere = me;
    elsewhere.machine = me.machine ^ 0x00ff00ff;
    elsewhere.pid = 4194303;  // most likely nobody here
    const std::vector<std::string> gone = {
        SysTemporaryName("e.v", reused, 0),
        SysTemporaryName("f.v", earlierBoot, 0),
    };
    for (const std::string& name : gone) folder.Write(name, "left behind");
    const std::vector<std::string> kept = {
        SysTemporaryName("h.v", elsewhere, 0),
        ".g.v.tmp",       // a user's notes
        ".i.v.tmp",       // an outside tool holds it locked
        ".j.v.12.3.tmp",  // an outside tool's, never locked
        ".notes",
        ".k.v.tmp~",
        ".K.V.TMP",
        "l.v.tmp",
        "." + std::string(65, 'n') + ".tmp",  // no release wrote a title so long
    };
    for (const std::string& name : kept) folder.Write(name, "kept");
    const int locked = ::open((folder / ".i.v.tmp").c_str(), O_RDONLY);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    const std::string folderNamed = SysTemporaryName("m", reused, 0);
    ASSERT_EQ(::mkdir((folder / folderNamed).c_str(), 0755), 0);

    EXPECT_EQ(SysRemoveStaleTemporaries(folder.Path()), 4);
    std::vector<std::string> expected = kept;
    for (const std::string& path : {running.Path(), own}) expected.push_back(path.substr(folder.Path().size() + 1));
    expected.push_back(folderNamed);
    expected.push_back("a.v");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.List(), expected);
    EXPECT_EQ(folder.Read(own.substr(folder.Path().size() + 1)), "being written");

    // Nothing more goes the second time; the running child's goes once it
    // is killed. The outside tool's file stays, locked or not.
    EXPECT_EQ(SysRemoveStaleTemporaries(folder.Path()), 0);
    running.Kill();
    ::close(locked);
    EXPECT_EQ(SysRemoveStaleTemporaries(folder.Path()), 1);
    EXPECT_FALSE(UtlDoesDiskObjectExist(running.Path()));
    EXPECT_TRUE(UtlDoesDiskObjectExist(folder / ".i.v.tmp"));
    EXPECT_TRUE(UtlDoesDiskObjectExist(folder / ".g.v.tmp"));
    EXPECT_EQ(SysRemoveStaleTemporaries(folder / "nothing"), -1);

    // Outside the project, nothing is swept: not beside it, and not through
    // a folder of the project that is a link to elsewhere.
    TempFolder outside;
    const std::string stale = TemporaryOfAnEndedWriter(outside / "x.v");
    ASSERT_FALSE(stale.empty());
    ASSERT_EQ(::symlink(outside.Path().c_str(), (folder / "linked").c_str()), 0);
    EXPECT_EQ(SysRemoveStaleTemporaries(outside.Path()), -1);
    EXPECT_EQ(SysRemoveStaleTemporaries(folder / "linked"), -1);
    EXPECT_TRUE(UtlDoesDiskObjectExist(stale));
}

// Temporaries of writers of other machines stay, whatever their process
// ids name here: a host that shares this one's host name (and the number
// of its process id namespace, the same on every host) but not its machine
// id; a machine that could not name itself; and a release that named the
// machine by its host name and namespace alone, which reads as any other
// machine. Only the one of this machine whose writer is gone goes.
TEST(SysRemoveStaleTemporaries, TemporariesOfAnotherMachineOfTheSameHostNameStay)
{
    TempFolder folder;
    const ProjectBoundary project(folder.Path());
    const std::string ended = TemporaryOfAnEndedWriter(folder / "a.v");
    ASSERT_FALSE(ended.empty());
    SysTemporaryWriter gone;
    ASSERT_TRUE(SysReadTemporaryName(ended.substr(ended.rfind('/') + 1), &gone));

    const SysTemporaryWriter twin = OnAnotherHostOfThisName(gone);
    SysTemporaryWriter nameless = gone;
    nameless.machine = 0;
    // The digest an earlier release took of the host name and the namespace.
    const SysMachineNames here = SysThisMachineNames();
    std::uint32_t hostDigest = 2166136261u;
    for (const char c : here.host + "/" + std::to_string(here.pidNamespace))
        hostDigest = (hostDigest ^ static_cast<unsigned char>(c)) * 16777619u;
    SysTemporaryWriter older = gone;
    older.machine = hostDigest == 0 ? 1 : hostDigest;
    const std::vector<std::string> kept = {
        SysTemporaryName("b.v", twin, 0),
        SysTemporaryName("c.v", nameless, 0),
        SysTemporaryName("d.v", older, 0),
    };
    for (const std::string& name : kept) {
        EXPECT_TRUE(SysIsTemporaryName(name)) << name;
        folder.Write(name, "kept");
    }
    EXPECT_FALSE(SysIsTemporaryWriterGone(twin));
    EXPECT_EQ(SysRemoveStaleTemporaries(folder.Path()), 1);
    EXPECT_FALSE(UtlDoesDiskObjectExist(ended));
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.List(), expected);
}

// Under a sweep, a listing with statuses of a folder at or below the root
// removes the stale temporaries it meets and leaves them out; a folder it
// listed is not swept again, one it did not is swept on asking, and nothing
// outside the root, or after the scope, is touched.
TEST(SysTemporarySweep, AListingUnderTheScopeSweepsTheFoldersItListsOnce)
{
    TempFolder root;
    TempFolder outside;
    const std::string project = root / "alu";
    root.Write("alu/alu.prj", "project");
    // A kind folder the project links to a folder of the user's.
    std::filesystem::create_directories(outside / "shared");
    std::filesystem::create_directory_symlink(outside / "shared", project + "/stimulus2");
    const std::string staleShared = TemporaryOfAnEndedWriter(outside / "shared/tb.vhd");
    ASSERT_FALSE(staleShared.empty());
    root.Write("alu/hdl/top.vhd", "entity top is end;\n");
    root.Write("alu/stimulus/tb.vhd", "entity tb is end;\n");
    const std::string staleTop = TemporaryOfAnEndedWriter(project + "/alu.prj");
    const std::string staleHdl = TemporaryOfAnEndedWriter(project + "/hdl/top.vhd");
    const std::string staleStimulus = TemporaryOfAnEndedWriter(project + "/stimulus/tb.vhd");
    const std::string staleOutside = TemporaryOfAnEndedWriter(outside / "x.v");
    RunningTemporaryWriter running(project + "/hdl/mid.vhd");
    ASSERT_FALSE(staleTop.empty() || staleHdl.empty() || staleStimulus.empty() || staleOutside.empty());
    ASSERT_FALSE(running.Path().empty());
    const auto names = [](const std::vector<SysFolderEntry>& entries) {
        std::vector<std::string> listed;
        for (const SysFolderEntry& entry : entries) listed.push_back(entry.name);
        return listed;
    };
    std::string laterStale;
    {
        SysTemporarySweep sweep(project + "/");
        EXPECT_EQ(SysTemporarySweep::Current(), &sweep);
        std::vector<SysFolderEntry> entries;
        SysFileIdentity self;
        ASSERT_TRUE(SysListFolderStatus(project + "/hdl", entries, nullptr, self));
        const std::string live = running.Path().substr(running.Path().rfind('/') + 1);
        EXPECT_EQ(names(entries), (std::vector<std::string>{live, "top.vhd"}));
        EXPECT_FALSE(UtlDoesDiskObjectExist(staleHdl));
        ASSERT_TRUE(SysListFolderStatus(outside.Path(), entries));
        EXPECT_TRUE(UtlDoesDiskObjectExist(staleOutside));
        // Below the root by its name, elsewhere really: neither its listing
        // nor a sweep asked for takes anything there.
        ASSERT_TRUE(SysListFolderStatus(project + "/stimulus2", entries, nullptr, self));
        sweep.Sweep(project + "/stimulus2");
        EXPECT_TRUE(UtlDoesDiskObjectExist(staleShared));

        // The folder listed is not swept again; the others are, once.
        laterStale = TemporaryOfAnEndedWriter(project + "/hdl/late.vhd");
        sweep.Sweep(project + "/hdl");
        EXPECT_TRUE(UtlDoesDiskObjectExist(laterStale));
        sweep.Sweep(project);
        sweep.Sweep(project + "/stimulus");
        sweep.Sweep(project + "/stimulus");
        EXPECT_FALSE(UtlDoesDiskObjectExist(staleTop));
        EXPECT_FALSE(UtlDoesDiskObjectExist(staleStimulus));
        EXPECT_EQ(sweep.RemovedCount(), 3);
    }
    EXPECT_EQ(SysTemporarySweep::Current(), nullptr);
    std::vector<SysFolderEntry> entries;
    ASSERT_TRUE(SysListFolderStatus(project + "/hdl", entries));
    EXPECT_TRUE(UtlDoesDiskObjectExist(laterStale));
    EXPECT_TRUE(UtlDoesDiskObjectExist(running.Path()));
    EXPECT_EQ(Hidden(root, "alu").size(), 0u);
}

// A writer into a folder passes over it before writing, unless the folder
// has not changed since it last passed over it or wrote into it: a killed
// writer's temporary changes it, and goes; a folder that nothing but the
// writer touched is not read again.
TEST(SysTemporaryPasses, AFolderIsPassedOverAgainOnlyOnceOthersChangedIt)
{
    TempFolder folder;
    const ProjectBoundary project(folder.Path());
    const std::string out = folder / "out";
    const std::string source = folder.Write("src/a.v", "module a; endmodule\n");
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysPlaceOf(out)));
    const std::string first = TemporaryOfAnEndedWriter(out + "/a.v");
    ASSERT_FALSE(first.empty());
    const auto copy = [&](const std::string& name) {
        SysTemporaryPasses passes;
        passes.Before(out);
        SysCopyBatch batch;
        ASSERT_EQ(batch.Add(SysUserPath(source), SysPlaceOf(out + "/" + name)), 0);
        passes.Before(out);
        ASSERT_EQ(batch.Commit(), std::vector<int>{0});
        passes.After();
    };
    copy("a.v");
    EXPECT_FALSE(UtlDoesDiskObjectExist(first));

    // A stale temporary put there with the folder's time set back as it
    // was: as nobody changed the folder, it is not passed over again.
    struct stat before;
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    const std::string hidden = TemporaryOfAnEndedWriter(out + "/b.v");
    ASSERT_FALSE(hidden.empty());
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, out.c_str(), times, 0), 0);
    copy("b.v");
    EXPECT_TRUE(UtlDoesDiskObjectExist(hidden));

    // Left as it is, the next killed writer's changes the folder: both go.
    const std::string second = TemporaryOfAnEndedWriter(out + "/c.v");
    ASSERT_FALSE(second.empty());
    copy("c.v");
    EXPECT_FALSE(UtlDoesDiskObjectExist(hidden));
    EXPECT_FALSE(UtlDoesDiskObjectExist(second));
    EXPECT_EQ(folder.List("out"), (std::vector<std::string>{"a.v", "b.v", "c.v"}));
}
