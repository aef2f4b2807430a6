/*
 * Stands in for the host in unit tests: plain functions fill the suite structs, answer from one
 * shared State and record in it much of what they are asked. A test calls Install, sets answers
 * through state(), runs the code and then reads the records. Code can reach the same structs in
 * two ways, through the global suite pointers that Install sets or by name through Basic().
 * Uninstall disconnects the toolkit, frees the Globals block and clears the pointers. Language
 * files live in a temporary folder that lasts for the whole process.
 */
#include "FakeSuites.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "core/Globals.h"
#include "core/Suites.h"
#include "shell/Shell.h"

namespace fake {
namespace {

// Holds both the answers a test presets and the calls recorded. Reset assigns a new value to this
// same object, so a reference from state() stays good, but pointers into its lists do not.
State sState;

// ---- memory: malloc with a size header ----
struct BlockHeader {
    size_t size;
    size_t pad;  // keeps the payload 16-byte aligned
};

// The payload is zero-filled, which Install relies on for Globals. The returned pointer lies just
// past the header, so it must go back through FreeBlockMemory and not straight to free.
void* NewBlock(size_t size)
{
    BlockHeader* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->size = size;
    // Counted only once the allocation has succeeded. FreeBlockMemory takes one off and
    // ResizeBlock changes nothing, so the number is the balance of blocks still held.
    ++sState.liveBlocks;
    return h + 1;
}
BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }
void FreeBlockMemory(void* block)
{
    // Null is accepted and not counted, so Uninstall can pass a message table that was never
    // allocated.
    if (!block) return;
    --sState.liveBlocks;
    std::free(HeaderOf(block));
}
// Needs a block from NewBlock, not null, as the header is read from just before it. Bytes gained
// by growing are not zeroed. If realloc fails, the old block stays valid and keeps its size and
// its place in the count.
void* ResizeBlock(void* block, size_t size)
{
    BlockHeader* h = static_cast<BlockHeader*>(std::realloc(HeaderOf(block), sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->size = size;
    return h + 1;
}

ASErr AIAllocate(size_t size, void** block)
{
    *block = NewBlock(size);
    return *block ? kNoErr : kOutOfMemoryErr;
}
ASErr AIDispose(void* block)
{
    FreeBlockMemory(block);
    return kNoErr;
}
ASErr AIReallocate(void* block, size_t size, void** out)
{
    *out = ResizeBlock(block, size);
    return *out ? kNoErr : kOutOfMemoryErr;
}
ASErr AIGetSize(void* block, size_t* size)
{
    *size = HeaderOf(block)->size;
    return kNoErr;
}
AIBlockSuite sBlock = {AIAllocate, AIDispose, AIReallocate, AIGetSize};

ASErr SPAllocate(size_t size, const char*, void** block) { return AIAllocate(size, block); }
ASErr SPReallocate(void* block, size_t size, const char*, void** out) { return AIReallocate(block, size, out); }
// Both memory suites use the same allocator and header, so a block allocated through one can be
// resized or freed through the other. The extra text argument is ignored.
SPBlocksSuite sSPBlocksFake = {SPAllocate, AIDispose, SPReallocate};

// ---- SP Plug-ins, SP Access, AI Plugin ----
ASErr SetPluginName(SPPluginRef, const char*) { return kNoErr; }
ASErr GetPluginName(SPPluginRef, const char** name)
{
    *name = "ZelvaneAI";
    return kNoErr;
}
ASErr GetPluginFile(SPPluginRef, ai::FilePath* path)
{
    *path = ai::FilePath(sState.pluginPath);
    return kNoErr;
}
ASErr FindPlugin(const char*, SPPluginRef*) { return kNotFoundErr; }
SPPluginsSuite sPlugins = {SetPluginName, GetPluginName, GetPluginFile, FindPlugin};

ASErr GetPluginAccess(SPPluginRef, SPAccessRef* access)
{
    *access = nullptr;
    return kNoErr;
}
// The access reference is ignored, so the null one handed out by GetPluginAccess counts as loaded.
ASErr IsAccessLoaded(SPAccessRef, ASBoolean* loaded)
{
    *loaded = 1;
    return kNoErr;
}
SPAccessSuite sAccess = {GetPluginAccess, IsAccessLoaded};

// Options are accepted but not kept: GetPluginOptions answers 0 whatever was set.
ASErr SetPluginOptions(SPPluginRef, ai::int32) { return kNoErr; }
ASErr GetPluginOptions(SPPluginRef, ai::int32* options)
{
    *options = 0;
    return kNoErr;
}
AIPluginSuite sPlugin = {SetPluginOptions, GetPluginOptions, GetPluginName};

// ---- AI User ----
ASErr ErrorAlert(const ai::UnicodeString& text)
{
    sState.alerts.push_back({Alert::kError, text.as_UTF8()});
    return kNoErr;
}
ASErr MessageAlert(const ai::UnicodeString& text)
{
    sState.alerts.push_back({Alert::kMessage, text.as_UTF8()});
    return kNoErr;
}
// Does not wait for anyone: the question is recorded and the answer preset in yesNoAnswer is
// returned.
AIBoolean YesNoAlert(const ai::UnicodeString& text)
{
    sState.alerts.push_back({Alert::kYesNo, text.as_UTF8()});
    return sState.yesNoAnswer;
}
ASErr GetUILanguage(ai::UnicodeString& code)
{
    code = ai::UnicodeString(sState.uiLanguageCode);
    return kNoErr;
}
AIUserSuite sUser = {ErrorAlert, MessageAlert, YesNoAlert, GetUILanguage, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr};

// ---- AI Preference ----
template <class Map, class T>
ASErr Read(Map& map, const char* prefix, const char* key, T* value)
{
    // The prefix is only recorded and plays no part in the lookup, so the same key under two
    // prefixes reads and writes one value.
    sState.prefixesUsed.insert(prefix);
    auto it = map.find(key);
    // A missing key leaves the caller's value untouched, so a default placed there beforehand
    // survives.
    if (it == map.end()) return kNotFoundErr;
    *value = it->second;
    return kNoErr;
}
template <class Map, class T>
ASErr Write(Map& map, const char* prefix, const char* key, T value)
{
    sState.prefixesUsed.insert(prefix);
    map[key] = value;
    return kNoErr;
}
ASErr GetBool(const char* p, const char* k, AIBoolean* v)
{
    bool b;
    ASErr e = Read(sState.boolPrefs, p, k, &b);
    // Copied only on success, because b is not set when the key is missing.
    if (!e) *v = b;
    return e;
}
ASErr PutBool(const char* p, const char* k, AIBoolean v) { return Write(sState.boolPrefs, p, k, v != 0); }
ASErr GetInt(const char* p, const char* k, ai::int32* v) { return Read(sState.intPrefs, p, k, v); }
ASErr PutInt(const char* p, const char* k, ai::int32 v) { return Write(sState.intPrefs, p, k, v); }
ASErr GetReal(const char* p, const char* k, double* v) { return Read(sState.realPrefs, p, k, v); }
ASErr PutReal(const char* p, const char* k, double v) { return Write(sState.realPrefs, p, k, v); }
ASErr GetString(const char* p, const char* k, char* v, size_t capacity)
{
    std::string s;
    ASErr e = Read(sState.stringPrefs, p, k, &s);
    if (e) return e;
    // Cuts the text to leave room for the terminator: with capacity 4, "abcdef" becomes "abc" plus
    // a zero byte. The capacity must be at least 1. The cut counts bytes, not characters.
    if (s.size() >= capacity) s.resize(capacity - 1);
    std::memcpy(v, s.c_str(), s.size() + 1);
    return kNoErr;
}
ASErr PutString(const char* p, const char* k, const char* v) { return Write(sState.stringPrefs, p, k, std::string(v)); }
ASErr RemovePref(const char*, const char*) { return kNoErr; }
AIPreferenceSuite sPreference = {GetBool, PutBool, GetInt, PutInt, GetReal, PutReal, GetString, PutString, RemovePref};

// ---- AI String Format Utils ----
ASErr GetLocaleCode(ai::int32 id, ai::UnicodeString& code)
{
    sState.localeIdsAsked.push_back(id);
    code = ai::UnicodeString(sState.localeCode);
    return kNoErr;
}
AIStringFormatUtilsSuite sStringFormat = {GetLocaleCode};

// ---- AI Document ----
ASErr GetRulerUnits(ai::int16* units)
{
    // A preset error is returned before the units are written, so the caller's variable keeps its
    // old value.
    if (sState.rulerError) return sState.rulerError;
    *units = sState.rulerUnits;
    return kNoErr;
}
ASErr SetRulerUnits(ai::int16 units)
{
    // The request is recorded even when setRulerResult is an error. rulerUnits is not changed, so
    // GetRulerUnits goes on giving the preset value.
    sState.rulerUnitsSet.push_back(units);
    return sState.setRulerResult;
}
AIDocumentSuite MakeDocumentSuite()
{
    AIDocumentSuite suite{};  // the other operations are not served
    suite.GetDocumentRulerUnits = GetRulerUnits;
    suite.SetDocumentRulerUnits = SetRulerUnits;
    return suite;
}
AIDocumentSuite sDocument = MakeDocumentSuite();

// ---- AI Runtime ----
ASErr GetAppName(ai::UnicodeString& name)
{
    name = ai::UnicodeString("Test host");
    return kNoErr;
}
ASErr GetMajor(ai::int32* v)
{
    // Lets a test have an exception come out of a host call. The second kind throws an int, which
    // a handler for std::exception does not catch.
    if (sState.runtimeThrows == State::kThrowBadAlloc) throw std::bad_alloc();
    if (sState.runtimeThrows == State::kThrowOther) throw 42;
    *v = sState.hostMajor;
    return kNoErr;
}
ASErr GetMinor(ai::int32* v)
{
    *v = sState.hostMinor;
    return kNoErr;
}
AIRuntimeSuite sRuntime = {GetAppName, GetMajor, GetMinor};

// ---- AI Menu ----
char sMenuHandles[256];  // item i's handle is &sMenuHandles[i]
// Only the addresses in these arrays matter; the characters are never read or written. The array
// length limits how many handles one State can give out: 256 items, 64 groups and 16 notifiers.
char sGroupHandles[64];

ASErr AddMenuItem(SPPluginRef, const char* name, const char* group, const ai::UnicodeString& text,
                  AIMenuItemOption options, AIMenuItemHandle* item)
{
    // The entry is added first, so its index is the new size minus one: the first item after Reset
    // gets index 0, and MenuItemIndex turns its handle back into that 0.
    sState.menuItems.push_back({name, group, text.as_UTF8(), options});
    *item = reinterpret_cast<AIMenuItemHandle>(MenuItemHandle((int)sState.menuItems.size() - 1));
    return kNoErr;
}
ASErr AddGroup(const char* name, AIMenuGroupOption, const char*, AIMenuGroup* group)
{
    sState.menuGroups.push_back(name);
    *group = reinterpret_cast<AIMenuGroup>(&sGroupHandles[sState.menuGroups.size() - 1]);
    return kNoErr;
}
ASErr AddGroupAsSubMenu(const char* name, AIMenuGroupOption options, AIMenuItemHandle, AIMenuGroup* group)
{
    // The parent item is not recorded, so a submenu group is listed and counted like an ordinary
    // one.
    return AddGroup(name, options, nullptr, group);
}
ASErr CountGroups(ai::int32* count)
{
    *count = (ai::int32)sState.menuGroups.size();
    return kNoErr;
}
// Counts from zero, and n must be below what CountGroups returns, as there is no range check.
ASErr GetNthGroup(ai::int32 n, AIMenuGroup* group)
{
    *group = reinterpret_cast<AIMenuGroup>(&sGroupHandles[n]);
    return kNoErr;
}
// The name points into the stored list entry and is not a copy, so it must not be used after
// Reset.
ASErr GetGroupName(AIMenuGroup group, const char** name)
{
    *name = sState.menuGroups[reinterpret_cast<char*>(group) - sGroupHandles].c_str();
    return kNoErr;
}
ASErr EnableItem(AIMenuItemHandle)
{
    ++sState.enableCalls;
    return kNoErr;
}
ASErr CheckItem(AIMenuItemHandle item, AIBoolean checked)
{
    // Stores the item's index instead of its handle, so tests can compare marks with the order in
    // which items were added.
    sState.checkMarks.push_back({MenuItemIndex(item), checked != 0});
    return kNoErr;
}
// The nullptr slots have no fake behind them. Code that starts using one of those operations needs
// a function here first, or it calls through a null pointer.
AIMenuSuite sMenu = {AddMenuItem, AddGroup, AddGroupAsSubMenu, CountGroups, GetNthGroup, GetGroupName, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, EnableItem, nullptr, nullptr, CheckItem,
                     nullptr, nullptr};

// ---- AI Notifier ----
char sNotifierHandles[16];
ASErr AddNotifier(SPPluginRef, const char* name, const char* type, AINotifierHandle* notifier)
{
    sState.notifiers.push_back({name, type});
    *notifier = reinterpret_cast<AINotifierHandle>(&sNotifierHandles[sState.notifiers.size() - 1]);
    return kNoErr;
}
ASErr SetNotifierActive(AINotifierHandle notifier, AIBoolean active)
{
    sState.notifierActive.push_back({(int)(reinterpret_cast<char*>(notifier) - sNotifierHandles), active != 0});
    return kNoErr;
}
AINotifierSuite sNotifier = {AddNotifier, SetNotifierActive, nullptr, nullptr};

// ---- AI Panel ----
ASErr PanelDestroy(AIPanelRef) { return kNoErr; }
ASErr PanelShow(AIPanelRef, AIBoolean show)
{
    // The list keeps each call in order, while panelShown holds just the latest state, which
    // PanelIsShown reports.
    sState.panelShowCalls.push_back(show != 0);
    sState.panelShown = show != 0;
    return kNoErr;
}
ASErr PanelIsShown(AIPanelRef, AIBoolean* shown)
{
    *shown = sState.panelShown;
    return kNoErr;
}
AIPanelSuite sPanel = {nullptr, PanelDestroy, PanelShow, PanelIsShown, nullptr, nullptr, nullptr};

// ---- SP Basic ----
struct Served {
    const char* name;
    const void* suite;
};
const Served kServed[] = {
    {kAIBlockSuite, &sBlock},          {kSPBlocksSuite, &sSPBlocksFake},
    {kSPPluginsSuite, &sPlugins},      {kSPAccessSuite, &sAccess},
    {kAIPluginSuite, &sPlugin},        {kAIUserSuite, &sUser},
    {kAIPreferenceSuite, &sPreference}, {kAIStringFormatUtilsSuite, &sStringFormat},
    {kAIDocumentSuite, &sDocument},    {kAIRuntimeSuite, &sRuntime},
    {kAIMenuSuite, &sMenu},            {kAINotifierSuite, &sNotifier},
    {kAIPanelSuite, &sPanel},
};

ASErr BasicAcquire(const char* name, ai::int32 version, const void** suite)
{
    // Logged as "name/version" before any decision, so refused requests appear in the list too.
    sState.acquireCalls.push_back(std::string(name) + "/" + std::to_string(version));
    *suite = nullptr;
    // A preset failure wins over the version rule and the table. The output was set to null above,
    // so every refusal leaves the caller with a null suite.
    if (auto fail = sState.failAcquire.find(name); fail != sState.failAcquire.end()) return fail->second;
    auto only = sState.onlyVersion.find(name);
    // Versions matter only for names listed in onlyVersion: with 7 listed, a request for 8 is
    // refused. Any other served name is given out for whatever version is asked.
    if (only != sState.onlyVersion.end() && only->second != version) return kSuiteNotFoundErr;
    for (const Served& s : kServed) {
        if (std::strcmp(s.name, name) == 0) {
            *suite = s.suite;
            return kNoErr;
        }
    }
    return kSuiteNotFoundErr;
}
ASErr BasicRelease(const char* name, ai::int32 version)
{
    // The release is recorded even when it is made to fail. It is not matched against earlier
    // acquires, so a test has to compare the two lists itself.
    sState.releaseCalls.push_back(std::string(name) + "/" + std::to_string(version));
    return sState.failRelease.count(name) ? kCantHappenErr : kNoErr;
}
ASBoolean BasicIsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
ASErr BasicAllocate(size_t size, void** block) { return AIAllocate(size, block); }
ASErr BasicFree(void* block) { return AIDispose(block); }
ASErr BasicReallocate(void* block, size_t size, void** out) { return AIReallocate(block, size, out); }
ASErr BasicUndefined() { return kUnimplementedErr; }
SPBasicSuite sBasic = {BasicAcquire, BasicRelease, BasicIsEqual, BasicAllocate, BasicFree, BasicReallocate,
                       BasicUndefined};

// Kept outside State so that Reset does not forget the folder. Empty means it has not been made
// yet.
std::string sFolder;

// Empties a folder before removing it, since rmdir refuses one with entries. A path that does not
// exist is passed over quietly.
void RemoveTree(const std::string& path)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            // Without this the recursion would enter the folder itself and its parent.
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat st;
            // lstat looks at a link itself, so a link to a folder is unlinked and the contents of
            // its target are left alone.
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveTree(child);
            else
                unlink(child.c_str());
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

}  // namespace

State& state() { return sState; }

std::string TestFolder()
{
    if (sFolder.empty()) {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zvplugin-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        sFolder = made;
        mkdir((sFolder + "/Plug-ins").c_str(), 0755);
        mkdir((sFolder + "/Plug-ins/ZelvaneAI.aip").c_str(), 0755);
        mkdir((sFolder + "/Plug-ins/Language").c_str(), 0755);
        // Exit handlers run in reverse order of registration, so one registered while main runs is
        // called before sFolder is destroyed and can still read the path.
        std::atexit([] { RemoveTree(sFolder); });
    }
    return sFolder;
}

std::string LanguageFolder() { return TestFolder() + "/Plug-ins/Language"; }

void WriteLanguageFile(const std::string& fileName, const std::string& bytes)
{
    // Binary mode keeps the bytes exactly as given, and an existing file of that name is replaced.
    std::ofstream out(LanguageFolder() + "/" + fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void RemoveLanguageFiles()
{
    RemoveTree(LanguageFolder());
    // Made again at once, because WriteLanguageFile opens files in this folder but does not create
    // it.
    mkdir(LanguageFolder().c_str(), 0755);
}

void* MenuItemHandle(int index) { return &sMenuHandles[index]; }
// Reverses MenuItemHandle by subtracting the array start, so it is meaningful only for handles
// that came from there.
int MenuItemIndex(const void* handle) { return (int)(static_cast<const char*>(handle) - sMenuHandles); }

void Reset()
{
    sState = State();
    sState.pluginPath = TestFolder() + "/Plug-ins/ZelvaneAI.aip";
}

void Install()
{
    // Must come before NewBlock, or the Globals block would be missing from the new State's count.
    Reset();
    sAIBlock = &sBlock;
    sSPBlocks = &sSPBlocksFake;
    sSPPlugins = &sPlugins;
    sSPAccess = &sAccess;
    sAIPlugin = &sPlugin;
    sAIUser = &sUser;
    sAIPreference = &sPreference;
    sAIStringFormatUtils = &sStringFormat;
    sAIDocument = &sDocument;
    sAIRuntime = &sRuntime;
    sAIMenu = &sMenu;
    sAINotifier = &sNotifier;
    sAIPanel = &sPanel;
    // No constructor runs: Globals starts as a zero-filled block, so its fields begin as zero
    // bytes.
    g = static_cast<Globals*>(NewBlock(sizeof(Globals)));
    // The toolkit is set up last, with the suite pointers and g already in place. Uninstall goes
    // the other way and disconnects it while they are still set.
    InstallToolkitSuites();
    ConnectToolkit();
}

void Uninstall()
{
    DisconnectToolkit();
    if (g) {
        // The table goes first because its pointer is stored inside the Globals block. It must be
        // null or come from the block functions above, since its header is used to free it.
        FreeBlockMemory(g->MessageTable);
        FreeBlockMemory(g);
        g = nullptr;
    }
    sAIBlock = nullptr;
    sSPBlocks = nullptr;
    sSPPlugins = nullptr;
    sSPAccess = nullptr;
    sAIPlugin = nullptr;
    sAIUser = nullptr;
    sAIPreference = nullptr;
    sAIStringFormatUtils = nullptr;
    sAIDocument = nullptr;
    sAIRuntime = nullptr;
    sAIMenu = nullptr;
    sAINotifier = nullptr;
    sAIPanel = nullptr;
}

SPBasicSuite* Basic() { return &sBasic; }

}  // namespace fake
