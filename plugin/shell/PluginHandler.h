// The plug-in's answers to the host's messages once the shell has acquired the suites.
#pragma once
#include "SPBasic.h"

// The start-up sequence; a failure other than the silent cancel is shown and returned.
ASErr pluginStartup(SPInterfaceMessage* message);
// Destroys the launcher panel and runs the application object's exit handler.
ASErr pluginShutdown(SPInterfaceMessage* message);
// "AI Menu" and "AI Notifier" messages.
ASErr handlePluginCaller(const char* caller, const char* selector, void* message);
// Hooks for suites the plug-in would export to other plug-ins; it exports none.
ASErr reloadPluginSuiteFunctions(SPAccessMessage* message);
void unloadPluginSuiteFunctions(SPAccessMessage* message);
