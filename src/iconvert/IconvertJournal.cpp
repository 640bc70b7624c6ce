// The record of a conversion's moves, its lock, the undoing of the moves of
// a conversion that did not finish, and the look at the next open.
#include "iconvert/IconvertJournal.h"

#include "ifile/IfileObject.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "src/iconvert/IconvertFolders.h"
#include "src/iconvert/IconvertRename.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::string_view kHeader = "quorlane-conversion 1";

// The journal that holds its lock now: the open's conversion.
IconvertJournal* g_active = nullptr;

// A path on a line of its own: the backslash and the line breaks a file's
// name may hold are written as escapes.
std::string Escaped(std::string_view path)
{
    std::string text;
    text.reserve(path.size());
    for (const char c : path) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string path;
    path.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            path += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\')
            path += '\\';
        else if (text[i] == 'n')
            path += '\n';
        else if (text[i] == 'r')
            path += '\r';
        else
            return std::nullopt;
    }
    return path;
}

// A path that stays in the folder it is relative to, whatever the record
// holds: not empty, not absolute, no empty, "." or ".." part, no NUL.
bool StaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// The name of `path` when it lies directly in `folder` (both relative to
// the project's folder); empty otherwise.
std::string_view NameDirectlyIn(std::string_view path, std::string_view folder)
{
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/') return {};
    const std::string_view name = path.substr(folder.size() + 1);
    // No name a folder listing gives is longer.
    constexpr std::size_t kLongestName = 255;
    return name.find('/') == std::string_view::npos && name.size() <= kLongestName ? name : std::string_view();
}

// The title of a file named `name` as a conversion takes it: a listed name
// with a backslash keeps only what follows it.
std::string TitleOf(std::string_view name)
{
    return IfileObject(ImodelFileName(std::string(name)), zorpaFT_UNKNOWN, ImodelFMInternal, true, false)
        .GetFileTitleAndExt();
}

// True when `moved` is the name a move gives the file `from`: its own or
// one of its numbered forms (IconvertNumberedName).
bool SameOrNumbered(std::string_view from, std::string_view moved)
{
    const std::string name = TitleOf(from);
    if (moved == IconvertNumberedName(name, 0)) return true;
    // The number stands between the last "_" before the last dot and it.
    const std::size_t dot = moved.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::size_t first = dot;
    while (first > 0 && moved[first - 1] >= '0' && moved[first - 1] <= '9') --first;
    const std::string_view digits = moved.substr(first, dot - first);
    if (first == 0 || moved[first - 1] != '_' || digits.empty() || digits.front() == '0' || digits.size() > 9)
        return false;
    return moved == IconvertNumberedName(name, std::stoi(std::string(digits)));
}

// The last name of a path relative to the project's folder.
std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// The names of `full` below the project's folder, as the record keeps
// them; empty when it is no place beneath the folder.
std::string RelativeInProject(const std::string& full)
{
    const SysPlace place = SysProjectPlace(full);
    return place.Made() && StaysInside(place.Relative()) ? place.Relative() : std::string();
}

// Whether `a` and `b` are two names of one file, as a move cut between its
// two steps leaves it: the same file, a link at neither name, and not one
// name reached twice through a folder link. Only then does deleting one of
// them keep the file.
bool TwoNamesOfOneFile(const SysPlace& a, const SysPlace& b)
{
    SysStatInfo status;
    for (const SysPlace* place : {&a, &b})
        if (SysNameStat(place->Path(), &status) != 0 || !SysIsRegularFile(status)) return false;
    SysFileIdentity first;
    SysFileIdentity second;
    if (!SysReaches(a, nullptr, &first) || !SysReaches(b, nullptr, &second) || first != second) return false;
    SysFileIdentity firstFolder;
    SysFileIdentity secondFolder;
    if (!SysReaches(a.Parent(), nullptr, &firstFolder) || !SysReaches(b.Parent(), nullptr, &secondFolder)) return false;
    return firstFolder != secondFolder || a.Name() != b.Name();
}

// Whether `link` is a symbolic link that reaches the file at `file`, which
// is no link itself.
bool LinkTo(const SysPlace& link, const SysPlace& file)
{
    SysStatInfo status;
    if (SysNameStat(link.Path(), &status) != 0 || !SysIsSymbolicLink(status) ||
        SysNameStat(file.Path(), &status) != 0 || SysIsSymbolicLink(status))
        return false;
    SysFileIdentity reached;
    SysFileIdentity there;
    return SysReaches(link, nullptr, &reached) && SysReaches(file, nullptr, &there) && reached == there;
}

