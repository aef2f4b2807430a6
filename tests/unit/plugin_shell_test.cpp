// The plug-in shell: the entry point, suite acquisition, start-up and shut-down, menu dispatch,
// preferences, and the memory and string helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "admwx/suites/AcquireWxSuite.h"
#include "core/ErrDefine.h"
#include "FakeSuites.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Memory.h"
#include "shell/MenuHandler.h"
#include "shell/PluginMain.h"
#include "core/Preference.h"
#include "dialogs/DialogLayout.h"
#include "shell/ToolTable.h"
#include "shell/Shell.h"
#include "core/StringUtils.h"
#include "core/Suites.h"

namespace {

// A made-up address that is compared and never dereferenced in these tests. Start-up has to copy
// it from the message into g->PluginRef.
SPPluginRef const kSelf = reinterpret_cast<SPPluginRef>(0x5e1f);

// Builds the head that the tests' messages share. The globals field is null, as on a first start;
// a test that needs the record carried over sets the field itself or lets Unload fill it.
SPMessageData MessageData()
{
    SPMessageData d;
    d.SPCheck = kSPValidSPMessageData;
    d.self = kSelf;
    d.globals = nullptr;
    d.basic = fake::Basic();
    return d;
}

// Holds the texts for some of the menu items. <kOutlineOffsetMenuText> is absent, and the start-up
// test relies on that to see an untranslated tag in the menu.
const char kMenuTexts[] =
    "[MENU]\r\n"
    "<kAboutMenuText>=About Zelvane...\r\n"
    "<kConvCutlineMenuText>=Make Cut Line\r\n"
    "<kSettingMenuText>=Settings...\r\n"
    "<kLauncherDlgCaption>=Zelvane Launcher\r\n";

// ---- string and memory helpers ----

TEST(SUctopstr, LengthPrefixedUpTo255Characters)
{
    // The conversion is done in place: the text moves up one byte and the length takes the first,
    // so "abc" plus its terminator becomes 3, a, b, c in the same four bytes. 255 is the largest
    // length one byte can hold.
    for (size_t length : {0u, 1u, 200u, 255u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'q');
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        unsigned char* p = SUctopstr(buffer.data());
        ASSERT_EQ(p, reinterpret_cast<unsigned char*>(buffer.data()));
        EXPECT_EQ(p[0], length);
        EXPECT_EQ(std::string(buffer.data() + 1, length), text);
    }
}

TEST(SUctopstr, TooLongStringIsRefusedAndKept)
{
    std::string text(256, 'q');
    // A different first letter makes a shift visible. In a run of equal letters, text moved by one
    // byte would look almost the same.
    text[0] = 'A';
    std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
    EXPECT_EQ(SUctopstr(buffer.data()), nullptr);
    EXPECT_EQ(std::string(buffer.data()), text);
}

class Memory : public ::testing::Test {
protected:
    void SetUp() override { fake::Install(); }
    void TearDown() override { fake::Uninstall(); }
    // Asks the host's block suite for the size, so the tests see the room really allocated and not
    // what SetMemory believes it has.
    static size_t BlockSize(void* block)
    {
        size_t size = 0;
        sAIBlock->GetBlockSize(block, &size);
        return size;
    }
};

TEST_F(Memory, SetMemoryGrowsFiveEntriesAtATime)
{
    struct Item {
        char bytes[24];
    };
    void* block = nullptr;
    Item items[11];
    for (int i = 0; i < 11; ++i) std::snprintf(items[i].bytes, sizeof items[i].bytes, "entry %d", i);

    // A null block with index 0 is the first call: SetMemory allocates five entries at once and
    // passes the new block back through the pointer.
    ASSERT_EQ(SetMemory(&items[0], &block, sizeof(Item), 0), kNoErr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockSize(block), 5 * sizeof(Item));
    for (int i = 1; i < 4; ++i) ASSERT_EQ(SetMemory(&items[i], &block, sizeof(Item), i), kNoErr);
    EXPECT_EQ(BlockSize(block), 5 * sizeof(Item)) << "indices 1-3 fit";
    // Index 4 would still fit into five entries, yet the block grows to ten: growth comes when the
    // last slot is filled, not one call later.
    ASSERT_EQ(SetMemory(&items[4], &block, sizeof(Item), 4), kNoErr);
    EXPECT_EQ(BlockSize(block), 10 * sizeof(Item));
    // Growing may move the block, so the earlier entries are compared again through the updated
    // pointer.
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(static_cast<Item*>(block)[i].bytes, items[i].bytes);

    // A caller that skips ahead still gets room for its entry.
    ASSERT_EQ(SetMemory(&items[10], &block, sizeof(Item), 17), kNoErr);
    // Index 17 lies beyond the next step of five, so a single step from ten to fifteen would be
    // too small. The entry needs room for 18.
    EXPECT_GE(BlockSize(block), 18 * sizeof(Item));
    EXPECT_STREQ(static_cast<Item*>(block)[17].bytes, items[10].bytes);
    EXPECT_STREQ(static_cast<Item*>(block)[3].bytes, items[3].bytes);

    // A negative index is refused, and the block remains valid, as it is disposed of just below.
    EXPECT_NE(SetMemory(&items[0], &block, sizeof(Item), -1), kNoErr);
    EXPECT_EQ(MyDisposePtr(block), kNoErr);
    EXPECT_EQ(MyDisposePtr(nullptr), kNoErr);
    EXPECT_EQ(fake::state().liveBlocks, 1) << "only g is left";
}

TEST_F(Memory, PathConstructionCallbacks)
{
    void* block = AllocateForPathConst(64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockSize(block), 64u);
    DisposeForPathConst(block);
    DisposeForPathConst(nullptr);
    EXPECT_EQ(fake::state().liveBlocks, 1);
    sAIBlock = nullptr;
    // Without the block suite the callback has to return null instead of calling through the null
    // pointer.
    EXPECT_EQ(AllocateForPathConst(64), nullptr);
}

// ---- suite acquisition ----

class Acquisition : public ::testing::Test {
protected:
    // Starts without installed suites, so that a filled pointer can come just from acquireSuites.
    // The count has to be 0, because a nested call acquires nothing.
    void SetUp() override
    {
        fake::Uninstall();
        fake::Reset();
        ASSERT_EQ(gAcquireCount, 0);
    }
    // A test may end with acquisitions still open, so they are drained here. The loop ends even if
    // the host refuses a release, because releaseSuites lowers the count in that case too.
    void TearDown() override
    {
        while (gAcquireCount > 0) releaseSuites(fake::Basic());
        fake::Uninstall();
    }
};

TEST_F(Acquisition, HostSuitesThenTheToolkitsOwnAdmSuites)
{
    EXPECT_EQ(acquireSuites(fake::Basic()), kNoErr);
    EXPECT_EQ(gAcquireCount, 1);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_NE(sSPBlocks, nullptr);
    EXPECT_EQ(sAIArt, nullptr) << "a suite the host lacks stays null";
    // The host refused the ADM suites; the plug-in's own records stand in.
    EXPECT_EQ(sADMBasic, &wxADMBasicSuite5);
    EXPECT_EQ(sADMHost, &wxADMHostSuite6);
    EXPECT_EQ(sADMIcon, &wxADMIconSuite1);
    EXPECT_NE(sADMBasic->ErrorAlert, nullptr);

    EXPECT_EQ(releaseSuites(fake::Basic()), kNoErr);
    EXPECT_EQ(gAcquireCount, 0);
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(sSPBlocks, nullptr);
    // rfind with position 0 tests the start of the string, so no recorded release may name an ADM
    // suite.
    for (const std::string& call : fake::state().releaseCalls)
        EXPECT_NE(call.rfind("ADM ", 0), 0u) << call << ": the host never gave it";
}

TEST_F(Acquisition, OnlyTheOutermostAcquiresAndReleases)
{
    acquireSuites(fake::Basic());
    size_t acquires = fake::state().acquireCalls.size();
    // Cleared on purpose: if the nested call served the toolkit's suites again, this pointer would
    // be filled once more.
    sADMIcon = nullptr;
    acquireSuites(fake::Basic());
    EXPECT_EQ(gAcquireCount, 2);
    EXPECT_EQ(fake::state().acquireCalls.size(), acquires);
    EXPECT_EQ(sADMIcon, nullptr) << "the toolkit's suites are not served again";

    releaseSuites(fake::Basic());
    EXPECT_EQ(gAcquireCount, 1);
    EXPECT_NE(sAIUser, nullptr);
    // The inner release just lowers the count. Suites let go here would leave the outer caller
    // with dead pointers.
    EXPECT_TRUE(fake::state().releaseCalls.empty());
    releaseSuites(fake::Basic());
    EXPECT_EQ(sAIUser, nullptr);
}

TEST_F(Acquisition, RefusedVersionIsRetriedOneLowerForGood)
{
    // The fake host grants this one version. The request for 1012 is refused, 1011 is tried and
    // granted, and that number is kept for the release and for later acquisitions.
    fake::state().onlyVersion["AI Runtime Suite"] = 1011;
    acquireSuites(fake::Basic());
    EXPECT_NE(sAIRuntime, nullptr);
    EXPECT_EQ(ImportedSuiteVersion("AI Runtime Suite"), 1011);
    releaseSuites(fake::Basic());
    const auto& released = fake::state().releaseCalls;
    // The release has to name the version that was granted, not the one first asked for.
    EXPECT_NE(std::find(released.begin(), released.end(), "AI Runtime Suite/1011"), released.end());

    // Emptied so that the search below sees just the second acquisition, which must begin at 1011
    // straight away.
    fake::state().acquireCalls.clear();
    acquireSuites(fake::Basic());
    const auto& asked = fake::state().acquireCalls;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "AI Runtime Suite/1011"), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "AI Runtime Suite/1012"), asked.end());
}

