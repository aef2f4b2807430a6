// Building one ink layer's artwork in the real host: which objects are copied into "Temp", what
// paint the copies keep, the silver stand-in colours, knock-outs, clipping groups.
#include <memory>
#include <optional>
#include <sstream>

#include "HostFixture.h"
#include "shell/Shell.h"
#include "ink/SpotLayerBuilder.h"
#include "model/Document.h"

namespace {

using zvhost::Document;

// Builds the artwork of single ink layers and checks which objects arrive in the "Temp" layer and
// with which paints. The helpers create named paths and groups, and Build runs MakeSpotLayer for
// one layer type and turns the copies into a string. Build then removes "Temp" and restores the
// layers' visibility, so one document can serve several builds in a row. The last test calls
// MakeSpotLayer itself, because it examines the very layer state that Build undoes.
class InkLayer : public PluginWithDocument {
protected:
    AIColor Spot(const std::string& name)
    {
        zvhost::CustomColor* c = fDoc->FindCustomColor(name);
        if (!c) c = fDoc->NewCustomColor(name, AICustomColor{kCustomFourColor, {0, 0, 0, 0.3}, {}, kCustomSpotColor});
        AIColor color{};
        color.kind = kCustomColor;
        color.c.c.color = c;
        return color;
    }

    // An empty optional switches that paint off. The name matters, since the copies carry it over
    // and Build prints it to identify them.
    PathArt* Path(std::optional<AIColor> fill, std::optional<AIColor> stroke, ArtObject* parent = nullptr,
                  const std::string& name = "p")
    {
        auto* p = static_cast<PathArt*>(fDoc->NewArt(kPathArt, kPlaceInsideOnBottom, parent ? parent : fLayer->group));
        std::vector<AIPathSegment> segments;
        for (AIRealPoint pt : {AIRealPoint{0, 0}, AIRealPoint{0, 50}, AIRealPoint{50, 50}})
            segments.push_back({pt, pt, pt, true});
        p->segments = segments;
        p->closed = true;
        p->name = name;
        p->style.Edit().fillPaint = fill.has_value();
        if (fill) p->style.Edit().fill.color = *fill;
        p->style.Edit().strokePaint = stroke.has_value();
        if (stroke) p->style.Edit().stroke.color = *stroke;
        return p;
    }

    GroupArt* Group(ArtObject* parent, bool clipped, const std::string& name)
    {
        auto* g = static_cast<GroupArt*>(fDoc->NewArt(kGroupArt, kPlaceInsideOnBottom, parent));
        g->clipped = clipped;
        g->name = name;
        // The clipping path goes in while the group is empty, and later art is placed at the
        // bottom, so it stays the topmost child. It has neither fill nor stroke and so brings no
        // ink of its own.
        if (clipped) {
            PathArt* clip = Path(std::nullopt, std::nullopt, g, name + "-clip");
            clip->style.Edit().clip = true;
        }
        return g;
    }

    // Custom colours appear by name. A process colour with all four inks at zero becomes "cmyk0",
    // which tells a knock-out from art that keeps its real process colour.
    static std::string ColorName(const AIColor& c)
    {
        switch (c.kind) {
        case kCustomColor: return static_cast<zvhost::CustomColor*>(c.c.c.color)->name;
        case kFourColor:
            return c.c.f.cyan == 0 && c.c.f.magenta == 0 && c.c.f.yellow == 0 && c.c.f.black == 0 ? "cmyk0" : "cmyk";
        default: return "kind" + std::to_string(c.kind);
        }
    }

