// The toolkit's ADM Basic suite (version 5): alerts, units, the colour chooser, popup menus and
// screen bounds.
#pragma once
#include "ADMBasic.h"

void WxErrorAlert(const char* text);
void WxMessageAlert(const char* text);
ADMInt32 WxYesNoAlert(const char* text);
ADMBoolean WxGetScreenDimensions(const ADMPoint* point, ADMRect* dims);
ADMBoolean WxChooseColor(ADMPoint where, const ADMRGBColor* in, ADMRGBColor* out);
ADMErr WxSetAppUnits(ADMUnits appUnits, ADMUnits actualUnits);
ADMUnits WxGetAppUnits(ADMUnits appUnits);
ADMBoolean WxGetWorkspaceBounds(ADMRect* dims);
ADMBoolean WxGetPaletteLayoutBounds(ADMRect* dims);
ADMErr WxCreateMenu(ADMListRef* menu);
ADMErr WxDisplayMenu(ADMListRef menu, ADMDialogRef dialog, ADMPoint where);
ADMErr WxDestroyMenu(ADMListRef menu);

// Ruler unit code of the host ↔ ADM unit code.
ADMUnits AdmUnitsForRulerUnits(ai::int16 rulerUnits);
ai::int16 RulerUnitsForAdmUnits(ADMUnits units);
