// The commands that belong to no tool: the About dialog with its online information, and the
// setting dialog.
#pragma once
#include "SPBasic.h"

// Opens the About dialog; `message` names the plug-in (null: the plug-in of the global record).
void goAbout(const SPMessageData* message);
// Starts the online-information companion; at start-up it is started hidden.
ASErr CallOnlineInfo(bool atStartup);
// The setting dialog: switches the layered EPS output on or off.
void SettingMain();
