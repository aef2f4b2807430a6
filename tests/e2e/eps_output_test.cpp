// The plug-in's print data for the RIP, checked as a user sees it: `zvhost run DOC eps` writes one
// EPS file per ink (or one file for the whole document), Ghostscript reads them and separates them
// into plates, and the document the command worked on is exactly as it was before.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/PluginTexts.h"
#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

const std::string kLabel = std::string(ZV_SOURCE_DIR) + "/samples/label.json";

std::string Fixture(const char* name) { return std::string(ZV_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The four numbers after `key` (a DSC comment), as written.
std::string BoxLine(const std::string& eps, const std::string& key)
{
    size_t at = eps.find("\n" + key);
    if (at == std::string::npos) return "(no " + key + ")";
    size_t end = eps.find('\n', at + 1);
    return eps.substr(at + 1, end - at - 1);
}

// The whitespace-separated words of the file's body, after its prolog (procedure definitions name
// operators such as setrgbcolor without using them).
std::set<std::string> BodyWords(const std::string& eps)
{
    size_t at = eps.find("%%EndProlog");
    std::istringstream in(at == std::string::npos ? eps : eps.substr(at));
    std::set<std::string> words;
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

std::set<std::string> PlateNames(const std::map<std::string, Plate>& plates)
{
    std::set<std::string> names;
    for (const auto& p : plates) names.insert(p.first);
    return names;
}

std::set<std::string> InkedPlates(const std::map<std::string, Plate>& plates)
{
    std::set<std::string> names;
    for (const auto& p : plates)
        if (p.second.InkedPixels() > 0) names.insert(p.first);
    return names;
}

std::string Join(const std::set<std::string>& names)
{
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return "{" + s + "}";
}

const std::set<std::string> kProcess = {"Cyan", "Magenta", "Yellow", "Black"};

std::set<std::string> ProcessAnd(std::set<std::string> spots)
{
    spots.insert(kProcess.begin(), kProcess.end());
    return spots;
}

// A layer file name stem_ZV_LAYER_<count>_<HHMMSS>_<nn>_<code>.eps taken apart.
struct LayerFileName {
    std::string count, stamp, number, code;
};

bool ParseLayerFileName(const std::string& name, const std::string& stem, LayerFileName& out)
{
    std::string head = stem + "_ZV_LAYER_";
    // count(2) _ stamp(6) _ number(2) _ code(2) .eps
    if (name.size() != head.size() + 19 || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - 4, 4, ".eps") != 0)
        return false;
    std::string rest = name.substr(head.size(), 15);
    const char* shape = "dd_dddddd_dd_dd";
    for (size_t i = 0; i < 15; ++i)
        if (shape[i] == 'd' ? !isdigit((unsigned char)rest[i]) : rest[i] != '_') return false;
    out = {rest.substr(0, 2), rest.substr(3, 6), rest.substr(10, 2), rest.substr(13, 2)};
    return true;
}

class EpsOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        fConfig = MakeTempDir("eps-output-config");
        fDir = MakeTempDir("eps-output");
    }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", fConfig}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    }

    // The document as zvhost saves it when nothing changes it (the launcher command only shows
    // the launcher).
    std::string CanonicalSave(const std::string& doc)
    {
        std::string path = fDir + "/canonical.json";
        ProgramResult r = Zvhost({"run", doc, "launcher", "--save", path});
        EXPECT_EQ(r.status, 0) << r.err;
        std::string text = ReadFile(path);
        std::remove(path.c_str());
        return text;
    }

    // Separates `eps` into a folder of its own.
    std::map<std::string, Plate> Separate(const std::string& eps, int dpi)
    {
        std::map<std::string, Plate> plates;
        std::string error = SeparateEps(Gs(), eps, MakeTempDir("eps-output-plates"), dpi, plates);
        EXPECT_EQ(error, "") << eps;
        return plates;
    }

    void ExpectGhostscriptReads(const std::string& eps)
    {
        ProgramResult r = RunProgram({Gs(), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", eps});
        EXPECT_EQ(r.status, 0) << eps << ": " << r.out << r.err;
        EXPECT_EQ(r.out + r.err, "") << eps;
    }

    std::string fConfig, fDir;
};

}  // namespace

// One file per ink of the label, in the fixed order of the inks, each holding only its ink.
TEST_F(EpsOutput, LabelGivesOneFilePerInkWithOnlyThatInk)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string out = fDir + "/print";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ProgramResult r = Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/label.eps",
                              "--transcript", fDir + "/transcript.json"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 8u) << ::testing::PrintToString(files);
    std::vector<LayerFileName> names(files.size());
    for (size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(ParseLayerFileName(files[i], "label", names[i])) << files[i];
    const std::string stamp = names[0].stamp;
    EXPECT_LT(std::stoi(stamp.substr(0, 2)), 24) << stamp;
    EXPECT_LT(std::stoi(stamp.substr(2, 2)), 60) << stamp;
    EXPECT_LT(std::stoi(stamp.substr(4, 2)), 60) << stamp;

    const std::set<std::string> everyInk = {"RawPrimer", "RawWhite", "RawSilver", "ZVW-MT-01A", "ZVW-MT-02K",
                                            "Gold_03", "RawWhite_TOP", "RawClear", "CutContour"};
    // The plates gs makes for each file and the ones that carry ink. Knock-outs are process
    // colour 0 and print nothing; the silver file shows the full and the 50 % metallics with their
    // grey stand-ins.
    struct Layer {
        const char* code;
        std::set<std::string> plates, inked;
    } layers[] = {
        {"06", ProcessAnd({"RawPrimer"}), {"RawPrimer"}},
        {"01", ProcessAnd({"RawWhite"}), {"RawWhite"}},
        {"03", ProcessAnd({"RawSilver", "HST_EM_01", "HST_EM_02"}), {"RawSilver", "HST_EM_01", "HST_EM_02"}},
        {"05", kProcess, kProcess},
        {"04", ProcessAnd({"ZVW-MT-01A", "ZVW-MT-02K", "Gold_03"}), {"ZVW-MT-01A", "ZVW-MT-02K", "Gold_03"}},
        {"01", ProcessAnd({"RawWhite_TOP"}), {"RawWhite_TOP"}},
        {"02", ProcessAnd({"RawClear"}), {"RawClear"}},
        {"99", ProcessAnd(everyInk), {}},  // inked: compared with the whole document below
    };
    const std::string firstEps = ReadFile(out + "/" + files[0]);
    std::map<std::string, Plate> cutPlates, silverPlates;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(names[i].count, "08");
        EXPECT_EQ(names[i].stamp, stamp);
        EXPECT_EQ(std::stoi(names[i].number), (int)i + 1);
        EXPECT_EQ(names[i].code, layers[i].code);

        std::string path = out + "/" + files[i];
        std::string eps = ReadFile(path);
        EXPECT_EQ(eps.compare(0, 23, "%!PS-Adobe-3.0 EPSF-3.0"), 0);
        ExpectGhostscriptReads(path);
        // The invisible bounds rectangle makes every file of the run register with the others.
        EXPECT_EQ(BoxLine(eps, "%%BoundingBox:"), BoxLine(firstEps, "%%BoundingBox:"));
        EXPECT_EQ(BoxLine(eps, "%%HiResBoundingBox:"), BoxLine(firstEps, "%%HiResBoundingBox:"));

        std::map<std::string, Plate> plates = Separate(path, 36);
        EXPECT_EQ(Join(PlateNames(plates)), Join(layers[i].plates));
        if (names[i].code == "99") cutPlates = plates;
        else EXPECT_EQ(Join(InkedPlates(plates)), Join(layers[i].inked));
        if (names[i].code == "03") silverPlates = plates;
    }

    // Silver: the full-metallic frame (x 5.7-12.8 on the left) gets HST_EM_01, the 50 % medal
    // (centre 45.4, 51) HST_EM_02, and neither takes the other's place.
    ASSERT_TRUE(silverPlates.count("HST_EM_01") && silverPlates.count("HST_EM_02"));
    int ury = 0;
    std::sscanf(BoxLine(firstEps, "%%BoundingBox:").c_str(), "%%%%BoundingBox: %*d %*d %*d %d", &ury);
    ASSERT_GT(ury, 0);
    auto at36 = [&](const Plate& p, double x, double y) { return p.Ink((int)(x / 2), (int)((ury - y) / 2)); };
    EXPECT_EQ(at36(silverPlates["HST_EM_01"], 9, 100), 255);
    EXPECT_EQ(at36(silverPlates["HST_EM_02"], 9, 100), 0);
    EXPECT_EQ(at36(silverPlates["HST_EM_02"], 45.4, 51), 255);
    EXPECT_EQ(at36(silverPlates["HST_EM_01"], 45.4, 51), 0);

    // Cut: every painted object is copied, so the cut file prints what the whole document prints
    // (the one-file output of the same document, whose bounds rectangle is the same).
    ASSERT_FALSE(cutPlates.empty());
    EXPECT_GT(cutPlates["CutContour"].InkedPixels(), 0u);
    std::string whole = fDir + "/whole.eps";
    ASSERT_EQ(Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=false", "--output", whole}).status, 0);
    ASSERT_EQ(BoxLine(ReadFile(whole), "%%BoundingBox:"), BoxLine(firstEps, "%%BoundingBox:"));
    std::map<std::string, Plate> wholePlates = Separate(whole, 36);
    EXPECT_EQ(Join(InkedPlates(cutPlates)), Join(InkedPlates(wholePlates)));
    for (const auto& p : wholePlates) {
        const Plate& cut = cutPlates[p.first];
        ASSERT_EQ(cut.pixels.size(), p.second.pixels.size()) << p.first;
        size_t differ = 0;
        for (size_t k = 0; k < cut.pixels.size(); ++k) differ += cut.pixels[k] != p.second.pixels[k];
        EXPECT_EQ(differ, 0u) << p.first << " differs between the cut file and the whole document";
    }

    nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/transcript.json"));
    EXPECT_EQ(transcript["exitStatus"], 0);
    EXPECT_EQ(transcript["alerts"].size(), 0u) << transcript["alerts"].dump();
    std::vector<std::string> written;
    for (const auto& f : transcript["filesWritten"]) written.push_back(f.get<std::string>());
    std::vector<std::string> expected;
    for (const std::string& f : files) expected.push_back(out + "/" + f);
    EXPECT_EQ(written, expected);
}

