// Watermark jobs written by zvhost as an operator would: the three PDFs in the hot folder named for
// the RIP (order and kind codes, mirrored or not), sound for qpdf, sized to their art, and
// separated by Ghostscript into the inks each job must carry; a hot folder that cannot take them
// refused with nothing written; the document as it was afterwards in every case.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "e2e/PluginTexts.h"
#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;
using nlohmann::json;

namespace {

const std::string kCard = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/watermark_card.json";
const std::string kHead = "watermark_card_ZV_LAYER_03_";

// Points of the card (page coordinates of the document): on the design only, inside the CMYK
// white rectangle, inside the grey-0 shape, on the gold seal.
struct Point {
    double x, y;
};
constexpr Point kPlain{100, 105}, kRect{50, 85}, kGreyShape{60, 40}, kSeal{150, 80};

std::set<std::string> Inked(const std::map<std::string, Plate>& plates)
{
    std::set<std::string> names;
    for (const auto& p : plates)
        if (p.second.InkedPixels() > 0) names.insert(p.first);
    return names;
}

// The page's box as poppler reads it: left, bottom, right, top in points.
struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

bool MediaBox(const std::string& pdf, Box* box)
{
    ProgramResult r = RunProgram({FindProgramOnPath("pdfinfo"), "-box", pdf});
    const size_t at = r.out.find("MediaBox:");
    return r.status == 0 && at != std::string::npos &&
           std::sscanf(r.out.c_str() + at, "MediaBox: %lf %lf %lf %lf", &box->llx, &box->lly, &box->urx, &box->ury) == 4;
}

class WatermarkOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("watermark");
        fConfig = MakeTempDir("watermark-config");
    }

    ProgramResult Zvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", fConfig},
                                 {"XDG_STATE_HOME", MakeTempDir("watermark-state")},
                                 {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    }

    std::string NewFolder(const std::string& name)
    {
        std::string path = fDir + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }

    // The document as saved when no command changes it.
    std::string CanonicalSave()
    {
        const std::string path = fDir + "/canonical.json";
        EXPECT_EQ(Zvhost({"run", kCard, "launcher", "--save", path}).status, 0);
        std::string text = ReadFile(path);
        std::remove(path.c_str());
        return text;
    }

    // Runs the command with the dialog steps, pressing the output button; the transcript.
    json Run(const std::vector<std::string>& steps, ProgramResult* result)
    {
        std::vector<std::string> args = {"run",    kCard,          "watermark", "--save", fDir + "/after.json",
                                         "--transcript", fDir + "/t.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--press", "1"});
        *result = Zvhost(args);
        return json::parse(ReadFile(fDir + "/t.json"), nullptr, false);
    }

    // The plates of one page rendered at 72 dpi; `at` reads a point of the document.
    struct Page {
        Box box;
        std::map<std::string, Plate> plates;
        int At(const std::string& ink, Point p) const
        {
            auto it = plates.find(ink);
            if (it == plates.end()) return 0;
            const int x = (int)(p.x - box.llx), y = (int)(box.ury - p.y);
            if (x < 0 || y < 0 || x >= it->second.width || y >= it->second.height) return -1;
            return it->second.Ink(x, y);
        }
    };
    Page Separate(const std::string& pdf)
    {
        Page page;
        EXPECT_TRUE(MediaBox(pdf, &page.box)) << pdf;
        EXPECT_EQ(SeparateFile(Gs(), pdf, MakeTempDir("watermark-plates"), 72, {}, page.plates), "") << pdf;
        return page;
    }

    std::string fDir, fConfig;
};

}  // namespace

