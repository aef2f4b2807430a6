// The plug-in started in the real host: what start-up builds, how messages are dispatched, what
// shut-down leaves behind, and preferences read back by a later start.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/Globals.h"
#include "HostFixture.h"
#include "shell/MenuHandler.h"
#include "core/Preference.h"
#include "shell/Shell.h"
#include "core/Suites.h"
#include "suites/BlockHeap.h"
#include "suites/SuiteCalls.h"

namespace {

// The host knows no short names of its own: it asks the started plug-in for them.
TEST_F(PluginInHost, HostFindsCommandsByTheNamesThePluginGives)
{
    ASSERT_EQ(StartHost(), kNoErr);
    const struct {
        const char* alias;
        AIMenuItemHandle expected;
    } cases[] = {{"eps", g->MenuZelvaneOutput}, {"setting", g->MenuSetting},   {"multilayer", g->MenuMultiLayer},
                 {"about", g->MenuAbout},       {"launcher", g->MenuLauncher}, {"taper", nullptr},
                 {"Zelvane About", nullptr},    {"", nullptr}};
    for (const auto& c : cases) EXPECT_EQ(fHost->FindCommand(c.alias), c.expected) << c.alias;
}

TEST_F(PluginInHost, StartupBuildsMenusNotifiersAndNames)
{
    ASSERT_EQ(StartHost(), kNoErr);
    EXPECT_EQ(fPlugin->name, "ZelvaneAI");
    EXPECT_EQ(fPlugin->options, 2);
    EXPECT_EQ(std::string(g->Language), "ENGLISH");

    _AIMenuGroup* sub = fHost->FindMenuGroup("Zelvane Group");
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->parentItem, nullptr);
    EXPECT_EQ(sub->parentItem->group, "Export Document");
    _AIMenuGroup* items = fHost->FindMenuGroup("Zelvane Zelvane Group");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->nearGroup, "Zelvane Group");

    // Handles in the global record are the host's items, with the options the host was given.
    struct Row {
        AIMenuItemHandle handle;
        const char* key;
        const char* group;
        int options;
    } rows[] = {
        {g->MenuAbout, "Zelvane About", "Zelvane Zelvane Group", 2},
        {g->MenuZelvaneOutput, "Zelvane Zelvane Output", "Zelvane Zelvane Group", 2},
        {g->MenuMultiLayer, "Zelvane MultiLayer", "Zelvane Zelvane Group", 2},
        {g->MenuSetting, "Zelvane MultiLayer", "Zelvane Zelvane Group", 2},
        {g->MenuLauncher, "Zelvane Launcher", "Tool Palettes", 1},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.handle, nullptr) << r.key;
        EXPECT_EQ(r.handle->keyName, r.key);
        EXPECT_EQ(r.handle->group, r.group);
        EXPECT_EQ(r.handle->options, r.options) << r.key;
    }
    EXPECT_NE(g->MenuMultiLayer, g->MenuSetting);
    EXPECT_EQ(g->MenuTaper, nullptr);

    ASSERT_NE(g->NotifierAppStarted, nullptr);
    EXPECT_EQ(g->NotifierAppStarted->name, "notifierName");
    EXPECT_EQ(g->NotifierAppStarted->type, kAIApplicationStartedNotifier);
    ASSERT_NE(g->NotifierDocOpened, nullptr);
    EXPECT_EQ(g->NotifierDocOpened->name, "Zelvane Open Document");

    // Outside a message the plug-in holds the two block suites its globals came from and, for the
    // launcher panel, whose buttons run outside any message, one acquisition of its suites.
    ASSERT_NE(g->LauncherPanel, nullptr);
    EXPECT_EQ(gAcquireCount, 1);
    EXPECT_GT(fHost->Suites().TotalAcquired(), 2);
    // The plug-in runs in the "C" locale between messages.
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(PluginInHost, DocumentOpenedNotifierSwitchesItselfOff)
{
    ASSERT_EQ(StartHost(), kNoErr);
    EXPECT_TRUE(g->NotifierDocOpened->active);
    fHost->SetCurrentDocument(std::make_unique<zvhost::Document>());
    EXPECT_FALSE(g->NotifierDocOpened->active);
    EXPECT_TRUE(fHost->GetTranscript().Alerts().empty());
}

