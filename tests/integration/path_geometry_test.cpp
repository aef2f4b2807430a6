// Path geometry run by the real plug-in code on paths held by the real host: signed areas and
// directions, rotating and reversing segment lists, winding tests, the orientation of nested
// contours and the removal of paths that paint nothing.
#include <cmath>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "art/PathControl.h"
#include "core/Suites.h"
#include "model/Document.h"

namespace {

using zvhost::Document;
using zvhost::Layer;

// Draws small paths into a host document and runs the plug-in's geometry functions on them,
// comparing results with values worked out by hand and, for areas, with the host's own measure.
// The fixture's helpers append paths to the current layer's group, and the tests then call the
// plug-in with a message scope alive. Directions are for y pointing up, and a positive area means
// clockwise. Functions that reverse, rotate or delete work on the host's own paths, so a test
// reads the result back from the same pointer it was given when drawing.
constexpr double kPi = 3.14159265358979323846;

class PathGeometry : public PluginWithDocument {
protected:
    // The list is taken by value, so a test can keep its own copy and compare the path with it
    // after the plug-in has changed the path in place.
    PathArt* Path(std::vector<AIPathSegment> segments, bool closed = true)
    {
        auto* p = static_cast<PathArt*>(fDoc->NewArt(kPathArt, kPlaceInsideOnBottom, fLayer->group));
        fDoc->SetSegments(p, std::move(segments));
        p->closed = closed;
        return p;
    }

    // Both handles sit on their anchor, which makes each side a straight line and the expected
    // areas simple to work out by hand.
    PathArt* Polygon(std::vector<AIRealPoint> points, bool closed = true)
    {
        std::vector<AIPathSegment> segs;
        for (AIRealPoint pt : points) segs.push_back({pt, pt, pt, true});
        return Path(segs, closed);
    }

    // A circle of four Bézier arcs starting at its rightmost point, counter-clockwise (y up)
    // unless `clockwise`.
    PathArt* Circle(double cx, double cy, double r, bool clockwise)
    {
        // Distance from an anchor to each of its handles, measured along the tangent; a radius of
        // 50 gives about 27.6.
        const double k = 0.5522847498 * r;
        std::vector<AIPathSegment> segs;
        for (int i = 0; i < 4; ++i) {
            // Only the sign of the angle differs between directions: the second anchor (i = 1) is
            // the top of the circle counter-clockwise and the bottom clockwise, while i = 0 is the
            // rightmost point for both.
            double a = (clockwise ? -1 : 1) * i * kPi / 2;
            double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
            // Direction of travel at this anchor.
            double tx = -std::sin(a) * (clockwise ? -1 : 1), ty = std::cos(a) * (clockwise ? -1 : 1);
            // The incoming handle lies behind the anchor and the outgoing one ahead of it. At i =
            // 0 the counter-clockwise tangent is (0, 1), so they are k below and k above the
            // anchor; clockwise they change places.
            segs.push_back({{px, py}, {px - k * tx, py - k * ty}, {px + k * tx, py + k * ty}, false});
        }
        return Path(segs, true);
    }

    // The flag is passed as mask and as value, which sets it; the same mask with a value of 0
    // clears it.
    static void Select(Document* doc, ArtObject* art) { doc->SetAttributes(art, kArtSelected, kArtSelected); }

