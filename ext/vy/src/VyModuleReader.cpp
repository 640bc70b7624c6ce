// Reading one module and its ports from a Verilog or VHDL source file: a
// tokenizer that steps over comments, strings and directives, a small
// evaluator of bus bounds, and one reader per language. Every loop moves
// forward through the tokens; nesting is counted, never recursed into,
// except by the evaluator, whose depth is bounded.
#include "vy/VyLoaderFactory.h"

#include "VyBlank.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string_view>

namespace Vymodel {

namespace {

enum class Language {
    Verilog,
    Vhdl
};

// Comments, strings and directives leave no token, so each Token is a word, an unsigned decimal
// number or one punctuation character; operators such as ":=" arrive as two Punct tokens.
struct Token {
    enum Kind {
        Word,
        Number,
        Punct
    } kind;
    std::string text;  // as written
    std::string key;   // what it compares by: VHDL words in lower case
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The text as tokens. Comments, strings, character literals and Verilog
// directives go; an escaped identifier becomes a word.
std::vector<Token> Tokenize(std::string_view text, Language language)
{
    std::vector<Token> tokens;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    // Moves pos just past the next `end` after pos, or to the end of the text when none follows,
    // so an unclosed block comment takes the rest of the file.
    const auto skipTo = [&](std::string_view end) {
        const std::size_t found = text.find(end, pos);
        pos = found == std::string_view::npos ? size : found + end.size();
    };
    while (pos < size) {
        const char c = text[pos];
        if (IsBlank(c)) {
            ++pos;
        } else if (text.substr(pos, 2) == (language == Language::Vhdl ? "--" : "//")) {
            skipTo("\n");
        } else if (text.substr(pos, 2) == "/*") {
            pos += 2;
            skipTo("*/");
        } else if (c == '"') {
            // A string runs to its closing quote or the end of its line, and only Verilog lets a
            // backslash escape the next character; the ++pos after the loop steps over that quote
            // or line break.
            for (++pos; pos < size && text[pos] != '"' && text[pos] != '\n'; ++pos)
                if (text[pos] == '\\' && language == Language::Verilog) ++pos;
            ++pos;
        } else if (language == Language::Vhdl && c == '\'' && pos + 2 < size && text[pos + 2] == '\'') {
            pos += 3;  // a character literal
        } else if (c == '\\') {
            // Verilog: to the next blank; VHDL: to the closing backslash, a
            // doubled one standing for a backslash inside the name.
            const std::size_t start = ++pos;
            std::size_t stop = start;
            if (language == Language::Verilog) {
                while (pos < size && !IsBlank(text[pos])) ++pos;
                stop = pos;
            } else {
                while (pos < size && !(text[pos] == '\\' && (pos + 1 >= size || text[pos + 1] != '\\')))
                    pos += text[pos] == '\\' ? 2 : 1;
                stop = std::min(pos, size);
                pos = std::min(pos + 1, size);
            }
            // An escaped name holds at least one character: a lone backslash
            // names nothing, and stands as punctuation a declaration refuses.
            const std::string word(text.substr(start, stop - start));
            if (word.empty())
                tokens.push_back({Token::Punct, "\\", "\\"});
            else
                tokens.push_back({Token::Word, word, word});
        } else if (c == '`' && language == Language::Verilog) {
            // Only the directive's own name goes; its arguments, such as the name and value of a
            // `define, stay as tokens.
            for (++pos; pos < size && (IsLetter(text[pos]) || IsDigit(text[pos])); ++pos) {}
        } else if (IsLetter(c) || (c == '$' && language == Language::Verilog)) {
            const std::size_t start = pos++;
            while (pos < size && (IsLetter(text[pos]) || IsDigit(text[pos]) || text[pos] == '$')) ++pos;
            const std::string word(text.substr(start, pos - start));
            // VHDL words compare in lower case, so ENTITY and entity match the same keyword;
            // Verilog keys stay as written, so its names compare with case.
            tokens.push_back({Token::Word, word, language == Language::Vhdl ? Lower(word) : word});
        } else if (IsDigit(c)) {
            const std::size_t start = pos++;
            while (pos < size && (IsDigit(text[pos]) || text[pos] == '_')) ++pos;
            std::string number(text.substr(start, pos - start));
            std::erase(number, '_');
            tokens.push_back({Token::Number, number, number});
        } else {
            tokens.push_back({Token::Punct, std::string(1, c), std::string(1, c)});
            ++pos;
        }
    }
    return tokens;
}

using Tokens = std::vector<Token>;
// A run of tokens [first, last).
struct Span {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first >= last; }
};
using Values = std::map<std::string, long long>;

// Punct text is always one character, so comparing the first one is enough.
bool IsPunct(const Token& token, char c) { return token.kind == Token::Punct && token.text[0] == c; }
bool IsWord(const Token& token, std::string_view word) { return token.kind == Token::Word && token.key == word; }

// Evaluates + - * / and parentheses over numbers and named values. An
// expression that holds anything else, divides by zero, nests deeper than
// the limit or leaves the range of int has no value.
class Evaluator {
public:
    Evaluator(const Tokens& tokens, const Values& values) : m_tokens(tokens), m_values(values) {}

