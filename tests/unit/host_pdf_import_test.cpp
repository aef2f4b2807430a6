// PDF import: colours (device, ICC by count, /Separation as spot custom colours), fill rules,
// strokes, clips, optional content groups as layers, images, text as outlines, shadings as
// gradients or as a bounded number of flat-colour pieces, what cannot be represented named in
// warnings, and damaged files refused with the file's name. The files are written by
// tests/fixtures/pdf/make_fixtures.py.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "base/AtomicFile.h"
#include "formats/DocumentReader.h"
#include "formats/NativeDocument.h"
#include "formats/PdfContentRewrite.h"
#include "formats/PdfImport.h"
#include "unit/HostErrorCompare.h"
#include "unit/ImportedArt.h"

using namespace zvhost;
using zvtest::AnchorBounds;
using zvtest::Children;
using zvtest::HasWarning;
using zvtest::Imported;
using zvtest::Joined;

namespace {

const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/pdf/";

Imported Import(const std::string& name)
{
    Imported r;
    r.doc = ReadDocument(kFixtures + name, r.error, r.warnings);
    EXPECT_TRUE(r.doc) << r.error;
    return r;
}

const AIPathStyle& Style(const ArtObject* art)
{
    if (art->type == kCompoundPathArt) return static_cast<const PathArt*>(art->firstChild)->style;
    return static_cast<const PathArt*>(art)->style;
}

void ExpectRect(const AIRealRect& r, double l, double t, double rt, double b, const std::string& what)
{
    EXPECT_NEAR(r.left, l, 1e-6) << what;
    EXPECT_NEAR(r.top, t, 1e-6) << what;
    EXPECT_NEAR(r.right, rt, 1e-6) << what;
    EXPECT_NEAR(r.bottom, b, 1e-6) << what;
}

}  // namespace

