// SVG import: path data and transforms read right, Inkscape layers, named swatches, clipping,
// compound fill rules, text kept as text, embedded images, and what cannot be represented named
// in warnings; damaged files refused with the file and the line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>

#include "base/AtomicFile.h"
#include "base/Base64.h"
#include "formats/DocumentReader.h"
#include "formats/NativeDocument.h"
#include "formats/SvgGeometry.h"
#include "formats/SvgImport.h"
#include "formats/SvgStyle.h"
#include "unit/HostErrorCompare.h"
#include "unit/ImportedArt.h"

using namespace zvhost;
using zvtest::AnchorBounds;
using zvtest::Children;
using zvtest::HasWarning;
using zvtest::Imported;
using zvtest::Joined;
using zvhost::svg::Point;

namespace {

// The path starts from the ZV_SOURCE_DIR macro, so with an absolute path there the tests find
// their drawings whatever directory they run in. It keeps its closing slash because ImportFile
// appends the bare file name.
const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/svg/";
// Points per millimetre, 72 / 25.4 ≈ 2.8346, for drawings whose page is given in millimetres: a
// page 200 mm wide is about 566.93 pt.
constexpr double kMm = 72 / 25.4;

// A failed import is recorded here with its error, but the test goes on and gets a null document,
// so callers assert r.doc before they look inside it.
Imported ImportFile(const std::string& name)
{
    Imported r;
    r.doc = ReadSvgDocument(kFixtures + name, r.error, r.warnings);
    EXPECT_TRUE(r.doc) << r.error;
    return r;
}

// Unlike ImportFile this expects nothing of the outcome, because some callers pass text that must
// be refused. The drawing comes from the string; the path is the name that error messages carry,
// which DamagedOrForeignFilesAreRefusedWithTheLine looks for.
Imported ImportText(const std::string& text)
{
    Imported r;
    r.doc = ReadSvgDocumentText(text, "/tmp/inline.svg", r.error, r.warnings);
    return r;
}

// The point of a subpath's cubic piece `k` at parameter t.
Point On(const svg::Subpath& s, size_t k, double t)
{
    // Neighbouring pieces share an anchor: piece k runs from points[3k] to points[3k + 3] with its
    // two control points between them, so piece 1 uses points 3 to 6. k must be below
    // SegmentCount(), or the last index lies past the end.
    const Point& p0 = s.points[3 * k];
    const Point& p1 = s.points[3 * k + 1];
    const Point& p2 = s.points[3 * k + 2];
    const Point& p3 = s.points[3 * k + 3];
    // The weights are those of a cubic Bézier curve and add up to 1. At t = 0.5, the only value
    // used here, they are 1/8, 3/8, 3/8 and 1/8.
    double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

}  // namespace

// ------------------------------------------------------------------ path data

TEST(SvgPathData, CommandsGiveTheirAnchors)
{
    // The edge that closes a subpath is carried by the flag alone and adds no anchor: "m10 10 20 0
    // 0 20z" lists three anchors and closed = true, so its SegmentCount() must be 2.
    struct Case {
        const char* d;
        std::vector<std::vector<Point>> anchors;  // per subpath: start, then each segment's end
        std::vector<bool> closed;
    } cases[] = {
        {"M10 20 L30 40", {{{10, 20}, {30, 40}}}, {false}},
        {"m10 20 l20 20 20 0", {{{10, 20}, {30, 40}, {50, 40}}}, {false}},
        {"M10 20 30 40 50 60", {{{10, 20}, {30, 40}, {50, 60}}}, {false}},
        {"m10 10 20 0 0 20z", {{{10, 10}, {30, 10}, {30, 30}}}, {true}},
        {"M0 0 H10 V10 h-5 v-5", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}}}, {false}},
        {"M0 0 1e1-5.5.5.5", {{{0, 0}, {10, -5.5}, {0.5, 0.5}}}, {false}},
        {"M0 0 L10 0 Z M5 5 L6 6", {{{0, 0}, {10, 0}}, {{5, 5}, {6, 6}}}, {true, false}},
        // After Z a drawing command starts a new subpath at the closed one's start.
        {"M0 0 L10 10 Z L20 0", {{{0, 0}, {10, 10}}, {{0, 0}, {20, 0}}}, {true, false}},
        // m after Z is relative to the closed subpath's start.
        {"m5 5 l10 0 z m1 1 l1 0", {{{5, 5}, {15, 5}}, {{6, 6}, {7, 6}}}, {true, false}},
        {"M0,0C10,0 10,10 0,10S-10,20 0,20", {{{0, 0}, {0, 10}, {0, 20}}}, {false}},
        {"M0 0Q10 10 20 0T40 0", {{{0, 0}, {20, 0}, {40, 0}}}, {false}},
        // A lone moveto draws nothing.
        {"M5 5 M10 10 L20 20", {{{10, 10}, {20, 20}}}, {false}},
    };
    for (const Case& c : cases) {
        svg::PathData data = svg::ParsePathData(c.d);
        EXPECT_EQ(data.error, "") << c.d;
        // This has to be an assertion that stops the test: the loop below indexes data.subpaths by
        // the expected count and would read past its end if the parser gave fewer.
        ASSERT_EQ(data.subpaths.size(), c.anchors.size()) << c.d;
        for (size_t s = 0; s < c.anchors.size(); ++s) {
            const svg::Subpath& sub = data.subpaths[s];
            EXPECT_EQ(sub.closed, c.closed[s]) << c.d;
            // n segments have n + 1 anchors. Once the counts agree, the index 3k below stays
            // within the points, and the control points between the anchors are left to other
            // tests.
            ASSERT_EQ(sub.SegmentCount() + 1, c.anchors[s].size()) << c.d << " subpath " << s;
            for (size_t k = 0; k < c.anchors[s].size(); ++k) {
                EXPECT_NEAR(sub.points[3 * k].x, c.anchors[s][k].x, 1e-9) << c.d << " anchor " << k;
                EXPECT_NEAR(sub.points[3 * k].y, c.anchors[s][k].y, 1e-9) << c.d << " anchor " << k;
            }
        }
    }
}

