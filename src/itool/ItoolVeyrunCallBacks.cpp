// The block-design engine's calls back into the project, and the project's
// news passed on to the workspace.
#include "itool/ItoolVeyrun.h"

#include "src/itool/itoolProject.h"

#include "ievent/IeventClasses.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFilterParent.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelCommandServices.h"
#include "imodel/model/ImodelFlowServices.h"
#include "imodel/views/ImodelContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/QuorlaneStateMachine.h"
#include "itool/ItoolPallador.h"

#include <foundation/Sys.h>
#include <ktwkspace/Workspace.h>
#include <zorpa/ZorpaModule.h>

#include <boost/make_shared.hpp>

#include <deque>

namespace {

// True only when the engine reports the module type as HDL. Such components are never added here
// as cores: they are only announced, or unreferenced on removal.
bool IsHDLComponent(const VyIfaces::IComponent* component)
{
    return component->GetModuleType() == VyIfaces::IComponent::HDL;
}

// The project's core descriptions follow their components.
void UpdateCoreFiles()
{
    // Refreshes every file-manager entry whose type is zorpaFT_OMBRIX_CXF. It runs after each core
    // add, reparse or removal below.
    itoolModel().GetFileManager()->UpdateFiles(IfileManagerFilterSameFileType(zorpaFT_OMBRIX_CXF));
}

}  // namespace

void ItoolVeyrun::VYAddComponent(VyIfaces::IComponent* component)
{
    // A null component, or any component that arrives while the project is being converted, is
    // ignored: nothing is added or announced.
    if (component == nullptr || Imodel::GetIsConvertingProject()) return;
    // An HDL component is only announced to the views; its definition file is not brought in as a
    // core.
    if (IsHDLComponent(component)) {
        itoolNotify(boost::make_shared<IeventComponentAdded>(component));
        return;
    }
    // A component that already has a file entry is not added twice; the duplicate is only reported
    // in debug mode.
    if (GetComponentFileObject(component)) {
        if (itoolIsDebugMsg())
            SysDebugPrintf("ERROR: in VYAddComponent, %s is already in the project\n",
                           component->GetDefinitionFileName().c_str());
        return;
    }
    // localCopies is true for a single add, whereas Refresh and CheckNewCoresCreated pass false.
    // The event goes out after the add, and the core-description refresh comes last.
    MyAddCoreToProject(component->GetDefinitionFileName(), component, true);
    itoolNotify(boost::make_shared<IeventComponentAdded>(component));
    UpdateCoreFiles();
}

void ItoolVeyrun::VYModifyComponent(VyIfaces::IComponent* component, bool reparse, InvalidateMessage message)
{
    if (component == nullptr) return;
    // Only a component with a project file entry gets a reparse or a modification event. One
    // without an entry goes straight to the state machine.
    if (const boost::shared_ptr<IfileObjectEx> entry = GetComponentFileObject(component)) {
        // When ImodelTrackCXFChange returns true, the call ends here: only an HDL component is
        // announced, and the state machine is not told.
        if (ImodelTrackCXFChange(*entry)) {
            if (IsHDLComponent(component)) itoolNotify(boost::make_shared<IeventComponentModified>(component));
            return;
        }
        if (reparse) {
            // The id is read before the update because the update may replace the component. The
            // old pointer is then dropped and the component is found again by id.
            const VyIfaces::ComponentID id = component->GetComponentID();
            if (ImodelCommandServices* commands = ImodelCommandServices::Get())
                commands->UpdateProjectContent({entry}, {entry}, zorpaSaveRestoreParams{true, false, true});
            UpdateCoreFiles();
            // The update may have replaced the component.
            Ktwkspace::Workspace* workspace = itoolWorkspace();
            component = workspace ? workspace->FindComponent(id) : nullptr;
            // If no workspace is current, or it no longer holds that id, nothing is announced and
            // the state machine is not told.
            if (component == nullptr) return;
        }
        itoolNotify(boost::make_shared<IeventComponentModified>(component));
    }
    // This is reached both for components without a file entry and after a modification event,
    // using the possibly replaced pointer.
    itoolModel().GetStateMachine()->ComponentChanged(component, message);
}

