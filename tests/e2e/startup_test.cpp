// zvhost starting the plug-in bundles as a user runs it: menus, languages, a missing language
// folder, an old host, preferences that persist between runs, and the run command's plumbing.
#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace {

// One menu item as printed by the menus command, with the fields in their printed order.
struct MenuLine {
    std::string name, group, text;
};

// Expects one item per line with tabs between the fields. A missing field stays empty and anything
// after the third is dropped, so a malformed line still counts as an item and shows up in the size
// checks.
std::vector<MenuLine> ParseMenus(const std::string& out)
{
    std::vector<MenuLine> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        MenuLine m;
        std::istringstream fields(line);
        std::getline(fields, m.name, '\t');
        std::getline(fields, m.group, '\t');
        std::getline(fields, m.text, '\t');
        lines.push_back(m);
    }
    return lines;
}

// Each test gets its own preferences folder, and all runs within one test share it. Tests
// therefore cannot influence each other, while a later run sees what an earlier one stored.
class ZvhostTest : public ::testing::Test {
protected:
    void SetUp() override { fConfig = MakeTempDir("config"); }

    // An empty plugins argument leaves the choice to ZVHOST_PLUGINS, the build's own folder;
    // otherwise --plugins names another one. Entries in env are added to the run's environment.
    ProgramResult Zvhost(std::vector<std::string> args, const std::string& plugins = std::string(),
                         std::map<std::string, std::string> env = {})
    {
        args.insert(args.begin(), std::string(ZVHOST));
        if (!plugins.empty()) {
            args.push_back("--plugins");
            args.push_back(plugins);
        }
        // Set after the caller's entries, so these two win over anything passed in env and a test
        // cannot touch the user's real preferences by accident.
        env["XDG_CONFIG_HOME"] = fConfig;
        env["ZVHOST_PLUGINS"] = ZV_PLUGINS_DIR;
        return RunProgram(args, env);
    }

    // Works only after a run has written the file; parsing throws, and so fails the test, when
    // there is no valid JSON. Call it again after each run, because the result is a snapshot.
    nlohmann::json Preferences() { return nlohmann::json::parse(ReadFile(fConfig + "/zvhost/preferences.json")); }

    // A Plug-ins folder holding links to the given bundles and folders of the build.
    std::string PluginsFolderWith(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string dir = MakeTempDir("plugins");
        // The first of the pair is the existing target and the second is the name the link gets in
        // the new folder.
        for (const auto& e : entries) EXPECT_EQ(symlink(e.first.c_str(), (dir + "/" + e.second).c_str()), 0);
        return dir;
    }

    std::string fConfig;
};

TEST_F(ZvhostTest, MenusListTheZelvaneItemsInEnglish)
{
    ProgramResult r = Zvhost({"menus", "--locale", "en_US"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<MenuLine> menus = ParseMenus(r.out);
    // Items are compared by position, not looked up by name, because "Zelvane MultiLayer" occurs
    // twice with different texts.
    const MenuLine expected[] = {
        {"Zelvane Group", "Export Document", "Zelvane"},
        {"Zelvane About", "Zelvane Zelvane Group", "About Zelvane"},
        {"Zelvane Cutline", "Zelvane Zelvane Group", "Convert to Cut Line"},
        {"Zelvane Outline", "Zelvane Zelvane Group", "Extract Cut Frame"},
        {"Zelvane Zelvane Output", "Zelvane Zelvane Group", "EPS Output"},
        {"Zelvane Subtract", "Zelvane Zelvane Group", "Subtract Area"},
        {"Zelvane MultiLayer", "Zelvane Zelvane Group", "Add White/Black Layers"},
        {"Zelvane Braille", "Zelvane Zelvane Group", "Braille Output"},
        {"Zelvane 2.5D ZV Output", "Zelvane Zelvane Group", "2.5D Output"},
        {"Zelvane Watermark", "Zelvane Zelvane Group", "Watermark Output"},
        {"Zelvane MultiLayer", "Zelvane Zelvane Group", "Settings"},
        {"Zelvane Launcher", "Tool Palettes", "Zelvane Tools"},
    };
    // Must stop the test on a mismatch, as the loop below uses the same index for both lists.
    ASSERT_EQ(menus.size(), std::size(expected)) << r.out;
    for (size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i].name, expected[i].name) << i;
        EXPECT_EQ(menus[i].group, expected[i].group) << i;
        EXPECT_EQ(menus[i].text, expected[i].text) << i;
    }
}

