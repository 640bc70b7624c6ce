// Parser and writer helpers of the options files' line format.
#include "DefText.h"

#include "foundation/Sys.h"
#include "foundation/UtlAscii.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// Blanks are spaces and tabs only; every trim and split in this file uses this set, so other
// whitespace stays part of a name or value.
constexpr std::string_view kBlanks = " \t";
// Both a scoped value and any "@" statement in a user settings file fail with this one message.
constexpr const char* kDefaultsOnly =
    "only plain values belong in the user's settings (scoped values, choices and external "
    "names belong in the installed defaults)";

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

std::string_view TrimLeft(std::string_view text) { return UtlTrimLeft(text, kBlanks); }

std::string_view Trim(std::string_view text) { return UtlTrim(text, kBlanks); }

bool IsQuoted(std::string_view text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

std::string Unquote(std::string_view value)
{
    // Strips one pair of quotes only, and only when both ends hold one: a lone "\"" stays as it
    // is, and "\"\"a\"\"" becomes "\"a\"".
    return std::string(IsQuoted(value) ? value.substr(1, value.size() - 2) : value);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool SameScope(const DefScope& a, const DefScope& b)
{
    // Compares position by position, which is correct only because Conditions sorts each scope by
    // name. Names match exactly and values ignoring case, so [OS=linux] and [OS=Linux] count as
    // one scope.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DefCondition& x, const DefCondition& y) {
        return x.name == y.name && UtlIsSameNoCase(x.value, y.value);
    });
}

// A later definition of the same scope replaces the earlier one and, being
// written last, also wins ties against other scopes of the same size.
template <class T>
void Define(std::vector<DefScoped<T>>& list, DefScope scope, T data)
{
    // Removing the old entry before appending keeps at most one definition per scope, and leaves
    // the newest at the end.
    std::erase_if(list, [&](const DefScoped<T>& old) { return SameScope(old.scope, scope); });
    list.push_back(DefScoped<T>{std::move(scope), std::move(data)});
}

// Command-line words as ArgsParse splits them; false on an unterminated quote.
bool SplitWords(std::string_view text, DefWords& words)
{
    bool unterminated = false;
    // A quote left open makes the whole line fail, rather than yielding a partial word list.
    ArgsParse(std::string(text), words, &unterminated);
    return !unterminated;
}

// DefTextParse feeds the lines in order, then calls Finish once they have all parsed. Values and
// choices go into the content at once, but "@ext" pairs are held back until Finish.
class Parser {
public:
    Parser(const std::string& source, DefTextKind kind, DefContent& content)
        : m_source(source), m_kind(kind), m_content(content)
    {
    }

    bool Line(std::string_view line, int number);
    void Finish();
    const std::string& Error() const { return m_error; }

private:
    using ChoiceList = std::vector<DefScoped<DefWords>> DefVariable::*;

    bool Fail(const std::string& problem);
    bool Value(std::string_view text);
    bool Directive(std::string_view text);
    bool Visible(std::string_view text) { return Choices(text, &DefVariable::visible); }
    bool Hidden(std::string_view text) { return Choices(text, &DefVariable::hidden); }
    bool Choices(std::string_view text, ChoiceList list);
    bool External(std::string_view text);
    bool Head(std::string_view& text, std::string& name, DefScope& scope);
    bool Conditions(std::string_view text, const std::string& name, DefScope& scope);

    // This is a reference, so the source name must outlive the parser, as DefTextParse's parameter
    // does.
    const std::string& m_source;
    const DefTextKind m_kind;
    DefContent& m_content;
    // This is the number of the line being read, used only to prefix errors.
    int m_number = 0;
    std::string m_error;
    std::vector<std::pair<std::string, std::string>> m_external;  // in the order written
};

bool Parser::Fail(const std::string& problem)
{
    // Fail always returns false, so each check can end with return Fail(...); a later failure
    // would overwrite the message.
    m_error = m_source + ":" + std::to_string(m_number) + ": " + problem;
    return false;
}

