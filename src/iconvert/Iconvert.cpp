// The base of the converters: neutral answers, the file moves with their
// record and the renaming of moved files, the skipped files.
#include "iconvert/Iconvert.h"

#include "iconvert/IconvertFunctions.h"
#include "iconvert/IconvertJournal.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/imodelUtl.h"
#include "src/iconvert/IconvertFolders.h"
#include "src/iconvert/IconvertMessages.h"
#include "src/iconvert/IconvertRename.h"

#include <foundation/Sys.h>

#include <algorithm>

// The ratio is only stored and returned by GetTimerRatio.
Iconvert::Iconvert(int timerRatio) : m_timerRatio(timerRatio) {}

Iconvert::~Iconvert() = default;

// The base answers let every file through, so a converter that does not override them never blocks
// an import.
bool Iconvert::FileNeedsImport(const ImodelFileName&, int) { return true; }

bool Iconvert::FileNeedsImport(const std::string&) { return true; }

bool Iconvert::OldFileGroupNeedsImport(const std::string&, int, ImodelProjectFileStructure&) { return true; }

void Iconvert::FoundNewProjectFile(ImodelFileName&, std::string&) {}

// Returns false without touching the out type.
bool Iconvert::IsOldStrType(const std::string&, zorpaFileManagerTypes&) { return false; }

// Only files whose move succeeded are indexed, so a file that failed to move or never moved keeps
// its name; a match takes the new file's internal name.
void Iconvert::ConvertObjectFromProjectFile(IfileObject& file)
{
    const auto moved = m_movedIndex.find(SameFileKey(file));
    if (moved == m_movedIndex.end()) return;
    file.SetFileName(m_movedFiles[moved->second].newFile.GetInternalFileName(), ImodelFMInternal, true);
}

bool Iconvert::NeedConvertTempFolder() const { return false; }

bool Iconvert::PreOpenConvert() { return true; }

bool Iconvert::PostOpenConvert() { return true; }

// m_end also caps the meter steps reported by MoveFileTo.
void Iconvert::SetTimerInfo(unsigned int start, unsigned int end, MeterCallback callback)
{
    m_start = start;
    m_end = end;
    m_meter = callback;
}

int Iconvert::GetTimerRatio() const { return m_timerRatio; }

void Iconvert::ConvertWorkspace(ImodelProjectFileStructure&) {}

// Two objects naming the same full path give the same key, which the moved index and the skipped
// set use to find a file again.
std::string Iconvert::SameFileKey(const IfileObject& file)
{
    return ImodelFileNameKey(file.GetFullFileName().GetString(), std::string());
}

// Advances n after naming, so repeated calls try the next numbered name each time.
IfileObject Iconvert::GetFile(const IfileObject& file, const ImodelFileName& folder, int& n)
{
    const std::string name = folder.GetString() + SysGetDirChar() + IconvertNumberedName(file.GetFileTitleAndExt(), n);
    ++n;
    return IfileObject(ImodelFileName(name), file.GetFileSpecificType(), ImodelFMFull, true, true);
}

IfileObject Iconvert::GetNextAvailableFile(const IfileObject& file, const ImodelFileName& folder)
{
    return GetNextAvailableFile(file, folder, {});
}

// Starts from number 0 on each call and loops until a name is neither in taken nor on disk; a name
// in taken is never checked on disk.
IfileObject Iconvert::GetNextAvailableFile(const IfileObject& file, const ImodelFileName& folder,
                                           const std::unordered_set<std::string>& taken)
{
    int n = 0;
    for (;;) {
        IfileObject candidate = GetFile(file, folder, n);
        const std::string& name = candidate.GetFullFileName().GetString();
        if (!taken.contains(name) && !UtlDoesDiskObjectExist(name)) return candidate;
    }
}

void Iconvert::GetFolder(std::deque<IfileObjectEx>& out, const ImodelFileName& folder, zorpaFileManagerTypes type,
                         const char* extension)
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    // Without a host, out is left as it was.
    if (!host) return;
    const ImodelFileName pattern(folder.GetString() + SysGetDirChar() + "*." + (extension ? extension : ""));
    // Only files move: a folder whose name ends like one stays where it is.
    host->ListFolder(pattern, 0, type, out, nullptr, false);
}

void Iconvert::Meter(unsigned int position) const
{
    if (m_meter) m_meter(position);
}

// Picks a free place, records the single move, then moves; with no journal the move counts as
// recorded.
void Iconvert::MoveFile(const IfileObject& file, const ImodelFileName& toFolder, const std::string& label,
                        unsigned int position, float step)
{
    const IfileObject target = GetNextAvailableFile(file, toFolder);
    const bool recorded =
        !m_journal || m_journal->Record({{file.GetFullFileName().GetString(), target.GetFullFileName().GetString()}});
    MoveFileTo(file, target, recorded, label, position, step);
}

