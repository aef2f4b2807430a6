// Files written whole: what a write may replace, temporary names that fit, temporaries that do not
// outlive their writer.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/AtomicFile.h"
#include "unit/HostErrorCompare.h"
#include "unit/TempFiles.h"

using zvhost::AtomicFileWriter;
using zvhost::ErrorKind;
using zvhost::HostError;
using zvhost::WriteFileAtomically;
using zvhost::kSweepIntervalSeconds;
using zvhost::SweepStaleTemporariesIfDue;

namespace {

mode_t TypeOf(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

void Touch(const std::string& path, long ageSeconds)
{
    std::ofstream(path) << "partial";
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - ageSeconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The id of a process that has ended.
long GonePid()
{
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return (long)child;
}

}  // namespace

// A name that fits the folder fits its temporary too.
TEST(AtomicFile, LongestNamesAreWritten)
{
    std::string dir = MakeTestFolder("zvatomic");
    for (size_t length : {200u, 240u, 250u, 255u}) {
        SCOPED_TRACE(length);
        std::string path = dir + "/" + std::string(length - 4, 'n') + ".eps";
        EXPECT_EQ(WriteFileAtomically(path, "x"), "");
        EXPECT_EQ(FileContents(path), "x");
    }
    EXPECT_EQ(FolderNames(dir).size(), 4u);
}

// Only a regular file is replaced; a link leads to the file that is replaced; anything else stays.
TEST(AtomicFile, OnlyRegularFilesAreReplaced)
{
    std::string dir = MakeTestFolder("zvatomic");
    std::ofstream(dir + "/target.eps") << "old";
    ASSERT_EQ(symlink("target.eps", (dir + "/link.eps").c_str()), 0);
    ASSERT_EQ(symlink("sub/new.eps", (dir + "/dangling.eps").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.eps").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/folder.eps").c_str(), 0755), 0);
    ASSERT_EQ(symlink("fifo.eps", (dir + "/link-to-fifo.eps").c_str()), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sockPath = dir + "/socket.eps";
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sockPath.c_str());
    ASSERT_EQ(bind(sock, (sockaddr*)&addr, sizeof addr), 0);

    struct Case {
        const char* name;
        const char* error;       // what the message says after the path ("" when it is written)
        mode_t typeAfter;        // what the name is afterwards
        const char* writtenTo;   // the file that holds the new contents, when it is written
    } cases[] = {
        {"plain.eps", "", S_IFREG, "plain.eps"},
        {"link.eps", "", S_IFLNK, "target.eps"},
        {"dangling.eps", "", S_IFLNK, "sub/new.eps"},
        {"fifo.eps", ": it is a FIFO, and only a regular file is replaced", S_IFIFO, nullptr},
        {"link-to-fifo.eps", ": it is a FIFO, and only a regular file is replaced", S_IFLNK, nullptr},
        {"folder.eps", ": it is a folder, and only a regular file is replaced", S_IFDIR, nullptr},
        {"socket.eps", ": it is a socket, and only a regular file is replaced", S_IFSOCK, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name;
        HostError error = WriteFileAtomically(path, "new");
        if (*c.error) {
            EXPECT_EQ(error, "cannot write " + path + c.error);
            EXPECT_EQ(error.kind, ErrorKind::Io);
        } else {
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(TypeOf(path), c.typeAfter);
        if (c.writtenTo) {
            EXPECT_EQ(FileContents(dir + "/" + c.writtenTo), "new");
        }
    }
    close(sock);
    for (const std::string& name : FolderNames(dir)) EXPECT_NE(name[0], '.') << name;
}

// A file written piece by piece appears whole at the rename; a writer that is dropped, discarded
// or refused leaves the old file as it was and no temporary.
TEST(AtomicFile, PiecesAppearWholeAndAbandonedWritesLeaveNothing)
{
    std::string dir = MakeTestFolder("zvatomic");
    const std::string path = dir + "/out.png";
    std::ofstream(path) << "old";
    {
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(path), "");
        EXPECT_EQ(file.Write("new ", 4), "");
        EXPECT_EQ(file.Write("contents", 8), "");
        EXPECT_EQ(FileContents(path), "old") << "replaced before the end";
        EXPECT_EQ(FolderNames(dir).size(), 2u) << "the temporary is beside the target";
        EXPECT_EQ(file.Commit(), "");
    }
    EXPECT_EQ(FileContents(path), "new contents");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"out.png"});

    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discarded" : "dropped");
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(path), "");
        EXPECT_EQ(file.Write("half", 4), "");
        if (discard) {
            file.Discard();
            EXPECT_EQ(file.Commit(), "cannot write " + path + ": Bad file descriptor");
        }
    }
    EXPECT_EQ(FileContents(path), "new contents");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"out.png"});

    // What takes the name while the file is written is not replaced.
    AtomicFileWriter file;
    ASSERT_EQ(file.Open(dir + "/late.png"), "");
    EXPECT_EQ(file.Write("x", 1), "");
    ASSERT_EQ(mkdir((dir + "/late.png").c_str(), 0755), 0);
    EXPECT_EQ(file.Commit(), "cannot write " + dir + "/late.png: it is a folder, and only a regular file is replaced");
    EXPECT_EQ(TypeOf(dir + "/late.png"), (mode_t)S_IFDIR);
    std::vector<std::string> names = FolderNames(dir);
    EXPECT_EQ(names, (std::vector<std::string>{"late.png", "out.png"}));
}