// Numbers read exactly as the C library reads them, whatever their form; out of range they
// are an error (too large) or zero (too small), as before.
TEST(SvgPathData, NumbersReadAsTheCLibraryReadsThem)
{
    // The list aims at the edges of conversion: signed zero, a missing digit before or after the
    // point, subnormal values such as 1e-320, underflow to zero, leading zeros, and digit counts
    // around the limit of a double. 9007199254740993 is 2^53 + 1, which no double holds, so it
    // shows whether rounding agrees with strtod.
    for (const char* text : {"0", "-0", "+5", "-.5", "5.", "1e3", "1E+3", "2.5e-3", "0.1", "0.30000000000000004",
                             "123456789012345678901234567890", "1e-320", "1e-400", "4.9406564584124654e-324",
                             "1.7976931348623157e308", "7.0000000000000001", "0.0000000000000000000000001",
                             "999999999999999", "9999999999999999", "0.123456789012345", "-0.000000000000001",
                             "9007199254740993", "-18.149", "00012.50"}) {
        std::vector<double> got;
        ASSERT_TRUE(svg::ParseNumberList(text, got)) << text;
        ASSERT_EQ(got.size(), 1u) << text;
        double want = std::strtod(text, nullptr);
        // Comparing the bytes is stricter than ==: it tells -0 from 0 and notices a difference in
        // the last bit, which a tolerance would hide.
        EXPECT_EQ(std::memcmp(&got[0], &want, sizeof want), 0) << text << ": " << got[0] << " against " << want;
    }
    // Numbers as drawing programs write them, a few digits after the point, to the bit.
    for (unsigned k = 0, seed = 1; k < 200000; ++k) {
        // A linear congruential step in unsigned arithmetic, where overflow wraps by definition.
        // The seed starts at 1, so each run makes the same numbers and a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        char text[32];
        // Every third number is negative, and the fraction has k % 7 + 1 digits, one to seven. The
        // last modulus keeps it below 10 to that power, so the zero-padded field never grows. For
        // k = 0 the seed is 1103527590: the whole part is 27590, the fraction 4310654 % 10 = 4,
        // and the text "-27590.4". The longest text has 14 characters, well within the buffer.
        std::snprintf(text, sizeof text, "%s%u.%0*u", k % 3 ? "" : "-", seed % 100000, (int)(k % 7 + 1),
                      (seed >> 8) % 10000000 % (unsigned)std::pow(10, k % 7 + 1));
        std::vector<double> one;
        ASSERT_TRUE(svg::ParseNumberList(text, one)) << text;
        const double want = std::strtod(text, nullptr);
        ASSERT_EQ(std::memcmp(&one[0], &want, sizeof want), 0) << text;
    }
    std::vector<double> got;
    // A number too large for a double and a sign without digits must fail the whole call rather
    // than come back as infinity or zero.
    EXPECT_FALSE(svg::ParseNumberList("1e400", got));
    EXPECT_FALSE(svg::ParseNumberList("+", got));
    // Numbers that run into each other: "1.5.5" is 1.5 and .5; "2e" is 2 followed by an 'e'.
    got.clear();
    ASSERT_TRUE(svg::ParseNumberList("1.5.5-3", got));
    EXPECT_EQ(got, (std::vector<double>{1.5, 0.5, -3}));
}

TEST(SvgPathData, SmoothCurvesMirrorThePreviousControlPoint)
{
    // S: the first control point mirrors (10, 10) about (0, 10).
    svg::PathData s = svg::ParsePathData("M0,0C10,0 10,10 0,10S-10,20 0,20");
    ASSERT_EQ(s.subpaths.size(), 1u);
    // points[4] is 3 · 1 + 1, the first control point of the second piece. The mirror image is
    // twice the current point less the earlier control point: (2 · 0 - 10, 2 · 10 - 10) = (-10,
    // 10).
    EXPECT_NEAR(s.subpaths[0].points[4].x, -10, 1e-9);
    EXPECT_NEAR(s.subpaths[0].points[4].y, 10, 1e-9);
    // T: the quadratic control point mirrors (10, 10) about (20, 0) to (30, -10); raised to a
    // cubic, the first control point is two thirds of the way there from (20, 0).
    svg::PathData t = svg::ParsePathData("M0 0Q10 10 20 0T40 0");
    ASSERT_EQ(t.subpaths.size(), 1u);
    EXPECT_NEAR(t.subpaths[0].points[4].x, 20 + (30 - 20) * 2.0 / 3, 1e-9);
    EXPECT_NEAR(t.subpaths[0].points[4].y, -10 * 2.0 / 3, 1e-9);
    // S after a line has its first control point on the current point.
    svg::PathData l = svg::ParsePathData("M0 0 L10 0 S20 10 30 0");
    // A line is stored as a cubic piece too and takes points 0 to 3, so index 4 still names the
    // first control point of the curve after it.
    EXPECT_NEAR(l.subpaths[0].points[4].x, 10, 1e-9);
    EXPECT_NEAR(l.subpaths[0].points[4].y, 0, 1e-9);
}

TEST(SvgPathData, ArcFlagsChooseTheArc)
{
    // From (10, 0) to (0, 10) with radius 10: the centre is (0, 0) or (10, 10); the flags pick
    // one of four arcs, each checked at its middle.
    const double h = 10 / std::sqrt(2.0);
    // With h ≈ 7.07 the four arcs have well separated middles: (7.07, 7.07) and (-7.07, -7.07) on
    // the circle about the origin, (17.07, 17.07) and (2.93, 2.93) on the one about (10, 10). A
    // swapped flag therefore cannot pass within the tolerance.
    struct Case {
        // Each arc flag is a single character, so in "0 110 10" the rotation is 0, the flags are 1
        // and 1, and the end point is (0, 10). A reader that took 110 as one number would run out
        // of arguments.
        const char* d;
        Point middle;
    } cases[] = {
        {"M10 0 A10 10 0 0 1 0 10", {h, h}},
        {"M10 0 A10 10 0 1 1 0 10", {10 + h, 10 + h}},
        {"M10 0 A10 10 0 1 0 0 10", {-h, -h}},
        {"M10 0 A10 10 0 0 0 0 10", {10 - h, 10 - h}},
        // Flags written without separators.
        {"M10 0A10 10 0 110 10", {10 + h, 10 + h}},
        // Relative, with radii too small: scaled up to a half circle through (5, -5) or (5, 5).
        {"M0 0 a1 1 0 0 1 10 0", {5, -5}},
    };
    for (const Case& c : cases) {
        svg::PathData data = svg::ParsePathData(c.d);
        ASSERT_EQ(data.error, "") << c.d;
        ASSERT_EQ(data.subpaths.size(), 1u) << c.d;
        const svg::Subpath& s = data.subpaths[0];
        size_t pieces = s.SegmentCount();
        // The test doesn't fix how many cubic pieces an arc becomes. With an odd number, the
        // middle of the arc is the middle piece at t = 0.5; with an even number it is the anchor
        // between the halves, points[3] for two pieces. Both rely on pieces of equal sweep.
        Point mid = pieces % 2 ? On(s, pieces / 2, 0.5) : s.points[3 * (pieces / 2)];
        // The tolerance is wider than for anchors because a cubic only approximates a circle; the
        // end point below must still be hit to 1e-9.
        EXPECT_NEAR(mid.x, c.middle.x, 0.02) << c.d;
        EXPECT_NEAR(mid.y, c.middle.y, 0.02) << c.d;
        Point end = s.points.back();
        // Only the relative case contains a lower-case 'a', and it ends at x = 10; the absolute
        // ones all end at x = 0.
        EXPECT_NEAR(end.x, std::string(c.d).find('a') != std::string::npos ? 10 : 0, 1e-9) << c.d;
    }
}

TEST(SvgPathData, ErrorsKeepWhatCameBefore)
{
    // A subpath counts once it has a complete segment. "M0 0 L10" breaks off inside its first line
    // and leaves none, while "M0 0 L10 10 X5" keeps the line read before the unknown letter. In
    // the arc case the large-arc flag is 2, and a flag can only be 0 or 1.
    struct Case {
        const char* d;
        size_t subpaths;
        const char* error;
    } cases[] = {
        {"L10 10", 0, "must start with a moveto"},
        {"M0 0 L10", 0, "expected the numbers of 'L'"},
        {"M0 0 L10 10 X5", 1, "unknown command 'X'"},
        {"M0 0 L10 10 Z 5 5", 1, "a number after closepath"},
        {"M0 0 A10 10 0 2 1 5 5", 0, "expected the numbers of 'A'"},
    };
    for (const Case& c : cases) {
        svg::PathData data = svg::ParsePathData(c.d);
        EXPECT_EQ(data.subpaths.size(), c.subpaths) << c.d;
        EXPECT_NE(data.error.find(c.error), std::string::npos) << c.d << ": " << data.error;
        // The message must also say where in the data reading stopped, since path data can be a
        // single line of great length.
        EXPECT_NE(data.error.find("at character"), std::string::npos) << data.error;
    }
}

