// The project update after changes on disk, and the whole-project link
// operations: files parsed again or gone, the chosen definitions kept, the
// linked files moved to another folder or copied into the project, and the
// files a tool does not use taken out of the design model.
#include "IcmdTestSupport.h"
#include "RecordingHost.h"
#include "RecordingView.h"

#include "icmd/files/IcmdUpdateProjectContent.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdNewProject.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "imodel/views/ImodelContextImpl.h"
#include "imodel/views/ImodelRevContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/QuorlaneStateMachine.h"

#include <zorpa/ZorpaModule.h>

#include <filesystem>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;
using Entries = std::vector<Entry>;

// One set of save and restore parameters is shared by every IcmdUpdateProjectContent call here, so
// the cases differ only in the files they pass.
const zorpaSaveRestoreParams kParams{false, true, false};

// Fixture for the project update and whole-project link tests; the base class gets the names of
// the Tcl commands these tests run through Eval.
class ProjectUpdate : public IcmdProjectTest {
protected:
    ProjectUpdate() : IcmdProjectTest({"import_files", "set_root", "dump_all_modules", "use_source_file"}) {}
    static IfileManager& Files() { return *Imodel::GetInstance().GetFileManager(); }
    // Looks up the file manager's entry for a full path as an HDL file; the pointer is empty when
    // the path is not known, which the tests check with EXPECT_FALSE after a file is removed or
    // moved.
    Entry File(const std::string& path) const
    {
        return Files().GetFile(IfileObject(ImodelFileName(path), zorpaFT_HDL, ImodelFMFull, true, true));
    }
    // A unit with one port that instantiates `sub` (none when empty).
    static std::string Unit(const std::string& name, const std::string& sub)
    {
        // For example, Unit("top", "mid") gives entity top with port p and an architecture that
        // instantiates work.mid as u with port map (p); Unit("leaf", "") gives an empty
        // architecture body.
        return "entity " + name + " is port (p : in bit); end;\narchitecture rtl of " + name + " is\nbegin\n" +
               (sub.empty() ? std::string() : "  u : entity work." + sub + " port map (p);\n") + "end;\n";
    }
    // Takes a path relative to the project folder alu; imported sources sit under alu/hdl, so
    // callers pass names such as "hdl/leaf.vhd".
    Entry ProjectFile(const std::string& name) const { return File(m_folder / ("alu/" + name)); }
    std::string Tree()
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT only compiles in functions returning
        // void; on failure the text is still returned and the caller's comparison shows it.
        EXPECT_EQ(Eval("dump_all_modules -tree true"), TCL_OK) << result;
        return result;
    }
    // Builds the three-level hierarchy top, mid, leaf; a failed ASSERT here only leaves this
    // helper, so the calling test goes on running.
    void ImportHierarchy()
    {
        m_folder.Write("src/top.vhd", Unit("top", "mid"));
        m_folder.Write("src/mid.vhd", Unit("mid", "leaf"));
        m_folder.Write("src/leaf.vhd", Unit("leaf", ""));
        // The import paths are relative to the project folder, hence ../src.
        ASSERT_EQ(Eval("import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/leaf.vhd}"), TCL_OK) << result;
        ASSERT_EQ(Eval("set_root top"), TCL_OK) << result;
    }
    // A file outside the project, linked into it.
    Entry Link(const std::string& name, const std::string& text)
    {
        // Writes the file outside alu and adds it with a final false, where the netlist test
        // passes true for files inside the project; these entries are not local until they are
        // unlinked.
        const std::string path = m_folder.Write(name, text);
        return Files().AddOrUpdateFile(
            IfileObjectEx(IfileObject(ImodelFileName(path), zorpaFT_HDL, ImodelFMFull, true, true), false), false);
    }

    // Records the events it sees by name; each test clears it right before the step it measures,
    // so Count and Names see only that step.
    RecordingView view;
};

}  // namespace

