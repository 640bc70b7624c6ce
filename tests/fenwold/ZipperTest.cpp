// Zip archives of a folder: what they hold, that they never hold
// themselves, that an archive of the same name is replaced only by a
// complete one, and that a writer killed at any moment leaves no file but a
// temporary named after it.
#include "KilledWriter.h"
#include "NameSwapper.h"
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <fenwold/Zipper.h>
#include <foundation/Sys.h>
#include <foundation/SysTemporaries.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Entry name -> content ("/" for a folder); empty when the file is no archive.
// The names as the archive's reader gives them, or as the bytes stored (`raw`).
std::map<std::string, std::string> Entries(const std::string& archive, bool raw = false)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), raw ? ZIP_FL_ENC_RAW : 0);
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

// The entry names of an archive in the order it holds them, and the Unix
// mode of each (0 when the entry gives none).
std::vector<std::pair<std::string, std::uint32_t>> NamesInOrder(const std::string& archive)
{
    std::vector<std::pair<std::string, std::uint32_t>> names;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0),
                           system == ZIP_OPSYS_UNIX ? attributes >> 16 : 0);
    }
    zip_discard(zip);
    return names;
}

// The entries the archive marks as symbolic links (Unix mode in their
// outside attributes).
std::vector<std::string> Links(const std::string& archive)
{
    std::vector<std::string> links;
    for (const auto& [name, mode] : NamesInOrder(archive))
        if ((mode & 0170000) == 0120000) links.push_back(name);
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
        // A file that cannot be read fails it.
        std::filesystem::permissions(gone, std::filesystem::perms::none);
        Fenwold::Zipper zipper(archive, 0, 0);
        const bool added = zipper.AddFolderToZip(temp / "alu", 0);
        std::filesystem::permissions(gone, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // (Read anyway by a user whom no mode stops.)
        if (!added) {
            EXPECT_FALSE(zipper.CloseZip());
            EXPECT_NE(zipper.GetError().find("hdl/gone.vhd"), std::string::npos) << zipper.GetError();
        }
    }
    {
        // A file is read as the walk meets it: one gone by the time the
        // archive is written is in it, as it was.
        Fenwold::Zipper zipper(temp / "taken.zip", 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0));
        temp.Write("alu/hdl/gone.vhd", "changed after the walk");
        ASSERT_TRUE(zipper.CloseZip()) << zipper.GetError();
        EXPECT_EQ(Entries(temp / "taken.zip").at("alu/hdl/gone.vhd"), "read when the archive is written");
        SysDelete(SysUserPath(temp / "taken.zip"));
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

namespace {

// The entry names an archive of `folder` is to hold, in its order: the
// folder, the files and links it lists by name, then the folders it lists
// by name, each with what lies below it in the same way. Named pipes stay
// out.
void WalkOrder(const std::filesystem::path& folder, const std::string& name, std::vector<std::string>& names)
{
    names.push_back(name + "/");
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) listed.push_back(entry.path().filename());
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> folders;
    for (const std::string& child : listed) {
        const std::filesystem::file_status status = std::filesystem::symlink_status(folder / child);
        if (std::filesystem::is_symlink(status) || std::filesystem::is_regular_file(status))
            names.push_back(name + "/" + child);
        else if (std::filesystem::is_directory(status))
            folders.push_back(child);
    }
    for (const std::string& child : folders) WalkOrder(folder / child, name + "/" + child, names);
}

// A seeded project tree: folders a few deep, some empty, files of text, of
// bytes and of nothing, links inside and out, a named pipe; enough files
// that the archive reads them in several batches.
void GrowTree(const TempFolder& temp, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> folders = {"alu"};
    for (int i = 0; i < 12; ++i) {
        const std::string parent = folders[random() % folders.size()];
        folders.push_back(parent + "/d" + std::to_string(i) + (random() % 3 == 0 ? "\\x" : ""));
        std::filesystem::create_directories(temp / folders.back());
    }
    for (int i = 0; i < 180; ++i) {
        const std::string name = folders[random() % folders.size()] + "/f" + std::to_string(i);
        std::string content;
        switch (random() % 4) {
        case 0:
            break;
        case 1:
            for (unsigned n = random() % 64; n > 0; --n) content += "signal s" + std::to_string(random()) + " : bit;\n";
            break;
        case 2:
            for (unsigned n = random() % 5000; n > 0; --n) content += static_cast<char>(random());
            break;
        default:
            content.assign(random() % 200000, 'a' + static_cast<char>(random() % 26));
        }
        const std::string file = temp.Write(name + (random() % 2 ? ".vhd" : ".bin"), content);
        if (random() % 5 == 0)
            std::filesystem::permissions(file, std::filesystem::perms::owner_read,
                                         std::filesystem::perm_options::replace |
                                             std::filesystem::perm_options::nofollow);
    }
    for (int i = 0; i < 8; ++i) {
        const std::string at = folders[random() % folders.size()] + "/l" + std::to_string(i);
        std::filesystem::create_symlink(random() % 2 ? "../f1.vhd" : temp / "home", temp / at);
    }
    ::mkfifo((temp / (folders[random() % folders.size()] + "/pipe")).c_str(), 0644);
}

}  // namespace

