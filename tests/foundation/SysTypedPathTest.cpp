// How a path the user typed is read: as every command has read it ("\"
// separates, dots resolved by the text), but only where the kernel reaches
// the same file from the same words; otherwise refused, never read as one
// of the two.
#include "RandomDraws.h"
#include "TempFolder.h"

#include <foundation/AcmdManager.h>
#include <foundation/Sys.h>
#include <foundation/SysTypedPath.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<struct stat> Reached(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string WithSlashes(std::string text)
{
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::string WithBackslashes(std::string text)
{
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

// A working folder as users have them, with what makes a typed path read
// two ways: folders whose names hold "\" beside the folders those names
// would name with "\" read as a separator, and links after which ".."
// steps back elsewhere than the text says (and some where it does not).
class TypedPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        char* real = ::realpath(m_temp.Path().c_str(), nullptr);
        ASSERT_NE(real, nullptr);
        m_work = std::string(real) + "/w";
        std::free(real);
        m_temp.Write("w/src/top.v", "module top; endmodule\n");
        m_temp.Write("w/src/deep/x/y.v", "module y; endmodule\n");
        m_temp.Write("w/neighbour/alu.prj", "the neighbour's\n");
        m_temp.Write("w/alu\\..\\neighbour/alu.prj", "the received one\n");
        m_temp.Write("w/a/b/c.v", "module c; endmodule\n");
        m_temp.Write("w/a\\b/c.v", "module c_literal; endmodule\n");
        m_temp.Write("w/top.v", "module top_above; endmodule\n");
        Link("src/deep/x", "up");          // ".." after it is src/deep, not w
        Link("src", "side");               // ".." after it is w either way
        Link("nowhere", "dangling");       // leads nowhere
        Link("../neighbour", "src/back");  // ".." after it is w, not src
        Link(m_work + "/neighbour", "abs");
    }

    void Link(const std::string& target, const std::string& name)
    {
        ASSERT_EQ(::symlink(target.c_str(), (m_work + "/" + name).c_str()), 0) << name;
    }

    TempFolder m_temp;
    std::string m_work;
};

TEST_F(TypedPaths, ScriptsWrittenOnWindowsAndOrdinaryDotsReadAsTheyAlwaysDid)
{
    const std::string folder = m_work + "/neighbour";
    for (const std::string& text : std::vector<std::string>{"..\\src\\top.v", "../src/./top.v", "..\\src\\deep\\..\\top.v", "alu.prj",
                                   "..\\side\\..\\top.v", "../abs/../neighbour/alu.prj", "..\\missing\\..\\top.v",
                                   WithBackslashes(m_work) + "\\src\\top.v"}) {
        const SysTypedPath read = SysReadTypedPath(text, folder);
        EXPECT_EQ(read.doubt, "") << text;
        EXPECT_EQ(read.path, AcmdGetFullPath(text, folder)) << text;
    }
    // A file to make needs no file there yet.
    EXPECT_EQ(SysReadTypedPath("..\\new\\copy", folder).path, m_work + "/new/copy");
    // A long path written on Windows is, to the kernel, one name longer than
    // any folder holds: nothing there, read as always.
    std::string deep = "..";
    while (deep.size() < 400) deep += "\\src\\deep\\..\\..";
    deep += "\\src\\top.v";
    EXPECT_EQ(SysReadTypedPath(deep, folder).path, m_work + "/src/top.v");
}

TEST_F(TypedPaths, ANameOnDiskThatHoldsABackslashIsNeverReadAsAnotherFolder)
{
    const SysTypedPath received = SysReadTypedPath("alu\\..\\neighbour/alu.prj", m_work);
    EXPECT_EQ(received.path, "");
    EXPECT_NE(received.doubt.find("'" + m_work + "/alu\\..\\neighbour' is a name on disk"), std::string::npos)
        << received.doubt;
    EXPECT_NE(received.doubt.find("'" + m_work + "/neighbour'"), std::string::npos) << received.doubt;
    // Typed whole, or below it, or from a folder whose own name holds it.
    EXPECT_NE(SysReadTypedPath(m_work + "/alu\\..\\neighbour/alu.prj", "/").doubt, "");
    EXPECT_NE(SysReadTypedPath("a\\b/c.v", m_work).doubt, "");
    EXPECT_NE(SysReadTypedPath("alu.prj", m_work + "/alu\\..\\neighbour").doubt, "");
    EXPECT_NE(SysReadTypedPath("alu\\..\\neighbour/new/file", m_work).doubt, "");
}

