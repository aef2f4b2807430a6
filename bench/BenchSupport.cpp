#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdlib>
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
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
        pid_t done = wait4(pid, &status, limitSeconds > 0 ? WNOHANG : 0, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return cost;
        if (done == 0) {
            if (clock.Seconds() > limitSeconds && !cost.stopped) {
                kill(pid, SIGKILL);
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

}  // namespace bench