TEST_F(PluginInHost, UnknownMenuItemDoesNothing)
{
    ASSERT_EQ(StartHost(), kNoErr);
    auto stranger = std::make_unique<_AIMenuItem>();
    stranger->keyName = "Someone Else";
    stranger->plugin = fPlugin;
    AIMenuMessage msg{};
    msg.menuItem = stranger.get();
    EXPECT_EQ(fHost->SendMessage(fPlugin, kCallerAIMenu, kSelectorAIGoMenuItem, &msg), kNoErr);
    EXPECT_TRUE(fHost->GetTranscript().Alerts().empty());
    // Other callers and selectors are answered 0 too.
    SPAccessMessage access{};
    EXPECT_EQ(fHost->SendMessage(fPlugin, kSPAccessCaller, "Flush", &access), kNoErr);
    EXPECT_EQ(fHost->SendMessage(fPlugin, "AI Nonsense", "Whatever", &access), kNoErr);
}

TEST_F(PluginInHost, LauncherItemTogglesAndChecksThePanel)
{
    ASSERT_EQ(StartHost(), kNoErr);
    // The launcher panel is made, hidden, when the application has started.
    ASSERT_NE(g->LauncherPanel, nullptr);
    EXPECT_EQ(g->LauncherPanel->id.as_UTF8(), "ZelvaneTools Launcher Dialog");
    EXPECT_FALSE(g->LauncherPanel->shown);
    for (bool shown : {true, false}) {
        EXPECT_EQ(RunMenu("Zelvane Launcher"), kNoErr);
        EXPECT_EQ(g->LauncherPanel->shown, shown);
        EXPECT_EQ(fHost->UpdateMenuItem(g->MenuLauncher), kNoErr);
        EXPECT_EQ(g->MenuLauncher->checked, shown);
    }
}

TEST_F(PluginInHost, UnloadAndReloadKeepTheGlobalRecord)
{
    ASSERT_EQ(StartHost(), kNoErr);
    Globals* before = g;
    ASSERT_EQ(fHost->UnloadPlugin(fPlugin), kNoErr);
    EXPECT_EQ(fPlugin->globals, before);  // parked in the host's slot
    g = nullptr;                          // what a fresh load of the code would have
    ASSERT_EQ(fHost->ReloadPlugin(fPlugin), kNoErr);
    EXPECT_EQ(g, before);
    EXPECT_EQ(gAcquireCount, 0);
    // Building the menu again (as after a reload) does not duplicate the sub-menu.
    SPInterfaceMessage msg{};
    msg.d.self = fPlugin;
    msg.d.basic = fHost->Basic();
    ASSERT_EQ(acquireSuites(fHost->Basic()), kNoErr);
    EXPECT_EQ(CreateMenu(&msg), kNoErr);
    releaseSuites(fHost->Basic());
    int groups = 0;
    for (const auto& gr : fHost->MenuGroups()) groups += gr->name == "Zelvane Group";
    EXPECT_EQ(groups, 1);
}

TEST_F(PluginInHost, ShutdownFreesWhatStartupTook)
{
    ASSERT_EQ(StartHost("ja_JP"), kNoErr);
    EXPECT_GT(zvhost::LiveHostBlocks(), fBlocksBefore);
    fHost->ShutdownPlugins();
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(zvhost::LiveHostBlocks(), fBlocksBefore);
    EXPECT_EQ(fHost->Suites().TotalAcquired(), 0);
}

