// How long the Undo suite's revert takes after a plug-in message changed a few objects of a large
// document. The revert replays the journal, so its cost should follow the number of changes,
// not the size of the document.
//
//   revert_bench [paths] [changed] [rounds]     (defaults 100000 10 25)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AIArt.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIUndo.h"
#include "BenchSupport.h"
#include "app/Host.h"
#include "suites/HostSuites.h"

using namespace zvhost;

namespace {

// Reads the i-th argument as a decimal number, or gives the fallback when it is absent. Bad input
// ends the program with status 2, so callers can use the result unchecked.
long Argument(int argc, char** argv, int i, long fallback, long min)
{
    if (argc <= i) return fallback;
    char* end = nullptr;
    long v = std::strtol(argv[i], &end, 10);
    if (!end || *end || v < min) {
        std::fprintf(stderr, "revert_bench: argument %d (\"%s\"): expected a whole number >= %ld\n", i, argv[i], min);
        std::exit(2);
    }
    return v;
}

// Fetches a suite by name and version, or exits with status 1, so the result needs no null test.
// The cast is unchecked: T must be the suite type that belongs to the name and version.
template <class T>
T* Acquire(Host& host, const char* name, ai::int32 version)
{
    const void* p = nullptr;
    if (host.Basic()->AcquireSuite(name, version, &p) != kNoErr) {
        std::fprintf(stderr, "revert_bench: the host does not serve %s\n", name);
        std::exit(1);
    }
    return static_cast<T*>(const_cast<void*>(p));
}

}  // namespace

int main(int argc, char** argv)
{
    const long paths = Argument(argc, argv, 1, 100000, 1);
    const long changed = Argument(argc, argv, 2, 10, 1);
    const long rounds = Argument(argc, argv, 3, 25, 1);

    // Declared before the host, which is given it, so it is destroyed after the host.
    ScriptedInteraction ui;
    Host host(HostOptions{}, ui);
    RegisterHostSuites(host);
    auto built = std::make_unique<Document>();
    bench::Stopwatch building;
    Layer* layer = built->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
    // Borrowed pointers, in creation order. They stay usable after the document is moved into the
    // host, since moving a unique_ptr does not move the object it owns.
    std::vector<ArtObject*> all;
    all.reserve((size_t)paths);
    for (long i = 0; i < paths; ++i) {
        auto* p = static_cast<PathArt*>(built->NewArt(kPathArt, kPlaceInsideOnBottom, layer->group));
        // Places half-unit squares on a grid 1000 wide: path 2500 lands at x = 500, y = 2.
        double x = (double)(i % 1000), y = (double)(i / 1000);
        std::vector<AIPathSegment> segments;
        for (AIRealPoint pt : {AIRealPoint{x, y}, AIRealPoint{x, y + 0.5}, AIRealPoint{x + 0.5, y + 0.5},
                               AIRealPoint{x + 0.5, y}})
            segments.push_back({pt, pt, pt, true});
        p->segments = segments;
        p->closed = true;
        all.push_back(p);
    }
    double buildMs = building.Milliseconds();
    host.SetCurrentDocument(std::move(built));

    auto* art = Acquire<AIArtSuite>(host, kAIArtSuite, kAIArtSuiteVersion);
    auto* path = Acquire<AIPathSuite>(host, kAIPathSuite, kAIPathSuiteVersion);
    auto* style = Acquire<AIPathStyleSuite>(host, kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    auto* undo = Acquire<AIUndoSuite>(host, kAIUndoSuite, kAIUndoSuiteVersion);

    std::vector<double> times;
    size_t entries = 0;  // journal entries the reverts replayed
    host.EnterMessage();
    for (long r = 0; r < rounds; ++r) {
        // Ten kinds of edit spread over the document, as an output command makes them.
        for (long c = 0; c < changed; ++c) {
            // Strides through the document so that the picks lie far apart and shift each round.
            // With 100000 paths, c = 2 in round 0 picks 15838 and in round 1 picks 20567. A later
            // round may pick an object disposed of earlier, so this relies on the revert bringing
            // back the same object at the same address.
            ArtObject* a = all[(size_t)((c * 7919 + r * 104729) % paths)];
            AIPathSegment s[4];
            path->GetPathSegments(a, 0, 4, s);
            s[1].p.v += 1;
            path->SetPathSegments(a, 0, 4, s);
            // The first flag set is the mask and the second the values, so this selects the object
            // and unlocks it.
            art->SetArtUserAttr(a, kArtSelected | kArtLocked, kArtSelected);
            AIPathStyle st{};
            style->GetPathStyle(a, &st);
            st.fillPaint = true;
            style->SetPathStyle(a, &st);
            // Comes last because a disposed object can take no further edits. Odd picks are
            // disposed of and even ones move to the top.
            if (c % 2) art->DisposeArt(a);
            else art->ReorderArt(a, kPlaceAboveAll, nullptr);
        }
        // Read before the revert empties the journal, and outside the timed span.
        entries += host.CurrentDocument()->JournalSize();
        bench::Stopwatch reverting;
        ASErr err = undo->UndoChanges();
        times.push_back(reverting.Microseconds());
        // An empty journal is required so that the next round's count and time cover only its own
        // edits.
        if (err || host.CurrentDocument()->JournalSize() != 0) {
            std::fprintf(stderr, "revert_bench: UndoChanges failed with %d\n", (int)err);
            return 1;
        }
    }
    host.LeaveMessage();

    // Sorting puts the minimum first, the maximum last and the median in the middle: index 12 of
    // 25 rounds. At least one round is guaranteed by the argument check.
    std::sort(times.begin(), times.end());
    std::printf("document: %ld paths (built in %.1f ms)\n", paths, buildMs);
    std::printf("revert after changing %ld objects (%.0f journal entries), %ld rounds: median %.1f us, min %.1f us, "
                "max %.1f us\n",
                changed, (double)entries / (double)rounds, rounds, times[times.size() / 2], times.front(), times.back());
    return 0;
}
