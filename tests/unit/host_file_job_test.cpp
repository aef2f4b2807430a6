// The files of one job reach their folder together or not at all, and a job never takes a name
// another writer took meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FileJob.h"
#include "unit/TempFiles.h"

using zvhost::FileJob;
using zvhost::HostError;

namespace {

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(FileJob, FilesAppearOnlyWhenTheJobIsCommitted)
{
    std::string dir = MakeTestFolder("zvjob");
    Put(dir + "/old.eps", "before");
    {
        FileJob job;
        job.AllowReplacing(dir + "/old.eps");
        ASSERT_FALSE(job.Add(dir + "/a.eps", "A"));
        ASSERT_FALSE(job.Add(dir + "/old.eps", "after"));
        ASSERT_FALSE(job.Add(dir + "/a.eps", "A2"));  // the later contents win
        // Nothing is visible under a final name yet.
        EXPECT_FALSE(std::ifstream(dir + "/a.eps"));
        EXPECT_EQ(FileContents(dir + "/old.eps"), "before");
        EXPECT_EQ(job.Paths(), (std::vector<std::string>{dir + "/a.eps", dir + "/old.eps"}));
        ASSERT_FALSE(job.Commit());
    }
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"a.eps", "old.eps"}));  // no temporaries left
    EXPECT_EQ(FileContents(dir + "/a.eps"), "A2");
    EXPECT_EQ(FileContents(dir + "/old.eps"), "after");
}

TEST(FileJob, ADiscardedOrFailedJobLeavesNothing)
{
    std::string dir = MakeTestFolder("zvjob");
    Put(dir + "/keep.eps", "mine");
    {
        FileJob job;  // dropped without a commit
        job.AllowReplacing(dir + "/keep.eps");
        ASSERT_FALSE(job.Add(dir + "/a.eps", "A"));
        ASSERT_FALSE(job.Add(dir + "/keep.eps", "theirs"));
    }
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"keep.eps"}));
    EXPECT_EQ(FileContents(dir + "/keep.eps"), "mine");
    {
        // A file the user did not choose to replace is another output's: the job fails.
        FileJob job;
        ASSERT_FALSE(job.Add(dir + "/a.eps", "A"));
        HostError error = job.Add(dir + "/keep.eps", "theirs");
        ASSERT_TRUE(error);
        EXPECT_EQ(error.message, "cannot write " + dir + "/keep.eps: a file of that name already exists");
        EXPECT_TRUE(job.Commit());
    }
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"keep.eps"}));
    EXPECT_EQ(FileContents(dir + "/keep.eps"), "mine");

    // One file that cannot be written fails the whole job (a folder stands where a file would).
    ASSERT_EQ(mkdir((dir + "/dir.eps").c_str(), 0755), 0);
    FileJob job;
    ASSERT_FALSE(job.Add(dir + "/a.eps", "A"));
    HostError error = job.Add(dir + "/dir.eps", "B");
    ASSERT_TRUE(error);
    EXPECT_NE(error.message.find(dir + "/dir.eps"), std::string::npos) << error.message;
    EXPECT_TRUE(job.Failed());
    EXPECT_TRUE(job.Commit());
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"dir.eps", "keep.eps"}));
}

TEST(FileJob, ANameTakenMeanwhileUndoesTheWholeJob)
{
    std::string dir = MakeTestFolder("zvjob");
    Put(dir + "/replaced.eps", "original");
    FileJob job;
    job.AllowReplacing(dir + "/replaced.eps");
    ASSERT_FALSE(job.Add(dir + "/replaced.eps", "new"));
    ASSERT_FALSE(job.Add(dir + "/1.eps", "one"));
    ASSERT_FALSE(job.Add(dir + "/2.eps", "two"));
    // Another writer takes a name that was free when this job wrote its file.
    Put(dir + "/2.eps", "other job");
    HostError error = job.Commit();
    ASSERT_TRUE(error);
    EXPECT_NE(error.message.find(dir + "/2.eps"), std::string::npos) << error.message;
    // The other writer's file is kept, the replaced file is back, and the file placed before the
    // conflict is gone again.
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"2.eps", "replaced.eps"}));
    EXPECT_EQ(FileContents(dir + "/2.eps"), "other job");
    EXPECT_EQ(FileContents(dir + "/replaced.eps"), "original");
}

TEST(FileJob, AFileSwappedBeforeItsFlushFailsTheJobBeforeAnyNameIsTaken)
{
    // The data of a job's files is flushed to the disk just before they take their names, found
    // again by their temporaries' names: what stands there must still be the file the job wrote.
    std::string dir = MakeTestFolder("zvjob");
    Put(dir + "/replaced.eps", "original");
    FileJob job;
    job.AllowReplacing(dir + "/replaced.eps");
    ASSERT_FALSE(job.Add(dir + "/replaced.eps", "new"));
    ASSERT_FALSE(job.Add(dir + "/2.eps", "two"));
    std::string temporary;
    for (const std::string& name : FolderNames(dir))
        if (name.rfind(".2.eps.zvtmp-", 0) == 0) temporary = dir + "/" + name;
    ASSERT_FALSE(temporary.empty());
    Put(dir + "/intruder", "not the job's");
    ASSERT_EQ(rename((dir + "/intruder").c_str(), temporary.c_str()), 0);

    HostError error = job.Commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error.message.rfind("cannot write " + dir + "/2.eps: ", 0), 0u) << error.message;
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"replaced.eps"}));
    EXPECT_EQ(FileContents(dir + "/replaced.eps"), "original");
}
