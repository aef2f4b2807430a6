// The geometry engine: pathfinder operations, offsets and stroke outlines on regions, their
// results fitted back to Béziers that stay within the tolerance of the exact geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/Bezier.h"
#include "geometry/PathOps.h"

using namespace zvhost::geom;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Handle length of a quarter circle as one cubic.
constexpr double kKappa = 0.5522847498307936;

AIPathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

// A rectangle as straight segments, clockwise (the host's outer direction) unless asked otherwise.
Contour Rect(double left, double bottom, double right, double top, bool clockwise = true)
{
    Contour c;
    c.segments = {Corner(left, bottom), Corner(left, top), Corner(right, top), Corner(right, bottom)};
    if (!clockwise) std::swap(c.segments[1], c.segments[3]);
    return c;
}

// A circle of four Bézier arcs, clockwise unless asked otherwise.
Contour Circle(double cx, double cy, double r, bool clockwise = true)
{
    Contour c;
    double k = kKappa * r;
    // Counter-clockwise from the right: right, top, left, bottom.
    c.segments = {
        {{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}, false},
        {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}, false},
        {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}, false},
        {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}, false},
    };
    if (clockwise) {
        std::reverse(c.segments.begin(), c.segments.end());
        for (AIPathSegment& s : c.segments) std::swap(s.in, s.out);
    }
    return c;
}

Region One(const Contour& c) { return Region{{c}, false}; }

// Calls f(p0, p1, p2, p3) for each curve of the contour.
void ForEachCurve(const Contour& c, const std::function<void(AIRealPoint, AIRealPoint, AIRealPoint, AIRealPoint)>& f)
{
    size_t n = c.segments.size();
    for (size_t i = 0; i < n; ++i) {
        if (!c.closed && i + 1 == n) break;
        const AIPathSegment &a = c.segments[i], &b = c.segments[(i + 1) % n];
        f(a.p, a.out, b.in, b.p);
    }
}

AIRealPoint CubicAt(AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.h + b * p1.h + c * p2.h + d * p3.h, a * p0.v + b * p1.v + c * p2.v + d * p3.v};
}

// Points along every curve of the region.
std::vector<AIRealPoint> Sample(const Region& r, int perCurve = 64)
{
    std::vector<AIRealPoint> pts;
    for (const Contour& c : r.contours)
        ForEachCurve(c, [&](AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3) {
            for (int k = 0; k < perCurve; ++k) pts.push_back(CubicAt(p0, p1, p2, p3, (double)k / perCurve));
        });
    return pts;
}

// Distance from q to the region's outline (its curves as fine polylines).
double DistanceToOutline(const Region& r, AIRealPoint q)
{
    double best = HUGE_VAL;
    for (const Contour& c : r.contours) {
        std::vector<AIRealPoint> pts = Sample(Region{{c}, false}, 256);
        for (size_t i = 0; i < pts.size(); ++i) {
            AIRealPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
            double u = len2 > 0 ? std::clamp(((q.h - a.h) * dx + (q.v - a.v) * dy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(a.h + u * dx - q.h, a.v + u * dy - q.v));
        }
    }
    return best;
}

zvhost::Box Bounds(const Region& r)
{
    zvhost::Box box;
    for (const Contour& c : r.contours) ForEachCurve(c, [&](AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3) {
        zvhost::AddCubicBounds(box, p0, p1, p2, p3);
    });
    return box;
}

int CountWithSign(const Region& r, int sign)
{
    int n = 0;
    for (const Contour& c : r.contours) n += (SignedArea(c) * sign > 0);
    return n;
}

bool HandlesOnAnchors(const AIPathSegment& s)
{
    return s.in.h == s.p.h && s.in.v == s.p.v && s.out.h == s.p.h && s.out.v == s.p.v;
}

}  // namespace

