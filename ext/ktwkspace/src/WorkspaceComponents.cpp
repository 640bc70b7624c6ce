// The components of the core workspace: the collection, the table of
// designs with their editors, creation and removal, and what the project
// tells the workspace about its files.
#include "ktwkspace/Workspace.h"

#include "KtwkspaceDebug.h"

#include "ktwkspace/Catalog.h"
#include "ktwkspace/IIDEObject.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>
#include <ulv/SpiritReadCoreInfo.h>
#include <ulv/VlnvCoreId.h>
#include <vy/IDEVeyrunCallBack.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <utility>

namespace Ktwkspace {

namespace {

// Removes the folder only when it is empty: what else is in it is kept.
void RemoveEmptyFolder(const std::string& folder)
{
    // Does nothing for an empty name, so callers may pass a folder that was never worked out.
    if (!folder.empty()) SysRemoveEmptyFolder(SysPlaceOf(folder));
}

// A name that can stand for a component and its folder.
bool IsComponentName(const std::string& name)
{
    // Rejects empty, "." and "..", and any slash, backslash, tab or line break, so that Create can
    // use the name as exactly one folder level below the workspace's folder and as the stem of its
    // file names.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\t\r\n") == std::string::npos;
}

// The core description (SPIRIT, as the project reads it) of a component the
// workspace makes: its identity (vendor, library, the record's name, version
// 1.0), its kind, its HDL library and language and the device it is made for.
std::string DescriptionOf(const WorkspaceComponentRecord& record, const std::string& library,
                          const std::string& language)
{
    // Each text value taken from the record, the library or the language passes through
    // KtwkspaceXmlText before it goes into the markup; the module type's name goes in as VyIfaces
    // gives it.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Component>\n";
    text += "  <vendor>brennic.com</vendor>\n  <library>" + KtwkspaceXmlText(library) + "</library>\n  <name>" +
            KtwkspaceXmlText(record.id.name) + "</name>\n  <version>1.0</version>\n  <vendorExtension>\n";
    text += "    <coreType>" + std::string(VyIfaces::GetModuleTypeName(record.type)) + "</coreType>\n";
    text += "    <hdlLibrary>" + KtwkspaceXmlText(record.id.library) + "</hdlLibrary>\n";
    // With no language set, the element is left out rather than written empty.
    if (!language.empty()) text += "    <hdlFormat>" + KtwkspaceXmlText(language) + "</hdlFormat>\n";
    // The device element is written only when a family is set; die and package then go in as they
    // are, even when empty.
    if (!record.family.empty())
        text += "    <supportedDevices><device family=\"" + KtwkspaceXmlText(record.family) + "\" die=\"" +
                KtwkspaceXmlText(record.die) + "\" package=\"" + KtwkspaceXmlText(record.package) +
                "\"/></supportedDevices>\n";
    return text + "  </vendorExtension>\n</Component>\n";
}

// The folder that holds the workspace's folder: the project's.
std::string ParentOf(const std::string& folder)
{
    // Example: "/p/ws" gives "/p"; "ws" (no slash) and "/ws" (slash at the start) both give an
    // empty string, and Stored and Resolved then use no "../" form.
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : folder.substr(0, slash);
}

// A file name as the workspace file keeps it: relative to the folder when
// below it, "../" and the rest when below the project's folder that holds
// it (a project copied or moved keeps its cores then), else in full.
std::string Stored(const std::string& path, const std::string& folder)
{
    // Example with folder "/p/ws": "/p/ws/a/b.cxf" becomes "a/b.cxf", "/p/cores/x.cxf" becomes
    // "../cores/x.cxf", and "/q/y.cxf" stays as it is. The trailing slash keeps "/p/wsx/..." from
    // being taken as below "/p/ws".
    const std::string prefix = folder + '/';
    if (path.rfind(prefix, 0) == 0) return path.substr(prefix.size());
    const std::string project = ParentOf(folder);
    if (!project.empty() && path.rfind(project + '/', 0) == 0) return "../" + path.substr(project.size() + 1);
    return path;
}

// The reverse of Stored, used when records are read: an empty or absolute name stays, "../" goes
// to the project's folder, and anything else is joined to the workspace folder. With folder
// "/p/ws", "../cores/x.cxf" gives "/p/cores/x.cxf" and "a/b.cxf" gives "/p/ws/a/b.cxf".
std::string Resolved(const std::string& path, const std::string& folder)
{
    if (path.empty() || path.front() == '/') return path;
    const std::string project = ParentOf(folder);
    if (!project.empty() && path.rfind("../", 0) == 0) return project + '/' + path.substr(3);
    return folder + '/' + path;
}

// The record's file names, for the file (`store`) or as the workspace holds
// them (resolved).
void StoreFiles(WorkspaceComponentRecord& record, const std::string& folder)
{
    // Only the definition, ixf and design file names are rewritten; every other field of the
    // record is left as it is.
    record.definitionFile = Stored(record.definitionFile, folder);
    record.ixfFile = Stored(record.ixfFile, folder);
    for (std::string& file : record.designFiles) file = Stored(file, folder);
}

void ResolveFiles(WorkspaceComponentRecord& record, const std::string& folder)
{
    record.definitionFile = Resolved(record.definitionFile, folder);
    record.ixfFile = Resolved(record.ixfFile, folder);
    for (std::string& file : record.designFiles) file = Resolved(file, folder);
}

// Design files are compared in order, so the same files in another order count as a change.
bool SameFiles(const WorkspaceComponentRecord& a, const WorkspaceComponentRecord& b)
{
    return a.definitionFile == b.definitionFile && a.ixfFile == b.ixfFile && a.designFiles == b.designFiles;
}

// The lengths must match too (four-iterator std::equal), and instances are compared position by
// position on the six fields named here.
bool SameInstances(const std::vector<VyIfaces::ComponentInstance>& a, const std::vector<VyIfaces::ComponentInstance>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.instanceName == y.instanceName && x.moduleName == y.moduleName &&
               x.referencedName == y.referencedName && x.core == y.core && x.library == y.library;
    });
}

