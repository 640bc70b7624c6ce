// Starting outside programs through the foundation's spawn, or through the
// host when it launches programs itself.
#include "imodel/names/ImodelProcess.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>

#include <cstdlib>

namespace {

// With profileHint the longer message is shown, and it is given the tool name twice; otherwise the
// plain message gets it once.
void ReportToolNotStarted(const std::string& toolName, bool profileHint)
{
    if (profileHint)
        ImodelDisplayNO_TOOL_PROFILE_MSG(toolName.c_str(), toolName.c_str());
    else
        ImodelDisplayNO_TOOL_MSG(toolName.c_str());
}

// The candidate for `name` in one (non-empty) search-path folder.
std::string PathInFolder(std::string folder, const std::string& name)
{
    // The caller passes only non-empty folders, since back() below needs at least one character.
    ImodelSetValidSeparator(folder, true);
    if (folder.back() != SysGetDirChar()) folder += SysGetDirChar();
    return folder + name;
}

}  // namespace

// A host that launches programs itself gets the command line, start folder, flag and output;
// otherwise ImodelSystemCall runs it and waits, and output and flag go unused. Success means
// different things: the host's own answer, or a program that ran and exited with status 0. An
// empty toolName shows no messages at all.
bool ImodelCreateProcess(const std::string& commandLine, const std::string& startFolder, const std::string& toolName,
                         bool profileHint, std::string* output, bool flag)
{
    if (!toolName.empty()) ImodelDisplayCALLING_TOOL_MSG(toolName.c_str());

    Imodel& model = Imodel::GetInstance();
    ImodelHost* host = model.GetHost();
    bool started = false;
    if (host && host->LaunchesProcesses()) {
        started = host->LaunchProcess(commandLine, startFolder, flag, output);
    } else {
        // An empty start folder is reported as the current directory, where the spawned program
        // starts.
        if (model.IsDebugMsg()) {
            SysDebugPrintf("%s\n", commandLine.c_str());
            SysDebugPrintf("Start in %s\n",
                           startFolder.empty() ? CwdirGetCurrentDirectory().c_str() : startFolder.c_str());
        }
        // No exit status is asked for, so a program that ran but exited non-zero counts as not
        // started.
        started = ImodelSystemCall(commandLine, nullptr, startFolder);
    }

    if (!started && !toolName.empty()) ReportToolNotStarted(toolName, profileHint);
    return started;
}

// Returns true only when the spawn reports 1 and the exit status is 0. If the line splits into no
// words, nothing is spawned and *exitStatus stays -1.
bool ImodelSystemCall(const std::string& commandLine, int* exitStatus, const std::string& startFolder)
{
    // The whole line is split at once, so a quoted program path keeps its
    // blanks and the program is never its own first argument.
    std::vector<std::string> argv;
    ImodelParseArgs(commandLine, argv);
    int status = -1;
    const bool ran = !argv.empty() && SpnSpawn(argv, &status, SpnWAIT, startFolder) == 1;
    if (exitStatus) *exitStatus = status;
    return ran && status == 0;
}

// A name that holds a separator and exists is kept as it is. Otherwise each PATH entry is tried in
// order and the first existing candidate replaces name. For PATH "/bin::/usr/bin" and "cc", the
// tries are "/bin/cc" and then "/usr/bin/cc".
bool ImodelGetFullExePath(std::string& name)
{
    ImodelSetValidSeparator(name, true);
    if (name.empty()) return false;
    if (name.find(SysGetDirChar()) != std::string::npos && UtlDoesFileExist(name)) return true;

    const char* path = std::getenv("PATH");
    const std::string search = path ? path : "";
    std::size_t begin = 0;
    // The <= lets the last segment after the final ':' be read. An empty or unset PATH gives one
    // empty segment and then returns false.
    while (begin <= search.size()) {
        std::size_t end = search.find(':', begin);
        if (end == std::string::npos) end = search.size();
        // Empty entries, from leading, trailing or doubled colons, are skipped rather than read as
        // a folder.
        if (end > begin) {
            const std::string candidate = PathInFolder(search.substr(begin, end - begin), name);
            if (UtlDoesFileExist(candidate)) {
                name = candidate;
                return true;
            }
        }
        begin = end + 1;
    }
    return false;
}

void ImodelParseArgs(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    ArgsParse(line, words);
}

// words is left empty when the define is not set.
void ImodelGetDefStrs(const char* name, std::vector<std::string>& words)
{
    words.clear();
    std::string value;
    if (ImodelDefGetStr(name, value)) ImodelParseArgs(value, words);
}

// Each word in the list define names another define, whose value is compared with displayedName.
// For list "A B" where B is "Tool X", asking for "Tool X" gives "B". A null displayedName never
// matches, and a miss clears internalName.
bool ImodelGetInternalToolName(const char* listVariable, const char* displayedName, std::string& internalName)
{
    std::vector<std::string> candidates;
    ImodelGetDefStrs(listVariable, candidates);
    for (const std::string& candidate : candidates) {
        std::string displayed;
        if (displayedName && ImodelDefGetStr(candidate.c_str(), displayed) && displayed == displayedName) {
            internalName = candidate;
            return true;
        }
    }
    internalName.clear();
    return false;
}

// Every backslash becomes a forward slash.
void ImodelSecureCommandLine(std::string& commandLine) { UtlReplaceAll(commandLine, "\\", "/"); }
