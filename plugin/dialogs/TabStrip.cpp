/*
 * Paints the tab header and the frame below it as lines and fills in layers, each covering part of
 * the one before, so the order of the steps matters. Positions come from the drawer's bounds, the
 * scale factor and the measured label.
 */
#include "dialogs/TabStrip.h"

#include "core/Globals.h"
#include "core/Suites.h"

void DrawTabImage(ADMDrawerRef drawer, const char* label)
{
    const double s = g && g->ScaleFactor > 0 ? g->ScaleFactor : 1.0;
    ADMRect r{};
    sADMDrawer->GetBoundsRect(drawer, &r);
    const ADMRGBColor grey{0x5555, 0x5555, 0x5555};
    auto line = [&](ai::int32 x0, ai::int32 y0, ai::int32 x1, ai::int32 y1) {
        ADMPoint a{x0, y0}, b{x1, y1};
        sADMDrawer->DrawLine(drawer, &a, &b);
    };
    // For an item 15 units high, such as item 50 of the braille dialog, this is its bottom edge.
    const ai::int32 B = r.top + (ai::int32)(15 * s);
    // The frame of the settings area, with its light inner edge.
    ADMRect area{r.left, B, r.right, r.bottom};
    sADMDrawer->SetRGBColor(drawer, &grey);
    sADMDrawer->DrawRect(drawer, &area);
    sADMDrawer->SetADMColor(drawer, kADMWhiteColor);
    line(r.left + 1, B + 1, r.left + 1, r.bottom - 2);
    line(r.left + 1, B + 1, r.right - 2, B + 1);
    // The strip above it in the background colour.
    sADMDrawer->SetADMColor(drawer, kADMWindowColor);
    // Paints over the top edge of the frame just drawn; the tab outline below redraws it where it
    // belongs.
    line(r.left + 1, B, r.right - 1, B);
    line(r.left + 2, B + 1, r.right - 2, B + 1);
    ADMRect strip{r.left, r.top, r.right, B};
    sADMDrawer->FillRect(drawer, &strip);
    // The tab, its right edge slanted at 45 degrees.
    const ai::int32 x = (ai::int32)(5 * s);
    ai::int32 w = sADMDrawer->GetTextWidth(drawer, label);
    // The label is measured again after the font change, since the tab's width follows from it.
    if (r.right - r.left < w + 30) {
        sADMDrawer->SetFont(drawer, kADMPaletteFont);
        w = sADMDrawer->GetTextWidth(drawer, label);
    }
    const ai::int32 tabRight = x + w + (ai::int32)(10 * s), slant = B - r.top;
    sADMDrawer->SetRGBColor(drawer, &grey);
    line(r.left, B, x, B);
    line(x, B, x, r.top);
    line(x, r.top, tabRight, r.top);
    line(tabRight, r.top, tabRight + slant, B);
    line(tabRight + slant, B, r.right, B);
    sADMDrawer->SetADMColor(drawer, kADMBlackColor);
    ADMPoint at{x + (ai::int32)(5 * s), B - (ai::int32)(2 * s)};
    sADMDrawer->DrawText(drawer, label, &at);
    // The highlight one pixel inside.
    sADMDrawer->SetADMColor(drawer, kADMWhiteColor);
    // At scale 1 with a label 60 wide this is 75, the same as tabRight, but one row lower, where
    // the grey slant has already reached 76.
    const ai::int32 innerRight = x + 1 + w + (ai::int32)(9 * s);
    line(r.left + 1, B + 1, x + 1, B + 1);
    line(x + 1, B + 1, x + 1, r.top + 1);
    line(x + 1, r.top + 1, innerRight, r.top + 1);
    line(innerRight, r.top + 1, innerRight + slant, B + 1);
    line(innerRight + slant, B + 1, r.right - 2, B + 1);
}