TEST_F(Acquisition, ASuiteTheHostHasButCannotGiveFailsTheWholeAcquisition)
{
    // The document suite comes after the user suite: what was taken before it is given back.
    fake::state().failAcquire["AI Document Suite"] = kOutOfMemoryErr;
    // The host's own error code reaches the caller and the count stays 0, so a failed acquisition
    // needs no matching release.
    EXPECT_EQ(acquireSuites(fake::Basic()), kOutOfMemoryErr);
    EXPECT_EQ(gAcquireCount, 0);
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(sAIDocument, nullptr);
    const auto& released = fake::state().releaseCalls;
    EXPECT_NE(std::find(released.begin(), released.end(), "AI User Suite/" + std::to_string(ImportedSuiteVersion("AI User Suite"))),
              released.end());

    // Not having a suite at all is no failure: it stays null.
    fake::state().failAcquire["AI Document Suite"] = kSuiteNotFoundErr;
    EXPECT_EQ(acquireSuites(fake::Basic()), kNoErr);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_EQ(sAIDocument, nullptr);
}

TEST_F(Acquisition, ReleaseStopsAtTheFirstFailure)
{
    // The user suite comes before the document suite and after the ADM rows.
    fake::state().failRelease.insert("AI User Suite");
    acquireSuites(fake::Basic());
    releaseSuites(fake::Basic());
    // The count drops to 0 although the release failed, so the next acquireSuites counts as an
    // outermost call again.
    EXPECT_EQ(gAcquireCount, 0);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_NE(sAIDocument, nullptr) << "rows after the failure are not released";
    // The single call is the one that failed. The ADM rows come earlier but make no host call,
    // since the toolkit supplied those suites.
    ASSERT_EQ(fake::state().releaseCalls.size(), 1u);
}

