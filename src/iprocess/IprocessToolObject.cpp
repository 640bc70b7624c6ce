/*
 * Models a tool node of the process flow graph. It holds transitions from input files and tools
 * and to output files and tools, and answers walks over them. It also decides whether the tool is
 * enabled for a unit and which of its inputs or outputs are out of date. Enabling recurses through
 * tool-to-tool transitions into each predecessor's IsToolEnable, while file inputs are judged by
 * their file state for the unit. Tool names and the synthesis device-change rule consult the
 * host's profile manager. The packager overrides enabling with its own rules.
 */
#include "iprocess/IprocessToolObject.h"

#include "ifile/IfileManager.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "imodel/views/ImodelContextImpl.h"
#include "imodel/views/ImodelRevContextImpl.h"
#include "iprocess/IprocessConditions.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessManager.h"
#include "iprofile/IprofileManager.h"
#include "src/iprocess/iprocessGraphWalk.h"

#include <foundation/Def.h>

#include <algorithm>

using iprocessGraphWalk::Holds;

namespace {

// Null module or context gives null. For tools that are not editors, IsToolEnable then reports
// disabled, and GetOutOfDateFilesNeedingThisTool returns false without touching its list.
ImodelRevContextImpl* CurrentRevisionOf(ImodelModule* module)
{
    ImodelContextImpl* context = module ? module->GetContext() : nullptr;
    return context ? context->GetCurRevContext() : nullptr;
}

IprofileManager* ProfileManager()
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    return host ? host->GetProfileManager() : nullptr;
}

// The text after the last "V" of an upper-cased die name: its version.
bool DieVersion(std::string die, std::string& version)
{
    // Upper-casing the copy lets a lower-case "v" count as well. Example: "abcv2" becomes "ABCV2",
    // rfind finds index 3, and the version is "2".
    ImodelMakeUpper(die);
    const std::size_t v = die.rfind('V');
    if (v == std::string::npos) return false;
    // A name ending in V gives an empty version, which still counts as found.
    version = die.substr(v + 1);
    return true;
}

// For these types IsToolEnable skips the revision requirement and the database and netlist checks.
bool IsEditorOrCoreTool(ImodelFunctionType type)
{
    switch (type) {
    case ideHDLEDITOR:
    case ideOMBRIX:
    case ideVIEWDRAW:
    case ideSTIMULUSEDITOR:
    case ideARM:
    case ideCONSTRAINTSEDITOR:
        return true;
    default:
        return false;
    }
}

}  // namespace

IprocessToolObject::IprocessToolObject(const std::string& name, const std::string& group, ImodelFunctionType type,
                                       imodelDeviceMembers deviceLevel, bool packageDependent)
    : m_name(name), m_group(group), m_type(type), m_deviceLevel(deviceLevel), m_packageDependent(packageDependent)
{
}

// A tool counts as used only when the base flow object's use constraints pass and its type is not
// hidden for the model.
bool IprocessToolObject::IsObjectUsed(ImodelModule* module, ImodelRevContext* revision) const
{
    return IprocessFlowObject::IsObjectUsed(module, revision) && !IprocessIsToolHidden(m_type, Imodel::GetInstance());
}

bool IprocessToolObject::IsRevDependent() const { return IprocessIsToolRevDependent(m_type); }

// Starts from the node's own name. For a user-managed profile, the name is replaced by the active
// tool's display name.
void IprocessToolObject::GetToolName(std::string& out) const
{
    out = m_name;
    IprofileManager* profiles = ProfileManager();
    if (!profiles || !profiles->IsUserManagedProfile(m_type)) return;
    std::string info, key;
    // GetActiveTool always writes a display name, so this fallback overwrites it when no tool is
    // active.
    if (!profiles->GetActiveTool(m_type, out, info, key)) out = "No tool selected";
}

// Because && binds before ?:, the predecessor type is returned only when the own type is unknown
// and the predecessor was asked for. Otherwise the own type is returned, even when it is unknown.
zorpaFileManagerTypes IprocessToolObject::GetFileSelectionType(bool predecessor) const
{
    return m_fileSelectionType == zorpaFT_UNKNOWN && predecessor ? m_predecessorFileSelectionType : m_fileSelectionType;
}