TEST(GeometryOps, BooleansOfTwoOverlappingSquaresHaveExactAreas)
{
    // A 10 × 10 square and one moved by (5, 5), the second drawn counter-clockwise: the overlap is
    // 5 × 5 whichever way the shapes run.
    Region a = One(Rect(0, 0, 10, 10)), b = One(Rect(5, 5, 15, 15, false));
    const double overlap = 25, area = 100;
    struct Case {
        const char* name;
        Region result;
        double area;
    } cases[] = {
        {"unite", Unite({a, b}), 2 * area - overlap},
        {"intersect", Intersect({a, b}), overlap},
        {"exclude", Exclude({a, b}), 2 * area - 2 * overlap},
        {"subtract", Subtract(a, {b}), area - overlap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result.evenOdd);
        EXPECT_NEAR(RegionArea(c.result), c.area, 1e-6 * c.area);
        for (const Contour& contour : c.result.contours) {
            EXPECT_TRUE(contour.closed);
            EXPECT_GT(SignedArea(contour), 0) << "outer contours run clockwise";
            for (const AIPathSegment& s : contour.segments) {
                EXPECT_TRUE(HandlesOnAnchors(s)) << s.p.h << "," << s.p.v;
                EXPECT_TRUE(s.corner);
            }
        }
    }
}

