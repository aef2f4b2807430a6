/*
 * Answers the host's messages once the shell has acquired the suites and, at start-up, allocated
 * the globals. pluginStartup prepares language, toolkit, locale, menu and preferences in that
 * order and stops at the first raised error. After that handlePluginCaller routes each message by
 * its caller and selector strings, and pluginShutdown takes down the panel and the toolkit before
 * the shell frees the globals.
 */
#include "shell/PluginHandler.h"

#include "dialogs/LayoutPreview.h"

#include <clocale>
#include <cstring>

#include "admwx/widgets/WxWidgetsApp.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/platform/OSEnvironment.h"
#include "core/Preference.h"
#include "core/StringUtils.h"
#include "core/Suites.h"
#include "dialogs/Dialogs.h"
#include "shell/LauncherPanel.h"
#include "shell/MenuHandler.h"
#include "shell/ToolTable.h"

namespace {

// The oldest host major version the plug-in works with.
constexpr float kOldestHostMajorVersion = 14.0f;

// Neither string may be null; PluginMain turns away a null caller or selector before they get
// here.
bool SameString(SPBasicSuite* basic, const char* a, const char* b)
{
    if (basic && basic->IsEqual) return basic->IsEqual(a, b) != 0;
    return std::strcmp(a, b) == 0;
}

}  // namespace

ASErr pluginStartup(SPInterfaceMessage* message)
{
    // An error raised in the first function skips the remaining steps, goes to the second one for
    // display, and is returned to the shell.
    return RunInErrorFrame(
        [&] {
            g->PluginRef = message->d.self;
            g->OSEnvironment = GetOSEnvironment();

            if (!sAIRuntime) Exception(kSuiteNotFoundErr);
            ai::int32 major = 0, minor = 0;
            Exception(sAIRuntime->GetAppMajorVersion(&major));
            Exception(sAIRuntime->GetAppMinorVersion(&minor));
            g->AIMajorVersion = (float)major;
            g->AIMinorVersion = (float)minor;
            // Only the major number decides: 13 is turned away, 14 passes. The check stands before
            // the language, toolkit and menu steps, so a refused host gets none of them.
            if (g->AIMajorVersion < kOldestHostMajorVersion) Exception(kErrUserCanceled);  // refused silently

            // The menu texts are looked up by tag, so the language has to be loaded before
            // CreateMenu.
            Exception(LoadLanguage());
            StartWidgetLibrary();
            g->ScaleFactor = 1.0;

            // The plug-in reads and writes numbers in the "C" locale; modal dialogs switch back
            // to the user's locale while they run.
            const char* locale = std::setlocale(LC_ALL, nullptr);
            // Copied at once, because the next setlocale call may overwrite the string that locale
            // points to.
            SUcopyCut(g->SavedLocale, locale ? locale : "C");
            std::setlocale(LC_ALL, "C");

            Exception(CreateMenu(message));
            InitGlobal();
            GetPreference();
            PutStringPreference("Language", g->Language);

            if (!sAINotifier) Exception(kSuiteNotFoundErr);
            Exception(sAINotifier->AddNotifier(message->d.self, "Zelvane Open Document", kAIDocumentOpenedNotifier,
                                               &g->NotifierDocOpened));
        },
        [](ASErr code) { ErrorAlertUnlessSilent(code); });
}

ASErr pluginShutdown(SPInterfaceMessage*)
{
    // The panel's window holds wx buttons, so it must go while the widget library is still
    // running.
    DestroyLauncherPanel();
    StopWidgetLibrary();
    ForgetToolMenuItems();
    return kNoErr;
}

ASErr handlePluginCaller(const char* caller, const char* selector, void* message)
{
    // The message's real type is not known yet; this relies on each kind beginning with the common
    // SPMessageData record.
    SPBasicSuite* basic = static_cast<SPMessageData*>(message)->basic;
    if (SameString(basic, caller, kCallerAIMenu)) {
        AIMenuMessage* menuMessage = static_cast<AIMenuMessage*>(message);
        if (SameString(basic, selector, kSelectorAIUpdateMenuItem)) return updateMenuItem(menuMessage);
        if (SameString(basic, selector, kSelectorAIGoMenuItem)) return goMenu(menuMessage);
        return kNoErr;
    }
    if (SameString(basic, caller, kCallerAINotify) && SameString(basic, selector, kSelectorAINotify)) {
        AINotifierMessage* notifierMessage = static_cast<AINotifierMessage*>(message);
        if (!g) return kNoErr;
        if (notifierMessage->notifier == g->NotifierAppStarted) {
            int count = 0;
            const ToolRow* tools = ToolTable(count);
            // Start hooks run in table order and their results are dropped, so one tool's failure
            // does not keep the next from starting.
            for (int i = 0; i < count; ++i)
                if (tools[i].applicationStarted) tools[i].applicationStarted(notifierMessage);
            if (g->OnlineInfoCheck) {
                // Raised just around the call, so code running inside it can tell the start-up
                // check from a later one.
                g->StartupOnlineInfo = true;
                CallOnlineInfo(true);
                g->StartupOnlineInfo = false;
            }
        }
        if (notifierMessage->notifier == g->NotifierDocOpened && sAINotifier)
            sAINotifier->SetNotifierActive(notifierMessage->notifier, 0);  // switched off: opening a document needs nothing
        return kNoErr;
    }
    if (SameString(basic, caller, kCallerZVCommands) && SameString(basic, selector, kSelectorZVListCommands))
        return ListCommands(static_cast<ZVCommandListMessage*>(message));
    if (SameString(basic, caller, kCallerZVLayoutPreview) && SameString(basic, selector, kSelectorZVShowLayout))
        return ShowLayoutPreview(static_cast<ZVLayoutPreviewMessage*>(message));
    // Unknown callers and selectors are answered with success, so the host sees no error for a
    // message the plug-in does not handle.
    return kNoErr;
}

ASErr reloadPluginSuiteFunctions(SPAccessMessage*) { return kNoErr; }

void unloadPluginSuiteFunctions(SPAccessMessage*) {}
