// The taper command run by zvhost through the launcher's taper button, as an operator would: the
// developed frame and the warp measured on the saved document, and the cases where the design does
// not fit, the cylinder is straight, or the document is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"


using nlohmann::json;

namespace {

constexpr double kMm = 72 / 25.4;
constexpr double kKappa = 0.5522847498307936;

json Corner(double x, double y) { return {{"p", {x, y}}}; }

json Rectangle(double left, double bottom, double width, double height, const char* name)
{
    return {{"type", "path"},
            {"name", name},
            {"closed", true},
            {"style", {{"fill", {{"cmyk", {0, 1, 1, 0}}}}}},
            {"segments",
             {Corner(left, bottom), Corner(left, bottom + height), Corner(left + width, bottom + height),
              Corner(left + width, bottom)}}};
}

json Circle(double cx, double cy, double r)
{
    const double k = kKappa * r;
    auto point = [](double x, double y, double ix, double iy, double ox, double oy) {
        return json{{"p", {x, y}}, {"in", {ix, iy}}, {"out", {ox, oy}}};
    };
    return {{"type", "path"},
            {"name", "disc"},
            {"closed", true},
            {"style", {{"fill", {{"cmyk", {1, 0, 0, 0}}}}}},
            {"segments",
             {point(cx, cy + r, cx - k, cy + r, cx + k, cy + r), point(cx + r, cy, cx + r, cy + k, cx + r, cy - k),
              point(cx, cy - r, cx + k, cy - r, cx - k, cy - r), point(cx - r, cy, cx - r, cy - k, cx - r, cy + k)}}};
}

// A "Design" layer holding `art`, on one artboard (or two). (A vector: a braced list of one json
// value would be that value itself, not an array of it.)
std::string Document(const std::vector<json>& art, int artboards = 1)
{
    json boards = json::array();
    for (int i = 0; i < artboards; ++i) boards.push_back({i * 1000, 1000, i * 1000 + 900, 0});
    return json{{"format", "zvdoc"},
                {"version", 1},
                {"artboards", boards},
                {"layers", json::array({json{{"title", "Design"}, {"art", json(art)}}})}}
        .dump();
}

// The cup of the examples: U = 80 mm, L = 60 mm, H = 110 mm, and the slant S as the command
// computes it (single precision).
float Slant(float upper, float lower, float height)
{
    const float half = (upper - lower) * 0.5f;
    return std::sqrt(height * height + half * half);
}

class Taper : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("taper");
        fConfig = MakeTempDir("config");
        fEnv = {{"XDG_CONFIG_HOME", fConfig}, {"XDG_STATE_HOME", MakeTempDir("state")}};
    }

    // Runs taper on `doc` (all selected unless `select` is false) with the dialog set to U, L,
    // H, P in millimetres and OK pressed (Cancel when `cancel`).
    ProgramResult Run(const std::string& doc, std::vector<std::string> settings, bool select = true)
    {
        WriteFile(fDir + "/in.json", doc);
        std::vector<std::string> args = {ZVHOST, "run", fDir + "/in.json", "taper", "--save", fDir + "/out.json",
                                         "--transcript", fDir + "/transcript.json"};
        if (select) args.insert(args.end(), {"--select", "all"});
        args.insert(args.end(), settings.begin(), settings.end());
        std::remove((fDir + "/out.json").c_str());
        return RunProgram(args, fEnv);
    }

    static std::vector<std::string> Cup(double u, double l, double h, double p)
    {
        auto mm = [](double v) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", v);
            return std::string(text);
        };
        return {"--set", "8=" + mm(u), "--set", "9=" + mm(l), "--set", "10=" + mm(h), "--set", "11=" + mm(p),
                "--press", "1"};
    }

    json Saved() { return json::parse(ReadFile(fDir + "/out.json")); }
    json AsSaved(const std::string& doc)
    {
        WriteFile(fDir + "/plain.json", doc);
        EXPECT_EQ(RunProgram({ZVHOST, "convert", fDir + "/plain.json", fDir + "/before.json"}, fEnv).status, 0);
        return json::parse(ReadFile(fDir + "/before.json"));
    }
    json Transcript() { return json::parse(ReadFile(fDir + "/transcript.json")); }
    json Preferences() { return json::parse(ReadFile(fConfig + "/zvhost/preferences.json")); }

    std::string fDir, fConfig;
    std::map<std::string, std::string> fEnv;
};

