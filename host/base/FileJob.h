// The files of one job appear together or not at all. A command that writes several files (one
// per ink, say) into a folder a RIP watches must not leave part of a job there when it fails half
// way, nor mix its files with another job's: each file is written to a temporary beside its
// target, and only when the whole job succeeded are they flushed to the disk (the disk starts on
// each as it is staged) and renamed into place, one after the other.
//
// Only the files the user chose to replace (answers of the save dialog) are replaced; they are put
// back when a later file of the job cannot be placed. Every other name must be free when its file
// is written and still free when the job is put in place: another output that took the name,
// even one made at the same moment by another process, is never overwritten.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/HostError.h"

namespace zvhost {

class FileJob {
public:
    FileJob() = default;
    ~FileJob();  // discards what was not put in place
    FileJob(const FileJob&) = delete;
    FileJob& operator=(const FileJob&) = delete;

    // `path` may be replaced by the job (the user chose it, knowing a file has that name).
    void AllowReplacing(const std::string& path) { fReplaceable.insert(path); }
    // Writes `contents` for `path` to its temporary. A second file for the same target replaces
    // the first. A failure marks the job failed (Commit then refuses).
    HostError Add(const std::string& path, const std::string& contents);
    // The same for contents made piece by piece by `write`.
    HostError Add(const std::string& path, const ContentWriter& write);
    bool Empty() const { return fFiles.empty(); }
    bool Failed() const { return fFailed; }
    // The names asked for, in the order they were first added.
    std::vector<std::string> Paths() const;

    // Puts every file in place, or none: on failure what was placed is removed again (and what
    // was replaced put back) and the message names the file that could not be placed.
    HostError Commit();
    // Removes every temporary; nothing of the job reaches its folder.
    void Discard();

private:
    struct Placed {
        StagedFile* file;
        std::string backup;  // a link to the replaced file, "" when the name was new
    };
    void RollBack(std::vector<Placed>& placed);

    std::vector<StagedFile> fFiles;
    std::set<std::string> fReplaceable;
    bool fFailed = false;
};

}  // namespace zvhost
