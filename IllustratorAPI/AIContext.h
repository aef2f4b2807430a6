// The application context: work a plug-in does outside any message of the host (a panel's button,
// say) is bracketed by a push and a pop, and the host treats it as one message: the document
// changes are one undoable step, output files are put in place together at the pop.
#pragma once
#include "SPBasic.h"

typedef struct _t_AIAppContext* AIAppContextHandle;

#define kAIContextSuite "AI Context Suite"
#define kAIContextSuiteVersion 1007
struct AIContextSuite {
    ASErr (*PushAppContext)(SPPluginRef plugin, AIAppContextHandle* context);
    // Ends what the matching push began; kBadParameterErr for a context that is not the innermost.
    ASErr (*PopAppContext)(AIAppContextHandle context);
};
