// close_project: the host's editors, the save, and the model emptied back
// to no project.
#include "icmd/project/IcmdCloseProject.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/cores/IcmdCreateCore.h"
#include "icmd/design/IcmdOpenConstraintsEditor.h"
#include "icmd/project/IcmdSaveProject.h"
#include "ievent/IeventClasses.h"
#include "ifile/IfileExtendedInfoManager.h"
#include "ifile/IfileManager.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFreeLater.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "imodel/options/ImodelSimulationOptions.h"
#include "imodel/options/ImodelVarOption.h"
#include "imodel/views/ImodelRevisionManager.h"
#include "itimer/ItimerManager.h"
#include "itool/ItoolModelSimPathOptions.h"
#include "itool/QuorlaneCoreToolManager.h"
#include "src/icmd/icmdManagers.h"
#include "src/icmd/project/IcmdProjectFileGuard.h"

#include <foundation/Mdb.h>
#include <foundation/Sys.h>
#include <foundation/SysTemporaries.h>
#include <ktwkspace/Catalog.h>
#include <ktwkspace/Workspace.h>
#include <vy/VyBusDefMgr.h>

#include <boost/make_shared.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

IcmdCloseProject::IcmdCloseProject()
    : IcmdBase(false), save("save", this, AcmdValueType::Single(), false, true, "save the project before closing")
{
}

IcmdCloseProject::~IcmdCloseProject() = default;

void IcmdCloseProject::SetCloseBecauseOpenProjectFailed()
{
    save.SetObject(false);
    m_normalClose = false;
}

AcmdEnum::Result IcmdCloseProject::execDo()
{
    Imodel& model = Imodel::GetInstance();
    std::vector<std::string> openedFiles;
    if (ImodelHost* host = model.GetHost()) {
        host->GetOpenedFiles(openedFiles);
        if (!host->CloseDocuments(m_normalClose)) return AcmdEnum::Failure;
    }
    // A project that could not be saved stays open: closing it would lose its changes.
    if (save.GetObject() && !IcmdDoSaveProject(false, &openedFiles)) return AcmdEnum::Failure;
    Imodel::BlockDesignHierarchyDisplay(true, false);
    if (m_normalClose) ImodelDisplayPROJECT_CLOSED_MSG(icmdDesign().GetProjectName().c_str());
    CloseModel();
    IcmdBase::NotifyEvent(boost::make_shared<IeventProjectClosed>());
    const Imodel::CoreToolManagerRange coreTools = model.GetCoreToolManagers();
    for (auto tool = coreTools.first; tool != coreTools.second; ++tool) (*tool)->StopTool();
    return AcmdEnum::Success;
}

void IcmdCloseProject::CloseModel()
{
    Imodel& model = Imodel::GetInstance();
    ImodelDesignManager& design = icmdDesign();
    // The project's memory is freed off this thread: the file map goes with
    // the design's units, and what goes after them (the watcher's lists)
    // waits for no part of it to be freed.
    ImodelFreeTogether together;
    ImodelModule::ClearRemovedModuleList();
    model.GetFileManager()->RemoveAllFiles();
    design.Reset();
    design.ClearProject();
    IcmdForgetProjectFile();
    model.GetDeviceManager()->SetDevice(ImodelDevice());
    model.GetExtendedInfoManager()->ClearInfo();
    model.GetTimerManager()->Reset();
    model.GetGlobalFlowOptions()->SetDefault();
    model.GetSimulationOptions()->SetDefault();
    if (ItoolModelSimPathOptions* paths = model.GetModelSimPathOptions()) paths->SetDefault();
    model.GetRevisionManager()->RemoveAllViews();
    model.DeleteTempWorld();
    model.GetFileManager()->ClearNames(0);
    // The open constraint editors' components go with the workspace.
    IcmdOpenConstraintsEditor::Close();
    // A packager a host started for this project has had its time.
    IcmdCreateCore::RemoveKeptPackagerFiles();
    model.SetWorkspace({});
    if (Vybusdef::VyBusDefMgr* busDefinitions = model.GetBusDefManager()) busDefinitions->Load(std::string());
    model.GetCatalog().setCatalog(std::string());
    for (ImodelVarOption* option : model.GetOptions())
        if (option && !option->IsUSERDefVar()) option->SetDefault();
}

bool IcmdDoCloseProject(bool keep, bool openFailed)
{
    auto command = std::make_unique<IcmdCloseProject>();
    if (openFailed) command->SetCloseBecauseOpenProjectFailed();
    return IcmdDoCommand(std::move(command), keep);
}

