// The VerilogParser scanner steps over most bytes unread and reads each
// statement's first word once for all its questions. Here random designs,
// with comments, strings, attributes, macros, `ifdef nesting and malformed
// text placed at random, are scanned both by it and by the plain way: every
// token read one at a time through readToken, every statement asked every
// question, every group read token by token. The units, their links both
// ways, the per-file results and the messages must be the same.
#include "DebugCapture.h"
#include "PlainWalk.h"
#include "ScanDesignSupport.h"

#include <memory>
#include <random>

namespace {

using VerilogParser = zorpaVerilogParser<ImodelModule*>;

// The VerilogParser scanner with every statement operation done the plain way.
class PlainVerilog : public VerilogParser {
public:
    explicit PlainVerilog(ImodelModule* prototype) : VerilogParser(prototype, nullptr) {}

    // Statement ends come from the shared PlainVerilogEnd helper in place of the scanner's own
    // search, so a wrong end in either parser shows up as a difference in units.
    const char* findStatementEnd(const char* pos, const char* end) override { return PlainVerilogEnd(*this, pos, end); }

    // Answering true for every range means no statement is passed over before the questions below
    // are asked of it.
    bool mayConcernUnits(const char*, const char*) override { return true; }

    // Consumes, in any order, what may come before a statement's first real word: blank space and
    // comments, a "begin" with an optional ": label", an "if (...)" condition, attributes and
    // whole directive lines. pos is left on the first token that is none of these, and the answer
    // is true in every case.
    bool preprocessorLine(const char*& pos, const char* end) override
    {
        for (;;) {
            SkipBlanksAndComments(*this, pos, end);
            if (pos >= end) break;
            const char* next = pos;
            std::string_view token = Any(next, end);
            if (token == "begin") {
                pos = next;
                if (NextIs(next, end, ':')) {
                    ++next;
                    Name(next, end);
                    pos = next;
                }
                continue;
            }
            // Reaching an if condition clears the structural flag, and the group is stepped over
            // with PlainGroupEnd so the loop goes on after it.
            if (token == "if" && NextIs(next, end, '(')) {
                pos = PlainGroupEnd(*this, next, end);
                this->setStructural(false);
                continue;
            }
            // An attribute such as "(* keep *)" is stepped over whole; AttributeEnd gives null for
            // "(*)" and for an attribute left open, which then ends the loop unless it is a
            // directive.
            if (const char* attributeEnd = AttributeEnd(pos, end)) {
                pos = attributeEnd;
                continue;
            }
            // Any moved next past the token, so next is reset to pos and the token read again with
            // the readToken flags used here for directive words; a token that is no line directive
            // ends the loop with pos still before it.
            next = pos;
            token = readToken(next, end, true, false, true);
            if (!zorpaScan::IsOneOfExactly(token, zorpaVerilogLineDirectives)) break;
            // DirectiveEnd also steps over backslash-continued lines, so a `define that spans
            // lines is consumed whole.
            pos = DirectiveEnd(next, end);
        }
        return true;
    }

    // The statement must end in ";" and start with a module word, and the name after that word is
    // returned, so "module top;" gives "top"; any other statement gives an empty view.
    std::string_view declaredUnitName(const char* start, const char* end) override
    {
        const char* pos = start;
        if (!zorpaScan::EndsWith(start, end, ';') ||
            !zorpaScan::IsOneOfExactly(Name(pos, end), zorpaVerilogModuleWords))
            return {};
        return Name(pos, end);
    }

