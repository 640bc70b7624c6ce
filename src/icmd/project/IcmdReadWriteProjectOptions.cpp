// The option sections of the project file and the tool profiles: the
// simulation options, the simulator library path, the flow switches, the
// physical-synthesis options of each module, and the profiles of the host's
// profile manager (older projects kept a profile inside some option sections).
#include "src/icmd/icmdManagers.h"
#include "src/icmd/project/IcmdReadWriteProjectImpl.h"

#include "icmd/args/IcmdComponentIDText.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "imodel/options/ImodelPhySynthesisOptions.h"
#include "imodel/options/ImodelSimulationOptions.h"
#include "imodel/options/ImodelVarOption.h"
#include "iprofile/IprofileManager.h"
#include "itool/ItoolModelSimPathOptions.h"
#include "src/icmd/project/IcmdProjectFileText.h"

#include <foundation/Sys.h>

namespace {

// Splits a line at its first "="; false without one.
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value)
{
    // Only the first "=" splits, so a value may hold "=" itself: "A=b=c" gives key "A" and value
    // "b=c". On false, key and value keep whatever they held before.
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos) return false;
    key = line.substr(0, equal);
    value = line.substr(equal + 1);
    return true;
}

// The DO files are kept by their full names. One inside the folder the
// project was saved in, read from a project that was copied (save_project_as)
// or moved since, is taken in the project's own folder when the copy has it:
// else the simulation would go on running the original project's file.
void FollowProjectFolder(std::string& file, const std::string& savedIn, const std::string& projectFolder)
{
    // If any of the three names is empty, the file stays as read. The moved name is taken only
    // when it is non-empty and a file exists there; otherwise the saved full name stands.
    if (file.empty() || savedIn.empty() || projectFolder.empty()) return;
    const std::string there = ImodelNameMovedToFolder(file, savedIn, projectFolder);
    if (!there.empty() && UtlDoesFileExist(there)) file = there;
}

}  // namespace

// --- older profiles ------------------------------------------------------------------------------------

void IcmdReadWriteProjectImpl::ReadProfile(std::string& profile, std::string& tool, std::string& location,
                                           std::string& parameters, bool& batch, const std::string& key,
                                           const std::string& value)
{
    // Keys must match exactly. An unknown key changes nothing, and a repeated key leaves the last
    // value.
    if (key == "Profile") {
        profile = value;
    } else if (key == "Tool") {
        tool = value;
    } else if (key == "Location") {
        location = value;
    } else if (key == "AdditionalParameter") {
        parameters = value;
    } else if (key == "Batch") {
        // "true" in any case sets batch. Every other value, the empty one included, clears it.
        batch = ImodelIsSameStrNoCase(value, "true");
    }
}

void IcmdReadWriteProjectImpl::AddOlderProfile(ImodelFunctionType kind, const std::string& profile,
                                               const std::string& tool, const std::string& location,
                                               const std::string& parameters, bool batch)
{
    // With no profile manager, the profile is dropped without a message.
    if (IprofileManager* profiles = icmdProfileManager())
        profiles->AddProjectProfile(kind, profile, tool, location, parameters, batch);
}

void IcmdReadWriteProjectImpl::ReadOlderProfileSection(const char* list, ImodelFunctionType kind)
{
    Lines lines;
    // A missing section adds no profile at all.
    if (!TakeList(lines, list, true)) return;
    std::string profile, tool, location, parameters, key, value;
    bool batch = false;
    for (const std::string& line : lines)
        if (SplitKeyValue(line, key, value)) ReadProfile(profile, tool, location, parameters, batch, key, value);
    // Exactly one profile is added per section that is present, even when none of its keys
    // appeared; in that case the fields are empty strings and batch is false.
    AddOlderProfile(kind, profile, tool, location, parameters, batch);
}

// --- the option sections -------------------------------------------------------------------------------

