// zvhost dialogs --snapshot DIR: asks each running plug-in to show its dialog layouts one by one
// and saves a picture of each, so the layouts can be reviewed in every language.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ZVLayoutPreview.h"
#include "app/Display.h"
#include "base/AtomicFile.h"
#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "ui/DialogRobot.h"
#include "ui/PanelWindows.h"
#include "app/HostObjects.h"

namespace zvhost {

namespace {

// A layout name as a file name: letters, digits, '-' and '_' only.
std::string FileSafe(const char* name)
{
    std::string out;
    for (const char* c = name; *c; ++c) out += (std::isalnum((unsigned char)*c) || *c == '-' || *c == '_') ? *c : '_';
    return out.empty() ? std::string("layout") : out;
}

// Gives a picture written under a temporary name its final name and lists it.
bool PlacePicture(const std::string& pending, const std::string& target)
{
    if (std::rename(pending.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "zvhost: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
        return false;
    }
    std::printf("%s\n", target.c_str());
    return true;
}

}  // namespace

int DialogsCommand(const CommandLine& cl)
{
    if (!cl.args.empty() || !cl.snapshot) {
        std::fprintf(stderr, "zvhost: dialogs takes --snapshot DIR and no other arguments\n");
        return 2;
    }
    const std::string folder = *cl.snapshot;
    if (HostError err = MakeDirectories(folder)) {
        ReportError(err);
        return 2;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "zvhost: %s is not a folder\n", folder.c_str());
        return 2;
    }

    BatchInteraction ui;
    Host host(OptionsFromCommandLine(cl), ui);
    if (!PrepareHost(host, cl)) return 2;
    if (!StartPlugins(host)) {
        host.ShutdownPlugins();
        return 1;
    }
    if (!DisplayIsOpen()) {
        std::fprintf(stderr, "zvhost: dialogs needs an X display to build the dialogs on (set DISPLAY, or run it "
                             "under xvfb-run)\n");
        host.ShutdownPlugins();
        return 2;
    }

    int written = 0, failed = 0;
    for (const auto& plugin : host.Plugins()) {
        if (!plugin->started) continue;
        for (ai::int32 index = 0;; ++index) {
            // The picture's name is known only once the plug-in has said which layout it shows:
            // the robot writes to a fixed name that is renamed afterwards.
            const std::string pending = folder + "/.snapshot-" + std::to_string(index) + ".png";
            std::vector<DialogStep> steps{SnapshotStep(pending)};
            DialogRobot robot(std::move(steps), &host.GetTranscript(), 20000);
            robot.Install();
            ZVLayoutPreviewMessage message{};
            message.index = index;
            ASErr err = host.SendMessage(plugin.get(), kCallerZVLayoutPreview, kSelectorZVShowLayout, &message);
            robot.Uninstall();
            // Past the last layout, or a plug-in that does not know the message.
            if (err == kNotFoundErr || (err == kNoErr && !message.name[0])) break;
            if (err != kNoErr) {
                std::fprintf(stderr, "zvhost: %s did not show layout %d (error %d)\n", plugin->name.c_str(), (int)index,
                             (int)err);
                ++failed;
                break;
            }
            message.name[sizeof message.name - 1] = '\0';
            char number[16];
            std::snprintf(number, sizeof number, "%02d", (int)message.dialogID);
            const std::string target = folder + "/" + number + "-" + FileSafe(message.name) + ".png";
            if (!robot.Error().empty()) {
                std::fprintf(stderr, "zvhost: %s: %s\n", message.name, robot.Error().c_str());
                std::remove(pending.c_str());
                ++failed;
                continue;
            }
            (PlacePicture(pending, target) ? written : failed) += 1;
        }
        // The plug-in's floating panels, as they look when shown.
        for (const auto& panel : host.Panels()) {
            if (panel->plugin != plugin.get() || !panel->frame) continue;
            const std::string pending = folder + "/.snapshot-panel.png";
            const std::string target = folder + "/panel-" + FileSafe(panel->id.as_UTF8().c_str()) + ".png";
            if (HostError err = SavePanelPicture(panel.get(), pending)) {
                ReportError(err);
                std::remove(pending.c_str());
                ++failed;
                continue;
            }
            (PlacePicture(pending, target) ? written : failed) += 1;
        }
    }
    std::fflush(stdout);
    int status = FinishCommand(host, cl, ExitStatusFor(host));
    if (failed) return 1;
    if (written == 0) {
        std::fprintf(stderr, "zvhost: no running plug-in has dialog layouts to show\n");
        return 1;
    }
    return status;
}

}  // namespace zvhost
