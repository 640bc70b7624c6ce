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
#include <foundation/SysPrivate.h>
#include <foundation/SysTemporaries.h>
#include <ktwkspace/Catalog.h>
#include <ktwkspace/Workspace.h>
#include <vy/VyBusDefMgr.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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
        if (inProject ? SysWritePrivateNewFile(SysProjectPlace(path), text, &error)
                      : SysWritePrivateNewFile(SysUserPath(path), text, &error))
            return path;
        break;
    }
    if (error.empty()) error = "every name of this shell's rescue files is taken in " + folder;
    ImodelDisplayEXIT_RESCUE_NOT_WRITTEN_MSG(error.c_str());
    return std::string();
}

// The folder of the user's own that a shared place holds rescue files in.
constexpr const char* kOwnRescueFolder = "quorlane-rescue";

// Keeps the open project as it is held in a rescue file: beside its file,
// else in the first of `places` that takes it. The path written; "" when
// none could be.
std::string RescueProject(const std::vector<IcmdRescuePlace>& places)
{
    std::vector<std::string> openedFiles = HostsOpenedFiles();
    std::string text;
    if (!IcmdProjectFileTextNow(text, &openedFiles)) return std::string();
    const ImodelDesignManager& design = icmdDesign();
    const std::string projectFile = design.GetProjectFileName().GetString();
    const std::string fileName = projectFile.substr(projectFile.rfind(SysGetDirChar()) + 1);
    const std::string projectFolder = projectFile.substr(0, projectFile.size() - fileName.size() - 1);
    std::string written = WriteRescueFile(projectFolder, fileName, text, true);
    std::vector<std::string> tried{projectFolder};
    for (const IcmdRescuePlace& place : places) {
        if (!written.empty()) break;
        // A place named twice (TMPDIR set to the home folder) is tried once.
        if (place.folder.empty() || std::any_of(tried.begin(), tried.end(), [&](const std::string& folder) {
                return SysIsSameFile(folder, place.folder);
            }))
            continue;
        tried.push_back(place.folder);
        std::string folder = place.folder;
        if (place.shared) {
            std::string error;
            folder = SysOwnFolder(place.folder, kOwnRescueFolder, &error);
            if (folder.empty()) {
                ImodelDisplayEXIT_RESCUE_NOT_WRITTEN_MSG(error.c_str());
                continue;
            }
        }
        written = WriteRescueFile(folder, fileName, text, false);
    }
    return written;
}

// The rescue file written before a save that then succeeded goes: the
// project file holds all it does.
void RemoveRescueFile(const IcmdSessionEndWay& way, const std::string& rescue)
{
    if (way.rescueGoes) way.rescueGoes();
    // Beside the project it is a place of the project's; elsewhere it is in
    // a folder of the user's own.
    const SysPlace place = SysProjectPlace(rescue);
    if (place.Made() ? SysDelete(place) == SysRemoval::Removed : SysDelete(SysUserPath(rescue)) == 0) return;
    const int code = errno;
    SysStatInfo there;
    if (SysNameStat(rescue, &there) != 0) return;
    ImodelDisplayEXIT_RESCUE_NOT_REMOVED_MSG(rescue.c_str(), std::strerror(code));
}

}  // namespace

IcmdSessionEnd IcmdCloseProjectAtSessionEnd(const IcmdSessionEndWay& way)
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
    std::string rescue;
    if (way.rescueFirst) {
        // A small write of one new file, before the save and whatever may
        // cut it short.
        rescue = RescueProject(way.places);
        if (!rescue.empty()) {
            ImodelDisplayEXIT_RESCUE_WRITTEN_FIRST_MSG(name.c_str(), rescue.c_str());
            MdbFlush();
            if (way.rescueHolds) way.rescueHolds(IcmdRescueFile{rescue, name, projectFile});
        }
    }
    if (IcmdDoCloseProject(false, false)) {
        if (!rescue.empty()) RemoveRescueFile(way, rescue);
        return IcmdSessionEnd::Saved;
    }
    // A rescue file written first holds the project as the save would have
    // written it; one that could not be written first is not tried again.
    if (rescue.empty() && !way.rescueFirst) rescue = RescueProject(way.places);
    if (rescue.empty()) {
        ImodelDisplayEXIT_PROJECT_NOT_SAVED_MSG(name.c_str());
        return IcmdSessionEnd::Lost;
    }
    ImodelDisplayEXIT_PROJECT_RESCUED_MSG(name.c_str(), rescue.c_str(), projectFile.c_str());
    return IcmdSessionEnd::Rescued;
}
