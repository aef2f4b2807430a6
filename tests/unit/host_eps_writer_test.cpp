// The EPS writer: DSC structure, bounding box, what is left out, spot colours, colour models,
// clipping, fill rules, gradients, images, text, atomic writing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <unistd.h>

#include "formats/EpsWriter.h"
#include "model/Document.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

// Builds small documents in memory, turns them into EPS text and checks that text for exact
// operator strings, for the order in which pieces appear and for the numbers in the bounding box
// comments. The free helpers make colours and path styles, and the fixture puts paths into one
// layer, each new one in front of the last, so calls run from back to front. Most tests read the
// text from EpsOf, while two call the writer directly to see its errors or the file on disk. Exact
// matches make number formatting and line breaks part of what is tested.
AIColor Cmyk(double c, double m, double y, double k) { return CMYKColor(c, m, y, k); }

// Tint runs opposite to ink: 0 is solid colour and 1 is none, so 0.25 must come out as 0.75 in the
// EPS. The colour holds only a pointer to the custom colour, which has to belong to the document
// being written.
AIColor Custom(CustomColor* cc, double tint)
{
    AIColor c{};
    c.kind = kCustomColor;
    c.c.c.color = cc;
    c.c.c.tint = tint;
    return c;
}

// The stroke is switched off explicitly so that the painted extent equals the path itself. Tests
// can then expect a box edge at exactly 10 for a rectangle that ends at 10.
AIPathStyle Fill(const AIColor& color)
{
    AIPathStyle s = DefaultPathStyle();
    s.fillPaint = true;
    s.fill.color = color;
    s.strokePaint = false;
    s.stroke.color = NoColor();
    return s;
}

// Serves three purposes: paths that only enlarge the bounding box, the base for clip paths, and
// the starting point of Stroke, which must not inherit a fill.
AIPathStyle Unpainted()
{
    AIPathStyle s = DefaultPathStyle();
    s.fillPaint = s.strokePaint = false;
    s.fill.color = s.stroke.color = NoColor();
    return s;
}

AIPathStyle Stroke(const AIColor& color, double width, AILineJoin join, double miter, AILineCap cap)
{
    AIPathStyle s = Unpainted();
    s.strokePaint = true;
    s.stroke.color = color;
    s.stroke.width = width;
    s.stroke.join = join;
    s.stroke.miterLimit = miter;
    s.stroke.cap = cap;
    return s;
}

// Both handles sit on the anchor, so neighbouring corners are joined by straight lines. The order
// is anchor, incoming handle, outgoing handle; the curve in the bounding box test depends on it.
AIPathSegment Corner(double x, double y) { return AIPathSegment{{x, y}, {x, y}, {x, y}, true}; }

// The spot flag is what gives the colour a separation of its own. The same definition with flag 0
// is written as plain CMYK, as the process colour test shows.
CustomColor* Spot(Document& doc, const std::string& name, double c, double m, double y, double k)
{
    AICustomColor def{};
    def.kind = kCustomFourColor;
    def.f = {c, m, y, k};
    def.flag = kCustomSpotColor;
    return doc.NewCustomColor(name, def);
}

struct Fixture {
    Document doc;
    Layer* layer;
    Fixture() { layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "Art"); }

    // A path in front of everything in `parent` (a layer's group by default).
    PathArt* Path(std::vector<AIPathSegment> segs, bool closed, const AIPathStyle& style, ArtObject* parent = nullptr)
    {
        // The cast is valid only because kPathArt is the kind requested. The document keeps the
        // object; callers use the returned pointer to set attributes or opacity before writing.
        auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, kPlaceInsideOnTop, parent ? parent : layer->group));
        p->segments = std::move(segs);
        p->closed = closed;
        p->style = style;
        return p;
    }
    PathArt* Rect(double l, double b, double r, double t, const AIPathStyle& style, ArtObject* parent = nullptr)
    {
        // Corners run anticlockwise from the lower left. The clipping test matches this exact
        // sequence of operators, and the compound path test relies on both squares turning the
        // same way.
        return Path({Corner(l, b), Corner(r, b), Corner(r, t), Corner(l, t)}, true, style, parent);
    }
};

std::string EpsOf(const Document& doc, std::vector<std::string>* notes = nullptr)
{
    std::string text;
    HostError err = EpsDocumentText(doc, "test.eps", text, notes);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    // After a failure the text is still returned and the caller's own checks run on it.
    EXPECT_EQ(err, "");
    return text;
}

