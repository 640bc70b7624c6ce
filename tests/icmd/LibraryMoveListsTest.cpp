// The library commands leave the design and the lists the tools receive as
// the next open gives them. A unit of "work" instantiates leaf through the
// component that a package of another library declares (top, by "use
// lib1.comps.all") or through the library itself (mid, by "use lib1.all");
// the files of the package and of leaf go to lib1 and lib2 and back in
// every order, one command at a time, and lib1 is renamed and removed. After
// each step the tree and every unit's synthesis and simulation lists equal
// those after a close and an open of the saved project.
#include "IcmdTestSupport.h"

#include <algorithm>
#include <array>

namespace {

class LibraryMoveListsTest : public IcmdProjectTest {
protected:
    LibraryMoveListsTest()
        : IcmdProjectTest({"import_files", "set_root", "add_file_to_library", "rename_library", "remove_library",
                           "dump_all_modules", "test_organize_sources", "save_project", "close_project",
                           "open_project"})
    {
    }

    void SetUp() override
    {
        IcmdProjectTest::SetUp();
        m_folder.Write("src/comps.vhd",
                       "package comps is\n  component leaf is port (x : in bit; y : out bit); end component;\nend;\n");
        m_folder.Write("src/leaf.vhd",
                       "entity leaf is port (x : in bit; y : out bit); end;\n"
                       "architecture rtl of leaf is begin y <= x; end;\n");
        m_folder.Write("src/top.vhd",
                       "library lib1;\nuse lib1.comps.all;\nentity top is end;\narchitecture rtl of top is\n"
                       "  signal a, b : bit;\nbegin\n  u : leaf port map (a, b);\nend;\n");
        m_folder.Write("src/mid.vhd",
                       "library lib1;\nuse lib1.all;\nentity mid is end;\narchitecture rtl of mid is\n"
                       "  signal a, b : bit;\nbegin\n  u : entity lib1.leaf port map (a, b);\nend;\n");
        ASSERT_EQ(Eval("import_files -hdl_source {../src/comps.vhd ../src/leaf.vhd ../src/top.vhd ../src/mid.vhd}"),
                  TCL_OK)
            << result;
        ASSERT_EQ(Eval("set_root top"), TCL_OK) << result;
    }

    // The tree, and each unit's lists as the self-test tells them.
    std::string Design()
    {
        EXPECT_EQ(Eval("dump_all_modules -tree true"), TCL_OK) << result;
        std::string text = result;
        for (const char* unit : {"top", "mid"})
            for (const char* tool : {"synthesis", "simulation"}) {
                Eval(std::string("test_organize_sources -tool ") + tool + " -module " + unit + " -file nosuch.vhd");
                text += std::string("\n") + unit + " " + tool + ": " + result;
            }
        return text;
    }

    // Runs the step, then checks its design against a close and an open.
    void StepAndReopen(const std::string& script)
    {
        SCOPED_TRACE(script);
        ASSERT_EQ(Eval(script), TCL_OK) << result;
        const std::string session = Design();
        ASSERT_EQ(Eval("close_project"), TCL_OK) << result;
        ASSERT_EQ(Eval("open_project alu.prj"), TCL_OK) << result;
        EXPECT_EQ(session, Design());
    }
};

}  // namespace

TEST_F(LibraryMoveListsTest, EveryOrderOfMovesGivesTheDesignOfAnOpen)
{
    const std::array<std::string, 2> files = {"hdl/comps.vhd", "hdl/leaf.vhd"};
    for (const char* library : {"lib1", "lib2"}) {
        std::array<int, 2> order = {0, 1};
        do {
            for (int file : order) StepAndReopen("add_file_to_library -library " + std::string(library) + " -file " +
                                                 files[static_cast<std::size_t>(file)]);
            // And back to work, in the other order.
            for (auto at = order.rbegin(); at != order.rend(); ++at)
                StepAndReopen("add_file_to_library -library work -file " + files[static_cast<std::size_t>(*at)]);
        } while (std::next_permutation(order.begin(), order.end()));
    }
    // Both in one command, then the library renamed away and back, and removed.
    StepAndReopen("add_file_to_library -library lib1 -file hdl/comps.vhd -file hdl/leaf.vhd");
    Eval("test_organize_sources -tool simulation -module top -file nosuch.vhd");
    EXPECT_NE(result.find("/hdl/leaf.vhd"), std::string::npos) << "top keeps leaf's file in its lists: " << result;
    StepAndReopen("rename_library -library lib1 -name lib3");
    StepAndReopen("rename_library -library lib3 -name lib1");
    StepAndReopen("remove_library -library lib1");
}