    // Accepts only the full instantiation shape: a type name that is no keyword, an optional
    // "#(...)" group, then one or more instances, each a name with an optional "[...]" range and a
    // port group, separated by commas, with the ";" as the last byte. "mid #(.W(2)) u1 (.a(a)), u2
    // (b);" gives "mid", and any step that fails gives an empty view.
    std::string_view instantiatedUnitName(const char* start, const char* end) override
    {
        const char* pos = start;
        if (!zorpaScan::EndsWith(start, end, ';')) return {};
        const std::string_view name = Name(pos, end);
        if (name.empty() || zorpaScan::IsOneOfExactly(name, zorpaVerilogKeywords)) return {};
        if (NextIs(pos, end, '#')) {
            ++pos;
            if (!NextIs(pos, end, '(')) return {};
            pos = PlainGroupEnd(*this, pos, end);
        }
        // Each pass reads one instance; a comma after its port group asks for another, so "u1
        // (...), u2 (...)" takes two passes and a trailing comma fails on the empty name.
        for (bool more = true; more;) {
            if (Name(pos, end).empty()) return {};
            if (NextIs(pos, end, '[')) {
                while (pos < end && *pos != ']') ++pos;
                // A range that is never closed means the statement is no instantiation.
                if (pos == end) return {};
                ++pos;
            }
            if (!NextIs(pos, end, '(')) return {};
            pos = PlainGroupEnd(*this, pos, end);
            more = NextIs(pos, end, ',');
            if (more) ++pos;
        }
        // Any text after the last port group other than the final ";" rejects the whole statement.
        return AtClosingSemicolon(pos, end) ? name : std::string_view();
    }

    // Takes a continuous assignment, then an `include, and hands any other statement to UnitEnd;
    // true means the statement was taken as one of the first two.
    bool otherStatement(const char* start, const char* end) override
    {
        // A continuous assignment.
        const char* pos = start;
        // "assign", a non-empty name and "=" must follow one another. The token after "=" then
        // decides the flag: "assign b = a;" has ";" right after "a" and stays structural, while
        // "assign c = a & b;" has "&" there and clears it.
        if (zorpaScan::EndsWith(start, end, ';') && Name(pos, end) == "assign" && !Name(pos, end).empty() &&
            NextIs(pos, end, '=')) {
            ++pos;
            if (!Any(pos, end).empty()) {
                if (!AtClosingSemicolon(pos, end)) this->setStructural(false);
                return true;
            }
        }
        // An include.
        pos = start;
        const std::string_view first = Any(pos, end);
        // A statement that is neither such an assignment nor starts with `include goes to UnitEnd,
        // whose answer is returned.
        if (first != "`include") return UnitEnd(start, end);
        // Spaces, tabs, NUL bytes and comments between `include and its name are skipped in any
        // mix; the loop stops at the first byte that is none of these.
        for (;;) {
            while (pos < end && (*pos == ' ' || *pos == '\t' || *pos == '\0')) ++pos;
            if (!skipComment(pos, end)) break;
        }
        // An `include with no quoted or angled name still counts as taken, with nothing recorded.
        if (pos >= end || (*pos != '"' && *pos != '<')) return true;
        const char close = *pos == '"' ? '"' : '>';
        const char* nameEnd = pos + 1;
        while (nameEnd < end && *nameEnd != close && *nameEnd != '\n' && *nameEnd != '\r') ++nameEnd;
        // The name must close on its own line and hold at least one byte, so `include "" and a
        // name cut off by a line end record nothing.
        if (nameEnd < end && *nameEnd == close && nameEnd > pos + 1)
            this->addIncludeName(std::string(pos + 1, nameEnd));
        return true;
    }

