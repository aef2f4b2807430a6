// The document window (`zvhost open`) driven by its window steps: the canvas shows the pixels
// `zvhost render` draws, a layer hidden from its row leaves the picture, a click selects the
// front object, a plug-in command chosen from the menu changes the document as `zvhost run` does,
// and Undo and Redo put back the exact states before and after it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

using nlohmann::json;

namespace {

// Two layers on a 200 × 100 pt artboard: "Front" holds a red square (20, 20)-(80, 80) named
// "red", "Back" a blue rectangle (50, 30)-(150, 70) named "blue" that the square partly covers.
const char kLayered[] = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 200, 0]],
 "layers": [
  {"title": "Front", "art": [{"type": "path", "name": "red", "closed": true,
    "segments": [{"p": [20, 20]}, {"p": [80, 20]}, {"p": [80, 80]}, {"p": [20, 80]}],
    "style": {"fill": {"rgb": [1, 0, 0]}}}]},
  {"title": "Back", "art": [{"type": "path", "name": "blue", "closed": true,
    "segments": [{"p": [50, 30]}, {"p": [150, 30]}, {"p": [150, 70]}, {"p": [50, 70]}],
    "style": {"fill": {"rgb": [0, 0, 1]}}}]}]})";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[(size_t)y * width + x]; }
};

bool LoadPng(const std::string& path, Picture& pic)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(s);
        pic.width = cairo_image_surface_get_width(s);
        pic.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < pic.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < pic.width; ++x) pic.rgb.push_back(row[x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

int ChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs((int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF)));
    return most;
}

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("window");
        fEnv = {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"XDG_STATE_HOME", MakeTempDir("state")}};
    }

    // Opens `doc` with the window steps `script` (and more options); the result.
    ProgramResult Open(const std::string& doc, const std::string& script, std::vector<std::string> more = {})
    {
        WriteFile(fDir + "/script.txt", script);
        std::vector<std::string> args = {ZVHOST, "open", doc, "--script", fDir + "/script.txt"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(args, fEnv);
    }

    std::string fDir;
    std::map<std::string, std::string> fEnv;
};

}  // namespace

TEST_F(DocumentWindow, CanvasShowsThePixelsRenderDrawsAtTheSameScale)
{
    // The label sample: gradients, text, images, spot colours and a hidden layer; at 100 % a pixel
    // is a point, as render --dpi 72 draws it.
    const std::string doc = std::string(ZV_SOURCE_DIR) + "/samples/label.json";
    ProgramResult r = Open(doc, "zoom 100\ncanvas " + fDir + "/canvas.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ProgramResult render = RunProgram({ZVHOST, "render", doc, "-o", fDir + "/render.png", "--dpi", "72"}, fEnv);
    ASSERT_EQ(render.status, 0) << render.err;
    Picture canvas, picture;
    ASSERT_TRUE(LoadPng(fDir + "/canvas.png", canvas));
    ASSERT_TRUE(LoadPng(fDir + "/render.png", picture));
    ASSERT_GE(canvas.width, picture.width);
    ASSERT_GE(canvas.height, picture.height);
    // The picture at the canvas's top left corner, pixel for pixel: no pixel differs by more than
    // 2 levels of 255 in any channel (what remains is rounding in cairo's compositing).
    int worst = 0;
    size_t off = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            int d = ChannelDifference(canvas.At(x, y), picture.At(x, y));
            worst = std::max(worst, d);
            off += d > 2;
        }
    EXPECT_EQ(off, 0u) << "worst difference " << worst;
    // Beyond the picture: the canvas's own grey, no art.
    if (canvas.width > picture.width) {
        EXPECT_EQ(canvas.At(picture.width, 0), 0x505050u);
    }
}

