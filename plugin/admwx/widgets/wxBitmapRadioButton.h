// wxBitmapRadioButton: a check box that shows itself as a framed picture tile and behaves like a
// radio button (a click sets it, never clears it). Picture radio button items use it; the tool
// code clears the other tiles of a group itself.
#pragma once
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/icon.h>

class wxDC;

class wxBitmapRadioButton : public wxCheckBox {
public:
    wxBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);
    ~wxBitmapRadioButton() override;

    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    void SetBitmapSelected(const wxBitmap& bitmap) { m_bitmapSelected = bitmap; }
    void SetBitmapDisabled(const wxBitmap& bitmap) { m_bitmapDisabled = bitmap; }
    void SetIcon(const wxIcon& icon) { m_icon = icon; }
    void SetIconSelected(const wxIcon& icon) { m_iconSelected = icon; }
    void SetIconDisabled(const wxIcon& icon) { m_iconDisabled = icon; }

    // Paints the tile on `dc` over the control's whole area: the background in the colour of the
    // context's background brush, the rounded frame (filled while checked) and the picture of
    // the current state centred. The label is not drawn.
    void PaintTile(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnClicked(wxCommandEvent& event);

    wxBitmap m_bitmap;
    wxBitmap m_bitmapSelected;
    wxBitmap m_bitmapDisabled;
    wxIcon m_icon;
    wxIcon m_iconSelected;
    wxIcon m_iconDisabled;

    wxDECLARE_EVENT_TABLE();
};
