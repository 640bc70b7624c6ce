// refresh: the libraries emptied and every file parsed again, the choices kept.
#include "icmd/files/IcmdRefresh.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/design/IcmdSetRoot.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/files/IcmdUpdateProjectContent.h"
#include "icmd/files/IcmdUseSourceFile.h"
#include "ievent/IeventModuleRegistry.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFilterParent.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfilePredecessorObject.h"
#include "ifile/IfileProjectOpening.h"
#include "ifile/IfileReadAhead.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleNotices.h"
#include "imodel/design/ImodelRoot.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/QuorlaneStateMachine.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Entry = IfileManager::Entry;

// Whether a source of the project folder (or the netlist that brings in the
// root's unit) is away, as a folder moved for a moment, a branch switch
// half done leave it: told once with the system's reason, and marked as not
// on disk, so that the file watcher reads it again once it is back.
bool IsAway(const Entry& file)
{
    const std::string& name = file->GetFullFileName().GetString();
    const std::string reason = SysPathStatFailure(name);
    if (reason.empty()) {
        // A folder, a device or a named pipe at its name is no file to read.
        SysStatInfo status;
        if (SysPathStat(name, &status) != 0 || SysIsRegularFile(status)) return false;
        ImodelDisplayMEMBER_NOT_A_FILE_MSG(name.c_str());
    } else {
        ImodelDisplayMEMBER_NOT_ON_DISK_MSG(name.c_str(), reason.c_str());
    }
    file->StoreStatInfo();
    return true;
}

// The sources of the project folder that are away. Those the watcher found
// missing and those whose folder is not there are looked at: the disk is
// not asked about every file once more. A linked source is looked at
// whatever the watcher found: the watcher does not look at its folder, and
// it is away as a member of the project folder is.
std::unordered_set<const IfileObjectEx*> SourcesAway(const std::vector<Entry>& schematics,
                                                     const std::vector<Entry>& sources)
{
    std::unordered_set<const IfileObjectEx*> away;
    // Whether each folder is there; the files of a folder mostly follow one
    // another.
    std::unordered_map<std::string, bool> folders;
    std::string_view last;
    bool lastThere = true;
    for (const std::vector<Entry>* group : {&schematics, &sources})
        for (const Entry& file : *group) {
            if (!file->IsLocalFile()) {
                if (IsAway(file))
                    away.insert(file.get());
                else if (!file->IsFoundOnDisk())
                    file->StoreStatInfo();  // back: read as any other
                continue;
            }
            const std::string& name = file->GetFullFileName().GetString();
            const std::string_view folder(name.data(), std::min(name.rfind('/'), name.size()));
            if (folder != last) {
                const auto [known, fresh] = folders.try_emplace(std::string(folder), true);
                if (fresh) known->second = folder.empty() || UtlDoesPathExist(known->first);
                last = known->first;
                lastThere = known->second;
            }
            if ((!lastThere || !file->IsFoundOnDisk()) && IsAway(file)) away.insert(file.get());
        }
    return away;
}

// Nothing makes the units of a file that is away again: the project keeps
// what it holds of them (their lists, settings and views' states), as an
// open does, and the root by name, until the file is back (the file
// watcher, a refresh or the next open read it then).
void KeepUnitsOfFilesAway(ImodelDesignManager& design, const std::unordered_set<const IfileObjectEx*>& away)
{
    if (away.empty()) return;
    const auto inAway = [&away](const ImodelModule* unit) {
        const Entry file = unit->GetModuleFile();
        return file && away.contains(file.get());
    };
    const ImodelDesignManager::LibraryRange range = design.GetLibraries();
    for (auto library = range.first; library != range.second; ++library)
        if (*library && (*library)->GetModules())
            for (ImodelModule* unit : *(*library)->GetModules())
                if (inAway(unit)) ImodelModule::SaveDeletedModuleInfo(unit);
    if (const ImodelModule* root = design.GetRootModule(); root && inAway(root))
        design.SetRootThatWent(root->GetComponentID());
}

// The members of the project folder other than sources that were away
// (when the project was read, or when the watcher last looked) and are back
// on disk: read again below, as the file watcher reads them.
std::vector<Entry> OthersBack(IfileManager& files)
{
    struct OthersAway : IfileManagerFilterParent {
        bool operator()(boost::shared_ptr<IfileObjectEx> file) const override
        {
            return file && !file->IsFoundOnDisk() && file->IsLocalFile() && !file->HasSourceFileType();
        }
    };
    std::vector<Entry> members;
    const OthersAway away;
    files.GetFiles(members, 0, &away);
    std::erase_if(members,
                  [](const Entry& file) { return !UtlDoesFileExist(file->GetFullFileName().GetString()); });
    return members;
}

}  // namespace