    // Example with WIDTH = 8 in the values: WIDTH - 1 sums to 7 with m_pos at m_last, so 7 is
    // returned. An empty span fails at once, and tokens left over, as in 8 ' hFF, fail through the
    // m_pos check.
    std::optional<int> Evaluate(Span span)
    {
        m_pos = span.first;
        m_last = span.last;
        m_failed = span.empty();
        const long long value = Sum(0);
        if (m_failed || m_pos != m_last || value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }

private:
    // Each unary sign or opening parenthesis adds one level, so the 33rd nested level fails.
    static constexpr int kMaxDepth = 32;
    static constexpr long long kLimit = 1LL << 40;

    bool At(char c) const { return m_pos < m_last && IsPunct(m_tokens[m_pos], c); }
    // An intermediate result above 2^40 in size fails, and from then on every step yields 0.
    long long Checked(long long value)
    {
        if (value > kLimit || value < -kLimit) m_failed = true;
        return m_failed ? 0 : value;
    }

    long long Sum(int depth)
    {
        long long value = Product(depth);
        // Left-associative: 10 - 3 - 2 reads as (10 - 3) - 2 = 5.
        while (!m_failed && (At('+') || At('-'))) {
            const bool plus = At('+');
            ++m_pos;
            const long long right = Product(depth);
            value = Checked(plus ? value + right : value - right);
        }
        return value;
    }

    long long Product(int depth)
    {
        long long value = Unary(depth);
        while (!m_failed && (At('*') || At('/'))) {
            const bool times = At('*');
            ++m_pos;
            const long long right = Unary(depth);
            // Division by zero fails instead of dividing; C++ division truncates toward zero, so 7
            // / 2 is 3 and -7 / 2 is -3.
            if (!times && right == 0) m_failed = true;
            value = m_failed ? 0 : Checked(times ? value * right : value / right);
        }
        return value;
    }

    long long Unary(int depth)
    {
        // Checked before anything else, so a deep run of signs or parentheses fails before
        // recursing further.
        if (depth > kMaxDepth) m_failed = true;
        if (m_failed || m_pos >= m_last) {
            m_failed = true;
            return 0;
        }
        if (At('-') || At('+')) {
            const bool minus = At('-');
            ++m_pos;
            const long long value = Unary(depth + 1);
            return minus ? -value : value;
        }
        if (At('(')) {
            ++m_pos;
            const long long value = Sum(depth + 1);
            // A missing ")" fails; the position still moves on, which no longer matters once
            // failed.
            if (!At(')')) m_failed = true;
            ++m_pos;
            return value;
        }
        const Token& token = m_tokens[m_pos++];
        if (token.kind == Token::Number) {
            int value = 0;
            // A number of more than 12 digits fails before conversion; others go through
            // UtlConvertToInteger into an int, and a failed conversion fails the whole expression.
            if (token.text.size() > 12 || !UtlConvertToInteger(token.text, value)) m_failed = true;
            return m_failed ? 0 : value;
        }
        // Any other token, or a word with no known value, fails: a Verilog parameter is found by
        // its name as written, a VHDL generic by its lower-case key.
        const auto found = token.kind == Token::Word ? m_values.find(token.key) : m_values.end();
        if (found == m_values.end()) {
            m_failed = true;
            return 0;
        }
        return found->second;
    }

    // The evaluator keeps references, so the tokens and values must outlive it; its callers build
    // it on the spot.
    const Tokens& m_tokens;
    const Values& m_values;
    std::size_t m_pos = 0;
    std::size_t m_last = 0;
    bool m_failed = false;
};

// The index just past the bracket that closes the one at `open`, counting
// nesting of that bracket kind; the end when it is not closed.
std::size_t PastClosing(const Tokens& tokens, std::size_t open, std::size_t end, char opening, char closing)
{
    // Only the given bracket kind is counted. Example: from open, the tokens ( x ( y ) ) give
    // depths 1, 2, 1, 0, and the index after the last ")" is returned.
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (IsPunct(tokens[i], opening)) ++depth;
        if (IsPunct(tokens[i], closing) && --depth == 0) return i + 1;
    }
    return end;
}

// Splits a span at the separator where no bracket is open.
std::vector<Span> SplitAtTopLevel(const Tokens& tokens, Span span, char separator)
{
    std::vector<Span> parts;
    int depth = 0;
    std::size_t start = span.first;
    // All three bracket kinds share one depth counter, so a, b[1,0], f(c, d) splits into three
    // parts. There is always at least one part: an empty span gives one empty part, and a trailing
    // separator gives an empty last part.
    for (std::size_t i = span.first; i < span.last; ++i) {
        const Token& token = tokens[i];
        if (IsPunct(token, '(') || IsPunct(token, '[') || IsPunct(token, '{')) ++depth;
        if (IsPunct(token, ')') || IsPunct(token, ']') || IsPunct(token, '}')) --depth;
        if (depth == 0 && IsPunct(token, separator)) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, span.last});
    return parts;
}

// A port as read: its bounds still as expressions, evaluated once every
// parameter of the module is known.
struct PortDraft {
    std::string name;
    VyDirection::Value direction = VyDirection::In;
    // False for a port named in a list without a direction, which waits for a body declaration;
    // Finish refuses the module if it never gets one.
    bool hasDirection = false;
    // Spans into the token vector for the left and right bound; no value means a scalar port.
    std::optional<std::pair<Span, Span>> bounds;
};

boost::shared_ptr<VyModule> Finish(const std::string& name, const std::vector<PortDraft>& drafts, const Tokens& tokens,
                                   const Values& values)
{
    VyModule::Ports ports;
    Evaluator evaluator(tokens, values);
    for (const PortDraft& draft : drafts) {
        // One port left without a direction makes the whole result null, not a module that lacks
        // that port.
        if (!draft.hasDirection) return {};
        const VyDirection direction(draft.direction);
        if (!draft.bounds) {
            ports.push_back(boost::make_shared<VyScalarPort>(draft.name, direction));
            continue;
        }
        // Bounds are evaluated only now, so a port range may use a parameter declared later in the
        // body; [0:7] gives left 0 and right 7.
        const std::optional<int> left = evaluator.Evaluate(draft.bounds->first);
        const std::optional<int> right = evaluator.Evaluate(draft.bounds->second);
        if (!left || !right) return {};
        ports.push_back(boost::make_shared<VyBusPort>(draft.name, direction, *left, *right));
    }
    return boost::make_shared<VyModule>(name, std::move(ports));
}

// --- Verilog ----------------------------------------------------------------------------

std::optional<VyDirection::Value> VerilogDirection(const Token& token)
{
    // Verilog keys keep their case, so only lower-case input, output and inout are directions.
    if (IsWord(token, "input")) return VyDirection::In;
    if (IsWord(token, "output")) return VyDirection::Out;
    if (IsWord(token, "inout")) return VyDirection::InOut;
    return std::nullopt;
}

// A declaration "[direction] [kinds] [[left:right]] name [= value]"; the
// range is the first bracketed part before the name.
struct VerilogDeclaration {
    std::optional<VyDirection::Value> direction;
    std::optional<std::pair<Span, Span>> range;
    std::string name;
    Span value;
};

VerilogDeclaration ReadVerilogDeclaration(const Tokens& tokens, Span span)
{
    VerilogDeclaration declaration;
    std::size_t i = span.first;
    // Attributes (* ... *) say nothing here.
    while (i + 1 < span.last && IsPunct(tokens[i], '(') && IsPunct(tokens[i + 1], '*'))
        i = PastClosing(tokens, i, span.last, '(', ')');
    // For "input wire signed [7:0] data", input sets the direction, wire and signed pass through
    // the name and are replaced, [7:0] becomes the range 7 and 0, and data is the name.
    for (; i < span.last; ++i) {
        const Token& token = tokens[i];
        if (const auto direction = VerilogDirection(token)) {
            declaration.direction = direction;
        } else if (IsPunct(token, '[')) {
            const std::size_t past = PastClosing(tokens, i, span.last, '[', ']');
            // past > i + 1 fails only when an unclosed "[" is the last token. A group such as [3]
            // splits into one part and sets no range, so a later group, such as [0:3] after the
            // name, may still set it.
            if (!declaration.range && past > i + 1) {
                const std::vector<Span> parts = SplitAtTopLevel(tokens, {i + 1, past - 1}, ':');
                if (parts.size() == 2) declaration.range = std::make_pair(parts[0], parts[1]);
            }
            i = past - 1;
        } else if (IsPunct(token, '=')) {
            // Everything after "=" is the value; reading stops there, so no word of the value is
            // ever taken as the name.
            declaration.value = {i + 1, span.last};
            break;
        } else if (token.kind == Token::Word) {
            declaration.name = token.text;  // the last word before "=" or the end
        }
    }
    return declaration;
}

// "parameter [kinds] [range] A = 1, B = A + 1" (the keyword may be missing
// inside #( )): each name with an evaluable value is known from then on.
void ReadVerilogParameters(const Tokens& tokens, Span span, Values& values)
{
    // Parts are read left to right into the same map, so B = A + 1 sees A. In #( ), the keyword
    // itself is only a word that the name overwrites. A value that fails to evaluate leaves its
    // name unknown, and a repeated name takes the later value.
    for (const Span& part : SplitAtTopLevel(tokens, span, ',')) {
        const VerilogDeclaration declaration = ReadVerilogDeclaration(tokens, part);
        if (declaration.name.empty() || declaration.value.empty()) continue;
        // Verilog names compare with letter case: the key is the name.
        if (const auto value = Evaluator(tokens, values).Evaluate(declaration.value)) values[declaration.name] = *value;
    }
}

boost::shared_ptr<VyModule> ReadVerilog(const Tokens& tokens, const std::string& wanted)
{
    const std::size_t end = tokens.size();
    for (std::size_t i = 0; i + 1 < end; ++i) {
        // The first module whose name matches decides the result: if it cannot be read, the result
        // is null and later modules are not tried. An empty wanted name matches the first module;
        // otherwise the name compares with case.
        if (!IsWord(tokens[i], "module") && !IsWord(tokens[i], "macromodule")) continue;
        if (tokens[i + 1].kind != Token::Word || (!wanted.empty() && tokens[i + 1].text != wanted)) continue;
        const std::string name = tokens[i + 1].text;
        std::size_t pos = i + 2;
        Values values;
        // A #( ... ) list after the name holds parameters, known before the ports are read.
        if (pos + 1 < end && IsPunct(tokens[pos], '#') && IsPunct(tokens[pos + 1], '(')) {
            const std::size_t past = PastClosing(tokens, pos + 1, end, '(', ')');
            ReadVerilogParameters(tokens, {pos + 2, past - 1}, values);
            pos = past;
        }
        std::vector<PortDraft> drafts;
        if (pos < end && IsPunct(tokens[pos], '(')) {
            const std::size_t past = PastClosing(tokens, pos, end, '(', ')');
            std::optional<VyDirection::Value> direction;
            std::optional<std::pair<Span, Span>> range;
            // Trace of (input [7:0] a, b, output c): a sets In and [7:0]; b has neither, so it
            // takes In and [7:0]; c sets Out with no range and is scalar. In (input [7:0] a, [3:0]
            // b), b keeps In but takes its own [3:0].
            for (const Span& part : SplitAtTopLevel(tokens, {pos + 1, past - 1}, ',')) {
                // An empty list "()" splits into one empty part, which is skipped.
                if (part.empty()) continue;
                const VerilogDeclaration declaration = ReadVerilogDeclaration(tokens, part);
                // A part that holds no word fails the module.
                if (declaration.name.empty()) return {};
                // A port without a direction of its own takes the one before
                // it, with its range, in a list that gives directions.
                if (declaration.direction) {
                    direction = declaration.direction;
                    range = declaration.range;
                }
                PortDraft draft;
                draft.name = declaration.name;
                // In an older-style list such as (a, b), no part gives a direction, so the drafts
                // wait for the body declarations below.
                if (direction) {
                    draft.direction = *direction;
                    draft.hasDirection = true;
                    draft.bounds = declaration.direction || declaration.range ? declaration.range : range;
                }
                drafts.push_back(draft);
            }
            pos = past;
        }
        // The body: parameters and the port declarations of the older
        // style; the inputs of functions and tasks are theirs.
        std::string skipTo;
        // skipTo holds the end word of the function or task being stepped over, built from its
        // keyword as written.
        while (pos < end && !IsWord(tokens[pos], "endmodule")) {
            const Token& token = tokens[pos];
            if (!skipTo.empty()) {
                if (IsWord(token, skipTo)) skipTo.clear();
                ++pos;
                continue;
            }
            if (IsWord(token, "function") || IsWord(token, "task")) {
                skipTo = "end" + token.text;
                ++pos;
                continue;
            }
            const bool parameter = IsWord(token, "parameter") || IsWord(token, "localparam");
            if (!parameter && !VerilogDirection(token)) {
                ++pos;
                continue;
            }
            // The statement runs to the next ";"; with none, semicolon reaches end and the loop
            // stops after this statement.
            std::size_t semicolon = pos;
            while (semicolon < end && !IsPunct(tokens[semicolon], ';')) ++semicolon;
            if (parameter) {
                // Body parameters add to those from #( ), and a name given again takes the later
                // value.
                ReadVerilogParameters(tokens, {pos + 1, semicolon}, values);
            } else {
                // "input [3:0] a, b;" gives both a and b the direction and range of the first
                // part; first.direction is always set, since that part begins with the direction
                // word at pos.
                std::vector<Span> parts = SplitAtTopLevel(tokens, {pos, semicolon}, ',');
                const VerilogDeclaration first = ReadVerilogDeclaration(tokens, parts.front());
                for (const Span& part : parts) {
                    const std::string declared = ReadVerilogDeclaration(tokens, part).name;
                    for (PortDraft& draft : drafts)
                        if (draft.name == declared && !draft.hasDirection) {
                            draft.direction = *first.direction;
                            draft.hasDirection = true;
                            draft.bounds = first.range;
                        }
                }
            }
            pos = semicolon + 1;
        }
        return Finish(name, drafts, tokens, values);
    }
    return {};
}

// --- VHDL -------------------------------------------------------------------------------

std::optional<VyDirection::Value> VhdlMode(const Token& token)
{
    // buffer counts as an output and linkage as inout; keys are lower case, so IN and in both
    // match.
    if (IsWord(token, "in")) return VyDirection::In;
    if (IsWord(token, "out") || IsWord(token, "buffer")) return VyDirection::Out;
    if (IsWord(token, "inout") || IsWord(token, "linkage")) return VyDirection::InOut;
    return std::nullopt;
}

// One interface declaration "[class] a, b : [mode] type [:= value]".
struct VhdlDeclaration {
    std::vector<std::string> names;  // as written
    std::vector<std::string> keys;   // in lower case
    std::optional<VyDirection::Value> mode;
    Span type;
    Span value;
};

std::optional<VhdlDeclaration> ReadVhdlDeclaration(const Tokens& tokens, Span span)
{
    // Example: "WIDTH : integer := 8" gives the name WIDTH, no mode, type integer and value 8; "a,
    // b : in std_logic" gives two names, mode In and type std_logic. A part without a colon fails,
    // and so does the whole entity.
    std::size_t colon = span.first;
    while (colon < span.last && !IsPunct(tokens[colon], ':')) ++colon;
    if (colon >= span.last) return std::nullopt;
    VhdlDeclaration declaration;
    for (std::size_t i = span.first; i < colon; ++i) {
        const Token& token = tokens[i];
        // The class words signal and constant and the commas between names are dropped; any other
        // word counts as a name, and any non-word fails.
        if (IsWord(token, "signal") || IsWord(token, "constant") || IsPunct(token, ',')) continue;
        if (token.kind != Token::Word) return std::nullopt;
        declaration.names.push_back(token.text);
        declaration.keys.push_back(token.key);
    }
    std::size_t i = colon + 1;
    if (i < span.last) {
        declaration.mode = VhdlMode(tokens[i]);
        if (declaration.mode) ++i;
    }
    std::size_t assign = i;
    while (assign + 1 < span.last && !(IsPunct(tokens[assign], ':') && IsPunct(tokens[assign + 1], '='))) ++assign;
    if (assign + 1 < span.last) {
        declaration.type = {i, assign};
        declaration.value = {assign + 2, span.last};
    } else {
        declaration.type = {i, span.last};
    }
    if (declaration.names.empty()) return std::nullopt;
    return declaration;
}

// The bounds of "mark(left downto right)" or "mark(left to right)"; none
// for a type without such a constraint. `unbounded` tells a type mark of
// a vector given without bounds.
std::optional<std::pair<Span, Span>> VhdlBounds(const Tokens& tokens, Span type, bool& unbounded)
{
    unbounded = false;
    if (type.empty()) return std::nullopt;
    // Examples: std_logic_vector(WIDTH-1 downto 0) gives the spans WIDTH-1 and 0; std_logic has no
    // bounds and is scalar; a bare std_logic_vector, or (natural range <>) with no top-level to or
    // downto, sets unbounded.
    std::size_t open = type.first;
    while (open < type.last && !IsPunct(tokens[open], '(')) ++open;
    if (open >= type.last) {
        // Only the last token is checked, so a selected name that ends in unsigned counts as well.
        const std::string& mark = tokens[type.last - 1].key;
        unbounded = mark == "std_logic_vector" || mark == "std_ulogic_vector" || mark == "bit_vector" ||
                    mark == "signed" || mark == "unsigned";
        return std::nullopt;
    }
    const std::size_t past = PastClosing(tokens, open, type.last, '(', ')');
    int depth = 0;
    // The depth counter skips a to or downto that sits inside inner parentheses.
    for (std::size_t i = open + 1; i + 1 < past; ++i) {
        if (IsPunct(tokens[i], '(')) ++depth;
        if (IsPunct(tokens[i], ')')) --depth;
        if (depth == 0 && (IsWord(tokens[i], "downto") || IsWord(tokens[i], "to")))
            return std::make_pair(Span{open + 1, i}, Span{i + 1, past - 1});
    }
    unbounded = true;
    return std::nullopt;
}

// The clause "keyword ( ... )" that starts at `pos`; an empty span when the
// tokens there are not one.
Span VhdlClause(const Tokens& tokens, std::size_t pos, std::size_t end, std::string_view keyword)
{
    // A keyword without "(" is no clause, and "()" also gives an empty span, so both read as no
    // clause.
    if (pos + 1 >= end || !IsWord(tokens[pos], keyword) || !IsPunct(tokens[pos + 1], '(')) return {};
    const std::size_t past = PastClosing(tokens, pos + 1, end, '(', ')');
    return {pos + 2, past - 1};
}

boost::shared_ptr<VyModule> ReadVhdl(const Tokens& tokens, const std::string& wanted)
{
    const std::size_t end = tokens.size();
    const std::string wantedLower = Lower(wanted);
    for (std::size_t i = 0; i + 2 < end; ++i) {
        if (!IsWord(tokens[i], "entity") || tokens[i + 1].kind != Token::Word || !IsWord(tokens[i + 2], "is")) continue;
        // Plain VHDL names compare without case: the lowered wanted name is matched against the
        // lowered key.
        if (!wanted.empty() && tokens[i + 1].key != wantedLower) continue;
        std::size_t pos = i + 3;
        Values values;
        std::vector<PortDraft> drafts;
        // Only the entity header is read, up to its end or begin; nothing after it is looked at.
        while (pos < end && !IsWord(tokens[pos], "end") && !IsWord(tokens[pos], "begin")) {
            const Span generics = VhdlClause(tokens, pos, end, "generic");
            const Span ports = VhdlClause(tokens, pos, end, "port");
            if (generics.empty() && ports.empty()) {
                ++pos;
                continue;
            }
            // An empty part, such as one after a final ";", is skipped.
            for (const Span& part : SplitAtTopLevel(tokens, generics.empty() ? ports : generics, ';')) {
                if (part.empty()) continue;
                const std::optional<VhdlDeclaration> declaration = ReadVhdlDeclaration(tokens, part);
                if (!declaration) return {};
                if (!generics.empty()) {
                    // Each generic is evaluated with those before it, and "A, B : integer := 4"
                    // gives 4 to both. A generic with no default, or a value that fails, stays
                    // unknown, and a port bound that uses it fails the entity in Finish.
                    const auto value = Evaluator(tokens, values).Evaluate(declaration->value);
                    for (const std::string& generic : declaration->keys)
                        if (value) values[generic] = *value;
                    continue;
                }
                bool unbounded = false;
                const auto bounds = VhdlBounds(tokens, declaration->type, unbounded);
                // A vector port without bounds cannot be sized, so the entity is refused.
                if (unbounded) return {};
                for (const std::string& port : declaration->names)
                    drafts.push_back({port, declaration->mode.value_or(VyDirection::In), true, bounds});
            }
            // When the clause is closed, last is the index of its ")", so pos moves to the token
            // after it, and the loop steps over the ";" like any other token.
            pos = (generics.empty() ? ports : generics).last + 1;
        }
        // The entity keeps its name as written in the source, not its lower-case key.
        return Finish(tokens[i + 1].text, drafts, tokens, values);
    }
    return {};
}

std::optional<Language> LanguageOf(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder, so dir.v/top has no extension; extensions
    // compare in lower case, so top.SV is Verilog.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    const std::string extension = Lower(fileName.substr(dot + 1));
    if (extension == "v" || extension == "vh" || extension == "sv" || extension == "svh") return Language::Verilog;
    if (extension == "vhd" || extension == "vhdl") return Language::Vhdl;
    return std::nullopt;
}

}  // namespace

