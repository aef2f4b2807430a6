// The AI Context suite: a plug-in's work outside the host's messages, run as one message.
#include <vector>

#include "AIContext.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

// The open contexts, innermost last: a context is the host it was opened on.
std::vector<Host*>& OpenContexts()
{
    static std::vector<Host*> contexts;
    return contexts;
}

ASErr PushAppContext(SPPluginRef plugin, AIAppContextHandle* context)
{
    Host* host = CurrentHost();
    if (!host || !plugin || !context) return kBadParameterErr;
    host->EnterMessage();
    OpenContexts().push_back(host);
    *context = reinterpret_cast<AIAppContextHandle>(OpenContexts().size());
    return kNoErr;
}

ASErr PopAppContext(AIAppContextHandle context)
{
    std::vector<Host*>& open = OpenContexts();
    if (open.empty() || reinterpret_cast<size_t>(context) != open.size() || open.back() != CurrentHost())
        return kBadParameterErr;
    open.pop_back();
    CurrentHost()->LeaveMessage();
    return kNoErr;
}

AIContextSuite sContext = {
    ZV_SUITE_CALL(PushAppContext),
    // Closing what was opened cannot be refused: the message would stay open for good.
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(PopAppContext),
};

}  // namespace

void RegisterContextSuite(SuiteRegistry& registry) { registry.Add(kAIContextSuite, kAIContextSuiteVersion, &sContext); }

}  // namespace zvhost
