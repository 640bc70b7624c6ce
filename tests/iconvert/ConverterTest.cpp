// The converters of older projects on a project folder of their own: the
// moves with their free names, messages, meter and record, the renaming of
// moved files read from the project file, and what each kind leaves out.
// The record of a conversion's moves (IconvertJournal): what it holds reads
// back as written, every move is in it before it is made, and what a
// conversion that stopped short left is undone, by itself or by the next
// open, whatever step the stop cut.
#include "FilesBelow.h"
#include "LockFiles.h"
#include "MessageRecorder.h"
#include "ProjectFolderScope.h"
#include "RandomDraws.h"
#include "TempFolder.h"

#include "ConsoleHost.h"
#include "iconvert/IconvertAddOldCoresToWS.h"
#include "iconvert/IconvertFunctions.h"
#include "iconvert/IconvertJournal.h"
#include "iconvert/IconvertOmbrix.h"
#include "iconvert/IconvertPackages.h"
#include "iconvert/IconvertPowerFiles.h"
#include "ifile/IfileObject.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelProjectFileStructure.h"

#include <foundation/Def.h>
#include <foundation/Sys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned int>& MeterPositions()
{
    static std::vector<unsigned int> positions;
    return positions;
}

void RecordMeter(unsigned int position) { MeterPositions().push_back(position); }

class Converters : public ::testing::Test {
protected:
    Converters() : m_project(m_folder.Path())
    {
        Imodel::GetInstance().SetHost(&m_host);
        MeterPositions().clear();
    }
    ~Converters() override { Imodel::GetInstance().SetHost(m_previousHost); }

    std::string Write(const std::string& name) { return m_folder.Write(name, name + "\n"); }
    bool Exists(const std::string& name) const { return UtlDoesDiskObjectExist(m_folder / name); }
    std::vector<std::string> Texts(const char* id) const
    {
        std::vector<std::string> texts;
        for (const MdbMessage& message : m_messages.WithId(id)) texts.push_back(message.text);
        return texts;
    }
    IfileObject Stored(const std::string& name) const
    {
        return IfileObject(ImodelFileName(name), zorpaFT_HDL, ImodelFMInternal, true, false);
    }
    // Every file below the folder with what it holds (folders left empty
    // by the moves aside).
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const std::string& name : FilesBelow(m_folder.Path()))
            if (!name.ends_with('/')) contents[name] = m_folder.Read(name);
        return contents;
    }
    // A project of release 7.1 as the conversion finds it: packages in
    // package/ (one named as a file hdl/ holds already), power files with
    // the constraints.
    void OldProject()
    {
        m_folder.Write("alu.prj", "KEY SOLVATO \"7.1\"\n");
        Write("hdl/a.vhd");
        Write("package/a.vhd");
        Write("package/a_1.vhd");
        Write("package/b.vhd");
        Write("constraint/d.vcd");
        Write("constraint/d.saif");
        Write("constraint/pins.pdc");
    }
    // Runs the moves of both converters as the host's conversion does,
    // recorded in `journal`.
    static void Convert(IconvertJournal& journal)
    {
        IconvertPackages packages;
        IconvertPowerFiles power;
        packages.SetJournal(&journal);
        power.SetJournal(&journal);
        packages.PreOpenConvert();
        power.PreOpenConvert();
    }
    // Converts in a shell that ends, without finishing, once its moves and
    // then `more` are made: its record and its lock stay. False when the
    // shell failed.
    bool ConvertInAShellThatEnds(const std::function<bool(IconvertJournal&)>& more)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            IconvertJournal journal(Project());
            std::string reason;
            if (!journal.Begin(7, 1, reason)) ::_exit(1);
            Convert(journal);
            ::_exit(more(journal) ? 0 : 2);
        }
        int status = -1;
        return ::waitpid(child, &status, 0) == child && status == 0;
    }
    std::string Project() const { return m_folder / "alu.prj"; }
    std::string Record() const { return IconvertJournal::RecordOf(Project()); }
    // Reads the version `version` as the project file's.
    static std::function<bool(int&, int&)> Version(int major, int minor)
    {
        return [major, minor](int& readMajor, int& readMinor) {
            readMajor = major;
            readMinor = minor;
            return true;
        };
    }

    TempFolder m_folder;
    ProjectFolderScope m_project;
    MessageRecorder m_messages;
    ImodelHost* m_previousHost = Imodel::GetInstance().GetHost();
    ConsoleHost m_host;
};

}  // namespace