// NaN compares unequal to everything, itself included, so a missing box line makes every later
// comparison fail instead of passing on a plausible zero.
struct Bbox {
    double l = NAN, b = NAN, r = NAN, t = NAN;
};

Bbox ReadBox(const std::string& eps, const std::string& key)
{
    Bbox box;
    // The leading newline ties the key to the start of a line, and the trailing space makes sure
    // the values follow directly.
    size_t at = eps.find("\n" + key + " ");
    if (at == std::string::npos) return box;
    // Skips the newline, the key and the space. For the 14 characters of %%BoundingBox: the
    // numbers start 16 past the match.
    std::istringstream in(eps.substr(at + key.size() + 2));
    in >> box.l >> box.b >> box.r >> box.t;
    return box;
}

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Advancing by one character would count overlapping matches too. The pattern used here, an m
    // operator with its line end, cannot overlap itself.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The DSC header: everything up to %%EndComments.
std::string Header(const std::string& eps) { return eps.substr(0, eps.find("%%EndComments")); }

}  // namespace

TEST(EpsWriter, WritesAConformingDscFrame)
{
    Fixture f;
    f.Rect(0, 0, 10, 10, Fill(Cmyk(0, 1, 0, 0)));
    std::string eps = EpsOf(f.doc);
    // Searching backwards from position 0 can only match at the very start, so this is a cheap
    // "starts with" test.
    ASSERT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    std::string header = Header(eps);
    // When the end marker is missing, find gives npos and Header returns the whole text, so equal
    // sizes reveal its absence.
    ASSERT_NE(header.size(), eps.size()) << "no %%EndComments";
    // Each key begins with a newline and so must start a line. The only fill is pure magenta, so
    // inks with a zero amount must not be listed.
    for (const char* key : {"\n%%Creator: ", "\n%%Title: test.eps\n", "\n%%CreationDate: ", "\n%%BoundingBox: ",
                            "\n%%HiResBoundingBox: ", "\n%%LanguageLevel: 3\n", "\n%%DocumentProcessColors: Magenta\n"})
        EXPECT_TRUE(Contains(header, key)) << key;
    // Prolog and setup sections in order, the file ends with %%EOF.
    size_t prolog = eps.find("%%BeginProlog"), endProlog = eps.find("%%EndProlog"), setup = eps.find("%%BeginSetup"),
           trailer = eps.find("%%Trailer");
    // A section that is not found has position npos, the largest value. The chain of comparisons
    // catches that for every section but the last, which is why the trailer needs its own check.
    EXPECT_TRUE(prolog < endProlog && endProlog < setup && setup < trailer && trailer != std::string::npos);
    EXPECT_EQ(eps.substr(eps.size() - 6), "%%EOF\n");
    // DSC lines are at most 255 characters.
    std::istringstream lines(eps);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 255u);
}

TEST(EpsWriter, BoundingBoxEnclosesPaintedAndUnpaintedPathsAndCurveExtrema)
{
    Fixture f;
    f.Rect(10, 20, 50, 60, Fill(Cmyk(1, 0, 0, 0)));
    f.Rect(-30.5, 100, 0, 120, Unpainted());  // the registration rectangle of layer files
    // A curve from (60, 0) to (160, 0) bulging up to y = 150 (its handles reach 200).
    f.Path({AIPathSegment{{60, 0}, {60, 0}, {60, 200}, false}, AIPathSegment{{160, 0}, {160, 200}, {160, 0}, false}},
           false, Unpainted());
    std::string eps = EpsOf(f.doc);
    Bbox hi = ReadBox(eps, "%%HiResBoundingBox:");
    EXPECT_DOUBLE_EQ(hi.l, -30.5);
    EXPECT_DOUBLE_EQ(hi.b, 0);
    EXPECT_DOUBLE_EQ(hi.r, 160);
    // At the middle of the curve y is (0 + 3*200 + 3*200 + 0) / 8 = 150. A box taken from the
    // handles would wrongly say 200.
    EXPECT_DOUBLE_EQ(hi.t, 150);
    Bbox lo = ReadBox(eps, "%%BoundingBox:");
    // The integer box rounds outwards so that it still encloses the art: -30.5 becomes -31, not
    // -30.
    EXPECT_EQ(lo.l, -31);
    EXPECT_EQ(lo.b, 0);
    EXPECT_EQ(lo.r, 160);
    EXPECT_EQ(lo.t, 150);
    // Unpainted paths count for the box but are not painted.
    EXPECT_FALSE(Contains(eps, "-30.5 100 m"));
}

