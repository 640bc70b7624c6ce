// Zip archives of a folder: what they hold, that they never hold
// themselves, that an archive of the same name is replaced only by a
// complete one, and that a writer killed at any moment leaves no file but a
// temporary named after it.
#include "KilledWriter.h"
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <fenwold/Zipper.h>
#include <foundation/Sys.h>
#include <foundation/SysTemporaries.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Entry name -> content ("/" for a folder); empty when the file is no archive.
std::map<std::string, std::string> Entries(const std::string& archive)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        entries[name] = name.back() == '/' ? "/" : content;
    }
    zip_discard(zip);
    return entries;
}

// The entries the archive marks as symbolic links (Unix mode in their
// outside attributes).
std::vector<std::string> Links(const std::string& archive)
{
    std::vector<std::string> links;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return links;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
        if (system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000)
            links.push_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    zip_discard(zip);
    std::sort(links.begin(), links.end());
    return links;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    SysListFolder(folder, names);
    return names;
}

}  // namespace

TEST(Zipper, TheArchiveHoldsTheFolderUnderItsNameOnceAndNeverItself)
{
    TempFolder temp;
    temp.Write("alu/alu.prj", "KEY SOLVATO \"7.1\"\n");
    temp.Write("alu/hdl/alu.vhd", "entity alu is end;\n");
    std::filesystem::create_directories(temp / "alu/pallador/impl1");
    // Links are archived as links, whatever they lead to: back up the tree,
    // to nothing, out of the folder to a file or a folder of the user's.
    std::filesystem::create_directory_symlink(temp / "alu", temp / "alu/hdl/loop");
    std::filesystem::create_symlink(temp / "nowhere", temp / "alu/hdl/dangling.vhd");
    temp.Write("home/.ssh/id", "the user's key");
    std::filesystem::create_directory_symlink(temp / "home/.ssh", temp / "alu/keys");
    std::filesystem::create_symlink("../../home/.ssh/id", temp / "alu/hdl/key.vhd");
    // An older archive inside the folder is replaced, not archived.
    const std::string archive = temp.Write("alu/backup.zip", "an older archive");

    Fenwold::Zipper zipper(archive, 0, 0);
    ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0)) << zipper.GetError();
    ASSERT_TRUE(zipper.CloseZip()) << zipper.GetError();

    const std::map<std::string, std::string> expected = {
        {"alu/", "/"},
        {"alu/alu.prj", "KEY SOLVATO \"7.1\"\n"},
        {"alu/hdl/", "/"},
        {"alu/hdl/alu.vhd", "entity alu is end;\n"},
        {"alu/hdl/dangling.vhd", temp / "nowhere"},
        {"alu/hdl/key.vhd", "../../home/.ssh/id"},
        {"alu/hdl/loop", temp / "alu"},
        {"alu/keys", temp / "home/.ssh"},
        {"alu/pallador/", "/"},
        {"alu/pallador/impl1/", "/"},
    };
    EXPECT_EQ(Entries(archive), expected);
    EXPECT_EQ(Links(archive),
              (std::vector<std::string>{"alu/hdl/dangling.vhd", "alu/hdl/key.vhd", "alu/hdl/loop", "alu/keys"}));
    EXPECT_EQ(zipper.GetLinkCount(), 4);
    EXPECT_EQ(Names(temp / "alu"), (std::vector<std::string>{"alu.prj", "backup.zip", "hdl", "keys", "pallador"}));
}

// An archive that is to replace nothing leaves a file of its name as it is,
// also one made while the archive was written, and leaves nothing behind.
TEST(Zipper, AnArchiveThatReplacesNothingLeavesAFileOfItsNameAsItIs)
{
    TempFolder temp;
    temp.Write("alu/alu.prj", "project");
    const std::string archive = temp / "alu.zip";
    {
        Fenwold::Zipper zipper(archive, 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
        temp.Write("alu.zip", "the user's download");
        EXPECT_FALSE(zipper.CloseZip(false));
    }
    EXPECT_EQ(temp.Read("alu.zip"), "the user's download");
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"alu", "alu.zip"}));
    Fenwold::Zipper zipper(temp / "alu_1.zip", 0, 0);
    ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
    ASSERT_TRUE(zipper.CloseZip(false));
    EXPECT_EQ(Entries(temp / "alu_1.zip").count("alu/alu.prj"), 1u);
}

TEST(Zipper, AnArchiveThatFailsLeavesTheOlderOneAsItWasAndNothingBehind)
{
    TempFolder temp;
    temp.Write("alu/alu.prj", "project");
    const std::string gone = temp.Write("alu/hdl/gone.vhd", "read when the archive is written");
    const std::string archive = temp.Write("alu.zip", "the older archive");

    {
        // A file that is gone when the archive is written fails it.
        Fenwold::Zipper zipper(archive, 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
        SysDelete(SysUserPath(gone));
        EXPECT_FALSE(zipper.CloseZip());
        EXPECT_FALSE(zipper.GetError().empty());
    }
    {
        // So does a folder that is not there, and the archive is not written.
        Fenwold::Zipper zipper(archive, 0, 0);
        EXPECT_FALSE(zipper.AddFolderToZip(temp / "missing", 0));
        EXPECT_FALSE(zipper.CloseZip());
    }
    {
        // An archive dropped before it was closed is not written either.
        Fenwold::Zipper zipper(archive, 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
    }
    EXPECT_EQ(temp.Read("alu.zip"), "the older archive");
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"alu", "alu.zip"}));

    // A complete archive replaces it.
    Fenwold::Zipper zipper(archive, 0, 0);
    ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
    ASSERT_TRUE(zipper.CloseZip());
    EXPECT_EQ(Entries(archive).count("alu/alu.prj"), 1u);
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"alu", "alu.zip"}));
}

