// The subtract command run by zvhost as an operator would: the mask and inverse-mask layers it adds
// on top, measured on rendered pictures, which layer is cut by which, and the cautions that leave
// the document as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "e2e/Pictures.h"
#include "e2e/RunProgram.h"

using namespace zvtest;
using nlohmann::json;

namespace {

// Three layers: "Top" (a stroked circle and a triangle), "Middle" (a square) and "Target" (a
// 180 x 100 pt ground with a small mark on it).
std::string Fixture() { return std::string(ZV_SOURCE_DIR) + "/tests/fixtures/subtract_layers.json"; }

class Subtract : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("subtract");
        fEnv = {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"XDG_STATE_HOME", MakeTempDir("state")}};
    }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZVHOST);
        return RunProgram(args, fEnv);
    }

    // Runs the command on `doc` with the art of the named layers selected; the document after it.
    json Run(const std::string& doc, const std::vector<std::string>& layers, ProgramResult* result = nullptr)
    {
        std::vector<std::string> args = {"run", doc, "subtract", "--save", fDir + "/out.json"};
        for (const std::string& layer : layers) {
            args.push_back("--select");
            args.push_back("layer:" + layer);
        }
        ProgramResult r = Zvhost(args);
        if (result) *result = r;
        EXPECT_TRUE(r.status == 0 || result) << r.err;
        std::string saved = ReadFile(fDir + "/out.json");
        return saved.empty() ? json() : json::parse(saved);
    }

    json AsSaved(const std::string& doc)
    {
        EXPECT_EQ(Zvhost({"convert", doc, fDir + "/before.json"}).status, 0);
        return json::parse(ReadFile(fDir + "/before.json"));
    }

    // The number of pixels, at `scale` pixels per point, that `art` covers on the page of `doc`
    // with everything it paints painted black.
    size_t CoveredPixels(json doc, json art, double scale)
    {
        std::function<void(json&)> blacken = [&](json& a) {
            if (a.contains("style")) {
                json& style = a["style"];
                for (const char* paint : {"fill", "stroke"})
                    if (style.contains(paint)) style[paint] = {{"gray", 1}};
            }
            if (a.contains("children"))
                for (json& child : a["children"]) blacken(child);
        };
        for (json& a : art) blacken(a);
        doc["layers"] = json::array({{{"title", "Measured"}, {"art", art}}});
        WriteFile(fDir + "/measured.json", doc.dump());
        const std::string dpi = std::to_string((int)(72 * scale));
        ProgramResult r = Zvhost({"render", fDir + "/measured.json", "-o", fDir + "/measured.png", "--dpi", dpi});
        EXPECT_EQ(r.status, 0) << r.err;
        Mask black;
        EXPECT_TRUE(LoadMask(fDir + "/measured.png", black, MostlyBlack));
        return black.Count();
    }

    std::string fDir;
    std::map<std::string, std::string> fEnv;
};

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

std::vector<std::string> Titles(const json& doc)
{
    std::vector<std::string> titles;
    for (const json& layer : doc["layers"]) titles.push_back(layer["title"]);
    return titles;
}

const json& LayerArt(const json& doc, const std::string& title)
{
    for (const json& layer : doc["layers"])
        if (layer["title"] == title) return layer["art"];
    static const json none = json::array();
    ADD_FAILURE() << "no layer " << title;
    return none;
}

// The shapes a new layer starts with, as a list of closed paths (a compound path's members).
std::vector<json> Shapes(const json& art)
{
    if (art.value("type", "") == "compound") return art["children"].get<std::vector<json>>();
    return {art};
}

bool IsWhiteUnstroked(const json& path)
{
    const json& style = path.value("style", json::object());
    return style.value("fill", json()) == json{{"cmyk", {0, 0, 0, 0}}} && !style.contains("stroke");
}

}  // namespace

