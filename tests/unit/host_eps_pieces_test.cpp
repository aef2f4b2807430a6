// The EPS body made in pieces on several threads is the body one walk makes, byte for byte: every
// piece starts with the graphics state (colour, overprint, stroke parameters, clip nesting) and
// the spot colour numbering the walk before it left, so nothing repeated is written again and
// nothing needed is left out. Pieces of one to a few shapes put a piece boundary at every kind of
// state change.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

#include "formats/EpsWriter.h"
#include "model/Document.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

AIPathSegment Corner(double x, double y) { return AIPathSegment{{x, y}, {x, y}, {x, y}, true}; }

AIColor Spot(CustomColor* cc, double tint)
{
    AIColor c{};
    c.kind = kCustomColor;
    c.c.c.color = cc;
    c.c.c.tint = tint;
    return c;
}

AIColor Rgb(double r, double g, double b)
{
    AIColor c{};
    c.kind = kThreeColor;
    c.c.rgb.red = r;
    c.c.rgb.green = g;
    c.c.rgb.blue = b;
    return c;
}

AIColor GradientPaint(Gradient* g)
{
    AIColor c{};
    c.kind = kGradient;
    c.c.b.gradient = g;
    c.c.b.gradientOrigin = {0, 0};
    c.c.b.gradientLength = 80;
    c.c.b.matrix = AIRealMatrix{1, 0, 0, 1, 0, 0};
    return c;
}