TEST(SvgTransform, AttributeComposesRightToLeft)
{
    // The last two cases differ only in order. "translate(10,0) scale(2)" scales first: (1, 1) →
    // (2, 2) → (12, 2). "scale(2),translate(10 0)" moves first: (1, 1) → (11, 1) → (22, 2).
    struct Case {
        const char* text;
        // The six numbers of matrix() are a b c d e f with x' = ax + cy + e and y' = bx + dy + f,
        // so (1, 1) gives 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12. For "rotate(90 10 10)", (10, 0) lies
        // at (0, -10) from the centre, turns to (10, 0) and lands on (20, 10).
        Point in, out;
    } cases[] = {
        {"translate(10)", {1, 1}, {11, 1}},
        {"scale(2 3)", {1, 1}, {2, 3}},
        {"scale(2)", {1, 1}, {2, 2}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},
        {"skewX(45)", {0, 10}, {10, 10}},
        {"skewY(45)", {10, 0}, {10, 10}},
        {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
        {"translate(10,0) scale(2)", {1, 1}, {12, 2}},
        {"scale(2),translate(10 0)", {1, 1}, {22, 2}},
    };
    for (const Case& c : cases) {
        svg::Matrix m;
        std::string error;
        ASSERT_TRUE(svg::ParseTransform(c.text, m, error)) << c.text << ": " << error;
        Point p = m.Apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.text;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.text;
    }
    // Refused are a rotation with two numbers (it takes one or three), an unknown function, a
    // missing bracket and an empty argument list. Each must also leave a message, because an
    // importer has to tell the user what it dropped.
    for (const char* bad : {"rotate(1 2)", "foo(1)", "translate(1", "scale()"}) {
        svg::Matrix m;
        std::string error;
        EXPECT_FALSE(svg::ParseTransform(bad, m, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(SvgStyle, ColoursAndLengths)
{
    // Channels come back as fractions of 1: hexadecimal 80 is 128 / 255 ≈ 0.502, and 51 is 0.2.
    // With an icc-color() after it, the plain colour in front is the one used.
    struct Case {
        const char* text;
        double r, g, b;
    } colours[] = {
        {"#f00", 1, 0, 0},          {"#00ff80", 0, 1, 128 / 255.0}, {"rgb(255, 0, 51)", 1, 0, 0.2},
        {"rgb(100%,50%,0%)", 1, 0.5, 0}, {"cornflowerblue", 100 / 255.0, 149 / 255.0, 237 / 255.0},
        {"#ffffff icc-color(x, 1)", 1, 1, 1},
    };
    for (const Case& c : colours) {
        svg::Rgb rgb;
        ASSERT_TRUE(svg::ParseColor(c.text, rgb)) << c.text;
        EXPECT_NEAR(rgb.r, c.r, 1e-3) << c.text;
        EXPECT_NEAR(rgb.g, c.g, 1e-3) << c.text;
        EXPECT_NEAR(rgb.b, c.b, 1e-3) << c.text;
    }
    svg::Rgb rgb;
    // "none" and "url(#a)" are valid values of a fill but not colours, so ParseColor refuses them
    // and its caller has to deal with them.
    for (const char* bad : {"#12", "nocolour", "rgb(1,2)", "none", "url(#a)"}) EXPECT_FALSE(svg::ParseColor(bad, rgb)) << bad;

    // Lengths come out in CSS pixels, 96 to the inch, so every entry from 1in on is the same
    // length written in another unit. The documents use points, which is why the import tests
    // below multiply pixels by 0.75.
    struct Length {
        const char* text;
        double px;
    } lengths[] = {{"10", 10}, {"10px", 10}, {"1in", 96}, {"25.4mm", 96}, {"2.54cm", 96}, {"72pt", 96}, {"6pc", 96}};
    for (const Length& l : lengths) {
        double v = 0;
        ASSERT_TRUE(svg::ParseLength(l.text, v)) << l.text;
        EXPECT_NEAR(v, l.px, 1e-9) << l.text;
    }
    double v;
    EXPECT_FALSE(svg::ParseLength("10furlongs", v));
    EXPECT_FALSE(svg::ParseLength("", v));
}

// ------------------------------------------------------------------ documents

TEST(SvgImport, InkscapeLayersKeepLabelsVisibilityLocksAndStacking)
{
    Imported r = ImportFile("layers.svg");
    ASSERT_TRUE(r.doc);
    const Document& doc = *r.doc;
    ASSERT_EQ(doc.Layers().size(), 4u);
    // The last layer in the file is the top one.
    EXPECT_EQ(doc.Layers()[0]->title, "Top");
    EXPECT_EQ(doc.Layers()[1]->title, "Locked frame");
    EXPECT_EQ(doc.Layers()[2]->title, "Hidden notes");
    EXPECT_EQ(doc.Layers()[3]->title, "Background");
    // Layers run top to bottom, the reverse of the file. Index 2 is the hidden layer and index 1
    // the locked one; checking both properties on all four shows that neither leaks to a
    // neighbour.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.Layers()[i]->visible, i != 2) << i;
        EXPECT_EQ(doc.Layers()[i]->editable, i != 1) << i;
    }
    EXPECT_EQ(Children(doc.Layers()[2]->group).size(), 1u);  // hidden content is kept

    // Front to back: the later elements of the file are in front.
    std::vector<ArtObject*> top = Children(doc.Layers()[0]->group);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->name, "Third one");  // inkscape:label names the object
    EXPECT_EQ(top[1]->name, "second");
    EXPECT_EQ(top[2]->name, "first");
    // The attributes are compared whole rather than by a single bit, so an object that is both
    // locked and hidden by mistake fails as well.
    EXPECT_EQ(top[0]->attributes, kArtLocked);
    EXPECT_EQ(top[1]->attributes, kArtHidden);
    EXPECT_EQ(top[2]->attributes, 0);

    // 200 mm × 100 mm page; user units are millimetres; the layer's translate(100, 0) is baked in.
    ASSERT_EQ(doc.artboards.size(), 1u);
    EXPECT_NEAR(doc.artboards[0].bounds.right, 200 * kMm, 1e-6);
    EXPECT_NEAR(doc.artboards[0].bounds.top, 100 * kMm, 1e-6);
    EXPECT_EQ(doc.rulerUnits, kMillimetersUnits);
    // SVG measures y down from the top of the page, the document up from its bottom. An object 10
    // mm high at the top of a 100 mm page therefore spans 100 mm down to 90 mm here, and the
    // layer's shift puts its left edge at 100 mm, about 283.46 pt.
    AIRealRect b = AnchorBounds(top[2]);
    EXPECT_NEAR(b.left, 100 * kMm, 1e-6);
    EXPECT_NEAR(b.right, 110 * kMm, 1e-6);
    EXPECT_NEAR(b.top, 100 * kMm, 1e-6);
    EXPECT_NEAR(b.bottom, 90 * kMm, 1e-6);
    // Comparing with an empty list instead of asking for empty() makes a failure print the
    // unexpected warnings.
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
}

TEST(SvgImport, ContentOutsideLayersGoesToLayer1)
{
    Imported r = ImportFile("loose.svg");
    ASSERT_TRUE(r.doc);
    ASSERT_EQ(r.doc->Layers().size(), 1u);
    EXPECT_EQ(r.doc->Layers()[0]->title, "Layer 1");
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u);
    ASSERT_EQ(art[0]->type, kPathArt);
    const AIPathStyle& s = static_cast<PathArt*>(art[0])->style;
    ASSERT_TRUE(s.fillPaint);
    EXPECT_EQ(s.fill.color.kind, kThreeColor);
    EXPECT_EQ(s.fill.color.c.rgb.green, 1);
    EXPECT_FALSE(s.strokePaint);
    // A 2 in × 1 in page; the rectangle of 96 × 48 px covers its top left quarter.
    EXPECT_NEAR(r.doc->artboards[0].bounds.right, 144, 1e-9);
    EXPECT_NEAR(r.doc->artboards[0].bounds.top, 72, 1e-9);
    // In points the rectangle is 96 · 0.75 = 72 wide and 48 · 0.75 = 36 high. Its top edge, y = 0
    // in the file, becomes 72, and its bottom edge 72 - 36 = 36.
    AIRealRect b = AnchorBounds(art[0]);
    EXPECT_NEAR(b.left, 0, 1e-9);
    EXPECT_NEAR(b.right, 72, 1e-9);
    EXPECT_NEAR(b.top, 72, 1e-9);
    EXPECT_NEAR(b.bottom, 36, 1e-9);
}

TEST(SvgImport, NamedSwatchesBecomeSpotColours)
{
    Imported r = ImportFile("swatches.svg");
    ASSERT_TRUE(r.doc);
    const Document& doc = *r.doc;
    CustomColor* white = doc.FindCustomColor("RawWhite");
    CustomColor* cut = doc.FindCustomColor("CutContour");  // named by its inkscape:label
    ASSERT_TRUE(white);
    ASSERT_TRUE(cut);
    EXPECT_EQ(doc.CustomColors().size(), 2u);
    EXPECT_EQ(white->definition.flag, kCustomSpotColor);
    EXPECT_EQ(cut->definition.flag, kCustomSpotColor);
    EXPECT_EQ(white->definition.kind, kCustomFourColor);
    // The sum of the four inks is zero: this white is a spot colour whose process equivalent has
    // no ink, and it has to stay a named colour instead of vanishing.
    EXPECT_NEAR(white->definition.f.cyan + white->definition.f.magenta + white->definition.f.yellow +
                    white->definition.f.black, 0, 1e-9);
    EXPECT_NEAR(cut->definition.f.magenta, 1, 1e-9);
    EXPECT_NEAR(cut->definition.f.cyan, 0, 1e-9);

    ASSERT_EQ(doc.Layers().size(), 2u);
    std::vector<ArtObject*> cutArt = Children(doc.Layers()[0]->group);
    std::vector<ArtObject*> art = Children(doc.Layers()[1]->group);
    ASSERT_EQ(cutArt.size(), 1u);
    ASSERT_EQ(art.size(), 2u);
    const AIPathStyle& whiteStyle = static_cast<PathArt*>(art[1])->style;  // through a gradient linking the swatch
    ASSERT_TRUE(whiteStyle.fillPaint);
    EXPECT_EQ(whiteStyle.fill.color.kind, kCustomColor);
    // The pointers are compared, not the names: the paint has to refer to the document's own
    // swatch object and not to a second one that looks the same.
    EXPECT_EQ(whiteStyle.fill.color.c.c.color, white);
    EXPECT_EQ(whiteStyle.fill.color.c.c.tint, 0);
    const AIPathStyle& cutStyle = static_cast<PathArt*>(cutArt[0])->style;
    EXPECT_FALSE(cutStyle.fillPaint);
    ASSERT_TRUE(cutStyle.strokePaint);
    EXPECT_EQ(cutStyle.stroke.color.kind, kCustomColor);
    EXPECT_EQ(cutStyle.stroke.color.c.c.color, cut);
    EXPECT_NEAR(cutStyle.stroke.width, 2, 1e-9);
    EXPECT_EQ(r.warnings, std::vector<std::string>{});

    // The document is one the native format can hold.
    std::string text;
    // The return value is the error and is empty on success; the document itself goes to text. The
    // search below then checks that the stroke refers to the swatch by name rather than by its
    // colour values.
    EXPECT_EQ(NativeDocumentText(doc, text), "");
    EXPECT_NE(text.find("\"custom\": \"CutContour\""), std::string::npos);
}

// Many paths painted by a few swatches: each path gets its swatch's spot colour, and a swatch
// whose stop warns warns for every path it paints, as each use is read.
TEST(SvgImport, EveryUseOfASwatchPaintsItsColourAndWarnsAsItReads)
{
    Imported r = ImportText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
        "width=\"100\" height=\"100\"><defs>"
        "<linearGradient id=\"Gold\" inkscape:swatch=\"solid\"><stop offset=\"0\" style=\"stop-color:#d4af37;"
        "fill:wobbly\"/></linearGradient>"
        "<linearGradient id=\"Clear\" inkscape:swatch=\"solid\"><stop offset=\"0\" style=\"stop-color:#e8f0ff\"/>"
        "</linearGradient></defs>"
        "<rect width=\"5\" height=\"5\" style=\"fill:url(#Gold)\"/><rect width=\"5\" height=\"5\" style=\"fill:url(#Clear)\"/>"
        "<rect width=\"5\" height=\"5\" style=\"fill:none;stroke:url(#Clear)\"/><rect width=\"5\" height=\"5\" "
        "style=\"fill:url(#Gold)\"/><rect width=\"5\" height=\"5\" style=\"fill:url(#Clear)\"/></svg>");
    ASSERT_TRUE(r.doc) << r.error;
    // The swatches have no label, so their ids become the names of the spot colours.
    CustomColor* gold = r.doc->FindCustomColor("Gold");
    CustomColor* clear = r.doc->FindCustomColor("Clear");
    ASSERT_TRUE(gold && clear);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 5u);
    // Front to back: the last rectangle of the file first.
    const CustomColor* expected[] = {clear, gold, clear, clear, gold};
    for (size_t i = 0; i < art.size(); ++i) {
        const AIPathStyle& style = static_cast<PathArt*>(art[i])->style;
        // The third rectangle has no fill and uses the swatch on its stroke, so the check takes
        // whichever of the two is painted.
        const AIColor& paint = style.fillPaint ? style.fill.color : style.stroke.color;
        ASSERT_TRUE(style.fillPaint || style.strokePaint) << i;
        EXPECT_EQ(paint.kind, kCustomColor) << i;
        EXPECT_EQ(paint.c.c.color, expected[i]) << i;
        EXPECT_EQ(paint.c.c.tint, 0) << i;
    }
    // The bad declaration sits in Gold's stop, and Gold paints the first and the fourth rectangle,
    // which makes two warnings. Reading the swatch once and reusing it without repeating the
    // warning would give one; Clear, used three times, adds none.
    size_t wobbly = 0;
    for (const std::string& w : r.warnings) wobbly += w.find("wobbly") != std::string::npos;
    EXPECT_EQ(wobbly, 2u);
}