// Whatever the command does or fails at, the document it leaves is the one it was given.
TEST_F(EpsOutput, DocumentIsUnchangedAfterEveryOutcome)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    const std::string noData = EnglishText("kNoDataError2Msg");
    const std::string badGradient = EnglishText("kNotGradientSpecialLayerMsg");
    ASSERT_EQ(noData.find("(no "), std::string::npos) << noData;
    ASSERT_EQ(badGradient.find("(no "), std::string::npos) << badGradient;
    // The host's alert names the file and the reason (the file's name holds the time of day).
    const std::string writeFailed = "cannot write " + fDir + "/out8/missing/print_ZV_LAYER_08_";
    const std::string writeFailedEnd = ": No such file or directory";

    struct Case {
        const char* what;
        std::string doc;
        bool layered;
        bool answerDialog;  // --output given
        int status;
        std::string alert;         // "" when none is expected
        size_t filesWritten;       // in the output folder
        bool singleFileAtOutput;   // the one file is exactly the --output path
        bool missingFolder = false;  // the chosen path lies in a folder that does not exist
        std::string alertEnd = "";   // when given, `alert` is how the alert starts and this how it ends
    } cases[] = {
        {"layered label", kLabel, true, true, 0, "", 8, false},
        {"one file", kLabel, false, true, 0, "", 1, true},
        {"save dialog cancelled", kLabel, true, false, 3, "", 0, false},
        {"empty document", Fixture("eps_empty_layer.json"), true, true, 1, noData, 0, false},
        {"empty document, one file", Fixture("eps_empty_layer.json"), false, true, 1, noData, 0, false},
        {"art only on hidden layers", Fixture("eps_art_on_hidden_layers.json"), true, true, 1, noData, 0, false},
        {"spot gradient to grey", Fixture("eps_spot_gradient_to_grey.json"), true, true, 1, badGradient, 0, false},
        // Writing the first layer file fails after the layers were built and hidden.
        {"write fails half-way", kLabel, true, true, 1, writeFailed, 0, false, true, writeFailedEnd},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = fDir + "/out" + std::to_string(++n);
        ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
        // A foreign extension: the one-file form keeps the chosen name as it is.
        std::string chosen = out + (c.missingFolder ? "/missing" : "") + (c.layered ? "/print.eps" : "/print.rip");
        std::vector<std::string> args = {"run", c.doc, "eps", "--pref",
                                         std::string("PrintLayerCheck=") + (c.layered ? "true" : "false"),
                                         "--save", fDir + "/after.json", "--transcript", fDir + "/transcript.json"};
        if (c.answerDialog) args.insert(args.end(), {"--output", chosen});
        ProgramResult r = Zvhost(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(ReadFile(fDir + "/after.json"), CanonicalSave(c.doc));

        std::vector<std::string> files = FilesIn(out);
        EXPECT_EQ(files.size(), c.filesWritten) << ::testing::PrintToString(files);
        if (c.singleFileAtOutput && files.size() == 1) {
            EXPECT_EQ(files[0], "print.rip");
            ExpectGhostscriptReads(chosen);
        }

        nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/transcript.json"));
        EXPECT_EQ(transcript["exitStatus"], c.status);
        EXPECT_EQ(transcript["filesWritten"].size(), c.filesWritten);
        if (c.alert.empty()) {
            EXPECT_EQ(transcript["alerts"].size(), 0u) << transcript["alerts"].dump();
        } else {
            ASSERT_EQ(transcript["alerts"].size(), 1u) << transcript["alerts"].dump();
            EXPECT_EQ(transcript["alerts"][0]["kind"], "error");
            const std::string text = UnixLines(transcript["alerts"][0]["text"].get<std::string>());
            if (c.alertEnd.empty()) {
                EXPECT_EQ(text, c.alert);
            } else {
                EXPECT_EQ(text.rfind(c.alert, 0), 0u) << text;
                EXPECT_TRUE(text.size() >= c.alertEnd.size() &&
                            text.compare(text.size() - c.alertEnd.size(), c.alertEnd.size(), c.alertEnd) == 0)
                    << text;
            }
            EXPECT_NE(UnixLines(r.err).find(c.alert), std::string::npos) << r.err;
            EXPECT_NE(UnixLines(r.err).find(c.alertEnd), std::string::npos) << r.err;
            // These are found before the save dialog would open.
            if (!c.missingFolder) {
                EXPECT_EQ(transcript["choosers"].size(), 0u) << transcript["choosers"].dump();
            }
        }
    }
}

