#include "shell/Shell.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/ToolkitContext.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/Suites.h"
#include "dialogs/Dialogs.h"
#include "shell/PluginHandler.h"
#include "shell/PluginMain.h"

ai::int16 gAcquireCount = 0;

namespace {

// The ADM suite pointers the tool code calls through, one row per suite the toolkit serves: after
// the host's suites are acquired, each is pointed at the toolkit's own record.
struct WxImportRow {
    const char* name;
    ai::int32 version;
    const void** suite;
};
const WxImportRow _wxImports[kWxSuiteCount] = {
    {"ADM Basic Suite", 5, static_cast<const void**>(static_cast<void*>(&sADMBasic))},
    {"ADM Dialog Suite", 3, static_cast<const void**>(static_cast<void*>(&sADMDialog))},
    {"ADM Item Suite", 4, static_cast<const void**>(static_cast<void*>(&sADMItem))},
    {"ADM Drawer Suite", 7, static_cast<const void**>(static_cast<void*>(&sADMDrawer))},
    {"ADM Notifier Suite", 1, static_cast<const void**>(static_cast<void*>(&sADMNotifier))},
    {"ADM Icon Suite", 1, static_cast<const void**>(static_cast<void*>(&sADMIcon))},
    {"ADM List Suite", 1, static_cast<const void**>(static_cast<void*>(&sADMList))},
    {"ADM Entry Suite", 2, static_cast<const void**>(static_cast<void*>(&sADMEntry))},
    {"ADM Tracker Suite", 2, static_cast<const void**>(static_cast<void*>(&sADMTracker))},
    {"ADM Image Suite", 1, static_cast<const void**>(static_cast<void*>(&sADMImage))},
    {"ADM Dialog Group Suite", 1, static_cast<const void**>(static_cast<void*>(&sADMDialogGroup))},
    {"ADM Host Suite", 6, static_cast<const void**>(static_cast<void*>(&sADMHost))},
};

struct ImportRow {
    const char* name;
    ai::int32 version;
    const void** suite;
};

#define ZV_IMPORT_ROW(p, T, n, v) {n, v, static_cast<const void**>(static_cast<void*>(&p))},
ImportRow imports[] = {ZV_ALL_HOST_SUITES(ZV_IMPORT_ROW)};
#undef ZV_IMPORT_ROW
static_assert(sizeof imports / sizeof imports[0] == 74, "the import table has 74 rows");

// The plug-in's own ADM records: the host never gave them, so they are not given back to it.
bool IsToolkitRecord(const void* suite)
{
    for (const WxImportRow& row : _wxImports)
        if (row.suite && *row.suite == suite) return true;
    return false;
}

bool SameString(SPBasicSuite* basic, const char* a, const char* b)
{
    if (basic && basic->IsEqual) return basic->IsEqual(a, b) != 0;
    return std::strcmp(a, b) == 0;
}

// Releases the suites when a message's work ends, also when it ends by a C++ exception. When
// the host could not give a suite it has, the message is not handled (Error()).
class SuiteAcquisition {
public:
    explicit SuiteAcquisition(SPBasicSuite* basic) : fBasic(basic), fError(acquireSuites(basic)) {}
    ~SuiteAcquisition() { releaseSuites(fBasic); }
    SuiteAcquisition(const SuiteAcquisition&) = delete;
    SuiteAcquisition& operator=(const SuiteAcquisition&) = delete;
    ASErr Error() const { return fError; }

private:
    SPBasicSuite* fBasic;
    ASErr fError;
};

ASErr DispatchMessage(const char* caller, const char* selector, void* message)
{
    SPMessageData* data = static_cast<SPMessageData*>(message);
    SPBasicSuite* basic = data->basic;

    if (SameString(basic, caller, kSPAccessCaller)) {
        SPAccessMessage* access = static_cast<SPAccessMessage*>(message);
        if (SameString(basic, selector, kSPAccessUnloadSelector)) {
            UnloadPlugin(access);
            return kNoErr;
        }
        if (SameString(basic, selector, kSPAccessReloadSelector)) return ReloadPlugin(access);
        return kNoErr;
    }

    SuiteAcquisition suites(basic);
    // Without its suites no code of the plug-in may run: the pointers it would follow are null.
    // Shutting down, it still gives back its globals, with the suites it holds for that.
    if (suites.Error()) {
        if (SameString(basic, caller, kSPInterfaceCaller) && SameString(basic, selector, kSPInterfaceShutdownSelector))
            FreeGlobals(static_cast<SPInterfaceMessage*>(message));
        return suites.Error();
    }
    ASErr result = kNoErr;
    if (!SameString(basic, caller, kSPInterfaceCaller)) {
        result = handlePluginCaller(caller, selector, message);
    } else {
        SPInterfaceMessage* interfaceMessage = static_cast<SPInterfaceMessage*>(message);
        if (SameString(basic, selector, kSPInterfaceStartupSelector))
            result = StartupPlugin(interfaceMessage);
        else if (SameString(basic, selector, kSPInterfaceAboutSelector))
            AboutPlugin(interfaceMessage);
        else if (SameString(basic, selector, kSPInterfaceShutdownSelector))
            result = ShutdownPlugin(interfaceMessage);
    }
    if (result != kNoErr && result != kSuiteNotFoundErr) report_error(message, result);
    return result;
}

}  // namespace

