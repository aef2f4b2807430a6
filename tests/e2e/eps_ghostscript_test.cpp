// EPS files written by `zvhost convert`, read by Ghostscript: spot inks on their own plates,
// overprint, every sample readable, the declared bounding box enclosing what gs draws, and the
// command's refusals.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

// A 200 × 100 pt document: a RawWhite rectangle (20, 20)-(180, 80), a CutContour stroke (2 pt)
// around (10, 10)-(190, 90), and in front of the white a 10 × 10 pt square in a spot whose name
// has spaces and parentheses, overprinting or not.
std::string SpotDocument(bool overprintGold)
{
    return R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 200, 0]],
 "customColors": [{"name": "RawWhite", "cmyk": [0, 0, 0, 0], "spot": true},
                  {"name": "CutContour", "cmyk": [0, 1, 0, 0], "spot": true},
                  {"name": "Gold (Metallic) 1", "cmyk": [0, 0.2, 0.6, 0.2], "spot": true}],
 "layers": [
  {"title": "Cut", "art": [{"type": "path", "closed": true,
    "segments": [{"p": [10, 10]}, {"p": [190, 10]}, {"p": [190, 90]}, {"p": [10, 90]}],
    "style": {"stroke": {"custom": "CutContour", "tint": 0}, "width": 2}}]},
  {"title": "Art", "art": [
   {"type": "path", "closed": true,
    "segments": [{"p": [90, 40]}, {"p": [100, 40]}, {"p": [100, 50]}, {"p": [90, 50]}],
    "style": {"fill": {"custom": "Gold (Metallic) 1", "tint": 0}, "overprintFill": )" +
           std::string(overprintGold ? "true" : "false") + R"(}},
   {"type": "path", "closed": true,
    "segments": [{"p": [20, 20]}, {"p": [180, 20]}, {"p": [180, 80]}, {"p": [20, 80]}],
    "style": {"fill": {"custom": "RawWhite", "tint": 0}}}]}]})";
}

const std::set<std::string> kPlainSamples = {"badge.json", "braille-card.json", "cup.json"};

std::vector<std::string> Samples()
{
    std::vector<std::string> out;
    std::string dir = std::string(ZV_SOURCE_DIR) + "/samples";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) out.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The names listed in %%DocumentCustomColors (with %%+ continuation lines).
std::vector<std::string> CustomColorsOf(const std::string& eps)
{
    std::vector<std::string> names;
    std::istringstream in(eps);
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("%%DocumentCustomColors:", 0) == 0) inList = true;
        else if (!(inList && line.rfind("%%+", 0) == 0)) inList = false;
        if (!inList) continue;
        size_t open = line.find('('), close = line.rfind(')');
        if (open != std::string::npos && close > open) names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

bool ReadBox(const std::string& text, const std::string& key, double box[4])
{
    size_t at = text.find(key);
    if (at == std::string::npos) return false;
    std::istringstream in(text.substr(at + key.size()));
    return bool(in >> box[0] >> box[1] >> box[2] >> box[3]);
}

}  // namespace

TEST(EpsGhostscript, SpotInksLandOnTheirOwnPlates)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    for (bool overprint : {false, true}) {
        std::string dir = MakeTempDir("eps-plates");
        WriteFile(dir + "/doc.json", SpotDocument(overprint));
        ProgramResult r = RunProgram({ZVHOST, "convert", dir + "/doc.json", dir + "/doc.eps"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(Gs(), dir + "/doc.eps", dir, 72, plates), "");

        for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
            ASSERT_TRUE(plates.count(process)) << process;
            EXPECT_EQ(plates[process].InkedPixels(), 0u) << process << " must stay empty";
        }
        ASSERT_TRUE(plates.count("RawWhite"));
        ASSERT_TRUE(plates.count("CutContour"));
        ASSERT_TRUE(plates.count("Gold (Metallic) 1"));
        const Plate& white = plates["RawWhite"];
        const Plate& cut = plates["CutContour"];
        const Plate& gold = plates["Gold (Metallic) 1"];
        // The page reaches the bounding box's corner, (191, 91) with the stroke: one pixel per
        // point.
        ASSERT_EQ(white.width, 191);
        ASSERT_EQ(white.height, 91);
        auto px = [](double x) { return (int)x; };
        auto py = [](double y) { return (int)(91 - y); };
        EXPECT_EQ(gold.InkedPixels(), 100u);
        EXPECT_EQ(gold.Ink(px(95), py(45)), 255);
        // The gold square knocks the white out below it unless it overprints.
        EXPECT_EQ(white.InkedPixels(), overprint ? 9600u : 9500u);
        EXPECT_EQ(white.Ink(px(95), py(45)), overprint ? 255 : 0);
        EXPECT_EQ(white.Ink(px(50), py(50)), 255);
        // The cut line runs round the edge only.
        EXPECT_EQ(cut.Ink(px(10), py(50)), 255);
        EXPECT_EQ(cut.Ink(px(100), py(90)), 255);
        EXPECT_EQ(cut.Ink(px(100), py(50)), 0);
        // A 2 pt line is two or three pixels wide, depending on how gs rounds its edges.
        EXPECT_GE(cut.InkedPixels(), 2u * 2 * (180 + 80));
        EXPECT_LE(cut.InkedPixels(), 3u * 2 * (182 + 82));
    }
}