std::vector<unsigned char> RedPng(bool transparentCorner)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_paint(cr);
    if (transparentCorner) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned int n) {
            static_cast<std::vector<unsigned char>*>(c)->insert(static_cast<std::vector<unsigned char>*>(c)->end(), d,
                                                                d + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    return png;
}

// A drawing in which state runs across shapes: colours and stroke parameters repeated by
// neighbours (so that the writer leaves them out), overprint switched on and off, clipping
// groups nested in each other and in a symbol, spot colours first used deep inside, gradients
// (one spot to white, spot and process together), text, images, compound paths, hidden art.
struct Drawing {
    Document doc;

    Drawing()
    {
        CustomColor* spots[4];
        const char* names[] = {"Clear", "RawWhite", "CutContour", "Unseen"};
        for (int i = 0; i < 4; ++i) {
            AICustomColor def{};
            def.kind = kCustomFourColor;
            def.f = {0.1 * i, 0.5, 0.2, 0};
            def.flag = kCustomSpotColor;
            spots[i] = doc.NewCustomColor(names[i], def);
        }
        Gradient* toWhite = doc.NewGradient();
        toWhite->stops = {AIGradientStop{50, 0, Spot(spots[1], 0), 1}, AIGradientStop{50, 100, GrayColor(0), 1}};
        Gradient* mixed = doc.NewGradient();
        mixed->stops = {AIGradientStop{50, 0, Spot(spots[2], 0), 1}, AIGradientStop{30, 100, CMYKColor(1, 0, 0, 0), 1}};
        const AIColor palette[] = {CMYKColor(0, 1, 0, 0), GrayColor(0.5), Spot(spots[0], 0.25), Rgb(0.2, 0.4, 0.6),
                                   Spot(spots[2], 0), GradientPaint(toWhite), GradientPaint(mixed)};

        Layer* lower = doc.InsertLayer(nullptr, kPlaceAboveAll, "Lower");
        Layer* upper = doc.InsertLayer(nullptr, kPlaceAboveAll, "Upper");
        upper->group->clipped = true;  // a layer with a clipping mask
        Symbol* symbol = MakeSymbol(palette);
        int n = 0;
        for (Layer* layer : {lower, upper}) {
            for (int g = 0; g < 6; ++g) {
                auto* group = static_cast<GroupArt*>(doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group));
                group->clipped = g % 2 == 0;
                GroupArt* inner = group;
                if (g == 2) {  // a clipping group inside a clipping group
                    inner = static_cast<GroupArt*>(doc.NewArt(kGroupArt, kPlaceInsideOnTop, group));
                    inner->clipped = true;
                    Clip(inner, 5);
                }
                for (int k = 0; k < 5; ++k, ++n) {
                    AIPathStyle st = DefaultPathStyle();
                    st.fillPaint = k != 3;
                    st.fill.color = palette[(n / 2) % 7];  // neighbours share a colour
                    st.fill.overprint = n % 5 < 2;
                    st.strokePaint = n % 3 != 0;
                    st.stroke.color = palette[(n / 3) % 5];
                    st.stroke.overprint = n % 4 == 0;
                    st.stroke.width = 0.5 + (n / 4) % 3;
                    st.stroke.join = (n / 5) % 2 ? kAIRoundJoin : kAIMiterJoin;
                    if ((n / 6) % 2) {
                        st.stroke.dash.length = 2;
                        st.stroke.dash.array[0] = 3;
                        st.stroke.dash.array[1] = 1;
                    }
                    Rect(inner, n, st)->attributes |= n == 17 ? kArtHidden : 0;
                }
                if (group->clipped) Clip(group, 10 + g);
                if (g == 1) Text(group, palette[2]);
                if (g == 3) Image(group, RedPng(n % 2 == 0));
                if (g == 4) {
                    Compound(group, palette[4]);
                    // Shapes that paint nothing, in a colour nothing else uses: a compound path
                    // whose one member is hidden, a path without segments.
                    AIPathStyle st = DefaultPathStyle();
                    st.fillPaint = true;
                    st.fill.color = Spot(spots[3], 0.5);
                    ArtObject* compound = doc.NewArt(kCompoundPathArt, kPlaceInsideOnTop, group);
                    Rect(compound, 5, st)->attributes |= kArtHidden;
                    Rect(group, 6, st)->segments = std::vector<AIPathSegment>{};
                }
                if (g == 5) {
                    auto instance = std::make_unique<SymbolArt>();
                    instance->symbol = symbol;
                    instance->matrix = AIRealMatrix{2, 0, 0, 2, 30, 40};
                    doc.Adopt(std::move(instance), kPlaceInsideOnTop, group);
                }
                // The upper layer's clip path lies between its groups: those below it are inside.
                if (layer == upper && g == 2) Clip(upper->group, 3);
            }
        }
    }

    PathArt* Rect(ArtObject* parent, int n, const AIPathStyle& style)
    {
        double x = (n % 10) * 12, y = (n / 10) * 12;
        auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, kPlaceInsideOnTop, parent));
        p->segments = std::vector<AIPathSegment>{Corner(x, y), Corner(x + 10, y), Corner(x + 10, y + 8), Corner(x, y + 8)};
        p->closed = true;
        p->style = style;
        return p;
    }

    // A clip path behind everything in the group.
    void Clip(GroupArt* group, double inset)
    {
        AIPathStyle st = DefaultPathStyle();
        st.fillPaint = st.strokePaint = false;
        st.clip = true;
        auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, kPlaceInsideOnBottom, group));
        p->segments = std::vector<AIPathSegment>{Corner(inset, inset), Corner(200 - inset, inset),
                                                 Corner(100, 150 - inset)};
        p->closed = true;
        p->style = st;
    }

    void Text(GroupArt* group, const AIColor& color)
    {
        auto text = std::make_unique<TextArt>(kTextFrameArt);
        text->text = "Ab";
        text->font = "DejaVu Sans";
        text->size = 12;
        text->origin = {20, 60};
        text->style = DefaultPathStyle();
        text->style.fillPaint = true;
        text->style.fill.color = color;
        doc.Adopt(std::move(text), kPlaceInsideOnTop, group);
    }

    void Image(GroupArt* group, std::vector<unsigned char> png)
    {
        auto image = std::make_unique<ImageArt>(kRasterArt);
        image->bounds = AIRealRect{10, 40, 40, 20};
        image->png = std::move(png);
        doc.Adopt(std::move(image), kPlaceInsideOnTop, group);
    }

    void Compound(GroupArt* group, const AIColor& color)
    {
        ArtObject* compound = doc.NewArt(kCompoundPathArt, kPlaceInsideOnTop, group);
        AIPathStyle st = DefaultPathStyle();
        st.fillPaint = true;
        st.fill.color = color;
        st.evenodd = true;
        Rect(compound, 3, st);
        Rect(compound, 4, st);
    }

    // A symbol whose art is a clipping group of a few paths in the spot colours.
    Symbol* MakeSymbol(const AIColor* palette)
    {
        auto* art = static_cast<GroupArt*>(doc.AdoptDetached(std::make_unique<GroupArt>()));
        art->clipped = true;
        for (int k = 0; k < 3; ++k) {
            AIPathStyle st = DefaultPathStyle();
            st.fillPaint = true;
            st.fill.color = palette[2 + 2 * (k % 2)];
            st.strokePaint = true;
            st.stroke.color = palette[k];
            Rect(art, 40 + k, st);
        }
        Clip(art, 2);
        return doc.NewSymbol("badge", art);
    }
};