bool Parser::Line(std::string_view line, int number)
{
    m_number = number;
    // One trailing carriage return is dropped so that CRLF files parse. "A = 1\r" is accepted, but
    // "A = 1\r\r" fails below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) {
        return Fail("the line holds a NUL character or a stray carriage return");
    }
    const std::string_view text = Trim(line);
    // A comment must start the line: in "A = 1 # note" the "# note" stays part of the value.
    if (text.empty() || text.front() == '#') return true;
    if (text.front() == '@') return Directive(text);
    return Value(text);
}

bool Parser::Value(std::string_view text)
{
    std::string name;
    DefScope scope;
    if (!Head(text, name, scope)) return false;
    if (!scope.empty() && m_kind == DefTextKind::UserSettings) return Fail(kDefaultsOnly);
    // The [] access creates the variable on its first line. Unquote lets a quoted value keep
    // blanks at its ends, which Trim in Head would otherwise have cut.
    Define(m_content.variables[name].values, std::move(scope), Unquote(text));
    return true;
}

bool Parser::Directive(std::string_view text)
{
    static const struct {
        std::string_view word;
        bool (Parser::*handler)(std::string_view);
    } kDirectives[] = {
        {"@choices", &Parser::Visible},
        {"@hidden", &Parser::Hidden},
        {"@ext", &Parser::External},
    };
    // The word runs to the first blank and is matched with case, so "@Choices" is an unknown
    // statement.
    const std::string_view word = text.substr(0, text.find_first_of(kBlanks));
    // This check comes before the match, so even an unknown statement in a user file reports
    // kDefaultsOnly.
    if (m_kind == DefTextKind::UserSettings) return Fail(kDefaultsOnly);
    for (const auto& directive : kDirectives) {
        if (directive.word == word) return (this->*directive.handler)(TrimLeft(text.substr(word.size())));
    }
    return Fail("unknown statement " + Quoted(word) + " (expected @choices, @hidden or @ext)");
}

bool Parser::Choices(std::string_view text, ChoiceList list)
{
    std::string name;
    DefScope scope;
    if (!Head(text, name, scope)) return false;
    DefWords words;
    if (!SplitWords(text, words)) return Fail("the choices of " + name + " have an unterminated quote");
    // The member pointer picks the visible or the hidden list, so both directives share one parse.
    Define(m_content.variables[name].*list, std::move(scope), std::move(words));
    return true;
}

bool Parser::External(std::string_view text)
{
    // The first "=" splits the line, so the internal value cannot hold one while the external name
    // can: "@ext on = a=b" maps "on" to "a=b".
    const std::size_t equal = text.find('=');
    if (equal == std::string_view::npos) return Fail("expected \"=\" after the internal value");
    const std::string internal(Trim(text.substr(0, equal)));
    std::string external = Unquote(Trim(text.substr(equal + 1)));
    if (internal.empty()) return Fail("the internal value of @ext is empty");
    if (external.empty()) return Fail("the external name of " + Quoted(internal) + " is empty");
    m_external.emplace_back(internal, std::move(external));
    return true;
}

// Reads "NAME", an optional "[conditions]" and the "=", leaving `text` at the
// trimmed rest of the line.
bool Parser::Head(std::string_view& text, std::string& name, DefScope& scope)
{
    // The name runs to a blank, "[" or "=". With none of these, the whole rest becomes the name
    // and the "=" check below fails.
    name = std::string(text.substr(0, text.find_first_of(" \t[=")));
    if (const char* problem = DefTextNameProblem(name)) return Fail(Quoted(name) + ": " + problem);
    text = TrimLeft(text.substr(name.size()));
    if (!text.empty() && text.front() == '[') {
        // The first "]" closes the conditions, so no condition value can hold a "]".
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return Fail("the conditions of " + name + " lack the closing \"]\"");
        if (!Conditions(text.substr(1, close - 1), name, scope)) return false;
        text = TrimLeft(text.substr(close + 1));
    }
    if (text.empty() || text.front() != '=') return Fail("expected \"=\" after " + name);
    // This leaves only the value text; quotes are handled by the caller.
    text = Trim(text.substr(1));
    return true;
}

