// The About dialog: version, legal notice, the online-information button and the start-up
// check; and the start of the online-information companion that sits beside the plug-in.
#include <cstdio>
#include <cstring>
#include <string>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "ADMNotifier.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/platform/LaunchApplication.h"
#include "core/platform/OSEnvironment.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/Dialogs.h"

namespace {

constexpr const char* kVersionText = "1.16.0";
constexpr const char* kCompanionVersion = "1.16.0.0";
constexpr const char* kCompanionName = "DEVUvavovUvid.uro";
constexpr const char* kCompanionService = "3002";
constexpr ADMInt32 kAboutDialogResource = 16050;
constexpr ADMInt32 kOKItem = 1, kOnlineInfoItem = 3, kStartupCheckItem = 4, kVersionItem = 5;

// Serves both the OK and the online-information button and tells them apart by item ID. The
// start-up check box has no notifier of its own; its state is read only when OK is pressed.
void ButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    // Default handling runs for every notification, before the filter below drops those that are
    // not a user change.
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ASErr error = kNoErr;
    switch (sADMItem->GetID(item)) {
    case kOKItem: {
        ADMDialogRef dialog = sADMItem->GetDialog(item);
        // The global changes before the preference is written, so if the write fails the new
        // choice still holds in memory while the user sees the error.
        g->OnlineInfoCheck = sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kStartupCheckItem)) != 0;
        error = PutBooleanPreference("OnlineInfoCheck", g->OnlineInfoCheck);
        break;
    }
    case kOnlineInfoItem: error = CallOnlineInfo(false); break;
    default: break;
    }
    if (error) ErrorAlert(error);
}

ASErr AboutPluginInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kAboutDialogID));
            sADMItem->SetText(sADMDialog->GetItem(dialog, kVersionItem), kVersionText);
            ADMItemRef check = sADMDialog->GetItem(dialog, kStartupCheckItem);
            ADMItemRef online = sADMDialog->GetItem(dialog, kOnlineInfoItem);
            sADMItem->SetBooleanValue(check, g->OnlineInfoCheck);
            ai::int32 system = GetSystemVersion();
            // The version is BCD, so 0x103F is the last value below 0x1040 and this matches the
            // limit in CallOnlineInfo. An unknown version, 0, leaves both items enabled.
            if (system != 0 && system <= 0x103F) {
                sADMItem->Enable(online, false);
                sADMItem->Enable(check, false);
            }
            sADMItem->SetNotifyProc(online, ButtonNotifyProc);
            sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, kOKItem), ButtonNotifyProc);
        },
        [](ASErr code) { ErrorAlert(code); });
}

// Opens a web address through the host, or starts a program with one argument string.
ASErr LaunchTheFile(const char* path, const char* arguments)
{
    if (std::strncmp(path, "http:", 5) == 0) {
        // This host offers no web-browser service: the address cannot be opened.
        return kErrInternetConnect;
    }
    if (GetOSEnvironment() != 2) return kNoErr;
    // Hiding follows g->StartupOnlineInfo, not the caller's atStartup; without globals the program
    // starts visibly. Null arguments become an empty string, which LaunchApplication turns into no
    // argument at all.
    return LaunchApplication(path, arguments ? arguments : "", g && g->StartupOnlineInfo);
}

}  // namespace

// Taking the array by reference keeps its size in the type, so sizeof path below is 1024 and not
// the size of a pointer.
ASErr GetFullPathFromPluginFolderAndName(char (&path)[1024])
{
    ai::FilePath file;
    ASErr error = sSPPlugins->GetPluginFileSpecification(g->PluginRef, &file);
    if (error) return error;
    std::string full = ai::UnicodeString::FromUTF8(file.GetFullPathUTF8()).as_Platform();
    std::string::size_type slash = full.rfind('/');
    // The slash is kept, so "/a/b/plug" gives "/a/b/" and the name can be appended directly.
    std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    // snprintf returns the length the whole text needs, so 1023 is the longest that fits beside
    // the terminator.
    int written = std::snprintf(path, sizeof path, "%s%s", folder.c_str(), kCompanionName);
    // A path that does not fit would name another file: refuse it instead.
    if (written < 0 || (size_t)written >= sizeof path) return kErrFileNotFound;
    return kNoErr;
}

ASErr CallOnlineInfo(bool atStartup)
{
    ai::int32 system = GetSystemVersion();
    if (system != 0 && system < 0x1040) return kNoErr;
    return RunInErrorFrame([&] {
        char path[1024];
        Exception(GetFullPathFromPluginFolderAndName(path));
        char product[128];
        // With major version 27 and language JAPANESE the text ends in "AI27:JAPANESE".
        std::snprintf(product, sizeof product, "ZelvanePlugin:AI%d:%s", (int)g->AIMajorVersion, g->Language);
        const char* language = std::strcmp(g->Language, "JAPANESE") == 0 ? "ja" : "en";
        char arguments[512];
        // The tabs separate fields inside one string, which LaunchApplication passes on as a
        // single argument. Only a start-up call puts -N in front. The product is at most 127
        // characters, so the result stays well below 512.
        std::snprintf(arguments, sizeof arguments,
                      atStartup ? "-N\t-P:%s\t-S:%s\t-V:%s\t-L:%s" : "-P:%s\t-S:%s\t-V:%s\t-L:%s", kCompanionService,
                      product, kCompanionVersion, language);
        Exception(LaunchTheFile(path, arguments));
    });
}

void goAbout(const SPMessageData* message)
{
    // Without a message the plug-in reference comes from the globals, and it is null when those
    // are missing too.
    SPPluginRef plugin = message ? message->self : (g ? g->PluginRef : nullptr);
    sADMDialog->Modal(plugin, "About Dialog", kAboutDialogResource, 0, AboutPluginInitProc, nullptr);
}
