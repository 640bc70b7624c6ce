#include "RepositoryTestSupport.h"
#include "TempFolder.h"

#include "imodel/cores/ImodelCvlibRepository.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class CvlibRepositoryTest : public testing::Test {
protected:
    CvlibRepositoryTest()
    {
        const std::string library = folder.Write("cells.v", "module OR2(input A, B, output Y); endmodule\n"
                                                            "module VCC(output Y); endmodule\n"
                                                            "module AND2(input A, B, output Y); endmodule\n"
                                                            "module GND(output Y); endmodule\n"
                                                            "module PWR(output Y); endmodule\n");
        DefSetFL("VERILOGLIB", library.c_str());
    }
    ~CvlibRepositoryTest() override { DefUnset("VERILOGLIB"); }

    Lines Cells() const
    {
        const auto [first, last] = repository.GetBrennicCells();
        return Lines(first, last);
    }

    TempFolder folder;
    ImodelCvlibRepository repository;
    RepositoryEventRecorder recorder{&repository};
};

TEST_F(CvlibRepositoryTest, WithoutALibraryNamedTheListStaysAndAnUnreadableOneListsNothing)
{
    // The cells in the loader's order, the supply cells left out.
    const Lines cells = {"AND2", "OR2"};
    repository.LoadPlugin();
    ASSERT_EQ(Cells(), cells);
    // A reload of the same library lists each cell once.
    repository.LoadPlugin();
    EXPECT_EQ(Cells(), cells);

    // No library named, unset or set to nothing: unreadable, and the list
    // loaded before stays as it was.
    for (const bool unset : {true, false}) {
        if (unset)
            DefUnset("VERILOGLIB");
        else
            DefSetFL("VERILOGLIB", "");
        recorder.lines.clear();
        EXPECT_TRUE(repository.LoadPlugin());
        EXPECT_EQ(Cells(), cells);
        EXPECT_EQ(repository.GetPluginState(), CatalogUnreadable);
        const Lines told = unset ? Lines{"changed cvlib 0", "ready cvlib"} : Lines{"ready cvlib"};
        EXPECT_EQ(recorder.lines, told);
    }

    // A library named but not readable is listed afresh: it has no cells.
    const std::string missing = folder / "missing.v";
    DefSetFL("VERILOGLIB", missing.c_str());
    DebugCapture debug;
    const int assertions = SysAssertionCount();
    EXPECT_TRUE(repository.LoadPlugin());
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(repository.GetPluginState(), CatalogUnreadable);
    EXPECT_EQ(debug.Text(), "ERROR: Unable to read the cell library " + missing + "\n");
    EXPECT_EQ(SysAssertionCount(), assertions);

    // A removal empties the list whatever the variable says.
    DefUnset("VERILOGLIB");
    repository.LoadPlugin();
    DefSetFL("VERILOGLIB", (folder / "cells.v").c_str());
    repository.LoadPlugin();
    ASSERT_EQ(Cells().size(), 2u);
    repository.RemovePlugin();
    EXPECT_TRUE(Cells().empty());
}

}  // namespace