// Whether the file at `made` is a copy of the file at `source` that may go:
// another file than the source (a name linked to it, or the source itself,
// is the user's only one), holding the source's bytes, both reached beneath
// the project (a source that leads out was never copied in).
bool CopyOf(const SysPlace& made, const SysPlace& source)
{
    SysFileIdentity madeFile;
    SysFileIdentity sourceFile;
    if (!SysReaches(made, nullptr, &madeFile) || !SysReaches(source, nullptr, &sourceFile) || madeFile == sourceFile)
        return false;
    std::string bytes;
    return SysReadFile(source, bytes, kSysMaxSourceBytes) && SysFileHolds(made, bytes);
}

}  // namespace

IconvertJournal::IconvertJournal(std::string projectFile)
    : m_projectFile(std::move(projectFile)), m_folder(FolderOf(m_projectFile)), m_record(RecordOf(m_projectFile))
{
}

IconvertJournal::~IconvertJournal()
{
    if (g_active == this) g_active = nullptr;
}

std::string IconvertJournal::RecordOf(const std::string& projectFile) { return projectFile + ".converting"; }

std::string IconvertJournal::Format(const Contents& contents)
{
    std::string text(kHeader);
    text += "\nversion " + std::to_string(contents.major) + " " + std::to_string(contents.minor) + "\n";
    for (const Move& move : contents.moves) text += "from " + Escaped(move.from) + "\nto " + Escaped(move.to) + "\n";
    for (const Move& copy : contents.copies) text += "copy " + Escaped(copy.from) + "\nto " + Escaped(copy.to) + "\n";
    return text;
}

std::optional<IconvertJournal::Contents> IconvertJournal::Parse(const std::string& text)
{
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Written whole, the record ends with its last line's break.
        if (end == std::string_view::npos) return std::nullopt;
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || lines[0] != kHeader || !lines[1].starts_with("version ")) return std::nullopt;
    Contents contents;
    const std::string_view version = lines[1].substr(8);
    const std::size_t blank = version.find(' ');
    if (blank == std::string_view::npos ||
        !UtlConvertToInteger(std::string(version.substr(0, blank)), contents.major) ||
        !UtlConvertToInteger(std::string(version.substr(blank + 1)), contents.minor))
        return std::nullopt;
    if (lines.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 2; i < lines.size(); i += 2) {
        // The copies come after every move, as they are made.
        const bool copy = lines[i].starts_with("copy ");
        if (!(copy || (lines[i].starts_with("from ") && contents.copies.empty())) || !lines[i + 1].starts_with("to "))
            return std::nullopt;
        std::optional<std::string> from = Unescaped(lines[i].substr(5));
        std::optional<std::string> to = Unescaped(lines[i + 1].substr(3));
        if (!from || !to || !StaysInside(*from) || !StaysInside(*to)) return std::nullopt;
        (copy ? contents.copies : contents.moves).push_back({std::move(*from), std::move(*to)});
    }
    return contents;
}

std::optional<IconvertJournal::Foreign> IconvertJournal::ForeignStep(const Contents& contents)
{
    const std::vector<IconvertFolderMove> folders = IconvertFolderMoves();
    for (const Move& move : contents.moves) {
        const bool shaped = std::any_of(folders.begin(), folders.end(), [&](const IconvertFolderMove& folder) {
            const std::string_view name = NameDirectlyIn(move.from, folder.from);
            return !name.empty() && SameOrNumbered(name, NameDirectlyIn(move.to, folder.to));
        });
        if (!shaped) return Foreign{move, false};
    }
    for (const Move& copy : contents.copies) {
        const std::string_view name = NameDirectlyIn(copy.to, kIconvertPackageFolder);
        if (name.empty() || name != TitleOf(LastName(copy.from))) return Foreign{copy, true};
    }
    return std::nullopt;
}

bool IconvertJournal::Write(std::string* error)
{
    return SysWriteFileAtomically(SysProjectPlace(m_record), Format(m_contents), error);
}

bool IconvertJournal::Begin(int major, int minor, std::string& reason)
{
    // One shell converts a project at a time; a lock its killed writer left
    // is taken over. No wait: the other shell's conversion takes seconds.
    m_lock.emplace(SysLockFileName(SysProjectPlace(m_record)), 0);
    if (!m_lock->Held()) {
        reason = m_lock->Busy() ? "another shell converts it (" + m_lock->Reason() + ")"
                                : "its lock cannot be made (" + m_lock->Reason() + ")";
        m_lock.reset();
        return false;
    }
    m_contents = Contents{major, minor, {}, {}};
    std::string error;
    if (!Write(&error)) {
        reason = "the record of its conversion cannot be written (" + error + ")";
        m_lock.reset();
        return false;
    }
    g_active = this;
    return true;
}

IconvertJournal* IconvertJournal::Active() { return g_active; }