// Temporaries left by writers that were killed are removed at the next write into their folder;
// those that may still be written are not, nor anything that only looks like one.
TEST(AtomicFile, StaleTemporariesAreSwept)
{
    std::string dir = MakeTestFolder("zvatomic");
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string((long)getppid());
    const std::string self = std::to_string((long)getpid());
    struct Case {
        std::string name;
        long age;   // seconds since its last change
        bool kept;
        bool folder = false;
    } cases[] = {
        {".out.eps.zvtmp-" + gone + "-aB3dE9", 60, false},
        {".out.eps.zvtmp-" + gone + "-aB3dE8", 0, true},        // its writer may run in another PID namespace
        {".out.eps.zvtmp-" + live + "-aB3dE7", 0, true},        // its writer runs
        {".out.eps.zvtmp-" + live + "-aB3dE6", 20 * 60, false},  // nothing written for 20 minutes
        {".out.eps.zvtmp-" + self + "-aB3dE5", 20 * 60, true},   // this process's own
        {".out.eps.zvtmp-" + gone + "-aB3dE", 60 * 60, true},   // not our pattern
        {".out.eps.Ab3dE4", 60 * 60, true},
        {"out.eps.zvtmp-" + gone + "-aB3dE3", 60 * 60, true},
        {".out.eps.zvtmp-" + gone + "-aB3dE2", 60 * 60, true, true},  // a folder
    };
    for (const Case& c : cases) {
        if (c.folder) ASSERT_EQ(mkdir((dir + "/" + c.name).c_str(), 0755), 0);
        else Touch(dir + "/" + c.name, c.age);
    }
    ASSERT_EQ(WriteFileAtomically(dir + "/other.eps", "x"), "");
    std::vector<std::string> names = FolderNames(dir);
    for (const Case& c : cases)
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.kept ? 1 : 0) << c.name;
}

// A folder written into again and again is read for stale temporaries once in an interval, not for
// every file.
TEST(AtomicFile, AFolderIsSweptOnceInAnInterval)
{
    std::string dir = MakeTestFolder("zvatomic");
    const std::time_t start = std::time(nullptr);
    EXPECT_TRUE(SweepStaleTemporariesIfDue(dir, start));
    const std::string stale = ".out.eps.zvtmp-" + std::to_string(GonePid()) + "-aB3dE9";
    Touch(dir + "/" + stale, 60);
    EXPECT_FALSE(SweepStaleTemporariesIfDue(dir, start + kSweepIntervalSeconds - 1));
    ASSERT_EQ(WriteFileAtomically(dir + "/other.eps", "x"), "");
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{stale, "other.eps"}));
    EXPECT_TRUE(SweepStaleTemporariesIfDue(dir, start + kSweepIntervalSeconds));
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"other.eps"}));
    // A clock set back does not keep the folder from being swept.
    EXPECT_TRUE(SweepStaleTemporariesIfDue(dir, start - 3600));
}

// SIGTERM while a file is being written leaves neither the temporary nor half a file.
TEST(AtomicFile, TerminationRemovesTheTemporary)
{
    std::string dir = MakeTestFolder("zvatomic");
    const std::string big(8 << 20, 'x');
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                if (WriteFileAtomically(dir + "/out.eps", big)) _exit(2);
        }
        usleep(150000 + 37000 * round);
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        std::vector<std::string> names = FolderNames(dir);
        EXPECT_EQ(names, std::vector<std::string>{"out.eps"});
        for (const std::string& name : names)
            if (name[0] == '.') unlink((dir + "/" + name).c_str());
    }
}
