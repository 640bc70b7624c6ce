// Bringing what a core's descriptions hold into the open project: its
// files, its libraries, the files of the unit it defines, and the unit of a
// core that no HDL file defines.
#include "ixml/IxmlSPIRITCoreParser.h"

#include "ixml/IxmlSPIRITCoreBatch.h"

#include "ievent/IeventClasses.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "imodel/cores/ImodelRepository.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTree.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelCommandServices.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelMessages.h"

#include <foundation/Sys.h>

#include <boost/make_shared.hpp>

#include <optional>
#include <string_view>

namespace {

// Whether the simulator parameters hold the switch "-L <library>" already.
bool HasLibrarySwitch(const std::string& params, const std::string& library)
{
    // The switch must stand as a whole word: for library "foo", the text "-L foobar" or "x-L foo"
    // is found by find but turned down by the checks below.
    const std::string wanted = "-L " + library;
    // Each search starts one past the last hit, so every place the switch appears is tried in
    // turn; empty parameters find nothing and give false.
    for (std::size_t at = params.find(wanted); at != std::string::npos; at = params.find(wanted, at + 1)) {
        const bool startsWord = at == 0 || params[at - 1] == ' ';
        const std::size_t end = at + wanted.size();
        // Trace with params "-L a -L ab" and library "ab": the hit is at 5, the character before
        // it is a space, and the end (10) equals the size, so the switch is there.
        if (startsWord && (end == params.size() || params[end] == ' ')) return true;
    }
    return false;
}

// A file counts as reserved for place and route when it is marked for either of the two tools,
// each asked with the same arguments.
bool IsPlaceAndRouteReserved(const IfileObjectEx& file)
{
    return file.IsUsedForTool(idePHYSYNTH, std::string(), true) || file.IsUsedForTool(idePALLADOR, std::string(), true);
}

// Whether the unit's core description is `description`.
bool IsDescribedBy(ImodelModule* module, const IfileObject& description)
{
    // False when the unit has no core description of its own; otherwise the two files must compare
    // equal.
    const boost::shared_ptr<IfileObjectEx> own = IfileGetCXFFileFromModuleFile(module);
    return own && *own == description;
}

// A bus-functional model (an HDL source reserved for simulation), a core
// console's database or library, or a simulation file: its unit's, always.
bool IsAlwaysAssociated(const IfileObjectEx& file)
{
    switch (file.GetFileSpecificType()) {
    case zorpaFT_ARM_DB:
    case zorpaFT_ARM_LIB:
    case zorpaFT_SIM:
        return true;
    default:
        return file.IsBFMFile();
    }
}

// Gives null when there is no library to hold the unit, so every caller checks the result before
// using it.
ImodelModule* MakeUndefinedModule(const std::string& name, boost::shared_ptr<IfileObjectEx> file,
                                  const std::string& library, ImodelDesignManager::LibraryPtr designLibrary)
{
    if (!designLibrary) return nullptr;
    auto made = std::make_unique<ImodelModule>(name, file, zorpaMODULE_UNKNOWN, false, library, "", false);
    if (IxmlIsDebugMsg()) SysDebugPrintf("INFO: Creating dummy module: %s\n", name.c_str());
    // When Insert does not take the new unit, the unit it gives back is returned without an event;
    // only a newly inserted unit is announced with IeventModuleAdded.
    const auto [module, inserted] = designLibrary->GetModules()->Insert(std::move(made));
    if (!inserted) return module;
    Imodel::GetInstance().SendEvent(boost::make_shared<IeventModuleAdded>(module), true);
    return module;
}

// The name of the unit an instance stands for, by the kind of instance.
std::string InstanceModuleName(const VyIfaces::ComponentInstance& instance)
{
    // Any kind other than the three handled here gives an empty name, and CreateUndefinedModule
    // skips such instances.
    switch (instance.kind) {
    case 3:
        return instance.core.name;
    case 1:
        return instance.moduleName;
    case 2:
        return instance.referencedName;
    default:
        return std::string();
    }
}

}  // namespace