// Text reaches the RIP as outlines only; the hidden, non-printing notes reach it not at all.
TEST_F(EpsOutput, TextIsWrittenAsOutlines)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string out = fDir + "/print";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ASSERT_EQ(Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/label.eps"}).status,
              0);
    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 8u);
    std::string colour;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string eps = ReadFile(out + "/" + f);
        EXPECT_EQ(eps.find("/FontName"), std::string::npos);
        EXPECT_EQ(eps.find("%%DocumentNeededResources"), std::string::npos);
        std::set<std::string> words = BodyWords(eps);
        for (const char* op : {"findfont", "selectfont", "definefont", "show", "ashow", "widthshow", "xshow",
                               "glyphshow", "setrgbcolor", "rg"})
            EXPECT_EQ(words.count(op), 0u) << op;  // the only RGB paint of the label is the hidden note's
        if (f.size() > 10 && f.compare(f.size() - 10, 10, "_04_05.eps") == 0) colour = out + "/" + f;
    }
    ASSERT_FALSE(colour.empty());

    // The title "AURORA" (100 % black, 26 pt, baseline at (87.9, 98.6)) is the only full black:
    // its glyphs cover part of the box of its letters, and nothing outside that box is as black
    // (the sky behind carries at most 10 % black).
    std::map<std::string, Plate> plates = Separate(colour, 72);
    ASSERT_TRUE(plates.count("Black"));
    const Plate& black = plates["Black"];
    int ury = 0;
    std::sscanf(BoxLine(ReadFile(colour), "%%BoundingBox:").c_str(), "%%%%BoundingBox: %*d %*d %*d %d", &ury);
    ASSERT_GT(ury, 0);
    const int left = 86, right = 215, bottom = 97, top = 121;
    size_t inside = 0, outside = 0;
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x) {
            if (black.Ink(x, y) < 200) continue;
            double px = x + 0.5, py = ury - (y + 0.5);
            (px >= left && px <= right && py >= bottom && py <= top ? inside : outside)++;
        }
    const size_t box = (size_t)(right - left) * (top - bottom);
    EXPECT_EQ(outside, 0u);
    EXPECT_GT(inside, box / 6);
    EXPECT_LT(inside, box * 5 / 6);
}

