#include "geometry/Flatten.h"

#include <algorithm>
#include <cmath>

namespace zvhost {

namespace {

double DistanceToSegment(const AIRealPoint& q, const AIRealPoint& a, const AIRealPoint& b)
{
    double dx = b.h - a.h, dy = b.v - a.v;
    double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((q.h - a.h) * dx + (q.v - a.v) * dy) / len2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    double ex = a.h + u * dx - q.h, ey = a.v + u * dy - q.v;
    return std::sqrt(ex * ex + ey * ey);
}

AIRealPoint Mid(const AIRealPoint& a, const AIRealPoint& b) { return {(a.h + b.h) / 2, (a.v + b.v) / 2}; }

void Subdivide(const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2, const AIRealPoint& p3,
               double tolerance, double t0, double t1, int depth, std::vector<FlatPoint>& out)
{
    // The curve lies in the hull of its control points, so it is within the larger handle
    // distance of the chord; that bound (to the chord segment, which also catches handles that
    // overshoot the ends) decides whether the chord is close enough.
    double d = std::max(DistanceToSegment(p1, p0, p3), DistanceToSegment(p2, p0, p3));
    if (d <= tolerance || depth >= kMaxFlattenDepth) {
        out.push_back({p3, t1});
        return;
    }
    // de Casteljau at the middle.
    AIRealPoint a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    AIRealPoint ab = Mid(a, b), bc = Mid(b, c);
    AIRealPoint m = Mid(ab, bc);
    double tm = (t0 + t1) / 2;
    Subdivide(p0, a, ab, m, tolerance, t0, tm, depth + 1, out);
    Subdivide(m, bc, c, p3, tolerance, tm, t1, depth + 1, out);
}

bool Same(const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; }

}  // namespace

bool IsStraight(const AIPathSegment& a, const AIPathSegment& b) { return Same(a.out, a.p) && Same(b.in, b.p); }

void FlattenCubic(const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2, const AIRealPoint& p3,
                  double tolerance, double t0, double t1, std::vector<FlatPoint>& out)
{
    if (!(tolerance >= kMinFlattenTolerance)) tolerance = kMinFlattenTolerance;  // also catches NaN
    if (Same(p0, p1) && Same(p2, p3)) {
        out.push_back({p3, t1});
        return;
    }
    Subdivide(p0, p1, p2, p3, tolerance, t0, t1, 0, out);
}

std::vector<FlatPoint> FlattenSegments(const AIPathSegment* segments, size_t count, bool closed, double tolerance)
{
    std::vector<FlatPoint> out;
    if (!segments || count == 0) return out;
    out.push_back({segments[0].p, 0.0});
    size_t curves = closed ? count : count - 1;
    for (size_t i = 0; i < curves; ++i) {
        const AIPathSegment& a = segments[i];
        const AIPathSegment& b = segments[(i + 1) % count];
        FlattenCubic(a.p, a.out, b.in, b.p, tolerance, (double)i, (double)i + 1, out);
    }
    return out;
}

}  // namespace zvhost
