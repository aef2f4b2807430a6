// PNG pictures of documents: the row-by-row PNG writer writes what cairo's encoder writes, a
// picture drawn in bands of a few rows is the picture drawn whole, and a broken image fails the
// picture wherever it lies.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Base64.h"
#include "formats/DocumentReader.h"
#include "formats/NativeDocument.h"
#include "formats/PngRender.h"
#include "formats/PngWriter.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

const std::string kSource = ZV_SOURCE_DIR;

std::string TempDir()
{
    std::string dir = "/tmp/zvpng-XXXXXX";
    if (!mkdtemp(&dir[0])) std::abort();
    return dir;
}

std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.')) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An opaque ARGB32 surface whose pixels come from `pixel(x, y)`.
template <typename F>
cairo_surface_t* OpaqueSurface(int width, int height, F pixel)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(data + (size_t)y * stride)[x] = 0xFF000000u | (pixel(x, y) & 0xFFFFFFu);
    cairo_surface_mark_dirty(s);
    return s;
}

// The pixels of a PNG file (0xAARRGGBB, row by row); false when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

bool ReadPicture(const std::string& path, Picture& out)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(s);
        out.width = cairo_image_surface_get_width(s);
        out.height = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        out.pixels.clear();
        for (int y = 0; y < out.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            out.pixels.insert(out.pixels.end(), row, row + out.width);
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

// ---- the PNG writer

// The file is byte for byte what cairo_surface_write_to_png makes of the same opaque pixels,
// however the rows are handed over.
TEST(PngRowWriter, WritesWhatCairosEncoderWrites)
{
    struct Case {
        const char* name;
        int width, height;
        uint32_t (*pixel)(int x, int y);
    } cases[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x336699u; }},
        {"flat", 64, 9, [](int, int) { return 0x999999u; }},
        {"ramps", 257, 13, [](int x, int y) { return (uint32_t)(x & 255) << 16 | (uint32_t)(y * 19 & 255) << 8 | (uint32_t)((x + y) & 255); }},
        {"noise", 31, 40, [](int x, int y) {
             uint32_t v = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
             return v * 2654435761u >> 8;
         }},
    };
    std::string dir = TempDir();
    for (const Case& c : cases) {
        cairo_surface_t* surface = OpaqueSurface(c.width, c.height, c.pixel);
        std::string expected;
        ASSERT_EQ(cairo_surface_write_to_png_stream(surface, AppendBytes, &expected), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int chunk : {1, 4, c.height}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(chunk) + " rows at a time");
            std::string path = dir + "/out.png";
            AtomicFileWriter file;
            ASSERT_EQ(file.Open(path), "");
            PngRowWriter png(file);
            ASSERT_EQ(png.Begin(c.width, c.height), "");
            for (int y = 0; y < c.height; y += chunk)
                ASSERT_EQ(png.WriteRows(data + (size_t)y * stride, stride, std::min(chunk, c.height - y)), "");
            ASSERT_EQ(png.Finish(), "");
            EXPECT_EQ(png.FileError(), "");
            ASSERT_EQ(file.Commit(), "");
            std::string written;
            ASSERT_TRUE(ReadWholeFile(path, written, nullptr));
            EXPECT_TRUE(written == expected) << written.size() << " bytes written, cairo writes " << expected.size();
        }
        cairo_surface_destroy(surface);
    }
}

TEST(PngRowWriter, RefusesRowsThePictureDoesNotHave)
{
    std::string dir = TempDir();
    const uint32_t row[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const unsigned char* data = reinterpret_cast<const unsigned char*>(row);
    {
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(dir + "/long.png"), "");
        PngRowWriter png(file);
        ASSERT_EQ(png.Begin(4, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 3), "cannot encode PNG: more rows than the picture has");
        EXPECT_EQ(png.WriteRows(data, 0, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 1), "cannot encode PNG: more rows than the picture has");
    }
    {
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(dir + "/short.png"), "");
        PngRowWriter png(file);
        ASSERT_EQ(png.Begin(4, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 1), "");
        EXPECT_EQ(png.Finish(), "cannot encode PNG: rows are missing");
    }
    // Writers that were not committed leave nothing behind.
    EXPECT_EQ(Names(dir), std::vector<std::string>{});
}