TEST(EpsWriter, StrokeExtentsFollowJoinsAndCaps)
{
    // An open V with a 60° apex at (50, 86.6025): a miter reaches 2 half-widths beyond it.
    const double apex = 86.60254;
    // With width 10 the half-width is 5. At a 60° apex the miter ratio is 1 / sin 30° = 2, so the
    // tip lies 10 above the point: limit 4 admits it, 1.9 does not. Bevels, round joins and butt
    // ends are expected to reserve a full half-width around the point. A projecting cap reaches
    // 5*cos 60° + 5*sin 60° = 6.8301 to the left.
    struct Case {
        AILineJoin join;
        double miter;
        AILineCap cap;
        double top, left;
    } cases[] = {
        {kAIMiterJoin, 4, kAIButtCap, apex + 10, -5},           // miter tip within the limit
        {kAIMiterJoin, 1.9, kAIButtCap, apex + 5, -5},          // over the limit: bevelled
        {kAIRoundJoin, 4, kAIButtCap, apex + 5, -5},            // round join: half the width
        {kAIMiterJoin, 4, kAIProjectingCap, apex + 10, -6.8301},  // the cap juts out at the ends
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Path({Corner(0, 0), Corner(50, apex), Corner(100, 0)}, false,
               Stroke(Cmyk(0, 0, 0, 1), 10, c.join, c.miter, c.cap));
        Bbox hi = ReadBox(EpsOf(f.doc), "%%HiResBoundingBox:");
        // The tolerance is needed because the expected values are rounded decimals, such as 6.8301
        // for 6.830127.
        EXPECT_NEAR(hi.t, c.top, 1e-3) << "join " << c.join << " miter " << c.miter << " cap " << c.cap;
        EXPECT_NEAR(hi.l, c.left, 1e-3) << "join " << c.join << " miter " << c.miter << " cap " << c.cap;
    }
}

TEST(EpsWriter, LeavesOutHiddenNonPrintingAndTemplateContent)
{
    enum Kind { kHiddenLayer, kNonPrintedLayer, kTemplateLayer, kHiddenArt, kHiddenInGroup };
    for (Kind kind : {kHiddenLayer, kNonPrintedLayer, kTemplateLayer, kHiddenArt, kHiddenInGroup}) {
        Fixture f;
        CustomColor* keep = Spot(f.doc, "Keep", 0, 0, 0, 1);
        CustomColor* gone = Spot(f.doc, "Gone", 1, 0, 0, 0);
        f.Rect(0, 0, 10, 10, Fill(Custom(keep, 0)));
        Layer* other = f.layer;
        // Relies on the enum order: the layer cases come first and end with kTemplateLayer. A new
        // layer case must go before it, otherwise it would silently use the ordinary layer.
        if (kind <= kTemplateLayer) {
            other = f.doc.InsertLayer(nullptr, kPlaceAboveAll, "Other");
            if (kind == kHiddenLayer) other->visible = false;
            if (kind == kNonPrintedLayer) other->printed = false;
            if (kind == kTemplateLayer) other->isTemplate = true;
        }
        ArtObject* parent = other->group;
        if (kind == kHiddenInGroup) parent = f.doc.NewArt(kGroupArt, kPlaceInsideOnTop, other->group);
        // Placed far away and in a colour of its own, so content that leaks through shows up both
        // in the list of spots and as a box top of 600 instead of 10.
        PathArt* far = f.Rect(500, 500, 600, 600, Fill(Custom(gone, 0)), parent);
        if (kind == kHiddenArt) far->attributes |= kArtHidden;
        // The flag is set on the group alone; the path inside stays unflagged and must disappear
        // through its parent.
        if (kind == kHiddenInGroup) parent->attributes |= kArtHidden;

        std::string eps = EpsOf(f.doc);
        EXPECT_FALSE(Contains(eps, "(Gone)")) << "case " << kind;
        EXPECT_TRUE(Contains(eps, "(Keep)")) << "case " << kind;
        EXPECT_EQ(ReadBox(eps, "%%HiResBoundingBox:").t, 10) << "case " << kind;
    }
}