TEST(GeometryOps, RingKeepsItsHoleThroughUnite)
{
    // The same ring made both ways a compound path fills: even-odd with both circles the same
    // way, and non-zero with the inner circle reversed. United with a square beside it.
    const double R = 40, r = 20;
    struct Case {
        const char* name;
        Region ring;
    } cases[] = {
        {"even-odd", Region{{Circle(0, 0, R), Circle(0, 0, r)}, true}},
        {"non-zero", Region{{Circle(0, 0, R), Circle(0, 0, r, false)}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region u = Unite({c.ring, One(Rect(100, 0, 110, 10))});
        ASSERT_EQ(u.contours.size(), 3u);
        EXPECT_EQ(CountWithSign(u, +1), 2);
        EXPECT_EQ(CountWithSign(u, -1), 1);
        for (const Contour& contour : u.contours) {
            if (SignedArea(contour) > 0) continue;
            for (AIRealPoint q : Sample(Region{{contour}, false}))
                EXPECT_NEAR(std::hypot(q.h, q.v), r, kFitTolerance);
        }
        EXPECT_NEAR(RegionArea(u), kPi * (R * R - r * r) + 100, 0.05 * 2 * kPi * (R + r));
    }
}

TEST(GeometryOps, RingKeepsItsHoleThroughSmallOffsets)
{
    const double R = 40, r = 20;
    const Region rings[] = {Region{{Circle(0, 0, R), Circle(0, 0, r)}, true},
                            Region{{Circle(0, 0, R), Circle(0, 0, r, false)}, false}};
    for (const Region& ring : rings)
        for (double d : {0.0, 0.001, 0.05, 2.8}) {
            SCOPED_TRACE(d);
            Region o = Offset(ring, d, Join::kRound, 4);
            ASSERT_EQ(o.contours.size(), 2u);
            EXPECT_EQ(CountWithSign(o, +1), 1);
            EXPECT_EQ(CountWithSign(o, -1), 1);
        }
}

TEST(GeometryOps, SubtractLeavesHolesWhereTheFrontsSitInside)
{
    // Two fronts inside the back, one across its right edge (which only notches it) and one
    // outside it.
    Region back = One(Rect(0, 0, 100, 100));
    Region result = Subtract(back, {One(Rect(10, 10, 20, 20)), One(Rect(50, 50, 70, 70)),
                                    One(Rect(90, 40, 110, 60)), One(Rect(200, 0, 210, 10))});
    EXPECT_EQ(CountWithSign(result, +1), 1);
    EXPECT_EQ(CountWithSign(result, -1), 2);
    EXPECT_NEAR(RegionArea(result), 10000 - 100 - 400 - 200, 1e-6);
    zvhost::Box box = Bounds(result);
    EXPECT_NEAR(box.right, 100, 1e-9);
    EXPECT_NEAR(box.top, 100, 1e-9);
}

TEST(GeometryOps, IntersectAndExcludeCountTheShapesOverAPoint)
{
    // Three squares overlapping in a stair: only the middle band is inside all three; points
    // inside two of them drop out of the exclusion, the centre (inside all three) stays.
    Region a = One(Rect(0, 0, 30, 30)), b = One(Rect(10, 10, 40, 40)), c = One(Rect(20, 20, 50, 50));
    EXPECT_NEAR(RegionArea(Intersect({a, b, c})), 10 * 10, 1e-6);
    // a, b, c: 900 each; pairs ab, bc: 400, ac: 100; all three: 100.
    // Odd coverage = singles - 2 * (exactly two) ... inclusion-exclusion for odd counts:
    // sum(A) - 2 sum(A∩B) + 4 (A∩B∩C).
    EXPECT_NEAR(RegionArea(Exclude({a, b, c})), 3 * 900 - 2 * (400 + 400 + 100) + 4 * 100, 1e-6);
    EXPECT_TRUE(Intersect({a, One(Rect(100, 100, 110, 110))}).contours.empty());
}

TEST(GeometryOps, UnitedCurvesStayWithinTheToleranceOfTheExactOutline)
{
    // A square and a circle over its right edge: the result's straight sides stay straight
    // segments between corner anchors, its arc is fitted within the tolerance, and the exact
    // outline is within the tolerance of the result.
    const double cx = 100, cy = 50, r = 30;
    Region u = Unite({One(Rect(0, 0, 100, 100)), One(Circle(cx, cy, r))});
    ASSERT_EQ(u.contours.size(), 1u);
    auto toExact = [&](AIRealPoint q) {
        double square = std::min({std::fabs(q.h), std::fabs(q.h - 100), std::fabs(q.v), std::fabs(q.v - 100)});
        if (q.h < 0 || q.h > 100) square = HUGE_VAL;
        return std::min(square, std::fabs(std::hypot(q.h - cx, q.v - cy) - r));
    };
    std::vector<AIRealPoint> fitted = Sample(u, 256);
    for (AIRealPoint q : fitted) ASSERT_LE(toExact(q), kFitTolerance) << q.h << "," << q.v;
    // The part of the circle outside the square, against the result.
    for (int k = 0; k <= 200; ++k) {
        double a = -kPi / 2 + kPi * k / 200;
        EXPECT_LE(DistanceToOutline(u, {cx + r * std::cos(a), cy + r * std::sin(a)}), kFitTolerance) << a;
    }
    // The left side runs from (0, 0) to (0, 100) as one straight segment between corners.
    const Contour& c = u.contours[0];
    bool leftSide = false;
    for (size_t i = 0; i < c.segments.size(); ++i) {
        const AIPathSegment &s = c.segments[i], &t = c.segments[(i + 1) % c.segments.size()];
        if (s.p.h == 0 && s.p.v == 0 && t.p.h == 0 && t.p.v == 100)
            leftSide = s.corner && t.corner && s.out.h == 0 && s.out.v == 0 && t.in.h == 0 && t.in.v == 100;
    }
    EXPECT_TRUE(leftSide);
}

TEST(GeometryOps, MergeKeepsOnlyWhatShows)
{
    Region red = One(Rect(0, 0, 10, 10)), blue = One(Rect(5, 0, 15, 10));
    // Red half under blue: red keeps its left half, blue stays whole.
    auto merged = Merge({{1, red}, {2, blue}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].first, 1);
    EXPECT_NEAR(RegionArea(merged[0].second), 50, 1e-6);
    EXPECT_NEAR(Bounds(merged[0].second).right, 5, 1e-9);
    EXPECT_EQ(merged[1].first, 2);
    EXPECT_NEAR(RegionArea(merged[1].second), 100, 1e-6);

    // Blue under red: blue shows only to the right of red.
    merged = Merge({{2, blue}, {1, red}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].first, 2);
    EXPECT_NEAR(RegionArea(merged[0].second), 50, 1e-6);

    // Two touching squares of one key, one key between them in paint order: one region of one
    // contour.
    merged = Merge({{1, red}, {3, One(Rect(100, 100, 110, 110))}, {1, One(Rect(10, 0, 20, 10))}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].first, 1);
    EXPECT_EQ(merged[0].second.contours.size(), 1u);
    EXPECT_NEAR(RegionArea(merged[0].second), 200, 1e-6);

    // A shape hidden entirely leaves no region for its key.
    merged = Merge({{1, One(Rect(2, 2, 4, 4))}, {2, blue}, {3, red}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].first, 2);
    EXPECT_EQ(merged[1].first, 3);
}

TEST(GeometryOps, InputOutOfRangeIsRefused)
{
    Contour nan = Rect(0, 0, 10, 10), far = Rect(0, 0, 10, 10), handle = Circle(0, 0, 10);
    nan.segments[2].p.h = std::nan("");
    far.segments[1].p.v = 1e12;
    handle.segments[0].out.h = -INFINITY;
    for (const Contour& c : {nan, far, handle}) {
        EXPECT_THROW(Unite({One(c)}), GeometryError);
        EXPECT_THROW(Subtract(One(Rect(0, 0, 1, 1)), {One(c)}), GeometryError);
    }
}

TEST(GeometryOps, CircleOffsetStaysACircleOfFewAnchors)
{
    const double r = 50;
    for (double delta : {5.0, -5.0}) {
        SCOPED_TRACE(delta);
        Region o = Offset(One(Circle(0, 0, r)), delta, Join::kRound, 4);
        ASSERT_EQ(o.contours.size(), 1u);
        const Contour& c = o.contours[0];
        EXPECT_TRUE(c.closed);
        EXPECT_LE(c.segments.size(), 16u);
        EXPECT_GT(SignedArea(c), 0);
        double worst = 0;
        for (AIRealPoint q : Sample(o)) worst = std::max(worst, std::fabs(std::hypot(q.h, q.v) - (r + delta)));
        EXPECT_LE(worst, kFitTolerance);
        for (const AIPathSegment& s : c.segments) EXPECT_FALSE(s.corner) << s.p.h << "," << s.p.v;
        std::printf("circle offset %+g: %zu anchors, largest deviation %.4f pt\n", delta, c.segments.size(), worst);
    }
}

TEST(GeometryOps, OffsetJoinsFollowTheMiterLimit)
{
    // A 20 × 20 square grown by 2: a miter keeps the corners square (ratio sqrt 2), a bevel cuts a
    // 2 × 2 / 2 triangle off each, a round join rounds them with radius 2; beyond the limit a miter
    // is beveled, not squared.
    const double d = 2, side = 20;
    const double mitered = (side + 2 * d) * (side + 2 * d), beveled = mitered - 4 * d * d / 2,
                 rounded = side * side + 4 * side * d + kPi * d * d;
    // A tall thin triangle: its apex turns by 180° - 2 atan(10 / 100), a miter ratio of
    // 1 / sin(atan(10 / 100)) ≈ 10.05; its base corners stay within any limit here.
    const double half = std::atan(10.0 / 100.0), ratio = 1 / std::sin(half), top = 100;
    Contour triangle;
    triangle.segments = {Corner(-10, 0), Corner(0, top), Corner(10, 0)};
    struct Case {
        const char* name;
        Contour shape;
        double delta;
        Join join;
        double limit;
        double area;  // 0: not checked
        double top;
    } cases[] = {
        {"square miter", Rect(0, 0, side, side), d, Join::kMiter, 4, mitered, side + d},
        {"square miter over the limit", Rect(0, 0, side, side), d, Join::kMiter, 1.2, beveled, side + d},
        {"square bevel", Rect(0, 0, side, side), d, Join::kBevel, 4, beveled, side + d},
        {"square round", Rect(0, 0, side, side), d, Join::kRound, 4, rounded, side + d},
        {"square shrunk", Rect(0, 0, side, side), -d, Join::kRound, 4, (side - 2 * d) * (side - 2 * d), side - d},
        {"apex miter", triangle, d, Join::kMiter, 11, 0, top + d * ratio},
        {"apex miter over the limit", triangle, d, Join::kMiter, 10, 0, top + d * std::sin(half)},
        {"apex bevel", triangle, d, Join::kBevel, 11, 0, top + d * std::sin(half)},
        {"apex round", triangle, d, Join::kRound, 11, 0, top + d},  // within the fit's tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region o = Offset(One(c.shape), c.delta, c.join, c.limit);
        ASSERT_EQ(o.contours.size(), 1u);
        if (c.area) {
            EXPECT_NEAR(RegionArea(o), c.area, c.join == Join::kRound ? 0.05 * 4 * side : 1e-3);
        }
        EXPECT_NEAR(Bounds(o).top, c.top, c.join == Join::kRound ? kFitTolerance : 2e-3);
    }
}

TEST(GeometryOps, OffsetRemovesWhatItOutgrows)
{
    // Growing by 1.5 fills a 2 × 2 hole; shrinking by 1.5 removes a 2 × 2 island.
    struct Case {
        const char* name;
        Region shape;
        double delta;
        double area;
    } cases[] = {
        {"hole", Region{{Rect(0, 0, 100, 100), Rect(49, 49, 51, 51, false)}, false}, 1.5, 103 * 103},
        {"island", Region{{Rect(0, 0, 100, 100), Rect(200, 0, 202, 2)}, false}, -1.5, 97 * 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region o = Offset(c.shape, c.delta, Join::kMiter, 4);
        EXPECT_EQ(o.contours.size(), 1u);
        EXPECT_NEAR(RegionArea(o), c.area, 1e-3);
    }
}

namespace {

AIStrokeStyle Stroke(double width, AILineCap cap, AILineJoin join = kAIMiterJoin, std::vector<double> dash = {},
                     double phase = 0)
{
    AIStrokeStyle s{};
    s.width = width;
    s.cap = cap;
    s.join = join;
    s.miterLimit = 4;
    s.dash.length = (ai::int16)dash.size();
    s.dash.offset = phase;
    for (size_t i = 0; i < dash.size(); ++i) s.dash.array[i] = dash[i];
    return s;
}

Contour Line(double x0, double y0, double x1, double y1)
{
    Contour c;
    c.segments = {Corner(x0, y0), Corner(x1, y1)};
    c.closed = false;
    return c;
}

}  // namespace

TEST(GeometryOps, StrokeCapsOfAnOpenLine)
{
    // A line 100 long, 10 wide: butt caps end at its ends, round caps add a half disc at each,
    // projecting caps half the width at each.
    const double w = 10, len = 100;
    struct Case {
        const char* name;
        AILineCap cap;
        double area, left, right;
    } cases[] = {
        {"butt", kAIButtCap, w * len, 0, len},
        {"round", kAIRoundCap, w * len + kPi * w * w / 4, -w / 2, len + w / 2},
        {"projecting", kAIProjectingCap, w * (len + w), -w / 2, len + w / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region s = OutlineStroke(Line(0, 0, len, 0), Stroke(w, c.cap));
        ASSERT_EQ(s.contours.size(), 1u);
        EXPECT_GT(SignedArea(s.contours[0]), 0);
        EXPECT_NEAR(RegionArea(s), c.area, c.cap == kAIRoundCap ? 0.05 * kPi * w : 1e-3);
        zvhost::Box b = Bounds(s);
        double tol = c.cap == kAIRoundCap ? kFitTolerance : 1e-3;
        EXPECT_NEAR(b.left, c.left, tol);
        EXPECT_NEAR(b.right, c.right, tol);
        EXPECT_NEAR(b.bottom, -w / 2, 1e-3);
        EXPECT_NEAR(b.top, w / 2, 1e-3);
    }
}

TEST(GeometryOps, DashedLineGivesOnePiecePerDash)
{
    // A line 100 long, 2 wide, butt caps. The pattern restarts nowhere; the phase starts it part
    // way; an odd array repeats with on and off swapped.
    struct Case {
        std::vector<double> dash;
        double phase;
        size_t pieces;
        double painted;  // length under dashes
    } cases[] = {
        {{10, 5}, 0, 7, 70},                  // 0-10, 15-25, ..., 90-100
        {{10, 5}, 12, 7, 67},                 // gap to 3, then 3-13, ..., 93-100
        {{20, 10, 5, 10}, 0, 5, 60},          // 0-20, 30-35, 45-65, 75-80, 90-100
        {{10}, 0, 5, 50},                     // 10 on, 10 off
        {{0, 0}, 0, 1, 100},                  // nothing but zero lengths: solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dash.size() << " lengths, phase " << c.phase);
        Region s = OutlineStroke(Line(0, 0, 100, 0), Stroke(2, kAIButtCap, kAIMiterJoin, c.dash, c.phase));
        EXPECT_EQ(s.contours.size(), c.pieces);
        EXPECT_NEAR(RegionArea(s), 2 * c.painted, 1e-3);
    }
    // Zero-length dashes with round caps are dots.
    Region dots = OutlineStroke(Line(0, 0, 90, 0), Stroke(2, kAIRoundCap, kAIMiterJoin, {0, 20}));
    EXPECT_EQ(dots.contours.size(), 5u);  // at 0, 20, ..., 80
    EXPECT_NEAR(RegionArea(dots), 5 * kPi, 5 * 0.05 * 2 * kPi);
}

TEST(GeometryOps, ClosedStrokeIsARing)
{
    // A 100 × 100 square stroked 10 wide with miter joins: the band from 95 out to 105 all round.
    Region s = OutlineStroke(Rect(0, 0, 100, 100), Stroke(10, kAIButtCap, kAIMiterJoin));
    ASSERT_EQ(s.contours.size(), 2u);
    EXPECT_EQ(CountWithSign(s, +1), 1);
    EXPECT_EQ(CountWithSign(s, -1), 1);
    EXPECT_NEAR(RegionArea(s), 110 * 110 - 90 * 90, 1e-3);
    zvhost::Box b = Bounds(s);
    EXPECT_NEAR(b.left, -5, 1e-3);
    EXPECT_NEAR(b.top, 105, 1e-3);

    // A circle of radius 20 stroked 4 wide: rings of radius 22 and 18, within the tolerance.
    Region ring = OutlineStroke(Circle(0, 0, 20), Stroke(4, kAIButtCap, kAIRoundJoin));
    ASSERT_EQ(ring.contours.size(), 2u);
    for (const Contour& c : ring.contours) {
        double radius = SignedArea(c) > 0 ? 22 : 18;
        for (AIRealPoint q : Sample(Region{{c}, false})) EXPECT_NEAR(std::hypot(q.h, q.v), radius, kFitTolerance);
    }

    // A closed stroke wider than its shape fills it: no hole.
    Region filled = OutlineStroke(Circle(0, 0, 2), Stroke(10, kAIButtCap, kAIRoundJoin));
    EXPECT_EQ(filled.contours.size(), 1u);
    EXPECT_NEAR(RegionArea(filled), kPi * 7 * 7, 0.05 * 2 * kPi * 7);
}

TEST(GeometryOps, ManySeparateShapesUniteApartAndJoinWhereTheyMeet)
{
    // 900 unit squares two apart, and a bar across the bottom row that joins its 30 squares into
    // one shape: shapes far apart go through the polygon sweep on their own, the ones the bar
    // touches together.
    std::vector<Region> shapes;
    for (int i = 0; i < 900; ++i) shapes.push_back(One(Rect(2 * (i % 30), 2 * (i / 30), 2 * (i % 30) + 1, 2 * (i / 30) + 1)));
    shapes.push_back(One(Rect(0, 0.25, 59, 0.75)));
    Region u = Unite(shapes);
    EXPECT_EQ(u.contours.size(), 900u - 30 + 1);
    EXPECT_EQ(CountWithSign(u, -1), 0);
    EXPECT_NEAR(RegionArea(u), 900 + 59 * 0.5 - 30 * 0.5, 1e-6);
    // Grown by 0.6, neighbours two apart (one unit of gap) merge: one contour.
    EXPECT_EQ(Offset(u, 0.6, Join::kMiter, 4).contours.size(), 1u);
}