void IconvertJournal::DeferCopy(const std::string& from, const std::string& to)
{
    if (!m_lock) return;
    // A name copied to twice holds the last copy.
    const auto [at, added] = m_copyIndex.try_emplace(to, m_waitingCopies.size());
    if (added) {
        m_waitingCopies.push_back({from, to});
    } else {
        m_waitingCopies[at->second].from = from;
    }
}

bool IconvertJournal::MakeCopies()
{
    std::vector<Move> waiting = std::move(m_waitingCopies);
    m_waitingCopies.clear();
    m_copyIndex.clear();
    if (!m_lock || waiting.empty()) return true;
    const std::size_t before = m_contents.copies.size();
    std::vector<const Move*> recorded;
    for (const Move& copy : waiting) {
        Move relative{RelativeInProject(copy.from), RelativeInProject(copy.to)};
        if (relative.from.empty() || relative.to.empty()) {
            // No file beneath the project (a package outside it): nothing
            // comes in, and the copy says so as a parse's does.
            ImodelCopyOwnFile(copy.from, copy.to);
            continue;
        }
        m_contents.copies.push_back(std::move(relative));
        recorded.push_back(&copy);
    }
    if (recorded.empty()) return true;
    if (!Write(nullptr)) {
        m_contents.copies.resize(before);
        return false;
    }
    // The folder of a copy may have gone with the last file moved out of it.
    for (const Move* copy : recorded) {
        const SysPlace to = SysProjectPlace(copy->to);
        if (!to.IsHeldFolder() && UtlValidateOrCreateFolder(to.Parent())) ImodelCopyOwnFile(copy->from, copy->to);
    }
    return true;
}

void IconvertJournal::Release()
{
    m_lock.reset();
    m_waitingCopies.clear();
    m_copyIndex.clear();
    if (g_active == this) g_active = nullptr;
}

bool IconvertJournal::Record(const std::vector<std::pair<std::string, std::string>>& moves)
{
    if (!m_lock) return true;
    const std::size_t before = m_contents.moves.size();
    for (const auto& [from, to] : moves) {
        Move move{RelativeInProject(from), RelativeInProject(to)};
        if (move.from.empty() || move.to.empty()) {
            m_contents.moves.resize(before);
            return false;
        }
        m_contents.moves.push_back(std::move(move));
    }
    if (Write(nullptr)) return true;
    m_contents.moves.resize(before);
    return false;
}

void IconvertJournal::Finish()
{
    if (!m_lock) return;
    // The lock goes first: a shell killed between the two leaves a record
    // alone, which the next open finds with its project file converted.
    Release();
    SysDelete(SysProjectPlace(m_record));
}

IconvertJournal::Undone IconvertJournal::Undo()
{
    if (!m_lock) return Undone();
    const Undone undone = UndoAll(m_folder, m_contents);
    Release();
    TellUndone(m_projectFile, undone);
    // Not every file back: the record stays for the next open.
    if (undone.stuck == 0) SysDelete(SysProjectPlace(m_record));
    return undone;
}

void IconvertJournal::TellUndone(const std::string& projectFile, const Undone& undone)
{
    if (undone.stuck > 0) {
        ImodelDisplayCONVERSION_NOT_UNDONE_MSG(projectFile.c_str(), undone.stuck, RecordOf(projectFile).c_str());
    } else if (undone.back > 0) {
        ImodelDisplayCONVERSION_UNDONE_MSG(projectFile.c_str(), undone.back);
    }
}

