// The Dialog Manager's Image suite (version 1): off-screen images with a drawer and direct pixel
// access. Slots not named here are empty.
#pragma once
#include "ADMBasic.h"

#define kADMImageSuite "ADM Image Suite"
#define kADMImageSuiteVersion1 1

typedef unsigned char* ADMBytePtr;

struct ADMImageSuite1 {
    ADMImageRef (*Create)(ADMInt32 width, ADMInt32 height);   // 0
    void (*Destroy)(ADMImageRef image);                       // 1
    ADMSlot reserved2_5[4];
    // Pixels: 3 bytes (red, green, blue) per pixel, rows top to bottom, width * 3 bytes a row.
    ADMBytePtr (*BeginBaseAddressAccess)(ADMImageRef image);  // 6
    ADMErr (*EndBaseAddressAccess)(ADMImageRef image);        // 7
    ADMDrawerRef (*BeginADMDrawer)(ADMImageRef image);        // 8
    void (*EndADMDrawer)(ADMImageRef image);                  // 9
};

static_assert(ADM_SLOT_OF(ADMImageSuite1, Destroy) == 1, "slot layout");
static_assert(ADM_SLOT_OF(ADMImageSuite1, BeginBaseAddressAccess) == 6, "slot layout");
static_assert(ADM_SLOT_OF(ADMImageSuite1, EndADMDrawer) == 9, "slot layout");
static_assert(sizeof(ADMImageSuite1) == 10 * sizeof(ADMSlot), "slot count");
