// Cores imported into the workspace from their descriptions, one or a
// folder of them; the audit of vanished definitions; cores made from the
// catalogue; and the workspace file's values kept whatever they hold.
#include <ktwkspace/Catalog.h>
#include <ktwkspace/Workspace.h>

#include "ProjectBoundary.h"
#include "SpiritCoreWriter.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <ulv/VlnvCoreId.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using Ktwkspace::Workspace;
using Ktwkspace::WorkspaceComponentRecord;
using VyIfaces::ComponentID;
using VyIfaces::IComponent;

namespace {

std::unique_ptr<Workspace> CreateImporting(const std::string& folder, Ktwkspace::CatalogIf* catalog = nullptr)
{
    return std::make_unique<Workspace>("kiltora", folder, "ZX3", "zx3_10", "tq100", "VHDL", false, 0, true, true,
                                       nullptr, catalog);
}

// Builds a second Workspace from the first one's file name alone, so whatever a test then finds
// was read back from disk rather than held in memory; the original object is not touched.
std::unique_ptr<Workspace> ReopenImported(const Workspace& workspace)
{
    return std::make_unique<Workspace>(workspace.GetFileName(), false, true, false, "", nullptr, nullptr);
}

// The reference form of dynamic_cast throws std::bad_cast instead of yielding null, so a component
// that is not a workspace component fails the test at once rather than reading through a null
// record.
const WorkspaceComponentRecord& RecordOf(const IComponent* component)
{
    return dynamic_cast<const Ktwkspace::WorkspaceComponent&>(*component).GetRecord();
}

}  // namespace

TEST(KtwkspaceImport, ACoreDescriptionBecomesAComponentDefinedWhereItLies)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    auto workspace = CreateImporting(folder.Path());
    // The description carries two devices and two instances; the record later takes family, die
    // and package from the first Device call only, ZX3/ZX3-25/FG256, and keeps both instances in
    // the order they were added.
    const std::string path =
        folder.Write("cores/ram.cxf", SpiritCoreWriter("ram")
                                          .CoreType("userip")
                                          .HdlLibrary("memlib")
                                          .Device("ZX3", "ZX3-25", "FG256")
                                          .Device("ZX7")
                                          .Instance("<instanceName>u1</instanceName><componentRef vendor=\"v\" "
                                                    "library=\"l\" name=\"bank\" version=\"2\"/>")
                                          .Instance("<instanceName>u2</instanceName><moduleName>glue</moduleName>"
                                                    "<library>work</library>")
                                          .Text());
    std::string imported;
    // The last argument is false here and the import still succeeds, because the identity
    // ram/memlib is new; on success imported receives the path of the file taken in.
    ASSERT_TRUE(workspace->SafeimportCore(path, nullptr, imported, false));
    EXPECT_EQ(imported, path);
    const IComponent* ram = workspace->FindComponent(ComponentID("ram", "memlib", ""));
    ASSERT_NE(ram, nullptr);
    const WorkspaceComponentRecord& record = RecordOf(ram);
    // CoreType("userip") is what yields UserIP; the later reimport from a description without a
    // CoreType yields Kiltora, so the type is read from each description anew.
    EXPECT_EQ(record.type, IComponent::UserIP);
    EXPECT_EQ(record.state, 0);
    EXPECT_EQ(record.definitionFile, path);
    EXPECT_EQ(record.family + "/" + record.die + "/" + record.package, "ZX3/ZX3-25/FG256");
    ASSERT_EQ(record.instances.size(), 2u);
    // The instance written with a componentRef is expected as kind 3 carrying the referenced
    // core's name, and the one written with a moduleName as kind 1.
    EXPECT_EQ(record.instances[0].kind, 3);
    EXPECT_EQ(record.instances[0].core.name, "bank");
    EXPECT_EQ(record.instances[1].kind, 1);
    EXPECT_EQ(record.instances[1].moduleName, "glue");
    // Kept in the workspace file, instances included.
    const auto reopened = ReopenImported(*workspace);
    const IComponent* again = reopened->FindComponent(ComponentID("ram", "memlib", ""));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(RecordOf(again).instances.size(), 2u);
    // Version "2" comes from the componentRef attribute, so the reopened file must keep the nested
    // core identity and not just the number of instances.
    EXPECT_EQ(RecordOf(again).instances[0].core.version, "2");

    // The same identity from another file: only when always asked for.
    const std::string other = folder.Write("elsewhere/ram.cxf", SpiritCoreWriter("ram").HdlLibrary("memlib").Text());
    // A second file for an identity already defined by another file is refused while the last
    // argument is false, and the refusal leaves imported empty and the old definition file in
    // place.
    EXPECT_FALSE(workspace->SafeimportCore(other, nullptr, imported, false));
    EXPECT_TRUE(imported.empty());
    EXPECT_EQ(RecordOf(ram).definitionFile, path);
    // With the last argument true the same component object is redefined in place (the pointer
    // found afterwards is unchanged), taking the new file and, as that description names no
    // CoreType, the Kiltora type.
    ASSERT_TRUE(workspace->SafeimportCore(other, nullptr, imported, true));
    EXPECT_EQ(workspace->FindComponent(ComponentID("ram", "memlib", "")), ram);
    EXPECT_EQ(RecordOf(ram).definitionFile, other);
    EXPECT_EQ(RecordOf(ram).type, IComponent::Kiltora);

    // What is no core description changes nothing.
    for (const std::string& bad :
         {std::string("<Component/>"), std::string("<Other><name>x</name></Other>"), std::string("not xml")}) {
        // Each bad text is written over the same bad.cxf: an empty Component element, a wrong root
        // element and text that is not XML, all refused even with the override on.
        EXPECT_FALSE(workspace->SafeimportCore(folder.Write("bad.cxf", bad), nullptr, imported, true)) << bad;
    }
    EXPECT_FALSE(workspace->SafeimportCore(folder / "missing.cxf", nullptr, imported, true));
    // Still one component, so neither the redefinition nor any of the failed imports added an
    // entry.
    EXPECT_EQ(workspace->GetComponentCollection().size(), 1u);
}