// Whether the two records make the same component, whatever the state of
// what was made of it (identities aside).
bool SameMaking(const WorkspaceComponentRecord& a, const WorkspaceComponentRecord& b)
{
    // Identity and the state fields are left out, so in Update a change of state alone never
    // counts as made otherwise.
    return SameFiles(a, b) && a.type == b.type && a.family == b.family && a.die == b.die && a.package == b.package &&
           a.parameters == b.parameters && SameInstances(a.instances, b.instances);
}

}  // namespace

// Null when there is no callback or it gives no engine; every notification below is then skipped,
// while the workspace itself still changes.
IDEVeyrunCallBack* Workspace::Engine() const { return m_callback ? m_callback->GetVYCallBack() : nullptr; }

std::string Workspace::GetFolder() const
{
    // A workspace file named without any folder gives ".", so relative names resolve against the
    // current folder.
    const std::size_t slash = m_fileName.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : m_fileName.substr(0, slash);
}

VyIfaces::IComponent* Workspace::FindComponent(const VyIfaces::ComponentID& id) const
{
    // m_collection is keyed by each held component's current identity; every change of a record's
    // id below also erases and re-adds its key.
    const auto found = m_collection.find(id);
    return found == m_collection.end() ? nullptr : found->second;
}

std::vector<Workspace::DesignEntry> Workspace::GetDesignTable() const
{
    // A snapshot: the pointers stay owned by the table and the open flags are copied, so a later
    // open or close is not seen through it.
    std::vector<DesignEntry> table;
    table.reserve(m_table.size());
    for (const Held& held : m_table) table.push_back({held.component.get(), held.open});
    return table;
}

std::vector<Workspace::Held>::iterator Workspace::FindHeld(const VyIfaces::IComponent* component)
{
    // A null component never matches, so FindHeld(FindComponent(id)) gives end() for an unknown
    // identity and callers need only the one check.
    return std::find_if(m_table.begin(), m_table.end(),
                        [&](const Held& held) { return component != nullptr && held.component.get() == component; });
}

void Workspace::Restamp() const
{
    // One counter for the whole process, so each call gives m_stamp a number that no earlier call
    // handed out, in this workspace or another; the atomic increment keeps that true across
    // threads.
    static std::atomic<std::uint64_t> stamps{0};
    m_stamp = ++stamps;
}

void Workspace::Retire(std::vector<Held>::iterator held)
{
    Restamp();
    // The key is erased under the component's current identity, so this must run before anything
    // takes ownership away from the entry.
    m_collection.erase(held->component->GetComponentID());
    if (m_active == held->component.get()) m_active = nullptr;
    // Ownership moves to m_retired rather than ending, so pointers already handed to the engine or
    // to callers stay valid; erasing the entry invalidates the caller's iterator.
    m_retired.push_back(std::move(held->component));
    m_table.erase(held);
}

bool Workspace::Save(const std::vector<const VyIfaces::IComponent*>& leaving) const
{
    Restamp();
    // The component list is built afresh from the table on top of m_fileSettings, so each
    // component appears once, in table order, with its file names made relative to the workspace's
    // folder.
    WorkspaceSettings settings = m_fileSettings;
    const std::string folder = GetFolder();
    for (const Held& held : m_table) {
        // Components in leaving are written out as if already gone, yet they stay in the table;
        // callers retire them only after the write has succeeded.
        if (std::find(leaving.begin(), leaving.end(), held.component.get()) != leaving.end()) continue;
        WorkspaceComponentRecord record = held.component->GetRecord();
        StoreFiles(record, folder);
        settings.components.push_back(std::move(record));
    }
    try {
        // A false result from the write and an invalid_argument thrown while formatting both end
        // in false with the reason logged; any other exception passes on to the caller.
        if (SysWriteFileAtomically(SysPlaceOf(m_fileName), KtwkspaceFormatWorkspace(settings))) return true;
        DebugLine(m_fileName + ": cannot be written");
    } catch (const std::invalid_argument& error) {
        DebugLine(m_fileName + ": " + error.what());
    }
    return false;
}

void Workspace::AdoptRecords(const std::vector<WorkspaceComponentRecord>& records)
{
    Restamp();
    const std::string folder = GetFolder();
    // Each record is copied, so the caller's list keeps its stored names.
    for (WorkspaceComponentRecord record : records) {
        // Of two lines of one identity the first stands.
        if (FindComponent(record.id) != nullptr) continue;
        // Names are resolved before the component is made, so a held record always carries the
        // full names that the rest of the class compares.
        ResolveFiles(record, folder);
        auto component = std::make_unique<WorkspaceComponent>(std::move(record));
        component->m_owner = this;
        // Adopted components start closed and go at the end of the table; Update relies on that
        // position to find the ones that came.
        m_collection.emplace(component->GetComponentID(), component.get());
        m_table.push_back({std::move(component), false});
    }
    // Save builds the component list from the table on top of m_fileSettings, so leaving these
    // records here would write each component twice.
    m_settings.components.clear();
    m_fileSettings.components.clear();
}

