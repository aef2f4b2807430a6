// The Dialog Manager suite records. Basic and Host are declared in their own headers; the object
// suites are slot arrays sized to their highest slot, filled by the toolkit's acquire procedures.
#pragma once
#include "ADMBasic.h"
#include "ADMHost.h"

#define ZV_ADM_SLOT_RECORD(Type, slots) \
    struct Type {                       \
        ADMSlot slot[slots];            \
    };
ZV_ADM_SLOT_RECORD(ADMDialogSuite3, 78)
ZV_ADM_SLOT_RECORD(ADMItemSuite4, 110)
ZV_ADM_SLOT_RECORD(ADMDrawerSuite7, 64)
ZV_ADM_SLOT_RECORD(ADMNotifierSuite1, 4)
ZV_ADM_SLOT_RECORD(ADMIconSuite1, 8)
ZV_ADM_SLOT_RECORD(ADMListSuite1, 32)
ZV_ADM_SLOT_RECORD(ADMEntrySuite2, 41)
ZV_ADM_SLOT_RECORD(ADMTrackerSuite2, 8)
ZV_ADM_SLOT_RECORD(ADMImageSuite1, 10)
ZV_ADM_SLOT_RECORD(ADMDialogGroupSuite1, 8)
#undef ZV_ADM_SLOT_RECORD
