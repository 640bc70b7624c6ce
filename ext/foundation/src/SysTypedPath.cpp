// A path the user typed, read as the text reading and the kernel would
// both read it, or refused where they differ.
//
// The text reading is the one every command has always made: "\"
// separates as "/" does (scripts written on Windows) and "." and ".." are
// resolved by the text. The kernel takes "\" for a character of a name and
// steps back from where a link leads. The two part on disk only: where a
// name holds "\" and is there, or where a ".." follows a link. Each such
// spot is looked at (a status per "\" name and per ".."; a text without
// either costs nothing), and a path read two ways is refused, never read
// as one of them.
#include "SysCommon.h"
#include "foundation/SysTypedPath.h"

#include "foundation/Sys.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// The helpers' own namespace: sources may be compiled together as one.
namespace {
namespace typed {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HoldsDotDot(std::string_view text)
{
    for (std::size_t at = text.find(".."); at != std::string_view::npos; at = text.find("..", at + 1)) {
        const bool starts = at == 0 || IsSeparator(text[at - 1]);
        const bool ends = at + 2 == text.size() || IsSeparator(text[at + 2]);
        if (starts && ends) return true;
    }
    return false;
}

// A failed status that means nothing stands there: the kernel would reach
// nothing by that name, and the text reading names no other file by it. A
// name too long for any folder to hold is not there either (the "\" of a
// long path written on Windows make it one name).
bool NothingThere(int code) { return code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The text up to `end` as the text reading names it.
std::string TextReading(const std::string& literal, std::size_t end)
{
    return SysGetQualifiedPath(literal.substr(0, end));
}

// A name that holds "\" and stands on disk: the text reading would take
// its "\" for separators. Looks at each such name from the left, up to the
// first that is not there (nothing below it is either). Empty when none
// stands, or when the whole path names the same file both ways.
std::string BackslashDoubt(const std::string& literal, const std::string& reading)
{
    if (literal.find('\\') == std::string::npos) return std::string();
    for (std::size_t begin = 0; begin <= literal.size();) {
        std::size_t end = literal.find('/', begin);
        if (end == std::string::npos) end = literal.size();
        if (literal.find('\\', begin) < end) {
            const std::string name = literal.substr(0, end);
            struct stat st;
            if (::lstat(name.c_str(), &st) != 0) {
                if (NothingThere(errno)) return std::string();
                return "cannot tell whether " + Quoted(name) + " is a name on disk: " + std::strerror(errno);
            }
            struct stat whole;
            struct stat read;
            if (::stat(literal.c_str(), &whole) == 0 && ::stat(reading.c_str(), &read) == 0 && SameFile(whole, read))
                return std::string();
            return Quoted(name) + " is a name on disk that holds '\\', which as a separator would name " +
                   Quoted(TextReading(literal, end)) + " instead";
        }
        begin = end + 1;
    }
    return std::string();
}

// A ".." that follows a link: the kernel steps back from where the link
// leads, the text to the folder that holds the link. Where both are the
// same folder the ".." reads one way. A name that is not there, or is no
// folder, leads nowhere for the kernel: the text reading names no other
// file then.
std::string DotDotDoubt(const std::string& literal)
{
    if (!HoldsDotDot(literal)) return std::string();
    std::vector<std::string> names;
    auto joined = [&names](std::size_t count) {
        std::string path;
        for (std::size_t i = 0; i < count; ++i) path += "/" + names[i];
        return path.empty() ? std::string("/") : path;
    };
    for (std::size_t begin = 0; begin <= literal.size();) {
        std::size_t end = begin;
        while (end < literal.size() && !IsSeparator(literal[end])) ++end;
        const std::string name = literal.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty() || name == ".") continue;
        if (name != "..") {
            names.push_back(name);
            continue;
        }
        if (names.empty()) continue;  // ".." at the root is the root
        const std::string link = joined(names.size());
        const std::string holder = joined(names.size() - 1);
        names.pop_back();
        struct stat st;
        if (::lstat(link.c_str(), &st) != 0) {
            if (NothingThere(errno)) continue;
            return "cannot tell where '..' after " + Quoted(link) + " leads: " + std::strerror(errno);
        }
        if (!S_ISLNK(st.st_mode)) continue;
        struct stat back;
        struct stat above;
        if (::stat((link + "/..").c_str(), &back) == 0 && ::stat(holder.c_str(), &above) == 0 && SameFile(back, above))
            continue;
        std::string target;
        const std::string leads = SysReadLink(link, target) ? " (to " + Quoted(target) + ")" : std::string();
        return Quoted(link) + " is a link" + leads + ", and '..' after it steps back from where it leads, not to " +
               Quoted(holder);
    }
    return std::string();
}

}  // namespace typed
}  // namespace

SysTypedPath SysReadTypedPath(const std::string& text, const std::string& folder)
{
    SysTypedPath out;
    out.path = AcmdGetFullPath(text, folder);
    if (out.path.empty()) return out;
    // The words as the kernel is given them: the folder as it names it, then
    // the text; and the same words as the text reading takes them, where a
    // text that starts with "\" is absolute too.
    std::string base = folder.empty() ? CwdirGetCurrentDirectory() : folder;
    if (base.empty() || base.front() != '/') base = CwdirGetCurrentDirectory() + "/" + base;
    const std::string below = text.empty() ? base : base + "/" + text;
    const std::string literal = !text.empty() && text.front() == '/' ? text : below;
    const std::string words = !text.empty() && typed::IsSeparator(text.front()) ? text : below;
    out.doubt = typed::BackslashDoubt(literal, out.path);
    if (out.doubt.empty()) out.doubt = typed::DotDotDoubt(words);
    if (!out.doubt.empty()) out.path.clear();
    return out;
}