TEST(PdfImport, ColoursFillRulesAndStrokes)
{
    Imported r = Import("colors.pdf");
    ASSERT_TRUE(r.doc);
    ASSERT_EQ(r.doc->artboards.size(), 1u);
    ExpectRect(r.doc->artboards[0].bounds, 0, 200, 300, 0, "artboard");
    EXPECT_TRUE(HasWarning(r.warnings, "2 pages; only page 1 imported")) << Joined(r.warnings);
    ASSERT_EQ(r.doc->Layers().size(), 1u);
    EXPECT_EQ(r.doc->Layers()[0]->title, "Layer 1");

    // Back to front, as painted; the None separation paints nothing.
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    std::reverse(art.begin(), art.end());
    ASSERT_EQ(art.size(), 11u);

    // Separations (and DeviceN of one ink): spot custom colours named as in the file, alternate at
    // full tint (RGB converted), tint inverted.
    ASSERT_EQ(r.doc->CustomColors().size(), 3u);
    struct SpotCase {
        int index;
        const char* name;
        AIFourColorStyle alternate;
        double tint;
    } spots[] = {{0, "Spot One", {0, 1, 0.5, 0}, 0.75}, {1, "RedInk", {0, 1, 1, 0}, 0}, {9, "Foil", {0.5, 0.5, 0, 0}, 0.5}};
    for (const SpotCase& c : spots) {
        const AIPathStyle& s = Style(art[c.index]);
        ASSERT_EQ(s.fill.color.kind, kCustomColor) << c.name;
        auto* color = static_cast<CustomColor*>(s.fill.color.c.c.color);
        EXPECT_EQ(color, r.doc->FindCustomColor(c.name)) << c.name;
        EXPECT_EQ(color->name, c.name);
        EXPECT_EQ(color->definition.flag, kCustomSpotColor) << c.name;
        EXPECT_NEAR(color->definition.f.cyan, c.alternate.cyan, 1e-3) << c.name;
        EXPECT_NEAR(color->definition.f.magenta, c.alternate.magenta, 1e-3) << c.name;
        EXPECT_NEAR(color->definition.f.yellow, c.alternate.yellow, 1e-3) << c.name;
        EXPECT_NEAR(color->definition.f.black, c.alternate.black, 1e-3) << c.name;
        EXPECT_NEAR(s.fill.color.c.c.tint, c.tint, 1e-3) << c.name;
    }
    const AIColor& cmyk = Style(art[2]).fill.color;
    ASSERT_EQ(cmyk.kind, kFourColor);
    EXPECT_NEAR(cmyk.c.f.cyan, 0.1, 1e-3);
    EXPECT_NEAR(cmyk.c.f.magenta, 0.2, 1e-3);
    EXPECT_NEAR(cmyk.c.f.yellow, 0.3, 1e-3);
    EXPECT_NEAR(cmyk.c.f.black, 0.4, 1e-3);
    const AIColor& gray = Style(art[3]).fill.color;
    ASSERT_EQ(gray.kind, kGrayColor);
    EXPECT_NEAR(gray.c.g.gray, 0.75, 1e-3);  // PDF 0.25 g is dark: 75 % ink
    const AIColor& rgb = Style(art[4]).fill.color;
    ASSERT_EQ(rgb.kind, kThreeColor);
    EXPECT_NEAR(rgb.c.rgb.red, 1, 1e-3);
    EXPECT_NEAR(rgb.c.rgb.green, 0, 1e-3);
    ExpectRect(AnchorBounds(art[4]), 130, 30, 150, 10, "rgb rect");

    // Nested squares: f* and f give compound paths with their fill rule.
    for (int i : {5, 6}) {
        ASSERT_EQ(art[i]->type, kCompoundPathArt) << i;
        EXPECT_EQ(Children(art[i]).size(), 2u);
        EXPECT_EQ((bool)Style(art[i]).evenodd, i == 5) << i;
        EXPECT_TRUE(Style(art[i]).fillPaint);
    }

    // 3 w 1 J 2 j [4 2] 1 d, blue, open.
    ASSERT_EQ(art[7]->type, kPathArt);
    const auto* line = static_cast<const PathArt*>(art[7]);
    EXPECT_FALSE(line->closed);
    EXPECT_EQ(line->segments.size(), 3u);
    const AIPathStyle& ls = line->style;
    EXPECT_FALSE(ls.fillPaint);
    ASSERT_TRUE(ls.strokePaint);
    EXPECT_NEAR(ls.stroke.width, 3, 1e-6);
    EXPECT_EQ(ls.stroke.cap, kAIRoundCap);
    EXPECT_EQ(ls.stroke.join, kAIBevelJoin);
    ASSERT_EQ(ls.stroke.dash.length, 2);
    EXPECT_NEAR(ls.stroke.dash.array[0], 4, 1e-6);
    EXPECT_NEAR(ls.stroke.dash.array[1], 2, 1e-6);
    EXPECT_NEAR(ls.stroke.dash.offset, 1, 1e-6);
    EXPECT_EQ(ls.stroke.color.kind, kThreeColor);
    EXPECT_NEAR(ls.stroke.color.c.rgb.blue, 1, 1e-3);

    // B: one closed object, filled and stroked.
    ASSERT_EQ(art[8]->type, kPathArt);
    const AIPathStyle& both = Style(art[8]);
    EXPECT_TRUE(static_cast<const PathArt*>(art[8])->closed);
    EXPECT_TRUE(both.fillPaint && both.strokePaint);
    EXPECT_NEAR(both.fill.color.c.rgb.green, 1, 1e-3);
    EXPECT_NEAR(both.stroke.color.c.rgb.red, 1, 1e-3);
    EXPECT_NEAR(both.stroke.width, 2, 1e-6);

    // DeviceN of two inks: converted to CMYK through its alternate (its function puts Gold in
    // magenta and drops Silver) and named in a warning.
    const AIColor& devn = Style(art[10]).fill.color;
    ASSERT_EQ(devn.kind, kFourColor);
    EXPECT_NEAR(devn.c.f.magenta, 1, 1e-3);
    EXPECT_NEAR(devn.c.f.yellow, 0, 1e-3);
    EXPECT_TRUE(HasWarning(r.warnings, "Gold, Silver")) << Joined(r.warnings);
}