TEST(EpsPieces, PiecesMadeOnThreadsGiveTheBytesOfOneWalk)
{
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    Drawing d;
    std::string one;
    std::vector<std::string> oneNotes;
    ASSERT_EQ(EpsDocumentText(d.doc, "t.eps", one, &oneNotes, EpsThreading{1000, 0, 1}), "");
    // The drawing does carry state from shape to shape.
    for (const char* what : {"q\n", "true O\n", "false O\n", " S0\n", " S1\n", " d\n", " w\n", "/ShadingType 2",
                             "/DeviceN", "/ImageType 3", " cm\n", "q F Q\n"})
        EXPECT_NE(one.find(what), std::string::npos) << what;
    EXPECT_EQ(one.find("Unseen"), std::string::npos);
    // The walk that finds the pieces is itself cut into chunks of the layers' groups: one group a
    // chunk, a few (chunks across the two layers and the clip of one), or all in one.
    for (size_t pieceShapes : {1, 2, 3, 7}) {
        for (unsigned threads : {2u, 4u}) {
            for (size_t chunkChildren : {0, 1, 5, 100}) {
                std::string many;
                std::vector<std::string> notes;
                ASSERT_EQ(EpsDocumentText(d.doc, "t.eps", many, &notes,
                                          EpsThreading{pieceShapes, 0, threads, chunkChildren}),
                          "");
                EXPECT_EQ(many, one) << pieceShapes << " shapes a piece, " << threads << " threads, "
                                     << chunkChildren << " groups a chunk";
                EXPECT_EQ(notes, oneNotes);
            }
        }
    }
}

// The bounding box is measured a piece at a time. A piece starting inside clipping groups is cut
// to their clips (paths far larger than a nested clip), and a piece whose first shape has a
// coordinate that is not a number (which one walk passes over after what came before) is measured
// again by one walk: pieces of a few shapes, and one more piece than the document has shapes.
TEST(EpsPieces, BoundingBoxOfPiecesIsOneWalks)
{
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    auto square = [](Document& doc, ArtObject* parent, double from, double to, bool clip) {
        auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, kPlaceInsideOnTop, parent));
        p->segments = std::vector<AIPathSegment>{Corner(from, from), Corner(to, from), Corner(to, to)};
        p->closed = true;
        AIPathStyle st = DefaultPathStyle();
        st.fillPaint = !clip;
        st.fill.color = GrayColor(0.5);
        st.clip = clip;
        p->style = st;
    };
    Document clipped;
    {
        Layer* layer = clipped.InsertLayer(nullptr, kPlaceAboveAll, "Layer");
        auto* outer = static_cast<GroupArt*>(clipped.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group));
        auto* inner = static_cast<GroupArt*>(clipped.NewArt(kGroupArt, kPlaceInsideOnTop, outer));
        outer->clipped = inner->clipped = true;
        for (int k = 0; k < 6; ++k) square(clipped, inner, -500 - k, 500 + k, false);
        square(clipped, inner, 20, 60, true);
        square(clipped, outer, 0, 50, true);
    }
    Document nan;
    {
        Layer* layer = nan.InsertLayer(nullptr, kPlaceAboveAll, "Layer");
        square(nan, layer->group, 0, 10, false);
        square(nan, layer->group, 0, 10, false);
        square(nan, layer->group, NAN, 10, false);
        square(nan, layer->group, 300, 400, false);
    }
    struct Case {
        const char* what;
        const Document& doc;
        const char* box;
    } cases[] = {{"clipped", clipped, "%%BoundingBox: 0 0 50 50\n"}, {"not a number", nan, "%%BoundingBox: -2 -1 401 402\n"}};
    for (const Case& c : cases) {
        std::string one;
        ASSERT_EQ(EpsDocumentText(c.doc, "t.eps", one, nullptr, EpsThreading{1000, 0, 1}), "");
        EXPECT_NE(one.find(c.box), std::string::npos) << c.what << "\n" << one.substr(0, 300);
        for (size_t pieceShapes : {1, 2, 3, 100}) {
            std::string many;
            ASSERT_EQ(EpsDocumentText(c.doc, "t.eps", many, nullptr, EpsThreading{pieceShapes, 0, 4}), "");
            EXPECT_EQ(many, one) << c.what << ", " << pieceShapes << " shapes a piece";
        }
    }
}

