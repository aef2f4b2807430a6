/*
 * Works through a list of scripted steps in the application's dialogs as a person would. An event
 * filter notices a dialog being shown and gives it a Watch, whose poll timer waits until the
 * dialog runs modally and then applies steps until it ends. All dialogs draw on one queue through
 * fNext, so a dialog opened by a step's handler takes the steps that follow, and the outer dialog
 * goes on with what is left. The first error stays in fError and makes the robot cancel every
 * dialog it drives from then on. Nothing happens before Install, and the timers need a running
 * event loop.
 */
#include "ui/DialogRobot.h"
#include "ui/DialogSnapshot.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "app/Transcript.h"

namespace zvhost {

namespace {

// Time between two looks at a watched dialog. Ticks are delivered by an event loop, normally the
// one ShowModal runs.
constexpr int kPollMs = 20;
// A dialog shown without running modally this long is a modeless window: not the robot's.
constexpr int kModelessGiveUpMs = 2000;

// Reads a whole decimal number that fits an int and leaves `item` alone on failure. "12a" is
// refused because parsing stops at the "a", while leading blanks and a sign are accepted, as
// strtol does.
bool ParseItem(const std::string& text, int& item)
{
    // strtol gives 0 for an empty string with `end` at the terminator, which the test below would
    // take for a valid 0.
    if (text.empty()) return false;
    // strtol reports overflow only through errno and never clears it, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || v < INT_MIN || v > INT_MAX) return false;
    item = (int)v;
    return true;
}

// Like ParseItem but over the full range of long. It writes `value` even when it fails, so callers
// must go by the result.
bool ParseLong(const std::string& text, long& value)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !errno && !*end;
}

bool ParseDouble(const std::string& text, double& value)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", and a NaN would pass the later range tests because
    // every comparison with it is false.
    return !errno && !*end && std::isfinite(value);
}

// Ignores case, so "ON" and "True" count as on. `on` stays unset when the text is none of the six
// words, so callers must return before reading it.
bool ParseOnOff(const std::string& text, bool& on)
{
    wxString v = wxString::FromUTF8(text).Lower();
    if (v == "on" || v == "true" || v == "1") on = true;
    else if (v == "off" || v == "false" || v == "0") on = false;
    else return false;
    return true;
}

// "#N": an entry index, counted from 0 as the dialog's own list entries are.
bool ParseEntryIndex(const std::string& text, long& index)
{
    // "#3" gives 3 and a lone "#" fails the length test. "#-1" parses to -1, so the caller has to
    // check the range.
    return text.size() > 1 && text[0] == '#' && ParseLong(text.substr(1), index);
}

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

std::string Quoted(const wxString& s) { return "\"" + Utf8(s) + "\""; }

std::string DialogName(wxDialog* d)
{
    wxString title = d->GetTitle();
    return title.empty() ? "dialog " + Quoted(d->GetName()) : "dialog " + Quoted(title);
}

// The control with this identifier inside the dialog, not counting the dialog itself nor windows
// that have their own top-level window (another dialog opened from this one).
wxWindow* FindItem(wxWindow* parent, int id)
{
    // Depth first: a child is tested before its own descendants, and the first match wins when two
    // controls share an identifier.
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (child->GetId() == id) return child;
        if (wxWindow* found = FindItem(child, id)) return found;
    }
    return nullptr;
}

// The name comes from wxWidgets' own class information, so a subclass that does not declare itself
// there shows up under its parent's name.
std::string KindOf(wxWindow* w) { return Utf8(w->GetClassInfo()->GetClassName()); }

// The items of a dialog as a person sees them: texts, values, whether they can be used.
void DescribeItems(wxWindow* parent, nlohmann::json& items)
{
    for (wxWindow* w : parent->GetChildren()) {
        if (w->IsTopLevel()) continue;
        int id = w->GetId();
        // Identifiers that wxWidgets hands out by itself are negative, so this keeps the controls
        // a step can sensibly name. Any other window is only searched for children.
        if (id > 0 && id < 100000) {
            nlohmann::json item = {{"item", id}, {"kind", KindOf(w)}, {"enabled", w->IsEnabled()}, {"shown", w->IsShown()}};
            if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
                item["text"] = Utf8(check->GetLabel());
                item["value"] = check->GetValue();
            } else if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
                item["text"] = Utf8(text->GetValue());
            } else if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
                item["text"] = Utf8(combo->GetValue());
                nlohmann::json entries = nlohmann::json::array();
                for (unsigned i = 0; i < combo->GetCount(); ++i) entries.push_back(Utf8(combo->GetString(i)));
                item["entries"] = entries;
            } else if (auto* spin = dynamic_cast<wxSpinCtrlDouble*>(w)) {
                // The text as it stands in the field, which may hold a unit, rather than the
                // number behind it.
                item["text"] = Utf8(spin->GetTextValue());
            } else if (!w->GetLabel().empty()) {
                item["text"] = Utf8(w->GetLabel());
            }
            items.push_back(item);
            // A described control is not searched further, so its inner windows do not appear as
            // items.
            continue;
        }
        // The children of a container go into the same flat array, without a trace of the nesting.
        DescribeItems(w, items);
    }
}