VyIfaces::IComponent* Workspace::AddComponent(WorkspaceComponentRecord record)
{
    // An empty name, or an identity that is already held, gives null and changes nothing.
    if (record.id.name.empty() || FindComponent(record.id) != nullptr) return nullptr;
    auto component = std::make_unique<WorkspaceComponent>(std::move(record));
    component->m_owner = this;
    VyIfaces::IComponent* added = component.get();
    m_collection.emplace(added->GetComponentID(), added);
    m_table.push_back({std::move(component), false});
    // When the file cannot be written, the component is retired again, so memory never lists a
    // component the file does not.
    if (Save()) return added;
    Retire(FindHeld(added));
    return nullptr;
}

Workspace::CreateResult Workspace::Create(WorkspaceComponentRecord record, const std::string& library)
{
    if (!IsComponentName(record.id.name) || FindComponent(record.id) != nullptr) return {};
    // With the workspace folder /p/ws and the name fifo, the files become /p/ws/fifo/fifo.cxf and
    // /p/ws/fifo/fifo.ixf.
    const std::string folder = GetFolder() + '/' + record.id.name;
    record.definitionFile = folder + '/' + record.id.name + ".cxf";
    record.ixfFile = folder + '/' + record.id.name + ".ixf";
    // The device fields come from the workspace settings rather than the caller's record, and the
    // state is set to 1 whatever the caller gave.
    record.state = 1;
    record.family = m_settings.family;
    record.die = m_settings.die;
    record.package = m_settings.package;
    const std::string content = DescriptionOf(record, library, m_settings.language);
    // A file already there is somebody's: never written over, nor taken as
    // the new component's, whose removal would delete it. A folder made here
    // for a component that could not be made goes again.
    const bool folderWasThere = UtlDoesDiskObjectExist(folder);
    // Checked in order: either file already present, the folder cannot be made, or the description
    // cannot be written. The ixf file is only checked here, never written.
    if (UtlDoesDiskObjectExist(record.definitionFile) || UtlDoesDiskObjectExist(record.ixfFile) ||
        !UtlValidateOrCreateFolder(SysPlaceOf(folder)) ||
        !SysWriteFileAtomically(SysPlaceOf(record.definitionFile), content)) {
        DebugLine(record.definitionFile + ": cannot be created");
        if (!folderWasThere) RemoveEmptyFolder(folder);
        return {};
    }
    const std::string written = record.definitionFile;
    // The definition file's name is kept before the record is moved away, for the clean-up needed
    // if AddComponent refuses or fails to save.
    VyIfaces::IComponent* component = AddComponent(std::move(record));
    if (component == nullptr) {
        SysDelete(SysPlaceOf(written));
        if (!folderWasThere) RemoveEmptyFolder(folder);
        return {};
    }
    // The engine hears of the component only once the description is on disk and the workspace
    // file lists it.
    if (IDEVeyrunCallBack* engine = Engine()) engine->VYAddComponent(component);
    return {true, component};
}

Workspace::CreateResult Workspace::CreateUniqueCore(const VlnvCoreId& core, const std::string& designName)
{
    WorkspaceComponentRecord record;
    // The identity is always in library "work" with an empty package, the same form CreateCore
    // checks when it picks a free name.
    record.id = VyIfaces::ComponentID(designName, "work", "");
    record.type = VyIfaces::IComponent::Kiltora;
    // Made of the catalogue's core: the description bears its library.
    return Create(std::move(record), core.library.empty() ? std::string("kiltora") : core.library);
}

Workspace::CreateResult Workspace::CreateVeyrun(const std::string& name)
{
    WorkspaceComponentRecord record;
    // Same identity form as CreateUniqueCore; the name itself is checked by Create.
    record.id = VyIfaces::ComponentID(name, "work", "");
    record.type = VyIfaces::IComponent::Veyrun;
    return Create(std::move(record), "zandrel");
}

bool Workspace::RemoveComponent(const VyIfaces::ComponentID& id, bool fromDisk, std::vector<std::string>* keptOnDisk)
{
    // An unknown id gives end() here, which ends the call with false and nothing changed.
    const auto held = FindHeld(FindComponent(id));
    if (held == m_table.end()) return false;
    // Copied before Retire moves the component away; it holds the resolved full names that the
    // deletion below needs.
    const WorkspaceComponentRecord record = held->component->GetRecord();
    VyIfaces::IComponent* component = held->component.get();
    // Written first: a component the file still lists stays in memory too,
    // or it would come back at the next open after the project let it go.
    if (!Save({component})) return false;
    // Retired only after the file no longer lists the component; a failed write returns false with
    // the component still held.
    Retire(held);
    // Only the definition and ixf files are deleted; the record's design files stay on disk.
    if (fromDisk) {
        // The workspace file may name any path: only files inside the
        // project folder, once links are followed, are the project's to
        // delete. The others stay, and the caller hears of them.
        for (const std::string& file : {record.definitionFile, record.ixfFile})
            if (!file.empty() && UtlDoesFileExist(file) && SysDelete(SysProjectPlace(file)) == SysRemoval::Outside &&
                keptOnDisk)
                keptOnDisk->push_back(file);
        // The component's own folder, when nothing else is left in it:
        // removed beneath the project's folder, never the folder itself.
        if (const SysPlace definition = SysProjectPlace(record.definitionFile); !record.definitionFile.empty()) {
            // Only the definition file's folder is considered, not the ixf file's.
            const SysPlace folder = definition.Parent();
            if (folder.Made() && !folder.IsHeldFolder()) SysRemoveEmptyFolder(folder);
        }
    }
    // Retired, it lives on for whoever is told.
    if (IDEVeyrunCallBack* engine = Engine()) engine->VYRemoveComponent(component);
    return true;
}

