// What the library reads of the host's active profile of a tool kind: the
// third text is the tool's key, the fourth its executable. A profile manager
// that fills each text with its own value shows which one each user reads.
#include "IcmdTestSupport.h"
#include "ProfileHost.h"
#include "RecordingHost.h"

#include "iprocess/IprocessConditions.h"

#include <foundation/Def.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DistinctTextsProfiles : public ListedProfiles {
public:
    explicit DistinctTextsProfiles(std::string executable)
        : ListedProfiles({{ideSYNTHESIS, "My Tool", "mytool", false}}), m_executable(std::move(executable))
    {
    }

    bool GetActiveProfile(ImodelFunctionType kind, std::string& profile, std::string& info, std::string& toolKey,
                          std::string& executable, std::string& version, bool& batch) override
    {
        if (kind != ideSYNTHESIS) return false;
        profile = "MYTOOL_PROFILE";
        info = "MYTOOL_INFO";
        toolKey = "MYTOOL";
        executable = m_executable;
        version = "MYTOOL_RELEASE";
        batch = true;
        return true;
    }

private:
    std::string m_executable;
};

// Launches nothing: keeps the command line and answers a version.
class ProfilesHost : public RecordingHost {
public:
    explicit ProfilesHost(const std::string& executable) : m_profiles(executable) {}
    IprofileManager* GetProfileManager() override { return &m_profiles; }
    bool LaunchesProcesses() override { return true; }
    bool LaunchProcess(const std::string& commandLine, const std::string&, bool, std::string* output) override
    {
        launched.push_back(commandLine);
        if (output) *output = "1.0";
        return true;
    }

    std::vector<std::string> launched;

private:
    DistinctTextsProfiles m_profiles;
};

using ActiveProfileTest = IcmdTest;

}  // namespace

TEST_F(ActiveProfileTest, TheThirdTextIsTheToolsKeyAndTheFourthItsExecutable)
{
    const std::string tool = m_folder.Write("bin/mytool", "");
    // Every text that could be taken for the key names a way to ask a version.
    for (const char* key : {"MYTOOL", "MYTOOL_PROFILE", "MYTOOL_INFO", "MYTOOL_RELEASE"}) {
        const std::string asked = std::string("ask ") + key;
        ASSERT_EQ(DefSetFL((std::string(key) + "_VERSION").c_str(), asked.c_str()), 0);
    }
    ASSERT_EQ(DefSetFL("MYTOOL_DISP", "My Tool"), 0);
    ProfilesHost host(tool);
    ASSERT_EQ(RegisterCommands({"get_current_tool_version"}), 1);

    // The version is asked as the key's variable says, of the executable's folder.
    ASSERT_EQ(Eval("get_current_tool_version -tool synthesis"), TCL_OK) << result;
    EXPECT_EQ(result, "1.0");
    EXPECT_EQ(host.launched, Texts{m_folder / "bin/ask MYTOOL"});

    // The display name is the key's; the second text is the tool's information.
    std::string displayName, info, key;
    ASSERT_TRUE(host.GetProfileManager()->GetActiveTool(ideSYNTHESIS, displayName, info, key));
    EXPECT_EQ(displayName, "My Tool");
    EXPECT_EQ(info, "MYTOOL_INFO");
    EXPECT_EQ(key, "MYTOOL");

    // The flow's conditions compare the key.
    EXPECT_TRUE(IprocessIsToolActivated("MYTOOL", ideSYNTHESIS));
    EXPECT_FALSE(IprocessIsToolActivated(tool.c_str(), ideSYNTHESIS));
}
