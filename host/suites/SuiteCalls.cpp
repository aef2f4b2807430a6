/*
 * Numbers the counted suite calls with one process-wide atomic counter and picks out the one
 * chosen to fail.
 */
#include "suites/SuiteCalls.h"

#include <atomic>

namespace zvhost {

namespace {

std::atomic<long> gCalls{0};
std::atomic<long> gFailing{0};

}  // namespace

long SuiteCallCount() { return gCalls.load(); }

void ResetSuiteCalls(long failingCall)
{
    gCalls.store(0);
    gFailing.store(failingCall);
}

bool CountSuiteCall()
{
    long n = ++gCalls;
    // The first call gets number 1, so a failing number of 0 matches none.
    return n == gFailing.load();
}

}  // namespace zvhost