// Three jobs with the RIP's names; each PDF sound, of its art's size, and carrying its inks: the
// colour job the design with its spot, the white job black around the watermark shapes and
// nothing inside them, the clear job ink only on the shapes. The document is as it was, no other
// document stays open, and the folder and the mirror setting are remembered.
TEST_F(WatermarkOutput, WritesThreeJobsIntoTheHotFolder)
{
    for (const char* program : {"gs", "qpdf", "pdfinfo"})
        if (FindProgramOnPath(program).empty()) GTEST_SKIP() << program << " is not installed";
    const std::string before = CanonicalSave();
    struct Case {
        bool mirror;
        const char* clear;
        const char* white;
        const char* color;
    } cases[] = {
        {false, "_01_33.pdf", "_02_28.pdf", "_03_26.pdf"},
        {true, "_03_34.pdf", "_02_29.pdf", "_01_27.pdf"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirror ? "mirrored" : "not mirrored");
        fConfig = MakeTempDir("watermark-config");
        const std::string hot = NewFolder("hot" + std::to_string(++n));
        std::vector<std::string> steps = {"--set", "30=" + hot};
        if (c.mirror) steps.insert(steps.end(), {"--set", "33=1"});
        const time_t start = time(nullptr);
        ProgramResult r;
        json t = Run(steps, &r);
        const time_t end = time(nullptr);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(t.is_discarded());
        EXPECT_EQ(t["alerts"].size(), 0u) << t["alerts"].dump();
        EXPECT_EQ(ReadFile(fDir + "/after.json"), before);
        EXPECT_EQ(t.value("openDocuments", -1), 1);

        std::vector<std::string> files = FilesIn(hot);
        ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
        ASSERT_EQ(files[0].compare(0, kHead.size(), kHead), 0) << files[0];
        const std::string stamp = files[0].substr(kHead.size(), 6);
        EXPECT_EQ(StampsBetween(start, end).count(stamp), 1u) << stamp;
        const std::string clear = kHead + stamp + c.clear, white = kHead + stamp + c.white,
                          color = kHead + stamp + c.color;
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), (std::set<std::string>{clear, white, color}));

        for (const std::string& name : files) {
            SCOPED_TRACE(name);
            ProgramResult check = RunProgram({FindProgramOnPath("qpdf"), "--check", hot + "/" + name});
            EXPECT_EQ(check.status, 0) << check.out << check.err;
            // Every job is the size of the design: the white and clear jobs are clipped to it.
            Box box;
            ASSERT_TRUE(MediaBox(hot + "/" + name, &box));
            EXPECT_NEAR(box.urx - box.llx, 180, 0.5);
            EXPECT_NEAR(box.ury - box.lly, 100, 0.5);
        }

        const Page colorPage = Separate(hot + "/" + color);
        EXPECT_EQ(Inked(colorPage.plates), (std::set<std::string>{"Cyan", "Magenta", "Black", "Gold"}));
        EXPECT_GT(colorPage.At("Cyan", kPlain), 0);
        EXPECT_GT(colorPage.At("Gold", kSeal), 0);
        EXPECT_EQ(colorPage.At("Gold", kPlain), 0);
        EXPECT_GT(colorPage.At("Cyan", kRect), 0) << "the colour job holds no watermark";

        const Page whitePage = Separate(hot + "/" + white);
        EXPECT_EQ(Inked(whitePage.plates), std::set<std::string>{"Black"});
        EXPECT_GT(whitePage.At("Black", kPlain), 200);
        EXPECT_EQ(whitePage.At("Black", kRect), 0);
        EXPECT_EQ(whitePage.At("Black", kGreyShape), 0);

        const Page clearPage = Separate(hot + "/" + clear);
        EXPECT_EQ(Inked(clearPage.plates), std::set<std::string>{"Black"});
        EXPECT_GT(clearPage.At("Black", kRect), 200);
        EXPECT_GT(clearPage.At("Black", kGreyShape), 200);
        EXPECT_EQ(clearPage.At("Black", kPlain), 0);
        EXPECT_EQ(clearPage.At("Black", kSeal), 0);

        json prefs = json::parse(ReadFile(fConfig + "/zvhost/preferences.json"), nullptr, false);
        ASSERT_FALSE(prefs.is_discarded());
        EXPECT_EQ(prefs["Zelvane"].value("WatermarkHotFolderPathHistory0", ""), hot);
        EXPECT_EQ(prefs["Zelvane"].value("WatermarkMirror", !c.mirror), c.mirror);
    }
}

// A hot folder that cannot take the files is refused with its message before anything is
// written, and the document is as it was.
TEST_F(WatermarkOutput, RefusesAnUnusableHotFolder)
{
    const std::string before = CanonicalSave();
    const std::string file = fDir + "/plain";
    WriteFile(file, "x");
    // A folder that exists and is writable, but whose file names would be longer than 255 bytes.
    std::string deep = fDir;
    while (deep.size() < 240) {
        deep += "/" + std::string(40, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << deep;
    }
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::string folder;  // checked to stay empty ("" none)
    } cases[] = {
        {"no folder", {}, ""},
        {"a path through a file", {"--set", "30=" + file + "/hot"}, ""},
        {"a missing folder", {"--set", "30=" + fDir + "/missing"}, ""},
        {"names too long", {"--set", "30=" + deep}, deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramResult r;
        json t = Run(c.steps, &r);
        EXPECT_EQ(r.status, 1) << r.err;
        ASSERT_FALSE(t.is_discarded());
        ASSERT_EQ(t["alerts"].size(), 1u) << t["alerts"].dump();
        EXPECT_EQ(t["alerts"][0]["kind"], "error");
        EXPECT_EQ(UnixLines(t["alerts"][0]["text"].get<std::string>()), EnglishText("kHotFolderNotFoundErrMsg"));
        EXPECT_EQ(ReadFile(fDir + "/after.json"), before);
        EXPECT_EQ(t.value("openDocuments", -1), 1);
        if (!c.folder.empty()) {
            EXPECT_TRUE(FilesIn(c.folder).empty()) << ::testing::PrintToString(FilesIn(c.folder));
        }
        EXPECT_FALSE(ReadFile(fConfig + "/zvhost/preferences.json").find("WatermarkHotFolderPathHistory0") !=
                     std::string::npos);
    }
}
