// The Dialog Manager's Basic suite (version 5): alerts, units, colour chooser, popup menus and
// screen bounds. Slots not named here are empty.
#pragma once
#include <cstddef>
#include "ADMTypes.h"

// Lays out a table of function pointers that callers request by suite name and version and then
// reach by position. Since the position is what counts, empty slots stay in the struct as
// placeholders, and the checks at the end stop the build if a checked member moves. The slot macro
// defined here also serves the other suite headers, which include this one directly or through the
// item header.
#define kADMBasicSuite "ADM Basic Suite"
#define kADMBasicSuiteVersion5 5

struct ADMBasicSuite5 {
    ADMSlot reserved0, reserved1;
    void (*ErrorAlert)(const char* text);                                       // 2
    void (*MessageAlert)(const char* text);                                     // 3
    ADMSlot reserved4;
    ADMBoolean (*GetScreenDimensions)(const ADMPoint* point, ADMRect* dims);    // 5
    ADMSlot reserved6_12[7];
    ADMBoolean (*ChooseColor)(ADMPoint where, const ADMRGBColor* in, ADMRGBColor* out);  // 13
    ADMErr (*SetAppUnits)(ADMUnits appUnits, ADMUnits actualUnits);             // 14
    ADMUnits (*GetAppUnits)(ADMUnits appUnits);                                 // 15
    ADMSlot reserved16_22[7];
    ADMBoolean (*GetWorkspaceBounds)(ADMRect* dims);                            // 23
    ADMBoolean (*GetPaletteLayoutBounds)(ADMRect* dims);                        // 24
    ADMSlot reserved25_29[5];
    // The menu comes back as a list reference, so its rows are filled in through the List suite
    // between this call and DisplayMenu.
    ADMErr (*CreateMenu)(ADMListRef* menu);                                     // 30
    ADMErr (*DisplayMenu)(ADMListRef menu, ADMDialogRef dialog, ADMPoint where);  // 31
    ADMErr (*DestroyMenu)(ADMListRef menu);                                     // 32
    ADMSlot reserved33_34[2];
    ADMInt32 (*YesNoAlert)(const char* text);                                   // 35
};

// Turns a byte offset into a slot index, which works because the members are one slot wide or
// arrays of slots. With 8-byte slots ErrorAlert sits at offset 16, and 16 / 8 = 2.
#define ADM_SLOT_OF(Suite, member) (offsetof(Suite, member) / sizeof(ADMSlot))
static_assert(ADM_SLOT_OF(ADMBasicSuite5, ErrorAlert) == 2, "slot layout");
static_assert(ADM_SLOT_OF(ADMBasicSuite5, GetScreenDimensions) == 5, "slot layout");
static_assert(ADM_SLOT_OF(ADMBasicSuite5, ChooseColor) == 13, "slot layout");
static_assert(ADM_SLOT_OF(ADMBasicSuite5, GetWorkspaceBounds) == 23, "slot layout");
static_assert(ADM_SLOT_OF(ADMBasicSuite5, CreateMenu) == 30, "slot layout");
static_assert(ADM_SLOT_OF(ADMBasicSuite5, YesNoAlert) == 35, "slot layout");
static_assert(sizeof(ADMBasicSuite5) == 36 * sizeof(ADMSlot), "slot count");
