// Writing a whole file so that a reader never sees half of it: write a temporary file in the
// target's folder, flush it, then rename it over the target.
//
// Temporary files are named ".<name>.zvtmp-<pid>-<XXXXXX>", the name cut short so that the
// temporary name is no longer than NAME_MAX wherever the final name fits. While one exists its
// path is registered: SIGINT and SIGTERM remove the registered temporaries before the signal takes
// its course. Temporaries of that pattern left behind by a process that was killed harder are
// removed by the next write into the same folder (only regular files, and only once their writer
// is gone or they have not changed for several minutes).
#pragma once
#include <cstddef>
#include <ctime>
#include <string>

#include "base/ByteSink.h"
#include "base/HostError.h"

namespace zvhost {

// Writes `contents` to `path`. Only a regular file is replaced; a symbolic link is followed to the
// file it names (the link stays, that file is replaced); anything else at the path is refused.
// Fails with a message naming the file and the reason.
HostError WriteFileAtomically(const std::string& path, const std::string& contents);
// The same for contents made piece by piece by `write`; when it fails, the target is left as it
// was and its error returned.
HostError WriteFileAtomically(const std::string& path, const ContentWriter& write);
// A file written to its temporary beside the target but not yet renamed into place, so that
// several files can be put in place together (FileJob) or all discarded.
struct StagedFile {
    std::string path;       // the name asked for, as messages give it
    std::string target;     // the file written: `path`, or where its symbolic links lead
    std::string temporary;  // where the contents wait; empty once placed or discarded
    bool existed = false;   // whether something had the target's name when the file was staged
    unsigned long inode = 0;
    int slot = -1;          // its place among the temporaries removed on SIGINT/SIGTERM
    bool flushed = false;   // its data is on the disk (FlushStagedFile)
};

// When a staged file's data is flushed to the disk: at once, or just before it is put in place.
// Flushing later lets the disk write a job's files while the next ones are made: the kernel is
// asked to start writing when each is staged, and the job waits for it only once, before its
// files take their names. Either way no file reaches its name before its data is on the disk.
enum class Flush { kNow, kBeforePlacing };

// Writing a file whole, piece by piece: Open, then Write as often as needed, then Commit
// renames the temporary into place. A writer that is destroyed (or discarded) without Commit, or
// whose write failed, removes its temporary and leaves the target as it was.
class AtomicFileWriter : public ByteSink {
public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    HostError Open(const std::string& path);
    HostError Write(const void* data, size_t size) override;
    using ByteSink::Write;
    HostError Commit();
    // Instead of Commit: the finished temporary is handed to `staged`, to be placed later
    // (PlaceStagedFile) or discarded.
    HostError Finish(StagedFile& staged, Flush flush = Flush::kNow);
    void Discard();

private:
    HostError Fail(int why);

    std::string fPath, fTarget, fTemporary;
    bool fExisted = false;
    int fFd = -1, fSlot = -1;
    size_t fWritten = 0;      // bytes written to the temporary
    size_t fWriteBehind = 0;  // of which the disk has been asked to start on
    static constexpr size_t kWriteBehindBytes = 4 << 20;
};

// Writes `contents` to a staged temporary for `path`.
HostError StageFile(const std::string& path, const std::string& contents, StagedFile& staged,
                    Flush flush = Flush::kNow);
// The same for contents made piece by piece by `write`; when it fails nothing stays staged.
HostError StageFile(const std::string& path, const ContentWriter& write, StagedFile& staged,
                    Flush flush = Flush::kNow);
// Flushes a staged file's data to the disk, when that was left for later. The temporary must
// still be the file that was staged; on failure it is removed and the message names the file.
HostError FlushStagedFile(StagedFile& staged);
enum class Placement {
    kReplace,     // a regular file of that name is replaced
    kOnlyIfFree,  // the name must still be free (also against a file that appears meanwhile)
};
// Renames the temporary into place (flushing it first when that was left for later); on failure
// it is removed.
HostError PlaceStagedFile(StagedFile& staged, Placement how);
// Removes the temporary (nothing when already placed or discarded).
void DiscardStagedFile(StagedFile& staged);

// Reads a whole file; false (and why in *error, when given) when it cannot.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& contents, HostError* error);
// The first `size` bytes of a file (fewer when it is shorter).
[[nodiscard]] bool ReadFileHead(const std::string& path, size_t size, std::string& head, HostError* error);
// Like ReadWholeFile, but only a regular file is read: a FIFO or a device is refused without
// opening it for a wait.
[[nodiscard]] bool ReadRegularFile(const std::string& path, std::string& contents, HostError* error);
// Creates `dir` and its parents.
HostError MakeDirectories(const std::string& dir);

// The temporary name WriteFileAtomically uses for the final name `base` in process `pid`, with
// "XXXXXX" where mkstemp puts its random part.
std::string TemporaryNameTemplate(const std::string& base, long pid);
// Whether `name` is a temporary name of that pattern; its writer's process id goes to *pid.
bool IsTemporaryName(const std::string& name, long* pid);
// Removes the stale temporaries of our pattern in `dir`: regular files whose writer process is gone
// (and that have not changed for kStaleGoneSeconds) or that have not changed for
// kStaleSeconds. Never this process's own. `now` is the current time.
void SweepStaleTemporaries(const std::string& dir, std::time_t now);
constexpr long kStaleSeconds = 5 * 60;
constexpr long kStaleGoneSeconds = 30;
// Sweeps `dir` as above unless this process swept it less than kSweepIntervalSeconds before `now`
// (a clock set back sweeps again); true when it swept. A file written into a folder sweeps it
// this way: a hot folder may hold thousands of finished jobs, and reading all their names for
// every file of a job would cost more than writing the file, while a temporary becomes stale only
// after kStaleGoneSeconds.
bool SweepStaleTemporariesIfDue(const std::string& dir, std::time_t now);
constexpr long kSweepIntervalSeconds = 10;

}  // namespace zvhost