// --- walks ---------------------------------------------------------------------------------------------

void IprocessToolObject::GetOutputFiles(Nodes* out) const
{
    if (!out) return;
    // Appends every target of every output transition, keeping duplicates and ignoring use
    // constraints.
    for (const IprocessToolToFileTransition* transition : m_toFiles)
        out->insert(out->end(), transition->GetTosList().begin(), transition->GetTosList().end());
}

void IprocessToolObject::GetOutputTools(Tools* out) const
{
    if (!out) return;
    for (const IprocessToolToToolTransition* transition : m_toTools)
        out->insert(out->end(), transition->GetTosList().begin(), transition->GetTosList().end());
}

void IprocessToolObject::AddInputFiles(Nodes* out) const
{
    if (!out) return;
    // Unlike the output walks, this skips sources the list already holds.
    for (const IprocessFileToToolTransition* transition : m_fromFiles)
        for (IprocessFileObject* source : transition->GetFromsList())
            if (!Holds(*out, source)) out->push_back(source);
}

void IprocessToolObject::GetStateOutputFiles(Nodes* out, ImodelModule* module, ImodelRevContext* revision) const
{
    if (!out) return;
    // Only transitions marked used for state that pass the unit's use constraints count. Their
    // target files are not checked.
    for (const IprocessToolToFileTransition* transition : m_toFiles)
        if (transition->IsUsedForState() && transition->IsObjectUsed(module, revision))
            out->insert(out->end(), transition->GetTosList().begin(), transition->GetTosList().end());
}

// Both the transition and each source must be used for the unit. Sources already present are
// skipped, so repeated calls accumulate without duplicates.
void IprocessToolObject::GetAllUsedInputFiles(Nodes& out, ImodelModule* module, ImodelRevContext* revision) const
{
    for (const IprocessFileToToolTransition* transition : m_fromFiles) {
        if (!transition->IsObjectUsed(module, revision)) continue;
        for (IprocessFileObject* source : transition->GetFromsList())
            if (source->IsObjectUsed(module, revision) && !Holds(out, source)) out.push_back(source);
    }
}

bool IprocessToolObject::GetAllFilesAndToolsPrecedingYou(Nodes* files, Tools* tools, bool recursive,
                                                         ImodelModule* module, ImodelRevContext* revision) const
{
    return iprocessGraphWalk::AddPreceding(m_fromTools, m_fromFiles, files, tools, recursive, module, revision);
}

bool IprocessToolObject::IsToolDirectlyFollowingMe(ImodelFunctionType type, ImodelModule* module,
                                                   ImodelRevContext* revision) const
{
    // Looks one step ahead only: from used output transitions to used output files, then to the
    // tools each file feeds according to AddToToolsList.
    for (const IprocessToolToFileTransition* transition : m_toFiles) {
        if (!transition->IsObjectUsed(module, revision)) continue;
        for (const IprocessFileObject* output : transition->GetTosList()) {
            if (!output->IsObjectUsed(module, revision)) continue;
            Tools readers;
            output->AddToToolsList(readers, module, revision);
            if (std::any_of(readers.begin(), readers.end(),
                            [type](const IprocessToolObject* tool) { return tool->GetToolType() == type; }))
                return true;
        }
    }
    return false;
}

