/*
 * Answers what file values need from the process-wide Imodel instance: the project folder and its
 * stamp, the file manager, the workspace and the parse-on-open switch. ifileProjectFolder falls
 * back to a static empty name, and ifileProjectFolderStamp to 0, while no design manager exists.
 * The string helpers handle names under the project token: stripping the token, joining a folder
 * with a relative name or checking such a join without building it, taking titles, and resolving
 * dot and empty segments. ifileSameFileIndex hashes file-name keys against the project folder
 * captured when it is built.
 */
#include "src/ifile/IfileObjectModel.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>

#include <utility>

namespace {

// The token's length is computed once, at static initialization.
const std::size_t kTokenLength = std::char_traits<char>::length(ImodelProjectToken);

}  // namespace

const ImodelFileName& ifileProjectFolder()
{
    // A static empty name gives callers a reference that stays valid while there is no design
    // manager.
    static const ImodelFileName none;
    ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
    return design ? design->GetProjectFolder() : none;
}

std::uint64_t ifileProjectFolderStamp()
{
    ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
    return design ? design->GetProjectFolderStamp() : 0;
}

IfileManager* ifileFileManager() { return Imodel::GetInstance().GetFileManager(); }

Ktwkspace::Workspace* ifileCurrentWorkspace() { return Imodel::GetInstance().GetCurrentWorkspace(); }

bool ifileParseCxfOnOpen() { return Imodel::GetInstance().ParseCxfOnOpen(); }

bool ifileStartsWithProjectToken(std::string_view name) { return name.starts_with(ImodelProjectToken); }

std::string_view ifileStripProjectToken(std::string_view name)
{
    // std::min keeps a name shorter than the token from going out of range. At most one separator
    // after the token is skipped: "<project>/hdl/a.v" gives "hdl/a.v".
    std::size_t start = std::min(kTokenLength, name.size());
    if (start < name.size() && ifileIsSeparator(name[start])) ++start;
    return name.substr(start);
}

std::string_view ifileTitleOf(std::string_view name)
{
    const std::size_t separator = name.find_last_of("/\\");
    // A separator at position 0 keeps the whole text: "/a" stays "/a", while "x/a.v" gives "a.v".
    return separator == std::string_view::npos || separator == 0 ? name : name.substr(separator + 1);
}

std::string ifileJoinProjectFolder(const std::string& folder, std::string_view relative)
{
    std::string full;
    full.reserve(folder.size() + 1 + relative.size());
    full = folder;
    // SysGetDirChar is added only when the folder is empty or does not end in a separator. An
    // empty folder therefore gives the separator followed by the relative name.
    if (full.empty() || !ifileIsSeparator(full.back())) full += SysGetDirChar();
    return full += relative;
}

bool ifileIsJoinOf(std::string_view full, std::string_view folder, std::string_view relative)
{
    // Applies the same separator rule as ifileJoinProjectFolder; the length test comes first, so
    // the prefix and suffix checks cannot overlap.
    const bool separator = folder.empty() || !ifileIsSeparator(folder.back());
    return full.size() == folder.size() + (separator ? 1 : 0) + relative.size() && full.starts_with(folder) &&
           (!separator || full[folder.size()] == SysGetDirChar()) && full.ends_with(relative);
}

// The folder is captured once; hashes made by this index ignore later folder changes.
ifileSameFileIndex::ifileSameFileIndex() : m_folder(ifileProjectFolder().GetString()) {}

std::uint64_t ifileSameFileIndex::Hash(const IfileObject& file) const
{
    return ImodelFileNameKeyHash(file.GetInternalFileName().GetString(), m_folder);
}

void ifileSameFileIndex::Add(const IfileObject& file, std::ptrdiff_t position)
{
    m_table.Insert(Hash(file), static_cast<std::size_t>(position));
}

namespace {

// Whether a segment of the name is ".", ".." or empty (a separator doubled
// past the start, where "//" may begin a network name): a dot begins a
// segment and only dots follow it up to the next separator (".hidden.vhd"
// holds none).
bool HoldsDotOrEmptySegment(std::string_view name)
{
    // The search starts at 1, so a "//" that opens the name is not counted.
    if (name.find("//", 1) != std::string_view::npos) return true;
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
        if (dot != 0 && name[dot - 1] != '/') continue;
        std::size_t end = dot + 1;
        if (end < name.size() && name[end] == '.') ++end;
        // Example: in "a/../b", the dot at 2 follows '/', and position 4 is '/', so the result is
        // true. In ".hidden.vhd", the first dot is followed by 'h' and the second follows 'n', so
        // neither counts.
        if (end == name.size() || name[end] == '/') return true;
    }
    return false;
}

}  // namespace

void ifileResolveDotSegments(std::string& name)
{
    if (!HoldsDotOrEmptySegment(name)) return;
    if (!ifileStartsWithProjectToken(name)) {
        // An empty resolution keeps the name as it was.
        std::string resolved = UtlResolveDots(name);
        if (!resolved.empty()) name = std::move(resolved);
        return;
    }
    // Separators left after the token are trimmed before resolving. An empty result means the name
    // denotes the folder itself.
    const std::string relative = UtlResolveDots(UtlTrimLeft(ifileStripProjectToken(name), "/"));
    if (relative.empty()) return;  // the folder itself: no file to name
    const ImodelFileName& folder = ifileProjectFolder();
    // A name that stays inside the folder, or a project with no folder, is rebuilt as the token,
    // the directory separator and the resolved relative name.
    if (!ifileClimbsOut(relative) || folder.empty()) {
        name = ifileJoinProjectFolder(ImodelProjectToken, relative);
        return;
    }
    // Out of the folder, and perhaps back into it ("<project>/../p/a.v").
    const std::string full = UtlResolveDots(ifileJoinProjectFolder(folder.GetString(), relative));
    ImodelFileName inside;
    // After resolving against the real folder, a name that lands back inside the project gets a
    // token form; otherwise it keeps the absolute name.
    name = ImodelGetRelativeFileName(full, inside, true, zorpaFT_UNKNOWN)
               ? ifileJoinProjectFolder(ImodelProjectToken, inside.GetString())
               : full;
}

bool ifileClimbsOut(std::string_view relative)
{
    // Without "..", nothing is resolved. "a/../b" resolves to "b" and stays inside; "a/../../x"
    // gives "../x" and climbs out.
    if (relative.find("..") == std::string_view::npos) return false;
    const std::string resolved = UtlResolveDots(UtlTrimLeft(relative, "/\\"));
    return resolved == ".." || resolved.starts_with("../");
}
