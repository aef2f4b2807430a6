/*
 * Works on a panel through its wx frame, and reports a null panel and a panel without a frame as
 * the same NotFound error.
 */
#include "ui/PanelWindows.h"

#include <string>

#include <wx/button.h>
#include <wx/frame.h>

#include "app/HostObjects.h"
#include "ui/DialogSnapshot.h"

namespace zvhost {

namespace {

HostError NoWindow(_AIPanel* panel)
{
    const std::string title = panel ? panel->title.as_UTF8() : std::string();
    return {ErrorKind::NotFound, "the panel \"" + title +
                                     "\" has no window: it needs an X display (set DISPLAY, or run under xvfb-run)"};
}

}  // namespace

HostError PressPanelButton(_AIPanel* panel, int id)
{
    if (!panel || !panel->frame) return NoWindow(panel);
    const std::string title = panel->title.as_UTF8();
    wxWindow* button = panel->frame->FindWindow(id);
    // FindWindow also tests the frame's own identifier, so a match on the frame itself is refused,
    // as is a disabled button, which a person could not click.
    if (!button || button == panel->frame || !button->IsEnabled())
        return {ErrorKind::NotFound, "the panel \"" + title + "\" has no button " + std::to_string(id)};
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The handler runs to its end before this returns. The result is ignored, so a button that
    // nothing handles still counts as pressed.
    button->GetEventHandler()->ProcessEvent(click);
    return {};
}

HostError SavePanelPicture(_AIPanel* panel, const std::string& pngPath)
{
    if (!panel || !panel->frame) return NoWindow(panel);
    const bool wasShown = panel->frame->IsShown();
    if (!wasShown) panel->frame->Show(true);
    // SaveDialogPicture refuses a hidden window, hence the Show above. The error is held so that
    // the window is hidden again on failure too.
    HostError error = SaveDialogPicture(panel->frame, pngPath);
    if (!wasShown) panel->frame->Show(false);
    return error;
}

}  // namespace zvhost