TEST(KtwkspaceImport, ADescriptionThatNamesAnotherCoreNowDefinesThatCoreAlone)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    auto workspace = CreateImporting(folder.Path());
    // SpiritCoreWriter without HdlLibrary gives the library "work", which every lookup in this
    // test expects.
    const std::string path = folder.Write("cores/ram.cxf", SpiritCoreWriter("ram").Text());
    const std::string other = folder.Write("cores/rom.cxf", SpiritCoreWriter("rom").Text());
    std::string imported;
    ASSERT_TRUE(workspace->SafeimportCore(path, nullptr, imported, true));
    ASSERT_TRUE(workspace->SafeimportCore(other, nullptr, imported, true));
    // The core renamed in its description, imported again: the former
    // identity goes, and the other description's core stays.
    folder.Write("cores/ram.cxf", SpiritCoreWriter("ram2").Text());
    // Reimporting the same path, now naming ram2, replaces ram instead of adding beside it; rom,
    // from a different file, is untouched, so the total stays two.
    ASSERT_TRUE(workspace->SafeimportCore(path, nullptr, imported, true));
    const auto reopened = ReopenImported(*workspace);
    // Each check runs on the live workspace and on a fresh read of its file, so the change in
    // memory and the saved one must agree.
    for (const Workspace* opened : {workspace.get(), reopened.get()}) {
        EXPECT_EQ(opened->FindComponent(ComponentID("ram", "work", "")), nullptr);
        ASSERT_NE(opened->FindComponent(ComponentID("ram2", "work", "")), nullptr);
        EXPECT_EQ(opened->FindComponent(ComponentID("ram2", "work", ""))->GetDefinitionFileName(), path);
        EXPECT_NE(opened->FindComponent(ComponentID("rom", "work", "")), nullptr);
        EXPECT_EQ(opened->GetComponentCollection().size(), 2u);
    }
    // Back to its first name, the same: one component for the file.
    folder.Write("cores/ram.cxf", SpiritCoreWriter("ram").Text());
    // Succeeds without the override since no component named ram exists any more; ram2, the file's
    // previous component, goes just as ram did before.
    ASSERT_TRUE(workspace->SafeimportCore(path, nullptr, imported, false));
    EXPECT_NE(workspace->FindComponent(ComponentID("ram", "work", "")), nullptr);
    EXPECT_EQ(workspace->FindComponent(ComponentID("ram2", "work", "")), nullptr);
    EXPECT_EQ(ReopenImported(*workspace)->GetComponentCollection().size(), 2u);
}
TEST(KtwkspaceImport, AFolderOfCoresIsImportedAndTheFailuresNamedAfterwards)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    auto workspace = CreateImporting(folder.Path());
    folder.Write("old/a/a.cxf", SpiritCoreWriter("a").Text());
    // An upper-case B.CXF two folders down is still imported, so the walk descends into subfolders
    // and matches the extension regardless of letter case.
    folder.Write("old/b/deep/B.CXF", SpiritCoreWriter("b").Text());
    // An unclosed Component element: the one file expected to fail.
    folder.Write("old/c.cxf", "<Component>");
    folder.Write("old/notes.txt", "not a core");
    // The link inside old/a points back at old, making a cycle the walk must not follow forever.
    std::filesystem::create_directory_symlink(folder / "old", folder / "old/a/loop");
    try {
        // Failures do not stop the walk: the exception comes only after the good cores are in, and
        // its message names the failed files.
        workspace->importDirCores(folder / "old", nullptr, false);
        // Reaching here means the call returned normally although c.cxf is malformed.
        ADD_FAILURE() << "no failure named";
    } catch (const Ktwkspace::WSImport_except& error) {
        // Named once: the link back to the folder is not walked again.
        const std::string text = error.what();
        EXPECT_NE(text.find("c.cxf"), std::string::npos) << text;
        // The first and last occurrence coincide only when c.cxf is mentioned exactly once.
        EXPECT_EQ(text.find("c.cxf"), text.rfind("c.cxf")) << text;
        EXPECT_EQ(text.find("a.cxf"), std::string::npos) << text;
    }
    EXPECT_NE(workspace->FindComponent(ComponentID("a", "work", "")), nullptr);
    EXPECT_NE(workspace->FindComponent(ComponentID("b", "work", "")), nullptr);
    // Two components, a and b: c.cxf failed and notes.txt, lacking the extension, was not taken as
    // a core.
    EXPECT_EQ(workspace->GetComponentCollection().size(), 2u);
}

