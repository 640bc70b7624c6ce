// Helpers of the file-value tests: a project folder for the duration of a
// test, the debug print recorded, the round trip through the project-file
// reader, and a converter that vetoes lines.
#pragma once

#include "PrintCapture.h"
#include "ProjectFileBlock.h"
#include "ProjectFolderScope.h"

#include "iconvert/Iconvert.h"
#include "ifile/IfileObject.h"

#include <set>
#include <string>
#include <vector>

// The project folder the file-value tests run in.
inline constexpr char kProject[] = "/prj/top";

// A file named relative to the project folder.
inline IfileObject Local(const std::string& relative, zorpaFileManagerTypes type)
{
    return IfileObject(relative, type, ImodelFMRelative, true, true);
}

// A file as the project file stores it.
inline IfileObject Stored(const std::string& name, zorpaFileManagerTypes type = zorpaFT_HDL)
{
    return IfileObject(name, type, ImodelFMInternal, true, false);
}

// A converter that vetoes the project-file lines the test names.
class ScriptedConverter : public Iconvert {
public:
    std::set<std::string> vetoedLines;  // FileNeedsImport answers false

    bool FileNeedsImport(const std::string& line) override { return vetoedLines.count(line) == 0; }
};
