// The Dialog Manager's Tracker suite (version 2): the mouse or key event a track procedure is
// handed, with its point, action and modifier keys. Slots not named here are empty.
#pragma once
#include "ADMItem.h"

#define kADMTrackerSuite "ADM Tracker Suite"
#define kADMTrackerSuiteVersion2 2

typedef ai::int32 ADMMouseState;

// Actions.
enum : ADMAction {
    kADMMouseMovedDownAction = 1,
    kADMMouseMovedUpAction = -1,
    kADMButtonDownAction = 2,
    kADMButtonUpAction = -2,
    kADMRightButtonDownAction = 4,
    kADMRightButtonUpAction = -4,
    kADMDummyAction = 0x7FFFFFFF,
};

// Modifier bits.
enum : ADMModifiers {
    kADMButtonDownModifier = 0x4,
    kADMMiddleButtonDownModifier = 0x8,
    kADMRightButtonDownModifier = 0x10,
    kADMShiftKeyModifier = 0x20,
    kADMMenuKeyModifier = 0x40,
    kADMModKeyModifier = 0x80,
    kADMControlKeyModifier = 0x100,
    kADMDoubleClickModifier = 0x800,
};

struct ADMTrackerSuite2 {
    void (*GetPoint)(ADMTrackerRef tracker, ADMPoint* point);                 // 0
    ADMAction (*GetAction)(ADMTrackerRef tracker);                            // 1
    ADMModifiers (*GetModifiers)(ADMTrackerRef tracker);                      // 2
    ADMSlot reserved3;
    ADMBoolean (*TestModifier)(ADMTrackerRef tracker, ADMModifiers modifier);  // 4
    ADMSlot reserved5_6[2];
    ADMMouseState (*GetMouseState)(ADMTrackerRef tracker);                    // 7
};
static_assert(ADM_SLOT_OF(ADMTrackerSuite2, TestModifier) == 4, "slot layout");
static_assert(ADM_SLOT_OF(ADMTrackerSuite2, GetMouseState) == 7, "slot layout");
static_assert(sizeof(ADMTrackerSuite2) == 8 * sizeof(ADMSlot), "slot count");