// A locked object still prints (the command unlocks what it measures) and is locked afterwards.
TEST_F(EpsOutput, LockedObjectPrintsAndStaysLocked)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::string doc = Fixture("eps_locked_white.json");
    std::string before = CanonicalSave(doc);
    ASSERT_NE(before.find("\"locked\": true"), std::string::npos);
    std::string out = fDir + "/print";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ProgramResult r = Zvhost({"run", doc, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/locked.eps",
                              "--save", fDir + "/after.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(fDir + "/after.json"), before);

    // White first, then colour: the locked white rectangle (20, 20)-(100, 80) counts.
    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    LayerFileName white, colour;
    ASSERT_TRUE(ParseLayerFileName(files[0], "locked", white)) << files[0];
    ASSERT_TRUE(ParseLayerFileName(files[1], "locked", colour)) << files[1];
    EXPECT_EQ(white.count + white.number + white.code, "020101");
    EXPECT_EQ(colour.count + colour.number + colour.code, "020205");

    std::map<std::string, Plate> plates = Separate(out + "/" + files[0], 36);
    ASSERT_TRUE(plates.count("RawWhite"));
    const Plate& w = plates["RawWhite"];
    int ury = 0;
    std::sscanf(BoxLine(ReadFile(out + "/" + files[0]), "%%BoundingBox:").c_str(),
                "%%%%BoundingBox: %*d %*d %*d %d", &ury);
    ASSERT_GT(ury, 0);
    EXPECT_EQ(w.Ink(60 / 2, (ury - 50) / 2), 255);
    // 80 × 60 pt at 36 dpi, give or take the edge pixels.
    EXPECT_NEAR((double)w.InkedPixels(), 40.0 * 30.0, 40.0 + 30.0 + 1);
    EXPECT_EQ(Join(InkedPlates(plates)), "{RawWhite}");
}

// The path given is the file written, byte for byte, and the one remembered; a path the plug-in
// cannot use is an error the user is told about, never a silent cancel.
TEST_F(EpsOutput, OutputPathsAreUsedAsGiven)
{
    const std::string unusable = EnglishText("kOutputPathErrMsg");
    ASSERT_EQ(unusable.find("(no "), std::string::npos) << unusable;
    struct Case {
        const char* what;
        std::string name;  // in the case's output folder; "" for an empty --output
        int status;
        nlohmann::json inJson;  // the path as the transcript and the preference file hold it
    } cases[] = {
        {"not UTF-8", "bad\xff\xfename.eps", 0, {{"bytes", "/bad\\xff\\xfename.eps"}}},
        {"UTF-8", "caf\xc3\xa9.eps", 0, "/caf\xc3\xa9.eps"},
        {"longest name", std::string(251, 'n') + ".eps", 0, "/" + std::string(251, 'n') + ".eps"},
        {"empty path", "", 1, nullptr},
        {"path of 1,024 bytes", std::string(1024, 'p'), 1, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = fDir + "/paths" + std::to_string(++n);
        ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
        std::string path = c.name.empty() ? std::string() : out + "/" + c.name;
        if (c.name.size() >= 1024) path = out + "/" + c.name.substr(0, 1024 - out.size() - 1);
        ProgramResult r = Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=false", "--output", path,
                                  "--transcript", fDir + "/transcript.json"});
        EXPECT_EQ(r.status, c.status) << r.err;
        nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/transcript.json"));
        if (c.status == 0) {
            EXPECT_EQ(FilesIn(out), std::vector<std::string>{c.name});
            nlohmann::json expected = c.inJson;
            if (expected.is_string()) expected = out + expected.get<std::string>();
            else expected["bytes"] = out + expected["bytes"].get<std::string>();
            nlohmann::json written = nlohmann::json::array();
            written.push_back(expected);
            EXPECT_EQ(transcript["filesWritten"], written);
            nlohmann::json prefs = nlohmann::json::parse(ReadFile(fConfig + "/zvhost/preferences.json"));
            EXPECT_EQ(prefs["Zelvane"]["ZVEpsFilePath"], expected);
        } else {
            EXPECT_EQ(FilesIn(out).size(), 0u);
            ASSERT_EQ(transcript["alerts"].size(), 1u) << transcript["alerts"].dump();
            EXPECT_EQ(transcript["alerts"][0]["kind"], "error");
            EXPECT_EQ(UnixLines(transcript["alerts"][0]["text"].get<std::string>()), unusable);
        }
    }
}

