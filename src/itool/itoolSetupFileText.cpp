#include "src/itool/itoolSetupFileText.h"

#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelMessages.h"

#include <foundation/Sys.h>

bool itoolSetupFileIsThere(const std::string& path)
{
    // A link at its name is there only while the door reaches its file.
    SysStatInfo own;
    if (SysNameStat(path, &own) != 0) return false;
    return !SysIsSymbolicLink(own) || SysReaches(SysPlaceOf(path));
}

bool itoolReadLines(const std::string& path, itoolLines& lines, std::string* bytes)
{
    lines.clear();
    std::string read;
    std::string& text = bytes ? *bytes : read;
    if (!SysReadFile(path, text)) return false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

const itoolNotWritten kItoolSetupFileNotWritten{&ImodelDisplaySETUP_FILE_NOT_WRITTEN_MSG,
                                                &ImodelDisplaySETUP_FILE_REASON_MSG};
const itoolNotWritten kItoolNoWriteAccess{&ImodelDisplayNO_WRITE_ACCESS_MSG, &ImodelDisplaySAVE_FAILED_REASON_MSG};

bool itoolWriteLines(const std::string& path, const itoolLines& lines, const itoolNotWritten& say,
                     const std::string* held)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // Every open brings the set-up files up to date: one that holds these
    // bytes already is left as it is, without a write and a sync. A link
    // out of the project is never the project's file, whatever it holds.
    const SysPlace place = SysPlaceOf(path);
    if (held ? *held == text : SysFileHolds(place, text)) return true;
    if (Imodel::GetInstance().IsDebugMsg()) SysPrintf("Writing %s\n", path.c_str());
    std::string error;
    if (SysWriteFileAtomically(place, text, &error)) return true;
    // The system's reason names the file; only without one is the user
    // sent to look at its permissions.
    if (error.empty()) {
        say.file(path.c_str());
    } else {
        say.reason(error.c_str());
    }
    return false;
}

bool itoolIsHeader(const std::string& line) { return !line.empty() && line.front() == '['; }
