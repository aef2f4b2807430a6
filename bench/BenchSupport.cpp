/*
 * Runs other programs for the benchmarks and handles their files and logs. RunMeasured does the
 * real work: it spawns the child, waits for it, and takes its time and peak memory; RunProgram
 * keeps only the status. Failures come back as return values, not exceptions.
 */
#include "BenchSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

extern char** environ;

namespace bench {

std::string TemporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

ProgramCost RunMeasured(std::vector<std::string> args, const std::string& log, double limitSeconds)
{
    ProgramCost cost;
    std::vector<char*> argv;
    // The pointers refer to the strings in args, this function's own copy, which must stay
    // unchanged until the spawn.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the opening of descriptor 1, so that errors share the log file with the
        // output.
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
    }
    Stopwatch clock;
    pid_t pid;
    bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    if (!started) return cost;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        // Without a limit this call blocks until the child ends; with one it returns 0 while the
        // child still runs, and the loop polls every 20 ms.
        pid_t done = wait4(pid, &status, limitSeconds > 0 ? WNOHANG : 0, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return cost;
        if (done == 0) {
            if (clock.Seconds() > limitSeconds && !cost.stopped) {
                kill(pid, SIGKILL);
                // The loop goes on after the kill so that wait4 still collects the child and its
                // usage. The flag prevents a second kill, and the status ends up as -1.
                cost.stopped = true;
            }
            usleep(20000);
        }
    }
    cost.seconds = clock.Seconds();
    cost.peakKiB = usage.ru_maxrss;  // kilobytes on Linux
    cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

int RunProgram(std::vector<std::string> args, const std::string& log) { return RunMeasured(std::move(args), log).status; }

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveFilesIn(const std::string& dir)
{
    for (const std::string& f : FilesIn(dir)) std::remove(f.c_str());
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the test so the file is closed even after a short write; it also
    // reports errors from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

void ShowLog(const std::string& log)
{
    if (FILE* f = std::fopen(log.c_str(), "rb")) {
        char buffer[4096];
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fwrite(buffer, 1, n, stderr);
        std::fclose(f);
    }
}

}  // namespace bench