extern "C" ZV_EXPORT ASErr PluginMain(const char* caller, const char* selector, void* message)
{
    if (!caller || !selector || !message) return kBadParameterErr;
    // Nothing may leave the plug-in as a C++ exception: the host is not C++-aware.
    ASErr result;
    try {
        return DispatchMessage(caller, selector, message);
    } catch (const std::bad_alloc&) {
        result = kOutOfMemoryErr;
    } catch (...) {
        result = kCantHappenErr;
    }
    report_error(message, result);
    return result;
}

ASErr acquireSuites(SPBasicSuite* basic)
{
    if (gAcquireCount != 0) {
        ++gAcquireCount;
        return kNoErr;
    }
    if (basic && basic->AcquireSuite) {
        for (ImportRow& row : imports) {
            if (!row.suite) continue;
            ASErr err = basic->AcquireSuite(row.name, row.version, row.suite);
            if (err == kSuiteNotFoundErr) {
                err = basic->AcquireSuite(row.name, row.version - 1, row.suite);
                if (err == kNoErr) row.version -= 1;  // from now on this older version is asked for and released
                else if (err == kSuiteNotFoundErr) err = kNoErr;  // not offered: the pointer stays null
            }
            if (err != kNoErr) {
                // A suite the host has but could not give (out of memory, say): give back what
                // was taken, and fail the message.
                *row.suite = nullptr;
                gAcquireCount = 1;
                releaseSuites(basic);
                return err;
            }
        }
    }
    InstallToolkitSuites();
    ++gAcquireCount;
    return kNoErr;
}

ASErr releaseSuites(SPBasicSuite* basic)
{
    if (gAcquireCount == 1 && basic && basic->ReleaseSuite) {
        for (ImportRow& row : imports) {
            if (!row.suite || !*row.suite || IsToolkitRecord(*row.suite)) continue;
            if (basic->ReleaseSuite(row.name, row.version) != kNoErr) break;
            *row.suite = nullptr;
        }
    }
    if (gAcquireCount > 0) --gAcquireCount;
    return kNoErr;
}

void InstallToolkitSuites()
{
    for (const WxImportRow& row : _wxImports)
        if (row.suite) AcquireWxSuite(row.name, row.version, row.suite);
}

void ConnectToolkit()
{
    ToolkitContext context;
    context.user = &sAIUser;
    context.document = &sAIDocument;
    context.plugins = &sSPPlugins;
    if (g) {
        context.parentWindow = &g->WxParentWindow;
        context.savedLocale = g->SavedLocale;
        context.scaleFactor = &g->ScaleFactor;
        context.itemCreateStyle = &g->ItemCreateStyle;
    }
    SetToolkitContext(context);
}

void DisconnectToolkit() { SetToolkitContext(ToolkitContext{}); }

ai::int32 ImportedSuiteVersion(const char* name)
{
    for (const ImportRow& row : imports)
        if (std::strcmp(row.name, name) == 0) return row.version;
    return 0;
}

