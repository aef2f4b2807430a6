// Host-side options of a plug-in.
#pragma once
#include "SPBasic.h"

#define kAIPluginSuite "AI Plugin Suite"
#define kAIPluginSuiteVersion 1005
// Calls go through a member's position in this table, so host and plug-ins must agree on its
// order.
struct AIPluginSuite {
    ASErr (*SetPluginOptions)(SPPluginRef plugin, ai::int32 options);
    ASErr (*GetPluginOptions)(SPPluginRef plugin, ai::int32* options);
    ASErr (*GetPluginName)(SPPluginRef plugin, const char** name);
};
