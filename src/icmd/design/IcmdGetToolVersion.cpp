/*
 * Two commands fetch the version text of an external tool. IcmdGetToolVersion takes an executable
 * path and a type, then reads the version command from the "<type>_VERSION" options value. It
 * resolves the executable, runs that command's program from the executable's folder inside a fresh
 * private working folder, and keeps what the program printed as m_version.
 * IcmdGetActiveToolVersion asks the host's profile manager for the chosen tool's active profile
 * and passes its executable and tool key to an IcmdGetToolVersion through SetParams. It runs that
 * command through AcmdManager and, on success, makes the version its result message. Each failure
 * shows a message saying why the version is unknown and returns Failure.
 */
#include "icmd/design/IcmdGetToolVersion.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/ImodelProcess.h"
#include "imodel/names/imodelUtl.h"
#include "iprofile/IprofileManager.h"

#include <foundation/AcmdManager.h>
#include <foundation/Sys.h>

#include <string>
#include <vector>

IcmdGetToolVersion::IcmdGetToolVersion()
    : IcmdBase(false), m_path("path", this, AcmdValueType::Single(), true, "exe path", "", false),
      m_type("type", this, AcmdValueType::Single(), true, "tool type", "", false),
      m_tool(this, true, ideHDLEDITOR, &IcmdToolTypeArg::ProfilesSupported)
{
}

IcmdGetToolVersion::~IcmdGetToolVersion() = default;

void IcmdGetToolVersion::SetParams(const std::string& path, const std::string& type, ImodelFunctionType tool)
{
    m_path.SetObject(path);
    m_type.SetObject(type);
    m_tool.SetObject(tool);
}

AcmdEnum::Result IcmdGetToolVersion::execDo()
{
    const std::string given = m_path.GetObject();
    // A type of "SYNTH", for example, reads the options value "SYNTH_VERSION".
    const std::string variable = m_type.GetObject() + "_VERSION";
    std::string versionCommand;
    // An unset value and an empty value fail alike.
    if (!ImodelDefGetStr(variable.c_str(), versionCommand) || versionCommand.empty()) {
        ImodelDisplayTOOL_VERSION_UNKNOWN_MSG(given.c_str(),
                                              ("the options variable " + variable + " is not set").c_str());
        return AcmdEnum::Failure;
    }
    std::string executable = given;
    // The lookup works on a copy, so the messages can still name the path as it was given.
    if (!ImodelGetFullExePath(executable)) {
        ImodelDisplayTOOL_VERSION_UNKNOWN_MSG(given.c_str(), "it cannot be found");
        return AcmdEnum::Failure;
    }
    const std::size_t separator = executable.rfind(SysGetDirChar());
    if (separator == std::string::npos) {
        ImodelDisplayTOOL_VERSION_UNKNOWN_MSG(given.c_str(), "its folder is not known");
        return AcmdEnum::Failure;
    }
    // The folder keeps the separator, and the trim then removes every trailing one:
    // "/opt/t/bin/tool" gives "/opt/t/bin/" and then "/opt/t/bin".
    std::string folder = executable.substr(0, separator + 1);
    ImodelTrimRightString(folder, SysGetDirChar());
    folder = UtlGetQualifiedPath(folder);
    // The program is the value's first word, found in the tool's folder; the
    // folder may hold blanks ("Program Files"), so the words are quoted again.
    std::vector<std::string> words;
    ArgsParse(versionCommand, words);
    if (words.empty()) {
        ImodelDisplayTOOL_VERSION_UNKNOWN_MSG(given.c_str(),
                                              ("the options variable " + variable + " names no program").c_str());
        return AcmdEnum::Failure;
    }
    // With folder "/opt/t/bin" and a first word "toolver", the program is "/opt/t/bin/toolver";
    // any path the value itself gives is joined under the folder the same way.
    const std::string program = folder + SysGetDirChar() + words.front();
    std::string commandLine = ArgsQuote(program);
    // Each remaining word is quoted on its own and appended after a blank, in the order ArgsParse
    // returned it.
    for (std::size_t word = 1; word < words.size(); ++word) commandLine += " " + ArgsQuote(words[word]);
    if (Imodel::GetInstance().IsDebugMsg()) SysDebugPrintf("Calling %s to get the version.\n", commandLine.c_str());

    // The tool runs in a folder of its own, made new and removed after: what
    // it leaves there, and what others left in the temporary folder, never
    // meet.
    const SysPrivateFolder workFolder("quorlane-version-");
    // An empty path signals that the folder could not be made; Error gives the reason shown in the
    // message.
    if (workFolder.Path().empty()) {
        ImodelDisplayTOOL_FOLDER_NOT_MADE_MSG(program.c_str(), workFolder.Error().c_str());
        return AcmdEnum::Failure;
    }
    std::string printed;
    // The program's output is collected into printed; the last argument is true only when the
    // chosen tool is ideTORVIX.
    if (!ImodelCreateProcess(commandLine, workFolder.Path(), std::string(), false, &printed,
                             m_tool.GetObject() == ideTORVIX)) {
        // What failed is the program the variable names, which need not be
        // the tool's own executable.
        const bool itself = words.front() == executable.substr(separator + 1);
        // This compares the command's first word with the executable's bare name ("tool" for
        // "/opt/t/bin/tool"); when they match the message says "it", otherwise it quotes the full
        // program path.
        const std::string failed = itself ? std::string("it") : "'" + program + "'";
        ImodelDisplayTOOL_VERSION_UNKNOWN_MSG(executable.c_str(), (failed + " could not be run, or it failed").c_str());
        return AcmdEnum::Failure;
    }
    // Empty output still counts as success, but it leaves m_version as it was.
    if (!printed.empty()) m_version = printed;
    return AcmdEnum::Success;
}

IcmdGetActiveToolVersion::IcmdGetActiveToolVersion()
    : IcmdBase(false), m_tool(this, true, ideHDLEDITOR, &IcmdToolTypeArg::ProfilesSupported)
{
}

IcmdGetActiveToolVersion::~IcmdGetActiveToolVersion() = default;

AcmdEnum::Result IcmdGetActiveToolVersion::execDo()
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    IprofileManager* profiles = host ? host->GetProfileManager() : nullptr;
    // With no host or no profile manager, the command fails without any message.
    if (profiles == nullptr) return AcmdEnum::Failure;
    const ImodelFunctionType tool = m_tool.GetObject();
    std::string profile;
    std::string info;
    std::string version;
    std::string executable;
    std::string toolKey;
    bool batch = false;
    if (!profiles->GetActiveProfile(tool, profile, info, toolKey, executable, version, batch)) {
        // The tool's keyword fills both places in the message.
        const std::string keyword = IcmdToolTypeArg::GetStringForTool(tool);
        ImodelDisplayNO_PROFILE_MSG(keyword.c_str(), keyword.c_str());
        return AcmdEnum::Failure;
    }
    IcmdGetToolVersion query;
    query.SetParams(executable, toolKey, tool);
    // The query's result is passed on unchanged; only a success copies its version into this
    // command's result message.
    const AcmdEnum::Result result = AcmdManager::GetInstance().Run(&query, false);
    if (result == AcmdEnum::Success) SetResultMsg(query.GetVersion());
    return result;
}
