// The AI Group suite: the clipped flag of groups.
#include "AIGroup.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr GetGroupClipped(AIArtHandle group, AIBoolean* clipped)
{
    if (!clipped || !DocOfArt(group)) return kBadParameterErr;
    // Art that is not a group clips nothing.
    *clipped = group->type == kGroupArt && static_cast<GroupArt*>(group)->clipped;
    return kNoErr;
}

ASErr SetGroupClipped(AIArtHandle group, AIBoolean clipped)
{
    Document* doc = DocOfArt(group);
    if (!doc) return kBadParameterErr;
    if (group->type != kGroupArt) return kWrongTypeErr;
    auto* g = static_cast<GroupArt*>(group);
    if (g->clipped != (clipped != 0)) {
        doc->Set(g->clipped, clipped != 0);
        MarkModified(doc);
    }
    return kNoErr;
}

AIGroupSuite sGroup = {
    ZV_SUITE_CALL(GetGroupClipped),
    ZV_SUITE_CALL(SetGroupClipped),
};

}  // namespace

void RegisterGroupSuite(SuiteRegistry& registry) { registry.Add(kAIGroupSuite, kAIGroupSuiteVersion, &sGroup); }

}  // namespace zvhost