bool IprocessToolObject::IsConcernedByDeviceChange(const std::vector<imodelDeviceMembers>& differences,
                                                   const ImodelDevice& newDevice) const
{
    // Only the first listed difference is compared: a value not above m_deviceLevel makes the tool
    // concerned. An empty list skips this test.
    if (!differences.empty() && differences.front() <= m_deviceLevel) return true;
    // Past that test, only a synthesis tool can be concerned, and only when the die is among the
    // differences.
    if (m_type != ideSYNTHESIS ||
        std::find(differences.begin(), differences.end(), imodelDeviceDie) == differences.end())
        return false;
    // A new version of the same die invalidates synthesis for the tools that
    // build on the die's timing.
    int invalidates = 0;
    // A non-zero return from DefGetBoolFL, or any value other than 1, leaves synthesis unaffected.
    if (DefGetBoolFL("IDE_VERSION_CHANGE_INVALIDATES_SYNTH", &invalidates, __FILE__, __LINE__) != 0 || invalidates != 1)
        return false;
    IprofileManager* profiles = ProfileManager();
    std::string name, info, key;
    if (!profiles || !profiles->GetActiveTool(ideSYNTHESIS, name, info, key)) return false;
    // Any other active synthesis key returns false.
    if (key != "SYNPLIFY7_EXT" && key != "PRECISION_EXT") return false;
    const ImodelDeviceManager* devices = Imodel::GetInstance().GetDeviceManager();
    if (!devices) return false;
    std::string oldVersion, newVersion;
    // Compares the current device's die version with the new device's. Example: versions "1" and
    // "2" differ, so the tool is concerned. A name without V on either side gives no concern.
    if (!DieVersion(devices->GetDevice().GetDieExternalName(), oldVersion) ||
        !DieVersion(newDevice.GetDieExternalName(), newVersion))
        return false;
    return oldVersion != newVersion;
}

// --- enabling --------------------------------------------------------------------------------------------

bool IprocessToolObject::IsToolEnable(ImodelModule* module) const
{
    Imodel& model = Imodel::GetInstance();
    const ImodelDesignManager* design = model.GetDesignManager();
    // With no open project, every tool is disabled.
    if (!design || !design->IsProjectOpen()) return false;
    // What the tool answers when it has no input to decide by.
    bool noInputResult = true;
    IfileManager* files = model.GetFileManager();
    // Editor tools, and stimulus when the project holds a zorpaFT_BTIM file, skip the revision
    // requirement and the input-specific checks below.
    const bool editsOnly = IsEditorOrCoreTool(m_type) ||
                           (m_type == ideSTIMULUS && files && files->HasFileOfSpecificType(zorpaFT_BTIM, 0, nullptr));
    ImodelRevContextImpl* revision = CurrentRevisionOf(module);
    if (!editsOnly) {
        if (!revision) return false;
        IprocessManager* processes = model.GetProcessManager();
        // For tools that need the ADB node, the answer without inputs becomes whatever
        // HasOneFileOf reports for the unit. If the node is missing, it stays true.
        if (ImodelToolNeedsAdb(m_type))
            if (const IprocessFileObject* databases = processes->GetFileObject(zorpaFT_ADB, module))
                noInputResult = databases->HasOneFileOf(module, false);
        // This runs after the ADB step, and ideTORVIX also needs ADB. A zorpaFT_PRO file therefore
        // overrides that result back to true.
        if (m_type == ideTORVIX && files && files->HasFileOfSpecificType(zorpaFT_PRO, 1, nullptr)) noInputResult = true;
        // An existing netlist that is not instrumented disables the debugger outright. A missing
        // node or netlist leaves the decision to the checks below.
        if (m_type == ideIDENTIFYDEBUGGER)
            if (const IprocessFileObject* netlists = processes->GetFileObject(zorpaFT_SYN_EDN, module))
                if (const auto netlist = netlists->GetFileManagerObject(module, revision, false, false, true))
                    if (!netlist->IsInstrumentedByIdentify()) return false;
    }
    // For editor tools the revision may be null here, and it is passed on as it is.
    if (!IsObjectUsed(module, revision)) return false;
    if (m_fromTools.empty() && m_fromFiles.empty()) return noInputResult;
    for (const IprocessToolToToolTransition* transition : m_fromTools) {
        if (!transition->IsObjectUsed(module, revision)) continue;
        // Any one used tool transition suffices. A transition without sources answers
        // noInputResult; otherwise every required predecessor tool must be enabled.
        if (transition->GetFromsList().empty() ? noInputResult : IsTransitionEnable(transition, module)) return true;
    }
    for (const IprocessFileToToolTransition* transition : m_fromFiles) {
        if (!transition->IsObjectUsed(module, revision)) continue;
        // Unlike tool transitions, a used file transition without sources ends the search with
        // noInputResult, even when that is false. Later file transitions are then not tried.
        if (transition->GetFromsList().empty()) return noInputResult;
        if (IsTransitionEnable(transition, module)) return true;
    }
    return false;
}

