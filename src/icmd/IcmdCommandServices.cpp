// The command layer's services to the components below it, put in place as
// the library is loaded.
#include "imodel/model/ImodelCommandServices.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/design/IcmdOpenConstraintsEditor.h"
#include "icmd/design/IcmdSetRoot.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/files/IcmdChangeFileBase.h"
#include "icmd/files/IcmdCreateLink.h"
#include "icmd/files/IcmdDeleteFilesFromModel.h"
#include "icmd/files/IcmdImportFiles.h"
#include "icmd/files/IcmdRemoveFilesFromProject.h"
#include "icmd/files/IcmdUpdateProjectContent.h"
#include "icmd/files/IcmdUseFile.h"
#include "icmd/scan/IcmdParseFile.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "src/icmd/IcmdCommandTable.h"
#include "src/icmd/project/IcmdReadWriteProjectImpl.h"

namespace {

// Puts the command layer's operations behind the model's services interface. Each override
// forwards its arguments, in order, to the command layer's own function, so the model can reach
// commands without depending on them.
class IcmdCommandServices final : public ImodelCommandServices {
public:
    // Installs itself as soon as it is constructed: the static instance below makes the services
    // available from the library's load.
    IcmdCommandServices() { ImodelCommandServices::Install(this); }
    // A static of the model that outlives the command layer at unload finds
    // no services rather than a dead object.
    ~IcmdCommandServices() override
    {
        // Uninstalls only when it is still the installed object, so a different installed services
        // object is left in place.
        if (ImodelCommandServices::Get() == this) ImodelCommandServices::Install(nullptr);
    }
    // Copying is disabled: the installed pointer is this object's address, and a second object
    // could not take part in the install and uninstall pairing.
    IcmdCommandServices(const IcmdCommandServices&) = delete;
    IcmdCommandServices& operator=(const IcmdCommandServices&) = delete;

    void RegisterCommands(AcmdCommandRegistry& registry, Imodel& model, bool linkingEnabled) override
    {
        // Hands over the whole command table; the row walk decides, through the linking flag,
        // which commands are registered and which are reported as turned off.
        IcmdRegisterCommandRows(IcmdGetCommandTable(), registry, model, linkingEnabled);
    }

    boost::shared_ptr<IfileObjectEx> AddFileToModel(const IfileObjectEx& file, bool updateFileManager, bool parse,
                                                    bool useEvenIfDefined, std::deque<IfileObject>* skipFiles,
                                                    std::vector<std::string>* skipModules, bool printError,
                                                    VyIfaces::IComponent* component, bool updateState,
                                                    bool moveToLibrary,
                                                    std::vector<VyIfaces::IComponent*>* components) override
    {
        return IcmdDoAddFileToModel(file, updateFileManager, parse, useEvenIfDefined, skipFiles, skipModules,
                                    printError, component, updateState, moveToLibrary, components);
    }

    bool DeleteFileFromModel(const IfileObject& file, bool removeFromFileManager, bool readdFreedDefinitions,
                             bool notifyWorkspace, std::vector<VyIfaces::IComponent*>* components) override
    {
        return IcmdDoDeleteFileFromModel(file, removeFromFileManager, readdFreedDefinitions, notifyWorkspace,
                                         components);
    }

    // Always passes false as the first argument, as RemoveFiles does; the module chosen by the
    // caller goes through unchanged.
    bool SetRoot(ImodelModule* module) override { return IcmdDoSetRoot(false, module); }

    void SetRootAgain() override { IcmdSetRootAgain(); }

    void LinkRefusedInstances() override { IcmdLinkRefusedInstances(); }

    bool RemoveFiles(const std::vector<boost::shared_ptr<IfileObjectEx>>& files, bool fromDisk, bool coreToolCheck,
                     bool confirm) override
    {
        return IcmdDoRemoveFiles(false, files, fromDisk, coreToolCheck, confirm);
    }

    void UpdateProjectContent(const std::vector<boost::shared_ptr<IfileObjectEx>>& removed,
                              const std::vector<boost::shared_ptr<IfileObjectEx>>& added,
                              const zorpaSaveRestoreParams& params) override
    {
        IcmdUpdateProjectContent(removed, added, params);
    }

    void CountProjectFile(const IfileObject& file) override
    {
        // Only a project read under way has a reader; outside one, the count is skipped and the
        // call does nothing.
        if (IcmdReadWriteProject* reader = IcmdReadWriteProjectImpl::CurrentProjectReader()) reader->StepOneFile(file);
    }

    bool ImportsFileType(zorpaFileManagerTypes type) override
    {
        // A throwaway import command on the model's single instance is built only to answer the
        // type query; it never runs.
        const IcmdImportFiles import(&Imodel::GetInstance(), false);
        return import.IsSupportedType(type);
    }

    const std::set<VyIfaces::IComponent*>& GetConstraintsEditorComponents() override
    {
        return IcmdOpenConstraintsEditor::GetComponents();
    }

    bool CreateLink(const IfileObject& file) override
    {
        auto command = std::make_unique<IcmdCreateLink>(&Imodel::GetInstance());
        // A file the command does not accept returns false before anything runs. Otherwise
        // ownership of the command moves into IcmdDoCommand, whose result is returned.
        if (!command->AddFileObject(file)) return false;
        return IcmdDoCommand(std::move(command), false);
    }

    bool UseFile(const boost::shared_ptr<IfileObjectEx>& file, ImodelModule* module,
                 ImodelRevContextImpl* revision, bool keep) override
    {
        return IcmdDoUseFile(keep, file, module, revision);
    }

    void QueueNetlistAddition(const IfileObject& netlist) override
    {
        ImodelHost* host = Imodel::GetInstance().GetHost();
        // Without a host nothing is queued and the caller gets no sign of it.
        if (!host) return;
        auto command = std::make_unique<IcmdAddFileToModel>();
        command->SetFile(netlist);
        // The queued addition is made with EDIF netlist generation turned off, and it runs later
        // through the host's queue, not during this call.
        command->DoGenerateEDIFNetlist(false);
        host->QueueCommand(std::move(command));
    }

    void FollowRenamedFile(const boost::shared_ptr<IfileObjectEx>& entry, const std::string& fullName) override
    {
        if (!entry) return;
        // The entry is copied before it is renamed, so that IcmdFollowRenamedEntry receives both
        // the old state and the renamed entry. Renaming first would leave no old name to follow
        // from.
        const IfileObjectEx oldEntry = *entry;
        entry->SetFileName(ImodelFileName(fullName), ImodelFMFull, true);
        IcmdFollowRenamedEntry(oldEntry, entry);
    }
};

// In place from the library's load to its unload.
const IcmdCommandServices services;

}  // namespace
