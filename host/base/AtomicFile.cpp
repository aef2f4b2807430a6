/*
 * Replaces files as a whole: contents go to a temporary beside the target, which is then renamed
 * over it, so a failed write leaves the old file as it was. AtomicFileWriter goes through Open,
 * Write and Finish; Finish hands the temporary over to a StagedFile, which is later flushed,
 * placed or discarded by the free functions, while Commit does both halves at once. A process-wide
 * table of temporary paths lets a SIGINT or SIGTERM handler remove them, and Open also sweeps
 * leftovers of other processes from the target folder. Reading helpers and a folder maker complete
 * the set.
 */
#include "base/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvhost {

namespace {

HostError CannotWrite(const std::string& path, int why)
{
    return HostError{ErrorKind::Io, "cannot write " + path + ": " + std::strerror(why)};
}

// Reads errno, so call it directly after the failing call; where clean-up comes in between, save
// errno first and use the overload above.
HostError CannotWrite(const std::string& path) { return CannotWrite(path, errno); }

// The text follows "it is" in messages, for writing and reading alike. Whatever has no case of its
// own, a symbolic link included, gets the last answer.
const char* FileTypeName(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

HostError NotRegular(const std::string& path, mode_t mode)
{
    return HostError{ErrorKind::Io, "cannot write " + path + ": it is " + FileTypeName(mode) +
                                        ", and only a regular file is replaced"};
}

// "o/a.eps" gives "o", "/a.eps" gives "/", and a bare "a.eps" gives ".", so the result can be
// opened as a folder in each case.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to `path` replaces: `path` itself, or the file its symbolic links lead to.
// Fails when that is something other than a regular file or a name not yet taken.
HostError ResolveTarget(const std::string& path, std::string& target)
{
    // The links are followed by hand because a rename onto a link would replace the link itself,
    // not the file behind it. Messages keep naming `path`, the name the caller knows.
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return {};  // a new file (also the missing target of a link)
            return CannotWrite(path);
        }
        if (S_ISREG(st.st_mode)) return {};
        if (!S_ISLNK(st.st_mode)) return NotRegular(path, st.st_mode);
        // Forty links are followed; a forty-first counts as a loop, since links that point at each
        // other would otherwise keep this running.
        if (hops >= 40) return CannotWrite(path, ELOOP);
        char link[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return CannotWrite(path);
        link[n] = '\0';
        // A relative link counts from the folder of the link, not from the working folder:
        // "o/a.eps" linking to "../b.eps" becomes "o/../b.eps".
        if (link[0] == '/') target = link;
        else target = (target.find('/') == std::string::npos ? std::string() : FolderOf(target) + "/") + link;
    }
}

// ---- temporaries removed when the process is interrupted

constexpr int kSlots = 64;
// Plain arrays of fixed size, because a signal handler may neither allocate nor take a lock. An
// entry may be read only while its state is 2.
char gTempPaths[kSlots][PATH_MAX];
// 0 free, 1 being filled, 2 holds a path the signal handler removes.
std::atomic<int> gTempState[kSlots];
// What handled the signals before. The handler puts it back and raises the signal again; that
// signal is held until the handler returns and then gets the earlier treatment, normally the end
// of the process.
struct sigaction gOldInt, gOldTerm;
std::atomic<bool> gHandlersInstalled{false};

// Async-signal-safe: only unlink, sigaction and raise.
void RemoveTemporariesAndReraise(int sig)
{
    for (int i = 0; i < kSlots; ++i)
        if (gTempState[i].load() == 2) ::unlink(gTempPaths[i]);
    ::sigaction(sig, sig == SIGINT ? &gOldInt : &gOldTerm, nullptr);
    ::raise(sig);
}

void InstallHandlers()
{
    bool expected = false;
    // Only the first caller goes on. A second installation would save our own handler as the old
    // one, and the re-raised signal would come back to it.
    if (!gHandlersInstalled.compare_exchange_strong(expected, true)) return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = RemoveTemporariesAndReraise;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction* old = sig == SIGINT ? &gOldInt : &gOldTerm;
        // With a null new action this only asks for the present one, so an ignored signal can be
        // left alone.
        if (::sigaction(sig, nullptr, old) != 0) continue;
        // An ignored signal stays ignored; another handler runs after ours (it is put back).
        if (old->sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

// The slot holding `path`, or -1 when all are taken (the temporary is then swept later).
int RegisterTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    InstallHandlers();
    for (int i = 0; i < kSlots; ++i) {
        // Set anew for each slot: a failed exchange overwrites it with the state it found.
        int free = 0;
        if (!gTempState[i].compare_exchange_strong(free, 1)) continue;
        std::memcpy(gTempPaths[i], path.c_str(), path.size() + 1);
        // Published only after the whole path is copied, so the handler cannot unlink a
        // half-written name.
        gTempState[i].store(2);
        return i;
    }
    return -1;
}

void UnregisterTemporary(int slot)
{
    // Accepts the -1 of a temporary that got no slot. Callers unlink or rename the temporary
    // first: a signal in between then merely unlinks a name that is already gone, whereas the
    // other order could leave the file behind.
    if (slot >= 0) gTempState[slot].store(0);
}

constexpr char kTempMarker[] = ".zvtmp-";

}  // namespace

// For "a.eps" and process 1234 this gives ".a.eps.zvtmp-1234-XXXXXX", whose X's mkstemp fills in.
// A long base is cut so that the name fits NAME_MAX: here the tail takes 18 bytes, which with a
// limit of 255 leaves 236 for the base. IsTemporaryName must accept what this builds, so change
// the two together.
std::string TemporaryNameTemplate(const std::string& base, long pid)
{
    std::string tail = std::string(kTempMarker) + std::to_string(pid) + "-XXXXXX";
    size_t room = NAME_MAX - 1 - tail.size();
    return "." + base.substr(0, room) + tail;
}

bool IsTemporaryName(const std::string& name, long* pid)
{
    if (name.size() < 2 || name[0] != '.') return false;
    // The last marker counts, as the base name may contain the same text. One at position 0 is
    // refused because the template puts its own dot in front.
    size_t marker = name.rfind(kTempMarker);
    if (marker == std::string::npos || marker == 0) return false;
    size_t at = marker + sizeof kTempMarker - 1;
    size_t dash = name.find('-', at);
    // At most ten digits, so the number below cannot overflow a 64-bit long.
    if (dash == std::string::npos || dash == at || dash - at > 10) return false;
    long id = 0;
    for (size_t i = at; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        id = id * 10 + (name[i] - '0');
    }
    // Exactly the six letters or digits that mkstemp puts in place of the X's.
    if (name.size() - dash - 1 != 6) return false;
    for (size_t i = dash + 1; i < name.size(); ++i) {
        char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    if (pid) *pid = id;
    // Process 0 is refused: kill() with 0 addresses the caller's whole process group, not one
    // process.
    return id > 0;
}

void SweepStaleTemporaries(const std::string& dir, std::time_t now)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const long self = (long)::getpid();
    while (struct dirent* e = ::readdir(d)) {
        long pid = 0;
        // Temporaries of this process are skipped whatever their age, as a writer or a staged file
        // may still hold them.
        if (!IsTemporaryName(e->d_name, &pid) || pid == self) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        long age = (long)(now - st.st_mtime);
        // Signal 0 only tests whether the process exists. ESRCH alone means it is gone; a refusal
        // for lack of permission means it is running. A number beyond INT_MAX would change in the
        // cast, so it is not tested.
        bool writerGone = pid <= INT_MAX && ::kill((pid_t)pid, 0) != 0 && errno == ESRCH;
        // Age alone is enough after kStaleSeconds, since the number may by then belong to an
        // unrelated process. When the writer is gone the wait is kStaleGoneSeconds.
        if (age >= kStaleSeconds || (writerGone && age >= kStaleGoneSeconds)) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

bool SweepStaleTemporariesIfDue(const std::string& dir, std::time_t now)
{
    static std::mutex lock;
    static std::map<std::string, std::time_t> lastSwept;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = lastSwept.find(dir);
        // A clock set back (now before the last sweep) makes the sweep due again instead of
        // putting it off until the clock catches up.
        if (it != lastSwept.end() && now >= it->second && now - it->second < kSweepIntervalSeconds) return false;
        // Noted before sweeping, so that other threads skip this folder meanwhile; the sweep
        // itself runs without the lock.
        lastSwept[dir] = now;
    }
    SweepStaleTemporaries(dir, now);
    return true;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

HostError AtomicFileWriter::Open(const std::string& path)
{
    // A writer can be used again: opening drops an unfinished earlier file.
    Discard();
    if (path.empty()) return HostError{ErrorKind::BadInput, "cannot write a file without a name"};
    fPath = path;
    fWritten = fWriteBehind = 0;
    if (HostError error = ResolveTarget(path, fTarget)) return error;
    struct stat existing;
    // Recorded before the writing starts, and passed on in StagedFile::existed.
    fExisted = ::lstat(fTarget.c_str(), &existing) == 0;
    const std::string dir = FolderOf(fTarget);
    SweepStaleTemporariesIfDue(dir, std::time(nullptr));
    // In the target's own folder, because rename does not work across file systems. A target
    // without a slash gets a temporary without one.
    fTemporary = (fTarget.find('/') == std::string::npos ? std::string() : dir + "/") +
                 TemporaryNameTemplate(NameOf(fTarget), (long)::getpid());
    // Signals wait while the temporary is created and registered, so none is left unregistered.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &block, &old);
    fFd = ::mkstemp(&fTemporary[0]);
    const int mkstempErrno = errno;
    fSlot = fFd >= 0 ? RegisterTemporary(fTemporary) : -1;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (fFd < 0) {
        // No file was created under this name, so Discard must not unlink it.
        fTemporary.clear();
        return CannotWrite(path, mkstempErrno);
    }
    return {};
}

HostError AtomicFileWriter::Write(const void* data, size_t size)
{
    // Also reached after a failed Write, which closes the file: later pieces fail instead of
    // leaving a gap.
    if (fFd < 0) return CannotWrite(fPath, EBADF);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fFd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // write() may take fewer bytes than offered; the loop goes on with the rest.
        p += n;
        size -= (size_t)n;
        fWritten += (size_t)n;
    }
    // A long file: the disk is asked to start on each few megabytes as they are written (it does
    // not wait for them), so that the flush at the end has only the last of them to wait for. A
    // hint: whatever fails here fails the flush.
    if (fWritten - fWriteBehind >= kWriteBehindBytes) {
        (void)::sync_file_range(fFd, (off_t)fWriteBehind, (off_t)(fWritten - fWriteBehind), SYNC_FILE_RANGE_WRITE);
        fWriteBehind = fWritten;
    }
    return {};
}

// On success the temporary belongs to `staged`, and the writer's destructor leaves it alone. On
// failure it is removed and staged.temporary stays empty, which PlaceStagedFile refuses.
HostError AtomicFileWriter::Finish(StagedFile& staged, Flush flush)
{
    staged = StagedFile{};
    staged.path = fPath;
    if (fFd < 0) return CannotWrite(fPath, EBADF);
    // mkstemp creates the file readable by its owner only; the finished file is readable by
    // everyone.
    fchmod(fFd, 0644);
    // Flushing later, the disk is asked to start on the data now (it does not wait for it); where
    // that cannot be asked the file is flushed now.
    const bool later = flush == Flush::kBeforePlacing && ::sync_file_range(fFd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
    if (!later && ::fsync(fFd) != 0) return Fail(errno);
    staged.flushed = !later;
    struct stat written;
    // FlushStagedFile compares this number when it opens the temporary again by name.
    if (::fstat(fFd, &written) == 0) staged.inode = written.st_ino;
    int fd = fFd;
    // Cleared before closing, so that Fail does not close the same descriptor a second time.
    fFd = -1;
    if (::close(fd) != 0) return Fail(errno);
    staged.target = fTarget;
    staged.existed = fExisted;
    staged.temporary = fTemporary;
    staged.slot = fSlot;
    fTemporary.clear();
    // The slot stays taken and moves with the file, so a signal still removes a staged file that
    // is waiting to be placed.
    fSlot = -1;
    return {};
}

HostError AtomicFileWriter::Commit()
{
    StagedFile staged;
    if (HostError error = Finish(staged)) return error;
    return PlaceStagedFile(staged, Placement::kReplace);
}

// May be called at any time and repeatedly; the destructor, Open and Fail rely on that.
void AtomicFileWriter::Discard()
{
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
    if (!fTemporary.empty()) ::unlink(fTemporary.c_str());
    fTemporary.clear();
    UnregisterTemporary(fSlot);
    fSlot = -1;
}

// `why` is passed by value because the clean-up may change errno.
HostError AtomicFileWriter::Fail(int why)
{
    Discard();
    return CannotWrite(fPath, why);
}

HostError StageFile(const std::string& path, const ContentWriter& write, StagedFile& staged, Flush flush)
{
    staged = StagedFile{};
    staged.path = path;
    AtomicFileWriter file;
    if (HostError error = file.Open(path)) return error;
    // Returning destroys `file`, and its destructor removes the temporary.
    if (HostError error = write(file)) return error;
    return file.Finish(staged, flush);
}

HostError StageFile(const std::string& path, const std::string& contents, StagedFile& staged, Flush flush)
{
    return StageFile(path, [&](ByteSink& out) { return out.Write(contents); }, staged, flush);
}

// fsync writes out the data of the file, not just what came through this descriptor, so a newly
// opened read-only one will do. The first error found is the one reported, and any error discards
// the staged file.
HostError FlushStagedFile(StagedFile& staged)
{
    if (staged.flushed) return {};
    if (staged.temporary.empty()) return CannotWrite(staged.path, ENOENT);
    // Opened again by name: what is there must be the file written (not one put in its place).
    int fd = ::open(staged.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int why = fd < 0 ? errno : 0;
    struct stat st;
    if (!why && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != staged.inode)) why = ESTALE;
    if (!why && ::fsync(fd) != 0) why = errno;
    if (fd >= 0 && ::close(fd) != 0 && !why) why = errno;
    if (why) {
        DiscardStagedFile(staged);
        return CannotWrite(staged.path, why);
    }
    staged.flushed = true;
    return {};
}

// Flushes first if that is still to be done, so that the target name does not lead to contents the
// disk has not taken. Any failure discards the temporary; a second call on the same file fails
// with ENOENT.
HostError PlaceStagedFile(StagedFile& staged, Placement how)
{
    if (staged.temporary.empty()) return CannotWrite(staged.path, ENOENT);
    if (HostError error = FlushStagedFile(staged)) return error;
    const char* target = staged.target.c_str();
    // Checked again just before the rename: what took the name meanwhile is not replaced either.
    struct stat st;
    if (::lstat(target, &st) == 0) {
        // The links were resolved in Open, so a symbolic link found here is new and is refused
        // like any other irregular file.
        if (!S_ISREG(st.st_mode)) {
            HostError error = NotRegular(staged.path, st.st_mode);
            DiscardStagedFile(staged);
            return error;
        }
        if (how == Placement::kOnlyIfFree) {
            DiscardStagedFile(staged);
            return HostError{ErrorKind::Io, "cannot write " + staged.path + ": another file of that name appeared "
                                                                            "while it was being written"};
        }
    }
    int result = 0;
    if (how == Placement::kReplace) {
        result = ::rename(staged.temporary.c_str(), target);
    } else {
        // Only a free name is taken: a file that appeared after the check above is kept.
        result = ::renameat2(AT_FDCWD, staged.temporary.c_str(), AT_FDCWD, target, RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // File systems without that rename: a hard link also refuses a taken name.
            result = ::link(staged.temporary.c_str(), target);
            // After linking, the file has two names; the temporary one goes.
            if (result == 0) ::unlink(staged.temporary.c_str());
        }
    }
    if (result != 0) {
        // Saved because discarding makes system calls of its own.
        const int why = errno;
        DiscardStagedFile(staged);
        if (why == EEXIST)
            return HostError{ErrorKind::Io,
                             "cannot write " + staged.path + ": another file of that name appeared while it was being written"};
        return CannotWrite(staged.path, why);
    }
    UnregisterTemporary(staged.slot);
    staged.slot = -1;
    // Makes a later DiscardStagedFile do nothing, so clean-up code may run over placed files too.
    staged.temporary.clear();
    return {};
}

void DiscardStagedFile(StagedFile& staged)
{
    if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
    UnregisterTemporary(staged.slot);
    staged.slot = -1;
    staged.temporary.clear();
}

// Until Commit the target is untouched: an error from `write` leaves an existing file as it was.
HostError WriteFileAtomically(const std::string& path, const ContentWriter& write)
{
    AtomicFileWriter file;
    if (HostError error = file.Open(path)) return error;
    if (HostError error = write(file)) return error;
    return file.Commit();
}

HostError WriteFileAtomically(const std::string& path, const std::string& contents)
{
    return WriteFileAtomically(path, [&](ByteSink& out) { return out.Write(contents); });
}

// Reads at most `size` bytes; a shorter file is no error. `head` keeps its old value when the file
// cannot be opened, but may hold a part after a read error. `error` may be null.
bool ReadFileHead(const std::string& path, size_t size, std::string& head, HostError* error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const int why = errno;
        if (error)
            *error = HostError{why == ENOENT ? ErrorKind::NotFound : ErrorKind::Io,
                               "cannot read " + path + ": " + std::strerror(why)};
        return false;
    }
    head.clear();
    char buf[65536];
    size_t n;
    // With a size of 100000 the first round asks for 65536 bytes and the second for the remaining
    // 34464.
    while (head.size() < size && (n = std::fread(buf, 1, std::min(sizeof buf, size - head.size()), f)) > 0)
        head.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        if (error) *error = HostError{ErrorKind::Io, "cannot read " + path + ": read error"};
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents, HostError* error)
{
    return ReadFileHead(path, std::string().max_size(), contents, error);
}

bool ReadRegularFile(const std::string& path, std::string& contents, HostError* error)
{
    // O_NONBLOCK: opening a FIFO does not wait for a writer; it is then refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The message is complete before the descriptor is closed, so closing cannot change the reason
    // given.
    auto failed = [&](ErrorKind kind, const std::string& why) {
        if (error) *error = HostError{kind, "cannot read " + path + ": " + why};
        if (fd >= 0) ::close(fd);
        return false;
    };
    if (fd < 0) return failed(errno == ENOENT ? ErrorKind::NotFound : ErrorKind::Io, std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) return failed(ErrorKind::Io, std::strerror(errno));
    // The opened descriptor is checked, not the path, so the file tested is the very one read
    // below.
    if (!S_ISREG(st.st_mode)) return failed(ErrorKind::BadInput, std::string("it is ") + FileTypeName(st.st_mode));
    contents.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(ErrorKind::Io, std::strerror(errno));
        }
        contents.append(buf, (size_t)n);
    }
    ::close(fd);
    return true;
}

// Makes each level in turn: "/a/b" tries "/a", then "/a/b". Levels made before a failure remain.
HostError MakeDirectories(const std::string& dir)
{
    if (dir.empty()) return {};
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from the second character on skips a leading slash, so the root itself is not
        // tried.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return HostError{ErrorKind::Io, "cannot create folder " + partial + ": " + std::strerror(errno)};
    }
    return {};
}

}  // namespace zvhost
