// PDF files written by `zvhost convert`, checked from outside: qpdf finds the structure sound,
// Ghostscript separates each ink onto its own plate at its place, poppler draws the colours where
// they belong; our own import gives the same custom colours and layers back; a failed write names
// the file and leaves nothing behind.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

// A 200 × 100 pt page with two layers. "Base": a RawWhite rectangle (10, 10)-(60, 40), a Varnish
// ring (70, 10)-(110, 50) whose hole (80, 20)-(100, 40) is left by the even-odd rule, and a cyan
// rectangle seen through the clipping window (120, 10)-(140, 30). "Ink": a Gold square
// (20, 20)-(30, 30) overprinting the white, a Gold ramp from none to full (150, 10)-(190, 30), a
// ramp from Varnish to magenta (110, 60)-(140, 90), an image (150, 60)-(190, 90) whose left half
// is red and right half transparent, a black "T" at (10, 62) 30 pt, and a CutContour frame around
// (5, 5)-(195, 95).
const std::string kDocument = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/pdf_every_paint.json";
const std::vector<std::string> kSpots = {"RawWhite", "CutContour", "Gold (Metallic) 1", "Varnish"};

const std::string& Program(const char* name)
{
    static std::map<std::string, std::string> found;
    auto it = found.find(name);
    if (it == found.end()) it = found.emplace(name, FindProgramOnPath(name)).first;
    return it->second;
}

// Writes the document as PDF into a fresh folder; the file's path.
std::string WriteDocumentPdf(const char* tag)
{
    std::string pdf = MakeTempDir(tag) + "/every paint.pdf";
    ProgramResult r = RunProgram({ZVHOST, "convert", kDocument, pdf});
    EXPECT_EQ(r.status, 0) << r.err;
    return pdf;
}

std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// qpdf finds the structure sound; Ghostscript and poppler read the page without a complaint.
TEST(PdfWriter, QpdfGhostscriptAndPopplerReadTheFixtureAndEverySampleCleanly)
{
    for (const char* program : {"qpdf", "gs", "pdftoppm"})
        if (Program(program).empty()) GTEST_SKIP() << program << " is not installed";
    std::vector<std::string> inputs = {kDocument};
    std::string samples = std::string(ZV_SOURCE_DIR) + "/samples";
    for (const std::string& n : Names(samples))
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) inputs.push_back(samples + "/" + n);
    ASSERT_GE(inputs.size(), 3u);
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in);
        std::string pdf = MakeTempDir("pdf-qpdf") + "/out.pdf";
        ProgramResult r = RunProgram({ZVHOST, "convert", in, pdf});
        ASSERT_EQ(r.status, 0) << r.err;
        ProgramResult check = RunProgram({Program("qpdf"), "--check", pdf});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
        EXPECT_EQ(check.err, "");
        ProgramResult gs =
            RunProgram({Program("gs"), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", pdf});
        EXPECT_EQ(gs.status, 0);
        EXPECT_EQ(gs.out + gs.err, "");
        ProgramResult poppler = RunProgram({Program("pdftoppm"), "-r", "18", "-png", pdf, pdf + "-drawn"});
        EXPECT_EQ(poppler.status, 0);
        EXPECT_EQ(poppler.err, "");
    }
}

