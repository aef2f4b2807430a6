// The bounds the writers declare: the tracker skips the exact measure of a path whose points (and
// stroke reach) lie inside what it has already, so it must always end where adding every path's
// exact extents ends.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/PaintWalk.h"

using namespace zvhost;

namespace {

struct Lcg {
    unsigned long long state;
    unsigned Below(unsigned n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (unsigned)(state >> 33) % n;
    }
    double Between(double from, double to) { return from + (to - from) * Below(1000001) / 1e6; }
};

AIPathStyle StrokeStyle(double width, AILineJoin join, double miter, AILineCap cap)
{
    AIPathStyle s{};
    s.strokePaint = true;
    s.stroke.color = CMYKColor(0, 0, 0, 1);
    s.stroke.width = width;
    s.stroke.join = join;
    s.stroke.miterLimit = miter;
    s.stroke.cap = cap;
    return s;
}

// What the tracker must hold: every path's exact extents, cut to the clip it is inside.
struct Exact {
    Box bounds;
    void Add(const Box& box, const Box* clip) { bounds.Add(clip ? box.Intersect(*clip) : box); }
};

void ExpectSameBox(const Box& got, const Box& want, const char* what)
{
    ASSERT_EQ(got.empty, want.empty) << what;
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.top, want.top) << what;
}

}  // namespace

TEST(BoundsTracker, AStrokeThatReachesOutOfTheBoundsGrowsThemThoughItsPointsAreInside)
{
    // A sharp V inside a box that its half width all round would not leave: its points are
    // inside, its miter tip or projecting caps are not.
    const double apex = 86.60254;
    struct Case {
        AILineJoin join;
        double miter;
        AILineCap cap;
        double top, left;
    } cases[] = {
        {kAIMiterJoin, 4, kAIButtCap, apex + 10, -6},            // miter tip: 2 half-widths above
        {kAIMiterJoin, 1.9, kAIButtCap, apex + 8, -6},           // over the limit: bevelled
        {kAIRoundJoin, 4, kAIProjectingCap, apex + 8, -6.8301},  // the caps jut out at the ends
    };
    for (const Case& c : cases) {
        BoundsTracker tracker;
        Outline box;
        box.MoveTo({-6, -6}), box.LineTo({106, -6}), box.LineTo({106, apex + 8}), box.LineTo({-6, apex + 8});
        box.Close();
        tracker.AddPath(box, AIPathStyle{}, IdentityMatrix());
        Outline v;
        v.MoveTo({0, 0}), v.LineTo({50, apex}), v.LineTo({100, 0});  // a 60° apex
        tracker.AddPath(v, StrokeStyle(10, c.join, c.miter, c.cap), IdentityMatrix());
        EXPECT_NEAR(tracker.Bounds().top, c.top, 1e-3) << "join " << c.join << " miter " << c.miter;
        EXPECT_NEAR(tracker.Bounds().left, c.left, 1e-3) << "join " << c.join << " cap " << c.cap;
    }
}

TEST(BoundsTracker, EndsWhereEveryPathsExactExtentsEnd)
{
    // Many small paths, curved and straight, open and closed, filled or stroked with every join
    // and cap, some through a scaling matrix, some inside clips: the tracker's bounds are those of
    // the exact measure to the last bit.
    for (unsigned long long seed : {1ULL, 2ULL, 3ULL}) {
        Lcg rnd{seed};
        BoundsTracker tracker;
        Exact exact;
        std::vector<Box> clips;
        for (int i = 0; i < 4000; ++i) {
            if (rnd.Below(50) == 0 && clips.size() < 3) {
                Outline clip;
                double x = rnd.Between(-50, 400), y = rnd.Between(-50, 400), w = rnd.Between(0, 300);
                clip.MoveTo({x, y}), clip.LineTo({x + w, y}), clip.LineTo({x + w, y + w}), clip.Close();
                Box b = OutlineBounds(clip);
                exact.Add(b, clips.empty() ? nullptr : &clips.back());
                clips.push_back(clips.empty() ? b : b.Intersect(clips.back()));
                tracker.PushClip(clip);
                continue;
            }
            if (!clips.empty() && rnd.Below(40) == 0) {
                clips.pop_back();
                tracker.PopClip();
                continue;
            }
            Outline o;
            double x = rnd.Between(-20, 420), y = rnd.Between(-20, 420);
            o.MoveTo({x, y});
            for (int k = 0, n = 1 + (int)rnd.Below(6); k < n; ++k) {
                AIRealPoint p{x + rnd.Between(-30, 30), y + rnd.Between(-30, 30)};
                if (rnd.Below(2)) o.LineTo(p);
                else o.CurveTo({p.h + rnd.Between(-20, 20), p.v + rnd.Between(-20, 20)},
                               {p.h + rnd.Between(-20, 20), p.v + rnd.Between(-20, 20)}, p);
            }
            if (rnd.Below(2)) o.Close();
            AIPathStyle style{};
            if (rnd.Below(3)) {
                const double miters[] = {1, 1.5, 4, 10, 100};
                style = StrokeStyle(rnd.Between(0, 12), (AILineJoin)rnd.Below(3), miters[rnd.Below(5)],
                                    (AILineCap)rnd.Below(3));
            }
            AIRealMatrix m = IdentityMatrix();
            if (rnd.Below(10) == 0) m = AIRealMatrix{2, 0, 0, 0.5, 0, 0};  // strokes scale with it
            if (!IsIdentity(m)) o.Transform(m);
            tracker.AddPath(o, style, m);
            bool stroked = style.strokePaint && style.stroke.width > 0;
            exact.Add(stroked ? StrokeBounds(o, style.stroke, LengthScale(m)) : OutlineBounds(o),
                      clips.empty() ? nullptr : &clips.back());
        }
        ExpectSameBox(tracker.Bounds(), exact.bounds, ("seed " + std::to_string(seed)).c_str());
    }
}