// The handlers run before this returns, and they may end or destroy the dialog. Code that goes on
// to use the dialog must look at it again first.
void FireCommand(wxWindow* w, wxEventType type, int intValue, const wxString& text = wxString())
{
    wxCommandEvent ev(type, w->GetId());
    ev.SetEventObject(w);
    ev.SetInt(intValue);
    ev.SetString(text);
    w->HandleWindowEvent(ev);
}

// Leaving a field: a person moves on to the next control or clicks a button.
void FireFocusLoss(wxWindow* w)
{
    // Focus events do not travel up to the parent, so only handlers bound to the control itself
    // see this one. The real keyboard focus does not move.
    wxFocusEvent ev(wxEVT_KILL_FOCUS, w->GetId());
    ev.SetEventObject(w);
    w->HandleWindowEvent(ev);
}

void FireClick(wxWindow* w)
{
    // Both events hit the middle of the client area: a 200 x 40 control is clicked at (100, 20).
    wxSize size = w->GetClientSize();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent ev(type);
        ev.SetId(w->GetId());
        ev.SetEventObject(w);
        ev.m_x = size.x / 2;
        ev.m_y = size.y / 2;
        // The flag gives the state of the button after the event, so it is set for the press and
        // clear for the release.
        ev.m_leftDown = type == wxEVT_LEFT_DOWN;
        w->HandleWindowEvent(ev);
    }
}

// `index` must be a valid entry. The event carries the entry's text and client data as a real
// selection would, so handlers that read them from the event keep working.
void FireSelection(wxControlWithItems* c, wxEventType type, int index)
{
    wxCommandEvent ev(type, c->GetId());
    ev.SetEventObject(c);
    ev.SetInt(index);
    ev.SetString(c->GetString(index));
    ev.SetExtraLong(1);  // a selection, not a deselection (list boxes)
    // A container holds either client objects or untyped pointers, never both, and asking for the
    // wrong kind is an error in wxWidgets.
    if (c->HasClientObjectData()) ev.SetClientObject(c->GetClientObject(index));
    else if (c->HasClientUntypedData()) ev.SetClientData(c->GetClientData(index));
    c->HandleWindowEvent(ev);
}

// The entry a pop-up or list step names: "#N", or the entry's text (exact, then ignoring case).
std::string FindEntry(wxItemContainerImmutable* c, int item, const std::string& value, int& index)
{
    // Returns an empty string with `index` set when the entry is found, else the message for the
    // user. The "#N" form is tried first, so an entry whose own text is "#2" cannot be chosen by
    // that text.
    long n = 0;
    unsigned count = c->GetCount();
    if (ParseEntryIndex(value, n)) {
        if (n < 0 || n >= (long)count)
            return "item " + std::to_string(item) + " has " + std::to_string(count) + " entries (#0 to #" +
                   std::to_string((long)count - 1) + "), not " + value;
        index = (int)n;
        return std::string();
    }
    wxString text = wxString::FromUTF8(value);
    // The exact search comes first so that "abc" finds "abc" even when "ABC" stands before it in
    // the list.
    index = c->FindString(text, true);
    if (index == wxNOT_FOUND) index = c->FindString(text, false);
    if (index != wxNOT_FOUND) return std::string();
    std::string entries;
    // Long lists are cut in the message: with 25 entries the first 20 are named, followed by
    // "...".
    for (unsigned i = 0; i < count && i < 20; ++i) entries += (i ? ", " : "") + Quoted(c->GetString(i));
    if (count > 20) entries += ", ...";
    return "item " + std::to_string(item) + " has no entry " + Quoted(text) + " (its entries: " + entries +
           "; or give #N)";
}

}  // namespace

// Rebuilds the text from kind, item and value, so it also works for a step whose `option` was
// never filled. Only a Call step depends on `option`. A step given as "--set 05=x" reads "--set
// 5=x" here.
std::string DialogStepOption(const DialogStep& step)
{
    if (step.kind == DialogStep::Press) return "--press " + std::to_string(step.item);
    if (step.kind == DialogStep::Snapshot) return "snapshot " + step.value;
    if (step.kind == DialogStep::Call) return step.option;
    return "--set " + std::to_string(step.item) + "=" + step.value;
}

