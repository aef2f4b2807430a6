// The Dialog Manager's Drawer suite (version 7): drawing in the draw procedures of dialogs and
// items and into off-screen images. Slots not named here are empty.
#pragma once
#include "ADMItem.h"

// Lays out the function table for painting through a drawer, the reference that draw procedures
// receive and that an image hands out while it is being drawn on. Colour, mode and font are set by
// calls of their own and are not passed to the shapes, so a caller sets them before the drawing
// calls they should affect. Points and rectangles go in by address, and text and pictures can be
// placed by a point or by a rectangle.
#define kADMDrawerSuite "ADM Drawer Suite"
#define kADMDrawerSuiteVersion7 7

// Drawing colour codes.
typedef ai::int32 ADMColor;
// The codes are neither contiguous nor in order, so each is spelled out; none can be derived from
// its neighbour, and they do not suit use as array indices.
enum : ADMColor {
    kADMWhiteColor = 1,
    kADMBlackColor = 0,
    kADMHiliteColor = 2,
    kADMWindowColor = 5,
    kADMShadowColor = 7,
    kADMButtonFaceColor = 10,
    kADMRedColor = 16,
    kADMBlueColor = 254,
    // Being negative, this code needs ADMColor to stay a signed type.
    kADMDummyColor = -1,  // also white
};

// Drawing modes: copy, or invert what is below.
typedef ai::int32 ADMDrawMode;
// Inverting is its own undo: drawing the same shape twice in this mode restores the pixels, which
// suits drag outlines and other temporary marks.
enum : ADMDrawMode { kADMNormalMode = 0, kADMXORMode = 1 };

struct ADMDrawerSuite7 {
    ADMSlot reserved0;
    void (*Clear)(ADMDrawerRef drawer);                                                   // 1
    void (*GetBoundsRect)(ADMDrawerRef drawer, ADMRect* rect);                            // 2
    // Twelve placeholders cover slots 3 to 14, so that SetRGBColor lands on 15.
    ADMSlot reserved3_14[12];
    void (*SetRGBColor)(ADMDrawerRef drawer, const ADMRGBColor* color);                   // 15
    ADMSlot reserved16;
    void (*SetADMColor)(ADMDrawerRef drawer, ADMColor color);                             // 17
    ADMSlot reserved18;
    void (*SetDrawMode)(ADMDrawerRef drawer, ADMDrawMode mode);                           // 19
    ADMSlot reserved20;
    void (*SetFont)(ADMDrawerRef drawer, ADMFont font);                                   // 21
    ADMSlot reserved22_23[2];
    void (*DrawLine)(ADMDrawerRef drawer, const ADMPoint* start, const ADMPoint* end);    // 24
    // The array carries no length of its own, so count must not exceed the number of points behind
    // the pointer. FillPolygon takes its points the same way.
    void (*DrawPolygon)(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count);     // 25
    void (*FillPolygon)(ADMDrawerRef drawer, const ADMPoint* points, ADMInt32 count);     // 26
    void (*DrawRect)(ADMDrawerRef drawer, const ADMRect* rect);                           // 27
    void (*FillRect)(ADMDrawerRef drawer, const ADMRect* rect);                           // 28
    ADMSlot reserved29;
    void (*DrawSunkenRect)(ADMDrawerRef drawer, const ADMRect* rect);                     // 30
    void (*DrawRaisedRect)(ADMDrawerRef drawer, const ADMRect* rect);                     // 31
    ADMSlot reserved32_33[2];
    void (*FillOval)(ADMDrawerRef drawer, const ADMRect* rect);                           // 34
    ADMSlot reserved35_36[2];
    // The picture is a resource named by plug-in and number together, because a number alone does
    // not tell whose resources to look in.
    void (*DrawResPicture)(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID,
                           const ADMPoint* topLeft);                                      // 37
    void (*DrawResPictureCentered)(ADMDrawerRef drawer, SPPluginRef plugin, ADMInt32 pictureID,
                                   const ADMRect* rect);                                  // 38
    ADMSlot reserved39_45[7];
    // Measuring goes through a drawer because the width depends on the font. Set the font before
    // measuring text that is to be aligned by hand.
    ADMInt32 (*GetTextWidth)(ADMDrawerRef drawer, const char* text);                      // 46
    ADMSlot reserved47_48[2];
    void (*DrawText)(ADMDrawerRef drawer, const char* text, const ADMPoint* point);       // 49
    ADMSlot reserved50;
    void (*DrawTextLeft)(ADMDrawerRef drawer, const char* text, const ADMRect* rect);     // 51
    ADMSlot reserved52;
    void (*DrawTextCentered)(ADMDrawerRef drawer, const char* text, const ADMRect* rect); // 53
    ADMSlot reserved54_62[9];
    void (*DrawADMImage)(ADMDrawerRef drawer, ADMImageRef image, const ADMPoint* topLeft);  // 63
};

static_assert(ADM_SLOT_OF(ADMDrawerSuite7, GetBoundsRect) == 2, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, SetRGBColor) == 15, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, SetADMColor) == 17, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, SetDrawMode) == 19, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, SetFont) == 21, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawLine) == 24, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, FillRect) == 28, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawSunkenRect) == 30, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, FillOval) == 34, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawResPicture) == 37, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, GetTextWidth) == 46, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawText) == 49, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawTextLeft) == 51, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawTextCentered) == 53, "slot layout");
static_assert(ADM_SLOT_OF(ADMDrawerSuite7, DrawADMImage) == 63, "slot layout");
// DrawADMImage has index 63, and counting from 0 makes that 64 slots.
static_assert(sizeof(ADMDrawerSuite7) == 64 * sizeof(ADMSlot), "slot count");
