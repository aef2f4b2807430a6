// Classifying colours by spot-colour name, and planning the output layers of a document, in the
// real host with real custom colours and gradients.
#include <memory>

#include "core/ErrDefine.h"
#include "HostFixture.h"
#include "shell/Shell.h"
#include "ink/SpotColorPlan.h"
#include "model/Document.h"

namespace {

using zvhost::Document;

// Classifies colours by the name of their custom colour and checks the layer list that a whole
// document yields. The helpers make spot colours and gradients and put small painted triangles
// into the fixture's document. The classification tests pass colours straight to the checking
// functions, while the planning tests fill the document first and compare the strings returned by
// Plan. The calls under test run inside a PluginMessageScope, and a SpotColorState serves one case
// or one plan only, because results gather in it.
class SpotColors : public PluginWithDocument {
protected:
    // The tint counts down from full ink: 0 is the solid colour and 0.6 leaves 40 %.
    AIColor Spot(const std::string& name, double tint = 0)
    {
        // Looking the name up first lets several calls share one custom colour, so two tints of
        // RawClear differ only in their tint.
        zvhost::CustomColor* c = fDoc->FindCustomColor(name);
        if (!c) c = fDoc->NewCustomColor(name, AICustomColor{kCustomFourColor, {0, 0, 0, 0.5}, {}, kCustomSpotColor});
        AIColor color{};
        color.kind = kCustomColor;
        color.c.c.color = c;
        color.c.c.tint = tint;
        return color;
    }

    // Needs at least two stops, because the offsets are spread by dividing by the number of stops
    // less one. Two stops land at 0 and 100, three at 0, 50 and 100.
    AIColor GradientOf(std::vector<AIColor> stops)
    {
        zvhost::Gradient* g = fDoc->NewGradient();
        g->stops.clear();
        for (size_t i = 0; i < stops.size(); ++i)
            g->stops.push_back(AIGradientStop{50, 100.0 * i / (stops.size() - 1), stops[i], 1});
        AIColor color{};
        color.kind = kGradient;
        color.c.b.gradient = g;
        return color;
    }

    // A null fill or stroke leaves that paint switched off. The colours are copied into the style,
    // so the pointers need to live only for the call.
    PathArt* Path(const AIColor* fill, const AIColor* stroke, ArtObject* parent = nullptr)
    {
        auto* p = static_cast<PathArt*>(fDoc->NewArt(kPathArt, kPlaceInsideOnBottom, parent ? parent : fLayer->group));
        std::vector<AIPathSegment> segments;
        // Both handles of each point equal its anchor, which gives a triangle with straight sides.
        for (AIRealPoint pt : {AIRealPoint{0, 0}, AIRealPoint{0, 50}, AIRealPoint{50, 50}})
            segments.push_back({pt, pt, pt, true});
        p->segments = segments;
        p->closed = true;
        p->style.Edit().fillPaint = fill != nullptr;
        if (fill) p->style.Edit().fill.color = *fill;
        p->style.Edit().strokePaint = stroke != nullptr;
        if (stroke) p->style.Edit().stroke.color = *stroke;
        return p;
    }

