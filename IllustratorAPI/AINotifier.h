// Notifiers: a plug-in subscribes to a named host event and receives "AI Notifier" messages.
#pragma once
#include "SPBasic.h"

typedef struct _AINotifier* AINotifierHandle;

#define kCallerAINotify "AI Notifier"
#define kSelectorAINotify "AI Notify"

#define kAIApplicationStartedNotifier "AI Application Started Notifier"
#define kAIDocumentOpenedNotifier "AI Document Opened Notifier"

// The SPMessageData must stay first, so that a pointer to it and a pointer to the whole record are
// the same address.
struct AINotifierMessage {
    SPMessageData d;
    AINotifierHandle notifier;
    const char* type;
    // Untyped, so a handler has to establish which event it received from type before casting
    // this.
    void* notifyData;
};

#define kAINotifierSuite "AI Notifier Suite"
#define kAINotifierSuiteVersion 1004
struct AINotifierSuite {
    // type selects the event, as with kAIDocumentOpenedNotifier; name is a separate string that
    // GetNotifierName reads.
    ASErr (*AddNotifier)(SPPluginRef self, const char* name, const char* type, AINotifierHandle* notifier);
    ASErr (*SetNotifierActive)(AINotifierHandle notifier, AIBoolean active);
    ASErr (*IsNotifierActive)(AINotifierHandle notifier, AIBoolean* active);
    ASErr (*GetNotifierName)(AINotifierHandle notifier, const char** name);
};
