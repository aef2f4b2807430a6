// The watermark command's checks of the document's layout, each refusal with its message and the
// document as it was afterwards; the watermark fills that pass to the dialog; cancelling the dialog
// leaving the document as it was; the hot folder history in the dialog.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "e2e/PluginTexts.h"
#include "e2e/RunProgram.h"

using namespace zvtest;
using nlohmann::json;

namespace {

const std::string kCard = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/watermark_card.json";

// The layers of the card: 0 the watermark layer (top), 1 the design.
json& WatermarkArt(json& doc) { return doc["layers"][0]["art"]; }
json& DesignArt(json& doc) { return doc["layers"][1]["art"]; }
// The watermark rectangle filled with CMYK white.
json& WhiteRect(json& doc) { return WatermarkArt(doc)[1]; }

class WatermarkChecks : public ::testing::Test {
protected:
    void SetUp() override { fDir = MakeTempDir("watermark"); }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", MakeTempDir("watermark-config")},
                                 {"XDG_STATE_HOME", MakeTempDir("watermark-state")},
                                 {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR},
                                 {"ZV_STRICT_ERROR_FRAMES", "1"}});
    }

    // The card changed by `change`, written to a file of its own.
    std::string Card(const std::function<void(json&)>& change)
    {
        json doc = json::parse(ReadFile(kCard));
        change(doc);
        const std::string path = fDir + "/card" + std::to_string(++fCount) + ".json";
        WriteFile(path, doc.dump(1));
        return path;
    }

    // The document as saved when no command changes it.
    std::string CanonicalSave(const std::string& doc)
    {
        const std::string path = fDir + "/canonical.json";
        EXPECT_EQ(Zvhost({"run", doc, "launcher", "--save", path}).status, 0);
        return ReadFile(path);
    }

    struct Run {
        ProgramResult result;
        json transcript;
        std::string saved;
    };
    Run Watermark(const std::string& doc, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"run", doc, "watermark", "--save", fDir + "/after.json", "--transcript",
                                         fDir + "/t.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Nothing of an earlier run is read as this one's.
        std::remove((fDir + "/after.json").c_str());
        std::remove((fDir + "/t.json").c_str());
        Run run{Zvhost(args), json(), ""};
        run.transcript = json::parse(ReadFile(fDir + "/t.json"));
        run.saved = ReadFile(fDir + "/after.json");
        return run;
    }

    std::string fDir;
    int fCount = 0;
};

// A PNG's pixels as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[(size_t)y * width + x]; }
};

Picture ReadPng(const std::string& path)
{
    Picture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.rgb.push_back(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + (size_t)y * stride)[x] &
                                0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return p;
}

int Channel(uint32_t c, int shift) { return (int)((c >> shift) & 0xFF); }
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}
int Count(const Picture& p, uint32_t colour, int tolerance)
{
    int n = 0;
    for (uint32_t c : p.rgb) n += Near(c, colour, tolerance);
    return n;
}
double Brightness(const Picture& p)
{
    double sum = 0;
    for (uint32_t c : p.rgb) sum += Channel(c, 0) + Channel(c, 8) + Channel(c, 16);
    return p.rgb.empty() ? 0 : sum / (3.0 * p.rgb.size());
}

json Rect(const std::string& name, double l, double b, double r, double t, const json& fill)
{
    json segments = json::array();
    for (auto p : {std::make_pair(l, b), std::make_pair(r, b), std::make_pair(r, t), std::make_pair(l, t)})
        segments.push_back({{"p", {p.first, p.second}}});
    return {{"type", "path"}, {"name", name}, {"closed", true}, {"style", {{"fill", fill}, {"stroke", nullptr}}},
            {"segments", segments}};
}

