/*
 * Holds the call counter and failure target that counted suite calls share.
 */
#include "suites/SuiteCalls.h"

namespace zvhost {

namespace detail {

std::atomic<long> gSuiteCalls{0};
// Compared with counts starting at 1, so 0 fails none.
std::atomic<long> gFailingSuiteCall{0};

}  // namespace detail

long SuiteCallCount() { return detail::gSuiteCalls.load(); }

void ResetSuiteCalls(long failingCall)
{
    detail::gSuiteCalls.store(0);
    detail::gFailingSuiteCall.store(failingCall);
}

}  // namespace zvhost
