/*
 * Reads a project file through a parsed structure made at construction, and hands out its KEY and
 * LIST blocks, optionally taking them out of it. For older project files, the kSections table
 * names the file-list sections and their default types. Each listed file goes through
 * AddFilePresent, which runs the converters and repairs name case from m_caseOnDisk. It then
 * registers or imports the file and records its title in one of two read lists. Files found
 * missing pile up, once each, until DeleteFiles removes them from the model and empties the pile.
 */
#include "imodel/names/ImodelProjectFileStructure.h"

#include "iconvert/Iconvert.h"
#include "iconvert/IconvertFunctions.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObject.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfileProjectOpening.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelCommandServices.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelRevisionManager.h"
#include "src/imodel/names/imodelUtlProject.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// The file-list sections of older project files, in reading order, with the
// type their files get by default.
const ImodelProjectFileStructure::Section kSections[] = {
    {"PackageFiles", zorpaFT_HDL},
    {"BlockSymbols", zorpaFT_SYM},
    {"Schematics", zorpaFT_SCH},
    {"HDLFiles", zorpaFT_HDL},
    {"GENFiles", zorpaFT_GROUP_OMBRIX},
    {"SynthesisFiles", zorpaFT_GROUP_SYNTHESIS},
    {"PhySynthesisFiles", zorpaFT_GROUP_PHY_SYNTHESIS},
    {"StimulusFiles", zorpaFT_BTIM},
    {"ConstraintFiles", zorpaFT_GROUP_CONSTRAINT},
};

// The name after the last directory character (all of it without one).
ImodelFileName FileTitleOf(const ImodelFileName& name)
{
    // Example: "/p/src/a.v" gives "a.v", and "a.v" comes back unchanged.
    const std::size_t separator = name.GetString().rfind(SysGetDirChar());
    return separator == std::string::npos ? name : ImodelFileName(name.GetString().substr(separator + 1));
}

}  // namespace

ImodelProjectFileStructure::ImodelProjectFileStructure()
    : m_sections(std::begin(kSections), std::end(kSections)), m_parsed(KemletFileGetNewStructure())
{
}

ImodelProjectFileStructure::~ImodelProjectFileStructure() = default;

bool ImodelProjectFileStructure::Read(const char* fileName, const std::string& stop)
{
    return m_parsed->Read(fileName, stop);
}

void ImodelProjectFileStructure::Parse(const char* source, const std::string& text, const std::string& stop)
{
    m_parsed->Parse(source, text, stop);
}

std::unique_ptr<ImodelFileObject_KEY> ImodelProjectFileStructure::GetKEY(const char* name, bool take)
{
    return m_parsed->GetKEY(name, take);
}

std::unique_ptr<ImodelFileObject_LIST> ImodelProjectFileStructure::GetLIST(const char* name, bool take)
{
    return m_parsed->GetLIST(name, take);
}

const ImodelFileObject_LIST* ImodelProjectFileStructure::PeekLIST(const char* name) const
{
    return m_parsed->PeekLIST(name);
}

const std::string& ImodelProjectFileStructure::Damage() const { return m_parsed->Damage(); }

// lines is cleared first, so a missing block returns false with an empty vector.
bool ImodelProjectFileStructure::GetLIST(std::vector<std::string>& lines, const char* name, bool take)
{
    lines.clear();
    const std::unique_ptr<ImodelFileObject_LIST> list = GetLIST(name, take);
    if (!list) return false;
    // The block object is ours either way: its lines can move.
    lines = std::move(list->GetLines());
    return true;
}

// The caller stands just inside a LIST, so depth starts at 1. Lines are eaten up to and including
// the matching ENDLIST, with each nested "LIST " raising the depth. Example: ["a", "LIST x",
// "ENDLIST", "ENDLIST", "b"] eats four lines and leaves ["b"]. Without a match every line is
// removed, and the result is true either way.
bool ImodelProjectFileStructure::EatCurrentLIST(std::vector<std::string>& lines)
{
    std::size_t depth = 1;
    std::size_t eaten = 0;
    while (depth > 0 && eaten < lines.size()) {
        const std::string& line = lines[eaten++];
        if (line.starts_with("ENDLIST")) {
            --depth;
        } else if (line.starts_with("LIST ")) {
            ++depth;
        }
    }
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(eaten));
    return true;
}

