/*
 * Replaces generated sources with the HDL sources of the same title before a project opens.
 * PreOpenConvert copies each HDL-folder file over the generated file whose upper-cased title
 * matches. It records each HDL file whose copy took place by its same-file key. The import filters
 * then read that set, so they reflect only replacements PreOpenConvert has already recorded.
 * Replaced files, lines in the ombrix folder and the whole GENFiles group become skipped files
 * instead of imports.
 */
#include "iconvert/IconvertOmbrix.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelProjectFileStructure.h"
#include "imodel/names/imodelUtl.h"
#include "src/iconvert/IconvertFolders.h"

#include <foundation/Sys.h>

#include <unordered_map>

namespace {

std::string UpperTitle(const IfileObject& file)
{
    std::string title = file.GetFileTitleAndExt();
    ImodelMakeUpper(title);
    return title;
}

// The file named by a project-file line: the text before its last comma
// (all of it without one), in its stored form.
IfileObject FileOfLine(const std::string& line)
{
    // A name that itself holds commas stays whole: "a,b.v,1" names "a,b.v".
    const std::size_t comma = line.rfind(',');
    const std::string name = comma == std::string::npos ? line : line.substr(0, comma);
    return IfileObject(ImodelFileName(name), zorpaFT_UNKNOWN, ImodelFMInternal, true, false);
}

}  // namespace

bool IconvertOmbrix::IsReplaced(const IfileObject& file) const { return m_replacedKeys.count(SameFileKey(file)) != 0; }

bool IconvertOmbrix::FileNeedsImport(const ImodelFileName& name, int)
{
    return !IsReplaced(IfileObject(name, zorpaFT_UNKNOWN, ImodelFMInternal, true, false));
}

bool IconvertOmbrix::FileNeedsImport(const std::string& line)
{
    const IfileObject file = FileOfLine(line);
    ImodelFileName folder;
    // Unlike the name overload, which only answers, this one also records each refused file as
    // skipped.
    const bool inCoreFolder = file.GetRelativeFolder(folder) && ImodelIsSameFileName(folder, "ombrix");
    if (!inCoreFolder && !IsReplaced(file)) return true;
    AddSkippedFile(file);
    return false;
}

bool IconvertOmbrix::OldFileGroupNeedsImport(const std::string& group, int, ImodelProjectFileStructure& project)
{
    // Only GENFiles is taken over: each listed file is recorded as skipped at its full path in the
    // generated folder, and the group itself is not imported.
    if (group != "GENFiles") return true;
    std::vector<std::string> lines;
    project.GetLIST(lines, group.c_str(), false);
    for (const std::string& line : lines) {
        const IfileObject named(ImodelFileName(line), zorpaFT_GEN, ImodelFMInternal, true, false);
        ImodelFileName full;
        ImodelGetFullPathForFile(named.GetFileTitleAndExt(), zorpaFT_GROUP_OMBRIX, full);
        AddSkippedFile(IfileObject(full, zorpaFT_GEN, ImodelFMFull, true, true));
    }
    return false;
}

bool IconvertOmbrix::PreOpenConvert()
{
    if (!Imodel::GetInstance().GetHost()) return true;
    std::deque<IfileObjectEx> hdl;
    std::deque<IfileObjectEx> generated;
    GetFolder(hdl, IconvertFolderOfType(zorpaFT_HDL), zorpaFT_HDL, "v*");
    GetFolder(generated, IconvertFolderOfType(zorpaFT_GROUP_OMBRIX), zorpaFT_GEN, "v*");
    std::unordered_map<std::string, const IfileObjectEx*> byTitle;
    // emplace keeps the first generated file of a title, so a later one with the same upper-cased
    // title is never a copy target.
    for (const IfileObjectEx& file : generated) byTitle.emplace(UpperTitle(file), &file);
    Meter(m_start);
    // With m_end not above m_start the range is 0 and the meter stays at m_start. Start 10, end
    // 50, four files: 10, 20, 30, 40, then 50.
    const unsigned int range = m_end > m_start ? m_end - m_start : 0;
    for (std::size_t i = 0; i < hdl.size(); ++i) {
        const IfileObjectEx& kept = hdl[i];
        Meter(m_start + static_cast<unsigned int>(range * i / hdl.size()));
        const auto found = byTitle.find(UpperTitle(kept));
        if (found == byTitle.end()) continue;
        const std::string from = kept.GetFullFileName();
        const std::string to = found->second->GetFullFileName();
        // Only a copy that took place replaces the generated file; the HDL
        // copy is then the same file twice and stays out of the project.
        if (ImodelCopyOwnFile(from, to) != ImodelOwnCopy::Copied) {
            SysDebugPrintf("Kiltora convert: Failed to copy %s\n", from.c_str());
            continue;
        }
        // The key set dedupes, so an HDL file matched twice enters m_replacedFiles once.
        if (UtlDoesFileExist(to) && m_replacedKeys.insert(SameFileKey(kept)).second) m_replacedFiles.push_back(kept);
    }
    Meter(m_end);
    AddSkippedFiles(m_replacedFiles);
    return true;
}
