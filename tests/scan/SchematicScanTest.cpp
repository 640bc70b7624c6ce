// Schematics scanned through the wire files of their pages.
#include "DebugCapture.h"
#include "ScanDesignSupport.h"

namespace {

// Every test here starts from the shared scan fixture with the design's default VHDL flag cleared,
// so no schematic scan below sees that default set.
class SchematicScan : public ScanDesignFixture {
protected:
    void SetUp() override
    {
        ScanDesignFixture::SetUp();
        // The base SetUp runs first; the flag is then cleared for each test of this fixture.
        Design().SetDefaultVHDL(false);
    }
};

}  // namespace

TEST_F(SchematicScan, PagesFoundOnDiskAreScannedFromTheLastDownToTheFirst)
{
    m_folder.Write("wir/top.1", "I 1 page1 1 0 0\n");
    m_folder.Write("wir/top.2", "V 2\r\nI 7 page2 1 0 0\r\nN 3\r\n");
    m_folder.Write("wir/top.3", "I 9 page3 1 0 0\n");
    const std::string page3 = m_folder.Write("sch/top.3", "");
    // Entering page 3's schematic file lets the test check below that the unit takes the last
    // page's file, not the file it was scanned from.
    Enter(page3, "work", zorpaFT_SCH);
    // No page range is given, so the pages are looked up on disk: 1, 2 and 3 exist, and their
    // instances come out from page 3 down to page 1.
    const Result result = Scan("sch/top.1", "", zorpaMODULE_SCHEMATIC);
    EXPECT_TRUE(result.parsed);
    EXPECT_EQ(Tree(), "TOP\n"
                      "  PAGE3 ?\n"
                      "  PAGE2 ?\n"
                      "  PAGE1 ?\n");
    // The unit stands for the schematic's last page.
    ASSERT_NE(Unit("TOP"), nullptr);
    EXPECT_EQ(Unit("TOP")->GetFileName(), page3);
    EXPECT_EQ(Unit("TOP")->GetModuleType(), zorpaMODULE_SCHEMATIC);
}

TEST_F(SchematicScan, HdlBlocksKeepTheirNameAndOddSymbolsAreSkipped)
{
    m_folder.Write("wir/cpu.1", "I 1 alu 1 0 0\n"
                                "AS 0 VHDL=Alu\n"
                                "I 2 reg8 1 0 0\n"
                                "I 3 ? 1 0 0\n"
                                "I 4 builtin:gnd 1 0 0\n"
                                "I 5\n"
                                "I\n"
                                "I 6 cpu 1 0 0\n"
                                "AS 0 VERILOG=Mem=Core\n"
                                "I 7 core 1 0 0\n");
    // The last two arguments give the first and last page, here page 1 only.
    const Result result = Scan("sch/cpu.1", "", zorpaMODULE_SCHEMATIC, "work", false, {}, 1, 1);
    EXPECT_TRUE(result.parsed);
    // Given pages are taken as they are: the unit keeps the schematic's file.
    EXPECT_EQ(Tree(), "CPU\n"
                      "  Alu ?\n"
                      "  REG8 ?\n"
                      "  Core ?\n");
    EXPECT_EQ(Unit("CPU")->GetFileName(), m_folder / "sch/cpu.1");
}

TEST_F(SchematicScan, AMissingPageIsReportedAndTheOthersAreStillRead)
{
    m_folder.Write("wir/blk.2", "I 1 sub 1 0 0\n");
    testing::internal::CaptureStdout();
    // Pages 1 to 3 are asked for, but only page 2 has a wire file.
    const Result result = Scan("sch/blk.1", "", zorpaMODULE_SCHEMATIC, "work", false, {}, 1, 3);
    // One message for each of the missing pages 1 and 3.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open file!\nUnable to open file!\n");
    EXPECT_TRUE(result.parsed);
    EXPECT_EQ(Tree(), "BLK\n"
                      "  SUB ?\n");
}

TEST_F(SchematicScan, OnlyTheFilesOwnNameGivesThePageAndPagesStopAtTheFirstGap)
{
    // The dot of a folder is no extension: the schematic "top" has page 0.
    m_folder.Write("my.design/wir/top.0", "I 1 zero 1 0 0\n");
    m_folder.Write("my.design/wir/top.1", "I 1 one 1 0 0\n");
    m_folder.Write("my.design/wir/top.3", "I 1 three 1 0 0\n");
    // Pages 0 and 1 are read; page 3 is never reached because page 2 is missing.
    const Result result = Scan("my.design/sch/top", "", zorpaMODULE_SCHEMATIC);
    EXPECT_TRUE(result.parsed);
    EXPECT_EQ(Tree(), "TOP\n"
                      "  ONE ?\n"
                      "  ZERO ?\n");
    // A page number past the range of numbers ends the search.
    m_folder.Write("wir/big.2147483647", "I 1 last 1 0 0\n");
    // The design is emptied so that BIG's tree stands alone.
    Clear();
    // 2147483647 is the greatest 32-bit signed value, so no page after it can be counted.
    EXPECT_TRUE(Scan("sch/big.2147483647", "", zorpaMODULE_SCHEMATIC).parsed);
    EXPECT_EQ(Tree(), "BIG\n"
                      "  LAST ?\n");
}

TEST_F(SchematicScan, ACellOfTheMakersLibraryPlacedOnAPageIsAnInstanceLikeAnyOther)
{
    const std::string cells = m_folder.Write("cells.v", "module AND2(input A, B, output O); endmodule\n"
                                                        "module INV(input A, output Y); endmodule\n");
    // The cell file is set as the Verilog library, so AND2 and INV are known cells.
    DefSetFL("VERILOGLIB", cells.c_str());
    m_folder.Write("wir/glue.1", "I 1 and2 1 0 0\n"
                                 "I 2 inv 1 0 0\n"
                                 "I 3 inv 1 0 0\n"
                                 "I 4 glue 1 0 0\n"
                                 "I 5 sub 1 0 0\n");
    // Debug output is captured to check for the self-instantiation error.
    DebugCapture debug;
    const Result result = Scan("sch/glue.1", "", zorpaMODULE_SCHEMATIC, "work", false, {}, 1, 1);
    EXPECT_TRUE(result.parsed);
    // Each cell once, as a placeholder until something declares it; the
    // schematic placing itself is no sub-block.
    EXPECT_TRUE(debug.Holds("Error: the module GLUE is instantiating itself.\n"));
    EXPECT_EQ(Tree(), "GLUE\n"
                      "  AND2 ?\n"
                      "  INV ?\n"
                      "  SUB ?\n");
    // Each name appears once, in name order, including GLUE itself, though INV is placed twice.
    EXPECT_EQ(result.found, (std::vector<std::string>{"AND2", "GLUE", "INV", "SUB"}));
}
