// The AI Plugin Group suite: the result and edit groups of plug-in art, which the document holds
// outside its layers.
#include "AIPluginGroup.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr HeldGroup(AIArtHandle art, AIArtHandle* group, ArtObject* PluginArtObject::*which)
{
    if (!group) return kBadParameterErr;
    *group = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    if (art->type != kPluginArt) return kWrongTypeErr;
    *group = static_cast<PluginArtObject*>(art)->*which;
    return kNoErr;
}

ASErr GetPluginArtResultArt(AIArtHandle art, AIArtHandle* group) { return HeldGroup(art, group, &PluginArtObject::result); }
ASErr GetPluginArtEditArt(AIArtHandle art, AIArtHandle* group) { return HeldGroup(art, group, &PluginArtObject::edit); }

AIPluginGroupSuite sPluginGroup = {
    ZV_SUITE_CALL(GetPluginArtResultArt),
    ZV_SUITE_CALL(GetPluginArtEditArt),
};

}  // namespace

void RegisterPluginGroupSuite(SuiteRegistry& registry)
{
    registry.Add(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion, &sPluginGroup);
}

}  // namespace zvhost
