// delete_files_from_model: the units of each file removed, the root kept
// valid, the file taken out of the file manager.
#include "icmd/files/IcmdDeleteFilesFromModel.h"

#include "src/icmd/icmdManagers.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/design/IcmdSetRoot.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/files/IcmdUseFile.h"
#include "ievent/IeventClasses.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileProjectOpening.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelRemoveModules.h"
#include "imodel/design/ImodelRoot.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelToolStatesManager.h"
#include "iprocess/QuorlaneStateMachine.h"
#include "itool/ItoolConstraintsManager.h"
#include "itool/ItoolWithConstraints.h"

#include <boost/make_shared.hpp>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

std::unique_ptr<std::deque<IfileObject>>& DeletedFileList()
{
    static std::unique_ptr<std::deque<IfileObject>> list;
    return list;
}

// The lists that name files by value forget the file: each tool's
// constraint files, the units' stimulus associations (when the batch of
// delete_files ends, if one is open), the views' choices of flow files.
void ForgetInLists(const Entry& file)
{
    for (ItoolWithConstraints* tool : ItoolConstraintsManager::GetAllTools()) tool->ConstraintFileDeleted(*file);
    if (file->GetFileSpecificType() == zorpaFT_TB_HDL && !ImodelStimulusBatch::Keep(*file))
        ImodelUpdateStimulusAssociation(*file, icmdDesign().GetModuleTree());
    IcmdUseFile::FileRemoved(file);
}

// Whether a root kept by name waits for its unit (no unit stands for it).
bool RootWaits()
{
    ImodelModule* back = nullptr;
    return ImodelWaitsForRootThatWent(back) && back == nullptr;
}

// After a removal: a root unit that went leaves no root id, and a design
// without one takes its first unit that may be the root.
void ChooseRootAfterRemoval()
{
    ImodelDesignManager& design = icmdDesign();
    ImodelModule* back = nullptr;
    if (ImodelWaitsForRootThatWent(back) && back != nullptr) {
        design.SetRootId(back->GetComponentID());
        design.SetRootThatWent(VyIfaces::ComponentID());
    }
    if (design.GetRootModule() == nullptr) design.SetRootId(VyIfaces::ComponentID());
    if (design.GetRootId().IsDefault())
        if (const ImodelModule* first = ImodelGetFirstValidRoot()) design.SetRootId(first->GetComponentID());
}

}  // namespace

IcmdDeleteFilesFromModel::IcmdDeleteFilesFromModel() : IcmdBase(false) {}

IcmdDeleteFilesFromModel::~IcmdDeleteFilesFromModel() = default;

void IcmdDeleteFilesFromModel::SetParams(const std::vector<Entry>& files, bool removeFromFileManager,
                                         bool readdFreedDefinitions, bool notifyWorkspace,
                                         std::vector<VyIfaces::IComponent*>* components)
{
    m_files = files;
    m_removeFromFileManager = removeFromFileManager;
    m_readdFreedDefinitions = readdFreedDefinitions;
    m_notifyWorkspace = notifyWorkspace;
    m_components = components;
}

void IcmdDeleteFilesFromModel::SetParams(Entry file, bool removeFromFileManager, bool readdFreedDefinitions,
                                         bool notifyWorkspace, std::vector<VyIfaces::IComponent*>* components)
{
    if (file)
        SetParams(std::vector<Entry>{file}, removeFromFileManager, readdFreedDefinitions, notifyWorkspace, components);
}

void IcmdDeleteFilesFromModel::SetParams(const IfileObject& file, bool removeFromFileManager,
                                         bool readdFreedDefinitions, bool notifyWorkspace,
                                         std::vector<VyIfaces::IComponent*>* components)
{
    Entry entry = IfileManagerGetRealObject(file, false);
    if (!entry) m_notHeld = IfileManagerGetRealObject(file, true);
    SetParams(std::move(entry), removeFromFileManager, readdFreedDefinitions, notifyWorkspace, components);
}

void IcmdDeleteFilesFromModel::SetUpDeletedFileList()
{
    DeletedFileList() = std::make_unique<std::deque<IfileObject>>();
}

void IcmdDeleteFilesFromModel::TearDownDeletedFileList() { DeletedFileList().reset(); }

std::deque<IfileObject>* IcmdDeleteFilesFromModel::GetDeletedFiles() { return DeletedFileList().get(); }

