// The Dialog Manager's Host suite (version 6).
#pragma once
#include "ADMBasic.h"

#define kADMHostSuite "ADM Host Suite"
#define kADMHostSuiteVersion6 6

struct ADMHostSuite6 {
    ADMSlot reserved0_16[17];
    // The user-interface language code, NUL-terminated, cut to fit `capacity` bytes.
    void (*GetADMLanguageCode)(char* languageCode, size_t capacity);  // 17
};
static_assert(ADM_SLOT_OF(ADMHostSuite6, GetADMLanguageCode) == 17, "slot layout");
