// Running outside tools from a test: a shell command in a folder, and
// whether a tool is installed (the tests that compare with one are skipped
// without it; scripts/setup test installs them).
#pragma once

#include <foundation/Sys.h>

#include <string>

// Runs a shell command in the folder (the current one when empty); its exit
// status, -1 when it did not run.
inline int Shell(const std::string& command, const std::string& folder)
{
    int status = -1;
    if (SpnSpawn({"sh", "-c", command}, &status, SpnWAIT, folder) == 0) return -1;
    return status;
}

inline bool HasTool(const std::string& tool) { return Shell("command -v " + tool + " >/dev/null 2>&1", "") == 0; }
