// zvhost render: pictures of native documents (size, where the art is, white ink visible on the
// background), of EPS files through Ghostscript, and the command's refusals.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

// A 200 × 100 pt artboard with a red rectangle (50, 25)-(150, 75) and a square of white ink
// (10, 10)-(30, 30).
const char kDocument[] = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 200, 0]],
 "customColors": [{"name": "RawWhite", "cmyk": [0, 0, 0, 0], "spot": true}],
 "layers": [{"title": "Art", "art": [
   {"type": "path", "closed": true,
    "segments": [{"p": [50, 25]}, {"p": [150, 25]}, {"p": [150, 75]}, {"p": [50, 75]}],
    "style": {"fill": {"cmyk": [0, 1, 1, 0]}}},
   {"type": "path", "closed": true,
    "segments": [{"p": [10, 10]}, {"p": [30, 10]}, {"p": [30, 30]}, {"p": [10, 30]}],
    "style": {"fill": {"custom": "RawWhite", "tint": 0}}}]}]})";

// Pixels are stored row by row from the top with no padding between rows, so pixel (x, y) sits at
// index y * width + x.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    // Masks off the alpha byte, so results compare directly with 0xRRGGBB values. The caller must
    // keep x and y inside the picture, because nothing checks them here.
    uint32_t At(int x, int y) const { return argb[(size_t)y * width + x] & 0xFFFFFF; }
};

// Returns false and leaves pic untouched when cairo cannot read the file; otherwise it replaces
// the whole content of pic.
bool LoadPng(const std::string& path, Picture& pic)
{
    // cairo hands back a surface object even when loading fails, so the outcome is read from its
    // status and the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        // cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(s);
        pic.width = cairo_image_surface_get_width(s);
        pic.height = cairo_image_surface_get_height(s);
        // The stride is in bytes and may exceed width * 4, which is why the rows are copied one at
        // a time instead of as one block.
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        pic.argb.clear();
        for (int y = 0; y < pic.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            pic.argb.insert(pic.argb.end(), row, row + pic.width);
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

// Either grey is accepted, so a test need not know which of the two falls on a given point.
// Neither is white, which lets white ink be told apart from bare page.
bool IsBackground(uint32_t rgb) { return rgb == 0x999999 || rgb == 0xB3B3B3; }

}  // namespace

TEST(Render, DrawsANativeDocumentAtTheAskedSize)
{
    std::string dir = MakeTempDir("render");
    WriteFile(dir + "/doc.json", kDocument);
    // Sizes follow from the 200 x 100 pt page at 72 pt per inch, with fractions rounded up: at 150
    // dpi, 416.67 becomes 417 and 208.33 becomes 209. With --width 50 the height keeps the
    // proportions, giving 25. The --dpi=144 case also covers the spelling with an equals sign.
    struct Case {
        std::vector<std::string> options;
        int width, height;
    } cases[] = {
        {{"--dpi", "72"}, 200, 100},
        {{"--dpi=144"}, 400, 200},
        {{"--width", "50"}, 50, 25},
        {{}, 417, 209},  // 150 dpi by default
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ZVHOST, "render", dir + "/doc.json", "-o", dir + "/out.png"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        ProgramResult r = RunProgram(argv);
        ASSERT_EQ(r.status, 0) << r.err;
        Picture pic;
        ASSERT_TRUE(LoadPng(dir + "/out.png", pic));
        EXPECT_EQ(pic.width, c.width);
        EXPECT_EQ(pic.height, c.height);
        // Point (x, y) of the page in pixels (y grows downwards in the picture).
        double s = (double)pic.width / 200;
        // At 144 dpi s is 2, so page point (20, 20) becomes pixel (40, 160). The points probed
        // below lie well inside their areas, so truncating to whole pixels cannot move them across
        // an edge, even at 50 pixels wide.
        auto at = [&](double x, double y) { return pic.At((int)(x * s), (int)((100 - y) * s)); };
        EXPECT_EQ(at(100, 50), 0xFF0000u) << "the red rectangle (CMYK 0 1 1 0)";
        EXPECT_EQ(at(20, 20), 0xFFFFFFu) << "white ink shows against the background";
        // Both points lie outside the two shapes, so nothing may be painted there.
        EXPECT_TRUE(IsBackground(at(180, 90))) << std::hex << at(180, 90);
        EXPECT_TRUE(IsBackground(at(40, 90))) << std::hex << at(40, 90);
    }
}

TEST(Render, DrawsAnEpsFileThroughGhostscript)
{
    std::string gs = FindProgramOnPath("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string dir = MakeTempDir("render-eps");
    WriteFile(dir + "/doc.json", kDocument);
    // The EPS is made from the same document, so the shapes expected in the picture are known.
    ASSERT_EQ(RunProgram({ZVHOST, "convert", dir + "/doc.json", dir + "/doc.eps"}).status, 0);
    // At 72 dpi one pixel is one point, so the cropped box gives 150 - 10 = 140 by 75 - 10 = 65
    // pixels.
    ProgramResult r = RunProgram({ZVHOST, "render", dir + "/doc.eps", "-o", dir + "/eps.png", "--dpi", "72"});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture pic;
    ASSERT_TRUE(LoadPng(dir + "/eps.png", pic));
    // The EPS is cropped to its bounding box, (10, 10)-(150, 75).
    EXPECT_EQ(pic.width, 140);
    EXPECT_EQ(pic.height, 65);
    // Column 90 is x = 10 + 90 and row 40 is y = 75 - 40, a point inside the red rectangle.
    uint32_t red = pic.At(90, 40);  // page (100, 35)
    // Only a range is asked for, since Ghostscript's conversion from CMYK need not give the pure
    // red of the native renderer.
    EXPECT_GT(red >> 16 & 0xFF, 200u) << std::hex << red;
    EXPECT_LT(red >> 8 & 0xFF, 80u) << std::hex << red;
    struct stat st {};
    ASSERT_EQ(stat((dir + "/eps.png").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A file Ghostscript cannot read is an unreadable document.
    WriteFile(dir + "/broken.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 moveto nonsense\n");
    ProgramResult bad = RunProgram({ZVHOST, "render", dir + "/broken.eps", "-o", dir + "/broken.png"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("broken.eps"), std::string::npos) << bad.err;
}

TEST(Render, RefusesBadArguments)
{
    std::string dir = MakeTempDir("render-refuse");
    WriteFile(dir + "/doc.json", kDocument);
    std::string doc = dir + "/doc.json";
    // The message is a fragment that must occur in the error output: the offending file name or
    // the start of the usage hint. Together with status 2 it shows that the run failed for the
    // intended reason.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"render", doc, "-o", dir + "/out.jpg"}, "out.jpg"},
        {{"render", doc}, "-o OUT.png"},
        {{"render", dir + "/missing.json", "-o", dir + "/out.png"}, "missing.json"},
        {{"render", dir + "/doc.svg", "-o", dir + "/out.png"}, "doc.svg"},
        {{"render", doc, "-o", dir + "/out.png", "--dpi", "0"}, "--dpi takes"},
        {{"render", doc, "-o", dir + "/out.png", "--width", "2.5"}, "--width takes"},
        {{"render", doc, "-o", dir + "/out.png", "--dpi"}, "--dpi needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ZVHOST};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProgramResult r = RunProgram(argv);
        EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