bool IcmdReadWriteProjectImpl::ProjectFileObject_SimulationOptions(double)
{
    // With no options object, the section is neither written nor taken out on read.
    ImodelSimulationOptions* options = Imodel::GetInstance().GetSimulationOptions();
    if (!options) return true;
    if (Writing()) {
        m_out << "LIST SimulationOptions\n";
        options->WriteSimulationOptions(Out());
        m_out << "ENDLIST\n";
        return true;
    }
    if (!FullRead()) return true;
    Lines lines;
    if (!TakeList(lines, "SimulationOptions", true)) return true;
    // Defaults are set before the lines are applied, so an option the file leaves out gets its
    // default rather than the value of the project open before.
    options->SetDefault();
    std::string profile, tool, location, parameters, key, value;
    bool batch = false;
    for (const std::string& line : lines) {
        // These are cleared on every line because SplitKeyValue leaves them untouched on a line
        // without "=". Such a line then reaches the readers with an empty key and value, not the
        // previous line's.
        key.clear();
        value.clear();
        SplitKeyValue(line, key, value);
        // Lines the options accept and the two package keys stop here and are dropped. The rest
        // are read as the fields of an older simulation profile.
        if (options->ReadSimulationOption(key, value) || key == "CompileVHDLPackage" || key == "CompilePackage")
            continue;
        ReadProfile(profile, tool, location, parameters, batch, key, value);
    }
    const std::string projectFolder = Imodel::GetInstance().GetDesignManager()->GetProjectFolder().GetString();
    // Both DO file names pass the same folder check, with m_savedIn as the folder they were saved
    // under.
    for (std::string* file : {&options->DoFileName, &options->DoFileName2})
        FollowProjectFolder(*file, m_savedIn.GetString(), projectFolder);
    // This runs on every read of a present section, even when no profile keys were found.
    AddOlderProfile(ideSIMULATION, profile, tool, location, parameters, batch);
    return true;
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_ModelSimPathOptions(double)
{
    ItoolModelSimPathOptions* options = Imodel::GetInstance().GetModelSimPathOptions();
    if (!options) return true;
    if (Writing()) {
        m_out << "LIST ModelSimLibPath\n";
        options->WriteToProject(Out());
        m_out << "ENDLIST\n";
        return true;
    }
    if (!FullRead()) return true;
    Lines lines;
    // The list is named "ModelSimLibPath", not after this method; writer and reader must use the
    // same string.
    if (!TakeList(lines, "ModelSimLibPath", true)) return true;
    options->SetDefault();
    std::string key, value;
    for (const std::string& line : lines)
        if (SplitKeyValue(line, key, value)) options->ReadFromProject(key, value);
    return true;
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_GlobalFlowOptions(double)
{
    Imodel& model = Imodel::GetInstance();
    ImodelGlobalFlowOptions* flow = model.GetGlobalFlowOptions();
    if (Writing()) {
        m_out << "LIST GlobalFlowOptions\n";
        flow->WriteGlobalFlowOptions(Out());
        // The variable options are written inside the same list, after the flow options. They are
        // read back from the same lines below.
        for (ImodelVarOption* option : model.GetOptions())
            if (option) option->Write(Out());
        m_out << "ENDLIST\n";
        return true;
    }
    if (!FullRead()) return true;
    Lines lines;
    const bool present = TakeList(lines, "GlobalFlowOptions", true);
    // Defaults also when the block is missing, so what an older project opens
    // with does not depend on what the process held before.
    flow->SetDefault();
    for (ImodelVarOption* option : model.GetOptions())
        if (option && !option->IsUSERDefVar()) option->SetDefault();
    if (!present) return true;
    bool programmingInputSeen = false;
    std::string key, value;
    for (const std::string& line : lines) {
        if (!SplitKeyValue(line, key, value)) continue;
        // Only the key's presence counts here; the value itself is read by the flow options like
        // any other.
        if (key == "TorvixInputFile") programmingInputSeen = true;
        flow->ReadGlobalFlowOptions(key, value);
        // Each line goes both to the flow options and to every variable option, so a key that more
        // than one of them knows is read by each.
        for (ImodelVarOption* option : model.GetOptions())
            if (option) option->Read(key, value);
    }
    // Projects written before the choice existed program from the STAPL file.
    if (!programmingInputSeen) flow->ReadGlobalFlowOptions("TorvixInputFile", "stp");
    return true;
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_StimulusOptions(double)
{
    // This section is only read, never written: an older project's profile is moved into the
    // profile manager.
    if (FullRead()) ReadOlderProfileSection("StimulusOptions", ideSTIMULUS);
    return true;
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_SynthesisOptions(double)
{
    // This is read-only, like the stimulus section; its profile is filed under ideSYNTHESIS.
    if (FullRead()) ReadOlderProfileSection("SynthesisOptions", ideSYNTHESIS);
    return true;
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_PhySynthesisOptions(double)
{
    if (Writing()) {
        m_out << "LIST PhySynthesisOptions\n";
        WritePhySynthesis();
        m_out << "ENDLIST\n";
        return true;
    }
    if (!FullRead()) return true;
    Lines lines;
    // With per-module blocks the options travel in them.
    if (!TakeList(lines, "PhySynthesisOptions", true) || m_newModuleInfo) return true;
    std::string profile, tool, location, parameters, key, value;
    bool batch = false;
    // Lines are taken off the front. A "LIST" line with quoted text opens a module block, whose
    // lines go to that module's options; the loop ends only if ReadFromFile takes its block's
    // lines off. Other lines are fields of an older profile.
    while (!lines.empty()) {
        std::string text;
        // A "LIST" line without quoted text goes to the else branch and is read as a key/value
        // line.
        if (lines.front().starts_with("LIST") && IcmdQuotedText(lines.front(), text)) {
            ImodelModule* module = ImodelFindModule(IcmdReadComponentID(text));
            ImodelPhySynthesisOptions* options = module ? module->GetPhySynthOptions() : nullptr;
            lines.erase(lines.begin());
            // If no module matches or it has no options, only the LIST line is removed. The
            // block's following lines are then read as profile fields, so only profile keys among
            // them have any effect.
            if (options) {
                options->ReadFromFile(lines, m_converters);
                continue;
            }
        } else {
            if (SplitKeyValue(lines.front(), key, value))
                ReadProfile(profile, tool, location, parameters, batch, key, value);
            lines.erase(lines.begin());
        }
    }
    AddOlderProfile(idePHYSYNTH, profile, tool, location, parameters, batch);
    return true;
}

// --- tool profiles -------------------------------------------------------------------------------------

void IcmdReadWriteProjectImpl::WriteProfile(const IprofileManagedProfile& managed)
{
    IprofileManager* profiles = icmdProfileManager();
    if (!profiles) return;
    std::string profile, tool, other, location, parameters;
    bool batch = false;
    // "other" is fetched but never written.
    profiles->GetProjectProfile(managed.GetToolKind(), profile, tool, other, location, parameters, batch);
    // A profile the line format cannot hold is left out rather than breaking the file.
    for (const std::string& text : {managed.GetToolList(), profile, tool, location, parameters})
        if (!IcmdIsStorableValue(text)) return;
    // The reader matches the Type text against the manager's profiles to recover the kind.
    WriteNameValue("Type", managed.GetToolList());
    WriteNameValue("Profile", profile);
    WriteNameValue("Tool", tool);
    WriteNameValue("Location", location);
    WriteNameValue("AdditionalParameter", parameters);
    WriteNameValue("Batch", batch ? "true" : "false");
    // The reader adds a profile only when it reaches this line.
    m_out << "EndProfile\n";
}

void IcmdReadWriteProjectImpl::ReadProfile(ImodelFunctionType& kind, std::string& profile, std::string& tool,
                                           std::string& location, std::string& parameters, bool& batch,
                                           const std::string& name, const std::string& value)
{
    // Every key other than Type goes to the older-profile reader, so the field keys are read the
    // same way in both formats.
    if (name != "Type") {
        ReadProfile(profile, tool, location, parameters, batch, name, value);
        return;
    }
    if (IprofileManager* profiles = icmdProfileManager()) {
        // The first profile whose tool list text equals the value gives the kind. If nothing
        // matches, or there is no manager, kind keeps its previous value.
        for (const IprofileManagedProfile& managed : profiles->GetProfileList()) {
            if (managed.GetToolList() == value) {
                kind = managed.GetToolKind();
                return;
            }
        }
    }
}

bool IcmdReadWriteProjectImpl::ProjectFileObject_Profiles(double)
{
    if (Writing()) {
        m_out << "LIST Profiles\n";
        if (IprofileManager* profiles = icmdProfileManager())
            for (const IprofileManagedProfile& managed : profiles->GetProfileList()) WriteProfile(managed);
        m_out << "ENDLIST\n";
        return true;
    }
    if (!FullRead()) return true;
    Lines lines;
    if (!TakeList(lines, "Profiles", true)) return true;
    // The values carry over to the next profile when it leaves a line out.
    ImodelFunctionType kind = ideHDLEDITOR;
    std::string profile, tool, location, parameters, name, value;
    bool batch = false;
    for (const std::string& line : lines) {
        if (line == "EndProfile") {
            IprofileManager* profiles = icmdProfileManager();
            // Only kinds the manager reports as user managed are added; other profiles are read
            // and dropped. For example, a second profile without a Batch line keeps the first
            // one's batch value.
            if (profiles && profiles->IsUserManagedProfile(kind))
                profiles->AddProjectProfile(kind, profile, tool, location, parameters, batch);
            continue;
        }
        // Lines after the last EndProfile are read but never added.
        if (SplitKeyValue(line, name, value))
            ReadProfile(kind, profile, tool, location, parameters, batch, name, value);
    }
    return true;
}