TEST(PdfImport, ClipBecomesAClippingGroup)
{
    Imported r = Import("clip.pdf");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 2u);
    // Front: the blue square painted after Q, outside the clip.
    EXPECT_EQ(art[0]->type, kPathArt);
    ExpectRect(AnchorBounds(art[0]), 200, 70, 250, 20, "after the clip");
    ASSERT_EQ(art[1]->type, kGroupArt);
    EXPECT_TRUE(static_cast<GroupArt*>(art[1])->clipped);
    std::vector<ArtObject*> inside = Children(art[1]);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_TRUE(Style(inside[0]).clip);  // the clipping path is in front
    ExpectRect(AnchorBounds(inside[0]), 50, 150, 150, 50, "clip");
    EXPECT_FALSE(Style(inside[1]).clip);
    ExpectRect(AnchorBounds(inside[1]), 0, 200, 300, 0, "clipped");
}

TEST(PdfImport, OptionalContentGroupsBecomeLayers)
{
    Imported r = Import("layers.pdf");
    ASSERT_TRUE(r.doc);
    const std::vector<Layer*>& layers = r.doc->Layers();
    ASSERT_EQ(layers.size(), 3u);
    // Top first: the group painted last; the hidden group stays hidden; content outside any group
    // is painted first, so "Layer 1" is at the bottom.
    struct Case {
        const char* title;
        bool visible;
        size_t objects;
        double left;  // of the back object
    } cases[] = {{"Front", false, 2, 60}, {"Back", true, 1, 20}, {"Layer 1", true, 1, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i]->title, cases[i].title);
        EXPECT_EQ(layers[i]->visible, cases[i].visible) << cases[i].title;
        std::vector<ArtObject*> art = Children(layers[i]->group);
        ASSERT_EQ(art.size(), cases[i].objects) << cases[i].title;
        EXPECT_NEAR(AnchorBounds(art.back()).left, cases[i].left, 1e-6) << cases[i].title;
    }
    // The form XObject marked /OC Front went to Front, in front.
    ExpectRect(AnchorBounds(Children(layers[0]->group)[0]), 200, 190, 240, 150, "form");
    EXPECT_EQ(r.doc->CurrentLayer(), layers[0]);
}

namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

Png DecodePng(const std::vector<unsigned char>& data)
{
    struct Reader {
        const std::vector<unsigned char>* data;
        size_t at = 0;
    } reader{&data};
    auto read = [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->at + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read, &reader);
    Png png;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        png.width = cairo_image_surface_get_width(s);
        png.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                png.argb.push_back(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x]);
    }
    cairo_surface_destroy(s);
    return png;
}

}  // namespace

TEST(PdfImport, ImagesBecomeRasterArtWithTheirPixels)
{
    Imported r = Import("image.pdf");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 3u);
    // Front: the JPEG, decoded by poppler; orange within the loss of JPEG coding.
    ASSERT_EQ(art[0]->type, kRasterArt);
    ExpectRect(static_cast<const ImageArt*>(art[0])->bounds, 200, 116, 216, 100, "jpeg");
    Png jpeg = DecodePng(static_cast<const ImageArt*>(art[0])->png);
    ASSERT_EQ(jpeg.width, 16);
    ASSERT_EQ(jpeg.height, 16);
    for (uint32_t p : jpeg.argb) {
        EXPECT_NEAR((int)(p >> 16 & 0xFF), 255, 8);
        EXPECT_NEAR((int)(p >> 8 & 0xFF), 128, 8);
        EXPECT_NEAR((int)(p & 0xFF), 0, 8);
    }
    art.erase(art.begin());
    struct Case {
        AIRealRect bounds;
        int width, height;
        std::vector<uint32_t> argb;  // rows top to bottom
    } cases[] = {
        // The inline gray image, mirrored by its matrix: white then black.
        {{100, 110, 120, 100}, 2, 1, {0xFFFFFFFF, 0xFF000000}},
        // The RGB image: red, green / blue, white.
        {{10, 40, 50, 20}, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
    };
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(art[i]->type, kRasterArt) << i;
        const auto* image = static_cast<const ImageArt*>(art[i]);
        ExpectRect(image->bounds, cases[i].bounds.left, cases[i].bounds.top, cases[i].bounds.right,
                   cases[i].bounds.bottom, "image " + std::to_string(i));
        Png png = DecodePng(image->png);
        EXPECT_EQ(png.width, cases[i].width) << i;
        EXPECT_EQ(png.height, cases[i].height) << i;
        EXPECT_EQ(png.argb, cases[i].argb) << i;
    }
}