// Any value other than Out or InOut prints as IN.
std::string VyDirection::toString() const
{
    switch (m_value) {
    case Out:
        return "OUT";
    case InOut:
        return "INOUT";
    case In:
    default:
        return "IN";
    }
}

VyModule::Ports VyModule::GetPorts(bool sortedByName) const
{
    Ports ports = m_ports;
    // A copy is sorted, so the module keeps its declaration order; stable_sort keeps ports whose
    // names differ only in case in that order.
    if (sortedByName)
        std::stable_sort(ports.begin(), ports.end(),
                         [](const auto& a, const auto& b) { return UtlCompareNoCase(a->GetName(), b->GetName()) < 0; });
    return ports;
}

boost::shared_ptr<VyModule> VyLoaderFactory::LoadModule(const std::string& fileName, IIDEObject*,
                                                        const std::string& moduleName)
{
    const std::optional<Language> language = LanguageOf(fileName);
    std::string text;
    // An unknown extension, a missing file or a failed read gives a null pointer, as does a module
    // that is not found or cannot be read.
    if (!language || !UtlDoesFileExist(fileName) || !SysReadFile(fileName, text)) return {};
    const Tokens tokens = Tokenize(text, *language);
    // An empty moduleName reads the first module or entity in the file.
    return *language == Language::Verilog ? ReadVerilog(tokens, moduleName) : ReadVhdl(tokens, moduleName);
}

}  // namespace Vymodel