TEST_F(Converters, PackagesMoveToFreeNamesAndTheProjectFileFollowsThem)
{
    Write("hdl/a.vhd");
    Write("hdl/a_1.vhd");
    Write("package/a.vhd");
    Write("package/b.vhd");
    IconvertPackages packages;
    packages.SetTimerInfo(0, 100, &RecordMeter);
    ASSERT_TRUE(packages.PreOpenConvert());

    const std::string p = m_folder.Path();
    EXPECT_EQ(Texts("MOVED"), (std::vector<std::string>{
                                  "Moved Package File: \"" + p + "/package/a.vhd\" to \"" + p + "/hdl/a_2.vhd\".",
                                  "Moved Package File: \"" + p + "/package/b.vhd\" to \"" + p + "/hdl/b.vhd\".",
                              }));
    EXPECT_EQ(m_messages.WithId("MOVED").front().severity, MdbNOTICE);
    EXPECT_EQ(m_folder.Read("hdl/a_2.vhd"), "package/a.vhd\n");
    EXPECT_EQ(m_folder.Read("hdl/a.vhd"), "hdl/a.vhd\n");
    // Start, after the first of two files (the second reaches the end), end.
    EXPECT_EQ(MeterPositions(), (std::vector<unsigned int>{0, 50, 100}));

    IfileObject read = Stored("<project>/package/a.vhd");
    packages.ConvertObjectFromProjectFile(read);
    EXPECT_EQ(read.GetInternalFileName(), "<project>/hdl/a_2.vhd");
    IfileObject untouched = Stored("<project>/hdl/a.vhd");
    packages.ConvertObjectFromProjectFile(untouched);
    EXPECT_EQ(untouched.GetInternalFileName(), "<project>/hdl/a.vhd");

    // The emptied folder goes once the project is open.
    ASSERT_TRUE(Exists("package"));
    packages.PostOpenConvert();
    EXPECT_FALSE(Exists("package"));
}

TEST_F(Converters, AFailedMoveIsToldAndTheFileKeepsItsPlaceAndName)
{
    Write("package/a.vhd");
    Write("hdl");  // a file where the folder should be
    IconvertPackages packages;
    ASSERT_TRUE(packages.PreOpenConvert());
    const std::string p = m_folder.Path();
    EXPECT_EQ(Texts("FAILED_TO_MOVE"),
              (std::vector<std::string>{"Unable to move the file '" + p + "/package/a.vhd' to '" + p +
                                        "/hdl/a.vhd'. You may need to re-import the file."}));
    ASSERT_EQ(packages.GetMovedFiles().size(), 1u);
    EXPECT_FALSE(packages.GetMovedFiles()[0].moved);
    EXPECT_EQ(packages.GetMovedFiles()[0].newFile, packages.GetMovedFiles()[0].oldFile);

    IfileObject read = Stored("<project>/package/a.vhd");
    packages.ConvertObjectFromProjectFile(read);
    EXPECT_EQ(read.GetInternalFileName(), "<project>/package/a.vhd");
    packages.PostOpenConvert();
    EXPECT_TRUE(Exists("package/a.vhd"));
}

TEST_F(Converters, OldCoresAreFoundInTheFileListAndKeepTheirNamesWhenTheWorkspaceTakesNone)
{
    ImodelProjectFileStructure project;
    project.Parse("old.prj",
                  "LIST FileManager\nVALUE \"<project>/cores/fifo.cxf,block_cxf\"\nENDFILE\n"
                  "VALUE \"<project>/arm/cpu.qvp,arm\"\nENDFILE\nVALUE \"<project>/arm/cpu.lib,arm\"\nENDFILE\n"
                  "VALUE \"<project>/hdl/top.vhd,hdl\"\nENDFILE\nENDLIST\n",
                  "");
    IconvertAddOldCoresToWS cores;
    cores.ConvertWorkspace(project);
    std::vector<std::string> converted;
    for (const auto& [keyword, name] : cores.GetConvertedFiles()) converted.push_back(keyword + " " + name.GetString());
    // The ARM library is no core of its own.
    EXPECT_EQ(converted, (std::vector<std::string>{"block_cxf <project>/cores/fifo.cxf", "arm <project>/arm/cpu.qvp"}));
    EXPECT_TRUE(cores.GetFolderPairs().empty());
    IfileObject read = Stored("<project>/cores/fifo.cxf");
    cores.ConvertObjectFromProjectFile(read);
    EXPECT_EQ(read.GetInternalFileName(), "<project>/cores/fifo.cxf");
}