TEST(KtwkspaceImport, TheAuditMarksComponentsWhoseDefinitionIsGone)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    auto workspace = CreateImporting(folder.Path());
    std::string imported;
    // Both are imported first so that deleting one file afterwards leaves exactly one component
    // whose definition is gone.
    for (const char* name : {"kept", "gone"})
        ASSERT_TRUE(workspace->SafeimportCore(folder.Write(std::string(name) + ".cxf", SpiritCoreWriter(name).Text()),
                                              nullptr, imported, false));
    SysDelete(SysUserPath(folder / "gone.cxf"));
    // The first audit returns 1 and the second 0 because gone is already marked: the count is of
    // components newly marked, not of files missing.
    EXPECT_EQ(workspace->auditComponents(nullptr), 1);
    EXPECT_EQ(workspace->auditComponents(nullptr), 0);
    EXPECT_EQ(workspace->FindComponent(ComponentID("kept", "work", ""))->GetState(), 0);
    // The mark is saved: a fresh read of the workspace file shows gone with state 2.
    EXPECT_EQ(ReopenImported(*workspace)->FindComponent(ComponentID("gone", "work", ""))->GetState(), 2);
}

TEST(KtwkspaceImport, AComponentMarkedForAMissingDefinitionTakesItsStateBackWithTheFile)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    auto workspace = CreateImporting(folder.Path());
    std::string imported;
    const std::string generated = folder.Write("ram.cxf", SpiritCoreWriter("ram").Text());
    ASSERT_TRUE(workspace->SafeimportCore(generated, nullptr, imported, false));
    // The created core gets its own description file, whose name is kept so the file can be moved
    // away and back.
    const Workspace::CreateResult saved = workspace->CreateUniqueCore(VlnvCoreId("v", "l", "fifo", "1"), "fifo");
    ASSERT_TRUE(saved.success);
    const std::string savedFile = saved.component->GetDefinitionFileName();
    const auto state = [](const Workspace& from, const char* name) {
        return from.FindComponent(ComponentID(name, "work", ""))->GetState();
    };

    // Gone and back, in each session of its own: each time the state the
    // component had, and the workspace file says the same.
    for (int round = 0; round < 2; ++round) {
        // Moving both descriptions aside makes both definitions missing for the audit in the
        // session opened next.
        std::filesystem::rename(generated, generated + ".away");
        std::filesystem::rename(savedFile, savedFile + ".away");
        auto session = ReopenImported(*workspace);
        EXPECT_EQ(session->auditComponents(nullptr), 2);
        // Each state is read from yet another reopen, proving the audit wrote the 2 into the file
        // and did not only set it in memory.
        EXPECT_EQ(state(*ReopenImported(*session), "ram"), 2);
        EXPECT_EQ(state(*ReopenImported(*session), "fifo"), 2);
        std::filesystem::rename(generated + ".away", generated);
        std::filesystem::rename(savedFile + ".away", savedFile);
        // Reopening before the second audit makes it start from the saved marks of 2, not from
        // objects that still remember the earlier states.
        session = ReopenImported(*session);
        // Zero while both files come back: the return counts components newly marked missing, not
        // ones restored.
        EXPECT_EQ(session->auditComponents(nullptr), 0);
        EXPECT_EQ(state(*session, "ram"), 0);
        // fifo returns to 1 and ram to 0, each its own earlier state, so the audit restores what a
        // component had rather than one fixed value.
        EXPECT_EQ(state(*session, "fifo"), 1);
        // The outer workspace is replaced by a fresh read, so the next round and the hand edit
        // below start from what the session saved.
        workspace = ReopenImported(*session);
        EXPECT_EQ(state(*workspace, "ram"), 0);
        EXPECT_EQ(state(*workspace, "fifo"), 1);
    }

    // A component out of date that the audit did not mark stays so.
    std::string edited;
    ASSERT_TRUE(SysReadFile(workspace->GetFileName(), edited));
    const std::string from = "state=\"1\"";
    // ram is at 0 here, so the first state="1" in the file is fifo's, and that is the one turned
    // into 2.
    edited.replace(edited.find(from), from.size(), "state=\"2\"");
    ASSERT_TRUE(SysWriteFileAtomically(SysUserPath(workspace->GetFileName()), edited));
    workspace = ReopenImported(*workspace);
    // With fifo's file present, the audit neither counts nor clears the 2 set by hand.
    EXPECT_EQ(workspace->auditComponents(nullptr), 0);
    EXPECT_EQ(state(*workspace, "fifo"), 2);
}