bool IprocessToolObject::IsTransitionEnable(const IprocessFileToToolTransition* transition, ImodelModule* module) const
{
    if (!transition || !module) return false;
    Nodes required;
    // Passing false leaves out optional sources, so only required inputs can disable the
    // transition.
    transition->GetFromsOpt(required, false);
    for (const IprocessFileObject* source : required) {
        if (source->GetFileType() == zorpaFT_HDL) {
            // Some unit of the hierarchy has a source file.
            if (ImodelCountFiles(module, 1) < 1) return false;
            continue;
        }
        // Any absent required source disables the transition. ADB sources also need a file-manager
        // object for the unit's current revision.
        if (source->GetIntelligentFileState(module) == imodelFileAbsent) return false;
        if (source->GetFileType() == zorpaFT_ADB &&
            !source->GetFileManagerObject(module, CurrentRevisionOf(module), false, false, true))
            return false;
    }
    return true;
}

bool IprocessToolObject::IsTransitionEnable(const IprocessToolToToolTransition* transition, ImodelModule* module) const
{
    if (!transition || !module) return false;
    Tools required;
    transition->GetFromsOpt(required, false);
    // Each required predecessor tool must itself be enabled, which recurses back into
    // IsToolEnable. An empty list gives true.
    return std::all_of(required.begin(), required.end(),
                       [module](const IprocessToolObject* tool) { return tool->IsToolEnable(module); });
}

bool IprocessToolObject::GetOutOfDateFilesNeedingThisTool(Nodes& out, ImodelModule* module) const
{
    // Without a current revision, false is returned and out is untouched. Otherwise out is cleared
    // and filled with used outputs that are out of date, and the result is true even if none are
    // found.
    ImodelRevContextImpl* revision = CurrentRevisionOf(module);
    if (!revision) return false;
    out.clear();
    for (const IprocessToolToFileTransition* transition : m_toFiles)
        for (IprocessFileObject* output : transition->GetTosList())
            if (output->GetIntelligentFileState(module) == imodelFileOutOfDate &&
                output->IsObjectUsed(module, revision))
                out.push_back(output);
    return true;
}

// --- inputs per design state -------------------------------------------------------------------------

IprocessFileToToolTransition* IprocessToolObject::GetDefaultInputFileTransition(imodelSolvatoState state,
                                                                                bool needUsedForState, bool needEnabled,
                                                                                ImodelModule* module,
                                                                                ImodelRevContext* revision,
                                                                                int excludedFileType) const
{
    // Returns the first match in m_fromFiles order, or null. Each candidate must have a matching
    // default state and be used. It is skipped if it holds a source of excludedFileType (-1 turns
    // this filter off), or if it fails a state-use or enabling requirement that was asked for.
    for (IprocessFileToToolTransition* transition : m_fromFiles) {
        if (transition->GetDefaultState() != state || !transition->IsObjectUsed(module, revision)) continue;
        if (excludedFileType != -1 && std::any_of(transition->GetFromsList().begin(), transition->GetFromsList().end(),
                                                  [excludedFileType](const IprocessFileObject* source) {
                                                      return source->GetFileType() == excludedFileType;
                                                  }))
            continue;
        if (needUsedForState && !transition->IsUsedForState()) continue;
        if (needEnabled && !IsTransitionEnable(transition, module)) continue;
        return transition;
    }
    return nullptr;
}

bool IprocessToolObject::GetDefaultInputFilesForState(imodelSolvatoState state, Nodes* out, ImodelModule* module,
                                                      ImodelRevContext* revision, bool withOptional) const
{
    // Returns true only for a used, state-bearing transition whose default state matches. Its
    // sources are appended, optional ones only with withOptional, and the search stops there.
    if (m_fromFiles.empty() || !out) return false;
    for (const IprocessFileToToolTransition* transition : m_fromFiles) {
        if (transition->GetDefaultState() == state && transition->IsObjectUsed(module, revision) &&
            transition->IsUsedForState()) {
            transition->GetFromsOpt(*out, withOptional);
            return true;
        }
    }
    // Fallback: the full source lists of every used, state-bearing transition are appended with
    // duplicates kept. The result is false, but out still holds these files.
    for (const IprocessFileToToolTransition* transition : m_fromFiles)
        if (transition->IsUsedForState() && transition->IsObjectUsed(module, revision))
            out->insert(out->end(), transition->GetFromsList().begin(), transition->GetFromsList().end());
    return false;
}