namespace {

// The two suites the globals and the message table are allocated from, held from start-up until
// the globals are freed: the plug-in gives its memory back even when the host cannot lend it its
// suites for the shut-down message itself.
struct HeldBlockSuites {
    SPBlocksSuite* blocks = nullptr;
    AIBlockSuite* aiBlocks = nullptr;
};
HeldBlockSuites gHeld;

void ReleaseHeldSuites(SPBasicSuite* basic)
{
    if (basic && basic->ReleaseSuite) {
        if (gHeld.blocks) basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
        if (gHeld.aiBlocks) basic->ReleaseSuite(kAIBlockSuite, kAIBlockSuiteVersion);
    }
    gHeld = HeldBlockSuites{};
}

ASErr HoldBlockSuites(SPBasicSuite* basic)
{
    if (!basic || !basic->AcquireSuite) return kBadParameterErr;
    ASErr error = basic->AcquireSuite(kSPBlocksSuite, kSPBlocksSuiteVersion,
                                      static_cast<const void**>(static_cast<void*>(&gHeld.blocks)));
    if (error == kNoErr)
        error = basic->AcquireSuite(kAIBlockSuite, kAIBlockSuiteVersion,
                                    static_cast<const void**>(static_cast<void*>(&gHeld.aiBlocks)));
    if (error == kNoErr && (!gHeld.blocks || !gHeld.aiBlocks)) error = kSuiteNotFoundErr;
    if (error != kNoErr) {
        // Only what was really given is given back.
        if (!gHeld.blocks) gHeld.aiBlocks = nullptr;
        ReleaseHeldSuites(basic);
    }
    return error;
}

}  // namespace

ASErr StartupPlugin(SPInterfaceMessage* message)
{
    if (!sSPBlocks) return kSuiteNotFoundErr;
    ASErr error = HoldBlockSuites(message->d.basic);
    if (error) return error;
    void* block = nullptr;
    error = gHeld.blocks->AllocateBlock(sizeof(Globals), "globals1", &block);
    if (error == kNoErr && !block) error = kOutOfMemoryErr;
    if (error) {
        ReleaseHeldSuites(message->d.basic);
        return error;
    }
    std::memset(block, 0, sizeof(Globals));  // handles null, texts empty until set
    g = static_cast<Globals*>(block);
    g->BasicSuite = message->d.basic;
    ConnectToolkit();

    // Plug-in option 2 and the name are the host's business; their errors do not stop start-up.
    SPAccessRef access = nullptr;
    if (sSPAccess) sSPAccess->GetPluginAccess(message->d.self, &access);
    if (sAIPlugin) sAIPlugin->SetPluginOptions(message->d.self, 2);
    char name[256];
    std::snprintf(name, sizeof name, "%s", "ZelvaneAI");
    if (sSPPlugins) sSPPlugins->SetPluginName(message->d.self, name);

    return pluginStartup(message);
}

void FreeGlobals(SPInterfaceMessage* message)
{
    if (g) {
        DisconnectToolkit();
        if (g->MessageTable && gHeld.aiBlocks) gHeld.aiBlocks->DisposeBlock(g->MessageTable);
        if (gHeld.blocks) gHeld.blocks->FreeBlock(g);
        g = nullptr;
    }
    ReleaseHeldSuites(message->d.basic);
    message->d.globals = nullptr;
}

ASErr ShutdownPlugin(SPInterfaceMessage* message)
{
    pluginShutdown(message);
    FreeGlobals(message);
    return kNoErr;
}

ASErr AboutPlugin(SPInterfaceMessage* message)
{
    goAbout(&message->d);
    return kNoErr;
}

ASErr UnloadPlugin(SPAccessMessage* message)
{
    if (message->d.globals) unloadPluginSuiteFunctions(message);
    message->d.globals = g;
    return kNoErr;
}

ASErr ReloadPlugin(SPAccessMessage* message)
{
    ASErr result = message->d.globals ? reloadPluginSuiteFunctions(message) : kNoErr;
    g = static_cast<Globals*>(message->d.globals);
    ConnectToolkit();
    gAcquireCount = 0;
    return result;
}

void report_error(void*, ASErr) {}