// A content is paired with the component only when the component's definition file, taken with the
// core file's type, equals that content's XML file; every other content gets null. All contents
// then go through one AddContents call.
void IxmlSPIRITCoreParser::AddToModel(bool addCoreFile, std::set<ImodelModule*>* modules) const
{
    IfileManager& files = *Imodel::GetInstance().GetFileManager();
    if (addCoreFile) files.AddOrUpdateFile(IfileObjectEx(GetCoreFile(), true), true);
    VyIfaces::IComponent* component = GetComponent();
    std::vector<std::pair<const SingleXMLContent*, VyIfaces::IComponent*>> contents;
    for (const SingleXMLContent& content : m_contents) {
        VyIfaces::IComponent* handed = nullptr;
        if (component != nullptr &&
            IfileObject(ImodelFileName(component->GetDefinitionFileName()), GetCoreFile().GetFileSpecificType(),
                        ImodelFMFull, true, true) == content.GetXMLFile())
            handed = component;
        contents.emplace_back(&content, handed);
    }
    AddContents(contents, modules);
}

void IxmlSPIRITCoreParser::SingleXMLContent::AddToModel(const IfileObject&, const IxmlSPIRITCoreParser& parser,
                                                        std::set<ImodelModule*>* modules,
                                                        VyIfaces::IComponent* component) const
{
    // The parser is the one that read the content: it gives the HDL kind.
    parser.AddContents({{this, component}}, modules);
}

void IxmlSPIRITCoreParser::AddContents(
    const std::vector<std::pair<const SingleXMLContent*, VyIfaces::IComponent*>>& contents,
    std::set<ImodelModule*>* modules) const
{
    // Read before the flag is forced below, so `reading` tells whether a project read was under
    // way when the call began, not the temporary true.
    const bool reading = Imodel::GetIsReadingProject();
    const IxmlSPIRITCoreBatch batch;
    // The local batch lives for the whole call; the sources and the deferred work go to whichever
    // batch Current() names.
    IxmlSPIRITCoreBatch& current = *IxmlSPIRITCoreBatch::Current();
    std::deque<IfileObject> sources;
    {
        // The flow hears of the sources once, when the batch ends.
        const ImodelSetAndRestoreModelFlagObject flowWaits(Imodel::GetIsReadingProject(), true);
        // While flowWaits lives the model reports a project read; the flag is put back before the
        // collected sources are handed to the batch.
        for (const auto& [content, component] : contents) content->AddFiles(component, reading, sources);
    }
    current.AddSources(sources);
    bool hdlKind = true;
    // hdlKind starts true and GetHDLType may change it; the value is captured, so AddModuleFiles
    // sees it as it was here. When it is false, library switches are added to the simulator
    // parameters.
    GetHDLType(hdlKind);
    // The deferred work can run after the caller's contents are gone, so copies are kept in a
    // shared vector that both lambdas hold.
    auto kept = std::make_shared<std::vector<SingleXMLContent>>();
    for (const auto& [content, component] : contents) kept->push_back(*content);
    // `modules` is captured as a pointer: the set must still exist when the batch runs this work.
    current.Defer([kept, hdlKind, reading, modules] {
        for (const SingleXMLContent& content : *kept) {
            // A content whose unit is not defined by its own description is skipped;
            // FindDefinedModule also marks a clash with an HDL definition.
            if (!content.FindDefinedModule(modules)) continue;
            // A command that adds the core saves the libraries around its
            // work: the restore at its end would give the unit back the
            // lists of the unit it replaced, without the core's files.
            Imodel::GetInstance().AfterLibrariesRestored(
                [kept, &content, hdlKind, reading] { content.AddModuleFiles(hdlKind, reading); });
        }
    });
}