TEST_F(Converters, TheRecordOfAConversionReadsBackAsWrittenAndNamesNothingOutsideTheProject)
{
    // Names with the characters a record escapes, and every other one.
    Draws draws(101);
    const std::string letters = "ab\\\n\r \t.-_\"%/\xc3\xa9";
    const auto name = [&] {
        std::string path;
        for (std::size_t parts = 1 + draws.Pick(3); parts > 0; --parts) {
            std::string part;
            while (part.empty() || part == "." || part == "..")
                for (std::size_t n = 1 + draws.Pick(8); n > 0; --n) {
                    const char c = letters[draws.Pick(letters.size())];
                    if (c != '/') part += c;
                }
            path += (path.empty() ? "" : "/") + part;
        }
        return path;
    };
    for (int round = 0; round < 200; ++round) {
        IconvertJournal::Contents contents{
            static_cast<int>(draws.Pick(10)) - 1, static_cast<int>(draws.Pick(10)) - 1, {}, {}};
        for (std::size_t n = draws.Pick(6); n > 0; --n) contents.moves.push_back({name(), name()});
        for (std::size_t n = draws.Pick(4); n > 0; --n) contents.copies.push_back({name(), name()});
        const std::string text = IconvertJournal::Format(contents);
        EXPECT_EQ(IconvertJournal::Parse(text), contents) << text;
        // Cut within a line, it is no record.
        const std::size_t cut = 1 + draws.Pick(text.size() - 1);
        if (text[cut - 1] != '\n') {
            EXPECT_FALSE(IconvertJournal::Parse(text.substr(0, cut))) << text.substr(0, cut);
        }
    }
    const std::string head = "quorlane-conversion 1\nversion 7 1\n";
    for (const char* moves : {"from ../x.vhd\nto hdl/x.vhd\n", "from package/x.vhd\nto /etc/passwd\n",
                              "from package//x.vhd\nto hdl/x.vhd\n", "from package/./x.vhd\nto hdl/x.vhd\n",
                              "from package/x.vhd\nto hdl/..\n", "from \nto hdl/x.vhd\n", "from package/x.vhd\n",
                              "to hdl/x.vhd\nfrom package/x.vhd\n", "from package/x\\q.vhd\nto hdl/x.vhd\n",
                              "move package/x.vhd hdl/x.vhd\n", "copy ../x.vhd\nto package/x.vhd\n",
                              "copy hdl/x.vhd\nto /etc/passwd\n", "copy hdl/x.vhd\n",
                              // A move after a copy: the copies are recorded last.
                              "copy hdl/x.vhd\nto package/x.vhd\nfrom package/y.vhd\nto hdl/y.vhd\n"})
        EXPECT_FALSE(IconvertJournal::Parse(head + moves)) << moves;
    EXPECT_FALSE(IconvertJournal::Parse("quorlane-conversion 2\nversion 7 1\n"));
    EXPECT_FALSE(IconvertJournal::Parse("quorlane-conversion 1\nversion 7\n"));
    EXPECT_TRUE(IconvertJournal::Parse(head));
}

TEST_F(Converters, EveryMoveIsRecordedBeforeItIsMadeAndAConversionStoppedShortPutsEveryFileBack)
{
    OldProject();
    const std::map<std::string, std::string> before = Contents();
    {
        IconvertJournal journal(Project());
        std::string reason;
        ASSERT_TRUE(journal.Begin(7, 1, reason)) << reason;
        Convert(journal);
        // "a.vhd" and "a_1.vhd" do not take one place: each has its own.
        const std::optional<IconvertJournal::Contents> recorded =
            IconvertJournal::Parse(m_folder.Read("alu.prj.converting"));
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->moves, (std::vector<IconvertJournal::Move>{{"package/a.vhd", "hdl/a_1.vhd"},
                                                                       {"package/a_1.vhd", "hdl/a_1_1.vhd"},
                                                                       {"package/b.vhd", "hdl/b.vhd"},
                                                                       {"constraint/d.vcd", "simulation/d.vcd"},
                                                                       {"constraint/d.saif", "simulation/d.saif"}}));
        EXPECT_EQ(m_folder.Read("hdl/a_1_1.vhd"), "package/a_1.vhd\n");
        EXPECT_TRUE(Exists("alu.prj.converting.lock"));
        EXPECT_EQ(journal.Undo().back, 5);
    }
    EXPECT_EQ(Contents(), before) << "every file back where it was, nothing of the record left";
    EXPECT_TRUE(m_messages.WithId("CONVERSION_NOT_PUT_BACK").empty());
}

TEST_F(Converters, AMoveTheRecordCannotHoldIsNotMade)
{
    OldProject();
    IconvertJournal journal(Project());
    std::string reason;
    ASSERT_TRUE(journal.Begin(7, 1, reason)) << reason;
    // The record's name taken by a folder: it can be written no more.
    ASSERT_EQ(SysDelete(SysUserPath(Record())), 0);
    ASSERT_EQ(SysMkdir(SysUserPath(Record())), 0);
    Convert(journal);
    EXPECT_EQ(m_messages.WithId("FAILED_TO_MOVE").size(), 5u);
    EXPECT_TRUE(m_messages.WithId("MOVED").empty());
    EXPECT_TRUE(Exists("package/a.vhd") && Exists("package/b.vhd") && Exists("constraint/d.vcd"));
    EXPECT_FALSE(Exists("hdl/b.vhd") || Exists("simulation/d.vcd"));
}