    // Reads every token of the statement and answers false at the first behaviour word; true comes
    // only when the tokens run out without one.
    bool isStructuralStatement(const char* start, const char* end) override
    {
        for (const char* pos = start;;) {
            const std::string_view token = Any(pos, end);
            if (token.empty()) return true;
            if (zorpaScan::IsOneOfExactly(token, zorpaVerilogBehaviourWords)) return false;
        }
    }

private:
    // A statement whose last token closes a unit, or the header of a
    // primitive or of a module not taken as one, leaves no unit current;
    // it is handled when it is that closing word alone.
    bool UnitEnd(const char* start, const char* end)
    {
        const char* pos = start;
        std::string_view first;
        std::string_view last;  // the last token, when it ends the statement
        // Every token is walked. first keeps the first token, and last is set only by a token that
        // reaches the statement's end, so "endmodule" alone leaves first and last as the same
        // view.
        for (bool atFirst = true; SkipBlanksAndComments(*this, pos, end), pos < end; atFirst = false) {
            const char* tokenStart = pos;
            const std::string_view token = Any(pos, end);
            if (token.empty()) pos = tokenStart + 1;  // a delimiter
            if (atFirst) first = token;
            last = pos == end ? token : std::string_view();
        }
        // Matching is exact, so "endmodule_x" or "b_endmodule" never counts as closing, and a
        // statement ending in ";" leaves last empty and is not closing either.
        const bool closing = zorpaScan::IsOneOfExactly(last, zorpaVerilogUnitEndWords);
        if (!closing && first != "primitive" && !zorpaScan::IsOneOfExactly(first, zorpaVerilogModuleWords))
            return false;
        // Clearing the current unit here keeps instances after "fork join endmodule", or after an
        // unread header such as "module `M;", from joining the unit before.
        this->setCurrentUnit(this->nullModule());
        // Comparing data pointers rather than text asks whether the closing word is the
        // statement's only token, so "fork join endmodule" clears the unit yet returns false.
        return closing && last.data() == first.data();
    }

    // Name differs from Any only in readToken's first flag; both advance pos past what they read.
    std::string_view Any(const char*& pos, const char* end) { return readToken(pos, end, true, true, false); }
    std::string_view Name(const char*& pos, const char* end) { return readToken(pos, end, false, true, false); }

    // Blank space and comments are skipped through the reference even when the answer is false, so
    // callers keep that advanced position.
    bool NextIs(const char*& pos, const char* end, char c)
    {
        SkipBlanksAndComments(*this, pos, end);
        return pos < end && *pos == c;
    }

    // pos is a copy, so the caller's position is unchanged; the answer is true only when the ";"
    // is the statement's very last byte after blanks and comments.
    bool AtClosingSemicolon(const char* pos, const char* end)
    {
        SkipBlanksAndComments(*this, pos, end);
        return pos == end - 1 && *pos == ';';
    }

    // Past the "*)" of an attribute "(* ... *)" at `pos`, a byte at a time;
    // null for "(*)" and for one that a ";" or the end reaches first.
    static const char* AttributeEnd(const char* pos, const char* end)
    {
        // At least three bytes, starting with "(*" and with no ")" right after, so "(*)" is no
        // attribute.
        if (end - pos < 3 || std::string_view(pos, 2) != "(*" || pos[2] == ')') return nullptr;
        // The scan is capped at zorpaVerilogLongestAttribute bytes from the start, and an
        // attribute longer than that gives null just like an open one.
        const char* const limit = pos + std::min<std::ptrdiff_t>(end - pos, zorpaVerilogLongestAttribute);
        bool inString = false;
        for (pos += 2; pos < limit; ++pos) {
            // Inside a string a backslash skips the next byte unless that byte is a line end, and
            // a quote or a line end closes the string. So in (* mark = "*) ;" *) the "*)" and ";"
            // inside the string are passed over and the end falls after the final "*)".
            if (inString) {
                if (*pos == '\\' && pos + 1 < end && pos[1] != '\n')
                    ++pos;
                else if (*pos == '"' || *pos == '\n')
                    inString = false;
            } else if (*pos == '"') {
                inString = true;
            } else if (*pos == ';') {
                return nullptr;
            } else if (*pos == '*' && pos + 1 < end && pos[1] == ')') {
                return pos + 2;
            }
        }
        return nullptr;
    }

