// The bundle's code is the plug-in archive linked whole; this unit gives the module its anchor
// and checks that the entry point keeps the host's signature.
#include "shell/PluginMain.h"

static_assert(sizeof(&PluginMain) == sizeof(PluginMainProc), "entry point signature");
