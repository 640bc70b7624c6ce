// A NUL in a source is no text (a damaged copy, an editor that wrote another
// encoding): the scanners read it as a blank wherever it stands, so it hides
// no unit beside it and ends no scan, and each scan of such a file names it
// once, with the line of its first NUL.
#include "MessageRecorder.h"
#include "ScanDesignSupport.h"
#include "src/icmd/scan/zorpaScanText.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kVhdl = "library ieee; use ieee.std_logic_1164.all;\nuse work.pkg.all;\n"
                          "package pkg is\n  component b is port (x : in bit); end component;\nend package;\n"
                          "entity a is port (x : in bit; y : out bit_vector(7 downto 0)); end;\n"
                          "architecture r of a is -- a comment\nbegin\n  u : entity work.b port map (x);\n"
                          "  v : c port map (x => \"01\" & x\"F-\");\n  p : process begin wait; end process;\nend;\n"
                          "entity b is end;\nentity \\ext id\\ is end;\nentity d is end;\n"
                          "architecture r of d is begin w : a port map (x, open); end;\n";

const std::string kVerilog = "`include \"defs.vh\"\nmodule a(input x); // a comment\n  b u(.x(x));\n"
                             "  assign y = \"s\";\nendmodule\n`ifdef Q\nmodule b; c v (); endmodule\n`endif\n"
                             "module c; /* a block */ endmodule\n`define W \\\n 8\nmodule d; a w (.x(1)); endmodule\n";

class NulByte : public ScanDesignFixture {
protected:
    // What a scan of the text into an empty design gives: the hierarchy, the
    // units found, the structural flag, the included files and the use
    // clauses; a NUL kept in a name (within a literal or an extended
    // identifier) shows as a blank.
    static std::string DesignOf(zorpaModuleTypes kind, const std::string& text)
    {
        Clear();
        Design().SetDefaultVHDL(kind == zorpaMODULE_VHDL);
        const TextScanner scanner(kind);
        ZorpaParser<ImodelModule*>& parser = *scanner;
        EXPECT_TRUE(parser.parseText("nul.txt", "work", nullptr, true, text));
        std::string out = Tree() + "structural " + std::to_string(parser.IsStructural()) + "\nfound";
        for (auto [it, end] = parser.GetModuleRange(); it != end; ++it) out += " " + (*it)->GetName();
        out += "\nincludes";
        for (const std::string& name : parser.GetIncludeNames()) out += " " + name;
        out += "\nuses";
        for (const std::string& clause : parser.GetUseClauses()) out += " " + clause;
        for (char& c : out)
            if (c == '\0') c = ' ';
        return out;
    }
};

}  // namespace

TEST_F(NulByte, ANulAnywhereReadsAsTheBlankThere)
{
    MessageRecorder messages;
    for (const auto& [kind, text] : {std::pair{zorpaMODULE_VHDL, kVhdl}, std::pair{zorpaMODULE_VERILOG, kVerilog}}) {
        const std::string whole = DesignOf(kind, text);
        std::size_t unchanged = 0;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(at));
            // Put in before the byte at `at`, and in its place.
            std::string withNul = text;
            std::string withBlank = text;
            withNul.insert(at, 1, '\0');
            withBlank.insert(at, 1, ' ');
            const std::string design = DesignOf(kind, withNul);
            ASSERT_EQ(design, DesignOf(kind, withBlank));
            unchanged += design == whole ? 1 : 0;
            if (at == text.size()) continue;
            withNul = text;
            withBlank = text;
            withNul[at] = '\0';
            withBlank[at] = ' ';
            ASSERT_EQ(DesignOf(kind, withNul), DesignOf(kind, withBlank));
        }
        // Between the words, where a blank changes nothing, a NUL changes
        // nothing either: most places are such.
        EXPECT_GT(unchanged, text.size() / 2);
    }
}

TEST_F(NulByte, AFileWithNulsIsNamedOnceWithTheLineOfItsFirst)
{
    // The text and the line of its first NUL (0: none), as the editor counts
    // lines whatever their ends.
    const std::vector<std::pair<std::string, int>> cases = {
        {"module a; endmodule\n", 0},
        {"", 0},
        {"\0module a; endmodule\n"s, 1},
        {"module a;\n\nendmodule\0\0\n\0"s, 3},
        {"// a comment\n/* \0 */ module a; endmodule"s, 2},
        {"a\r\nb\r\n\0c\r\n\0"s, 3},
        {"a\rb\r\0"s, 3},
        {"\xEF\xBB\xBF"s + "a\n\0"s, 2},
        // Found past the first windows of the search, either first.
        // Appended: gcc 12 sees a false overflow in a sum of long strings.
        {std::string(200, 'a').append("\r").append(100, '\n').append(1, '\0'), 101},
        {std::string(130, 'b').append(1, '\0').append("\r\n\0", 3), 1},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        const std::string path = m_folder.Write("nul.v", text);
        const auto expected = [&, line = line] {
            return line == 0
                       ? std::vector<std::string>{}
                       : std::vector<std::string>{"'" + path + "' holds a NUL byte on line " + std::to_string(line) +
                                                  "; it is no text and was read as a blank."};
        };
        // Read from the disk, handed over, and kept by the caller.
        for (int way = 0; way < 3; ++way) {
            MessageRecorder messages;
            const TextScanner scanner(zorpaMODULE_VERILOG);
            ZorpaParser<ImodelModule*>& parser = *scanner;
            bool parsed = false;
            if (way == 0)
                parsed = parser.parse(path, "work", nullptr, false);
            else if (way == 1)
                parsed = parser.parseText(path, "work", nullptr, false, std::string(text));
            else
                parsed = parser.parseText(path, "work", nullptr, false, text);
            EXPECT_TRUE(parsed);
            std::vector<std::string> texts;
            for (const MdbMessage& message : messages.WithId("SOURCE_HOLDS_NUL")) texts.push_back(message.text);
            EXPECT_EQ(texts, expected()) << "way " << way;
            EXPECT_EQ(messages.Messages().size(), texts.size()) << "way " << way;
            Clear();
        }
    }
}

TEST(NulSearch, TheFirstCarriageReturnOrNulIsFoundAsAByteAtATimeFindsIt)
{
    // Random texts of every length around the search's steps, from every
    // alignment, with the two bytes looked for, the bytes that differ from
    // them in one bit, and bytes from 128 up.
    std::mt19937 random(1313);
    const std::string bytes = "\r\0\x0C\x0F\x8D\x80\xFF\x01 a"s;
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(random() % 300), 'x');
        const unsigned density = 1 + random() % 200;
        for (char& c : text)
            if (random() % density == 0) c = bytes[random() % bytes.size()];
        const char* const end = text.data() + text.size();
        for (std::size_t from = 0; from <= std::min<std::size_t>(text.size(), 17); ++from) {
            const char* plain = text.data() + from;
            while (plain < end && *plain != '\r' && *plain != '\0') ++plain;
            ASSERT_EQ(zorpaScan::FindCarriageReturnOrNul(text.data() + from, end), plain == end ? nullptr : plain)
                << "round " << round << " from " << from;
        }
    }
}