    // Past the line end that no backslash continues, a byte at a time.
    const char* DirectiveEnd(const char* pos, const char* end)
    {
        // continued records whether the last byte that is not blank (space, tab, CR or NUL) was a
        // backslash, and a line end met with it set continues the directive. A backslash followed
        // by a NUL and then a line end therefore still continues, since the NUL counts as blank.
        bool continued = false;
        while (pos < end) {
            const char c = *pos;
            if (c == '\n') {
                if (!continued) return pos + 1;
                continued = false;
                ++pos;
            } else if (c == '/' && end - pos >= 2 && pos[1] == '/') {
                while (pos < end && *pos != '\n') ++pos;
                // A line comment resets continued, so a backslash before "//" carries nothing
                // over; the comment's own line end is met on the next pass and ends the directive.
                continued = false;
            } else if (c == '/' && end - pos >= 2 && pos[1] == '*') {
                // skipComment steps over a block comment and leaves continued as it was.
                skipComment(pos, end);
            } else if (c == '"') {
                const char* stop = pos;
                readToken(stop, end, true, false, true);  // the string, closed or ended by its line
                pos = stop;
                continued = false;
            } else {
                if (c != ' ' && c != '\t' && c != '\r' && c != '\0') continued = c == '\\';
                ++pos;
            }
        }
        // Text that stops before a line end that no backslash continues ends the directive at end.
        return end;
    }
};

using namespace std::string_literals;

// clang-format off
const std::vector<std::string> kNames = {"top", "mid", "leaf", "Leaf", "TOP", "sub_1", "\\esc$name ", "and", "cell",
                                         "task"};
// The literals built with "s" keep their NUL bytes, which a plain char pointer would stop at; the
// empty entry adds nothing.
const std::vector<std::string> kNoise = {
    " ", " ", " ", "\n", "\n  ", "\t", "\r\n", "", "  /* c ; end ( */ ", " // c ; begin (\n", "/*x*/",
    " (* keep = 1 *) ", "\"s;t(r\"", " `WIDTH ", "\n`ifdef A\n", "\n`ifndef B\n", "\n`elsif C\n", "\n`else\n",
    "\n`endif\n", "\n`define M(a) a + \\\n  1 // c\n", "\n`timescale 1ns/1ps\n", "\n`undef M\n",
    // NUL bytes, alone, in runs, glued to the token after them, in a comment.
    "\0"s, " \0\0\n"s, "\0\0\0"s, "/* \0 */"s, "\n`define N \\\0\n 1\n"s};
// clang-format on

class RandomVerilog {
public:
    // A fixed seed gives the same sequence of files on every run, so a failing round can be
    // replayed.
    explicit RandomVerilog(unsigned seed) : m_random(seed) {}

    std::string File()
    {
        m_text.clear();
        // Three files in four start with a module header; two of the six endings below leave the
        // text as it is.
        if (Pick(4) != 0) m_text = "module " + Pick(kNames) + ";\n";
        const int statements = 1 + static_cast<int>(m_random() % 40);
        for (int i = 0; i < statements; ++i) Statement();
        // Malformed endings: text cut anywhere, a comment or a string left open.
        switch (m_random() % 6) {
        case 0:
            // Cuts to a length from zero to the full size inclusive, so a file may come out empty
            // or cut inside a token.
            m_text.resize(m_random() % (m_text.size() + 1));
            break;
        case 1:
            m_text += "\n/* open comment ; endmodule";
            break;
        case 2:
            m_text += "\nleaf u (.a(\"open string ; endmodule";
            break;
        case 3:
            m_text += "\n`define OPEN \\";
            break;
        default:
            break;
        }
        return m_text;
    }

private:
    // count must not be zero, since it is the modulo divisor.
    std::size_t Pick(std::size_t count) { return m_random() % count; }
    const std::string& Pick(const std::vector<std::string>& list) { return list[Pick(list.size())]; }

    // A token, with noise before it now and then.
    void Put(const std::string& token)
    {
        // One token in six gets a noise entry before it; of the rest, one in three is glued to the
        // text before it with no space.
        m_text += Pick(6) == 0 ? Pick(kNoise) : std::string(Pick(3) == 0 ? "" : " ");
        m_text += token;
    }

