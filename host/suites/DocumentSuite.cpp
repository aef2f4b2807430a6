// The current document's settings.
#include "AIDocument.h"
#include "HostSuites.h"
#include "app/Host.h"

namespace zvhost {
namespace {

ASErr GetDocumentRulerUnits(ai::int16* units)
{
    if (!units) return kBadParameterErr;
    Host* h = CurrentHost();
    if (!h || !h->CurrentDocument()) return kNoDocumentErr;
    *units = h->CurrentDocument()->rulerUnits;
    return kNoErr;
}

ASErr SetDocumentRulerUnits(ai::int16 units)
{
    Host* h = CurrentHost();
    if (!h || !h->CurrentDocument()) return kNoDocumentErr;
    if (units < kUnknownUnits || units > kQUnits) return kBadParameterErr;
    h->CurrentDocument()->rulerUnits = units;
    return kNoErr;
}

AIDocumentSuite sDocument = {GetDocumentRulerUnits, SetDocumentRulerUnits};

}  // namespace

void RegisterDocumentSuite(SuiteRegistry& registry)
{
    registry.Add(kAIDocumentSuite, kAIDocumentSuiteVersion, &sDocument);
}

}  // namespace zvhost
