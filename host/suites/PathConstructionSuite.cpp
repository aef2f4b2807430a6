// The AI PathConstruction suite: flattening segments into points the caller owns.
#include <cstring>

#include "AIPathConstruction.h"
#include "app/SuiteRegistry.h"
#include "geometry/Flatten.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Flattens path segments into an array of points, each with its position and its t value. The
// input is checked, a tolerance is derived from flatness and resolution, and the flattened points
// are copied into a block from the caller's allocator. The outputs are filled only after that
// copy.
ASErr SegmentsToPoints(ai::int32 segmentCount, const AIPathSegment* segments, AIReal resolution, AIReal flatness,
                       ai::int32* pointCount, AIPathConstructionPoint** points,
                       const AIPathConstructionMemoryObject* memory)
{
    if (!pointCount || !points) return kBadParameterErr;
    *pointCount = 0;
    *points = nullptr;
    // Both outputs are already cleared here, so these errors and a failed allocation leave a zero
    // count and a null array.
    if (segmentCount < 0 || (segmentCount > 0 && !segments) || !memory || !memory->allocate) return kBadParameterErr;
    if (segmentCount == 0) return kNoErr;
    // The largest distance from the curve is the flatness in units of 1/resolution point.
    double tolerance = flatness > 0 ? flatness : 1.0;
    // Flatness 2 at resolution 4 gives 0.5; flatness 0 falls back to 1 and gives 0.25.
    if (resolution > 0) tolerance /= resolution;
    std::vector<FlatPoint> flat = FlattenSegments(segments, (size_t)segmentCount, false, tolerance);
    auto* out = static_cast<AIPathConstructionPoint*>(memory->allocate(flat.size() * sizeof(AIPathConstructionPoint)));
    if (!out) return kOutOfMemoryErr;
    for (size_t i = 0; i < flat.size(); ++i) out[i] = {flat[i].p, flat[i].t};
    *points = out;
    *pointCount = (ai::int32)flat.size();
    return kNoErr;
}

AIPathConstructionSuite sPathConstruction = {
    ZV_SUITE_CALL(SegmentsToPoints),
};

}  // namespace

void RegisterPathConstructionSuite(SuiteRegistry& registry)
{
    registry.Add(kAIPathConstructionSuite, kAIPathConstructionSuiteVersion, &sPathConstruction);
}

}  // namespace zvhost