TEST_F(ProjectUpdate, ASourceTouchedIsParsedAgainAndTheTreeStaysAsItWas)
{
    ImportHierarchy();
    const std::string before = Tree();
    // Each level of the tree is indented three spaces more than its parent.
    ASSERT_NE(before.find("top (top.vhd)\n      mid (mid.vhd)\n         leaf (leaf.vhd)"), std::string::npos) << before;
    // The imported copy under alu/hdl is rewritten, not the file in src.
    m_folder.Write("alu/hdl/leaf.vhd", Unit("leaf", "") + "-- touched\n");
    view.Clear();
    // The first list holds files gone from disk and the second holds files changed on disk; here
    // only leaf is parsed again.
    IcmdUpdateProjectContent({}, {ProjectFile("hdl/leaf.vhd")}, kParams);
    EXPECT_EQ(view.Count("IeventFilePreParse"), 1);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Design().GetRootModule()->GetName(), "top");
    // Nothing to update: nothing happens.
    view.Clear();
    // With both lists empty, not a single event may be raised.
    IcmdUpdateProjectContent({}, {}, kParams);
    EXPECT_TRUE(view.Names().empty());
}

TEST_F(ProjectUpdate, ManyFilesAreParsedUnderOneRootChoiceAndTheUnitsTwoFilesDefineAreToldOnce)
{
    ImportHierarchy();
    // leaf2.vhd defines leaf a second time.
    m_folder.Write("src/leaf2.vhd", Unit("leaf", ""));
    ASSERT_EQ(Eval("import_files -hdl_source {../src/leaf2.vhd}"), TCL_OK) << result;
    const std::string before = Tree();
    // Each file is rewritten with the unit it had before: leaf2 still defines leaf, top still uses
    // mid and mid still uses leaf.
    for (const char* name : {"top", "mid", "leaf", "leaf2"})
        m_folder.Write(std::string("alu/hdl/") + name + ".vhd",
                       Unit(name == std::string("leaf2") ? "leaf" : name, name == std::string("top")   ? "mid"
                                                                          : name == std::string("mid") ? "leaf"
                                                                                                       : "") +
                           "-- touched\n");
    view.Clear();
    IcmdUpdateProjectContent({},
                             {ProjectFile("hdl/top.vhd"), ProjectFile("hdl/mid.vhd"), ProjectFile("hdl/leaf.vhd"),
                              ProjectFile("hdl/leaf2.vhd")},
                             kParams);
    // One pre-parse event for each of the four files.
    EXPECT_EQ(view.Count("IeventFilePreParse"), 4);
    // The root is chosen once, after the last file, not once per file.
    EXPECT_EQ(view.Count("IeventCurrentRootChanged"), 1);
    // Although leaf is defined by two files, the change in error units is told once for the whole
    // update.
    EXPECT_EQ(view.Count("IeventNewErrorModulesAddedOrRemoved"), 1);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Design().GetRootModule()->GetName(), "top");
}

