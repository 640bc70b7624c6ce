/*
 * Checks the project file structure against the process-wide model. Its section list is dumped and
 * compared with a golden file. Files added while the project is open are registered with the file
 * manager, and only some of them are listed as read. A missing file is queued for deletion once,
 * however its path is spelled, and is reported only when the deletions run. The fixture opens a
 * temporary project folder and puts the old folder back afterwards.
 */
#include "Golden.h"
#include "MessageRecorder.h"
#include "TempFolder.h"

#include "iconvert/Iconvert.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObject.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelProjectFileStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A project folder for the process-wide model, put back afterwards.
class ProjectFileStructureTest : public ::testing::Test {
protected:
    // The files present enter the open project through the add-file command.
    ProjectFileStructureTest() : m_oldFolder(Design().GetProjectFolder())
    {
        // The "<project>" prefix in the delete list resolves against this folder.
        Design().SetProjectFolder(m_folder.Path());
        Design().SetProjectOpen(true);
    }
    ~ProjectFileStructureTest() override
    {
        // Undoes the constructor: files and units go first, then the project closes and the old
        // folder returns.
        Imodel::GetInstance().GetFileManager()->RemoveAllFiles();
        Design().Reset();
        Design().SetProjectOpen(false);
        Design().SetProjectFolder(m_oldFolder);
    }

    static ImodelDesignManager& Design() { return *Imodel::GetInstance().GetDesignManager(); }

    // Declared before m_oldFolder and destroyed after the destructor body, so the folder outlives
    // the model's use of it.
    TempFolder m_folder;
    ImodelFileName m_oldFolder;
    std::vector<Iconvert*> m_noConverters;
};

TEST_F(ProjectFileStructureTest, TheSectionsOfOlderFileListsMatchTheGoldenFile)
{
    const ImodelProjectFileStructure structure;
    std::string dump;
    // One "name type" line per section, so any change of order, name or type shows up against the
    // golden file.
    for (const auto& [name, type] : structure.GetSections()) dump += name + " " + std::to_string(type) + "\n";
    ExpectMatchesGolden("project_file_sections.txt", dump);
}

TEST_F(ProjectFileStructureTest, FilesThatExistAreReadAndMissingOnesMarkedOnce)
{
    MessageRecorder messages;
    ImodelProjectFileStructure structure;
    const std::string top = m_folder.Write("hdl/top.vhd", "entity top is end;\n");
    const std::string layout = m_folder.Write("pallador/impl1/top.adb", "");
    const std::string known = m_folder.Write("hdl/known.vhd", "entity known is end;\n");
    EXPECT_TRUE(structure.AddFilePresent(top, zorpaFT_HDL, false, m_noConverters, false));
    // A file of another view (known) is registered only: the files read
    // are those of the current view.
    EXPECT_TRUE(structure.AddFilePresent(layout, zorpaFT_GROUP_PALLADOR, false, m_noConverters, true));
    EXPECT_TRUE(structure.AddFilePresent(known, zorpaFT_HDL, false, m_noConverters, true));
    EXPECT_TRUE(Imodel::GetInstance().GetFileManager()->ContainsFile(
        IfileObject(layout, zorpaFT_GROUP_PALLADOR, ImodelFMFull, true, true)));
    // Only top.vhd is read, and it is listed by its short name; the layout file is registered but
    // is not among the Pallador files read.
    EXPECT_EQ(structure.GetFilesRead(), (ImodelProjectFileStructure::FileList{{"top.vhd", zorpaFT_HDL}}));
    EXPECT_TRUE(structure.GetPalladorFilesRead().empty());
    // A file named twice (in any spelling) and missing is marked once, and
    // told when the files are deleted.
    const std::string missing = m_folder / "hdl/gone.vhd";
    EXPECT_FALSE(structure.AddFilePresent(missing, zorpaFT_HDL, false, m_noConverters, false));
    // The same missing file in backslashes and another case.
    EXPECT_FALSE(
        structure.AddFilePresent(m_folder.Path() + "\\HDL\\Gone.vhd", zorpaFT_HDL, false, m_noConverters, false));
    // This resolves to the same missing path, so the list still holds it once.
    structure.AddFileToDelete("<project>/hdl/gone.vhd", zorpaFT_HDL);
    EXPECT_EQ(structure.GetFilesToDelete(), (ImodelProjectFileStructure::FileList{{missing, zorpaFT_HDL}}));
    // Nothing is reported until DeleteFiles runs.
    EXPECT_TRUE(messages.Messages().empty());
    structure.DeleteFiles();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to find the file '" + missing + "'."});
    EXPECT_TRUE(structure.GetFilesToDelete().empty());
}

}  // namespace
