// use_source_file: a file made the definition of a unit that several files
// define.
#include "icmd/files/IcmdUseSourceFile.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/args/IcmdComponentIDText.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/files/IcmdDeleteFilesFromModel.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfileProjectOpening.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelRemoveModules.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelFileTypes.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>
#include <ktwkspace/Workspace.h>
#include <zorpa/ZorpaString.h>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

// The file keeps the unit's name as the definition in use, beside any other
// file that defines the unit: the choice is saved with the project.
void KeepChoiceOf(IfileManager& files, const IfileObject& file, const std::string& unit)
{
    const Entry entry = files.GetFile(file);
    if (!entry) return;
    IfileObjectEx used(*entry);
    used.SetErrorFile(ImodelNoError, unit);
    files.AddOrUpdateFile(used, true);
}

// The pages of a schematic's run are one definition, of the run's last page
// `run`: one page of it holds the unit's choice (as it was made or stored,
// the unit named in any case of its letters). The pages but `keep` that hold
// it let it go, so that the project saves one choice for the unit.
void ReleasePagesOfRun(IfileManager& files, const std::string& unit, const Entry& run, const IfileObject& keep)
{
    if (!run || run->GetFileSpecificType() != zorpaFT_SCH) return;
    Entry last = run;
    int first = -1;
    int lastPage = -1;
    IfileFindAllPagesOfSchematic(last, first, lastPage);
    const std::string unitName = IcmdReadComponentID(unit).name;
    for (const Entry& page : IfileSchematicPages(*run, first, lastPage)) {
        const std::string& held = page->GetModuleAlreadyDefined();
        if (*page == keep || page->GetErrorFileType() != ImodelNoError || held.empty() ||
            ZorpaCompareNoCase(IcmdReadComponentID(held).name, unitName) != 0)
            continue;
        IfileObjectEx freed(*page);
        freed.SetErrorFile(ImodelNoError, "");
        files.AddOrUpdateFile(freed, true);
    }
}

}  // namespace

IcmdUseSourceFile::IcmdUseSourceFile()
    : IcmdBase(false), m_file(this, true, false, true, Imodel::GetInstance().IsLinkingEnabled()),
      m_module("module", this, AcmdValueType::Single(), true, "module", "", false)
{
}

IcmdUseSourceFile::~IcmdUseSourceFile() = default;

void IcmdUseSourceFile::SetFileObject(const IfileObject& file) { m_file.SetFileObject(file); }

void IcmdUseSourceFile::SetFileObject(boost::shared_ptr<IfileObjectEx> file)
{
    if (file) m_file.SetFileObject(std::move(file));
}

void IcmdUseSourceFile::SetModuleName(const std::string& name) { m_module.SetObject(name); }

void IcmdUseSourceFile::SetBoolParams(bool updateFileManager, bool keepLibraries)
{
    m_updateFileManager = updateFileManager;
    m_keepLibraries = keepLibraries;
}