TEST(EpsWriter, SpotColoursAreSeparationsNamedExactly)
{
    Fixture f;
    // Parentheses and backslashes must be escaped inside a PostScript string, and bytes beyond
    // ASCII become octal: the UTF-8 bytes C3 A9 turn into \303\251.
    struct Case {
        const char* name;
        const char* written;  // as a PostScript string
    } cases[] = {
        {"RawWhite", "(RawWhite)"},
        {"Raw White (1)", "(Raw White \\(1\\))"},
        {"Back\\slash", "(Back\\\\slash)"},
        {"Caf\xc3\xa9", "(Caf\\303\\251)"},
    };
    double x = 0;
    for (const Case& c : cases) {
        CustomColor* cc = Spot(f.doc, c.name, 0.1, 0.2, 0.3, 0.4);
        f.Rect(x, 0, x + 10, 10, Fill(Custom(cc, 0.25)));
        x += 20;
    }
    // Defined in the document but never painted, so it must reach neither the header nor the body.
    Spot(f.doc, "Unused", 0, 1, 0, 0);
    std::string eps = EpsOf(f.doc);
    std::string header = Header(eps);
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(Contains(eps, std::string("[/Separation ") + c.written + " cvn\n/DeviceCMYK")) << c.name;
        // The first spot follows the header key and the others go on %%+ continuation lines, so
        // this also fixes the order as that of the paths.
        EXPECT_TRUE(Contains(header, std::string(i == 0 ? "%%DocumentCustomColors: " : "%%+ ") + c.written + "\n"))
            << c.name;
        EXPECT_TRUE(Contains(header, std::string("0.1 0.2 0.3 0.4 ") + c.written + "\n")) << c.name;
        // Tint 0.25 in the model is 75 % ink.
        EXPECT_TRUE(Contains(eps, "\n0.75 S" + std::to_string(i) + "\n")) << c.name;
    }
    EXPECT_TRUE(Contains(header, "%%CMYKCustomColor: 0.1 0.2 0.3 0.4 (RawWhite)\n"));
    EXPECT_FALSE(Contains(eps, "Unused"));
    EXPECT_FALSE(Contains(header, "%%DocumentProcessColors"));  // nothing was painted in process colour
}

TEST(EpsWriter, ProcessColoursUseTheirOwnColourSpaces)
{
    Fixture f;
    AICustomColor global{};
    global.kind = kCustomFourColor;
    global.f = {0, 0.8, 0.4, 0};
    global.flag = 0;  // a global process colour: no plate of its own
    CustomColor* process = f.doc.NewCustomColor("Brand", global);
    AIColor rgb{};
    rgb.kind = kThreeColor;
    rgb.c.rgb = {1, 0.5, 0};
    f.Rect(0, 0, 1, 1, Fill(GrayColor(0.2)));
    f.Rect(2, 0, 3, 1, Fill(Cmyk(0.1, 0, 0.3, 0)));
    f.Rect(4, 0, 5, 1, Fill(rgb));
    f.Rect(6, 0, 7, 1, Fill(Custom(process, 0.5)));
    std::string eps = EpsOf(f.doc);
    EXPECT_TRUE(Contains(eps, "\n0.8 g\n"));  // grey 0.2 is 20 % black
    EXPECT_TRUE(Contains(eps, "\n0.1 0 0.3 0 k\n"));
    EXPECT_TRUE(Contains(eps, "\n1 0.5 0 rg\n"));
    EXPECT_TRUE(Contains(eps, "\n0 0.4 0.2 0 k\n"));  // the global colour at half tint
    EXPECT_FALSE(Contains(eps, "Separation"));
    EXPECT_FALSE(Contains(eps, "Brand"));
    // The grey fill brings black, the CMYK fill cyan and yellow, and the global colour magenta, so
    // the list has to be gathered over all paths.
    EXPECT_TRUE(Contains(Header(eps), "%%DocumentProcessColors: Cyan Magenta Yellow Black\n"));
}