// ---- the entry point ----

class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::Uninstall();
        fake::Reset();
        // Start-up tests begin without a language file, so a test that expects start-up to succeed
        // has to write one first.
        fake::RemoveLanguageFiles();
    }
    void TearDown() override
    {
        // Runs after each test of this fixture and of those derived from it, so the balance is
        // also checked where a call ended in an error or an exception.
        EXPECT_EQ(gAcquireCount, 0) << "every call releases what it acquired";
        fake::Uninstall();
    }
    const std::vector<fake::Alert>& alerts() { return fake::state().alerts; }
};

TEST_F(EntryPoint, AccessCallerWithOtherSelectorTouchesNothing)
{
    SPAccessMessage message{MessageData()};
    EXPECT_EQ(PluginMain("SP Access", "Flush", &message), kNoErr);
    EXPECT_TRUE(fake::state().acquireCalls.empty());
}

TEST_F(EntryPoint, UnloadParksTheRecordAndReloadTakesItBack)
{
    fake::Install();
    Globals* record = g;
    SPAccessMessage message{MessageData()};
    EXPECT_EQ(PluginMain("SP Access", "Unload", &message), kNoErr);
    // On unload the record travels in the message's globals field, which is how the host keeps it
    // while the plug-in's own variables are gone.
    EXPECT_EQ(message.d.globals, record);
    // Imitates the fresh variables of a reloaded plug-in, so the record can be found again just
    // through the message.
    g = nullptr;
    EXPECT_EQ(PluginMain("SP Access", "Reload", &message), kNoErr);
    EXPECT_EQ(g, record);
    // Neither selector touches a suite, which lets them work at a time when the plug-in holds
    // none.
    EXPECT_TRUE(fake::state().acquireCalls.empty());
}

