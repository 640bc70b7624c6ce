/*
 * Stores a database's KemletContentIf as a line-based text description beside the database, named
 * after it with the extension ide_pld, and reads it back. Each line is a key, a blank and a value.
 * KemletFormatDescription writes these lines and Parse reads them, with NameBase turning names
 * inside the project into names relative to the description's folder and back.
 * KemletIde_pldFileManagerIf ties one database to its description: Read parses into a temporary
 * content and copies it out only on success. Write formats the text, writes it atomically when it
 * differs, then calls the reload callback with the database name.
 */
#include "kemlet/KemletIde_pldFileManagerIf.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Must be the description's first line exactly, after a trailing carriage return is dropped; any
// other first line makes the text unreadable.
const char kHeader[] = "KEMLET_IDE_PLD 1";

// The description of a database: same folder and title, extension "ide_pld".
std::string DescriptionOf(const std::string& database)
{
    const std::size_t separator = database.find_last_of("/\\");
    const std::size_t dot = database.rfind('.');
    // A dot counts only after the last separator and not as the title's first character. For
    // example, "/d/top.ndb" gives "/d/top.ide_pld", "/d/.cfg" gives "/d/.cfg.ide_pld" and
    // "/d.x/top" gives "/d.x/top.ide_pld".
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator + 1);
    return (hasExtension ? database.substr(0, dot) : database) + ".ide_pld";
}

// A name takes the rest of its line: it must be there and hold no line break
// (any other byte reads back as written).
bool IsStorableName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\r\n") == std::string::npos;
}

// An optional value: empty, or a name.
bool IsStorableValue(const std::string& value) { return value.empty() || IsStorableName(value); }

bool IsStorable(const KemletContentIf& content, const std::string& databaseTitle)
{
    auto storable = [](const std::vector<std::string>& names) {
        return std::all_of(names.begin(), names.end(), IsStorableName);
    };
    const std::vector<KemletFileRecord> records = content.GetRecords();
    const bool recordsStorable = std::all_of(records.begin(), records.end(), [&](const KemletFileRecord& record) {
        // Kind -1 is written as no KIND line and read back as -1, and Parse refuses a negative
        // KIND, so a kind below -1 could not survive a round trip. Copy and format may be empty
        // because empty values are not written.
        return IsStorableName(record.name) && IsStorableValue(content.GetLocalCopy(record.name)) &&
               IsStorableValue(record.format) && record.kind >= -1;
    });
    const std::vector<KemletOptionalFile>& optional = content.GetOptionalFiles();
    const bool optionalStorable = std::all_of(optional.begin(), optional.end(),
                                              [](const KemletOptionalFile& file) { return IsStorableName(file.name); });
    // These lines are written only when not empty, so each value may be empty but must not break a
    // line.
    const std::string values[] = {databaseTitle, content.GetDesignName(), content.GetFamily(), content.GetDie(),
                                  content.GetPackage()};
    return recordsStorable && optionalStorable && storable(content.GetUsedInputFiles()) &&
           std::all_of(std::begin(values), std::end(values), IsStorableValue);
}

bool ReadFlag(const std::string& value, bool& flag)
{
    // Only the exact texts "0" and "1" are accepted; on anything else flag is left untouched.
    if (value != "0" && value != "1") return false;
    flag = value == "1";
    return true;
}

bool ReadOptionalFlag(const std::string& value, std::optional<bool>& flag)
{
    bool read = false;
    if (!ReadFlag(value, read)) return false;
    flag = read;
    return true;
}

bool IsAbsoluteName(const std::string& name)
{
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return true;
    const char drive = name.front();
    // A leading slash or backslash, or a drive letter and colon, makes a name absolute; "C:x"
    // counts too.
    return name.size() >= 2 && name[1] == ':' && ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'));
}

std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) return std::string();
    // A name in the root keeps the separator: "/b" gives "/" while "/a/b" gives "/a". A bare title
    // has no folder.
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

