// A file opened by a walk is read through what was opened, no further
// than the size it had then, its holes given as zeros without being read;
// the walk gives each name once, in its order, never through a link.
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysFolderWalk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Walks `folder` and keeps the one file at `relative`.
std::unique_ptr<SysOpenedFile> Opened(const std::string& folder, const std::string& relative)
{
    std::unique_ptr<SysOpenedFile> kept;
    std::string error;
    SysWalkFolder(
        SysUserPath(folder),
        [&](SysWalkEntry& entry) {
            if (entry.kind == SysWalkKind::File && entry.relative == relative) kept = std::move(entry.file);
            return true;
        },
        error);
    return kept;
}

}  // namespace

// Seeded sparse files: stretches of data at random places, holes between
// them and at the end; read in pieces of random sizes from random places,
// every piece is what the file holds, and a read from the start to the end
// gives as many zeros for holes as the file says it has.
TEST(SysOpenedFile, PiecesReadAnywhereAreWhatTheFileHoldsAndItsHolesAreZeros)
{
    for (const unsigned seed : {11u, 12u, 13u, 14u, 15u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TempFolder temp;
        const std::string path = temp.Write("f/data.bin", "");
        const std::size_t size = (std::size_t{1} << 20) * (1 + random() % 8) + random() % 5000;
        std::string expected(size, '\0');
        {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            for (int stretch = 0; stretch < 6; ++stretch) {
                const std::size_t at = random() % size;
                std::string bytes(std::min<std::size_t>(1 + random() % 70000, size - at), '\0');
                for (char& c : bytes) c = static_cast<char>(1 + random() % 255);
                ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)),
                          static_cast<ssize_t>(bytes.size()));
                expected.replace(at, bytes.size(), bytes);
            }
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
            ::close(fd);
        }
        std::unique_ptr<SysOpenedFile> file = Opened(temp / "f", "data.bin");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Info().size, static_cast<std::int64_t>(size));
        for (int piece = 0; piece < 300; ++piece) {
            const std::size_t at = random() % (size + 10);
            const std::size_t wanted = 1 + random() % 200000;
            std::string got(wanted, 'x');
            std::size_t filled = 0;
            while (filled < got.size()) {
                const std::int64_t n =
                    file->ReadAt(static_cast<std::int64_t>(at + filled), got.data() + filled, got.size() - filled);
                ASSERT_GE(n, 0);
                if (n == 0) break;
                filled += static_cast<std::size_t>(n);
            }
            got.resize(filled);
            EXPECT_EQ(got, at < size ? expected.substr(at, got.size()) : std::string()) << "at " << at;
            EXPECT_EQ(filled, at < size ? std::min(wanted, size - at) : 0u);
        }
        std::unique_ptr<SysOpenedFile> whole = Opened(temp / "f", "data.bin");
        ASSERT_TRUE(whole);
        const std::int64_t holes = whole->HoleBytes(INT64_MAX);
        ASSERT_GE(holes, 0);
        std::string all(size, 'x');
        std::size_t read = 0;
        while (read < size) {
            const std::int64_t n = whole->ReadAt(static_cast<std::int64_t>(read), all.data() + read, 65536);
            ASSERT_GT(n, 0) << "at " << read;
            read += static_cast<std::size_t>(n);
        }
        EXPECT_TRUE(all == expected);
        EXPECT_EQ(whole->HoleBytesGiven(), holes);
        EXPECT_LE(holes, static_cast<std::int64_t>(std::count(expected.begin(), expected.end(), '\0')));
    }
}

// A file that grows after it was opened is read no further than the size
// it had then; one cut short ends where it now ends.
TEST(SysOpenedFile, AFileIsReadNoFurtherThanItsSizeWhenOpened)
{
    TempFolder temp;
    const std::string path = temp.Write("f/log.txt", "first line\n");
    std::unique_ptr<SysOpenedFile> file = Opened(temp / "f", "log.txt");
    ASSERT_TRUE(file);
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        const std::string more(1 << 20, 'm');
        ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
        ::close(fd);
    }
    std::string got(1 << 21, 'x');
    std::size_t filled = 0;
    for (std::int64_t n;
         (n = file->ReadAt(static_cast<std::int64_t>(filled), got.data() + filled, got.size() - filled)) > 0;)
        filled += static_cast<std::size_t>(n);
    EXPECT_EQ(got.substr(0, filled), "first line\n");

    std::unique_ptr<SysOpenedFile> cut = Opened(temp / "f", "log.txt");
    ASSERT_TRUE(cut);
    ASSERT_EQ(::truncate(path.c_str(), 5), 0);
    char buffer[64];
    EXPECT_EQ(cut->ReadAt(0, buffer, sizeof buffer), 5);
    EXPECT_EQ(cut->ReadAt(5, buffer, sizeof buffer), 0);
}

// The walk gives the folder, its files and links by name, then its folders
// by name, each with what is below it; a link to a folder is a link, never
// entered; a named pipe is passed over unopened; a visitor that answers
// false stops it, with no error.
TEST(SysWalkFolder, GivesEachNameOnceInItsOrderNeverThroughALink)
{
    TempFolder temp;
    temp.Write("top/b.txt", "b");
    temp.Write("top/a/z.txt", "z");
    temp.Write("top/c/y.txt", "y");
    temp.Write("home/secret.txt", "secret");
    std::filesystem::create_directory_symlink(temp / "home", temp / "top/a/home");
    ASSERT_EQ(::mkfifo((temp / "top/pipe").c_str(), 0644), 0);
    std::vector<std::string> met;
    std::string error;
    ASSERT_TRUE(SysWalkFolder(
        SysUserPath(temp / "top"),
        [&](SysWalkEntry& entry) {
            const char* kind = entry.kind == SysWalkKind::Folder ? "folder "
                               : entry.kind == SysWalkKind::Link ? "link "
                                                                 : "file ";
            met.push_back(kind + entry.relative + (entry.kind == SysWalkKind::Link ? " -> " + entry.link : ""));
            return true;
        },
        error))
        << error;
    EXPECT_EQ(met, (std::vector<std::string>{"folder ", "file b.txt", "folder a", "link a/home -> " + temp / "home",
                                             "file a/z.txt", "folder c", "file c/y.txt"}));
    int visited = 0;
    EXPECT_FALSE(SysWalkFolder(
        SysUserPath(temp / "top"), [&](SysWalkEntry&) { return ++visited < 3; }, error));
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(SysWalkFolder(
        SysUserPath(temp / "none"), [&](SysWalkEntry&) { return true; }, error));
    EXPECT_NE(error.find(temp / "none"), std::string::npos) << error;
}
