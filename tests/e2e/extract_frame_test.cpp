// The cut frame and cut line commands run by zvhost as an operator would: the frame checked on
// rendered pictures against the art it goes around, its style, the cut plate of the layered EPS
// output, the dialog's cases, and the document left as it was when nothing is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "e2e/Pictures.h"
#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;
using nlohmann::json;

namespace {

constexpr double kMillimetre = 72.0 / 25.4;

std::string Fixture() { return std::string(ZV_SOURCE_DIR) + "/tests/fixtures/cut_frame_parts.json"; }

class CutFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("cut-frame");
        fEnv = {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"XDG_STATE_HOME", MakeTempDir("state")}};
    }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZVHOST);
        return RunProgram(args, fEnv);
    }

    // Runs `command` on `doc` with the art of layer "Art" selected; the document after it.
    json RunOn(const std::string& doc, const std::string& command, std::vector<std::string> steps,
               ProgramResult* result = nullptr)
    {
        std::vector<std::string> args = {"run", doc, command, "--select", "layer:Art", "--save", fDir + "/out.json",
                                         "--transcript", fDir + "/transcript.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        ProgramResult r = Zvhost(args);
        if (result) *result = r;
        EXPECT_TRUE(r.status == 0 || result) << r.err;
        std::string saved = ReadFile(fDir + "/out.json");
        return saved.empty() ? json() : json::parse(saved);
    }

    // A document as zvhost saves it, for comparing with what a command left.
    json AsSaved(const std::string& doc)
    {
        EXPECT_EQ(Zvhost({"convert", doc, fDir + "/before.json"}).status, 0);
        return json::parse(ReadFile(fDir + "/before.json"));
    }

    std::string fDir;
    std::map<std::string, std::string> fEnv;
};

// `doc` without the selection, which the runs set with --select.
json WithoutSelection(json doc)
{
    if (doc.is_object()) {
        doc.erase("selected");
        for (auto& [key, value] : doc.items()) value = WithoutSelection(value);
    } else if (doc.is_array()) {
        for (json& value : doc) value = WithoutSelection(value);
    }
    return doc;
}

bool IsFrameMember(const json& path)
{
    return path.value("type", "") == "path" && path.contains("tags") && path["tags"].contains("ZelvaneExtractFrameTag");
}

// The frame's contours: the art on top of layer "Art" when it is a tagged path or a compound path of
// tagged paths.
std::vector<json> FrameContours(const json& doc)
{
    const json& top = doc["layers"][0]["art"][0];
    if (IsFrameMember(top)) return {top};
    std::vector<json> members;
    if (top.value("type", "") == "compound")
        for (const json& m : top["children"])
            if (IsFrameMember(m)) members.push_back(m);
    return members;
}

// The bounds (left, bottom, right, top) of the frame's anchor points.
std::array<double, 4> AnchorBounds(const std::vector<json>& contours)
{
    std::array<double, 4> b = {1e9, 1e9, -1e9, -1e9};
    for (const json& c : contours)
        for (const json& s : c["segments"]) {
            double x = s["p"][0], y = s["p"][1];
            b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        }
    return b;
}