void IxmlSPIRITCoreParser::SingleXMLContent::AddFiles(VyIfaces::IComponent* component, bool reading,
                                                      std::deque<IfileObject>& sources) const
{
    Imodel& model = Imodel::GetInstance();
    IfileManager& files = *model.GetFileManager();
    ImodelDesignManager& design = *model.GetDesignManager();
    // Each library that AddLibrary gives back gets the default compile option for precompiled
    // libraries.
    for (const Library& library : m_libraries)
        if (const Library added = design.AddLibrary(library, true))
            added->SetCompileOption(GetDefaultOptionForPrecompiledLibs());

    ImodelCommandServices* commands = ImodelCommandServices::Get();
    for (const IfileObjectEx& read : m_files) {
        // Read again with the project (a refresh), a file the project holds
        // keeps the read-only mark it has; one it does not hold takes the
        // reading's.
        const boost::shared_ptr<IfileObjectEx> held = reading ? files.GetFile(read) : nullptr;
        std::optional<IfileObjectEx> marked;
        if (held && held->IsIDEReadOnly() != read.IsIDEReadOnly()) {
            // A copy is made only when the two marks differ, so in the common case `read` is added
            // as it is.
            marked.emplace(read);
            marked->SetIDEReadOnly(held->IsIDEReadOnly());
        }
        const IfileObjectEx& file = marked ? *marked : read;
        const boost::shared_ptr<IfileObjectEx> entry = files.AddOrUpdateFile(file, true);
        // The user is told only when the file manager gave no entry and the file is also missing
        // on disk; the message names the description it came from.
        if (!entry && !UtlDoesFileExist(file.GetFullFileName().GetString()))
            ImodelDisplaySPIRIT_FILE_NOT_FOUND_MSG(file.GetFullFileName().c_str(),
                                                   m_xmlFile.GetFileTitleAndExt().c_str());
        // Without command services no file is added to the model, collected as a source or
        // counted.
        if (commands == nullptr) continue;
        // Only HDL files that AddFileToModel accepts are collected for the batch to hand to the
        // flow.
        if (file.GetFileSpecificType() == zorpaFT_HDL &&
            commands->AddFileToModel(file, false, true, false, nullptr, nullptr, true, component, true, false, nullptr))
            sources.push_back(file);
        if (reading) commands->CountProjectFile(file);
    }
}

bool IxmlSPIRITCoreParser::SingleXMLContent::FindDefinedModule(std::set<ImodelModule*>* modules) const
{
    IfileManager& files = *Imodel::GetInstance().GetFileManager();
    ImodelModule* module = ImodelFindModuleInAnyLib(m_componentName, std::string());
    if (module == nullptr) return false;
    const boost::shared_ptr<IfileObjectEx> moduleFile = module->GetModuleFile();
    const bool describedHere = IsDescribedBy(module, m_xmlFile);
    // The clash is marked only when the unit's module file is neither this description nor its
    // core description: the HDL file is set to ImodelNoError, the description to
    // ImodelModuleAlreadyDefined, and each is stored back through AddOrUpdateFile.
    if (moduleFile && !(*moduleFile == m_xmlFile) && !describedHere) {
        // The unit is defined both by an HDL file and by this description:
        // both stay, each marked.
        moduleFile->SetErrorFile(ImodelNoError, m_componentName);
        files.AddOrUpdateFile(*moduleFile, true);
        if (const boost::shared_ptr<IfileObjectEx> own = files.GetFile(m_xmlFile)) {
            own->SetErrorFile(ImodelModuleAlreadyDefined, m_componentName);
            files.AddOrUpdateFile(*own, true);
        }
    }
    // Only units this description defines are reported in `modules`; for any other unit the result
    // is false, so the deferred work skips it.
    if (describedHere && modules) modules->insert(module);
    return describedHere;
}

ImodelModule* IxmlSPIRITCoreParser::SingleXMLContent::DefinedModule() const
{
    // Looked up again by name rather than taken from FindDefinedModule, and null unless the unit's
    // core description is this one.
    ImodelModule* module = ImodelFindModuleInAnyLib(m_componentName, std::string());
    return module != nullptr && IsDescribedBy(module, m_xmlFile) ? module : nullptr;
}

void IxmlSPIRITCoreParser::SingleXMLContent::AddModuleFiles(bool hdlKind, bool reading) const
{
    ImodelModule* module = DefinedModule();
    if (module == nullptr) return;
    if (!hdlKind) {
        // Example: params "-novopt" with libraries a and b give "-novopt -L a -L b"; a second run
        // finds both switches, leaves params equal to before, and SetVSimParams is not called.
        std::string params = module->GetVSimParams();
        const std::string before = params;
        for (const Library& library : m_libraries) {
            // A refresh adds the core again: each switch is kept once.
            if (HasLibrarySwitch(params, library->GetName())) continue;
            if (!params.empty()) params += ' ';
            params += "-L " + library->GetName();
        }
        if (params != before) module->SetVSimParams(params);
    }
    AssociateFiles(*module, reading);
}

