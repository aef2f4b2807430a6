#include "base/FileJob.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zvhost {

namespace {

std::string FolderPrefix(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A second name for the file at `target` (a hard link with a temporary's name), so that it can
// be put back if the job has to be undone after replacing it. "" when no link can be made; the
// file is then replaced without a way back, as a single write would.
std::string LinkBackup(const std::string& target)
{
    size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = FolderPrefix(target) + TemporaryNameTemplate(name, (long)::getpid());
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string candidate = pattern;
        // mkstemp's letters, chosen here because link() must make the name itself.
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (size_t i = candidate.size() - 6; i < candidate.size(); ++i)
            candidate[i] = kLetters[(unsigned)std::rand() % (sizeof kLetters - 1)];
        if (::link(target.c_str(), candidate.c_str()) == 0) return candidate;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

FileJob::~FileJob() { Discard(); }

HostError FileJob::Add(const std::string& path, const std::string& contents)
{
    return Add(path, [&](ByteSink& out) { return out.Write(contents); });
}

HostError FileJob::Add(const std::string& path, const ContentWriter& write)
{
    StagedFile staged;
    if (HostError error = StageFile(path, write, staged, Flush::kBeforePlacing)) {
        fFailed = true;
        return error;
    }
    if (staged.existed && !fReplaceable.count(path) && !fReplaceable.count(staged.target)) {
        DiscardStagedFile(staged);
        fFailed = true;
        return HostError{ErrorKind::Io, "cannot write " + path + ": a file of that name already exists"};
    }
    for (StagedFile& f : fFiles)
        if (f.target == staged.target) {
            DiscardStagedFile(f);
            staged.existed = f.existed;
            staged.path = f.path;
            f = staged;
            return {};
        }
    fFiles.push_back(staged);
    return {};
}

std::vector<std::string> FileJob::Paths() const
{
    std::vector<std::string> paths;
    for (const StagedFile& f : fFiles) paths.push_back(f.path);
    return paths;
}

HostError FileJob::Commit()
{
    if (fFailed) {
        Discard();
        return HostError{ErrorKind::Io, "the job's files were not written: one of them failed"};
    }
    // Every file's data reaches the disk before the first takes its name: a failure here leaves
    // nothing of the job in place.
    for (StagedFile& f : fFiles)
        if (HostError error = FlushStagedFile(f)) {
            Discard();
            return error;
        }
    std::vector<Placed> placed;
    for (StagedFile& f : fFiles) {
        Placed p{&f, {}};
        if (f.existed) p.backup = LinkBackup(f.target);
        if (HostError error = PlaceStagedFile(f, f.existed ? Placement::kReplace : Placement::kOnlyIfFree)) {
            if (!p.backup.empty()) ::unlink(p.backup.c_str());
            RollBack(placed);
            Discard();
            return error;
        }
        placed.push_back(p);
    }
    for (const Placed& p : placed)
        if (!p.backup.empty()) ::unlink(p.backup.c_str());
    fFiles.clear();
    return {};
}

void FileJob::RollBack(std::vector<Placed>& placed)
{
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const StagedFile& f = *it->file;
        if (!it->backup.empty()) {
            ::rename(it->backup.c_str(), f.target.c_str());
            continue;
        }
        // Only the file this job put there is removed, not one that replaced it since.
        struct stat st;
        if (!f.existed && ::lstat(f.target.c_str(), &st) == 0 && st.st_ino == f.inode) ::unlink(f.target.c_str());
    }
    placed.clear();
}

void FileJob::Discard()
{
    for (StagedFile& f : fFiles) DiscardStagedFile(f);
    fFiles.clear();
    fFailed = false;
}

}  // namespace zvhost