TEST(Zipper, AWriterKilledAtAnyMomentLeavesTheArchiveWholeAndOnlyItsOwnTemporaries)
{
    TempFolder temp;
    // Enough to compress that a kill lands inside the archive's write.
    std::mt19937 random(1213);
    for (int file = 0; file < 24; ++file) {
        std::string text;
        for (int line = 0; line < 2000; ++line) text += "signal s" + std::to_string(random() % 100000) + " : bit;\n";
        temp.Write("alu/hdl/f" + std::to_string(file) + ".vhd", text);
    }
    const std::string archive = temp / "out/alu.zip";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(temp / "out")));
    // The sweep removes temporaries only in the project's folder.
    const ProjectBoundary project(temp.Path());
    int window = 20000;
    int killedWithATemporary = 0;
    for (int round = 1; round <= 30 || (killedWithATemporary == 0 && round <= 300); ++round) {
        const pid_t writer = KillWriterAtRandom(
            [&](unsigned) {
                Fenwold::Zipper zipper(archive, 0, 0);
                zipper.AddFolderToZip(temp / "alu", 0);
                zipper.CloseZip();
            },
            window, random);
        ASSERT_NE(writer, -1);

        std::vector<std::string> left = Names(temp / "out");
        const bool archived = std::erase(left, "alu.zip") != 0;
        if (archived) {
            EXPECT_EQ(Entries(archive).size(), 26u) << "round " << round;
        }
        ExpectTemporariesOf(left, writer, round);
        killedWithATemporary += !left.empty();
        if (killedWithATemporary == 0 && round % 10 == 0) window = std::min(window * 2, 2000000);
        EXPECT_EQ(SysRemoveStaleTemporaries(temp / "out"), static_cast<int>(left.size())) << "round " << round;
    }
    EXPECT_GT(killedWithATemporary, 0);
}

TEST(Zipper, AWriterKilledAtEachStepOfItsWriteLeavesTheOldArchiveOrTheNewOneWholeAndOnlyItsOwnTemporaries)
{
    TempFolder temp;
    for (int file = 0; file < 6; ++file)
        temp.Write("alu/hdl/f" + std::to_string(file) + ".vhd", std::string(5000 + 1000 * file, 'a' + file) + "\n");
    temp.Write("old/readme.txt", "the archive as it was\n");
    const std::string archive = temp / "out/alu.zip";
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(temp / "out")));
    const ProjectBoundary project(temp.Path());
    const auto write = [&](const std::string& folder, bool replace) {
        Fenwold::Zipper zipper(archive, 0, 0);
        return zipper.AddFolderToZip(temp / folder, 0) && zipper.CloseZip(replace);
    };
    ASSERT_TRUE(write("old", true));
    std::string old;
    ASSERT_TRUE(SysReadFile(archive, old));
    const std::map<std::string, std::string> oldEntries = Entries(archive);

    // Replacing an archive, and taking a free name: each step of the write
    // reached once, the writer killed there.
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "an archive replaced" : "a new archive");
        std::vector<SysWriterStep> steps;
        for (int n = 0; n < 10; ++n) {
            if (replace) {
                ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(archive), old));
            } else if (UtlDoesDiskObjectExist(archive)) {
                ASSERT_EQ(SysDelete(SysUserPath(archive)), 0);
            }
            const WriterAtStep writer = KillWriterAtStep([&] { return write("alu", replace); }, "/out/alu.zip", n);
            ASSERT_NE(writer.pid, -1);
            if (!writer.killed) {
                EXPECT_EQ(writer.status, 0) << "the write that no kill stopped";
                EXPECT_EQ(Entries(archive).size(), 8u);
                break;
            }
            steps.push_back(static_cast<SysWriterStep>(writer.step));
            // The archive as it was, or the new one whole: never a part of it.
            std::vector<std::string> left = Names(temp / "out");
            const bool archived = std::erase(left, "alu.zip") != 0;
            if (writer.step == static_cast<int>(SysWriterStep::Replaced)) {
                EXPECT_EQ(Entries(archive).size(), 8u) << "killed once it took its name";
            } else if (replace) {
                std::string now;
                EXPECT_TRUE(SysReadFile(archive, now) && now == old) << "killed at step " << writer.step;
            } else {
                EXPECT_FALSE(archived) << "killed at step " << writer.step;
            }
            ExpectTemporariesOf(left, writer.pid, n);
            EXPECT_EQ(SysRemoveStaleTemporaries(temp / "out"), static_cast<int>(left.size())) << "step " << n;
        }
        const SysWriterStep name = replace ? SysWriterStep::TemporaryWhole : SysWriterStep::BeforeName;
        EXPECT_EQ(steps, (std::vector<SysWriterStep>{SysWriterStep::TemporaryMade, SysWriterStep::PartWritten, name,
                                                     SysWriterStep::Replaced}));
    }
    EXPECT_EQ(oldEntries.size(), 2u);
}
