// The dialog robot: drives the plug-in's modal dialogs from a script, for batch runs and tests.
//
// An event filter watches for dialogs being shown. Once a dialog runs modally, the robot applies
// the script's steps to its controls, found by window identifier (the dialog item number), and
// fires the events a person's typing or clicking would, so the dialog's own handlers run. A press
// that ends the dialog moves the script on to the next dialog the command opens. A step that
// cannot be applied, a dialog left open when the steps are used up, and a dialog still open after
// the time-out are closed with the dialog's cancel item, so a batch run never waits for a person.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/eventfilter.h>

#include "base/HostError.h"

class wxDialog;
class wxWindow;

namespace zvhost {

class Transcript;

struct DialogStep {
    enum Kind { Set, Press, Snapshot, Call };
    Kind kind = Press;
    int item = 0;          // window identifier of the control (the dialog item number)
    std::string value;     // Set: the value as given; Snapshot: the PNG file to write
    std::string option;    // the step as written on the command line, for messages: "--set 3=on"
    std::function<void()> call;  // Call: run while the dialog is open
};

// Turns ("set", "ITEM=VALUE") / ("press", "ITEM") pairs into steps. A failure's message names
// the step.
HostError ParseDialogSteps(const std::vector<std::pair<std::string, std::string>>& words,
                           std::vector<DialogStep>& steps);

// A step that saves a picture of the open dialog as a PNG file.
DialogStep SnapshotStep(const std::string& pngPath);
// A step that runs `call` while the dialog is open: a program driving the host (a test) changes
// the document under an open dialog, as another window of the application could. `what` names it.
DialogStep CallStep(std::function<void()> call, const std::string& what);

// The step as the command line writes it ("--set 3=on", "--press 1").
std::string DialogStepOption(const DialogStep& step);

class DialogRobot : public wxEventFilter {
public:
    // `transcript` (may be null) receives every dialog seen and every step applied.
    // A dialog still open `timeoutMs` after it was shown is cancelled and counts as an error.
    DialogRobot(std::vector<DialogStep> steps, Transcript* transcript, int timeoutMs = 30000);
    ~DialogRobot() override;
    DialogRobot(const DialogRobot&) = delete;
    DialogRobot& operator=(const DialogRobot&) = delete;

    // Starts and stops watching. The widget library need not be running yet.
    void Install();
    void Uninstall();

    int FilterEvent(wxEvent& event) override;

    // After the run.
    int DialogsSeen() const { return fDialogsSeen; }
    size_t StepsUsed() const { return fNext; }
    size_t StepCount() const { return fSteps.size(); }
    const std::vector<DialogStep>& Steps() const { return fSteps; }
    // A step that could not be applied, or a dialog that outlived the time-out: the message names
    // the step or the dialog. "" when none.
    const std::string& Error() const { return fError; }
    // True when a dialog was still open after the last step and the robot cancelled it.
    bool ClosedForLackOfSteps() const { return fClosedForLackOfSteps; }
    // Titles of the system's own dialogs (colour, file, message choosers) the robot cancelled as
    // they opened: their controls are not the application's, so no step can reach them.
    const std::vector<std::string>& SystemDialogsCancelled() const { return fSystemDialogsCancelled; }

    class Watch;  // one shown dialog being watched
    class SystemDialogGuard;

private:
    friend class Watch;
    void Tick(Watch& watch);
    void Deadline(Watch& watch);
    void Drive(Watch& watch);
    // Applies one step to the dialog; returns "" or why it cannot be applied.
    std::string Apply(wxDialog* dialog, const DialogStep& step, std::string& outcome);
    void CloseWithCancel(wxDialog* dialog);
    void RecordStep(Watch& watch, size_t index, const std::string& outcome, bool ok);
    // How the dialog was closed; written to the transcript with its return code once it ended.
    void RecordClosed(Watch& watch, const std::string& how);
    void WriteClosed(Watch& watch);
    void ForgetFinishedWatches();

    std::vector<DialogStep> fSteps;
    Transcript* fTranscript;
    int fTimeoutMs;
    size_t fNext = 0;  // the first step not yet applied
    bool fInstalled = false;
    int fDialogsSeen = 0;
    std::string fError;
    bool fClosedForLackOfSteps = false;
    std::vector<std::unique_ptr<Watch>> fWatches;
    std::unique_ptr<SystemDialogGuard> fGuard;
    std::vector<std::string> fSystemDialogsCancelled;
    // Set while the robot changes a control, to learn whether the control's own setter already
    // sent the event a person's action would (some setters do, some do not).
    wxWindow* fExpectFrom = nullptr;
    int fExpectType = 0;
    bool fExpectSeen = false;
};

}  // namespace zvhost