// An image whose matrix has no height is named in a warning and left out; the rest of the page
// imports.
TEST(PdfImport, AnImageWithNoAreaIsLeftOutAndNamed)
{
    Imported r = Import("image_flat.pdf");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u);
    EXPECT_EQ(art[0]->type, kPathArt);
    EXPECT_TRUE(HasWarning(r.warnings, "has no area on the page")) << Joined(r.warnings);
}

TEST(PdfImport, TextBecomesOutlinesInItsColour)
{
    Imported r = Import("text.pdf");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u) << Joined(r.warnings);
    ASSERT_EQ(art[0]->type, kCompoundPathArt);
    EXPECT_EQ(art[0]->name, "Hi");
    EXPECT_GE(Children(art[0]).size(), 3u);  // H, and the stem and dot of i
    const AIPathStyle& s = Style(art[0]);
    ASSERT_EQ(s.fill.color.kind, kCustomColor);
    EXPECT_EQ(static_cast<CustomColor*>(s.fill.color.c.c.color)->name, "CutContour");
    EXPECT_NEAR(s.fill.color.c.c.tint, 0, 1e-6);
    // 40 pt Helvetica (or its substitute) from (20, 50): cap height about 0.72 em.
    AIRealRect b = AnchorBounds(art[0]);
    EXPECT_NEAR(b.left, 23, 3);
    EXPECT_NEAR(b.bottom, 50, 0.5);
    EXPECT_NEAR(b.top, 50 + 0.72 * 40, 2);
    EXPECT_GT(b.right, 45);
    EXPECT_LT(b.right, 60);
}

TEST(PdfImport, SoftMaskIsNamedBlendModesAndOpacitiesKept)
{
    Imported r = Import("softmask.pdf");
    ASSERT_TRUE(r.doc);
    EXPECT_TRUE(HasWarning(r.warnings, "soft mask")) << Joined(r.warnings);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 3u);  // the mask's own content is not painted
    // The transparency group: a group with the opacity it is painted with; its members opaque.
    ASSERT_EQ(art[0]->type, kGroupArt);
    EXPECT_NEAR(art[0]->opacity, 0.4, 1e-6);
    std::vector<ArtObject*> members = Children(art[0]);
    ASSERT_EQ(members.size(), 2u);
    for (ArtObject* m : members) EXPECT_NEAR(m->opacity, 1, 1e-6);
    EXPECT_EQ(art[1]->blend, "multiply");
    EXPECT_NEAR(art[1]->opacity, 0.5, 1e-6);
    EXPECT_EQ(art[2]->blend, "normal");
}

