// The user's settings file is the user's: a save changes the lines of the
// settings the session set, in place, adds new ones at the end, and keeps
// every other line as it stands.
#include "foundation/Def.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

class DefUserFileTest : public ::testing::Test {
protected:
    void SetUp() override { DefReset(); }
    void TearDown() override { DefReset(); }

    // Loads the file, as the shell does at its start.
    std::string Load(const std::string& text)
    {
        const std::string file = m_folder.Write("options", text);
        std::string error;
        EXPECT_TRUE(DefLoadUserSettings(file, &error)) << error;
        return file;
    }
    std::string Flush()
    {
        std::string error;
        EXPECT_EQ(DefFlush(&error), 0) << error;
        return m_folder.Read("options");
    }
    // The settings a fresh load of the file gives.
    std::map<std::string, std::string> Reloaded(const std::vector<std::string>& names)
    {
        DefReset();
        std::string error;
        EXPECT_TRUE(DefLoadUserSettings(m_folder / "options", &error)) << error;
        std::map<std::string, std::string> values;
        for (const std::string& name : names) {
            if (std::optional<std::string> value = DefGetFL(name.c_str())) values[name] = *value;
        }
        return values;
    }

    TempFolder m_folder;
};

const char* const kUsersFile = "# My quorlane settings.\r\n"
                               "\r\n"
                               "# The watcher: every half second.\r\n"
                               "IDE_TIMER_INTERVAL=500\r\n"
                               "  # indented comment\r\n"
                               "FAM   =   ZX7\r\n"
                               "UNKNOWN_TO_QUORLANE = keep me\r\n"
                               "DIE = zx7_50\r\n"
                               "\r\n"
                               "# last line, no line end";

TEST_F(DefUserFileTest, ASaveChangesTheLinesOfWhatItSetsAndKeepsEveryOtherByte)
{
    Load(kUsersFile);
    // What a new project's device and set_brennic_lib_options set.
    ASSERT_EQ(DefSetFL("FAM", "ZX3"), 0);
    ASSERT_EQ(DefSetFL("DIE", ""), 0);
    ASSERT_EQ(DefSetFL("IDE_TIMER_INTERVAL", "500"), 0);  // the value it has: the line stays
    ASSERT_EQ(DefSetFL("IDE_MODELSIM_USER_VHDL_LIB_LOC_ZX3", " /opt/lib "), 0);
    ASSERT_EQ(DefSetFL("PACKAGE", ""), 0);
    EXPECT_EQ(Flush(), "# My quorlane settings.\r\n"
                       "\r\n"
                       "# The watcher: every half second.\r\n"
                       "IDE_TIMER_INTERVAL=500\r\n"
                       "  # indented comment\r\n"
                       "FAM   =   ZX3\r\n"
                       "UNKNOWN_TO_QUORLANE = keep me\r\n"
                       "DIE = \r\n"
                       "\r\n"
                       "# last line, no line end\r\n"
                       "IDE_MODELSIM_USER_VHDL_LIB_LOC_ZX3 = \" /opt/lib \"\r\n"
                       "PACKAGE = \r\n");
    EXPECT_EQ(Flush(), m_folder.Read("options")) << "nothing set since: the same bytes";

    // An unset setting's lines go; the rest stays.
    ASSERT_EQ(DefUnset("UNKNOWN_TO_QUORLANE"), 0);
    const std::string afterUnset = Flush();
    EXPECT_EQ(afterUnset.find("UNKNOWN_TO_QUORLANE"), std::string::npos);
    EXPECT_EQ(afterUnset.find("# My quorlane settings.\r\n\r\n# The watcher"), 0u);
}

TEST_F(DefUserFileTest, WhatAnotherProgramWroteSinceTheLoadStays)
{
    Load("A = 1\nB = 1\n");
    ASSERT_EQ(DefSetFL("A", "2"), 0);
    // The user edits the file while the shell runs.
    m_folder.Write("options", "# added by hand\nA = 1\nB = 9\nC = 3\n");
    EXPECT_EQ(Flush(), "# added by hand\nA = 2\nB = 9\nC = 3\n");
    // A later save does not put back what this session set once already.
    m_folder.Write("options", "A = 5\n");
    ASSERT_EQ(DefSetFL("D", "4"), 0);
    EXPECT_EQ(Flush(), "A = 5\nD = 4\n");

    // A new file starts with a line that says who made it.
    DefReset();
    std::string error;
    ASSERT_TRUE(DefLoadUserSettings(m_folder / "new/options", &error)) << error;
    EXPECT_EQ(DefFlush(&error), 0) << error;
    EXPECT_TRUE(m_folder.List("new").empty()) << "nothing to save: no file made";
    ASSERT_EQ(DefSetFL("E", "5"), 0);
    EXPECT_EQ(DefFlush(&error), 0) << error;
    EXPECT_EQ(m_folder.Read("new/options"), "# Quorlane user settings, written by Quorlane.\nE = 5\n");
}