TEST(EpsWriter, ClippingGroupClipsOnlyTheArtBehindItsClipPath)
{
    Fixture f;
    auto* group = static_cast<GroupArt*>(f.doc.NewArt(kGroupArt, kPlaceInsideOnTop, f.layer->group));
    group->clipped = true;
    // Children front to back: an unclipped dot, the clip path, the clipped content.
    f.Rect(-100, -100, 100, 100, Fill(Cmyk(1, 0, 0, 0)), group);  // content, widest
    AIPathStyle clip = Unpainted();
    // Two marks work together: the group is flagged as clipped and this path as the one that
    // clips.
    clip.clip = true;
    f.Rect(0, 0, 10, 10, clip, group);
    f.Rect(3, 3, 4, 4, Fill(Cmyk(0, 1, 0, 0)), group);  // in front of the clip path
    std::string eps = EpsOf(f.doc);
    // W takes the path as the clip and n then drops it without painting, so the clip path itself
    // leaves no mark.
    size_t clipAt = eps.find("0 0 m\n10 0 l\n10 10 l\n0 10 l\nh\nW n\n");
    size_t contentAt = eps.find("-100 -100 m");
    size_t restoreAt = eps.find("Q\n", contentAt);
    size_t dotAt = eps.find("3 3 m");
    ASSERT_NE(clipAt, std::string::npos) << eps;
    EXPECT_TRUE(clipAt < contentAt && contentAt < restoreAt && restoreAt < dotAt);
    // The clipped content counts only inside the clip.
    Bbox hi = ReadBox(eps, "%%HiResBoundingBox:");
    // The content spans -100 to 100 but is cut to the clip's 0 to 10. The dot lies within that
    // range and adds nothing.
    EXPECT_EQ(hi.l, 0);
    EXPECT_EQ(hi.r, 10);
}

TEST(EpsWriter, CompoundPathIsOnePathWithItsFillRule)
{
    for (bool evenodd : {true, false}) {
        Fixture f;
        ArtObject* compound = f.doc.NewArt(kCompoundPathArt, kPlaceInsideOnTop, f.layer->group);
        AIPathStyle s = Fill(Cmyk(0, 0, 0, 1));
        // Both squares turn the same way, so even-odd leaves the inner one as a hole while the
        // nonzero rule fills it. F must stand for the former and f for the latter.
        s.evenodd = evenodd;
        f.Rect(0, 0, 100, 100, s, compound);
        f.Rect(25, 25, 75, 75, s, compound);
        std::string eps = EpsOf(f.doc);
        // Searching starts after the setup so that operator definitions in the prolog cannot be
        // mistaken for painting.
        std::string body = eps.substr(eps.find("%%EndSetup"));
        size_t fill = body.find(evenodd ? "\nF\n" : "\nf\n");
        ASSERT_NE(fill, std::string::npos) << evenodd;
        EXPECT_EQ(Count(body.substr(0, fill), " m\n"), 2u) << "both members before the one fill";
        EXPECT_EQ(Count(body, " m\n"), 2u);
        EXPECT_FALSE(Contains(body, evenodd ? "\nf\n" : "\nF\n"));
    }
}