IconvertJournal::Undone IconvertJournal::UndoAll(const std::string& folder, const Contents& contents)
{
    // The copies first. A copy's name that a move left free holds the
    // copy only while that move's file is still at its new place: once it
    // went back (an undoing cut short before), or never moved, the file
    // there is the user's own, whatever it holds.
    const SysPlace project = SysProjectPlace(folder);
    std::unordered_map<std::string, std::string> movedFrom;
    for (const Move& move : contents.moves) movedFrom.emplace(move.from, move.to);
    for (auto copy = contents.copies.rbegin(); copy != contents.copies.rend(); ++copy) {
        const SysPlace madePlace = project.Below(copy->to);
        const std::string made = madePlace.Path();
        SysStatInfo status;
        if (SysNameStat(made, &status) != 0 || !SysIsRegularFile(status)) continue;
        const auto move = movedFrom.find(copy->to);
        if (move != movedFrom.end() && SysNameStat(project.Below(move->second).Path(), &status) != 0) continue;
        // A file of that name that holds other bytes stays (a move that
        // needs the name says so below).
        if (CopyOf(madePlace, project.Below(copy->from))) SysDelete(madePlace);
    }
    Undone undone;
    const std::vector<Move>& moves = contents.moves;
    // The last move first: a name a later move took from an earlier one's
    // place is free again before that one goes back.
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        const SysPlace fromPlace = project.Below(move->from);
        const SysPlace toPlace = project.Below(move->to);
        const std::string from = fromPlace.Path();
        const std::string to = toPlace.Path();
        SysStatInfo status;
        // Not moved (a move that failed, one not made yet), or back already.
        if (SysNameStat(to, &status) != 0) continue;
        if (SysNameStat(from, &status) == 0) {
            // A move cut short between its two steps leaves the file under
            // both names, and a link at the new name to the file at the old
            // one is no copy of it: the new name goes. A copy of the moved
            // file made at its old place since (a parse copies each package
            // into the package folder) gives way to it. Anything else stays.
            std::string moved;
            const bool secondName = TwoNamesOfOneFile(fromPlace, toPlace) || LinkTo(toPlace, fromPlace);
            if (secondName ? SysDelete(toPlace) == SysRemoval::Removed
                           : SysReadFile(toPlace, moved, kSysMaxSourceBytes) && SysFileHolds(fromPlace, moved) &&
                                 SysRename(toPlace, fromPlace) == 0) {
                ++undone.back;
            } else {
                ImodelDisplayCONVERSION_NOT_PUT_BACK_MSG(to.c_str(), from.c_str(), "a file of that name is there");
                ++undone.stuck;
            }
            continue;
        }
        // The folder it came from may have gone with its last file.
        if (fromPlace.IsHeldFolder() || !UtlValidateOrCreateFolder(fromPlace.Parent()) ||
            !IconvertRenameInProject(toPlace, fromPlace)) {
            ImodelDisplayCONVERSION_NOT_PUT_BACK_MSG(to.c_str(), from.c_str(), "it could not be renamed");
            ++undone.stuck;
            continue;
        }
        ++undone.back;
    }
    return undone;
}

IconvertJournal::Found IconvertJournal::Recover(const std::string& projectFile,
                                                const std::function<bool(int& major, int& minor)>& readVersion)
{
    const std::string record = RecordOf(projectFile);
    SysStatInfo status;
    if (SysNameStat(record, &status) != 0) return Found::None;
    // The record is looked at under its lock: a shell that converts now
    // holds it, and its moves are not undone under it.
    const SysLockFile lock(SysLockFileName(SysProjectPlace(record)), 0);
    if (lock.Busy()) {
        ImodelDisplayCONVERSION_UNDER_WAY_MSG(projectFile.c_str(), lock.Reason().c_str());
        return Found::UnderWay;
    }
    if (!lock.Held()) {
        ImodelDisplayCONVERSION_NOT_SETTLED_MSG(record.c_str(), projectFile.c_str(), lock.Reason().c_str());
        return Found::Damaged;
    }
    // Gone meanwhile: the shell that held the lock finished.
    if (SysNameStat(record, &status) != 0) return Found::None;
    std::string text;
    const std::optional<Contents> contents =
        SysReadFile(record, text, kSysMaxReadBytes) ? Parse(text) : std::optional<Contents>();
    if (!contents) {
        ImodelDisplayCONVERSION_RECORD_DAMAGED_MSG(record.c_str(), projectFile.c_str());
        return Found::Damaged;
    }
    // Only the moves a conversion makes are undone, and only all of them:
    // a record shipped with the project may name any place in it.
    if (const std::optional<Foreign> foreign = ForeignStep(*contents)) {
        const std::string folder = FolderOf(projectFile);
        const std::string from = folder + SysGetDirChar() + foreign->move.from;
        const std::string to = folder + SysGetDirChar() + foreign->move.to;
        ImodelDisplayCONVERSION_RECORD_FOREIGN_MSG(record.c_str(), projectFile.c_str(),
                                                   foreign->copy ? "copy" : "move", from.c_str(), to.c_str());
        return Found::Damaged;
    }
    // A project file whose version cannot be read says nothing of the
    // conversion (its reader tells why): the record stays for an open that
    // can read it.
    int major = -1;
    int minor = -1;
    if (!readVersion(major, minor)) return Found::Damaged;
    // The project file of the version converted from still names the files
    // where they were: the moves are undone. One converted (or otherwise
    // rewritten) since names them where they are.
    Found found = Found::Finished;
    if (major == contents->major && minor == contents->minor) {
        const Undone undone = UndoAll(FolderOf(projectFile), *contents);
        TellUndone(projectFile, undone);
        // Not every file back: the record stays, and the project is not
        // opened, until the way is free.
        if (undone.stuck > 0) return Found::Stuck;
        found = Found::Undone;
    }
    SysDelete(SysProjectPlace(record));
    return found;
}
