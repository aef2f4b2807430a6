// Braille print data run by zvhost as an operator would: the files of each mode named from the
// dialog's settings and read by Ghostscript, the dialog's items per mode, the settings kept only
// by an output, the refusals, and the document as it was afterwards.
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

const std::string kCard = std::string(ZV_SOURCE_DIR) + "/samples/braille-card.json";
// PostScript points per millimetre, about 2.835, so 14 mm is about 39.7 points.
constexpr double kMm = 72 / 25.4;

// Erases each '\r' in a by-value copy, so "a\r\nb" becomes "a\nb". A lone '\r' disappears and does
// not turn into a line break.
std::string Unix(std::string s)
{
    for (size_t at; (at = s.find('\r')) != std::string::npos;) s.erase(at, 1);
    return s;
}

// Keeps only the plates that carry at least one inked pixel. A plate that exists but is blank
// drops out, which lets the tests compare the result with an exact set of ink names.
std::set<std::string> Inked(const std::map<std::string, Plate>& plates)
{
    std::set<std::string> names;
    for (const auto& p : plates)
        if (p.second.InkedPixels() > 0) names.insert(p.first);
    return names;
}

// GoogleTest builds a new fixture for each test, so no test sees another's folders. Within a test,
// fConfig holds the stored settings from one run to the next until a test points it at a new
// folder.
class Braille : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("braille");
        fConfig = MakeTempDir("braille-config");
    }

    // Prepends the program path and runs it against the current fConfig. The state folder is new
    // on each call, so between runs only the configuration can carry over.
    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", fConfig},
                                 {"XDG_STATE_HOME", MakeTempDir("braille-state")},
                                 {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    }

    // mkdir fails on a name that already exists, so a name can be used once per test. In return
    // the folder starts empty, and a listing of it shows only what the run under test wrote.
    std::string NewFolder(const std::string& name)
    {
        std::string path = fDir + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }

    // The document as saved when no command changes it, with the same selection.
    std::string CanonicalSave(const std::string& doc, const std::vector<std::string>& select)
    {
        // Comparing against the host's own save, not the source file, means that differences in
        // JSON layout or defaults between the two do not count as changes to the document.
        std::string path = fDir + "/canonical.json";
        std::vector<std::string> args = {"run", doc, "launcher", "--save", path};
        args.insert(args.end(), select.begin(), select.end());
        EXPECT_EQ(Zvhost(args).status, 0);
        std::string text = ReadFile(path);
        // The path is the same for each call, so the file is removed to keep a later failed run
        // from being read as this one's result.
        std::remove(path.c_str());
        return text;
    }

    // SeparateEps reports an error as text, so the empty string means success. The 36 goes with
    // the division by 2 in the tests' `at` helpers: at 36 pixels per inch, one pixel covers 72 /
    // 36 = 2 points. Change one and the other must follow.
    std::map<std::string, Plate> Separate(const std::string& eps)
    {
        std::map<std::string, Plate> plates;
        EXPECT_EQ(SeparateEps(Gs(), eps, MakeTempDir("braille-plates"), 36, plates), "") << eps;
        return plates;
    }

    std::string fDir, fConfig;
};

}  // namespace

