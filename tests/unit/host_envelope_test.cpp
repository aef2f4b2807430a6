// Envelopes: the vertical taper warp on paths (exact anchors, curves within 0.05 pt of the exact
// image), and the Envelope suite and "Expand Envelope" command on a document.
#include <cmath>
#include <limits>
#include <vector>

#include "AIArtStyle.h"
#include "AICommandManager.h"
#include "AIEnvelope.h"
#include "AIMenu.h"
#include "AIPluginGroup.h"
#include "HostSuiteDocument.h"
#include "geometry/EnvelopeWarp.h"
#include "model/Art.h"

using namespace zvhost;

namespace {

// Equal to 4/3 · (√2 − 1): the handle length, for radius 1, with which a single cubic curve
// approximates a quarter circle.
constexpr double kKappa = 0.5522847498307936;

// Evaluates the curve from its weights, with t = 0 giving a and t = 1 giving d. The test does its
// own arithmetic here, so an error in the warp code cannot hide itself.
AIRealPoint CubicAt(AIRealPoint a, AIRealPoint b, AIRealPoint c, AIRealPoint d, double t)
{
    const double u = 1 - t;
    return {u * u * u * a.h + 3 * u * u * t * b.h + 3 * u * t * t * c.h + t * t * t * d.h,
            u * u * u * a.v + 3 * u * u * t * b.v + 3 * u * t * t * c.v + t * t * t * d.v};
}

// Dense points along a path (closing curve included when closed).
std::vector<AIRealPoint> Samples(const std::vector<AIPathSegment>& s, bool closed, int perSegment)
{
    std::vector<AIRealPoint> out;
    // A closed path has one more curve, from the last anchor back to the first. The path must have
    // at least one segment, because n - 1 is unsigned and would wrap around.
    const size_t n = s.size(), pieces = closed ? n : n - 1;
    for (size_t i = 0; i < pieces; ++i) {
        const AIPathSegment &a = s[i], &b = s[(i + 1) % n];
        // Stops short of t = 1, so an anchor shared by two curves is added once, as the start of
        // the next. The end point is added after the loop: a circle of four segments at 400 each
        // gives 1601 points.
        for (int k = 0; k < perSegment; ++k) out.push_back(CubicAt(a.p, a.out, b.in, b.p, (double)k / perSegment));
    }
    out.push_back(closed ? s[0].p : s[n - 1].p);
    return out;
}

// The distance from p to the polyline through `line`.
double Nearest(AIRealPoint p, const std::vector<AIRealPoint>& line)
{
    // Stays infinite when the polyline has fewer than two points, which fails a tolerance check
    // instead of passing it.
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const AIRealPoint a = line[i], b = line[i + 1];
        const double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
        // Projects p onto the piece. A piece of length zero, from two equal samples, uses its
        // start point and avoids a division by zero.
        double t = len2 > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / len2 : 0;
        // Keeps the foot of the perpendicular on the piece. For the piece (0, 0) to (10, 0), the
        // point (13, 4) gives t = 1.3, is clamped to 1 and has distance 5.
        t = std::max(0.0, std::min(1.0, t));
        best = std::min(best, std::hypot(p.h - (a.h + t * dx), p.v - (a.v + t * dy)));
    }
    return best;
}

// Four smooth anchors, clockwise from the top. A segment lists its anchor, the incoming handle and
// the outgoing one; with r = 100 the handles are about 55.2 long.
std::vector<AIPathSegment> Circle(double cx, double cy, double r)
{
    const double k = kKappa * r;
    return {{{cx, cy + r}, {cx - k, cy + r}, {cx + k, cy + r}, false},
            {{cx + r, cy}, {cx + r, cy + k}, {cx + r, cy - k}, false},
            {{cx, cy - r}, {cx + k, cy - r}, {cx - k, cy - r}, false},
            {{cx - r, cy}, {cx - r, cy - k}, {cx - r, cy + k}, false}};
}

// Both handles lie on the anchor, so the curve between two such corners is a straight line.
AIPathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

}  // namespace