bool IsProjectFileName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // dot > 0 stops a name that is only the extension, such as ".prj", from counting.
    return dot != std::string::npos && dot > 0 && UtlIsSameFileName(name.substr(dot), ".prj");
}

// The project a description belongs to: the nearest folder at or above its
// own that holds a project file; empty when there is none (or the folder is
// not absolute). The root itself is never taken.
std::string ProjectFolderOf(const std::string& descriptionFolder)
{
    if (!IsAbsoluteName(descriptionFolder)) return std::string();
    // Walks up one folder at a time on the name as UtlResolveDots returns it, splitting only on
    // '/'.
    for (std::string folder = UtlResolveDots(descriptionFolder); folder.find_last_of('/') != std::string::npos;) {
        const std::size_t separator = folder.find_last_of('/');
        // For example, "/w/p/sub" checks "/w/p/sub", "/w/p" and "/w", then reaches "/" and stops
        // without checking it.
        if (separator + 1 == folder.size()) break;  // the root
        std::vector<std::string> names;
        // A folder that cannot be listed is passed over, and a matching name must also pass
        // UtlDoesFileExist.
        if (SysListFolder(folder, names) && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                return IsProjectFileName(name) && UtlDoesFileExist(folder + "/" + name);
            }))
            return folder;
        folder = separator == 0 ? folder.substr(0, 1) : folder.substr(0, separator);
    }
    return std::string();
}

// The project of a description whose writer knows the project file: its
// folder, spelled as in the description's own folder, when the description
// lies inside it and the file is there; otherwise the nearest one found.
std::string ProjectFolderOf(const std::string& descriptionFolder, const std::string& projectFile)
{
    // With no project file, or with a folder that is not absolute, the plain search decides.
    if (projectFile.empty() || !IsAbsoluteName(descriptionFolder)) return ProjectFolderOf(descriptionFolder);
    const std::string project = FolderOf(UtlResolveDots(projectFile));
    const std::string own = UtlResolveDots(descriptionFolder);
    // Never a root, which the search does not take either.
    const bool inside = project.find('/') != std::string::npos && project.back() != '/' &&
                        own.size() >= project.size() && (own.size() == project.size() || own[project.size()] == '/') &&
                        UtlIsSameFileName(own.substr(0, project.size()), project);
    // The folder is inside when the project folder is its prefix ending at a separator. With
    // project file "/w/p/top.prj", folders "/w/p/sub" and "/w/p" are inside but "/w/px" is not.
    if (!inside || !IsProjectFileName(projectFile) || !UtlDoesFileExist(projectFile))
        return ProjectFolderOf(descriptionFolder);
    // The prefix is taken from the description's own folder, so the project folder is spelled as
    // that folder spells it.
    return own.substr(0, project.size());
}

// How names are written into one description and read back from it.
// A name inside the project is written relative to the description's
// folder, so that a copied or moved project's descriptions name its own
// files; any other name stays absolute. A relative name is read against
// the description's folder; an absolute one (all names of older
// descriptions) as it stands.
struct NameBase {
    std::string folder;   // the description's folder; names as written when empty
    std::string project;  // the project folder; nothing made relative when empty

    std::string Read(const std::string& name) const
    {
        // A relative name is resolved against the description's folder: folder "/w/p/sub/d" and
        // name "../../src/a.v" give "/w/p/src/a.v".
        if (folder.empty() || IsAbsoluteName(name)) return name;
        return UtlResolveDots(folder + "/" + name);
    }