TEST_F(Subtract, MaskAndInverseMaskShareTheTargetsAreaBetweenThem)
{
    json before = AsSaved(Fixture());
    json after = Run(Fixture(), {"Top", "Target"});
    ASSERT_FALSE(after.is_null());
    EXPECT_EQ(Titles(after), (std::vector<std::string>{"Mask1", "Inverse Mask1", "Top", "Middle", "Target"}));

    // The document's own layers are as they were; each new layer is its shapes in front of a copy
    // of the target's art.
    json kept = after;
    kept["layers"].erase(kept["layers"].begin(), kept["layers"].begin() + 2);
    EXPECT_EQ(WithoutSelection(kept), before);
    const json& targetArt = LayerArt(before, "Target");
    for (const char* title : {"Mask1", "Inverse Mask1"}) {
        SCOPED_TRACE(title);
        json art = WithoutSelection(LayerArt(after, title));
        ASSERT_EQ(art.size(), targetArt.size() + 1);
        for (const json& shape : Shapes(art[0])) EXPECT_TRUE(IsWhiteUnstroked(shape)) << shape.dump();
        art.erase(0);
        EXPECT_EQ(art, targetArt);
    }

    // Measured at 10 pixels per point: the mask covers what the upper layer paints (the circle's
    // stroke included), and the mask and the inverse mask together cover the target's 180 x 100 pt
    // once, without overlapping.
    const double scale = 10;
    json mask = json::array({LayerArt(after, "Mask1")[0]});
    json inverse = json::array({LayerArt(after, "Inverse Mask1")[0]});
    size_t maskPixels = CoveredPixels(before, mask, scale);
    size_t inversePixels = CoveredPixels(before, inverse, scale);
    size_t bothPixels = CoveredPixels(before, json::array({mask[0], inverse[0]}), scale);
    size_t topPixels = CoveredPixels(before, LayerArt(before, "Top"), scale);
    size_t targetPixels = CoveredPixels(before, LayerArt(before, "Target"), scale);
    EXPECT_NEAR((double)targetPixels, 180 * 100 * scale * scale, 0.001 * targetPixels);
    EXPECT_NEAR((double)maskPixels, (double)topPixels, 0.005 * topPixels);
    EXPECT_NEAR((double)(maskPixels + inversePixels), (double)targetPixels, 0.005 * targetPixels);
    EXPECT_NEAR((double)bothPixels, (double)targetPixels, 0.005 * targetPixels);
}

TEST_F(Subtract, TheLowestSelectedLayerIsCutByTheOnesAbove)
{
    json before = AsSaved(Fixture());
    struct Case {
        std::vector<std::string> selected;
        const char* target;
        size_t shapes;  // the cutting shapes: the upper layers' objects
    } cases[] = {
        {{"Top", "Middle"}, "Middle", 2},  // "Target" plays no part
        {{"Middle", "Target"}, "Target", 1},
        {{"Top", "Middle", "Target"}, "Target", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        json after = Run(Fixture(), c.selected);
        ASSERT_EQ(after["layers"].size(), 5u);
        for (const char* title : {"Mask1", "Inverse Mask1"}) {
            json art = WithoutSelection(LayerArt(after, title));
            ASSERT_FALSE(art.empty());
            if (std::string(title) == "Mask1") {
                EXPECT_EQ(Shapes(art[0]).size(), c.shapes) << art[0].dump();
            }
            art.erase(0);
            EXPECT_EQ(art, LayerArt(before, c.target)) << title;
        }
    }

    // Run again on its own result: the new layers take the next free numbers.
    json first = Run(Fixture(), {"Top", "Target"});
    WriteFile(fDir + "/first.json", first.dump());
    json second = Run(fDir + "/first.json", {"Top", "Target"});
    EXPECT_EQ(Titles(second), (std::vector<std::string>{"Mask2", "Inverse Mask2", "Mask1", "Inverse Mask1", "Top",
                                                        "Middle", "Target"}));
}

TEST_F(Subtract, WithoutTwoSelectedLayersItCautionsAndChangesNothing)
{
    json single = AsSaved(Fixture());
    single["layers"] = json::array({single["layers"][2]});
    WriteFile(fDir + "/single.json", single.dump());
    struct Case {
        std::string doc;
        std::vector<std::string> selected;
        const char* message;
    } cases[] = {
        {Fixture(), {}, "No artwork to process is selected."},
        {Fixture(), {"Middle"}, "Select artwork on at least two visible layers."},
        {fDir + "/single.json", {"Target"}, "Select artwork on at least two visible layers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        json before = AsSaved(c.doc);
        ProgramResult r;
        json after = Run(c.doc, c.selected, &r);
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(WithoutSelection(after), before);
    }
}
