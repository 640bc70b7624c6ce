// The command table: its invariants and golden dump, and the model's
// registration of its commands through the command layer.
#include "Golden.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelCommandServices.h"
#include "src/icmd/IcmdCommandTable.h"

#include <foundation/AcmdManager.h>

#include <gtest/gtest.h>
#include <tcl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Keeps the table's order; with `withLinking` false, rows marked linking-only are dropped, so the
// result lists only the commands present without linking.
Names TableNames(bool withLinking)
{
    Names names;
    for (const IcmdCommandRow& row : IcmdGetCommandTable())
        if (withLinking || !row.linkingOnly) names.push_back(row.name);
    return names;
}

// A registry of a host's own: the names of the prototypes handed to it.
class NamesRegistry : public AcmdCommandRegistry {
public:
    // Records the name of each prototype it receives and reports success; a null prototype is
    // refused with false and leaves `names` unchanged.
    bool RegisterCommand(std::unique_ptr<AcmdBase> prototype) override
    {
        if (!prototype) return false;
        names.push_back(prototype->GetName());
        return true;
    }
    Names names;
};

}  // namespace

TEST(IcmdCommandTable, TheTableNamesEachCommandOnceWithItsTestCommandRightAfterIt)
{
    std::set<std::string> seen;
    std::string dump;
    // Linking-only rows are included so that every row's test command can be found and the total
    // below counts the whole table.
    const Names names = TableNames(true);
    for (const IcmdCommandRow& row : IcmdGetCommandTable()) {
        // A second row with the same name fails the insert, and the duplicate name is reported.
        EXPECT_TRUE(seen.insert(row.name).second) << row.name;
        dump += std::string(row.name) + (row.linkingOnly ? " linking-only" : "") + "\n";
        const std::string test = "test_" + std::string(row.name);
        const auto at = std::find(names.begin(), names.end(), test);
        // When a row has a test command, for example `test_open_project`, the entry just before
        // that test command must be `open_project` itself.
        if (at != names.end()) {
            EXPECT_EQ(*(at - 1), row.name);
        }
    }
    // This count includes the linking-only rows, because `TableNames` was called with true.
    EXPECT_EQ(names.size(), 41u);
    ExpectMatchesGolden("commands.txt", dump);
}

TEST(IcmdCommandTable, TheModelRegistersEveryBuiltRowInTableOrderThroughTheServicesTheLayerInstalled)
{
    // The command layer put its services in place as the library was loaded.
    ASSERT_NE(ImodelCommandServices::Get(), nullptr);
    AcmdManager& manager = AcmdManager::GetInstance();
    manager.Reset();
    Imodel& model = Imodel::GetInstance();
    model.RegisterCommands();
    Names built;
    for (const IcmdCommandRow& row : IcmdGetCommandTable())
        if (row.factory && (!row.linkingOnly || model.IsLinkingEnabled())) built.push_back(row.name);
    EXPECT_FALSE(built.empty());
    // Comparing the whole vectors also checks that the manager keeps registration order, which is
    // table order.
    EXPECT_EQ(manager.GetCommandNames(), built);
    // Each prototype is the command of its row, and its copies are too.
    for (const std::string& name : built) {
        const AcmdBase* prototype = manager.FindPrototype(name);
        ASSERT_NE(prototype, nullptr) << name;
        EXPECT_EQ(prototype->Clone()->GetName(), name);
    }
    manager.Reset();
}

TEST(IcmdCommandTable, TheCommandsGoToTheRegistryTheCommandManagerHandsOutAndNowhereWithoutOne)
{
    AcmdManager& manager = AcmdManager::GetInstance();
    manager.Reset();
    Imodel& model = Imodel::GetInstance();
    Names built;
    for (const IcmdCommandRow& row : IcmdGetCommandTable())
        if (row.factory && (!row.linkingOnly || model.IsLinkingEnabled())) built.push_back(row.name);

    NamesRegistry registry;
    // With a registry of its own set, the model's commands go there, and the manager's own list
    // stays empty.
    manager.SetRegistry(&registry);
    model.RegisterCommands();
    EXPECT_EQ(registry.names, built);
    EXPECT_TRUE(manager.GetCommandNames().empty());

    manager.SetRegistry(nullptr);
    // With no registry set, registration reaches no one: the earlier names stay as they were, and
    // nothing is added.
    model.RegisterCommands();
    EXPECT_EQ(registry.names, built);
    EXPECT_TRUE(manager.GetCommandNames().empty());

    // A reset hands out the manager's own registry again.
    manager.Reset();
    EXPECT_EQ(manager.GetRegistry(), &manager);
    model.RegisterCommands();
    EXPECT_EQ(manager.GetCommandNames(), built);
    manager.Reset();
}

TEST(IcmdCommandTable, AShellListsEveryCommandTheModelRegistersAndOnlyTheLinkAndLibraryRowsWaitForTheirWork)
{
    AcmdManager& manager = AcmdManager::GetInstance();
    manager.Reset();
    Tcl_Interp* interp = Tcl_CreateInterp();
    manager.AttachInterp(interp);
    Imodel::GetInstance().RegisterCommands();
    Names listed;
    for (const std::string& name : manager.GetCommandNames()) {
        // `info commands` returns the name only when the interpreter has a command of that name;
        // otherwise the result is empty.
        ASSERT_EQ(Tcl_Eval(interp, ("info commands " + name).c_str()), TCL_OK);
        if (std::string(Tcl_GetStringResult(interp)) == name) listed.push_back(name);
    }
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(listed, manager.GetCommandNames());
    // Every other command of the table is built and registered.
    const Names waiting = {"add_library",  "add_file_to_library", "remove_library", "rename_library",
                           "create_links", "change_link_source",  "export_as_link", "unlink"};
    for (const IcmdCommandRow& row : IcmdGetCommandTable())
        if (!row.factory) { EXPECT_NE(std::find(waiting.begin(), waiting.end(), row.name), waiting.end()) << row.name; }
    Tcl_DeleteInterp(interp);
    manager.Reset();
}
