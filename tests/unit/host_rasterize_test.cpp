// The Rasterize and Draw Art suites over a host document: the pixels of a raster made from a set
// of art (blending modes computed by hand, hidden art, art drawn once, resolution, type,
// antialiasing), where the raster lands and that Undo removes it, and offscreen ports: the
// mapping of a document point to a pixel, a raster scaled smoothly, and refused handles.
// Rasters are decoded with libpng, not with the host's own image reader.
#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AIDrawArt.h"
#include "AIRasterize.h"
#include "HostSuiteDocument.h"

using namespace zvhost;

namespace {

// A selected closed rectangle path filled with `fill` (a native colour or null), with more fields
// of the art and of its style when given.
std::string Square(const std::string& name, double l, double b, double r, double t, const std::string& fill,
                   const std::string& more = "", const std::string& moreStyle = "")
{
    auto n = [](double v) { return std::to_string(v); };
    return R"({"type": "path", "name": ")" + name + R"(", "selected": true, "closed": true, "segments": [{"p": [)" +
           n(l) + ", " + n(b) + "]}, {\"p\": [" + n(l) + ", " + n(t) + "]}, {\"p\": [" + n(r) + ", " + n(t) +
           "]}, {\"p\": [" + n(r) + ", " + n(b) + "]}], \"style\": {\"fill\": " + fill + moreStyle + "}" + more + "}";
}

std::string Rgb(double r, double g, double b)
{
    return "{\"rgb\": [" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + "]}";
}

// A document of one visible layer holding `art` (front to back), and optionally a hidden layer.
std::string Doc(const std::string& art, const std::string& hiddenLayerArt = "")
{
    std::string layers = R"({"title": "Layer 1", "art": [)" + art + "]}";
    if (!hiddenLayerArt.empty()) layers += R"(, {"title": "Off", "visible": false, "art": [)" + hiddenLayerArt + "]}";
    return R"({"format": "zvdoc", "version": 1, "layers": [)" + layers + "]}";
}

// A PNG as libpng reads it: straight RGBA bytes, and whether the file has an alpha channel.
struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<unsigned char> rgba;

    std::array<int, 4> At(int x, int y) const
    {
        const unsigned char* p = &rgba[((size_t)y * (size_t)width + (size_t)x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Picture Decode(const std::vector<unsigned char>& png)
{
    Picture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "not a PNG: " << image.message;
        return out;
    }
    out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = (int)image.width;
    out.height = (int)image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) ADD_FAILURE() << image.message;
    return out;
}

// Pixels match within a few levels (cairo works in 8 bits, with its own rounding).
::testing::AssertionResult Near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tolerance = 2)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "got " << got[0] << "," << got[1] << "," << got[2] << ","
                                                 << got[3] << " want " << want[0] << "," << want[1] << ","
                                                 << want[2] << "," << want[3];
    return ::testing::AssertionSuccess();
}

int Level(double v) { return (int)std::lround(v * 255); }

class RasterizeTest : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIRasterizeSuite, kAIRasterizeSuiteVersion, rasterize);
        Acquire(kAIDrawArtSuite, kAIDrawArtSuiteVersion, drawArt);
    }
    void TearDown() override
    {
        if (set) artSet->DisposeArtSet(&set);
        HostSuiteDocumentTest::TearDown();
    }

    // The selected art, front to back.
    AIArtSet Selection()
    {
        if (set) artSet->DisposeArtSet(&set);
        EXPECT_EQ(artSet->NewArtSet(&set), kNoErr);
        EXPECT_EQ(artSet->SelectedArtSet(set), kNoErr);
        return set;
    }

    // Rasterizes the selection over `bounds` above the frontmost object of layer 0.
    ImageArt* Raster(const AIRealRect& bounds, AIRasterizeType type = kRasterizeRGB, double dpi = 72,
                     int antialiasing = 1)
    {
        AIRasterizeSettings settings;
        settings.type = type;
        settings.resolution = dpi;
        settings.antialiasing = antialiasing;
        AIArtHandle raster = nullptr;
        EXPECT_EQ(rasterize->Rasterize(Selection(), &settings, &bounds, kPlaceInsideOnTop, LayerGroup(0), &raster),
                  kNoErr);
        if (!raster) return nullptr;
        EXPECT_EQ(raster->type, kRasterArt);
        return static_cast<ImageArt*>(raster);
    }

    // The picture of such a raster; an empty one when there is none.
    Picture RasterPicture(const AIRealRect& bounds, AIRasterizeType type = kRasterizeRGB, double dpi = 72,
                          int antialiasing = 1)
    {
        ImageArt* raster = Raster(bounds, type, dpi, antialiasing);
        return raster ? Decode(raster->png) : Picture{};
    }

    AIRasterizeSuite* rasterize = nullptr;
    AIDrawArtSuite* drawArt = nullptr;
    AIArtSet set = nullptr;
};

