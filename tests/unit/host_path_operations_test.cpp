// The host's path operations reached by name: the offset action event (grows or shrinks each
// selected shape with round, bevel or miter joins, keeping the shapes) and the menu item that
// outlines strokes (reached like any plug-in's item, through the Menu and SP Interface suites).
#include <cmath>
#include <cstring>

#include "AIActionManager.h"
#include "AIMenu.h"
#include "HostSuiteDocument.h"
#include "geometry/PathOps.h"
#include "geometry/Bezier.h"
#include "model/Art.h"
#include "suites/ArtGeometry.h"

using namespace zvhost;

namespace {

// Handle length, as a fraction of the radius, at which one cubic curve closely follows a quarter
// circle. For a radius of 50 the handles are about 27.6 long.
constexpr double kArc = 0.5522847498;

// The arguments are the anchor, then its incoming and outgoing handles as absolute positions. The
// trailing false marks a smooth point, where Square's corners pass true.
AIPathSegment Smooth(double x, double y, double ix, double iy, double ox, double oy)
{
    return {{x, y}, {ix, iy}, {ox, oy}, false};
}

// Fixture that builds selected shapes, runs the two operations through the suites as a plug-in
// would, and reads the resulting art back. Offset and OutlineStroke return the operation's own
// error code for the test to judge; failures of the calls around it are reported inside the
// helpers.
class PathOperations : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIActionManagerSuite, kAIActionManagerSuiteVersion, actions);
        Acquire(kAIMenuSuite, kAIMenuSuiteVersion, menu);
        Acquire(kSPInterfaceSuite, kSPInterfaceSuiteVersion, spInterface);
    }

    // A closed, filled path, selected.
    AIArtHandle Shape(std::vector<AIPathSegment> segments, bool stroked = false, bool filled = true)
    {
        // The unit rectangle only supplies a path to work on; its segments are overwritten next.
        // Both callers pass four segments.
        AIArtHandle p = Rect(0, 0, 1, 1);
        EXPECT_EQ(path->SetPathSegments(p, 0, (ai::int16)segments.size(), segments.data()), kNoErr);
        AIPathStyle s{};
        EXPECT_EQ(style->GetPathStyle(p, &s), kNoErr);
        s.fillPaint = filled;
        s.fill.color.kind = kGrayColor;
        s.fill.color.c.g.gray = 0.5;
        // The stroke's colour, width and joins are filled in even when it is not painted, so this
        // flag alone decides whether the shape counts as stroked.
        s.strokePaint = stroked;
        s.stroke.color.kind = kFourColor;
        s.stroke.color.c.f = {0, 1, 0, 0};
        s.stroke.width = 4;
        s.stroke.cap = kAIButtCap;
        s.stroke.join = kAIMiterJoin;
        // A square corner has a miter ratio of about 1.41, so a limit of 4 keeps the stroke's
        // outer corners sharp. The 24 × 24 outer area expected below depends on that.
        s.stroke.miterLimit = 4;
        EXPECT_EQ(style->SetPathStyle(p, &s), kNoErr);
        EXPECT_EQ(art->SetArtUserAttr(p, kArtSelected, kArtSelected), kNoErr);
        return p;
    }
    AIArtHandle Circle(double r)
    {
        // Four anchors run clockwise from the top, centred on the origin. The roundness check
        // relies on that centre, since it measures plain distance from (0, 0).
        double k = kArc * r;
        return Shape({Smooth(0, r, -k, r, k, r), Smooth(r, 0, r, k, r, -k), Smooth(0, -r, k, -r, -k, -r),
                      Smooth(-r, 0, -r, -k, -r, k)});
    }
    AIArtHandle Square(double size, bool stroked = false, bool filled = true)
    {
        // Both handles sit on the anchor, which makes the sides straight.
        auto corner = [](double x, double y) { return AIPathSegment{{x, y}, {x, y}, {x, y}, true}; };
        return Shape({corner(0, 0), corner(0, size), corner(size, size), corner(size, 0)}, stroked, filled);
    }
    // Plays the offset event on the current selection. A positive distance grows and a negative
    // one shrinks; join is 0 for round, 1 for bevel and 2 for miter, and the limit matters only
    // for miter. The result is kept until the parameter block is deleted, so the block is released
    // on failure too.
    ASErr Offset(double d, ai::int32 join, double limit = 4)
    {
        AIActionParamValueRef block = nullptr;
        EXPECT_EQ(actions->NewActionParamValue(&block), kNoErr);
        EXPECT_EQ(actions->SetReal(block, ActionKey("ofst"), d), kNoErr);
        EXPECT_EQ(actions->SetReal(block, ActionKey("mitr"), limit), kNoErr);
        EXPECT_EQ(actions->SetEnumerated(block, ActionKey("jntp"), "", join), kNoErr);
        ASErr result = actions->PlayActionEvent("ai_plugin_offset", 3, block);
        EXPECT_EQ(actions->DeleteActionParamValue(block), kNoErr);
        return result;
    }
    std::vector<AIArtHandle> Top() { return Children(LayerGroup(0)); }
    bool Selected(AIArtHandle a)
    {
        ai::int32 attr = 0;
        EXPECT_EQ(art->GetArtUserAttr(a, kArtSelected, &attr), kNoErr);
        return attr != 0;
    }
    // Holes are subtracted: the ring of a stroked square measures 320, not the 576 of its outer
    // edge.
    static double Area(AIArtHandle a)
    {
        geom::Region r;
        AddArtArea(a, r);
        return geom::RegionArea(r);
    }
    // Finds the item by its key name, not its position, then sends its owner the same go message a
    // user's choice would. Two errors are kept apart: the delivery of the message is checked here,
    // while the plug-in's own answer is returned.
    ASErr OutlineStroke()
    {
        ai::int32 count = 0;
        EXPECT_EQ(menu->CountMenuItems(&count), kNoErr);
        for (ai::int32 n = 0; n < count; ++n) {
            AIMenuItemHandle item = nullptr;
            const char* key = nullptr;
            EXPECT_EQ(menu->GetNthMenuItem(n, &item), kNoErr);
            EXPECT_EQ(menu->GetMenuItemKeyName(item, &key), kNoErr);
            if (std::strcmp(key, "OffsetPath v22") != 0) continue;
            SPPluginRef owner = nullptr;
            EXPECT_EQ(menu->GetMenuItemPlugin(item, &owner), kNoErr);
            AIMenuMessage msg{};
            msg.menuItem = item;
            // Starts as an error, so a handler that never writes its answer cannot pass for
            // success.
            ASErr result = -1;
            EXPECT_EQ(spInterface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &msg, &result), kNoErr);
            return result;
        }
        ADD_FAILURE() << "no menu item \"OffsetPath v22\"";
        return kNotFoundErr;
    }

    AIActionManagerSuite* actions = nullptr;
    AIMenuSuite* menu = nullptr;
    SPInterfaceSuite* spInterface = nullptr;
};