void ItoolVeyrun::VYRemoveComponent(VyIfaces::IComponent* component)
{
    if (component == nullptr) return;
    // m_removing holds the components the project is taking out itself. For these only the removal
    // event is sent, and no RemoveFiles call is made from here.
    if (m_removing.count(component) != 0) {
        // The project is taking the core out already: the views hear of it.
        itoolNotify(boost::make_shared<IeventComponentRemoved>(component));
        return;
    }
    if (IsHDLComponent(component)) {
        itoolNotify(boost::make_shared<IeventComponentRemoved>(component));
        // After the views are told, the module with the same component ID, if one is found, drops
        // one reference to the component.
        if (ImodelModule* module = ImodelFindModule(component->GetComponentID())) module->UnreferenceComponent();
        return;
    }
    if (const boost::shared_ptr<IfileObjectEx> entry = GetComponentFileObject(component)) {
        // The file is taken out first; the views are then told, and the core-description entries
        // are refreshed last.
        if (ImodelCommandServices* commands = ImodelCommandServices::Get())
            commands->RemoveFiles({entry}, false, false, true);
        itoolNotify(boost::make_shared<IeventComponentRemoved>(component));
        UpdateCoreFiles();
        return;
    }
    // A non-HDL component with no file entry is only reported in debug mode.
    if (itoolIsDebugMsg())
        SysDebugPrintf("ERROR: in VYRemoveComponent, %s is not in the project\n",
                       component->GetDefinitionFileName().c_str());
}

void ItoolVeyrun::VYGetUsedPackages(const std::string& fileName,
                                    std::vector<std::pair<std::string, std::string>>& packages)
{
    // The list is cleared first, so an unknown fileName leaves it empty. Each pair holds the name
    // as the lookup left it and the full path of the package's module file.
    packages.clear();
    const boost::shared_ptr<IfileObjectEx> entry =
        itoolModel().GetFileManager()->GetFileFor(IfileObject::IsSameFileName(fileName.c_str(), ImodelFMFull), 0);
    if (!entry) return;
    // One deque is passed to every lookup made by this call.
    std::deque<std::string> searched;
    const IfileObjectEx::PackageRange used = entry->GetUsedPackages();
    for (auto it = used.first; it != used.second; ++it) {
        // The engine takes the name as the lookup leaves it: the clause's
        // library part, lower-cased.
        std::string name = *it;
        ImodelModule* package = ImodelFindUsedPackage(entry, name, searched);
        // A package the lookup cannot resolve, or whose module has no file, is skipped without
        // notice.
        if (package == nullptr) continue;
        if (const boost::shared_ptr<IfileObjectEx> file = package->GetModuleFile())
            packages.emplace_back(name, file->GetFullFileName().GetString());
    }
}

