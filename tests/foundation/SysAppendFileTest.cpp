// A file appended to by several writers at once (the -journal file): each
// record lands whole, in one write, and a record the system cut short is
// said and taken back, never finished by a second write after what others
// appended.
#include "FileSizeLimit.h"
#include "TempFolder.h"

#include <foundation/SysAppendFile.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Record `n` of writer `writer`: its length and a letter of its own, so
// that a record torn apart or mixed with another's shows.
std::string Record(int writer, int n, std::size_t length)
{
    const char letter = static_cast<char>('a' + writer);
    return std::to_string(writer) + " " + std::to_string(n) + " " + std::to_string(length) + " " +
           std::string(length, letter) + "\n";
}

bool IsWholeRecord(const std::string& line, int& writer, int& n)
{
    std::size_t length = 0;
    char blank = 0;
    int read = 0;
    if (std::sscanf(line.c_str(), "%d %d %zu%c%n", &writer, &n, &length, &blank, &read) != 4 || blank != ' ')
        return false;
    const char letter = static_cast<char>('a' + writer);
    return line.size() == static_cast<std::size_t>(read) + length &&
           line.find_first_not_of(letter, static_cast<std::size_t>(read)) == std::string::npos;
}

std::atomic<int> g_tooLarge{0};

void CountTooLarge(int) { g_tooLarge.fetch_add(1); }

}  // namespace

TEST(SysAppendFile, RecordsOfWritersAppendingAtOnceLandWholeAndEachOnce)
{
    TempFolder temp;
    const std::string journal = temp / "journal.tcl";
    constexpr int kWriters = 4;
    constexpr int kRecords = 300;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SysAppendFile file;
            if (!file.Open(journal)) ::_exit(1);
            std::mt19937 random(1860 + writer);
            for (int n = 0; n < kRecords; ++n)
                if (!file.Append(Record(writer, n, random() % 20000))) ::_exit(1);
            ::_exit(0);
        }
        writers.push_back(child);
    }
    for (const pid_t child : writers) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = temp.Read("journal.tcl");
    std::vector<std::vector<int>> seen(kWriters);
    std::size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the last record ends with its line";
        int writer = -1;
        int n = -1;
        const std::string line = text.substr(start, end - start);
        ASSERT_TRUE(IsWholeRecord(line, writer, n) && writer >= 0 && writer < kWriters)
            << "line " << lines << " is no whole record: " << line.substr(0, 60);
        seen[static_cast<std::size_t>(writer)].push_back(n);
        start = end + 1;
        ++lines;
    }
    // Each writer's records once, in its order.
    for (int writer = 0; writer < kWriters; ++writer) {
        std::vector<int> expected(kRecords);
        for (int n = 0; n < kRecords; ++n) expected[static_cast<std::size_t>(n)] = n;
        EXPECT_EQ(seen[static_cast<std::size_t>(writer)], expected) << "writer " << writer;
    }
}

TEST(SysAppendFile, ARecordTheSystemCutsShortIsSaidAndNotGoneOnWith)
{
    TempFolder temp;
    const std::string journal = temp / "journal.tcl";
    SysAppendFile file;
    ASSERT_TRUE(file.Open(journal));
    ASSERT_TRUE(file.Append(std::string(900, 'a') + "\n"));
    std::string error;
    {
        // The disk takes 100 more bytes: the next record of 200 is cut
        // there. A second write would find the disk full (the signal of a
        // file grown too large, counted here, tells of that write).
        const FileSizeLimit limit(1001);
        const auto previous = std::signal(SIGXFSZ, CountTooLarge);
        g_tooLarge = 0;
        EXPECT_FALSE(file.Append(std::string(199, 'b') + "\n", &error));
        EXPECT_EQ(error, "only 100 of its 200 bytes could be written, and they were taken back");
        EXPECT_EQ(g_tooLarge.load(), 0) << "the rest of the record was written after its first part";
        // The file ends with a whole record: a replay runs no half command.
        EXPECT_EQ(temp.Read("journal.tcl"), std::string(900, 'a') + "\n");
        EXPECT_TRUE(file.Append(std::string(99, 'c') + "\n", &error)) << error << ": a record that fits goes in";
        EXPECT_FALSE(file.Append("d\n", &error));
        EXPECT_EQ(error, "File too large");
        std::signal(SIGXFSZ, previous);
    }
    file.Close();
    EXPECT_EQ(temp.Read("journal.tcl"), std::string(900, 'a') + "\n" + std::string(99, 'c') + "\n");
}
