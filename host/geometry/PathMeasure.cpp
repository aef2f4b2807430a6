/*
 * Measures Bézier paths: area is integrated straight from the control points, while length is
 * summed over a flattened polyline and so depends on a tolerance.
 */
#include "geometry/PathMeasure.h"

#include <cmath>

#include "geometry/Flatten.h"

namespace zvhost {

namespace {

double CubicAt(double a, double b, double c, double d, double t)
{
    double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

}  // namespace

double PathSignedArea(const AIPathSegment* segments, size_t n, bool closed)
{
    // Also keeps n - 1 below from wrapping round when n is 0.
    if (n < 2) return 0;
    // Green's theorem: twice the counter-clockwise area is the integral of x dy - y dx. Along a
    // cubic the integrand is a polynomial of degree 5, which three-point Gauss-Legendre
    // quadrature integrates exactly.
    static const double kNodes[3] = {0.5 - 0.5 * 0.7745966692414834, 0.5, 0.5 + 0.5 * 0.7745966692414834};
    // The weights sum to 1 because the nodes are already mapped to 0..1, so no interval factor is
    // needed.
    static const double kWeights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double twice = 0;
    auto curve = [&](const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2, const AIRealPoint& p3) {
        for (int k = 0; k < 3; ++k) {
            double t = kNodes[k], u = 1 - t;
            double x = CubicAt(p0.h, p1.h, p2.h, p3.h, t), y = CubicAt(p0.v, p1.v, p2.v, p3.v, t);
            double dx = 3 * (u * u * (p1.h - p0.h) + 2 * u * t * (p2.h - p1.h) + t * t * (p3.h - p2.h));
            double dy = 3 * (u * u * (p1.v - p0.v) + 2 * u * t * (p2.v - p1.v) + t * t * (p3.v - p2.v));
            twice += kWeights[k] * (x * dy - y * dx);
        }
    };
    for (size_t i = 0; i + 1 < n; ++i)
        curve(segments[i].p, segments[i].out, segments[i + 1].in, segments[i + 1].p);
    const AIPathSegment& last = segments[n - 1];
    const AIPathSegment& first = segments[0];
    // Anchors passed as their own handles make the cubic a straight line, which closes an open
    // path.
    if (closed) curve(last.p, last.out, first.in, first.p);
    else curve(last.p, last.p, first.p, first.p);
    // A unit square run counter-clockwise from the origin gives twice = 2, hence -1.
    return -twice / 2;  // clockwise positive
}

double PathLength(const AIPathSegment* segments, size_t count, bool closed, double tolerance)
{
    std::vector<FlatPoint> pts = FlattenSegments(segments, count, closed, tolerance);
    double length = 0;
    // Fewer than two points give 0. No closing edge is added here, so a closed path's last stretch
    // must come from FlattenSegments.
    for (size_t i = 1; i < pts.size(); ++i) length += std::hypot(pts[i].p.h - pts[i - 1].p.h, pts[i].p.v - pts[i - 1].p.v);
    return length;
}

}  // namespace zvhost
