// Every function a suite table hands to plug-ins is entered through CountedSuiteCall, which counts
// the calls that answer an error code and can make one of them fail on purpose. `zvhost
// --fail-call N` uses it to check what a command does when any single host call fails: nothing
// crashes, nothing is half written, the document is as before, and the user is told.
#pragma once
#include <atomic>
#include <type_traits>

#include "ASTypes.h"

namespace zvhost {

// What the failing call answers: running out of memory, which any host call can.
constexpr ASErr kInjectedFault = kOutOfMemoryErr;

// The calls counted since the process started (or since ResetSuiteCalls).
long SuiteCallCount();
// Makes the `n`-th counted call from now answer kInjectedFault instead of running (0: none), and
// starts counting from zero.
void ResetSuiteCalls(long failingCall = 0);
namespace detail {
extern std::atomic<long> gSuiteCalls;
extern std::atomic<long> gFailingSuiteCall;
}  // namespace detail

// Counts one call; true when it is the one to fail. Every suite call is made on the main thread
// (plug-in messages, and the dialog handlers and timers the event loop runs there; the host's
// worker threads only read files or wait for a process), so the count is a plain load and store
// rather than a locked increment, which on a run of millions of calls cost more than most calls
// do. The atomics keep a stray call from another thread defined: it could lose a count, nothing
// else.
inline bool CountSuiteCall()
{
    const long n = detail::gSuiteCalls.load(std::memory_order_relaxed) + 1;
    detail::gSuiteCalls.store(n, std::memory_order_relaxed);
    return n == detail::gFailingSuiteCall.load(std::memory_order_relaxed);
}

template <auto F>
struct CountedSuiteCall;

template <class R, class... Args, R (*F)(Args...)>
struct CountedSuiteCall<F> {
    static R Call(Args... args)
    {
        // Only functions that answer an error code are counted: the others cannot tell a caller
        // that they failed.
        if constexpr (std::is_same_v<R, ASErr>) {
            if (CountSuiteCall()) return kInjectedFault;
        }
        return F(args...);
    }
};

}  // namespace zvhost

// The entry of function `f` in a suite table.
#define ZV_SUITE_CALL(f) &::zvhost::CountedSuiteCall<&f>::Call
// The entry of a function that cannot fail: one that gives back what the caller holds (a block,
// an art set, a suite, a panel) or reverts the journal. Neither allocates, so no host answers it
// with an error for a valid argument, and a caller could not recover if one did: what it meant to
// free would be lost. Such entries are neither counted nor made to fail.
#define ZV_SUITE_CALL_THAT_CANNOT_FAIL(f) &f