TEST_F(PathOperations, ACircleGrownOrShrunkByFiveIsACircleOfFewAnchors)
{
    for (double d : {5.0, -5.0}) {
        AIArtHandle circle = Circle(50);
        ASSERT_EQ(Offset(d, 0), kNoErr) << d;
        std::vector<AIArtHandle> top = Top();
        ASSERT_EQ(top.size(), 2u) << d;
        EXPECT_EQ(top[0], circle) << "the shape stays in front";
        EXPECT_FALSE(Selected(circle));
        AIArtHandle outline = top[1];
        EXPECT_TRUE(Selected(outline));
        ai::int16 type = 0;
        ASSERT_EQ(art->GetArtType(outline, &type), kNoErr);
        ASSERT_EQ(type, kPathArt) << d;
        // The cast is valid only because the type was asserted to be a path just above.
        const auto* p = static_cast<const PathArt*>(outline);
        EXPECT_TRUE(p->closed);
        // The source has four anchors; the cap rejects an outline that is accurate only because it
        // was chopped into many short pieces.
        EXPECT_LE(p->segments.size(), 16u) << d;
        // Every point of every curve within 0.05 pt of the exact circle.
        double worst = 0;
        for (size_t i = 0; i < p->segments.size(); ++i) {
            const AIPathSegment& a = p->segments[i];
            // The index wraps, so the closing curve from the last anchor to the first is measured
            // as well.
            const AIPathSegment& b = p->segments[(i + 1) % p->segments.size()];
            for (int k = 0; k <= 32; ++k) {
                double t = k / 32.0, u = 1 - t;
                double x = u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h;
                double y = u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v;
                worst = std::max(worst, std::fabs(std::hypot(x, y) - (50 + d)));
            }
        }
        EXPECT_LT(worst, 0.05) << d;
        // The next pass expects exactly two objects at the top level, so both the shape and its
        // outline must go.
        for (AIArtHandle a : top) ASSERT_EQ(art->DisposeArt(a), kNoErr);
    }
}