const json* FindNamed(const json& art, const std::string& name)
{
    for (const json& a : art) {
        if (a.value("name", "") == name) return &a;
        if (a.contains("children"))
            if (const json* found = FindNamed(a["children"], name)) return found;
    }
    return nullptr;
}

std::vector<std::array<double, 2>> Anchors(const json& path)
{
    std::vector<std::array<double, 2>> points;
    for (const json& s : path["segments"]) points.push_back({s["p"][0].get<double>(), s["p"][1].get<double>()});
    return points;
}

// Points along a saved path's curves (closing curve included).
std::vector<std::array<double, 2>> Along(const json& path, int perCurve)
{
    const json& s = path["segments"];
    auto at = [](const json& seg, const char* key) {
        const json& p = seg.contains(key) ? seg[key] : seg["p"];
        return std::array<double, 2>{p[0].get<double>(), p[1].get<double>()};
    };
    std::vector<std::array<double, 2>> out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto a = at(s[i], "p"), b = at(s[i], "out"), c = at(s[(i + 1) % s.size()], "in"),
                   d = at(s[(i + 1) % s.size()], "p");
        for (int k = 0; k < perCurve; ++k) {
            const double t = (double)k / perCurve, u = 1 - t;
            out.push_back({u * u * u * a[0] + 3 * u * u * t * b[0] + 3 * u * t * t * c[0] + t * t * t * d[0],
                           u * u * u * a[1] + 3 * u * u * t * b[1] + 3 * u * t * t * c[1] + t * t * t * d[1]});
        }
    }
    return out;
}

}  // namespace