TEST_F(EntryPoint, OldHostIsRefusedSilently)
{
    fake::state().hostMajor = 13;
    // The language file is there, so the refusal can come from the host version alone and not from
    // a missing file.
    fake::WriteLanguageFile("English.tfd", kMenuTexts);
    SPInterfaceMessage message{MessageData()};
    // Cancelled by the user is the code that ends a call without an alert, which makes the refusal
    // silent.
    EXPECT_EQ(PluginMain("SP Interface", "Startup", &message), kErrUserCanceled);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(fake::state().menuItems.empty());
}

TEST_F(EntryPoint, MissingLanguageFileFailsStartUpWithItsSentence)
{
    SPInterfaceMessage message{MessageData()};
    EXPECT_EQ(PluginMain("SP Interface", "Startup", &message), kErrLanguageFileNotFound);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, fake::Alert::kError);
    EXPECT_EQ(alerts()[0].text, "The language file used by Zelvane is not found.");
}

TEST_F(EntryPoint, StrayExceptionsStopAtTheBoundary)
{
    SPInterfaceMessage message{MessageData()};
    fake::state().runtimeThrows = fake::State::kThrowBadAlloc;
    EXPECT_EQ(PluginMain("SP Interface", "Startup", &message), kOutOfMemoryErr);
    // The suites were acquired before the throw, so the path through the exception handler has to
    // release them as well.
    EXPECT_EQ(gAcquireCount, 0);
    // The second half needs a clean host, because the first start-up was broken off partway.
    fake::Uninstall();
    fake::Reset();
    fake::state().runtimeThrows = fake::State::kThrowOther;
    EXPECT_EQ(PluginMain("SP Interface", "Startup", &message), kCantHappenErr);
}

TEST_F(EntryPoint, StartUpAndShutDown)
{
    fake::WriteLanguageFile("English.tfd", kMenuTexts);
    // Just the upper diameter is stored. The lower one is then expected at its default, so one
    // start-up shows both sources.
    fake::state().realPrefs["TaperDiameterUpper"] = 300.0;
    fake::state().hostMajor = 17;
    fake::state().hostMinor = 2;
    SPInterfaceMessage message{MessageData()};

    ASSERT_EQ(PluginMain("SP Interface", "Startup", &message), kNoErr);
    EXPECT_TRUE(alerts().empty());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->PluginRef, kSelf);
    EXPECT_EQ(g->BasicSuite, fake::Basic());
    EXPECT_EQ(g->AIMajorVersion, 17.0f);
    EXPECT_EQ(g->AIMinorVersion, 2.0f);
    EXPECT_EQ(g->OSEnvironment, 2);
    EXPECT_EQ(g->ScaleFactor, 1.0);
    EXPECT_STREQ(g->Language, "ENGLISH");
    EXPECT_STRNE(g->SavedLocale, "");
    // Start-up leaves the C locale in force, with a locale name kept in g->SavedLocale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    EXPECT_EQ(g->TaperDiameterUpper, 300.0f) << "stored preferences over the defaults";
    // The default is 60 mm in points: 60 * 72 / 25.4 = 170.07874.
    EXPECT_EQ(g->TaperDiameterLower, 170.07874f);
    EXPECT_EQ(fake::state().stringPrefs["Language"], "ENGLISH");
    EXPECT_EQ(fake::state().prefixesUsed, std::set<std::string>{"Zelvane"});

    const auto& groups = fake::state().menuGroups;
    // The second name is the first with the plug-in's prefix in front: one group holds the parent
    // item, the other the commands below it.
    EXPECT_EQ(groups, (std::vector<std::string>{"Zelvane Group", "Zelvane Zelvane Group"}));
    const auto& items = fake::state().menuItems;
    // Item 0 is the parent entry, items 1 to 10 are the commands of the Zelvane group, and item 11
    // is the launcher, which sits in another group.
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].name, "Zelvane Group");
    EXPECT_EQ(items[0].group, "Export Document");
    EXPECT_EQ(items[0].text, "Zelvane");
    // The handle kept in g is turned back into a position in the fake's item list, which shows
    // that each handle was stored in the right field.
    EXPECT_EQ(fake::MenuItemIndex(g->MenuAbout), 1);
    EXPECT_EQ(items[1].text, "About Zelvane...");
    EXPECT_EQ(items[1].group, "Zelvane Zelvane Group");
    EXPECT_EQ(items[1].options, 2);
    EXPECT_EQ(items[2].text, "Make Cut Line");
    EXPECT_EQ(items[3].text, "<kOutlineOffsetMenuText>") << "a tag the file lacks is shown as it is";
    EXPECT_EQ(fake::MenuItemIndex(g->MenuSetting), 10);
    EXPECT_EQ(items[10].name, "Zelvane MultiLayer");
    EXPECT_EQ(items[10].text, "Settings...");
    EXPECT_EQ(fake::MenuItemIndex(g->MenuLauncher), 11);
    EXPECT_EQ(items[11].group, "Tool Palettes");
    EXPECT_EQ(items[11].options, 1);
    // Taper gets no menu item, so its handle stays null, and it is not among the 12 items counted
    // above.
    EXPECT_EQ(g->MenuTaper, nullptr);
    EXPECT_EQ(fake::state().enableCalls, 10) << "one further call per item of the Zelvane group";

    ASSERT_EQ(fake::state().notifiers.size(), 2u);
    EXPECT_EQ(fake::state().notifiers[0],
              std::make_pair(std::string("notifierName"), std::string("AI Application Started Notifier")));
    EXPECT_EQ(fake::state().notifiers[1],
              std::make_pair(std::string("Zelvane Open Document"), std::string("AI Document Opened Notifier")));

    // At shutdown the record comes in through the message, as the host would return it. Both
    // copies of the pointer must be null afterwards, since the record has been freed.
    message.d.globals = g;
    ASSERT_EQ(PluginMain("SP Interface", "Shutdown", &message), kNoErr);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(message.d.globals, nullptr);
    EXPECT_EQ(fake::state().liveBlocks, 0) << "the language table and the record are freed";
}

