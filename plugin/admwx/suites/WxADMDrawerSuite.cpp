// The Drawer suite (version 7) over WxADMDrawer.
#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/convauto.h>
#include <wx/window.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMImage.h"
#include "admwx/widgets/WxADMItem.h"

ADMDrawerSuite7 wxADMDrawerSuite7 = {};

void WxADMDrawer7AcquireProc()
{
    // Filling the record again stores the same pointers, so repeated requests for the suite do no
    // harm.
    ADMDrawerSuite7& s = wxADMDrawerSuite7;
    s.Clear = WxDrawerClear;
    s.GetBoundsRect = WxDrawerGetBoundsRect;
    s.SetRGBColor = WxDrawerSetRGBColor;
    s.SetADMColor = WxDrawerSetADMColor;
    s.SetDrawMode = WxDrawerSetDrawMode;
    s.SetFont = WxDrawerSetFont;
    s.DrawLine = WxDrawerDrawLine;
    s.DrawPolygon = WxDrawerDrawPolygon;
    s.FillPolygon = WxDrawerFillPolygon;
    s.DrawRect = WxDrawerDrawRect;
    s.FillRect = WxDrawerFillRect;
    s.DrawSunkenRect = WxDrawerDrawSunkenRect;
    s.DrawRaisedRect = WxDrawerDrawRaisedRect;
    s.FillOval = WxDrawerFillOval;
    s.DrawResPicture = WxDrawerDrawResPicture;
    s.DrawResPictureCentered = WxDrawerDrawResPictureCentered;
    s.GetTextWidth = WxDrawerGetTextWidth;
    s.DrawText = WxDrawerDrawText;
    s.DrawTextLeft = WxDrawerDrawTextLeft;
    s.DrawTextCentered = WxDrawerDrawTextCentered;
    s.DrawADMImage = WxDrawerDrawADMImage;
}

namespace {

// Shared by both bevels and the shadow codes of WxColourOfADMColor, so a change here alters them
// together.
const wxColour kShadowGrey(128, 128, 128);

wxDC* ContextOf(ADMDrawerRef drawer)
{
    WxADMDrawer* d = ToWxADMDrawer(drawer);
    // Null means that there is nothing to draw on; the helpers and procedures built on this test
    // for it and then do nothing.
    return d ? d->ADM_GetDC() : nullptr;
}

// Outline drawing: a solid 1-pixel pen of the drawer's colour, nothing filled.
wxDC* OutlineContext(ADMDrawerRef drawer)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc) return nullptr;
    // The colour is kept in the drawer and not in the device context, so pen and brush are set
    // anew for each shape and a colour change takes effect with the next one.
    dc->SetPen(wxPen(ToWxADMDrawer(drawer)->ADM_GetWxColour(), 1, wxPENSTYLE_SOLID));
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    return dc;
}

// Filled drawing: a solid brush of the drawer's colour, no outline.
wxDC* FillContext(ADMDrawerRef drawer)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc) return nullptr;
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(ToWxADMDrawer(drawer)->ADM_GetWxColour(), wxBRUSHSTYLE_SOLID));
    return dc;
}

// Text drawing: the drawer's colour as the text colour.
wxDC* TextContext(ADMDrawerRef drawer, const char* text)
{
    wxDC* dc = ContextOf(drawer);
    // A null text also gives a null context, so the callers need just one test before they draw.
    if (!dc || !text) return nullptr;
    dc->SetTextForeground(ToWxADMDrawer(drawer)->ADM_GetWxColour());
    return dc;
}

// Drawer texts are UTF-8, else the platform encoding.
wxString DecodeText(const char* text) { return wxString(text, wxConvAuto()); }

wxPoint ToWxPoint(const ADMPoint& p) { return wxPoint(p.x, p.y); }

std::vector<wxPoint> ToWxPoints(const ADMPoint* points, ADMInt32 count)
{
    std::vector<wxPoint> out;
    // A null array or a count of zero or less gives an empty list, on which the polygon procedures
    // return early. The test also keeps a negative count from turning into a huge size in the
    // reserve below.
    if (!points || count <= 0) return out;
    out.reserve((size_t)count);
    for (ADMInt32 i = 0; i < count; ++i) out.push_back(ToWxPoint(points[i]));
    return out;
}

// Top edge and left edge in one colour, right edge and bottom edge in the other.
void DrawBevel(ADMDrawerRef drawer, const ADMRect* rect, const wxColour& topLeft, const wxColour& bottomRight)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc || !rect) return;
    const ADMRect& r = *rect;
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(wxPen(topLeft, 1, wxPENSTYLE_SOLID));
    dc->DrawLine(r.left, r.top, r.right, r.top);
    dc->DrawLine(r.left, r.top, r.left, r.bottom);
    dc->SetPen(wxPen(bottomRight, 1, wxPENSTYLE_SOLID));
    // The edges lie on right and bottom themselves, one pixel beyond what WxDrawerDrawRect covers:
    // for left 10 and right 30 the bevel's right edge is in column 30, the plain rectangle's in
    // column 29.
    dc->DrawLine(r.right, r.bottom, r.right, r.top);
    dc->DrawLine(r.right, r.bottom, r.left, r.bottom);
}

}  // namespace

