// The Dialog Manager's List suite (version 1): the rows behind a list box, a pop-up list or a
// popup menu, with the procedures that notify, draw and track them. Slots not named here are
// empty.
#pragma once
#include "ADMItem.h"

// Lays out the function table for a set of rows, whose reference comes from a list-bearing item or
// from the Basic suite's CreateMenu. Procedures, row height and text rectangle are set once for
// the whole list, while the content of each row is set through the Entry suite on the references
// handed out here. Rows can be reached by position, by identifier or as the active one.
#define kADMListSuite "ADM List Suite"
#define kADMListSuiteVersion1 1

// These procedures receive the row and not the list; GetList in the Entry suite leads back when
// the list is needed.
typedef void (*ADMEntryNotifyProc)(ADMEntryRef entry, ADMNotifierRef notifier);
typedef void (*ADMEntryDrawProc)(ADMEntryRef entry, ADMDrawerRef drawer);
typedef ADMBoolean (*ADMEntryTrackProc)(ADMEntryRef entry, ADMTrackerRef tracker);

struct ADMListSuite1 {
    ADMSlot reserved0_1[2];
    ADMItemRef (*GetItem)(ADMListRef list);                                   // 2
    ADMSlot reserved3_6[4];
    void (*SetDrawProc)(ADMListRef list, ADMEntryDrawProc proc);              // 7
    ADMSlot reserved8;
    void (*SetTrackProc)(ADMListRef list, ADMEntryTrackProc proc);            // 9
    ADMSlot reserved10;
    void (*SetNotifyProc)(ADMListRef list, ADMEntryNotifyProc proc);          // 11
    ADMSlot reserved12_16[5];
    void (*SetEntryHeight)(ADMListRef list, ADMInt32 height);                 // 17
    ADMSlot reserved18;
    void (*SetEntryTextRect)(ADMListRef list, const ADMRect* rect);           // 19
    void (*GetEntryTextRect)(ADMListRef list, ADMRect* rect);                 // 20
    // Answers the new row, which the Entry suite then gives its text and identifier. Inserting or
    // removing shifts the rows behind, so remove several from the highest index down: once row 2
    // is gone, the former row 3 is row 2.
    ADMEntryRef (*InsertEntry)(ADMListRef list, ADMInt32 index);              // 21
    void (*RemoveEntry)(ADMListRef list, ADMInt32 index);                     // 22
    // Looks up the identifier given with SetID, while IndexEntry takes a position. Both parameters
    // are plain ADMInt32, so the compiler does not notice a mix-up.
    ADMEntryRef (*GetEntry)(ADMListRef list, ADMInt32 entryID);               // 23
    ADMEntryRef (*IndexEntry)(ADMListRef list, ADMInt32 index);               // 24
    ADMSlot reserved25_26[2];
    ADMEntryRef (*GetActiveEntry)(ADMListRef list);                           // 27
    ADMSlot reserved28;
    ADMInt32 (*NumberOfEntries)(ADMListRef list);                             // 29
    ADMInt32 (*NumberOfSelectedEntries)(ADMListRef list);                     // 30
    void (*SetMask)(ADMListRef list, ADMActionMask mask);                     // 31
};

static_assert(ADM_SLOT_OF(ADMListSuite1, GetItem) == 2, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetDrawProc) == 7, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetTrackProc) == 9, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetNotifyProc) == 11, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetEntryHeight) == 17, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetEntryTextRect) == 19, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, IndexEntry) == 24, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, GetActiveEntry) == 27, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, NumberOfEntries) == 29, "slot layout");
static_assert(ADM_SLOT_OF(ADMListSuite1, SetMask) == 31, "slot layout");
static_assert(sizeof(ADMListSuite1) == 32 * sizeof(ADMSlot), "slot count");