TEST_F(TypedPaths, DotDotAfterALinkIsReadOnlyWhereTheKernelStepsBackToTheSameFolder)
{
    const SysTypedPath up = SysReadTypedPath("up/../top.v", m_work);
    EXPECT_EQ(up.path, "");
    EXPECT_NE(up.doubt.find("'" + m_work + "/up' is a link (to 'src/deep/x')"), std::string::npos) << up.doubt;
    EXPECT_NE(SysReadTypedPath("src\\back\\..\\top.v", m_work).doubt, "");
    EXPECT_NE(SysReadTypedPath("dangling/../top.v", m_work).doubt, "");
    EXPECT_EQ(SysReadTypedPath("side/../top.v", m_work).path, m_work + "/top.v");
    EXPECT_EQ(SysReadTypedPath("abs/../top.v", m_work).path, m_work + "/top.v");
}

// Random texts over the names of the tree, with "/" or "\" between them, "."
// and "..", typed from one of its folders or whole: a text read is the
// reading every command made, and it names the file the kernel reaches from
// the words in the sense they were typed ("\" a separator) and the file it
// reaches from the words as they stand, whenever either reaches one.
TEST_F(TypedPaths, AReadingNamesWhatTheKernelReachesFromTheSameWordsOrIsRefused)
{
    const std::vector<std::string> names = {"src",   "deep", "x",    "y.v",      "neighbour", "alu.prj",  "top.v",
                                            "a",     "b",    "c.v",  "a\\b",     "up",        "side",     "dangling",
                                            "back",  "abs",  "none", "alu\\..\\neighbour", ".", "..", "..", ".."};
    const std::vector<std::string> folders = {m_work, m_work + "/src", m_work + "/src/deep", m_work + "/neighbour"};
    int read = 0;
    int refused = 0;
    int readWithDots = 0;
    int reached = 0;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        Draws draws(seed);
        std::string text;
        const std::size_t count = 1 + draws.Pick(6);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) text += draws.Chance(50) ? "/" : "\\";
            text += names[draws.Pick(names.size())];
        }
        const bool whole = draws.Chance(20);
        const std::string folder = whole ? std::string("/") : folders[draws.Pick(folders.size())];
        if (whole) text = m_work + (draws.Chance(50) ? "/" : "\\") + text;
        const std::string seen = "seed " + std::to_string(seed) + ": '" + text + "' from " + folder;

        const SysTypedPath reading = SysReadTypedPath(text, folder);
        const bool plain = text.find('\\') == std::string::npos && ("/" + text + "/").find("/../") == std::string::npos;
        if (!reading.doubt.empty()) {
            ++refused;
            EXPECT_FALSE(plain) << seen;
            EXPECT_EQ(reading.path, "") << seen;
            continue;
        }
        ++read;
        if (!plain) ++readWithDots;
        ASSERT_EQ(reading.path, AcmdGetFullPath(text, folder)) << seen;
        const std::string base = text.front() == '/' ? std::string() : folder + "/";
        const auto meant = Reached(base + WithSlashes(text));
        const auto literal = Reached(base + text);
        const auto got = Reached(reading.path);
        if (meant || literal) ++reached;
        if (meant) {
            ASSERT_TRUE(got) << seen << " reaches nothing, the kernel reaches a file";
            EXPECT_TRUE(SameFile(*meant, *got)) << seen;
        }
        if (literal) {
            ASSERT_TRUE(got) << seen << " reaches nothing, the words as they stand reach a file";
            EXPECT_TRUE(SameFile(*literal, *got)) << seen;
        }
    }
    // Not vacuous: each way taken often.
    EXPECT_GT(refused, 50) << read << " " << readWithDots << " " << reached;
    EXPECT_GT(readWithDots, 200);
    EXPECT_GT(reached, 200);
}

// The journal named on the command line is a typed path too: one that
// names two places is not opened, and nothing is made at either (with a
// folder "alu" beside, the kernel reaches both).
TEST_F(TypedPaths, AJournalThatNamesTwoPlacesIsNotOpened)
{
    m_temp.Write("w/alu/notes.txt", "the user's\n");
    AcmdManager& manager = AcmdManager::GetInstance();
    EXPECT_FALSE(manager.SetJournalFile(m_work + "/alu\\..\\neighbour/journal.tcl"));
    EXPECT_FALSE(Reached(m_work + "/alu\\..\\neighbour/journal.tcl"));
    EXPECT_FALSE(Reached(m_work + "/neighbour/journal.tcl"));
    EXPECT_TRUE(manager.SetJournalFile(m_work + "\\neighbour\\journal.tcl"));
    EXPECT_TRUE(manager.SetJournalFile(std::string()));
    EXPECT_TRUE(Reached(m_work + "/neighbour/journal.tcl"));
}

}  // namespace
