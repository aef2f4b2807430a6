// The plug-in's menu: building its group and items from the tool table at start-up, the
// launcher item's check mark, and the dispatch of a chosen item to its command.
#pragma once
#include "AIMenu.h"
#include "SPBasic.h"

// Builds the "Zelvane Group" (unless the host has it already), its items and the
// application-started notifier; returns the first error.
ASErr CreateMenu(SPInterfaceMessage* message);
ASErr updateMenuItem(AIMenuMessage* message);
// Runs the command of the chosen item; the command reports its own errors, so this answers 0.
ASErr goMenu(AIMenuMessage* message);
// Shows or hides the launcher panel.
void ToggleLauncherPanel();
