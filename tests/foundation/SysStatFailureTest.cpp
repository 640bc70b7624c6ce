// Why a path cannot be looked at, in the system's words.
#include "foundation/Sys.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

TEST(SysStatFailure, GivesTheSystemsReasonOnlyForAPathThatCannotBeLookedAt)
{
    TempFolder temp;
    const std::string file = temp.Write("hdl/top.vhd", "entity top is end;\n");
    // What can be looked at has no reason, whatever it is and however it
    // is spelled.
    for (const std::string& path : {file, temp / "hdl", temp.Path() + "\\hdl\\top.vhd", temp / "hdl/../hdl/top.vhd"})
        EXPECT_EQ(SysPathStatFailure(path), "") << path;
    // A file or a folder that is not there, a folder that is a file, a link
    // to nothing: each answers as the system does, and the answer agrees
    // with the plain status.
    ASSERT_EQ(::symlink((temp / "nowhere").c_str(), (temp / "dangling.vhd").c_str()), 0);
    const std::pair<std::string, std::string> missing[] = {
        {temp / "hdl/gone.vhd", "No such file or directory"},
        {temp / "away/top.vhd", "No such file or directory"},
        {file + "/top.vhd", "Not a directory"},
        {temp / "dangling.vhd", "No such file or directory"},
        {"", "No such file or directory"},
    };
    for (const auto& [path, reason] : missing) {
        EXPECT_EQ(SysPathStatFailure(path), reason) << path;
        SysStatInfo status;
        EXPECT_NE(SysPathStat(path, &status), 0) << path;
    }
}