TEST(PdfImport, AxialShadingBecomesAGradientOthersAreNamed)
{
    Imported r = Import("shading.pdf");
    ASSERT_TRUE(r.doc);
    // Back to front: the clipped axial shading first.
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_GE(art.size(), 3u);
    ArtObject* axial = art.back();
    ASSERT_EQ(axial->type, kGroupArt);
    ASSERT_TRUE(static_cast<GroupArt*>(axial)->clipped);
    std::vector<ArtObject*> inside = Children(axial);
    ASSERT_EQ(inside.size(), 2u);
    const AIColor& fill = Style(inside[1]).fill.color;
    ASSERT_EQ(fill.kind, kGradient);
    auto* gradient = static_cast<Gradient*>(fill.c.b.gradient);
    EXPECT_EQ(gradient->gradientType, kLinearGradient);
    // A straight red-to-blue ramp needs its two ends only.
    ASSERT_EQ(gradient->stops.size(), 2u);
    EXPECT_NEAR(gradient->stops[0].rampPoint, 0, 1e-6);
    EXPECT_NEAR(gradient->stops[0].color.c.rgb.red, 1, 1e-3);
    EXPECT_NEAR(gradient->stops[1].rampPoint, 100, 1e-6);
    EXPECT_NEAR(gradient->stops[1].color.c.rgb.blue, 1, 1e-3);
    EXPECT_NEAR(fill.c.b.gradientOrigin.h, 10, 1e-6);
    EXPECT_NEAR(fill.c.b.gradientLength, 80, 1e-6);
    EXPECT_NEAR(fill.c.b.gradientAngle, 0, 1e-6);
    // Extended both ways: the whole page, cut by the square clip.
    ExpectRect(AnchorBounds(inside[1]), 0, 200, 300, 0, "shaded area");

    EXPECT_TRUE(HasWarning(r.warnings, "function-based shading is imported as many paths")) << Joined(r.warnings);
    EXPECT_TRUE(HasWarning(r.warnings, "tiling pattern fill is imported as its 16 tiles")) << Joined(r.warnings);
}

namespace {

// The filled paths in `art`, clipping paths left out.
std::vector<const PathArt*> FilledPaths(const ArtObject* art)
{
    std::vector<const PathArt*> out;
    Document::Walk(const_cast<ArtObject*>(art), [&](ArtObject* a) {
        if (a->type == kPathArt) {
            const auto* path = static_cast<const PathArt*>(a);
            if (path->style->fillPaint && !path->style->clip) out.push_back(path);
        }
        return true;
    });
    return out;
}

// The path of `paths` whose anchors, joined by straight lines, enclose (x, y); null if none.
const PathArt* PathAt(const std::vector<const PathArt*>& paths, double x, double y)
{
    for (const PathArt* path : paths) {
        const zvhost::SegmentList& s = path->segments;
        if (s.empty()) continue;
        bool inside = false;
        for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++)
            if ((s[i].p.v > y) != (s[j].p.v > y) &&
                x < s[i].p.h + (y - s[i].p.v) * (s[j].p.h - s[i].p.h) / (s[j].p.v - s[i].p.v))
                inside = !inside;
        if (inside) return path;
    }
    return nullptr;
}

// A place on the page and the colour the shading has there: gray as ink (1 = black) in c[0] for
// a gray shading, else red, green and blue.
struct ColourAt {
    double x, y;
    double c[3];
};

void ExpectColourAt(const std::vector<const PathArt*>& pieces, const ColourAt& at, const std::string& what)
{
    std::string where = what + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    const PathArt* piece = PathAt(pieces, at.x, at.y);
    ASSERT_TRUE(piece) << where;
    const AIColor& c = piece->style->fill.color;
    // Each piece has one colour: within a piece the shading's own colour turns by up to this much.
    const double tol = 0.125;
    if (c.kind == kGrayColor) {
        EXPECT_NEAR(c.c.g.gray, at.c[0], tol) << where;
        return;
    }
    ASSERT_EQ(c.kind, kThreeColor) << where;
    EXPECT_NEAR(c.c.rgb.red, at.c[0], tol) << where;
    EXPECT_NEAR(c.c.rgb.green, at.c[1], tol) << where;
    EXPECT_NEAR(c.c.rgb.blue, at.c[2], tol) << where;
}

}  // namespace