TEST(SvgImport, ClipPathMakesAClippingGroupAndCompoundPathsKeepTheirFillRule)
{
    Imported r = ImportFile("clip_compound.svg");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 2u);
    // The ring is in front: a compound path of two members with the even-odd rule.
    ASSERT_EQ(art[0]->type, kCompoundPathArt);
    EXPECT_EQ(art[0]->name, "ring");
    std::vector<ArtObject*> members = Children(art[0]);
    ASSERT_EQ(members.size(), 2u);
    // The fill rule is a property of each member's style, not of the compound path, so every
    // member has to carry it or the hole would depend on which one is asked.
    for (ArtObject* m : members) {
        ASSERT_EQ(m->type, kPathArt);
        EXPECT_TRUE(static_cast<PathArt*>(m)->style->evenodd);
        EXPECT_TRUE(static_cast<PathArt*>(m)->closed);
        EXPECT_EQ(static_cast<PathArt*>(m)->segments.size(), 4u);  // the closing point folded onto the start
    }
    // Members keep the order of their subpaths in the path data, unlike art in a layer, where
    // later elements come first. The left edges are 10 px and 30 px, thus 7.5 and 22.5 pt.
    EXPECT_NEAR(AnchorBounds(members[0]).left, 7.5, 1e-9);   // the outer square comes first
    EXPECT_NEAR(AnchorBounds(members[1]).left, 22.5, 1e-9);

    ASSERT_EQ(art[1]->type, kGroupArt);
    // A clipped group has its clipping path as the front child and the clipped art behind it. Only
    // the first child may have the clip flag, and it has no fill of its own, or the shape of the
    // clip would show up as paint.
    EXPECT_TRUE(static_cast<GroupArt*>(art[1])->clipped);
    std::vector<ArtObject*> inside = Children(art[1]);
    ASSERT_EQ(inside.size(), 2u);
    ASSERT_EQ(inside[0]->type, kPathArt);
    const PathArt* clip = static_cast<PathArt*>(inside[0]);
    EXPECT_TRUE(clip->style->clip);
    EXPECT_TRUE(clip->style->evenodd);  // clip-rule of the clip path
    EXPECT_FALSE(clip->style->fillPaint);
    AIRealRect cb = AnchorBounds(clip);  // circle r = 40 px = 30 pt about (37.5, 37.5)
    EXPECT_NEAR(cb.left, 7.5, 1e-9);
    EXPECT_NEAR(cb.top, 67.5, 1e-9);
    EXPECT_EQ(inside[1]->name, "clipped");
    EXPECT_FALSE(static_cast<PathArt*>(inside[1])->style->clip);
}