TEST_F(EntryPoint, ExistingMenuGroupIsNotCreatedAgain)
{
    fake::Install();
    fake::state().menuGroups = {"Zelvane Group", "Edit", "Window"};  // the last one looked at
    SPInterfaceMessage message{MessageData()};
    // CreateMenu is called directly, without the entry point, so the record and the suites have to
    // come from fake::Install.
    ASSERT_EQ(CreateMenu(&message), kNoErr);
    const auto& groups = fake::state().menuGroups;
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Zelvane Group"), 1);
    EXPECT_NE(fake::state().menuItems.at(0).name, "Zelvane Group");
    // One fewer than at a normal start-up: the parent item is made together with the group, so an
    // existing group leaves just the 11 commands.
    EXPECT_EQ(fake::state().menuItems.size(), 11u);
}

// ---- menus and notifiers ----

class Dispatch : public EntryPoint {
protected:
    void SetUp() override
    {
        EntryPoint::SetUp();
        fake::Install();
        Globals* record = g;
        // A list of pointers to members lets one loop fill the 11 fields. The order differs from
        // the real menu, so the tests get a position through MenuItemIndex and not from a fixed
        // number.
        AIMenuItemHandle Globals::*const handles[] = {
            &Globals::MenuAbout,     &Globals::MenuCutline,       &Globals::MenuOutline,
            &Globals::MenuLauncher,  &Globals::MenuSubtract,      &Globals::MenuZelvaneOutput,
            &Globals::MenuSetting,   &Globals::MenuMultiLayer,    &Globals::Menu25DOutput,
            &Globals::MenuBraille,   &Globals::MenuWatermark};
        int index = 1;
        for (auto handle : handles) record->*handle = static_cast<AIMenuItemHandle>(fake::MenuItemHandle(index++));
        // Two distinct made-up handles, since the notifier code has to tell the two notifications
        // apart by them.
        record->NotifierAppStarted = reinterpret_cast<AINotifierHandle>(0x100);
        record->NotifierDocOpened = reinterpret_cast<AINotifierHandle>(0x200);
        // PluginMain acquires the suites itself.
        sAIUser = nullptr;
        sAIPanel = nullptr;
        sAIMenu = nullptr;
        sAINotifier = nullptr;
    }
    // Sends a menu message through PluginMain rather than to the handler, so acquiring and
    // releasing the suites is part of each of these tests.
    ASErr Menu(const char* selector, AIMenuItemHandle item)
    {
        AIMenuMessage message{MessageData(), item};
        return PluginMain("AI Menu", selector, &message);
    }
};

