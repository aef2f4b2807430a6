// The Dialog Manager's Notifier suite (version 1): what a notify procedure is told.
#pragma once
#include "ADMItem.h"

#define kADMNotifierSuite "ADM Notifier Suite"
#define kADMNotifierSuiteVersion1 1

// Each member is one slot found by its position, so reordering them would send callers to the
// wrong function.
struct ADMNotifierSuite1 {
    ADMItemRef (*GetItem)(ADMNotifierRef notifier);                                   // 0
    ADMDialogRef (*GetDialog)(ADMNotifierRef notifier);                               // 1
    ADMBoolean (*IsNotifierType)(ADMNotifierRef notifier, ADMNotifierType type);      // 2
    void (*GetNotifierType)(ADMNotifierRef notifier, char* type, ADMInt32 length);    // 3
};
static_assert(ADM_SLOT_OF(ADMNotifierSuite1, GetNotifierType) == 3, "slot layout");
// Slots count from 0, so a last member at slot 3 means four in all; one added after it stops the
// build here.
static_assert(sizeof(ADMNotifierSuite1) == 4 * sizeof(ADMSlot), "slot count");