TEST(SvgImport, TextStaysText)
{
    Imported r = ImportFile("text.svg");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 2u);
    ASSERT_EQ(art[1]->type, kTextFrameArt);
    const TextArt* title = static_cast<TextArt*>(art[1]);
    EXPECT_EQ(title->text, "Hello\nWorld");
    EXPECT_EQ(title->font, "DejaVu Sans Bold");
    EXPECT_NEAR(title->size, 18, 1e-9);  // 24 px
    // The page is 150 pt high. The origin at 20 px, 50 px becomes 15 pt from the left and 37.5 pt
    // below the top, which is 112.5 pt up from the bottom.
    EXPECT_NEAR(title->origin.h, 15, 1e-9);
    EXPECT_NEAR(title->origin.v, 150 - 37.5, 1e-9);
    // Turning the y axis over must move only the origin. A negative d here would show the letters
    // upside down.
    EXPECT_EQ(title->matrix.a, 1);
    EXPECT_EQ(title->matrix.d, 1);
    ASSERT_TRUE(title->style.fillPaint);
    EXPECT_NEAR(title->style.fill.color.c.rgb.blue, 128 / 255.0, 1e-9);

    ASSERT_EQ(art[0]->type, kTextFrameArt);
    const TextArt* plain = static_cast<TextArt*>(art[0]);
    EXPECT_EQ(plain->text, "two words");  // white space collapsed and trimmed
    EXPECT_EQ(plain->font, "DejaVu Serif Italic");
    EXPECT_NEAR(plain->size, 12, 1e-9);
    EXPECT_NEAR(plain->origin.h, 75, 1e-9);
    EXPECT_NEAR(plain->origin.v, 37.5, 1e-9);
}

TEST(SvgImport, EmbeddedPngBecomesRasterArtAndJpegIsNamed)
{
    Imported r = ImportFile("image.svg");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u);
    ASSERT_EQ(art[0]->type, kRasterArt);
    const ImageArt* image = static_cast<ImageArt*>(art[0]);
    // A PNG starts with an eight-byte signature whose second to fourth bytes spell PNG, so the
    // data must be longer than that before the bytes are looked at.
    ASSERT_GT(image->png.size(), 8u);
    EXPECT_EQ(image->png[1], 'P');
    EXPECT_EQ(image->png[2], 'N');
    // 40 × 20 px at (10, 30) on a 100 px page: in points, y up.
    EXPECT_NEAR(image->bounds.left, 7.5, 1e-9);
    EXPECT_NEAR(image->bounds.right, 37.5, 1e-9);
    EXPECT_NEAR(image->bounds.top, 75 - 22.5, 1e-9);
    EXPECT_NEAR(image->bounds.bottom, 75 - 37.5, 1e-9);
    // The layer holds one object, so the JPEG left no empty frame behind; the warning names its
    // type and its id for the user to find it.
    EXPECT_TRUE(HasWarning(r.warnings, "image/jpeg image image#photo")) << Joined(r.warnings);
}

// An image linked by its file name is read from a regular file only: a FIFO would make the
// import wait for a writer, a device could give bytes without end. What cannot be read is named
// and left out; a PNG file beside the drawing is placed.
TEST(SvgImport, LinkedImagesAreReadFromRegularFilesOnly)
{
    std::string dir = "/tmp/zvsvglink-XXXXXX";
    // mkdtemp writes the final name over the X's in the string itself, so dir names the new folder
    // from here on and has to be passed as a writable buffer.
    ASSERT_NE(mkdtemp(&dir[0]), nullptr);
    std::vector<unsigned char> png;  // 2 x 1 pixels
    ASSERT_TRUE(DecodeBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==",
                             png, Base64Text::Exact));
    ASSERT_FALSE(WriteFileAtomically(dir + "/pic.png", std::string(png.begin(), png.end())));
    ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/folder.png").c_str(), 0755), 0);
    // A folder and a device can both be opened like files, so a successful open proves nothing.
    // The folder fails only when read, and /dev/zero never reaches an end.
    struct Case {
        const char* href;
        bool placed;
    } cases[] = {
        {"pic.png", true},
        {"fifo.png", false},
        {"folder.png", false},
        {"/dev/zero", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        const std::string text = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                             "<image id=\"i\" width=\"40\" height=\"20\" href=\"") +
                                 c.href + "\"/></svg>";
        Imported r;
        // The import runs on its own thread so that a blocked open cannot hang the test. It writes
        // to r by reference, so r is declared before the future and not read until get() has
        // returned.
        auto reading = std::async(std::launch::async, [&] {
            r.doc = ReadSvgDocumentText(text, dir + "/drawing.svg", r.error, r.warnings);
        });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the import waits on " << c.href;
            // If the import is blocked opening the FIFO, this open for writing completes its open,
            // and the close gives it end of file. With no reader waiting, O_NONBLOCK makes the
            // open fail at once instead of blocking this thread as well, and close(-1) does
            // nothing.
            close(open((dir + "/fifo.png").c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting reader go
            // The future made by std::async waits in its destructor for the thread to finish.
            // Leaving the test while the import reads without end would therefore hang forever, so
            // the process is ended instead.
            if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) std::abort();  // endless
        }
        reading.get();
        ASSERT_TRUE(r.doc) << r.error;
        std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
        if (c.placed) {
            ASSERT_EQ(art.size(), 1u);
            // A linked image is placed art that keeps the path of its file, while an embedded one
            // becomes raster art with its own bytes. The relative name is resolved against the
            // folder of the drawing, whose path is passed even though no drawing.svg is ever
            // written.
            EXPECT_EQ(art[0]->type, kPlacedArt);
            EXPECT_EQ(static_cast<ImageArt*>(art[0])->file, dir + "/pic.png");
        } else {
            EXPECT_TRUE(art.empty());
            EXPECT_TRUE(HasWarning(r.warnings, "which cannot be read (not imported)")) << Joined(r.warnings);
        }
    }
}

TEST(SvgImport, WhatCannotBeRepresentedIsNamed)
{
    Imported r = ImportFile("unsupported.svg");
    ASSERT_TRUE(r.doc);
    for (const char* expected : {"filter on path#logo (not imported)", "mask on rect#masked",
                                 "pattern fill (pattern#dots) on rect#dotted", "foreignObject#html (not imported)"})
        EXPECT_TRUE(HasWarning(r.warnings, expected)) << expected << "\n" << Joined(r.warnings);
    // The pattern's fallback colour paints the rectangle; the filtered path is kept unfiltered.
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 3u);
    const AIPathStyle& dotted = static_cast<PathArt*>(art[0])->style;
    ASSERT_TRUE(dotted.fillPaint);
    EXPECT_NEAR(dotted.fill.color.c.rgb.red, 128 / 255.0, 1e-9);
    EXPECT_EQ(art[2]->name, "logo");
}