// The names of each mode's files, and what Ghostscript finds on their plates: the braille file
// only the dots in the mode's braille colour, the colour file the whole card in its own colours,
// the compliant file the whole card with the dots outlined in the ADA colour.
TEST_F(Braille, EachModeWritesItsFiles)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    // The same selection goes to the reference save and to each run, since the two saved documents
    // are compared as whole texts.
    const std::vector<std::string> select = {"--select", "name:dots"};
    const std::string before = CanonicalSave(kCard, select);
    // One run of the command. An empty suffix list stands for the compliant modes, which write a
    // single file under exactly the name given to --output; the others write two files with names
    // built from it.
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> suffixes;  // after "a_ZV_LAYER_02_<stamp>"; the braille file first
        std::string brailleInk;
    } cases[] = {
        {"standard, order 2, level 4", {"--set", "55=on", "--set", "62=4", "--set", "65=on"},
         {"_01_5004014.eps", "_02_05.eps"}, "HstBraille_Clear"},
        {"high speed, order 2, white, level 1", {"--set", "65=on", "--set", "66=on"}, {"_01_5101011.eps", "_02_05.eps"},
         "HstBraille_Color"},
        {"high speed, order 2, level 1", {"--set", "65=on"}, {"_01_5001011.eps", "_02_05.eps"}, "HstBraille_Color"},
        // White ticked, then order 1: the option no longer applies.
        {"high speed, white, order 1", {"--set", "65=on", "--set", "66=on", "--set", "64=on"},
         {"_02_5001011.eps", "_01_05.eps"}, "HstBraille_Color"},
        {"compliant", {"--set", "57=on"}, {}, "HstBraille_ADA"},
        {"compliant, JIS", {"--set", "57=on", "--set", "59=on"}, {}, "HstBraille_JIS"},
    };
    // The dots of the letter H's first column, and a place on the card with no dot.
    const double dotX = 14 * kMm, dotY = 22 * kMm, plainX = 60 * kMm, plainY = 10 * kMm;
    // Turns a position in points into a pixel. Document y grows upwards and pixel rows grow
    // downwards, hence 156 - y, with 156 points as the card's height. The dot at 14 mm, 22 mm is
    // at 39.7, 62.4 points, which gives column 19, row 46.
    auto at = [](const Plate& p, double x, double y) { return p.Ink((int)(x / 2), (int)((156 - y) / 2)); };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An output stores its settings, so a case that shared the folder would open with the
        // previous one's mode level, order or white option instead of the defaults its file names
        // assume.
        fConfig = MakeTempDir("braille-config");
        const std::string out = NewFolder("out" + std::to_string(++n));
        std::vector<std::string> args = {"run", kCard, "braille", "--output", out + "/a.eps", "--save",
                                         fDir + "/after.json", "--transcript", fDir + "/t.json"};
        args.insert(args.end(), select.begin(), select.end());
        // The order of the steps matters: the white, order 1 case ticks 66 while order 2 is still
        // chosen and only then switches with 64. The button press that makes the output follows
        // them all.
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.end(), {"--press", "1"});
        // The file names carry a time stamp taken somewhere during the run. Reading the clock on
        // both sides gives the range of acceptable stamps, so a run that crosses a clock tick
        // still passes.
        const time_t start = time(nullptr);
        ProgramResult r = Zvhost(args);
        const time_t end = time(nullptr);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(fDir + "/after.json"), before);
        json t = json::parse(ReadFile(fDir + "/t.json"));
        EXPECT_EQ(t["alerts"].size(), 0u) << t["alerts"].dump();

        std::vector<std::string> files = FilesIn(out);
        if (c.suffixes.empty()) {
            ASSERT_EQ(files, std::vector<std::string>{"a.eps"});
            std::map<std::string, Plate> plates = Separate(out + "/a.eps");
            EXPECT_TRUE(Inked(plates).count(c.brailleInk));
            EXPECT_TRUE(Inked(plates).count("Yellow")) << "the card's own colours";
            // The dot is outlined: its rim carries the braille colour, its centre does not.
            EXPECT_GT(at(plates[c.brailleInk], dotX + 0.75 * kMm, dotY), 0);
            // The two probes are neighbouring pixels: the centre at 39.7 points falls in column
            // 19, and 0.75 mm to the right, at 41.8 points, falls in column 20. A coarser
            // resolution would merge them and the outline could no longer be told from a filled
            // dot.
            EXPECT_EQ(at(plates[c.brailleInk], dotX, dotY), 0);
            continue;
        }
        ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
        const std::string head = "a_ZV_LAYER_02_";
        ASSERT_EQ(files[0].compare(0, head.size(), head), 0) << files[0];
        // The stamp is the six characters after the head. It is read from the first file only, and
        // both expected names are then built with it, so the test also requires the two files to
        // share one stamp.
        const std::string stamp = files[0].substr(head.size(), 6);
        EXPECT_EQ(StampsBetween(start, end).count(stamp), 1u) << stamp;
        // The names are rebuilt from the suffixes instead of taken by position, because the
        // braille file is numbered _01 in order 2 but _02 in order 1.
        const std::string braille = out + "/" + head + stamp + c.suffixes[0];
        const std::string color = out + "/" + head + stamp + c.suffixes[1];
        // Dropping out.size() + 1 characters removes the folder and its slash, leaving the bare
        // name that FilesIn lists.
        ASSERT_EQ(std::count(files.begin(), files.end(), braille.substr(out.size() + 1)), 1)
            << ::testing::PrintToString(files);
        ASSERT_EQ(std::count(files.begin(), files.end(), color.substr(out.size() + 1)), 1);

        std::map<std::string, Plate> dots = Separate(braille);
        // Equality with a one-element set also proves that no card colour leaked into the braille
        // file.
        EXPECT_EQ(Inked(dots), std::set<std::string>{c.brailleInk});
        EXPECT_GT(at(dots[c.brailleInk], dotX, dotY), 0);
        EXPECT_EQ(at(dots[c.brailleInk], plainX, plainY), 0);
        std::map<std::string, Plate> colors = Separate(color);
        EXPECT_EQ(Inked(colors), (std::set<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
        EXPECT_GT(at(colors["Black"], dotX, dotY), 0) << "the dots print in their own grey too";
        EXPECT_GT(at(colors["Cyan"], plainX, plainY), 0) << "the card";
    }
}