// Exact Euclidean distance (in pixels) from every pixel to the nearest pixel of `mask`
// (separable squared-distance transform).
std::vector<float> DistanceToMask(const Mask& mask)
{
    const double inf = 1e20;
    const int w = mask.width, h = mask.height;
    std::vector<double> g((size_t)w * h);
    auto transform1d = [inf](const std::vector<double>& f, std::vector<double>& d) {
        const int n = (int)f.size();
        std::vector<int> v(n);
        std::vector<double> z(n + 1);
        int k = 0;
        v[0] = 0;
        z[0] = -inf;
        z[1] = inf;
        for (int q = 1; q < n; ++q) {
            double s = ((f[q] + (double)q * q) - (f[v[k]] + (double)v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
            while (s <= z[k]) {
                --k;
                s = ((f[q] + (double)q * q) - (f[v[k]] + (double)v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = inf;
        }
        k = 0;
        for (int q = 0; q < n; ++q) {
            while (z[k + 1] < q) ++k;
            d[q] = (double)(q - v[k]) * (q - v[k]) + f[v[k]];
        }
    };
    std::vector<double> f, d;
    f.resize(h);
    d.resize(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = mask.At(x, y) ? 0 : inf;
        transform1d(f, d);
        for (int y = 0; y < h; ++y) g[(size_t)y * w + x] = d[y];
    }
    f.resize(w);
    d.resize(w);
    std::vector<float> out((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = g[(size_t)y * w + x];
        transform1d(f, d);
        for (int x = 0; x < w; ++x) out[(size_t)y * w + x] = (float)std::sqrt(d[x]);
    }
    return out;
}

}  // namespace

TEST_F(CutFrame, EnclosesEveryPaintedPixelAtTheOffsetAndLeavesTheArtAsItWas)
{
    // Text, an image, a clipping group, a symbol instance, a ring and a stroked open path; 1 mm,
    // round joins, inner contours kept (the defaults).
    json before = AsSaved(Fixture());
    json after = RunOn(Fixture(), "extract-frame", {"--press", "1"});
    ASSERT_FALSE(after.is_null());

    std::vector<json> contours = FrameContours(after);
    ASSERT_FALSE(contours.empty()) << after["layers"][0]["art"][0].dump();
    for (const json& c : contours) {
        const json& style = c["style"];
        EXPECT_FALSE(style.contains("fill")) << style.dump();
        EXPECT_EQ(style["stroke"]["custom"], "CutContour") << style.dump();
        EXPECT_EQ(style["stroke"].value("tint", 0.0), 0.0);
        EXPECT_NEAR(style["width"].get<double>(), 0.001, 1e-6);
        EXPECT_FALSE(style.contains("dash"));
        EXPECT_TRUE(c.value("closed", false));
    }
    // Everything else is the art as it was, and the colour's swatch is there once.
    json rest = after["layers"][0]["art"];
    rest.erase(0);
    EXPECT_EQ(WithoutSelection(rest), before["layers"][0]["art"]);
    int swatches = 0;
    for (const json& s : after["swatches"]) swatches += s["name"] == "CutContour";
    EXPECT_EQ(swatches, 1);

    // Pictures at 30 pixels per point: the art as painted, and the frame filled.
    const double scale = 30;
    const std::string dpi = std::to_string((int)(72 * scale));
    ASSERT_EQ(Zvhost({"render", Fixture(), "-o", fDir + "/art.png", "--dpi", dpi}).status, 0);
    json frameDoc = before;
    json frame = contours.size() == 1 ? contours[0] : json{{"type", "compound"}, {"children", contours}};
    auto fillBlack = [](json& path) { path["style"] = {{"fill", {{"gray", 1}}}}; };
    if (frame["type"] == "compound")
        for (json& m : frame["children"]) fillBlack(m);
    else
        fillBlack(frame);
    frameDoc["layers"] = json::array({{{"title", "Frame"}, {"art", json::array({frame})}}});
    WriteFile(fDir + "/frame.json", frameDoc.dump());
    ProgramResult r = Zvhost({"render", fDir + "/frame.json", "-o", fDir + "/frame.png", "--dpi", dpi});
    ASSERT_EQ(r.status, 0) << r.err;
    Mask art, inside;
    ASSERT_TRUE(LoadMask(fDir + "/art.png", art, Painted));
    ASSERT_TRUE(LoadMask(fDir + "/frame.png", inside, MostlyBlack));
    ASSERT_EQ(art.width, inside.width);
    ASSERT_EQ(art.height, inside.height);

    size_t artPixels = 0, outside = 0;
    for (size_t i = 0; i < art.on.size(); ++i) {
        artPixels += art.on[i];
        outside += art.on[i] && !inside.on[i];
    }
    ASSERT_GT(artPixels, 10000u);
    EXPECT_EQ(outside, 0u) << "painted pixels outside the frame";

    // Every pixel along the frame's edge lies at the offset from the nearest painted pixel, within
    // 0.1 pt and the pictures' own rounding (a pixel each).
    std::vector<float> distance = DistanceToMask(art);
    const double expected = kMillimetre * scale, tolerance = 0.1 * scale + 2;
    size_t edge = 0, off = 0;
    double worst = 0;
    for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x) {
            if (!inside.At(x, y)) continue;
            if (inside.At(x - 1, y) && inside.At(x + 1, y) && inside.At(x, y - 1) && inside.At(x, y + 1)) continue;
            ++edge;
            double error = std::fabs(distance[(size_t)y * inside.width + x] - expected);
            worst = std::max(worst, error);
            off += error > tolerance;
        }
    ASSERT_GT(edge, 1000u);
    EXPECT_EQ(off, 0u) << off << " of " << edge << " edge pixels off the offset; the worst by " << worst / scale
                       << " pt";

    // The layered EPS output puts the frame on the cut plate of the cut file (which carries every
    // painted object, so that the plotter's marks register), and on no other file.
    std::string gs = FindProgramOnPath("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string eps = MakeTempDir("cut-eps");
    r = Zvhost({"run", fDir + "/out.json", "eps", "--pref", "PrintLayerCheck=true", "--output", eps + "/job.eps"});
    ASSERT_EQ(r.status, 0) << r.err;
    size_t cutFiles = 0;
    for (const std::string& name : FilesIn(eps, ".eps")) {
        SCOPED_TRACE(name);
        bool cutFile = name.size() > 7 && name.compare(name.size() - 7, 7, "_99.eps") == 0;
        cutFiles += cutFile;
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(gs, eps + "/" + name, MakeTempDir("cut-plates"), 72, plates), "");
        size_t cutInk = plates.count("CutContour") ? plates["CutContour"].InkedPixels() : 0;
        if (cutFile) {
            EXPECT_GT(cutInk, 100u);
        } else {
            EXPECT_EQ(cutInk, 0u);
        }
    }
    EXPECT_EQ(cutFiles, 1u);
}

TEST_F(CutFrame, DialogCases)
{
    // A ring alone: 28 pt square with a 12 pt hole, at (128, 26).
    json ringDoc = AsSaved(Fixture());
    json ring;
    for (const json& a : ringDoc["layers"][0]["art"])
        if (a.value("name", "") == "ring") ring = a;
    ringDoc["layers"][0]["art"] = json::array({ring});
    WriteFile(fDir + "/ring.json", ringDoc.dump());

    struct Case {
        const char* what;
        std::vector<std::string> steps;
        size_t contours;
        double grownBy;  // how far the frame's anchors lie outside the ring's
    } cases[] = {
        {"inner contours kept", {"--press", "1"}, 2, kMillimetre},
        {"outer outline only", {"--set", "5=off", "--press", "1"}, 1, kMillimetre},
        // The dialog starts from the values confirmed last.
        {"offset 0 is played as 0.001", {"--set", "5=on", "--set", "3=0", "--press", "1"}, 2, 0.001},
        {"miter join", {"--set", "3=1", "--set", "4=Miter", "--press", "1"}, 2, kMillimetre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json after = RunOn(fDir + "/ring.json", "extract-frame", c.steps);
        std::vector<json> contours = FrameContours(after);
        ASSERT_EQ(contours.size(), c.contours) << after["layers"][0]["art"][0].dump();
        std::array<double, 4> b = AnchorBounds(contours);
        EXPECT_NEAR(b[0], 128 - c.grownBy, 0.05);
        EXPECT_NEAR(b[1], 26 - c.grownBy, 0.05);
        EXPECT_NEAR(b[2], 156 + c.grownBy, 0.05);
        EXPECT_NEAR(b[3], 54 + c.grownBy, 0.05);
    }

    // In a document measured in points, small offsets typed into the field are taken as they are
    // (GTK's own rewriting of the field's text once kept the dialog from closing).
    json pointsDoc = ringDoc;
    pointsDoc.erase("rulerUnits");
    WriteFile(fDir + "/ring-pt.json", pointsDoc.dump());
    {
        // The last confirmed 1 mm shows as "2.83 pt" there; confirmed unchanged, it stays 1 mm.
        json after = RunOn(fDir + "/ring-pt.json", "extract-frame", {"--press", "1"});
        std::array<double, 4> b = AnchorBounds(FrameContours(after));
        EXPECT_NEAR(b[0], 128 - kMillimetre, 0.002);
        EXPECT_NEAR(b[3], 54 + kMillimetre, 0.002);
    }
    for (double offset : {0.1, 0.01, 2.5}) {
        SCOPED_TRACE(offset);
        char value[32];
        std::snprintf(value, sizeof value, "3=%g", offset);
        json after = RunOn(fDir + "/ring-pt.json", "extract-frame", {"--set", value, "--press", "1"});
        std::array<double, 4> b = AnchorBounds(FrameContours(after));
        EXPECT_NEAR(b[0], 128 - offset, 0.005);
        EXPECT_NEAR(b[3], 54 + offset, 0.005);
    }

    // The miter limit field is enabled exactly while the miter join is chosen.
    for (const char* join : {"Miter", "Bevel", "Round"}) {
        RunOn(fDir + "/ring.json", "extract-frame", {"--set", std::string("4=") + join, "--press", "1"});
        json transcript = json::parse(ReadFile(fDir + "/transcript.json"));
        bool limitEnabled = false, labelEnabled = false;
        for (const json& item : transcript["dialogsOpened"][0]["itemsAtPress"]) {
            if (item["item"] == 6) limitEnabled = item["enabled"];
            if (item["item"] == 9) labelEnabled = item["enabled"];
        }
        bool miter = std::string(join) == "Miter";
        EXPECT_EQ(limitEnabled, miter) << join;
        EXPECT_EQ(labelEnabled, miter) << join;
    }
}

TEST_F(CutFrame, AnImageIsCutAroundItsRectangle)
{
    json doc = AsSaved(Fixture());
    json photo;
    for (const json& a : doc["layers"][0]["art"])
        if (a.value("name", "") == "photo") photo = a;
    doc["layers"][0]["art"] = json::array({photo});
    WriteFile(fDir + "/photo.json", doc.dump());
    json after = RunOn(fDir + "/photo.json", "extract-frame", {"--set", "4=Miter", "--press", "1"});
    std::vector<json> contours = FrameContours(after);
    ASSERT_EQ(contours.size(), 1u);
    // The image spans (50, 30)-(68, 50); miter joins keep the rectangle's corners.
    std::array<double, 4> b = AnchorBounds(contours);
    const double d = kMillimetre;
    EXPECT_NEAR(b[0], 50 - d, 0.05);
    EXPECT_NEAR(b[1], 30 - d, 0.05);
    EXPECT_NEAR(b[2], 68 + d, 0.05);
    EXPECT_NEAR(b[3], 50 + d, 0.05);
    EXPECT_EQ(WithoutSelection(after["layers"][0]["art"][1]), photo);
}

TEST_F(CutFrame, NothingToCutOrCancelledLeavesTheDocumentAsItWas)
{
    const char* unpainted = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 100, 0]],
      "layers": [{"title": "Art", "art": [{"type": "path", "closed": true,
        "segments": [{"p": [10, 10]}, {"p": [10, 50]}, {"p": [50, 50]}, {"p": [50, 10]}]}]}]})";
    WriteFile(fDir + "/unpainted.json", unpainted);
    struct Case {
        std::string doc;
        std::vector<std::string> steps;
        int status;
        const char* message;  // in the caution, or null
    } cases[] = {
        {fDir + "/unpainted.json", {}, 3, "No artwork to process is selected."},
        {Fixture(), {"--press", "2"}, 0, nullptr},  // the user's own cancel, as in every dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        json before = AsSaved(c.doc);
        ProgramResult r;
        json after = RunOn(c.doc, "extract-frame", c.steps, &r);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        EXPECT_EQ(WithoutSelection(after), before);
    }
}

TEST_F(CutFrame, CutLineStylesTheSelectedPathsAndMakesOneSwatch)
{
    json before = AsSaved(Fixture());
    json after = RunOn(Fixture(), "cutline", {});
    // Run again on its own result: the colour and swatch are not made twice.
    WriteFile(fDir + "/again.json", after.dump());
    after = RunOn(fDir + "/again.json", "cutline", {});
    int swatches = 0, colours = 0;
    for (const json& s : after["swatches"]) swatches += s["name"] == "CutContour";
    for (const json& c : after["customColors"]) colours += c["name"] == "CutContour";
    EXPECT_EQ(swatches, 1);
    EXPECT_EQ(colours, 1);
    const json& line = after["layers"][0]["art"][5];
    ASSERT_EQ(line.value("name", ""), "line");
    EXPECT_TRUE(IsFrameMember(line)) << line.dump();
    EXPECT_EQ(line["style"]["stroke"]["custom"], "CutContour");
    EXPECT_NEAR(line["style"]["width"].get<double>(), 0.001, 1e-6);
    EXPECT_FALSE(line["style"].contains("fill"));
    // Text and images are not paths: they are left as they were.
    EXPECT_EQ(WithoutSelection(after["layers"][0]["art"][0]), before["layers"][0]["art"][0]);
    EXPECT_EQ(WithoutSelection(after["layers"][0]["art"][1]), before["layers"][0]["art"][1]);
}
