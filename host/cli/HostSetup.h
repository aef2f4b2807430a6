// What every zvhost command does first and last: choose the Plug-ins folder, the locale and the
// host version, serve the suites, open the preference store, read the document, load and start
// the plug-ins; at the end shut them down and write the transcript.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Host.h"
#include "cli/CommandLine.h"

namespace zvhost {

std::string DefaultPluginsDir();
// ll_CC from LC_ALL, LC_MESSAGES or LANG ("ja_JP.UTF-8" → "ja_JP"); "en_US" for C/POSIX/unset.
std::string LocaleFromEnvironment();
HostOptions OptionsFromCommandLine(const CommandLine& cl);

// Writes the --pref values into the store. A failure's message names the option.
HostError ApplyPreferenceOptions(const CommandLine& cl, PreferenceStore& store);

// Serves the host's suites and writes the --pref values into its preference store. False, after
// saying why on stderr, when an option cannot be applied (the command exits with status 2).
[[nodiscard]] bool PrepareHost(Host& host, const CommandLine& cl);

// The document a command works on, whatever its format. What an import left out is printed as
// warnings on stderr (and kept in *warnings when given). A document that cannot be read is
// reported on stderr and gives null (the command exits with status 2).
[[nodiscard]] std::unique_ptr<Document> ReadCommandDocument(const std::string& path,
                                                            std::vector<std::string>* warnings = nullptr);

// Loads and starts the plug-ins, reports on stderr each one that did not start, then sends the
// application-started notification. Returns false when no plug-in is running.
bool StartPlugins(Host& host);

// The exit status a finished command earns from what it showed.
int ExitStatusFor(Host& host);

// The end of a command that ran the plug-ins: shuts them down and writes the transcript
// (--transcript) with `status` as the exit status. Returns `status`.
int FinishCommand(Host& host, const CommandLine& cl, int status);

// "zvhost: <message>" on stderr.
void ReportError(const HostError& error);

}  // namespace zvhost
