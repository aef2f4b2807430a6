/*
 * Reads a script into steps and plays them on a live document window. Parsing checks the verbs,
 * word counts and layer steps before anything runs; most numbers and the state of the window are
 * checked only when a step's turn comes. A shared run record holds the position: a timer starts
 * the first step, and each step queues the next through the window's event loop. At the end or at
 * the first failure the callback is called, and then the window is closed.
 */
#include "ui/DocumentWindowScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/HostObjects.h"
#include "ui/DialogSnapshot.h"
#include "ui/DocumentWindow.h"
#include "ui/DocumentWindowCanvas.h"
#include "ui/PanelWindows.h"

namespace zvhost {

namespace {

// The whole text must be one finite number: "12.5" passes, while "", "12px", "nan" and "1e999"
// fail. `value` may be changed even on failure.
bool Number(const std::string& text, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno when a number is out of range but does not clear it, so an old error would
    // count against this text.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// What each verb takes: the number of words (-1: the rest of the line, at least one word).
int WordsOf(const std::string& verb)
{
    // Labels may hold spaces, so RunStep takes the menu path from step.rest and not from the
    // words.
    if (verb == "menu") return -1;
    if (verb == "click" || verb == "size") return 2;
    if (verb == "zoom" || verb == "panel" || verb == "open" || verb == "save" || verb == "export" || verb == "canvas" || verb == "window")
        return 1;
    if (verb == "fit") return 0;
    return -2;  // layer: checked on its own; anything else is no verb
}

// Checks only the form: rows 0 and 2.5 fail here, while a row past the last layer is found by
// RunStep, when the document is known.
HostError CheckLayerStep(const WindowStep& step, const std::string& where)
{
    double row = 0;
    const auto& w = step.words;
    if (w.empty() || !Number(w[0], row) || row < 1 || row != std::floor(row))
        return {ErrorKind::BadInput, where + "layer takes a row number from 1"};
    if (w.size() == 2 && w[1] == "select") return {};
    if (w.size() == 3 && (w[1] == "show" || w[1] == "lock" || w[1] == "print") && (w[2] == "on" || w[2] == "off"))
        return {};
    return {ErrorKind::BadInput, where + "layer takes ROW show|lock|print on|off, or ROW select"};
}

// Runs one step; "" or why it failed.
std::string RunStep(DocumentWindow& window, const WindowStep& step)
{
    // The words are read without counting them: ParseWindowScript has checked their number, and
    // steps made in another way must keep to it.
    const auto& w = step.words;
    auto message = [](const HostError& error) { return error ? error.message : std::string(); };
    if (step.verb == "menu") return message(window.ChooseMenuItem(step.rest));
    if (step.verb == "open") return message(window.OpenFile(w[0]));
    if (step.verb == "save") return message(window.SaveAs(w[0]));
    if (step.verb == "export") return message(window.Export(w[0]));
    if (step.verb == "canvas") return message(window.Canvas().SavePicture(w[0]));
    if (step.verb == "window") return message(SaveDialogPicture(&window, w[0]));
    if (step.verb == "fit") {
        window.Canvas().Fit();
        return {};
    }
    if (step.verb == "zoom") {
        double percent = 0;
        if (!Number(w[0], percent) || percent <= 0) return "zoom takes a percentage above 0, not " + w[0];
        // 150 percent becomes a factor of 1.5. The scroll back to the origin keeps a later picture
        // from depending on earlier scrolling.
        window.Canvas().SetZoom(percent / 100);
        window.Canvas().Scroll(0, 0);
        return {};
    }
    if (step.verb == "size") {
        double width = 0, height = 0;
        if (!Number(w[0], width) || !Number(w[1], height) || width < 200 || height < 150 || width > 4000 || height > 4000)
            return "size takes the window's width and height in pixels, from 200 × 150 to 4000 × 4000";
        // Fractions are cut off: 800.7 becomes 800. The layout is made at once, before the next
        // step.
        window.SetSize((int)width, (int)height);
        window.Layout();
        return {};
    }
    if (step.verb == "panel") {
        double button = 0;
        if (!Number(w[0], button) || button < 1 || button != std::floor(button))
            return "panel takes a button number from 1, not " + w[0];
        // The first shown panel in the host's order gets the press, even if others are on the
        // screen.
        for (const auto& panel : window.GetHost().Panels())
            if (panel->frame && panel->frame->IsShown()) return message(PressPanelButton(panel.get(), (int)button));
        return "no panel is on the screen (a menu item shows it: Plug-ins>Tool Palettes>...)";
    }
    if (step.verb == "click") {
        double x = 0, y = 0;
        if (!Number(w[0], x) || !Number(w[1], y)) return "click takes a page point X Y in points";
        window.ClickPagePoint(x, y);
        return {};
    }
    // layer ROW ...: the row's control gets the event a click sends, so the panel's handler runs.
    const int row = std::atoi(w[0].c_str()) - 1;
    // `row` counts from 0: with 3 layers, row 4 of the script is index 3 and is refused.
    if (row >= window.Layers().Rows())
        return "the document has " + std::to_string(window.Layers().Rows()) + " layers, no row " + w[0];
    if (w[1] == "select") {
        const int id = LayerPanel::ControlId(row, LayerPanel::Title);
        wxCommandEvent click(wxEVT_BUTTON, id);
        // The event goes to the panel's handler, not to the button, so it must carry the button's
        // identifier and object itself.
        click.SetEventObject(window.Layers().FindWindow(id));
        window.Layers().GetEventHandler()->ProcessEvent(click);
        return {};
    }
    const LayerPanel::Column column = w[1] == "show" ? LayerPanel::Visible : w[1] == "lock" ? LayerPanel::Locked : LayerPanel::Printed;
    // The cast gives null both for a missing control and for one that is no check box.
    auto* box = dynamic_cast<wxCheckBox*>(window.Layers().FindWindow(LayerPanel::ControlId(row, column)));
    if (!box) return "the layer row " + w[0] + " has no " + w[1] + " toggle";
    const bool on = w[2] == "on";
    if (box->GetValue() == on) return {};  // a click would not make it so: nothing to do
    // SetValue sends no event in wx, so the click is made by hand, after the box has its new value
    // for a handler that reads it.
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
    return {};
}

// What a run needs between two steps. `next` is the index of the step to run next; the window is
// only pointed to, not owned.
struct ScriptRun {
    DocumentWindow* window;
    std::vector<WindowStep> steps;
    std::string name;
    std::function<void(const std::string&)> done;
    size_t next = 0;
    wxTimer timer;
};

// Runs one step and returns to the event loop. Each queued call holds the run, so it stays alive
// until that call is made.
void Continue(std::shared_ptr<ScriptRun> run)
{
    if (run->next >= run->steps.size()) {
        run->done(std::string());
        run->window->Close(true);
        return;
    }
    // `next` moves on before the step runs; the reference stays valid because the list is not
    // changed during a run.
    const WindowStep& step = run->steps[run->next++];
    std::string error = RunStep(*run->window, step);
    if (!error.empty()) {
        // Gives a message such as "demo:3: zoom: ...", with the script's name, line and verb.
        run->done(run->name + ":" + std::to_string(step.line) + ": " + step.verb + ": " + error);
        // The forced close cannot be refused by a close handler, so the script does not wait for
        // an answer.
        run->window->Close(true);
        return;
    }
    // The window handles what the step made happen (layout, paint) before the next one.
    run->window->CallAfter([run] { Continue(run); });
}

}  // namespace

// Stops at the first bad line. Steps are added to `steps` as they are read, so those before a
// failure remain in it.
HostError ParseWindowScript(const std::string& text, const std::string& name, std::vector<WindowStep>& steps)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the '\r' of a Windows line ending, which would otherwise end up in the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        WindowStep step;
        step.line = number;
        std::istringstream words(line.substr(first));
        words >> step.verb;
        for (std::string word; words >> word;) step.words.push_back(word);
        // In "menu  Edit>Select All" the search starts at 4, behind the verb, and finds the rest
        // at 6 with its inner space kept.
        size_t restAt = line.find_first_not_of(" \t", first + step.verb.size());
        step.rest = restAt == std::string::npos ? std::string() : line.substr(restAt);
        while (!step.rest.empty() && (step.rest.back() == ' ' || step.rest.back() == '\t')) step.rest.pop_back();
        const std::string where = name + ":" + std::to_string(number) + ": ";
        const int wanted = WordsOf(step.verb);
        // Tested first, since WordsOf answers -2 for layer as well as for an unknown verb.
        if (step.verb == "layer") {
            if (HostError error = CheckLayerStep(step, where)) return error;
        } else if (wanted == -2) {
            return {ErrorKind::BadInput, where + "unknown step \"" + step.verb +
                                             "\" (menu, layer, click, zoom, fit, open, save, export, canvas, window)"};
        } else if (wanted == -1 ? step.words.empty() : (int)step.words.size() != wanted) {
            return {ErrorKind::BadInput, where + step.verb + " takes " +
                                             (wanted == -1 ? std::string("MENU>ITEM")
                                                           : std::to_string(wanted) + (wanted == 1 ? " word" : " words"))};
        }
        steps.push_back(std::move(step));
    }
    return {};
}

// Returns before any step has run; the steps and `done` come later from the event loop, so
// whatever `done` refers to must still exist then.
void RunWindowScript(DocumentWindow& window, std::vector<WindowStep> steps, std::string scriptName,
                     std::function<void(const std::string&)> done)
{
    auto run = std::make_shared<ScriptRun>();
    run->window = &window;
    run->steps = std::move(steps);
    run->name = std::move(scriptName);
    run->done = std::move(done);
    // The first step once the window has been laid out and drawn on the screen.
    // The timer is the run's own: its handler holds the run weakly, or the two would keep each
    // other alive past the window.
    std::weak_ptr<ScriptRun> weak = run;
    run->timer.Bind(wxEVT_TIMER, [weak](wxTimerEvent&) {
        if (std::shared_ptr<ScriptRun> r = weak.lock()) Continue(r);
    });
    run->timer.StartOnce(300);
    // The run lives as long as the window.
    window.Bind(wxEVT_DESTROY, [run](wxWindowDestroyEvent& e) {
        // A window closed before the first step must not get it from a late timer; Skip lets wx go
        // on with its own handling.
        run->timer.Stop();
        e.Skip();
    });
}

}  // namespace zvhost