    void Group(int depth = 0)
    {
        Put("(");
        // Zero to three items, where ".a" items nest a further group down to a depth of three.
        const std::size_t items = Pick(4);
        for (std::size_t i = 0; i < items; ++i) {
            if (i) Put(",");
            switch (Pick(5)) {
            case 0:
                Put(".a");
                if (depth < 3) Group(depth + 1);
                break;
            case 1:
                Put("\"x;)\"");
                break;
            case 2:
                Put("s[3:0]");
                break;
            case 3:
                Put("{a, b}");
                break;
            default:
                Put("b");
                break;
            }
        }
        if (Pick(12) != 0) Put(")");  // a group left open now and then
    }

    void Statement()
    {
        // Values run from 0 to 18. 13 has no case and falls to the default, adding only noise,
        // while five values make instantiations.
        switch (Pick(19)) {
        case 0:
            Put(Pick(4) == 0 ? "macromodule" : "module");
            Put(Pick(kNames));
            if (Pick(2)) {
                Put("#");
                Group();
            }
            if (Pick(2)) Group();
            Put(";");
            break;
        case 1:
            Put("endmodule");
            if (Pick(4) != 0) Put("module " + Pick(kNames) + ";");  // most often the next module follows
            break;
        case 2:
        case 3:
        case 4:
        case 14:
        case 15: {
            Put(Pick(kNames));
            if (Pick(3) == 0) {
                Put("#");
                Group();
            }
            const std::size_t instances = 1 + Pick(3);
            for (std::size_t i = 0; i < instances; ++i) {
                if (i) Put(",");
                Put("u" + std::to_string(i));
                if (Pick(5) == 0) Put("[3:0]");  // an array of instances
                Group();
            }
            Put(";");
            break;
        }
        case 5:
            Put("assign");
            Put("a");
            Put("=");
            Put(Pick(2) ? "b" : "b & c");
            Put(";");
            break;
        case 6:
            Put("always");
            Put("@(posedge clk)");
            Put("begin");
            if (Pick(2)) {
                Put(":");
                Put("blk");
            }
            Put("if");
            Group();
            Put("a <= b;");
            Put("else");
            Put("a <= c;");
            Put("end");
            break;
        case 7:
            Put(Pick(2) ? "`include \"inc.vh\"" : "`include <lib.vh>");
            break;
        case 8:
            Put(Pick(2) ? "input" : "output");
            if (Pick(2)) Put("wire");
            if (Pick(2)) Put("[7:0]");
            Put("a, b;");
            break;
        case 9:
            Put(Pick(2) ? "generate" : "endgenerate");
            break;
        case 10:
            Put("initial begin $display(\"a;b\"); end");
            break;
        case 11:
            Put("case (s) 1: a = b; endcase");
            break;
        case 12:
            Put(Pick(2) ? "function f; input a; f = a; endfunction" : "specify (a => b) = 1; endspecify");
            break;
        case 16:
            // A function or task header with its ports in a group.
            Put(Pick(2) ? "function" : "task");
            Put(Pick(kNames));
            Group();
            Put(";");
            break;
        case 17:
            Put("primitive");
            Put(Pick(kNames));
            Group();
            Put("; table 0 : 1; endtable");
            if (Pick(2)) Put("endprimitive");
            if (Pick(2)) Put("module " + Pick(kNames) + ";");
            break;
        case 18:
            // A module whose name is a macro.
            Put("module `NAME");
            if (Pick(2)) Group();
            Put(";");
            if (Pick(2)) Put("endmodule module " + Pick(kNames) + ";");
            break;
        default:
            m_text += Pick(kNoise);
            break;
        }
        // One statement in three ends its line, so statements often share one.
        m_text += Pick(3) == 0 ? "\n" : " ";
    }