void IxmlSPIRITCoreParser::SingleXMLContent::AssociateFiles(ImodelModule& module, bool reading) const
{
    for (const IfileObjectEx& file : m_files) {
        switch (file.GetFileSpecificType()) {
        case zorpaFT_PDC:
            // A physical constraint file goes to the unit only when it is not for all tools and is
            // reserved for one of the place-and-route tools.
            if (!file.IsUsedByAllTools() && IsPlaceAndRouteReserved(file)) module.AddAssociatedFile(file);
            continue;
        case zorpaFT_SDC:
            // A timing constraint file goes on only when it is reserved for synthesis and not for
            // all tools; during a project read it is associated but not added to the synthesis
            // list.
            if (file.IsUsedByAllTools() || !file.IsUsedForTool(ideSYNTHESIS, std::string(), true)) continue;
            if (!reading) module.AddSynthesisConstraintFile(file);
            module.AddAssociatedFile(file);
            continue;
        case zorpaFT_HDL:
            // An HDL source is associated only when it is encrypted or a bus-functional model,
            // since HDL is none of the three types IsAlwaysAssociated lists.
            if (file.IsEncryptedFile() || IsAlwaysAssociated(file)) module.AddAssociatedFile(file);
            continue;
        case zorpaFT_TB_HDL:
            // Testbench files join the stimulus list only outside a project read. With the vault
            // enabled the file is appended to the current list; otherwise the list is set to this
            // file alone, so the last testbench in m_files is the one kept.
            if (!reading) {
                ImodelModule::FileList stimulus;
                if (ImodelIsVaultEnabled()) stimulus = module.GetStimulusList();
                stimulus.push_back(file);
                module.SetNewStimulusList(stimulus, nullptr);
            }
            continue;
        default:
            if (IsAlwaysAssociated(file)) module.AddAssociatedFile(file);
            continue;
        }
    }
    // Every run .do file is associated with the unit, whatever its type.
    for (const IfileObjectEx& file : m_runDoFiles) module.AddAssociatedFile(file);
}

bool IxmlSPIRITCoreParser::CreateUndefinedModule(boost::shared_ptr<IfileObjectEx> file, const std::string& name,
                                                 const std::string& libraryName, VyIfaces::IComponent* component,
                                                 ImodelModule*& module)
{
    // An empty library name stands for "work".
    const std::string library = libraryName.empty() ? std::string("work") : libraryName;
    ImodelDesignManager& design = *Imodel::GetInstance().GetDesignManager();
    ImodelDesignManager::LibraryPtr designLibrary = design.FindLibraryByName(library);
    ImodelModule* toComplete = module;
    // When no unit is given, an existing unit of this name in the library is completed rather than
    // made; one that already has a module file ends the call with false and `module` left null.
    if (toComplete == nullptr && designLibrary) {
        toComplete = ImodelFindModuleInLib(designLibrary, name, zorpaMODULE_UNKNOWN, std::string());
        if (toComplete != nullptr && toComplete->GetModuleFile()) return false;
    }
    if (toComplete == nullptr) {
        // A missing library is added first; `module` can still be null when AddLibrary gives no
        // library.
        if (!designLibrary) designLibrary = design.AddLibrary(library, true);
        module = MakeUndefinedModule(name, file, library, designLibrary);
    } else {
        // A null file sets an empty module file name.
        toComplete->SetModuleFileName(file ? file->GetFullFileName().GetString() : std::string(), nullptr, false);
        toComplete->SetDefinedInLibrary(library);
        module = toComplete;
        Imodel::GetInstance().SendEvent(boost::make_shared<IeventModuleModified>(toComplete), true);
    }
    // True is returned even when no unit came of it; instances are only added when there is both a
    // unit and a component.
    if (module == nullptr || component == nullptr) return true;

    for (const VyIfaces::ComponentInstance& instance : component->GetInstances()) {
        const std::string subName = InstanceModuleName(instance);
        if (subName.empty()) continue;
        ImodelModule* sub = ImodelFindModuleInAnyLib(subName, std::string());
        if (sub == nullptr) {
            // A subunit found in no library is made as an undefined unit, without a file, in the
            // instance's library ("work" when it names none).
            const std::string subLibrary = instance.library.empty() ? std::string("work") : instance.library;
            ImodelDesignManager::LibraryPtr home = design.FindLibraryByName(subLibrary);
            if (!home) home = design.AddLibrary(subLibrary, true);
            sub = MakeUndefinedModule(subName, nullptr, subLibrary, home);
        }
        if (sub == nullptr) continue;
        const std::deque<ImodelModule*> below{sub};
        // A subunit that is the unit itself, or for which ImodelIsLoop reports a loop, is not
        // added as a sub-block; debug output names it.
        if (sub == module || ImodelIsLoop(module, &below)) {
            if (IxmlIsDebugMsg()) SysDebugPrintf("ERROR: %s is instantiating itself\n", sub->GetName().c_str());
            continue;
        }
        module->AddSubBlock(sub, true);
    }
    return true;
}
