// The AI Expand suite: plug-in art and symbol instances replaced, at their place, by the ordinary
// art they draw (suites/ArtExpansion.h). Other art has nothing the host can expand.
#include "AIExpand.h"
#include "suites/ArtExpansion.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr Expand(AIArtHandle art, ai::int32 /*flags*/, ai::int32 /*steps*/)
{
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    ArtObject* made = nullptr;
    if (art->type == kPluginArt) {
        if (ASErr err = CopyPluginResult(doc, static_cast<PluginArtObject*>(art), &made)) return err;
    } else if (art->type == kSymbolArt) {
        if (ASErr err = ExpandInstance(doc, static_cast<SymbolArt*>(art), kPlaceAbove, &made)) return err;
    } else {
        return kNoErr;
    }
    doc->Dispose(art);
    MarkModified(doc);
    return kNoErr;
}

AIExpandSuite sExpand = {
    ZV_SUITE_CALL(Expand),
};

}  // namespace

void RegisterExpandSuite(SuiteRegistry& registry) { registry.Add(kAIExpandSuite, kAIExpandSuiteVersion, &sExpand); }

}  // namespace zvhost
