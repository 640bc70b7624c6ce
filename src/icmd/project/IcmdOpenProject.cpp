// open_project: the header, the full read under the progress meter (the
// conversion of older projects stands in IcmdOpenProjectConversion.cpp), the
// project folders, the announcements, the files changed on disk since the
// last save, and the save that follows every open.
#include "icmd/project/IcmdOpenProject.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdNewProject.h"
#include "icmd/project/IcmdSaveProject.h"
#include "icmd/scan/IcmdParseFile.h"
#include "iconvert/Iconvert.h"
#include "iconvert/IconvertJournal.h"
#include "ievent/IeventClasses.h"
#include "ifile/IfileExtendedInfoManager.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileProjectOpening.h"
#include "ifile/IfileReadAhead.h"
#include "ifile/IfileSeenStatuses.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFreeLater.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelFileTypes.h"
#include "imodel/names/ImodelGetFullPathParam.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelRevisionManager.h"
#include "iprocess/IprocessManager.h"
#include "itimer/ItimerManager.h"
#include "itool/ItoolCoreTools.h"
#include "itool/ItoolModelSimPathOptions.h"
#include "itool/ItoolPallador.h"
#include "itool/ItoolSetupFiles.h"
#include "itool/QuorlaneCoreToolManager.h"
#include "src/icmd/icmdManagers.h"
#include "src/icmd/project/IcmdOpenProjectQueue.h"
#include "src/icmd/project/IcmdProjectFileGuard.h"
#include "src/icmd/project/IcmdProjectMeter.h"
#include "src/icmd/project/IcmdReadWriteProjectImpl.h"

#include <foundation/AcmdManager.h>
#include <foundation/Def.h>
#include <foundation/Dvchk.h>
#include <foundation/Sys.h>
#include <foundation/SysStamp.h>
#include <foundation/SysTemporaries.h>
#include <zorpa/ZorpaModule.h>

#include <numeric>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Sweeps every folder of the project that the system writes into on its
// own account, and so leaves temporaries in when it is killed: the project
// folder, the folder of each kind of file, the folder of the package copies
// a parse makes, each view's folder, and the folder of each member file
// (imports, copies of cores and of linked files land there) with the
// constraints editor's "data" folder beside it. Folders the sweep met
// already are passed at the cost of a look at their identity.
void SweepWrittenFolders(SysTemporarySweep& sweep)
{
    const std::string project = icmdDesign().GetProjectFolder().GetString();
    if (project.empty()) return;
    const char separator = SysGetDirChar();
    sweep.Sweep(project);
    for (const std::string& folder : ImodelGetKindFolders()) sweep.Sweep(folder);
    sweep.Sweep(project + separator + "package");
    std::vector<int> views;
    Imodel& model = Imodel::GetInstance();
    model.GetRevisionManager()->GetRevisionNumbers(&views);
    for (const int view : views) {
        ImodelFileName folder;
        ImodelGetFullPathForFile(zorpaFT_GROUP_PALLADOR, folder, ImodelGetFullPathParam(view));
        sweep.Sweep(folder.GetString());
    }
    // Members share few folders: each is looked at once. Those outside the
    // project are none of its folders.
    std::vector<IfileManager::Entry> members;
    model.GetFileManager()->GetFiles(members, 0, nullptr);
    std::unordered_set<std::string> folders;
    const std::string inside = project + separator;
    for (const IfileManager::Entry& member : members) {
        if (!member) continue;
        const std::string& name = member->GetFullFileName().GetString();
        if (!name.starts_with(inside)) continue;
        const std::string folder = name.substr(0, name.rfind(separator));
        if (!folders.insert(folder).second) continue;
        sweep.Sweep(folder);
        sweep.Sweep(folder + separator + "data");
    }
}

// The lock of the project file that a shell killed amid a save left: the
// next save that writes takes it over, but the open's save finds the file
// as it would write it and takes no lock, and the lock would stay. One
// whose writer runs, or may run on another machine, stays.
void ClearStaleLock(const std::string& projectFile)
{
    const SysPlace lock = SysLockFileName(SysProjectPlace(projectFile));
    if (SysLookAtLock(lock) != SysLockState::Stale) return;
    // Taken over, and given up at once.
    const SysLockFile takenOver(lock, 0);
}

}  // namespace

