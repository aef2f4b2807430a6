// The zvhost command line: subcommand, arguments and options.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/HostError.h"

namespace zvhost {

struct CommandLine {
    std::string subcommand;          // run, open, menus, render, convert, dialogs, help
    std::vector<std::string> args;   // positional arguments after the subcommand
    std::optional<std::string> output, folder, save, transcript, locale, plugins, renderOut, snapshot, script;
    std::optional<bool> answer;
    std::optional<std::pair<int, int>> hostVersion;
    std::optional<long> failCall;    // the host call made to fail (--fail-call, $ZVHOST_FAIL_CALL)
    std::vector<std::string> select;
    std::vector<std::pair<std::string, std::string>> prefs;        // KEY, VALUE
    std::vector<std::pair<std::string, std::string>> dialogSteps;  // ("set", "ITEM=VALUE") / ("press", "ITEM")
    bool help = false;
    bool version = false;
};

// Fails with what is wrong when the words do not parse.
HostError ParseCommandLine(int argc, const char* const* argv, CommandLine& out);
const char* UsageText();
// A call number for --fail-call: decimal digits, at least 1.
bool ParseCallNumber(const std::string& text, long& n);

}  // namespace zvhost