// Bytes that are not UTF-8 in a preference value or in the transcript's own name do not stop the
// run: both files are written and read back as JSON.
TEST_F(EpsOutput, BytesInPreferencesAndTranscriptNames)
{
    std::string out = fDir + "/o\xff";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ProgramResult r = Zvhost({"run", kLabel, "eps", "--pref", "Foo=\xff", "--output", out + "/l.eps", "--transcript",
                              out + "/t\xff.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(fConfig + "/zvhost/preferences.json"));
    EXPECT_EQ(prefs["Zelvane"]["Foo"], nlohmann::json({{"bytes", "\\xff"}}));
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(out + "/t\xff.json"));
    nlohmann::json written = nlohmann::json::array();
    written.push_back({{"bytes", fDir + "/o\\xff/l.eps"}});
    EXPECT_EQ(transcript["filesWritten"], written);
    EXPECT_EQ(transcript["exitStatus"], 0);
}

// The layered output is one job: a name of it that is taken (another output made in the same
// second) stops it before anything is written, with an alert naming the file; the other output's
// files are left as they were.
TEST_F(EpsOutput, ATakenTimeStampedNameStopsTheWholeOutput)
{
    const std::string taken = EnglishText("kOutputExistsErrMsg");
    ASSERT_EQ(taken.find("(no "), std::string::npos) << taken;
    std::string out = fDir + "/print";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ProgramResult first = Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/label.eps"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::string> firstJob = FilesIn(out);
    ASSERT_EQ(firstJob.size(), 8u);
    LayerFileName fifth;
    ASSERT_TRUE(ParseLayerFileName(firstJob[4], "label", fifth)) << firstJob[4];

    // The fifth file's name is taken for every second of the next two minutes, by a file of
    // another job.
    std::vector<std::string> others;
    const int start = std::stoi(fifth.stamp.substr(0, 2)) * 3600 + std::stoi(fifth.stamp.substr(2, 2)) * 60 +
                      std::stoi(fifth.stamp.substr(4, 2));
    for (int t = start; t < start + 120; ++t) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%02u%02u%02u", unsigned(t / 3600 % 24), unsigned(t / 60 % 60), unsigned(t % 60));
        std::string name = "label_ZV_LAYER_" + fifth.count + "_" + stamp + "_" + fifth.number + "_" + fifth.code + ".eps";
        if (std::find(firstJob.begin(), firstJob.end(), name) != firstJob.end()) continue;
        WriteFile(out + "/" + name, "another job");
        others.push_back(name);
    }
    std::vector<std::string> before = FilesIn(out);
    std::vector<std::string> contents;
    for (const std::string& f : before) contents.push_back(ReadFile(out + "/" + f));

    ProgramResult second = Zvhost({"run", kLabel, "eps", "--pref", "PrintLayerCheck=true", "--output",
                                   out + "/label.eps", "--transcript", fDir + "/transcript.json"});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_EQ(FilesIn(out), before);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ReadFile(out + "/" + before[i]), contents[i]) << before[i];
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/transcript.json"));
    ASSERT_EQ(transcript["alerts"].size(), 1u) << transcript["alerts"].dump();
    const std::string alert = UnixLines(transcript["alerts"][0]["text"].get<std::string>());
    // The file named is one of the taken ones: of the first output when the second run fell in the
    // same second, else the stand-in of another job.
    ASSERT_EQ(alert.rfind(taken + "\n" + out + "/", 0), 0u) << alert;
    const std::string named = alert.substr(taken.size() + out.size() + 2);
    EXPECT_TRUE(std::find(before.begin(), before.end(), named) != before.end()) << alert;
    EXPECT_EQ(transcript["filesWritten"].size(), 0u);
}

