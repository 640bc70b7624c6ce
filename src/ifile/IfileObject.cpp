/*
 * Holds one project file's stored name and type, and derives every other form of its name from
 * that one string. A name under the project folder is stored as the project token followed by the
 * relative path. The full name is joined with the current project folder on demand and cached with
 * that folder's stamp, while names outside the project are stored absolute. Every name goes
 * through StoreName, which refuses names the project file cannot hold and resolves dot segments.
 * The project-file line is the stored name, a comma and the type keyword, read back by splitting
 * at the last comma and passing through the converters.
 */
#include "ifile/IfileObject.h"

#include "iconvert/Iconvert.h"
#include "ifile/IfileFunctions.h"
#include "ifile/IfileProjectOpening.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelLineText.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelRevisionManager.h"
#include "src/ifile/IfileObjectModel.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

namespace {

// The start of each view folder's name below the views folder, as in "impl2".
const std::string kViewPrefix = "impl";

// Either slash counts; npos when the name has no separator.
std::size_t LastSeparator(const std::string& name) { return name.find_last_of("/\\"); }

// Used as a prefix that a relative name is appended to, and as the folder prefix in IsInFolder.
std::string WithSeparator(const std::string& folder) { return ifileJoinProjectFolder(folder, std::string()); }

// Whether `text` begins with `prefix`, compared as file names.
bool BeginsWithName(const std::string& text, const std::string& prefix)
{
    // The cut prefix is compared with ImodelIsSameFileName, so "equal" means equal as file names,
    // not byte for byte.
    return text.size() >= prefix.size() && ImodelIsSameFileName(text.substr(0, prefix.size()), prefix);
}

bool IsAllDigits(const std::string& text)
{
    // False on empty text, so an "impl" with nothing after it is no view.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

IfileObject::IfileObject() = default;

// The type is set before the name because SetFileName resolves a short name by type.
IfileObject::IfileObject(const ImodelFileName& name, zorpaFileManagerTypes type, ImodelFMStringFileType form,
                         bool allowLink, bool usePrjVar)
    : m_type(type)
{
    SetFileName(name, form, usePrjVar);
    // Only a diagnostic: a link made while linking is off is still kept.
    if (!allowLink && !IsLocalFile() && !Imodel::GetInstance().IsLinkingEnabled())
        SysDebugPrintf("Error: Created link for file '%s'.\n", name.c_str());
}

IfileObject::IfileObject(const std::string& line, const std::vector<Iconvert*>& converters)
{
    // ReadFromFile always returns true, so its result is not needed here.
    ReadFromFile(line, converters);
}

bool IfileObject::IsPreSynthFileType() const
{
    // An out-of-range or negative type reads false instead of indexing past the table.
    return m_type >= 0 && m_type < imodelFileManagerTypesCount && imodelFileManagerTypesArray[m_type].preSynth;
}

namespace {

// Process-wide and never cleared here. Relaxed order suffices because the flag guards no other
// data.
std::atomic<bool> clientDataGiven{false};

}  // namespace

bool IfileObject::AnyClientDataGiven() { return clientDataGiven.load(std::memory_order_relaxed); }

void IfileObject::NoteClientDataGiven() { clientDataGiven.store(true, std::memory_order_relaxed); }

void IfileObject::MoveHeapTextsOut(std::vector<std::string>& out)
{
    MoveHeapText(m_name.GetString(), out);
    MoveHeapText(m_full.text.GetString(), out);
    // The cached full text has been handed to MoveHeapText, so the stamp is cleared to force a
    // rebuild rather than trust it.
    m_full.stamp = 0;
}

void IfileObject::StoreName(std::string name)
{
    // The full name joined from the name before no longer holds.
    m_full.stamp = 0;
    // A name the project file cannot hold names no file.
    if (!IfileCheckStorableName(name, "file")) {
        // An empty name marks a refused one: Write, AppendNew and IfileManagerGetRealObject all
        // treat it as naming no file.
        m_name.clear();
        return;
    }
    ImodelSetValidSeparator(name, false);
    // Two spellings of one path would be two members of one file.
    ifileResolveDotSegments(name);
    m_name.GetString() = std::move(name);
}

ImodelFileName IfileObject::GetMapKey() const
{
    // An upper-case copy, so names that differ only in letter case give one key.
    std::string key = m_name;
    ImodelMakeUpper(key);
    return key;
}

void IfileObject::SetFileName(const ImodelFileName& name, ImodelFMStringFileType form, bool usePrjVar)
{
    ImodelFileName n = name;
    // A short name is made relative by type and then handled as relative. If that fails, the short
    // name itself goes on as the relative name.
    if (form == ImodelFMShort) {
        if (!ImodelGetRelativeFileName(name, n, false, m_type))
            SysDebugPrintf("ERROR: Failed to resolve short file name\n");
        form = ImodelFMRelative;
    }
    bool prefixToken = false;
    // With usePrjVar, "src/a.v" becomes the token, a separator and "src/a.v", while "../x.v" is
    // joined to the folder and resolved to an absolute name. Without usePrjVar the name is joined
    // to the folder and stored absolute.
    if (form == ImodelFMRelative) {
        if (usePrjVar && ifileClimbsOut(n.GetString()) && !ifileProjectFolder().empty()) {
            // "../x" lies outside the project: stored by its absolute name.
            n = UtlResolveDots(WithSeparator(ifileProjectFolder()) + n.GetString());
        } else if (usePrjVar) {
            prefixToken = true;
        } else if (ifileProjectFolder().empty()) {
            // With no folder set, the relative name is stored as given.
            SysDebugPrintf("Error: Project Loc not set\n");
        } else {
            n = WithSeparator(ifileProjectFolder()) + n.GetString();
        }
    } else if (form == ImodelFMFull && usePrjVar) {
        ImodelFileName relative;
        // A full name under the project is stored relative behind the token; if no relative name
        // is found, it stays full.
        if (ImodelGetRelativeFileName(name, relative, true, m_type)) {
            n = relative;
            prefixToken = true;
        }
    }
    // The token is added only if the name does not hold it already, so a name given with the token
    // is not prefixed twice.
    if (prefixToken && n.GetString().find(ImodelProjectToken) == std::string::npos)
        n = std::string(ImodelProjectToken) + SysGetDirChar() + n.GetString();
    StoreName(std::move(n.GetString()));
}

// --- names ----------------------------------------------------------------------------

const ImodelFileName& IfileObject::GetFullFileName() const
{
    // Joined under the folder as it stands now, of the name as it stands:
    // neither text is read again (in a large project both are cold). A name
    // outside the project never holds a stamp, nor asks for the folder's.
    if (m_full.stamp != 0 && m_full.stamp == ifileProjectFolderStamp()) return m_full.text;
    // A name stored absolute is its own full name and uses no cache.
    if (!ifileStartsWithProjectToken(m_name.GetString())) return m_name;
    const std::string_view rest = ifileStripProjectToken(m_name.GetString());
    const std::string& folder = ifileProjectFolder().GetString();
    std::string& full = m_full.text.GetString();
    // With no folder, the relative rest is returned and no stamp is set, so the next call tries
    // again.
    if (folder.empty()) {
        SysDebugPrintf("Error: Project Loc not set\n");
        full.assign(rest);
        return m_full.text;
    }
    // The text is rebuilt only if it is not already this join. When the stamp moved but the folder
    // did not, the old text stays without a new allocation.
    if (!ifileIsJoinOf(full, folder, rest)) full = ifileJoinProjectFolder(folder, rest);
    // A zero stamp, set by StoreName and MoveHeapTextsOut, never matches, so it always forces this
    // path.
    m_full.stamp = ifileProjectFolderStamp();
    return m_full.text;
}

ImodelFileName IfileObject::GetFileLocation() const
{
    const std::string& full = GetFullFileName().GetString();
    const std::size_t separator = LastSeparator(full);
    // A name with no separator, or only a leading one as in "/a.v", has no location and gives
    // empty text.
    return separator == std::string::npos || separator == 0 ? std::string() : full.substr(0, separator);
}

// Read from the stored name, which ends in the same title as the full one, without joining the
// full name.
std::string IfileObject::GetFileTitleAndExt() const { return std::string(ifileTitleOf(m_name.GetString())); }

std::string IfileObject::GetFileTitleNoExt() const
{
    const std::string title = GetFileTitleAndExt();
    const std::size_t dot = title.rfind('.');
    // A leading dot, as in ".cshrc", belongs to the title. "a.tar.gz" gives "a.tar".
    return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

std::string IfileObject::GetExt() const
{
    // Taken from the title: a dot in a folder name is no extension.
    const std::string title = GetFileTitleAndExt();
    const std::size_t dot = title.rfind('.');
    // No dot, or only a leading one, means no extension: an error is printed and empty text is
    // returned.
    if (dot == std::string::npos || dot == 0) {
        SysDebugPrintf("Error: in IfileObject::GetExt() for '%s'.\n", m_name.c_str());
        return std::string();
    }
    return title.substr(dot + 1);
}

bool IfileObject::HasValidExt() const
{
    const std::string& name = m_name;
    const std::size_t dot = name.rfind('.');
    // A name with no dot, or ending in one, has no valid extension; without a separator, any other
    // dot is enough.
    if (dot == std::string::npos || dot + 1 == name.size()) return false;
    const std::size_t separator = LastSeparator(name);
    if (separator == std::string::npos) return true;
    // The title must not start with the dot: "src/.v" fails.
    if (dot <= separator + 1) return false;
    // Guards dot - 1, which would wrap when the dot is first.
    const std::size_t earlierDot = dot == 0 ? std::string::npos : name.rfind('.', dot - 1);
    // Under a folder the title must hold exactly one dot: "src/a.v" passes, "src/a.b.v" fails.
    return earlierDot == std::string::npos || earlierDot < separator;
}

bool IfileObject::IsInFolder(const ImodelFileName& folder) const
{
    // "/srv/p/../x" is not in "/srv/p": both are resolved first.
    const std::string prefix = WithSeparator(UtlResolveDots(folder.GetString()));
    const std::string full = UtlResolveDots(GetFullFileName().GetString());
    // Strictly longer, so the folder itself is not counted as inside itself.
    return full.size() > prefix.size() && BeginsWithName(full, prefix);
}

bool IfileObject::IsLocalFile() const
{
    // A token name is local unless its relative part climbs out. An absolute name is tested
    // against the folder, and none is local while no folder is set.
    if (ifileStartsWithProjectToken(m_name.GetString()))
        return !ifileClimbsOut(ifileStripProjectToken(m_name.GetString()));
    const ImodelFileName& folder = ifileProjectFolder();
    return !folder.empty() && IsInFolder(folder);
}

bool IfileObject::GetRelativeFileName(ImodelFileName& out) const
{
    // Emptied first, so `out` is empty on every false return.
    out.clear();
    if (!ifileStartsWithProjectToken(m_name.GetString())) return false;
    const std::string_view relative = ifileStripProjectToken(m_name.GetString());
    if (ifileClimbsOut(relative)) return false;
    out = std::string(relative);
    return true;
}

ImodelFileName IfileObject::GetRelativeOrFullFileName() const
{
    ImodelFileName relative;
    return GetRelativeFileName(relative) ? relative : GetFullFileName();
}

bool IfileObject::GetRelativeFolder(ImodelFileName& out) const
{
    // Cut from the stored name where it lies: the watcher and the flow ask
    // this of every file, and a copy of the whole relative name is not needed.
    out.clear();
    if (!ifileStartsWithProjectToken(m_name.GetString())) return false;
    const std::string_view relative = ifileStripProjectToken(m_name.GetString());
    if (ifileClimbsOut(relative)) return false;
    const std::size_t separator = relative.find_last_of("/\\");
    // A file right at the top of the project gives an empty folder and still returns true.
    if (separator != std::string_view::npos && separator > 0) out = std::string(relative.substr(0, separator));
    return true;
}

bool IfileObject::IsInRelativeFolder(std::string_view folder) const
{
    if (!ifileStartsWithProjectToken(m_name.GetString())) return false;
    const std::string_view relative = ifileStripProjectToken(m_name.GetString());
    if (ifileClimbsOut(relative)) return false;
    const std::size_t separator = relative.find_last_of("/\\");
    const std::string_view own =
        separator != std::string_view::npos && separator > 0 ? relative.substr(0, separator) : std::string_view();
    // Sizes are compared first, so most calls build no strings. A file at the top matches only an
    // empty folder.
    return own.size() == folder.size() && ImodelIsSameFileName(std::string(own), std::string(folder));
}

ImodelFileName IfileObject::GetRelativeOrFullFolder() const
{
    ImodelFileName folder;
    return GetRelativeFolder(folder) ? folder : GetFileLocation();
}

ImodelFileName IfileObject::GetDisplayFileName() const { return GetRelativeOrFullFileName(); }

std::string IfileObject::GetLinkToDisplayFileName() const
{
    std::string text = GetFileTitleAndExt();
    // A file outside the project shows its title plus the full path it links to.
    if (!IsLocalFile()) text += " (Link to: " + GetFullFileName().GetString() + ")";
    return text;
}

std::string IfileObject::GetRelativeDisplayFileName() const
{
    ImodelFileName relative;
    // Only synthesis-group files inside the project show relative to their type's folder; every
    // other file shows its title.
    if (GetFileGlobalType() != zorpaFT_GROUP_SYNTHESIS || !GetRelativeFileName(relative)) return GetFileTitleAndExt();
    ImodelFileName folder;
    ImodelGetPathForFile(m_type, folder);
    ImodelGetRelativePath(folder, relative);
    return relative;
}

ImodelFileName IfileObject::GetFileNameRelativeTo(const ImodelFileName& folder) const
{
    ImodelFileName relative;
    // A file outside the project falls back to its full name, not a name relative to `folder`.
    if (!GetRelativeFileName(relative)) return GetFullFileName();
    ImodelGetRelativePath(folder, relative);
    return relative;
}

ImodelFileName IfileObject::GetFolderRelativeTo(const ImodelFileName& folder) const
{
    ImodelFileName relative;
    if (!GetRelativeFolder(relative)) return GetFileLocation();
    ImodelGetRelativePath(folder, relative);
    return relative;
}

bool IfileObject::GetFileNameString(ImodelFileName& out, ImodelFMStringFileType form) const
{
    switch (form) {
    case ImodelFMFull:
        out = GetFullFileName();
        return true;
    case ImodelFMRelative:
        if (GetRelativeFileName(out)) return true;
        out = GetFullFileName();
        // Returns false with the full name, so IsSameFileName never matches a file outside the
        // project in relative form.
        return false;
    case ImodelFMShort:
        out = GetFileTitleAndExt();
        return true;
    case ImodelFMInternal:
        out = m_name;
        return true;
    }
    // A form outside the four cases gives the full name and false.
    out = GetFullFileName();
    return false;
}

std::string IfileObject::GetPathUsingPrjVar(bool folderOnly, const char* variable) const
{
    ImodelFileName relative;
    const bool hasRelative = folderOnly ? GetRelativeFolder(relative) : GetRelativeFileName(relative);
    // With no relative part, the absolute name or location is returned instead. With variable
    // "PROJ" and relative "src/a.v", the result is "${PROJ}" then the platform separator then
    // "src/a.v".
    if (!hasRelative || relative.empty()) return folderOnly ? GetFileLocation() : GetFullFileName();
    return std::string("${") + (variable ? variable : "") + "}" + SysGetDirChar() + relative.GetString();
}

// --- types ------------------------------------------------------------------------------

int IfileObject::GetFileGlobalType() const { return ImodelGetGlobalType(m_type); }

bool IfileObject::GetStrType(std::string& out) const { return IfileGetStrType(out, m_type); }

bool IfileObject::IsBinaryFile() const
{
    return m_type == zorpaFT_VCD || m_type == zorpaFT_ARM_DB || m_type == zorpaFT_BIN || m_type == zorpaFT_PDB;
}

bool IfileObject::IsFileHDL(bool& isVHDL) const
{
    // With mixed HDL off, the project's default language decides. Otherwise the extension decides,
    // and any other extension leaves isVHDL as the caller set it.
    if (!ImodelIsHDLType(m_type)) return false;
    if (!ImodelIsMixedHDLEnabled()) {
        ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
        isVHDL = design && design->IsDefaultVHDL();
        return true;
    }
    const std::string extension = GetExt();
    if (ImodelIsSameStrNoCase(extension, "vhd"))
        isVHDL = true;
    else if (ImodelIsSameStrNoCase(extension, "v") || ImodelIsSameStrNoCase(extension, "h"))
        isVHDL = false;
    return true;
}

bool IfileObject::IsOfOtherLanguage() const
{
    // A file can be of the other language only while mixed HDL is off: a .v or .h file in a VHDL
    // project, or a .vhd file in a Verilog one.
    if (m_type != zorpaFT_HDL || ImodelIsMixedHDLEnabled()) return false;
    const ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
    if (design == nullptr) return false;
    // The extension read in place: a change asks it of every unit it touches.
    const std::string_view name = m_name.GetString();
    // A dot before the last separator is a folder's: only the text after
    // the dot is looked at again.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find_first_of("/\\", dot + 1) != std::string_view::npos) return false;
    // Compared without case, so "V" and "VHD" count too.
    const std::string_view extension = name.substr(dot + 1);
    if (design->IsDefaultVHDL()) return UtlIsSameNoCase(extension, "v") || UtlIsSameNoCase(extension, "h");
    return UtlIsSameNoCase(extension, "vhd");
}

zorpaModuleTypes IfileObject::GetModuleType() const
{
    bool isVHDL = false;
    if (m_type == zorpaFT_SCH) return zorpaMODULE_SCHEMATIC;
    if (m_type == zorpaFT_HDL && IsFileHDL(isVHDL)) return isVHDL ? zorpaMODULE_VHDL : zorpaMODULE_VERILOG;
    return zorpaMODULE_UNKNOWN;
}

int IfileObject::GetRevNum() const
{
    // Most files lie elsewhere: they are told without building names.
    if (!ifileStartsWithProjectToken(m_name.GetString())) return -1;
    const std::string_view relative = ifileStripProjectToken(m_name.GetString());
    // A cheap test on the stored text rules out files outside the views folder before
    // GetRelativeFolder makes a copy.
    if (relative.size() <= kIfileViewsFolder.size() + 1 ||
        !UtlIsSameNoCase(relative.substr(0, kIfileViewsFolder.size()), kIfileViewsFolder))
        return -1;
    ImodelFileName folder;
    if (!GetRelativeFolder(folder)) return -1;
    const std::string& text = folder;
    // The views folder must be followed by a separator, so a sibling whose name merely starts the
    // same is not taken.
    if (text.size() <= kIfileViewsFolder.size() + 1 || !BeginsWithName(text, kIfileViewsFolder) ||
        !ifileIsSeparator(text[kIfileViewsFolder.size()]))
        return -1;
    std::string view = text.substr(kIfileViewsFolder.size() + 1);
    const std::size_t separator = LastSeparator(view);
    // Folder "<views>/impl12/sub" becomes "impl12/sub" and is cut to "impl12", giving 12. Folder
    // "<views>/impl12/a/b" is cut only to "impl12/a", whose rest "12/a" is not all digits, giving
    // -1.
    if (separator != std::string::npos && separator > 0) view.erase(separator);
    if (view.size() <= kViewPrefix.size() || !BeginsWithName(view, kViewPrefix)) return -1;
    // Only a clean number names a view: "impl2/sub" has been cut to "impl2"
    // above, anything else (a sign, blanks, a deeper folder) is no view.
    const std::string number = view.substr(kViewPrefix.size());
    int revision = -1;
    if (!IsAllDigits(number) || !UtlConvertToInteger(number, revision)) return -1;
    return revision;
}

bool IfileObject::IsInCurRev() const
{
    const int revision = GetRevNum();
    // A file in no view belongs to every revision.
    if (revision == -1) return true;
    ImodelRevisionManager* revisions = Imodel::GetInstance().GetRevisionManager();
    // With no revision manager, view 0 counts as current.
    return revision == (revisions ? revisions->GetCurrentRevisionNumber() : 0);
}

// --- comparison --------------------------------------------------------------------------

bool IfileObject::operator==(const IfileObject& other) const { return this == &other || m_name == other.m_name; }

// Orders by the stored name alone, the same text operator== looks at.
bool IfileObject::operator<(const IfileObject& other) const { return m_name < other.m_name; }

bool IfileObject::IsSameFileName::operator()(const IfileObject& file) const
{
    ImodelFileName name;
    // A name that cannot be given in the form asked never matches, even if the texts would be
    // equal.
    return file.GetFileNameString(name, m_form) && name == m_name;
}

// --- project-file line --------------------------------------------------------------------

std::string IfileObject::GetWriteFileLine() const
{
    std::string keyword;
    IfileGetStrType(keyword, m_type);
    // ReadFromFile splits this at the last comma, so a comma inside the name reads back intact.
    return m_name.GetString() + "," + keyword;
}

void IfileObject::Write(std::ostream* stream) const
{
    if (!stream) return;
    // The value goes between quotes on one line: a name that could not stand
    // there (refused where values are made) is not written either, nor an
    // empty name, which names no file.
    if (m_name.empty()) {
        ImodelRefuseText(*stream, m_name, "empty file name");
        return;
    }
    if (ImodelCheckQuotable(*stream, m_name, "file name")) *stream << "VALUE \"" << GetWriteFileLine() << "\"\n";
}

void IfileObject::ParseFileLine(const std::string& line, std::vector<std::string>& pieces)
{
    std::size_t start = 0;
    // Every comma splits, and empty pieces are kept: "a,,b" gives "a", "" and "b". Pieces are
    // appended to what `pieces` already holds.
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        pieces.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // The text after the last comma, or the whole line when it has no comma.
    pieces.push_back(line.substr(start));
}

bool IfileObject::ReadFromFile(const std::string& line, const std::vector<Iconvert*>& converters)
{
    // Keywords never hold a comma and file names may: the keyword is what
    // follows the last comma.
    const std::size_t comma = line.rfind(',');
    // With no comma, substr(0, npos) keeps the whole line as the name, and the type is left
    // unread.
    ImodelFileName name = line.substr(0, comma);
    std::string keyword;
    if (comma != std::string::npos) {
        keyword = line.substr(comma + 1);
        // Converters see the name and keyword as read, before the name is stored.
        for (Iconvert* converter : converters) converter->FoundNewProjectFile(name, keyword);
    }
    // StoreName may refuse the name and leave it empty; callers such as AppendNew then drop the
    // value.
    StoreName(std::move(name.GetString()));
    if (comma != std::string::npos) ReadStrType(keyword, m_type, converters);
    for (Iconvert* converter : converters) converter->ConvertObjectFromProjectFile(*this);
    IfileNamesInCopy::Apply(*this);
    IfileRenamesInCase::Apply(*this);
    // Always true, even for a refused name; callers check GetInternalFileName instead.
    return true;
}
