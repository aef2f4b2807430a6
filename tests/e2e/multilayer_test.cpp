// The marker layers for printing in several passes, run by zvhost as an operator would: the
// layers each variant inserts under the top layer, their rectangles and colours in the saved
// document, and the documents the command refuses.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/PluginTexts.h"
#include "e2e/RunProgram.h"

using nlohmann::json;

namespace {

json Square(double left, double bottom, double size)
{
    return {{"type", "path"},
            {"closed", true},
            {"style", {{"fill", {{"cmyk", {0, 1, 0, 0}}}}}},
            {"segments",
             {{{"p", {left, bottom}}},
              {{"p", {left + size, bottom}}},
              {{"p", {left + size, bottom + size}}},
              {{"p", {left, bottom + size}}}}}};
}

json Layer(const char* title, std::vector<json> art, bool visible = true)
{
    return {{"title", title}, {"visible", visible}, {"art", json(art)}};
}

std::string Document(std::vector<json> layers)
{
    return json{{"format", "zvdoc"}, {"version", 1}, {"artboards", json::array({json::array({0, 500, 500, 0})})}, {"layers", json(layers)}}.dump();
}

class MultiLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("multilayer");
        fEnv = {{"XDG_CONFIG_HOME", MakeTempDir("multilayer-config")},
                {"XDG_STATE_HOME", MakeTempDir("multilayer-state")},
                {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}};
    }

    // Runs the command on `doc` (a file, or the text of one) and answers the saved document.
    json Run(const std::string& doc, std::vector<std::string> steps, int expectedStatus, json* transcript = nullptr)
    {
        std::string path = doc;
        if (doc[0] == '{') {
            path = fDir + "/doc.json";
            WriteFile(path, doc);
        }
        std::vector<std::string> args = {ZVHOST, "run", path, "multilayer", "--save", fDir + "/after.json",
                                          "--transcript", fDir + "/transcript.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        ProgramResult r = RunProgram(args, fEnv);
        EXPECT_EQ(r.status, expectedStatus) << r.err;
        if (transcript) *transcript = json::parse(ReadFile(fDir + "/transcript.json"));
        return json::parse(ReadFile(fDir + "/after.json"));
    }

    std::string fDir;
    std::map<std::string, std::string> fEnv;
};

// A marker layer's one rectangle: its corners and its fill.
struct Marker {
    std::string title;
    std::vector<double> cmyk;
};

void ExpectMarkers(const json& saved, const std::vector<std::string>& before, const std::vector<Marker>& markers,
                   double left, double bottom, double right, double top)
{
    // The markers come right under the top layer; the document's own layers keep their order.
    std::vector<std::string> titles;
    for (const json& layer : saved["layers"]) titles.push_back(layer["title"]);
    std::vector<std::string> expected = {before[0]};
    for (const Marker& m : markers) expected.push_back(m.title);
    expected.insert(expected.end(), before.begin() + 1, before.end());
    ASSERT_EQ(titles, expected);
    for (size_t i = 0; i < markers.size(); ++i) {
        SCOPED_TRACE(markers[i].title + " #" + std::to_string(i + 1));
        const json& layer = saved["layers"][i + 1];
        EXPECT_NE(layer.value("printed", true), false);
        EXPECT_NE(layer.value("visible", true), false);
        ASSERT_EQ(layer["art"].size(), 1u);
        const json& rect = layer["art"][0];
        EXPECT_EQ(rect["type"], "path");
        EXPECT_EQ(rect.value("selected", false), false);
        EXPECT_EQ(rect["style"]["fill"]["cmyk"], json(markers[i].cmyk));
        EXPECT_FALSE(rect["style"].contains("stroke")) << rect["style"].dump();
        std::vector<std::pair<double, double>> corners;
        for (const json& s : rect["segments"]) corners.push_back({s["p"][0], s["p"][1]});
        EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{left, bottom}, {left, top}, {right, top}, {right, bottom}}));
    }
}

const std::vector<double> kYellow = {0, 0, 1, 0}, kBlack = {0, 0, 0, 1}, kBlack30 = {0, 0, 0, (double)0.3f};