TEST(PdfWriter, GhostscriptPutsEachInkOnItsOwnPlateAtItsPlace)
{
    if (Program("gs").empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string pdf = WriteDocumentPdf("pdf-plates");
    std::string dir = pdf.substr(0, pdf.rfind('/'));
    std::map<std::string, Plate> plates;
    // The page from (0, 0), one pixel per point: page point (x, y) is pixel (x, 100 − y).
    ASSERT_EQ(SeparateFile(Program("gs"), pdf, dir, 72,
                           {"-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=100", "-dFIXEDMEDIA"}, plates),
              "");
    for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black", "RawWhite", "CutContour", "Gold (Metallic) 1",
                            "Varnish"}) {
        ASSERT_TRUE(plates.count(ink)) << ink;
        ASSERT_EQ(plates[ink].width, 200);
        ASSERT_EQ(plates[ink].height, 100);
    }
    auto ink = [&](const char* plate, double x, double y) { return plates[plate].Ink((int)x, (int)(100 - y)); };

    // Where the spot inks lie, and that no other spot ink lies there.
    struct Place {
        double x, y;
        std::set<std::string> inks;
        const char* what;
    } places[] = {
        {40, 15, {"RawWhite"}, "the white rectangle"},
        {25, 25, {"RawWhite", "Gold (Metallic) 1"}, "the gold square overprinting the white"},
        {75, 30, {"Varnish"}, "the ring"},
        {112, 75, {"Varnish"}, "the start of the varnish ramp"},
        {100, 95, {"CutContour"}, "the frame's top edge"},
        {5, 50, {"CutContour"}, "the frame's left edge"},
        {160, 75, {}, "the image's red half"},
        {130, 20, {}, "the clipping window"},
    };
    for (const Place& p : places)
        for (const std::string& spot : kSpots) {
            if (p.inks.count(spot)) {
                EXPECT_GT(ink(spot.c_str(), p.x, p.y), 200) << spot << " at " << p.what;
            } else {
                EXPECT_EQ(ink(spot.c_str(), p.x, p.y), 0) << spot << " at " << p.what;
            }
        }

    // The even-odd hole, the clipping window, and process inks off the spot plates.
    EXPECT_EQ(ink("Varnish", 90, 30), 0) << "the ring's hole";
    EXPECT_EQ(plates["Cyan"].InkedPixels(), 20u * 20u) << "cyan only inside the clipping window";
    EXPECT_EQ(ink("Cyan", 130, 20), 255);
    EXPECT_GT(ink("Black", 19, 70), 200) << "the stem of the T";
    EXPECT_EQ(ink("Black", 40, 15), 0);
    EXPECT_GT(ink("Magenta", 160, 75), 200) << "the red half of the image";
    EXPECT_EQ(ink("Magenta", 185, 75), 0) << "the transparent half of the image";

    // The ramps: the gold one grows from none to full; the other trades varnish for magenta.
    EXPECT_LT(ink("Gold (Metallic) 1", 151, 20), 30);
    EXPECT_GT(ink("Gold (Metallic) 1", 170, 20), 90);
    EXPECT_LT(ink("Gold (Metallic) 1", 170, 20), 165);
    EXPECT_GT(ink("Gold (Metallic) 1", 189, 20), 225);
    EXPECT_EQ(ink("Cyan", 170, 20) + ink("Magenta", 170, 20) + ink("Black", 170, 20), 0);
    EXPECT_GT(ink("Magenta", 139, 75), 225);
    EXPECT_LT(ink("Varnish", 139, 75), 30);
    EXPECT_LT(ink("Magenta", 111, 75), 30);
}

TEST(PdfWriter, PopplerDrawsTheColoursAtTheirPlaces)
{
    if (Program("pdftoppm").empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    std::string pdf = WriteDocumentPdf("pdf-poppler");
    std::string base = pdf.substr(0, pdf.rfind('/')) + "/drawn";
    ProgramResult r = RunProgram({Program("pdftoppm"), "-r", "72", "-png", "-singlefile", pdf, base});
    ASSERT_EQ(r.status, 0) << r.err;
    cairo_surface_t* s = cairo_image_surface_create_from_png((base + ".png").c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 100);
    auto rgb = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(s) + (size_t)(100 - y) * cairo_image_surface_get_stride(s);
        uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return std::vector<int>{(int)(v >> 16 & 255), (int)(v >> 8 & 255), (int)(v & 255)};
    };
    struct Expect {
        int x, y;
        std::vector<int> rgb;
        const char* what;
    } cases[] = {
        {160, 75, {255, 0, 0}, "the image's red half"},
        {185, 75, {255, 255, 255}, "paper through the image's transparent half"},
        {90, 30, {255, 255, 255}, "paper in the ring's hole"},
        {115, 20, {255, 255, 255}, "paper outside the clipping window"},
        {130, 20, {0, 173, 239}, "cyan inside the clipping window"},
        {75, 30, {230, 230, 230}, "the ring in Varnish's alternate (10 % black)"},
        {25, 25, {207, 165, 80}, "the gold square in its alternate"},
        {19, 70, {0, 0, 0}, "the stem of the T"},
        {139, 75, {236, 0, 140}, "the magenta end of the ramp"},
    };
    for (const Expect& e : cases) {
        std::vector<int> got = rgb(e.x, e.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], e.rgb[c], 20) << e.what << " (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
    }
    cairo_surface_destroy(s);
}

TEST(PdfWriter, OurImportGivesTheSameColoursAndLayersBack)
{
    std::string pdf = WriteDocumentPdf("pdf-readback");
    std::string back = pdf.substr(0, pdf.rfind('/')) + "/back.json";
    ProgramResult r = RunProgram({ZVHOST, "convert", pdf, back});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json written = nlohmann::json::parse(ReadFile(kDocument));
    nlohmann::json read = nlohmann::json::parse(ReadFile(back));
    auto colors = [](const nlohmann::json& doc) {
        std::map<std::string, std::pair<bool, std::vector<double>>> out;
        for (const nlohmann::json& c : doc.at("customColors"))
            out[c.at("name")] = {c.value("spot", false), c.at("cmyk").get<std::vector<double>>()};
        return out;
    };
    auto layers = [](const nlohmann::json& doc) {
        std::vector<std::string> out;
        for (const nlohmann::json& l : doc.at("layers")) out.push_back(l.at("title"));
        return out;
    };
    auto expected = colors(written), got = colors(read);
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_EQ(got[name].first, value.first) << name;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[name].second[i], value.second[i], 1e-4) << name;
    }
    EXPECT_EQ(layers(read), layers(written));
}

