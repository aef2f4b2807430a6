// What every zvhost command does first: choose the Plug-ins folder, the locale and the host
// version, open the preference store, load and start the plug-ins.
#pragma once
#include <memory>
#include <string>

#include "app/Host.h"
#include "cli/CommandLine.h"

namespace zvhost {

std::string DefaultPluginsDir();
// ll_CC from LC_ALL, LC_MESSAGES or LANG ("ja_JP.UTF-8" → "ja_JP"); "en_US" for C/POSIX/unset.
std::string LocaleFromEnvironment();
HostOptions OptionsFromCommandLine(const CommandLine& cl);

// Writes the --pref values into the store. A failure's message names the option.
HostError ApplyPreferenceOptions(const CommandLine& cl, PreferenceStore& store);

// Loads and starts the plug-ins, reports on stderr each one that did not start, then sends the
// application-started notification. Returns false when no plug-in is running.
bool StartPlugins(Host& host);

// The exit status a finished command earns from what it showed.
int ExitStatusFor(Host& host);

}  // namespace zvhost
