// What the host reaches of the constraints editor without a command line:
// opening a constraint file for the unit whose place-and-route database
// lists it, the choice among several such units, and the queries on open
// editors and supported files.
#include "IcmdTestSupport.h"
#include "PinConstraintsEditor.h"
#include "RecordingHost.h"

#include "icmd/design/IcmdOpenConstraintsEditor.h"
#include "icmd/design/IcmdSetRoot.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/project/IcmdCloseProject.h"
#include "imodel/design/ImodelFindModule.h"
#include "iprocess/IprocessFileObject.h"
#include "itool/ItoolPallador.h"

#include <foundation/AcmdParam.h>
#include <ktwkspace/Workspace.h>

#include <string>
#include <vector>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

// A host that lets the user choose one of the offered units, or refuse.
class ChoosingHost : public RecordingHost {
public:
    // Index passed to SetSelectedIndex among the offered texts; any negative value refuses.
    int choice = -1;  // -1: the user refuses
    std::string title;
    std::vector<std::string> offered;

    // Records the title and the offered texts before deciding, so a test can check them even on
    // refusal; a parameter that is not an enumeration offers nothing and is always refused.
    bool ChooseParamValue(AcmdParam* parameter, const std::string& shownTitle) override
    {
        title = shownTitle;
        auto* choices = dynamic_cast<AcmdEnumParamBase*>(parameter);
        offered.clear();
        if (choices) choices->GetChoiceTexts(offered);
        if (choice < 0 || !choices) return false;
        choices->SetSelectedIndex(choice);
        return true;
    }
};

class ConstraintsEditorTest : public IcmdTest {
protected:
    // The catalogue and the editor are enabled before the project is made. The three HDL files are
    // added to the model, then the pin file is registered with the file manager, and the entry it
    // returns is the one every test opens.
    void SetUp() override
    {
        IcmdTest::SetUp();
        LoadOnePartCatalogue();
        EnablePinConstraintsEditor();
        ASSERT_TRUE(NewAluProject());
        for (const auto& [name, text] : {std::pair{"top.vhd", kTop}, {"mid.vhd", kMid}, {"leaf.vhd", kLeaf}}) {
            const std::string path = m_folder.Write(std::string("alu/hdl/") + name, text);
            IcmdDoAddFileToModel(IfileObject(ImodelFileName(path), zorpaFT_HDL, ImodelFMFull, true, true), true, true,
                                 false, nullptr, nullptr, true, nullptr, true, false, nullptr);
        }
        const std::string path = m_folder.Write("alu/constraint/pins.pdc", "set_io a 1\n");
        pins = Imodel::GetInstance().GetFileManager()->AddOrUpdateFile(
            IfileObjectEx(IfileObject(ImodelFileName(path), zorpaFT_PDC, ImodelFMFull, true, true), false), false);
    }
    void TearDown() override
    {
        // Closes the project if a test left it open, so no project outlives its test.
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, true);
        IcmdTest::TearDown();
    }

    // Looks the unit up by name in the work library.
    static ImodelModule* Unit(const std::string& name)
    {
        return ImodelFindModuleInLib(Design().FindLibraryByName("work"), name, zorpaMODULE_UNKNOWN, "");
    }
    // The unit's place-and-route database (of its current view, which
    // becoming the root once gives it) lists the pin constraints.
    void ListedBy(const std::string& name)
    {
        ImodelModule* unit = Unit(name);
        ASSERT_TRUE(IcmdDoSetRoot(false, unit->GetComponentID()));
        const Entry database = IprocessGetCurrentFile(unit, zorpaFT_ADB, true, false);
        ASSERT_TRUE(database);
        // The database's file list is written to hold only the pin file, so each unit passed here
        // lists it.
        ASSERT_TRUE(Imodel::GetInstance().GetPalladorTool()->WriteFileList(database->GetFullFileName(), {*pins},
                                                                           nullptr, false, true));
    }
    // What the editor of the pin constraints shows, read once.
    std::string Shown()
    {
        // Reads and then deletes the editor's output, so a later open that writes nothing reads
        // back as empty.
        const std::string kept = m_folder.Read("alu/constraint/data/pins.pdc.ce");
        std::remove((m_folder / "alu/constraint/data/pins.pdc.ce").c_str());
        return kept;
    }
    // Expected editor output: ShowsUnit("mid", "Port=IN a\nPort=OUT b\n") names the pin file,
    // Outside=0 and Unit=mid, followed by the two ports.
    std::string ShowsUnit(const std::string& unit, const std::string& ports)
    {
        return "CONSTRAINTS_EDITOR 1\nConstraints=" + pins->GetFullFileName().GetString() +
               "\nOutside=0\nUnit=" + unit + "\n" + ports;
    }
    void CloseEditors()
    {
        Ktwkspace::Workspace* workspace = Imodel::GetInstance().GetWorkspace();
        // Closes the front editor until none is left; the registry of constraints editors must
        // then be empty too.
        while (!workspace->GetEditorComponents().empty())
            ASSERT_TRUE(workspace->CloseEditor(workspace->GetEditorComponents().front()));
        EXPECT_TRUE(IcmdOpenConstraintsEditor::GetComponents().empty());
    }

    Entry pins;
};

}  // namespace

TEST_F(ConstraintsEditorTest, AFileOpensForTheUnitWhoseDatabaseListsIt)
{
    // No unit's database lists it: the editor opens without ports.
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), ShowsUnit("", ""));
    EXPECT_TRUE(IcmdOpenConstraintsEditor::IsOpened(pins));
    CloseEditors();
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsOpened(pins));

    ListedBy("mid");
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), ShowsUnit("mid", "Port=IN a\nPort=OUT b\n"));
    // Asked again, it only comes to the front.
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), "");
    // The second open wrote nothing and left one editor registered.
    EXPECT_EQ(IcmdOpenConstraintsEditor::GetComponents().size(), 1u);
    CloseEditors();
    // A null entry opens nothing.
    EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpenFile(Entry()));
}