TEST_F(ZvhostTest, EveryLanguageGivesTranslatedMenus)
{
    // A null aboutText means the exact wording is not checked, only that it differs from the
    // English one. British English is expected to show the English text.
    struct Case {
        const char* locale;
        const char* aboutText;
    } cases[] = {
        {"ja_JP", "Zelvane について"}, {"fr_FR", nullptr}, {"de_DE", nullptr}, {"it_IT", nullptr},
        {"es_ES", nullptr},          {"pt_PT", nullptr}, {"ru_RU", nullptr}, {"ko_KR", nullptr},
        {"zh_CN", nullptr},          {"zh_TW", nullptr}, {"en_GB", "About Zelvane"},
    };
    for (const auto& c : cases) {
        ProgramResult r = Zvhost({"menus", "--locale", c.locale});
        ASSERT_EQ(r.status, 0) << c.locale << ": " << r.err;
        std::vector<MenuLine> menus = ParseMenus(r.out);
        // Stops here on a wrong count, since menus[1], the About item, is read below.
        ASSERT_EQ(menus.size(), 12u) << c.locale;
        for (const MenuLine& m : menus) {
            EXPECT_FALSE(m.text.empty()) << c.locale << " " << m.name;
            // A text starting with '<' is taken as a tag that was shown in place of its
            // translation.
            EXPECT_NE(m.text[0], '<') << c.locale << " " << m.name << " shows its tag";
        }
        if (c.aboutText) EXPECT_EQ(menus[1].text, c.aboutText) << c.locale;
        else EXPECT_NE(menus[1].text, "About Zelvane") << c.locale << " is not translated";
    }
}

TEST_F(ZvhostTest, MissingLanguageFolderFailsStartupButOtherPluginsRun)
{
    // Only the two bundles are linked, with no language folder beside them, which is what makes
    // the first one fail.
    std::string plugins = PluginsFolderWith({
        {std::string(ZV_PLUGINS_DIR) + "/ZelvaneAI.aip", "ZelvaneAI.aip"},
        {std::string(ZV_TEST_PLUGINS_DIR) + "/Echo.aip", "Echo.aip"},
    });
    ProgramResult r = Zvhost({"menus"}, plugins);
    // The status reports the failed start, yet the menus of the plug-in that did start are still
    // printed.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zvhost: error: The language file used by Zelvane is not found."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plug-in ZelvaneAI.aip did not start"), std::string::npos) << r.err;
    // Only the other plug-in's item is listed.
    std::vector<MenuLine> menus = ParseMenus(r.out);
    // A count of one also shows that --plugins replaces the folder named in ZVHOST_PLUGINS, which
    // is still set for this run.
    ASSERT_EQ(menus.size(), 1u) << r.out;
    EXPECT_EQ(menus[0].name, "Echo Hello");
}

