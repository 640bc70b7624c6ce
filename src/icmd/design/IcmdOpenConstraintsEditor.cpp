// edit_constraints and the registry of open constraint editors.
#include "icmd/design/IcmdOpenConstraintsEditor.h"

#include "icmd/IcmdDoCommand.h"
#include "ifile/IfileExtendedInfoManager.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "iprocess/IprocessFileObject.h"

#include <foundation/AcmdParam.h>
#include <foundation/Sys.h>
#include <ktcore/ConstraintsEditorDesign.h>
#include <ktwkspace/VyComponent.h>
#include <ktwkspace/Workspace.h>
#include <vy/VyengineCore.h>
#include <zorpa/ZorpaModule.h>

#include <boost/make_shared.hpp>

#include <unordered_set>
#include <vector>

namespace {

// The core file type of an HDL source, for the editor's design.
constexpr int kHDLSourceFile = 1;

// The editor as the messages name it. The installed options leave its name
// unset: the messages must still say what cannot open the file.
std::string EditorName()
{
    std::string name;
    // The lookup's own result is ignored, because an unset value and an empty one both end in the
    // default name.
    ImodelDefGetStr("IDE_CONSTRAINTS_EDITOR_NAME", name);
    return name.empty() ? std::string("Constraints Editor") : name;
}

// This can return null, and every caller here checks for that before using the workspace.
Ktwkspace::Workspace* Workspace() { return Imodel::GetInstance().GetWorkspace(); }

// Fills an editor's design with the ports of an HDL unit; a unit of any
// other kind shows none.
class icmdLoadPortList : public zorpaModuleVisitor {
public:
    // The visitor holds references only, so it must not outlive the design and unit it was given;
    // LoadPorts keeps it on its own stack frame.
    icmdLoadPortList(Brndesign::ConstraintsEditorDesign& design, const ImodelModule& module)
        : m_design(design), m_module(module)
    {
    }

    // VHDL and Verilog units both load their ports from their source file; for the other kinds
    // m_loaded stays false.
    void VisitVHDL() override { Load(); }
    void VisitVerilog() override { Load(); }
    void VisitSchematic() override {}
    void VisitNetlist() override {}
    void VisitUnknown() override {}
    bool IsLoaded() const { return m_loaded; }

private:
    void Load()
    {
        // m_loaded takes InitFromSourceFile's own result, so a source that cannot be read counts
        // as not loaded.
        m_loaded = m_design.InitFromSourceFile(m_module.GetComponentID(), m_module.GetFileName(), kHDLSourceFile);
    }

    Brndesign::ConstraintsEditorDesign& m_design;
    const ImodelModule& m_module;
    bool m_loaded = false;
};

bool LoadPorts(Brndesign::ConstraintsEditorDesign& design, ImodelModule* module)
{
    if (module == nullptr) return false;
    icmdLoadPortList visitor(design, *module);
    // Visit dispatches on the unit's type to exactly one of the Visit methods above.
    visitor.Visit(module->GetModuleType());
    return visitor.IsLoaded();
}

BrnDevice CurrentDevice() { return Imodel::GetInstance().GetDeviceManager()->GetDevice().GetAsBrnDevice(); }

}  // namespace

// --- the registry ---------------------------------------------------------------------

IcmdOpenConstraintsEditor::Collection::~Collection() { Forget(); }

// The pointer leaves the set, and the component itself is destroyed when the unique_ptr argument
// goes out of scope at return.
void IcmdOpenConstraintsEditor::Collection::DoDelete(std::unique_ptr<VyIfaces::IComponent> component)
{
    m_components.erase(component.get());
}

void IcmdOpenConstraintsEditor::Collection::Add(VyIfaces::IComponent* component)
{
    // A null component is ignored, and inserting one already in the set changes nothing, though it
    // is made to point here again.
    if (component == nullptr) return;
    m_components.insert(component);
    // With this collection as its delete helper, a component's deletion comes back through
    // DoDelete, which keeps the set from holding freed pointers.
    component->SetDeleteHelper(this);
}

void IcmdOpenConstraintsEditor::Collection::Forget()
{
    // Only components still pointing at this collection are unhooked, so a component that took
    // another helper keeps it. The destructor calls this too, so no component is left pointing at
    // a destroyed collection.
    for (VyIfaces::IComponent* component : m_components)
        if (component->GetDeleteHelper() == this) component->SetDeleteHelper(nullptr);
    m_components.clear();
}

