/*
 * Paints a check box as a picture tile and keeps it set when clicked. Painting reaches PaintTile
 * by two routes, the paint event and the native draw hook installed by the constructor, so all
 * drawing belongs there. The two free functions let item code create the control and change its
 * pictures through a plain wxWindow pointer.
 */
#include "admwx/widgets/wxBitmapRadioButton.h"

#include <wx/dcclient.h>

#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMItem.h"

wxBEGIN_EVENT_TABLE(wxBitmapRadioButton, wxCheckBox)
    EVT_PAINT(wxBitmapRadioButton::OnPaint)
    EVT_CHECKBOX(wxID_ANY, wxBitmapRadioButton::OnClicked)
wxEND_EVENT_TABLE()

wxBitmapRadioButton::wxBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                         const wxSize& size)
    : wxCheckBox(parent, id, label, pos, size, 0, wxDefaultValidator, "check")
{
    // wxGTK sends a native check box no paint events: there the tile is painted in place of the
    // check box whenever the toolkit draws it.
    WxDrawNativeControl(this, [this](wxDC& dc) { PaintTile(dc); });
}

wxBitmapRadioButton::~wxBitmapRadioButton() = default;

void wxBitmapRadioButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintTile(dc);
}

void wxBitmapRadioButton::OnClicked(wxCommandEvent& event)
{
    // wx has already toggled the box when this event arrives, so a click on a set tile has just
    // cleared it. SetValue sends no event of its own, so this does not recurse.
    SetValue(true);
    event.Skip();  // the item's notify binding still sees the click
}

void wxBitmapRadioButton::PaintTile(wxDC& dc)
{
    wxColour background = dc.GetBackground().GetColour();
    if (!background.IsOk()) background = GetBackgroundColour();
    wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The background is already painted here, so a hidden tile leaves a blank area and not its old
    // picture.
    if (!IsShown()) return;

    bool enabled = IsEnabled(), checked = GetValue();
    // Disabled wins over checked, though a checked tile keeps its filled frame. A state without a
    // picture does not fall back to the normal one.
    const wxIcon& icon = !enabled ? m_iconDisabled : checked ? m_iconSelected : m_icon;
    const wxBitmap& bitmap = !enabled ? m_bitmapDisabled : checked ? m_bitmapSelected : m_bitmap;

    wxColour frame = enabled ? wxColour(128, 128, 128) : wxColour(160, 160, 160);
    dc.SetPen(wxPen(frame, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(checked ? frame : background, wxBRUSHSTYLE_SOLID));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2.0);

    // An icon wins over a bitmap. A 20 pixel picture in a 32 pixel tile starts at 6; a larger
    // picture gets a negative start and is cut at the edges.
    if (icon.IsOk())
        dc.DrawIcon(icon, (size.x - icon.GetWidth()) / 2, (size.y - icon.GetHeight()) / 2);
    else if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, (size.x - bitmap.GetWidth()) / 2, (size.y - bitmap.GetHeight()) / 2, false);
}

// ---- the picture radio button item's control ----

wxWindow* WxCreatePictureRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    return new wxBitmapRadioButton(parent, id, wxEmptyString, pos, size);
}

void WxSetPictureRadioButtonBitmap(wxWindow* control, PictureType kind, const wxBitmap& bitmap)
{
    auto* button = dynamic_cast<wxBitmapRadioButton*>(control);
    if (!button) return;
    switch (kind) {
    case PictureType::Normal: button->SetBitmap(bitmap); break;
    case PictureType::Selected: button->SetBitmapSelected(bitmap); break;
    case PictureType::Disabled: button->SetBitmapDisabled(bitmap); break;
    }
    // The setters only store the picture, so the repaint has to be asked for here.
    button->Refresh();
}
