/*
 * Tests how the process-wide repository manager handles user repositories. The fixture gives the
 * model a fake callback holding the manager's added and removed handlers, so adding or removing a
 * user repository is announced. It also records the repository names present at the start.
 * Afterwards it clears the callback, removes the test locations and drops any user repository
 * left. The test adds, finds and removes repositories by name, location and pointer, then checks
 * the removals heard.
 */
#include "RepositoryTestSupport.h"

#include "imodel/cores/ImodelRepMgrCallBack.h"
#include "imodel/cores/ImodelRepositoryMgr.h"

#include <dastrel/DastrelModel.h>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Names come in the manager's own order, so comparing lists also checks the order.
Lines RepositoryNames()
{
    Lines names;
    for (const auto& repository : ImodelRepositoryMgr::GetInstance().GetRepositories())
        names.push_back(repository->GetName());
    return names;
}

// The manager is process-wide: every test leaves the list as it found it.
class RepositoryMgrTest : public testing::Test {
protected:
    RepositoryMgrTest()
    {
        callback->added = ImodelRepMgrCallBack().GetUserPluginAddedCallback();
        callback->removed = ImodelRepMgrCallBack().GetUserPluginRemovedCallback();
        DastrelModel::GetInstance().Init(callback, Dastrel::UserRepositoryFileDefault);
        before = RepositoryNames();
    }
    ~RepositoryMgrTest() override
    {
        // Init gets an empty callback before the cleanup, so the removals below run without the
        // test's callback.
        DastrelModel::GetInstance().Init({}, Dastrel::UserRepositoryFileDefault);
        for (const char* location : {"/a", "/b", "/c"}) DastrelModel::GetInstance().RemoveUserRep(location);
        for (const auto& repository : Manager().GetRepositories()) {
            if (repository->IsUserRepository())
                ImodelRepositoryMgr::OnUserRepRemoved(boost::make_shared<FakePlugin>("", repository->GetName()));
        }
    }

    static ImodelRepositoryMgr& Manager() { return ImodelRepositoryMgr::GetInstance(); }
    Lines With(const Lines& added) const
    {
        // The names present at the start, then the added ones in order. For example, before {x}
        // with {"first", "second"} gives {x, first, second}.
        Lines names = before;
        names.insert(names.end(), added.begin(), added.end());
        return names;
    }

    boost::shared_ptr<FakeCallback> callback = boost::make_shared<FakeCallback>();
    CallbackHost host{callback};
    Lines before;
};

TEST_F(RepositoryMgrTest, UserRepositoriesComeAndGoByAnnouncement)
{
    RepositoryEventRecorder recorder;
    EXPECT_TRUE(Manager().AddUserRepository("first", "/a"));
    EXPECT_TRUE(Manager().AddUserRepository("second", "/b"));
    EXPECT_TRUE(Manager().AddUserRepository("again", "/a"));  // a location already listed is not asked for again
    EXPECT_EQ(RepositoryNames(), With({"first", "second"}));
    EXPECT_EQ(Manager().FindPluginByName("second"), Manager().FindPlugin("/b"));
    EXPECT_FALSE(Manager().FindPlugin("/A"));
    // An unknown name and a null pointer add no line, so only /a and /b are heard removed.
    Manager().RemoveUserRepository("nobody", "ignored");
    Manager().RemoveUserRepository("first", "ignored");
    Manager().RemoveUserRepository(Manager().FindPlugin("/b"));
    Manager().RemoveUserRepository(boost::shared_ptr<ImodelRepository>());
    EXPECT_EQ(recorder.lines, (Lines{"removed /a", "removed /b"}));
    EXPECT_EQ(RepositoryNames(), before);
    // No location is no repository, even while a built-in one has none.
    DefUnset("KILTORACORE_CATALOG_LOC");
    EXPECT_FALSE(Manager().AddUserRepository("nameless", ""));
}

}  // namespace
