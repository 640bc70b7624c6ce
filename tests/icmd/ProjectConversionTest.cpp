// Opening projects written by other versions: which are refused, asked
// about, backed up and converted by which converters; archives that cannot
// be written and declined questions leave no project behind. The scenario
// project_convert shows the rest as a user sees it.
#include "Golden.h"
#include "MessageRecorder.h"
#include "ModelManagers.h"
#include "RecordingHost.h"
#include "TempFolder.h"

#include "icmd/IcmdDoCommand.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdNewProject.h"
#include "icmd/project/IcmdOpenProject.h"
#include "iconvert/IconvertAddOldCoresToWS.h"
#include "iconvert/IconvertOmbrix.h"
#include "iconvert/IconvertPackages.h"
#include "iconvert/IconvertPowerFiles.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"

#include <foundation/AcmdManager.h>
#include <foundation/Def.h>
#include <foundation/Sys.h>
#include <ktwkspace/Workspace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Names a converter by trying the four converter types in this order; the first cast that succeeds
// wins. A type the casts do not match, or a null pointer, gives "?".
const char* KindOf(const Iconvert* converter)
{
    if (dynamic_cast<const IconvertOmbrix*>(converter)) return "Ombrix";
    if (dynamic_cast<const IconvertPackages*>(converter)) return "Packages";
    if (dynamic_cast<const IconvertAddOldCoresToWS*>(converter)) return "AddOldCoresToWS";
    if (dynamic_cast<const IconvertPowerFiles*>(converter)) return "PowerFiles";
    return "?";
}

// Keeps what the conversion handed it; the converters are gone after the open.
class ConvertingHost : public RecordingHost {
public:
    // Builds the summary before the base call, so the record exists even when that call returns
    // false. For example, two converters and packages give "converters: AddOldCoresToWS
    // PowerFiles, packages".
    bool ConvertProject(std::vector<IThreadCommand*>& commands, std::vector<Iconvert*>& converters,
                        bool packages) override
    {
        converted = "converters:";
        for (const Iconvert* converter : converters) converted += std::string(" ") + KindOf(converter);
        // "none" marks a conversion called with an empty list, unlike "not asked", which
        // WriteVersion sets when the host is never reached.
        if (converters.empty()) converted += " none";
        if (packages) converted += ", packages";
        return RecordingHost::ConvertProject(commands, converters, packages);
    }
    // Records that the question reached the host, whatever the answer.
    bool AskConvertProject(IcmdOpenProject* command) override
    {
        asked = true;
        // When askAnswer is false, the && short-circuits, so ValidateBackupOptions is never called
        // and no archive check runs.
        return askAnswer && command->ValidateBackupOptions();
    }

    std::string converted;
    // WriteVersion does not reset this flag, so a test that checks it again must clear it itself.
    bool asked = false;
    bool askAnswer = true;
};

