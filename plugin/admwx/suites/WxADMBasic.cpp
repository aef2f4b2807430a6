/*
 * Implements the basic services of the toolkit: alerts and ruler units go through to the host's
 * suites, while screen bounds, the colour chooser and popup menus are done with wxWidgets. The
 * host suites are fetched through the toolkit context on each call, because they are present only
 * while a host message is handled. Whatever needs a display tests for one first and reports
 * failure without it. A popup menu passes from creation through display to destruction as an
 * opaque list reference that the caller holds.
 */
#include "admwx/suites/WxADMBasic.h"

#include <cstdio>

#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/ToolkitContext.h"
#include "admwx/widgets/WxADMList.h"
#include "admwx/widgets/WxWidgetsApp.h"

ADMBasicSuite5 wxADMBasicSuite5 = {};

void WxADMBasic5AcquireProc()
{
    ADMBasicSuite5& s = wxADMBasicSuite5;
    s.ErrorAlert = WxErrorAlert;
    s.MessageAlert = WxMessageAlert;
    s.GetScreenDimensions = WxGetScreenDimensions;
    s.ChooseColor = WxChooseColor;
    s.SetAppUnits = WxSetAppUnits;
    s.GetAppUnits = WxGetAppUnits;
    s.GetWorkspaceBounds = WxGetWorkspaceBounds;
    s.GetPaletteLayoutBounds = WxGetPaletteLayoutBounds;
    s.CreateMenu = WxCreateMenu;
    s.DisplayMenu = WxDisplayMenu;
    s.DestroyMenu = WxDestroyMenu;
    s.YesNoAlert = WxYesNoAlert;
}

// Alerts go to the host, which shows them (or, without a window, records and prints them).
// The text is UTF-8 or, from a Western language file, Mac Roman; the string class tells which.
void WxErrorAlert(const char* text)
{
    if (AIUserSuite* user = ToolkitUser())
        user->ErrorAlert(ai::UnicodeString(text));
    else
        std::fprintf(stderr, "Zelvane: %s\n", ai::DisplayTextToUTF8(text).c_str());
}

void WxMessageAlert(const char* text)
{
    if (AIUserSuite* user = ToolkitUser())
        user->MessageAlert(ai::UnicodeString(text));
    else
        std::fprintf(stderr, "Zelvane: %s\n", ai::DisplayTextToUTF8(text).c_str());
}

ADMInt32 WxYesNoAlert(const char* text)
{
    // Without the host nobody can be asked, so the answer is 0 and, unlike in the other two
    // alerts, the text is not printed.
    AIUserSuite* user = ToolkitUser();
    if (!user) return 0;
    return user->YesNoAlert(ai::UnicodeString(text));
}

namespace {
// The client area of the display; false without a display.
bool ClientArea(int& x, int& y, int& width, int& height)
{
    // wxWidgets can measure the screen only with a display open, so the outputs stay unset on
    // false and callers must not read them.
    if (!WxGuiAvailable()) return false;
    wxClientDisplayRect(&x, &y, &width, &height);
    return true;
}
}  // namespace

ADMBoolean WxGetWorkspaceBounds(ADMRect* dims)
{
    int x, y, width, height;
    if (!ClientArea(x, y, width, height)) {
        *dims = ADMRect{0, 0, 0, 0};
        return false;
    }
    dims->left = x + 4;
    dims->top = y + 4;
    dims->right = width - 12;
    dims->bottom = height - 32;
    return true;
}

ADMBoolean WxGetPaletteLayoutBounds(ADMRect* dims)
{
    int x, y, width, height;
    if (!ClientArea(x, y, width, height)) {
        *dims = ADMRect{0, 0, 0, 0};
        return false;
    }
    dims->left = x;
    dims->top = y;
    dims->right = width;
    dims->bottom = height;
    return true;
}

ADMBoolean WxGetScreenDimensions(const ADMPoint* point, ADMRect* dims)
{
    // The point does not select a screen: dims receives the workspace bounds, and the result tells
    // whether the point lies within them, edges included. False can therefore mean either no
    // display, with dims all zero, or a point outside, with dims valid.
    if (!WxGetWorkspaceBounds(dims)) return false;
    return dims->left <= point->x && point->x <= dims->right && dims->top <= point->y && point->y <= dims->bottom;
}