// Stops at the first bad word. `steps` then still holds the ones read before it, so use it only
// when no error comes back.
HostError ParseDialogSteps(const std::vector<std::pair<std::string, std::string>>& words,
                           std::vector<DialogStep>& steps)
{
    auto bad = [](const std::string& message) { return HostError{ErrorKind::BadInput, message}; };
    steps.clear();
    int n = 0;
    for (const auto& w : words) {
        // Steps are numbered from 1 in messages, as they are when the robot runs them.
        ++n;
        DialogStep s;
        std::string itemText;
        if (w.first == "press") {
            s.kind = DialogStep::Press;
            itemText = w.second;
            s.option = "--press " + w.second;
        } else if (w.first == "set") {
            s.kind = DialogStep::Set;
            // Only the first "=" splits, so "7=a=b" sets item 7 to "a=b". "7=" gives an empty
            // value, which is left to the control to accept or refuse.
            size_t eq = w.second.find('=');
            if (eq == std::string::npos)
                return bad("dialog step " + std::to_string(n) + " (--set " + w.second + "): --set takes ITEM=VALUE");
            itemText = w.second.substr(0, eq);
            s.value = w.second.substr(eq + 1);
            s.option = "--set " + w.second;
        } else if (w.first == "snapshot") {
            // A snapshot has no item, so it skips the number check below.
            steps.push_back(SnapshotStep(w.second));
            steps.back().option = "--snapshot " + w.second;
            continue;
        } else {
            return bad("dialog step " + std::to_string(n) + ": unknown kind " + w.first);
        }
        if (!ParseItem(itemText, s.item))
            return bad("dialog step " + std::to_string(n) + " (" + s.option +
                       "): the item must be a dialog item number, not \"" + itemText + "\"");
        steps.push_back(s);
    }
    return {};
}

namespace {
// Calls a function instead of sending a timer event, so no window or event handler has to own it.
// Whatever the function refers to must live as long as the timer runs.
class CallbackTimer : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> callback) : fCallback(std::move(callback)) {}
    void Notify() override { fCallback(); }

private:
    std::function<void()> fCallback;
};
}  // namespace

// One dialog that was shown: polled until it runs modally, then driven, then watched until it
// ends. The deadline is a timer of its own, so that it still fires while a step's handler waits
// in an event loop of its own (the poll timer is busy in that step then).
class DialogRobot::Watch {
public:
    // Both callbacks hold `this`, so a Watch must never move. The robot keeps each one in a
    // unique_ptr, and growth of its vector moves only the pointers.
    Watch(DialogRobot& robot, wxDialog* dialog)
        : dialog(dialog), seenAt(wxGetLocalTimeMillis()), poll([&robot, this] { robot.Tick(*this); }),
          deadline([&robot, this] { robot.Deadline(*this); })
    {
    }
    // Ends the timers but frees nothing, because the caller may be running inside one of their
    // callbacks.
    void Stop()
    {
        poll.Stop();
        deadline.Stop();
    }

    // Turns null when the dialog is destroyed, which a step's handler can cause. Get it anew after
    // anything that runs handlers.
    wxWeakRef<wxDialog> dialog;
    wxLongLong seenAt;
    CallbackTimer poll;
    CallbackTimer deadline;
    bool driven = false;    // the steps were applied
    bool finished = false;  // nothing more to do; may be deleted when not busy
    // A counter, not a flag: the deadline can fire in an event loop nested inside a Tick, which
    // makes it 2, and the watch must survive until both have returned.
    int busy = 0;           // inside Tick or Deadline
    bool recorded = false;  // in the transcript as `record`
    // Why the dialog closed is settled in `closeHow` before it ends, but the return code exists
    // only afterwards. These two flags keep settling the reason apart from writing it to the
    // transcript.
    bool closedRecorded = false;
    bool closedWritten = false;
    std::string closeHow;
    // Meaningful only when `recorded` is true, since 0 can be a real record number.
    size_t record = 0;
};

// The system's own dialogs run their own loop with controls that are not windows of this
// application: the robot cannot drive them, so a batch run cancels them before they show.
class DialogRobot::SystemDialogGuard : public wxModalDialogHook {
public:
    explicit SystemDialogGuard(DialogRobot& robot) : fRobot(robot) {}
    // Called by wxWidgets before a modal dialog is shown. wxID_NONE lets it go on, and any other
    // value becomes the result of ShowModal without the dialog appearing.
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxMessageDialogBase*>(dialog) && !dynamic_cast<wxFileDialogBase*>(dialog) &&
            !dynamic_cast<wxDirDialogBase*>(dialog) && !dynamic_cast<wxColourDialog*>(dialog) &&
            !dynamic_cast<wxFontDialogBase*>(dialog))
            return wxID_NONE;
        std::string title = Utf8(dialog->GetTitle());
        // Kept even without a transcript, so that the caller can still learn what was cancelled.
        fRobot.fSystemDialogsCancelled.push_back(title);
        if (fRobot.fTranscript) {
            // Opened and closed are written together because the dialog never appears and no Watch
            // will follow it.
            size_t n = fRobot.fTranscript->AddDialogOpened(KindOf(dialog), Utf8(dialog->GetName()), dialog->GetId(), title);
            fRobot.fTranscript->SetDialogClosed(n, "cancelled by the robot: a system dialog cannot be driven", wxID_CANCEL);
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    DialogRobot& fRobot;
};

