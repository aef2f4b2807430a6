/*
 * Starts a program with its input and output redirected and hands back its exit status and output,
 * along with the small file and folder helpers this needs. RunProgram takes a scratch folder from
 * MakeTempDir, lets the child write there, waits for it and then reads the results with ReadFile.
 * The scratch folders are recorded in one mutex-guarded list, which is worked off when the process
 * exits normally.
 */
#include "RunProgram.h"

#include <dirent.h>

#include <algorithm>
#include <mutex>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return v && *v ? v : fallback;
}

namespace {

// The folders this test program made, removed when it exits, so that runs do not pile up in the
// temporary folder. A process forked from it leaves them alone, and ZV_KEEP_TEST_FILES=1 keeps them
// for a look after a failure (a test program that crashes keeps them too).
struct MadeFolders {
    pid_t owner = getpid();
    std::mutex lock;
    std::vector<std::string> dirs;
    ~MadeFolders()
    {
        // Only the presence of the variable counts, so even ZV_KEEP_TEST_FILES=0 keeps the
        // folders.
        if (getpid() != owner || std::getenv("ZV_KEEP_TEST_FILES")) return;
        std::error_code ignored;
        for (const std::string& dir : dirs) std::filesystem::remove_all(dir, ignored);
    }
};

MadeFolders& Made()
{
    static MadeFolders made;
    return made;
}

}  // namespace

std::string MakeTempDir(const std::string& tag)
{
    std::string base = EnvOr("TMPDIR", "/tmp") + "/zvtest-" + tag + "-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so `base` holds the real path
    // afterwards.
    if (!mkdtemp(&base[0])) std::abort();
    MadeFolders& made = Made();
    std::lock_guard<std::mutex> guard(made.lock);
    made.dirs.push_back(base);
    return base;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env)
{
    std::string dir = MakeTempDir("run");
    std::string outPath = dir + "/out", errPath = dir + "/err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        size_t eq = kv.find('=');
        if (eq != std::string::npos) merged[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Applied after the inherited variables, so an entry in `env` replaces one of the same name.
    for (const auto& kv : env) merged[kv.first] = kv.second;
    std::vector<std::string> envStrings;
    for (const auto& kv : merged) envStrings.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp, args;
    // These pointers reach into the strings of `envStrings`, which must therefore not grow or
    // change until the spawn is done.
    for (auto& s : envStrings) envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& s : argvCopy) args.push_back(&s[0]);
    args.push_back(nullptr);

    ProgramResult r;
    pid_t pid;
    // posix_spawn does not search PATH, so argv[0] has to be a path. If the spawn fails, `status`
    // keeps its initial -1.
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    rmdir(dir.c_str());
    return r;
}

std::vector<std::string> FilesIn(const std::string& dir, const std::string& suffix)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            // With suffix ".tif", "a.tif" is compared from position 5 - 4 = 1; the size check
            // keeps shorter names from wrapping the subtraction.
            if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no particular order; sorting makes results comparable between runs.
    std::sort(out.begin(), out.end());
    return out;
}