// gtest makes a fresh fixture for each test, so each test gets its own temporary folder and builds
// its own template project.
class ProjectConversion : public ::testing::Test {
protected:
    void SetUp() override { Options(false, false); }
    // Closes any project a test left open and clears the current folder and defaults, so nothing
    // carries into the next test.
    void TearDown() override
    {
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, false);
        AcmdManager::GetInstance().SetCurrentFolder(std::string());
        DefReset();
    }

    // Every call reloads the defaults. Only the first call, from SetUp, also creates and closes a
    // project and keeps its file as the template m_current. Later calls change only the options
    // and reuse that template.
    void Options(bool mixedHDL, bool zipMode)
    {
        // Resets first so flags from an earlier call, such as mixed HDL, do not stay loaded.
        DefReset();
        // The release 8.4, with the device catalogue of one family.
        std::string defaults = "IDE_MAJOR = 8\nIDE_MINOR = 4\n@choices FAM = ZX3\n@choices DIE[QFAM=ZX3] = zx3_10\n"
                               "@choices PACKAGE[QFAM=ZX3,QDIE=zx3_10] = tq100\n";
        if (mixedHDL) defaults += "IDE_MIXED_HDL_ENABLED = 1\n";
        if (zipMode) defaults += "IDE_CREATE_ZIP_ON_CONVERT_ENABLED = 1\n";
        ASSERT_TRUE(DefLoadDefaultsFromText(defaults));
        AcmdManager::GetInstance().SetCurrentFolder(m_folder.Path());
        if (m_current.empty()) {
            ASSERT_TRUE(IcmdDoNewProject(false, "alu", m_folder / "alu", true, "ZX3", "zx3_10", "tq100"));
            ASSERT_TRUE(IcmdDoCloseProject(false, false));
            m_current = m_folder.Read("alu/alu.prj");
            // WriteVersion edits the template by finding this key, so the template must contain
            // it.
            ASSERT_NE(m_current.find(kVersionKey), std::string::npos);
        }
    }

    // The project file as `version` wrote it ("" for none), with nothing else
    // of the folder left from an earlier open.
    void WriteVersion(const std::string& version)
    {
        std::string text = m_current;
        // Replaces the key and the one character after it, assumed to be the newline: 17 + 1 = 18
        // characters. "6.2" becomes the line KEY SOLVATO "6.2"; an empty version drops the line.
        const std::size_t key = text.find(kVersionKey);
        text.replace(key, std::string(kVersionKey).size() + 1,
                     version.empty() ? std::string() : "KEY SOLVATO \"" + version + "\"\n");
        // Removing the whole folder also removes backups and core files from the last open, so
        // Backups and the workspace reflect only the next open.
        std::filesystem::remove_all(m_folder / "alu");
        m_folder.Write("alu/alu.prj", text);
        m_host.converted = "converters: not asked";
        // Clears the recorded messages so Asked and WithId count only the coming open.
        m_messages.Clear();
    }
    std::string ProjectFile() const { return m_folder / "alu/alu.prj"; }
    // Lists only the ".bak" files inside the project folder; zip archives are written beside it
    // and are not listed.
    std::vector<std::string> Backups() const
    {
        std::vector<std::string> names;
        SysListFolder(m_folder / "alu", names);
        std::erase_if(names, [](const std::string& name) { return !name.ends_with(".bak"); });
        return names;
    }
    // Collects the ids of messages recorded as questions, in the order they were raised.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> ids;
        for (const MessageRecorder::Record& record : m_messages.Records())
            if (record.question) ids.push_back(record.message.id);
        return ids;
    }
    // Requires both that no project is open and that the design keeps no project folder.
    bool NoProjectLeft() const { return !Design().IsProjectOpen() && Design().GetProjectFolder().empty(); }

    // Runs open_project as the host would, with the archive chosen.
    bool OpenWithArchive(const std::string& archive, bool backup)
    {
        auto command = std::make_unique<IcmdOpenProject>();
        command->SetProjectFileName(ImodelFileName(ProjectFile()));
        EXPECT_TRUE(command->backup_file && command->do_backup_on_convert);
        if (!command->backup_file) return false;
        if (!archive.empty()) command->backup_file->SetObject(archive);
        command->do_backup_on_convert->SetObject(backup);
        // The command is moved into IcmdDoCommand, which runs it and owns it from then on.
        return IcmdDoCommand(std::move(command), false);
    }

    // Matches the 8.4 release loaded by Options; WriteVersion swaps this exact text.
    static constexpr const char* kVersionKey = "KEY SOLVATO \"8.4\"";
    TempFolder m_folder;
    MessageRecorder m_messages;
    ConvertingHost m_host;
    std::string m_current;
};

}  // namespace

// Runs both option sets over twelve versions and compares the whole dump with the golden file.
// Each line shows the result, the questions, the backups and the converters.
TEST_F(ProjectConversion, EachVersionIsRefusedOpenedOrConvertedWithItsConverters)
{
    std::string dump;
    for (const bool mixedHDL : {true, false}) {
        // m_current is already set from SetUp, so this call changes only the defaults.
        Options(mixedHDL, false);
        dump += mixedHDL ? "--- mixed HDL\n" : "--- VHDL packages in their folder\n";
        for (const char* version : {"", "5.1", "6.1", "6.2", "6.5", "7.1", "7.2", "8.0", "8.1", "8.4", "8.5", "9.0"}) {
            WriteVersion(version);
            const bool opened = IcmdDoOpenProject(ProjectFile().c_str(), false, false);
            dump += std::string(*version ? version : "none") + ": " + (opened ? "opened" : "refused");
            for (const std::string& id : Asked()) dump += ", asked " + id;
            for (const std::string& backup : Backups()) dump += ", kept " + backup;
            dump += "; " + m_host.converted + "\n";
            // What opened is saved as this version; what was refused is untouched.
            const std::string text = m_folder.Read("alu/alu.prj");
            // An opened project must have been saved with the 8.4 key; a refused one must still
            // hold its old version or none.
            EXPECT_EQ(text.find(kVersionKey) != std::string::npos, opened) << version;
            EXPECT_EQ(opened, Design().IsProjectOpen()) << version;
            EXPECT_TRUE(opened || NoProjectLeft()) << version;
            // Closes the project so the next WriteVersion starts with nothing open.
            if (opened) IcmdDoCloseProject(false, false);
        }
    }
    ExpectMatchesGolden("conversion_matrix.txt", dump);
}