TEST(EpsWriter, GradientsAreSmoothShadings)
{
    Fixture f;
    CustomColor* clear = Spot(f.doc, "Clear", 0.25, 0.25, 0, 0);
    Gradient* spotToWhite = f.doc.NewGradient();
    // Each stop starts with its midpoint and its position, both in percent. Grey 0 is white, which
    // equals no ink of the spot, so this gradient can stay within a single separation.
    spotToWhite->stops = {AIGradientStop{50, 0, Custom(clear, 0), 1}, AIGradientStop{50, 100, GrayColor(0), 1}};
    Gradient* threeStops = f.doc.NewGradient();
    threeStops->gradientType = kRadialGradient;
    threeStops->stops = {AIGradientStop{50, 0, Cmyk(1, 0, 0, 0), 1}, AIGradientStop{25, 30, Cmyk(0, 1, 0, 0), 1},
                         AIGradientStop{50, 100, Cmyk(0, 0, 1, 0), 1}};
    // With the identity matrix and origin 0, the length is directly the end of the axis for a
    // linear gradient and the outer radius for a radial one, giving the 100 and 50 in the expected
    // coordinates.
    auto paint = [](Gradient* g, double length) {
        AIColor c{};
        c.kind = kGradient;
        c.c.b.gradient = g;
        c.c.b.gradientOrigin = {0, 0};
        c.c.b.gradientLength = length;
        c.c.b.matrix = AIRealMatrix{1, 0, 0, 1, 0, 0};
        return c;
    };
    Gradient* spotToCyan = f.doc.NewGradient();
    spotToCyan->stops = {AIGradientStop{50, 0, Custom(clear, 0), 1}, AIGradientStop{50, 100, Cmyk(1, 0, 0, 0), 1}};
    f.Rect(0, 0, 100, 10, Fill(paint(spotToWhite, 100)));
    f.Rect(0, 20, 100, 30, Fill(paint(threeStops, 50)));
    f.Rect(0, 40, 100, 50, Fill(paint(spotToCyan, 100)));
    std::string eps = EpsOf(f.doc);
    // Spot to white: a Separation shading from full ink to none.
    EXPECT_TRUE(Contains(eps, "<< /ShadingType 2 /ColorSpace ZVcs0\n/Coords [0 0 100 0]"));
    // A midpoint of 50 means 0.5^N = 0.5, hence the exponent 1 and an even ramp.
    EXPECT_TRUE(Contains(eps, "/C0 [1] /C1 [0] /N 1 >>"));
    EXPECT_TRUE(Contains(Header(eps), "%%DocumentCustomColors: (Clear)"));
    // Three process stops: a radial shading stitched at the middle stop; the 25 % mid point
    // bends the second piece (0.25^N = 0.5 → N = 0.5).
    EXPECT_TRUE(Contains(eps, "<< /ShadingType 3 /ColorSpace /DeviceCMYK\n/Coords [0 0 0 0 0 50]"));
    EXPECT_TRUE(Contains(eps, "/Bounds [0.3] /Encode [0 1 0 1]"));
    EXPECT_TRUE(Contains(eps, "/C0 [0 1 0 0] /C1 [0 0 1 0] /N 0.5 >>"));
    // A spot and process colour: a DeviceN shading over the spot and the four process inks.
    EXPECT_TRUE(Contains(eps, "/ColorSpace [/DeviceN [(Clear) cvn\n/Cyan /Magenta /Yellow /Black]\n/DeviceCMYK {"));
    // Components run spot, cyan, magenta, yellow, black, so the ramp goes from full spot to full
    // cyan with the other inks at zero.
    EXPECT_TRUE(Contains(eps, "/C0 [1 0 0 0 0] /C1 [0 1 0 0 0] /N 1 >>"));
    // Shadings are clipped to the path.
    EXPECT_TRUE(Contains(eps, "h\nq W n\n"));
    std::istringstream lines(eps);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 255u) << line;
}

TEST(EpsWriter, ImagesAreRgbImagesWithTransparencyMasked)
{
    for (bool transparent : {false, true}) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_paint(cr);
        if (transparent) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // Clears just the top left pixel to zero alpha; one such pixel has to be enough to
            // call for a mask.
            cairo_rectangle(cr, 0, 0, 1, 1);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        std::string png;
        cairo_surface_write_to_png_stream(
            s,
            [](void* c, const unsigned char* d, unsigned int n) {
                // Cairo delivers the PNG in several pieces, so each is appended to the string
                // handed over as the closure.
                static_cast<std::string*>(c)->append((const char*)d, n);
                return CAIRO_STATUS_SUCCESS;
            },
            &png);
        cairo_surface_destroy(s);

        Fixture f;
        auto image = std::make_unique<ImageArt>(kRasterArt);
        // The order is left, top, right, bottom, with y growing upwards: 30 wide and 20 high with
        // its lower left corner at (10, 20).
        image->bounds = AIRealRect{10, 40, 40, 20};
        image->png.assign(png.begin(), png.end());
        f.doc.Adopt(std::move(image), kPlaceInsideOnTop, f.layer->group);
        std::string eps = EpsOf(f.doc);
        EXPECT_TRUE(Contains(eps, "[30 0 0 20 10 20] cm\n/DeviceRGB setcolorspace\n"));
        // PNG rows run from the top down while PostScript's y axis points up, so the image matrix
        // has a negative height and is shifted by the 2 rows.
        EXPECT_TRUE(Contains(eps, "/Width 3 /Height 2 /BitsPerComponent 8 /ImageMatrix [3 0 0 -2 0 2]"));
        // Checked in both directions: an opaque image must not be given a mask either.
        EXPECT_EQ(Contains(eps, "/ImageType 3 /InterleaveType 1"), transparent);
        EXPECT_TRUE(Contains(eps, "~>\n"));
        Bbox hi = ReadBox(eps, "%%HiResBoundingBox:");
        EXPECT_EQ(hi.l, 10);
        EXPECT_EQ(hi.b, 20);
        EXPECT_EQ(hi.r, 40);
        EXPECT_EQ(hi.t, 40);
    }
}