TEST_F(Taper, TheDesignWidensLikeTheConeInsideTheDevelopedFrame)
{
    // A 100 x 50 pt label with a ring (a compound path) on it, the label's bottom edge at y = 100.
    json flatRing = {{"type", "compound"}, {"name", "ring"}, {"children", {Circle(150, 125, 20), Circle(150, 125, 10)}}};
    const std::string doc = Document({flatRing, Rectangle(100, 100, 100, 50, "label")});
    ProgramResult r = Run(doc, Cup(80, 60, 110, 30));
    ASSERT_EQ(r.status, 0) << r.err;
    const json after = Saved();

    ASSERT_EQ(after["layers"].size(), 2u);
    const json& layer = after["layers"][0];
    EXPECT_EQ(layer["title"], "ZV_Taper_Layer1");
    EXPECT_EQ(after["layers"][1]["title"], "Design");
    EXPECT_EQ(after["layers"][1].value("visible", true), false);
    EXPECT_EQ(after["layers"][1]["art"], AsSaved(doc)["layers"][0]["art"]) << "the original art changed";

    // The bounding rectangle on top, unpainted; the artboard is its bounds.
    const json& bounds = layer["art"][0];
    EXPECT_EQ(bounds["name"], "ZV_Taper_Frame");
    const auto b = Anchors(bounds);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(after["artboards"][0], json({b[0][0], b[1][1], b[2][0], b[0][1]}));

    // The developed frame: bottom edge W = pi U, top edge U / L times as long, height S.
    const json* frame = FindNamed(layer["art"], "ZV_Taper_Frame_080.00_060.00_110.00_030.00");
    ASSERT_NE(frame, nullptr);
    const auto f = Anchors(*frame);  // bottom-left, top-left, top-right, bottom-right
    ASSERT_EQ(f.size(), 4u);
    const double bottomEdge = f[3][0] - f[0][0], topEdge = f[2][0] - f[1][0];
    const double upper = 80 * kMm, lower = 60 * kMm;
    EXPECT_NEAR(bottomEdge, upper * M_PI, 0.01);
    EXPECT_NEAR(topEdge / bottomEdge, upper / lower, 1e-5);
    EXPECT_NEAR(f[1][1] - f[0][1], Slant(80 * kMm, 60 * kMm, 110 * kMm), 0.01);
    EXPECT_NEAR(f[1][1] - f[0][1], 313.1, 0.05);
    const double centre = (f[0][0] + f[3][0]) / 2, frameBottom = f[0][1], frameTop = f[1][1];
    EXPECT_NEAR(frameBottom, 100 - 30 * kMm, 1e-3);  // P below the design

    // Every point of the design moved about the frame's centre line by D(y) / L.
    auto factor = [&](double y) { return 1 + (upper / lower - 1) * (y - frameBottom) / (frameTop - frameBottom); };
    const json* label = FindNamed(layer["art"], "label");
    const json* ring = FindNamed(layer["art"], "ring");
    ASSERT_TRUE(label && ring);
    const auto l = Anchors(*label);
    EXPECT_NEAR(l[3][0] - l[0][0], 109.05, 0.005);
    EXPECT_NEAR(l[2][0] - l[1][0], 114.38, 0.005);
    for (const auto& p : Along(*label, 20)) {
        const double original = 150 + (p[0] - centre) / factor(p[1]);  // back to the flat design
        const bool onSide = std::fabs(original - 100) < 0.05 || std::fabs(original - 200) < 0.05;
        const bool onEdge = std::fabs(p[1] - 100) < 1e-6 || std::fabs(p[1] - 150) < 1e-6;
        EXPECT_TRUE(onSide || onEdge) << p[0] << ", " << p[1];
    }
    // Each member of the ring is moved once, like everything else.
    ASSERT_EQ((*ring)["children"].size(), 2u);
    for (int member = 0; member < 2; ++member) {
        const double radius = member == 0 ? 20 : 10;
        double worst = 0;
        for (const auto& p : Along((*ring)["children"][member], 50)) {
            const double x = 150 + (p[0] - centre) / factor(p[1]);
            worst = std::max(worst, std::fabs(std::hypot(x - 150, p[1] - 125) - radius) * factor(p[1]));
        }
        EXPECT_LT(worst, 0.05) << "member " << member;
    }

    // The four settings are stored.
    const json prefs = Preferences()["Zelvane"];
    EXPECT_NEAR(prefs["TaperDiameterUpper"].get<double>(), upper, 1e-3);
    EXPECT_NEAR(prefs["TaperDiameterLower"].get<double>(), lower, 1e-3);
    EXPECT_NEAR(prefs["TaperMediaHeight"].get<double>(), 110 * kMm, 1e-3);
    EXPECT_NEAR(prefs["TaperDesignPsition"].get<double>(), 30 * kMm, 1e-3);
}

TEST_F(Taper, AStraightCylinderKeepsTheDesignsSizeAndNeedsNoEnvelope)
{
    const std::string doc = Document({Rectangle(100, 100, 100, 50, "label")});
    ProgramResult r = Run(doc, Cup(70, 70, 110, 30));
    ASSERT_EQ(r.status, 0) << r.err;
    const json after = Saved();
    const json& art = after["layers"][0]["art"];
    const json* label = FindNamed(art, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["segments"], AsSaved(doc)["layers"][0]["art"][0]["segments"]);
    EXPECT_EQ(after.dump().find("\"pluginArt\""), std::string::npos);
    // The bounding rectangle reaches P below the design.
    const auto b = Anchors(art[0]);
    EXPECT_NEAR(b[0][1], 100 - 30 * kMm, 1e-3);
    EXPECT_NEAR(b[1][1], 150, 1e-9);
}

