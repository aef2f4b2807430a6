// Stand-ins for the host suites the plug-in's logic calls, for unit tests without a host.
// Install() points the plug-in's suite pointers at them and gives the plug-in a zeroed Globals
// record; Basic() serves the same suites by name for tests that go through PluginMain.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SPBasic.h"

namespace fake {

struct Alert {
    enum Kind { kError, kMessage, kYesNo } kind;
    std::string text;  // UTF-8, as the host received it
};

struct MenuItem {
    std::string name, group, text;
    ai::int32 options;
};

struct State {
    // AI User suite
    std::vector<Alert> alerts;
    bool yesNoAnswer = true;
    std::string uiLanguageCode = "en";

    // SP Plug-ins suite: the plug-in's file (a bundle directory inside a test folder)
    std::string pluginPath;

    // AI Preference suite, by key (the prefix is recorded separately)
    std::map<std::string, bool> boolPrefs;
    std::map<std::string, ai::int32> intPrefs;
    std::map<std::string, double> realPrefs;
    std::map<std::string, std::string> stringPrefs;
    std::set<std::string> prefixesUsed;

    // AI String Format Utils suite
    std::string localeCode = "en_US";
    std::vector<ai::int32> localeIdsAsked;

    // AI Document suite
    ai::int16 rulerUnits = 3;
    ASErr rulerError = kNoErr;
    std::vector<ai::int16> rulerUnitsSet;
    ASErr setRulerResult = kNoErr;

    // AI Runtime suite; the version query can be made to throw, as a faulty callee might
    ai::int32 hostMajor = 25, hostMinor = 0;
    enum { kNoThrow, kThrowBadAlloc, kThrowOther } runtimeThrows = kNoThrow;

    // AI Menu suite
    std::vector<std::string> menuGroups;
    std::vector<MenuItem> menuItems;
    std::vector<std::pair<int, bool>> checkMarks;  // (item index, checked)
    int enableCalls = 0;

    // AI Notifier suite
    std::vector<std::pair<std::string, std::string>> notifiers;  // (name, type)
    std::vector<std::pair<int, bool>> notifierActive;

    // AI Panel suite
    bool panelShown = false;
    std::vector<bool> panelShowCalls;

    // Memory blocks (AI Block and SP Blocks suites) still allocated
    int liveBlocks = 0;

    // SP Basic suite
    std::vector<std::string> acquireCalls;                 // "name/version"
    std::vector<std::string> releaseCalls;                 // "name/version"
    std::map<std::string, ai::int32> onlyVersion;          // name → the one version served
    std::set<std::string> failRelease;                     // names whose release fails
    std::map<std::string, ASErr> failAcquire;              // name → what acquiring it answers
};

State& state();

// Resets the state and creates the test folder (once per process); installs nothing, so that a
// test going through PluginMain sees the plug-in acquire the suites itself.
void Reset();
// Reset(), then installs the suite pointers and allocates a zeroed Globals record into g.
void Install();
// Frees the language table and g, and clears the suite pointers.
void Uninstall();
// A basic suite that serves the fakes by name; ADM suites are refused.
SPBasicSuite* Basic();

// The folder the fake plug-in lives in, and its "Language" folder beside the bundle.
std::string TestFolder();
std::string LanguageFolder();
// Writes a language file (raw bytes) into the language folder.
void WriteLanguageFile(const std::string& fileName, const std::string& bytes);
void RemoveLanguageFiles();

// A menu item handle of the fake menu suite for index i, and back.
void* MenuItemHandle(int index);
int MenuItemIndex(const void* handle);

}  // namespace fake
