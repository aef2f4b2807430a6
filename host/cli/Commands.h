// The zvhost subcommands.
#pragma once
#include "CommandLine.h"

namespace zvhost {

int MenusCommand(const CommandLine& cl);
int RunCommand(const CommandLine& cl);

// Menu item for a run COMMAND: an alias, an internal name, or NAME#N for the N-th item of a name.
struct ResolvedCommand {
    std::string keyName;
    int occurrence = 1;
};
bool ResolveCommandName(const std::string& command, ResolvedCommand& out);

}  // namespace zvhost