AcmdEnum::Result IcmdUseSourceFile::execDo()
{
    const std::string name = m_module.GetObject();
    Entry chosen = m_file.GetObject();
    if (name.empty() || !chosen) return AcmdEnum::Failure;
    Imodel& model = Imodel::GetInstance();
    IfileManager& files = *model.GetFileManager();
    IfileGetFileToUseInDH(chosen);
    // A unit named with its library is a unit of that library: a file of
    // another library does not define it (its choice would name a unit the
    // next open does not find).
    if (name.find("::") != std::string::npos) {
        const std::string library = chosen->GetLibraryName().empty() ? std::string("work") : chosen->GetLibraryName();
        if (ZorpaCompareNoCase(IcmdReadComponentID(name).library, library) != 0) {
            ImodelDisplayMODULE_NOT_DEFINED_MSG(chosen->GetFileTitleAndExt().c_str(), name.c_str());
            return AcmdEnum::Failure;
        }
    }
    ImodelDesignManager& design = *model.GetDesignManager();
    const ImodelDesignManager::LibraryPtr library = design.FindLibraryByName(chosen->GetLibraryName());
    const ImodelModule* module = library ? ImodelFindModuleInLib(library, name, zorpaMODULE_UNKNOWN, "") : nullptr;
    Entry current = module ? module->GetModuleFile() : Entry();
    const Entry standing = IfileGetFileToUseInModel(chosen);
    // The pages of a schematic are one definition, of the run's last page:
    // a page of the run that defines the unit is its definition already.
    // The choice stays the page's, as it was made or stored: projects saved
    // when each page was a unit of its own name a page of the run, and save
    // it back as they read it.
    if (standing && current && chosen->GetFileSpecificType() == zorpaFT_SCH && *standing == *current) {
        ReleasePagesOfRun(files, name, standing, *chosen);
        KeepChoiceOf(files, *chosen, name);
        return AcmdEnum::Success;
    }
    if (standing && standing->GetModuleAlreadyDefined() != name) {
        ImodelDisplayMODULE_NOT_DEFINED_MSG(chosen->GetFileTitleAndExt().c_str(), name.c_str());
        return AcmdEnum::Failure;
    }
    IfileGetFileToUseInDH(current);
    if (current && *current == *chosen) return AcmdEnum::Success;
    // Giving the unit's definition to a file that is not among its
    // definitions would leave the design without the unit. A unit that
    // the file defines in no library, under its name or as
    // "unit::library", has no definition there but a file refused as its
    // duplicate: a unit only instantiated, or defined by other files, would
    // keep a choice that the next open drops.
    const bool elsewhere =
        !current && ImodelFindModuleInAnyLib(IcmdReadComponentID(name).name, chosen->GetFullFileName().GetString());
    if (!standing && !elsewhere && chosen->GetModuleAlreadyDefined() != name) {
        ImodelDisplayMODULE_NOT_DEFINED_MSG(chosen->GetFileTitleAndExt().c_str(), name.c_str());
        return AcmdEnum::Failure;
    }
    // A file away (or of the language the project does not read) defines
    // nothing now: the choice waits for its return, and the file defining
    // the unit keeps it meanwhile, as an open of the saved project gives it.
    // The disk is asked: the watcher may not have looked since.
    if (const Entry member = files.GetFile(*chosen);
        member && (member->IsOfOtherLanguage() || !ImodelDoesFileExist(member->GetFullFileName().GetString()))) {
        IfileObjectEx waiting(*member);
        waiting.SetErrorFile(ImodelNoError, name);
        files.KeepMissingMember(waiting);
        return AcmdEnum::Success;
    }

    const bool wasBlocked = Imodel::BlockDesignHierarchyDisplay(true, true);
    {
        const ImodelSetAndRestoreModelFlagObject noIncorrectFiles(Imodel::GetUpdateIncorrectFiles(), false);
        const auto addChosen = [&] {
            IcmdDoAddFileToModel(*chosen, m_updateFileManager, true, true, nullptr, nullptr, true, nullptr, true, false,
                                 nullptr);
        };
        if (!current) {
            addChosen();
        } else {
            if (m_keepLibraries) model.SaveLibraries();
            // The former definition's other units leave with it.
            std::vector<std::string> others;
            const std::string unitName = IcmdReadComponentID(name).name;
            for (const ImodelModule* unit : ImodelUnitsOfFile(current))
                if (ZorpaCompareNoCase(unit->GetName(), unitName) != 0) others.push_back(unit->GetName());
            IcmdDoDeleteFileFromModel(current, false, false, false, nullptr);
            addChosen();
            IfileObjectEx former(*current);
            former.SetErrorFile(ImodelModuleAlreadyDefined, name);
            files.AddOrUpdateFile(former, true);
            // A page of the former definition's run that held the choice
            // holds it no more: the run is refused through its last page.
            ReleasePagesOfRun(files, name, current, *chosen);
            // Those another file was refused for are that file's now, as
            // when the former file leaves the project: none is lost.
            for (const std::string& other : others)
                IcmdAddFileToModel::FreeDefinitionOf(other, current->GetLibraryName());
            if (m_keepLibraries) model.RestoreLibraries(true, zorpaSaveRestoreParams{false, true, false});
        }
        // The chosen file is the unit's definition, used beside the others.
        KeepChoiceOf(files, *chosen, name);
        Ktwkspace::Workspace* workspace = model.GetCurrentWorkspace();
        const std::string chosenName = chosen->GetFullFileName().GetString();
        // Only a unit's HDL or schematic source moves in the workspace: the
        // files shown for a core's unit are core descriptions, each the
        // definition of its own core.
        const auto isSource = [](const Entry& file) {
            const zorpaFileManagerTypes type = file->GetFileSpecificType();
            return type == zorpaFT_HDL || type == zorpaFT_SCH;
        };
        if (workspace && current && isSource(current) && isSource(chosen)) {
            const std::string currentName = current->GetFullFileName().GetString();
            if (UtlDoesFileExist(currentName) && UtlDoesFileExist(chosenName) &&
                !workspace->DefinitionMoved(currentName, chosenName))
                ImodelDisplayWORKSPACE_NOT_WRITTEN_MSG(workspace->GetFileName().c_str(), chosenName.c_str());
        }
    }
    Imodel::BlockDesignHierarchyDisplay(wasBlocked, true);
    return AcmdEnum::Success;
}

bool IcmdDoUseDefinition(bool keep, const IfileObject& file, const std::string& moduleName, bool updateFileManager,
                         bool keepLibraries)
{
    auto command = std::make_unique<IcmdUseSourceFile>();
    command->SetFileObject(file);
    command->SetModuleName(moduleName);
    command->SetBoolParams(updateFileManager, keepLibraries);
    return IcmdDoCommand(std::move(command), keep);
}

bool IcmdDoUseDefinition(bool keep, boost::shared_ptr<IfileObjectEx> file, const std::string& moduleName,
                         bool updateFileManager, bool keepLibraries)
{
    auto command = std::make_unique<IcmdUseSourceFile>();
    command->SetFileObject(std::move(file));
    command->SetModuleName(moduleName);
    command->SetBoolParams(updateFileManager, keepLibraries);
    return IcmdDoCommand(std::move(command), keep);
}

void IcmdKeepChoiceBesideMemberAway(IfileManager& files, const Entry& member, const std::string& module,
                                    std::optional<bool>& anyAway)
{
    if (!member || member->IsAwayOrHidden() || member->GetErrorFileType() != ImodelNoError) return;
    if (const IfileManager::ErrorFiles* group = files.FindErrorFileGroup(module))
        for (const IfileErrorFile& in : *group)
            if (const Entry file = in.file.lock(); file && file->GetFullFileName() == member->GetFullFileName()) return;
    const ImodelDesignManager::LibraryPtr library =
        Imodel::GetInstance().GetDesignManager()->FindLibraryByName(member->GetLibraryName());
    const ImodelModule* unit =
        library ? ImodelFindModuleInLib(library, IcmdReadComponentID(module).name, zorpaMODULE_UNKNOWN, "") : nullptr;
    const Entry defining = unit ? unit->GetModuleFile() : Entry();
    if (!defining || defining->GetFullFileName() != member->GetFullFileName()) return;
    if (!anyAway) anyAway = IfileAnyMemberAwayOrHidden(files);
    if (!*anyAway) return;
    IfileObjectEx chosen(*member);
    chosen.SetErrorFile(ImodelNoError, module);
    files.AddOrUpdateFile(chosen, true);
}
