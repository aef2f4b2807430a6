// The AI Isolation Mode suite: whether the current document is in isolation mode, and leaving it.
#include "AIIsolationMode.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

AIBoolean IsInIsolationMode()
{
    Document* doc = CurrentDoc();
    return doc && doc->isolationMode;
}

ASErr ExitIsolationMode()
{
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    if (doc->isolationMode) doc->Set(doc->isolationMode, false);
    return kNoErr;
}

AIIsolationModeSuite sIsolationMode = {
    ZV_SUITE_CALL(IsInIsolationMode),
    ZV_SUITE_CALL(ExitIsolationMode),
};

}  // namespace

void RegisterIsolationModeSuite(SuiteRegistry& registry)
{
    registry.Add(kAIIsolationModeSuite, kAIIsolationModeSuiteVersion, &sIsolationMode);
}

}  // namespace zvhost
