// The lists of sources that synthesis and simulation receive, against a real
// compiler: generated VHDL designs (files of several units, blocks shared by
// several units, packages that use packages, a second library) are imported
// as a user imports them, and every list is analysed by ghdl file by file in
// its order, each file into its own library. Skipped without ghdl
// (scripts/setup test installs it).
#include "IcmdTestSupport.h"
#include "RandomDraws.h"
#include "ShellCommand.h"

#include "imodel/design/ImodelHierarchyFiles.h"

#include <map>
#include <set>

namespace {

// A generated design. Its units are made one after the other, each using
// only units made before it, and go into files so that a file uses only
// files made before it or itself: the order of the files compiles.
struct GeneratedDesign {
    struct Unit {
        std::string name;
        bool package = false;
        std::string library;
        std::vector<std::size_t> uses;  // earlier units
    };
    struct Source {
        std::string title;
        std::string library;
        std::vector<std::size_t> units;  // in the order they stand in the file
    };
    std::vector<Unit> units;
    std::vector<Source> sources;

    std::string Text(const Source& source) const
    {
        std::string text;
        for (std::size_t index : source.units) {
            const Unit& unit = units[index];
            std::string context;
            std::string constants = "1";
            std::string instances;
            bool otherLibrary = false;
            for (std::size_t used : unit.uses) {
                const Unit& other = units[used];
                const std::string library = other.library == unit.library ? "work" : other.library;
                otherLibrary = otherLibrary || library != "work";
                if (other.package) {
                    context += "use " + library + "." + other.name + ".all;\n";
                    constants += " + c_" + other.name;
                } else {
                    instances += "  u_" + other.name + " : entity " + library + "." + other.name +
                                 " port map (a => a, y => open);\n";
                }
            }
            text += (otherLibrary ? "library lib2;\n" : "") + context;
            if (unit.package) {
                text += "package " + unit.name + " is\n  constant c_" + unit.name + " : integer := " + constants +
                        ";\nend package " + unit.name + ";\n";
            } else {
                text += "entity " + unit.name + " is port (a : in bit; y : out bit); end entity " + unit.name +
                        ";\narchitecture rtl of " + unit.name + " is\n  constant w : integer := " + constants +
                        ";\nbegin\n  y <= a;\n" + instances + "end architecture rtl;\n";
            }
        }
        return text;
    }
};

GeneratedDesign Generate(unsigned seed, std::size_t count)
{
    Draws draws(seed);
    GeneratedDesign design;
    std::vector<std::size_t> fileOf;
    std::set<std::size_t> usedEntities;
    for (std::size_t i = 0; i < count; ++i) {
        GeneratedDesign::Unit unit;
        unit.package = draws.Chance(25);
        unit.library = draws.Chance(30) ? "lib2" : "work";
        unit.name = (unit.package ? "k" : "e") + std::to_string(i);
        std::size_t after = 0;  // the first file it may go into
        for (std::size_t tries = draws.Pick(4); tries > 0 && i > 0; --tries) {
            const std::size_t used = draws.Pick(i);
            const GeneratedDesign::Unit& other = design.units[used];
            // A package uses packages only; in lib2 "work" is lib2, so a
            // unit of lib2 uses units of lib2 only.
            if ((unit.package && !other.package) || (unit.library == "lib2" && other.library != "lib2")) continue;
            if (std::find(unit.uses.begin(), unit.uses.end(), used) != unit.uses.end()) continue;
            unit.uses.push_back(used);
            after = std::max(after, fileOf[used]);
            if (!other.package) usedEntities.insert(used);
        }
        std::vector<std::size_t> candidates;
        for (std::size_t f = after; f < design.sources.size(); ++f)
            if (design.sources[f].library == unit.library) candidates.push_back(f);
        std::size_t file = design.sources.size();
        if (!candidates.empty() && draws.Chance(60)) {
            file = candidates[draws.Pick(candidates.size())];
        } else {
            design.sources.push_back({"f" + std::to_string(file) + ".vhd", unit.library, {}});
        }
        design.sources[file].units.push_back(i);
        fileOf.push_back(file);
        design.units.push_back(std::move(unit));
    }
    // The top instantiates every entity of work no unit instantiates, and a
    // few that some do (shared further).
    GeneratedDesign::Unit top{"top", false, "work", {}};
    for (std::size_t i = 0; i < count; ++i) {
        const GeneratedDesign::Unit& unit = design.units[i];
        if (!unit.package && (!usedEntities.contains(i) || draws.Chance(15))) top.uses.push_back(i);
    }
    design.units.push_back(top);
    design.sources.push_back({"top.vhd", "work", {count}});
    return design;
}

class CompileOrderGhdlTest : public IcmdProjectTest {
protected:
    CompileOrderGhdlTest() : IcmdProjectTest({"import_files", "add_library", "add_file_to_library", "set_root"}) {}

