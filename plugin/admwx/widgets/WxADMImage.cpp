#include "admwx/widgets/WxADMImage.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "admwx/widgets/WxADMDrawer.h"

WxADMImage::WxADMImage(ai::int32 width, ai::int32 height)
    : wxBitmap(width, height, wxBITMAP_SCREEN_DEPTH), fWidth(width), fHeight(height)
{
}

WxADMImage::~WxADMImage() { ADM_EndADMDrawer(); }

WxADMDrawer* WxADMImage::ADM_BeginADMDrawer()
{
    if (fDrawer) return fDrawer;
    fMemoryDC = new wxMemoryDC(*this);
    fMemoryDC->SetBrush(*wxBLACK_BRUSH);
    fMemoryDC->SetPen(*wxTRANSPARENT_PEN);
    // Cleared to the colour of the window the image will be shown in.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxColour background = top ? top->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    fMemoryDC->SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    fMemoryDC->SetFont(*wxNORMAL_FONT);
    fDrawer = new WxADMDrawer(fMemoryDC);
    return fDrawer;
}

void WxADMImage::ADM_EndADMDrawer()
{
    delete fDrawer;
    fDrawer = nullptr;
    delete fMemoryDC;  // releases the bitmap
    fMemoryDC = nullptr;
}

wxImage WxADMImage::ADM_CopyPixels()
{
    if (!fMemoryDC) return ConvertToImage();
    // wxGTK hands the bitmap's pixels over to the copy: a context that kept drawing on the
    // bitmap would draw where nobody looks. The context lets go of the bitmap for the copy and
    // takes it again afterwards, keeping its pen, brush, font and background.
    fMemoryDC->SelectObject(wxNullBitmap);
    wxImage pixels = ConvertToImage();
    fMemoryDC->SelectObject(*this);
    return pixels;
}

unsigned char* WxADMImage::ADM_BeginBaseAddressAccess()
{
    fPixels = ADM_CopyPixels();
    return fPixels.IsOk() ? fPixels.GetData() : nullptr;
}

ADMErr WxADMImage::ADM_EndBaseAddressAccess()
{
    if (!fPixels.IsOk()) return 0;
    wxBitmap written(fPixels);
    if (fMemoryDC) {
        fMemoryDC->DrawBitmap(written, 0, 0, false);
    } else {
        wxMemoryDC dc(*this);
        dc.DrawBitmap(written, 0, 0, false);
    }
    return 0;
}