// Function-based shadings and triangle and patch meshes, which the model has no gradient for,
// become a bounded number of flat-colour paths with the shading's colours at their places, over
// the area the shading covers (a shading much larger than its clip spends its paths inside it).
TEST(PdfImport, ShadingsWithoutAGradientBecomeFlatColourPieces)
{
    Imported r = Import("shading_pieces.pdf");
    ASSERT_TRUE(r.doc);
    struct Case {
        const char* what;
        size_t group;      // the clipping group, front to back
        size_t maxPieces;  // what the shading is cut into at most
        AIRealRect bounds;
        std::vector<ColourAt> samples;
    };
    const Case cases[] = {
        {"function-based ramp", 3, 256, {10, 90, 90, 10},
         {{12, 50, {0.975}}, {50.5, 50, {0.494}}, {88, 50, {0.025}}}},
        {"free-form triangles", 2, 2 * 16, {110, 90, 190, 10},
         {{113, 13, {0.925, 0.038, 0.038}},    // near the red corner
          {180, 13, {0.088, 0.875, 0.038}},    // near the green one
          {128, 34, {0.475, 0.225, 0.3}},      // inside the first triangle
          {187, 87, {0.925, 0.963, 0.963}}}},  // near the white corner of the second
        {"Coons patch", 1, 16, {210, 90, 290, 10},
         {{215, 15, {0.938, 0.117, 0.063}},    // red corner
          {215, 85, {0.063, 0.883, 0.063}},    // green
          {285, 85, {0.063, 0.117, 0.938}},    // blue
          {285, 15, {0.938, 0.883, 0.938}},    // white
          {250, 50, {0.5, 0.5, 0.5}}}},        // the middle: a quarter of each
        {"function-based ramp 1000 pt wide", 0, 256, {10, 150, 50, 110}, {{12, 112, {0.998}}, {48, 148, {0.962}}}},
    };
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 4u) << Joined(r.warnings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(art[c.group]->type, kGroupArt);
        std::vector<const PathArt*> pieces = FilledPaths(art[c.group]);
        EXPECT_GE(pieces.size(), 4u);
        EXPECT_LE(pieces.size(), c.maxPieces);
        AIRealRect b = AnchorBounds(art[c.group]);  // the clip is the shading's own square, or inside it
        ExpectRect(b, c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom, "clip");
        AIRealRect covered{INFINITY, -INFINITY, -INFINITY, INFINITY};
        for (const PathArt* piece : pieces) {
            AIRealRect one = AnchorBounds(piece);
            covered = {std::min(covered.left, one.left), std::max(covered.top, one.top),
                       std::max(covered.right, one.right), std::min(covered.bottom, one.bottom)};
        }
        ExpectRect(covered, c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom, "pieces");
        for (const ColourAt& at : c.samples) ExpectColourAt(pieces, at, c.what);
    }
    EXPECT_TRUE(HasWarning(r.warnings, "Coons patch mesh shading is imported as many paths")) << Joined(r.warnings);
}

// A page's shadings make at most 20000 flat-colour pieces together (the importer's budget): a
// mesh too large for its full detail is cut more coarsely, and a shading painted hundreds of
// times stops at the budget, the first one left out named in a warning.
TEST(PdfImport, AShadingPaintedManyTimesStaysWithinTheBudget)
{
    Imported r = Import("shading_repeated.pdf");
    ASSERT_TRUE(r.doc);
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_GE(art.size(), 2u);
    size_t total = FilledPaths(r.doc->Layers()[0]->group).size();
    EXPECT_LE(total, 20000u);
    // The lattice, at the back: its 3200 triangles at 16 pieces each would take 51200, so each is
    // cut into 4; gray from black at the left to white at the right.
    ASSERT_EQ(art.back()->type, kGroupArt);
    std::vector<const PathArt*> lattice = FilledPaths(art.back());
    EXPECT_EQ(lattice.size(), 3200u * 4);
    ExpectColourAt(lattice, {3, 100, {1}}, "lattice");
    ExpectColourAt(lattice, {297, 100, {0}}, "lattice");
    // The repeated shading fills what is left, then is left out.
    EXPECT_GT(total, lattice.size() + 256);
    EXPECT_TRUE(HasWarning(r.warnings, "a function-based shading needing at least")) << Joined(r.warnings);
    EXPECT_TRUE(HasWarning(r.warnings, "is left out")) << Joined(r.warnings);
}

TEST(PdfImport, CropBoxAndRotationGiveThePageAsShown)
{
    Imported r = Import("rotated.pdf");
    ASSERT_TRUE(r.doc);
    // The 200 × 160 pt crop box turned a quarter: 160 pt wide, 200 pt high.
    ExpectRect(r.doc->artboards[0].bounds, 0, 200, 160, 0, "artboard");
    std::vector<ArtObject*> art = Children(r.doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 1u);
    // x 60..100, y 30..50 in the file: the file's y runs right from the crop box's bottom (20),
    // its x runs down from the crop box's left (50).
    ExpectRect(AnchorBounds(art[0]), 10, 190, 30, 150, "rectangle");
}

