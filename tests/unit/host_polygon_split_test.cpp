// Normalizing many touching polygons by halving the plane gives the area one sweep over all of them
// gives, under every fill rule, with shapes that cross the cuts and holes between the shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "geometry/PathOps.h"
#include "geometry/PolygonBridge.h"

using namespace zvhost::geom;
using namespace zvhost::geom::detail;

namespace {

// A circle as a polygon of 48 sides, counter-clockwise (positive) unless asked otherwise.
Path CirclePolygon(double cx, double cy, double r, bool positive = true)
{
    Path p;
    for (int i = 0; i < 48; ++i) {
        double a = 2 * M_PI * i / 48 * (positive ? 1 : -1);
        p.emplace_back((ClipperLib::cInt)std::llround((cx + r * std::cos(a)) * kPolygonScale),
                       (ClipperLib::cInt)std::llround((cy + r * std::sin(a)) * kPolygonScale));
    }
    return p;
}

// The winding of the normalized result at a point: outer contours count 1, holes -1.
int WindingAt(const Paths& normal, const IntPoint& q)
{
    int w = 0;
    for (const Path& p : normal)
        if (ClipperLib::PointInPolygon(q, p) == 1) w += ClipperLib::Orientation(p) ? 1 : -1;
    return w;
}

double Area(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths) a += ClipperLib::Area(p);
    return a;
}

}  // namespace

TEST(PolygonSplit, HalvingGivesWhatOneSweepGives)
{
    // A 40 × 40 grid of circles of radius 0.6 one apart: neighbours overlap, and a hole stays at
    // every inner corner of the grid. Every fifth circle runs the other way, and a few lie on top
    // of others, so that the fill rules disagree.
    Paths circles;
    for (int i = 0; i < 1600; ++i) circles.push_back(CirclePolygon(i % 40, i / 40, 0.6, i % 5 != 0));
    for (int i = 0; i < 1600; i += 7) circles.push_back(CirclePolygon(i % 40 + 0.3, i / 40 + 0.2, 0.35));

    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1, 40);
    std::vector<IntPoint> probes;
    for (int i = 0; i < 3000; ++i)
        probes.emplace_back((ClipperLib::cInt)(coordinate(random) * kPolygonScale),
                            (ClipperLib::cInt)(coordinate(random) * kPolygonScale));

    for (ClipperLib::PolyFillType fill : {ClipperLib::pftNonZero, ClipperLib::pftEvenOdd, ClipperLib::pftPositive}) {
        SCOPED_TRACE("fill rule " + std::to_string((int)fill));
        const Paths whole = NormalizeInOneSweep(circles, fill);
        const Paths halved = NormalizeBySplitting(circles, fill);
        ASSERT_GT(whole.size(), 100u);
        EXPECT_EQ(halved.size(), whole.size());
        // Where a polygon is clipped, the new corner is rounded to the polygon grid: a few square
        // units of area in 10^11.
        EXPECT_NEAR(Area(halved), Area(whole), 1e-7 * std::fabs(Area(whole)));
        int differ = 0;
        for (const IntPoint& q : probes) differ += WindingAt(halved, q) != WindingAt(whole, q);
        EXPECT_EQ(differ, 0);
        for (const IntPoint& q : probes) {
            int w = WindingAt(halved, q);
            EXPECT_TRUE(w == 0 || w == 1) << w;
        }
    }
}

TEST(PolygonSplit, UniteOfATouchingGridKeepsEveryHole)
{
    // Through the public operation: one outer contour and the 39 × 39 holes between the circles.
    std::vector<Region> shapes;
    for (int i = 0; i < 1600; ++i) {
        Region r;
        Contour c;
        const double x = i % 40, y = i / 40, k = 0.5522847498307936 * 0.6;
        c.segments = {{{x + 0.6, y}, {x + 0.6, y - k}, {x + 0.6, y + k}, false},
                      {{x, y + 0.6}, {x + k, y + 0.6}, {x - k, y + 0.6}, false},
                      {{x - 0.6, y}, {x - 0.6, y + k}, {x - 0.6, y - k}, false},
                      {{x, y - 0.6}, {x - k, y - 0.6}, {x + k, y - 0.6}, false}};
        r.contours.push_back(c);
        shapes.push_back(r);
    }
    Region u = Unite(shapes);
    EXPECT_EQ(u.contours.size(), 1u + 39 * 39);
}


TEST(PolygonSplit, ShapesMeetingOnTheCutsAreJoinedExactly)
{
    // Unit squares edge to edge. A full board, halved through the squares, must come back as one
    // square: the halves' edges on the cuts cancel and no corner is left where they met. A
    // checkerboard's squares meet only at corners: stitched at a line through corners, the joined
    // contours must not run into each other there.
    auto square = [](int x, int y) {
        const ClipperLib::cInt u = (ClipperLib::cInt)kPolygonScale;
        return Path{{x * u, y * u}, {(x + 1) * u, y * u}, {(x + 1) * u, (y + 1) * u}, {x * u, (y + 1) * u}};
    };
    Paths full, checker;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            full.push_back(square(x, y));
            if ((x + y) % 2 == 0) checker.push_back(square(x, y));
        }
    const Paths board = NormalizeBySplitting(full, ClipperLib::pftNonZero);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].size(), 4u);
    EXPECT_EQ(Area(board), 900 * kPolygonScale * kPolygonScale);

    // The checkerboard's halves stitched at x = 15 directly: a median cut would fall inside squares.
    Paths low, high;
    for (const Path& p : checker) (p[0].X < 15 * (ClipperLib::cInt)kPolygonScale ? low : high).push_back(p);
    Paths lowDone = NormalizeInOneSweep(low, ClipperLib::pftNonZero), highDone = NormalizeInOneSweep(high, ClipperLib::pftNonZero);
    const Paths cells = StitchAlongLine(lowDone, highDone, true, 15 * (ClipperLib::cInt)kPolygonScale);
    EXPECT_EQ(Area(cells), 450 * kPolygonScale * kPolygonScale);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const IntPoint centre((ClipperLib::cInt)((x + 0.5) * kPolygonScale), (ClipperLib::cInt)((y + 0.5) * kPolygonScale));
            EXPECT_EQ(WindingAt(cells, centre), (x + y) % 2 == 0 ? 1 : 0) << x << ", " << y;
        }
    for (const Path& p : cells) {
        std::set<std::pair<ClipperLib::cInt, ClipperLib::cInt>> seen;
        for (const IntPoint& q : p) EXPECT_TRUE(seen.insert({q.X, q.Y}).second) << "a contour passes a corner twice";
    }
}
