// The 2.5D relief output run by zvhost as an operator would: the layer files of the EPS output plus
// an emboss file named after the dialog's settings, read by Ghostscript; the dialog's mode switch
// and the settings it keeps; the refusals, each leaving the document as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/PluginTexts.h"
#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;
using nlohmann::json;

namespace {

const std::string kSign = std::string(ZV_SOURCE_DIR) + "/samples/sign.json";

std::string Unix(std::string s)
{
    for (size_t at; (at = s.find('\r')) != std::string::npos;) s.erase(at, 1);
    return s;
}

std::set<std::string> Names(const std::map<std::string, Plate>& plates, bool inkedOnly)
{
    std::set<std::string> names;
    for (const auto& p : plates)
        if (!inkedOnly || p.second.InkedPixels() > 0) names.insert(p.first);
    return names;
}

std::set<std::string> ProcessAnd(std::set<std::string> spots)
{
    spots.insert({"Cyan", "Magenta", "Yellow", "Black"});
    return spots;
}

// The settings the run stored, but the language every start stores.
std::map<std::string, json> StoredSettings(const json& transcript)
{
    std::map<std::string, json> stored;
    for (const json& p : transcript["preferences"])
        if (p["key"] != "Language") stored[p["key"].get<std::string>()] = p["value"];
    return stored;
}

class Relief : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("relief");
        fConfig = MakeTempDir("relief-config");
        fState = MakeTempDir("relief-state");
    }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", fConfig},
                                 {"XDG_STATE_HOME", fState},
                                 {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    }

    // A folder of its own for one run's output.
    std::string NewFolder(const std::string& name)
    {
        std::string path = fDir + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }

    // The document as zvhost saves it when no command changes it, with the same selection.
    std::string CanonicalSave(const std::string& doc, const std::vector<std::string>& select)
    {
        std::string path = fDir + "/canonical.json";
        std::vector<std::string> args = {"run", doc, "launcher", "--save", path};
        args.insert(args.end(), select.begin(), select.end());
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string text = ReadFile(path);
        std::remove(path.c_str());
        return text;
    }

    std::map<std::string, Plate> Separate(const std::string& eps)
    {
        std::map<std::string, Plate> plates;
        EXPECT_EQ(SeparateEps(Gs(), eps, MakeTempDir("relief-plates"), 36, plates), "") << eps;
        return plates;
    }

    std::string fDir, fConfig, fState;
};