// Only stores its arguments. The transcript may be null, which each use checks, and it must
// outlive the robot because the timer callbacks write to it.
DialogRobot::DialogRobot(std::vector<DialogStep> steps, Transcript* transcript, int timeoutMs)
    : fSteps(std::move(steps)), fTranscript(transcript), fTimeoutMs(timeoutMs)
{
}

DialogRobot::~DialogRobot()
{
    // The filter and timers must be gone before the watches are freed, or a callback could reach a
    // deleted one.
    Uninstall();
    fWatches.clear();
}

void DialogRobot::Install()
{
    // A second call does nothing, so the filter and the hook are each registered once.
    if (fInstalled) return;
    wxEvtHandler::AddFilter(this);
    fGuard = std::make_unique<SystemDialogGuard>(*this);
    fGuard->Register();
    fInstalled = true;
}

void DialogRobot::Uninstall()
{
    if (!fInstalled) return;
    wxEvtHandler::RemoveFilter(this);
    fGuard->Unregister();
    fGuard.reset();
    fInstalled = false;
    // The watches are stopped but kept, since one of them may be on the call stack. The destructor
    // frees them.
    for (auto& w : fWatches) w->Stop();
}

// Sees every event of the application before its handlers do and always answers Event_Skip, so it
// observes without changing what happens to the event.
int DialogRobot::FilterEvent(wxEvent& event)
{
    wxEventType type = event.GetEventType();
    // Tells Apply that a control sent the expected event by itself, so that it is not fired a
    // second time.
    if (fExpectFrom && type == fExpectType && event.GetEventObject() == fExpectFrom) fExpectSeen = true;
    if (type != wxEVT_SHOW && type != wxEVT_INIT_DIALOG) return Event_Skip;
    // wxEVT_SHOW is also sent when a window is hidden.
    if (type == wxEVT_SHOW && !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    wxDialog* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    if (!dialog) return Event_Skip;
    for (auto& w : fWatches) {
        if (w->finished || w->dialog.get() != dialog) continue;
        if (!w->driven) return Event_Skip;  // seen already (shown, then initialised)
        // Shown again after the robot drove it: a new run of the dialog.
        w->finished = true;
        w->Stop();
    }
    // Done before the new watch is added, so a dialog shown many times does not pile up finished
    // ones.
    ForgetFinishedWatches();
    // The dialog is being shown; ShowModal marks it modal and runs its loop right after, and the
    // watch's timer fires inside that loop.
    fWatches.push_back(std::make_unique<Watch>(*this, dialog));
    fWatches.back()->poll.Start(kPollMs);
    // The time counts from when the dialog is shown, and includes any dialogs opened from it
    // meanwhile.
    fWatches.back()->deadline.StartOnce(fTimeoutMs);
    return Event_Skip;
}

// Frees finished watches except those with a Tick or Deadline still on the call stack, which would
// return into freed memory. The index advances only when nothing was erased, because erasing moves
// the next watch into the same place.
void DialogRobot::ForgetFinishedWatches()
{
    for (size_t i = 0; i < fWatches.size();) {
        if (fWatches[i]->finished && !fWatches[i]->busy) fWatches.erase(fWatches.begin() + i);
        else ++i;
    }
}

// One poll: wait for the dialog to run modally, drive it once, then wait for it to end. Each path
// that leaves nothing to do sets `finished`, which stops both timers.
void DialogRobot::Tick(Watch& watch)
{
    // A step's handler may run its own event loop, where this timer goes on firing. Without the
    // busy test the same dialog would be driven again from inside its own step.
    if (watch.finished || watch.busy) return;
    ++watch.busy;
    wxDialog* d = watch.dialog.get();
    if (!d) {
        watch.finished = true;
    } else if (!watch.driven) {
        if (d->IsModal()) {
            // Set before Drive, so that if the same dialog is shown again from within a step,
            // FilterEvent takes it as a new run.
            watch.driven = true;
            Drive(watch);
        } else if (!d->IsShown() || (wxGetLocalTimeMillis() - watch.seenAt).GetValue() > kModelessGiveUpMs) {
            watch.finished = true;  // hidden again, or a modeless window
        }
    } else if (!d->IsModal()) {
        // A fallback: RecordClosed keeps the first reason, so "ended" stays only when Drive gave
        // none.
        RecordClosed(watch, "ended");
        WriteClosed(watch);
        watch.finished = true;
    }
    if (watch.finished) watch.Stop();
    --watch.busy;
}

// Fires once per watch. Unlike Tick it does not give way to a busy watch, because a step that
// hangs is just what it has to break.
void DialogRobot::Deadline(Watch& watch)
{
    wxDialog* d = watch.dialog.get();
    if (watch.finished || !d || !d->IsModal()) return;
    ++watch.busy;
    // The steps are applied at once, so a dialog still open now waits for something that will
    // not come (a handler waiting for a person, say).
    std::string message =
        DialogName(d) + " was still open after " + Utf8(wxString::Format("%g", fTimeoutMs / 1000.0)) + " s";
    // The first error is the one reported. Once set, it also makes Drive cancel the dialogs that
    // follow.
    if (fError.empty()) fError = message;
    // Sets the fields directly instead of through RecordClosed, so the timeout replaces an earlier
    // reason, and clears closedWritten so that the new text is written even if an old one already
    // was.
    watch.closedRecorded = true;
    watch.closedWritten = false;
    watch.closeHow = "closed by the robot: " + message;
    d->EndModal(wxID_CANCEL);
    // EndModal has set the return code by now, so the record can be completed here, even while a
    // Drive further up the stack has not returned.
    WriteClosed(watch);
    --watch.busy;
}

void DialogRobot::Drive(Watch& watch)
{
    wxDialog* d = watch.dialog.get();
    // Counts dialogs that really ran modally. Modeless windows and cancelled system dialogs do not
    // get here.
    ++fDialogsSeen;
    if (fTranscript) {
        watch.record = fTranscript->AddDialogOpened(KindOf(d), Utf8(d->GetName()), d->GetId(), Utf8(d->GetTitle()));
        watch.recorded = true;
        nlohmann::json items = nlohmann::json::array();
        DescribeItems(d, items);
        fTranscript->SetDialogItems(watch.record, items);
    }
    // Each step can end or destroy the dialog, so the pointer is fetched anew each time round. A
    // dialog opened by a handler is driven to its end inside Apply, before this loop goes on.
    while ((d = watch.dialog.get()) && d->IsModal()) {
        if (!fError.empty()) {
            // An earlier step failed: every dialog that is still open or opens afterwards is cancelled.
            RecordClosed(watch, "closed by the robot: an earlier dialog step failed");
            CloseWithCancel(d);
            break;
        }
        // Running out of steps sets its own flag and not fError, so it is told apart from a failed
        // step. With two steps and a dialog still open after both, the third pass lands here.
        if (fNext >= fSteps.size()) {
            fClosedForLackOfSteps = true;
            // The reason goes in before the closing, because the first one recorded stays.
            RecordClosed(watch, "dialog closed by the robot: no more steps");
            CloseWithCancel(d);
            break;
        }
        // Taken and advanced before Apply: a dialog opened by this step's handler takes the next
        // step from the same queue, and `index` still names this one afterwards.
        size_t index = fNext++;
        const DialogStep& step = fSteps[index];
        if (fTranscript && watch.recorded && step.kind == DialogStep::Press) {
            // What the earlier steps made of the items (enabled, values) shows as pressed on.
            nlohmann::json items = nlohmann::json::array();
            DescribeItems(d, items);
            fTranscript->SetDialogItems(watch.record, items, "itemsAtPress");
        }
        std::string outcome;
        std::string problem = Apply(d, step, outcome);
        if (!problem.empty()) {
            fError = "dialog step " + std::to_string(index + 1) + " (" + DialogStepOption(step) + "): " + problem;
            RecordStep(watch, index, problem, false);
            // The failed step's handlers may already have ended the dialog, and then there is
            // nothing to cancel.
            if ((d = watch.dialog.get()) && d->IsModal()) {
                RecordClosed(watch, "closed by the robot: step " + std::to_string(index + 1) + " failed");
                CloseWithCancel(d);
            }
            break;
        }
        RecordStep(watch, index, outcome, true);
        d = watch.dialog.get();
        if (!d || !d->IsModal())
            RecordClosed(watch, "ended by step " + std::to_string(index + 1) + " (" + DialogStepOption(step) + ")");
    }
    // Left until after the loop so that the return code of the ended dialog is known.
    WriteClosed(watch);
}

void DialogRobot::RecordStep(Watch& watch, size_t index, const std::string& outcome, bool ok)
{
    if (fTranscript && watch.recorded)
        fTranscript->AddDialogStep(watch.record, (int)index + 1, DialogStepOption(fSteps[index]), outcome, ok);
}

// The first reason wins: later calls change nothing, so callers record the specific cause before
// they close the dialog.
void DialogRobot::RecordClosed(Watch& watch, const std::string& how)
{
    if (watch.closedRecorded) return;
    watch.closedRecorded = true;
    watch.closeHow = how;
}

// Writes at most once for each settled reason, and does nothing while none is settled.
void DialogRobot::WriteClosed(Watch& watch)
{
    if (watch.closedWritten || !watch.closedRecorded) return;
    watch.closedWritten = true;
    // Once the dialog has ended its return code says how: the pressed item or the cancel item.
    wxDialog* d = watch.dialog.get();
    // A dialog that has been destroyed can no longer tell its return code, and 0 is written
    // instead.
    if (fTranscript && watch.recorded) fTranscript->SetDialogClosed(watch.record, watch.closeHow, d ? d->GetReturnCode() : 0);
}

void DialogRobot::CloseWithCancel(wxDialog* dialog)
{
    // The cancel handler run below may destroy the dialog, and the weak reference shows that.
    wxWeakRef<wxDialog> d(dialog);
    // wxID_ANY means the dialog keeps the default, which is the cancel item. wxID_NONE means that
    // it has no escape item, so no button is pressed and the dialog is just ended.
    int escape = dialog->GetEscapeId();
    if (escape == wxID_ANY) escape = wxID_CANCEL;
    // The cancel item, pressed as a person would, so the dialog's own cancel handling runs.
    if (escape != wxID_NONE) {
        wxWindow* item = FindItem(dialog, escape);
        auto* button = dynamic_cast<wxButton*>(item);
        if (button && button->IsEnabled()) FireCommand(button, wxEVT_BUTTON, 0);
    }
    // Reached with the dialog still open when the button is missing or disabled, or when its
    // handler refused to close. Ending it by force keeps a batch run from hanging.
    if (d && d->IsModal()) d->EndModal(escape == wxID_NONE ? wxID_CANCEL : escape);
}

DialogStep SnapshotStep(const std::string& pngPath)
{
    DialogStep s;
    s.kind = DialogStep::Snapshot;
    s.value = pngPath;
    s.option = "snapshot " + pngPath;
    return s;
}

// `what` is the text shown for this step in the transcript and in errors, since a function has
// nothing to print.
DialogStep CallStep(std::function<void()> call, const std::string& what)
{
    DialogStep s;
    s.kind = DialogStep::Call;
    s.call = std::move(call);
    s.option = what;
    return s;
}

// Carries out one step. An empty result means success, with `outcome` saying what was done;
// otherwise the result is the error text, which Drive puts the step number in front of.
std::string DialogRobot::Apply(wxDialog* dialog, const DialogStep& step, std::string& outcome)
{
    if (step.kind == DialogStep::Call) {
        if (step.call) step.call();
        outcome = "ran";
        return std::string();
    }
    if (step.kind == DialogStep::Snapshot) {
        HostError problem = SaveDialogPicture(dialog, step.value);
        if (!problem) outcome = "saved " + step.value;
        // The message doubles as the result, so no problem comes back as the empty string that
        // means success.
        return problem.message;
    }
    const std::string itemName = "item " + std::to_string(step.item);
    wxWindow* w = FindItem(dialog, step.item);
    if (!w) return "no " + itemName + " in " + DialogName(dialog);
    // A control also counts as disabled when a window around it is. A person could not use it, so
    // the step fails and no event is forced on it.
    if (!w->IsEnabled()) return itemName + " (" + KindOf(w) + ") is disabled";
    if (!w->IsShown()) return itemName + " (" + KindOf(w) + ") is hidden";

    // Runs `change` and fires `type` from `w` unless the change already sent that event itself.
    auto changeThenFire = [&](wxWindow* source, wxEventType type, const std::function<void()>& change,
                              const std::function<void()>& fire) {
        // A handler may open another dialog that the robot drives meanwhile: keep the outer state.
        wxWindow* outerFrom = fExpectFrom;
        int outerType = fExpectType;
        bool outerSeen = fExpectSeen;
        // Whether setting a value from code sends the event differs between controls and
        // platforms. FilterEvent watches for this source and type while `change` runs, so handlers
        // see the event once either way.
        fExpectFrom = source;
        fExpectType = type;
        fExpectSeen = false;
        change();
        bool sent = fExpectSeen;
        fExpectFrom = outerFrom;
        fExpectType = outerType;
        fExpectSeen = outerSeen;
        // Called after the outer state is back, so an event fired here is not mistaken for one the
        // control sent.
        if (!sent) fire();
    };

    if (step.kind == DialogStep::Press) {
        if (auto* t = dynamic_cast<wxToggleButton*>(w)) {
            // Pressing flips the state, so the new value is worked out before anything changes.
            // --set names the wanted state instead.
            bool v = !t->GetValue();
            changeThenFire(t, wxEVT_TOGGLEBUTTON, [&] { t->SetValue(v); },
                           [&] { FireCommand(t, wxEVT_TOGGLEBUTTON, v ? 1 : 0); });
            outcome = v ? "pressed: on" : "pressed: off";
        } else if (auto* b = dynamic_cast<wxButton*>(w)) {
            // A push button has no state to change, so the event is all there is to send. Its
            // handler often ends the dialog.
            FireCommand(b, wxEVT_BUTTON, 0);
            outcome = "pressed";
        } else if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
            bool v = !c->GetValue();
            changeThenFire(c, wxEVT_CHECKBOX, [&] { c->SetValue(v); },
                           [&] { FireCommand(c, wxEVT_CHECKBOX, v ? 1 : 0); });
            outcome = v ? "pressed: on" : "pressed: off";
        } else if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
            // A press only ever turns a radio button on. The event is sent even if it was on
            // already.
            changeThenFire(r, wxEVT_RADIOBUTTON, [&] { r->SetValue(true); },
                           [&] { FireCommand(r, wxEVT_RADIOBUTTON, 1); });
            outcome = "pressed: on";
        } else if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBitmap*>(w) || dynamic_cast<wxStaticBox*>(w)) {
            // Pictures, labels and drawn items answer a click of the mouse.
            FireClick(w);
            outcome = "clicked";
        } else {
            return itemName + " is a " + KindOf(w) + ", which cannot be pressed (give it a value with --set)";
        }
        return std::string();
    }

    const std::string& value = step.value;
    if (auto* t = dynamic_cast<wxToggleButton*>(w)) {
        bool v;
        if (!ParseOnOff(value, v)) return itemName + " is a toggle button: give on or off, not \"" + value + "\"";
        // Setting the state it already has sends no event and still succeeds.
        if (t->GetValue() != v)
            changeThenFire(t, wxEVT_TOGGLEBUTTON, [&] { t->SetValue(v); },
                           [&] { FireCommand(t, wxEVT_TOGGLEBUTTON, v ? 1 : 0); });
        outcome = v ? "on" : "off";
    } else if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
        bool v;
        if (!ParseOnOff(value, v)) return itemName + " is a check box: give on or off, not \"" + value + "\"";
        // A person clicks only a box that is not already as wanted.
        if (c->GetValue() != v)
            changeThenFire(c, wxEVT_CHECKBOX, [&] { c->SetValue(v); },
                           [&] { FireCommand(c, wxEVT_CHECKBOX, v ? 1 : 0); });
        outcome = v ? "on" : "off";
    } else if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
        bool v;
        if (!ParseOnOff(value, v)) return itemName + " is a radio button: give on, not \"" + value + "\"";
        if (!v) return itemName + " is a radio button: it is turned off by turning on another of its group";
        if (!r->GetValue())
            changeThenFire(r, wxEVT_RADIOBUTTON, [&] { r->SetValue(true); },
                           [&] { FireCommand(r, wxEVT_RADIOBUTTON, 1); });
        outcome = "on";
    } else if (auto* s = dynamic_cast<wxSpinCtrl*>(w)) {
        long v;
        if (!ParseLong(value, v)) return itemName + " takes a whole number, not \"" + value + "\"";
        // Checked here because the control would quietly clamp the value: 150 in a field of 0 to
        // 100 would become 100. The check also keeps the casts to int below within range.
        if (v < s->GetMin() || v > s->GetMax())
            return itemName + " takes " + std::to_string(s->GetMin()) + " to " + std::to_string(s->GetMax()) +
                   ", not " + value;
        s->SetValue((int)v);
        // Handlers may listen to the text or to the spin event, so both are sent, and the loss of
        // focus follows for those that read the field only then.
        FireCommand(s, wxEVT_TEXT, (int)v, wxString::FromUTF8(value));
        wxSpinEvent ev(wxEVT_SPINCTRL, s->GetId());
        ev.SetEventObject(s);
        ev.SetPosition((int)v);
        s->HandleWindowEvent(ev);
        FireFocusLoss(s);
        outcome = std::to_string(v);
    } else if (auto* sd = dynamic_cast<wxSpinCtrlDouble*>(w)) {
        // Typing into the field: the text changes, then the person leaves the field, which applies
        // it. Text that is not a plain number (a value with its unit) is the dialog's to read.
        double v;
        // With a range of 0 to 100, "150" is refused here. "12 mm" is not a plain number, so it
        // skips the check and goes to the field as text.
        if (ParseDouble(value, v) && (v < sd->GetMin() || v > sd->GetMax()))
            return itemName + " takes " + Utf8(wxString::Format("%g to %g", sd->GetMin(), sd->GetMax())) + ", not " +
                   value;
        if (value.empty()) return itemName + " is a number field: give a value";
        wxString text = wxString::FromUTF8(value);
        sd->SetValue(text);
        FireCommand(sd, wxEVT_TEXT, 0, text);
        FireFocusLoss(sd);
        // Reads the value back from the control, so the transcript shows what the field took and
        // not what was typed.
        outcome = Utf8(wxString::Format("%g", sd->GetValue()));
    } else if (auto* cb = dynamic_cast<wxComboBox*>(w)) {
        int index = wxNOT_FOUND;
        std::string problem = FindEntry(cb, step.item, value, index);
        if (problem.empty()) {
            changeThenFire(cb, wxEVT_COMBOBOX, [&] { cb->SetSelection(index); },
                           [&] { FireSelection(cb, wxEVT_COMBOBOX, index); });
            // Only an editable box gets this far with unknown text. A "#9" that is out of range is
            // reported as an error and not typed in as text.
            outcome = "entry #" + std::to_string(index) + " " + Quoted(cb->GetString(index));
        } else if (long unused; !(cb->GetWindowStyle() & wxCB_READONLY) && !ParseEntryIndex(value, unused)) {
            // An editable combo box takes text that is not one of its entries.
            // Typed, then confirmed with Return.
            wxString text = wxString::FromUTF8(value);
            // ChangeValue sends no event, so the one fired by hand on the next line is the only
            // text event handlers see.
            cb->ChangeValue(text);
            FireCommand(cb, wxEVT_TEXT, 0, text);
            FireCommand(cb, wxEVT_TEXT_ENTER, 0, text);
            outcome = Quoted(text);
        } else {
            return problem;
        }
    } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
        int index = wxNOT_FOUND;
        std::string problem = FindEntry(ch, step.item, value, index);
        if (!problem.empty()) return problem;
        changeThenFire(ch, wxEVT_CHOICE, [&] { ch->SetSelection(index); },
                       [&] { FireSelection(ch, wxEVT_CHOICE, index); });
        outcome = "entry #" + std::to_string(index) + " " + Quoted(ch->GetString(index));
    } else if (auto* lb = dynamic_cast<wxListBox*>(w)) {
        int index = wxNOT_FOUND;
        std::string problem = FindEntry(lb, step.item, value, index);
        if (!problem.empty()) return problem;
        // In a list with multiple selection SetSelection adds to what is selected, so the old
        // choice has to go first.
        if (lb->HasMultipleSelection()) lb->DeselectAll();
        changeThenFire(lb, wxEVT_LISTBOX, [&] { lb->SetSelection(index); },
                       [&] { FireSelection(lb, wxEVT_LISTBOX, index); });
        outcome = "entry #" + std::to_string(index) + " " + Quoted(lb->GetString(index));
    } else if (auto* lc = dynamic_cast<wxListCtrl*>(w)) {
        long index = -1;
        long count = lc->GetItemCount();
        if (ParseEntryIndex(value, index)) {
            if (index < 0 || index >= count)
                return itemName + " has " + std::to_string(count) + " entries, not " + value;
        } else {
            // Searches the item labels from the top. -1 means that none matched.
            index = lc->FindItem(-1, wxString::FromUTF8(value));
            if (index < 0) return itemName + " has no entry \"" + value + "\" (or give #N)";
        }
        // A single-selection list drops the old item by itself; in the others it has to be
        // cleared. Each search starts from the item just handled, so clearing it does not upset
        // the walk.
        if (!(lc->GetWindowStyle() & wxLC_SINGLE_SEL))
            for (long i = lc->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
                 i = lc->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
                if (i != index) lc->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        changeThenFire(
            lc, wxEVT_LIST_ITEM_SELECTED,
            [&] {
                // The second argument says which states to change. An item that is already
                // selected gives no event from the control, and the function below then sends it.
                lc->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            },
            [&] {
                wxListEvent ev(wxEVT_LIST_ITEM_SELECTED, lc->GetId());
                ev.SetEventObject(lc);
                ev.SetIndex(index);
                // Handlers read text and data from the event's own item, so it is filled as in a
                // real selection.
                ev.m_item.SetId(index);
                ev.m_item.SetText(lc->GetItemText(index));
                ev.m_item.SetData(lc->GetItemData(index));
                lc->HandleWindowEvent(ev);
            });
        outcome = "entry #" + std::to_string(index) + " " + Quoted(lc->GetItemText(index));
    } else if (auto* sl = dynamic_cast<wxSlider*>(w)) {
        long v;
        if (!ParseLong(value, v)) return itemName + " is a slider: give a whole number, not \"" + value + "\"";
        if (v < sl->GetMin() || v > sl->GetMax())
            return itemName + " takes " + std::to_string(sl->GetMin()) + " to " + std::to_string(sl->GetMax()) +
                   ", not " + value;
        sl->SetValue((int)v);
        // A slider reports a change both as a scroll event and as a command event. Both are sent,
        // since a handler may be bound to either.
        wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, sl->GetId(), (int)v,
                             (sl->GetWindowStyle() & wxSL_VERTICAL) ? wxVERTICAL : wxHORIZONTAL);
        scroll.SetEventObject(sl);
        sl->HandleWindowEvent(scroll);
        FireCommand(sl, wxEVT_SLIDER, (int)v);
        outcome = std::to_string(v);
    } else if (auto* tc = dynamic_cast<wxTextCtrl*>(w)) {
        if (!tc->IsEditable()) return itemName + " is a text field that cannot be edited";
        wxString text = wxString::FromUTF8(value);
        // Typing: the text changes (one change event), then the person leaves the field.
        tc->ChangeValue(text);
        FireCommand(tc, wxEVT_TEXT, 0, text);
        FireFocusLoss(tc);
        outcome = Quoted(text);
    } else if (dynamic_cast<wxButton*>(w)) {
        // Buttons take no value, so the message names the option that works for them.
        return itemName + " is a button: press it with --press " + std::to_string(step.item);
    } else {
        return itemName + " is a " + KindOf(w) + ", which takes no value";
    }
    return std::string();
}

}  // namespace zvhost