TEST(EpsGhostscript, EverySampleConvertsAndGhostscriptReadsIt)
{
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    std::vector<std::string> samples = Samples();
    ASSERT_GE(samples.size(), 2u);
    size_t withSpots = 0;
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        std::string dir = MakeTempDir("eps-sample");
        std::string eps = dir + "/out.eps";
        ProgramResult r = RunProgram({ZVHOST, "convert", sample, eps});
        ASSERT_EQ(r.status, 0) << r.err;

        ProgramResult read = RunProgram({Gs(), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", eps});
        EXPECT_EQ(read.status, 0) << read.out << read.err;
        EXPECT_EQ(read.out + read.err, "");

        // Each declared spot colour has a plate with ink on it.
        std::string text = ReadFile(eps);
        std::vector<std::string> spots = CustomColorsOf(text);
        // Every sample but the plain process-colour artwork (the badge, the cup label and the
        // braille card, whose braille colours the braille command adds) has special inks.
        const std::string name = sample.substr(sample.rfind('/') + 1);
        if (!kPlainSamples.count(name)) {
            EXPECT_FALSE(spots.empty()) << "no special ink";
        }
        withSpots += !spots.empty();
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(Gs(), eps, dir, 36, plates), "");
        // In one composite file, art painted on top knocks out the inks below it: the label's
        // white underlay and silver band lie wholly under opaque art (its layer files keep them
        // apart, which the EPS output tests check), so there only the plates' presence counts.
        bool inksMayBeCovered = sample.size() >= 10 && sample.compare(sample.size() - 10, 10, "label.json") == 0;
        for (const std::string& spot : spots) {
            ASSERT_TRUE(plates.count(spot)) << spot;
            if (!inksMayBeCovered) {
                EXPECT_GT(plates[spot].InkedPixels(), 0u) << spot;
            }
        }

        // What gs draws lies inside the declared bounding box.
        ProgramResult bbox = RunProgram({Gs(), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", eps});
        ASSERT_EQ(bbox.status, 0) << bbox.err;
        double drawn[4], declared[4];
        ASSERT_TRUE(ReadBox(bbox.out + bbox.err, "%%HiResBoundingBox:", drawn)) << bbox.out << bbox.err;
        ASSERT_TRUE(ReadBox(text, "%%HiResBoundingBox:", declared));
        EXPECT_GE(drawn[0], declared[0] - 0.5);
        EXPECT_GE(drawn[1], declared[1] - 0.5);
        EXPECT_LE(drawn[2], declared[2] + 0.5);
        EXPECT_LE(drawn[3], declared[3] + 0.5);
    }
    EXPECT_GE(withSpots, samples.size() - kPlainSamples.size());
}

TEST(EpsGhostscript, ConvertRefusesWhatItCannotDo)
{
    std::string dir = MakeTempDir("eps-refuse");
    WriteFile(dir + "/doc.json", SpotDocument(false));
    WriteFile(dir + "/bad.json", "{\"format\": \"zvdoc\", \"version\": 1, \"layers\": [{\"title\": 3}]}");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"convert", dir + "/doc.json", dir + "/out.svgz"}, "out.svgz"},
        {{"convert", dir + "/missing.json", dir + "/out.eps"}, "missing.json"},
        {{"convert", dir + "/bad.json", dir + "/out.eps"}, "layers[0].title"},
        {{"convert", dir + "/doc.json"}, "convert takes"},
        {{"convert", dir + "/doc.json", dir + "/out.eps", "--dpi", "100"}, "--dpi"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ZVHOST};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProgramResult r = RunProgram(argv);
        EXPECT_EQ(r.status, 2) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Nothing was written, not even a temporary file.
    DIR* d = opendir(dir.c_str());
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bad.json", "doc.json"}));
}