TEST_F(Converters, TheNextOpenUndoesWhatAKilledShellsConversionLeftUnlessItsProjectFileWasConverted)
{
    for (const bool converted : {false, true}) {
        SCOPED_TRACE(converted ? "the project file converted" : "the project file as it was");
        ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "hdl")), 0);
        ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "simulation")), 0);
        OldProject();
        const std::map<std::string, std::string> before = Contents();
        // A shell that is killed once its files moved: its record and its
        // lock stay.
        ASSERT_TRUE(ConvertInAShellThatEnds([](IconvertJournal&) { return true; }));
        ASSERT_TRUE(Exists("hdl/b.vhd") && Exists("alu.prj.converting") && Exists("alu.prj.converting.lock"));
        const std::map<std::string, std::string> moved = Contents();
        m_messages.Clear();

        const IconvertJournal::Found found =
            IconvertJournal::Recover(Project(), Version(converted ? 8 : 7, converted ? 4 : 1));
        EXPECT_EQ(found, converted ? IconvertJournal::Found::Finished : IconvertJournal::Found::Undone);
        std::map<std::string, std::string> expected = converted ? moved : before;
        expected.erase("alu.prj.converting");
        expected.erase("alu.prj.converting.lock");
        EXPECT_EQ(Contents(), expected);
        EXPECT_EQ(m_messages.WithId("CONVERSION_UNDONE").size(), converted ? 0u : 1u);
        // Settled: the next open finds nothing.
        EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::None);
    }
}

TEST_F(Converters, AMoveCutBetweenItsStepsOrCopiedBackIsUndoneAndAnotherFileAtAnOldPlaceIsKept)
{
    OldProject();
    // A move cut after its second name was given, one not made, one made
    // and its file copied back to its old place since (as a parse copies a
    // package), and one made with a new file at its old place.
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(m_folder / "simulation")));
    ASSERT_EQ(SysRename(SysPlaceOf(m_folder / "package/b.vhd"), SysPlaceOf(m_folder / "hdl/b.vhd")), 0);
    Write("package/b.vhd");
    ASSERT_EQ(::link((m_folder / "package/a.vhd").c_str(), (m_folder / "hdl/a_1.vhd").c_str()), 0);
    ASSERT_EQ(SysRename(SysPlaceOf(m_folder / "constraint/d.vcd"), SysPlaceOf(m_folder / "simulation/d.vcd")), 0);
    m_folder.Write("constraint/d.vcd", "a new dump\n");
    const IconvertJournal::Contents contents{7,
                                             1,
                                             {{"package/a.vhd", "hdl/a_1.vhd"},
                                              {"package/b.vhd", "hdl/b.vhd"},
                                              {"package/a_1.vhd", "hdl/a_1_1.vhd"},
                                              {"constraint/d.vcd", "simulation/d.vcd"}},
                                             {}};
    const std::string record = IconvertJournal::Format(contents);
    m_folder.Write("alu.prj.converting", record);
    m_folder.Write("alu.prj.converting.lock", LockFileText(EndedLockWriter()));

    // The new file is in the way of the dump: everything else goes back,
    // the record stays, and the open is refused, saying what to do.
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Stuck);
    EXPECT_EQ(m_folder.Read("package/a.vhd"), "package/a.vhd\n");
    EXPECT_EQ(m_folder.Read("package/b.vhd"), "package/b.vhd\n");
    EXPECT_EQ(m_folder.Read("package/a_1.vhd"), "package/a_1.vhd\n");
    EXPECT_FALSE(Exists("hdl/a_1.vhd") || Exists("hdl/b.vhd"));
    EXPECT_EQ(m_folder.Read("constraint/d.vcd"), "a new dump\n");
    EXPECT_EQ(m_folder.Read("simulation/d.vcd"), "constraint/d.vcd\n");
    const std::string p = m_folder.Path();
    EXPECT_EQ(Texts("CONVERSION_NOT_PUT_BACK"),
              (std::vector<std::string>{"'" + p + "/simulation/d.vcd' could not be moved back to '" + p +
                                        "/constraint/d.vcd': a file of that name is there."}));
    EXPECT_TRUE(Texts("CONVERSION_UNDONE").empty()) << "nothing is said to be back while a file is not";
    ASSERT_EQ(Texts("CONVERSION_NOT_UNDONE").size(), 1u);
    EXPECT_NE(Texts("CONVERSION_NOT_UNDONE").front().find("1 of the files it had moved could not be put back"),
              std::string::npos);
    EXPECT_EQ(m_folder.Read("alu.prj.converting"), record);

    // Once the new file is out of the way, the next open puts the rest back.
    ASSERT_EQ(::rename((m_folder / "constraint/d.vcd").c_str(), (m_folder / "d.vcd.new").c_str()), 0);
    m_messages.Clear();
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
    EXPECT_EQ(m_folder.Read("constraint/d.vcd"), "constraint/d.vcd\n");
    EXPECT_FALSE(Exists("simulation/d.vcd"));
    EXPECT_EQ(Texts("CONVERSION_UNDONE"),
              (std::vector<std::string>{"The conversion of '" + p +
                                        "/alu.prj' did not finish: the 1 files it had "
                                        "moved are back where the project file names them."}));
    EXPECT_FALSE(Exists("alu.prj.converting") || Exists("alu.prj.converting.lock"));
}

