#include "core/platform/LaunchApplication.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/ErrDefine.h"

extern char** environ;

ASErr LaunchApplication(const std::string& path, const std::string& arguments, bool hidden)
{
    if (path.empty() || access(path.c_str(), X_OK) != 0) return kErrFileNotFound;

    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "ZV_LAUNCH_HIDDEN=", 17) != 0) environment.emplace_back(*e);
    if (hidden) environment.emplace_back("ZV_LAUNCH_HIDDEN=1");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The argument string is one argument, as the companion expects; no shell is involved.
    std::string program = path, argument = arguments;
    std::vector<char*> argv{program.data()};
    if (!argument.empty()) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return kErrUnknown;
    // The child may outlive the command that started it; a waiting thread keeps it from
    // lingering as a zombie of the host.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return kNoErr;
}