IcmdOpenConstraintsEditor::Collection& IcmdOpenConstraintsEditor::GetCollection()
{
    // A function-local static, built on first use and shared by every command and by Close.
    static Collection collection;
    return collection;
}

std::set<VyIfaces::IComponent*>& IcmdOpenConstraintsEditor::GetComponents() { return GetCollection().GetComponents(); }

// Closing unhooks and forgets the editors without destroying any of them.
void IcmdOpenConstraintsEditor::Close() { GetCollection().Forget(); }

bool IcmdOpenConstraintsEditor::IsDependendingOfFilter::operator()(boost::shared_ptr<IfileObjectEx> candidate) const
{
    IfileExtendedInfoManager* info = Imodel::GetInstance().GetExtendedInfoManager();
    // A null candidate, a null file or no extended-info manager gives false, and so does either
    // file missing from disk; only then is the dependency asked.
    return candidate && m_file && info && UtlDoesFileExist(candidate->GetFullFileName().GetString()) &&
           UtlDoesFileExist(m_file->GetFullFileName().GetString()) && info->IsDependingOn(*candidate, *m_file, true);
}

// --- the command ----------------------------------------------------------------------

IcmdOpenConstraintsEditor::IcmdOpenConstraintsEditor()
    : IcmdBase(false), m_file(this, true, false, false, Imodel::GetInstance().IsLinkingEnabled()),
      m_module(this, false, false)
{
}

IcmdOpenConstraintsEditor::~IcmdOpenConstraintsEditor() = default;

void IcmdOpenConstraintsEditor::SetParams(File file, ImodelModule* module)
{
    m_file.SetFileObject(std::move(file));
    // A null unit leaves the unit parameter as it was.
    if (module != nullptr) m_module.SetObject(module);
}

VyIfaces::ComponentID IcmdOpenConstraintsEditor::GetComponentID(const File& file)
{
    // Editors are keyed by the file's full path with empty library and package parts, so
    // DoActivate, IsOpened and the new design all use the same key; a null file gives a default
    // ID.
    if (!file) return VyIfaces::ComponentID();
    return VyIfaces::ComponentID(file->GetFullFileName().GetString(), "", "");
}

AcmdEnum::Result IcmdOpenConstraintsEditor::checkParams()
{
    // The base check's result is kept and returned only when every check below passes.
    const AcmdEnum::Result result = IcmdBase::checkParams();
    const File file = m_file.GetObject();
    if (!file) {
        ImodelDisplayFILE_REQUIRED_MSG();
        return AcmdEnum::Failure;
    }
    // A new file is the editor's to make, but a folder or a device is no
    // constraint file at all.
    const std::string path = file->GetFullFileName().GetString();
    if (UtlDoesDiskObjectExist(path) && !UtlDoesFileExist(path)) {
        ImodelDisplayFILE_NOT_FOUND_MSG(path.c_str());
        return AcmdEnum::Failure;
    }
    // A file outside the project is looked at as the constraint file it
    // would be.
    const File tested = file->IsFileInProject()
                            ? file
                            : boost::make_shared<IfileObjectEx>(
                                  IfileObject(file->GetFullFileName(), zorpaFT_PDC, ImodelFMFull, true, true), false);
    // A file outside the project is wrapped with the PDC type, so for it support depends only on
    // whether the constraint editor is enabled.
    if (!IsFileSupported(tested)) {
        // The refusal is a box where the host has windows to show it in;
        // elsewhere (the shell) a box would only be printed as a question
        // before the command's error says the same.
        ImodelHost* host = Imodel::GetInstance().GetHost();
        if (host && host->GetParentWindow())
            ImodelDisplayCONSTRAINT_EDITOR_NO_SUPPORT_QRY(nullptr, MdbOK, EditorName().c_str(), file->GetExt().c_str());
        else
            ImodelDisplayCONSTRAINT_EDITOR_NO_SUPPORT_MSG(EditorName().c_str(), file->GetExt().c_str());
        return AcmdEnum::Failure;
    }
    return result;
}

