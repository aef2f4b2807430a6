// Whether windows can be made, and the floating windows of panels.
#pragma once
#include <memory>
#include <vector>

struct _AIPanel;

namespace zvhost {

// True once an X display is open in this process (the plug-in's widget library opens it when
// it starts); false on a machine without a display.
bool DisplayIsOpen();
// Makes, shows, hides or destroys a panel's floating window; each does nothing without a display.
void CreatePanelWindow(_AIPanel* panel);
void ShowPanelWindow(_AIPanel* panel, bool show);
void DestroyPanelWindow(_AIPanel* panel);
void DestroyPanelWindows(std::vector<std::unique_ptr<_AIPanel>>& panels);

}  // namespace zvhost