// The factor grows linearly with height, from 1 − f at the bottom edge to 1 + f at the top, and
// multiplies the horizontal distance from the centre. Heights are not changed.
TEST(VerticalTaperWarp, ScalesAboutTheCentreFromOneMinusFAtTheBottomToOnePlusFAtTheTop)
{
    Box bounds;
    bounds.Add(-100, 0);
    bounds.Add(300, 200);
    const VerticalTaperWarp warp(bounds, 0.25);
    EXPECT_DOUBLE_EQ(warp.Factor(0), 0.75);
    EXPECT_DOUBLE_EQ(warp.Factor(100), 1.0);
    EXPECT_DOUBLE_EQ(warp.Factor(200), 1.25);
    // The box runs from −100 to 300, so the centre is x = 100. The top right corner moves from 300
    // to 350, and the bottom left one below from −100 to −50.
    EXPECT_DOUBLE_EQ(warp.Map({300, 200}).h, 100 + 200 * 1.25);
    EXPECT_DOUBLE_EQ(warp.Map({-100, 0}).h, 100 - 200 * 0.75);
    EXPECT_DOUBLE_EQ(warp.Map({100, 37}).h, 100);
    EXPECT_DOUBLE_EQ(warp.Map({7, 37}).v, 37);

    // A box without height has no bottom and top to interpolate between. The factor must then be
    // 1, which leaves x = 0 where it was.
    Box flat;
    flat.Add(0, 5);
    flat.Add(10, 5);
    EXPECT_DOUBLE_EQ(VerticalTaperWarp(flat, 0.5).Map({0, 5}).h, 0);
}

// A warped straight line or cubic is in general not a cubic of the same degree, so MapPath may add
// anchors. The test allows that, but wants the old anchors back exactly and the curves close to
// the true image.
TEST(VerticalTaperWarp, MappedPathsKeepTheirAnchorsExactlyAndStayWithinTheTolerance)
{
    Box bounds;
    bounds.Add(0, 0);
    bounds.Add(400, 300);
    const VerticalTaperWarp warp(bounds, 1.0 / 7);
    struct Case {
        const char* name;
        std::vector<AIPathSegment> path;
        bool closed;
    } cases[] = {
        {"circle", Circle(120, 150, 100), true},
        {"rectangle", {Corner(10, 20), Corner(10, 280), Corner(390, 280), Corner(390, 20)}, true},
        {"diagonal line", {Corner(0, 0), Corner(400, 300)}, false},
        {"open curve", {{{0, 300}, {0, 300}, {200, 400}, true}, {{400, 0}, {300, -50}, {400, 0}, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance asked for, 0.02, is tighter than the 0.05 checked below, which leaves room
        // for the error of comparing sampled polylines instead of true curves.
        const std::vector<AIPathSegment> mapped = warp.MapPath(c.path, c.closed, 0.02);
        ASSERT_GE(mapped.size(), c.path.size());
        // Every anchor of the source is an anchor of the result, mapped exactly, in order.
        size_t j = 0;
        // The index j only moves forward, so anchors added in between are skipped while a source
        // anchor out of order counts as missing.
        for (const AIPathSegment& s : c.path) {
            const AIRealPoint want = warp.Map(s.p);
            while (j < mapped.size() && std::hypot(mapped[j].p.h - want.h, mapped[j].p.v - want.v) > 1e-9) ++j;
            ASSERT_LT(j, mapped.size()) << "anchor (" << s.p.h << ", " << s.p.v << ") is missing";
            EXPECT_EQ((bool)mapped[j].corner, (bool)s.corner);
        }
        // Both ways within 0.05 pt: the result near the exact image and the exact image near
        // the result.
        std::vector<AIRealPoint> exact;
        // Maps points of the source curve one by one. No curve fitting is involved, so this is the
        // reference for the result.
        for (AIRealPoint p : Samples(c.path, c.closed, 400)) exact.push_back(warp.Map(p));
        const std::vector<AIRealPoint> result = Samples(mapped, c.closed, 100);
        double worst = 0;
        for (AIRealPoint p : result) worst = std::max(worst, Nearest(p, exact));
        // A full comparison costs the product of the two sample counts. Every fifth point is dense
        // enough here, with 80 of them on each source curve.
        for (size_t i = 0; i < exact.size(); i += 5) worst = std::max(worst, Nearest(exact[i], result));
        EXPECT_LT(worst, 0.05);
    }
    // The rectangle's vertical and horizontal sides stay straight: four corners, no new anchors.
    const auto rect = warp.MapPath(cases[1].path, true, 0.02);
    // A vertical side stays straight because the factor is linear in height, and a horizontal one
    // because its factor is constant. Subdividing either would only add needless anchors.
    ASSERT_EQ(rect.size(), 4u);
    for (const AIPathSegment& s : rect) EXPECT_TRUE(s.in.h == s.p.h && s.out.h == s.p.h && s.in.v == s.p.v);
    // Corner 1 is (10, 280), 190 left of the centre at 200. Its factor is 1 + (1/7) · 0.8667 ≈
    // 1.1238, so it lands at x ≈ −13.52.
    EXPECT_NEAR(rect[1].p.h, 200 - 190 * (1 + 1.0 / 7 * (2 * 280.0 / 300 - 1)), 1e-9);
}

namespace {

// A rectangle 100 × 50 above a 300 × 200 frame and a photo on a second layer, all selected.
const char* kEnvelopeDocument = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 300, 400, 0]],
 "layers": [
  {"title": "Art", "art": [
   {"type": "path", "name": "design", "closed": true, "selected": true,
    "style": {"fill": {"cmyk": [0, 1, 1, 0]}},
    "segments": [{"p": [150, 100]}, {"p": [150, 150]}, {"p": [250, 150]}, {"p": [250, 100]}]},
   {"type": "path", "name": "frame", "closed": true, "selected": true,
    "segments": [{"p": [50, 0]}, {"p": [50, 200]}, {"p": [350, 200]}, {"p": [350, 0]}]}]},
  {"title": "Photo", "art": [
   {"type": "raster", "name": "photo", "bounds": [0, 300, 10, 290],
    "png": "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGM4IScHAAK2AQU0pnWqAAAAAElFTkSuQmCC"}]}]})";

