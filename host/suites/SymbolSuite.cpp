// The AI Symbol suite: turning a symbol instance into ordinary art (suites/ArtExpansion.h).
#include "AISymbol.h"
#include "suites/ArtExpansion.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Every check comes before the document changes: after the null test `*expanded` is null on each
// error return, and the document is marked modified only once ExpandInstance has succeeded.
ASErr ExpandSymbolInstance(AIArtHandle instance, ai::int16 paintOrder, AIArtHandle* expanded)
{
    if (!expanded) return kBadParameterErr;
    *expanded = nullptr;
    Document* doc = DocOfArt(instance);
    if (!doc) return kBadParameterErr;
    if (instance->type != kSymbolArt) return kWrongTypeErr;
    // Both inside placements are turned down here, so ExpandInstance is never asked to put the
    // ordinary art within the instance it comes from.
    if (paintOrder == kPlaceInsideOnTop || paintOrder == kPlaceInsideOnBottom) return kBadParameterErr;
    ArtObject* made = nullptr;
    if (ASErr err = ExpandInstance(doc, static_cast<SymbolArt*>(instance), paintOrder, &made)) return err;
    MarkModified(doc);
    *expanded = made;
    return kNoErr;
}

AISymbolSuite sSymbol = {
    ZV_SUITE_CALL(ExpandSymbolInstance),
};

}  // namespace

void RegisterSymbolSuite(SuiteRegistry& registry) { registry.Add(kAISymbolSuite, kAISymbolSuiteVersion, &sSymbol); }

}  // namespace zvhost