TEST_F(Converters, ARecordThatAnotherShellHoldsOrThatCannotBeReadIsLeftAsItIs)
{
    OldProject();
    ASSERT_EQ(SysRename(SysPlaceOf(m_folder / "package/b.vhd"), SysPlaceOf(m_folder / "hdl/b.vhd")), 0);
    const std::string record = IconvertJournal::Format({7, 1, {{"package/b.vhd", "hdl/b.vhd"}}, {}});
    m_folder.Write("alu.prj.converting", record);
    {
        LockHolderProcess converting(Record());
        ASSERT_TRUE(converting.Held());
        EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::UnderWay);
        EXPECT_EQ(m_messages.WithId("CONVERSION_UNDER_WAY").size(), 1u);
        EXPECT_TRUE(Exists("hdl/b.vhd") && !Exists("package/b.vhd"));
        EXPECT_EQ(m_folder.Read("alu.prj.converting"), record);
    }
    m_folder.Write("alu.prj.converting", "quorlane-conversion 1\nversion 7 1\nfrom ../../b.vhd\nto hdl/b.vhd\n");
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Damaged);
    EXPECT_EQ(m_messages.WithId("CONVERSION_RECORD_DAMAGED").size(), 1u);
    EXPECT_TRUE(Exists("hdl/b.vhd") && Exists("alu.prj.converting"));
    // Mended, it is undone.
    m_folder.Write("alu.prj.converting", record);
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
    EXPECT_TRUE(Exists("package/b.vhd") && !Exists("hdl/b.vhd"));
}