// What a project folder holds comes back from its archive: every name in
// the walk's order, every file's bytes and mode, every link's text marked
// as a link; a named pipe is left out, never waited on. Seeded trees.
TEST(Zipper, AnArchiveHoldsEveryNameBytesAndModeOfTheFolderInTheOrderOfItsWalk)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempFolder temp;
        temp.Write("home/.profile", "the user's\n");
        GrowTree(temp, seed);
        const std::string archive = temp / "alu.zip";
        Fenwold::Zipper zipper(archive, 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0)) << zipper.GetError();
        ASSERT_TRUE(zipper.CloseZip()) << zipper.GetError();

        std::vector<std::string> expected;
        WalkOrder(temp / "alu", "alu", expected);
        const auto names = NamesInOrder(archive);
        std::vector<std::string> held;
        for (const auto& [name, mode] : names) held.push_back(name);
        EXPECT_EQ(held, expected);
        const std::map<std::string, std::string> entries = Entries(archive);
        int links = 0;
        for (const auto& [name, mode] : names) {
            if (name.back() == '/') continue;
            const std::string path = temp / name;
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0) << name;
            EXPECT_EQ(mode, st.st_mode) << name;
            // Read as it is named: a backslash in a name is a character of it.
            std::string content;
            if (S_ISLNK(st.st_mode)) {
                ++links;
                content = std::filesystem::read_symlink(path).string();
            } else {
                std::ifstream file(path, std::ios::binary);
                content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
            EXPECT_EQ(entries.at(name), content) << name;
        }
        EXPECT_EQ(zipper.GetLinkCount(), links);
    }
}

// The walk opens each name once, by the handle of its folder, and reads
// what it opened: a file, or a folder, turned into a link to the user's
// home while the archive is made brings nothing of the home into it.
TEST(Zipper, ANameTurnedIntoALinkWhileTheArchiveIsMadeNeverBringsInWhatTheLinkLeadsTo)
{
    TempFolder temp;
    temp.Write("home/.ssh/id_rsa", "the user's secret key\n");
    temp.Write("home/.ssh/config", "the user's secret config\n");
    temp.Write("alu/alu.prj", "project\n");
    temp.Write("alu/hdl/notes.txt", "own notes\n");
    for (int i = 0; i < 20; ++i) temp.Write("alu/hdl/f" + std::to_string(i) + ".vhd", "entity f is end;\n");
    temp.Write("alu/sim/wave.txt", "own wave\n");
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(temp / "out")));
    int archived = 0;
    {
        NameSwapper file(temp / "alu/hdl/notes.txt", temp / "home/.ssh/id_rsa");
        NameSwapper folder(temp / "alu/sim", temp / "home/.ssh");
        for (int round = 0; round < 200; ++round) {
            const std::string archive = temp / ("out/alu" + std::to_string(round) + ".zip");
            Fenwold::Zipper zipper(archive, 0, 0);
            if (!zipper.AddFolderToZip(temp / "alu", 0) || !zipper.CloseZip()) continue;
            ++archived;
            const std::vector<std::string> links = Links(archive);
            for (const auto& [name, content] : Entries(archive)) {
                EXPECT_EQ(name.find("id_rsa"), std::string::npos) << name;
                EXPECT_EQ(name.find("config"), std::string::npos) << name;
                if (!std::binary_search(links.begin(), links.end(), name)) {
                    EXPECT_EQ(content.find("secret"), std::string::npos) << name << " in round " << round;
                }
            }
        }
    }
    EXPECT_GT(archived, 0);
    EXPECT_EQ(temp.Read("home/.ssh/id_rsa"), "the user's secret key\n");
}

// The backup of a project is of the folder the open holds: its name turned
// into a link to the user's home after the open (the folder renamed away by
// another process) brings nothing of the home into the archive, whatever
// the names the archive is asked for.
TEST(Zipper, TheArchiveOfTheProjectIsOfTheFolderHeldWhateverItsNameLeadsToNow)
{
    TempFolder temp;
    temp.Write("home/.ssh/id_rsa", "the user's secret key\n");
    temp.Write("alu/alu.prj", "project\n");
    temp.Write("alu/hdl/top.vhd", "entity top is end;\n");
    const ProjectBoundary project(temp / "alu");
    ASSERT_EQ(::rename((temp / "alu").c_str(), (temp / "alu.held").c_str()), 0);
    ASSERT_EQ(::symlink((temp / "home").c_str(), (temp / "alu").c_str()), 0);
    for (const std::string& asked : {temp / "alu", temp / "alu/", temp / "alu/hdl/.."}) {
        SCOPED_TRACE(asked);
        const std::string archive = temp / "alu.zip";
        Fenwold::Zipper zipper(archive, 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(asked, 0)) << zipper.GetError();
        ASSERT_TRUE(zipper.CloseZip(true)) << zipper.GetError();
        const std::map<std::string, std::string> entries = Entries(archive);
        for (const auto& [name, content] : entries) {
            EXPECT_EQ(name.find(".ssh"), std::string::npos) << name;
            EXPECT_EQ(content.find("secret"), std::string::npos) << name;
        }
        EXPECT_EQ(entries.count("alu/alu.prj"), 1u);
        EXPECT_EQ(entries.count("alu/hdl/top.vhd"), 1u);
    }
}