// Both modes on the sample sign (a process-colour plate on a white underbase, an arrow and a ring
// selected): the files of the example, the emboss file holding exactly the selection on its mode's
// plate, and the other files printing what the EPS output prints for the same ink.
TEST_F(Relief, EmbossFileCarriesTheSettingsAndOnlyTheSelection)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    const std::vector<std::string> select = {"--select", "name:arrow", "--select", "name:ring"};
    const std::string before = CanonicalSave(kSign, select);

    // The layered EPS output of the same document, to compare the ordinary inks with.
    const std::string epsOut = NewFolder("eps");
    ASSERT_EQ(Zvhost({"run", kSign, "eps", "--pref", "PrintLayerCheck=true", "--output", epsOut + "/sign.eps"}).status, 0);
    std::map<std::string, std::string> epsFileOfCode;  // "01" → the file
    for (const std::string& f : FilesIn(epsOut)) epsFileOfCode[f.substr(f.size() - 6, 2)] = epsOut + "/" + f;
    ASSERT_EQ(epsFileOfCode.size(), 2u) << "White and Color";

    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> suffixes;  // after "sign_ZV_LAYER_03_<stamp>", in plan order
        std::string embossInk;
        std::map<std::string, json> stored;  // the settings the run keeps
    } cases[] = {
        // Standard mode, level 5 (the default), shape 2, order 1: value 17.
        {"standard", {"--set", "7=on"}, {"_01_01.eps", "_02_05.eps", "_03_3017215.eps"}, "HstEmboss_Clear",
         {{"25DZVOutputShape", 2}}},
        // High speed, level 4: value 05; the emboss colour layer comes before the colour layer.
        {"high speed",
         {"--set", "14=on", "--set", "15=4", "--set", "11=on"},
         {"_01_01.eps", "_02_3005124.eps", "_03_05.eps"},
         "HstEmboss_Color",
         {{"25DZVOutputMode", 2}, {"25DZVOutputLevel", 4}, {"25DZVOutputOrder", 2}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fConfig = MakeTempDir("relief-config");  // the default settings for each case
        const std::string out = NewFolder("out" + std::to_string(++n));
        std::vector<std::string> args = {"run", kSign, "relief", "--output", out + "/sign.eps", "--save",
                                         fDir + "/after.json", "--transcript", fDir + "/transcript.json"};
        args.insert(args.end(), select.begin(), select.end());
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.end(), {"--press", "1"});
        const time_t start = time(nullptr);
        ProgramResult r = Zvhost(args);
        const time_t end = time(nullptr);
        ASSERT_EQ(r.status, 0) << r.err;

        std::vector<std::string> files = FilesIn(out);
        ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
        const std::string head = "sign_ZV_LAYER_03_";
        ASSERT_EQ(files[0].compare(0, head.size(), head), 0) << files[0];
        const std::string stamp = files[0].substr(head.size(), 6);
        EXPECT_EQ(StampsBetween(start, end).count(stamp), 1u) << stamp << " is not a time of the run";
        std::map<std::string, std::string> fileOfSuffix;
        for (const std::string& suffix : c.suffixes) {
            const std::string name = head + stamp + suffix;
            EXPECT_EQ(std::count(files.begin(), files.end(), name), 1) << name << " in " << ::testing::PrintToString(files);
            fileOfSuffix[suffix] = out + "/" + name;
        }

        for (const std::string& suffix : c.suffixes) {
            SCOPED_TRACE(suffix);
            const std::string code = suffix.substr(4, 2);
            std::map<std::string, Plate> plates = Separate(fileOfSuffix[suffix]);
            if (code == "30") {
                EXPECT_EQ(Names(plates, false), ProcessAnd({c.embossInk}));
                EXPECT_EQ(Names(plates, true), std::set<std::string>{c.embossInk});
                const Plate& emboss = plates[c.embossInk];
                // The page is 270 pt high: point (x, y) is pixel (x / 2, (270 - y) / 2).
                auto inked = [&](double x, double y) { return emboss.Ink((int)(x / 2), (int)((270 - y) / 2)) > 0; };
                EXPECT_TRUE(inked(80, 142)) << "the arrow";
                EXPECT_TRUE(inked(105 + 74.5, 142)) << "the ring";
                EXPECT_FALSE(inked(105, 200)) << "the ring's hole";
                EXPECT_FALSE(inked(300, 60)) << "the plate, which is not selected";
                EXPECT_FALSE(inked(300, 140)) << "the caption, which is not selected";
                continue;
            }
            ASSERT_EQ(epsFileOfCode.count(code), 1u);
            std::map<std::string, Plate> expected = Separate(epsFileOfCode[code]);
            EXPECT_EQ(Names(plates, false), Names(expected, false));
            for (const auto& p : expected) {
                ASSERT_EQ(plates[p.first].pixels.size(), p.second.pixels.size()) << p.first;
                EXPECT_TRUE(plates[p.first].pixels == p.second.pixels) << p.first << " differs from the EPS output's";
            }
        }

        json transcript = json::parse(ReadFile(fDir + "/transcript.json"));
        EXPECT_EQ(transcript["alerts"].size(), 0u) << transcript["alerts"].dump();
        std::map<std::string, json> stored = c.stored;
        stored["ZVEpsFilePath"] = out + "/sign.eps";
        EXPECT_EQ(StoredSettings(transcript), stored);
        EXPECT_EQ(ReadFile(fDir + "/after.json"), before);
    }
}