AcmdEnum::Result IcmdDeleteFilesFromModel::execDo()
{
    Imodel& model = icmdModel();
    const Imodel::BlockGUIObject noDrawing;
    bool librariesSaved = false;
    for (const Entry& file : m_files)
        if (file) DeleteOne(file, librariesSaved);
    if (m_notHeld) {
        ForgetInLists(m_notHeld);
        // A member missing from disk at the open may come back before the
        // project is saved: its tool results wait for the save.
        ImodelContextToolStatesManager::FileNotHeld(*m_notHeld);
    }
    if (librariesSaved) model.RestoreLibraries(true, zorpaSaveRestoreParams{false, true, false});
    // With no member out of reach any more, a root that waited is chosen
    // anew, unless the files are being read (their units may be to come).
    if (RootWaits() && !Imodel::GetIsReadingProject() && !IfileAnyMemberAwayOrHidden(icmdFiles())) {
        icmdDesign().SetRootThatWent(VyIfaces::ComponentID());
        ChooseRootAfterRemoval();
        if (!icmdDesign().GetRootId().IsDefault()) IcmdDoSetRoot(false, icmdDesign().GetRootId());
    }

    IfileManager& files = icmdFiles();
    if (!files.HasFileOfSpecificType(zorpaFT_HDL, 0, nullptr)) {
        // A design left with a netlist only is the netlist's.
        std::vector<Entry> netlists;
        files.GetFilesOfSpecificType(zorpaFT_SYN_EDN, netlists, 0, nullptr);
        if (!netlists.empty()) files.AddOrUpdateFile(*netlists.front(), true);
    }
    return AcmdEnum::Success;
}

void IcmdDeleteFilesFromModel::DeleteOne(const Entry& file, bool& librariesSaved)
{
    Imodel& model = icmdModel();
    ImodelDesignManager& design = icmdDesign();
    AddEvent(boost::make_shared<IeventFilePreRemove>(file));
    NotifyAllViews();

    const ImodelModule* root = design.GetRootModule();
    const Entry rootFile = root ? root->GetModuleFile() : Entry();
    if (!librariesSaved &&
        (file->IsASourceFile() || (rootFile && rootFile->GetFileSpecificType() == zorpaFT_SYN_EDN))) {
        model.SaveLibraries();
        librariesSaved = true;
    }
    if (std::deque<IfileObject>* deleted = GetDeletedFiles()) deleted->push_back(*file);

    const std::string label = "Removing modules defined in " + file->GetFullFileName().GetString();
    const unsigned started = ImodelStartLongProcess(label.c_str());
    ImodelRemoveModulesOfFile(file, boost::shared_ptr<ImodelModule::UnitSet>(), m_notifyWorkspace, false, true,
                              m_components, nullptr);
    if (const ImodelDesignManager::LibraryPtr library = design.FindLibraryByName(file->GetLibraryName()))
        design.UpdateTopModules(library);
    ImodelEndLongProcess(started);

    // A root kept by name while a member is away (or of the language the
    // project does not read) stays the root, as an open keeps it: no other
    // unit takes its place (once the files are removed, the command sees
    // whether any member is still out of reach).
    const bool waits = RootWaits();
    if (!waits) ChooseRootAfterRemoval();

    if (m_removeFromFileManager) {
        file->SetAbsent();
        model.GetStateMachine()->FileModificationMessage(QuorlaneFileRemoved, file);
        icmdFiles().RemoveFile(*file);
    }
    AddEvent(boost::make_shared<IeventFilePostRemove>(file));
    NotifyAllViews();

    if (m_readdFreedDefinitions) IcmdAddFileToModel::AddFileIfItIsTheOnlyOneToDefinedAModule();
    const zorpaFileManagerTypes type = file->GetFileSpecificType();
    // The design tree is built again from the root.
    if ((type == zorpaFT_SCH || type == zorpaFT_HDL) && !waits && !design.GetRootId().IsDefault())
        IcmdDoSetRoot(false, design.GetRootId());
    ForgetInLists(file);
}

bool IcmdDoDeleteFileFromModel(const IfileObject& file, bool removeFromFileManager, bool readdFreedDefinitions,
                               bool notifyWorkspace, std::vector<VyIfaces::IComponent*>* components)
{
    auto command = std::make_unique<IcmdDeleteFilesFromModel>();
    command->SetParams(file, removeFromFileManager, readdFreedDefinitions, notifyWorkspace, components);
    return IcmdDoCommand(std::move(command), false);
}

bool IcmdDoDeleteFileFromModel(boost::shared_ptr<IfileObjectEx> file, bool removeFromFileManager,
                               bool readdFreedDefinitions, bool notifyWorkspace,
                               std::vector<VyIfaces::IComponent*>* components)
{
    auto command = std::make_unique<IcmdDeleteFilesFromModel>();
    command->SetParams(std::move(file), removeFromFileManager, readdFreedDefinitions, notifyWorkspace, components);
    return IcmdDoCommand(std::move(command), false);
}