AcmdEnum::Result IcmdOpenConstraintsEditor::execDo()
{
    const File file = m_file.GetObject();
    if (!file) return AcmdEnum::Failure;
    ImodelModule* module = m_module.GetObject();
    // An editor already open for the file is brought forward (with the unit warning) and nothing
    // new is opened.
    if (DoActivate(file, module, true)) return AcmdEnum::Success;

    ImodelHost* host = Imodel::GetInstance().GetHost();
    const std::string editor = EditorName();
    // The text editor is dealt with only when it holds the file and both editors may not be open
    // together: Cancel fails, Yes closes the text editor, and No opens the constraint editor with
    // the text editor still open.
    if (host && host->IsFileOpenInEditor(file->GetFullFileName()) &&
        !ImodelUserCanBothOpenTextualAndGraphicalEditor()) {
        const MdbQuery_result answer = IcmdDoAskToClose(*file, "text editor", editor);
        if (answer == MdbCANCEL) return AcmdEnum::Failure;
        if (answer == MdbYES) {
            int closeAnswer = MdbYES;
            host->CloseFileInEditor(file, &closeAnswer, false);
        }
    }
    // A file not in the project is treated as one outside it, which decides where the editor's
    // data folder goes.
    VyIfaces::IComponent* component = GetConstraintsIf(!file->IsFileInProject());
    // A null component and a component that fails to open both end in the same message.
    if (component && component->Open()) return AcmdEnum::Success;
    ImodelDisplayEDITOR_NOT_OPENED_MSG(file->GetFileTitleAndExt().c_str(), editor.c_str());
    return AcmdEnum::Failure;
}

VyIfaces::IComponent* IcmdOpenConstraintsEditor::GetConstraintsIf(bool outside)
{
    const File file = m_file.GetObject();
    if (!file) return nullptr;
    VyIfaces::IComponent* blockDesign = file->GetTopParentComponent();
    // A file that belongs to a block design opens that design's own component, not a new
    // constraint editor.
    if (blockDesign && blockDesign->GetModuleType() == VyIfaces::IComponent::Veyrun) return blockDesign;
    Ktwkspace::Workspace* workspace = Workspace();
    if (workspace == nullptr) return nullptr;

    // The editor's folder beside the file: the project's for a file of the
    // project, the user's own beside a file the user named outside it.
    const std::string data = file->GetFileLocation().GetString() + "/data";
    if (outside)
        UtlValidateOrCreateFolder(SysUserPath(data));
    else
        UtlValidateOrCreateFolder(SysPlaceOf(data));
    auto design = std::make_unique<Brndesign::ConstraintsEditorDesign>(data + "/" + file->GetFileTitleAndExt() + ".ce",
                                                                       file->GetFullFileName().GetString(),
                                                                       GetComponentID(file), outside, CurrentDevice());
    // With no unit, or a unit whose ports cannot be loaded, the design starts with no port list.
    if (!LoadPorts(*design, m_module.GetObject())) design->InitNoPortList();
    if (const ImodelModule* module = m_module.GetObject()) design->SetUnitID(module->GetComponentID());
    auto component = std::make_unique<Ktwkspace::VyComponent>(workspace, std::move(design), std::string());
    // The raw pointer is registered before ownership moves to the workspace, so the collection is
    // told when the workspace deletes the component.
    GetCollection().Add(component.get());
    return workspace->AdoptEditorComponent(std::move(component));
}

// --- the entry points -----------------------------------------------------------------

bool IcmdOpenConstraintsEditor::DoOpen(File file, ImodelModule* module)
{
    // Ownership of the command moves to IcmdDoCommand, which decides the outcome reported here.
    auto command = std::make_unique<IcmdOpenConstraintsEditor>();
    command->SetParams(std::move(file), module);
    return IcmdDoCommand(std::move(command), false);
}

bool IcmdOpenConstraintsEditor::DoActivate(File file, ImodelModule* module, bool warn)
{
    Ktwkspace::Workspace* workspace = Workspace();
    // This fails when there is no workspace or no open editor matches the file's key.
    if (workspace == nullptr || !workspace->ActivateComponent(GetComponentID(file))) return false;
    // With no unit, or with warnings off, activating the editor is enough.
    if (module == nullptr || !warn) return true;
    const VyIfaces::IComponent* active = workspace->GetActiveVeyrun();
    const VyengineCore* engine = active ? active->GetEngine() : nullptr;
    // A differing unit only warns; the existing editor stays active and the result is still true.
    if (engine && engine->GetDesignName() != module->GetName()) {
        const std::string title = file->GetFileTitleAndExt();
        ImodelDisplaySAME_PDC_DIFF_MODULE_WARN_QRY(nullptr, MdbOK, title.c_str(), engine->GetDesignName().c_str(),
                                                   module->GetName().c_str(), title.c_str());
    }
    return true;
}