// The copies of the packages that the open makes while it converts (each
// package into the package folder, under its name in hdl/): recorded all
// before the first is made, and gone first when the conversion is undone,
// in the shell or by the next open after a kill. A copy takes the name a
// moved package left ("a.vhd", the copy of hdl/a.vhd), and that package
// comes back to it all the same.
TEST_F(Converters, TheCopiesOfAConversionAreRecordedBeforeTheyAreMadeAndGoBeforeItsMovesAreUndone)
{
    TempFolder outside;
    const std::string p = m_folder.Path();
    // The copies a parse of each package in hdl/ asks for, and one of a
    // package outside the project folder, which the record cannot name.
    const auto copy = [&](IconvertJournal& journal) {
        for (const char* name : {"a.vhd", "a_1.vhd", "a_1_1.vhd", "b.vhd"})
            journal.DeferCopy(p + "/hdl/" + name, p + "/package/" + name);
        journal.DeferCopy(outside.Write("far.vhd", "far\n"), p + "/package/far.vhd");
    };
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the shell killed once its copies are made" : "the conversion stopped in the shell");
        OldProject();
        const std::map<std::string, std::string> before = Contents();
        const auto convert = [&](IconvertJournal& journal) {
            std::string reason;
            if (!journal.Begin(7, 1, reason)) return false;
            Convert(journal);
            copy(journal);
            // Nothing is copied before the copies are recorded.
            if (Exists("package/a.vhd") || Exists("package/b.vhd")) return false;
            return journal.MakeCopies();
        };
        // What the record and the package folder hold once the copies are made.
        const auto made = [&] {
            const std::optional<IconvertJournal::Contents> recorded =
                IconvertJournal::Parse(m_folder.Read("alu.prj.converting"));
            ASSERT_TRUE(recorded);
            EXPECT_EQ(recorded->copies, (std::vector<IconvertJournal::Move>{{"hdl/a.vhd", "package/a.vhd"},
                                                                            {"hdl/a_1.vhd", "package/a_1.vhd"},
                                                                            {"hdl/a_1_1.vhd", "package/a_1_1.vhd"},
                                                                            {"hdl/b.vhd", "package/b.vhd"}}));
            EXPECT_EQ(m_folder.Read("package/a.vhd"), "hdl/a.vhd\n") << "the copy took the name package/a.vhd left";
            EXPECT_FALSE(Exists("package/far.vhd")) << "a copy the record cannot name waits for the next parse";
        };
        if (killed) {
            const pid_t child = ::fork();
            if (child == 0) {
                IconvertJournal journal(Project());
                ::_exit(convert(journal) ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_EQ(status, 0);
            made();
            EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
        } else {
            IconvertJournal journal(Project());
            ASSERT_TRUE(convert(journal));
            made();
            const IconvertJournal::Undone undone = journal.Undo();
            EXPECT_EQ(undone.back, 5);
            EXPECT_EQ(undone.stuck, 0);
        }
        EXPECT_EQ(Contents(), before) << "every package back under its own name, no copy left";
        EXPECT_TRUE(m_messages.WithId("CONVERSION_NOT_PUT_BACK").empty());
    }
}

// An undoing cut short, taken up again: a name a package went back to is
// never taken for a copy's, even when the package holds the copy's bytes.
TEST_F(Converters, ANameAPackageWentBackToIsNotTakenForACopyWhenTheUndoingIsTakenUpAgain)
{
    m_folder.Write("alu.prj", "KEY SOLVATO \"7.1\"\n");
    m_folder.Write("hdl/a.vhd", "package a is end;\n");
    m_folder.Write("package/a.vhd", "package a is end;\n");  // the same bytes
    // The package went back to package/a.vhd and its copy went, before the
    // kill: the record names both still.
    const IconvertJournal::Contents contents{
        7, 1, {{"package/a.vhd", "hdl/a_1.vhd"}}, {{"hdl/a.vhd", "package/a.vhd"}}};
    m_folder.Write("alu.prj.converting", IconvertJournal::Format(contents));
    m_folder.Write("alu.prj.converting.lock", LockFileText(EndedLockWriter()));
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
    EXPECT_EQ(m_folder.Read("package/a.vhd"), "package a is end;\n");
    EXPECT_EQ(m_folder.Read("hdl/a.vhd"), "package a is end;\n");
    EXPECT_FALSE(Exists("alu.prj.converting") || Exists("hdl/a_1.vhd"));
}

// Records a conversion writes, of old projects drawn at random (packages and
// power files named as files already in their new folders, titles that are
// numbered forms themselves, names with dots and backslashes), each left by
// a shell that ended once its moves and copies were made: the next open
// takes every one of them and puts every file back.
TEST_F(Converters, EveryRecordAConversionWritesIsUndoneWhole)
{
    Draws draws(1975);
    const std::vector<std::string> titles = {"a", "a_1", "a_1_1", "b", "b_2", "x.y", "c_10", "q\\r", "_", "d_0"};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const char* folder : {"hdl", "package", "constraint", "simulation"})
            ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / folder)), 0);
        m_folder.Write("alu.prj", "KEY SOLVATO \"7.1\"\n");
        for (const std::string& title : titles) {
            if (draws.Chance(50)) Write("package/" + title + ".vhd");
            if (draws.Chance(40)) Write("hdl/" + title + ".vhd");
            for (const char* extension : {".vcd", ".saif"}) {
                if (draws.Chance(30)) Write("constraint/" + title + extension);
                if (draws.Chance(20)) Write("simulation/" + title + extension);
            }
        }
        Write("constraint/pins.pdc");
        const std::map<std::string, std::string> before = Contents();
        ASSERT_TRUE(ConvertInAShellThatEnds([&](IconvertJournal& journal) {
            // The parse's copy of packages of hdl/ into package/, under
            // their titles.
            std::vector<std::string> hdl;
            if (!SysListFolder(m_folder / "hdl", hdl)) return false;
            for (const std::string& name : hdl)
                if (draws.Chance(50))
                    journal.DeferCopy(m_folder / ("hdl/" + name),
                                      m_folder / ("package/" + name.substr(name.rfind('\\') + 1)));
            return journal.MakeCopies();
        }));
        const std::optional<IconvertJournal::Contents> recorded =
            IconvertJournal::Parse(m_folder.Read("alu.prj.converting"));
        ASSERT_TRUE(recorded);
        EXPECT_FALSE(IconvertJournal::ForeignStep(*recorded)) << m_folder.Read("alu.prj.converting");
        m_messages.Clear();
        EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
        EXPECT_TRUE(m_messages.WithId("CONVERSION_RECORD_FOREIGN").empty());
        EXPECT_EQ(Contents(), before);
    }
}