// Each layout the command refuses, with the message it shows; nothing is left changed.
TEST_F(WatermarkChecks, RefusalsShowTheirMessageAndLeaveTheDocument)
{
    const json onePixel = {{"type", "raster"}, {"name", "photo"}, {"bounds", {100, 60, 110, 50}},
                           {"png", "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="}};
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* tag;
    } cases[] = {
        {"one visible layer", [](json& d) { d["layers"][0]["visible"] = false; }, "kNotEnoughLayerErrMsg"},
        {"two artboards", [](json& d) { d["artboards"].push_back({200, 120, 400, 0}); }, "kMultipleArtboardErrMsg"},
        {"empty colour layer", [](json& d) { DesignArt(d) = json::array(); }, "kNoDataError2Msg"},
        {"an embedded image in a watermark layer", [&](json& d) { WatermarkArt(d).push_back(onePixel); },
         "kImpossibleArt3ErrMsg"},
        {"a placed image in a watermark layer",
         [](json& d) {
             WatermarkArt(d).push_back(
                 {{"type", "placed"}, {"name", "photo"}, {"bounds", {100, 60, 110, 50}}, {"file", "photo.png"}});
         },
         "kImpossibleArt3ErrMsg"},
        {"live effects", [](json& d) { WhiteRect(d)["effects"] = {{{"name", "Drop Shadow"}}}; }, "kHasEffectsArtErrMsg"},
        {"a stroke", [](json& d) { WhiteRect(d)["style"]["stroke"] = {{"cmyk", {0, 0, 0, 0}}}; },
         "kStrokePaintExistErrMsg"},
        {"a grey 10 % fill", [](json& d) { WhiteRect(d)["style"]["fill"] = {{"gray", 0.1}}; }, "kFillColorNotWhiteErrMsg"},
        {"an unpainted fill", [](json& d) { WhiteRect(d)["style"]["fill"] = nullptr; }, "kFillColorNotWhiteErrMsg"},
        {"text not filled white", [](json& d) { WatermarkArt(d)[0]["style"]["fill"] = {{"cmyk", {0, 0, 0, 0.2}}}; },
         "kFillColorNotWhiteErrMsg"},
        {"a gradient with a grey stop",
         [](json& d) {
             d["gradients"] = {{{"name", "fade"}, {"type", "linear"},
                                {"stops", {{{"color", {{"gray", 0}}}, {"ramp", 0}, {"mid", 50}, {"opacity", 1}},
                                           {{"color", {{"gray", 0.5}}}, {"ramp", 100}, {"mid", 50}, {"opacity", 1}}}}}};
             WhiteRect(d)["style"]["fill"] = {{"gradient", "fade"}};
         },
         "kFillColorNotWhiteErrMsg"},
    };
    // The placed image's file, beside the documents.
    cairo_surface_t* photo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
    ASSERT_EQ(cairo_surface_write_to_png(photo, (fDir + "/photo.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(photo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = Card(c.change);
        Run run = Watermark(doc);
        EXPECT_EQ(run.result.status, 1) << run.result.err;
        ASSERT_EQ(run.transcript["alerts"].size(), 1u) << run.transcript["alerts"].dump();
        EXPECT_EQ(UnixLines(run.transcript["alerts"][0]["text"].get<std::string>()), EnglishText(c.tag));
        EXPECT_EQ(run.transcript["dialogsOpened"].size(), 0u);
        EXPECT_EQ(run.saved, CanonicalSave(doc));
    }
}

// White in every colour model, and a gradient of white stops, passes the checks: the dialog
// opens; cancelling it leaves the document as it was.
TEST_F(WatermarkChecks, WhiteFillsPassToTheDialog)
{
    struct Case {
        const char* what;
        std::function<void(json&)> change;
    } cases[] = {
        {"the card: CMYK white, grey 0 and white text", [](json&) {}},
        {"RGB white", [](json& d) { WhiteRect(d)["style"]["fill"] = {{"rgb", {1, 1, 1}}}; }},
        {"a gradient of white stops",
         [](json& d) {
             d["gradients"] = {{{"name", "white"}, {"type", "linear"},
                                {"stops", {{{"color", {{"gray", 0}}}, {"ramp", 0}, {"mid", 50}, {"opacity", 1}},
                                           {{"color", {{"cmyk", {0, 0, 0, 0}}}}, {"ramp", 100}, {"mid", 50}, {"opacity", 1}}}}}};
             WhiteRect(d)["style"]["fill"] = {{"gradient", "white"}};
         }},
        {"hidden art is not checked",
         [](json& d) {
             json grey = Rect("hidden grey", 90, 30, 100, 40, {{"gray", 0.5}});
             grey["hidden"] = true;
             WatermarkArt(d).push_back(grey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = Card(c.change);
        Run run = Watermark(doc, {"--press", "2"});
        EXPECT_EQ(run.result.status, 0) << run.result.err;  // a cancel shows nothing
        EXPECT_EQ(run.transcript["alerts"].size(), 0u) << run.transcript["alerts"].dump();
        ASSERT_EQ(run.transcript["dialogsOpened"].size(), 1u);
        EXPECT_EQ(run.transcript["filesWritten"].size(), 0u);
        EXPECT_EQ(run.saved, CanonicalSave(doc));
    }
}

// Cancel puts back what the command unlocked and the layers' states: locked art, a locked layer, a
// hidden layer with locked art, and the current selection's absence.
TEST_F(WatermarkChecks, CancelLeavesLocksAndLayerStates)
{
    const std::string doc = Card([](json& d) {
        WhiteRect(d)["locked"] = true;
        DesignArt(d)[0]["locked"] = true;
        d["layers"][1]["editable"] = false;
        json hidden = {{"title", "Notes"}, {"visible", false}, {"editable", false}, {"printed", false},
                       {"art", json::array()}};
        json note = Rect("note", 5, 5, 15, 15, {{"cmyk", {0, 0, 0, 1}}});
        note["locked"] = true;
        hidden["art"].push_back(note);
        d["layers"].push_back(hidden);
    });
    const std::string before = CanonicalSave(doc);
    ASSERT_NE(before.find("\"locked\": true"), std::string::npos) << "the save shows locks";
    Run run = Watermark(doc, {"--press", "2"});
    EXPECT_EQ(run.result.status, 0) << run.result.err;  // a cancel shows nothing
    EXPECT_EQ(run.transcript["alerts"].size(), 0u) << run.transcript["alerts"].dump();
    EXPECT_EQ(run.transcript["dialogsOpened"].size(), 1u);
    EXPECT_EQ(run.saved, before);
}

// The hot folder field lists the history of the last folders, most recent first, and shows the
// most recent one.
TEST_F(WatermarkChecks, HotFolderHistoryFillsThePopup)
{
    std::vector<std::string> args = {"--pref", "WatermarkHotFolderPathHistory0=/hot/a",
                                     "--pref", "WatermarkHotFolderPathHistory1=/hot/b",
                                     "--pref", "WatermarkHotFolderPathHistory3=/hot/d",
                                     "--press", "2"};
    Run run = Watermark(kCard, args);
    EXPECT_EQ(run.result.status, 0) << run.result.err;  // a cancel shows nothing
    ASSERT_EQ(run.transcript["dialogsOpened"].size(), 1u);
    const json& dialog = run.transcript["dialogsOpened"][0];
    const json& items = dialog.contains("itemsAtPress") ? dialog["itemsAtPress"] : dialog["items"];
    const json* folder = ItemOf(items, 30);
    ASSERT_NE(folder, nullptr) << dialog.dump();
    EXPECT_EQ((*folder)["text"], "/hot/a");
    EXPECT_EQ((*folder)["entries"], json::array({"/hot/a", "/hot/b", "/hot/d"}));

    // No history: an empty field and an empty list.
    Run empty = Watermark(kCard, {"--press", "2"});
    ASSERT_EQ(empty.transcript["dialogsOpened"].size(), 1u);
    const json& d2 = empty.transcript["dialogsOpened"][0];
    const json* field = ItemOf(d2.contains("itemsAtPress") ? d2["itemsAtPress"] : d2["items"], 30);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ((*field)["text"], "");
    EXPECT_EQ((*field)["entries"].size(), 0u);
}

// The dialog shows the design rendered with its watermarks: the design's own colours are in the
// picture, the light view differs from the normal one and is lighter, and the document is as it
// was after a cancel.
TEST_F(WatermarkChecks, PreviewShowsTheDesignWithItsWatermarks)
{
    if (EnvOr("DISPLAY", "").empty()) GTEST_SKIP() << "the dialog pictures need a display";
    // The card as the host draws it: the design's ground and its spot colour, at points inside
    // them and clear of the watermark shapes (1 px a point at 72 dpi; y grows downwards).
    const std::string rendered = fDir + "/card.png";
    ASSERT_EQ(Zvhost({"render", kCard, "-o", rendered, "--dpi", "72"}).status, 0);
    const Picture card = ReadPng(rendered);
    ASSERT_GT(card.width, 0);
    const uint32_t ground = card.At(100, 120 - 60), gold = card.At(150, 120 - 80);
    ASSERT_FALSE(Near(ground, gold, 30)) << "two distinct design colours";

    const std::string normal = fDir + "/normal.png", light = fDir + "/light.png";
    Run run = Watermark(kCard, {"--snapshot", normal, "--set", "35=on", "--snapshot", light, "--press", "2"});
    EXPECT_EQ(run.result.status, 0) << run.result.err;  // a cancel shows nothing
    EXPECT_EQ(run.transcript["alerts"].size(), 0u) << run.transcript["alerts"].dump();
    EXPECT_EQ(run.saved, CanonicalSave(kCard));
    const Picture a = ReadPng(normal), b = ReadPng(light);
    ASSERT_GT(a.width, 0) << run.result.err;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The preview is scaled to its item, so the colours are compared, not positions. A dialog
    // without the picture has no pixel of the design's colours.
    const int area = a.width * a.height;
    EXPECT_GT(Count(a, ground, 24), area / 100) << "the design's ground in the normal view";
    EXPECT_GT(Count(a, gold, 24), area / 1000) << "the spot colour in the normal view";
    EXPECT_GT(Count(b, gold, 40), area / 1000) << "the spot colour in the light view";
    int changed = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) changed += !Near(a.rgb[i], b.rgb[i], 8);
    EXPECT_GT(changed, area / 200) << "the light view differs from the normal one";
    EXPECT_GT(Brightness(b), Brightness(a)) << "the light view is lighter";
}

}  // namespace
