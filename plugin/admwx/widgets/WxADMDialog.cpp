#include "admwx/widgets/WxADMDialog.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "admwx/widgets/WxADMItem.h"

WxADMDialog::WxADMDialog(wxWindow* parent, ADMInt32 dialogID, ADMDialogStyle style, ADMUserData userData)
    : wxDialog(parent, (wxWindowID)dialogID, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU, "dialog"),
      fUserData(userData), fStyle(style)
{
}

WxADMDialog::~WxADMDialog()
{
    // The destroy event is sent here, while the dialog is still whole, so that the destroy
    // procedure can read the dialog and its items; the library sends it only once.
    SendDestroyEvent();
    std::vector<WxADMItem*> items;
    items.swap(fItems);
    for (WxADMItem* item : items) delete item;
}

void WxADMDialog::RemoveItem(WxADMItem* item)
{
    fItems.erase(std::remove(fItems.begin(), fItems.end(), item), fItems.end());
}

WxADMItem* WxADMDialog::ADM_GetItem(ADMInt32 itemID) const
{
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() == itemID) return static_cast<WxADMItem*>(child->GetClientData());
    }
    return nullptr;
}

void WxADMDialog::ADM_SetDrawProc(ADMDialogDrawProc proc)
{
    fDrawProc = proc;
    Unbind(wxEVT_PAINT, &WxADMDialog::DrawCallBack, this);
    Bind(wxEVT_PAINT, &WxADMDialog::DrawCallBack, this);
}

void WxADMDialog::DrawCallBack(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!fDrawProc) return;
    wxColour background = dc.GetBackground().GetColour();
    if (!background.IsOk()) background = GetBackgroundColour();
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    ADMDrawerRef drawer = WxCreateDrawerForDC(&dc);
    if (!drawer) return;
    fDrawProc(ToADMDialogRef(this), drawer);
    WxDeleteDrawer(drawer);
}

void WxADMDialog::ADM_SetDestroyProc(ADMDialogDestroyProc proc)
{
    fDestroyProc = proc;
    // At most one binding: setting the procedure twice still runs it once.
    Unbind(wxEVT_DESTROY, &WxADMDialog::DestroyCallBack, this);
    Bind(wxEVT_DESTROY, &WxADMDialog::DestroyCallBack, this);
}

void WxADMDialog::DestroyCallBack(wxWindowDestroyEvent& event)
{
    // Children send their own destroy events up through the dialog: only the dialog's counts.
    if (event.GetEventObject() == this && fDestroyProc) fDestroyProc(ToADMDialogRef(this));
    event.Skip();
}