bool Parser::Conditions(std::string_view text, const std::string& name, DefScope& scope)
{
    if (Trim(text).empty()) return Fail("the conditions of " + name + " are empty");
    while (true) {
        const std::size_t comma = text.find(',');
        // Parts are split at commas, so a condition value cannot hold one, and a trailing comma
        // yields an empty part that fails the "=" check.
        const std::string_view part = Trim(text.substr(0, comma));
        const std::size_t equal = part.find('=');
        if (equal == std::string_view::npos) return Fail("the condition " + Quoted(part) + " lacks \"=\"");
        DefCondition condition{std::string(Trim(part.substr(0, equal))), std::string(Trim(part.substr(equal + 1)))};
        if (const char* problem = DefTextNameProblem(condition.name)) {
            return Fail("the condition " + Quoted(part) + ": " + problem);
        }
        if (condition.value.empty() || condition.value.find('=') != std::string::npos) {
            return Fail("the condition " + Quoted(part) + " needs one value without \"=\"");
        }
        for (const DefCondition& other : scope) {
            if (other.name == condition.name) return Fail("the condition " + condition.name + " is named twice");
        }
        scope.push_back(std::move(condition));
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    // Sorting makes [B=1,A=2] and [A=2,B=1] one scope for SameScope.
    std::sort(scope.begin(), scope.end(), [](const DefCondition& a, const DefCondition& b) { return a.name < b.name; });
    return true;
}

// The last definition of an internal value answers internal -> external; an
// external name shared by several internal values answers with the first of
// them.
void Parser::Finish()
{
    // The first pass lets the last "@ext" of an internal value win. The second adds a reverse
    // entry only for pairs still current, and emplace keeps the first of those. For example, "a =
    // X", "a = Y", "b = Y" gives internalOf Y -> a, with no entry for X.
    for (const auto& [internal, external] : m_external) m_content.externalOf[internal] = external;
    for (const auto& [internal, external] : m_external) {
        if (m_content.externalOf[internal] == external) m_content.internalOf.emplace(external, internal);
    }
}

}  // namespace

bool DefTextParse(std::string_view text, const std::string& source, DefTextKind kind, DefContent& content,
                  std::string& error)
{
    Parser parser(source, kind, content);
    int number = 1;
    // The test "<= size" reads one more, empty, line after a final newline; empty text still makes
    // one line. Line numbers count from 1.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.Line(text.substr(start, end - start), number)) {
            error = parser.Error();
            return false;
        }
        start = end + 1;
    }
    // Finish runs only on success; after a failure the content may already hold the lines read
    // before it.
    parser.Finish();
    return true;
}

const char* DefTextNameProblem(std::string_view name)
{
    if (name.empty()) return "the name is empty";
    // A name starting with "#" or "@" would read back as a comment or a statement, never as a
    // value.
    if (name.front() == '#' || name.front() == '@') return "the name begins with \"#\" or \"@\"";
    for (const char c : name) {
        if (c == '\n' || c == '\r') return "the name holds a line break";
        if (c == '\0') return "the name holds a NUL character";
        if (IsBlank(c)) return "the name holds a blank";
        if (c == '=' || c == '[' || c == ']') return "the name holds \"=\", \"[\" or \"]\"";
    }
    return nullptr;
}

const char* DefTextValueProblem(std::string_view value)
{
    for (const char c : value) {
        if (c == '\n' || c == '\r') return "the value holds a line break";
        if (c == '\0') return "the value holds a NUL character";
    }
    return nullptr;
}