    // Analyses the files in their order, each into its library, in a folder
    // of its own; ghdl's words, empty when every file was taken.
    std::string Analyse(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::string folder = m_folder / name;
        m_folder.Write(name + "/.keep", "");
        // One run for each stretch of files of one library (ghdl takes a
        // run's files in their order).
        std::string script = "set -e\n";
        for (std::size_t at = 0; at < files.size(); ++at) {
            if (at == 0 || files[at].second != files[at - 1].second)
                script +=
                    (at == 0 ? "" : "\n") + std::string("ghdl -a --std=08 --workdir=. -P. --work=") + files[at].second;
            script += " '" + files[at].first + "'";
        }
        script += "\n";
        m_folder.Write(name + "/analyse.sh", script);
        if (Shell("sh analyse.sh > out.txt 2>&1", folder) == 0) return "";
        std::string words;
        SysReadFile(folder + "/out.txt", words);
        return words.empty() ? "ghdl failed" : words;
    }
};

}  // namespace

TEST_F(CompileOrderGhdlTest, TheSynthesisAndSimulationListsOfGeneratedDesignsCompileInTheirOrder)
{
    if (!HasTool("ghdl")) GTEST_SKIP() << "ghdl is not installed (scripts/setup test installs it)";
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GeneratedDesign design = Generate(seed, 24);
        const std::string sources = "src" + std::to_string(seed);
        std::vector<std::pair<std::string, std::string>> written;
        for (const GeneratedDesign::Source& source : design.sources)
            written.emplace_back(m_folder.Write(sources + "/" + source.title, design.Text(source)), source.library);
        ASSERT_EQ(Analyse("generated" + std::to_string(seed), written), "") << "ghdl does not take the design";

        // A project of its own, the files of lib2 brought in first.
        const std::string project = "d" + std::to_string(seed);
        ASSERT_TRUE(!Design().IsProjectOpen() || IcmdDoCloseProject(false, true));
        ASSERT_TRUE(IcmdDoNewProject(false, project, m_folder / project, true, "ZX3", "zx3_10", "tq100"));
        Manager().SetCurrentFolder(m_folder / project);
        ASSERT_EQ(Eval("add_library -library lib2"), TCL_OK) << result;
        for (const std::string library : {"lib2", "work"}) {
            std::string paths, moves;
            for (const GeneratedDesign::Source& source : design.sources) {
                if (source.library != library) continue;
                paths += " ../" + sources + "/" + source.title;
                moves += " -file <project>/hdl/" + source.title;
            }
            if (paths.empty()) continue;
            ASSERT_EQ(Eval("import_files -hdl_source {" + paths + "}"), TCL_OK) << result;
            if (library == "lib2") {
                ASSERT_EQ(Eval("add_file_to_library -library lib2" + moves), TCL_OK) << result;
            }
        }
        ASSERT_EQ(Eval("set_root top"), TCL_OK) << result;

        for (const ImodelFunctionType tool : {ideSYNTHESIS, ideSIMULATION}) {
            ImodelModule::FileEntries files;
            ImodelGetHdlFileNames(files, Design().GetRootModule(), tool, nullptr, false);
            ASSERT_FALSE(files.empty());
            std::vector<std::pair<std::string, std::string>> listed;
            for (const auto& file : files)
                listed.emplace_back(file->GetFullFileName().GetString(), file->GetLibraryName());
            const std::string name = project + (tool == ideSYNTHESIS ? "_synthesis" : "_simulation");
            EXPECT_EQ(Analyse(name, listed), "") << name;
        }
    }
}