ADMBoolean WxChooseColor(ADMPoint where, const ADMRGBColor* in, ADMRGBColor* out)
{
    if (!WxGuiAvailable()) {
        AlertNoDisplay();
        return false;
    }
    wxColourData data;
    // ADM colour channels have 16 bits and wxColour's have 8, so the low byte is dropped: 0x8040
    // becomes 0x80.
    data.SetColour(wxColour(in->red >> 8, in->green >> 8, in->blue >> 8, 255));
    wxColourDialog dialog(ToolkitParentWindow(), &data);
    dialog.Move(where.x, where.y);
    // On cancel, as without a display, *out keeps its old value.
    if (dialog.ShowModal() != wxID_OK) return false;
    wxColour chosen = dialog.GetColourData().GetColour();
    // Multiplying by 256 undoes the shift above: 0x80 comes back as 0x8000, and 255 becomes 65280,
    // which shifts down to 255 again.
    out->red = (ai::uint16)(chosen.Red() * 256);
    out->green = (ai::uint16)(chosen.Green() * 256);
    out->blue = (ai::uint16)(chosen.Blue() * 256);
    return true;
}

ADMUnits AdmUnitsForRulerUnits(ai::int16 rulerUnits)
{
    // The seven units here mirror those in RulerUnitsForAdmUnits, so a unit survives the way there
    // and back; a new one has to be added to both.
    switch (rulerUnits) {
    case kInchesUnits: return kADMInchUnits;
    case kCentimetersUnits: return kADMCentimeterUnits;
    case kPointsUnits: return kADMPointUnits;
    case kPicasUnits: return kADMPicaUnits;
    case kMillimetersUnits: return kADMMillimeterUnits;
    case kPixelsUnits: return kADMPixelUnits;
    case kQUnits: return kADMQUnits;
    default: return kADMNoUnits;
    }
}

ai::int16 RulerUnitsForAdmUnits(ADMUnits units)
{
    switch (units) {
    case kADMPointUnits: return kPointsUnits;
    case kADMInchUnits: return kInchesUnits;
    case kADMMillimeterUnits: return kMillimetersUnits;
    case kADMCentimeterUnits: return kCentimetersUnits;
    case kADMPicaUnits: return kPicasUnits;
    case kADMQUnits: return kQUnits;
    case kADMPixelUnits: return kPixelsUnits;
    default: return kUnknownUnits;  // percent, degrees, base 16: the rulers have no such unit
    }
}

ADMUnits WxGetAppUnits(ADMUnits)
{
    // Starting from the unknown code makes a missing document suite come out as kADMNoUnits.
    ai::int16 rulerUnits = kUnknownUnits;
    if (AIDocumentSuite* document = ToolkitDocument()) document->GetDocumentRulerUnits(&rulerUnits);
    return AdmUnitsForRulerUnits(rulerUnits);
}

ADMErr WxSetAppUnits(ADMUnits, ADMUnits actualUnits)
{
    AIDocumentSuite* document = ToolkitDocument();
    if (!document) return kSuiteNotFoundErr;
    // Only the second argument counts. The host's own error code is passed on to the caller.
    return document->SetDocumentRulerUnits(RulerUnitsForAdmUnits(actualUnits));
}

ADMErr WxCreateMenu(ADMListRef* menu)
{
    if (!WxGuiAvailable()) {
        // A menu is a GTK object: it cannot even be built without a display.
        *menu = nullptr;
        AlertNoDisplay();
        return kNoWindowErr;
    }
    *menu = reinterpret_cast<ADMListRef>(new WxADMList(new wxMenu(0)));
    return kNoErr;
}

ADMErr WxDisplayMenu(ADMListRef menu, ADMDialogRef dialog, ADMPoint where)
{
    WxADMList* list = reinterpret_cast<WxADMList*>(menu);
    // A null reference, such as WxCreateMenu leaves without a display, is refused here before a
    // second alert could appear.
    if (!list) return kBadParameterErr;
    if (!WxGuiAvailable()) {
        AlertNoDisplay();
        return kNoWindowErr;
    }
    list->ADM_DisplayMenu(dialog, where);
    return kNoErr;
}

ADMErr WxDestroyMenu(ADMListRef menu)
{
    WxADMList* list = reinterpret_cast<WxADMList*>(menu);
    // Only lists that stand for a popup menu are deleted here; for others, and for null, the call
    // does nothing and still reports success.
    if (list && list->IsPopupMenu()) {
        // The menu is fetched first because it can be reached only through the list, and deleted
        // last so that it outlives the list wrapped around it.
        wxMenu* popup = list->ADM_GetMenuRef();
        delete list;
        delete popup;
    }
    return kNoErr;
}