// Every name a folder may list is archived as the bytes it is: control
// characters, bytes that are no UTF-8, a line break, a backslash, letters
// of other scripts. The archive is made, and holds each name's bytes and
// content as they were (a name that is no UTF-8 is marked as such).
TEST(Zipper, EveryNameAFolderListsIsArchivedAsTheBytesItIs)
{
    TempFolder temp;
    // Each escape ends where the letters of the name go on.
    const std::string control = std::string("a\x01") + "b.vhd";
    const std::string bytes = std::string("a\xff\xfe") + "b.vhd";
    const std::vector<std::string> names = {"a\x1b[31mb.vhd", control,           bytes,      "a\nb.vhd",
                                            "a\\b.vhd",       "caf\xc3\xa9.vhd", "plain.vhd"};
    std::map<std::string, std::string> expected;
    for (const std::string& name : names) {
        temp.Write("alu/hdl/" + name, "file " + name + "\n");
        expected["alu/hdl/" + name] = "file " + name + "\n";
    }
    temp.Write("alu/d\x02ir/x.vhd", "in a folder\n");
    expected["alu/d\x02ir/x.vhd"] = "in a folder\n";
    for (const char* folder : {"alu/", "alu/hdl/", "alu/d\x02ir/"}) expected[folder] = "/";
    const std::string archive = temp / "alu.zip";
    Fenwold::Zipper zipper(archive, 0, 0);
    ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0)) << zipper.GetError();
    ASSERT_TRUE(zipper.CloseZip()) << zipper.GetError();
    EXPECT_EQ(Entries(archive, true), expected);
}

// A sparse file is archived without its holes read; past a gigabyte of
// holes in all (a received project's file of a terabyte of nothing) the
// archive is refused at once, naming the file, and nothing is written.
TEST(Zipper, ASparseFileIsArchivedWithoutReadingItsHolesAndATerabyteOfNothingIsRefused)
{
    TempFolder temp;
    temp.Write("alu/alu.prj", "project\n");
    const std::string wave = temp.Write("alu/sim/wave.db", "");
    {
        const int fd = ::open(wave.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "data", 4, 8 << 20), 4);
        ASSERT_EQ(::ftruncate(fd, 16 << 20), 0);
        ::close(fd);
    }
    {
        Fenwold::Zipper zipper(temp / "alu.zip", 0, 0);
        ASSERT_TRUE(zipper.AddFolderToZip(temp / "alu", 0)) << zipper.GetError();
        ASSERT_TRUE(zipper.CloseZip()) << zipper.GetError();
        std::string expected(16 << 20, '\0');
        expected.replace(8 << 20, 4, "data");
        EXPECT_TRUE(Entries(temp / "alu.zip").at("alu/sim/wave.db") == expected);
    }
    // Two files each under a gigabyte of holes, more in all, then one of a
    // terabyte: the archive of each is refused, and the older one stays.
    for (const auto& [name, size] : {std::pair<std::string, std::uintmax_t>{"sim/b.db", std::uintmax_t{600} << 20},
                                     std::pair<std::string, std::uintmax_t>{"sim/c.db", std::uintmax_t{600} << 20},
                                     std::pair<std::string, std::uintmax_t>{"sim/huge.db", std::uintmax_t{1} << 40}}) {
        SCOPED_TRACE(name);
        std::filesystem::resize_file(temp.Write("alu/" + name, ""), size);
        if (name == "sim/b.db") continue;  // under the bound alone
        Fenwold::Zipper zipper(temp / "alu.zip", 0, 0);
        EXPECT_FALSE(zipper.AddFolderToZip(temp / "alu", 0));
        EXPECT_FALSE(zipper.CloseZip());
        EXPECT_NE(zipper.GetError().find(temp / ("alu/" + name)), std::string::npos) << zipper.GetError();
        EXPECT_NE(zipper.GetError().find("holes"), std::string::npos) << zipper.GetError();
        EXPECT_EQ(Entries(temp / "alu.zip").count("alu/sim/b.db"), 0u);
        if (name == "sim/c.db") SysDelete(SysUserPath(temp / "alu/sim/c.db"));
    }
}