    // Returns one "type:code" string per planned layer, in the order of layerType. Initialize has
    // to come before GetColorNums, and only the first layerCount entries are read. A failed
    // GetColorNums is reported but does not stop the test.
    std::vector<std::string> Plan()
    {
        SpotColorState state(false);
        PluginMessageScope message(*fHost);
        Initialize(state);
        EXPECT_EQ(GetColorNums(state), kNoErr);
        std::vector<std::string> plan;
        for (int i = 0; i < state.layerCount; ++i)
            plan.push_back(std::to_string(state.layerType[i].type) + ":" + state.layerType[i].code);
        return plan;
    }

};

TEST_F(SpotColors, NamesSelectTheirInk)
{
    // The two zero colours may accompany a spot colour in a gradient; the 20 % gray may not.
    AIColor gray0 = zvhost::GrayColor(0), gray02 = zvhost::GrayColor(0.2), cmyk0 = zvhost::CMYKColor(0, 0, 0, 0);
    // The two expected results differ only for gradients that mix a spot colour with something it
    // cannot be combined with: the analysis returns an error, while the builder falls back to
    // Color. A spot gradient is accepted with two stops when the other stop is a zero process
    // colour or the same spot. A third stop is refused even if it is zero, but process-only
    // gradients may have three.
    struct Case {
        const char* what;
        AIColor color;
        ai::int32 analysis;  // CheckSpotColor
        ai::int32 builder;   // UseSpotColor
    } cases[] = {
        {"process", zvhost::CMYKColor(0.1, 0, 0, 0), Color, Color},
        {"gray", gray02, Color, Color},
        {"RawWhite at 40 %", Spot("RawWhite", 0.6), White, White},
        {"ZVN_WHITE", Spot("ZVN_WHITE"), White, White},
        {"RawWhite_TOP", Spot("RawWhite_TOP"), WhiteTop, WhiteTop},
        {"RawSilver", Spot("RawSilver"), Silver, Silver},
        {"ZVN_MetallicSilver", Spot("ZVN_MetallicSilver"), Silver, Silver},
        {"RawClear", Spot("RawClear"), Clear, Clear},
        {"ZVN_GLOSS", Spot("ZVN_GLOSS"), Clear, Clear},
        {"RawPrimer", Spot("RawPrimer"), Primer, Primer},
        {"CutContour", Spot("CutContour"), Cut, Cut},
        {"Gold_03", Spot("Gold_03"), Metallic, Metallic},
        {"S-01G", Spot("S-01G"), Metallic, Metallic},
        {"L-49Or", Spot("L-49Or"), Metallic, Metallic},
        {"gold_03 (lower case)", Spot("gold_03"), Color, Color},
        {"Gold_06 (not in the library)", Spot("Gold_06"), Color, Color},
        {"unknown spot", Spot("Pantone 485 C"), Color, Color},
        {"RawClear to gray 0", GradientOf({Spot("RawClear"), gray0}), Clear, Clear},
        {"cmyk 0 to RawWhite", GradientOf({cmyk0, Spot("RawWhite")}), White, White},
        {"two tints of RawClear", GradientOf({Spot("RawClear", 0.5), Spot("RawClear")}), Clear, Clear},
        {"RawClear to gray 0.2", GradientOf({Spot("RawClear"), gray02}), kErrNotGradientSpecialLayer, Color},
        {"RawClear to RawWhite", GradientOf({Spot("RawClear"), Spot("RawWhite")}), kErrNotGradientSpecialLayer, Color},
        {"three stops, one spot", GradientOf({gray0, Spot("RawWhite"), gray0}), kErrNotGradientSpecialLayer, Color},
        {"three process stops", GradientOf({gray0, gray02, cmyk0}), Color, Color},
    };
    PluginMessageScope message(*fHost);
    for (const Case& c : cases) {
        // A new state for each colour keeps the results of one case out of the next.
        SpotColorState state(false);
        EXPECT_EQ(CheckSpotColor(state, &c.color), c.analysis) << c.what;
        EXPECT_EQ(UseSpotColor(state, &c.color), c.builder) << c.what;
    }
}

// The letter at the end of a ZVW-MT name decides the kind: A, J or no letter count as full, K as
// half. These names also ask for silver, whereas Gold_03 and S-01G are metallic without silver and
// are neither full nor half.
TEST_F(SpotColors, MetallicKinds)
{
    PluginMessageScope message(*fHost);
    // Pins the size of the metallic list, so adding or removing a name there means changing this
    // number too.
    EXPECT_EQ(MetallicListSize(), 757);
    struct Case {
        const char* name;
        bool silverToo, full, half;
    } cases[] = {
        {"ZVW-MT-01A", true, true, false}, {"ZVW-MT-01J", true, true, false}, {"ZVW-MT-01K", true, false, true},
        {"ZVW-MT-01", true, true, false},  {"Gold_03", false, false, false},  {"S-01G", false, false, false},
    };
    for (const Case& c : cases) {
        SpotColorState state(false);
        AIColor color = Spot(c.name);
        EXPECT_EQ(CheckSpotColor(state, &color), Metallic) << c.name;
        EXPECT_EQ(state.spotMetallic, 1) << c.name;
        EXPECT_EQ(state.spotSilver, c.silverToo ? 1 : 0) << c.name;
        EXPECT_EQ(checkZelvane100Metallic(&color), c.full) << c.name;
        EXPECT_EQ(checkZelvane50Metallic(&color), c.half) << c.name;
    }
    // A gradient takes the name of its first custom-colour stop.
    AIColor g = GradientOf({zvhost::GrayColor(0), Spot("ZVW-MT-02K")});
    EXPECT_TRUE(checkZelvane50Metallic(&g));
}

// One path carries the colour as fill and the other as stroke, yet the process layer is planned
// once.
TEST_F(SpotColors, ProcessOnlyDocumentPlansOneLayer)
{
    AIColor cmyk = zvhost::CMYKColor(0, 1, 1, 0);
    Path(&cmyk, nullptr);
    Path(nullptr, &cmyk);
    EXPECT_EQ(Plan(), (std::vector<std::string>{"4:05"}));
}

// CutContour is used by both paths and is the only ink of the first, but it is listed once and
// after white: the plan is ordered by layer type, not by where the art lies.
TEST_F(SpotColors, WhiteAndCutComeInPlanOrder)
{
    AIColor cut = Spot("CutContour"), white = Spot("RawWhite");
    Path(nullptr, &cut);
    Path(&white, &cut);
    EXPECT_EQ(Plan(), (std::vector<std::string>{"2:01", "8:99"}));
}

// The paths start with cut, which is type 8, and end with primer, type 1, and the process colour,
// type 4, so the ascending result cannot come from the order of creation. The codes after the
// colon do not rise with the types: type 4 has 05 and type 5 has 04.
TEST_F(SpotColors, EveryInkGivesEightLayersInOrder)
{
    for (const char* name : {"CutContour", "RawClear", "RawWhite_TOP", "Gold_01", "RawSilver", "RawWhite", "RawPrimer"}) {
        AIColor c = Spot(name);
        Path(&c, nullptr);
    }
    AIColor cmyk = zvhost::CMYKColor(1, 0, 0, 0);
    Path(&cmyk, nullptr);
    EXPECT_EQ(Plan(),
              (std::vector<std::string>{"1:06", "2:01", "3:03", "4:05", "5:04", "6:01", "7:02", "8:99"}));
}

// Each object uses an ink of its own, so the plan shows which one got through. Only the primer
// does, as "1:06".
TEST_F(SpotColors, HiddenLockedAndInvisibleArtAddsNothing)
{
    AIColor white = Spot("RawWhite"), clear = Spot("RawClear"), cut = Spot("CutContour"), primer = Spot("RawPrimer");
    AIColor silver = Spot("RawSilver");
    fDoc->SetAttributes(Path(&white, nullptr), kArtHidden, kArtHidden);
    fDoc->SetAttributes(Path(&clear, nullptr), kArtLocked, kArtLocked);
    ArtObject* hiddenGroup = fDoc->NewArt(kGroupArt, kPlaceInsideOnTop, fLayer->group);
    fDoc->SetAttributes(hiddenGroup, kArtHidden, kArtHidden);
    Path(&cut, nullptr, hiddenGroup);  // its direct parent is hidden
    // A hidden group further up is not looked at.
    ArtObject* outer = fDoc->NewArt(kGroupArt, kPlaceInsideOnTop, fLayer->group);
    fDoc->SetAttributes(outer, kArtHidden, kArtHidden);
    ArtObject* inner = fDoc->NewArt(kGroupArt, kPlaceInsideOnTop, outer);
    // The direct parent, inner, is not hidden itself, so this primer path still counts.
    Path(&primer, nullptr, inner);
    zvhost::Layer* hiddenLayer = fDoc->InsertLayer(nullptr, kPlaceBelowAll, "hidden");
    hiddenLayer->visible = false;
    Path(&silver, nullptr, hiddenLayer->group);
    EXPECT_EQ(Plan(), (std::vector<std::string>{"1:06"}));
}

// An image has no spot colour name to go by and needs the process layer even when no path uses a
// process colour.
TEST_F(SpotColors, VisibleImageAddsTheColourLayer)
{
    auto image = std::make_unique<ImageArt>(kRasterArt);
    image->bounds = {0, 10, 10, 0};
    fDoc->Adopt(std::move(image), kPlaceInsideOnTop, fLayer->group);
    EXPECT_EQ(Plan(), (std::vector<std::string>{"4:05"}));
}

}  // namespace
