// The Blend Style, Art Style, Plugin Group, Symbol and Expand suites over a host document: what
// they answer, what the document holds afterwards, and that Undo gives the document back.
#include <cmath>
#include <cstdio>
#include <functional>

#include "AIArtStyle.h"
#include "AIBlendStyle.h"
#include "AIExpand.h"
#include "AIPluginGroup.h"
#include "AISymbol.h"
#include "HostSuiteDocument.h"
#include "formats/PaintWalk.h"

using namespace zvhost;

namespace {

// Symbols: "Badge" (a curved, dashed, gradient-filled path, an instance of "Dot" and a text),
// "Photo" (an image). Layer art: instances of both, plug-in art with and without a result, and
// paths with and without live effects.
const char* const kDocument = R"({"format": "zvdoc", "version": 1,
  "gradients": [{"name": "G", "stops": [{"color": {"gray": 0}, "ramp": 0}, {"color": {"gray": 1}, "ramp": 100}]}],
  "symbols": [
    {"name": "Dot", "art": {"type": "group", "children": [
      {"type": "path", "closed": true, "segments": [{"p": [0, 0]}, {"p": [0, 1]}, {"p": [1, 1]}, {"p": [1, 0]}],
       "style": {"fill": {"gray": 1}}}]}},
    {"name": "Badge", "art": {"type": "group", "children": [
      {"type": "path", "name": "ring", "closed": true,
       "segments": [{"p": [0, 0]}, {"p": [0, 10], "out": [5, 12]}, {"p": [10, 10], "in": [8, 12]}, {"p": [10, 0]}],
       "style": {"fill": {"gradient": "G", "length": 10, "angle": 30}, "stroke": {"gray": 1}, "width": 2,
                 "dash": [3, 1], "dashOffset": 1}},
      {"type": "symbol", "name": "dot", "symbol": "Dot", "matrix": [1, 0, 0, 1, 3, 3]},
      {"type": "text", "text": "A", "size": 10, "origin": [1, 2], "style": {"fill": {"gray": 1}}}]}},
    {"name": "Photo", "art": {"type": "group", "children": [{"type": "raster", "bounds": [0, 10, 10, 0]}]}}],
  "layers": [{"title": "Layer 1", "art": [
    {"type": "path", "name": "top", "segments": [{"p": [0, 0]}, {"p": [5, 5]}]},
    {"type": "symbol", "name": "badge", "symbol": "Badge", "matrix": [2, 0, 0, 3, 100, 200], "opacity": 0.5,
     "blend": "multiply", "locked": true},
    {"type": "symbol", "name": "photo", "symbol": "Photo", "matrix": [0, 1, -1, 0, 50, 50]},
    {"type": "pluginArt", "name": "plug", "plugin": "Offset", "opacity": 0.25,
     "result": {"type": "group", "children": [{"type": "path", "name": "shown", "segments": [{"p": [1, 1]}, {"p": [9, 9]}]}]},
     "edit": {"type": "group", "children": [{"type": "path", "name": "source", "segments": [{"p": [2, 2]}, {"p": [8, 8]}]}]}},
    {"type": "pluginArt", "name": "empty", "plugin": "Offset"},
    {"type": "path", "name": "fx", "effects": [{"name": "Drop Shadow", "opacity": 0.75}], "segments": [{"p": [0, 0]}]},
    {"type": "path", "name": "fx2", "effects": [{"name": "Drop Shadow", "opacity": 0.75}], "segments": [{"p": [1, 0]}]},
    {"type": "path", "name": "fx3", "effects": [{"name": "Feather", "radius": 2}], "segments": [{"p": [2, 0]}]},
    {"type": "path", "name": "bottom", "segments": [{"p": [0, 0]}, {"p": [7, 7]}]}]}]})";