// A rectangle over a 20 × 20 pt square; the raster also covers 10 pt of nothing on the right.
struct BlendCase {
    const char* blend;
    double opacity;
    std::array<double, 3> below, above;
    std::array<double, 3> expected;  // worked out by hand from the mode's formula
};

TEST_F(RasterizeTest, BlendingModesComputeTheirFormulaAtTheObjectsOpacity)
{
    const BlendCase cases[] = {
        // screen(white, red) = white; half of it over red: (1, 0.5, 0.5).
        {"screen", 0.5, {1, 0, 0}, {1, 1, 1}, {1, 0.5, 0.5}},
        // screen = s + d − s·d: 0.5 + 0.8 − 0.4 = 0.9, ...
        {"screen", 1, {0.8, 0.2, 0.4}, {0.5, 0.5, 0.5}, {0.9, 0.6, 0.7}},
        // multiply = s·d = (0.4, 0.3, 0.2); at 0.6: 0.4·d + 0.6·(s·d).
        {"multiply", 0.6, {0.8, 0.6, 0.4}, {0.5, 0.5, 0.5}, {0.56, 0.42, 0.28}},
        // colour dodge = d / (1 − s) = (0.8, 0.8, 0.8); at 0.5: (d + 0.8) / 2.
        {"colorDodge", 0.5, {0.4, 0.6, 0.2}, {0.5, 0.25, 0.75}, {0.6, 0.7, 0.5}},
        // colour burn = 1 − (1 − d) / s = (0.6, 0.5, 0.8); at 0.75: 0.25·d + 0.75·burn.
        {"colorBurn", 0.75, {0.8, 0.6, 0.9}, {0.5, 0.8, 0.5}, {0.65, 0.525, 0.825}},
        {"colorBurn", 1, {0.8, 0.6, 0.9}, {0.5, 0.8, 0.5}, {0.6, 0.5, 0.8}},
        // normal at 0.5 mixes the two.
        {"normal", 0.5, {0.8, 0.2, 0.4}, {0.2, 0.6, 0}, {0.5, 0.4, 0.2}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(std::string(c.blend) + " at " + std::to_string(c.opacity));
        std::string above = Square("above", 0, 0, 20, 20, Rgb(c.above[0], c.above[1], c.above[2]),
                                   ", \"blend\": \"" + std::string(c.blend) + "\", \"opacity\": " + std::to_string(c.opacity));
        Load(Doc(above + ", " + Square("below", 0, 0, 20, 20, Rgb(c.below[0], c.below[1], c.below[2]))));
        const std::array<int, 4> want{Level(c.expected[0]), Level(c.expected[1]), Level(c.expected[2]), 255};
        for (AIRasterizeType type : {kRasterizeRGB, kRasterizeARGB}) {
            ImageArt* raster = Raster(AIRealRect{0, 20, 30, 0}, type);
            ASSERT_TRUE(raster);
            Picture p = Decode(raster->png);
            ASSERT_EQ(p.width, 30);
            EXPECT_EQ(p.alpha, type == kRasterizeARGB);
            EXPECT_TRUE(Near(p.At(10, 10), want, 3));
            // Where no art is: white, or nothing at all.
            EXPECT_EQ(p.At(25, 10), (type == kRasterizeRGB ? std::array<int, 4>{255, 255, 255, 255}
                                                           : std::array<int, 4>{0, 0, 0, 0}));
        }
    }
}

TEST_F(RasterizeTest, HiddenArtIsNotDrawnButArtOfAHiddenLayerIs)
{
    // In the set: a hidden blue square over the red one, a green square in a hidden group, and a
    // gray square on a hidden layer.
    const std::string blue = Square("blue", 0, 0, 10, 10, Rgb(0, 0, 1), ", \"hidden\": true");
    const std::string green = R"({"type": "group", "hidden": true, "children": [)" +
                              Square("green", 10, 0, 20, 10, Rgb(0, 1, 0)) + "]}";
    Load(Doc(blue + ", " + green + ", " + Square("red", 0, 0, 10, 10, Rgb(1, 0, 0)),
             Square("gray", 20, 0, 30, 10, "{\"gray\": 0.5}")));
    ASSERT_EQ(Selection() ? SetContents(set).size() : 0u, 4u);
    Picture p = RasterPicture(AIRealRect{0, 10, 30, 0});
    ASSERT_EQ(p.width, 30);
    EXPECT_TRUE(Near(p.At(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(p.At(15, 5), {255, 255, 255, 255}));  // the hidden group's child: not drawn
    EXPECT_TRUE(Near(p.At(25, 5), {128, 128, 128, 255}));  // its layer's visibility does not count
}

TEST_F(RasterizeTest, AGroupInTheSetWithItsChildrenIsDrawnOnce)
{
    // Group and child both selected; the child is black at half opacity: once gives mid gray,
    // twice would give a quarter of the white.
    Load(Doc(R"({"type": "group", "selected": true, "children": [)" +
             Square("half", 0, 0, 10, 10, "{\"gray\": 1}", ", \"opacity\": 0.5") + "]}"));
    ASSERT_EQ(SetContents(Selection()).size(), 2u);
    Picture p = RasterPicture(AIRealRect{0, 10, 10, 0});
    ASSERT_EQ(p.width, 10);
    EXPECT_TRUE(Near(p.At(5, 5), {128, 128, 128, 255}));
}

TEST_F(RasterizeTest, PixelSizeFollowsTheResolutionAndTheRasterKeepsTheBounds)
{
    // Red on the left 10 pt of a 20 × 5 pt area.
    Load(Doc(Square("red", 0, 0, 10, 5, Rgb(1, 0, 0))));
    const struct {
        double dpi;
        int width, height;
    } cases[] = {{72, 20, 5}, {144, 40, 10}, {0, 20, 5}, {36, 10, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const AIRealRect bounds{0, 5, 20, 0};
        ImageArt* raster = Raster(bounds, kRasterizeRGB, c.dpi);
        ASSERT_TRUE(raster);
        EXPECT_EQ(raster->bounds.left, 0);
        EXPECT_EQ(raster->bounds.top, 5);
        EXPECT_EQ(raster->bounds.right, 20);
        EXPECT_EQ(raster->bounds.bottom, 0);
        Picture p = Decode(raster->png);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // The last red column and the first white one sit on either side of 10 pt.
        EXPECT_TRUE(Near(p.At(c.width / 2 - 1, 1), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(p.At(c.width / 2, 1), {255, 255, 255, 255}));
    }
}

TEST_F(RasterizeTest, GrayscaleIsOneLumaInThreeChannelsAndAntialiasingCanBeOff)
{
    // A red square whose left edge is half a pixel into column 0.
    Load(Doc(Square("red", 0.5, 0, 10, 10, Rgb(1, 0, 0))));
    Picture gray = RasterPicture(AIRealRect{0, 10, 10, 0}, kRasterizeGrayscale);
    ASSERT_EQ(gray.width, 10);
    EXPECT_TRUE(Near(gray.At(5, 5), {76, 76, 76, 255}));  // 0.299 of white
    // The edge pixel is half covered: mixed with white when smoothed, one or the other when not.
    Picture smooth = RasterPicture(AIRealRect{0, 10, 10, 0});
    ASSERT_EQ(smooth.width, 10);
    EXPECT_TRUE(Near(smooth.At(0, 5), {255, 128, 128, 255}, 4));
    Picture sharp = RasterPicture(AIRealRect{0, 10, 10, 0}, kRasterizeRGB, 72, 0);
    ASSERT_EQ(sharp.width, 10);
    const int g = sharp.At(0, 5)[1];
    EXPECT_TRUE(g == 0 || g == 255) << g;
    EXPECT_TRUE(Near(sharp.At(5, 5), {255, 0, 0, 255}));
}

TEST_F(RasterizeTest, TheRasterIsPlacedByPaintOrderAndUndoRemovesIt)
{
    Load(Doc(Square("front", 0, 0, 10, 10, Rgb(1, 0, 0)) + ", " + Square("back", 0, 0, 10, 10, Rgb(0, 0, 1))));
    const std::string before = Snapshot();
    AIArtHandle front = Named("front"), back = Named("back");
    AIRasterizeSettings settings;
    const AIRealRect bounds{0, 10, 10, 0};
    AIArtHandle raster = nullptr;
    ASSERT_EQ(rasterize->Rasterize(Selection(), &settings, &bounds, kPlaceBelow, front, &raster), kNoErr);
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{front, raster, back}));
    EXPECT_TRUE(doc->modified);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{front, back}));
}

TEST_F(RasterizeTest, ArtBoundsAreWhatThePaintMarks)
{
    // A stroked square (4 pt wide, round joins: 2 pt all round), an unpainted path far away.
    Load(Doc(Square("stroked", 10, 10, 20, 20, "null", "", ", \"stroke\": {\"gray\": 1}, \"width\": 4, \"join\": \"round\"") +
             ", " + Square("unpainted", 100, 100, 110, 110, "null")));
    AIRealRect bounds{};
    ASSERT_EQ(rasterize->ComputeArtBounds(Selection(), &bounds), kNoErr);
    EXPECT_NEAR(bounds.left, 8, 1e-9);
    EXPECT_NEAR(bounds.bottom, 8, 1e-9);
    EXPECT_NEAR(bounds.right, 22, 1e-9);
    EXPECT_NEAR(bounds.top, 22, 1e-9);
}

TEST_F(RasterizeTest, RefusesEmptySetsBadBoundsAndHugePictures)
{
    Load(Doc(Square("unpainted", 0, 0, 10, 10, "null")));
    AIRealRect bounds{};
    EXPECT_EQ(rasterize->ComputeArtBounds(Selection(), &bounds), kBadParameterErr);  // paints nothing
    AIArtSet empty = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&empty), kNoErr);
    EXPECT_EQ(rasterize->ComputeArtBounds(empty, &bounds), kBadParameterErr);
    AIRasterizeSettings settings;
    AIArtHandle raster = nullptr;
    const AIRealRect good{0, 10, 10, 0};
    EXPECT_EQ(rasterize->Rasterize(empty, &settings, &good, kPlaceAboveAll, nullptr, &raster), kBadParameterErr);
    artSet->DisposeArtSet(&empty);
    const size_t journal = doc->JournalSize();
    const AIRealRect refused[] = {{0, 10, 0, 0}, {10, 10, 0, 0}, {0, 0, 10, 10}, {0, 10, 20001, 0}, {0, NAN, 10, 0}};
    for (const AIRealRect& r : refused) {
        EXPECT_EQ(rasterize->Rasterize(Selection(), &settings, &r, kPlaceAboveAll, nullptr, &raster), kBadParameterErr)
            << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        EXPECT_EQ(raster, nullptr);
    }
    settings.resolution = -72;
    EXPECT_EQ(rasterize->Rasterize(Selection(), &settings, &good, kPlaceAboveAll, nullptr, &raster), kBadParameterErr);
    EXPECT_EQ(doc->JournalSize(), journal);  // nothing placed
}