    std::mt19937 m_random;
    std::string m_text;
};

class VerilogPlainScan : public ScanDesignFixture {
protected:
    // Scans the files into an empty design, one parser each, the product's
    // or the plain one: what each file gave, every unit with its links both
    // ways, and the messages.
    std::string ScanAll(const std::vector<std::string>& paths, bool plain, bool readPorts, bool useAnyway)
    {
        // Clearing before every scan lets the plain and the product scan of a round start from the
        // same empty design, and the Verilog setting is set again after the clear.
        Clear();
        Design().SetDefaultVHDL(false);
        if (!Design().FindLibraryByName("work")) Design().AddLibrary("work", false);
        // The capture collects the messages of every file in this scan, and they are appended to
        // the result at the end.
        DebugCapture debug;
        std::ostringstream out;
        for (const std::string& path : paths) {
            const boost::shared_ptr<IfileObjectEx> file = Enter(path);
            // The prototype is declared before the parser that is given its address, so the parser
            // is destroyed first at the end of each pass.
            ImodelModule prototype("prototype", file, zorpaMODULE_UNKNOWN, false, "work", "", false);
            const std::unique_ptr<VerilogParser> parser = plain ? std::make_unique<PlainVerilog>(&prototype)
                                                                : std::make_unique<VerilogParser>(&prototype, nullptr);
            parser->SetLibraries(Design().GetLibraries());
            parser->SetUseAnyway(useAnyway);
            parser->parse(path, "work", nullptr, readPorts);
            out << path << ": structural " << parser->IsStructural() << ", defined elsewhere '"
                << parser->GetAlreadyDefinedName() << "', found";
            for (auto [it, end] = parser->GetModuleRange(); it != end; ++it) out << ' ' << (*it)->GetName();
            out << ", includes";
            for (const std::string& include : parser->GetIncludeNames()) out << " '" << include << "'";
            out << "\n";
        }
        for (auto [lib, libEnd] = Design().GetLibraries(); lib != libEnd; ++lib)
            for (const ImodelModule* unit : *(*lib)->GetModules()) {
                const auto names = [&out](const auto* units) {
                    std::size_t count = 0;
                    if (units)
                        for (const ImodelModule* linked : *units) {
                            out << ' ' << linked->GetName();
                            ++count;
                        }
                    return count;
                };
                // A unit with no module file, one that is only instantiated, is marked " ?".
                out << unit->GetName() << (unit->GetModuleFile() ? "" : " ?") << " ->";
                // Only child links are counted; m_links sums them over both scans of every round.
                m_links += names(unit->GetSubBlocks());
                out << " <-";
                names(unit->GetParentsList());
                out << "\n";
            }
        return out.str() + debug.Text();
    }

    std::size_t m_links = 0;
};

}  // namespace

TEST_F(VerilogPlainScan, RandomDesignsGiveWhatThePlainWayGives)
{
    // A fixed seed keeps the generated designs the same from run to run.
    RandomVerilog generator(2930);
    std::size_t messages = 0;
    for (int round = 0; round < 120; ++round) {
        std::vector<std::string> paths;
        std::string texts;
        for (int file = 0; file < 3; ++file) {
            const std::string text = generator.File();
            paths.push_back(m_folder.Write("r" + std::to_string(round) + "_" + std::to_string(file) + ".v", text));
            texts += "--- " + paths.back() + "\n" + text + "\n";
        }
        // Ports are read in rounds 0, 3, 6 and so on, and files are used anyway in rounds 1, 5, 9
        // and so on, so both switches meet both parsers.
        const bool readPorts = round % 3 == 0;
        const bool useAnyway = round % 4 == 1;
        const std::string plain = ScanAll(paths, true, readPorts, useAnyway);
        const std::string found = ScanAll(paths, false, readPorts, useAnyway);
        // On a mismatch the round's file texts are printed with their paths so the case can be
        // rebuilt.
        ASSERT_EQ(found, plain) << "round " << round << ":\n" << texts;
        // Counts rounds whose output holds a self-instantiation message, at most one per round.
        messages += found.find("instantiating itself") != std::string::npos ? 1 : 0;
    }
    // The designs link units and meet cycles, so the comparison covers them.
    EXPECT_GT(m_links, 200u);
    EXPECT_GT(messages, 10u);
}
