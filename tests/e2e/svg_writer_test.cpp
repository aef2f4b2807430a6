// SVG drawings written by zvhost for Inkscape: `zvhost convert label.json label.svg` gives a file
// our importer reads without a warning, the layered output from the SVG is the output from the
// JSON, `run ... --save OUT.svg` writes the same drawing again, and Inkscape opens the file
// without a warning and saves it as a drawing that still reads back as the label.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

const std::string kLabel = std::string(ZV_SOURCE_DIR) + "/samples/label.json";

// The layer files of an output run (label_ZV_LAYER_<count>_<HHMMSS>_<nn>_<code>.eps) by their
// name without the time stamp, each with its text without the lines that name the run's
// document and time.
std::map<std::string, std::string> LayerFiles(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesIn(dir)) {
        std::string key = name;
        const std::string head = "label_ZV_LAYER_08_";
        if (key.compare(0, head.size(), head) == 0 && key.size() > head.size() + 7) key.erase(head.size(), 7);
        std::istringstream in(ReadFile(dir + "/" + name));
        std::string text, line;
        while (std::getline(in, line))
            if (line.rfind("%%Title:", 0) != 0 && line.rfind("%%CreationDate:", 0) != 0) text += line + "\n";
        files[key] = text;
    }
    return files;
}

}  // namespace

TEST(SvgWriterE2E, LabelThroughInkscapeAndBack)
{
    const std::string dir = MakeTempDir("svg-writer"), config = MakeTempDir("svg-writer-config");
    auto zvhost = [&](std::vector<std::string> args) {
        args.insert(args.begin(), std::string(ZVHOST));
        return RunProgram(args, {{"XDG_CONFIG_HOME", config}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
    };
    const std::string svg = dir + "/label.svg";
    ProgramResult r = zvhost({"convert", kLabel, svg});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // Our importer reads it without a warning, as the label.
    auto nativeText = [&](const std::string& doc) {
        const std::string json = dir + "/native.json";
        ProgramResult c = zvhost({"convert", doc, json});
        EXPECT_EQ(c.status, 0) << c.err;
        EXPECT_EQ(c.err, "") << doc;
        // The name the document reports is its file's.
        std::string text = ReadFile(json);
        size_t at = text.find("\n  \"file\": ");
        if (at != std::string::npos) text.erase(at, text.find('\n', at + 1) - at);
        return text;
    };
    const std::string label = nativeText(kLabel);
    EXPECT_EQ(nativeText(svg), label);

    // The layered output: the same files, byte for byte but for the document's name and the time.
    const std::string fromJson = dir + "/from-json", fromSvg = dir + "/from-svg";
    for (const std::string& out : {fromJson, fromSvg}) ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    for (const auto& [doc, out] : {std::make_pair(kLabel, fromJson), std::make_pair(svg, fromSvg)}) {
        r = zvhost({"run", doc, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/label.eps"});
        ASSERT_EQ(r.status, 0) << doc << ": " << r.err;
    }
    std::map<std::string, std::string> json = LayerFiles(fromJson), fromDrawing = LayerFiles(fromSvg);
    ASSERT_EQ(json.size(), 8u);
    for (const auto& [name, text] : json) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fromDrawing.count(name));
        EXPECT_TRUE(fromDrawing[name] == text) << "the files differ";
    }
    EXPECT_EQ(fromDrawing.size(), json.size());

    // Saved as SVG after a command that changes nothing: the same drawing.
    r = zvhost({"run", svg, "launcher", "--save", dir + "/saved.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir + "/saved.svg") == ReadFile(svg));

    // Last, Inkscape, in a home of its own, draws it and saves it (as the extension gets it back)
    // with nothing to say about it; what it saved is still the label.
    const std::string inkscape = FindProgramOnPath("inkscape");
    // (Without a display it warns about GTK, whatever it opens.)
    if (inkscape.empty() || EnvOr("DISPLAY", "").empty()) {
        GTEST_SKIP() << "Inkscape (Debian package inkscape) and a display (Xvfb) are needed for the last step";
    } else {
        const std::string home = MakeTempDir("svg-writer-inkscape");
        ProgramResult ink = RunProgram({inkscape, svg, "--export-type=png,svg", "--export-filename=" + dir + "/inkscape"},
                                       {{"HOME", home},
                                        {"XDG_CONFIG_HOME", home + "/config"},
                                        {"XDG_CACHE_HOME", home + "/cache"},
                                        {"XDG_DATA_HOME", home + "/data"},
                                        {"XDG_STATE_HOME", home + "/state"}});
        EXPECT_EQ(ink.status, 0) << ink.err;
        EXPECT_EQ(ink.err, "");
        EXPECT_GT(ReadFile(dir + "/inkscape.png").size(), 1000u);
        EXPECT_EQ(nativeText(dir + "/inkscape.svg"), label);
    }
}
