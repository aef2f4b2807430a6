// The Zelvane commands inside Inkscape: the install script puts Extensions > Zelvane into a private
// Inkscape home, and Inkscape itself, run from its command line, runs the menu items as actions on
// a sticker drawn as Inkscape writes it (the layered EPS output into a folder; a cut frame that
// comes back into the drawing). The script's refusals are checked by running it as Inkscape does.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>

#include "e2e/RunProgram.h"
#include "e2e/Separations.h"

using namespace zvtest;

namespace {

const std::string kSticker = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/svg/inkscape_sticker.svg";
const std::string kInstall = std::string(ZV_SOURCE_DIR) + "/scripts/install-inkscape-extension";
const std::string kScript = std::string(ZV_SOURCE_DIR) + "/tools/inkscape/zelvane.py";

// A home of Inkscape's own, with its settings, data, caches and zvhost's preferences inside it.
struct InkscapeHome {
    std::string root = MakeTempDir("inkscape-home");
    std::string extensions = root + "/config/inkscape/extensions/zelvane";

    std::map<std::string, std::string> Env() const
    {
        return {{"HOME", root},
                {"XDG_CONFIG_HOME", root + "/config"},
                {"XDG_DATA_HOME", root + "/data"},
                {"XDG_CACHE_HOME", root + "/cache"},
                {"XDG_STATE_HOME", root + "/state"},
                {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR},
                {"ZVHOST", ""}};  // the script runs the zvhost the install recorded
    }
    ProgramResult Install(std::vector<std::string> args = {}) const
    {
        args.insert(args.begin(), kInstall);
        return RunProgram(args, Env());
    }
    // The menu items' parameters, as Inkscape keeps what a person last chose in a dialog.
    void SetParameters(const std::string& attributes) const
    {
        mkdir((root + "/config").c_str(), 0700);
        mkdir((root + "/config/inkscape").c_str(), 0700);
        WriteFile(root + "/config/inkscape/preferences.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<inkscape version=\"1\">\n"
                  "  <group id=\"extensions\" " + attributes + " />\n</inkscape>\n");
    }
    // Inkscape on `svg` with its actions. Inkscape 1.2.2 now and then crashes in batch mode on a
    // busy machine ("Emergency save activated!") and then waits for ever; such a run is given
    // one more try, after `beforeRetry` has cleared what the first one may have written. A
    // failure of the extension itself is no crash of Inkscape's and is not tried again.
    ProgramResult Inkscape(const std::string& svg, const std::string& actions,
                           const std::function<void()>& beforeRetry = {}) const
    {
        const std::vector<std::string> args = {"--batch-process", "--actions=" + actions, svg};
        ProgramResult r = InkscapeWith(args);
        if (InkscapeCrashed(r)) {
            std::fprintf(stderr, "Inkscape crashed (status %d); running it once more\n%s\n", r.status, r.err.c_str());
            if (beforeRetry) beforeRetry();
            r = InkscapeWith(args);
        }
        return r;
    }
    static bool InkscapeCrashed(const ProgramResult& r)
    {
        return r.status == kTimedOut || r.err.find("Emergency save activated") != std::string::npos;
    }
    // A dialog Inkscape opens would wait for ever: a run is given 45 s (it takes one or two).
    static constexpr int kTimedOut = 124;  // timeout(1)'s status
    ProgramResult InkscapeWith(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv;
        std::string timeout = FindProgramOnPath("timeout");
        if (!timeout.empty()) argv = {timeout, "45"};
        argv.push_back(FindProgramOnPath("inkscape"));
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, Env());
    }
};

bool CanRunInkscape(std::string& why)
{
    if (FindProgramOnPath("inkscape").empty()) why = "Inkscape is not installed";
    else if (EnvOr("DISPLAY", "").empty()) why = "Inkscape loads extensions only with a display (run under xvfb-run)";
    else if (FindProgramOnPath("python3").empty()) why = "python3 is not installed";
    return why.empty();
}

