#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "cli/SelectOption.h"
#include "formats/NativeDocument.h"
#include "formats/SvgWriter.h"
#include "ui/DialogRobot.h"
#include "ui/GuiInteraction.h"
#include "ui/PanelWindows.h"
#include "app/HostObjects.h"

namespace zvhost {

namespace {

// The launcher command and the button of it that `taper` stands for.
constexpr const char* kLauncherCommand = "launcher";
constexpr const char* kTaperCommand = "taper";
constexpr int kTaperButton = 15;

}  // namespace

bool DisplayNamedInEnvironment()
{
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

int FinishDialogScript(const DialogRobot& robot, Host& host, int status)
{
    Transcript& transcript = host.GetTranscript();
    if (!robot.Error().empty()) {
        std::fprintf(stderr, "zvhost: %s\n", robot.Error().c_str());
        transcript.AddNote("dialogError", robot.Error());
        return 2;
    }
    if (robot.StepsUsed() < robot.StepCount()) {
        nlohmann::json unused = nlohmann::json::array();
        for (size_t i = robot.StepsUsed(); i < robot.StepCount(); ++i)
            unused.push_back(DialogStepOption(robot.Steps()[i]));
        transcript.AddNote("unusedDialogSteps", unused);
        size_t first = robot.StepsUsed();
        std::string message = "dialog step " + std::to_string(first + 1) + " (" +
                              DialogStepOption(robot.Steps()[first]) + ") was not used: no dialog was open";
        if (!host.HasDisplay()) message += " (there is no display, so no dialog can open)";
        std::fprintf(stderr, "zvhost: %s\n", message.c_str());
        transcript.AddNote("dialogError", message);
        // Steps a failed or stopped command never reached are not the user's mistake: its own
        // status stands. After a command that ended well they are a usage error.
        return status != 0 ? status : 2;
    }
    for (const std::string& title : robot.SystemDialogsCancelled()) {
        std::fprintf(stderr, "zvhost: the system dialog \"%s\" was cancelled: a batch run cannot answer it\n",
                     title.c_str());
        if (status == 0) status = 3;
    }
    if (robot.ClosedForLackOfSteps()) {
        std::fprintf(stderr, "zvhost: dialog closed by the robot: no more steps (--set ITEM=VALUE and --press ITEM "
                             "answer it)\n");
        if (status == 0) return 3;
    }
    return status;
}

bool RunUsesGuiInteraction(const CommandLine& cl, bool displayNamed, bool stdinIsTerminal)
{
    bool answersGiven = cl.output || cl.folder || cl.answer || !cl.dialogSteps.empty();
    return displayNamed && stdinIsTerminal && !answersGiven;
}

bool ResolveCommandName(const std::string& command, ResolvedCommand& out)
{
    if (command.empty()) return false;
    size_t hash = command.rfind('#');
    if (hash != std::string::npos && hash + 1 < command.size()) {
        int n = std::atoi(command.c_str() + hash + 1);
        if (n < 1) return false;
        out = {command.substr(0, hash), n};
        return true;
    }
    out = {command, 1};
    return true;
}

int RunCommand(const CommandLine& cl)
{
    if (cl.args.size() != 2) {
        std::fprintf(stderr, "zvhost: run takes a document and a command: zvhost run DOC COMMAND\n");
        return 2;
    }
    const std::string& docPath = cl.args[0];
    const std::string& command = cl.args[1];
    std::vector<DialogStep> steps;
    if (HostError err = ParseDialogSteps(cl.dialogSteps, steps)) {
        ReportError(err);
        return 2;
    }
    // The launcher's menu item shows or hides its panel; a first --press step presses one of the
    // panel's buttons instead, and `taper` presses the taper button. The other steps drive the
    // dialogs the button opens.
    int launcherButton = 0;
    if (command == kTaperCommand) {
        launcherButton = kTaperButton;
    } else if (command == kLauncherCommand && !steps.empty() && steps.front().kind == DialogStep::Press) {
        launcherButton = steps.front().item;
        steps.erase(steps.begin());
    }
    const bool launcher = launcherButton != 0;
    ResolvedCommand target;
    if (!ResolveCommandName(command, target)) {
        std::fprintf(stderr, "zvhost: '%s' is not a command name\n", command.c_str());
        return 2;
    }
    std::vector<std::string> importWarnings;
    std::unique_ptr<Document> doc = ReadCommandDocument(docPath, &importWarnings);
    if (!doc) return 2;
    if (HostError err = ApplySelectOptions(*doc, cl.select)) {
        ReportError(err);
        return 2;
    }

    BatchInteraction batch;
    batch.answer = cl.answer;
    batch.output = cl.output;
    batch.folder = cl.folder;
    GuiInteraction gui(batch);
    bool useGui = RunUsesGuiInteraction(cl, DisplayNamedInEnvironment(), isatty(0));
    Host host(OptionsFromCommandLine(cl), useGui ? static_cast<UserInteraction&>(gui) : batch);
    if (!PrepareHost(host, cl)) return 2;
    // A batch run never waits for a person: the robot drives every dialog the plug-in opens,
    // with the --set/--press steps, and cancels those the steps leave open.
    std::unique_ptr<DialogRobot> robot;
    if (!useGui) {
        robot = std::make_unique<DialogRobot>(std::move(steps), &host.GetTranscript());
        robot->Install();
    }
    if (!importWarnings.empty()) host.GetTranscript().AddNote("importWarnings", importWarnings);
    StartPlugins(host);
    host.SetCurrentDocument(std::move(doc));

    // A short name is the plug-ins' to say; otherwise the command is an item's internal name.
    std::string listFailure;
    AIMenuItemHandle item = host.FindCommand(launcher ? std::string(kLauncherCommand) : command, &listFailure);
    if (!item) item = host.FindMenuItem(target.keyName, target.occurrence);
    // A plug-in that could not say which commands it has may have had this one: that is its
    // failure, told as an error, not the user's mistake.
    if (!item && !listFailure.empty()) host.ShowAlert(AlertKind::Error, listFailure);
    if (!item || !item->plugin->started) {
        std::fprintf(stderr, "zvhost: no running plug-in has the command '%s'; `zvhost menus` lists them\n",
                     command.c_str());
        // A plug-in that did not start is not the user's mistake: the run ends as a failed one
        // (its alert, or status 3), and the document is still saved when asked.
        bool failedStart = false;
        for (const auto& p : host.Plugins()) failedStart = failedStart || p->startError;
        if (!failedStart && !host.GetTranscript().HasErrorAlert()) {
            host.ShutdownPlugins();
            return 2;
        }
    } else if (launcher) {
        host.GetTranscript().AddNote("command", item->keyName);
        host.GetTranscript().AddNote("launcherButton", launcherButton);
        _AIPanel* panel = nullptr;
        for (const auto& p : host.Panels())
            if (p->plugin == item->plugin) panel = p.get();
        if (!panel) {
            // The plug-in could not make its panel when it started (it tells no one then): the
            // run fails as a command that could not start, and the document is still saved.
            host.ShowAlert(AlertKind::Error, "The launcher panel could not be made: its buttons cannot be pressed.");
        } else if (HostError err = PressPanelButton(panel, launcherButton)) {
            ReportError(err);
            host.ShutdownPlugins();
            return 2;
        }
    } else {
        host.GetTranscript().AddNote("command", item->keyName);
        host.UpdateMenuItem(item);
        ASErr err = host.GoMenuItem(item);
        if (err) host.GetTranscript().AddNote("commandResult", err);
    }
    // How many documents the command left open (one that opens documents closes them again).
    host.GetTranscript().AddNote("openDocuments", host.Documents().size());
    int status = ExitStatusFor(host);
    if (robot) status = FinishDialogScript(*robot, host, status);
    // The document as the command left it; a document that cannot be saved is a failed run.
    if (cl.save) {
        // An .svg name saves an Inkscape drawing; any other name the native format.
        HostError serr =
            !host.CurrentDocument()
                ? HostError{ErrorKind::NotFound, "no document is open after the command to save as " + *cl.save}
            : LowerExtension(*cl.save) == ".svg" ? WriteSvg(*host.CurrentDocument(), *cl.save)
                                                 : WriteNativeDocument(*host.CurrentDocument(), *cl.save);
        if (!serr) {
            host.GetTranscript().AddNote("saved", *cl.save);
        } else {
            ReportError(serr);
            host.GetTranscript().AddNote("saveError", serr.message);
            status = 2;
        }
    }
    status = FinishCommand(host, cl, status);
    // The process ends now: what the documents hold goes back to the system with it.
    host.LeaveDocumentsToExit();
    return status;
}

}  // namespace zvhost