wxColour WxColourOfADMColor(ADMColor color, wxDC* dc)
{
    // Codes not listed give an invalid wxColour, for which IsOk is false.
    switch (color) {
    case kADMDummyColor:
    case kADMWhiteColor: return wxColour(255, 255, 255);
    case kADMBlackColor: return wxColour(0, 0, 0);
    case kADMHiliteColor: return wxColour(0, 192, 255);
    case kADMWindowColor:
    case kADMButtonFaceColor: {
        wxColour background = dc ? dc->GetBackground().GetColour() : wxColour();
        // The context's background brush comes first; the colour of the window it draws on is used
        // only when that brush has none. Without a context the result stays invalid.
        if (!background.IsOk() && dc && dc->GetWindow()) background = dc->GetWindow()->GetBackgroundColour();
        return background;
    }
    case 6:  // the dark shadow: the same grey
    case kADMShadowColor: return kShadowGrey;
    case kADMRedColor: return wxColour(255, 0, 0);
    case kADMBlueColor: return wxColour(0, 0, 254);
    default: return wxColour();
    }
}

void WxDrawerClear(ADMDrawerRef drawer)
{
    if (wxDC* dc = ContextOf(drawer)) dc->Clear();
}

void WxDrawerGetBoundsRect(ADMDrawerRef drawer, ADMRect* rect)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc || !rect) return;
    wxSize size = dc->GetSize();
    *rect = ADMRect{0, 0, size.x, size.y};
}

void WxDrawerSetRGBColor(ADMDrawerRef drawer, const ADMRGBColor* color)
{
    WxADMDrawer* d = ToWxADMDrawer(drawer);
    if (!d || !color) return;
    // Takes the high byte of each 16-bit channel, so 0xFFFF becomes 255. Shapes already drawn are
    // not affected.
    d->ADM_SetWxColour(wxColour(color->red >> 8, color->green >> 8, color->blue >> 8, 255));
}

void WxDrawerSetADMColor(ADMDrawerRef drawer, ADMColor color)
{
    WxADMDrawer* d = ToWxADMDrawer(drawer);
    if (d) d->ADM_SetWxColour(WxColourOfADMColor(color, d->ADM_GetDC()));
}

void WxDrawerSetDrawMode(ADMDrawerRef drawer, ADMDrawMode mode)
{
    // wxINVERT flips the pixels already there whatever the drawer's colour is, so drawing the same
    // shape twice restores the picture. The mode stays in the context until it is set again.
    if (wxDC* dc = ContextOf(drawer)) dc->SetLogicalFunction(mode == kADMXORMode ? wxINVERT : wxCOPY);
}

void WxDrawerSetFont(ADMDrawerRef drawer, ADMFont font)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc) return;
    // A copy is changed, because wxSMALL_FONT is shared by the whole program.
    wxFont small(*wxSMALL_FONT);
    // The palette font is three points smaller but never below 1: 10 becomes 7, and 3 becomes 1.
    // Any other font code gets the small font unchanged.
    if (font == kADMPaletteFont) small.SetPointSize(std::max(1, small.GetPointSize() - 3));
    dc->SetFont(small);
}

void WxDrawerDrawLine(ADMDrawerRef drawer, const ADMPoint* start, const ADMPoint* end)
{
    if (!start || !end) return;
    if (wxDC* dc = OutlineContext(drawer)) dc->DrawLine(ToWxPoint(*start), ToWxPoint(*end));
}

void WxDrawerDrawPolygon(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count)
{
    std::vector<wxPoint> p = ToWxPoints(points, count);
    if (p.empty()) return;
    // An open polyline: the last point is not joined to the first.
    if (wxDC* dc = OutlineContext(drawer)) dc->DrawLines((int)p.size(), p.data());
}

void WxDrawerFillPolygon(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count)
{
    std::vector<wxPoint> p = ToWxPoints(points, count);
    if (p.empty()) return;
    // DrawPolygon closes the outline itself. Under the odd-even rule, areas enclosed twice stay
    // empty, such as the middle of a five-pointed star drawn in one stroke.
    if (wxDC* dc = FillContext(drawer)) dc->DrawPolygon((int)p.size(), p.data(), 0, 0, wxODDEVEN_RULE);
}