// The points of a path's "d" (every pair of numbers), as a box: x0, y0, x1, y1.
bool PathBox(const std::string& d, double box[4])
{
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    std::vector<double> v;
    for (std::sregex_iterator it(d.begin(), d.end(), number), end; it != end; ++it) v.push_back(std::stod(it->str()));
    if (v.size() < 4 || v.size() % 2) return false;
    box[0] = box[2] = v[0];
    box[1] = box[3] = v[1];
    for (size_t i = 0; i < v.size(); i += 2) {
        box[0] = std::min(box[0], v[i]), box[2] = std::max(box[2], v[i]);
        box[1] = std::min(box[1], v[i + 1]), box[3] = std::max(box[3], v[i + 1]);
    }
    return true;
}

// An SVG file read with libxml2, queried with XPath (prefixes svg and inkscape).
class SvgFile {
public:
    explicit SvgFile(const std::string& path) : fDoc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET))
    {
        if (!fDoc) return;
        fXPath = xmlXPathNewContext(fDoc);
        xmlXPathRegisterNs(fXPath, BAD_CAST "svg", BAD_CAST "http://www.w3.org/2000/svg");
        xmlXPathRegisterNs(fXPath, BAD_CAST "inkscape", BAD_CAST "http://www.inkscape.org/namespaces/inkscape");
    }
    ~SvgFile()
    {
        if (fXPath) xmlXPathFreeContext(fXPath);
        if (fDoc) xmlFreeDoc(fDoc);
    }
    bool Ok() const { return fDoc != nullptr; }
    // The elements `expr` finds.
    std::vector<xmlNode*> Find(const std::string& expr, xmlNode* at = nullptr) const
    {
        std::vector<xmlNode*> out;
        fXPath->node = at ? at : xmlDocGetRootElement(fDoc);
        xmlXPathObject* r = xmlXPathEvalExpression(BAD_CAST expr.c_str(), fXPath);
        if (r && r->nodesetval)
            for (int i = 0; i < r->nodesetval->nodeNr; ++i) out.push_back(r->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(r);
        return out;
    }
    static std::string Attr(xmlNode* n, const char* name, const char* ns = nullptr)
    {
        xmlChar* v = ns ? xmlGetNsProp(n, BAD_CAST name, BAD_CAST ns) : xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        return s;
    }

private:
    xmlDoc* fDoc;
    xmlXPathContext* fXPath = nullptr;
};

}  // namespace

