// A plug-in's floating panel for the robot and the reviewer: pressing one of its buttons the way a
// click would (the button is found by its window identifier and sent the event a click sends, so
// the plug-in's own handler runs), and taking its picture.
#pragma once
#include <string>

#include "base/HostError.h"

struct _AIPanel;

namespace zvhost {

// NotFound when the panel has no window (no display) or no button with that identifier.
HostError PressPanelButton(_AIPanel* panel, int id);
// Shows the panel's window if it is hidden, saves its picture as a PNG file (see
// SaveDialogPicture) and hides it again. NotFound without a window.
HostError SavePanelPicture(_AIPanel* panel, const std::string& pngPath);

}  // namespace zvhost