void WxDrawerDrawRect(ADMDrawerRef drawer, const ADMRect* rect)
{
    if (!rect) return;
    if (wxDC* dc = OutlineContext(drawer))
        dc->DrawRectangle(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void WxDrawerFillRect(ADMDrawerRef drawer, const ADMRect* rect)
{
    if (!rect) return;
    if (wxDC* dc = FillContext(drawer))
        dc->DrawRectangle(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void WxDrawerDrawSunkenRect(ADMDrawerRef drawer, const ADMRect* rect)
{
    // Dark above and left with white below and right makes the area look pressed in;
    // WxDrawerDrawRaisedRect swaps the two colours.
    DrawBevel(drawer, rect, kShadowGrey, *wxWHITE);
}

void WxDrawerDrawRaisedRect(ADMDrawerRef drawer, const ADMRect* rect)
{
    DrawBevel(drawer, rect, *wxWHITE, kShadowGrey);
}

void WxDrawerFillOval(ADMDrawerRef drawer, const ADMRect* rect)
{
    if (!rect) return;
    if (wxDC* dc = FillContext(drawer))
        dc->DrawEllipse(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void WxDrawerDrawResPicture(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID, const ADMPoint* topLeft)
{
    wxDC* dc = ContextOf(drawer);
    wxImage picture;
    // Loading comes last in the test, so no picture is looked up when there is nowhere to draw it.
    // Identifier 0 stands for no picture.
    if (!dc || !topLeft || pictureID == 0 || !WxLoadResourcePicture(plugin, pictureID, picture)) return;
    dc->DrawBitmap(wxBitmap(picture), topLeft->x, topLeft->y, true);
}

void WxDrawerDrawResPictureCentered(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID, const ADMRect* rect)
{
    wxDC* dc = ContextOf(drawer);
    wxImage picture;
    if (!dc || !rect || pictureID == 0 || !WxLoadResourcePicture(plugin, pictureID, picture)) return;
    // A picture 16 wide in a rectangle from 10 to 50 starts at 10 + (40 - 16) / 2 = 22. One 48
    // wide starts at 6 and sticks out equally on both sides, since nothing is clipped.
    int x = rect->left + (rect->right - rect->left - picture.GetWidth()) / 2;
    int y = rect->top + (rect->bottom - rect->top - picture.GetHeight()) / 2;
    dc->DrawBitmap(wxBitmap(picture), x, y, true);
}

ADMInt32 WxDrawerGetTextWidth(ADMDrawerRef drawer, const char* text)
{
    wxDC* dc = ContextOf(drawer);
    if (!dc || !text) return 0;
    wxCoord width = 0;
    // Measures in the font now set in the context and decodes the text as the drawing procedures
    // do, so the width fits only if WxDrawerSetFont is called before measuring and not between
    // that and drawing.
    dc->GetTextExtent(DecodeText(text), &width, nullptr);
    return width;
}

void WxDrawerDrawText(ADMDrawerRef drawer, const char* text, const ADMPoint* point)
{
    if (!point) return;
    wxDC* dc = TextContext(drawer, text);
    if (!dc) return;
    // The point marks the text's bottom edge: the top is one font height above it.
    int height = dc->GetFont().IsOk() ? dc->GetFont().GetPixelSize().y : dc->GetCharHeight();
    // With the point at y 20 and a font 12 pixels high, drawing starts at y 8.
    dc->DrawText(DecodeText(text), point->x, point->y - height);
}

void WxDrawerDrawTextLeft(ADMDrawerRef drawer, const char* text, const ADMRect* rect)
{
    if (!rect) return;
    // The rectangle gives only the starting corner; longer text runs past its right edge.
    if (wxDC* dc = TextContext(drawer, text)) dc->DrawText(DecodeText(text), rect->left, rect->top);
}

void WxDrawerDrawTextCentered(ADMDrawerRef drawer, const char* text, const ADMRect* rect)
{
    if (!rect) return;
    wxDC* dc = TextContext(drawer, text);
    if (!dc) return;
    // A wxRect built from two points includes both corners, so left 10 and right 30 make a box 21
    // pixels wide.
    wxRect box(wxPoint(rect->left, rect->top), wxPoint(rect->right, rect->bottom));
    // Centred only from side to side; the text stays at the top of the box.
    dc->DrawLabel(DecodeText(text), box, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
}

void WxDrawerDrawADMImage(ADMDrawerRef drawer, ADMImageRef image, const ADMPoint* topLeft)
{
    wxDC* dc = ContextOf(drawer);
    WxADMImage* i = ToWxADMImage(image);
    if (!dc || !i || !topLeft || !i->IsOk()) return;
    // The last argument leaves out the bitmap's mask, whereas resource pictures are drawn with
    // theirs.
    dc->DrawBitmap(*i, topLeft->x, topLeft->y, false);
}
