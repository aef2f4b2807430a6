// PDF files through zvhost: /Separation colours and optional content groups arrive as custom
// colours and layers, the import draws like Ghostscript draws the PDF, spot colours reach the RIP
// as their own plates, and damaged files are refused with exit status 2.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/pdf/";

ProgramResult Zvhost(std::vector<std::string> args, const std::string& config)
{
    args.insert(args.begin(), std::string(ZVHOST));
    return RunProgram(args, {{"XDG_CONFIG_HOME", config}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

bool ReadPicture(const std::string& path, Picture& p)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(s);
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.rgb.push_back(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + (size_t)y * stride)[x] &
                                0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return ok;
}

// Mean absolute difference of the colour channels, 0..255.
double MeanDifference(const Picture& a, const Picture& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        for (int shift : {0, 8, 16}) sum += std::abs((int)((a.rgb[i] >> shift) & 0xFF) - (int)((b.rgb[i] >> shift) & 0xFF));
    return sum / (3.0 * a.rgb.size());
}

}  // namespace

TEST(PdfImportE2E, ConvertKeepsSpotNamesAndLayers)
{
    std::string config = MakeTempDir("pdf-config"), dir = MakeTempDir("pdf-convert");
    ProgramResult r = Zvhost({"convert", kFixtures + "spots_layers.pdf", dir + "/x.json"}, config);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(ReadFile(dir + "/x.json"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    std::string text = doc.dump();
    ASSERT_EQ(doc["layers"].size(), 3u) << text;
    // Painted last is on top: Cut, White, then the background outside any group.
    EXPECT_EQ(doc["layers"][0]["title"], "Cut");
    EXPECT_EQ(doc["layers"][1]["title"], "White");
    EXPECT_EQ(doc["layers"][2]["title"], "Layer 1");
    EXPECT_NE(text.find("\"RawWhite\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"CutContour\""), std::string::npos) << text;
}

// The import drawn by zvhost against Ghostscript drawing the PDF itself, both at 72 dpi: the page
// is 400 × 300 pt and all art lies on it, so both pictures are 400 × 300 pixels.
TEST(PdfImportE2E, DrawsLikeGhostscript)
{
    std::string gs = FindProgramOnPath("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string config = MakeTempDir("pdf-config"), dir = MakeTempDir("pdf-render");
    // render imports the PDF and draws the imported document.
    ProgramResult r = Zvhost({"render", kFixtures + "spots_layers.pdf", "-o", dir + "/zv.png", "--dpi", "72"}, config);
    ASSERT_EQ(r.status, 0) << r.err;
    // UseFastColor: CMYK shown by the same plain formula zvhost uses (r = 1 - c for k = 0) rather
    // than through colour profiles, so that the comparison is about shapes, places and tints.
    r = RunProgram({gs, "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dUseFastColor=true", "-sDEVICE=png16m", "-r72",
                    "-sOutputFile=" + dir + "/gs.png", kFixtures + "spots_layers.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture zv, ref;
    ASSERT_TRUE(ReadPicture(dir + "/zv.png", zv));
    ASSERT_TRUE(ReadPicture(dir + "/gs.png", ref));
    ASSERT_EQ(zv.width, ref.width);
    ASSERT_EQ(zv.height, ref.height);
    // Measured: 0.63, from the antialiased edges of the 2 pt stroke (Ghostscript draws without
    // antialiasing). The white layer missing (or its tint taken the wrong way round) gives about 6,
    // the page upside down more.
    EXPECT_LT(MeanDifference(zv, ref), 1.5);
}

// The output command sends the white layer and the cut line to their own files, each spot on its
// own plate.
TEST(PdfImportE2E, SpotsReachTheirPlates)
{
    std::string gs = FindProgramOnPath("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string config = MakeTempDir("pdf-config"), out = MakeTempDir("pdf-out");
    ProgramResult r = Zvhost({"run", kFixtures + "spots_layers.pdf", "eps", "--pref", "PrintLayerCheck=true",
                              "--output", out + "/art.eps"},
                             config);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(out, ".eps");
    ASSERT_GE(files.size(), 2u);
    size_t whiteFiles = 0, cutFiles = 0;
    for (const std::string& f : files) {
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(gs, out + "/" + f, MakeTempDir("pdf-plates"), 72, plates), "") << f;
        size_t white = plates.count("RawWhite") ? plates["RawWhite"].InkedPixels() : 0;
        size_t cut = plates.count("CutContour") ? plates["CutContour"].InkedPixels() : 0;
        // The white layer: a 200 × 150 pt rectangle and a 60 × 60 pt one at half tint.
        if (white > 0 && cut == 0) {
            ++whiteFiles;
            EXPECT_GT(white, (200u * 150u + 60u * 60u) * 8 / 10) << f;
        }
        // A 2 pt line round 220 × 170 pt.
        if (cut > 0) {
            ++cutFiles;
            EXPECT_GT(cut, 2u * (220 + 170) * 2 * 8 / 10) << f;
        }
    }
    EXPECT_EQ(whiteFiles, 1u);
    EXPECT_EQ(cutFiles, 1u);
}

TEST(PdfImportE2E, DamagedFilesExitWith2NamingTheFile)
{
    std::string config = MakeTempDir("pdf-config"), dir = MakeTempDir("pdf-damaged");
    std::string damaged = kFixtures + "damaged.pdf";
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"convert", damaged, dir + "/x.json"}},
        {{"run", damaged, "eps", "--output", dir + "/x.eps"}},
        {{"render", damaged, "-o", dir + "/x.png"}},
    };
    for (const Case& c : cases) {
        ProgramResult p = Zvhost(c.args, config);
        EXPECT_EQ(p.status, 2) << c.args[0] << ": " << p.err;
        EXPECT_NE(p.err.find(damaged + ": is damaged"), std::string::npos) << p.err;
    }
    EXPECT_TRUE(FilesIn(dir, ".json").empty());
    EXPECT_TRUE(FilesIn(dir, ".eps").empty());
}