    // The copies in Temp: "name[fill|stroke]" per top-level copy, in stacking order.
    std::string Build(SpotLayerType T)
    {
        // Taken before the build, because MakeSpotLayer hides other layers.
        std::vector<bool> visible;
        for (zvhost::Layer* l : fDoc->Layers()) visible.push_back(l->visible);
        SpotColorState state(false);
        {
            PluginMessageScope message(*fHost);
            EXPECT_EQ(MakeSpotLayer(state, T), kNoErr);
        }
        zvhost::Layer* temp = fDoc->Layers().back();
        EXPECT_EQ(temp->title, "Temp");
        std::ostringstream out;
        // Walks the top level only, so a group or compound path shows up as its bare name, without
        // its members.
        for (ArtObject* c = temp->group->firstChild; c; c = c->next) {
            out << c->name;
            if (c->type == kPathArt) {
                const AIPathStyle& s = static_cast<PathArt*>(c)->style;
                out << "[" << (s.fillPaint ? ColorName(s.fill.color) : "-") << "|"
                    << (s.strokePaint ? ColorName(s.stroke.color) : "-") << "]";
            }
            out << " ";
        }
        // "Temp" is the last layer, so deleting it leaves the others at the indexes recorded in
        // the snapshot.
        fDoc->DeleteLayer(temp);  // ready for the next build (outside a transaction: no undo)
        // Without this the next build would find the layers hidden and skip their art, as it does
        // with the "off" layer in a later test.
        for (size_t i = 0; i < visible.size(); ++i) fDoc->Layers()[i]->visible = visible[i];
        return out.str();
    }

};

// The path wp has a white fill and a process stroke, so the White build keeps just its fill and
// the Color build just its stroke. The Cut build also takes white art: pc keeps its process fill
// beside the CutContour stroke, while wp still loses its process stroke. An ink that nothing uses
// gives an empty layer, not an error.
TEST_F(InkLayer, CopiesKeepOnlyTheirInk)
{
    AIColor white = Spot("RawWhite"), cut = Spot("CutContour"), cmyk = zvhost::CMYKColor(0, 1, 0, 0);
    Path(white, std::nullopt, nullptr, "w");
    Path(cmyk, cut, nullptr, "pc");
    Path(white, cmyk, nullptr, "wp");
    struct Case {
        SpotLayerType T;
        const char* expected;
    } cases[] = {
        {White, "w[RawWhite|-] wp[RawWhite|-] "},
        {Color, "pc[cmyk|-] wp[-|cmyk] "},
        {Cut, "w[RawWhite|-] pc[cmyk|CutContour] wp[RawWhite|-] "},
        {Clear, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Build(c.T), c.expected) << "layer type " << c.T;
}

// The same three paths are built three ways. For Metallic the metals keep their colours and the
// process path turns into a zero-ink knock-out. For Silver the full metal becomes HST_EM_01, the
// half metal HST_EM_02, and the process path is left out. For Color the metals are the knock-outs.
TEST_F(InkLayer, MetallicsGetSilverStandInsAndKnockOuts)
{
    Path(Spot("ZVW-MT-01A"), std::nullopt, nullptr, "full");
    Path(Spot("ZVW-MT-01K"), std::nullopt, nullptr, "half");
    Path(zvhost::CMYKColor(1, 0, 0, 0), std::nullopt, nullptr, "process");
    EXPECT_EQ(Build(Metallic), "full[ZVW-MT-01A|-] half[ZVW-MT-01K|-] process[cmyk0|-] ");
    EXPECT_EQ(Build(Silver), "full[HST_EM_01|-] half[HST_EM_02|-] ");
    EXPECT_EQ(Build(Color), "full[cmyk0|-] half[cmyk0|-] process[cmyk|-] ");
    // The stand-in colours exist once, as spot colours with swatches of their name.
    zvhost::CustomColor* em1 = fDoc->FindCustomColor("HST_EM_01");
    // Has to stop the test on failure, as the next lines dereference the pointer.
    ASSERT_NE(em1, nullptr);
    EXPECT_DOUBLE_EQ(em1->definition.f.black, 0.39);
    EXPECT_EQ(em1->definition.flag, kCustomSpotColor);
    int swatches = 0;
    for (zvhost::Swatch* s : fDoc->Swatches()) swatches += s->name == "HST_EM_01" || s->name == "HST_EM_02";
    EXPECT_EQ(swatches, 2);
}

// Only the outermost group of each tree is listed. White art one level down in plain, or three
// clipping groups deep in c1, brings the whole tree along once; separate copies of clip, c2 or c3
// would add their names to the string.
TEST_F(InkLayer, ClippingGroupsAreCopiedWhole)
{
    AIColor white = Spot("RawWhite");
    GroupArt* plain = Group(fLayer->group, false, "plain");
    GroupArt* clip = Group(plain, true, "clip");
    Path(white, std::nullopt, clip, "inClip");
    GroupArt* c1 = Group(fLayer->group, true, "c1");
    GroupArt* c2 = Group(c1, true, "c2");
    GroupArt* c3 = Group(c2, true, "c3");
    Path(white, std::nullopt, c3, "deep");
    EXPECT_EQ(Build(White), "plain c1 ");
}

// The image belongs to the Color build alone. The compound path is copied as one object although
// both its members are white, and it appears for White and for Cut. The hidden path, the locked
// path and the one on the invisible layer turn up in none of the three builds.
TEST_F(InkLayer, ImagesCompoundsAndHiddenArt)
{
    auto image = std::make_unique<ImageArt>(kRasterArt);
    image->bounds = {0, 10, 10, 0};
    image->name = "image";
    fDoc->Adopt(std::move(image), kPlaceInsideOnBottom, fLayer->group);
    ArtObject* compound = fDoc->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, fLayer->group);
    compound->name = "compound";
    Path(Spot("RawWhite"), std::nullopt, compound, "m1");
    Path(Spot("RawWhite"), std::nullopt, compound, "m2");
    fDoc->SetAttributes(Path(Spot("RawWhite"), std::nullopt, nullptr, "hidden"), kArtHidden, kArtHidden);
    fDoc->SetAttributes(Path(Spot("RawWhite"), std::nullopt, nullptr, "locked"), kArtLocked, kArtLocked);
    zvhost::Layer* off = fDoc->InsertLayer(nullptr, kPlaceBelowAll, "off");
    off->visible = false;
    Path(Spot("RawWhite"), std::nullopt, off->group, "offLayer");
    EXPECT_EQ(Build(Color), "image ");
    EXPECT_EQ(Build(White), "compound ");
    EXPECT_EQ(Build(Cut), "compound ");
}

// The document holds bounds on top, then the fixture's layer, then second. After the build only
// bounds and the new "Temp" at the end are still visible.
TEST_F(InkLayer, OtherLayersAreHiddenExceptBoundsAndTemp)
{
    zvhost::Layer* bounds = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "bounds");
    zvhost::Layer* second = fDoc->InsertLayer(nullptr, kPlaceBelowAll, "second");
    SpotColorState state(false);
    {
        // The scope closes before the checks, which read the document directly.
        PluginMessageScope message(*fHost);
        ASSERT_EQ(MakeSpotLayer(state, White), kNoErr);
    }
    EXPECT_TRUE(bounds->visible);
    EXPECT_FALSE(fLayer->visible);
    EXPECT_FALSE(second->visible);
    EXPECT_TRUE(fDoc->Layers().back()->visible);
    EXPECT_EQ(fDoc->Layers().back()->title, "Temp");
    EXPECT_TRUE(fDoc->Layers().back()->printed);
}

}  // namespace