TEST(SvgImport, TransformsAreBakedIntoCoordinatesAndStrokes)
{
    // A 100 × 100 px page (75 pt). The group moves by (10, 20) and scales by 2; the path inside
    // rotates by 90° about its start.
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <g transform="translate(10 20) scale(2)">
        <path id="p" d="M0 0 L10 0" transform="rotate(90)" stroke="#000" stroke-width="1.5"/>
        <line id="q" x1="0" y1="0" x2="1" y2="1" transform="skewX(45)" stroke="#000"/>
      </g></svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u);
    std::vector<ArtObject*> inside = Children(art[0]);
    ASSERT_EQ(inside.size(), 2u);
    // Children come front to back, so the first element of the group, p, is at index 1 and the
    // line q at index 0.
    const PathArt* p = static_cast<PathArt*>(inside[1]);
    ASSERT_EQ(p->segments.size(), 2u);
    // (0, 0) → (10, 20) px; (10, 0) → rotate (0, 10) → scale (0, 20) → (10, 40) px.
    EXPECT_NEAR(p->segments[0].p.h, 7.5, 1e-9);
    EXPECT_NEAR(p->segments[0].p.v, 75 - 15, 1e-9);
    EXPECT_NEAR(p->segments[1].p.h, 7.5, 1e-9);
    EXPECT_NEAR(p->segments[1].p.v, 75 - 30, 1e-9);
    // The stroke grows with the group: 1.5 px · 2 · 0.75 = 2.25 pt. The rotation of the path
    // itself leaves the width alone.
    EXPECT_NEAR(p->style->stroke.width, 1.5 * 2 * 0.75, 1e-9);
    const PathArt* q = static_cast<PathArt*>(inside[0]);
    // (1, 1) → skewX(45) (2, 1) → scale (4, 2) → (14, 22) px.
    EXPECT_NEAR(q->segments[1].p.h, 14 * 0.75, 1e-9);
    EXPECT_NEAR(q->segments[1].p.v, 75 - 22 * 0.75, 1e-9);
}

TEST(SvgImport, GradientsBecomeModelGradientsThroughTheirLinks)
{
    // Inkscape's usual pair: the stops in one gradient, the geometry in another that links it.
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
         width="100" height="100">
      <defs>
        <linearGradient id="ramp"><stop offset="0" stop-color="#ff0000"/>
          <stop offset="50%" style="stop-color:#00ff00;stop-opacity:0.5"/><stop offset="1" stop-color="blue"/></linearGradient>
        <linearGradient id="use1" xlink:href="#ramp" gradientUnits="userSpaceOnUse" x1="10" y1="10" x2="10" y2="50"/>
        <radialGradient id="round" xlink:href="#ramp" cx="0.5" cy="0.5" r="0.5"/>
      </defs>
      <rect id="a" x="0" y="0" width="20" height="60" fill="url(#use1)"/>
      <rect id="b" x="20" y="20" width="40" height="40" fill="url(#round)"/>
    </svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    ASSERT_EQ(r.doc->Gradients().size(), 2u);  // one linear and one radial ramp
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 2u);
    const AIColor& a = static_cast<PathArt*>(art[1])->style->fill.color;
    ASSERT_EQ(a.kind, kGradient);
    const Gradient* g = static_cast<const Gradient*>(a.c.b.gradient);
    // The name comes from the gradient that holds the stops, not from the one the rectangle refers
    // to. Offsets are stored as percentages, so 50% is 50, and each stop has its own opacity.
    EXPECT_EQ(g->name, "ramp");
    ASSERT_EQ(g->stops.size(), 3u);
    EXPECT_NEAR(g->stops[1].rampPoint, 50, 1e-9);
    EXPECT_NEAR(g->stops[1].opacity, 0.5, 1e-9);
    EXPECT_EQ(g->stops[2].color.c.rgb.blue, 1);
    // The gradient's ends, mapped onto the page, are (10, 10) and (10, 50) px.
    const AIGradientStyle& gs = a.c.b;
    // Origin, angle and length are in the gradient's own space, and only its matrix puts them on
    // the page. Checking the mapped ends leaves the importer free to divide the geometry between
    // the matrix and the other fields.
    auto map = [&](double x, double y) {
        return std::make_pair(gs.matrix.a * x + gs.matrix.c * y + gs.matrix.tx, gs.matrix.b * x + gs.matrix.d * y + gs.matrix.ty);
    };
    // The angle is in degrees. The far end is the origin plus the length in that direction, worked
    // out before the matrix applies; mapping the length separately would be wrong for a matrix
    // that flips or scales unevenly.
    double rad = gs.gradientAngle * M_PI / 180;
    auto start = map(gs.gradientOrigin.h, gs.gradientOrigin.v);
    auto end = map(gs.gradientOrigin.h + gs.gradientLength * std::cos(rad),
                   gs.gradientOrigin.v + gs.gradientLength * std::sin(rad));
    EXPECT_NEAR(start.first, 7.5, 1e-9);
    EXPECT_NEAR(start.second, 75 - 7.5, 1e-9);
    EXPECT_NEAR(end.first, 7.5, 1e-9);
    EXPECT_NEAR(end.second, 75 - 37.5, 1e-9);

    // A bounding-box radial gradient is centred on its object.
    const AIColor& b = static_cast<PathArt*>(art[0])->style->fill.color;
    ASSERT_EQ(b.kind, kGradient);
    EXPECT_EQ(static_cast<const Gradient*>(b.c.b.gradient)->gradientType, kRadialGradient);
    const AIGradientStyle& rs = b.c.b;
    // The rectangle spans 20 to 60 px both ways, so the centre 0.5, 0.5 of its box is (40, 40) px,
    // or (30, 45) pt with y up. The same mapping is written out here for the one point.
    double cx = rs.matrix.a * rs.gradientOrigin.h + rs.matrix.c * rs.gradientOrigin.v + rs.matrix.tx;
    double cy = rs.matrix.b * rs.gradientOrigin.h + rs.matrix.d * rs.gradientOrigin.v + rs.matrix.ty;
    EXPECT_NEAR(cx, 40 * 0.75, 1e-9);
    EXPECT_NEAR(cy, 75 - 40 * 0.75, 1e-9);
}

