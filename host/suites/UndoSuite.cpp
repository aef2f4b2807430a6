// The AI Undo suite: reverting what the current message changed in the current document.
#include "AIUndo.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr UndoChanges()
{
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    doc->Revert();  // journaling goes on: later changes are reverted by the next call
    return kNoErr;
}

// Only how the change would be offered to the user as an undo step; journaling is unaffected.
ASErr SetSilent(AIBoolean /*silent*/) { return kNoErr; }

AIUndoSuite sUndo = {
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(UndoChanges),
    ZV_SUITE_CALL(SetSilent),
};

}  // namespace

void RegisterUndoSuite(SuiteRegistry& registry) { registry.Add(kAIUndoSuite, kAIUndoSuiteVersion, &sUndo); }

}  // namespace zvhost
