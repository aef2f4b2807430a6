// The layered print data of a generated document of a few thousand paths, pinned byte for byte:
// the eight ink files must not change when the host's data structures or the writer are made
// faster. Only the creation date differs between runs (and the time in the file names, which are
// matched by their layer number and ink code).
//
// When a change to the output is intended, the failure message gives the new sizes and digests
// for the table below.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"


namespace {

struct Lcg {
    unsigned long long state;
    unsigned Below(unsigned n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (unsigned)(state >> 33) % n;
    }
};

// `v` with `decimals` digits after the point.
std::string Fixed(double v, int decimals)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// "[x, y]" in thousandths.
std::string Point(double x, double y) { return "[" + Fixed(x, 3) + ", " + Fixed(y, 3) + "]"; }

// Eight layers, one per ink, of small rectangles and curved shapes in groups, every fifth group
// a clipping group; gradients on the colour and clear layers, and a text frame on the colour layer.
std::string GeneratedDocument(int paths)
{
    struct Ink {
        const char* title;
        std::vector<const char*> spots;  // empty: process colour
        bool stroke;
    };
    const Ink inks[] = {
        {"Cut", {"CutContour"}, true},
        {"Clear", {"RawClear"}, false},
        {"White on top", {"RawWhite_TOP"}, false},
        {"Metallic", {"ZVW-MT-01A", "ZVW-MT-02K", "Gold_03"}, false},
        {"Colour", {}, false},
        {"Silver", {"RawSilver"}, false},
        {"White", {"RawWhite"}, false},
        {"Primer", {"RawPrimer"}, false},
    };
    const char* spots[] = {"RawPrimer", "RawWhite", "RawSilver", "ZVW-MT-01A", "ZVW-MT-02K",
                           "Gold_03", "RawWhite_TOP", "RawClear", "CutContour"};
    Lcg rnd{20261214};
    const int perLayer = paths / 8, columns = 23;
    std::string out = "{\"format\": \"zvdoc\", \"version\": 1, \"file\": \"stable.ai\", "
                      "\"artboards\": [[0, 300, 300, 0]], \"customColors\": [";
    for (int i = 0; i < 9; ++i)
        out += std::string(i ? ", " : "") + "{\"name\": \"" + spots[i] + "\", \"cmyk\": [" + Fixed(i * 0.1, 2) +
               ", " + Fixed(1 - i * 0.1, 2) + ", 0.1, 0], \"spot\": true}";
    out += "], \"gradients\": [{\"name\": \"Sky\", \"stops\": [{\"color\": {\"cmyk\": [0.5, 0, 0, 0]}, "
           "\"ramp\": 0}, {\"color\": {\"cmyk\": [1, 0.7, 0, 0.1]}, \"ramp\": 100}]}, {\"name\": \"Gloss\", "
           "\"stops\": [{\"color\": {\"custom\": \"RawClear\"}, \"ramp\": 0}, {\"color\": {\"gray\": 0}, \"ramp\": 100}]}],\n"
           "\"layers\": [\n";
    for (int l = 0; l < 8; ++l) {
        const Ink& ink = inks[l];
        out += std::string(l ? ",\n" : "") + "{\"title\": \"" + ink.title + "\", \"art\": [";
        if (ink.spots.empty())
            out += "{\"type\": \"text\", \"text\": \"Batch 7\", \"font\": \"DejaVu Sans\", \"size\": 9, "
                   "\"origin\": [20, 280], \"style\": {\"fill\": {\"cmyk\": [0, 0, 0, 1]}}}, ";
        for (int i = 0, g = 0; i < perLayer; ++g) {
            bool clipped = g % 5 == 0;
            int members = std::min(clipped ? 4 : 20, perLayer - i);
            out += std::string(g ? ", " : "") + "{\"type\": \"group\", \"clipped\": " + (clipped ? "true" : "false") +
                   ", \"children\": [\n";
            for (int k = 0; k < members; ++k, ++i) {
                double x = 10 + (i % columns) * 12 + l * 0.5, y = 10 + (i / columns) * 12 % 270;
                std::string paint;
                if (ink.spots.empty())
                    if (rnd.Below(20) == 0) paint = "{\"gradient\": \"Sky\", \"length\": 8}";
                    else {
                        paint = "{\"cmyk\": [";
                        for (int c = 0; c < 4; ++c)
                            paint += (c ? ", " : "") + Fixed(c < 3 ? rnd.Below(100) / 100.0 : rnd.Below(4) / 10.0, 2);
                        paint += "]}";
                    }
                else if (ink.spots[0] == std::string("RawClear") && rnd.Below(10) == 0)
                    paint = "{\"gradient\": \"Gloss\", \"length\": 8}";
                else {
                    // One draw per statement: the order in which the operands of an expression are
                    // evaluated differs between compilers, and the document must not.
                    double tint = rnd.Below(3) * 0.25;
                    const char* spot = ink.spots[rnd.Below((unsigned)ink.spots.size())];
                    paint = std::string("{\"custom\": \"") + spot + "\", \"tint\": " + Fixed(tint, 2) + "}";
                }
                std::string style = clipped && k == 0 ? "{\"clip\": true}"
                                    : ink.stroke      ? "{\"stroke\": " + paint + ", \"width\": 0.25}"
                                                      : "{\"fill\": " + paint + "}";
                out += std::string(k ? ",\n" : "") + "{\"type\": \"path\", \"closed\": true, \"style\": " + style +
                       ", \"segments\": [";
                if (rnd.Below(2) == 0) {
                    double w = 4 + rnd.Below(5), h = 4 + rnd.Below(5);
                    out += "{\"p\": " + Point(x, y) + "}, {\"p\": " + Point(x + w, y) + "}, {\"p\": " +
                           Point(x + w, y + h) + "}, {\"p\": " + Point(x, y + h) + "}";
                } else {
                    int n = 4 + (int)rnd.Below(5);
                    for (int s = 0; s < n; ++s) {
                        double a = 6.283185307 * s / n, r = 3 + rnd.Below(200) / 100.0;
                        double px = x + 4 + r * std::cos(a), py = y + 4 + r * std::sin(a);
                        double tx = -std::sin(a) * 1.5, ty = std::cos(a) * 1.5;
                        out += std::string(s ? ", " : "") + "{\"p\": " + Point(px, py) + ", \"in\": " +
                               Point(px - tx, py - ty) + ", \"out\": " + Point(px + tx, py + ty) +
                               ", \"corner\": false}";
                    }
                }
                out += "]}";
            }
            out += "]}";
        }
        out += "]}";
    }
    return out + "\n]}\n";
}

// FNV-1a, 64 bits: enough to tell a changed file from the same one.
uint64_t Digest(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// The file without its creation date line.
std::string Undated(std::string eps)
{
    size_t at = eps.find("\n%%CreationDate:");
    if (at != std::string::npos) eps.erase(at + 1, eps.find('\n', at + 1) - at);
    return eps;
}

struct Expected {
    const char* suffix;  // "_<layer number>_<ink code>.eps"
    size_t bytes;
    uint64_t digest;
};

const Expected kExpected[] = {
    {"_01_06.eps", 92580, 0x9e55b49ef637aa93ULL},
    {"_02_01.eps", 87100, 0xd1ceda68e55e0822ULL},
    {"_03_03.eps", 152877, 0x3c259ee4522a5fadULL},
    {"_04_05.eps", 198744, 0x60fc76d8101ecdd3ULL},
    {"_05_04.eps", 187895, 0x33c0ced1c6217edaULL},
    {"_06_01.eps", 92394, 0xa98ffe59b115e1d4ULL},
    {"_07_02.eps", 99593, 0xd1720636bbfeb551ULL},
    {"_08_99.eps", 754221, 0x2ba29ffb8c163643ULL},
};

}  // namespace

TEST(EpsStableOutput, EightInkFilesAreByteForByteAsBefore)
{
    std::string dir = MakeTempDir("eps-stable"), config = MakeTempDir("eps-stable-config");
    std::string doc = dir + "/stable.json";
    WriteFile(doc, GeneratedDocument(4000));
    std::string out = MakeTempDir("eps-stable-out");
    ProgramResult r = RunProgram({ZVHOST, "run", doc, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/stable.eps"},
                                 {{"XDG_CONFIG_HOME", config}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> files = FilesIn(out, ".eps");
    ASSERT_EQ(files.size(), std::size(kExpected));

    std::string table;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string eps = Undated(ReadFile(out + "/" + files[i]));
        std::string suffix = files[i].substr(files[i].size() - 10);
        char row[96];
        std::snprintf(row, sizeof row, "    {\"%s\", %zu, 0x%016" PRIx64 "ULL},\n", suffix.c_str(), eps.size(),
                      Digest(eps));
        table += row;
        EXPECT_EQ(suffix, kExpected[i].suffix) << files[i];
        EXPECT_EQ(eps.size(), kExpected[i].bytes) << files[i];
        EXPECT_EQ(Digest(eps), kExpected[i].digest) << files[i];
    }
    if (HasFailure()) ADD_FAILURE() << "the files written now:\n" << table;
}