// ---- Draw Art

class DrawArtTest : public RasterizeTest {
protected:
    void TearDown() override
    {
        if (port) {
            EXPECT_EQ(drawArt->DisposeOffscreen(port), kNoErr);
        }
        RasterizeTest::TearDown();
    }

    std::array<int, 4> Pixel(int x, int y)
    {
        const unsigned char* pixels = nullptr;
        ai::int32 w = 0, h = 0, rowBytes = 0;
        EXPECT_EQ(drawArt->GetPixels(port, &pixels, &w, &h, &rowBytes), kNoErr);
        if (!pixels || x >= w || y >= h) return {-1, -1, -1, -1};
        const unsigned char* p = pixels + (size_t)y * (size_t)rowBytes + (size_t)x * 4;
        return {p[0], p[1], p[2], p[3]};  // alpha, red, green, blue
    }

    ASErr Draw(AIArtHandle art, AIRealPoint origin, AIRealMatrix matrix)
    {
        AIDrawArtData data;
        data.port = port;
        data.art = art;
        data.origin = origin;
        data.matrix = matrix;
        AIColorConvertOptions options;
        if (ASErr error = drawArt->BeginDrawArt(&data, options, 1)) return error;
        if (ASErr error = drawArt->DrawArt(&data, options)) return error;
        return drawArt->EndDrawArt(&data, options);
    }

