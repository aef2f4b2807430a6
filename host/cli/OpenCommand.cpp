// zvhost open [DOC]: the document window. The host runs the widget library itself here, so the
// window, the plug-ins' dialogs and their panels live in one application and one event loop; the
// plug-ins, started after it, find it running. With --script the window is driven by window steps
// (ui/DocumentWindowScript.h) and the plug-ins' dialogs by the dialog robot, answered from the
// command line as `zvhost run` answers them; without, a person at the display is asked.
#include <cstdio>
#include <unistd.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "base/AtomicFile.h"
#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "cli/SelectOption.h"
#include "ui/DialogRobot.h"
#include "ui/DocumentWindow.h"
#include "ui/DocumentWindowCanvas.h"
#include "ui/DocumentWindowScript.h"
#include "ui/GuiInteraction.h"

namespace zvhost {

namespace {

// Starts the widget library on the display; false when there is none.
bool StartWidgets()
{
    if (wxTheApp) return true;
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    wxChar** argv = nullptr;
    wxLogNull quiet;  // no display: said below, in the command's words
    if (!wxEntryStart(argc, argv)) return false;
    wxInitAllImageHandlers();
    return true;
}

}  // namespace

int OpenCommand(const CommandLine& cl)
{
    if (cl.args.size() > 1) {
        std::fprintf(stderr, "zvhost: open takes at most one document: zvhost open [DOC]\n");
        return 2;
    }
    if (cl.save) {
        std::fprintf(stderr, "zvhost: open saves through the window (File > Save, or a script's save step), not --save\n");
        return 2;
    }
    std::vector<WindowStep> windowSteps;
    if (cl.script) {
        std::string text;
        HostError error;
        if (!ReadWholeFile(*cl.script, text, &error)) {
            ReportError(InContext("the script: ", error));
            return 2;
        }
        if (HostError err = ParseWindowScript(text, *cl.script, windowSteps)) {
            ReportError(err);
            return 2;
        }
    }
    std::vector<DialogStep> dialogSteps;
    if (HostError err = ParseDialogSteps(cl.dialogSteps, dialogSteps)) {
        ReportError(err);
        return 2;
    }
    std::unique_ptr<Document> doc;
    std::vector<std::string> importWarnings;
    // An EPS file is no document: the window shows it as its plates.
    std::string platesFile;
    if (!cl.args.empty() && (LowerExtension(cl.args[0]) == ".eps" || LowerExtension(cl.args[0]) == ".ps")) {
        platesFile = cl.args[0];
        if (!cl.select.empty()) {
            std::fprintf(stderr, "zvhost: --select chooses art of a document; %s is shown as plates\n", platesFile.c_str());
            return 2;
        }
    } else if (!cl.args.empty()) {
        doc = ReadCommandDocument(cl.args[0], &importWarnings);
        if (!doc) return 2;
        if (HostError err = ApplySelectOptions(*doc, cl.select)) {
            ReportError(err);
            return 2;
        }
    }
    if (!DisplayNamedInEnvironment() || !StartWidgets()) {
        std::fprintf(stderr, "zvhost: open shows a window and needs a display (set DISPLAY, or run under xvfb-run)\n");
        return 2;
    }

    BatchInteraction batch;
    batch.answer = cl.answer;
    batch.output = cl.output;
    batch.folder = cl.folder;
    GuiInteraction gui(batch);
    const bool scripted = cl.script || cl.output || cl.folder || cl.answer || !cl.dialogSteps.empty();
    Host host(OptionsFromCommandLine(cl), scripted ? static_cast<UserInteraction&>(batch) : gui);
    if (!PrepareHost(host, cl)) return 2;
    std::unique_ptr<DialogRobot> robot;
    if (scripted) {
        robot = std::make_unique<DialogRobot>(std::move(dialogSteps), &host.GetTranscript());
        robot->Install();
    }
    if (!importWarnings.empty()) host.GetTranscript().AddNote("importWarnings", importWarnings);
    StartPlugins(host);
    if (doc) host.SetCurrentDocument(std::move(doc));

    auto* window = new DocumentWindow(host);
    window->askBeforeClosing = !scripted;
    window->onClosed = [] { wxTheApp->ExitMainLoop(); };
    window->Show();
    window->Canvas().Fit();
    if (!platesFile.empty())
        if (HostError err = window->OpenFile(platesFile)) {
            ReportError(err);
            window->askBeforeClosing = false;
            window->Close(true);
            return FinishCommand(host, cl, 2);
        }
    std::string scriptError;
    if (cl.script)
        RunWindowScript(*window, std::move(windowSteps), *cl.script,
                        [&scriptError](const std::string& error) { scriptError = error; });
    wxTheApp->MainLoop();

    int status = ExitStatusFor(host);
    if (robot) status = FinishDialogScript(*robot, host, status);
    if (!scriptError.empty()) {
        std::fprintf(stderr, "zvhost: %s\n", scriptError.c_str());
        host.GetTranscript().AddNote("scriptError", scriptError);
        status = 2;
    }
    return FinishCommand(host, cl, status);
}

}  // namespace zvhost
