#include "admwx/widgets/WxWidgetsApp.h"

#include <wx/image.h>
#include <wx/log.h>

#include "admwx/ToolkitContext.h"

namespace {
WxWidgetsApp* sApp = nullptr;
bool sGuiAvailable = false;
}  // namespace

WxWidgetsApp::~WxWidgetsApp() {}

bool WxWidgetsApp::OnInit()
{
    // PNG pictures and cursors. The handlers outlive the application object, so a second start
    // in the same process finds them registered.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    return true;
}

void StartWidgetLibrary()
{
    if (sApp) {
        // Started before in this load of the plug-in: the library is up already.
        sApp->OnInit();
        return;
    }
    if (wxTheApp) {
        // The host runs the library itself; the plug-in's windows live in its application.
        sGuiAvailable = wxDynamicCast(wxTheApp, wxApp) != nullptr;
        sApp = new WxWidgetsApp;
        sApp->OnInit();
        return;
    }
    // wxGTK initialises GTK in the application object's Initialize(), which wxEntryStart only
    // calls on an application object that is already installed, so the object comes first.
    WxWidgetsApp* app = new WxWidgetsApp;
    wxApp::SetInstance(app);
    int argc = 0;
    wxChar** argv = nullptr;
    {
        wxLogNull quiet;  // no display: a log window could not be shown either
        sGuiAvailable = wxEntryStart(argc, argv);
    }
    if (!sGuiAvailable) {
        // On failure wxEntryStart deleted the object and uninstalled it. Keep one that is not
        // installed, so that its handlers still run; nothing may open a window.
        app = new WxWidgetsApp;
    }
    sApp = app;
    sApp->OnInit();
}

void StopWidgetLibrary()
{
    if (sApp) sApp->OnExit();
}

bool WxGuiAvailable() { return sGuiAvailable; }

void AlertNoDisplay()
{
    if (AIUserSuite* user = ToolkitUser()) user->ErrorAlert(ai::UnicodeString("This command needs a display: no X display is available."));
}