// Runs the five suites over one loaded document and checks three things: the returned code, the
// objects themselves, and the document's text form. Most tests take a Snapshot first, make changes
// inside the open message, and then expect one UndoChanges to bring the same Snapshot back. Since
// that text includes object addresses and parents, a lookalike copy would not pass. Where art is
// expanded, Recorder turns painting into lines of text, so that the picture before and after can
// be compared even though the art trees differ.
class AppearanceSuites : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        // The base SetUp makes the host that Acquire asks, so it comes first. Load comes last: it
        // swaps the document and opens a new message, while the suite pointers stay in use.
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion, blend);
        Acquire(kAIArtStyleSuite, kAIArtStyleSuiteVersion, artStyle);
        Acquire(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion, pluginGroup);
        Acquire(kAISymbolSuite, kAISymbolSuiteVersion, symbol);
        Acquire(kAIExpandSuite, kAIExpandSuiteVersion, expand);
        Load(kDocument);
    }

    AIBlendStyleSuite* blend = nullptr;
    AIArtStyleSuite* artStyle = nullptr;
    AIPluginGroupSuite* pluginGroup = nullptr;
    AISymbolSuite* symbol = nullptr;
    AIExpandSuite* expand = nullptr;
};

// Rounds to six decimals so that tiny differences between two ways of computing a length don't
// show. Adding 0.0 turns a negative zero into plain zero: -1e-9 rounds to -0.0 and would otherwise
// print as "-0.000000", unequal to "0.000000".
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", std::round(v * 1e6) / 1e6 + 0.0);
    return b;
}

// What the writers are given, with every length in page units: outlines, paint, stroke lengths
// scaled as they scale them, gradient matrices as they apply them, transparency, images.
class Recorder : public PaintSink {
public:
    std::vector<std::string> lines;

    // Recorded only when opacity or blending differs from the default, so plain nested groups
    // leave no trace and two trees of different depth can give equal lists.
    void BeginArt(const ArtObject& a, const AIRealMatrix&) override
    {
        if (a.opacity != 1 || a.blend != "normal") lines.push_back("begin " + Num(a.opacity) + " " + a.blend);
    }
    // Must test the same condition as BeginArt, or the begin and end lines no longer pair up.
    void EndArt(const ArtObject& a) override
    {
        if (a.opacity != 1 || a.blend != "normal") lines.push_back("end");
    }
    void PushClip(const Outline& clip, bool) override { lines.push_back("clip " + Points(clip)); }
    void PopClip() override { lines.push_back("pop"); }
    void PaintPath(const ArtObject&, const Outline& outline, const AIPathStyle& s, const AIRealMatrix& m) override
    {
        // The outline is recorded as it arrives, but stroke lengths are still in the art's own
        // units and need the scale. Under the matrix 2, 0, 0, 3 the scale is sqrt(6), so a width
        // of 2 is recorded as 4.898979 and a dash of 3 as 7.348469. An expanded path that already
        // holds the scaled width gives the same line when painted at scale 1.
        double k = LengthScale(m);
        std::string line = "path " + Points(outline) + " fill " + Paint(s.fillPaint, s.fill.color, m) + " stroke " +
                           Paint(s.strokePaint, s.stroke.color, m) + " w " + Num(s.stroke.width * k) + " dash";
        for (int i = 0; i < s.stroke.dash.length; ++i) line += " " + Num(s.stroke.dash.array[i] * k);
        lines.push_back(line + " @" + Num(s.stroke.dash.offset * k));
    }
    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        Box b = ImageBounds(image, m);
        lines.push_back("image " + Num(b.left) + " " + Num(b.bottom) + " " + Num(b.right) + " " + Num(b.top));
    }
    void Skip(const ArtObject&, const std::string& why, const Box&) override { lines.push_back("skip " + why); }

private:
    static std::string Points(const Outline& o)
    {
        std::string s;
        for (const AIRealPoint& p : o.pts) s += Num(p.h) + "," + Num(p.v) + " ";
        return s;
    }
    static std::string Paint(bool on, const AIColor& c, const AIRealMatrix& m)
    {
        if (!on) return "none";
        // The solid paints in the test document are gray, so the gray value is enough to tell them
        // apart. Solid paints of another kind would need their own components recorded here.
        if (c.kind != kGradient) return std::to_string(c.kind) + ":" + Num(c.c.g.gray);
        // Combining both matrices makes a gradient painted through an instance's matrix compare
        // equal to one whose own matrix has already taken that in.
        AIRealMatrix g = Concat(c.c.b.matrix, m);
        return "gradient " + Num(g.a) + " " + Num(g.b) + " " + Num(g.c) + " " + Num(g.d) + " " + Num(g.tx) + " " +
               Num(g.ty) + " angle " + Num(c.c.b.gradientAngle) + " length " + Num(c.c.b.gradientLength);
    }
};