// ---- bands

namespace {

// A 4 × 3 picture with a half-transparent pixel, as base64 PNG.
std::string SmallImage()
{
    static const uint32_t kPixels[12] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFFFFFFF, 0xFF000000, 0x80808000,
                                         0xFFFFD700, 0xFF00CED1, 0xFF8B4513, 0xFF4B0082, 0xFFF0F0F0, 0xFF101010};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) reinterpret_cast<uint32_t*>(data + (size_t)y * stride)[x] = kPixels[y * 4 + x];
    cairo_surface_mark_dirty(s);
    std::string png;
    cairo_surface_write_to_png_stream(s, AppendBytes, &png);
    cairo_surface_destroy(s);
    return EncodeBase64(reinterpret_cast<const unsigned char*>(png.data()), png.size());
}

// Everything the picture draws, on a 300 × 220 pt page: a template layer, a layer shown as
// outlines, and art with text, groups with opacity and blending modes (nested), a clipping group,
// a compound path, overprinted spot ink, white ink, strokes with each join and cap and dashes,
// linear and radial gradients, a symbol instance that skews its art, enlarged and reduced images.
std::string EveryFeature()
{
    const std::string image = SmallImage();
    auto rect = [](double l, double b, double r, double t) {
        char s[200];
        std::snprintf(s, sizeof s, R"([{"p": [%g, %g]}, {"p": [%g, %g]}, {"p": [%g, %g]}, {"p": [%g, %g]}])", l, b, r,
                      b, r, t, l, t);
        return std::string(s);
    };
    // A circle of four curves.
    auto circle = [](double cx, double cy, double r) {
        const double k = 0.5523 * r;
        char s[600];
        std::snprintf(s, sizeof s,
                      R"([{"p": [%g, %g], "in": [%g, %g], "out": [%g, %g], "corner": false},
                          {"p": [%g, %g], "in": [%g, %g], "out": [%g, %g], "corner": false},
                          {"p": [%g, %g], "in": [%g, %g], "out": [%g, %g], "corner": false},
                          {"p": [%g, %g], "in": [%g, %g], "out": [%g, %g], "corner": false}])",
                      cx + r, cy, cx + r, cy - k, cx + r, cy + k, cx, cy + r, cx + k, cy + r, cx - k, cy + r, cx - r, cy,
                      cx - r, cy + k, cx - r, cy - k, cx, cy - r, cx - k, cy - r, cx + k, cy - r);
        return std::string(s);
    };
    return R"({"format": "zvdoc", "version": 1, "artboards": [[0, 220, 300, 0]],
 "customColors": [{"name": "RawWhite", "cmyk": [0, 0, 0, 0], "spot": true},
                  {"name": "Gold", "cmyk": [0, 0.25, 0.85, 0.1], "spot": true}],
 "gradients": [{"name": "sky", "stops": [{"color": {"rgb": [0.1, 0.3, 0.9]}, "ramp": 0},
                                          {"color": {"custom": "Gold"}, "ramp": 100, "mid": 35, "opacity": 0.6}]},
               {"name": "glow", "type": "radial", "stops": [{"color": {"gray": 0}, "ramp": 5},
                                                            {"color": {"cmyk": [0, 0.6, 0.2, 0]}, "ramp": 95}]}],
 "symbols": [{"name": "tile", "art": {"type": "group", "children": [
    {"type": "path", "closed": true, "segments": )" + rect(0, 0, 20, 12) + R"(,
     "style": {"fill": {"cmyk": [0.7, 0, 0.3, 0]}, "stroke": {"gray": 1}, "width": 1.5, "join": "miter", "miter": 10}},
    {"type": "raster", "bounds": [2, 10, 10, 4], "png": ")" + image + R"("}]}}],
 "layers": [
  {"title": "Art", "art": [
    {"type": "text", "text": "Bands 7", "font": "DejaVu Sans", "size": 30, "origin": [14, 24],
     "style": {"fill": {"cmyk": [0, 0.8, 0.9, 0]}, "stroke": {"gray": 1}, "width": 0.6}},
    {"type": "group", "opacity": 0.6, "blend": "multiply", "children": [
      {"type": "path", "closed": true, "segments": )" + circle(70, 150, 38.3) + R"(, "style": {"fill": {"rgb": [0, 0.8, 0.9]}}},
      {"type": "path", "closed": true, "segments": [{"p": [80.2, 118.7]}, {"p": [141.9, 131.1]}, {"p": [129.3, 181.4]}],
       "style": {"fill": {"cmyk": [0, 0, 1, 0]}, "stroke": {"gray": 0.8}, "width": 2.2, "join": "bevel"}}]},
    {"type": "group", "opacity": 0.8, "blend": "screen", "children": [
      {"type": "group", "opacity": 0.5, "children": [
        {"type": "path", "closed": true, "segments": [{"p": [160, 210]}, {"p": [171, 178]}, {"p": [205, 178]},
          {"p": [178, 158]}, {"p": [188, 126]}, {"p": [160, 146]}, {"p": [132, 126]}, {"p": [142, 158]},
          {"p": [115, 178]}, {"p": [149, 178]}], "style": {"fill": {"rgb": [0.9, 0.1, 0.2]}}}]}]},
    {"type": "group", "clipped": true, "children": [
      {"type": "path", "closed": true, "segments": )" + circle(240, 90, 45.7) + R"(, "style": {"clip": true}},
      {"type": "path", "closed": true, "segments": )" + rect(190, 40, 295, 140) + R"(,
       "style": {"fill": {"gradient": "sky", "origin": [195, 50], "angle": 63, "length": 90}}},
      {"type": "path", "segments": [{"p": [195, 60]}, {"p": [288, 125], "in": [240, 140], "corner": false}],
       "style": {"stroke": {"gray": 0.9}, "width": 3, "dash": [5, 2.5], "dashOffset": 1.5, "cap": "round", "join": "round"}},
      {"type": "path", "closed": true, "segments": )" + rect(215.5, 70.25, 262.75, 110.5) + R"(,
       "style": {"fill": {"custom": "Gold", "tint": 0.2}, "overprintFill": true}}]},
    {"type": "compound", "children": [
      {"type": "path", "closed": true, "segments": )" + rect(20.3, 40.6, 90.1, 100.9) + R"(,
       "style": {"fill": {"gray": 0.6}, "evenodd": true}},
      {"type": "path", "closed": true, "segments": )" + circle(55.2, 70.7, 18.9) + R"(}]},
    {"type": "path", "segments": [{"p": [100, 45]}, {"p": [112, 95]}, {"p": [124, 48]}, {"p": [136, 93]}, {"p": [150, 50]}],
     "style": {"stroke": {"cmyk": [1, 0.5, 0, 0]}, "width": 4, "join": "miter", "miter": 10}},
    {"type": "path", "segments": [{"p": [100, 110]}, {"p": [140, 112.5]}, {"p": [150, 104]}],
     "style": {"stroke": {"custom": "Gold"}, "width": 5, "join": "bevel", "cap": "projecting", "overprintStroke": true}},
    {"type": "path", "closed": true, "segments": )" + circle(160, 70, 24.4) + R"(,
     "style": {"fill": {"gradient": "glow", "origin": [160, 70], "length": 26, "hiliteAngle": 40, "hiliteLength": 0.45}}},
    {"type": "symbol", "symbol": "tile", "matrix": [2, 0.5, -0.3, 1.5, 200, 150]},
    {"type": "raster", "bounds": [20.3, 199.1, 60.3, 170.4], "png": ")" + image + R"("},
    {"type": "raster", "bounds": [62, 200, 63.5, 198.9], "png": ")" + image + R"("},
    {"type": "path", "closed": true, "segments": )" + rect(5.5, 5.5, 15.75, 15.75) + R"(,
     "style": {"fill": {"custom": "RawWhite"}}}]},
  {"title": "Outlines", "preview": false, "art": [
    {"type": "path", "segments": [{"p": [10, 130]}, {"p": [30, 160]}, {"p": [50, 131], "in": [45, 150], "corner": false}],
     "style": {"stroke": {"gray": 1}, "width": 8}},
    {"type": "path", "segments": [{"p": [62, 120]}, {"p": [70, 165]}, {"p": [74, 120]}], "style": {"fill": {"gray": 1}}},
    {"type": "raster", "bounds": [250, 30, 290, 5], "png": ")" + image + R"("}]},
  {"title": "Guides", "template": true, "art": [
    {"type": "path", "closed": true, "segments": )" + rect(0, 0, 300, 220) + R"(, "style": {"fill": {"rgb": [0.95, 0.9, 0.7]}}},
    {"type": "path", "segments": [{"p": [0, 110]}, {"p": [300, 110]}], "style": {"stroke": {"gray": 1}, "width": 0.5}}]}
 ]})";
}