// Chunks of the walk start with states they do not know: what they inherit is resolved from the
// chunks before. Small random drawings in two colours, two stroke widths and overprint on or off
// (so that a shape often repeats the state some earlier shape left), with layers that have a clip
// path among their children and clipping groups around some children (which restore the state
// around them), give every way a state can reach a piece from outside its chunk; a layer of many
// children has its chunks spread over it.
TEST(EpsPieces, ChunksResolveTheStatesTheyInherit)
{
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        unsigned state = seed;
        auto next = [&](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        Document doc;
        auto path = [&](ArtObject* parent, bool clip) {
            // Each new child goes in front: a clip path clips the children made before it.
            auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, kPlaceInsideOnTop, parent));
            double x = next(50), y = next(50);
            p->segments = std::vector<AIPathSegment>{Corner(x, y), Corner(x + 5, y), Corner(x, y + 5)};
            p->closed = true;
            AIPathStyle st = DefaultPathStyle();
            st.clip = clip;
            st.fillPaint = !clip && next(4) != 0;
            st.fill.color = next(2) ? GrayColor(0.5) : CMYKColor(0, 1, 0, 0);
            st.fill.overprint = next(2);
            st.strokePaint = !clip && next(2);
            st.stroke.color = next(2) ? GrayColor(0.5) : CMYKColor(0, 1, 0, 0);
            st.stroke.width = next(2) ? 1 : 2;
            st.stroke.overprint = next(2);
            p->style = st;
        };
        for (int l = 0; l < 2; ++l) {
            Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L" + std::to_string(l));
            layer->group->clipped = next(2);
            // Now and then a layer of many children, which the chunks are spread over evenly.
            int children = l == 0 && seed % 4 == 0 ? 70 : 3 + (int)next(6);
            for (int c = 0; c < children; ++c) {
                if (next(3) == 0) {
                    auto* group = static_cast<GroupArt*>(doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group));
                    group->clipped = next(2);
                    for (int k = 1 + (int)next(3); k > 0; --k) path(group, false);
                    if (group->clipped) path(group, true);
                } else {
                    path(layer->group, false);
                }
                if (layer->group->clipped && c == children / 2) path(layer->group, true);
            }
        }
        std::string one;
        ASSERT_EQ(EpsDocumentText(doc, "t.eps", one, nullptr, EpsThreading{1000, 0, 1}), "");
        for (size_t pieceShapes : {1, 2, 3}) {
            for (size_t chunkChildren : {0, 1, 2, 3}) {
                std::string many;
                ASSERT_EQ(EpsDocumentText(doc, "t.eps", many, nullptr, EpsThreading{pieceShapes, 0, 3, chunkChildren}), "");
                ASSERT_EQ(many, one) << "seed " << seed << ", " << pieceShapes << " shapes a piece, " << chunkChildren
                                     << " children a chunk";
            }
        }
    }
}

}  // namespace