// The three variants on a document of two visible layers and a hidden one whose art lies far away.
TEST_F(MultiLayer, EachVariantInsertsItsMarkersUnderTheTopLayer)
{
    const std::string doc = Document({Layer("Top", {Square(100, 100, 50)}), Layer("Base", {Square(20, 30, 40)}),
                                      Layer("Hidden", {Square(400, 400, 50)}, false)});
    const std::vector<std::string> layers = {"Top", "Base", "Hidden"};
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<Marker> markers;
    } cases[] = {
        {"default: 4 layers", {"--press", "1"}, {{"white", kYellow}, {"black", kBlack30}}},
        {"3 layers", {"--set", "4=on", "--press", "1"}, {{"white", kYellow}}},
        {"5 layers", {"--set", "6=on", "--press", "1"}, {{"white", kYellow}, {"black", kBlack}, {"white", kYellow}}},
        {"4 layers chosen", {"--set", "6=on", "--set", "5=on", "--press", "1"}, {{"white", kYellow}, {"black", kBlack30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json transcript;
        json saved = Run(doc, c.steps, 0, &transcript);
        ExpectMarkers(saved, layers, c.markers, 20, 30, 150, 150);
        EXPECT_EQ(transcript["alerts"].size(), 0u) << transcript["alerts"].dump();
    }

    // A second run on the result adds a second set above the first.
    WriteFile(fDir + "/once.json", Run(doc, {"--press", "1"}, 0).dump());
    json twice = Run(fDir + "/once.json", {"--set", "4=on", "--press", "1"}, 0);
    ExpectMarkers(twice, {"Top", "white", "black", "Base", "Hidden"}, {{"white", kYellow}}, 20, 30, 150, 150);
}

// Visible layers that hold nothing give a rectangle of no size at the origin.
TEST_F(MultiLayer, EmptyVisibleLayersGiveAnEmptyRectangle)
{
    json saved = Run(Document({Layer("A", {}), Layer("B", {})}), {"--set", "4=on", "--press", "1"}, 0);
    ExpectMarkers(saved, {"A", "B"}, {{"white", kYellow}}, 0, 0, 0, 0);
}

// Fewer than two visible layers, or a cancelled dialog: the document stays as it was.
TEST_F(MultiLayer, RefusedOrCancelledLeavesTheDocument)
{
    const std::string refusal = zvtest::EnglishText("kNoDocumentErrMsg");
    struct Case {
        const char* what;
        std::string doc;
        std::vector<std::string> steps;
        int status;
        bool refused;
    } cases[] = {
        {"one layer", Document({Layer("Only", {Square(0, 0, 10)})}), {"--press", "1"}, 1, true},
        {"one of two visible", Document({Layer("A", {Square(0, 0, 10)}), Layer("B", {Square(0, 0, 10)}, false)}),
         {"--press", "1"},
         1,
         true},
        {"cancelled", Document({Layer("A", {Square(0, 0, 10)}), Layer("B", {Square(0, 0, 10)})}), {"--press", "2"}, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json transcript;
        json saved = Run(c.doc, c.steps, c.status, &transcript);
        // Saved unchanged: the same as the document saved without a command.
        std::vector<std::string> args = {ZVHOST, "run", fDir + "/doc.json", "launcher", "--save", fDir + "/plain.json"};
        ASSERT_EQ(RunProgram(args, fEnv).status, 0);
        EXPECT_EQ(saved, json::parse(ReadFile(fDir + "/plain.json")));
        EXPECT_EQ(transcript["dialogsOpened"].size(), c.refused ? 0u : 1u);
        if (c.refused) {
            ASSERT_EQ(transcript["alerts"].size(), 1u) << transcript["alerts"].dump();
            EXPECT_EQ(transcript["alerts"][0]["kind"], "error");
            EXPECT_EQ(transcript["alerts"][0]["text"], refusal);
        } else {
            EXPECT_EQ(transcript["alerts"].size(), 0u);
        }
    }
}

}  // namespace