TEST(PdfImport, UnreadableFilesAreRefusedNamingThem)
{
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"damaged.pdf", "is damaged"},
        {"encrypted.pdf", "is encrypted with a password"},
        {"softmask_loop.pdf", "page 1 nests transparency groups or soft masks more than 32 deep"},
    };
    for (const Case& c : cases) {
        Imported r;
        std::string path = kFixtures + c.file;
        r.doc = ReadDocument(path, r.error, r.warnings);
        EXPECT_FALSE(r.doc) << c.file;
        EXPECT_EQ(r.error.message.rfind(path + ": " + c.message, 0), 0u) << r.error;
        EXPECT_EQ(r.error.kind, ErrorKind::BadInput) << c.file;
    }
}

// The bytes of a file read from memory give what the file gives: the same document (compared as
// its native text), warnings and refusals.
TEST(PdfImport, BytesInMemoryReadAsTheirFile)
{
    for (const char* file : {"colors.pdf", "layers.pdf", "image.pdf", "text.pdf", "damaged.pdf", "encrypted.pdf"}) {
        SCOPED_TRACE(file);
        const std::string path = kFixtures + file;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes, nullptr));
        Imported fromFile, fromMemory;
        fromFile.doc = ReadPdfDocument(path, fromFile.error, fromFile.warnings);
        fromMemory.doc = ReadPdfDocumentData(bytes, path, fromMemory.error, fromMemory.warnings);
        EXPECT_EQ(fromMemory.error.message, fromFile.error.message);
        EXPECT_EQ(fromMemory.error.kind, fromFile.error.kind);
        EXPECT_EQ(fromMemory.warnings, fromFile.warnings);
        ASSERT_EQ(!fromMemory.doc, !fromFile.doc);
        if (!fromFile.doc) continue;
        EXPECT_EQ(fromMemory.doc->path, path);
        std::string fileText, memoryText;
        ASSERT_FALSE(NativeDocumentText(*fromFile.doc, fileText));
        ASSERT_FALSE(NativeDocumentText(*fromMemory.doc, memoryText));
        EXPECT_EQ(memoryText, fileText);
        EXPECT_GT(fileText.size(), 200u) << "the page's art is in the text compared";
    }
}

TEST(PdfContentRewrite, MarksOptionalContentAndLeavesTheRestAlone)
{
    auto properties = [](const std::string& name) { return name == "a" ? 3 : -1; };
    auto xobjects = [](const std::string& name) { return name == "Fm" ? 1 : -2; };
    struct Case {
        std::string in, out;
    } cases[] = {
        {"/OC /a BDC 0 0 m EMC", "/OC <</ZvLayer 3>> BDC 0 0 m EMC"},
        {"/OC/b BDC EMC", "/OC<</ZvLayer -1>> BDC EMC"},
        {"/P /MC0 BDC EMC", "/P <<>> BDC EMC"},
        {"/P <</MCID 0>> BDC EMC", "/P <</MCID 0>> BDC EMC"},
        {"q /Fm Do Q /Im Do", "q /OC <</ZvLayer 1>> BDC /Fm Do EMC Q /Im Do"},
        {"(/OC /a BDC \\) /OC /a BDC) Tj", "(/OC /a BDC \\) /OC /a BDC) Tj"},
        {"% /OC /a BDC\n", "% /OC /a BDC\n"},
        {"BI /W 9 /H 1 /BPC 8 /CS /G ID \x01/OC /a BDC EI\n/OC /a BDC",
         "BI /W 9 /H 1 /BPC 8 /CS /G ID \x01/OC /a BDC EI\n/OC <</ZvLayer 3>> BDC"},
    };
    for (const Case& c : cases) EXPECT_EQ(pdf::RewriteContent(c.in, properties, xobjects), c.out) << c.in;
}