bool IprocessToolObject::GetOutOfDateInputFiles(Nodes& out, ImodelModule* module, ImodelRevContext* revision,
                                                bool withOptional) const
{
    // The revision's current state chooses the inputs. The fallback list is used too, because the
    // result of GetDefaultInputFilesForState is ignored. out is appended to, not cleared.
    if (!module || !revision) return false;
    Nodes inputs;
    GetDefaultInputFilesForState(revision->GetSolvatoState(), &inputs, module, revision, withOptional);
    for (IprocessFileObject* input : inputs) {
        const auto file = input->GetFileManagerObject(module, revision, true, false, true);
        if (file && file->GetFileState() == imodelFileOutOfDate) out.push_back(input);
    }
    return true;
}

// --- the packager ----------------------------------------------------------------------------------------

IprocessPackagerTool::IprocessPackagerTool()
    : IprocessToolObject("Packager", "Publish", idePACKAGER, imodelDevicePackage, false)
{
    // With ADB set as the predecessor type, GetFileSelectionType reports ADB when the packager's
    // own type is unknown and the predecessor is asked for.
    AttachUseConstraint(&IprocessHideBlockPostLayoutTools);
    SetPredecessorFileSelectionType(zorpaFT_ADB);
}

bool IprocessPackagerTool::IsToolEnable(ImodelModule* module) const
{
    Imodel& model = Imodel::GetInstance();
    // The packager needs a unit with a module file and must be enabled for the model.
    if (!module || !module->GetModuleFile() || !model.IsPackagerEnabled()) return false;
    ImodelDesignManager* design = model.GetDesignManager();
    const bool isRoot = design && design->GetRootModule() == module;
    const ImodelGlobalFlowOptions* options = model.GetGlobalFlowOptions();
    const bool blockMode = options && options->NoIOMode;
    // For a unit backed by a component, the root in NoIOMode falls back to the general flow
    // checks. Any other such unit follows the per-component setting.
    if (const VyIfaces::IComponent* component = module->GetComponent()) {
        if (isRoot && blockMode) return IprocessToolObject::IsToolEnable(module);
        return model.IsPackagerEnabledFor(component);
    }
    zorpaModuleIsHDL isHDL;
    isHDL.Visit(module->GetModuleType());
    // Without a component, only an HDL root unit qualifies. User-IP enabling accepts it outright;
    // otherwise only NoIOMode with the general checks can enable it.
    if (!isHDL.IsHDL() || !isRoot) return false;
    if (model.IsPackagerEnabledForUserIP()) return true;
    if (!blockMode) return false;
    return IprocessToolObject::IsToolEnable(module);
}

bool ImodelToolNeedsAdb(ImodelFunctionType type)
{
    // These four types are the ones for which IsToolEnable consults the ADB node.
    return type == ideTORVIX || type == ideSTRABBEL || type == ideGLIMMOND || type == idePACKAGER;
}

// --- the host's profile manager --------------------------------------------------------------------------

bool IprofileManager::GetActiveTool(ImodelFunctionType kind, std::string& displayName, std::string& info,
                                    std::string& key)
{
    // info and key come from the active profile, and the return value only reports whether a
    // profile is active.
    std::string profile, version, executable;
    bool batch = false;
    const bool active = GetActiveProfile(kind, profile, info, key, executable, version, batch);
    displayName.clear();
    // The display name is looked up as key plus "_DISP", then as the key itself; an empty "_DISP"
    // value counts as missing.
    if (!ImodelDefGetStr((key + "_DISP").c_str(), displayName) || displayName.empty())
        if (!ImodelDefGetStr(key.c_str(), displayName)) displayName.clear();
    // The name is never left empty, even when no profile is active.
    if (displayName.empty()) displayName = "'Unknown Tool'";
    return active;
}
