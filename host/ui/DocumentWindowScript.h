// Window steps for the robot: a script that drives the document window as a person would (menu
// items by their labels, a layer row's toggles, a click on the canvas, zoom) and takes pictures
// of the canvas and the window, for tests and for the pictures of the documentation. The plug-ins'
// dialogs the steps open are driven by the dialog robot (ui/DialogRobot.h) as in `zvhost run`.
//
// One step a line; blank lines and lines starting with '#' are skipped:
//   menu MENU>ITEM[>ITEM...]        choose a menu item by its labels ("Edit>Select All")
//   layer ROW show|lock|print on|off   a layer row's toggle (rows from 1, the top layer first)
//   layer ROW select                click the row's title: selects the layer's art
//   click X Y                       click the canvas at the page point (X, Y) in points
//   panel BUTTON                    press a button of the panel on the screen (the launcher's)
//   zoom PERCENT | fit              the canvas's zoom (100: one pixel a point)
//   size WIDTH HEIGHT               the window's size in pixels
//   open FILE | save FILE.json | export FILE.eps|.pdf|.png
//   canvas FILE.png                 the canvas's picture, as the toolkit draws it
//   window FILE.png                 the whole window's picture
// The window closes after the last step.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/HostError.h"

namespace zvhost {

class DocumentWindow;

struct WindowStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;  // after the verb
    std::string rest;                // the line after the verb, as written
};

// Parses a script; a failure's message names the script's line and what was expected there.
HostError ParseWindowScript(const std::string& text, const std::string& name, std::vector<WindowStep>& steps);

// Runs `steps` on `window` one by one, letting the window handle its events between two steps,
// then closes the window. `done` gets "" or the message of the step that failed (the script
// stops there).
void RunWindowScript(DocumentWindow& window, std::vector<WindowStep> steps, std::string scriptName,
                     std::function<void(const std::string& error)> done);

}  // namespace zvhost
