// Curve flattening: the cubic Bézier curves of a path turned into polylines within a tolerance.
#pragma once
#include <cstddef>
#include <vector>

#include "AIPath.h"

namespace zvhost {

struct FlatPoint {
    AIRealPoint p;
    double t;  // where on the path it lies: index of the curve's start segment + parameter (0..1)
};

// Subdivision stops at this depth whatever the tolerance asks for (2^12 pieces per curve).
constexpr int kMaxFlattenDepth = 12;
// Tolerances below this are raised to it: finer steps only add points, not precision.
constexpr double kMinFlattenTolerance = 1e-4;

// Whether the curve from `a` to `b` is a straight line (both handles on their anchors).
bool IsStraight(const AIPathSegment& a, const AIPathSegment& b);

// Appends the points of the cubic curve p0 p1 p2 p3 that follow p0 (p3 last), so that no point of
// the curve lies farther than `tolerance` from the polyline. A straight curve adds p3 only. The
// points' t runs from t0 (excluded) to t1.
void FlattenCubic(const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2, const AIRealPoint& p3,
                  double tolerance, double t0, double t1, std::vector<FlatPoint>& out);

// The polyline of segments[0 .. count-1]: the first anchor, then the points of each curve between
// consecutive segments (out handle of the one, in handle of the next). A closed path ends with the
// curve back to the first anchor (which is repeated as the last point).
std::vector<FlatPoint> FlattenSegments(const AIPathSegment* segments, size_t count, bool closed, double tolerance);

}  // namespace zvhost