    std::string Written(const std::string& name) const
    {
        // Relative names, and all names when the folder or project is unknown, are written as
        // given.
        if (folder.empty() || project.empty() || !IsAbsoluteName(name)) return name;
        const std::string full = UtlResolveDots(name);
        const std::string own = UtlResolveDots(folder);
        const auto inProject = [this](const std::string& path) {
            // A path is in the project only when it lies strictly below the project folder, at a
            // separator.
            return path.size() > project.size() && path[project.size()] == '/' &&
                   UtlIsSameFileName(path.substr(0, project.size()), project);
        };
        // A name outside the project, or a description outside it, keeps its original absolute
        // spelling rather than the resolved one.
        if (!inProject(full) || (own != project && !inProject(own))) return name;
        std::string written;
        // Adds one "../" per folder level of the description below the project. With project
        // "/w/p" and own "/w/p/sub/d", "/w/p/src/a.v" becomes "../../src/a.v"; when own is the
        // project, it becomes "src/a.v".
        for (std::size_t at = project.size(); at != std::string::npos && at < own.size(); at = own.find('/', at + 1))
            written += "../";
        return written + full.substr(project.size() + 1);
    }
};

// A listed file whose COPY, KIND and FORMAT lines may still follow.
struct PendingFile {
    std::string name;
    bool link = false;
    // Set from a COPY line; only a LINK may have one.
    std::string copy;
    // -1 stands for no KIND line.
    int kind = -1;
    std::string format;
};

void Flush(std::optional<PendingFile>& pending, KemletContentIf& content)
{
    if (!pending) return;
    if (pending->link) {
        content.AddLink(pending->name, pending->copy);
        // AddLink takes no kind or format, so they are set on the file it has just added.
        content.SetLastFileAttributes(pending->kind, pending->format);
    } else {
        content.AddFile(pending->name, pending->kind, pending->format);
    }
    pending.reset();
}

// The content's lines after the header; false for a malformed line.
bool Parse(std::istream& in, KemletContentIf& content, const NameBase& base)
{
    // Flags, device parts and optional files are collected and applied after the last line, so
    // their lines may come in any order. A repeated key keeps its last value.
    std::optional<bool> runFailed, layoutCompleted, backAnnotated, synthesized;
    bool localCopies = false;
    std::string family, die, package;
    std::optional<PendingFile> pending;
    std::vector<KemletOptionalFile> optional;
    std::string line;
    while (std::getline(in, line)) {
        // Lines may end in CRLF, and blank lines are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A lone carriage return inside a line could not be written back.
        if (line.find('\r') != std::string::npos) return false;
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        // The key ends at the first blank and the rest, blanks included, is the value, so names
        // may contain blanks.
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        // Keys not listed below are ignored rather than refused. On a malformed line Parse returns
        // at once, leaving content partly filled.
        if (key == "WRITER") {
            int writer = 0;
            if (!UtlConvertToInteger(value, writer)) return false;
            content.SetWhoWroteTheFile(writer);
        } else if (key == "DATABASE" || key == "DESIGN" || key == "FAMILY" || key == "DIE" || key == "PACKAGE") {
            if (value.empty()) return false;
            if (key == "DATABASE") content.SetDescribedDatabase(value);
            if (key == "DESIGN") content.SetDesignName(value);
            if (key == "FAMILY") family = value;
            if (key == "DIE") die = value;
            if (key == "PACKAGE") package = value;
        } else if (key == "RUN_FAILED" || key == "LAYOUT_COMPLETED" || key == "BACK_ANNOTATED" ||
                   key == "SYNTHESIZED") {
            std::optional<bool>& flag = key == "RUN_FAILED"         ? runFailed
                                        : key == "LAYOUT_COMPLETED" ? layoutCompleted
                                        : key == "BACK_ANNOTATED"   ? backAnnotated
                                                                    : synthesized;
            if (!ReadOptionalFlag(value, flag)) return false;
        } else if (key == "LOCAL_COPIES") {
            if (!ReadFlag(value, localCopies)) return false;
        } else if (key == "FILE" || key == "LINK") {
            if (value.empty()) return false;
            // A new FILE or LINK line completes the file before it, so COPY, KIND and FORMAT lines
            // apply to the nearest file above them.
            Flush(pending, content);
            pending.emplace();
            pending->name = base.Read(value);
            pending->link = key == "LINK";
        } else if (key == "COPY") {
            // A COPY line needs a preceding LINK, may come only once per link and must not be
            // empty.
            if (!pending || !pending->link || !pending->copy.empty() || value.empty()) return false;
            pending->copy = base.Read(value);
        } else if (key == "KIND") {
            // KIND must follow a file line and must be a non-negative integer.
            if (!pending || !UtlConvertToInteger(value, pending->kind) || pending->kind < 0) return false;
        } else if (key == "FORMAT") {
            if (!pending || value.empty()) return false;
            pending->format = value;
        } else if (key == "USED") {
            if (value.empty()) return false;
            content.AddUsedInputFile(base.Read(value));
        } else if (key == "OPTIONAL") {
            const std::size_t nameStart = value.find(' ');
            int flag = 0;
            // The value is a flag, a blank and a non-empty name: "1 src/a.v" gives flag 1 and the
            // name "src/a.v", read against the folder.
            if (nameStart == std::string::npos || !UtlConvertToInteger(value.substr(0, nameStart), flag) ||
                nameStart + 1 >= value.size())
                return false;
            optional.push_back({base.Read(value.substr(nameStart + 1)), flag});
        }
    }
    // The last listed file has no later FILE or LINK line to complete it.
    Flush(pending, content);
    // SetOptionalFiles merges names that compare as file names, keeping the last flag.
    content.SetOptionalFiles(optional);
    if (runFailed) content.SetRunFailed(*runFailed);
    if (layoutCompleted) content.SetLayoutCompleted(*layoutCompleted);
    if (backAnnotated) content.SetBackAnnotated(*backAnnotated);
    if (synthesized) content.SetSynthesizedFlow(*synthesized);
    // Device parts that were not given are set as empty strings.
    content.SetDevice(family, die, package);
    content.SetLocalCopiesMade(localCopies);
    return true;
}