// Two objects give equal lists when they paint the same things in the same order, whatever their
// types.
std::vector<std::string> Drawn(const ArtObject* art)
{
    Recorder r;
    PaintArtObject(*art, r);
    return r.lines;
}

}  // namespace

// Each mode is checked twice, by the name stored on the object and by the number read back, so a
// pair of swapped entries in both directions would still fail on the name.
TEST_F(AppearanceSuites, BlendingModesMapToTheFormatsNamesAndOpacityIsKept)
{
    const std::string before = Snapshot();
    AIArtHandle a = Named("top");
    const struct {
        AIBlendingMode mode;
        const char* name;
    } modes[] = {{kAINormalBlendingMode, "normal"},       {kAIMultiplyBlendingMode, "multiply"},
                 {kAIScreenBlendingMode, "screen"},       {kAIOverlayBlendingMode, "overlay"},
                 {kAISoftLightBlendingMode, "softLight"}, {kAIHardLightBlendingMode, "hardLight"},
                 {kAIColorDodgeBlendingMode, "colorDodge"}, {kAIColorBurnBlendingMode, "colorBurn"},
                 {kAIDarkenBlendingMode, "darken"},       {kAILightenBlendingMode, "lighten"},
                 {kAIDifferenceBlendingMode, "difference"}, {kAIExclusionBlendingMode, "exclusion"},
                 {kAIHueBlendingMode, "hue"},             {kAISaturationBlendingMode, "saturation"},
                 {kAIColorBlendingMode, "color"},         {kAILuminosityBlendingMode, "luminosity"}};
    for (const auto& m : modes) {
        ASSERT_EQ(blend->SetBlendingMode(a, m.mode), kNoErr) << m.name;
        EXPECT_EQ(a->blend, m.name);
        // Starts at a value that is no mode, so a call that answers success without writing is
        // noticed.
        AIBlendingMode got = -1;
        ASSERT_EQ(blend->GetBlendingMode(a, &got), kNoErr);
        EXPECT_EQ(got, m.mode);
    }
    // What the importers set reads back as its number.
    AIBlendingMode badge = -1;
    ASSERT_EQ(blend->GetBlendingMode(Named("badge"), &badge), kNoErr);
    EXPECT_EQ(badge, kAIMultiplyBlendingMode);

    // Both ends of the accepted range and one value between. 0.3 is compared exactly, so a detour
    // through single precision would fail.
    for (double o : {0.0, 0.3, 1.0}) {
        ASSERT_EQ(blend->SetOpacity(a, o), kNoErr);
        AIReal got = -1;
        ASSERT_EQ(blend->GetOpacity(a, &got), kNoErr);
        EXPECT_EQ(got, o);
        EXPECT_EQ(a->opacity, o);
    }
    ASSERT_EQ(blend->SetOpacity(a, 0.4), kNoErr);
    // One call takes back every mode and opacity set since the message opened, not just the last.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AppearanceSuites, StyleHandlesStandForEffectListsAndEffectsAreNotExpanded)
{
    // The last handle starts as a non-null dummy, so the null expected for art without effects has
    // to be written by the call.
    AIArtStyleHandle fx = nullptr, fx2 = nullptr, fx3 = nullptr, plain = reinterpret_cast<AIArtStyleHandle>(1);
    ASSERT_EQ(artStyle->GetArtStyle(Named("fx"), &fx), kNoErr);
    ASSERT_EQ(artStyle->GetArtStyle(Named("fx2"), &fx2), kNoErr);
    ASSERT_EQ(artStyle->GetArtStyle(Named("fx3"), &fx3), kNoErr);
    ASSERT_EQ(artStyle->GetArtStyle(Named("top"), &plain), kNoErr);
    EXPECT_NE(fx, nullptr);
    // Handles follow the content of the effect list, not the object: two paths with an equal Drop
    // Shadow share one, and the Feather path gets another.
    EXPECT_EQ(fx, fx2);  // the same effects
    EXPECT_NE(fx, fx3);
    EXPECT_EQ(plain, nullptr);

    const std::string before = Snapshot();
    // Art with live effects is refused, while art without them has nothing to expand and succeeds.
    // Neither call may alter the document.
    EXPECT_EQ(artStyle->ExpandArtStyle(Named("fx")), kCantExpandErr);
    EXPECT_EQ(artStyle->ExpandArtStyle(Named("top")), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AppearanceSuites, PluginArtAnswersItsHeldResultAndEditGroups)
{
    // The cast relies on "plug" being of type pluginArt in kDocument; it gives the test the held
    // groups to compare with the suite's answers.
    auto* plug = static_cast<PluginArtObject*>(Named("plug"));
    AIArtHandle result = nullptr, edit = nullptr;
    ASSERT_EQ(pluginGroup->GetPluginArtResultArt(plug, &result), kNoErr);
    ASSERT_EQ(pluginGroup->GetPluginArtEditArt(plug, &edit), kNoErr);
    EXPECT_EQ(result, plug->result);
    EXPECT_EQ(edit, plug->edit);
    // The Art suite walks them.
    ASSERT_EQ(Children(result).size(), 1u);
    ASSERT_EQ(Children(edit).size(), 1u);
    EXPECT_EQ(Children(result)[0]->name, "shown");
    EXPECT_EQ(Children(edit)[0]->name, "source");

    // Starts as a real handle to show that the call clears it. Plug-in art without a result is a
    // success with null, unlike a path, which gets kWrongTypeErr.
    AIArtHandle none = plug;
    ASSERT_EQ(pluginGroup->GetPluginArtResultArt(Named("empty"), &none), kNoErr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(AppearanceSuites, AnExpandedInstanceDrawsWhatTheInstanceDraws)
{
    const std::string before = Snapshot();
    AIArtHandle badge = Named("badge");
    // Taken before expanding, so the reference picture can't be affected by the call under test.
    const std::vector<std::string> drawn = Drawn(badge);
    AIArtHandle made = nullptr;
    ASSERT_EQ(symbol->ExpandSymbolInstance(badge, kPlaceBelow, &made), kNoErr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, kGroupArt);
    // The previous sibling is the one in front, so kPlaceBelow has put the group directly behind
    // the instance.
    EXPECT_EQ(made->prev, badge);
    EXPECT_TRUE(art->ValidArt(badge, true));  // the instance stays

    EXPECT_EQ(Drawn(made), drawn);
    // Pins down the first line, because two equal lists would also match if both had lost the
    // transparency.
    EXPECT_EQ(drawn.front(), "begin 0.500000 multiply");
    // The geometry itself is in page units: the first corner (0, 0) lands on the translation,
    // the stroke is sqrt(2 * 3) times wider, and the nested instance is an instance still, its
    // matrix followed by the outer one.
    std::vector<AIArtHandle> kids = Children(made);
    // The symbol's three children arrive in their order of definition: the ring, the nested
    // instance, the text.
    ASSERT_EQ(kids.size(), 3u);
    ASSERT_EQ(kids[0]->type, kPathArt);
    const auto* ring = static_cast<PathArt*>(kids[0]);
    // The handle (5, 12) goes through the instance's matrix: 2 * 5 + 100 = 110 and 3 * 12 + 200 =
    // 236.
    EXPECT_EQ(ring->segments[1].out.h, 110);
    EXPECT_EQ(ring->segments[1].out.v, 236);
    EXPECT_DOUBLE_EQ(ring->style->stroke.width, 2 * std::sqrt(6.0));
    ASSERT_EQ(kids[1]->type, kSymbolArt);
    const AIRealMatrix& m = static_cast<SymbolArt*>(kids[1])->matrix;
    // The nested offset (3, 3) is scaled and then moved by the outer matrix: 2 * 3 + 100 = 106 and
    // 3 * 3 + 200 = 209.
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.c, m.d, m.tx, m.ty}), (std::vector<double>{2, 0, 0, 3, 106, 209}));
    EXPECT_EQ(kids[2]->type, kTextFrameArt);
    // The instance's flags come along; the selection does not.
    EXPECT_EQ(made->attributes, kArtLocked);

    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AppearanceSuites, ExpandedInstancesArePlacedByPaintOrder)
{
    const std::string before = Snapshot();
    AIArtHandle badge = Named("badge");
    // The layer starts with nine children and the badge at index 1. Placing above takes index 1
    // and pushes the badge to 2; placing below takes 2; above all is 0; below all is 9, behind the
    // former last child at 8. The inside orders are refused for an instance, as are the numbers 0
    // and 7.
    const struct {
        ai::int16 order;
        int index;  // where the new group lands among the layer's children (-1: refused)
    } cases[] = {{kPlaceAbove, 1}, {kPlaceBelow, 2}, {kPlaceAboveAll, 0}, {kPlaceBelowAll, 9},
                 {kPlaceInsideOnTop, -1}, {kPlaceInsideOnBottom, -1}, {0, -1}, {7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Preset to a valid handle, so a refused call must reset it to null to pass.
        AIArtHandle made = badge;
        ASSERT_EQ(symbol->ExpandSymbolInstance(badge, c.order, &made), c.index < 0 ? kBadParameterErr : kNoErr);
        if (c.index < 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(Snapshot(), before);
            continue;
        }
        std::vector<AIArtHandle> layer = Children(LayerGroup(0));
        // Nine children plus the new group, since the instance itself stays.
        ASSERT_EQ(layer.size(), 10u);
        EXPECT_EQ(layer[(size_t)c.index], made);
        // Undone in each round, because the indices in the table count from the untouched layer.
        ASSERT_EQ(undo->UndoChanges(), kNoErr);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(AppearanceSuites, ExpandReplacesPluginArtAndInstancesAndLeavesOtherArt)
{
    const std::string before = Snapshot();
    AIArtHandle plug = Named("plug"), badge = Named("badge"), top = Named("top");
    const std::vector<std::string> plugDrawn = Drawn(plug), badgeDrawn = Drawn(badge);
    // The originals leave the tree, so their replacements are found through neighbours that stay:
    // the object behind the plug-in art and the one in front of the badge. The same neighbours
    // serve both rounds, as Undo restores the links.
    AIArtHandle behindPlug = plug->next, inFrontOfBadge = badge->prev;

    // For these two objects, no flags and both flags have to give the same outcome.
    for (ai::int32 flags : {0, kExpandPluginArt | kExpandSymbolInstances}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(expand->Expand(plug, flags, 0), kNoErr);
        ASSERT_EQ(expand->Expand(badge, flags, 0), kNoErr);
        // Unlike ExpandSymbolInstance, which keeps the instance, Expand takes the original out of
        // the document.
        EXPECT_FALSE(art->ValidArt(plug, true));
        EXPECT_FALSE(art->ValidArt(badge, true));
        AIArtHandle plugCopy = behindPlug->prev, badgeCopy = inFrontOfBadge->next;
        ASSERT_EQ(plugCopy->type, kGroupArt);
        ASSERT_EQ(badgeCopy->type, kGroupArt);
        // Reads the removed object, which works because it is kept for Undo. The group put in its
        // place must be a copy, or the held result would be in the tree and in the undone object
        // at once.
        EXPECT_NE(plugCopy, static_cast<PluginArtObject*>(plug)->result);
        EXPECT_EQ(Children(plugCopy)[0]->name, "shown");
        // The plug-in art's own opacity moves to the replacing group; without it the drawn lines
        // below would differ.
        EXPECT_EQ(plugCopy->opacity, 0.25);
        EXPECT_EQ(Drawn(plugCopy), plugDrawn);
        EXPECT_EQ(Drawn(badgeCopy), badgeDrawn);
        // Each original is replaced one for one, so the count stays at nine.
        EXPECT_EQ(Children(LayerGroup(0)).size(), 9u);

        // Other art: nothing to expand.
        const std::string expanded = Snapshot();
        ASSERT_EQ(expand->Expand(top, flags, 3), kNoErr);
        ASSERT_EQ(expand->Expand(Named("fx"), flags, 3), kNoErr);
        EXPECT_EQ(Snapshot(), expanded);

        ASSERT_EQ(undo->UndoChanges(), kNoErr);
        EXPECT_EQ(Snapshot(), before);
        // The same handles are valid again, so Undo puts back the original objects rather than
        // rebuilding them.
        EXPECT_TRUE(art->ValidArt(plug, true));
        EXPECT_TRUE(art->ValidArt(badge, true));
    }
}

// Each refused call answers its code and leaves the document as it was.
TEST_F(AppearanceSuites, RefusedCallsAnswerTheirCodeAndChangeNothing)
{
    // A good pointer that is not in the document, so refusing it takes more than a null check.
    PathArt stranger;  // an object no document owns
    AIArtHandle top = Named("top");
    AIArtHandle out = nullptr;
    AIArtStyleHandle style = nullptr;
    AIBlendingMode mode = 0;
    AIReal opacity = 0;
    // The calls are stored, not made, while the table is built, so each runs in the loop between
    // two snapshots. Sixteen modes exist, numbered from 0, which puts 16 and -1 just outside. NaN
    // has its own row because it is neither below 0 nor above 1, so a test for those two alone
    // would let it through. The photo's matrix is a quarter turn, which an image can't be expanded
    // with.
    const struct {
        const char* what;
        std::function<ASErr()> call;
        ASErr expected;
    } cases[] = {
        {"blend of a stranger", [&] { return blend->GetBlendingMode(&stranger, &mode); }, kBadParameterErr},
        {"blend of null", [&] { return blend->SetBlendingMode(nullptr, 0); }, kBadParameterErr},
        {"mode 16", [&] { return blend->SetBlendingMode(Named("bottom"), 16); }, kBadParameterErr},
        {"mode -1", [&] { return blend->SetBlendingMode(Named("bottom"), -1); }, kBadParameterErr},
        {"opacity 1.5", [&] { return blend->SetOpacity(Named("bottom"), 1.5); }, kBadParameterErr},
        {"opacity -0.1", [&] { return blend->SetOpacity(Named("bottom"), -0.1); }, kBadParameterErr},
        {"opacity NaN", [&] { return blend->SetOpacity(Named("bottom"), std::nan("")); }, kBadParameterErr},
        {"opacity into null", [&] { return blend->GetOpacity(Named("bottom"), nullptr); }, kBadParameterErr},
        {"opacity of a stranger", [&] { return blend->GetOpacity(&stranger, &opacity); }, kBadParameterErr},
        {"style of a stranger", [&] { return artStyle->GetArtStyle(&stranger, &style); }, kBadParameterErr},
        {"style expanded of a stranger", [&] { return artStyle->ExpandArtStyle(&stranger); }, kBadParameterErr},
        {"effects expanded", [&] { return artStyle->ExpandArtStyle(Named("fx3")); }, kCantExpandErr},
        {"result of a path", [&] { return pluginGroup->GetPluginArtResultArt(top, &out); }, kWrongTypeErr},
        {"edit of a stranger", [&] { return pluginGroup->GetPluginArtEditArt(&stranger, &out); }, kBadParameterErr},
        {"result into null", [&] { return pluginGroup->GetPluginArtResultArt(Named("plug"), nullptr); }, kBadParameterErr},
        {"a path as instance", [&] { return symbol->ExpandSymbolInstance(top, kPlaceAbove, &out); }, kWrongTypeErr},
        {"instance into null", [&] { return symbol->ExpandSymbolInstance(Named("badge"), kPlaceAbove, nullptr); }, kBadParameterErr},
        {"rotated image", [&] { return symbol->ExpandSymbolInstance(Named("photo"), kPlaceAbove, &out); }, kCantExpandErr},
        {"expand rotated image", [&] { return expand->Expand(Named("photo"), 0, 0); }, kCantExpandErr},
        {"expand without result", [&] { return expand->Expand(Named("empty"), kExpandPluginArt, 0); }, kCantExpandErr},
        {"expand a stranger", [&] { return expand->Expand(&stranger, 0, 0); }, kBadParameterErr},
    };
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        // Compared after every call, so a change is pinned to the row that caused it.
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // A mode name the host has no number for (no reader makes one).
    doc->Set(top->blend, std::string("notAMode"));
    EXPECT_EQ(blend->GetBlendingMode(top, &mode), kNotFoundErr);
}