    // A failed call is recorded without ending the test, because the fatal ASSERT macros can't be
    // used in a function that returns a value; the caller then goes on to compare whatever area
    // came back.
    static float Area(AIArtHandle path)
    {
        float area = 0;
        EXPECT_EQ(GetPathArea(path, &area), kNoErr);
        return area;
    }

};

TEST_F(PathGeometry, NextSegmentNumberWrapsAtTheCount)
{
    struct Case {
        // A single segment is its own successor (0 of 1 gives 0), and 32766 of 32767 checks the
        // wrap at the largest count a signed 16-bit number can hold.
        ai::int16 i, count, next;
    } cases[] = {{0, 4, 1}, {2, 4, 3}, {3, 4, 0}, {0, 1, 0}, {32766, 32767, 0}};
    for (const Case& k : cases) EXPECT_EQ(NextSegmentNumber(k.i, k.count), k.next) << k.i << "/" << k.count;
}

TEST_F(PathGeometry, SignedAreaIsPositiveForClockwisePaths)
{
    PathArt* ccwSquare = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    PathArt* cwSquare = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // The missing side from (10, 0) back to (0, 0) counts as drawn: half of 10 by 10 gives 50,
    // positive because the points run clockwise.
    PathArt* openTriangle = Polygon({{0, 0}, {0, 10}, {10, 0}}, false);  // joined back to its start
    PathArt* line = Polygon({{0, 0}, {5, 5}, {10, 10}});
    PathArt* cwCircle = Circle(100, 100, 50, true);
    PathArt* ccwCircle = Circle(100, 100, 50, false);

    // The four-arc Bézier circle is a little larger than the true circle.
    const double bezierCircle = 1.00028 * kPi * 2500;
    PluginMessageScope scope(*fHost);
    struct Case {
        const char* what;
        PathArt* path;
        // The circles' tolerance of 0.5 is still narrow enough to tell the Bézier outline, about
        // 7856.2, from a true circle of radius 50, about 7854.0.
        double area, tolerance;
        bool clockwise;
    } cases[] = {
        {"square drawn counter-clockwise", ccwSquare, -100, 1e-4, false},
        {"square drawn clockwise", cwSquare, 100, 1e-4, true},
        {"open triangle", openTriangle, 50, 1e-4, true},
        {"zero area counts as clockwise", line, 0, 1e-6, true},
        {"clockwise circle", cwCircle, bezierCircle, 0.5, true},
        {"counter-clockwise circle", ccwCircle, -bezierCircle, 0.5, false},
    };
    for (const Case& k : cases) {
        // The sign of the area and the answer of IsClockwisePath have to agree, with zero falling
        // on the clockwise side, so both are checked on the same path.
        float area = Area(k.path);
        EXPECT_NEAR(area, k.area, k.tolerance) << k.what;
        EXPECT_EQ(IsClockwisePath(k.path), k.clockwise) << k.what;
        // The host measures the same sign and size (closing open paths the same way).
        AIReal hostArea = 0;
        ASSERT_EQ(sAIPath->GetPathArea(k.path, &hostArea), kNoErr);
        EXPECT_NEAR(area, hostArea, k.tolerance) << k.what;
    }

    // Reversed, the square has the same magnitude with the other sign.
    ASSERT_EQ(ReverseClosedPath(ccwSquare), kNoErr);
    EXPECT_NEAR(Area(ccwSquare), 100, 1e-4);
    EXPECT_TRUE(IsClockwisePath(ccwSquare));
}

TEST_F(PathGeometry, ReverseClosedPathKeepsTheFirstAnchorFirst)
{
    // Distinct handles so that their swap shows.
    std::vector<AIPathSegment> s;
    for (int i = 0; i < 4; ++i) {
        double x = 10.0 * i;
        // Each incoming handle is 1 left of and 1 above its anchor, each outgoing one 1 right and
        // 1 below, so a handle left unswapped gives a different number.
        s.push_back({{x, x * 2}, {x - 1, x * 2 + 1}, {x + 1, x * 2 - 1}, i % 2 == 0});
    }
    PathArt* closed = Path(s, true);
    PathArt* open = Path(s, false);

    PluginMessageScope scope(*fHost);
    ASSERT_EQ(ReverseClosedPath(closed), kNoErr);
    // For each place after the reversal, the index of the original segment now there: anchors at x
    // = 0, 10, 20, 30 become 0, 30, 20, 10. A plain reversal of the list would start at 30
    // instead.
    const int order[] = {0, 3, 2, 1};
    ASSERT_EQ(closed->segments.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const AIPathSegment& got = closed->segments[i];
        const AIPathSegment& was = s[order[i]];
        EXPECT_EQ(got.p.h, was.p.h) << i;
        EXPECT_EQ(got.p.v, was.p.v) << i;
        // Travelling the other way, the handle that led out of an anchor now leads into it. At i =
        // 1 the source is segment 3, so the incoming x is 31 and the outgoing x is 29.
        EXPECT_EQ(got.in.h, was.out.h) << i;
        EXPECT_EQ(got.out.h, was.in.h) << i;
        EXPECT_EQ(got.corner, was.corner) << i;
    }

    // An open path is not an error for the caller: the call still reports kNoErr.
    ASSERT_EQ(ReverseClosedPath(open), kNoErr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(open->segments[i].p.h, s[i].p.h) << "open paths stay as they are";
}

TEST_F(PathGeometry, RotateStartSegmentMovesTheFirstSegmentsToTheEnd)
{
    std::vector<AIPathSegment> s;
    for (int i = 0; i < 5; ++i) s.push_back({{double(i), 0}, {double(i), 1}, {double(i), -1}, true});
    struct Case {
        // Index of the segment that becomes the first one. With n = 2, segments 0 and 1 go to the
        // end in their old order, giving 2, 3, 4, 0, 1; n = 0 changes nothing, and neither does
        // any n tried here on an open path.
        ai::int16 n;
        bool closed;
        std::vector<double> firstX;  // anchors' x after the call
    } cases[] = {
        {2, true, {2, 3, 4, 0, 1}},
        {4, true, {4, 0, 1, 2, 3}},
        {0, true, {0, 1, 2, 3, 4}},
        {2, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        // Rotation works in place, so each case needs its own path; on a shared one the rotations
        // would add up.
        PathArt* p = Path(s, k.closed);
        PluginMessageScope scope(*fHost);
        ASSERT_EQ(RotateStartSegment(p, k.n), kNoErr);
        std::vector<double> xs;
        for (const AIPathSegment& seg : p->segments) {
            xs.push_back(seg.p.h);
            EXPECT_EQ(seg.in.v, 1);  // handles travel with their anchors
        }
        EXPECT_EQ(xs, k.firstX) << "n " << k.n << (k.closed ? " closed" : " open");
    }
}

TEST_F(PathGeometry, CalcAngleOfThreePointsIsSignedCounterClockwise)
{
    PluginMessageScope scope(*fHost);
    struct Case {
        // The angle is measured at q, turning from p to r: from (1, 0) round the origin to (0, 1)
        // is a quarter turn and positive.
        AIRealPoint p, q, r;
        double angle;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, kPi / 2},
        {{1, 0}, {0, 0}, {0, -1}, -kPi / 2},
        {{6, 5}, {5, 5}, {4, 5}, kPi},
        {{5, 5}, {5, 5}, {0, 1}, 0},  // p = q
        {{1, 0}, {0, 0}, {0, 0}, 0},  // q = r
        {{1, 0}, {0, 0}, {1, 0}, 0},  // r = p
    };
    // Coinciding points have no defined angle and must give 0, and the straight line through (5,
    // 5) must give +kPi, not -kPi.
    for (const Case& k : cases) EXPECT_NEAR(CalcAngleOfThreePoints(k.p, k.q, k.r), k.angle, 1e-12);
}

TEST_F(PathGeometry, JudgeInsidePointByWindingAngle)
{
    PathArt* cw = Circle(0, 0, 50, true);
    // Travelling the other way turns the sign of the winding round, which must not change the
    // answer, so the centre is tried in both directions.
    PathArt* ccw = Circle(0, 0, 50, false);
    // A U open to the top: its notch is outside.
    PathArt* u = Polygon({{0, 0}, {0, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 30}, {30, 30}, {30, 0}});

    PluginMessageScope scope(*fHost);
    struct Case {
        const char* what;
        PathArt* path;
        // (20, 30) is about 36 from the centre and inside the radius of 50; (45, 45) is about 64
        // away, so a test of the bounding box alone would wrongly accept it.
        AIRealPoint point;
        bool inside;
    } cases[] = {
        {"centre", cw, {0, 0}, true},
        {"centre, other direction", ccw, {0, 0}, true},
        {"near the edge inside", cw, {0, -49}, true},
        {"off centre", ccw, {20, 30}, true},
        {"outside right", cw, {60, 0}, false},
        {"far away", ccw, {-500, 300}, false},
        {"inside the box corner but outside the circle", cw, {45, 45}, false},
        {"in the U's foot", u, {15, 5}, true},
        {"in the U's arm", u, {5, 25}, true},
        {"in the U's notch", u, {15, 20}, false},
    };
    for (const Case& k : cases) {
        // Starts as the opposite of the expected answer, so a call that reports success without
        // writing its result fails.
        bool inside = !k.inside;
        ASSERT_EQ(JudgeInsidePoint(k.path, k.point, &inside), kNoErr) << k.what;
        EXPECT_EQ(inside, k.inside) << k.what;
    }
}

TEST_F(PathGeometry, JudgeInsidePathNeedsEveryPointInside)
{
    PathArt* big = Circle(0, 0, 100, true);
    PathArt* small = Circle(10, 10, 30, false);
    // Spans x from 60 to 120, so its leftmost anchor is inside the big circle and its rightmost
    // one outside: one point inside must not be enough.
    PathArt* overlapping = Circle(90, 0, 30, true);
    PathArt* beside = Circle(300, 0, 30, true);

    PluginMessageScope scope(*fHost);
    struct Case {
        const char* what;
        PathArt *inner, *outer;
        bool inside;
    } cases[] = {
        {"small in big", small, big, true},
        {"big in small", big, small, false},
        {"overlapping the edge", overlapping, big, false},
        {"beside", beside, big, false},
    };
    for (const Case& k : cases) {
        bool inside = !k.inside;
        ASSERT_EQ(JudgeInsidePath(k.inner, k.outer, &inside), kNoErr) << k.what;
        EXPECT_EQ(inside, k.inside) << k.what;
    }
}

TEST_F(PathGeometry, TurnControlRunsNestedContoursAlternately)
{
    // Every mix of starting directions ends the same way: outer clockwise, the hole
    // counter-clockwise, an island in the hole clockwise again, a separate shape clockwise.
    for (int mix = 0; mix < 8; ++mix) {
        auto doc = std::make_unique<Document>();
        // The helpers draw through fDoc and fLayer, so both must point into the new document
        // before any circle is made, and the pointer has to be taken before the move below empties
        // `doc`.
        fDoc = doc.get();
        fLayer = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
        fHost->SetCurrentDocument(std::move(doc));
        // Made innermost first, so that only the sort by area puts the outer contour first.
        PathArt* island = Circle(0, 0, 6, mix & 1);
        PathArt* hole = Circle(0, 0, 18, mix & 2);
        PathArt* outer = Circle(0, 0, 30, mix & 4);
        // The three bits of `mix` choose the directions of island, hole and outer contour, and
        // this circle runs opposite to the island. Mix 5, for example, starts with island and
        // outer clockwise, hole and this one counter-clockwise.
        PathArt* apart = Circle(200, 0, 12, !(mix & 1));
        for (ArtObject* art : {(ArtObject*)island, (ArtObject*)hole, (ArtObject*)outer, (ArtObject*)apart})
            Select(fDoc, art);
        // A copy, not a reference, since the plug-in may rewrite the segments; turning a contour
        // must leave its starting point where it was.
        const AIRealPoint firstAnchor = outer->segments[0].p;

        PluginMessageScope scope(*fHost);
        ASSERT_EQ(InsideOutsideTurnControl(false), kNoErr);
        EXPECT_TRUE(IsClockwisePath(outer)) << mix;
        EXPECT_FALSE(IsClockwisePath(hole)) << mix;
        EXPECT_TRUE(IsClockwisePath(island)) << mix;
        EXPECT_TRUE(IsClockwisePath(apart)) << mix;
        EXPECT_EQ(outer->segments[0].p.h, firstAnchor.h) << mix;
        EXPECT_EQ(outer->segments[0].p.v, firstAnchor.v) << mix;

        // Run on the result of the first call, so each of the four contours has to turn, whatever
        // the mix was.
        ASSERT_EQ(InsideOutsideTurnControl(true), kNoErr);
        EXPECT_FALSE(IsClockwisePath(outer)) << mix;
        EXPECT_TRUE(IsClockwisePath(hole)) << mix;
        EXPECT_FALSE(IsClockwisePath(island)) << mix;
        EXPECT_FALSE(IsClockwisePath(apart)) << mix;
    }
}

TEST_F(PathGeometry, TurnControlLeavesASinglePathAlone)
{
    PathArt* only = Circle(0, 0, 50, false);
    // Lies inside the selected circle but isn't selected, so it must neither be turned nor make
    // the selected one count as an outer contour.
    PathArt* unselected = Circle(0, 0, 20, false);
    Select(fDoc, only);
    PluginMessageScope scope(*fHost);
    ASSERT_EQ(InsideOutsideTurnControl(false), kNoErr);
    // An outer contour would be turned clockwise by this call; a lone path keeps its direction.
    EXPECT_FALSE(IsClockwisePath(only));
    EXPECT_FALSE(IsClockwisePath(unselected));
}

TEST_F(PathGeometry, DeleteNullPathRemovesSelectedPathsThatPaintNothing)
{
    struct Case {
        const char* what;
        // A clipping path has no paint of its own but shapes what others show, so it stays even
        // when selected and unpainted.
        bool fill, stroke, clip, selected;
        bool kept;
        PathArt* path;
    } cases[] = {
        {"unpainted", false, false, false, true, false, nullptr},
        {"unpainted clipping path", false, false, true, true, true, nullptr},
        {"filled", true, false, false, true, true, nullptr},
        {"stroked", false, true, false, true, true, nullptr},
        {"unpainted but not selected", false, false, false, false, true, nullptr},
    };
    for (Case& k : cases) {
        k.path = Polygon({{0, 0}, {0, 10}, {10, 10}});
        AIPathStyle style = zvhost::DefaultPathStyle();
        style.fillPaint = k.fill;
        style.strokePaint = k.stroke;
        style.clip = k.clip;
        fDoc->SetStyle(k.path, style);
        if (k.selected) Select(fDoc, k.path);
    }
    // Selected and empty, the group paints nothing either, but only paths may be removed.
    ArtObject* group = fDoc->NewArt(kGroupArt, kPlaceInsideOnBottom, fLayer->group);
    Select(fDoc, group);

    PluginMessageScope scope(*fHost);
    ASSERT_EQ(DeleteNullPath(), kNoErr);
    // The pointer of a removed path must not be dereferenced any more; it is only handed to
    // IsValid.
    for (const Case& k : cases) EXPECT_EQ(fDoc->IsValid(k.path), k.kept) << k.what;
    EXPECT_TRUE(fDoc->IsValid(group));
}

}  // namespace