TEST(SvgImport, StyleSheetsAndInheritance)
{
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <style>.cut { stroke: #ff00ff; stroke-width: 2px } rect.big { fill: none }</style>
      <g fill="#00ff00" stroke-linejoin="round" opacity="0.5">
        <rect id="r" class="cut big" width="10" height="10" style="stroke-dasharray:1,2,3"/>
        <circle id="c" r="5" cx="5" cy="5" fill-opacity="0.25"/>
      </g></svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    std::vector<ArtObject*> g = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0]->opacity, 0.5, 1e-9);  // group opacity stays on the group
    std::vector<ArtObject*> art = Children(g[0]);
    ASSERT_EQ(art.size(), 2u);
    const PathArt* rect = static_cast<PathArt*>(art[1]);
    // Three sources meet in this rectangle: the rule rect.big overrides the green fill inherited
    // from the group, .cut gives the stroke, and the join is inherited since nothing nearer sets
    // it.
    EXPECT_FALSE(rect->style->fillPaint);
    ASSERT_TRUE(rect->style->strokePaint);
    EXPECT_EQ(rect->style->stroke.color.c.rgb.red, 1);
    EXPECT_NEAR(rect->style->stroke.width, 1.5, 1e-9);
    EXPECT_EQ(rect->style->stroke.join, kAIRoundJoin);
    // Three lengths, 1, 2, 3, become 1, 2, 3, 1, 2, 3 so that dashes and gaps come in pairs. Entry
    // 3 is the first length again, 1 px = 0.75 pt.
    ASSERT_EQ(rect->style->stroke.dash.length, 6);  // an odd list is repeated
    EXPECT_NEAR(rect->style->stroke.dash.array[3], 0.75, 1e-9);
    const PathArt* circle = static_cast<PathArt*>(art[0]);
    ASSERT_TRUE(circle->style->fillPaint);
    EXPECT_EQ(circle->style->fill.color.c.rgb.green, 1);
    // The fill's opacity becomes the opacity of the object and isn't multiplied by the group's
    // 0.5, which would give 0.125 here and dim the circle twice when drawn.
    EXPECT_NEAR(circle->opacity, 0.25, 1e-9);
    EXPECT_EQ(circle->segments.size(), 4u);
}

// Elements repeat styles; each still gets the style its own parents give it, and its own warnings.
TEST(SvgImport, RepeatedStylesFollowTheirParentsAndWarnForEachElement)
{
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <g fill="#ff0000"><rect id="red" width="1" height="1" style="stroke:#00ff00"/></g>
      <g fill="#0000ff"><rect id="blue" width="1" height="1" style="stroke:#00ff00"/></g>
      <g opacity="0.5"><rect id="half" width="1" height="1" style="opacity:inherit"/></g>
      <g opacity="0.25"><rect id="quarter" width="1" height="1" style="opacity:inherit"/></g>
      <rect id="bad1" width="1" height="1" style="fill:bogus"/>
      <rect id="bad2" width="1" height="1" style="fill:bogus"/>
      <rect id="plain" width="1" height="1" style="fill:bogus" stroke="#000"/></svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    std::map<std::string, const PathArt*> paths;
    // The rectangles lie at different depths, some in groups, so the whole tree is walked and
    // paths are found by id. Returning true lets the walk go on into children.
    Document::Walk(r.doc->Layers()[0]->group, [&](ArtObject* a) {
        if (a->type == kPathArt) paths[a->name] = static_cast<PathArt*>(a);
        return true;
    });
    ASSERT_EQ(paths.size(), 7u);
    // Both rectangles have the very same style text and differ only in the group around them. A
    // style remembered by its text alone would give the blue one the red fill. The opacity pair
    // below checks the same for an explicit inherit.
    EXPECT_EQ(paths["red"]->style->fill.color.c.rgb.red, 1);
    EXPECT_EQ(paths["blue"]->style->fill.color.c.rgb.blue, 1);
    EXPECT_EQ(paths["blue"]->style->fill.color.c.rgb.red, 0);
    EXPECT_NEAR(paths["half"]->opacity, 0.5, 1e-9);
    EXPECT_NEAR(paths["quarter"]->opacity, 0.25, 1e-9);
    // A fill that cannot be read costs only itself: the stroke given as an attribute on the same
    // element still applies.
    EXPECT_TRUE(paths["plain"]->style->strokePaint);
    for (const char* id : {"bad1", "bad2", "plain"})
        EXPECT_TRUE(HasWarning(r.warnings, std::string("fill:bogus of rect#") + id)) << id << ": " << Joined(r.warnings);

    // The same style on other geometry, under another transform, or with a reference the file
    // lacks: each path's paint is its own, also once the style has been seen twice.
    Imported p = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs>
      <rect id="small1" width="10" height="10" style="fill:url(#g)"/>
      <rect id="small2" width="10" height="10" style="fill:url(#g)"/>
      <rect id="wide" width="40" height="10" style="fill:url(#g)"/>
      <rect id="thin1" width="10" height="10" style="fill:none;stroke:#000;stroke-width:2"/>
      <rect id="thin2" width="10" height="10" style="fill:none;stroke:#000;stroke-width:2"/>
      <g transform="scale(2)"><rect id="thick" width="10" height="10" style="fill:none;stroke:#000;stroke-width:2"/></g>
      <rect id="lost1" width="1" height="1" style="fill:url(#missing)"/>
      <rect id="lost2" width="1" height="1" style="fill:url(#missing)"/>
      <rect id="lost3" width="1" height="1" style="fill:url(#missing)"/></svg>)svg");
    ASSERT_TRUE(p.doc) << p.error;
    // The map still has the names from the first drawing, which would spoil the count of nine
    // below.
    paths.clear();
    Document::Walk(p.doc->Layers()[0]->group, [&](ArtObject* a) {
        if (a->type == kPathArt) paths[a->name] = static_cast<PathArt*>(a);
        return true;
    });
    ASSERT_EQ(paths.size(), 9u);
    ASSERT_EQ(paths["small2"]->style->fill.color.kind, kGradient);
    ASSERT_EQ(paths["wide"]->style->fill.color.kind, kGradient);
    // The gradient is measured in the box of the object it fills, so for a box four times as wide
    // (40 against 10) the horizontal scale must be four times as large. Reusing the paint of
    // small2 unchanged for wide would make them equal.
    EXPECT_NEAR(paths["small2"]->style->fill.color.c.b.matrix.a * 4, paths["wide"]->style->fill.color.c.b.matrix.a, 1e-9);
    EXPECT_NEAR(paths["thin2"]->style->stroke.width, 1.5, 1e-9);
    // The stroke is 2 px in both: 2 · 0.75 = 1.5 pt as it stands, and 2 · 2 · 0.75 = 3 pt inside
    // the group that scales by 2.
    EXPECT_NEAR(paths["thick"]->style->stroke.width, 3, 1e-9);
    for (const char* id : {"lost1", "lost2", "lost3"})
        EXPECT_TRUE(HasWarning(p.warnings, std::string("fill of rect#") + id + " refers to #missing")) << id << ": " << Joined(p.warnings);
}

TEST(SvgImport, UseExpandsToAGroupAtItsPlace)
{
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
         width="100" height="100">
      <defs><symbol id="dot"><rect width="4" height="4"/></symbol></defs>
      <use id="u" xlink:href="#dot" x="20" y="40"/>
      <use id="loop" xlink:href="#loop"/>
    </svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    // The symbol in defs draws nothing by itself. The use that refers to itself still leaves one
    // object and, as checked at the end, a warning instead of expanding without end.
    ASSERT_EQ(art.size(), 2u);
    ASSERT_EQ(art[1]->type, kGroupArt);
    EXPECT_EQ(art[1]->name, "u");
    // x = 20 and y = 40 of the use act as a shift of its content: the square starts at 20 px = 15
    // pt from the left, and its top is 40 px = 30 pt below the top of the 75 pt page.
    AIRealRect b = AnchorBounds(art[1]);
    EXPECT_NEAR(b.left, 15, 1e-9);
    EXPECT_NEAR(b.top, 75 - 30, 1e-9);
    EXPECT_TRUE(HasWarning(r.warnings, "use#loop refers to an element that contains it")) << Joined(r.warnings);
}

