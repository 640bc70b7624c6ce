// open_project converting a project of release 7.1 with the console host,
// whose conversion moves the packages into hdl/ and the power files into
// simulation/: an open that cannot save the converted project file puts
// every file back and opens nothing, and a project another shell is
// converting is left to it. (The scenario project_convert_killed shows
// shells killed amid their conversion.)
#include "FilesBelow.h"
#include "KilledWriter.h"
#include "LockFiles.h"
#include "MessageRecorder.h"
#include "TempFolder.h"

#include <cstdio>

#include "ConsoleHost.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdNewProject.h"
#include "icmd/project/IcmdOpenProject.h"
#include "iconvert/IconvertJournal.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelFreeLater.h"
#include "imodel/model/Imodel.h"
#include "src/icmd/project/IcmdProjectFileGuard.h"

#include <foundation/AcmdManager.h>
#include <foundation/Def.h>
#include <foundation/Sys.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class ConversionRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefReset();
        ASSERT_TRUE(DefLoadDefaultsFromText("IDE_MAJOR = 8\nIDE_MINOR = 4\nIDE_MIXED_HDL_ENABLED = 1\n"
                                            "@choices FAM = ZX3\n@choices DIE[QFAM=ZX3] = zx3_10\n"
                                            "@choices PACKAGE[QFAM=ZX3,QDIE=zx3_10] = tq100\n"));
        AcmdManager::GetInstance().SetCurrentFolder(m_folder.Path());
        Imodel::GetInstance().SetHost(&m_host);
        ASSERT_TRUE(IcmdDoNewProject(false, "alu", m_folder / "alu", true, "ZX3", "zx3_10", "tq100"));
        ASSERT_TRUE(IcmdDoCloseProject(false, false));
        m_fresh = m_folder.Read("alu/alu.prj");
        // The project as release 7.1 left it: two packages in package/, a
        // power file with the constraints.
        std::string text = m_fresh;
        const std::size_t version = text.find("KEY SOLVATO \"8.4\"");
        const std::size_t list = text.find("LIST FileManager\n");
        ASSERT_TRUE(version != std::string::npos && list != std::string::npos);
        text.insert(list + 17, "VALUE \"<project>/package/p.vhd,hdl\"\nENDFILE\nVALUE \"<project>/package/q.vhd,hdl\"\n"
                               "ENDFILE\nVALUE \"<project>/constraint/d.vcd,vcd\"\nENDFILE\n");
        text.replace(version, 17, "KEY SOLVATO \"7.1\"");
        m_folder.Write("alu/alu.prj", text);
        m_folder.Write("alu/package/p.vhd", "package p is end;\n");
        m_folder.Write("alu/package/q.vhd", "package q is end;\n");
        m_folder.Write("alu/constraint/d.vcd", "$comment d $end\n");
        m_before = Contents();
    }
    void TearDown() override
    {
        IcmdSetProjectFileLockWait(10000);
        if (Design().IsProjectOpen()) IcmdDoCloseProject(false, false);
        Imodel::GetInstance().SetHost(m_previousHost);
        AcmdManager::GetInstance().SetCurrentFolder(std::string());
        DefReset();
    }

    static ImodelDesignManager& Design() { return *Imodel::GetInstance().GetDesignManager(); }
    // Every file of the project with what it holds.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const std::string& name : FilesBelow(m_folder / "alu"))
            if (!name.ends_with('/')) contents[name] = m_folder.Read("alu/" + name);
        return contents;
    }
    bool Open() { return IcmdDoOpenProject((m_folder / "alu/alu.prj").c_str(), false, false); }

    TempFolder m_folder;
    std::string m_fresh;  // the project file new_project wrote
    MessageRecorder m_messages;
    ImodelHost* m_previousHost = Imodel::GetInstance().GetHost();
    ConsoleHost m_host;
    std::map<std::string, std::string> m_before;
};

}  // namespace