TEST_F(ZvhostTest, WithoutADisplayThePluginStillStarts)
{
    // The empty string keeps the default plug-ins folder; both display variables are blanked so
    // that neither X11 nor Wayland can be reached through them.
    ProgramResult r = Zvhost({"menus"}, std::string(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ParseMenus(r.out).size(), 12u) << r.out;
}

TEST_F(ZvhostTest, AnOldHostIsRefusedSilently)
{
    // Version 13.0 is refused and 14.0 below is accepted, so the limit lies between them.
    ProgramResult r = Zvhost({"menus", "--host-version", "13.0"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "");
    // Alerts reach the error output with this prefix, as the missing language folder test shows,
    // so its absence means the refusal raised none. The start failure itself is still reported on
    // the next line.
    EXPECT_EQ(r.err.find("zvhost: error"), std::string::npos) << "no alert expected: " << r.err;
    EXPECT_NE(r.err.find("did not start (error 28673)"), std::string::npos) << r.err;

    ProgramResult ok = Zvhost({"menus", "--host-version", "14.0"});
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST_F(ZvhostTest, PreferencesPersistBetweenRuns)
{
    ProgramResult first = Zvhost({"menus", "--locale", "ja_JP", "--pref", "OnlineInfoCheck=false"});
    ASSERT_EQ(first.status, 0) << first.err;
    nlohmann::json prefs = Preferences();
    EXPECT_EQ(prefs["Zelvane"]["Language"], "JAPANESE");  // stored by the plug-in at start-up
    EXPECT_EQ(prefs["Zelvane"]["OnlineInfoCheck"], false);

    // No --pref is given this time, so OnlineInfoCheck can only be false below if it was read back
    // from the first run's file. The language, in contrast, must follow the new locale and replace
    // the stored one.
    ProgramResult second = Zvhost({"menus", "--locale", "de_DE"});
    ASSERT_EQ(second.status, 0) << second.err;
    prefs = Preferences();
    EXPECT_EQ(prefs["Zelvane"]["Language"], "GERMAN");
    EXPECT_EQ(prefs["Zelvane"]["OnlineInfoCheck"], false);
}

TEST_F(ZvhostTest, RunReportsAlertsInItsTranscriptAndExitStatus)
{
    std::string dir = MakeTempDir("run");
    std::string doc = dir + "/card.json";
    WriteFile(doc, R"({"format": "zvdoc", "version": 1, "file": "card.ai", "rulerUnits": "mm"})");
    // Linking Echo alone keeps other plug-ins from adding alerts of their own.
    std::string plugins = PluginsFolderWith({{std::string(ZV_TEST_PLUGINS_DIR) + "/Echo.aip", "Echo.aip"}});
    std::string transcript = dir + "/t.json";
    ProgramResult r = Zvhost({"run", doc, "Echo Hello", "--transcript", transcript}, plugins);
    EXPECT_EQ(r.status, 3) << r.err;  // a message alert is a caution
    nlohmann::json t = nlohmann::json::parse(ReadFile(transcript));
    ASSERT_EQ(t["alerts"].size(), 1u) << t.dump();
    EXPECT_EQ(t["alerts"][0]["kind"], "message");
    EXPECT_EQ(t["alerts"][0]["text"], "Echo says hello.");
    // The transcript must record the same status that the process returned.
    EXPECT_EQ(t["exitStatus"], 3);
}

TEST_F(ZvhostTest, RunRefusesBadInputWithStatus2)
{
    std::string dir = MakeTempDir("bad");
    std::string notJson = dir + "/a.json", wrongFormat = dir + "/b.json", good = dir + "/c.json";
    WriteFile(notJson, "{ nope");
    WriteFile(wrongFormat, R"({"format": "other"})");
    // The smallest document the run command accepts, so the cases that use it fail because of the
    // command and not the file.
    WriteFile(good, R"({"format": "zvdoc", "version": 1})");
    // The cases run from the file to the command line: unreadable, not JSON, wrong format, unknown
    // plug-in command, missing argument, unknown subcommand. All share status 2, so the message
    // fragment is what tells them apart.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"run", dir + "/missing.json", "eps"}, "cannot read"},
        {{"run", notJson, "eps"}, "not a JSON document"},
        {{"run", wrongFormat, "eps"}, "field \"format\": expected \"zvdoc\""},
        {{"run", good, "No Such Command"}, "no running plug-in has the command 'No Such Command'"},
        {{"run", good}, "run takes a document and a command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        ProgramResult r = Zvhost(c.args);
        EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