// The file manager's own count wins when its read succeeds. Otherwise the line counts of the
// sections present are summed and clamped to INT_MAX.
void ImodelProjectFileStructure::GetFileListCount(int& count)
{
    count = 0;
    IfileManager* files = Imodel::GetInstance().GetFileManager();
    if (files && files->ReadFileList(*this, count)) return;
    std::size_t lines = 0;
    for (const Section& section : m_sections) {
        if (const ImodelFileObject_LIST* list = PeekLIST(section.first.c_str())) lines += list->GetLineCount();
    }
    count = static_cast<int>(std::min<std::size_t>(lines, INT_MAX));
}

// Returns false only when the file is missing and no file differing only in case exists; that file
// is then queued for deletion.
bool ImodelProjectFileStructure::AddFilePresent(const ImodelFileName& name, zorpaFileManagerTypes type, bool noUpdate,
                                                const std::vector<Iconvert*>& converters, bool known)
{
    IfileObject file(name, type, ImodelFMFull, true, true);
    // The converters run in order before the existence check, so the check sees the converted
    // name.
    for (Iconvert* converter : converters) converter->ConvertObjectFromProjectFile(file);
    if (!ImodelDoesFileExist(file.GetFullFileName())) {
        const std::string old = file.GetFullFileName().GetString();
        const std::string onDisk = m_caseOnDisk.Find(old);
        if (onDisk.empty()) {
            AddFileToDelete(file.GetFullFileName(), type);
            return false;
        }
        file.SetFileName(ImodelFileName(onDisk), ImodelFMFull, true);
        ImodelDisplayFILE_RENAMED_IN_CASE_MSG(old.c_str(), onDisk.c_str());
        IfileRenamesInCase::Add(file);
    }
    if (known) {
        // A file of another view: registered, not parsed, and not among the
        // files read, whose names stand for the current view.
        if (IfileManager* files = Imodel::GetInstance().GetFileManager())
            files->AddOrUpdateFile(IfileObjectEx(file, true), true);
        return true;
    }
    const ImodelFileName fullName = file.GetFullFileName();
    if (IconvertOldFileManagerFileNeedsImport(converters, fullName, type)) {
        if (ImodelCommandServices* commands = ImodelCommandServices::Get())
            commands->AddFileToModel(IfileObjectEx(file, true), !noUpdate, !noUpdate, false, nullptr, nullptr, true,
                                     nullptr, true, false, nullptr);
    }
    // Only the title is kept; pallador-group files go to their own list.
    FileList& read = ImodelGetGlobalType(type) == zorpaFT_GROUP_PALLADOR ? m_palladorFilesRead : m_filesRead;
    read.emplace_back(FileTitleOf(fullName), type);
    return true;
}

// Keys fold case and separators, so "P/A.V" and "p\a.v" are queued once, with the type of the
// first.
void ImodelProjectFileStructure::AddFileToDelete(const ImodelFileName& name, zorpaFileManagerTypes type)
{
    if (m_filesToDeleteKeys.insert(ImodelFileNameKey(name.GetString())).second)
        m_filesToDelete.emplace_back(name, type);
}

// Both containers are emptied at the end, so a second call does nothing until more files are
// queued.
void ImodelProjectFileStructure::DeleteFiles()
{
    ImodelRevisionManager* revisions = Imodel::GetInstance().GetRevisionManager();
    for (const auto& [name, type] : m_filesToDelete) {
        // A copy saved without some of its files misses them by intent.
        if (!IfileSkipFileDoesNotExistMessage()) ImodelDisplayOLD_FILE_NOT_FOUND_MSG(name.c_str());
        const IfileObject file(name, type, ImodelFMFull, true, true);
        // A file of another view leaves while its view is the current one.
        const int view = file.GetRevNum();
        // There is no switch when there is no revision manager, when the file has no view number
        // (-1), or when it is already in the current view.
        const bool otherView = revisions && view != -1 && !file.IsInCurRev();
        const std::string current = otherView ? revisions->GetCurrentRevisionName() : std::string();
        if (otherView) revisions->SetActiveView(revisions->GetRevisionNameByNumber(view), false, false);
        if (ImodelCommandServices* commands = ImodelCommandServices::Get())
            commands->DeleteFileFromModel(file, true, true, false, nullptr);
        // The view is restored by the name saved before the switch.
        if (otherView) revisions->SetActiveView(current, false, false);
    }
    m_filesToDelete.clear();
    m_filesToDeleteKeys.clear();
}