// Installing twice gives the same folder; uninstalling removes exactly those files; a name the
// install would take that is not a regular file is refused and nothing is replaced.
TEST(InkscapeExtension, InstallScriptIsIdempotentAndUninstallsWhatItInstalled)
{
    if (FindProgramOnPath("python3").empty()) GTEST_SKIP() << "python3 is not installed";
    InkscapeHome home;
    ProgramResult r = home.Install({"--zvhost", ZVHOST});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(home.extensions);
    const std::vector<std::string> expected = {
        "installed-files",       "zelvane-braille.inx",  "zelvane-cutline.inx",   "zelvane-eps.inx",
        "zelvane-extract-frame.inx", "zelvane-multilayer.inx", "zelvane-relief.inx", "zelvane-subtract.inx",
        "zelvane-taper.inx",     "zelvane-watermark.inx", "zelvane.py",           "zvhost-location"};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(ReadFile(home.extensions + "/zvhost-location"), std::string(ZVHOST) + "\n");
    // Every .inx file is one menu item of the Zelvane submenu run by the one script.
    for (const std::string& f : files) {
        if (f.size() < 4 || f.compare(f.size() - 4, 4, ".inx") != 0) continue;
        std::string inx = ReadFile(home.extensions + "/" + f);
        std::string key = f.substr(8, f.size() - 12);
        EXPECT_NE(inx.find("<id>org.zelvane." + key + "</id>"), std::string::npos) << f;
        EXPECT_NE(inx.find("<submenu name=\"Zelvane\"/>"), std::string::npos) << f;
        EXPECT_NE(inx.find(">zelvane.py</command>"), std::string::npos) << f;
    }
    std::string inxBefore = ReadFile(home.extensions + "/zelvane-eps.inx");

    r = home.Install({"--zvhost", ZVHOST});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FilesIn(home.extensions), expected);
    EXPECT_EQ(ReadFile(home.extensions + "/zelvane-eps.inx"), inxBefore);

    // A folder where the script goes: refused, naming it, and the installed files stay.
    WriteFile(home.extensions + "/notes.txt", "mine");
    ASSERT_EQ(std::remove((home.extensions + "/zelvane.py").c_str()), 0);
    ASSERT_EQ(mkdir((home.extensions + "/zelvane.py").c_str(), 0700), 0);
    r = home.Install({"--zvhost", ZVHOST});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zelvane.py is there and is not a regular file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(home.extensions + "/zelvane-eps.inx"), inxBefore);
    ASSERT_EQ(rmdir((home.extensions + "/zelvane.py").c_str()), 0);

    r = home.Install({"--uninstall"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FilesIn(home.extensions), std::vector<std::string>{"notes.txt"});

    r = home.Install({"--zvhost", home.root + "/no-such-zvhost"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no-such-zvhost"), std::string::npos) << r.err;
}

// Extensions > Zelvane > EPS Output from Inkscape: one EPS file per ink in the chosen folder, named
// after the drawing, each read by Ghostscript with its ink on its own plate; the drawing comes back
// as it was. Every installed .inx file is a menu item Inkscape loaded (a file it cannot read is
// left out of the menu without a word).
TEST(InkscapeExtension, EpsOutputWritesTheInkFilesIntoTheFolder)
{
    std::string why;
    if (!CanRunInkscape(why)) GTEST_SKIP() << why;
    if (Gs().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    InkscapeHome home;
    ASSERT_EQ(home.Install({"--zvhost", ZVHOST}).status, 0);
    ProgramResult list = home.InkscapeWith({"--action-list"});
    ASSERT_EQ(list.status, 0) << list.err;
    size_t items = 0;
    for (const std::string& f : FilesIn(home.extensions, ".inx")) {
        std::string action = "org.zelvane." + f.substr(8, f.size() - 12) + ".noprefs";
        EXPECT_NE(list.out.find("\n" + action + ":"), std::string::npos) << "Inkscape did not load " << f;
        ++items;
    }
    EXPECT_EQ(items, 9u);
    std::string work = MakeTempDir("inkscape-eps"), out = work + "/out";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    WriteFile(work + "/sticker.svg", ReadFile(kSticker));
    home.SetParameters("org.zelvane.eps.folder=\"" + out + "\"");

    ProgramResult r = home.Inkscape(work + "/sticker.svg",
                                    "org.zelvane.eps.noprefs;export-filename:" + work + "/back.svg;export-do",
                                    [&] {
                                        for (const std::string& f : FilesIn(out)) std::remove((out + "/" + f).c_str());
                                    });
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 3u) << r.err;
    // In layer order: the white underprint, the colour, the cut line.
    const char* inks[] = {"RawWhite", "Cyan", "CutContour"};
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].rfind("sticker_ZV_LAYER_03_", 0), 0u) << files[i];
        std::map<std::string, Plate> plates;
        ASSERT_EQ(SeparateEps(Gs(), out + "/" + files[i], MakeTempDir("inkscape-plates"), 72, plates), "") << files[i];
        ASSERT_TRUE(plates.count(inks[i])) << files[i] << " has no " << inks[i] << " plate";
        EXPECT_GT(plates[inks[i]].InkedPixels(), 100u) << files[i] << ": nothing on " << inks[i];
    }
    SvgFile back(work + "/back.svg");
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Find("//svg:rect").size(), 3u) << "the drawing came back changed";
}