TEST_F(PathOperations, JoinsFollowTheirKindAndTheMiterLimit)
{
    // A 20 pt square grown by 2: a miter keeps the corners (24 × 24), a bevel cuts them (four
    // triangles of 2 × 2 / 2 off), a round join rounds them (a quarter circle each).
    struct Case {
        ai::int32 join;
        double limit;
        double area;
    } cases[] = {
        {2, 4, 576},
        {2, 1.2, 568},  // a square's miter ratio is √2: beyond 1.2 it is beveled
        {1, 4, 568},
        {0, 4, 400 + 4 * 20 * 2 + M_PI * 4},
    };
    for (const Case& c : cases) {
        Square(20);
        ASSERT_EQ(Offset(2, c.join, c.limit), kNoErr) << c.join;
        std::vector<AIArtHandle> top = Top();
        ASSERT_EQ(top.size(), 2u);
        // The round case comes to 400 + 160 + 12.57 = 572.57, so a tolerance of 0.05 still tells
        // it from the bevel's 568 and the miter's 576.
        EXPECT_NEAR(Area(top[1]), c.area, 0.05) << "join " << c.join << " limit " << c.limit;
        for (AIArtHandle a : top) ASSERT_EQ(art->DisposeArt(a), kNoErr);
    }
}

TEST_F(PathOperations, AnOffsetWithoutItsDistanceOrWithAnUnknownJoinChangesNothing)
{
    Square(20);
    const std::string before = Snapshot();
    AIActionParamValueRef block = nullptr;
    ASSERT_EQ(actions->NewActionParamValue(&block), kNoErr);
    // The block is empty here, so the event must refuse it before touching the selected square.
    EXPECT_EQ(actions->PlayActionEvent("ai_plugin_offset", 3, block), kBadParameterErr);
    EXPECT_EQ(actions->DeleteActionParamValue(block), kNoErr);
    EXPECT_EQ(Offset(2, 7), kBadParameterErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PathOperations, OutliningAStrokeGivesAFilledShapeInTheStrokeColour)
{
    // A 20 pt square stroked 4 pt (miter joins) and filled: a group of its fill (behind) and the
    // ring the stroke paints (in front), in magenta.
    AIArtHandle square = Square(20, /*stroked=*/true);
    AIArtHandle unstroked = Square(10);
    ASSERT_EQ(OutlineStroke(), kNoErr);
    std::vector<AIArtHandle> top = Top();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1], unstroked) << "a path without a stroke stays";
    EXPECT_NE(top[0], square);
    ai::int16 type = 0;
    ASSERT_EQ(art->GetArtType(top[0], &type), kNoErr);
    ASSERT_EQ(type, kGroupArt);
    std::vector<AIArtHandle> parts = Children(top[0]);
    ASSERT_EQ(parts.size(), 2u);
    AIPathStyle ring{}, fill{};
    ASSERT_TRUE(FirstPathStyle(parts[0], ring));
    ASSERT_TRUE(FirstPathStyle(parts[1], fill));
    EXPECT_TRUE(ring.fillPaint);
    EXPECT_FALSE(ring.strokePaint);
    EXPECT_EQ(ring.fill.color.kind, kFourColor);
    EXPECT_DOUBLE_EQ(ring.fill.color.c.f.magenta, 1);
    // The 4 pt stroke is centred on the edge, 2 pt to each side: 576 outside less 256 inside
    // leaves 320.
    EXPECT_NEAR(Area(parts[0]), 24 * 24 - 16 * 16, 1e-6);
    EXPECT_TRUE(fill.fillPaint);
    EXPECT_FALSE(fill.strokePaint);
    // The fill keeps its full 20 × 20 and runs under the ring; it is not trimmed to the stroke's
    // inner edge.
    EXPECT_NEAR(Area(parts[1]), 400, 1e-6);
    EXPECT_TRUE(Selected(parts[0]));

    // A stroke without a fill becomes the ring alone.
    for (AIArtHandle a : top) ASSERT_EQ(art->DisposeArt(a), kNoErr);
    Square(20, true, /*filled=*/false);
    ASSERT_EQ(OutlineStroke(), kNoErr);
    top = Top();
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(art->GetArtType(top[0], &type), kNoErr);
    // The ring needs an outer and an inner contour, hence a compound path.
    EXPECT_EQ(type, kCompoundPathArt);
    EXPECT_NEAR(Area(top[0]), 24 * 24 - 16 * 16, 1e-6);
}

TEST_F(PathOperations, ARevertGivesBackWhatTheOperationsChanged)
{
    Circle(30);
    Square(20, true);
    // Leaving and re-entering the message separates the setup from what follows. The undo below
    // must take back the operations but leave the two shapes in place.
    host->LeaveMessage();
    host->EnterMessage();
    const std::string before = Snapshot();
    ASSERT_EQ(Offset(3, 0), kNoErr);
    ASSERT_EQ(OutlineStroke(), kNoErr);
    // Without this check the final comparison would also pass if neither operation had done
    // anything.
    ASSERT_NE(Snapshot(), before);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
