/*
 * Tests a callback object over the fixture's project: the folders it gives components of each
 * kind, and which of the design's HDL units it reports. `project`, `design` and `model` are used
 * by the tests without being declared here. The HDL test first registers files with the file
 * manager, then places units on them in libraries. Only after that does it ask the callback for
 * the list.
 */
#include "CoreServicesTestSupport.h"

#include "imodel/design/ImodelModule.h"
#include "imodel/model/QuorlaneCallBack.h"
#include "imodel/names/ImodelFileTypes.h"

#include <ulv/VlnvCoreId.h>
#include <vy/ModuleInfo.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using QuorlaneCallBack::QuorlaneIIDEObject;

// Each test gets a fresh callback, so no state carries over from one test to the next.
class CallBackTest : public CoreServicesFixture {
protected:
    QuorlaneIIDEObject callback;
};

}  // namespace

TEST_F(CallBackTest, FoldersOfComponentsAreMadeInTheProjectByKind)
{
    const VyIfaces::ComponentID id("fifo", "mylib", "");
    EXPECT_EQ(callback.GetBaseIDEFolder(id, VyIfaces::IComponent::Kiltora), project / "kiltora");
    EXPECT_EQ(callback.GetBaseIDEFolder(id, VyIfaces::IComponent::IP), project / "dremmet");
    // Only this kind is placed under a library, as component/<library>, and the next check shows
    // the call also makes that folder on disk.
    EXPECT_EQ(callback.GetBaseIDEFolder(id, VyIfaces::IComponent::Veyrun), project / "component/mylib");
    EXPECT_TRUE(std::filesystem::is_directory(project / "component/mylib"));
    // This kind has no folder, so the result is an empty path.
    EXPECT_EQ(callback.GetBaseIDEFolder(id, VyIfaces::IComponent::BrennicCell), "");
    // A library is one folder: it never leads out of "component".
    for (const char* library : {"..", "a/b", "..\\x", ""})
        EXPECT_EQ(callback.GetBaseIDEFolder(VyIfaces::ComponentID("fifo", library, ""), VyIfaces::IComponent::Block),
                  "")
            << library;
    // Once the project folder is an empty file name, even a kind that had a folder gets an empty
    // path.
    design.SetProjectFolder(ImodelFileName());
    EXPECT_EQ(callback.GetBaseIDEFolder(id, VyIfaces::IComponent::Kiltora), "");
}

// The block-design library asks for the project's HDL units: each VHDL or
// Verilog unit with a file of its own (no file includes it), library by
// library; with the local flag, not those whose files are linked from
// outside the project. Every record says it is an HDL module in state 1,
// with no component and no core of its own.
TEST_F(CallBackTest, TheHDLUnitsOfTheProjectAreListedWithTheirFiles)
{
    // A folder outside the project, so a file written in it counts as linked from outside.
    TempFolder outside;
    const auto member = [&](const std::string& path, zorpaFileManagerTypes type,
                            const boost::shared_ptr<IfileObjectEx>& parent = nullptr) {
        IfileObjectEx file(IfileObject(ImodelFileName(path), type, ImodelFMFull, false, true), true);
        // Giving the file a parent marks it as included by that parent; c1.v, included by c1.cxf,
        // must therefore stay off the list.
        if (parent) file.AddParentFile(*parent);
        // The returned pointer is the manager's stored entry, which the units below refer to.
        return model.GetFileManager()->AddOrUpdateFile(file, true);
    };
    const auto top = member(project.Write("hdl/top.vhd", "entity top is end;\n"), zorpaFT_HDL);
    const auto alu = member(project.Write("hdl/alu.v", "module alu; endmodule\n"), zorpaFT_HDL);
    const auto linked = member(outside.Write("ip/fir.vhd", "entity fir is end;\n"), zorpaFT_HDL);
    const auto core = member(project.Write("component/work/c1/c1.cxf", "<Component/>\n"), zorpaFT_OMBRIX_CXF);
    const auto ofCore = member(project.Write("component/work/c1/c1.v", "module c1; endmodule\n"), zorpaFT_HDL, core);
    const auto sheet = member(project.Write("schematic/sheet.sch", "sheet\n"), zorpaFT_SCH);
    const auto unit = [&](const std::string& library, const std::string& name,
                          const boost::shared_ptr<IfileObjectEx>& file, zorpaModuleTypes kind) {
        ImodelDesignManager::LibraryPtr home = design.FindLibraryByName(library);
        // A library is added the first time a unit names it, so "dsp" is created when fir is
        // placed.
        if (!home) home = design.AddLibrary(library, true);
        home->GetModules()->Insert(std::make_unique<ImodelModule>(name, file, kind, false, library, "", false));
    };
    unit("work", "top", top, zorpaMODULE_VHDL);
    unit("work", "alu", alu, zorpaMODULE_VERILOG);
    unit("work", "c1", ofCore, zorpaMODULE_VERILOG);
    // The schematic and the fileless placeholder below are not HDL units with files, so neither
    // may be listed.
    unit("work", "sheet", sheet, zorpaMODULE_SCHEMATIC);
    unit("work", "placeholder", nullptr, zorpaMODULE_UNKNOWN);
    unit("dsp", "fir", linked, zorpaMODULE_VHDL);

    const auto listed = [&](bool localOnly) {
        // Seeded with a stale record, so the loop would fail on its kind and state if the call did
        // not clear the vector first.
        std::vector<boost::shared_ptr<Vymodel::ModuleInfo>> records{
            boost::make_shared<Vymodel::ModuleInfo>(0, "stale", Vymodel::ModuleStatus(0), VyIfaces::ComponentID(),
                                                    VlnvCoreId("v", "l", "stale", "1"), "stale", "stale")};
        callback.GetUserHDLModulesInProject(records, localOnly);
        std::vector<std::string> lines;
        for (const auto& record : records) {
            EXPECT_EQ(record->GetKind(), 2);
            EXPECT_EQ(record->GetType(), "HdlModule");
            EXPECT_EQ(record->GetStatus().GetState(), 1);
            EXPECT_TRUE(record->GetComponentID().IsDefault());
            EXPECT_EQ(record->GetCoreId(), VlnvCoreId());
            // Reducing each record to "name path" lets the results be sorted and compared whole,
            // whatever order the callback returns.
            lines.push_back(record->GetModuleName() + " " + record->GetFileName());
        }
        return lines;
    };
    const std::string topLine = "top " + top->GetFullFileName().GetString();
    const std::string aluLine = "alu " + alu->GetFullFileName().GetString();
    const std::string firLine = "fir " + linked->GetFullFileName().GetString();
    std::vector<std::string> all = listed(false);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{aluLine, firLine, topLine}));
    std::vector<std::string> local = listed(true);
    std::sort(local.begin(), local.end());
    // The local flag drops fir, whose file lies in the outside folder, and leaves alu and top.
    EXPECT_EQ(local, (std::vector<std::string>{aluLine, topLine}));
}