TEST_F(Dispatch, UnknownMenuItemDoesNothing)
{
    // With a panel present, a wrongly dispatched launcher command would leave a show call behind,
    // which the empty list below rules out.
    g->LauncherPanel = reinterpret_cast<AIPanelRef>(0x1);
    EXPECT_EQ(Menu("AI Go", static_cast<AIMenuItemHandle>(fake::MenuItemHandle(99))), kNoErr);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(fake::state().panelShowCalls.empty());
    // The reverse case: the item is known but the selector is not, and About must not open its
    // alert.
    EXPECT_EQ(Menu("AI Something", g->MenuAbout), kNoErr);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Dispatch, LauncherItemTogglesThePanel)
{
    EXPECT_EQ(Menu("AI Go", g->MenuLauncher), kNoErr);
    EXPECT_TRUE(fake::state().panelShowCalls.empty()) << "no panel yet";

    g->LauncherPanel = reinterpret_cast<AIPanelRef>(0x1);
    Menu("AI Go", g->MenuLauncher);
    Menu("AI Go", g->MenuLauncher);
    // The new state is the opposite of what the panel reports at the time, so two clicks show it
    // and then hide it.
    EXPECT_EQ(fake::state().panelShowCalls, (std::vector<bool>{true, false}));
}

TEST_F(Dispatch, LauncherItemCheckMarkFollowsThePanel)
{
    g->LauncherPanel = reinterpret_cast<AIPanelRef>(0x1);
    fake::state().panelShown = true;
    Menu("AI Update", g->MenuLauncher);
    // Updating another item must not set a check mark: just the two launcher updates may appear in
    // the list.
    Menu("AI Update", g->MenuAbout);
    fake::state().panelShown = false;
    Menu("AI Update", g->MenuLauncher);
    int launcher = fake::MenuItemIndex(g->MenuLauncher);
    EXPECT_EQ(fake::state().checkMarks,
              (std::vector<std::pair<int, bool>>{{launcher, true}, {launcher, false}}));
}

TEST_F(Dispatch, DocumentOpenedNotifierIsSwitchedOff)
{
    AINotifierMessage message{MessageData(), g->NotifierDocOpened, kAIDocumentOpenedNotifier, nullptr};
    EXPECT_EQ(PluginMain("AI Notifier", "AI Notify", &message), kNoErr);
    ASSERT_EQ(fake::state().notifierActive.size(), 1u);
    // One notification is enough: the handler switches its own notifier off, so later documents do
    // not trigger it again.
    EXPECT_FALSE(fake::state().notifierActive[0].second);

    AINotifierMessage started{MessageData(), g->NotifierAppStarted, kAIApplicationStartedNotifier, nullptr};
    g->OnlineInfoCheck = true;
    EXPECT_EQ(PluginMain("AI Notifier", "AI Notify", &started), kNoErr);
    EXPECT_FALSE(g->StartupOnlineInfo) << "true only while the companion is being started";
    // Still the single entry from the first notifier, so the application-started one is not
    // switched off.
    EXPECT_EQ(fake::state().notifierActive.size(), 1u);
}

// ---- preferences ----

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { fake::Install(); }
    void TearDown() override { fake::Uninstall(); }
};

TEST_F(Preferences, DefaultsDependOnTheLanguage)
{
    // InitGlobal reads g->Language, so the language has to be set first. The second call
    // overwrites the values of the first.
    std::strcpy(g->Language, "JAPANESE");
    InitGlobal();
    EXPECT_EQ(g->BrailleTypeJISADA, 1);
    std::strcpy(g->Language, "ENGLISH");
    InitGlobal();
    EXPECT_EQ(g->BrailleTypeJISADA, 2);
    EXPECT_STREQ(g->ExtractFrameJoin, "<kRoundJoinType>");
    EXPECT_FLOAT_EQ(g->ExtractFrameOffset, 72.0f / 25.4f);
    // 72 / 25.4 converts millimetres to points, so the 110 mm default is about 311.81 points, and
    // the offset above is 1 mm.
    EXPECT_FLOAT_EQ(g->TaperMediaHeight, 110 * 72.0f / 25.4f);
    EXPECT_EQ(g->ZV25DOutputLevel, 3);
    EXPECT_EQ(g->MultiLayerSelect, 2);
}

