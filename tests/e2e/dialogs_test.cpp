// The setting and About dialogs driven as a batch user drives them (the dialog robot's --set and
// --press), the online-information companion they start, and the pictures of every dialog layout.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace {

const std::string kLabel = std::string(ZV_SOURCE_DIR) + "/samples/label.json";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        fConfig = MakeTempDir("dialogs-config");
        fState = MakeTempDir("dialogs-state");
        fDir = MakeTempDir("dialogs");
    }

    ProgramResult Zvhost(std::vector<std::string> args, std::map<std::string, std::string> env = {})
    {
        args.insert(args.begin(), std::string(ZVHOST));
        env["XDG_CONFIG_HOME"] = fConfig;
        env["XDG_STATE_HOME"] = fState;
        env["ZVHOST_PLUGINS"] = ZV_PLUGINS_DIR;
        return RunProgram(args, env);
    }

    nlohmann::json Preferences() { return nlohmann::json::parse(ReadFile(fConfig + "/zvhost/preferences.json")); }

    // The companion's log lines; waits up to `waitMs` for at least `atLeast` of them (it runs on
    // its own after the host started it).
    std::vector<nlohmann::json> CompanionStarts(size_t atLeast, int waitMs)
    {
        std::vector<nlohmann::json> starts;
        for (int waited = 0;; waited += 50) {
            starts.clear();
            for (const std::string& line : Lines(ReadFile(fState + "/zvhost/online-info.log")))
                starts.push_back(nlohmann::json::parse(line));
            if (starts.size() >= atLeast || waited >= waitMs) return starts;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string fConfig, fState, fDir;
};

// OK stores the check box; the next output command reads it. Cancel changes nothing.
TEST_F(Dialogs, SettingDialogSwitchesLayeredOutput)
{
    ProgramResult first = Zvhost({"run", kLabel, "setting", "--set", "3=on", "--press", "1", "--transcript",
                                  fDir + "/setting.json"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Preferences()["Zelvane"]["PrintLayerCheck"], true);
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/setting.json"));
    ASSERT_EQ(transcript["dialogsOpened"].size(), 1u);
    EXPECT_EQ(transcript["dialogsOpened"][0]["returnCode"], 1);

    std::string layered = fDir + "/layered";
    ASSERT_EQ(::mkdir(layered.c_str(), 0777), 0);
    ProgramResult eps = Zvhost({"run", kLabel, "eps", "--output", layered + "/label.eps"});
    ASSERT_EQ(eps.status, 0) << eps.err;
    EXPECT_GT(FilesIn(layered).size(), 1u) << "the layered output writes one file per ink";

    // Cancel after ticking the box off: the stored value and the output stay as they were.
    std::string before = ReadFile(fConfig + "/zvhost/preferences.json");
    ProgramResult cancelled = Zvhost({"run", kLabel, "setting", "--set", "3=off", "--press", "2"});
    EXPECT_EQ(cancelled.status, 0) << cancelled.err;
    EXPECT_EQ(ReadFile(fConfig + "/zvhost/preferences.json"), before);

    // The box opens with the value last confirmed: OK without touching it keeps true.
    ASSERT_EQ(Zvhost({"run", kLabel, "setting", "--press", "1", "--transcript", fDir + "/again.json"}).status, 0);
    nlohmann::json again = nlohmann::json::parse(ReadFile(fDir + "/again.json"));
    bool sawBox = false;
    for (const auto& item : again["dialogsOpened"][0]["items"])
        if (item["item"] == 3) {
            sawBox = true;
            EXPECT_EQ(item["value"], true);
        }
    EXPECT_TRUE(sawBox) << again.dump();
    EXPECT_EQ(Preferences()["Zelvane"]["PrintLayerCheck"], true);

    std::string single = fDir + "/single";
    ASSERT_EQ(::mkdir(single.c_str(), 0777), 0);
    ASSERT_EQ(Zvhost({"run", kLabel, "setting", "--set", "3=off", "--press", "1"}).status, 0);
    ASSERT_EQ(Zvhost({"run", kLabel, "eps", "--output", single + "/label.eps"}).status, 0);
    EXPECT_EQ(FilesIn(single), std::vector<std::string>{"label.eps"});
}

// The About dialog shows the version; unticking the start-up check and pressing OK stores it,
// after which starting the host no longer starts the companion.
TEST_F(Dialogs, AboutDialogStopsTheStartupCompanion)
{
    ProgramResult about = Zvhost({"run", kLabel, "about", "--set", "4=off", "--press", "1", "--transcript",
                                  fDir + "/about.json", "--locale", "ja_JP"});
    ASSERT_EQ(about.status, 0) << about.err;
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/about.json"));
    ASSERT_EQ(transcript["dialogsOpened"].size(), 1u) << transcript.dump();
    std::map<int, nlohmann::json> items;
    for (const auto& item : transcript["dialogsOpened"][0]["items"]) items[item["item"].get<int>()] = item;
    EXPECT_EQ(items[5]["text"], "1.16.0");
    EXPECT_EQ(items[4]["value"], true) << "the start-up check is on by default";
    EXPECT_EQ(items[3]["enabled"], true);
    EXPECT_EQ(Preferences()["Zelvane"]["OnlineInfoCheck"], false);

    // That run started the companion once, at start-up, hidden, with the Japanese language code.
    std::vector<nlohmann::json> starts = CompanionStarts(1, 5000);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["atStartup"], true);
    EXPECT_EQ(starts[0]["hidden"], true);
    ASSERT_EQ(starts[0]["arguments"].size(), 1u) << "the argument string is one argument";
    // The host reports major version 17.
    EXPECT_EQ(starts[0]["arguments"][0], "-N\t-P:3002\t-S:ZelvanePlugin:AI17:JAPANESE\t-V:1.16.0.0\t-L:ja");

    ASSERT_EQ(Zvhost({"menus"}).status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(CompanionStarts(1, 0).size(), 1u) << "no companion once the check is off";
}

// A Plug-ins folder without the companion: the About dialog's button says the installation is
// incomplete and the dialog stays open; start-up says nothing.
TEST_F(Dialogs, MissingCompanionIsReportedByTheButtonOnly)
{
    std::string plugins = MakeTempDir("plugins-without-companion");
    for (const char* entry : {"ZelvaneAI.aip", "Language"})
        ASSERT_EQ(symlink((std::string(ZV_PLUGINS_DIR) + "/" + entry).c_str(), (plugins + "/" + entry).c_str()), 0);
    ProgramResult r = Zvhost({"run", kLabel, "about", "--plugins", plugins, "--press", "3", "--press", "1",
                              "--transcript", fDir + "/missing.json"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("could not be found"), std::string::npos) << r.err;
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(fDir + "/missing.json"));
    ASSERT_EQ(transcript["alerts"].size(), 1u) << "the start-up launch fails silently; the button reports";
    ASSERT_EQ(transcript["dialogsOpened"].size(), 1u);
    EXPECT_EQ(transcript["dialogsOpened"][0]["returnCode"], 1) << "the dialog stayed open until OK";
    EXPECT_EQ(CompanionStarts(1, 0).size(), 0u);
}

// Every layout as a picture, in English and in Japanese.
TEST_F(Dialogs, SnapshotsOfEveryLayout)
{
    const std::vector<std::string> expected = {"04-sProgressDlg.png",    "10-sLauncherDlg.png", "16-sAboutDlg.png",
                                               "31-sExtractFrameDlg.png", "34-sSettingDlg.png", "36-sLayerSelectDlg.png",
                                               "37-s25DZVOutputDlg.png",  "38-sBrailleDlg-compliant.png", "38-sBrailleDlg-high-speed.png", "38-sBrailleDlg-standard.png", "39-sTaperDlg.png",
                                               "40-sWatermarkDlg.png",    "panel-ZelvaneTools_Launcher_Dialog.png"};
    for (const char* locale : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(locale);
        std::string dir = fDir + "/" + locale;
        ProgramResult r = Zvhost({"dialogs", "--snapshot", dir, "--locale", locale});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(FilesIn(dir), expected);
        // The setting dialog is 500 x 200 at scale 1, plus the caption bar.
        std::string png = ReadFile(dir + "/34-sSettingDlg.png");
        ASSERT_GT(png.size(), 24u);
        auto be32 = [&](size_t at) {
            return ((unsigned char)png[at] << 24) | ((unsigned char)png[at + 1] << 16) | ((unsigned char)png[at + 2] << 8) |
                   (unsigned char)png[at + 3];
        };
        EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
        EXPECT_EQ(be32(16), 500u) << "width";
        EXPECT_GT(be32(20), 200u) << "height: the dialog and its caption bar";
        // The launcher panel: two rows of eight buttons, 210 points wide.
        png = ReadFile(dir + "/panel-ZelvaneTools_Launcher_Dialog.png");
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(be32(16), 210u) << "width";
    }
}

TEST_F(Dialogs, WithoutADisplayTheUserIsToldAndNothingCrashes)
{
    ProgramResult snap = Zvhost({"dialogs", "--snapshot", fDir + "/none"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(snap.status, 2) << snap.err;
    EXPECT_NE(snap.err.find("display"), std::string::npos) << snap.err;

    // The command shows an error alert (status 1). Robot steps it never reached are named, but do
    // not turn the failed command into a usage error.
    for (bool withSteps : {false, true}) {
        std::vector<std::string> args{"run", kLabel, "setting"};
        if (withSteps) args.insert(args.end(), {"--press", "1"});
        ProgramResult setting = Zvhost(args, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(setting.status, 1) << setting.err;
        EXPECT_NE(setting.err.find("needs a display"), std::string::npos) << setting.err;
        EXPECT_EQ(setting.err.find("was not used") != std::string::npos, withSteps) << setting.err;
    }
}

}  // namespace