namespace {

// The files open in the host's editors, which the project file records.
std::vector<std::string> HostsOpenedFiles()
{
    std::vector<std::string> files;
    if (ImodelHost* host = Imodel::GetInstance().GetHost()) host->GetOpenedFiles(files);
    return files;
}

// The name of the rescue file `count` of the project file named `fileName`
// for this process: a temporary's name, which names its writer, without
// the leading '.' and the ".tmp" that make it one.
std::string RescueFileName(const std::string& fileName, std::uint64_t count)
{
    constexpr std::string_view kTemporarySuffix = ".tmp";
    const std::string temporary = SysTemporaryName(fileName, SysThisTemporaryWriter(), count);
    return temporary.substr(1, temporary.size() - 1 - kTemporarySuffix.size()) + ".rescue";
}

// Writes `text` to a new rescue file of the project file named `fileName`
// in `folder` (the project's, else the user's home: `inProject`), under the
// first name nothing holds yet. Its path; "" when it could not be written
// there (said, with why).
std::string WriteRescueFile(const std::string& folder, const std::string& fileName, const std::string& text,
                            bool inProject)
{
    // A name of an earlier rescue of a process that had this one's id and
    // start is passed over; a few are plenty.
    constexpr std::uint64_t kNames = 16;
    std::string error;
    for (std::uint64_t count = 0; count < kNames; ++count) {
        const std::string path = folder + SysGetDirChar() + RescueFileName(fileName, count);
        SysStatInfo taken;
        if (SysNameStat(path, &taken) == 0) continue;
        if (inProject ? SysWriteNewFile(SysProjectPlace(path), text, &error)
                      : SysWriteNewFile(SysUserPath(path), text, &error))
            return path;
        break;
    }
    if (error.empty()) error = "every name of this shell's rescue files is taken in " + folder;
    ImodelDisplayEXIT_RESCUE_NOT_WRITTEN_MSG(error.c_str());
    return std::string();
}

// Keeps the open project as it is held in a rescue file: beside its file,
// else in `homeFolder`. The path written; "" when none could be.
std::string RescueProject(const std::string& homeFolder)
{
    std::vector<std::string> openedFiles = HostsOpenedFiles();
    std::string text;
    if (!IcmdProjectFileTextNow(text, &openedFiles)) return std::string();
    const ImodelDesignManager& design = icmdDesign();
    const std::string projectFile = design.GetProjectFileName().GetString();
    const std::string fileName = projectFile.substr(projectFile.rfind(SysGetDirChar()) + 1);
    const std::string projectFolder = projectFile.substr(0, projectFile.size() - fileName.size() - 1);
    std::string written = WriteRescueFile(projectFolder, fileName, text, true);
    if (written.empty() && !homeFolder.empty() && !SysIsSameFile(homeFolder, projectFolder))
        written = WriteRescueFile(homeFolder, fileName, text, false);
    return written;
}

}  // namespace

IcmdSessionEnd IcmdCloseProjectAtSessionEnd(const std::string& homeFolder)
{
    const ImodelDesignManager& design = icmdDesign();
    if (!design.IsProjectOpen() || !design.GetNeedSave()) return IcmdSessionEnd::NothingToSave;
    const std::string name = design.GetProjectName().GetString();
    const std::string projectFile = design.GetProjectFileName().GetString();
    // Only the open's own rewrite, which it could not write, is unsaved: the
    // file on disk holds all the project does.
    std::vector<std::string> openedFiles = HostsOpenedFiles();
    if (IcmdIsOnlyOpenRewriteUnsaved(&openedFiles)) {
        ImodelDisplayEXIT_PROJECT_NOT_REWRITTEN_MSG(projectFile.c_str());
        return IcmdSessionEnd::NotRewritten;
    }
    ImodelDisplayEXIT_SAVING_PROJECT_MSG(name.c_str());
    // Said before the save, which may take a while.
    MdbFlush();
    if (IcmdDoCloseProject(false, false)) return IcmdSessionEnd::Saved;
    const std::string rescue = RescueProject(homeFolder);
    if (rescue.empty()) {
        ImodelDisplayEXIT_PROJECT_NOT_SAVED_MSG(name.c_str());
        return IcmdSessionEnd::Lost;
    }
    ImodelDisplayEXIT_PROJECT_RESCUED_MSG(name.c_str(), rescue.c_str(), projectFile.c_str());
    return IcmdSessionEnd::Rescued;
}
