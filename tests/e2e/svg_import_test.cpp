// SVG drawings through zvhost: named swatches reach the RIP as spot plates, what cannot be
// imported is reported on stderr and in the transcript, damaged files are refused, and the
// example drawings Inkscape ships import and draw.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/svg/";

ProgramResult Zvhost(std::vector<std::string> args, const std::string& config)
{
    args.insert(args.begin(), std::string(ZVHOST));
    return RunProgram(args, {{"XDG_CONFIG_HOME", config}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
}

// Pixels of a zvhost picture that are not the checkerboard behind the page.
size_t DrawnPixels(const std::string& png, std::string& error)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    size_t drawn = 0;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = png + ": not a PNG picture";
    } else {
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t rgb = row[x] & 0xFFFFFF;
                drawn += rgb != 0x999999 && rgb != 0xB3B3B3;
            }
        }
    }
    cairo_surface_destroy(s);
    return drawn;
}

}  // namespace

// The case: an Inkscape drawing with a "RawWhite" fill and a "CutContour" stroke gives a
// white file and a cut file, each with its spot on its own plate.
TEST(SvgImportE2E, SwatchesGiveWhiteAndCutFiles)
{
    std::string gs = FindProgramOnPath("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string config = MakeTempDir("svg-config"), out = MakeTempDir("svg-out");
    ProgramResult r = Zvhost({"run", kFixtures + "swatches.svg", "eps", "--pref", "PrintLayerCheck=true", "--output",
                              out + "/art.eps"},
                             config);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(out, ".eps");
    ASSERT_GE(files.size(), 2u);
    // The white file prints only white; the cut file prints the cut line (over a copy of the
    // whole artwork, which is how the RIP registers it).
    std::string whiteFile, cutFile;
    for (const std::string& f : files) {
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(gs, out + "/" + f, MakeTempDir("svg-plates"), 72, plates), "") << f;
        size_t white = plates.count("RawWhite") ? plates["RawWhite"].InkedPixels() : 0;
        size_t cut = plates.count("CutContour") ? plates["CutContour"].InkedPixels() : 0;
        if (white > 0 && cut == 0) {
            EXPECT_TRUE(whiteFile.empty()) << "white ink alone in " << whiteFile << " and " << f;
            whiteFile = f;
            // The white rectangle is 160 × 60 pt: most of those pixels carry white ink.
            EXPECT_GT(white, 160u * 60u * 8 / 10) << f;
            for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
                if (plates.count(process)) {
                    EXPECT_EQ(plates[process].InkedPixels(), 0u) << f << " " << process;
                }
            }
        }
        if (cut > 0) {
            EXPECT_TRUE(cutFile.empty()) << "cut ink in " << cutFile << " and " << f;
            cutFile = f;
            // A 2 pt line round 180 × 80 pt.
            EXPECT_GT(cut, 2u * (180 + 80) * 2 * 8 / 10) << f;
        }
    }
    EXPECT_NE(whiteFile, "") << "no file prints RawWhite";
    EXPECT_NE(cutFile, "") << "no file prints CutContour";
    EXPECT_NE(whiteFile, cutFile);
}

TEST(SvgImportE2E, WarningsGoToStderrAndTheTranscript)
{
    std::string config = MakeTempDir("svg-config"), dir = MakeTempDir("svg-warn");
    ProgramResult r = Zvhost({"run", kFixtures + "unsupported.svg", "launcher", "--transcript", dir + "/t.json"}, config);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: filter on path#logo (not imported)"), std::string::npos) << r.err;
    nlohmann::json t = nlohmann::json::parse(ReadFile(dir + "/t.json"), nullptr, false);
    ASSERT_FALSE(t.is_discarded());
    std::string notes = t.dump();
    EXPECT_NE(notes.find("importWarnings"), std::string::npos) << notes;
    EXPECT_NE(notes.find("filter on path#logo (not imported)"), std::string::npos) << notes;
    EXPECT_NE(notes.find("mask on rect#masked"), std::string::npos) << notes;
}

TEST(SvgImportE2E, ConvertWritesTheImportAndRefusesDamagedFiles)
{
    std::string config = MakeTempDir("svg-config"), dir = MakeTempDir("svg-convert");
    ProgramResult r = Zvhost({"convert", kFixtures + "layers.svg", dir + "/layers.json"}, config);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(ReadFile(dir + "/layers.json"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    ASSERT_EQ(doc["layers"].size(), 4u);
    EXPECT_EQ(doc["layers"][0]["title"], "Top");
    EXPECT_EQ(doc["layers"][2]["visible"], false);
    // The saved document reads back.
    r = Zvhost({"convert", dir + "/layers.json", dir + "/layers.eps"}, config);
    EXPECT_EQ(r.status, 0) << r.err;

    WriteFile(dir + "/broken.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n</svg>\n");
    WriteFile(dir + "/notsvg.svg", "\x89PNG\r\n\x1a\n....");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        // The parser notices the missing </g> at the end of the file.
        {{"convert", dir + "/broken.svg", dir + "/x.eps"}, "broken.svg: line 5: Premature end of data"},
        {{"render", dir + "/broken.svg", "-o", dir + "/x.png"}, "broken.svg: line 5:"},
        {{"run", dir + "/broken.svg", "eps"}, "broken.svg: line 5:"},
        {{"convert", dir + "/notsvg.svg", dir + "/x.eps"}, "notsvg.svg: not a document zvhost can read"},
    };
    for (const Case& c : cases) {
        ProgramResult p = Zvhost(c.args, config);
        EXPECT_EQ(p.status, 2) << c.message << ": " << p.err;
        EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
    }
    EXPECT_EQ(FilesIn(dir, ".eps"), std::vector<std::string>{"layers.eps"});
}

// Every example drawing of the inkscape package imports and draws something.
TEST(SvgImportE2E, InkscapeExamplesImportAndRender)
{
    const std::string examples = "/usr/share/inkscape/examples";
    std::vector<std::string> files = FilesIn(examples, ".svg");
    for (const std::string& f : FilesIn(examples, ".svgz")) files.push_back(f);
    if (files.empty()) GTEST_SKIP() << "no Inkscape examples in " << examples << " (package inkscape)";
    std::string config = MakeTempDir("svg-config"), dir = MakeTempDir("svg-examples");
    for (const std::string& f : files) {
        std::string png = dir + "/" + f + ".png";
        ProgramResult r = Zvhost({"render", examples + "/" + f, "-o", png, "--dpi", "20"}, config);
        ASSERT_EQ(r.status, 0) << f << ": " << r.err;
        std::string error;
        EXPECT_GT(DrawnPixels(png, error), 0u) << f << " " << error;
        EXPECT_EQ(error, "");
    }
}