TEST_F(Preferences, StoredValuesOverDefaults)
{
    fake::State& s = fake::state();
    s.realPrefs["ExtractFrameOffset"] = 5.5;
    s.stringPrefs["ExtractFrameJoin"] = "<kMiterJoinType>";
    s.boolPrefs["ExtractFrameInside"] = false;
    s.boolPrefs["OnlineInfoCheck"] = false;
    s.stringPrefs["ZVEpsFilePath"] = "/home/u/out.eps";
    s.intPrefs["25DZVOutputLevel"] = 5;
    // The two Braille modes share one array: the key ending in Standard belongs to index 0 and the
    // one ending in HighSpeed to index 1. Storing one of the pair shows that the other keeps its
    // default.
    s.intPrefs["BrailleLevelHighSpeed"] = 3;
    s.intPrefs["BrailleCompositeOrderStandard"] = 2;
    s.stringPrefs["WatermarkHotFolderPathHistory3"] = "/mnt/rip/hot";
    s.boolPrefs["WatermarkMirror"] = true;
    s.boolPrefs["WatermarkLight"] = true;           // not read at start-up
    s.stringPrefs["WatermarkHotFolderPath"] = "/x";  // not read at start-up
    // The order matters: InitGlobal fills in the defaults and GetPreference then lays the stored
    // values over them. The other way round the defaults would win.
    InitGlobal();
    GetPreference();

    EXPECT_EQ(g->ExtractFrameOffset, 5.5f);
    EXPECT_STREQ(g->ExtractFrameJoin, "<kMiterJoinType>");
    EXPECT_FALSE(g->ExtractFrameInside);
    EXPECT_FALSE(g->OnlineInfoCheck);
    EXPECT_STREQ(g->ZVEpsFilePath, "/home/u/out.eps");
    EXPECT_EQ(g->ZV25DOutputLevel, 5);
    EXPECT_EQ(g->ZV25DOutputMode, 1) << "not stored: the default stays";
    EXPECT_EQ(g->BrailleLevel[0], 1);
    EXPECT_EQ(g->BrailleLevel[1], 3);
    EXPECT_EQ(g->BrailleCompositeOrder[0], 2);
    EXPECT_EQ(g->BrailleCompositeOrder[1], 1);
    EXPECT_STREQ(g->WatermarkHotFolderPathHistory[3], "/mnt/rip/hot");
    // The digit at the end of the key is the array index, so a value stored under 3 must leave
    // slot 2 empty.
    EXPECT_STREQ(g->WatermarkHotFolderPathHistory[2], "");
    EXPECT_TRUE(g->WatermarkMirror);
    EXPECT_FALSE(g->WatermarkLight);
    EXPECT_STREQ(g->WatermarkHotFolderPath, "");
    EXPECT_EQ(s.prefixesUsed, std::set<std::string>{"Zelvane"});
}

TEST_F(Preferences, LongStoredStringIsCutToItsField)
{
    fake::state().stringPrefs["ExtractFrameJoin"] = std::string(40, 'j');
    ASSERT_EQ(GetStringPreference("ExtractFrameJoin", g->ExtractFrameJoin), kNoErr);
    // The field holds 32 bytes, so 31 characters and the terminator remain. The cut is not
    // reported: the call above still returns kNoErr.
    EXPECT_EQ(std::string(g->ExtractFrameJoin), std::string(31, 'j'));
}

TEST_F(Preferences, FailedReadsLeaveTheValue)
{
    // Start values that differ from zero, false and empty, so a getter that cleared its output
    // before failing would be caught.
    float f = 1.25f;
    ai::int32 i = 7;
    bool b = true;
    char text[8] = "keep";
    EXPECT_NE(GetFloatPreference("Nothing", &f), kNoErr);
    EXPECT_NE(GetIntegerPreference("Nothing", &i), kNoErr);
    EXPECT_NE(GetBooleanPreference("Nothing", &b), kNoErr);
    EXPECT_NE(GetStringPreference("Nothing", text), kNoErr);
    EXPECT_EQ(f, 1.25f);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_STREQ(text, "keep");

    // Without the preference suite a getter has to report an error instead of calling through the
    // null pointer, and again leave the value alone.
    sAIPreference = nullptr;
    EXPECT_NE(GetFloatPreference("TaperMediaHeight", &f), kNoErr);
    EXPECT_EQ(f, 1.25f);
}