TEST_F(ProjectConversion, ADeclinedQuestionOrAFailedHostConversionLeavesNoProject)
{
    WriteVersion("7.1");
    // Declining the conversion question must stop the open before any backup is written.
    m_messages.AnswerNext("CONVERT_NEED_CONVERT", MdbNO);
    EXPECT_FALSE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    EXPECT_TRUE(Backups().empty());
    EXPECT_TRUE(NoProjectLeft());

    WriteVersion("7.1");
    // Makes the host's conversion fail after the converters were handed over, so the summary is
    // still recorded.
    m_host.convertProject = false;
    EXPECT_FALSE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    EXPECT_EQ(m_host.converted, "converters: AddOldCoresToWS PowerFiles, packages");
    EXPECT_TRUE(NoProjectLeft());
    // The failed conversion must not rewrite the file, so it still says 7.1.
    EXPECT_NE(m_folder.Read("alu/alu.prj").find("KEY SOLVATO \"7.1\""), std::string::npos);
}

TEST_F(ProjectConversion, AnArchiveThatCannotBeWrittenStopsTheOpenAndKeepsWhatWasThere)
{
    // Turns zip mode on, so the open tries to write an archive.
    Options(false, true);
    WriteVersion("8.0");
    // A folder with the archive's name makes the archive impossible to write, and it must survive
    // the failed open.
    std::filesystem::create_directories(m_folder / "taken.zip");
    EXPECT_FALSE(OpenWithArchive(m_folder / "taken.zip", true));
    EXPECT_EQ(m_messages.WithId("FAILED_OVERWRITE_FILE").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "taken.zip"));
    EXPECT_TRUE(NoProjectLeft());

    // A file stands where the archive's folder should be made.
    WriteVersion("8.0");
    m_folder.Write("file", "");
    EXPECT_FALSE(OpenWithArchive(m_folder / "file/alu.zip", true));
    EXPECT_EQ(m_messages.WithId("FAILED_CREATE_BACKUP").at(0).text,
              "Failed to create archive " + m_folder / "file/alu.zip" + ".");
    // The archive failure stops the open before the host is asked to convert.
    EXPECT_EQ(m_host.converted, "converters: not asked");
    EXPECT_TRUE(NoProjectLeft());
    EXPECT_NE(m_folder.Read("alu/alu.prj").find("KEY SOLVATO \"8.0\""), std::string::npos);
}

TEST_F(ProjectConversion, InZipModeTheQuestionsComeBeforeExecDoAndARefusalClosesTheModel)
{
    Options(false, true);
    // With no script running, the host asks; it checks the archive too. An
    // archive the user named that would replace a file is asked about.
    m_host.runningScript = false;
    WriteVersion("8.0");
    m_folder.Write("alu.zip", "kept");
    m_folder.Write("mine.zip", "kept too");
    // Answering no to replacing mine.zip makes ValidateBackupOptions, and so the host's answer,
    // fail.
    m_messages.AnswerNext("FILE_ALREADY_EXISTS_SINGLE", MdbNO);
    EXPECT_FALSE(OpenWithArchive(m_folder / "mine.zip", true));
    EXPECT_TRUE(m_host.asked);
    // Only the replace question was raised, because the host's refusal comes before any conversion
    // question.
    EXPECT_EQ(Asked(), std::vector<std::string>{"FILE_ALREADY_EXISTS_SINGLE"});
    EXPECT_EQ(m_folder.Read("mine.zip"), "kept too");
    EXPECT_TRUE(NoProjectLeft());

    // In a script the library asks itself.
    m_host.runningScript = true;
    WriteVersion("8.0");
    m_messages.AnswerNext("CONVERT_NEED_CONVERT", MdbNO);
    EXPECT_FALSE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    // Declining in script mode leaves the existing alu.zip untouched.
    EXPECT_EQ(m_folder.Read("alu.zip"), "kept");
    EXPECT_TRUE(NoProjectLeft());

    // The archive's name the open chose replaces no file: nothing to ask,
    // the archive takes the next free name and says so.
    m_host.runningScript = false;
    // Reset by hand, because WriteVersion leaves this flag set from the first case.
    m_host.asked = false;
    WriteVersion("8.0");
    ASSERT_TRUE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    EXPECT_TRUE(m_host.asked);
    EXPECT_EQ(m_folder.Read("alu.zip"), "kept");
    EXPECT_EQ(m_messages.WithId("BACKUP_NAME_TAKEN").size(), 1u);
    // alu.zip is taken, so the archive moves to the next free name, alu_1.zip.
    EXPECT_TRUE(UtlDoesFileExist(m_folder / "alu_1.zip"));
    IcmdDoCloseProject(false, false);
}