TEST_F(ProjectUpdate, ASourceGoneLeavesTheProjectAndWhatItUsedComesToTheTop)
{
    ImportHierarchy();
    const Entry mid = ProjectFile("hdl/mid.vhd");
    ASSERT_TRUE(mid);
    // Passing mid in the first list takes it out of the project.
    IcmdUpdateProjectContent({mid}, {}, kParams);
    EXPECT_FALSE(ProjectFile("hdl/mid.vhd"));
    const std::string tree = Tree();
    EXPECT_EQ(tree.find("(mid.vhd)"), std::string::npos) << tree;
    // leaf stands at the top of the library now, mid is missing below top.
    EXPECT_NE(tree.find("\n   leaf (leaf.vhd)"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("      leaf"), std::string::npos) << tree;
    // A file that is not in the project is told and skipped.
    IcmdUpdateProjectContent({mid}, {}, kParams);
}

TEST_F(ProjectUpdate, TheDefinitionInUseOfAUnitThatTwoFilesDefineSurvivesTheUpdate)
{
    ImportHierarchy();
    m_folder.Write("src/mid2.vhd", Unit("mid", ""));
    m_folder.Write("src/other.vhd", "entity other is end;\narchitecture rtl of other is begin end;\n");
    ASSERT_EQ(Eval("import_files -hdl_source {../src/mid2.vhd ../src/other.vhd}"), TCL_OK) << result;
    // Picks mid2 as the definition of mid; the other file defining mid is then marked as a
    // duplicate, as the next two lines require.
    ASSERT_EQ(Eval("use_source_file -file hdl/mid2.vhd -module mid"), TCL_OK) << result;
    ASSERT_EQ(ProjectFile("hdl/mid2.vhd")->GetErrorFileType(), ImodelNoError);
    ASSERT_EQ(ProjectFile("hdl/mid.vhd")->GetErrorFileType(), ImodelModuleAlreadyDefined);
    // other is removed while mid and leaf are parsed again; the choice of mid2 must not flip back
    // to mid.
    IcmdUpdateProjectContent({ProjectFile("hdl/other.vhd")}, {ProjectFile("hdl/mid.vhd"), ProjectFile("hdl/leaf.vhd")},
                             kParams);
    EXPECT_EQ(ProjectFile("hdl/mid2.vhd")->GetErrorFileType(), ImodelNoError);
    EXPECT_EQ(ProjectFile("hdl/mid.vhd")->GetErrorFileType(), ImodelModuleAlreadyDefined);
    EXPECT_NE(Tree().find("mid (mid2.vhd)"), std::string::npos);
}

TEST_F(ProjectUpdate, AChangedConstraintFileOrNetlistUndoesTheResultsBuiltOnItAndTheHostHearsOfTheNetlist)
{
    ImportHierarchy();
    RecordingHost host;
    bool& generateHdl = Imodel::GetInstance().GetGlobalFlowOptions()->GenerateHDLAfterSynthesis;
    // Holds the global flag at true for this test through the guard object.
    const ImodelSetAndRestoreModelFlagObject generating(generateHdl, true);
    ImodelModule* top = Design().GetRootModule();
    ASSERT_TRUE(top && top->GetContext());
    // The revision context holds the tool states that the update must reset.
    ImodelRevContextImpl* view = top->GetContext()->GetCurRevContext();
    IprocessManager& flow = *Imodel::GetInstance().GetProcessManager();
    IprocessToolObject* synthesis = flow.GetToolObject(ideSYNTHESIS, top);
    IprocessToolObject* layout = flow.GetToolObject(idePALLADOR, top);
    ASSERT_TRUE(view && synthesis && layout);
    // Adds files inside the project folder, with true as the final argument, unlike Link.
    const auto member = [&](const std::string& name, zorpaFileManagerTypes type, const std::string& text) {
        const std::string path = m_folder.Write("alu/" + name, text);
        return Files().AddOrUpdateFile(
            IfileObjectEx(IfileObject(ImodelFileName(path), type, ImodelFMFull, true, true), false), true);
    };

    // The timing constraints synthesis read.
    const Entry timing = member("constraint/top.sdc", zorpaFT_SDC, "create_clock -period 10 p\n");
    ASSERT_TRUE(timing);
    top->SetSynthesisConstraintFileList({*timing});
    // Forcing synthesis to success gives the update a result to undo.
    flow.ForceToolStateMessage(StateSuccess, ideSYNTHESIS, top, nullptr);
    ASSERT_EQ(view->GetToolState(synthesis), StateSuccess);
    m_folder.Write("alu/constraint/top.sdc", "create_clock -period 8 p\n");
    IcmdUpdateProjectContent({}, {timing}, kParams);
    // Changing a constraint file that synthesis read drops synthesis back to no result.
    EXPECT_EQ(view->GetToolState(synthesis), StateNoResult);

    // The netlist the layout was made from, synthesised again.
    const std::optional<IfileObject> named =
        flow.GetFileObject(zorpaFT_SYN_EDN, top)->CreateDefaultIfileObject(top, view);
    ASSERT_TRUE(named);
    ImodelFileName relative;
    ASSERT_TRUE(named->GetRelativeFileName(relative));
    const std::string netlistText = "(edif top (design top (cellRef top (libraryRef work))))\n";
    const Entry netlist = member(relative.GetString(), zorpaFT_SYN_EDN, netlistText);
    ASSERT_TRUE(netlist);
    // Earlier notices are cleared so that only the one caused by the update is compared.
    host.netlistNotices.clear();
    flow.ForceToolStateMessage(StateSuccess, ideSYNTHESIS, top, netlist);
    flow.ForceToolStateMessage(StateSuccess, idePALLADOR, top, nullptr);
    ASSERT_EQ(view->GetToolState(layout), StateSuccess);
    // The state after layout is kept so that the update can be shown to lower it.
    const imodelSolvatoState laidOut = view->GetSolvatoState();
    m_folder.Write("alu/" + relative.GetString(), netlistText + ";; again\n");
    IcmdUpdateProjectContent({}, {netlist}, kParams);
    EXPECT_EQ(view->GetToolState(layout), StateNoResult);
    EXPECT_LT(view->GetSolvatoState(), laidOut);
    // The host hears of the changed netlist exactly once, by its title and extension.
    EXPECT_EQ(host.netlistNotices, std::vector<std::string>{netlist->GetFileTitleAndExt()});
}

TEST_F(ProjectUpdate, RetargetingMovesTheLinksBelowAFolderOnlyAndGoesOnAfterAFailure)
{
    const char* const text = "entity a is end;\narchitecture rtl of a is begin end;\n";
    const Entry a = Link("ext/a.vhd", text);
    const Entry b = Link("extra/b.vhd", "entity b is end;\narchitecture rtl of b is begin end;\n");
    const Entry c = Link("ext/sub/C.vhd", "entity c is end;\narchitecture rtl of c is begin end;\n");
    // No counterpart of lost is written under New, so its move fails; that is the one
    // FILE_NOT_FOUND checked below.
    const Entry lost = Link("ext/lost.vhd", "entity lost is end;\narchitecture rtl of lost is begin end;\n");
    // a's new source has the old one's stamp, C's another: C is parsed anew.
    m_folder.Write("New/a.vhd", text);
    // Copying the time stamp makes a's new source look unchanged, while C differs in text and
    // time, so only C is read again.
    std::filesystem::last_write_time(m_folder / "New/a.vhd", std::filesystem::last_write_time(m_folder / "ext/a.vhd"));
    m_folder.Write("New/sub/C.vhd", "entity c is end;\narchitecture rtl of c is begin end;\n-- other\n");
    view.Clear();
    // The old folder in another case and with the other separator; the new
    // folder keeps its case, and so does the rest of each name.
    std::string from = m_folder / "EXT/";
    std::replace(from.begin(), from.end(), '/', '\\');
    // The result is false because lost failed, yet a and C are still moved.
    EXPECT_FALSE(IcmdDoRetargetAll(from, m_folder / "New", false));
    EXPECT_EQ(a->GetFullFileName().GetString(), m_folder / "New/a.vhd");
    EXPECT_EQ(c->GetFullFileName().GetString(), m_folder / "New/sub/C.vhd");
    // b stays: ext is a prefix of extra, but only names below the folder ext itself are moved.
    EXPECT_EQ(b->GetFullFileName().GetString(), m_folder / "extra/b.vhd");
    EXPECT_EQ(lost->GetFullFileName().GetString(), m_folder / "ext/lost.vhd");
    EXPECT_EQ(TextsOf("FILE_NOT_FOUND").size(), 1u);
    // The same entries, filed under their new names.
    EXPECT_EQ(File(m_folder / "New/a.vhd"), a);
    EXPECT_FALSE(File(m_folder / "ext/a.vhd"));
    EXPECT_EQ(File(m_folder / "New/sub/C.vhd"), c);
    EXPECT_FALSE(File(m_folder / "ext/sub/C.vhd"));
    // C, read again, is the same entry too: both are announced as moved.
    EXPECT_EQ(view.Count("IeventFileRetargeted"), 2);
    // Nothing left below the folder but the lost one: no other failure.
    std::filesystem::remove(m_folder / "ext/lost.vhd");
    Files().RemoveFile(*lost);
    // Now each link below ext has been moved or removed, so the call succeeds.
    EXPECT_TRUE(IcmdDoRetargetAll(m_folder / "ext", m_folder / "New", false));
    // A folder that holds no links is not a failure.
    EXPECT_TRUE(IcmdDoRetargetAll(m_folder / "nothing", m_folder / "New", false));
}

TEST_F(ProjectUpdate, UnlinkingCopiesEveryLinkIntoTheProjectBesideWhatIsThere)
{
    // With no links at all, unlinking succeeds and does nothing.
    EXPECT_TRUE(IcmdDoUnlinkAll(false));
    const Entry x = Link("ext/x.vhd", "entity x is end;\narchitecture rtl of x is begin end;\n");
    const Entry y = Link("ext/y.vhd", "entity y is end;\narchitecture rtl of y is begin end;\n");
    // A file of that name lies where x would go, unknown to the project.
    m_folder.Write("alu/hdl/x.vhd", "-- somebody's\n");
    // The unknown file already at alu/hdl/x.vhd makes x's copy take the name x_1.vhd; y has no
    // clash and keeps its name.
    EXPECT_TRUE(IcmdDoUnlinkAll(false));
    EXPECT_TRUE(x->IsLocalFile());
    EXPECT_TRUE(y->IsLocalFile());
    EXPECT_EQ(x->GetFullFileName().GetString(), m_folder / "alu/hdl/x_1.vhd");
    EXPECT_EQ(y->GetFullFileName().GetString(), m_folder / "alu/hdl/y.vhd");
    EXPECT_EQ(m_folder.Read("alu/hdl/x.vhd"), "-- somebody's\n");
    EXPECT_EQ(m_folder.Read("alu/hdl/x_1.vhd"), m_folder.Read("ext/x.vhd"));
    // Unlinking copies the source and leaves the file outside the project in place.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "ext/x.vhd"));
}

TEST_F(ProjectUpdate, TheFilesATaskDoesNotUseLeaveTheDesignModelEvenInACycle)
{
    // a and b instantiate each other, a cycle that the removal must still get through.
    m_folder.Write("src/a.vhd", Unit("a", "b"));
    m_folder.Write("src/b.vhd", Unit("b", "a"));
    m_folder.Write("src/top.vhd", Unit("top", ""));
    ASSERT_EQ(Eval("import_files -hdl_source {../src/a.vhd ../src/b.vhd ../src/top.vhd}"), TCL_OK) << result;
    ASSERT_EQ(Eval("set_root top"), TCL_OK) << result;
    // None of the three files is used by every tool, so each one is a candidate for removal.
    ProjectFile("hdl/a.vhd")->SetUsedByAllTools(false);
    ProjectFile("hdl/b.vhd")->SetUsedByAllTools(false);
    ProjectFile("hdl/top.vhd")->SetUsedByAllTools(false);
    Tree();  // the units know their sub-blocks
    std::deque<ImodelModule*> from;
    for (const ImodelModule* unit : *Design().FindLibraryByName("work")->GetModules())
        if (unit->GetName() == "a") from.push_back(const_cast<ImodelModule*>(unit));
    ASSERT_EQ(from.size(), 1u);
    // a's single sub-block is b, the other half of the cycle.
    ASSERT_TRUE(from.front()->GetSubBlocks() && from.front()->GetSubBlocks()->size() == 1u);
    // Used by the synthesis tool: top stays, whatever else it is.
    ProjectFile("hdl/top.vhd")->SetUseForTool(IfileObjectEx::type_Filter(ideSYNTHESIS, ""));
    from.push_back(Design().GetRootModule());
    // Starting from a and the root, a and b leave the model for synthesis while top stays.
    IcmdDoRemoveUnusedFile(ideSYNTHESIS, "", &from, {});
    std::set<std::string> units;
    for (const ImodelModule* unit : *Design().FindLibraryByName("work")->GetModules()) units.insert(unit->GetName());
    EXPECT_EQ(units, std::set<std::string>{"top"});
    // Only the units leave the design model; all three files stay in the project.
    for (const char* name : {"hdl/a.vhd", "hdl/b.vhd", "hdl/top.vhd"}) EXPECT_TRUE(ProjectFile(name)) << name;
    // Called with null for both the name and the start list; the test only requires the call to
    // return.
    IcmdDoRemoveUnusedFile(ideSYNTHESIS, nullptr, nullptr, {});
}