// A line only for an outcome the content states.
void WriteOptionalFlag(std::ostream& out, const char* key, const KemletContentIf& content,
                       bool (KemletContentIf::*query)(bool&) const)
{
    bool flag = false;
    // query fills flag and returns true only for an outcome the content states.
    if ((content.*query)(flag)) out << key << ' ' << (flag ? 1 : 0) << '\n';
}

// A line only for a value the content states.
void WriteValue(std::ostream& out, const char* key, const std::string& value)
{
    if (!value.empty()) out << key << ' ' << value << '\n';
}

std::string TitleOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

KemletIde_pldFileManagerIf::KemletIde_pldFileManagerIf(const std::string& database, WhoWroteTheFile writer,
                                                       KemletReloadCallback callback)
    : m_database(database), m_fileName(DescriptionOf(database)), m_writer(writer), m_callback(callback)
{
}

bool KemletIde_pldFileManagerIf::IsReady() const
{
    // The description must exist, and SysAccess must report 0 for it.
    return UtlDoesFileExist(m_fileName) && SysAccess(m_fileName, 4) == 0;
}

bool KemletIde_pldFileManagerIf::Read(KemletContentIf* content) const
{
    std::string text;
    // A null content, or a file that cannot be read, fails before any parsing.
    if (!content || !SysReadFile(m_fileName, text)) return false;
    KemletContentIf read;
    // Relative names are read against the description's own folder.
    if (!KemletParseDescription(text, read, FolderOf(m_fileName))) {
        SysDebugPrintf("Error: '%s' is not a readable place-and-route description.\n", m_fileName.c_str());
        return false;
    }
    // The database name comes from the manager, not from the text.
    read.SetDatabaseName(m_database);
    *content = read;
    return true;
}

bool KemletIde_pldFileManagerIf::Write(const KemletContentIf& content) const
{
    std::string text;
    const std::string folder = FolderOf(m_fileName);
    // Only the database's title is stored, and names are made relative only when a project folder
    // is found for the description.
    if (!KemletFormatDescription(content, m_writer, TitleOf(m_database), text, folder,
                                 ProjectFolderOf(folder, m_projectFile))) {
        SysDebugPrintf("Error: an empty name or a name with a line break cannot be written to '%s'.\n",
                       m_fileName.c_str());
        return false;
    }
    const SysPlace place = SysPlaceOf(m_fileName);
    // The file is rewritten only when its text differs; either way, a successful Write then calls
    // the callback.
    if (!SysFileHolds(place, text) && !SysWriteFileAtomically(place, text)) return false;
    if (m_callback) m_callback(m_database.c_str());
    return true;
}

