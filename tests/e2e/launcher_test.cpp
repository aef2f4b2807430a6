// The launcher panel driven as a user clicks it: each button starts its own command (told apart by
// the dialog, chooser, alert or change it brings), buttons of sibling plug-ins reach the plug-in
// that has the command or do nothing, and the panel's picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

using nlohmann::json;

namespace {

const char* kDocument = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 300, 300, 0]],
 "layers": [{"title": "Art", "art": [{"type": "path", "name": "label", "closed": true,
   "style": {"fill": {"cmyk": [0, 1, 1, 0]}},
   "segments": [{"p": [100, 100]}, {"p": [100, 120]}, {"p": [150, 120]}, {"p": [150, 100]}]}]}]})";

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempDir("launcher");
        WriteFile(fDir + "/doc.json", kDocument);
    }

    // Presses button `n` with the label selected; the transcript (the document is saved beside).
    json Press(int n, const std::string& plugins = std::string(), ProgramResult* result = nullptr)
    {
        std::vector<std::string> args = {ZVHOST,   "run",           fDir + "/doc.json", "launcher",
                                         "--press", std::to_string(n), "--select",      "all",
                                         "--save",  fDir + "/out.json", "--transcript", fDir + "/t.json"};
        if (!plugins.empty()) args.insert(args.end(), {"--plugins", plugins});
        ProgramResult r = RunProgram(args, {{"XDG_CONFIG_HOME", MakeTempDir("config")},
                                            {"XDG_STATE_HOME", MakeTempDir("state")}});
        if (result) *result = r;
        EXPECT_NE(r.status, 2) << r.err;
        return json::parse(ReadFile(fDir + "/t.json"));
    }

    std::string fDir;
};

std::string FirstAlert(const json& t) { return t["alerts"].empty() ? "" : t["alerts"][0]["text"].get<std::string>(); }

}  // namespace

TEST_F(Launcher, EachButtonStartsItsCommand)
{
    struct Case {
        int button;
        int dialog;           // the dialog's resource number, 0 when none opens
        const char* chooser;  // the title of the file chooser asked, "" when none
        const char* alert;    // the start of the first alert, "" for none
    } cases[] = {
        {3, 16077, "", ""},  // extract frame: its dialog (cancelled by the robot)
        {4, 0, "Save Print Data", ""},
        {5, 16050, "", ""},
        {7, 16062, "", ""},
        {8, 0, "", "Select artwork on at least two visible layers."},
        {15, 16086, "", ""},
        // White/black layers: the document has one layer, which is refused.
        {9, 0, "", "No document is open, or the document does not have enough visible layers."},
        {11, 16089, "", ""},  // braille: its dialog
        {12, 16079, "", ""},  // 2.5D output: its dialog
        // Watermark: the document has one layer, which is refused.
        {16, 0, "", "At least two visible layers are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        const json t = Press(c.button);
        EXPECT_EQ(t["launcherButton"], c.button);
        ASSERT_EQ(t["dialogsOpened"].size(), c.dialog ? 1u : 0u) << t.dump();
        if (c.dialog) {
            EXPECT_EQ(t["dialogsOpened"][0]["id"], c.dialog);
        }
        ASSERT_EQ(t["choosers"].size(), *c.chooser ? 1u : 0u);
        if (*c.chooser) {
            EXPECT_EQ(t["choosers"][0]["title"], c.chooser);
        }
        EXPECT_EQ(FirstAlert(t).rfind(c.alert, 0), 0u) << FirstAlert(t);
    }
    // The cut-line button changes the selected path into a cut line.
    const json t = Press(2);
    EXPECT_TRUE(t["alerts"].empty()) << t.dump();
    EXPECT_NE(ReadFile(fDir + "/out.json").find("CutContour"), std::string::npos);
}

TEST_F(Launcher, SiblingButtonsReachTheirPluginOrEndSilently)
{
    // Without the sibling plug-ins nothing visible happens.
    for (int button : {6, 10, 13, 14}) {
        SCOPED_TRACE("button " + std::to_string(button));
        ProgramResult r;
        const json t = Press(button, std::string(), &r);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(t["alerts"].empty() && t["dialogsOpened"].empty() && t["choosers"].empty()) << t.dump();
    }
    // With a plug-in that has "Zelvane Trace", the auto-trace button sends it its menu message.
    const std::string plugins = MakeTempDir("plugins");
    for (const std::string& from : {std::string(ZV_PLUGINS_DIR) + "/ZelvaneAI.aip", std::string(ZV_PLUGINS_DIR) + "/Language",
                                    std::string(ZV_TEST_PLUGINS_DIR) + "/Sibling.aip"})
        ASSERT_EQ(symlink(from.c_str(), (plugins + from.substr(from.rfind('/'))).c_str()), 0) << from;
    const json t = Press(6, plugins);
    EXPECT_EQ(FirstAlert(t), "Trace called: AI Menu / AI Go with its item");
}

TEST_F(Launcher, ButtonsNeedAPanelWindowAndAButtonOfThatNumber)
{
    ProgramResult r = RunProgram({ZVHOST, "run", fDir + "/doc.json", "launcher", "--press", "99"},
                                 {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"XDG_STATE_HOME", MakeTempDir("state")}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("has no button 99"), std::string::npos) << r.err;
    r = RunProgram({ZVHOST, "run", fDir + "/doc.json", "taper"},
                   {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"XDG_STATE_HOME", MakeTempDir("state")},
                    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("needs an X display"), std::string::npos) << r.err;
}
