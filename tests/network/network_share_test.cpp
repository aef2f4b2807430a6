// Mounting and listing SMB shares through GIO against a real Samba server on loopback. The test
// starts its own D-Bus session bus (GVfs's daemons start in it by D-Bus activation, never in a
// user's session) and its own smbd with two guest shares in a temporary folder; everything it
// started is stopped and removed again when the fixture goes, also after a failed check.
//
// GIO reads the bus address and XDG_RUNTIME_DIR once per process, so this program is its own:
// the fixture sets them before the first GIO call. Without the bus GIO never reaches GVfs; that
// case runs in a fresh process (a death test re-executes the program).
#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/NetworkShare.h"

extern char** environ;

// Under the sanitizers: GVfs's GIO module keeps a small allocation of every volume monitor it
// builds (in the D-Bus proxy of its mount tracker) that GLib never frees. The suppression needs
// full stacks, since GLib is built without frame pointers and the fast unwinder stops inside it.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:gvfs_dbus_mount_tracker_proxy_new_sync\n";
}

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Tail(const std::string& text, size_t n = 1500)
{
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The program `name` in PATH or in the system's sbin and libexec folders (smbd lives in
// /usr/sbin, which a normal user's PATH may lack); empty when there is none.
std::string FindProgram(const std::string& name)
{
    std::vector<std::string> dirs;
    std::stringstream path(getenv("PATH") ? getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
        if (!dir.empty()) dirs.push_back(dir);
    for (const char* dir : {"/usr/sbin", "/sbin", "/usr/libexec", "/usr/lib/gvfs"}) dirs.push_back(dir);
    for (const std::string& dir : dirs)
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

// A loopback port nobody listens on now (bound and released: the kernel hands out free ones).
int UnusedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

bool Accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// The mount points in this process's mount table.
std::vector<std::string> MountPoints()
{
    std::vector<std::string> points;
    std::istringstream table(ReadFile("/proc/self/mountinfo"));
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (fields >> id >> parent >> device >> root >> point) points.push_back(point);
    }
    return points;
}

bool IsMountPoint(const std::string& path)
{
    const std::vector<std::string> points = MountPoints();
    return std::find(points.begin(), points.end(), path) != points.end();
}

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    // Removes what can be removed and goes on: a leftover is better than a stopped clean-up.
    if (type == FTW_DP) rmdir(path);
    else unlink(path);
    return 0;
}

// A temporary folder, removed with everything in it. A FUSE mount left inside (GVfs's bridge, if
// it outlived the bus) is detached first, and the removal never crosses into another file system,
// so it cannot reach the server's files through a mount.
class TempTree {
public:
    TempTree()
    {
        char name[] = "/tmp/zv-smb-XXXXXX";
        if (mkdtemp(name)) fPath = name;
    }
    ~TempTree()
    {
        if (fPath.empty()) return;
        std::vector<std::string> inside;
        for (const std::string& point : MountPoints())
            if (point.compare(0, fPath.size() + 1, fPath + "/") == 0) inside.push_back(point);
        std::sort(inside.rbegin(), inside.rend());  // deeper ones first
        for (const std::string& point : inside) umount2(point.c_str(), MNT_DETACH);
        nftw(fPath.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    const std::string& Path() const { return fPath; }
    std::string Make(const std::string& relative, mode_t mode) const
    {
        std::string path = fPath;
        std::stringstream parts(relative);
        for (std::string part; std::getline(parts, part, '/');) {
            path += "/" + part;
            mkdir(path.c_str(), mode);
            chmod(path.c_str(), mode);  // past the umask: the guest account writes the shares
        }
        return path;
    }

private:
    std::string fPath;
};

// A program started with an argument vector in a process group of its own, stopped with its
// whole group (smbd's connection processes, the bus's activated GVfs daemons) when it goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // stdout and stderr go to `logPath`; `extraFd`, when not -1, becomes the child's fd 3.
    bool Start(const std::vector<std::string>& argv, const std::string& logPath, int extraFd = -1)
    {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int rc = posix_spawn(&fPid, args[0], &actions, &attributes, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (rc != 0) fPid = -1;
        return rc == 0;
    }
    bool Running()
    {
        return fPid > 1 && waitpid(fPid, nullptr, WNOHANG) == 0;
    }
    void Stop()
    {
        if (fPid <= 1) return;
        kill(-fPid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(fPid, nullptr, WNOHANG) == 0; ++i) usleep(100000);
        kill(-fPid, SIGKILL);  // the leader's helpers too, if they ignored the request
        waitpid(fPid, nullptr, WNOHANG);
        fPid = -1;
    }

private:
    pid_t fPid = -1;
};

// The first line `fd` delivers within `seconds` (the bus prints its address this way).
std::string ReadLine(int fd, int seconds)
{
    std::string line;
    const gint64 deadline = g_get_monotonic_time() + gint64(seconds) * G_USEC_PER_SEC;
    while (line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

// Unmounts every GVfs smb mount of the session (only ours: the session is private) through
// GIO's unmount operation, each within a few seconds.
void UnmountGvfsShares()
{
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GVolumeMonitor* monitor = g_volume_monitor_get();
    GList* mounts = g_volume_monitor_get_mounts(monitor);
    for (GList* m = mounts; m; m = m->next) {
        GFile* root = g_mount_get_root(G_MOUNT(m->data));
        const bool smb = g_file_has_uri_scheme(root, "smb");
        g_object_unref(root);
        if (!smb) continue;
        bool done = false;
        g_mount_unmount_with_operation(
            G_MOUNT(m->data), G_MOUNT_UNMOUNT_FORCE, nullptr, nullptr,
            [](GObject* mount, GAsyncResult* result, gpointer data) {
                g_mount_unmount_with_operation_finish(G_MOUNT(mount), result, nullptr);
                *static_cast<bool*>(data) = true;
            },
            &done);
        const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (!done && g_get_monotonic_time() < deadline) {
            if (!g_main_context_iteration(context, FALSE)) usleep(10000);
        }
        // An unmount still running when the bus goes ends with it; its callback never comes,
        // since the context is not iterated again.
    }
    g_list_free_full(mounts, g_object_unref);
    g_object_unref(monitor);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

// A private session bus with GVfs in it, and smbd serving "hot" and "HestralCmn" (with
// ZV7/MultiPrint inside) to guests on a free loopback port, and "locked" to a named user only.
// Started once per process: GIO keeps the first bus it finds for the life of the process.
class SambaSession {
public:
    // Empty when everything runs; otherwise why not, and whether that is a missing prerequisite
    // (skip) rather than a fault (fail).
    std::string problem;
    bool missingPrerequisite = false;

    SambaSession() { Start(); }
    ~SambaSession()
    {
        if (fGvfsStarted) {
            UnmountGvfsShares();
            // GLib's shared session connection would end the process when the bus goes away.
            if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
                g_dbus_connection_set_exit_on_close(bus, FALSE);
                g_object_unref(bus);
            }
        }
        // The members then stop the bus (and the GVfs daemons with it), stop smbd and remove the
        // folder, in that order.
    }

    std::string Logs() const { return Tail(ReadFile(fBusLog), 8000) + "\n" + Tail(ReadFile(fSmbdLog), 3000); }

    int port = 0;
    std::string hotFolder, commonFolder;

private:
    void Skip(const std::string& why)
    {
        problem = why;
        missingPrerequisite = true;
    }

    void Start()
    {
        const std::string smbd = FindProgram("smbd"), bus = FindProgram("dbus-daemon");
        const std::string gvfsd = FindProgram("gvfsd"), fuseBridge = FindProgram("gvfsd-fuse");
        if (smbd.empty()) return Skip("smbd is not installed (package samba)");
        if (bus.empty()) return Skip("dbus-daemon is not installed (package dbus-daemon)");
        if (gvfsd.empty()) return Skip("gvfsd is not installed (package gvfs-daemons)");
        if (fuseBridge.empty()) return Skip("gvfsd-fuse is not installed (package gvfs-fuse)");
        if (!getpwnam("nobody")) return Skip("there is no user \"nobody\" for smbd's guest account");
        const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0) return Skip(std::string("cannot open /dev/fuse: ") + std::strerror(errno));
        close(fuse);
        if (fTemp.Path().empty()) {
            problem = "mkdtemp failed";
            return;
        }
        chmod(fTemp.Path().c_str(), 0755);

        // Everything GLib and GVfs keep per user goes into the temporary folder, for this process
        // and for the daemons the bus starts (they inherit the bus's environment).
        const std::string runtime = fTemp.Make("runtime", 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_DATA_HOME", fTemp.Make("home/data", 0700).c_str(), 1);
        setenv("XDG_CONFIG_HOME", fTemp.Make("home/config", 0700).c_str(), 1);
        setenv("XDG_CACHE_HOME", fTemp.Make("home/cache", 0700).c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("LC_ALL", "C", 1);  // the daemons' messages, which the checks read, untranslated
        // No disk, phone or camera monitors: only the smb mounts matter here.
        setenv("GVFS_REMOTE_VOLUME_MONITOR_IGNORE", "1", 1);
        fBusLog = fTemp.Path() + "/bus.log";

        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            problem = "pipe2 failed";
            return;
        }
        const bool busStarted = fBus.Start({bus, "--session", "--address=unix:path=" + runtime + "/bus", "--nofork",
                                            "--nopidfile", "--print-address=3"},
                                           fBusLog, pipeFds[1]);
        close(pipeFds[1]);
        const std::string address = busStarted ? ReadLine(pipeFds[0], 10) : "";
        close(pipeFds[0]);
        if (address.empty()) {
            problem = "the private bus did not start: " + Tail(ReadFile(fBusLog));
            return;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        port = UnusedLoopbackPort();
        hotFolder = fTemp.Make("shares/hot", 0777);
        commonFolder = fTemp.Make("shares/HestralCmn", 0777);
        fTemp.Make("shares/HestralCmn/ZV7/MultiPrint", 0777);
        const std::string state = fTemp.Make("samba", 0755);
        const std::string config = state + "/smb.conf";
        std::ofstream(config) << "[global]\n"
                                 "server role = standalone server\n"
                                 "workgroup = WORKGROUP\n"
                                 "netbios name = ZVTEST\n"
                                 "interfaces = 127.0.0.1\n"
                                 "bind interfaces only = yes\n"
                                 "disable netbios = yes\n"
                                 "map to guest = Bad User\n"
                                 "guest account = nobody\n"
                                 "load printers = no\n"
                                 "printcap name = /dev/null\n"
                                 "disable spoolss = yes\n"
                                 "server min protocol = SMB2\n"
                              << "smb ports = " << port << "\nstate directory = " << state
                              << "\nlock directory = " << state << "\ncache directory = " << state
                              << "\nprivate dir = " << state << "\npid directory = " << state
                              << "\nncalrpc dir = " << state << "/ncalrpc\nbinddns dir = " << state << "/bind-dns"
                              << "\nlog file = " << state << "/smbd.log\nlog level = 1\n"
                              << "[hot]\npath = " << hotFolder << "\nread only = no\nguest ok = yes\nguest only = yes\n"
                              << "[HestralCmn]\npath = " << commonFolder
                              << "\nread only = no\nguest ok = yes\nguest only = yes\n"
                              << "[locked]\npath = " << commonFolder << "\nguest ok = no\nvalid users = root\n";
        fSmbdLog = state + "/smbd.log";
        const std::string smbdOut = state + "/smbd.out";
        if (port == 0 || !fSmbd.Start({smbd, "--foreground", "--no-process-group", "--configfile=" + config}, smbdOut)) {
            problem = "could not start smbd";
            return;
        }
        for (int i = 0; i < 100 && !Accepts(port) && fSmbd.Running(); ++i) usleep(100000);
        if (!Accepts(port)) {
            problem = "smbd does not listen on port " + std::to_string(port) + ": " +
                      Tail(ReadFile(smbdOut) + ReadFile(fSmbdLog));
            return;
        }

        // Listing asks GVfs's daemon for its mounts, which starts it; it starts its FUSE bridge,
        // which must be able to mount for the shares to get local folders.
        platform::ListMountedShares();
        fGvfsStarted = true;
        const std::string fuseRoot = runtime + "/gvfs";
        for (int i = 0; i < 100 && !IsMountPoint(fuseRoot); ++i) usleep(100000);
        if (!IsMountPoint(fuseRoot))
            Skip("GVfs's FUSE bridge did not mount " + fuseRoot +
                 " within 10 s (FUSE mounts not permitted here?): " + Tail(ReadFile(fBusLog)));
    }

    TempTree fTemp;  // first member: removed last, after the programs using it have stopped
    Child fSmbd;
    Child fBus;
    bool fGvfsStarted = false;
    std::string fBusLog, fSmbdLog;
};

class SambaShares : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sSession = new SambaSession; }
    static void TearDownTestSuite()
    {
        delete sSession;
        sSession = nullptr;
    }
    void SetUp() override
    {
        if (sSession->missingPrerequisite) GTEST_SKIP() << sSession->problem;
        ASSERT_EQ(sSession->problem, "");
        fPort = sSession->port;
        fHot = sSession->hotFolder;
    }
    // Each test starts with nothing mounted.
    void TearDown() override
    {
        if (sSession->problem.empty()) UnmountGvfsShares();
    }
    std::string Logs() const { return sSession->Logs(); }

    static SambaSession* sSession;
    int fPort = 0;
    std::string fHot;
};

SambaSession* SambaShares::sSession = nullptr;

TEST_F(SambaShares, MountsWritesAndReachesTheSiblingShare)
{
    const std::string hotSource = "//zvprint@127.0.0.1:" + std::to_string(fPort) + "/hot";
    std::string hotMount, error;
    ASSERT_TRUE(platform::MountShare(hotSource, 20, &hotMount, &error)) << error << "\n" << Logs();
    ASSERT_TRUE(IsDirectory(hotMount)) << hotMount;
    EXPECT_NE(hotMount.back(), '/');

    // Listed with the source as df would print it, at the folder the mount gave.
    const std::vector<platform::MountedShare> shares = platform::ListMountedShares();
    auto listed = std::find_if(shares.begin(), shares.end(),
                               [&](const platform::MountedShare& s) { return s.mountPoint == hotMount; });
    ASSERT_NE(listed, shares.end()) << "the mounted share is not listed";
    EXPECT_EQ(listed->source, hotSource);

    // A print job arrives under a hidden name and is renamed, as the plug-in writes it; the
    // server's folder must hold exactly its bytes.
    std::string job;
    for (int i = 0; i < 200000; ++i) job.push_back(static_cast<char>((i * 7919) % 251));
    const std::string hidden = hotMount + "/.job.pdf.part";
    {
        std::ofstream out(hidden, std::ios::binary);
        out.write(job.data(), static_cast<std::streamsize>(job.size()));
        ASSERT_TRUE(out.good()) << "writing " << hidden;
    }
    ASSERT_EQ(rename(hidden.c_str(), (hotMount + "/job.pdf").c_str()), 0) << std::strerror(errno);
    EXPECT_EQ(ReadFile(fHot + "/job.pdf"), job);
    EXPECT_NE(access((fHot + "/.job.pdf.part").c_str(), F_OK), 0) << "the temporary name was left on the server";

    // The common share of the same server, named from what the listing says.
    platform::ShareSource parts;
    ASSERT_TRUE(platform::ParseShareSource(listed->source, &parts)) << listed->source;
    EXPECT_EQ(parts.user, "zvprint");
    EXPECT_EQ(parts.server, "127.0.0.1");
    EXPECT_EQ(parts.port, fPort);
    parts.share = "HestralCmn";
    const std::string commonSource = platform::FormatShareSource(parts);
    EXPECT_EQ(commonSource, "//zvprint@127.0.0.1:" + std::to_string(fPort) + "/HestralCmn");
    std::string commonMount;
    ASSERT_TRUE(platform::MountShare(commonSource, 20, &commonMount, &error)) << error << "\n" << Logs();
    EXPECT_NE(commonMount, hotMount);
    EXPECT_TRUE(IsDirectory(commonMount + "/ZV7/MultiPrint")) << commonMount;

    // Mounting what is mounted already answers the same folder.
    std::string again;
    ASSERT_TRUE(platform::MountShare(hotSource, 20, &again, &error)) << error;
    EXPECT_EQ(again, hotMount);
}

// The names in a folder, hidden ones included, sorted.
std::vector<std::string> NamesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `argv` with this process's environment (the private bus and runtime folder among it) and
// `overrides` on top, output to `logPath`; its exit status, or -1 when it did not exit normally
// within `seconds` (it is killed then).
int RunWithin(const std::vector<std::string>& argv, const std::map<std::string, std::string>& overrides,
              const std::string& logPath, int seconds)
{
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& v : overrides) variables[v.first] = v.second;
    std::vector<std::string> entries;
    for (const auto& v : variables) entries.push_back(v.first + "=" + v.second);
    std::vector<char*> envp, args;
    for (std::string& e : entries) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    const gint64 deadline = g_get_monotonic_time() + gint64(seconds) * G_USEC_PER_SEC;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && g_get_monotonic_time() < deadline) usleep(50000);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mounted share whose source ends in "/" + `share` in any case (GVfs names a share in lower
// case, SMB by no case), waiting up to `seconds` for a mount another process makes; false when
// there is none.
bool FindMountedShare(const std::string& share, int seconds, platform::MountedShare* found)
{
    const std::string tail = "/" + share;
    const gint64 deadline = g_get_monotonic_time() + gint64(seconds) * G_USEC_PER_SEC;
    for (;;) {
        for (const platform::MountedShare& s : platform::ListMountedShares())
            if (s.source.size() >= tail.size() &&
                strcasecmp(s.source.c_str() + s.source.size() - tail.size(), tail.c_str()) == 0) {
                *found = s;
                return true;
            }
        if (g_get_monotonic_time() >= deadline) return false;
        usleep(100000);
    }
}

// The watermark command run by zvhost with its hot folder on the mounted "hot" share: the three
// jobs arrive on the server's disk under the RIP's names and nothing else with them, and the
// command finds the server's common share from the hot folder's mount and mounts it itself.
TEST_F(SambaShares, WatermarkJobsReachTheServerAndTheCommonShareIsMounted)
{
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is unset: the watermark dialog needs an X display (run under xvfb-run)";
    ASSERT_EQ(access(ZVHOST, X_OK), 0) << ZVHOST << " is not built";

    // Only what this run writes is on the server, and the common share is not mounted yet.
    for (const std::string& name : NamesIn(fHot)) unlink((fHot + "/" + name).c_str());
    ASSERT_EQ(NamesIn(fHot), std::vector<std::string>{}) << "could not empty " << fHot;
    UnmountGvfsShares();
    platform::MountedShare common;
    ASSERT_FALSE(FindMountedShare("HestralCmn", 0, &common)) << common.source << " is mounted before the run";

    const std::string hotSource = "//zvprint@127.0.0.1:" + std::to_string(fPort) + "/hot";
    std::string hotMount, error;
    ASSERT_TRUE(platform::MountShare(hotSource, 20, &hotMount, &error)) << error << "\n" << Logs();
    ASSERT_TRUE(IsDirectory(hotMount)) << hotMount << " is no folder; GVfs's folders: "
                                       << ::testing::PrintToString(NamesIn(std::string(getenv("XDG_RUNTIME_DIR")) + "/gvfs"));

    // GVfs's FUSE bridge may still answer for the share's earlier mount for a moment after a
    // remount; the command is run once something can be made through the mount. A folder, not a
    // file: FUSE keeps an unlinked file that it still counts as open under a hidden name.
    const std::string probe = hotMount + "/.zv-test-probe";
    int probeErrno = 0;
    for (int i = 0; i < 100; ++i) {
        if (mkdir(probe.c_str(), 0700) == 0) {
            probeErrno = rmdir(probe.c_str()) == 0 ? 0 : errno;
            break;
        }
        probeErrno = errno;
        usleep(100000);
    }
    ASSERT_EQ(probeErrno, 0) << "cannot make a folder in " << hotMount << ": " << std::strerror(probeErrno);
    ASSERT_EQ(NamesIn(fHot), std::vector<std::string>{}) << "the probe folder stayed on the server";

    TempTree run;
    ASSERT_FALSE(run.Path().empty()) << "mkdtemp failed";
    const std::string log = run.Path() + "/zvhost.log", transcript = run.Path() + "/t.json";
    const int status = RunWithin({ZVHOST, "run", std::string(ZV_SOURCE_DIR) + "/tests/fixtures/watermark_card.json",
                                  "watermark", "--set", "30=" + hotMount, "--press", "1", "--transcript", transcript},
                                 {{"XDG_CONFIG_HOME", run.Make("config", 0700)},
                                  {"XDG_STATE_HOME", run.Make("state", 0700)},
                                  {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}},
                                 log, 40);
    ASSERT_EQ(status, 0) << "zvhost did not finish the command (-1: killed after 40 s or no normal exit):\n"
                         << Tail(ReadFile(log)) << "\n" << Tail(ReadFile(transcript)) << "\n" << Logs();

    // Exactly the three jobs, one time stamp, each with the bytes the mount shows.
    const std::vector<std::string> names = NamesIn(fHot);
    ASSERT_EQ(names.size(), 3u) << "in the server's folder: " << ::testing::PrintToString(names) << "\n"
                                << Tail(ReadFile(transcript));
    const std::regex job("watermark_card_ZV_LAYER_03_([0-9]{6})_(01_33|02_28|03_26)\\.pdf");
    std::set<std::string> stamps, kinds;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(name, parts, job)) << "not a job's name";
        stamps.insert(parts[1]);
        kinds.insert(parts[2]);
        const std::string onServer = ReadFile(fHot + "/" + name);
        EXPECT_EQ(onServer.compare(0, 5, "%PDF-"), 0) << "not a PDF on the server";
        EXPECT_TRUE(onServer == ReadFile(hotMount + "/" + name))
            << "the server's bytes (" << onServer.size() << ") differ from the mount's";
    }
    EXPECT_EQ(stamps.size(), 1u) << ::testing::PrintToString(stamps);
    EXPECT_EQ(kinds, (std::set<std::string>{"01_33", "02_28", "03_26"}));

    // The common share of the hot folder's server, mounted by the command.
    ASSERT_TRUE(FindMountedShare("HestralCmn", 10, &common))
        << "the common share is not listed; GVfs's folders: "
        << ::testing::PrintToString(NamesIn(std::string(getenv("XDG_RUNTIME_DIR")) + "/gvfs")) << "\n"
        << Tail(ReadFile(log)) << "\n" << Logs();
    const std::string commonSource = "//zvprint@127.0.0.1:" + std::to_string(fPort) + "/HestralCmn";
    EXPECT_EQ(strcasecmp(common.source.c_str(), commonSource.c_str()), 0) << common.source << " is not " << commonSource;
    EXPECT_NE(common.mountPoint, hotMount);
    EXPECT_TRUE(IsDirectory(common.mountPoint + "/ZV7/MultiPrint")) << common.mountPoint;
}

// A loopback port that accepts connections and never says a word: a server that hangs.
class SilentListener {
public:
    SilentListener()
    {
        fFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fFd >= 0 && bind(fFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fFd, 8) == 0 &&
            getsockname(fFd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (fFd >= 0) close(fFd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port = 0;

private:
    int fFd = -1;
};

TEST_F(SambaShares, FailuresComeWithinTheTimeoutNamingTheShare)
{
    const int closedPort = UnusedLoopbackPort();
    SilentListener silent;
    ASSERT_NE(closedPort, 0);
    ASSERT_NE(silent.port, 0);
    const struct {
        std::string source;
        int timeout;
        const char* reasonPart;  // a part of the reason, beside the share's name
    } cases[] = {
        {"//zvprint@127.0.0.1:" + std::to_string(closedPort) + "/hot", 5, "refused"},
        {"//zvprint@127.0.0.1:" + std::to_string(fPort) + "/NoSuchShare", 5, "No such file"},
        {"//zvprint@127.0.0.1:" + std::to_string(fPort) + "/locked", 5, "wants a password"},
        {"//zvprint@127.0.0.1:" + std::to_string(silent.port) + "/hot", 2, "no answer within 2 s"},
        {"smb://127.0.0.1/hot", 5, "//user@server/share"},
    };
    for (const auto& c : cases) {
        std::string mountPoint = "untouched", error;
        const gint64 start = g_get_monotonic_time();
        EXPECT_FALSE(platform::MountShare(c.source, c.timeout, &mountPoint, &error)) << c.source;
        const double seconds = double(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
        EXPECT_LT(seconds, c.timeout + 1.0) << c.source;
        EXPECT_NE(error.find("Cannot mount " + c.source + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
        EXPECT_EQ(mountPoint, "untouched");
    }
    for (const platform::MountedShare& s : platform::ListMountedShares())
        EXPECT_EQ(s.source.find("NoSuchShare"), std::string::npos) << s.source;
}

// Without a session bus GVfs is out of reach: mounting says so, listing still answers (the
// kernel's mounts). Runs in a fresh process, before GIO has looked for a bus.
[[noreturn]] void MountWithoutBus()
{
    char runtime[] = "/tmp/zv-nobus-XXXXXX";
    if (!mkdtemp(runtime)) _exit(3);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", (std::string("unix:path=") + runtime + "/no-bus").c_str(), 1);
    const size_t listed = platform::ListMountedShares().size();
    std::string mountPoint, error;
    const bool mounted = platform::MountShare("//zvprint@127.0.0.1/hot", 5, &mountPoint, &error);
    rmdir(runtime);
    fprintf(stderr, "listed %zu; %s\n", listed, error.c_str());
    _exit(mounted ? 1 : 0);
}

TEST(NetworkShareWithoutBus, MountFailsClearlyAndListingStillAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MountWithoutBus(), ::testing::ExitedWithCode(0),
                "listed [0-9]+; Cannot mount //zvprint@127.0.0.1/hot: no D-Bus session bus");
}

}  // namespace