AcmdEnum::Result IcmdRefresh::execDo()
{
    Imodel& model = Imodel::GetInstance();
    ImodelDesignManager& design = *model.GetDesignManager();
    IfileManager& files = *model.GetFileManager();
    model.SaveLibraries();
    // The units the refresh made that took no states back (a name new to
    // its library, or one whose records went to another unit of the name).
    std::vector<ImodelModule*> fresh;
    // The members other than sources that are back on disk, and those of
    // them that changed meanwhile.
    std::vector<Entry> back;
    std::deque<IfileObject> changedBack;
    const bool processWasBlocked = Imodel::BlockProcessDisplay(true, true);
    {
        const ImodelSetAndRestoreModelFlagObject reading(Imodel::GetIsReadingProject(), true);
        const ImodelSetAndRestoreModelFlagObject fromEmpty(Imodel::GetIsStartingFromEmptyHierarchy(), true);
        const ImodelSetAndRestoreModelFlagObject showReading(Imodel::GetDisplayReadingFileMessage(), true);

        const ImodelModule* root = design.GetRootModule();
        const Entry netlistRoot =
            root && root->GetModuleType() == zorpaMODULE_NETLIST ? root->GetModuleFile() : Entry();

        const std::vector<std::pair<std::string, IfileObject>> chosen = IcmdCollectUsedDefinitions(files);
        // The units chosen: a file refused for one of them and for another
        // unit stays among its files, as at an open.
        std::vector<std::string> chosenUnits;
        chosenUnits.reserve(chosen.size());
        for (const auto& [module, file] : chosen) chosenUnits.push_back(module);
        files.UpdateErrorFiles();
        std::vector<Entry> schematics;
        std::vector<Entry> sources;
        files.GetFilesOfGlobalType(zorpaFT_SCH, schematics, 0, nullptr);
        files.GetFilesOfGlobalType(zorpaFT_HDL, sources, 0, nullptr);
        std::unordered_set<const IfileObjectEx*> away = SourcesAway(schematics, sources);
        // So are the sources that the project's language does not read:
        // their scans find no unit, and their units wait for the language.
        for (const Entry& file : sources)
            if (file->IsOfOtherLanguage()) away.insert(file.get());
        // So is the netlist that brings in the root's unit.
        if (netlistRoot && netlistRoot->IsLocalFile() && IsAway(netlistRoot)) away.insert(netlistRoot.get());
        KeepUnitsOfFilesAway(design, away);
        back = OthersBack(files);

        // Each library comes back empty, with all of its settings, and with
        // room for as many units as it held.
        std::vector<std::pair<ImodelDesignManager::LibraryPtr, std::size_t>> libraries;
        std::size_t formerUnits = 0;
        const ImodelDesignManager::LibraryRange range = design.GetLibraries();
        for (auto library = range.first; library != range.second; ++library)
            if (*library) {
                const auto& units = (*library)->GetModules();
                libraries.emplace_back((*library)->CloneEmpty(), units ? units->size() : 0);
                formerUnits += libraries.back().second;
            }
        design.Reset();
        IeventModuleRegistry::Reserve(formerUnits);
        const bool hierarchyWasBlocked = Imodel::BlockDesignHierarchyDisplay(true, true);
        for (const auto& [library, units] : libraries) {
            // "work" comes back with the design: it takes the settings.
            const ImodelDesignManager::LibraryPtr added = design.AddLibrary(library, true);
            if (added && added != library) added->TakeSettingsOf(*library);
            if (added && added->GetModules()) added->GetModules()->Reserve(units);
        }
        // The cores read their own sources again: the loop below leaves
        // those out rather than reading them a second time.
        std::unordered_set<std::string> readByCores;
        {
            const IcmdAddFileToModel::AddedSince added;
            model.RefreshCoreTool(zorpaFT_OMBRIX_CXF);
            for (const IfileObject& file : added)
                readByCores.insert(ImodelFileNameKey(file.GetInternalFileName().GetString()));
        }
        // Without cores nothing is left out: no key is made for each source.
        if (!readByCores.empty())
            std::erase_if(sources, [&readByCores](const Entry& file) {
                return readByCores.contains(ImodelFileNameKey(file->GetInternalFileName().GetString()));
            });

        {
            // The files are looked at and the sources read ahead of their parse.
            const IfileReadAhead readAhead(IfileReadAhead::Files::Of(
                [&sources](const Entry& file, const std::vector<Entry>& group) {
                    return IfileReadAhead::Listed{file->GetFullFileName().GetString(),
                                                  &group == &sources &&
                                                      IfileReadAhead::ReadsText(file->GetModuleType())};
                },
                schematics, sources));
            // Each unit is told of once, after every file is read.
            const ImodelModuleNoticeBatch notices(formerUnits);
            // Each file's entry is prefetched a few files ahead of its add.
            constexpr std::size_t kAhead = 4;
            for (const std::vector<Entry>* group : {&schematics, &sources})
                for (std::size_t at = 0; at < group->size(); ++at) {
                    if (at + kAhead < group->size()) files.PrefetchEntryOf(*(*group)[at + kAhead]);
                    const Entry& file = (*group)[at];
                    // One that went alone since the watcher last looked is
                    // read again once it is back, its units without what
                    // they held.
                    if (!IcmdDoAddFileToModel(*file, false, true, false, nullptr, &chosenUnits, false, nullptr, true,
                                              false, nullptr) &&
                        file->IsLocalFile() && file->IsFoundOnDisk())
                        IsAway(file);
                }
        }
        for (const Entry& file : back) {
            bool changed = false;
            file->StoreStatInfo(changed, false, false);
            IcmdDoAddFileToModel(*file, true, true, false, nullptr, nullptr, true, nullptr, true, false, nullptr);
            if (changed) changedBack.push_back(*file);
        }
        if (netlistRoot && !away.contains(netlistRoot.get()))
            if (IprocessFileObject* node =
                    model.GetProcessManager()->GetFileObject(netlistRoot->GetFileSpecificType(), nullptr))
                node->UpdateFile(netlistRoot, false);
        std::optional<bool> anyAway;
        for (const auto& [module, file] : chosen) {
            // The chosen file is gone from disk: the name's other file
            // defines it now, and the user hears why the choice is not kept.
            // A member of the project folder that is away stays the chosen
            // one, as the project file says, for when it is back; so does
            // one of the language the project does not read.
            const std::string name = file.GetFullFileName().GetString();
            if (!UtlDoesFileExist(name)) {
                const Entry member = files.GetFile(file);
                if (!member || !IfileKeepChoiceOfMemberAway(files, *member, module))
                    ImodelDisplayFILE_NOT_FOUND_MSG(name.c_str());
                continue;
            }
            if (file.IsOfOtherLanguage()) {
                if (const Entry member = files.GetFile(file)) IfileKeepChoiceOfMemberAway(files, *member, module);
                continue;
            }
            IcmdDoUseDefinition(false, file, module, false, false);
            IcmdKeepChoiceBesideMemberAway(files, files.GetFile(file), module, anyAway);
        }
        // A unit whose file is gone gives its data to the unit another file
        // makes of its name, as the project file would.
        model.RestoreLibraries(false, zorpaSaveRestoreParams{true, true, false}, {&fresh, true});
        // The units of a file of the project folder that was away take back
        // what the project kept of them, and a root that was away with them
        // is the root again.
        ImodelModule::RestoreDeletedModuleInfoOfMembersBack();
        if (ImodelModule* back = ImodelStandingRoot(design.GetRootThatWent())) {
            design.SetRootThatWent(VyIfaces::ComponentID());
            IcmdDoSetRoot(false, back);
        } else if (!design.GetRootId().IsDefault() && !ImodelStandingRoot(design.GetRootId())) {
            // A root whose unit no file defines now (its file defines another,
            // a unit stands for its instances) gives way to the first unit
            // that may be the root, as an open of the project chooses it; one
            // that waits for a member away stays.
            IcmdSetRootAgain();
        }
        Imodel::BlockDesignHierarchyDisplay(hierarchyWasBlocked, true);
        Imodel::BlockProcessDisplay(processWasBlocked, true);
    }
    // The files were parsed as a read of the project, so the flow did not
    // work out the file-dependent states of the units that took none back
    // (a unit now named as a netlist's unit has that netlist's synthesis
    // state): it works them out now, as an open does. The other units took
    // their states back; asking the flow of every unit would cost a refresh
    // of a large design a third again.
    if (QuorlaneStateMachine* flow = model.GetStateMachine()) {
        for (ImodelModule* unit : fresh) flow->UpdateFileDependentStatesForModule(unit);
        // A member back on disk that changed while it was away is a change
        // of the file, as the watcher would have found it.
        if (!changedBack.empty()) flow->FilesModificationMessage(QuorlaneFilesChanged, changedBack);
    }
    // The unit of a netlist back on disk takes its state from it again.
    for (const Entry& file : back) IfileRestateUnitOf(*file);
    return AcmdEnum::Success;
}

void IcmdDoRefresh(bool keep) { IcmdDoCommand(std::make_unique<IcmdRefresh>(), keep); }
