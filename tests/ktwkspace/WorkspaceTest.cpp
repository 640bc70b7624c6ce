/*
 * Checks the workspace's life on disk: creation writes a new file in a folder named after the
 * workspace, refuses to overwrite an existing file and refuses names and folders it cannot store.
 * Opening tells a missing file, another format version and malformed content apart by the type of
 * exception thrown. A long random run checks the list of declared packages against a plain model
 * after every step. Open reads an existing file and CreateVerilog makes a new one with fixed
 * device settings.
 */
#include <ktwkspace/Workspace.h>

#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using Ktwkspace::Workspace;

namespace {

std::unique_ptr<Workspace> Open(const std::string& path)
{
    return std::make_unique<Workspace>(path, false, true, false, "", nullptr, nullptr);
}

std::unique_ptr<Workspace> CreateVerilog(const std::string& projectFolder, const std::string& family = "ZX7")
{
    return std::make_unique<Workspace>("kiltora", projectFolder, family, "zx7a", "pq208", "Verilog", true, 0, true,
                                       true, nullptr, nullptr);
}

}  // namespace

TEST(KtwkspaceWorkspace, ACreatedWorkspaceIsWrittenInItsFolderAndOpensWithItsSettings)
{
    TempFolder project;
    const ProjectBoundary held(project.Path());
    // The folder is given with a trailing slash, yet the file lands at a single clean path: a
    // subfolder and file both named after the workspace.
    const auto created = CreateVerilog(project.Path() + "/");
    EXPECT_EQ(created->GetFileName(), project / "kiltora/kiltora.aws");
    EXPECT_FALSE(created->ownedByProject);
    // Exact bytes: the XML declaration, a root element holding version 1 and the settings as
    // attributes, no components, and a final newline.
    EXPECT_EQ(project.Read("kiltora/kiltora.aws"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace version=\"1\" name=\"kiltora\" "
              "family=\"ZX7\" die=\"zx7a\" package=\"pq208\" language=\"Verilog\">\n</workspace>\n");

    EXPECT_EQ(Open(created->GetFileName())->GetFileName(), created->GetFileName());
}

TEST(KtwkspaceWorkspace, CreationNeverWritesOverAFileAndRefusesWhatCannotBeStored)
{
    TempFolder project;
    const ProjectBoundary held(project.Path());
    const std::string existing = project.Write("kiltora/kiltora.aws", "somebody's workspace\n");
    // An existing file at the target path makes creation throw std::runtime_error, and its content
    // is left exactly as it was.
    EXPECT_THROW(CreateVerilog(project.Path()), std::runtime_error);
    EXPECT_EQ(project.Read("kiltora/kiltora.aws"), "somebody's workspace\n");

    // A device the file cannot hold and a file where the folder should be
    // are in the library's own workspace tests.
    TempFolder other;
    // An empty project folder is refused with std::invalid_argument.
    EXPECT_THROW(CreateVerilog(""), std::invalid_argument);
    EXPECT_THROW(
        std::make_unique<Workspace>("../x", other.Path(), "", "", "", "VHDL", false, 0, true, true, nullptr, nullptr),
        std::invalid_argument);
    // No workspace folder appears in other after the refusals, so nothing was written before the
    // name was rejected.
    EXPECT_FALSE(std::filesystem::exists(other / "kiltora"));
}

TEST(KtwkspaceWorkspace, OpeningTellsAMissingFileFromAnotherVersionAndFromABadFile)
{
    TempFolder folder;
    const ProjectBoundary held(folder.Path());
    // A missing file gives std::invalid_argument and a version 2 file gives version_error; every
    // other bad content must give a runtime_error that names the file.
    EXPECT_THROW(Open(folder / "missing.aws"), std::invalid_argument);
    folder.Write("v2.aws", "<workspace version='2' name='kiltora'/>");
    EXPECT_THROW(Open(folder / "v2.aws"), Ktwkspace::version_error);
    // Cases: empty, plain text, a non-numeric version, no version, a wrong root, a carriage return
    // by character reference, an unclosed root, a DTD entity, component kind 13 and an empty
    // component name.
    for (const char* bad : {"", "hello\n", "<workspace version='one'/>", "<workspace/>", "<workspaces version='1'/>",
                            "<workspace version='1' family='a&#13;b'/>", "<workspace version='1'>",
                            "<!DOCTYPE workspace [<!ENTITY e 'x'>]><workspace version='1' name='&e;'/>",
                            "<workspace version='1'><component kind='13' state='1' name='x'/></workspace>",
                            "<workspace version='1'><component kind='0' state='1' name=''/></workspace>"}) {
        folder.Write("bad.aws", bad);
        try {
            Open(folder / "bad.aws");
            ADD_FAILURE() << "opened: " << bad;
        } catch (const Ktwkspace::version_error&) {
            ADD_FAILURE() << "a version error for: " << bad;
        } catch (const std::invalid_argument&) {
            ADD_FAILURE() << "taken for a missing file: " << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("bad.aws"), std::string::npos) << error.what();
        }
    }
}