bool Workspace::SetCoreParameters(const VyIfaces::ComponentID& id,
                                  const std::vector<std::pair<std::string, std::string>>& parameters)
{
    const auto held = FindHeld(FindComponent(id));
    if (held == m_table.end()) return false;
    WorkspaceComponentRecord& record = held->component->m_record;
    // The whole list is kept first, so any failure below restores every pair, including those the
    // loop has already applied.
    const std::vector<std::pair<std::string, std::string>> before = record.parameters;
    // Example: with a=1 held and the pairs (a,2), (b,3), (a,4) given, a ends at 4 and b is
    // appended; a pair with an empty name anywhere undoes all of them.
    for (const std::pair<std::string, std::string>& given : parameters) {
        if (given.first.empty()) {
            record.parameters = before;
            DebugLine("A parameter of " + id.ToString() + " has no name");
            return false;
        }
        const auto known = std::find_if(record.parameters.begin(), record.parameters.end(),
                                        [&](const auto& parameter) { return parameter.first == given.first; });
        if (known != record.parameters.end())
            known->second = given.second;
        else
            record.parameters.push_back(given);
    }
    // On a failed write the parameters go back and the engine is not told.
    if (!Save()) {
        record.parameters = before;
        return false;
    }
    // A core configured anew is made anew: what was made of it is not current.
    if (IDEVeyrunCallBack* engine = Engine())
        engine->VYModifyComponent(held->component.get(), true, IDEVeyrunCallBack::InvalidateComponent);
    return true;
}

bool Workspace::SetComponentLibraryAndPackage(VyIfaces::IComponent* component, const std::string& library,
                                              const std::string& package)
{
    const auto held = FindHeld(component);
    if (held == m_table.end()) return false;
    WorkspaceComponentRecord& record = held->component->m_record;
    const VyIfaces::ComponentID before = record.id;
    // An empty library means "work"; the name never changes here.
    const VyIfaces::ComponentID after(before.name, library.empty() ? std::string("work") : library, package);
    // Told what it holds already: nothing to write.
    if (after.library == before.library && after.package == before.package) return true;
    const VyIfaces::IComponent* other = FindComponent(after);
    // Refused when another held component already has the new identity.
    if (other != nullptr && other != component) return false;
    // The key follows record.id: erased under the old identity before the change and re-added
    // under the new one, and the same in reverse when the write fails.
    m_collection.erase(before);
    record.id = after;
    m_collection.emplace(after, component);
    if (Save()) return true;
    m_collection.erase(after);
    record.id = before;
    m_collection.emplace(before, component);
    return false;
}

// --- editors ---------------------------------------------------------------------------

bool Workspace::OpenVeyrun(const std::string& name)
{
    // Only a design in library "work" with an empty package is found by name.
    VyIfaces::IComponent* design = FindComponent(VyIfaces::ComponentID(name, "work", ""));
    const auto held = FindHeld(design);
    // held is checked first: FindHeld gives end() for a null design, so GetModuleType is never
    // called on null.
    if (held == m_table.end() || design->GetModuleType() != VyIfaces::IComponent::Veyrun) return false;
    // A design whose file went (a copy of the project without it, a file
    // deleted by hand) has nothing to open: the editor would show an empty
    // design and save it over nothing.
    if (!UtlDoesFileExist(design->GetDefinitionFileName())) {
        DebugLine(design->GetDefinitionFileName() + ": the block design's file is missing");
        return false;
    }
    // The design becomes active only once its file has been found.
    held->open = true;
    m_active = design;
    return true;
}

bool Workspace::ActivateComponent(const VyIfaces::ComponentID& id)
{
    const auto held = FindHeld(FindComponent(id));
    // Held components are tried first, then open editor components; a held component that is not
    // open falls through to the editors.
    if (held != m_table.end() && held->open) {
        m_active = held->component.get();
        return true;
    }
    VyIfaces::IComponent* editor = FindOpenEditor(id);
    if (editor == nullptr) return false;
    m_active = editor;
    return true;
}

bool Workspace::IsComponentOpen(const VyIfaces::ComponentID& id) const
{
    const VyIfaces::IComponent* component = FindComponent(id);
    // Either counts as open: a held entry marked open, or an open editor component of that
    // identity.
    const bool heldOpen = std::any_of(m_table.begin(), m_table.end(), [&](const Held& held) {
        return component != nullptr && held.component.get() == component && held.open;
    });
    return heldOpen || FindOpenEditor(id) != nullptr;
}

VyIfaces::IComponent* Workspace::GetActiveVeyrun() const
{
    // A held component counts only when it is open and a Veyrun design; an editor component counts
    // whatever its type, as long as it is open.
    for (const Held& held : m_table)
        if (held.component.get() == m_active && held.open &&
            held.component->GetModuleType() == VyIfaces::IComponent::Veyrun)
            return held.component.get();
    for (const Editor& editor : m_editors)
        if (editor.component.get() == m_active && editor.open) return editor.component.get();
    return nullptr;
}

// Does nothing; all the work of closing is in CloseEditor.
void Workspace::PrepareToCloseEditor(VyIfaces::IComponent*) {}

bool Workspace::CloseEditor(VyIfaces::IComponent* component)
{
    // A held component is only marked closed and stays in the table; an editor component is
    // discarded, which ends it.
    const auto held = FindHeld(component);
    if (held != m_table.end()) {
        held->open = false;
        if (m_active == component) m_active = nullptr;
        return true;
    }
    const auto editor = FindEditor(component);
    if (editor == m_editors.end()) return false;
    DiscardEditor(editor);
    return true;
}

// --- editor components -------------------------------------------------------------------

Workspace::~Workspace()
{
    while (!m_editors.empty()) DiscardEditor(m_editors.end() - 1);
}