TEST_F(ConversionRecord, AConvertedProjectFileThatCannotBeSavedPutsEveryFileBackAndOpensNothing)
{
    // Another machine's shell saves the project: its lock is not taken over.
    SysTemporaryWriter elsewhere = SysThisTemporaryWriter();
    elsewhere.machine ^= 1;
    const std::string lock = LockFileText(elsewhere, "elsewhere");
    m_folder.Write("alu/alu.prj.lock", lock);
    IcmdSetProjectFileLockWait(0);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Design().IsProjectOpen());
    EXPECT_EQ(m_messages.WithId("MOVED").size(), 3u) << "the conversion moved its files";
    EXPECT_EQ(m_messages.WithId("CONVERSION_NOT_SAVED").size(), 1u);
    ASSERT_EQ(m_messages.WithId("CONVERSION_UNDONE").size(), 1u);
    EXPECT_NE(m_messages.WithId("CONVERSION_UNDONE").front().text.find("the 3 files it had moved are back"),
              std::string::npos);
    // The project as it was; beside it the copy of its file the conversion
    // keeps, and the other shell's lock.
    std::map<std::string, std::string> expected = m_before;
    expected["alu.prj.convert.7.1.bak"] = m_before.at("alu.prj");
    expected["alu.prj.lock"] = lock;
    EXPECT_EQ(Contents(), expected);

    // Once the other shell is done, the project converts.
    ASSERT_EQ(SysDelete(SysUserPath(m_folder / "alu/alu.prj.lock")), 0);
    m_messages.Clear();
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_folder.Read("alu/hdl/p.vhd"), "package p is end;\n");
    EXPECT_EQ(m_folder.Read("alu/simulation/d.vcd"), "$comment d $end\n");
    const std::string saved = m_folder.Read("alu/alu.prj");
    EXPECT_NE(saved.find("VALUE \"<project>/hdl/q.vhd,hdl\""), std::string::npos);
    EXPECT_EQ(saved.find("package/"), std::string::npos);
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "alu/alu.prj.converting"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "alu/alu.prj.converting.lock"));
}

TEST_F(ConversionRecord, AProjectThatAnotherShellConvertsIsLeftToIt)
{
    // The other shell has moved one package so far.
    ASSERT_TRUE(UtlValidateOrCreateFolder(SysUserPath(m_folder / "alu/hdl")));
    ASSERT_EQ(::rename((m_folder / "alu/package/p.vhd").c_str(), (m_folder / "alu/hdl/p.vhd").c_str()), 0);
    const std::string record = IconvertJournal::Format({7, 1, {{"package/p.vhd", "hdl/p.vhd"}}, {}});
    m_folder.Write("alu/alu.prj.converting", record);
    const std::map<std::string, std::string> converting = Contents();
    {
        LockHolderProcess other(m_folder / "alu/alu.prj.converting");
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(Open());
        EXPECT_FALSE(Design().IsProjectOpen());
        EXPECT_EQ(m_messages.WithId("CONVERSION_UNDER_WAY").size(), 1u);
        EXPECT_TRUE(m_messages.WithId("MOVED").empty());
        std::map<std::string, std::string> now = Contents();
        now.erase("alu.prj.converting.lock");
        EXPECT_EQ(now, converting);
    }
    // Killed meanwhile: the next open undoes its moves, then converts.
    m_messages.Clear();
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_messages.WithId("CONVERSION_UNDONE").size(), 1u);
    EXPECT_EQ(m_messages.WithId("MOVED").size(), 3u);
    EXPECT_EQ(m_folder.Read("alu/hdl/p.vhd"), "package p is end;\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "alu/hdl/p_1.vhd"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "alu/alu.prj.converting"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(m_folder / "alu/alu.prj.converting.lock"));
}