// Extensions > Zelvane > Extract Cut Frame on the selected badge: Inkscape gets the drawing back
// with a frame 2 mm round the badge alone (the underprint shares its label but was not selected),
// stroked with the "CutContour" swatch on the badge's layer; the objects keep their labels.
TEST(InkscapeExtension, ExtractFrameReturnsTheCutFrameOnItsLayer)
{
    std::string why;
    if (!CanRunInkscape(why)) GTEST_SKIP() << why;
    InkscapeHome home;
    ASSERT_EQ(home.Install({"--zvhost", ZVHOST}).status, 0);
    std::string work = MakeTempDir("inkscape-frame");
    WriteFile(work + "/sticker.svg", ReadFile(kSticker));
    home.SetParameters("org.zelvane.extract-frame.offset=\"2\" org.zelvane.extract-frame.join=\"Miter\"");

    ProgramResult r = home.Inkscape(
        work + "/sticker.svg",
        "select-by-id:badge;org.zelvane.extract-frame.noprefs;export-filename:" + work + "/framed.svg;export-do");
    ASSERT_EQ(r.status, 0) << r.err;
    SvgFile svg(work + "/framed.svg");
    ASSERT_TRUE(svg.Ok()) << r.err;

    // The swatch as Inkscape keeps one: a solid linearGradient; found by its label or id.
    std::vector<xmlNode*> swatches =
        svg.Find("//svg:linearGradient[@inkscape:swatch='solid' and (@inkscape:label='CutContour' or "
                 "(not(@inkscape:label) and @id='CutContour'))]");
    ASSERT_EQ(swatches.size(), 1u);
    const std::string cutPaint = "url(#" + SvgFile::Attr(swatches[0], "id") + ")";

    std::vector<xmlNode*> layers = svg.Find("/svg:svg/svg:g[@inkscape:groupmode='layer' and @inkscape:label='Artwork']");
    ASSERT_EQ(layers.size(), 1u);
    std::vector<xmlNode*> frames;
    for (xmlNode* p : svg.Find(".//svg:path", layers[0]))
        if (SvgFile::Attr(p, "style").find("stroke:" + cutPaint) != std::string::npos) frames.push_back(p);
    ASSERT_EQ(frames.size(), 1u) << "one cut frame on the layer Artwork";
    double box[4];
    ASSERT_TRUE(PathBox(SvgFile::Attr(frames[0], "d"), box));
    // The badge is (30, 20)-(70, 40) mm; 2 mm out on every side, in points (y runs up, negated).
    const double mmToPt = 72 / 25.4;
    EXPECT_NEAR(box[0], 28 * mmToPt, 0.05);
    EXPECT_NEAR(box[2], 72 * mmToPt, 0.05);
    EXPECT_NEAR(box[1], -42 * mmToPt, 0.05);
    EXPECT_NEAR(box[3], -18 * mmToPt, 0.05);

    // Labels as they were: the two objects named "badge", the unlabelled cut line by its id.
    EXPECT_EQ(svg.Find(".//svg:path[@inkscape:label='badge']", layers[0]).size(), 2u);
    EXPECT_EQ(svg.Find("//svg:path[@inkscape:label='cutline']").size(), 1u);
    EXPECT_EQ(ReadFile(work + "/framed.svg").find("zelvane-selection"), std::string::npos);
    EXPECT_EQ(svg.Find("//*[@inkscape:label and starts-with(@inkscape:label, 'zelvane')]").size(), 0u);
}

// The dialog's choices as the menu item's parameters reach the plug-in's dialog: the files'
// names carry them (relief: "_30", the layer value of mode and level, shape, order, level; braille:
// which file prints first, the level twice, and code 51 for white ink in high-speed braille printed
// first; it is ignored with the colour first).
TEST(InkscapeExtension, OutputChoicesReachThePluginDialog)
{
    if (FindProgramOnPath("python3").empty()) GTEST_SKIP() << "python3 is not installed";
    if (EnvOr("DISPLAY", "").empty()) GTEST_SKIP() << "the plug-in's dialogs need a display (run under xvfb-run)";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> endings;  // of the files written, in name order
    };
    const Case cases[] = {
        {{"--command=relief", "--mode=high-speed", "--level=4", "--shape=2", "--order=2"},
         {"_01_01.eps", "_02_3005224.eps", "_03_05.eps", "_04_99.eps"}},
        {{"--command=relief", "--mode=standard", "--level=1", "--shape=3", "--order=1"},
         {"_01_01.eps", "_02_05.eps", "_03_3004311.eps", "_04_99.eps"}},
        {{"--command=braille", "--mode=high-speed", "--level=3", "--order=braille-first", "--white=true"},
         {"_01_5103013.eps", "_02_05.eps"}},
        {{"--command=braille", "--mode=standard", "--level=2", "--order=colour-first", "--white=true"},
         {"_01_05.eps", "_02_5002012.eps"}},
    };
    const std::map<std::string, std::string> env = {
        {"ZVHOST", ZVHOST}, {"XDG_CONFIG_HOME", MakeTempDir("inkscape-config")}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}};
    for (const Case& c : cases) {
        std::string folder = MakeTempDir("inkscape-choices");
        std::vector<std::string> argv = {FindProgramOnPath("python3"), kScript, "--id=badge", "--folder=" + folder,
                                         "--name=job"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(kSticker);
        ProgramResult r = RunProgram(argv, env);
        ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        std::vector<std::string> files = FilesIn(folder);
        ASSERT_EQ(files.size(), c.endings.size()) << c.args[1];
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].rfind("job_ZV_LAYER_", 0), 0u) << files[i];
            const std::string& end = c.endings[i];
            EXPECT_TRUE(files[i].size() > end.size() && files[i].compare(files[i].size() - end.size(), end.size(), end) == 0)
                << c.args[0] << " " << c.args[1] << ": " << files[i] << " should end in " << end;
        }
    }
}

