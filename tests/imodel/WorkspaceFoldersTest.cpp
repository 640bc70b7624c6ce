// Which changed files the core workspace is told of, and which core
// descriptions the watcher leaves to the block-design engine: those whose
// folder in the project begins with a word that the option lists, a folder
// variable standing for its folder. The word is a beginning of the folder's
// name, not a whole folder: "hdl" takes "hdlx" too.
#include "OptionsScope.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/model/ImodelFlowServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

IfileObjectEx FileIn(const std::string& stored)
{
    return IfileObjectEx(IfileObject(ImodelFileName(stored), zorpaFT_OMBRIX_CXF, ImodelFMInternal, true, true), false);
}

struct Case {
    const char* listed;  // the option's value
    const char* stored;  // the file's stored name
    bool concerned;
};

}  // namespace

TEST(WorkspaceFolders, AFileConcernsTheWorkspaceWhenItsFolderBeginsWithAListedWord)
{
    const Case cases[] = {
        {"IDE_COMPONENT_FOLDER", "<project>/component/ram/ram.cxf", true},
        {"IDE_COMPONENT_FOLDER", "<project>/Component/ram.cxf", true},
        {"IDE_COMPONENT_FOLDER", "<project>\\COMPONENT\\ram.cxf", true},
        // The word is the beginning of the name: a neighbour whose name
        // goes on is taken as well.
        {"IDE_COMPONENT_FOLDER", "<project>/componentx/ram.cxf", true},
        {"hdl", "<project>/hdl2/top.v", true},
        {"hdl", "<project>/hd/top.v", false},
        {"hdl kiltora", "<project>/kiltora/core/a.gen", true},
        {"IDE_KILTORA_FOLDER", "<project>/kiltora/a.gen", true},
        {"IDE_DREMMET_FOLDER IDE_CONSTRAINTS_FOLDER", "<project>/constraint/top.pdc", true},
        {"IDE_HDL_FOLDER", "<project>/simulation/run.do", false},
        // A word longer than the folder is no beginning of it.
        {"component/ram", "<project>/component/ram.cxf", false},
        {"component/ram", "<project>/component/ram/x/ram.cxf", true},
        // A file of the project folder itself, or outside the project.
        {"component", "<project>/ram.cxf", false},
        {"component", "/elsewhere/component/ram.cxf", false},
        // The word stands for itself when it names no folder variable.
        {"IDE_OTHER_FOLDER", "<project>/IDE_OTHER_FOLDER/a.cxf", true},
    };
    for (const Case& one : cases) {
        const IfileObjectEx file = FileIn(one.stored);
        {
            OptionsScope options(std::string("IDE_NOTIFY_WS_FILECHANGED_FROM = ") + one.listed + "\n");
            EXPECT_EQ(ImodelNotifyChangeToWS(file), one.concerned) << one.listed << " / " << one.stored;
            EXPECT_TRUE(ImodelTrackCXFChange(file)) << one.stored;
        }
        OptionsScope options(std::string("IDE_IGNORE_CXF_CHANGES_FROM = ") + one.listed + "\n");
        EXPECT_EQ(ImodelTrackCXFChange(file), !one.concerned) << one.listed << " / " << one.stored;
        EXPECT_FALSE(ImodelNotifyChangeToWS(file)) << one.stored;
    }
}