TEST_F(ProjectConversion, AProjectOlderThanTheCoreWorkspaceBringsItsOldCoresIn)
{
    WriteVersion("6.2");
    // Older than the core workspace: the .cxf file under ombrix should be brought in. notes.txt
    // should not be, which the count of 1 below checks.
    m_folder.Write("alu/ombrix/fifo/fifo.cxf", "<Component><name>fifo</name></Component>\n");
    m_folder.Write("alu/ombrix/notes.txt", "not a core\n");
    ASSERT_TRUE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    const Ktwkspace::Workspace* workspace = Imodel::GetInstance().GetWorkspace();
    ASSERT_NE(workspace, nullptr);
    const VyIfaces::IComponent* fifo = workspace->FindComponent(VyIfaces::ComponentID("fifo", "work", ""));
    ASSERT_NE(fifo, nullptr);
    EXPECT_EQ(fifo->GetDefinitionFileName(), m_folder / "alu/ombrix/fifo/fifo.cxf");
    EXPECT_EQ(workspace->GetComponentCollection().size(), 1u);
    IcmdDoCloseProject(false, false);

    // A project of this generation keeps its cores where it has them.
    WriteVersion("7.2");
    m_folder.Write("alu/ombrix/fifo/fifo.cxf", "<Component><name>fifo</name></Component>\n");
    ASSERT_TRUE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    // The project is left open here; TearDown closes it.
    EXPECT_TRUE(Imodel::GetInstance().GetWorkspace()->GetComponentCollection().empty());
}

TEST_F(ProjectConversion, OpeningAProjectForAnObsoleteDeviceWarnsOnce)
{
    // Messages are cleared only here, so the count below covers both opens, and the first open
    // raised none.
    WriteVersion("8.4");
    ASSERT_TRUE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    EXPECT_TRUE(m_messages.WithId("DEVICE_OBSOLETE").empty());
    IcmdDoCloseProject(false, false);
    ASSERT_TRUE(DefLoadDefaultsFromText("IDE_MAJOR = 8\nIDE_MINOR = 4\n@choices FAM = ZX3\n@choices DIE[QFAM=ZX3] = "
                                        "zx3_10\n@choices PACKAGE[QFAM=ZX3,QDIE=zx3_10] = tq100\n"
                                        "IS_DEVICE_OBSOLETE[QFAM=ZX3,QDIE=zx3_10] = 1\n"));
    // Reopens the file saved as 8.4, now with the ZX3 zx3_10 device marked obsolete in the
    // defaults.
    ASSERT_TRUE(IcmdDoOpenProject(ProjectFile().c_str(), false, false));
    ASSERT_EQ(m_messages.WithId("DEVICE_OBSOLETE").size(), 1u);
    EXPECT_EQ(m_messages.WithId("DEVICE_OBSOLETE")[0].severity, MdbWARNING);
    EXPECT_NE(m_messages.WithId("DEVICE_OBSOLETE")[0].text.find("ZX3 zx3_10"), std::string::npos);
}

// Where each threshold lies shows in the conversion matrix above; here that
// each holds for a project without a version and, over the versions in
// order, stops holding once and for good (a faulty comparison of minor
// numbers flips back).
TEST(ProjectVersions, EveryThresholdHoldsBelowOneVersionOnly)
{
    // Each threshold takes a major and a minor number, and (-1, -1) stands for a project with no
    // version.
    for (bool (*older)(int, int) :
         {&IcmdOpenProject::IsPre_FolderStructuring1, &IcmdOpenProject::IsPre_RevStructFlowSupported,
          &IcmdOpenProject::IsPre_LocalFilesRequiredInPallador, &IcmdOpenProject::IsPre_Kiltora,
          &IcmdOpenProject::IsPre_PackageFilesParsing, &IcmdOpenProject::IsPre_DESIGNNameKeyInIde_PldFiles,
          &IcmdOpenProject::IsPre_QVP_And_Block_FilesInWS, &IcmdOpenProject::IsPre_PowerFilesInSimulationFolder}) {
        EXPECT_TRUE(older(-1, -1));
        int flips = 0;
        bool previous = true;
        for (int version = 0; version < 100; ++version) {
            // Encodes the version as two digits, so 84 gives major 8, minor 4. A threshold at 7.1
            // is true up to 70 and false from 71 on.
            const bool now = older(version / 10, version % 10);
            // previous starts at the result for no version (true), so a threshold already false at
            // 0.0 counts its flip there. Exactly one flip means true below one version and false
            // from then on.
            flips += now != previous;
            previous = now;
        }
        EXPECT_EQ(flips, 1);
    }
}
