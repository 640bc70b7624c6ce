// A file held open for reading: only a regular file is held, a named pipe
// is never waited on, and below the project folder the file is reached
// through the door, by both ways of resolving.
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include "ext/foundation/src/SysDoor.h"

#include <foundation/Sys.h>
#include <foundation/SysHeldFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

TEST(SysHeldFile, HoldsARegularFileAndNothingElseWithoutWaiting)
{
    TempFolder temp;
    SysHeldFile held;
    std::string error;
    ASSERT_TRUE(held.Open(temp.Write("p.prj", "KEY x\n"), &error)) << error;
    EXPECT_TRUE(held.IsOpen());
    // A named pipe without a writer would keep a blocking open waiting for ever.
    ASSERT_EQ(::mkfifo((temp / "pipe.prj").c_str(), 0600), 0);
    for (const std::string& name : {std::string("pipe.prj"), std::string()}) {
        EXPECT_FALSE(held.Open(temp / name, &error)) << name;
        EXPECT_NE(error.find("Not a regular file"), std::string::npos) << error;
        // What was held before is let go even when nothing new is held.
        EXPECT_FALSE(held.IsOpen());
    }
    EXPECT_FALSE(held.Open(temp / "missing.prj", &error));
    EXPECT_EQ(error, "Cannot open " + (temp / "missing.prj") + ": No such file or directory");
    ASSERT_TRUE(held.Open(temp / "p.prj"));
    held.Close();
    held.Close();
    EXPECT_FALSE(held.IsOpen());
}

TEST(SysHeldFile, BelowTheProjectALinkThatLeadsOutIsNotFollowedByEitherWayOfResolving)
{
    for (const bool walkOnly : {false, true}) {
        TempFolder temp;
        temp.Write("home/other.prj", "KEY other\n");
        temp.Write("alu/real/alu.prj", "KEY alu\n");
        std::filesystem::create_symlink(temp / "home", temp / "alu/out");
        std::filesystem::create_symlink("real", temp / "alu/in");
        std::filesystem::create_symlink(temp / "home/other.prj", temp / "alu/other.prj");
        const ProjectBoundary boundary(temp / "alu");
        SysDoorUseWalkOnly(walkOnly);
        SysHeldFile held;
        std::string error;
        EXPECT_TRUE(held.Open(temp / "alu/in/alu.prj", &error)) << error;
        EXPECT_FALSE(held.Open(temp / "alu/out/other.prj", &error));
        EXPECT_NE(error.find("the symbolic link " + (temp / "alu/out") + " leads out of the folder"), std::string::npos)
            << error;
        EXPECT_FALSE(held.Open(temp / "alu/other.prj", &error)) << walkOnly;
        // The user's own files, named as they stand, are held where they are.
        EXPECT_TRUE(held.Open(temp / "home/other.prj", &error)) << error;
        SysDoorUseWalkOnly(false);
    }
}

}  // namespace