// Outputs of different documents into one folder at the same moment: whatever second each falls
// in, every output in the folder is whole and of one document, and exactly the runs that say they
// succeeded left one.
TEST_F(EpsOutput, SimultaneousOutputsNeitherMixNorOverwrite)
{
    std::string out = fDir + "/print";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    constexpr int kRuns = 4;
    std::vector<std::string> docs;
    for (int i = 0; i < kRuns; ++i) {
        docs.push_back(fDir + "/doc" + std::to_string(i) + ".json");
        WriteFile(docs.back(), ReadFile(kLabel));
    }
    std::vector<ProgramResult> results(kRuns);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            results[i] = RunProgram({std::string(ZVHOST), "run", docs[i], "eps", "--pref", "PrintLayerCheck=true",
                                     "--output", out + "/label.eps"},
                                    {{"XDG_CONFIG_HOME", MakeTempDir("eps-output-config")},
                                     {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
        });
    for (std::thread& t : runs) t.join();

    int succeeded = 0;
    for (const ProgramResult& r : results) {
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err;
        succeeded += r.status == 0;
    }
    EXPECT_GE(succeeded, 1);
    // Each output's files by time stamp, with the document each file came from (its title).
    std::map<std::string, std::set<std::string>> titles;
    std::map<std::string, int> files;
    for (const std::string& name : FilesIn(out)) {
        LayerFileName parsed;
        ASSERT_TRUE(ParseLayerFileName(name, "label", parsed)) << "not a finished output file: " << name;
        std::string eps = ReadFile(out + "/" + name);
        size_t at = eps.find("%%Title: ");
        ASSERT_NE(at, std::string::npos) << name;
        titles[parsed.stamp].insert(eps.substr(at, eps.find('\n', at) - at));
        ++files[parsed.stamp];
    }
    EXPECT_EQ((int)files.size(), succeeded);
    for (const auto& [stamp, count] : files) {
        EXPECT_EQ(count, 8) << stamp;
        EXPECT_EQ(titles[stamp].size(), 1u) << stamp << ": " << ::testing::PrintToString(titles[stamp]);
    }
}