TEST_F(DocumentWindow, LayerRowsAndClicksChangeWhatIsShownAndSelected)
{
    WriteFile(fDir + "/doc.json", kLayered);
    // At 100 % the page point (x, y) is the pixel (x, 100 - y). (30, 50): only the red square;
    // (65, 50): the square over the rectangle; (120, 50): only the rectangle.
    ProgramResult r = Open(fDir + "/doc.json", "zoom 100\n"
                                               "canvas " + fDir + "/both.png\n"
                                               "click 65 50\n"
                                               "save " + fDir + "/clicked.json\n"
                                               "layer 2 select\n"
                                               "save " + fDir + "/row.json\n"
                                               "layer 1 show off\n"
                                               "canvas " + fDir + "/hidden.png\n"
                                               "click 65 50\n"
                                               "save " + fDir + "/hidden.json\n"
                                               "menu Edit>Undo Hide \"Front\"\n"
                                               "save " + fDir + "/shown.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Picture both, hidden;
    ASSERT_TRUE(LoadPng(fDir + "/both.png", both));
    ASSERT_TRUE(LoadPng(fDir + "/hidden.png", hidden));
    EXPECT_EQ(both.At(30, 50), 0xFF0000u);
    EXPECT_EQ(both.At(65, 50), 0xFF0000u);
    EXPECT_EQ(both.At(120, 50), 0x0000FFu);
    // The front layer hidden: its square is gone, the rectangle shows where it was covered.
    EXPECT_NE(hidden.At(30, 50), 0xFF0000u);
    EXPECT_NE(hidden.At(30, 50), 0x0000FFu);
    EXPECT_EQ(hidden.At(65, 50), 0x0000FFu);
    EXPECT_EQ(hidden.At(120, 50), 0x0000FFu);

    auto selected = [](const json& doc) {
        std::vector<std::string> names;
        for (const json& layer : doc["layers"])
            for (const json& art : layer["art"])
                if (art.value("selected", false)) names.push_back(art.value("name", ""));
        return names;
    };
    const json clicked = json::parse(ReadFile(fDir + "/clicked.json"));
    EXPECT_EQ(selected(clicked), std::vector<std::string>{"red"});  // the front one of the two
    EXPECT_EQ(selected(json::parse(ReadFile(fDir + "/row.json"))), std::vector<std::string>{"blue"});
    const json afterHiding = json::parse(ReadFile(fDir + "/hidden.json"));
    EXPECT_EQ(afterHiding["layers"][0].value("visible", true), false);
    // A hidden layer's art is not under the pointer: the click reaches the rectangle.
    EXPECT_EQ(selected(afterHiding), std::vector<std::string>{"blue"});
    // Hiding is undone as a step of its own; the selection stays what it was when it was undone.
    const json shown = json::parse(ReadFile(fDir + "/shown.json"));
    EXPECT_EQ(shown["layers"][0].value("visible", true), true);
    EXPECT_EQ(selected(shown), std::vector<std::string>{"blue"});
}

TEST_F(DocumentWindow, PluginCommandsAreUndoneAndRedoneExactly)
{
    // Each command chosen in the window (from the menu, its dialog pressed by the robot, or by a
    // button of the launcher panel) changes the document as `zvhost run` does; Undo gives back the
    // native text from before it, Redo the one after.
    const std::string doc = std::string(ZV_SOURCE_DIR) + "/samples/sticker.json";
    const std::string zelvane = "menu Plug-ins>Export Document>Zelvane>";
    struct Case {
        const char* name;
        std::string steps;                 // the command, after Edit>Select All
        std::vector<std::string> options;  // the dialog's answers
        const char* undo;                  // the Edit menu's items for it
        std::vector<std::string> run;      // the same as `zvhost run`
    } cases[] = {
        {"cut line from the menu", zelvane + "Convert to Cut Line\n", {}, "Convert to Cut Line", {"cutline"}},
        {"cut frame from the menu, its dialog pressed", zelvane + "Extract Cut Frame\n", {"--press", "1"},
         "Extract Cut Frame", {"extract-frame", "--press", "1"}},
        {"cut line from the launcher", "menu Plug-ins>Tool Palettes>Zelvane Tools\npanel 2\n", {}, "Panel Command",
         {"cutline"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--transcript", fDir + "/t.json"});
        ProgramResult r = Open(doc,
                               "menu Edit>Select All\n"
                               "save " + fDir + "/before.json\n" + c.steps +
                                   "save " + fDir + "/after.json\n"
                                   "menu Edit>Undo " + c.undo + "\n"
                                   "save " + fDir + "/undone.json\n"
                                   "menu Edit>Redo " + c.undo + "\n"
                                   "save " + fDir + "/redone.json\n",
                               options);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string before = ReadFile(fDir + "/before.json"), after = ReadFile(fDir + "/after.json");
        EXPECT_NE(before, after);
        EXPECT_EQ(ReadFile(fDir + "/undone.json"), before);
        EXPECT_EQ(ReadFile(fDir + "/redone.json"), after);
        std::vector<std::string> run = {ZVHOST, "run", doc};
        run.insert(run.end(), c.run.begin(), c.run.end());
        run.insert(run.end(), {"--select", "all", "--save", fDir + "/run.json"});
        ProgramResult ran = RunProgram(run, fEnv);
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ReadFile(fDir + "/run.json"), after);
        const json t = json::parse(ReadFile(fDir + "/t.json"));
        EXPECT_FALSE(t.contains("unusedDialogSteps")) << t.dump();
    }
}

TEST_F(DocumentWindow, StepsInARowAreUndoneAndRedoneInOrder)
{
    // A command and a layer's toggle are a step each: undone newest first back to the document as
    // opened, redone in order to the last state, and a new step after an undo forgets the redo.
    const std::string doc = std::string(ZV_SOURCE_DIR) + "/samples/sticker.json";
    const std::string cutline = "menu Plug-ins>Export Document>Zelvane>Convert to Cut Line\n";
    ProgramResult r = Open(doc, "menu Edit>Select All\n"
                                "save " + fDir + "/s0.json\n" + cutline +
                                    "save " + fDir + "/s1.json\n"
                                    "layer 2 show off\n"
                                    "save " + fDir + "/s2.json\n"
                                    "menu Edit>Undo Hide \"White\"\n"
                                    "menu Edit>Undo Convert to Cut Line\n"
                                    "save " + fDir + "/u0.json\n"
                                    "menu Edit>Redo Convert to Cut Line\n"
                                    "save " + fDir + "/r1.json\n"
                                    "menu Edit>Redo Hide \"White\"\n"
                                    "save " + fDir + "/r2.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s0 = ReadFile(fDir + "/s0.json"), s1 = ReadFile(fDir + "/s1.json"), s2 = ReadFile(fDir + "/s2.json");
    EXPECT_NE(s0, s1);
    EXPECT_NE(s1, s2);
    EXPECT_EQ(ReadFile(fDir + "/u0.json"), s0);
    EXPECT_EQ(ReadFile(fDir + "/r1.json"), s1);
    EXPECT_EQ(ReadFile(fDir + "/r2.json"), s2);

    ProgramResult forgotten = Open(doc, "layer 2 show off\n"
                                        "menu Edit>Undo Hide \"White\"\n"
                                        "layer 3 lock on\n"
                                        "menu Edit>Redo\n");
    EXPECT_EQ(forgotten.status, 2);
    EXPECT_NE(forgotten.err.find("the menu item \"Edit>Redo\" is disabled"), std::string::npos) << forgotten.err;
}

TEST_F(DocumentWindow, TheStatusBarSaysWhatACommandWroteWhere)
{
    // EPS Output from the menu, its save dialog answered with --output: one file, named there.
    const std::string doc = std::string(ZV_SOURCE_DIR) + "/samples/sticker.json";
    ProgramResult r = Open(doc, "menu Plug-ins>Export Document>Zelvane>EPS Output\n",
                           {"--output", fDir + "/out.eps", "--transcript", fDir + "/t.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json t = json::parse(ReadFile(fDir + "/t.json"));
    ASSERT_EQ(t["filesWritten"].size(), 1u) << t.dump();
    EXPECT_EQ(t["filesWritten"][0], fDir + "/out.eps");
    EXPECT_EQ(t["windowStatus"], "EPS Output: wrote " + fDir + "/out.eps");
}

TEST_F(DocumentWindow, ExportsAreTheFilesConvertAndRenderWrite)
{
    const std::string doc = std::string(ZV_SOURCE_DIR) + "/samples/sticker.json";
    ProgramResult r = Open(doc, "export " + fDir + "/w.eps\nexport " + fDir + "/w.pdf\nexport " + fDir + "/w.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(RunProgram({ZVHOST, "convert", doc, fDir + "/c.eps"}, fEnv).status, 0);
    ASSERT_EQ(RunProgram({ZVHOST, "convert", doc, fDir + "/c.pdf"}, fEnv).status, 0);
    ASSERT_EQ(RunProgram({ZVHOST, "render", doc, "-o", fDir + "/c.png"}, fEnv).status, 0);
    // The same bytes, but for the EPS header's time of writing.
    auto undated = [](std::string text) {
        size_t at = text.find("%%CreationDate:");
        if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
        return text;
    };
    for (const char* ext : {".eps", ".pdf", ".png"}) {
        SCOPED_TRACE(ext);
        const std::string written = ReadFile(fDir + "/w" + ext);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(undated(written), undated(ReadFile(fDir + "/c" + ext)));
    }
}

TEST_F(DocumentWindow, RecentFilesAreKeptForTheNextWindow)
{
    WriteFile(fDir + "/a.json", kLayered);
    const std::string sticker = std::string(ZV_SOURCE_DIR) + "/samples/sticker.json";
    ProgramResult first = Open(fDir + "/a.json", "open " + sticker + "\n");
    ASSERT_EQ(first.status, 0) << first.err;
    // A window with no document: the file opened last is the first of File > Open Recent.
    WriteFile(fDir + "/script.txt", "menu File>Open Recent>" + sticker + "\nsave " + fDir + "/reopened.json\n");
    ProgramResult second = RunProgram({ZVHOST, "open", "--script", fDir + "/script.txt"}, fEnv);
    ASSERT_EQ(second.status, 0) << second.err;
    ProgramResult saved = RunProgram({ZVHOST, "convert", sticker, fDir + "/sticker.json"}, fEnv);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(ReadFile(fDir + "/reopened.json"), ReadFile(fDir + "/sticker.json"));
}

TEST_F(DocumentWindow, AStepThatCannotBeTakenStopsTheScriptWithItsLine)
{
    WriteFile(fDir + "/doc.json", kLayered);
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"zoom 100\nmenu Edit>Paste\n", "script.txt:2: menu: the menu \"Edit\" has no item \"Paste\""},
        {"menu Nothing>Here\n", "the menu bar has no menu \"Nothing\""},
        {"layer 3 show off\n", "the document has 2 layers, no row 3"},
        {"\n# a comment\nlayer 1 shine on\n", "script.txt:3: layer takes ROW show|lock|print on|off"},
        {"paint it\n", "script.txt:1: unknown step \"paint\""},
        {"menu Edit>Undo\n", "the menu item \"Edit>Undo\" is disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramResult r = Open(fDir + "/doc.json", c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(DocumentWindow, PlatesViewShowsEachInkAsGhostscriptSeparatesIt)
{
    // A square of the spot colour "Varnish" (20, 20)-(80, 80) and a cyan bar (120, 0)-(180, 100)
    // on a 200 × 100 pt artboard; the plates' page runs from (0, 0) to the bounding box's corner,
    // so at 100 % the page point (x, y) is the pixel (x, 100 − y).
    WriteFile(fDir + "/doc.json", R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 200, 0]],
     "customColors": [{"name": "Varnish", "cmyk": [0.1, 0, 0.3, 0], "spot": true}],
     "layers": [{"title": "Art", "art": [
      {"type": "path", "closed": true, "segments": [{"p": [20, 20]}, {"p": [80, 20]}, {"p": [80, 80]}, {"p": [20, 80]}],
       "style": {"fill": {"custom": "Varnish", "tint": 0}}},
      {"type": "path", "closed": true, "segments": [{"p": [120, 0]}, {"p": [180, 0]}, {"p": [180, 100]}, {"p": [120, 100]}],
       "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]}]})");
    ASSERT_EQ(RunProgram({ZVHOST, "convert", fDir + "/doc.json", fDir + "/doc.eps"}, fEnv).status, 0);
    ProgramResult r = Open(fDir + "/doc.json", "zoom 100\n"
                                               "menu View>Plates>Varnish\n"
                                               "canvas " + fDir + "/varnish.png\n"
                                               "menu View>Plates>Cyan\n"
                                               "canvas " + fDir + "/cyan.png\n"
                                               "menu View>Plates>Composite\n"
                                               "canvas " + fDir + "/composite.png\n"
                                               "open " + fDir + "/doc.eps\n"
                                               "zoom 100\n"
                                               "menu View>Plates>Varnish\n"
                                               "canvas " + fDir + "/eps-varnish.png\n"
                                               "menu View>Plates>All Plates\n"
                                               "canvas " + fDir + "/eps-all.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    struct Case {
        const char* picture;
        uint32_t square, bar, empty;  // at (50, 50), (150, 50), (100, 50)
    } cases[] = {
        {"varnish.png", 0x000000, 0xFFFFFF, 0xFFFFFF},
        {"cyan.png", 0xFFFFFF, 0x000000, 0xFFFFFF},
        {"eps-varnish.png", 0x000000, 0xFFFFFF, 0xFFFFFF},
        {"eps-all.png", 0x000000, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Picture pic;
        ASSERT_TRUE(LoadPng(fDir + "/" + c.picture, pic));
        EXPECT_EQ(pic.At(50, 50), c.square);
        EXPECT_EQ(pic.At(150, 50), c.bar);
        EXPECT_EQ(pic.At(100, 50), c.empty);
    }
    // Composite again: the colours, as render draws them.
    Picture composite;
    ASSERT_TRUE(LoadPng(fDir + "/composite.png", composite));
    EXPECT_EQ(composite.At(150, 50), 0x00FFFFu);
}