TEST_F(ConstraintsEditorTest, OfSeveralUnitsTheUserChoosesAndMayRefuse)
{
    ListedBy("mid");
    ListedBy("leaf");
    ChoosingHost host;
    // With choice still -1 the host refuses, so nothing opens and nothing is written.
    EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(host.title, "File associated to many modules");
    // Offered in the order of their databases' names, whatever the order
    // they came to list the file in.
    EXPECT_EQ(host.offered, (std::vector<std::string>{"leaf", "mid"}));
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsOpened(pins));
    EXPECT_EQ(Shown(), "");

    // Choice 0 is the first offered text, "leaf", whose ports are x and y.
    host.choice = 0;
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), ShowsUnit("leaf", "Port=IN x\nPort=OUT y\n"));
    CloseEditors();
}

TEST_F(ConstraintsEditorTest, WithoutAHostTheRootIsTakenAndOnlyPinConstraintsAreSupported)
{
    ListedBy("mid");
    ListedBy("top");
    // With no choosing host, of the two listing units the current root is taken; ListedBy made top
    // the root last.
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), ShowsUnit("top", ""));
    CloseEditors();

    EXPECT_TRUE(IcmdOpenConstraintsEditor::IsFileSupported(zorpaFT_PDC));
    EXPECT_TRUE(IcmdOpenConstraintsEditor::IsFileSupported(pins));
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsFileSupported(zorpaFT_SDC));
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsFileSupported(Entry()));
    // CanLoadPorts holds for an existing unit and is false for null.
    EXPECT_TRUE(IcmdOpenConstraintsEditor::CanLoadPorts(Unit("mid")));
    EXPECT_FALSE(IcmdOpenConstraintsEditor::CanLoadPorts(nullptr));
    // Turning the editor's definition off withdraws support even for pin files, and DoOpen then
    // refuses.
    DefSetFL("IDE_CONSTRAINTS_EDITOR_ENABLED", "0", __FILE__, __LINE__);
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsFileSupported(pins));
    EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpen(pins, nullptr));
}

TEST_F(ConstraintsEditorTest, TheProjectClosingForgetsItsEditorsWhichGoWithItsWorkspace)
{
    ListedBy("mid");
    EXPECT_TRUE(IcmdOpenConstraintsEditor::DoOpenFile(pins));
    EXPECT_EQ(Shown(), ShowsUnit("mid", "Port=IN a\nPort=OUT b\n"));
    ASSERT_EQ(IcmdOpenConstraintsEditor::GetComponents().size(), 1u);
    EXPECT_TRUE(IcmdOpenConstraintsEditor::IsOpened(pins));
    // Closing the project empties the editor registry, and IsOpened no longer finds the file.
    ASSERT_TRUE(IcmdDoCloseProject(false, true));
    EXPECT_TRUE(IcmdOpenConstraintsEditor::GetComponents().empty());
    EXPECT_FALSE(IcmdOpenConstraintsEditor::IsOpened(pins));
    // Without a project nothing opens, and the registry stays empty.
    EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpen(pins, nullptr));
    EXPECT_TRUE(IcmdOpenConstraintsEditor::GetComponents().empty());
}

TEST_F(ConstraintsEditorTest, TheRefusalOfAFileIsABoxWhereTheHostHasWindowsElseOneErrorLine)
{
    // A timing constraint file, of a type the editor does not support, to provoke the refusal.
    const Entry timing = Imodel::GetInstance().GetFileManager()->AddOrUpdateFile(
        IfileObjectEx(IfileObject(ImodelFileName(m_folder.Write("alu/constraint/timing.sdc", "")), zorpaFT_SDC,
                                  ImodelFMFull, true, true),
                      false),
        false);
    // Sets the editor name that the refusal message quotes.
    DefSetFL("IDE_CONSTRAINTS_EDITOR_NAME", "Constraints Editor", __FILE__, __LINE__);
    // Each refusal is told once, as a line or as a box.
    const auto told = [this] {
        std::vector<std::string> records;
        for (const MessageRecorder::Record& record : messages.Records())
            if (std::string(record.message.id) == "CONSTRAINT_EDITOR_NO_SUPPORT")
                records.push_back((record.question ? "box: " : "line: ") + record.message.text);
        messages.Clear();
        return records;
    };
    messages.Clear();
    EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpen(timing, nullptr));
    // Before any host is made, the refusal is a single error line.
    EXPECT_EQ(told(), std::vector<std::string>{"line: Constraints Editor cannot be opened for 'sdc' files."});
    {
        RecordingHost shell;
        // A RecordingHost without a parent window still gets a line.
        EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpen(timing, nullptr));
        EXPECT_EQ(told(), std::vector<std::string>{"line: Constraints Editor cannot be opened for 'sdc' files."});
        // The local int only supplies a non-null parent window; its address is all that is set.
        int window = 0;
        shell.parentWindow = &window;
        // Disabling the editor makes the pin file refused too, and the message names its 'pdc'
        // type.
        DefSetFL("IDE_CONSTRAINTS_EDITOR_ENABLED", "0", __FILE__, __LINE__);
        EXPECT_FALSE(IcmdOpenConstraintsEditor::DoOpen(pins, nullptr));
        EXPECT_EQ(told(), std::vector<std::string>{"box: Constraints Editor cannot be opened for 'pdc' files."});
    }
    // No refusal left an editor registered.
    EXPECT_TRUE(IcmdOpenConstraintsEditor::GetComponents().empty());
}
