/*
 * Wraps either a wx control or a popup menu as one list object; the constructor used decides
 * which. Showing a menu records the chosen identifier, which ADM_GetSelection then reports.
 */
#include "WxADMList.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "Globals.h"

WxADMList::WxADMList(wxWindow* control) : fControl(control)
{
    if (control) fEntryTextRect = wxRect(0, 0, control->GetSize().GetWidth(), 20);
}

WxADMList::WxADMList(wxMenu* menu) : fMenu(menu) {}

WxADMList::~WxADMList() { delete fRowImages; }

bool WxADMList::IsListBox() const
{
    // Compares the exact class name, so a subclass with its own wx class information does not
    // count.
    return fControl && fControl->GetClassInfo()->GetClassName() == wxString("wxListCtrl");
}

bool WxADMList::IsComboBox() const
{
    return fControl && fControl->GetClassInfo()->GetClassName() == wxString("wxComboBox");
}

ai::int32 WxADMList::ADM_GetSelection() const
{
    if (IsPopupMenu()) return fMenuSelection == kNoMenuSelection ? -1 : fMenuSelection;
    return -1;
}

void WxADMList::ADM_DisplayMenu(ADMDialogRef dialog, ADMPoint point)
{
    if (!IsPopupMenu()) return;
    // Cleared first, so a return without a window does not leave the previous choice standing.
    fMenuSelection = kNoMenuSelection;
    wxWindow* window = WxDialogWindow(dialog);
    if (!window && g) window = g->WxParentWindow;
    if (!window && wxTheApp) window = wxTheApp->GetTopWindow();
    if (!window) return;  // a popup menu needs a window to open over
    int chosen = window->GetPopupMenuSelectionFromUser(*fMenu, wxPoint(point.x, point.y));
    fMenuSelection = chosen == wxID_NONE ? kNoMenuSelection : chosen;
}