// The packages the project's files declare, kept as files are parsed again,
// packages are told and libraries go, hold what the plain rule holds: a
// file about to be parsed declares nothing until told again (its name
// compared as UtlIsSameFileName compares it), a package told again (name
// and library, letter case aside) takes the file that told it last, in its
// place, and a library that goes takes its packages along.
TEST(KtwkspaceWorkspace, DeclaredPackagesFollowTheFilesParsedAsThePlainRuleSays)
{
    TempFolder project;
    const ProjectBoundary held(project.Path());
    const auto workspace = CreateVerilog(project.Path() + "/");
    std::mt19937 random(11);
    const auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    const std::vector<std::string> names{"types", "TYPES", "util", "Util_pkg", "bus"};
    const std::vector<std::string> libraries{"work", "WORK", "lib2", "Lib2"};
    // Three of these differ only in letter case or separator, so whether they count as one file is
    // left to UtlIsSameFileName, which the model uses as well.
    const std::vector<std::string> files{"/p/hdl/a.vhd", "/p/HDL/A.vhd", "\\p\\hdl\\a.vhd",
                                         "/p/hdl/b.vhd", "/p/hdl/c.vhd", "/p/other/a.vhd"};
    std::vector<Ktwkspace::DeclaredPackage> plain;
    int kept = 0;
    for (int step = 0; step < 4000; ++step) {
        // One step in eight removes a library and two reparse a file, while five declare, so the
        // list grows often enough to matter.
        switch (random() % 8) {
        case 0: {
            const std::string library = pick(libraries);
            workspace->LibraryRemoved(library);
            std::erase_if(plain, [&](const auto& known) { return UtlIsSameNoCase(known.library, library); });
            break;
        }
        case 1:
        case 2: {
            const std::string file = pick(files);
            workspace->FileAboutToBeParsed(file);
            std::erase_if(plain, [&](const auto& known) { return UtlIsSameFileName(known.fileName, file); });
            break;
        }
        default: {
            const Ktwkspace::DeclaredPackage told{pick(names), pick(libraries), pick(files)};
            workspace->PackageDeclared(told.name, told.library, told.fileName);
            const auto known = std::find_if(plain.begin(), plain.end(), [&](const auto& declared) {
                return UtlIsSameNoCase(declared.name, told.name) && UtlIsSameNoCase(declared.library, told.library);
            });
            if (known != plain.end())
                known->fileName = told.fileName;
            else
                plain.push_back(told);
            break;
        }
        }
        const std::vector<Ktwkspace::DeclaredPackage>& declared = workspace->GetDeclaredPackages();
        // The whole list is compared in order after every step, so a package told again must keep
        // its position and only change its file.
        ASSERT_EQ(declared.size(), plain.size()) << "step " << step;
        for (std::size_t at = 0; at < plain.size(); ++at) {
            ASSERT_EQ(declared[at].name, plain[at].name) << "step " << step;
            ASSERT_EQ(declared[at].library, plain[at].library) << "step " << step;
            ASSERT_EQ(declared[at].fileName, plain[at].fileName) << "step " << step;
        }
        kept += static_cast<int>(plain.size());
    }
    // The packages come and go: the comparison is not of an empty list.
    EXPECT_GT(kept, 4000);
}