    AIOffscreenPortHandle port = nullptr;
};

TEST_F(DrawArtTest, APointLandsOnThePixelTheOriginAndMatrixGive)
{
    // A 2 × 2 pt red square at (12, 26)–(14, 28), and a red one at half opacity.
    Load(Doc(Square("red", 12, 26, 14, 28, Rgb(1, 0, 0)) + ", " +
             Square("faint", 12, 20, 14, 22, Rgb(1, 0, 0), ", \"opacity\": 0.5")));
    ASSERT_EQ(drawArt->NewOffscreen(20, 24, &port), kNoErr);
    // (x − 10, 30 − y), then doubled and moved 1 px right: x 12..14 → 5..9, y 28..26 → 4..8.
    ASSERT_EQ(Draw(Named("red"), AIRealPoint{10, 30}, AIRealMatrix{2, 0, 0, 2, 1, 0}), kNoErr);
    EXPECT_EQ(Pixel(5, 4), (std::array<int, 4>{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(8, 7), (std::array<int, 4>{255, 255, 0, 0}));
    for (auto [x, y] : {std::pair{4, 4}, std::pair{9, 4}, std::pair{5, 3}, std::pair{5, 8}, std::pair{0, 0}})
        EXPECT_EQ(Pixel(x, y)[0], 0) << x << "," << y;
    // Drawing again without erasing keeps the first drawing; the pixels are not premultiplied.
    AIDrawArtData data;
    data.port = port;
    data.art = Named("faint");
    data.origin = AIRealPoint{10, 30};
    data.matrix = AIRealMatrix{2, 0, 0, 2, 1, 0};
    AIColorConvertOptions options;
    ASSERT_EQ(drawArt->BeginDrawArt(&data, options, 0), kNoErr);
    ASSERT_EQ(drawArt->DrawArt(&data, options), kNoErr);
    ASSERT_EQ(drawArt->EndDrawArt(&data, options), kNoErr);
    EXPECT_TRUE(Near(Pixel(6, 17), {128, 255, 0, 0}));  // y 22..20 → 16..20
    EXPECT_EQ(Pixel(5, 4), (std::array<int, 4>{255, 255, 0, 0}));
}

TEST_F(DrawArtTest, ARasterIsScaledToItsBoundsSmoothly)
{
    // A raster of red beside blue, 10 × 10 pt at 72 dpi, drawn four times larger.
    Load(Doc(Square("red", 0, 0, 5, 10, Rgb(1, 0, 0)) + ", " + Square("blue", 5, 0, 10, 10, Rgb(0, 0, 1))));
    ImageArt* raster = Raster(AIRealRect{0, 10, 10, 0});
    ASSERT_TRUE(raster);
    ASSERT_EQ(drawArt->NewOffscreen(40, 40, &port), kNoErr);
    ASSERT_EQ(Draw(raster, AIRealPoint{0, 10}, AIRealMatrix{4, 0, 0, 4, 0, 0}), kNoErr);
    EXPECT_TRUE(Near(Pixel(8, 20), {255, 255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(32, 20), {255, 0, 0, 255}));
    // Where red meets blue the pixels are mixed, not the nearest source pixel.
    std::array<int, 4> seam = Pixel(19, 20);
    EXPECT_EQ(seam[0], 255);
    EXPECT_GT(seam[1], 40);
    EXPECT_GT(seam[3], 40);
    EXPECT_EQ(Pixel(39, 39)[0], 255);  // the raster fills the picture to its corner
}

TEST_F(DrawArtTest, RefusesDrawingWithoutBeginAndUnknownPorts)
{
    Load(Doc(Square("red", 0, 0, 10, 10, Rgb(1, 0, 0))));
    AIOffscreenPortHandle none = nullptr;
    EXPECT_EQ(drawArt->NewOffscreen(0, 10, &none), kBadParameterErr);
    EXPECT_EQ(drawArt->NewOffscreen(10, 20001, &none), kBadParameterErr);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(drawArt->NewOffscreen(10, 10, &port), kNoErr);
    AIDrawArtData data;
    data.port = port;
    data.art = Named("red");
    data.origin = AIRealPoint{0, 10};
    AIColorConvertOptions options;
    EXPECT_EQ(drawArt->DrawArt(&data, options), kBadParameterErr);
    EXPECT_EQ(drawArt->EndDrawArt(&data, options), kBadParameterErr);
    EXPECT_EQ(Pixel(5, 5)[0], 0);  // nothing was drawn

    AIDrawArtData bad = data;
    bad.version = 1;
    EXPECT_EQ(drawArt->BeginDrawArt(&bad, options, 0), kBadParameterErr);
    bad = data;
    bad.matrix = AIRealMatrix{0, 0, 0, 0, 0, 0};
    EXPECT_EQ(drawArt->BeginDrawArt(&bad, options, 0), kBadParameterErr);
    AIColorConvertOptions otherPurpose;
    otherPurpose.purpose = 2;
    EXPECT_EQ(drawArt->BeginDrawArt(&data, otherPurpose, 0), kBadParameterErr);

    // A port the host did not make, and one already disposed of.
    AIOffscreenPortHandle disposed = nullptr;
    ASSERT_EQ(drawArt->NewOffscreen(10, 10, &disposed), kNoErr);
    ASSERT_EQ(drawArt->DisposeOffscreen(disposed), kNoErr);
    int local = 0;
    for (AIOffscreenPortHandle unknown : {disposed, reinterpret_cast<AIOffscreenPortHandle>(&local)}) {
        bad = data;
        bad.port = unknown;
        EXPECT_EQ(drawArt->BeginDrawArt(&bad, options, 1), kBadParameterErr);
        const unsigned char* pixels = nullptr;
        ai::int32 w = 0, h = 0, rowBytes = 0;
        EXPECT_EQ(drawArt->GetPixels(unknown, &pixels, &w, &h, &rowBytes), kBadParameterErr);
        EXPECT_EQ(drawArt->DisposeOffscreen(unknown), kBadParameterErr);
    }
    // Once begun, the same record draws.
    ASSERT_EQ(drawArt->BeginDrawArt(&data, options, 0), kNoErr);
    EXPECT_EQ(drawArt->DrawArt(&data, options), kNoErr);
    EXPECT_EQ(drawArt->EndDrawArt(&data, options), kNoErr);
    EXPECT_EQ(Pixel(5, 5), (std::array<int, 4>{255, 255, 0, 0}));
}

TEST_F(DrawArtTest, PortsLeftOpenAreFreedWhenTheHostShutsDown)
{
    AIOffscreenPortHandle left = nullptr;
    ASSERT_EQ(drawArt->NewOffscreen(8, 8, &left), kNoErr);
    host->LeaveMessage();
    host.reset();  // shuts down
    // The suite's table outlives the host; the port it made does not.
    EXPECT_EQ(drawArt->DisposeOffscreen(left), kBadParameterErr);
    host = std::make_unique<Host>(HostOptions{}, ui);
    RegisterHostSuites(*host);
}

}  // namespace