VyIfaces::IComponent* Workspace::AdoptEditorComponent(std::unique_ptr<VyIfaces::IComponent> component)
{
    // An empty pointer gives null and changes nothing.
    if (!component) return nullptr;
    VyIfaces::IComponent* adopted = component.get();
    // m_editorView keeps the raw pointers in the same order as m_editors, and each adopted editor
    // starts closed.
    m_editors.push_back({std::move(component), false});
    m_editorView.push_back(adopted);
    return adopted;
}

bool Workspace::OpenEditor(VyIfaces::IComponent* component)
{
    // Only adopted editor components open here; held components open through OpenVeyrun or
    // OpenComponent.
    const auto editor = FindEditor(component);
    if (editor == m_editors.end()) return false;
    editor->open = true;
    m_active = component;
    return true;
}

std::vector<Workspace::Editor>::iterator Workspace::FindEditor(const VyIfaces::IComponent* component)
{
    return std::find_if(m_editors.begin(), m_editors.end(), [&](const Editor& editor) {
        return component != nullptr && editor.component.get() == component;
    });
}

VyIfaces::IComponent* Workspace::FindOpenEditor(const VyIfaces::ComponentID& id) const
{
    for (const Editor& editor : m_editors)
        if (editor.open && editor.component->GetComponentID() == id) return editor.component.get();
    return nullptr;
}

void Workspace::DiscardEditor(std::vector<Editor>::iterator editor)
{
    // Ownership is taken out before the entry is erased, so the component outlives its place in
    // both lists.
    std::unique_ptr<VyIfaces::IComponent> component = std::move(editor->component);
    m_editors.erase(editor);
    std::erase(m_editorView, component.get());
    // The active pointer is cleared so that it never names a component about to end.
    if (m_active == component.get()) m_active = nullptr;
    // With a delete helper, the component is handed to it; without one, the unique_ptr ends it
    // when the call returns.
    if (VyIfaces::IComponent::DeleteHelper* helper = component->GetDeleteHelper())
        helper->DoDelete(std::move(component));
}

// --- the project's files -----------------------------------------------------------------

bool Workspace::CanRemoveFile(const std::string& fullName, bool) const
{
    // False only while some held component defined by that file is open; the second argument is
    // not used.
    return std::none_of(m_table.begin(), m_table.end(), [&](const Held& held) {
        return held.open && UtlIsSameFileName(held.component->GetDefinitionFileName(), fullName);
    });
}

std::vector<const VyIfaces::IComponent*> Workspace::DefinedBy(const std::string& fullName) const
{
    // One file can define several components; each is returned, in table order.
    std::vector<const VyIfaces::IComponent*> found;
    for (const Held& held : m_table)
        if (UtlIsSameFileName(held.component->GetDefinitionFileName(), fullName)) found.push_back(held.component.get());
    return found;
}

void Workspace::Retire(const std::vector<const VyIfaces::IComponent*>& leaving)
{
    // Components that are not held, or already retired, are passed over.
    for (const VyIfaces::IComponent* component : leaving) {
        const auto held = FindHeld(component);
        if (held != m_table.end()) Retire(held);
    }
}

bool Workspace::FileRemoved(const std::string& fullName, bool fromDisk)
{
    // Nothing changes unless the file left the disk, and then only when it defines some held
    // component.
    if (!fromDisk) return true;
    const std::vector<const VyIfaces::IComponent*> leaving = DefinedBy(fullName);
    if (leaving.empty()) return true;
    // Kept as the file keeps them when it cannot be written.
    if (!Save(leaving)) return false;
    // Mutable pointers are taken while the components are still held; Retire only moves them to
    // m_retired, so they stay valid for the notices.
    std::vector<VyIfaces::IComponent*> told;
    for (const VyIfaces::IComponent* component : leaving)
        if (const auto held = FindHeld(component); held != m_table.end()) told.push_back(held->component.get());
    Retire(leaving);
    // The engine hears of each component only after the file no longer lists it and the table has
    // let it go.
    if (IDEVeyrunCallBack* engine = Engine())
        for (VyIfaces::IComponent* component : told) engine->VYRemoveComponent(component);
    return true;
}

bool Workspace::RenameFiles(const std::string& oldName, const std::string& newName, bool ixfToo,
                            const std::function<bool(const WorkspaceComponentRecord&)>& movable)
{
    // Each changed record's address is kept with a copy of its former value; the addresses stay
    // valid because Save does not change the table.
    std::vector<std::pair<WorkspaceComponentRecord*, WorkspaceComponentRecord>> before;
    for (Held& held : m_table) {
        WorkspaceComponentRecord& record = held.component->m_record;
        // movable filters only the definition file; when ixfToo is set, the ixf file is renamed
        // for any record.
        const bool definition = UtlIsSameFileName(record.definitionFile, oldName) && (!movable || movable(record));
        const bool ixf = ixfToo && UtlIsSameFileName(record.ixfFile, oldName);
        if (!definition && !ixf) continue;
        before.emplace_back(&record, record);
        if (definition) record.definitionFile = newName;
        if (ixf) record.ixfFile = newName;
    }
    // With no matching record there is nothing to write, and the call gives true.
    if (before.empty() || Save()) return true;
    // A failed write puts every touched record back.
    for (auto& [record, was] : before) *record = std::move(was);
    return false;
}

bool Workspace::FileNameChanged(const std::string& oldName, const std::string& newName)
{
    // Both the definition and the ixf names follow, for any component type.
    if (!RenameFiles(oldName, newName, true, {})) return false;
    // The HDL file a component was told is no part of the file: it follows
    // at once.
    for (Held& held : m_table)
        if (UtlIsSameFileName(held.component->GetHDLFileName(), oldName)) held.component->SetHDLFileName(newName);
    return true;
}