TEST_F(Preferences, WritesRoundTrip)
{
    // 300.5 is exact in binary floating point, so the value read back can be compared with plain
    // equality.
    EXPECT_EQ(PutFloatPreference("TaperMediaHeight", 300.5f), kNoErr);
    EXPECT_EQ(PutIntegerPreference("BrailleLevelStandard", 4), kNoErr);
    EXPECT_EQ(PutBooleanPreference("BrailleWhite", true), kNoErr);
    EXPECT_EQ(PutStringPreference("ZVEpsFilePath", "/tmp/a.eps"), kNoErr);
    float f = 0;
    ai::int32 i = 0;
    bool b = false;
    char path[1024] = "";
    EXPECT_EQ(GetFloatPreference("TaperMediaHeight", &f), kNoErr);
    EXPECT_EQ(GetIntegerPreference("BrailleLevelStandard", &i), kNoErr);
    EXPECT_EQ(GetBooleanPreference("BrailleWhite", &b), kNoErr);
    EXPECT_EQ(GetStringPreference("ZVEpsFilePath", path), kNoErr);
    EXPECT_EQ(f, 300.5f);
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(b);
    EXPECT_STREQ(path, "/tmp/a.eps");
}

// ---- the tool table ----

// The table is the one list of commands: what it says must hold together, or a command silently
// loses its dialog, its menu item or a setting.
TEST(ToolTableRows, HoldTogether)
{
    int count = 0;
    const ToolRow* tools = ToolTable(count);
    ASSERT_GT(count, 0);
    std::set<std::string> aliases, keys;
    std::vector<AIMenuItemHandle Globals::*> handles;
    for (int i = 0; i < count; ++i) {
        const ToolRow& t = tools[i];
        ASSERT_NE(t.alias, nullptr);
        // insert returns false in second when the alias is already in the set, so the check and
        // the recording are one step.
        EXPECT_TRUE(aliases.insert(t.alias).second) << "alias used twice: " << t.alias;
        if (t.menuItem) {
            // Two rows with the same handle field would overwrite each other's handle at start-up,
            // and one item would then run the wrong command.
            EXPECT_EQ(std::find(handles.begin(), handles.end(), t.menuItem), handles.end()) << t.alias << ": handle shared";
            handles.push_back(t.menuItem);
        }
        // A row without a menu name creates no item, so it may lack a text and a group; a row with
        // one needs both.
        if (t.menuName) {
            EXPECT_NE(t.textTag, nullptr) << t.alias;
            EXPECT_NE(t.menuGroup, nullptr) << t.alias;
        }
        if (t.dialogID) {
            EXPECT_NE(FindDialogLayout(t.dialogID), nullptr) << t.alias << ": no layout " << t.dialogID;
        }
        for (int k = 0; k < t.settingCount; ++k) {
            const SettingRow& r = t.settings[k];
            // A setting is addressed as an offset and a size within Globals, so a field running
            // past the end of the record would touch foreign memory.
            EXPECT_LE(r.offset + r.size, sizeof(Globals)) << t.alias;
            if (r.key) {
                // The set spans the whole table, not one tool: the keys share a single prefix, so
                // two tools using the same key would overwrite each other's value.
                EXPECT_TRUE(keys.insert(r.key).second) << "preference key used twice: " << r.key;
            }
            if (r.type == SettingType::kText) {
                ASSERT_NE(r.text, nullptr) << t.alias;
                // Strictly shorter, because the default text also needs its terminator: a field of
                // 32 bytes takes at most 31 characters.
                EXPECT_LT(std::strlen(r.text), r.size) << r.key;
            }
        }
    }
}

// The host learns the commands' short names from the plug-in: every command with a menu item,
// with the handle the item was given at start-up.
TEST_F(Dispatch, CommandListNamesTheMenuItems)
{
    // The list goes in empty, and the plug-in fills in the entries pointer and the count.
    ZVCommandListMessage list{MessageData(), nullptr, 0};
    ASSERT_EQ(PluginMain(kCallerZVCommands, kSelectorZVListCommands, &list), kNoErr);
    std::map<std::string, AIMenuItemHandle> byAlias;
    for (int i = 0; i < list.count; ++i) byAlias[list.entries[i].alias] = list.entries[i].item;
    EXPECT_EQ(byAlias["eps"], g->MenuZelvaneOutput);
    EXPECT_EQ(byAlias["setting"], g->MenuSetting);
    EXPECT_EQ(byAlias["multilayer"], g->MenuMultiLayer);
    EXPECT_EQ(byAlias["launcher"], g->MenuLauncher);
    EXPECT_EQ(byAlias.count("taper"), 0u) << "no menu item of its own";
    // Counted on the message as well, because the map would merge two entries that had the same
    // alias. Eleven matches the handles given in SetUp.
    EXPECT_EQ(list.count, 11);
}

}  // namespace