// A 7.1 project whose package/ holds "pk.vhd" and "pk_1.vhd" while hdl/
// holds "pk.vhd": the conversion moves the packages to hdl/pk_1.vhd and
// hdl/pk_1_1.vhd, and the open's parse then copies each of the three
// packages into package/ under its name in hdl/, the copies taking names
// the packages left. A shell killed at each step of the conversion's
// writes, its package copies included, leaves a project that the next open
// converts whole: every unit where an uninterrupted conversion puts it,
// every file listed, nothing else left.
TEST_F(ConversionRecord, AShellKilledAtEachStepOfItsCopiesLeavesAProjectTheNextOpenConvertsWhole)
{
    const std::map<std::string, std::string> packages = {
        {"hdl/pk.vhd", "package pk_c is\n  constant c : integer := 3;\nend;\n"},
        {"package/pk.vhd", "package pk_a is\n  constant a : integer := 1;\nend;\n"},
        {"package/pk_1.vhd", "package pk_b is\n  constant b : integer := 2;\nend;\n"}};
    const auto old = [&] {
        ASSERT_EQ(SysRemoveFolderRecursively(SysUserPath(m_folder / "alu")), 0);
        std::string list = "LIST FileManager\n";
        for (const auto& [name, text] : packages) {
            m_folder.Write("alu/" + name, text);
            list += "VALUE \"<project>/" + name + ",hdl\"\nENDFILE\n";
        }
        std::string project = m_fresh;
        project.replace(project.find("KEY SOLVATO \"8.4\""), 17, "KEY SOLVATO \"7.1\"");
        project.replace(project.find("LIST FileManager\n"), 17, list);
        m_folder.Write("alu/alu.prj", project);
    };
    // Where an uninterrupted conversion puts each package's unit.
    const std::map<std::string, std::string> units = {
        {"pk_a", "hdl/pk_1.vhd"}, {"pk_b", "hdl/pk_1_1.vhd"}, {"pk_c", "hdl/pk.vhd"}};
    const auto unitsWhereTheyBelong = [&] {
        std::vector<std::string> wrong;
        for (const auto& [unit, file] : units)
            if (!ImodelFindModuleInAnyLib(unit, m_folder / ("alu/" + file))) wrong.push_back(unit + " in " + file);
        return wrong;
    };

    old();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(unitsWhereTheyBelong().empty());
    ASSERT_TRUE(IcmdDoCloseProject(false, false));
    const std::map<std::string, std::string> converted = Contents();
    ASSERT_EQ(converted.at("package/pk_1.vhd"), packages.at("package/pk.vhd")) << "the copy of hdl/pk_1.vhd";

    const auto steps = [](const std::string& path) {
        return path.ends_with("/alu.prj.converting") || path.find("/alu/package/") != std::string::npos;
    };
    int kills = 0;
    for (int n = 0; n < 60; ++n) {
        SCOPED_TRACE("killed at step " + std::to_string(n));
        old();
        m_messages.Clear();
        // The shell converting, killed at its n-th write step of the record
        // or of the package folder. The design the last close let go of is
        // freed first: the thread that frees it is not the child's.
        ImodelWaitForFreedMemory();
        const WriterAtStep writer = KillWriterAtStep([&] { return Open(); }, steps, n);
        ASSERT_NE(writer.pid, -1);
        if (!writer.killed) {
            EXPECT_EQ(writer.status, 0) << "the open no kill stopped";
            break;
        }
        ++kills;
        ASSERT_TRUE(Open()) << "the next open";
        EXPECT_TRUE(unitsWhereTheyBelong().empty()) << testing::PrintToString(unitsWhereTheyBelong());
        EXPECT_TRUE(m_messages.WithId("CONVERSION_NOT_PUT_BACK").empty());
        ASSERT_TRUE(IcmdDoCloseProject(false, false));
        std::map<std::string, std::string> now = Contents();
        EXPECT_EQ(now, converted);
    }
    // The record's writes (begun, the moves, the copies) and each copy's.
    EXPECT_GE(kills, 3 * 4 + 3 * 3);
}
