/*
 * Gives each panel at most one floating wxWidgets frame, made only while a display is open.
 * Showing and destroying act on the stored frame pointer, so they do nothing for a panel without
 * one.
 */
#include "app/Display.h"

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "app/HostObjects.h"

namespace zvhost {

bool DisplayIsOpen() { return wxTheApp != nullptr && gdk_display_get_default() != nullptr; }

void CreatePanelWindow(_AIPanel* panel)
{
    if (!DisplayIsOpen() || panel->frame) return;
    long style = wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | (panel->resizable ? wxRESIZE_BORDER : 0);
    // Sizes below 40 x 20 are raised to that: a minimum of 0 x 0 opens at 40 x 20.
    wxSize size((int)std::max(panel->minSize.width, 40.0), (int)std::max(panel->minSize.height, 20.0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(panel->title.as_UTF8()), wxDefaultPosition,
                              size, style);
    frame->SetClientSize(size);
    // Closing a panel hides it, as a palette does; the plug-in still owns it.
    frame->Bind(wxEVT_CLOSE_WINDOW, [panel](wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            panel->shown = false;
            if (panel->frame) panel->frame->Hide();
        } else {
            e.Skip();
        }
    });
    panel->frame = frame;
}

void ShowPanelWindow(_AIPanel* panel, bool show)
{
    if (panel->frame) panel->frame->Show(show);
}

void DestroyPanelWindow(_AIPanel* panel)
{
    if (panel->frame) {
        // wxWidgets may delete a frame later than this call, so the pointer is cleared at once and
        // must not be used again.
        panel->frame->Destroy();
        panel->frame = nullptr;
    }
}

void DestroyPanelWindows(std::vector<std::unique_ptr<_AIPanel>>& panels)
{
    for (auto& p : panels) DestroyPanelWindow(p.get());
}

}  // namespace zvhost