// A record holding one move or copy of any shape a conversion never makes
// (another folder, a hidden one, a nested one, the way back, a name that is
// neither the file's own nor its numbered form), among moves of the
// conversion's own shapes that were made: refused whole, nothing moved, the
// record kept, the step named.
TEST_F(Converters, ARecordWithAMoveOfAnotherShapeIsRefusedWholeAndMovesNothing)
{
    OldProject();
    const std::vector<IconvertJournal::Move> made = {{"package/a.vhd", "hdl/a_1.vhd"},
                                                     {"package/b.vhd", "hdl/b.vhd"},
                                                     {"constraint/d.vcd", "simulation/d.vcd"}};
    for (const IconvertJournal::Move& move : made) {
        m_folder.Write(move.to, m_folder.Read(move.from));
        ASSERT_EQ(::unlink((m_folder / move.from).c_str()), 0);
    }
    Write(".git/hooks/README");
    Write("hdl/evil.vhd");
    const std::map<std::string, std::string> moved = Contents();
    const std::vector<IconvertJournal::Move> foreignMoves = {
        {".git/hooks/post-checkout", "hdl/evil.vhd"},  {".bashrc", "hdl/.bashrc"},
        {"hdl/x.vhd", "package/x.vhd"},                {"package/x.vhd", "simulation/x.vhd"},
        {"constraint/x.vhd", "hdl/x.vhd"},             {"package/sub/x.vhd", "hdl/x.vhd"},
        {"package/x.vhd", "hdl/sub/x.vhd"},            {"x.vhd", "hdl/x.vhd"},
        {"package/x.vhd", "x.vhd"},                    {"package/x.vhd", "hdl/y.vhd"},
        {"package/x.vhd", "hdl/x_0.vhd"},              {"package/x.vhd", "hdl/x_01.vhd"},
        {"package/x.vhd", "hdl/x_1_.vhd"},             {"package/x.vhd", "hdl/x_1.vhd.sh"},
        {"package/x.vhd", "hdl/x.vhd_1"},              {"package/x.vhd", "hdl/x_-1.vhd"},
        {"package/x.vhd", "hdl/x_1.vhdl"},             {"package/x.vhd", "hdl/X.vhd"},
        {"package/x.vhd", "hdl/x_99999999999.vhd"},    {"package/evil", "hdl/evil.vhd"},
        {"package.old/x.vhd", "hdl/x.vhd"},            {"Package/x.vhd", "hdl/x.vhd"},
        {"package/x.vhd", "hdl/.git/x.vhd"},           {"constraint/d.saif", "simulation/e.saif"}};
    const std::vector<IconvertJournal::Move> foreignCopies = {
        {"hdl/b.vhd", "hdl/b.vhd"},           {"hdl/b.vhd", "package/c.vhd"},
        {"hdl/b.vhd", "package/sub/b.vhd"},   {"hdl/b.vhd", ".git/hooks/b.vhd"},
        {"hdl/evil.vhd", ".git/hooks/post-checkout"}};
    Draws draws(1976);
    const auto refused = [&](IconvertJournal::Contents contents, const IconvertJournal::Move& foreign, bool copy) {
        SCOPED_TRACE((copy ? "copy " : "move ") + foreign.from + " to " + foreign.to);
        std::vector<IconvertJournal::Move>& steps = copy ? contents.copies : contents.moves;
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(draws.Pick(steps.size() + 1)), foreign);
        EXPECT_EQ(IconvertJournal::ForeignStep(contents), (IconvertJournal::Foreign{foreign, copy}));
        const std::string record = IconvertJournal::Format(contents);
        m_folder.Write("alu.prj.converting", record);
        m_folder.Write("alu.prj.converting.lock", LockFileText(EndedLockWriter()));
        m_messages.Clear();
        EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Damaged);
        const std::vector<std::string> told = Texts("CONVERSION_RECORD_FOREIGN");
        ASSERT_EQ(told.size(), 1u);
        const std::string p = m_folder.Path();
        EXPECT_NE(told.front().find("names a " + std::string(copy ? "copy" : "move") + " that no conversion makes ('" +
                                    p + "/" + foreign.from + "' to '" + p + "/" + foreign.to + "')"),
                  std::string::npos)
            << told.front();
        EXPECT_TRUE(m_messages.WithId("CONVERSION_UNDONE").empty());
        std::map<std::string, std::string> now = Contents();
        EXPECT_EQ(now.at("alu.prj.converting"), record);
        now.erase("alu.prj.converting");
        now.erase("alu.prj.converting.lock");
        EXPECT_EQ(now, moved) << "nothing moved";
    };
    for (const IconvertJournal::Move& foreign : foreignMoves) {
        IconvertJournal::Contents contents{7, 1, {}, {}};
        for (const IconvertJournal::Move& move : made)
            if (draws.Chance(70)) contents.moves.push_back(move);
        refused(contents, foreign, false);
    }
    for (const IconvertJournal::Move& foreign : foreignCopies)
        refused({7, 1, made, {{"hdl/a_1.vhd", "package/a_1.vhd"}}}, foreign, true);

    // Its own moves alone, the record is taken and undone.
    m_folder.Write("alu.prj.converting", IconvertJournal::Format({7, 1, made, {}}));
    EXPECT_EQ(IconvertJournal::Recover(Project(), Version(7, 1)), IconvertJournal::Found::Undone);
    EXPECT_EQ(m_folder.Read("package/a.vhd"), "package/a.vhd\n");
    EXPECT_FALSE(Exists("hdl/a_1.vhd") || Exists("alu.prj.converting"));
}