IcmdOpenProject::IcmdOpenProject()
    : IcmdBase(true), file("file", this, AcmdValueType::Single(), true, "project file", std::string()),
      m_zipMode(ImodelCreateZipOnConvert())
{
    if (!m_zipMode) return;
    do_backup_on_convert = std::make_unique<AcmdBoolParam>("do_backup_on_convert", this, AcmdValueType::Single(), false,
                                                           true, "backup project before converting");
    backup_file = std::make_unique<AcmdFileNameParam>("backup_file", this, AcmdValueType::Single(), false,
                                                      "backup archive file name", std::string());
    backup_file->AddFilter("ZIP File", {"zip"});
    backup_file->SetAcceptsEmptyText(false);
}

IcmdOpenProject::~IcmdOpenProject() = default;

void IcmdOpenProject::SetProjectFileName(const ImodelFileName& name)
{
    file.SetObject(SysGetQualifiedPath(name.GetString()));
}

AcmdEnum::Result IcmdOpenProject::ParseArgs(const std::vector<std::string>& args)
{
    const AcmdEnum::Result parsed = IcmdBase::ParseArgs(args);
    // "-file" alone is the option without its value, not a project file's
    // name; a word the parse refused for its NUL names no file either.
    const std::string& word = args.size() == 1 ? args.front() : std::string();
    if (args.size() != 1 || word.find('\0') != std::string::npos ||
        (word.starts_with('-') && FindParam(word.substr(1)) != nullptr))
        return parsed;
    file.SetValueTexts(args);
    return AcmdEnum::Success;
}

namespace {

// A project file that is a symbolic link to a file of its own folder is
// opened where it lies, when that is a project file's name: its members are
// named from that folder, which is the link's too. A link to a file of
// another folder is another project's file: opened from the link's folder,
// its members would all be missing; from its own, that other project would
// be converted, saved and given folders in the name of this one. Its
// target goes to `elsewhere` then.
std::string ProjectFileBehindLink(const std::string& name, std::string& elsewhere)
{
    SysStatInfo status;
    const std::size_t slash = name.rfind(SysGetDirChar());
    if (slash == std::string::npos || SysNameStat(name, &status) != 0 || !SysIsSymbolicLink(status)) return name;
    const std::string real = SysGetRealPath(name);
    const std::string realFolder = SysGetRealPath(slash == 0 ? name.substr(0, 1) : name.substr(0, slash));
    const std::size_t realSlash = real.rfind(SysGetDirChar());
    if (real.empty() || realFolder.empty() || realSlash == std::string::npos) return name;
    const std::string targetFolder = realSlash == 0 ? real.substr(0, 1) : real.substr(0, realSlash);
    if (targetFolder != realFolder) {
        elsewhere = real;
        return name;
    }
    return real.ends_with(".prj") ? real : name;
}

}  // namespace

AcmdEnum::Result IcmdOpenProject::checkParams()
{
    const std::string name = AcmdGetFullPath(file.GetObject(), AcmdManager::GetInstance().GetCurrentFolder());
    if (!UtlDoesFileExist(name)) {
        // A name that is there as something else is said to be so.
        SysStatInfo status;
        if (SysPathStat(name, &status) == 0)
            ImodelDisplayPROJECT_FILE_NOT_REGULAR_MSG(name.c_str(), SysDescribeFileKind(status));
        else
            ImodelDisplayPROJECT_NOT_FOUND_MSG(name.c_str());
        return AcmdEnum::Failure;
    }
    if (!name.ends_with(".prj")) {
        ImodelDisplayPROJECT_FILE_NOT_PRJ_MSG(name.c_str());
        return AcmdEnum::Failure;
    }
    std::string elsewhere;
    const std::string real = ProjectFileBehindLink(name, elsewhere);
    if (!elsewhere.empty()) {
        ImodelDisplayPROJECT_FILE_LINK_ELSEWHERE_MSG(name.c_str(), elsewhere.c_str());
        return AcmdEnum::Failure;
    }
    file.SetObject(real);
    if (do_backup_on_convert && backup_file && do_backup_on_convert->GetObject()) SetDefaultZipPath();
    if (icmdDesign().IsProjectOpen() && !IcmdDoCloseProject(false, false)) return AcmdEnum::Failure;
    return AcmdEnum::Success;
}

void IcmdOpenProject::SetThePlace()
{
    const std::string path = file.GetObject();
    const std::size_t slash = path.rfind(SysGetDirChar());
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos && dot > 0) title.erase(dot);
    ImodelDesignManager& design = icmdDesign();
    design.SetProjectFolder(ImodelFileName(folder));
    design.SetProjectName(ImodelFileName(title));
    if (!ImodelIsValidPathName(title) || !ImodelIsValidPathName(folder)) ImodelDisplayINVALIDCHAR_MSG();
}

