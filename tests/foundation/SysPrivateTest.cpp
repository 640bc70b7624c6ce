// Files and folders of the user's own: a folder in a shared one, made or
// taken only when it is the user's and no link, mode 0700; a new file of
// mode 0600 whatever the umask, never over a name taken.
#include "TempFolder.h"

#include <foundation/Sys.h>
#include <foundation/SysPrivate.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Sets the process's umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

TEST(SysOwnFolder, IsMadeOrTakenOnlyAsAFolderOfTheUsersOwn)
{
    TempFolder shared;
    const std::string own = shared / ("rescue-" + std::to_string(::geteuid()));
    std::string error;
    {
        const Umask open(0);
        EXPECT_EQ(SysOwnFolder(shared.Path(), "rescue", &error), own) << error;
    }
    EXPECT_TRUE(S_ISDIR(ModeOf(own)));
    EXPECT_EQ(ModeOf(own) & 07777, 0700u);
    // Taken again as it is; one that others may look into is made private.
    shared.Write(("rescue-" + std::to_string(::geteuid())) + "/kept", "kept\n");
    ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
    EXPECT_EQ(SysOwnFolder(shared.Path(), "rescue", &error), own) << error;
    EXPECT_EQ(ModeOf(own) & 07777, 0700u);
    EXPECT_EQ(shared.Read(("rescue-" + std::to_string(::geteuid())) + "/kept"), "kept\n");

    // A link another user put at the name is not followed, nor a file taken.
    TempFolder elsewhere;
    const std::string linked = shared / ("linked-" + std::to_string(::geteuid()));
    ASSERT_EQ(::symlink(elsewhere.Path().c_str(), linked.c_str()), 0);
    EXPECT_EQ(SysOwnFolder(shared.Path(), "linked", &error), "");
    EXPECT_NE(error.find(linked), std::string::npos) << error;
    EXPECT_TRUE(elsewhere.List().empty());
    shared.Write("file-" + std::to_string(::geteuid()), "");
    EXPECT_EQ(SysOwnFolder(shared.Path(), "file", &error), "");
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(SysOwnFolder(shared / "missing", "rescue", &error), "");
    EXPECT_NE(error.find(shared / "missing"), std::string::npos) << error;

    // Another user's folder of that name is refused (who may give one away).
    const std::string theirs = shared / ("theirs-" + std::to_string(::geteuid()));
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    if (::chown(theirs.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "no folder can be given to another user here";
    EXPECT_EQ(SysOwnFolder(shared.Path(), "theirs", &error), "");
    EXPECT_EQ(error, theirs + " belongs to another user");
}

TEST(SysWritePrivateNewFile, WritesAFileOnlyItsOwnerReadsAndNeverOverANameTaken)
{
    TempFolder folder;
    std::string error;
    {
        const Umask open(0);
        ASSERT_TRUE(SysWritePrivateNewFile(SysUserPath(folder / "rescue"), "project\n", &error)) << error;
    }
    EXPECT_EQ(ModeOf(folder / "rescue") & 07777, 0600u);
    EXPECT_EQ(folder.Read("rescue"), "project\n");
    EXPECT_FALSE(SysWritePrivateNewFile(SysUserPath(folder / "rescue"), "other\n", &error));
    EXPECT_EQ(folder.Read("rescue"), "project\n");
    ASSERT_EQ(::symlink((folder / "target").c_str(), (folder / "link").c_str()), 0);
    EXPECT_FALSE(SysWritePrivateNewFile(SysUserPath(folder / "link"), "other\n", &error));
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"link", "rescue"}));
}

}  // namespace
