// The design manager: the project file stream and the design's libraries
// with their events.
#include "MessageRecorder.h"
#include "RecordingView.h"
#include "TempFolder.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "src/imodel/design/imodelDesignManagerImpl.h"

#include <foundation/Sys.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

using Library = ImodelDesignManager::Library;
using Names = std::vector<std::string>;

// Builds a VHDL module, or a package when isPackage is set, tagged with the library's name, and
// returns the pointer from the first member of the pair that the library's module set's Insert
// returns.
ImodelModule* AddUnit(Library& library, const std::string& name, bool isPackage = false)
{
    auto unit =
        std::make_unique<ImodelModule>(name, nullptr, zorpaMODULE_VHDL, isPackage, library.GetName(), "", false);
    return library.GetModules()->Insert(std::move(unit)).first;
}

// How many of the process's open descriptors name `path`.
int DescriptorsOf(const std::string& path)
{
    // Each entry under /proc/self/fd is a link to an open file, so this count works only where
    // that folder exists. A result of 0 means the process holds no descriptor on the file.
    int count = 0;
    std::vector<std::string> fds;
    SysListFolder("/proc/self/fd", fds);
    for (const std::string& fd : fds) {
        std::string target;
        // Both sides are resolved paths, so a relative or linked `path` still matches the
        // descriptor's target.
        if (SysReadLink("/proc/self/fd/" + fd, target) && target == SysGetRealPath(path)) ++count;
    }
    return count;
}

Names LibraryNames(const ImodelDesignManager& manager)
{
    Names names;
    // GetLibraries yields a begin and end pair, and the names come out in the manager's own order.
    for (auto [it, end] = manager.GetLibraries(); it != end; ++it) names.push_back((*it)->GetName());
    return names;
}

class ImodelDesignManagerTest : public ::testing::Test {
protected:
    // Creates the model singleton before a test runs. Each test gets a fresh manager through the
    // member below.
    void SetUp() override { Imodel::GetInstance(); }
    imodelDesignManagerImpl manager;
};

}  // namespace

TEST_F(ImodelDesignManagerTest, ResetMakesWorkAndAddingAnExistingLibraryInAnyCaseSendsNothing)
{
    RecordingView view;
    manager.Reset();
    EXPECT_EQ(view.Names(), (Names{"IeventModulePreRemoveAll", "IeventModulePostRemoveAll", "IeventLibraryAdded"}));
    EXPECT_EQ(LibraryNames(manager), Names{"work"});
    view.Clear();
    const ImodelDesignManager::LibraryPtr work = manager.FindLibraryByName("WORK");
    // Library names match in any letter case, so these calls return the existing work library
    // instead of adding a second one.
    EXPECT_EQ(manager.AddLibrary("Work", true), work);
    EXPECT_EQ(manager.AddLibrary(boost::make_shared<Library>("wOrK", "/src", "/sim/work"), true), work);
    EXPECT_EQ(work->GetLocation(), "/src");
    EXPECT_TRUE(view.Names().empty());
    EXPECT_EQ(manager.AddLibrary(ImodelDesignManager::LibraryPtr(), true), nullptr);

    // Only the call passing true shows up as an IeventLibraryAdded event below.
    manager.AddLibrary("mylib", false);
    manager.AddLibrary("other", true);
    EXPECT_EQ(view.Names(), Names{"IeventLibraryAdded"});
    manager.EraseLibrary("MYLIB");
    EXPECT_EQ(LibraryNames(manager), (Names{"work", "other"}));
    MessageRecorder messages;
    // A line break in a name is refused with one INVALID_NAME_CHAR message, and no library comes
    // back.
    EXPECT_EQ(manager.AddLibrary("bad\nname", true), nullptr);
    EXPECT_EQ(messages.WithId("INVALID_NAME_CHAR").size(), 1u);

    // Removing everything sends one batch between its own events.
    AddUnit(*work, "unit");
    view.Clear();
    manager.RemoveAll();
    ASSERT_EQ(view.Batches().size(), 3u);
    EXPECT_EQ(view.Names(), (Names{"IeventLibraryRemoved", "IeventLibraryRemoved", "IeventModulePreRemoveAll",
                                   "IeventModulePostRemoveAll"}));
}

TEST_F(ImodelDesignManagerTest, TheStreamHoldsTheProjectFileUntilItIsDropped)
{
    TempFolder folder;
    const std::string file = folder.Write("p.prj", "KEY x\n");
    // Passing true makes a new, unopened stream, and passing false drops the stream altogether.
    manager.ResetProjectFileStream(true);
    ASSERT_TRUE(manager.GetProjectFileStream()->Open(file));
    EXPECT_EQ(DescriptorsOf(file), 1);
    // A new stream starts unopened and lets the old file go.
    manager.ResetProjectFileStream(true);
    EXPECT_FALSE(manager.GetProjectFileStream()->IsOpen());
    EXPECT_EQ(DescriptorsOf(file), 0);
    ASSERT_TRUE(manager.GetProjectFileStream()->Open(file));
    manager.ResetProjectFileStream(false);
    EXPECT_FALSE(manager.HasProjectFileStream());
    EXPECT_EQ(DescriptorsOf(file), 0);
    // Dropping the stream leaves the file's text as it was.
    EXPECT_EQ(folder.Read("p.prj"), "KEY x\n");
}