AcmdEnum::Result IcmdOpenProject::Prepare()
{
    DestroyConverters();
    m_threadCommands.clear();
    if (!RecoverConversion()) {
        IcmdCloseProject::CloseModel();
        return AcmdEnum::Failure;
    }
    IcmdReadWriteProjectImpl header(ideProjectFileHeader, icmdDesign().GetProjectFileStream(), m_converterList, nullptr,
                                    false);
    if (header.Do(0, 100) != AcmdEnum::Success) return AcmdEnum::Failure;
    if (PrepareConvertProject(&header)) return AcmdEnum::Success;
    DestroyConverters();
    IcmdCloseProject::CloseModel();
    return AcmdEnum::Failure;
}

void IcmdOpenProject::ThreadExecutionProlog(AcmdEnum::Result& result)
{
    IcmdBase::ThreadExecutionProlog(result);
    if (!m_zipMode || result != AcmdEnum::Success) return;
    m_prepared = true;
    try {
        SetThePlace();
        icmdDesign().ResetProjectFileStream(true);
        icmdDesign().Reset();
        result = Prepare();
    } catch (...) {
        ImodelDisplayINTERNAL_ERROR_OPEN_PRJ_MSG(file.GetObject().c_str());
        result = AcmdEnum::Failure;
    }
    // execDo does not run after a refusal: nothing of the project may stay.
    if (result != AcmdEnum::Success) {
        DestroyConverters();
        IcmdCloseProject::CloseModel();
    }
}

AcmdEnum::Result IcmdOpenProject::execDo()
{
    // The project closed before may still be being freed: reading a design
    // meanwhile would hold both in memory and make the two threads contend
    // for the allocator, slower than freeing first.
    ImodelWaitForFreedMemory();
    const IcmdProjectMeter meter("Opening project");
    const unsigned started = ImodelStartLongProcess("Opening Project");
    AcmdEnum::Result result = AcmdEnum::Failure;
    try {
        result = do_execDo();
    } catch (...) {
        ImodelDisplayINTERNAL_ERROR_OPEN_PRJ_MSG(file.GetObject().c_str());
        DefSetBool("IDE_OPEN_MRU_PROJECT", false);
        ImodelSaveUserSettings();
        result = AcmdEnum::Failure;
    }
    if (result != AcmdEnum::Success) {
        UndoConversion();
        m_reader.reset();
        DestroyConverters();
        if (!icmdDesign().GetProjectFolder().empty() || icmdDesign().HasProjectFileStream())
            IcmdDoCloseProject(false, true);
        m_drawingBlocker.reset();
        Imodel::BlockProcessDisplay(false, true);
    }
    ImodelEndLongProcess(started);
    return result;
}