TEST_F(PluginInHost, ShutdownFreesTheGlobalsWhenTheHostCannotGiveItsSuites)
{
    ASSERT_EQ(StartHost("en_US"), kNoErr);
    zvhost::ResetSuiteCalls(1);  // the first suite acquisition of the shut-down message fails
    fHost->ShutdownPlugins();
    zvhost::ResetSuiteCalls(0);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(zvhost::LiveHostBlocks(), fBlocksBefore);
    EXPECT_EQ(fHost->Suites().TotalAcquired(), 0);
}

TEST_F(PluginInHost, PreferencesWrittenByThePluginAreReadAtTheNextStart)
{
    char dir[] = "/tmp/zvprefs-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/preferences.json";

    ASSERT_EQ(StartHost("en_US", 17, path), kNoErr);
    ASSERT_EQ(acquireSuites(fHost->Basic()), kNoErr);
    EXPECT_EQ(PutBooleanPreference("PrintLayerCheck", true), kNoErr);
    EXPECT_EQ(PutIntegerPreference("25DZVOutputLevel", 4), kNoErr);
    EXPECT_EQ(PutFloatPreference("TaperDiameterUpper", 300.0f), kNoErr);
    EXPECT_EQ(PutStringPreference("WatermarkHotFolderPathHistory3", "/Volumes/RIP/Hot"), kNoErr);
    EXPECT_EQ(PutBooleanPreference("OnlineInfoCheck", false), kNoErr);
    releaseSuites(fHost->Basic());
    StopHost();

    ASSERT_EQ(StartHost("en_US", 17, path), kNoErr);
    EXPECT_TRUE(g->PrintLayerCheck);
    EXPECT_EQ(g->ZV25DOutputLevel, 4);
    EXPECT_FLOAT_EQ(g->TaperDiameterUpper, 300.0f);
    EXPECT_STREQ(g->WatermarkHotFolderPathHistory[3], "/Volumes/RIP/Hot");
    EXPECT_FALSE(g->OnlineInfoCheck);
    // Keys never stored keep their defaults.
    EXPECT_FLOAT_EQ(g->TaperMediaHeight, 311.81104f);
    EXPECT_EQ(g->ZV25DOutputShape, 1);
}

}  // namespace

namespace {

TEST_F(PluginInHost, PanelsAreWindowsOnlyWithADisplay)
{
    ASSERT_EQ(StartHost(), kNoErr);
    const void* suite = nullptr;
    ASSERT_EQ(fHost->Basic()->AcquireSuite(kAIPanelSuite, kAIPanelSuiteVersion, &suite), kNoErr);
    auto* panels = static_cast<const AIPanelSuite*>(suite);
    AIPanelRef panel = nullptr;
    ASSERT_EQ(panels->Create(fPlugin, ai::UnicodeString("Tools"), ai::UnicodeString("tools"), AISize{180, 60}, false,
                             nullptr, &panel),
              kNoErr);
    void* window = nullptr;
    EXPECT_EQ(panels->GetPlatformWindow(panel, &window), kNoErr);
    EXPECT_EQ(window != nullptr, fHost->HasDisplay());
    const char* display = std::getenv("DISPLAY");
    if (display && *display && !fHost->HasDisplay())
        std::fprintf(stderr, "note: DISPLAY=%s is set but the widget library could not open it\n", display);
    AIBoolean shown = true;
    EXPECT_EQ(panels->IsShown(panel, &shown), kNoErr);
    EXPECT_FALSE(shown);
    EXPECT_EQ(panels->Show(panel, true), kNoErr);
    EXPECT_EQ(panels->IsShown(panel, &shown), kNoErr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(panels->Destroy(panel), kNoErr);
    EXPECT_NE(panels->IsShown(panel, &shown), kNoErr);  // a destroyed panel is no longer known
    fHost->Basic()->ReleaseSuite(kAIPanelSuite, kAIPanelSuiteVersion);
}

}  // namespace