void ItoolVeyrun::NewConstraintFileAdded(const std::string& fileName, const VyIfaces::ComponentID& id)
{
    Imodel& model = itoolModel();
    IfileManager& files = *model.GetFileManager();
    // The watcher takes in what the constraint folders hold now, by its
    // own rules (the family's constraint kinds, files it is to pass over,
    // files it knows already).
    ImodelScanFilesOfGroup(zorpaFT_GROUP_CONSTRAINT);
    // The file object takes the constraint-group type that fits this file name. It is looked up in
    // the manager only after the scan above.
    const IfileObject file(ImodelFileName(fileName), IfileObject::GetSafeFileType(zorpaFT_GROUP_CONSTRAINT, fileName),
                           ImodelFMFull, false, true);
    const boost::shared_ptr<IfileObjectEx> entry = files.GetFile(file);
    ImodelModule* module = ImodelFindModule(id);
    // A missing module or a missing entry ends the call; each is reported separately in debug
    // mode.
    if (module == nullptr || !entry) {
        if (module == nullptr && itoolIsDebugMsg())
            SysDebugPrintf("Error: Invalid module: %s\n", id.ToString().c_str());
        if (!entry && itoolIsDebugMsg()) SysDebugPrintf("Error: Invalid file: %s\n", fileName.c_str());
        return;
    }
    // Only PDC files are associated; other constraint kinds found by the scan are left as the scan
    // added them.
    if (entry->GetFileSpecificType() != zorpaFT_PDC) return;

    // The tool list is reset, Pallador is set as its only tool, and use by all tools is switched
    // off, so the file serves that tool alone.
    entry->ResetUseForToolList();
    entry->SetUseForTool(IfileObjectEx::type_Filter(idePALLADOR, std::string()));
    entry->SetUsedByAllTools(false);
    module->AddAssociatedFile(*entry);
    if (itoolIsDebugMsg())
        SysDebugPrintf("Associated %s to %s\n", entry->GetFileTitleAndExt().c_str(), module->GetName().c_str());

    // Every ADB file the module filter accepts is refreshed. The module's current ADB file is
    // added too when the manager does not hold it.
    std::vector<boost::shared_ptr<IfileObjectEx>> databases;
    files.GetFilesOfSpecificType(zorpaFT_ADB, databases, 0, nullptr);
    std::erase_if(databases, [module](const boost::shared_ptr<IfileObjectEx>& database) {
        return !IfileManagerFilterIsRelatedToModule(module)(database);
    });
    if (const boost::shared_ptr<IfileObjectEx> current = IprocessGetCurrentFile(module, zorpaFT_ADB, true, false))
        if (!files.GetFile(*current)) databases.push_back(current);
    ImodelContextImpl* context = module->GetContext();
    for (const boost::shared_ptr<IfileObjectEx>& database : databases) {
        // The default revision is the module context's current one, or null without a context. A
        // managed database that reports an owning revision context uses that context instead.
        ImodelRevContextImpl* revision = context ? context->GetCurRevContext() : nullptr;
        ImodelModule* owner = nullptr;
        ImodelRevContextImpl* own = nullptr;
        if (files.GetFile(*database) && database->GetModuleAndContext(owner, own) && own != nullptr) revision = own;
        model.GetPalladorTool()->RefreshFileList(database->GetFullFileName(), module, revision, true);
    }
}

// --- the workspace hears of the project --------------------------------------------------

void ItoolVeyrun::UpdateView(const IeventLibraryAdded& event)
{
    // As in every UpdateView handler, the event is dropped when no workspace is current.
    if (Ktwkspace::Workspace* workspace = m_model->GetCurrentWorkspace()) workspace->LibraryAdded(event.GetLibrary());
}

void ItoolVeyrun::UpdateView(const IeventLibraryRemoved& event)
{
    if (Ktwkspace::Workspace* workspace = m_model->GetCurrentWorkspace()) workspace->LibraryRemoved(event.GetLibrary());
}

void ItoolVeyrun::UpdateView(const IeventFilePreParse& event)
{
    Ktwkspace::Workspace* workspace = m_model->GetCurrentWorkspace();
    if (workspace == nullptr) return;
    // Null entries among the event's files are skipped.
    for (const boost::shared_ptr<IfileObjectEx>& file : event.GetFiles())
        if (file) workspace->FileAboutToBeParsed(file->GetFullFileName().GetString());
}

void ItoolVeyrun::UpdateView(const IeventFileAndModulePostParse& event)
{
    Ktwkspace::Workspace* workspace = m_model->GetCurrentWorkspace();
    if (workspace == nullptr) return;
    // Each package module is declared once per non-null file. For example, two files and one
    // package give two PackageDeclared calls, each with that file's library and path.
    for (const boost::shared_ptr<IfileObjectEx>& file : event.GetFiles()) {
        if (!file) continue;
        for (const ImodelModule* module : event.GetLiveModules())
            if (module != nullptr && module->IsPackage())
                workspace->PackageDeclared(module->GetName(), file->GetLibraryName(),
                                           file->GetFullFileName().GetString());
    }
}