AcmdEnum::Result IcmdOpenProject::do_execDo()
{
    Imodel& model = Imodel::GetInstance();
    ImodelDesignManager& design = icmdDesign();
    if (!m_prepared) SetThePlace();
    DefUnset("IDE_DEFAULT_LOC_OPENFILE");
    if (!m_prepared) design.ResetProjectFileStream(true);
    ImodelSetAndRestoreModelFlagObject reading(Imodel::GetIsReadingProject(), true);
    ImodelSetAndRestoreModelFlagObject fromEmpty(Imodel::GetIsStartingFromEmptyHierarchy(), true);
    ImodelSetAndRestoreModelFlagObject showReading(Imodel::GetDisplayReadingFileMessage(), true);
    IcmdFilesModifiedSinceLastOpen().clear();
    IfileMembersNotRead().clear();
    Imodel::BlockProcessDisplay(true, true);
    design.Reset();

    // In zip mode the prolog prepared the conversion already.
    if (!m_prepared && Prepare() != AcmdEnum::Success) {
        Imodel::BlockProcessDisplay(false, true);
        return AcmdEnum::Failure;
    }
    if (!DoConvertProject()) {
        UndoConversion();
        DestroyConverters();
        IcmdCloseProject::CloseModel();
        Imodel::BlockProcessDisplay(false, true);
        return AcmdEnum::Failure;
    }
    m_drawingBlocker = std::make_unique<Imodel::BlockGUIObject>();
    Imodel::BlockDesignHierarchyDisplay(true, false);
    // The temporaries that writers killed half-way (a shell killed amid an
    // import or a save) left in the project's folders go: those of the
    // folders the watcher's walk below lists as it passes, the others after
    // it. Those of writers that still run stay.
    std::optional<SysTemporarySweep> sweep(std::in_place, design.GetProjectFolder().GetString());
    // The statuses the read takes of the members serve the watcher's walk
    // below: each member is looked at once.
    std::optional<IfileSeenStatuses> seen(std::in_place);
    m_reader =
        std::make_unique<IcmdReadWriteProjectImpl>(ideProjectFileRead, design.GetProjectFileStream(), m_converterList,
                                                   &ImodelUpdateCOMMAND_METER, m_removeAllLinks);
    const AcmdEnum::Result read = m_reader->Do(0, 100);
    if (read != AcmdEnum::Success) {
        UndoConversion();
        IcmdDoCloseProject(false, true);
        m_drawingBlocker.reset();
        Imodel::BlockProcessDisplay(false, true);
        return read;
    }
    // What the read took in and the save writes back in another form, or
    // not at all, stays on disk: the file as it was is kept, once, before
    // the first save that changes it, and never in place of what an earlier
    // open kept. A conversion kept it already.
    if (!m_needsConversion && !m_ownCopy)
        IcmdKeepProjectFileBeforeChange(design.GetProjectFileName().GetString() + ".open.bak",
                                        m_reader->WrittenByThisRelease());
    IcmdNewProject::CreateAllSubDirectories(ImodelFileName());
    int major = -1;
    int minor = -1;
    m_reader->GetProjVer(major, minor);
    // The watcher starts over with the project just read: what lies in its
    // folders now is what it compares with.
    model.GetTimerManager()->Reset();
    model.GetTimerManager()->Start();
    seen.reset();
    SweepWrittenFolders(*sweep);
    sweep.reset();
    ClearStaleLock(design.GetProjectFileName().GetString());
    Imodel::BlockDesignHierarchyDisplay(false, false);
    Imodel::BlockProcessDisplay(false, true);
    reading.Unset();
    design.SetProjectOpen(true);
    IcmdBase::NotifyEvent(boost::make_shared<IeventProjectOpened>(false));
    ImodelHost* host = model.GetHost();
    if (host && !m_reader->GetSavedInFolder().empty())
        host->ProjectLocationChanged(m_reader->GetSavedInFolder(), ImodelFileName());
    m_drawingBlocker.reset();
    ItoolUpdateViewdraw(false);
    ItoolUpdateModelSim(false, std::string());
    if (ItoolModelSimPathOptions* paths = model.GetModelSimPathOptions(); paths && paths->GetUseCustomPath()) {
        bool libraryIsVHDL = true;
        if (!UtlDoesPathExist(paths->GetLibraryPath())) {
            ImodelDisplayINVALID_MODELSIM_LIB_MSG(paths->GetLibraryPath().c_str());
        } else if (!ImodelIsMixedHDLEnabled() && paths->GetLibraryType(libraryIsVHDL) &&
                   libraryIsVHDL != design.IsDefaultVHDL()) {
            ImodelDisplayINVALID_MODELSIM_TYPE_MSG(paths->GetLibraryPath().c_str(), libraryIsVHDL ? "VHDL" : "Verilog",
                                                   design.IsDefaultVHDL() ? "VHDL" : "Verilog");
        }
    }
    const Imodel::CoreToolManagerRange coreTools = model.GetCoreToolManagers();
    for (auto tool = coreTools.first; tool != coreTools.second; ++tool) (*tool)->StartTool(false);
    ImodelDisplayPROJECT_OPENED_MSG(design.GetProjectName().c_str());
    model.GetExtendedInfoManager()->StartPreRead();
    if (host) host->ProjectVersionRead(major, minor);
    // Views of projects before 6.2 did not record whether a structural
    // unit's database came from its sources.
    if (IsPre_RevStructFlowSupported(major, minor)) {
        if (ItoolPallador* pallador = model.GetPalladorTool()) {
            const std::deque<ImodelModule*>* settled = m_reader->GetModulesWithSynthOption();
            std::set<ImodelModule*> done(settled->begin(), settled->end());
            pallador->ResolveStructuralOptions(design.GetModuleTree(), &done);
        }
    }
    if (host) host->ProjectOpened();
    if (IsPre_Kiltora(major, minor))
        if (QuorlaneCoreToolManager* blockDesigns = ItoolGetActiveCoreTool(zorpaFT_OMBRIX_CXF, model))
            blockDesigns->ImportOldCores();
    for (Iconvert* converter : m_converterList) converter->PostOpenConvert();
    DestroyConverters();
    ReaddModifiedFiles();
    // The read parsed each file before the saved choices of units defined
    // twice were made: an instance left out then for closing a cycle through
    // a definition not chosen is linked now, as the command that saved the
    // project had it.
    IcmdLinkRefusedInstances();
    // The editors reopen their files after this save: the list read is the
    // one to keep, not the host's, which has none of them open yet.
    std::vector<std::string> openedFiles = m_reader->GetOpenedFileLines();
    // The copies the parses made of packages while the project converts are
    // recorded before they are made, and undone with its moves.
    if (m_journal) m_journal->MakeCopies();
    std::string rewrite;
    const bool saved = IcmdDoSaveProject(false, &openedFiles);
    // A conversion ends with its project file saved: until then the file
    // names the files where they were, and they go back there.
    if (m_journal && !saved) {
        ImodelDisplayCONVERSION_NOT_SAVED_MSG(design.GetProjectFileName().GetString().c_str());
        return AcmdEnum::Failure;
    }
    if (m_journal) m_journal->Finish();
    m_journal.reset();
    // A file it cannot rewrite (a read-only checkout) stays as it was: what
    // the save would have written is remembered, so that a session that
    // changes nothing more is not taken for one that lost work.
    if (!saved && IcmdProjectFileTextNow(rewrite, &openedFiles)) IcmdOpenRewriteNotWritten(std::move(rewrite));
    if (host) DvchkWarnIfCurrentDeviceObsolete(Imodel::IsInteractiveMode(), host->GetParentWindow(), true);
    // The open answers with the members it left out, one per line.
    std::string leftOut;
    for (const std::string& member : IfileMembersNotRead()) leftOut += (leftOut.empty() ? "" : "\n") + member;
    SetResultMsg(leftOut);
    return AcmdEnum::Success;
}