void Iconvert::MoveFileTo(const IfileObject& file, const IfileObject& target, bool recorded, const std::string& label,
                          unsigned int position, float step)
{
    const std::string from = file.GetFullFileName();
    const std::string to = target.GetFullFileName();
    // A rename keeps the file's time stamp; both names are places beneath
    // the project's folder: a folder of the project that is a link to
    // elsewhere gives up nothing of it. A move the record could not hold is
    // not made: undone, it could not be put back.
    const SysPlace source = SysProjectPlace(from);
    const SysPlace place = SysProjectPlace(to);
    // The record is tested first, so no folder is created for a move that will not be made.
    if (recorded && !place.IsHeldFolder() && UtlValidateOrCreateFolder(place.Parent()) &&
        IconvertRenameInProject(source, place)) {
        IconvertDisplayMOVED_MSG(label.c_str(), from.c_str(), to.c_str());
        // The index stores the entry's position in m_movedFiles, which gets one entry for each
        // attempt, failed or not.
        m_movedIndex.emplace(SameFileKey(file), m_movedFiles.size());
        m_movedFiles.push_back({file, target, true});
    } else {
        IconvertDisplayFAILED_TO_MOVE_MSG(from.c_str(), to.c_str());
        // A failed move is kept with the file as its own target and its flag false.
        m_movedFiles.push_back({file, file, false});
    }
    // With position 10, step 5 and m_end 20 the meter shows 15; a zero step or a value at or past
    // m_end shows nothing.
    const float next = static_cast<float>(position) + step;
    if (m_meter && step > 0 && next < static_cast<float>(m_end)) m_meter(static_cast<unsigned int>(next));
}

bool Iconvert::MoveAllFiles(const ImodelFileName& fromFolder, const ImodelFileName& toFolder, const std::string& label,
                            zorpaFileManagerTypes type, unsigned int start, unsigned int end,
                            const std::string& extension)
{
    std::deque<IfileObjectEx> files;
    GetFolder(files, fromFolder, type, extension.c_str());
    Meter(start);
    // An empty folder leaves the meter at start, not end.
    if (files.empty()) return true;
    // The places first, each free of the files and of the places chosen
    // before it ("a.vhd" and "a_1.vhd" bound for a folder that holds
    // "a.vhd"); all recorded before the first file moves.
    std::vector<IfileObject> targets;
    std::vector<std::pair<std::string, std::string>> moves;
    std::unordered_set<std::string> taken;
    targets.reserve(files.size());
    for (const IfileObjectEx& file : files) {
        targets.push_back(GetNextAvailableFile(file, toFolder, taken));
        taken.insert(targets.back().GetFullFileName().GetString());
        moves.emplace_back(file.GetFullFileName().GetString(), targets.back().GetFullFileName().GetString());
    }
    // One record covers every move; if it fails, no file moves and each is reported as failed.
    const bool recorded = !m_journal || m_journal->Record(moves);
    // The division is integral before the conversion: start 0, end 10 and 3 files give a step of
    // 3, and more files than the range give 0.
    const float step = end > start ? static_cast<float>((end - start) / files.size()) : 0.0f;
    for (std::size_t i = 0; i < files.size(); ++i)
        MoveFileTo(files[i], targets[i], recorded, label,
                   start + static_cast<unsigned int>(static_cast<float>(i) * step), step);
    Meter(end);
    // Returns true even when moves failed; each failure was reported by MoveFileTo.
    return true;
}

void Iconvert::AddSkippedFile(const IfileObject& file)
{
    // A second file with the same key is dropped, so the first one is kept.
    if (m_skippedKeys.insert(SameFileKey(file)).second) m_skippedFiles.push_back(file);
}

void Iconvert::AddSkippedFiles(const std::deque<IfileObject>& files)
{
    for (const IfileObject& file : files) AddSkippedFile(file);
}

bool IconvertOldFileManagerFileNeedsImport(const std::vector<Iconvert*>& converters, const ImodelFileName& name,
                                           int type)
{
    // Any single converter answering false blocks the import; an empty list lets it through.
    return std::all_of(converters.begin(), converters.end(),
                       [&](Iconvert* converter) { return converter->FileNeedsImport(name, type); });
}

bool IconvertOldFileGroupNeedsImport(const std::vector<Iconvert*>& converters, const std::string& group, int type,
                                     ImodelProjectFileStructure& project)
{
    return std::all_of(converters.begin(), converters.end(),
                       [&](Iconvert* converter) { return converter->OldFileGroupNeedsImport(group, type, project); });
}