bool Workspace::DefinitionMoved(const std::string& oldFile, const std::string& newFile)
{
    // Only a unit of HDL or schematic sources changes its defining file; a
    // described core is its description, and a file that defines another
    // component would then define two.
    if (!DefinedBy(newFile).empty()) return true;
    // The filter leaves components of any other type on oldFile even when it names them.
    return RenameFiles(oldFile, newFile, false, [](const WorkspaceComponentRecord& record) {
        return record.type == VyIfaces::IComponent::HDL || record.type == VyIfaces::IComponent::Schematic;
    });
}

bool Workspace::FollowMovedFolder(const std::string& from, const std::string& to)
{
    // Example: moving "/p/a" to "/p/b" turns "/p/a/x.cxf" into "/p/b/x.cxf" only when that path
    // exists; names outside "/p/a", and names whose new path is missing, are kept.
    const auto moved = [&](const std::string& name) {
        const std::string prefix = from + '/';
        // The name must be longer than the prefix, so the moved folder's own name is never
        // rewritten.
        if (from.empty() || to.empty() || name.size() <= prefix.size() ||
            !UtlIsSameFileName(name.substr(0, prefix.size()), prefix))
            return name;
        const std::string there = to + '/' + name.substr(prefix.size());
        return UtlDoesDiskObjectExist(there) ? there : name;
    };
    std::vector<std::pair<WorkspaceComponentRecord*, WorkspaceComponentRecord>> before;
    for (Held& held : m_table) {
        WorkspaceComponentRecord& record = held.component->m_record;
        // Each record is worked out on a copy, so a record with no moved name is left untouched
        // and does not make the file be written.
        WorkspaceComponentRecord now = record;
        now.definitionFile = moved(now.definitionFile);
        now.ixfFile = moved(now.ixfFile);
        for (std::string& file : now.designFiles) file = moved(file);
        if (now.definitionFile == record.definitionFile && now.ixfFile == record.ixfFile &&
            now.designFiles == record.designFiles)
            continue;
        before.emplace_back(&record, record);
        record = std::move(now);
    }
    // Kept in memory even when the file cannot take it: these are the
    // project's own files the names stand for.
    return before.empty() || Save();
}

void Workspace::FileChanged(const std::string& fullName, const std::string&)
{
    // A change to the workspace's own file reloads everything through Update; any other file only
    // invalidates the components it defines.
    if (UtlIsSameFileName(fullName, m_fileName)) {
        Update();
        return;
    }
    IDEVeyrunCallBack* engine = Engine();
    if (engine == nullptr) return;
    std::vector<VyIfaces::IComponent*> changed;
    for (const Held& held : m_table)
        if (UtlIsSameFileName(held.component->GetDefinitionFileName(), fullName))
            changed.push_back(held.component.get());
    // Told once the walk is over: the environment may change the workspace.
    for (VyIfaces::IComponent* component : changed)
        engine->VYModifyComponent(component, true, IDEVeyrunCallBack::InvalidateComponent);
}

void Workspace::Update()
{
    std::string text;
    std::vector<WorkspaceComponentRecord> records;
    try {
        // Reading is limited to kMaxWorkspaceFileBytes; a failed read or parse logs the reason and
        // leaves the workspace as it was.
        if (!SysReadFile(m_fileName, text, kMaxWorkspaceFileBytes))
            throw std::runtime_error(m_fileName + ": cannot be read");
        records = KtwkspaceParseWorkspace(text, m_fileName).components;
    } catch (const std::exception& error) {
        DebugLine(error.what());
        return;
    }
    const std::string folder = GetFolder();
    // What changed, told once the workspace holds what the file says.
    std::vector<VyIfaces::IComponent*> left;
    struct Modified {
        VyIfaces::IComponent* component;
        bool filesChanged;
        bool madeOtherwise;
    };
    std::vector<Modified> modified;
    // Erasing invalidates iterators, so the position is kept as an offset and the iterator rebuilt
    // from it after Retire.
    for (auto held = m_table.begin(); held != m_table.end();) {
        WorkspaceComponentRecord& own = held->component->m_record;
        const auto listed = std::find_if(records.begin(), records.end(),
                                         [&](const WorkspaceComponentRecord& record) { return record.id == own.id; });
        if (listed == records.end()) {
            left.push_back(held->component.get());
            const auto at = held - m_table.begin();
            Retire(held);
            held = m_table.begin() + at;
            continue;
        }
        // The object stays, so that whoever holds it sees what the file says now.
        WorkspaceComponentRecord now = *listed;
        // The held identity is kept, so the collection's key stays valid.
        now.id = own.id;
        ResolveFiles(now, folder);
        // Example: a changed parameter marks the component made otherwise and invalidates it; a
        // new state or stateBeforeMissing alone sends a notice that invalidates nothing;
        // filesChanged tells whether any file name differs.
        const bool madeOtherwise = !SameMaking(own, now);
        if (madeOtherwise || own.state != now.state || own.stateBeforeMissing != now.stateBeforeMissing)
            modified.push_back({held->component.get(), !SameFiles(own, now), madeOtherwise});
        own = std::move(now);
        ++held;
    }
    // Adopted components go to the end of the table, so the entries from kept onward are the ones
    // this reload added; records already held are skipped by AdoptRecords.
    const std::size_t kept = m_table.size();
    AdoptRecords(records);
    IDEVeyrunCallBack* engine = Engine();
    if (engine == nullptr) return;
    std::vector<VyIfaces::IComponent*> came;
    for (std::size_t at = kept; at < m_table.size(); ++at) came.push_back(m_table[at].component.get());
    // Notices go out in the order removed, modified, added, all after the table matches the file.
    for (VyIfaces::IComponent* component : left) engine->VYRemoveComponent(component);
    // Only a new state of what was made of it invalidates nothing.
    for (const Modified& change : modified)
        engine->VYModifyComponent(change.component, change.filesChanged,
                                  change.madeOtherwise ? IDEVeyrunCallBack::InvalidateComponent
                                                       : IDEVeyrunCallBack::InvalidateNothing);
    for (VyIfaces::IComponent* component : came) engine->VYAddComponent(component);
}

}  // namespace Ktwkspace