// Records of the conversion's own shape whose undoing would take the only
// name of a user's file: a copy of a file onto itself (under its own name,
// through a link to it, a second name of it, a folder link), a copy whose
// source leads out to a file of the same bytes, a move whose two names are
// one file through a link, a move whose new name leads out to a file of
// the same bytes (a link put over the user's file). Each file keeps its bytes under a name of its
// own in the project, and the file outside is left as it was.
TEST_F(Converters, ARecordOfTheConversionsOwnShapeNeverTakesTheOnlyNameOfAFile)
{
    TempFolder outside;
    const std::string mine = "package mine is end;\n";
    const std::string far = outside.Write("a.vhd", mine);
    // A link (or a second name, `hard`) at `name` to `target`.
    const auto link = [&](const std::string& target, const std::string& name, bool hard = false) {
        std::filesystem::create_directories(std::filesystem::path(m_folder / name).parent_path());
        const int made = hard ? ::link((m_folder / target).c_str(), (m_folder / name).c_str())
                              : ::symlink(target.c_str(), (m_folder / name).c_str());
        ASSERT_EQ(made, 0) << name;
    };
    struct Case {
        const char* what;
        IconvertJournal::Contents contents;
        std::string file;  // the user's file
        std::function<void()> plant;
        std::vector<std::string> names;  // where its bytes may stay
    };
    const IconvertJournal::Contents copy{7, 1, {}, {{"hdl/a.vhd", "package/a.vhd"}}};
    const IconvertJournal::Contents move{7, 1, {{"package/a.vhd", "hdl/a.vhd"}}, {}};
    const std::vector<Case> cases = {
        {"a copy onto itself",
         {7, 1, {}, {{"package/a.vhd", "package/a.vhd"}}},
         "package/a.vhd",
         [] {},
         {"package/a.vhd"}},
        {"a copy from a link to it",
         copy,
         "package/a.vhd",
         [&] { link("../package/a.vhd", "hdl/a.vhd"); },
         {"package/a.vhd"}},
        {"a copy from a second name of it",
         copy,
         "package/a.vhd",
         [&] { link("package/a.vhd", "hdl/a.vhd", true); },
         {"package/a.vhd"}},
        {"a copy through a folder link", copy, "package/a.vhd", [&] { link("package", "hdl"); }, {"package/a.vhd"}},
        {"a copy from a link that leads out",
         copy,
         "package/a.vhd",
         [&] { link(far, "hdl/a.vhd"); },
         {"package/a.vhd"}},
        {"a move whose old name links to its new",
         move,
         "hdl/a.vhd",
         [&] { link("../hdl/a.vhd", "package/a.vhd"); },
         {"package/a.vhd", "hdl/a.vhd"}},
        {"a move whose new name links to its old",
         move,
         "package/a.vhd",
         [&] { link("../package/a.vhd", "hdl/a.vhd"); },
         {"package/a.vhd"}},
        {"a move through a folder link", move, "hdl/a.vhd", [&] { link("hdl", "package"); }, {"hdl/a.vhd"}},
        {"a move whose new name leads out to a file of its bytes",
         move,
         "package/a.vhd",
         [&] { link(far, "hdl/a.vhd"); },
         {"package/a.vhd"}},
    };
    for (const Case& laid : cases) {
        SCOPED_TRACE(laid.what);
        for (const char* folder : {"hdl", "package", "simulation"}) std::filesystem::remove_all(m_folder / folder);
        m_folder.Write("alu.prj", "KEY SOLVATO \"7.1\"\n");
        m_folder.Write(laid.file, mine);
        laid.plant();
        ASSERT_FALSE(IconvertJournal::ForeignStep(laid.contents)) << "of the conversion's own shape";
        m_folder.Write("alu.prj.converting", IconvertJournal::Format(laid.contents));
        m_folder.Write("alu.prj.converting.lock", LockFileText(EndedLockWriter()));
        IconvertJournal::Recover(Project(), Version(7, 1));
        const bool kept = std::any_of(laid.names.begin(), laid.names.end(), [&](const std::string& name) {
            SysStatInfo status;
            return SysNameStat(m_folder / name, &status) == 0 && SysIsRegularFile(status) &&
                   m_folder.Read(name) == mine;
        });
        EXPECT_TRUE(kept) << "the file's bytes stay under a name of its own";
        EXPECT_EQ(outside.Read("a.vhd"), mine);
    }
}