TEST(PdfWriter, AFailedWriteNamesTheFileAndLeavesNothing)
{
    std::string dir = MakeTempDir("pdf-fail");
    ASSERT_EQ(mkdir((dir + "/taken.pdf").c_str(), 0755), 0);
    for (const std::string& out : {dir + "/missing/out.pdf", dir + "/taken.pdf"}) {
        ProgramResult r = RunProgram({ZVHOST, "convert", kDocument, out});
        EXPECT_EQ(r.status, 1) << out << ": " << r.err;
        EXPECT_NE(r.err.find(out), std::string::npos) << r.err;
    }
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"taken.pdf"}));
    EXPECT_EQ(Names(dir + "/taken.pdf"), std::vector<std::string>());
}

// The opacity of a path and a gradient on a stroke are written; what PDF output leaves out is said
// on stderr, and the rest of the page is still written.
TEST(PdfWriter, OpacityAndGradientStrokesAreWrittenAndWhatIsLeftOutIsReported)
{
    if (Program("pdftoppm").empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    std::string dir = MakeTempDir("pdf-notes");
    auto square = [](int x, const std::string& extra) {
        return R"({"type": "path", "closed": true, "segments": [{"p": [)" + std::to_string(x) + R"(, 10]}, {"p": [)" +
               std::to_string(x + 20) + R"(, 10]}, {"p": [)" + std::to_string(x + 20) + R"(, 30]}, {"p": [)" +
               std::to_string(x) + R"(, 30]}], )" + extra + "}";
    };
    const std::string black = R"("style": {"fill": {"gray": 1}})";
    WriteFile(dir + "/doc.json",
              R"({"format": "zvdoc", "version": 1, "artboards": [[0, 40, 160, 0]],
 "gradients": [{"name": "g", "stops": [{"color": {"gray": 0}, "ramp": 0}, {"color": {"gray": 1}, "ramp": 100}]}],
 "layers": [{"title": "Layer 1", "art": [)" +
                  square(10, R"("opacity": 0.5, )" + black) + ", " +
                  R"({"type": "group", "opacity": 0.5, "children": [)" + square(40, black) + "]}, " +
                  square(70, R"("effects": [{"name": "Drop Shadow"}], )" + black) + ", " +
                  square(100, R"("style": {"stroke": {"gradient": "g", "origin": [100, 0], "length": 20}, )"
                              R"("width": 2})") +
                  ", " +
                  R"({"type": "mesh", "bounds": [130, 30, 150, 10], "data": {}}]}]})");
    ProgramResult r = RunProgram({ZVHOST, "convert", dir + "/doc.json", dir + "/out.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* note : {"opacity and blending modes of groups", "live effects are not written",
                             "mesh is not written: meshes are not drawn"})
        EXPECT_NE(r.err.find(std::string("zvhost: note: ") + note), std::string::npos) << note << "\n" << r.err;

    ProgramResult draw =
        RunProgram({Program("pdftoppm"), "-r", "72", "-gray", "-png", "-singlefile", dir + "/out.pdf", dir + "/drawn"});
    ASSERT_EQ(draw.status, 0) << draw.err;
    cairo_surface_t* s = cairo_image_surface_create_from_png((dir + "/drawn.png").c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(s);
    auto grey = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(s) + (size_t)(40 - y) * cairo_image_surface_get_stride(s);
        return (int)(reinterpret_cast<const uint32_t*>(row)[x] & 255);
    };
    EXPECT_NEAR(grey(20, 20), 128, 10) << "the half-opaque square over white paper";
    EXPECT_LT(grey(50, 20), 20) << "the group's square, written opaque";
    EXPECT_LT(grey(80, 20), 20) << "the square written without its effect";
    // The stroke runs from white at x = 100 to black at x = 120.
    EXPECT_NEAR(grey(110, 30), 128, 25) << "half-way along the stroke's top edge";
    EXPECT_LT(grey(120, 20), 40) << "the stroke's right edge";
    EXPECT_GT(grey(110, 20), 235) << "inside the stroked square";
    cairo_surface_destroy(s);
}