bool KemletParseDescription(const std::string& text, KemletContentIf& content, const std::string& folder)
{
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    KemletContentIf read;
    // The project folder is left empty when reading, so relative names resolve against the folder
    // alone.
    if (header != kHeader || !Parse(in, read, NameBase{folder, std::string()})) return false;
    content = read;
    return true;
}

bool KemletFormatDescription(const KemletContentIf& content, WhoWroteTheFile writer, const std::string& databaseTitle,
                             std::string& text, const std::string& folder, const std::string& projectFolder)
{
    if (!IsStorable(content, databaseTitle)) return false;
    // The project folder is resolved so that its prefix matches the resolved names that
    // NameBase::Written compares.
    const NameBase base{folder, projectFolder.empty() ? std::string() : UtlResolveDots(projectFolder)};
    std::ostringstream out;
    // WRITER and LOCAL_COPIES are always written; the other scalar lines are written only when the
    // content states them.
    out << kHeader << '\n' << "WRITER " << static_cast<int>(writer) << '\n';
    WriteValue(out, "DATABASE", databaseTitle);
    WriteValue(out, "DESIGN", content.GetDesignName());
    WriteValue(out, "FAMILY", content.GetFamily());
    WriteValue(out, "DIE", content.GetDie());
    WriteValue(out, "PACKAGE", content.GetPackage());
    WriteOptionalFlag(out, "SYNTHESIZED", content, &KemletContentIf::GetSynthesizedFlow);
    WriteOptionalFlag(out, "RUN_FAILED", content, &KemletContentIf::GetRunFailed);
    WriteOptionalFlag(out, "LAYOUT_COMPLETED", content, &KemletContentIf::GetLayoutCompleted);
    WriteOptionalFlag(out, "BACK_ANNOTATED", content, &KemletContentIf::GetBackAnnotated);
    out << "LOCAL_COPIES " << (content.WereLocalCopiesMade() ? 1 : 0) << '\n';
    for (const KemletFileRecord& record : content.GetRecords()) {
        // Each file line comes before its COPY, KIND and FORMAT lines, as Parse expects.
        out << (content.IsLink(record.name) ? "LINK " : "FILE ") << base.Written(record.name) << '\n';
        const std::string copy = content.GetLocalCopy(record.name);
        WriteValue(out, "COPY", copy.empty() ? copy : base.Written(copy));
        // Kind -1 writes no KIND line, which Parse reads back as -1.
        if (record.kind >= 0) out << "KIND " << record.kind << '\n';
        WriteValue(out, "FORMAT", record.format);
    }
    for (const std::string& name : content.GetUsedInputFiles()) out << "USED " << base.Written(name) << '\n';
    for (const KemletOptionalFile& file : content.GetOptionalFiles())
        out << "OPTIONAL " << file.flag << ' ' << base.Written(file.name) << '\n';
    // text is set only when the content passed IsStorable.
    text = out.str();
    return true;
}

bool KemletIsConstraintLinkingEnabled() { return true; }

KemletIde_pldFileManagerIf* KemletGetNewFileManager(const char* file, WhoWroteTheFile writer,
                                                    KemletReloadCallback callback)
{
    // A null or empty database name yields no manager.
    if (!file || !*file) return nullptr;
    // The caller owns the manager until KemletDeleteFileManager.
    return std::make_unique<KemletIde_pldFileManagerIf>(file, writer, callback).release();
}

void KemletDeleteFileManager(KemletIde_pldFileManagerIf*& manager)
{
    // Deletes the manager on return and clears the caller's pointer.
    std::unique_ptr<KemletIde_pldFileManagerIf> owned(manager);
    manager = nullptr;
}