// A path inside a clipping group is embossed as far as the clipping path lets it show; the group's
// other objects do not reach the emboss file.
TEST_F(Relief, ClippedShapeIsEmbossedAsItShows)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    // A clip 20..100 square; inside it a selected bar from x 0 to 200 and an unselected square.
    const std::string doc = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 200, 200, 0]],
 "layers": [{"title": "Art", "art": [
  {"type": "group", "clipped": true, "children": [
   {"type": "path", "closed": true, "style": {"clip": true},
    "segments": [{"p": [20, 20]}, {"p": [100, 20]}, {"p": [100, 100]}, {"p": [20, 100]}]},
   {"type": "path", "name": "bar", "closed": true, "style": {"fill": {"cmyk": [1, 0, 0, 0]}},
    "segments": [{"p": [0, 50]}, {"p": [200, 50]}, {"p": [200, 70]}, {"p": [0, 70]}]},
   {"type": "path", "closed": true, "style": {"fill": {"cmyk": [0, 1, 0, 0]}},
    "segments": [{"p": [30, 25]}, {"p": [90, 25]}, {"p": [90, 45]}, {"p": [30, 45]}]}]},
  {"type": "path", "closed": true, "style": {"fill": {"cmyk": [0, 0, 1, 0]}},
   "segments": [{"p": [120, 120]}, {"p": [180, 120]}, {"p": [180, 180]}, {"p": [120, 180]}]}]}]})";
    const std::string path = fDir + "/clipped.json";
    WriteFile(path, doc);
    const std::string out = NewFolder("out");
    ProgramResult r = Zvhost({"run", path, "relief", "--select", "name:bar", "--press", "1", "--output", out + "/c.eps"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);  // Color, Emboss
    ASSERT_NE(files[1].find("_02_3017115.eps"), std::string::npos) << files[1];
    std::map<std::string, Plate> plates = Separate(out + "/" + files[1]);
    EXPECT_EQ(Names(plates, true), std::set<std::string>{"HstEmboss_Clear"});
    const Plate& emboss = plates["HstEmboss_Clear"];
    auto inked = [&](double x, double y) { return emboss.Ink((int)(x / 2), (int)((180 - y) / 2)) > 0; };
    EXPECT_TRUE(inked(60, 60)) << "the bar inside the clip";
    EXPECT_FALSE(inked(10, 60)) << "the bar outside the clip";
    EXPECT_FALSE(inked(150, 60)) << "the bar outside the clip";
    EXPECT_FALSE(inked(60, 35)) << "the unselected square in the same group";
    EXPECT_EQ(emboss.InkedPixels(), (size_t)(40 * 10)) << "80 x 20 pt at 36 dpi";
}