struct Difference {
    size_t pixels = 0;  // pixels that differ at all
    int most = 0;       // the largest difference of a colour channel
};

Difference Compare(const Picture& a, const Picture& b)
{
    Difference d;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        ++d.pixels;
        for (int shift : {0, 8, 16}) {
            int diff = std::abs((int)(a.pixels[i] >> shift & 255) - (int)(b.pixels[i] >> shift & 255));
            if (diff > d.most) d.most = diff;
        }
    }
    return d;
}

}  // namespace

// Every band, even one row high, draws its rows of the picture: nothing is missing or doubled at
// band edges, nothing is shifted. Pixels may differ by a few levels where cairo's arithmetic
// depends on how far a drawing reaches (gradients, scaled images, clipped edges, miter points);
// a missing antialiased edge, a shape drawn in the wrong band or a half-transparent shape drawn
// twice differ by far more than that.
TEST(RenderBands, BandsOfAnyHeightDrawTheWholePicture)
{
    // Documents in which no edge between two pixels of an image enlarged nearest-pixel falls on the
    // centre of a device pixel: a device pixel whose centre lies on such an edge (to cairo's 1/65536
    // pixel) may show the image pixel on either side. tests/fixtures/svg/image.svg has one; the
    // images of the first document are placed to have none.
    std::vector<std::string> files = {
        "tests/fixtures/svg/clip_compound.svg", "tests/fixtures/svg/layers.svg", "tests/fixtures/svg/swatches.svg",
        "tests/fixtures/svg/text.svg",          "tests/fixtures/pdf/clip.pdf",   "tests/fixtures/pdf/colors.pdf",
        "tests/fixtures/pdf/image.pdf",         "tests/fixtures/pdf/shading.pdf", "tests/fixtures/pdf/softmask.pdf",
        "tests/fixtures/pdf/text.pdf",          "samples/card.json",             "samples/label.json",
    };
    std::string dir = TempDir();
    struct Document_ {
        std::string name;
        std::unique_ptr<Document> doc;
    };
    std::vector<Document_> docs;
    {
        HostError error;
        auto doc = ReadNativeDocumentText(EveryFeature(), dir + "/every.json", error);
        ASSERT_TRUE(doc) << error;
        docs.push_back({"every feature", std::move(doc)});
    }
    for (const std::string& f : files) {
        HostError error;
        std::vector<std::string> warnings;
        auto doc = ReadDocument(kSource + "/" + f, error, warnings);
        ASSERT_TRUE(doc) << error;
        docs.push_back({f, std::move(doc)});
    }
    // Measured on these documents: at most 0.24 % of the pixels differ, by at most 7 levels (the
    // edges of a clip at fractional positions, tests/fixtures/pdf/clip.pdf at 150 dpi).
    const int kMostLevels = 10;
    const double kMostShare = 0.005;
    for (const Document_& d : docs)
        for (double dpi : {72.0, 100.0, 150.0}) {
            RenderOptions whole;
            whole.dpi = dpi;
            ASSERT_EQ(RenderPng(*d.doc, dir + "/whole.png", whole), "") << d.name;
            Picture expected;
            ASSERT_TRUE(ReadPicture(dir + "/whole.png", expected));
            for (int rows : {1, 7, 50}) {
                SCOPED_TRACE(d.name + " at " + std::to_string((int)dpi) + " dpi in bands of " + std::to_string(rows) +
                             " rows");
                RenderOptions banded = whole;
                banded.bandRows = rows;
                ASSERT_EQ(RenderPng(*d.doc, dir + "/banded.png", banded), "");
                Picture got;
                ASSERT_TRUE(ReadPicture(dir + "/banded.png", got));
                ASSERT_EQ(got.width, expected.width);
                ASSERT_EQ(got.height, expected.height);
                Difference diff = Compare(got, expected);
                EXPECT_LE(diff.most, kMostLevels);
                EXPECT_LE((double)diff.pixels, kMostShare * (double)got.pixels.size()) << diff.pixels << " pixels differ";
            }
        }
}