// What goes wrong reaches Inkscape as the script's standard error with a non-zero status and no
// drawing on standard output, so Inkscape shows the message and keeps the drawing: zvhost's own
// alert without its progress captions, and the script's refusals naming the field or the
// folder. The private temporary folder is gone afterwards, also after a success.
TEST(InkscapeExtension, ScriptReportsWhatWentWrongAndLeavesNoTemporaryFiles)
{
    if (FindProgramOnPath("python3").empty()) GTEST_SKIP() << "python3 is not installed";
    if (EnvOr("DISPLAY", "").empty()) GTEST_SKIP() << "the plug-in's dialogs need a display (run under xvfb-run)";
    struct Case {
        std::vector<std::string> args;
        std::string message;  // a line of the standard error starts with it
    };
    const std::string missing = MakeTempDir("inkscape-gone") + "/no-such-folder";
    const std::string folder = MakeTempDir("inkscape-out");
    const Case cases[] = {
        // The sticker's upper layers are no watermark shapes: the plug-in refuses.
        {{"--command=watermark", "--folder=" + folder, "--mirror=false"}, "zvhost: error: "},
        {{"--command=relief", "--id=badge", "--folder=" + folder, "--mode=high-speed", "--level=2"},
         "Level: high-speed mode takes level 3, 4 or 5, not 2"},
        {{"--command=eps", "--folder=" + missing, "--name="}, "EPS Output: the folder " + missing + " does not exist"},
        {{"--command=cutline"}, "Convert to Cut Line: select the objects to work on first"},
        {{"--command=taper", "--id=badge", "--upper=eighty"}, "Upper diameter (mm): \"eighty\" is not a number"},
        {{"--command=cutline", "--id=nothing-by-this-id"}, "Zelvane: the selected object nothing-by-this-id is not in"},
    };
    std::string tmp = MakeTempDir("inkscape-tmp"), config = MakeTempDir("inkscape-config");
    const std::map<std::string, std::string> env = {
        {"ZVHOST", ZVHOST}, {"TMPDIR", tmp}, {"XDG_CONFIG_HOME", config}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}};
    for (const Case& c : cases) {
        std::vector<std::string> argv = {FindProgramOnPath("python3"), kScript};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(kSticker);
        ProgramResult r = RunProgram(argv, env);
        EXPECT_EQ(r.status, 1) << c.args[0] << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args[0] << ": a drawing was handed back";
        EXPECT_NE(("\n" + r.err).find("\n" + c.message), std::string::npos) << c.args[0] << ": " << r.err;
        for (const char* noise : {"Processing", "Gtk-", "dialog step", "Traceback"})
            EXPECT_EQ(r.err.find(noise), std::string::npos) << c.args[0] << " shows " << noise << ": " << r.err;
    }
    // A success: the drawing on standard output, nothing on standard error (Inkscape would show
    // it); the selected objects keep their labels, and the unlabelled one stays without.
    ProgramResult ok = RunProgram(
        {FindProgramOnPath("python3"), kScript, "--command=cutline", "--id=badge", "--id=cutline", kSticker}, env);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
    EXPECT_NE(ok.out.find("stroke:url(#CutContour)"), std::string::npos);
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t at = ok.out.find(s); at != std::string::npos; at = ok.out.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("inkscape:label=\"badge\""), 2u);
    EXPECT_EQ(count("inkscape:label=\"cutline\""), 0u);
    EXPECT_EQ(count("zelvane-selection"), 0u);
    // zvhost's own runs leave nothing there either (RunProgram's capture folders are its own).
    for (const std::string& f : FilesIn(tmp))
        EXPECT_NE(f.rfind("zelvane-", 0), 0u) << "left behind: " << tmp << "/" << f;
}
