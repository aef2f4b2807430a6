#include "geometry/EnvelopeWarp.h"

#include <algorithm>
#include <cmath>

namespace zvhost {
namespace {

// Pieces are split at most this often: a curve of 2^18 pieces is far below any tolerance.
constexpr int kMaxDepth = 18;
// Where a piece is compared with the exact image.
constexpr int kSamples = 16;

AIRealPoint Lerp(AIRealPoint a, AIRealPoint b, double t) { return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t}; }

AIRealPoint CubicAt(const AIRealPoint c[4], double t)
{
    const double u = 1 - t, b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * c[0].h + b1 * c[1].h + b2 * c[2].h + b3 * c[3].h, b0 * c[0].v + b1 * c[1].v + b2 * c[2].v + b3 * c[3].v};
}

void SplitHalf(const AIRealPoint c[4], AIRealPoint left[4], AIRealPoint right[4])
{
    AIRealPoint ab = Lerp(c[0], c[1], 0.5), bc = Lerp(c[1], c[2], 0.5), cd = Lerp(c[2], c[3], 0.5);
    AIRealPoint abc = Lerp(ab, bc, 0.5), bcd = Lerp(bc, cd, 0.5), mid = Lerp(abc, bcd, 0.5);
    left[0] = c[0], left[1] = ab, left[2] = abc, left[3] = mid;
    right[0] = mid, right[1] = bcd, right[2] = cd, right[3] = c[3];
}

double Distance(AIRealPoint a, AIRealPoint b) { return std::hypot(a.h - b.h, a.v - b.v); }

bool Same(AIRealPoint a, AIRealPoint b) { return a.h == b.h && a.v == b.v; }

}  // namespace

VerticalTaperWarp::VerticalTaperWarp(const Box& bounds, double distortion)
    : fCentre((bounds.left + bounds.right) / 2), fBase(1), fSlope(0)
{
    const double height = bounds.top - bounds.bottom;
    if (!bounds.empty && height > 0) {
        fSlope = 2 * distortion / height;
        fBase = 1 - distortion - fSlope * bounds.bottom;
    }
}

AIRealPoint VerticalTaperWarp::Map(AIRealPoint p) const { return {fCentre + (p.h - fCentre) * Factor(p.v), p.v}; }

void VerticalTaperWarp::Jacobian(AIRealPoint p, double& dxdx, double& dxdy) const
{
    dxdx = Factor(p.v);
    dxdy = (p.h - fCentre) * fSlope;
}

// The piece's image is approximated by the cubic that has the exact image's ends and end
// tangents (the handles mapped through the warp's derivative): it keeps smooth joins smooth and
// converges fast as pieces get shorter. A piece further than `tolerance` from the exact image
// anywhere it is sampled is halved.
void VerticalTaperWarp::MapPiece(const AIRealPoint c[4], bool straight, double tolerance, int depth,
                                 std::vector<AIPathSegment>& out) const
{
    const AIRealPoint q0 = Map(c[0]), q3 = Map(c[3]);
    AIRealPoint q[4] = {q0, q0, q3, q3};
    if (!straight) {
        double a, b;
        Jacobian(c[0], a, b);
        q[1] = {q0.h + a * (c[1].h - c[0].h) + b * (c[1].v - c[0].v), q0.v + (c[1].v - c[0].v)};
        Jacobian(c[3], a, b);
        q[2] = {q3.h + a * (c[2].h - c[3].h) + b * (c[2].v - c[3].v), q3.v + (c[2].v - c[3].v)};
    }
    double worst = 0;
    for (int i = 1; i < kSamples && worst <= tolerance; ++i) {
        const double t = (double)i / kSamples;
        worst = std::max(worst, Distance(Map(CubicAt(c, t)), CubicAt(q, t)));
    }
    if (worst > tolerance && depth < kMaxDepth) {
        AIRealPoint left[4], right[4];
        SplitHalf(c, left, right);
        MapPiece(left, straight, tolerance, depth + 1, out);
        MapPiece(right, straight, tolerance, depth + 1, out);
        return;
    }
    out.back().out = q[1];
    out.push_back(AIPathSegment{q3, q[2], q3, false});
}

std::vector<AIPathSegment> VerticalTaperWarp::MapPath(const std::vector<AIPathSegment>& segments, bool closed,
                                                      double tolerance) const
{
    std::vector<AIPathSegment> out;
    const size_t n = segments.size();
    if (n == 0) return out;
    // The free handles (before the first anchor and after the last of an open path, or both of a
    // lone anchor) follow the warp's derivative at their anchor.
    auto mapHandle = [this](AIRealPoint anchor, AIRealPoint handle) {
        double a, b;
        Jacobian(anchor, a, b);
        const AIRealPoint m = Map(anchor);
        return AIRealPoint{m.h + a * (handle.h - anchor.h) + b * (handle.v - anchor.v), m.v + (handle.v - anchor.v)};
    };
    out.reserve(n * 2);
    out.push_back(AIPathSegment{Map(segments[0].p), mapHandle(segments[0].p, segments[0].in),
                                mapHandle(segments[0].p, segments[0].out), segments[0].corner});
    const size_t pieces = closed && n > 1 ? n : n - 1;
    for (size_t i = 0; i < pieces; ++i) {
        const AIPathSegment& from = segments[i];
        const AIPathSegment& to = segments[(i + 1) % n];
        AIRealPoint c[4] = {from.p, from.out, to.in, to.p};
        bool straight = Same(c[0], c[1]) && Same(c[2], c[3]);
        if (straight) {
            // A line whose image is a line stays one; otherwise it is bent like a curve that
            // runs along it evenly.
            const AIRealPoint exactMid = Map(Lerp(c[0], c[3], 0.5)), chordMid = Lerp(Map(c[0]), Map(c[3]), 0.5);
            if (Distance(exactMid, chordMid) > 1e-9 * (1 + std::fabs(exactMid.h) + std::fabs(exactMid.v))) {
                straight = false;
                c[1] = Lerp(c[0], c[3], 1.0 / 3);
                c[2] = Lerp(c[0], c[3], 2.0 / 3);
            }
        }
        MapPiece(c, straight, tolerance, 0, out);
        out.back().corner = to.corner;
    }
    if (closed && n > 1) {
        // The last piece ended on the first anchor: its handle is the first anchor's in-handle.
        out.front().in = out.back().in;
        out.pop_back();
    } else if (n > 1) {
        out.back().out = mapHandle(segments[n - 1].p, segments[n - 1].out);
    }
    return out;
}

}  // namespace zvhost