// Imported elements are freed as the import goes on, unless something may refer to them: an
// element used after it was drawn, one inside it, a gradient defined after its user inside drawn
// content, and an id with a space.
TEST(SvgImport, ElementsReferredToStayAfterTheyAreDrawn)
{
    Imported r = ImportText(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
         xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="100" height="100">
      <g inkscape:groupmode="layer" id="layer1">
        <g id="a"><rect id="ra" width="4" height="4"/></g>
        <g id="b"><rect width="2" height="2" style="fill:url(#late)"/></g>
        <g><rect id="r c" width="1" height="1"/></g>
        <use id="u1" xlink:href="#a" x="10"/>
        <use id="u2" xlink:href="#ra" x="20"/>
        <g><linearGradient id="late"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient>
           <rect width="3" height="3"/></g>
        <use id="u3" xlink:href="#r c" x="30"/>
      </g></svg>)svg");
    ASSERT_TRUE(r.doc) << r.error;
    // The text is kept short on purpose: it matches a warning about any lost reference, whichever
    // element it names.
    EXPECT_FALSE(HasWarning(r.warnings, "refers to")) << Joined(r.warnings);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    // Seven children of the layer: the four plain groups and the three uses. The gradient defined
    // inside the fourth group adds no art.
    ASSERT_EQ(art.size(), 7u);
    struct Use {
        const char* name;
        double left, right;
    };
    // Each use is found by its place: x = 10 px is 7.5 pt, and the 4 px square there ends at 10.5.
    // u3 refers to the id with a space and shows the 1 px square, 22.5 to 23.25, so the width also
    // proves that the right element was reused.
    for (const Use& u : {Use{"u1", 7.5, 10.5}, Use{"u2", 15, 18}, Use{"u3", 22.5, 23.25}}) {
        auto it = std::find_if(art.begin(), art.end(), [&](ArtObject* a) { return a->name == u.name; });
        ASSERT_NE(it, art.end()) << u.name;
        AIRealRect b = AnchorBounds(*it);
        EXPECT_NEAR(b.left, u.left, 1e-9) << u.name;
        EXPECT_NEAR(b.right, u.right, 1e-9) << u.name;
    }
    auto b = std::find_if(art.begin(), art.end(), [](ArtObject* a) { return a->name == "b"; });
    ASSERT_NE(b, art.end());
    std::vector<ArtObject*> inB = Children(*b);
    ASSERT_EQ(inB.size(), 1u);
    // The gradient comes later in the file than this rectangle and inside another drawn group, so
    // its elements must have been kept, and the reference resolved beyond what was read so far.
    EXPECT_EQ(static_cast<PathArt*>(inB[0])->style->fill.color.kind, kGradient);
}

TEST(SvgImport, DamagedOrForeignFilesAreRefusedWithTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect>\n</svg>", "/tmp/inline.svg: line 3:"},
        {"<?xml version=\"1.0\"?>\n<html><body/></html>", "the root element is <html>, not <svg>"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" height=\"1\"/>", "line 1:"},
        {"", "/tmp/inline.svg: line"},
    };
    for (const Case& c : cases) {
        Imported r = ImportText(c.text);
        EXPECT_FALSE(r.doc) << c.text;
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.text << ": " << r.error;
    }
}

TEST(DocumentReader, PicksTheReaderByContent)
{
    char dir[] = "/tmp/zv-docreader-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string base = dir;
    // An SVG drawing with a misleading name, a native document, and neither.
    ASSERT_EQ(WriteFileAtomically(base + "/drawing.json",
                                  "\xEF\xBB\xBF<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                                  "width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>"),
              "");
    // Both names mislead, the drawing is called .json and the native document .svg, so a reader
    // chosen by extension would fail on each. The drawing also starts with a byte order mark,
    // which must not hide the XML behind it.
    ASSERT_EQ(WriteFileAtomically(base + "/doc.svg", R"({"format": "zvdoc", "version": 1, "layers": [{"title": "L"}]})"), "");
    ASSERT_EQ(WriteFileAtomically(base + "/junk.svg", "GIF89a...."), "");
    HostError error;
    std::vector<std::string> warnings;
    std::unique_ptr<Document> a = ReadDocument(base + "/drawing.json", error, warnings);
    ASSERT_TRUE(a) << error;
    // The titles tell which reader ran: "Layer 1" is what the SVG import gives to content outside
    // layers, and "L" is written in the native document.
    EXPECT_EQ(a->Layers()[0]->title, "Layer 1");
    std::unique_ptr<Document> b = ReadDocument(base + "/doc.svg", error, warnings);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->Layers()[0]->title, "L");
    std::unique_ptr<Document> c = ReadDocument(base + "/junk.svg", error, warnings);
    EXPECT_FALSE(c);
    EXPECT_NE(error.message.find("junk.svg: not a document zvhost can read"), std::string::npos) << error;
    // Unreadable content and a missing file are told apart by kind as well as by message, so that
    // a caller need not search the text.
    EXPECT_EQ(error.kind, ErrorKind::BadInput);
    std::unique_ptr<Document> d = ReadDocument(base + "/missing.svg", error, warnings);
    EXPECT_FALSE(d);
    EXPECT_NE(error.message.find("missing.svg"), std::string::npos) << error;
    EXPECT_EQ(error.kind, ErrorKind::NotFound);
    // Through a pipe, which can be read only once (as `zvhost run /dev/stdin` reads it).
    const std::string fifo = base + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& text : {std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                                "<rect width=\"5\" height=\"5\"/></svg>"),
                                    std::string(R"({"format": "zvdoc", "version": 1, "layers": [{"title": "P"}]})")}) {
        // Opening a FIFO waits until the other end is opened too, so writer and reader need
        // separate threads. A reader that looked at the first bytes and then opened the path again
        // would find them gone.
        std::future<void> writer = std::async(std::launch::async, [&] {
            int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            ssize_t written = ::write(fd, text.data(), text.size());
            (void)written;
            ::close(fd);
        });
        std::unique_ptr<Document> piped = ReadDocument(fifo, error, warnings);
        // The writer borrows text and fifo by reference, so it is joined before the assertion can
        // leave the loop body and before the next round reuses the pipe.
        writer.get();
        ASSERT_TRUE(piped) << error;
        // The SVG text is the one that starts with '<'. Its rectangle shows up as one object,
        // while the native document has a layer without art.
        EXPECT_EQ(piped->Layers()[0]->title, text[0] == '<' ? "Layer 1" : "P");
        EXPECT_EQ(Children(piped->Layers()[0]->group).size(), text[0] == '<' ? 1u : 0u);
    }
    // rmdir removes only an empty folder, so each entry made above, the pipe included, has to go
    // first.
    for (const char* f : {"/drawing.json", "/doc.svg", "/junk.svg", "/pipe"}) std::remove((base + f).c_str());
    rmdir(dir);
}

// A drawing of more than 10 MB read from memory, ending in a long path: the parser gets the text in
// pieces, as from a file, and does not stop with "Huge input lookup".
TEST(SvgImport, LargeDrawingFromMemory)
{
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n";
    const std::string small = "<path d=\"M1 1h2v2h-2z\" fill=\"#000\"/>\n";
    // Only the small paths are counted. One is 37 bytes long, so about 297,000 of them are needed
    // to pass 11 MB, beyond the 10 MB at which the parser would give up.
    size_t paths = 0;
    while (text.size() < 11u * 1000 * 1000) text += small, ++paths;
    text += "<path d=\"M1 1";
    // The long path adds 80 lines in one attribute at the very end, where the parser has already
    // gone through more than its limit. Since i stays below 90, x is simply i, and y runs from 0
    // to 6 again and again.
    for (int i = 0; i < 80; ++i) text += " L" + std::to_string(i % 90) + " " + std::to_string(i % 7);
    text += "z\" fill=\"#000\"/>\n</svg>\n";
    Imported r = ImportText(text);
    ASSERT_TRUE(r.doc) << r.error;
    // The 2 stands for the long path, which the counter leaves out, and the group of the layer. An
    // exact count shows that no path was lost or doubled where the text was divided.
    EXPECT_EQ(r.doc->ArtCount(), paths + 2);  // the paths and the layer's group
}