TEST_F(Taper, WhatDoesNotFitOrCannotBeTaperedIsToldAndLeavesTheDocumentAsItWas)
{
    const float slant = Slant(80 * kMm, 60 * kMm, 110 * kMm);
    const double tooWide = 80 * kMm * M_PI + 1;
    struct Case {
        const char* name;
        std::string doc;
        std::vector<std::string> steps;
        bool select;
        int status;
        std::string alert;  // the start of the alert's text, "" for none
        bool changed;
        bool dialog;
    } cases[] = {
        {"exactly S high at P = 0", Document({Rectangle(100, 100, 50, slant, "label")}), Cup(80, 60, 110, 0), true, 0,
         "", true, true},
        {"0.01 pt higher", Document({Rectangle(100, 100, 50, slant + 0.01, "label")}), Cup(80, 60, 110, 0), true, 1,
         "The artwork does not fit on the media", false, true},
        {"wider than W", Document({Rectangle(0, 100, tooWide, 20, "label")}), Cup(80, 60, 110, 30), true, 1,
         "The artwork does not fit on the media", false, true},
        {"wider than W / 6 warns", Document({Rectangle(100, 100, 120, 20, "label")}), Cup(80, 60, 110, 30), true, 3,
         "The artwork is wider than recommended.\nFor best results, keep it no wider than 41.9 mm.", true, true},
        {"narrower than W / 6", Document({Rectangle(100, 100, 118, 20, "label")}), Cup(80, 60, 110, 30), true, 0, "",
         true, true},
        {"two artboards", Document({Rectangle(100, 100, 50, 20, "label")}, 2), Cup(80, 60, 110, 30), true, 1,
         "This function works only with documents that have a single artboard.", false, false},
        {"nothing selected", Document({Rectangle(100, 100, 50, 20, "label")}), Cup(80, 60, 110, 30), false, 3,
         "No artwork to process is selected.", false, false},
        // (How a cancelled command ends is the host's business: not checked here.)
        {"cancelled", Document({Rectangle(100, 100, 50, 20, "label")}), {"--set", "8=90", "--press", "2"}, true, -1,
         "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramResult r = Run(c.doc, c.steps, c.select);
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status) << r.err;
        }
        const json transcript = Transcript();
        if (c.alert.empty()) {
            EXPECT_TRUE(transcript["alerts"].empty()) << transcript["alerts"];
        } else {
            ASSERT_EQ(transcript["alerts"].size(), 1u) << r.err;
            EXPECT_EQ(transcript["alerts"][0]["text"].get<std::string>().rfind(c.alert, 0), 0u)
                << transcript["alerts"][0]["text"];
        }
        EXPECT_EQ(!transcript["dialogsOpened"].empty(), c.dialog);
        json before = AsSaved(c.doc), after = Saved();
        before.erase("file");
        after.erase("file");
        if (c.changed) {
            EXPECT_EQ(after["layers"][0]["title"], "ZV_Taper_Layer1");
        } else {
            // The selection the command was given is part of the document as it was.
            if (c.select) before["layers"][0]["art"][0]["selected"] = true;
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(Taper, LoweringTheUpperDiameterPullsTheLowerOneAndThePositionFollowsTheHeight)
{
    const std::string doc = Document({Rectangle(100, 100, 50, 20, "label")});
    ProgramResult r = Run(doc, {"--set", "9=70", "--set", "8=50", "--set", "11=90", "--set", "10=40", "--press", "2"});
    ASSERT_TRUE(r.status == 0 || r.status == 3) << r.err;
    // The fields as they stood when the button was pressed.
    auto shownAtPress = [this] {
        std::map<int, std::string> shown;
        const json transcript = Transcript();
        for (const json& item : transcript["dialogsOpened"][0]["itemsAtPress"])
            if (item.contains("text")) shown[item["item"].get<int>()] = item["text"];
        return shown;
    };
    std::map<int, std::string> shown = shownAtPress();
    EXPECT_EQ(shown[8], "50 mm");
    EXPECT_EQ(shown[9], "50 mm");
    EXPECT_EQ(shown[10], "40 mm");
    EXPECT_EQ(shown[11], "40 mm");
    // Raising them again leaves the lower values where they are.
    r = Run(doc, {"--set", "9=60", "--set", "8=100", "--set", "11=30", "--set", "10=200", "--press", "2"});
    shown = shownAtPress();
    EXPECT_EQ(shown[9], "60 mm");
    EXPECT_EQ(shown[11], "30 mm");
}
