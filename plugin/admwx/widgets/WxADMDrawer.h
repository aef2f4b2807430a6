// WxADMDrawer: the drawer handed to draw procedures, a drawing colour over a device context.
//
// Dialogs and items wrap their paint context in a drawer for the duration of one draw procedure
// call; an off-screen image (WxADMImage) hands out a drawer over its memory context. The Drawer
// suite's operations select the pen and brush they need on the context and leave them selected.
#pragma once
#include <functional>

#include <wx/colour.h>

#include "ADMSuites.h"

class wxDC;
class wxWindow;

class WxADMDrawer {
public:
    // The context is not owned; the colour starts black.
    explicit WxADMDrawer(wxDC* dc);

    wxDC* ADM_GetDC() const { return fDC; }
    const wxColour& ADM_GetWxColour() const { return fColour; }
    void ADM_SetWxColour(const wxColour& colour) { fColour = colour; }

private:
    wxDC* fDC;
    wxColour fColour;
};

inline WxADMDrawer* ToWxADMDrawer(ADMDrawerRef d) { return reinterpret_cast<WxADMDrawer*>(d); }
inline ADMDrawerRef ToADMDrawerRef(WxADMDrawer* d) { return reinterpret_cast<ADMDrawerRef>(d); }

// The colour an ADM colour code stands for on `dc`: codes 5 and 10 are the context's background
// colour; codes outside the table give an unset colour.
wxColour WxColourOfADMColor(ADMColor color, wxDC* dc);

// Drawer suite operations. A null drawer, rectangle, point or text draws nothing.
void WxDrawerClear(ADMDrawerRef drawer);
void WxDrawerGetBoundsRect(ADMDrawerRef drawer, ADMRect* rect);
void WxDrawerSetRGBColor(ADMDrawerRef drawer, const ADMRGBColor* color);
void WxDrawerSetADMColor(ADMDrawerRef drawer, ADMColor color);
void WxDrawerSetDrawMode(ADMDrawerRef drawer, ADMDrawMode mode);
void WxDrawerSetFont(ADMDrawerRef drawer, ADMFont font);
void WxDrawerDrawLine(ADMDrawerRef drawer, const ADMPoint* start, const ADMPoint* end);
void WxDrawerDrawPolygon(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count);
void WxDrawerFillPolygon(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count);
void WxDrawerDrawRect(ADMDrawerRef drawer, const ADMRect* rect);
void WxDrawerFillRect(ADMDrawerRef drawer, const ADMRect* rect);
void WxDrawerDrawSunkenRect(ADMDrawerRef drawer, const ADMRect* rect);
void WxDrawerDrawRaisedRect(ADMDrawerRef drawer, const ADMRect* rect);
void WxDrawerFillOval(ADMDrawerRef drawer, const ADMRect* rect);
void WxDrawerDrawResPicture(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID, const ADMPoint* topLeft);
void WxDrawerDrawResPictureCentered(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID, const ADMRect* rect);
ADMInt32 WxDrawerGetTextWidth(ADMDrawerRef drawer, const char* text);
void WxDrawerDrawText(ADMDrawerRef drawer, const char* text, const ADMPoint* point);
void WxDrawerDrawTextLeft(ADMDrawerRef drawer, const char* text, const ADMRect* rect);
void WxDrawerDrawTextCentered(ADMDrawerRef drawer, const char* text, const ADMRect* rect);
void WxDrawerDrawADMImage(ADMDrawerRef drawer, ADMImageRef image, const ADMPoint* topLeft);

// wxGTK sends no paint events to native controls (check boxes, static bitmaps, static boxes):
// their own drawing is replaced by `paint`, called whenever the toolkit draws the control, with a
// memory context of the control's size whose background brush is the control's background
// colour. Elsewhere the control's paint events do the work and this does nothing.
void WxDrawNativeControl(wxWindow* control, std::function<void(wxDC&)> paint);
