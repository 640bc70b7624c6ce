// The configurator's command line: whatever a core's identity and a
// design's name hold (blanks, double quotes, backslashes, one at the end
// of a word), the configurator reads back exactly the two words it was
// given, never more.
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <ktwkspace/DremmetDesignBase.h>
#include <ktwkspace/IIDEObject.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// An environment whose configurator records its command line.
class Environment : public IIDEObject {
public:
    explicit Environment(std::string base) : m_base(std::move(base)) {}
    IDEVeyrunCallBack* GetVYCallBack() override { return nullptr; }
    std::string GetBaseIDEFolder(const VyIfaces::ComponentID&, VyIfaces::IComponent::VyModuleType) override
    {
        return m_base;
    }
    bool LaunchTool(const std::string&, const std::string& arguments, const std::string&, bool) override
    {
        // Each launch appends its argument string here, so after one call the test can check that
        // exactly one launch happened and parse what it was given.
        launched.push_back(arguments);
        return true;
    }
    bool IsInteractiveMode() override { return false; }
    bool IsDefaultVHDLType() const override { return true; }
    std::string GetSolvatoProjectFolder() override { return m_base; }
    BrnDevice GetCurrentDevice() const override { return BrnDevice(); }
    bool GetDremmetProfile(std::string&, std::string& executable, std::string&) override
    {
        // The executable path is fixed and never checked; only the argument string matters to the
        // test.
        executable = "/opt/tools/configurator";
        return true;
    }
    bool DeviceUpgradeAllowed(BrnDevice&, const std::string&, VyIfaces::IComponent::VyModuleType*, bool&) override
    {
        return false;
    }
    bool CanChangeFamily() const override { return false; }
    bool GetVHDLLibraryAndPackage(const std::string&, const std::string&, std::string&, std::string&) const override
    {
        return false;
    }
    void GetUserHDLModulesInProject(std::vector<boost::shared_ptr<Vymodel::ModuleInfo>>&, bool) override {}
    void UpdateTimerFileDetection(const std::string&, bool) override {}
    void* GetParentWindow() override { return nullptr; }
    bool ConfigureCore(const VlnvCoreId&, std::string&) override { return false; }

    std::vector<std::string> launched;

private:
    std::string m_base;
};

}  // namespace

TEST(DremmetDesignBase, TheConfiguratorReadsBackTheIdentityAndTheNameAsGiven)
{
    TempFolder temp;
    const ProjectBoundary held(temp.Path());
    Environment environment(temp / "designs");
    // The fixed seed makes the 300 drawn cases the same on every run, so a failing case shows up
    // again when rerun.
    std::mt19937 random(92);
    // The blank, double quote and backslash are the characters a command line must quote or
    // escape; the colon is the identity's own separator.
    const std::string alphabet = "ab \"\\:";
    const auto draw = [&](std::size_t most) {
        std::string text;
        // The length is random() % most, so draw(5) gives 0 to 4 characters and empty fields are
        // among the cases.
        for (std::size_t length = random() % most; length > 0; --length) text += alphabet[random() % alphabet.size()];
        return text;
    };
    // Each hand-written case tests one hazard: a backslash ending a word ("1.0\" and "fir\"),
    // embedded double quotes, a backslash before a quote, and a name ending in two backslashes.
    std::vector<std::pair<Brndesign::DremmetCore, std::string>> cases = {
        {{"brennic.com", "cores", "fir", "1.0\\"}, "fir\\"},
        {{"a \"b\"", "c\\\"d", "e f", "1"}, "my design \\\\"},
    };
    // Every name starts with "d", so it is never empty even when draw(8) returns nothing.
    for (int round = 0; round < 300; ++round) cases.push_back({{draw(5), draw(5), draw(5), draw(5)}, "d" + draw(8)});
    for (const auto& [core, name] : cases) {
        // The recorder is cleared so the size check counts only this call's launch.
        environment.launched.clear();
        const VyIfaces::ComponentID id(name, "work", "");
        ASSERT_TRUE(
            Brndesign::DremmetDesignBase::OpenQVGUI(&environment, false, true, core, id, VyIfaces::IComponent::IP));
        ASSERT_EQ(environment.launched.size(), 1u);
        std::vector<std::string> words;
        bool unterminated = false;
        ArgsParse(environment.launched.front(), words, &unterminated);
        // The fields may themselves hold colons, so the whole joined word is compared, not fields
        // split back out of it.
        const std::string identity = "CORE:" + core.vendor + ":" + core.library + ":" + core.name + ":" + core.version;
        // The raw command line is streamed on failure so the offending quoting can be seen.
        EXPECT_EQ(words, (std::vector<std::string>{identity, "DESIGN:" + name})) << environment.launched.front();
        EXPECT_FALSE(unterminated) << environment.launched.front();
    }
}