bool IcmdOpenConstraintsEditor::IsOpened(File file)
{
    const Ktwkspace::Workspace* workspace = Workspace();
    return workspace != nullptr && workspace->IsComponentOpen(GetComponentID(file));
}

bool IcmdOpenConstraintsEditor::DoOpenFile(File file)
{
    if (!file) return false;
    Imodel& model = Imodel::GetInstance();
    // The units whose place-and-route database lists the file, in the order
    // they are found.
    std::vector<ImodelModule*> candidates;
    std::unordered_set<ImodelModule*> known;
    // The set drops repeats while the vector keeps the order in which units are found.
    const auto add = [&](ImodelModule* unit) {
        if (unit != nullptr && known.insert(unit).second) candidates.push_back(unit);
    };
    std::vector<File> databases;
    const IsDependendingOfFilter dependsOnFile(file);
    // Units whose place-and-route database depends on the file are found first, through each
    // database's predecessor.
    model.GetFileManager()->GetFilesOfSpecificType(zorpaFT_ADB, databases, 1, &dependsOnFile);
    for (const File& database : databases)
        if (const IfilePredecessorObject* predecessor = database ? database->GetPredecessorObject() : nullptr)
            add(predecessor->GetModulePtr());
    IfileExtendedInfoManager* info = model.GetExtendedInfoManager();
    const ImodelDesignManager::LibraryRange libraries = model.GetDesignManager()->GetLibraries();
    for (auto library = libraries.first; library != libraries.second; ++library) {
        if (!*library) continue;
        // Then every library's units that are not yet known are checked against their current
        // database.
        for (ImodelModule* unit : *(*library)->GetModules()) {
            if (unit == nullptr || known.count(unit) != 0) continue;
            const File database = IprocessGetCurrentFile(unit, zorpaFT_ADB, true, false);
            if (database && info && info->IsDependingOn(*database, *file, true)) add(unit);
        }
    }

    // Exactly one unit is taken as is; none leaves the unit null, and the editor then opens
    // without ports.
    ImodelModule* chosen = candidates.size() == 1 ? candidates.front() : nullptr;
    if (candidates.size() > 1) {
        // With several units the host is asked to choose one, and the library's root unit is the
        // default.
        AcmdEnumParam<ImodelModule*> choice("module", nullptr, AcmdValueType::Single(), false,
                                            model.GetDesignManager()->GetRootModule(), false, "module to load");
        for (ImodelModule* unit : candidates) {
            std::string label = unit->GetName();
            // Units from libraries other than "work" are labelled with their library, as in "top
            // [mylib]".
            if (unit->GetDefinedInLibrary() != "work") label += " [" + unit->GetDefinedInLibrary() + "]";
            choice.AddChoice(unit, label.c_str(), label.c_str());
        }
        ImodelHost* host = model.GetHost();
        // A refusal from the host opens nothing; with no host there is no question, and the
        // default unit is used.
        if (host && !host->ChooseParamValue(&choice, "File associated to many modules")) return false;
        chosen = choice.GetObjects().empty() ? choice.GetDefault() : choice.GetObjects().front();
    }
    return DoOpen(file, chosen);
}

bool IcmdOpenConstraintsEditor::IsFileSupported(zorpaFileManagerTypes type)
{
    // Only PDC files are supported, and only while the constraint editor is enabled.
    return ImodelIsConstraintEditorSupported() && type == zorpaFT_PDC;
}

bool IcmdOpenConstraintsEditor::IsFileSupported(File file)
{
    return file && IsFileSupported(file->GetFileSpecificType());
}

bool IcmdOpenConstraintsEditor::CanLoadPorts(ImodelModule* module)
{
    if (module == nullptr) return false;
    // This throwaway design has empty paths, a default ID and a default device; it exists only to
    // test whether the unit's ports can be loaded.
    Brndesign::ConstraintsEditorDesign design(std::string(), std::string(), VyIfaces::ComponentID(), false,
                                              BrnDevice());
    return LoadPorts(design, module);
}

MdbQuery_result IcmdDoAskToClose(const IfileObject& file, const std::string& openIn, const std::string& toOpenIn)
{
    // The question's default answer is Yes, which means closing the file in the other editor.
    return ImodelDisplayFILE_ALREADY_OPENED_QRY(nullptr, MdbYES, file.GetFileTitleAndExt().c_str(), openIn.c_str(),
                                                toOpenIn.c_str());
}