std::string DefTextQuoteValue(const std::string& value)
{
    // Quotes are added only where reading back would change the value. Blanks at its ends would be
    // trimmed, and a value that already looks quoted would be unquoted: "\"a\"" is written
    // "\"\"a\"\"" and read back as "\"a\"". An empty value stays unquoted, since "A =" reads back
    // as "".
    const bool changes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    return changes ? Quoted(value) : value;
}

std::string DefTextJoinWords(const DefWords& words)
{
    std::string text;
    for (const std::string& word : words) {
        if (&word != &words.front()) text += ' ';
        text += ArgsQuote(word);
    }
    return text;
}

namespace {

// The name of a plain value line ("NAME = value", as Parser::Value reads it)
// and where its value begins; an empty name for any other line.
std::string_view PlainLineName(std::string_view line, std::size_t& valueAt)
{
    // This mirrors Head without conditions: in "A[x=1] = v" the name is followed by "[" rather
    // than "=", so scoped lines are never matched and are kept as they are.
    const std::string_view text = TrimLeft(line);
    if (text.empty() || text.front() == '#' || text.front() == '@') return {};
    const std::string_view name = text.substr(0, text.find_first_of(" \t[="));
    if (DefTextNameProblem(name)) return {};
    // Counts the offset inside the untrimmed line, so valueAt can be used on the line as stored.
    std::size_t at = line.find_first_not_of(kBlanks, line.size() - text.size() + name.size());
    if (at == std::string_view::npos || line[at] != '=') return {};
    at = line.find_first_not_of(kBlanks, at + 1);
    // With nothing after the "=", the value begins at the end of the line.
    valueAt = at == std::string_view::npos ? line.size() : at;
    return name;
}

}  // namespace

std::string DefTextRewrite(std::string_view text, const std::vector<DefTextChange>& changes)
{
    std::map<std::string_view, const DefTextChange*> byName;
    // A name listed twice keeps its last change. The keys view the strings inside changes, which
    // outlive the map.
    for (const DefTextChange& change : changes) byName[change.name] = &change;
    std::set<std::string_view> placed;
    std::string out;
    out.reserve(text.size() + 64 * changes.size());
    std::string_view newline;  // the file's line end, from its first line
    for (std::size_t start = 0; start < text.size();) {
        // This is one past the line's "\n", or the text's end when the last line has none. For
        // "A=1", find gives npos, the min gives 2, and end is 3.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        const std::string_view whole = text.substr(start, end - start);
        start = end;
        std::string_view line = whole;
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The line's own ending ("\r\n", "\n" or none) is kept, so that rewritten lines keep it.
        const std::string_view ending = whole.substr(line.size());
        if (newline.empty()) newline = ending;
        std::size_t valueAt = 0;
        const auto found = byName.find(PlainLineName(line, valueAt));
        if (found == byName.end()) {
            out += whole;
            continue;
        }
        // Every line of a changed name is handled, not only the first, so duplicate lines all get
        // the new value or all go.
        placed.insert(found->first);
        const std::optional<std::string>& value = found->second->value;
        if (!value) continue;  // unset: its lines go
        // A line that already reads back as the value is kept byte for byte, with the user's
        // quoting and spacing.
        if (Unquote(Trim(line.substr(valueAt))) == *value) {
            out += whole;
            continue;
        }
        // Everything before the value (the indent, the name, the spacing and the "=") is kept;
        // only the value is replaced.
        out.append(line.substr(0, valueAt)).append(DefTextQuoteValue(*value)).append(ending);
    }
    // Empty text, or a single line without an ending, falls back to "\n".
    if (newline.empty()) newline = "\n";
    for (const DefTextChange& change : changes) {
        // Appends only names set and found on no line, and only the change byName chose, so a name
        // listed twice is added once with its last value.
        if (!change.value || placed.count(change.name) != 0 || byName[change.name] != &change) continue;
        // If the last line had no ending, one is added first so that the new line does not join
        // it.
        if (!out.empty() && out.back() != '\n') out += newline;
        out.append(change.name).append(" = ").append(DefTextQuoteValue(*change.value)).append(newline);
    }
    return out;
}