// Adds the suites an envelope needs to the document fixture and loads the sample document before a
// test starts.
class EnvelopeSuite : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the suites are acquired from the host it sets up.
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIEnvelopeSuite, kAIEnvelopeSuiteVersion, envelopes);
        Acquire(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion, pluginGroups);
        Acquire(kAICommandManagerSuite, kAICommandManagerSuiteVersion, commands);
        Acquire(kAIMenuSuite, kAIMenuSuiteVersion, menu);
        Load(kEnvelopeDocument);
    }

    std::vector<AIRealPoint> Anchors(AIArtHandle p)
    {
        std::vector<AIRealPoint> out;
        // The cast is not checked, so callers must pass a path.
        for (const AIPathSegment& s : static_cast<PathArt*>(p)->segments) out.push_back(s.p);
        return out;
    }

    AIEnvelopeSuite* envelopes = nullptr;
    AIPluginGroupSuite* pluginGroups = nullptr;
    AICommandManagerSuite* commands = nullptr;
    AIMenuSuite* menu = nullptr;
};

}  // namespace

// Follows one envelope from creation through warp and expansion to undo. The source art stays
// unwarped in the edit group while the warped copies are found in the result group.
TEST_F(EnvelopeSuite, TheSelectionMovesIntoTheEnvelopeWhoseResultIsTheWarpedArtAndItsShape)
{
    const std::string before = Snapshot();
    AIArtHandle design = Named("design"), frame = Named("frame");
    AIEnvelopeOptions options{1, 100};
    AIArtHandle env = nullptr;
    // No art array and a count of 0 mean that the current selection is used.
    ASSERT_EQ(envelopes->MakeEnvelope(nullptr, 0, nullptr, &options, &env), kNoErr);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->type, kPluginArt);
    EXPECT_EQ(env->parent, doc->Layers()[0]->group);
    EXPECT_TRUE(env->attributes & kArtSelected);
    AIArtHandle edit = nullptr, result = nullptr;
    ASSERT_EQ(pluginGroups->GetPluginArtEditArt(env, &edit), kNoErr);
    // The edit group holds the original objects in their old order, not copies, so handles taken
    // before the call stay usable.
    EXPECT_EQ(edit->firstChild, design);
    EXPECT_EQ(design->next, frame);
    // The selection has moved from the contents to the envelope, which is what the expand command
    // below acts on.
    EXPECT_FALSE(design->attributes & kArtSelected);

    const double f = 1.0 / 7;
    const AIEnvelopeWarp warp{kVerticalTaperWarp, 0, 0, 0, f};
    ASSERT_EQ(envelopes->SetEnvelopeWarp(env, &warp), kNoErr);
    AICommandID expand = 0;
    // The command is looked up by name and run through the menu suite, the way a plug-in would do
    // it without knowing the number.
    ASSERT_EQ(commands->GetCommandIDFromName(kExpandEnvelopeCommand, &expand), kNoErr);
    ASSERT_EQ(menu->InvokeMenuAction(expand), kNoErr);
    ASSERT_EQ(pluginGroups->GetPluginArtResultArt(env, &result), kNoErr);
    // [group of the warped design and frame, the shape]
    ArtObject* warped = result->firstChild;
    ASSERT_NE(warped, nullptr);
    ASSERT_NE(warped->next, nullptr);
    ArtObject* shape = warped->next;
    EXPECT_EQ(shape->next, nullptr);
    // The shape only describes the outline of the envelope, so it must carry neither fill nor
    // stroke.
    EXPECT_FALSE(static_cast<PathArt*>(shape)->style->fillPaint || static_cast<PathArt*>(shape)->style->strokePaint);
    ASSERT_EQ(warped->firstChild->name, "design");
    ASSERT_EQ(warped->lastChild->name, "frame");

    // The frame spans the bounds: its bottom edge scales by 1 − f, its top by 1 + f, about x = 200.
    auto width = [](const std::vector<AIRealPoint>& a, size_t i, size_t j) { return std::fabs(a[j].h - a[i].h); };
    // The anchors run bottom left, top left, top right, bottom right. The pair 0 and 3 is
    // therefore a bottom edge and the pair 1 and 2 a top edge.
    const auto framePts = Anchors(warped->lastChild), shapePts = Anchors(shape);
    // With f = 1/7 the bottom shrinks from 300 to about 257.14 and the top grows to about 342.86.
    EXPECT_NEAR(width(framePts, 0, 3), 300 * (1 - f), 1e-9);
    EXPECT_NEAR(width(framePts, 1, 2), 300 * (1 + f), 1e-9);
    EXPECT_EQ(shapePts.size(), 4u);
    // The frame fills the whole bounds, so the shape, which is the warped bounds, must coincide
    // with it corner by corner.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(std::hypot(shapePts[i].h - framePts[i].h, shapePts[i].v - framePts[i].v), 0, 1e-9);
    // The design's bottom (y = 100) and top (y = 150) edges.
    const auto d = Anchors(warped->firstChild);
    // At y = 100, half the height, the factor is exactly 1 and the edge keeps its width of 100. At
    // y = 150 it is 1 + 1/14, which gives about 107.14.
    EXPECT_NEAR(width(d, 0, 3), 100 * (1 - f + 2 * f * 100 / 200), 1e-9);
    EXPECT_NEAR(width(d, 1, 2), 100 * (1 - f + 2 * f * 150 / 200), 1e-9);
    EXPECT_NEAR((d[0].h + d[3].h) / 2, 200, 1e-9);
    AIEnvelopeWarp got{};
    ASSERT_EQ(envelopes->GetEnvelopeWarp(env, &got), kNoErr);
    EXPECT_EQ(got.style, kVerticalTaperWarp);
    EXPECT_DOUBLE_EQ(got.verticalDistortion, f);

    // Creation, warp and expansion happened in one message, so a single call takes back the three
    // of them.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

