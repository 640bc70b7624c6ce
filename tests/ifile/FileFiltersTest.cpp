// The file filters of the file manager's queries, and files in flow order.
#include "FlowProject.h"

#include "ifile/IfileFlowOrder.h"
#include "ifile/IfileManagerFilterParent.h"

#include <algorithm>

namespace {

// Builds a shared entry with an internal name and a type (HDL by default); it is not added to the
// file manager.
boost::shared_ptr<IfileObjectEx> MemberEntry(const std::string& name, zorpaFileManagerTypes type = zorpaFT_HDL)
{
    return boost::make_shared<IfileObjectEx>(IfileObject(name, type, ImodelFMInternal, true, false), false);
}

}  // namespace

TEST(FileFilters, AFolderHoldsTheFilesBelowItAndNotThoseOfASiblingOfTheSamePrefix)
{
    const IfileManagerFilterIsInFolder filter(ImodelFileName("/prj/a/b"));
    EXPECT_TRUE(filter(MemberEntry("/prj/a/b/x.v")));
    // Letter case is not compared: the upper-case spelling of the folder still holds the file.
    EXPECT_TRUE(filter(MemberEntry("/PRJ/A/B/c/y.v")));
    // "/prj/a/bc" starts with the folder's text but is a sibling, so it is not below "/prj/a/b".
    EXPECT_FALSE(filter(MemberEntry("/prj/a/bc/x.v")));
    EXPECT_FALSE(filter(MemberEntry("/prj/a/x.v")));
    // A trailing slash on the folder gives the same result.
    EXPECT_TRUE(IfileManagerFilterIsInFolder(ImodelFileName("/prj/a/b/"))(MemberEntry("/prj/a/b/x.v")));
    // A null entry is never in the folder.
    EXPECT_FALSE(filter(nullptr));
}

using FlowOrder = FlowProject;

TEST_F(FlowOrder, RelatedFilesAndTheFlowOrderOfFiles)
{
    ImodelModule* top = Unit("top");
    const auto other = Add("pallador/impl2/top.adb", zorpaFT_ADB);
    const auto current = AddDefault(zorpaFT_ADB, top);
    const auto netlist = AddDefault(zorpaFT_SYN_EDN, top, "(design top (cellRef top))");
    const IfileManagerFilterIsRelatedToModule related(top);
    EXPECT_TRUE(related(netlist));
    // The scope of views: IfileManagerTest and FileManagerIndexTest.
    std::vector<boost::shared_ptr<IfileObjectEx>> found;
    Files().GetFiles(found, 0, &related);
    // Of the three added files, only the netlist passes the filter for `top`.
    EXPECT_EQ(found, std::vector<boost::shared_ptr<IfileObjectEx>>{netlist});

    std::deque<IfileObjectEx> files{*current, *MemberEntry("/x.txt", zorpaFT_TXT), *netlist, *other};
    IfileSortFileListRegardingFlowOrder(Flow().GetFileObjects(), files);
    std::vector<int> types;
    for (const IfileObjectEx& file : files) types.push_back(file.GetFileSpecificType());
    // Input ADB, TXT, EDN, ADB sorts to TXT, EDN, ADB, ADB: the TXT file goes first and the rest
    // follow the flow.
    EXPECT_EQ(types, (std::vector<int>{zorpaFT_TXT, zorpaFT_SYN_EDN, zorpaFT_ADB, zorpaFT_ADB}));
    // Of two nodes of a type, the first gives the place.
    std::vector<IprocessFileObject*> nodes = Flow().GetFileObjects();
    nodes.push_back(nodes.front());
    const IfileSortFilesFlowOrder order(nodes);
    // The copy of the first node appended at the end leaves HDL at position 0.
    EXPECT_EQ(order.GetFlowPosition(zorpaFT_HDL), 0);
    // A type with no node in the flow gets -1.
    EXPECT_EQ(order.GetFlowPosition(zorpaFT_TXT), -1);
}