// An image that cannot be decoded fails the picture even where no band draws it (clipped away
// entirely), and the one named is the first in painting order, not the first a band reaches. No
// file is left behind.
TEST(RenderBands, ABrokenImageFailsThePictureWhereverItLies)
{
    const std::string image = SmallImage();
    // A raster image named `name`: broken when `png` is empty (a PNG signature, then nothing).
    auto raster = [](const std::string& name, const std::string& bounds, const std::string& png) {
        return R"({"type": "raster", "name": ")" + name + R"(", "bounds": )" + bounds + R"(, "png": ")" +
               (png.empty() ? std::string("iVBORw0KGgoAAAAA") : png) + R"("})";
    };
    const std::string clipAway = R"({"type": "group", "clipped": true, "children": [
        {"type": "path", "closed": true, "segments": [{"p": [0, 0]}, {"p": [1, 0]}, {"p": [1, 1]}], "style": {"clip": true}},
        )" + raster("hidden", "[50, 90, 90, 60]", "") + "]}";
    const std::string top = "[10, 95, 30, 80]", bottom = "[10, 20, 30, 5]";
    struct Case {
        const char* what;
        std::string art;    // front to back: the last is painted first
        const char* error;  // the image named, or null
    } cases[] = {
        {"clipped away", raster("fine", top, image) + "," + clipAway, "hidden"},
        // The bands reach the top one first; it is painted second.
        {"two broken", raster("second", top, "") + "," + raster("first", bottom, ""), "first"},
        {"one broken", raster("fine", top, image) + "," + raster("broken", bottom, ""), "broken"},
        {"none broken", raster("fine", top, image) + "," + raster("also fine", bottom, image), nullptr},
    };
    std::string dir = TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostError error;
        auto doc = ReadNativeDocumentText(R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 100, 0]],
            "layers": [{"title": "L", "art": [)" + c.art + "]}]}",
                                          dir + "/doc.json", error);
        ASSERT_TRUE(doc) << error;
        RenderOptions options;
        options.dpi = 72;
        options.bandRows = 10;
        std::string out = dir + "/out.png";
        HostError result = RenderPng(*doc, out, options);
        if (!c.error) {
            EXPECT_EQ(result, "");
            EXPECT_EQ(Names(dir), std::vector<std::string>{"out.png"});
            continue;
        }
        EXPECT_EQ(result.kind, ErrorKind::BadInput);
        EXPECT_EQ(result.message.rfind("cannot render " + out + ": raster image \"" + c.error + "\": cannot read ", 0), 0u)
            << result;
        EXPECT_EQ(Names(dir), std::vector<std::string>{});
    }
}

TEST(RenderBands, APictureTooLargeIsRefusedNamingItsSize)
{
    std::string dir = TempDir();
    struct Case {
        const char* right;
        const char* size;
    } cases[] = {{"1e6", "13888889 × 11000 pixels"}, {"1e20", "more than 1000000000000000000 × 11000 pixels"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        HostError error;
        auto doc = ReadNativeDocumentText(
            std::string(R"({"format": "zvdoc", "version": 1, "layers": [{"title": "L", "art": [{"type": "path",
            "closed": true, "style": {"fill": {"gray": 0}}, "segments": [{"p": [0, 0]}, {"p": [)") +
                c.right + R"(, 0]}, {"p": [)" + c.right + R"(, 100]}]}]}]})",
            dir + "/doc.json", error);
        ASSERT_TRUE(doc) << error;
        RenderOptions options;
        options.dpi = 1000;
        HostError result = RenderPng(*doc, dir + "/out.png", options);
        EXPECT_EQ(result.kind, ErrorKind::BadInput);
        EXPECT_NE(result.message.find("the picture would be " + std::string(c.size)), std::string::npos) << result;
    }
}