TEST(EpsWriter, AnImageThatCannotBeReadFailsTheWrite)
{
    Fixture f;
    auto image = std::make_unique<ImageArt>(kPlacedArt);
    image->bounds = AIRealRect{0, 10, 10, 0};
    image->file = "/nonexistent/zv-missing.png";
    image->name = "logo";
    f.doc.Adopt(std::move(image), kPlaceInsideOnTop, f.layer->group);
    std::string text;
    HostError err = EpsDocumentText(f.doc, "t", text);
    // The message has to name both the art and its path, so that the user can find the image in
    // the document and on disk.
    EXPECT_NE(err.message.find("placed image \"logo\""), std::string::npos) << err;
    EXPECT_NE(err.message.find("/nonexistent/zv-missing.png"), std::string::npos) << err;
    EXPECT_EQ(err.kind, ErrorKind::NotFound);
}

TEST(EpsWriter, TextIsWrittenAsGlyphOutlines)
{
    Fixture f;
    auto text = std::make_unique<TextArt>(kTextFrameArt);
    text->text = "Hi";
    text->font = "DejaVu Sans";
    text->size = 20;
    text->origin = {100, 200};
    text->style = Fill(Cmyk(0, 0, 0, 1));
    f.doc.Adopt(std::move(text), kPlaceInsideOnTop, f.layer->group);
    std::string eps = EpsOf(f.doc);
    EXPECT_FALSE(Contains(eps, "findfont"));
    std::string body = eps.substr(eps.find("%%EndSetup"));
    EXPECT_GE(Count(body, " m\n"), 2u);  // "H" and "i" (stem and dot)
    EXPECT_TRUE(Contains(body, "\nf\n"));
    Bbox hi = ReadBox(eps, "%%HiResBoundingBox:");
    EXPECT_GE(hi.l, 100);
    // Ranges are used instead of exact values because outlines depend on the font. Two letters,
    // each narrower than the size of 20, must end before 140.
    EXPECT_LT(hi.r, 100 + 2 * 20);
    EXPECT_GE(hi.b, 200 - 1);  // neither letter has a descender
    EXPECT_GT(hi.t, 200 + 10);
    EXPECT_LE(hi.t, 200 + 20);
}

TEST(EpsWriter, ReportsWhatPostScriptCannotShow)
{
    Fixture f;
    PathArt* p = f.Rect(0, 0, 10, 10, Fill(Cmyk(0, 0, 0, 1)));
    p->opacity = 0.5;
    auto mesh = std::make_unique<OpaqueArt>(kMeshArt);
    mesh->bounds = AIRealRect{0, 50, 50, 0};
    f.doc.Adopt(std::move(mesh), kPlaceInsideOnTop, f.layer->group);
    std::vector<std::string> notes;
    std::string eps = EpsOf(f.doc, &notes);
    // Asserted before indexing, since reading a missing note would be undefined. The notes are
    // expected in paint order, with the path before the mesh.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("opacity"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("mesh"), std::string::npos) << notes[1];
    // The mesh is not drawn, but its place is kept in the bounding box.
    EXPECT_EQ(ReadBox(eps, "%%HiResBoundingBox:").t, 50);
}

TEST(EpsWriter, WritesAtomicallyAndNamesTheFileWhenItCannot)
{
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/zv-eps-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Fixture f;
    f.Rect(0, 0, 10, 10, Fill(Cmyk(0, 0, 0, 1)));
    std::string path = std::string(dir) + "/out.eps";
    ASSERT_EQ(WriteEps(f.doc, path), "");
    ASSERT_EQ(WriteEps(f.doc, path), "");  // over an existing file
    std::vector<std::string> names;
    DIR* d = opendir(dir);
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    // The folder must hold nothing but the output, so a temporary file left by either write fails
    // here.
    EXPECT_EQ(names, std::vector<std::string>{"out.eps"});
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // 23 characters of signature plus one zero byte, which ends the string for the comparison
    // below.
    char head[24] = {};
    EXPECT_EQ(std::fread(head, 1, 23, in), 23u);
    std::fclose(in);
    EXPECT_STREQ(head, "%!PS-Adobe-3.0 EPSF-3.0");
    // The file goes first because rmdir removes only empty folders.
    std::remove(path.c_str());
    rmdir(dir);

    HostError err = WriteEps(f.doc, "/nonexistent-dir/out.eps");
    EXPECT_NE(err.message.find("/nonexistent-dir/out.eps"), std::string::npos) << err;
    EXPECT_EQ(err.kind, ErrorKind::Io);
}