namespace Ktwkspace {

namespace {

// Sub-folders deeper than this are not looked into: no core library nests
// its cores that far, and a loop of links cannot lead the walk astray.
constexpr int kMaxImportDepth = 16;

// More than four characters, compared without letter case: "core.CXF" counts, ".cxf" alone does
// not.
bool IsCoreDescriptionName(const std::string& name)
{
    return name.size() > 4 && UtlIsSameNoCase(std::string_view(name).substr(name.size() - 4), ".cxf");
}

// The keys under which the declared packages are found: a package by its
// name and library, letter case ignored; a file by its name as
// UtlIsSameFileName compares it.
std::string PackageKey(const std::string& package, const std::string& library)
{
    // The length prefix keeps apart pairs that join to the same letters: package "ab" in library
    // "c" gives "2:abc", while package "a" in library "bc" gives "1:abc".
    std::string key = std::to_string(package.size()) + ':' + package + library;
    UtlMakeLower(key);
    return key;
}
std::string DeclaringFileKey(const std::string& fileName)
{
    std::string key = fileName;
    // Example: "C:\Src\P.vhd" gives "c:/src/p.vhd".
    for (char& c : key) c = c == '\\' ? '/' : UtlToLower(c);
    return key;
}

}  // namespace

Workspace::CreateResult Workspace::CreateCore(const std::string& library, const std::string& name,
                                              const std::string& version, const std::string& designName, bool unique)
{
    // With no catalogue, or no such core in it, nothing is made and the miss is logged.
    const CatalogCore* core = m_catalog ? m_catalog->FindCore(library, name, version) : nullptr;
    if (core == nullptr) {
        DebugLine("The catalogue has no core " + library + ":" + name + ":" + version);
        return {};
    }
    std::string chosen = designName;
    // With unique set, suffixes are tried from 1 on the given name: if "fifo" and "fifo_1" are
    // held, "fifo_2" is used. Without it, a taken name makes Create fail.
    for (int suffix = 1; unique && FindComponent(VyIfaces::ComponentID(chosen, "work", "")) != nullptr; ++suffix)
        chosen = designName + '_' + std::to_string(suffix);
    return CreateUniqueCore(VlnvCoreId(core->vendor, core->library, core->name, core->version), chosen);
}

WorkspaceComponentRecord KtwkspaceRecordOfCore(const SpiritCoreDescription& description, const std::string& fileName)
{
    WorkspaceComponentRecord record;
    // The type is set only through FindModuleType; with no core type in the description, the
    // record's default type stands.
    if (!description.GetCoreType().empty()) VyIfaces::FindModuleType(description.GetCoreType(), record.type);
    record.state = 0;
    const std::string& library = description.GetHDLLibrary();
    // The identity takes the core's name and the HDL library ("work" when none is given), with an
    // empty package.
    record.id = VyIfaces::ComponentID(description.GetCore().name, library.empty() ? "work" : library, "");
    record.definitionFile = fileName;
    // Only the first device listed is kept.
    if (!description.GetDevices().empty()) {
        const SpiritDevice& device = description.GetDevices().front();
        record.family = device.family;
        record.die = device.die;
        record.package = device.package;
    }
    record.instances = description.GetInstances();
    return record;
}

bool Workspace::SafeimportCore(const std::string& fileName, CatalogIf*, std::string& importedName, bool always)
{
    importedName.clear();
    const SpiritCoreDescription description(fileName);
    // An unread description, or one with no core name, imports nothing; the read error is added to
    // the log when there is one.
    if (!description.IsRead() || description.GetCore().name.empty()) {
        DebugLine(fileName + ": not a core description" +
                  (description.getReadError().empty() ? std::string() : ": " + description.getReadError()));
        return false;
    }
    WorkspaceComponentRecord record = KtwkspaceRecordOfCore(description, fileName);
    // known serves only to log an unknown type; the record keeps whatever KtwkspaceRecordOfCore
    // set.
    VyIfaces::IComponent::VyModuleType known{};
    if (!description.GetCoreType().empty() && !VyIfaces::FindModuleType(description.GetCoreType(), known))
        DebugLine(fileName + ": unknown core type " + description.GetCoreType() + ", taken for a Kiltora core");

    // A description names one core: the components of other identities it
    // defined before (it named another core then) go with this import.
    std::vector<const VyIfaces::IComponent*> renamed = DefinedBy(fileName);
    VyIfaces::IComponent* same = FindComponent(record.id);
    // The component of this very identity is taken out, so only the others go; when none is held,
    // erasing null removes nothing.
    std::erase(renamed, same);
    const auto held = FindHeld(same);
    // A new identity is added, then the file is written without the renamed components, which are
    // retired only once the write has succeeded.
    if (held == m_table.end()) {
        auto component = std::make_unique<WorkspaceComponent>(std::move(record));
        if (component->GetComponentID().name.empty()) return false;
        component->m_owner = this;
        VyIfaces::IComponent* adding = component.get();
        m_collection.emplace(adding->GetComponentID(), adding);
        m_table.push_back({std::move(component), false});
        // On a failed write the new component is retired again and the renamed components stay
        // held.
        if (!Save(renamed)) {
            Retire(FindHeld(adding));
            return false;
        }
        Retire(renamed);
        importedName = fileName;
        return true;
    }
    WorkspaceComponentRecord& own = held->component->m_record;
    // Without always, a component of the same identity defined by another file is left as it is,
    // and the import fails.
    if (!always && !UtlIsSameFileName(own.definitionFile, fileName)) {
        DebugLine(fileName + ": the component " + own.id.ToString() + " is defined by " + own.definitionFile);
        return false;
    }
    // The identity keeps its letters: it is the collection's key.
    record.id = own.id;
    // The held record is replaced as a whole by the one read from the description; the former copy
    // goes back when the write fails.
    const WorkspaceComponentRecord before = own;
    own = std::move(record);
    if (!Save(renamed)) {
        own = before;
        return false;
    }
    Retire(renamed);
    importedName = fileName;
    return true;
}

void Workspace::importDirCores(const std::string& folder, CatalogIf* catalog, bool always)
{
    std::string failed;
    // Every matching file below the folder, down to kMaxImportDepth levels, is tried even after a
    // failure; the failures are gathered and thrown together as one WSImport_except after the
    // successful imports have been saved.
    for (const std::string& file : SysFindFilesBelow(folder, kMaxImportDepth, IsCoreDescriptionName)) {
        std::string imported;
        if (!SafeimportCore(file, catalog, imported, always)) failed += (failed.empty() ? "" : ", ") + file;
    }
    if (!failed.empty()) throw WSImport_except("cores not imported: " + failed);
}

int Workspace::auditComponents(CatalogIf*)
{
    // State 2 is the audit's mark for a missing definition file; stateBeforeMissing holds the
    // state it replaced.
    int marked = 0;
    bool changed = false;
    for (Held& held : m_table) {
        WorkspaceComponentRecord& record = held.component->m_record;
        // Components without a definition file are never marked.
        if (record.definitionFile.empty()) continue;
        const bool there = UtlDoesFileExist(record.definitionFile);
        // Example: state 1 with the file gone gives state 2 with stateBeforeMissing 1, and the
        // file's return gives state 1 again. A state 2 with nothing kept stays 2 even when the
        // file is there.
        if (record.state == 2 && record.stateBeforeMissing && there) {
            // Only the audit's own mark goes: a component out of date for
            // another reason stays so.
            record.state = *record.stateBeforeMissing;
            record.stateBeforeMissing.reset();
            changed = true;
        } else if (record.state != 2 && !there) {
            record.stateBeforeMissing = std::exchange(record.state, 2);
            changed = true;
            ++marked;
        }
    }
    // The file is written once, and only when some record changed.
    if (changed) Save();
    // Counts only components marked in this pass, not those restored or already marked.
    return marked;
}

bool Workspace::OpenComponent(const VyIfaces::ComponentID& id)
{
    // Unlike OpenVeyrun, any held component opens here, and its file is not checked.
    const auto held = FindHeld(FindComponent(id));
    if (held == m_table.end()) return false;
    held->open = true;
    m_active = held->component.get();
    return true;
}

// --- the project's libraries and packages ----------------------------------------------

void Workspace::LibraryAdded(const std::string& library)
{
    // Compared without letter case; the first spelling given is the one kept.
    if (std::none_of(m_libraries.begin(), m_libraries.end(),
                     [&](const std::string& known) { return UtlIsSameNoCase(known, library); }))
        m_libraries.push_back(library);
}

void Workspace::LibraryRemoved(const std::string& library)
{
    // The library's packages go with it, and both indexes are rebuilt because positions in
    // m_packages shift.
    std::erase_if(m_libraries, [&](const std::string& known) { return UtlIsSameNoCase(known, library); });
    std::erase_if(m_packages, [&](const DeclaredPackage& known) { return UtlIsSameNoCase(known.library, library); });
    IndexPackages();
}

void Workspace::FileAboutToBeParsed(const std::string& fullName)
{
    // A file that declares no package returns at once with nothing rebuilt; otherwise its packages
    // are dropped so that the parse can declare them afresh.
    if (!m_packagesOfFile.contains(DeclaringFileKey(fullName))) return;
    std::erase_if(m_packages,
                  [&](const DeclaredPackage& known) { return UtlIsSameFileName(known.fileName, fullName); });
    IndexPackages();
}

void Workspace::PackageDeclared(const std::string& package, const std::string& library, const std::string& fullName)
{
    // m_packagePlaces maps each key to the package's index in m_packages; a new key takes the
    // index the package is about to get.
    const auto [place, added] = m_packagePlaces.try_emplace(PackageKey(package, library), m_packages.size());
    if (added) {
        m_packages.push_back({package, library, fullName});
    } else {
        // A package declared again keeps its place and takes the new file; the former file's count
        // drops, and its entry goes at zero so that FileAboutToBeParsed skips it.
        DeclaredPackage& known = m_packages[place->second];
        const auto former = m_packagesOfFile.find(DeclaringFileKey(known.fileName));
        if (former != m_packagesOfFile.end() && --former->second == 0) m_packagesOfFile.erase(former);
        known.fileName = fullName;
    }
    // Counted for the new file in both cases; a package declared again by the same file loses and
    // regains one, leaving the count unchanged.
    ++m_packagesOfFile[DeclaringFileKey(fullName)];
}

void Workspace::IndexPackages()
{
    // Rebuilt from m_packages alone after erasures have shifted the indexes; for a key listed
    // twice, the first index stands.
    m_packagePlaces.clear();
    m_packagesOfFile.clear();
    for (std::size_t at = 0; at < m_packages.size(); ++at) {
        m_packagePlaces.emplace(PackageKey(m_packages[at].name, m_packages[at].library), at);
        ++m_packagesOfFile[DeclaringFileKey(m_packages[at].fileName)];
    }
}

}  // namespace Ktwkspace
