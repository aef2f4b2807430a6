// Host-side options of a plug-in.
#include "AIPlugin.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Stores an options value in the plug-in's record and reads it and the plug-in's name back. The
// value is kept whole, without interpreting its bits, and a null argument returns
// kBadParameterErr.
ASErr SetPluginOptions(SPPluginRef plugin, ai::int32 options)
{
    if (!plugin) return kBadParameterErr;
    plugin->options = options;
    return kNoErr;
}
ASErr GetPluginOptions(SPPluginRef plugin, ai::int32* options)
{
    if (!plugin || !options) return kBadParameterErr;
    *options = plugin->options;
    return kNoErr;
}
// The caller receives a pointer into the record's string and must not free it.
ASErr GetPluginName(SPPluginRef plugin, const char** name)
{
    if (!plugin || !name) return kBadParameterErr;
    *name = plugin->name.c_str();
    return kNoErr;
}
AIPluginSuite sPlugin = {
    ZV_SUITE_CALL(SetPluginOptions),
    ZV_SUITE_CALL(GetPluginOptions),
    ZV_SUITE_CALL(GetPluginName),
};

}  // namespace

void RegisterPluginSuite(SuiteRegistry& registry) { registry.Add(kAIPluginSuite, kAIPluginSuiteVersion, &sPlugin); }

}  // namespace zvhost