// The dialog's items through the robot: shown per mode, the white option usable only for the
// high-speed order 2 and keeping its value while it is not; nothing is stored when cancelled.
TEST_F(Braille, DialogFollowsTheModeAndStoresOnlyAfterAnOutput)
{
    // The expected state of one dialog item. `enabled` is compared only for items that are shown,
    // so its value in a row with shown = false has no effect; `value` is compared even for hidden
    // items.
    struct Expect {
        int item;
        bool shown, enabled;
        int value;  // -1: not checked
    };
    // Each entry of `prefs` is a key=value setting stored before the dialog opens, while `steps`
    // act on the open dialog. `level` is checked in each case, including the compliant one where
    // item 62 is hidden.
    struct Case {
        const char* what;
        std::vector<std::string> prefs, steps;
        std::vector<Expect> items;
        std::string level;  // the level pop-up's text
    } cases[] = {
        {"opens in high speed",
         {"BrailleLevelHighSpeed=3", "BrailleLevelStandard=2"},
         {},
         {{56, true, true, 1}, {61, true, true, -1}, {64, true, true, 1}, {66, true, false, 0}, {58, false, true, -1},
          {59, false, true, -1}},
         "3"},
        {"standard shows its own level", {"BrailleLevelHighSpeed=3", "BrailleLevelStandard=2"}, {"--set", "55=on"},
         {{55, true, true, 1}, {56, true, true, 0}, {66, false, false, 0}, {62, true, true, -1}}, "2"},
        {"compliant shows the type", {"BrailleTypeJISADA=1"}, {"--set", "57=on"},
         {{57, true, true, 1}, {58, true, true, -1}, {59, true, true, 1}, {60, true, true, 0}, {61, false, true, -1},
          {62, false, true, -1}, {64, false, true, -1}, {66, false, false, 0}},
         "1"},
        {"order 2 enables white", {}, {"--set", "65=on", "--set", "66=on"}, {{65, true, true, 1}, {66, true, true, 1}},
         "1"},
        {"order 1 disables it, ticked", {}, {"--set", "65=on", "--set", "66=on", "--set", "64=on"},
         {{64, true, true, 1}, {66, true, false, 1}}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count of stored preferences at the end of the loop depends on an empty start: two
        // --pref entries must give exactly three.
        fConfig = MakeTempDir("braille-config");
        std::vector<std::string> args = {"run", kCard, "braille", "--select", "name:dots", "--transcript",
                                         fDir + "/t.json"};
        for (const std::string& p : c.prefs) args.insert(args.end(), {"--pref", p});
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        // Button 2 cancels. The items are read from the state at this press, so they show the
        // effect of the steps and not just how the dialog opened.
        args.insert(args.end(), {"--press", "2"});
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        json t = json::parse(ReadFile(fDir + "/t.json"));
        ASSERT_EQ(t["dialogsOpened"].size(), 1u);
        const json& items = t["dialogsOpened"][0]["itemsAtPress"];
        for (const Expect& e : c.items) {
            SCOPED_TRACE("item " + std::to_string(e.item));
            const json* item = ItemOf(items, e.item);
            ASSERT_TRUE(item);
            EXPECT_EQ((*item)["shown"], e.shown);
            if (e.shown) {
                EXPECT_EQ((*item)["enabled"], e.enabled);
            }
            if (e.value >= 0) {
                // The transcript holds a JSON boolean, and the library treats true and 1 as
                // unequal, so the table's number is turned into a bool first.
                EXPECT_EQ((*item)["value"], e.value == 1);
            }
        }
        EXPECT_EQ((*ItemOf(items, 62))["text"], c.level);
        // Cancelled: the store holds only what --pref wrote (and the language).
        EXPECT_EQ(t["preferences"].size(), c.prefs.size() + 1) << t["preferences"].dump();
    }

    // An output stores the six settings.
    fConfig = MakeTempDir("braille-config");
    const std::string out = NewFolder("stored");
    // Only the mode and the standard level are set here. The other stored values checked below are
    // therefore the defaults, which shows that an output writes settings the user never touched.
    ProgramResult r = Zvhost({"run", kCard, "braille", "--select", "name:dots", "--set", "55=on", "--set", "62=3",
                              "--press", "1", "--output", out + "/a.eps", "--transcript", fDir + "/t.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Indexing by key makes the order of the list irrelevant. A key that was not stored yields a
    // null value, which fails its comparison instead of ending the test.
    std::map<std::string, json> stored;
    const json t = json::parse(ReadFile(fDir + "/t.json"));
    for (const json& p : t["preferences"]) stored[p["key"].get<std::string>()] = p["value"];
    EXPECT_EQ(stored["BrailleLevelStandard"], 3);
    EXPECT_EQ(stored["BrailleLevelHighSpeed"], 1);
    EXPECT_EQ(stored["BrailleCompositeOrderStandard"], 1);
    EXPECT_EQ(stored["BrailleCompositeOrderHighSpeed"], 1);
    EXPECT_EQ(stored["BrailleWhite"], false);
    EXPECT_EQ(stored["BrailleTypeJISADA"], 2);
}

// What the command refuses, each with its message, and what it asks first; the document as it was.
TEST_F(Braille, RefusalsAndQuestions)
{
    // Builds a small black three-point path, 5 points wide and high, starting at the given x. The
    // `closed` flag is what separates the open-path cases from the accepted ones.
    auto dot = [](const char* name, double x, bool closed) {
        return json{{"type", "path"},
                    {"name", name},
                    {"closed", closed},
                    {"style", {{"fill", {{"cmyk", {0, 0, 0, 1}}}}, {"stroke", {{"cmyk", {0, 0, 0, 1}}}}}},
                    {"segments", json::array({json{{"p", {x, 10}}}, json{{"p", {x + 5, 10}}}, json{{"p", {x + 5, 15}}}})}};
    };
    json layers = json::array({json{{"title", "Shown"},
                                    {"art", json::array({dot("closed", 10, true), dot("open", 30, false)})}},
                               json{{"title", "Not printed"},
                                    {"printed", false},
                                    {"art", json::array({dot("hidden print", 50, true)})}}});
    const std::string path = fDir + "/doc.json", isolated = fDir + "/isolated.json";
    json doc = {{"format", "zvdoc"},
                {"version", 1},
                {"artboards", json::array({json::array({0, 100, 100, 0})})},
                {"layers", layers}};
    // The plain document must be written before the flag is added, since both files come from the
    // same `doc` object and should differ only in isolation mode.
    WriteFile(path, doc.dump());
    doc["isolationMode"] = true;
    WriteFile(isolated, doc.dump());
    // In this table, status 1 goes with the refusals shown as errors, and status 3 with an empty
    // selection or a user who answers no or cancels the dialog.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string alert;  // the first alert's text, "" for none
        bool dialog;
        std::string doc = "";  // the document, when not the one above
    } cases[] = {
        {"nothing selected", {}, 3, EnglishText("kPathNotSelectMsg"), false},
        {"in isolation mode", {"--select", "name:closed"}, 1, EnglishText("kInIsolationErrMsg"), false, isolated},
        {"only art on a non-printing layer", {"--select", "name:hidden print"}, 1, EnglishText("kAllSelectArtPrintOffErrMsg"),
         false},
        {"only open paths", {"--select", "name:open"}, 1, EnglishText("kAllSelectArtOpenPathErrMsg"), false},
        {"some open paths, answered no", {"--select", "name:open", "--select", "name:closed", "--answer", "no"}, 3,
         EnglishText("kContainOpenPathArtMsg"), false},
        {"some open paths, answered yes",
         {"--select", "name:open", "--select", "name:closed", "--answer", "yes", "--press", "2"},
         3,
         EnglishText("kContainOpenPathArtMsg"),
         true},
        {"some on a non-printing layer, answered no", {"--select", "name:hidden print", "--select", "name:closed", "--answer", "no"},
         3, EnglishText("kContainPrintOffArtMsg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> select;
        // Copies just the --select pairs for the reference save, because the launcher run has no
        // use for answers or presses. From "--select name:open --select name:closed --answer no"
        // the first four arguments remain. The i + 1 bound keeps the read of the value inside the
        // list.
        for (size_t i = 0; i + 1 < c.args.size(); ++i)
            if (c.args[i] == "--select") select.insert(select.end(), {c.args[i], c.args[i + 1]});
        const std::string file = c.doc.empty() ? path : c.doc;
        std::vector<std::string> args = {"run", file, "braille", "--save", fDir + "/after.json", "--transcript",
                                         fDir + "/t.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        json t = json::parse(ReadFile(fDir + "/t.json"));
        EXPECT_EQ(ReadFile(fDir + "/after.json"), CanonicalSave(file, select));
        ASSERT_FALSE(t["alerts"].empty()) << r.err;
        // Only the transcript's text is stripped of '\r', so the expected text has to use plain
        // '\n' already.
        EXPECT_EQ(Unix(t["alerts"][0]["text"].get<std::string>()), c.alert);
        // The braille dialog opens only once the question has been answered yes; each refusal
        // stops before it.
        EXPECT_EQ(t["dialogsOpened"].size(), c.dialog ? 1u : 0u);
    }
}

// Locked layers and art are unlocked for the output (they print), a selected image becomes a
// rectangle in the braille colour, and the document keeps its locks.
TEST_F(Braille, LockedArtPrintsAndImagesBecomeRectangles)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    const std::string doc = fDir + "/locked.json";
    // The dot and the picture are marked as selected in the document itself, so the runs below
    // pass no --select. The card is locked and lies on a layer that is not editable, but it is not
    // selected.
    WriteFile(doc, R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 100, 0]], "layers": [
 {"title": "Dots", "art": [
  {"type": "path", "name": "dot", "closed": true, "locked": true, "selected": true,
   "style": {"fill": {"cmyk": [0, 0, 0, 1]}},
   "segments": [{"p": [10, 70]}, {"p": [20, 70]}, {"p": [20, 80]}, {"p": [10, 80]}]},
  {"type": "raster", "name": "picture", "selected": true, "bounds": [60, 40, 80, 20],
   "png": "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="}]},
 {"title": "Print", "editable": false, "art": [
  {"type": "path", "name": "card", "closed": true, "locked": true, "style": {"fill": {"cmyk": [1, 0, 0, 0]}},
   "segments": [{"p": [0, 0]}, {"p": [100, 0]}, {"p": [100, 100]}, {"p": [0, 100]}]}]}]})");
    const std::string before = CanonicalSave(doc, {});
    const std::string out = NewFolder("locked");
    ProgramResult r = Zvhost({"run", doc, "braille", "--press", "1", "--output", out + "/a.eps", "--save",
                              fDir + "/after.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(fDir + "/after.json"), before);
    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    // Same conversion as for the card, with this artboard's height of 100 points: the dot's middle
    // at 15, 75 is column 7, row 12.
    auto at = [](const Plate& p, double x, double y) { return p.Ink((int)(x / 2), (int)((100 - y) / 2)); };
    // Taking files by position relies on FilesIn returning them in name order. With the default
    // order 1 the colour file is _01 and comes first, the braille file _02 second.
    std::map<std::string, Plate> dots = Separate(out + "/" + files[1]);  // _02_5001011: order 1
    ASSERT_NE(files[1].find("_02_5001011.eps"), std::string::npos) << files[1];
    EXPECT_EQ(Inked(dots), std::set<std::string>{"HstBraille_Color"});
    EXPECT_GT(at(dots["HstBraille_Color"], 15, 75), 0) << "the locked dot";
    EXPECT_GT(at(dots["HstBraille_Color"], 70, 30), 0) << "the image's rectangle";
    // This point lies on the card but outside both the dot and the picture. It must be blank here
    // and inked on the Cyan plate below, which shows that the card went to the colour file only.
    EXPECT_EQ(at(dots["HstBraille_Color"], 40, 50), 0);
    std::map<std::string, Plate> colors = Separate(out + "/" + files[0]);
    EXPECT_GT(at(colors["Cyan"], 40, 50), 0) << "the card on the locked layer";
}