// The dialog shows the stored settings (a value outside its range as the default), offers levels
// 3-5 only in high-speed mode, and keeps a change as soon as it is made, even when cancelled.
TEST_F(Relief, DialogKeepsModeLevelShapeAndOrder)
{
    const std::vector<std::string> all = {"1", "2", "3", "4", "5"}, high = {"3", "4", "5"};
    struct Case {
        const char* what;
        std::vector<std::string> prefs, steps;
        std::string levelAtOpen;
        std::vector<std::string> entriesAtOpen;
        std::string levelAtCancel;
        std::vector<std::string> entriesAtCancel;
        std::map<std::string, json> stored;
    } cases[] = {
        {"defaults", {}, {}, "5", all, "5", all, {}},
        {"to high speed keeps 5", {}, {"--set", "14=on"}, "5", all, "5", high,
         {{"25DZVOutputMode", 2}, {"25DZVOutputLevel", 5}}},
        {"to high speed lifts 2 to 3", {"25DZVOutputLevel=2"}, {"--set", "14=on"}, "2", all, "3", high,
         {{"25DZVOutputMode", 2}, {"25DZVOutputLevel", 3}}},
        {"and back keeps 3", {"25DZVOutputLevel=2"}, {"--set", "14=on", "--set", "13=on"}, "2", all, "3", all,
         {{"25DZVOutputMode", 1}, {"25DZVOutputLevel", 3}}},
        {"to standard keeps 4", {"25DZVOutputMode=2", "25DZVOutputLevel=4"}, {"--set", "13=on"}, "4", high, "4", all,
         {{"25DZVOutputMode", 1}, {"25DZVOutputLevel", 4}}},
        {"level 1 is out of range in high speed", {"25DZVOutputMode=2", "25DZVOutputLevel=1"}, {}, "5", high, "5",
         high, {}},
        {"level 9 is out of range", {"25DZVOutputLevel=9", "25DZVOutputShape=7"}, {}, "5", all, "5", all, {}},
        {"a level is kept", {}, {"--set", "15=2"}, "5", all, "2", all, {{"25DZVOutputLevel", 2}}},
        {"shape and order are kept", {}, {"--set", "8=on", "--set", "11=on"}, "5", all, "5", all,
         {{"25DZVOutputShape", 3}, {"25DZVOutputOrder", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fConfig = MakeTempDir("relief-config");
        std::vector<std::string> args = {"run", kSign, "relief", "--select", "name:arrow", "--transcript",
                                         fDir + "/transcript.json"};
        for (const std::string& p : c.prefs) args.insert(args.end(), {"--pref", p});
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.end(), {"--press", "2"});
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, 0) << r.err;  // cancelled: no alert
        json transcript = json::parse(ReadFile(fDir + "/transcript.json"));
        ASSERT_EQ(transcript["dialogsOpened"].size(), 1u);
        const json& dialog = transcript["dialogsOpened"][0];
        const json* atOpen = ItemOf(dialog["items"], 15);
        const json* atCancel = ItemOf(dialog["itemsAtPress"], 15);
        ASSERT_TRUE(atOpen && atCancel);
        EXPECT_EQ((*atOpen)["text"], c.levelAtOpen);
        EXPECT_EQ((*atOpen)["entries"], json(c.entriesAtOpen));
        EXPECT_EQ((*atCancel)["text"], c.levelAtCancel);
        EXPECT_EQ((*atCancel)["entries"], json(c.entriesAtCancel));
        // Exactly one mode, shape and order shown.
        for (std::vector<int> group : {std::vector<int>{13, 14}, {6, 7, 8}, {10, 11}}) {
            int on = 0;
            for (int id : group) on += (*ItemOf(dialog["itemsAtPress"], id))["value"].get<bool>();
            EXPECT_EQ(on, 1) << "items " << group[0] << "...";
        }
        // The store holds what --pref wrote, then what the dialog kept.
        std::map<std::string, json> stored;
        for (const std::string& p : c.prefs) stored[p.substr(0, p.find('='))] = std::stoi(p.substr(p.find('=') + 1));
        for (const auto& kept : c.stored) stored[kept.first] = kept.second;
        EXPECT_EQ(StoredSettings(transcript), stored);
    }
}

// What the command refuses, each with its message (or silently when cancelled), the document as
// it was and no file written.
TEST_F(Relief, RefusalsLeaveTheDocumentAsItWas)
{
    const std::string notSelected = EnglishText("kPathNotSelectMsg");
    const std::string noData = EnglishText("kNoDataError2Msg");
    const std::string badGradient = EnglishText("kNotGradientSpecialLayerMsg");
    auto square = [](const char* name, bool selected, double from = 10, double to = 50) {
        json art = {{"type", "path"},
                    {"name", name},
                    {"closed", true},
                    {"style", {{"fill", {{"cmyk", {0, 1, 0, 0}}}}}},
                    {"segments", {{{"p", {from, from}}}, {{"p", {to, from}}}, {{"p", {to, to}}}, {{"p", {from, to}}}}}};
        if (selected) art["selected"] = true;
        return art;
    };
    auto document = [](const json& layers) {
        return json{{"format", "zvdoc"}, {"version", 1}, {"artboards", json::array({json::array({0, 100, 100, 0})})}, {"layers", layers}}.dump();
    };
    // A selected square inside a hidden group, a visible one not selected.
    const std::string hiddenGroup = document(json::array(
        {{{"title", "Art"},
          {"art", {{{"type", "group"}, {"hidden", true}, {"children", json::array({square("inner", true)})}},
                   square("plain", false)}}}}));
    // Only a member of a compound path is selected, not the compound path.
    json member = square("member", true);
    const std::string compoundMember = document(json::array(
        {{{"title", "Art"}, {"art", json::array({json{{"type", "compound"}, {"children", json::array({member})}}})}}}));
    // The selected square lies on a hidden layer; the visible one is empty.
    const std::string onHiddenLayer = document(json::array(
        {{{"title", "Shown"}, {"art", json::array()}},
         {{"title", "Hidden"}, {"visible", false}, {"art", json::array({square("away", true)})}}}));
    // All the artwork lies within a point of the origin.
    const std::string tiny = document(json::array({{{"title", "Art"}, {"art", json::array({square("dot", true, 0, 0.5)})}}}));
    // A gradient that mixes a spot colour with grey.
    json gradientDoc = json::parse(ReadFile(std::string(ZV_SOURCE_DIR) + "/tests/fixtures/eps_spot_gradient_to_grey.json"));
    gradientDoc["layers"][0]["art"][0]["selected"] = true;

    struct Case {
        const char* what;
        std::string doc;
        std::vector<std::string> args;
        int status;
        std::string alertKind, alert;  // "" when none
        bool dialogOpens;
    } cases[] = {
        {"nothing selected", kSign, {"--press", "1"}, 3, "message", notSelected, false},
        {"in a hidden group", hiddenGroup, {"--press", "1"}, 3, "message", notSelected, false},
        {"a compound path's member", compoundMember, {"--press", "1"}, 3, "message", notSelected, false},
        {"on a hidden layer", onHiddenLayer, {"--press", "1"}, 3, "message", notSelected, false},
        {"cancelled", kSign, {"--select", "name:arrow", "--press", "2"}, 0, "", "", true},
        {"nothing printable", tiny, {"--press", "1"}, 1, "error", noData, true},
        {"spot gradient", gradientDoc.dump(), {"--press", "1"}, 1, "error", badGradient, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string doc = c.doc;
        ++n;
        if (doc[0] == '{') {
            doc = fDir + "/doc" + std::to_string(n) + ".json";
            WriteFile(doc, c.doc);
        }
        std::vector<std::string> select;
        for (size_t i = 0; i + 1 < c.args.size(); ++i)
            if (c.args[i] == "--select") select = {c.args[i], c.args[i + 1]};
        const std::string out = NewFolder("refused" + std::to_string(n));
        std::vector<std::string> args = {"run", doc, "relief", "--output", out + "/x.eps", "--save",
                                         fDir + "/after.json", "--transcript", fDir + "/transcript.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(ReadFile(fDir + "/after.json"), CanonicalSave(doc, select));
        EXPECT_TRUE(FilesIn(out).empty());
        json transcript = json::parse(ReadFile(fDir + "/transcript.json"));
        EXPECT_EQ(transcript["dialogsOpened"].size(), c.dialogOpens ? 1u : 0u);
        if (c.alert.empty()) {
            EXPECT_EQ(transcript["alerts"].size(), 0u) << transcript["alerts"].dump();
        } else {
            ASSERT_EQ(transcript["alerts"].size(), 1u) << transcript["alerts"].dump();
            EXPECT_EQ(transcript["alerts"][0]["kind"], c.alertKind);
            EXPECT_EQ(Unix(transcript["alerts"][0]["text"].get<std::string>()), c.alert);
        }
    }
}

}  // namespace
