// The widget library inside the host process: the application object, started without a main
// loop, and whether a display is available for windows.
#pragma once
#include <wx/app.h>

class WxWidgetsApp : public wxApp {
public:
    ~WxWidgetsApp() override;
    bool OnInit() override;
};

// Starts the library once per load of the plug-in (the start-up handler calls it). Without an X
// display the library cannot open windows; the plug-in still starts, and commands that need a
// window say so instead.
void StartWidgetLibrary();
// Calls the application object's exit handler; the library is not torn down further.
void StopWidgetLibrary();
// True when the library could open its display.
bool WxGuiAvailable();
// Tells the user through the host that a window cannot be opened.
void AlertNoDisplay();