// Random files and random sessions: the file's other lines come through
// byte for byte and in order, each line of a set variable stays where it
// was with its own spacing, new ones follow in the order they were set,
// and a fresh load reads what the session left.
TEST_F(DefUserFileTest, RandomSessionsKeepTheUsersLines)
{
    std::mt19937 random(20240611);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> names{"A", "B", "C", "D", "E", "F", "G", "H"};
    const std::vector<std::string> values{"1", "", "two words", " padded ", "\"quoted\"", "# hash", "x=y"};
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string end = pick(2) ? "\n" : "\r\n";
        const std::vector<std::string> spacings{" = ", "=", "  =\t", "\t= "};
        std::vector<std::string> lines;                  // without line ends
        std::vector<std::optional<std::string>> owners;  // the variable of each line
        std::map<std::string, std::string> expected;
        for (int count = pick(12); count > 0; --count) {
            if (pick(3) == 0) {
                lines.push_back(pick(2) ? "# note " + std::to_string(count) : std::string(pick(3), ' '));
                owners.emplace_back();
                continue;
            }
            const std::string& name = names[static_cast<std::size_t>(pick(5))];  // A to E may be in the file
            std::string value = std::to_string(pick(100));
            lines.push_back(std::string(pick(2), ' ') + name + spacings[static_cast<std::size_t>(pick(4))] + value);
            owners.emplace_back(name);
            expected[name] = value;
        }
        std::string text;
        for (const std::string& line : lines) text += line + end;
        Load(text);

        std::vector<std::string> setOrder;
        std::map<std::string, std::optional<std::string>> changes;
        for (int count = pick(6); count > 0; --count) {
            const std::string& name = names[static_cast<std::size_t>(pick(8))];
            if (pick(4) == 0) {
                ASSERT_EQ(DefUnset(name.c_str()), 0);
                changes[name] = std::nullopt;
                expected.erase(name);
            } else {
                const std::string& value = values[static_cast<std::size_t>(pick(7))];
                ASSERT_EQ(DefSetFL(name.c_str(), value.c_str()), 0);
                changes[name] = value;
                expected[name] = value;
            }
            std::erase(setOrder, name);
            setOrder.push_back(name);
        }
        const std::string saved = Flush();
        // A file without lines has no line end of its own to follow.
        const std::string lineEnd = lines.empty() ? "\n" : end;

        std::vector<std::string> savedLines;
        for (std::size_t start = 0; start < saved.size();) {
            const std::size_t stop = saved.find(lineEnd, start);
            ASSERT_NE(stop, std::string::npos) << "every line ends as the file's lines end";
            savedLines.push_back(saved.substr(start, stop - start));
            start = stop + lineEnd.size();
        }
        std::size_t at = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto change = owners[i] ? changes.find(*owners[i]) : changes.end();
            if (change == changes.end()) {
                ASSERT_LT(at, savedLines.size());
                EXPECT_EQ(savedLines[at++], lines[i]);
            } else if (change->second) {
                ASSERT_LT(at, savedLines.size());
                const std::size_t equal = lines[i].find('=');
                EXPECT_EQ(savedLines[at++].substr(0, equal + 1), lines[i].substr(0, equal + 1));
            }
        }
        for (const std::string& name : setOrder) {
            const bool inFile = std::find(owners.begin(), owners.end(), std::optional(name)) != owners.end();
            if (inFile || !changes[name]) continue;
            ASSERT_LT(at, savedLines.size());
            EXPECT_EQ(savedLines[at++].rfind(name + " = ", 0), 0u) << savedLines[at - 1];
        }
        EXPECT_EQ(at, savedLines.size());
        EXPECT_EQ(Reloaded(names), expected);
        DefReset();
    }
}

}  // namespace