TEST(KtwkspaceImport, CoresAreMadeFromTheCatalogueUnderNamesNotTaken)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    Ktwkspace::Catalog catalog;
    ASSERT_TRUE(catalog.load(folder.Write("catalog.xml", "<kiltora_catalog><core vendor=\"brennic.com\" "
                                                         "library=\"kiltora\" name=\"fifo\" version=\"1.0\">"
                                                         "<description>A FIFO</description></core>"
                                                         "</kiltora_catalog>")));
    auto workspace = CreateImporting(folder.Path(), catalog.GetCatalogIf());
    // Library and name are matched without regard to letter case, but the version must match:
    // asking for 2.0 gives an empty description.
    EXPECT_EQ(catalog.getCoreDescription("KILTORA", "Fifo", "1.0"), "A FIFO");
    EXPECT_EQ(catalog.getCoreDescription("kiltora", "fifo", "2.0"), "");
    // With the last argument true, a taken name is made unique by suffixes in turn: newCore, then
    // newCore_1, then newCore_2.
    for (const char* expected : {"newCore", "newCore_1", "newCore_2"}) {
        const Workspace::CreateResult made = workspace->CreateCore("kiltora", "fifo", "1.0", "newCore", true);
        ASSERT_TRUE(made.success);
        EXPECT_EQ(made.component->GetComponentID().name, expected);
    }
    // With the last argument false, a taken name makes creation fail instead of being renamed.
    EXPECT_FALSE(workspace->CreateCore("kiltora", "fifo", "1.0", "newCore", false).success);
    // A core absent from the catalogue fails even with renaming allowed.
    EXPECT_FALSE(workspace->CreateCore("kiltora", "nothing", "1.0", "x", true).success);
}

