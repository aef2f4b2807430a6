// Notifiers: subscriptions of plug-ins to host events.
#include "AINotifier.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Keeps the notifier records of plug-ins and hands out each record's address as its handle. The
// host's list owns the records. Calls that take a handle first search that list for the address,
// so a null or unlisted handle returns kBadParameterErr before it is dereferenced.
bool KnownNotifier(AINotifierHandle n)
{
    Host* h = CurrentHost();
    if (!h || !n) return false;
    for (const auto& x : h->Notifiers())
        if (x.get() == n) return true;
    return false;
}

ASErr AddNotifier(SPPluginRef self, const char* name, const char* type, AINotifierHandle* notifier)
{
    Host* h = CurrentHost();
    if (!h || !self || !name || !type || !notifier) return kBadParameterErr;
    auto n = std::make_unique<_AINotifier>();
    n->plugin = self;
    n->name = name;
    n->type = type;
    *notifier = n.get();
    // The handle was read before the move, which empties n. The record itself stays where it is,
    // even when the list grows, so the handle remains good.
    h->Notifiers().push_back(std::move(n));
    return kNoErr;
}

ASErr SetNotifierActive(AINotifierHandle notifier, AIBoolean active)
{
    if (!KnownNotifier(notifier)) return kBadParameterErr;
    notifier->active = active != 0;
    return kNoErr;
}

ASErr IsNotifierActive(AINotifierHandle notifier, AIBoolean* active)
{
    if (!KnownNotifier(notifier) || !active) return kBadParameterErr;
    *active = notifier->active;
    return kNoErr;
}

// The result points into the record's own string, so the caller must not free it.
ASErr GetNotifierName(AINotifierHandle notifier, const char** name)
{
    if (!KnownNotifier(notifier) || !name) return kBadParameterErr;
    *name = notifier->name.c_str();
    return kNoErr;
}

AINotifierSuite sNotifier = {
    ZV_SUITE_CALL(AddNotifier),
    ZV_SUITE_CALL(SetNotifierActive),
    ZV_SUITE_CALL(IsNotifierActive),
    ZV_SUITE_CALL(GetNotifierName),
};

}  // namespace

void RegisterNotifierSuite(SuiteRegistry& registry)
{
    registry.Add(kAINotifierSuite, kAINotifierSuiteVersion, &sNotifier);
}

}  // namespace zvhost
