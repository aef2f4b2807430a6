// GTK's default theme gives spin fields a minimum height of about 34 pixels and wide step
// buttons, and push buttons 16 pixels of padding on each side; the dialogs' layouts give fields
// 18 to 20 pixels and buttons room for their text only. These styles shrink the padding and
// minimum sizes so a control shows its value or text at the size the layout gives it.
#pragma once

class wxWindow;

void WxApplyCompactSpinStyle(wxWindow* spin);
void WxApplyCompactButtonStyle(wxWindow* button);
// Check boxes: the theme's box and its margins fit a 15 to 16 pixel line.
void WxApplyCompactCheckStyle(wxWindow* check);