TEST(KtwkspaceImport, EveryValueTheFileCanHoldReadsBackAsItWas)
{
    // The pieces mix XML special characters, quotes, tab, space, multibyte UTF-8, the CDATA end
    // marker and an already escaped entity, so single and double escaping are both exercised.
    const std::vector<std::string> pieces = {"a", "Z", "&", "<", ">",  "\"",  "'",     "\t",
                                             " ", "é", "€", "/", "::", "]]>", "&amp;", "0"};
    // A fixed seed gives the same sequence on every run, so any failure reproduces.
    std::mt19937 random(20240611);
    const auto text = [&] {
        std::string value;
        // Zero to five pieces, so empty values are produced too.
        const int length = static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) value += pieces[random() % pieces.size()];
        return value;
    };
    for (int round = 0; round < 200; ++round) {
        Ktwkspace::WorkspaceSettings settings{text(), text(), text(), text(), text(), {}};
        const int count = static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i) {
            WorkspaceComponentRecord record;
            // The "c" plus index prefix keeps each name nonempty and distinct within a round,
            // whatever text follows.
            record.id = ComponentID("c" + std::to_string(i) + text(), text(), text());
            record.type = static_cast<IComponent::VyModuleType>(random() % 13);
            record.state = static_cast<int>(random() % 3);
            record.definitionFile = text();
            record.ixfFile = text();
            record.family = text();
            record.designFiles = {text(), text()};
            VyIfaces::ComponentInstance instance;
            instance.kind = static_cast<int>(random() % 4);
            instance.instanceName = text();
            instance.core.version = text();
            record.instances = {instance};
            if (random() % 2) record.parameters = {{"p" + text(), text()}, {"q" + text(), text()}};
            settings.components.push_back(record);
        }
        const std::string written = Ktwkspace::KtwkspaceFormatWorkspace(settings);
        const Ktwkspace::WorkspaceSettings read = Ktwkspace::KtwkspaceParseWorkspace(written, "round.aws");
        // Formatting the parsed result must give the same text byte for byte; the field checks
        // below then show the values themselves, not just the text, came back.
        ASSERT_EQ(Ktwkspace::KtwkspaceFormatWorkspace(read), written);
        ASSERT_EQ(read.name, settings.name);
        ASSERT_EQ(read.components.size(), settings.components.size());
        for (std::size_t i = 0; i < read.components.size(); ++i) {
            ASSERT_EQ(read.components[i].id.library, settings.components[i].id.library);
            ASSERT_EQ(read.components[i].designFiles, settings.components[i].designFiles);
            ASSERT_EQ(read.components[i].instances[0].instanceName, settings.components[i].instances[0].instanceName);
            ASSERT_EQ(read.components[i].parameters, settings.components[i].parameters);
        }
    }
    // What the file cannot give back is refused when written.
    for (const std::string& bad :
         {std::string("a\nb"), std::string("a\rb"), std::string("\x01"), std::string("\xff\xfe")}) {
        Ktwkspace::WorkspaceSettings settings;
        settings.family = bad;
        // A newline, a carriage return, a control character and bytes that are not valid UTF-8 are
        // each refused with std::invalid_argument at formatting time.
        EXPECT_THROW(Ktwkspace::KtwkspaceFormatWorkspace(settings), std::invalid_argument);
    }
}

TEST(KtwkspaceImport, AComponentNameIsWrittenOnlyWhenTheFileReadsBackWithIt)
{
    // Characters at the edges of what XML allows, among them U+FFFE and
    // U+FFFF, which no XML file may hold.
    for (const std::string& odd :
         {std::string("\uD7FF"), std::string("\uE000"), std::string("\uFFFD"), std::string("\uFFFE"),
          std::string("\uFFFF"), std::string("\U00010000"), std::string("\U0010FFFD"), std::string("\u0085")}) {
        Ktwkspace::WorkspaceSettings settings;
        WorkspaceComponentRecord record;
        record.id = ComponentID("bd" + odd, "work", "");
        // Both the component name and its definition path carry the character, so attribute text
        // and path text are both tried.
        record.definitionFile = "bd" + odd + "/bd" + odd + ".cxf";
        settings.components.push_back(record);
        std::string written;
        // The formatter may refuse a character by throwing, and that case is skipped; anything it
        // does write must read back unchanged.
        try {
            written = Ktwkspace::KtwkspaceFormatWorkspace(settings);
        } catch (const std::invalid_argument&) {
            continue;
        }
        const Ktwkspace::WorkspaceSettings read = Ktwkspace::KtwkspaceParseWorkspace(written, "odd.aws");
        ASSERT_EQ(read.components.size(), 1u);
        EXPECT_EQ(read.components[0].id.name, record.id.name);
        EXPECT_EQ(read.components[0].definitionFile, record.definitionFile);
    }
    // Here refusal is required, not optional, and it applies to the workspace's own name as well
    // as to components.
    for (const char* noncharacter : {"\uFFFE", "\uFFFF"}) {
        Ktwkspace::WorkspaceSettings settings;
        settings.name = std::string("kiltora") + noncharacter;
        EXPECT_THROW(Ktwkspace::KtwkspaceFormatWorkspace(settings), std::invalid_argument);
    }
}
