// The launcher: a floating panel with one picture button per tool. It is the only way to start
// the taper command and the commands of the sibling plug-ins.
#pragma once
#include "AINotifier.h"
#include "AIMenu.h"
#include "SPBasic.h"
#include "core/Globals.h"

// One button: its number, what it starts (a menu item of ours, or a sibling plug-in's menu item
// by name), its tool tip's tag and its picture.
struct LauncherButton {
    int number;
    AIMenuItemHandle Globals::*menuItem;  // null for a sibling's command
    const char* siblingItem;              // null for ours
    const char* tipTag;
    ai::int32 picture;
    int column, row;  // place in the panel's grid of 24 × 24 buttons
};
const LauncherButton* LauncherButtons(int& count);

// The application-started work of the launcher: makes the panel (hidden until its menu item
// shows it). Errors are returned to the notifier handler, not shown.
ASErr CreateLauncherDialog(AINotifierMessage* message);
ASErr CreateLauncherPanel();
// Runs button `number` as a command of its own (in the host's application context); numbers
// outside 2–16 do nothing. A sibling command that is missing ends silently.
void PanelWindowProc(int number);
// At shut-down: destroys the panel and gives back the suites it kept.
void DestroyLauncherPanel();