// Refusals come in two groups, before an envelope exists and on an existing one. A snapshot around
// each group shows that a refused call changes nothing, not even partly.
TEST_F(EnvelopeSuite, WhatCannotBeWarpedIsRefusedAndLeavesTheDocumentAsItWas)
{
    AIArtHandle photo = nullptr;
    zvhost::Document::Walk(doc->Layers()[1]->group, [&](ArtObject* a) {
        if (a->name == "photo") photo = a;
        return true;
    });
    ASSERT_NE(photo, nullptr);
    const std::string before = Snapshot();
    AIArtHandle env = nullptr;
    // A raster image has no outline to warp, so it is refused when the envelope is made and not
    // later on expansion.
    EXPECT_EQ(envelopes->MakeEnvelope(&photo, 1, nullptr, nullptr, &env), kCantExpandErr);
    EXPECT_EQ(envelopes->MakeEnvelope(nullptr, 0, Named("frame"), nullptr, &env), kBadParameterErr);
    // The other test passes 100 in this place and succeeds; 101 is just past the limit.
    AIEnvelopeOptions badFidelity{1, 101};
    EXPECT_EQ(envelopes->MakeEnvelope(nullptr, 0, nullptr, &badFidelity, &env), kBadParameterErr);
    EXPECT_EQ(env, nullptr);
    AICommandID expand = 0;
    ASSERT_EQ(commands->GetCommandIDFromName(kExpandEnvelopeCommand, &expand), kNoErr);
    // Art is selected at this point but no envelope is, and the command reports that as having no
    // selection.
    EXPECT_EQ(menu->InvokeMenuAction(expand), kNoSelectionErr);
    EXPECT_EQ(Snapshot(), before);

    // Passing no options is allowed and is not an error like passing bad ones.
    ASSERT_EQ(envelopes->MakeEnvelope(nullptr, 0, nullptr, nullptr, &env), kNoErr);
    const std::string made = Snapshot();
    struct {
        // The first two rows ask for a warp that is not supported, the others have values that are
        // not accepted. A distortion of 1.0 would give the bottom edge the factor 1 − 1 = 0 and
        // collapse it to a point. NaN compares false with everything, so a range check has to be
        // written to catch it.
        AIEnvelopeWarp warp;
        ASErr expected;
    } refused[] = {
        {{2, 0, 0, 0, 0.1}, kUnsupportedWarpErr},
        {{kVerticalTaperWarp, 1, 0, 0, 0.1}, kUnsupportedWarpErr},
        {{kVerticalTaperWarp, 0, 0, 0, 1.0}, kBadParameterErr},
        {{kVerticalTaperWarp, 0, 0.5, 0, 0.1}, kBadParameterErr},
        {{kVerticalTaperWarp, 0, 0, 0, std::numeric_limits<double>::quiet_NaN()}, kBadParameterErr},
    };
    for (const auto& r : refused) EXPECT_EQ(envelopes->SetEnvelopeWarp(env, &r.warp), r.expected);
    AIEnvelopeWarp fine{kVerticalTaperWarp, 0, 0, 0, 0.1};
    // The warp itself is valid here, so the error must come from the object, which is not an
    // envelope.
    EXPECT_EQ(envelopes->SetEnvelopeWarp(photo, &fine), kWrongTypeErr);
    EXPECT_EQ(Snapshot(), made);
    // Nothing selected: no envelope to make.
    ASSERT_EQ(art->SetArtUserAttr(env, kArtSelected, 0), kNoErr);
    AIArtHandle none = nullptr;
    // Making the envelope moved the selection onto it, so clearing its flag leaves nothing for a
    // call without an art array to work on.
    EXPECT_EQ(envelopes->MakeEnvelope(nullptr, 0, nullptr, nullptr, &none), kNoSelectionErr);
}