void IcmdOpenProject::ReaddModifiedFiles()
{
    // Each file changed on disk is added again with its project attributes,
    // so that the flow learns of the change; the read parsed it already.
    std::deque<IfileObject>& modified = IcmdFilesModifiedSinceLastOpen();
    if (modified.empty()) return;
    Imodel& model = Imodel::GetInstance();
    IfileManager* files = model.GetFileManager();
    // One save of the libraries around them all, as for the read: otherwise
    // each add copies the whole design, and a checkout that touched every
    // file makes the open quadratic.
    model.SaveLibraries();
    {
        // Each add asks whether its file is still there, twice: the files
        // are looked at once, ahead of the adds.
        const IfileReadAhead readAhead(IfileReadAhead::Files::Of(
            [](const IfileObject& changed) { return IfileReadAhead::Listed{changed.GetFullFileName().GetString()}; },
            modified));
        // A unit above many changed sources hears of them once: a checkout
        // that touched a deep hierarchy would otherwise reach the top once
        // per file.
        const IprocessDeferredSourceChanges deferred(model.GetProcessManager());
        while (!modified.empty()) {
            const IfileObject changed = modified.front();
            modified.pop_front();
            if (const IfileManager::Entry entry = files ? files->GetFile(changed) : IfileManager::Entry())
                IcmdDoAddFileToModel(*entry, false, false, false, nullptr, nullptr, true, nullptr, true, false,
                                     nullptr);
            if (std::deque<IfileObject>* notified = ImodelModule::GetNotifiedFileChangeList())
                notified->push_back(changed);
        }
    }
    model.RestoreLibraries(true, zorpaSaveRestoreParams{false, true, false});
}

void IcmdOpenProject::ThreadExecutionEpilog(AcmdEnum::Result& result)
{
    IcmdBase::ThreadExecutionEpilog(result);
    if (m_reader && result == AcmdEnum::Success && ImodelRestoreOpenedViewAtStartup()) {
        try {
            m_reader->RestoreOpenedFiles();
        } catch (...) {
            // Editor files that cannot be reopened are simply not reopened.
        }
    }
    m_reader.reset();
}

bool IcmdDoOpenProject(const char* file, bool keep, bool removeAllLinks)
{
    auto command = std::make_unique<IcmdOpenProject>();
    command->SetProjectFileName(ImodelFileName(file ? file : ""));
    command->SetRemoveAllLinks(removeAllLinks);
    return IcmdDoCommand(std::move(command), keep);
}
