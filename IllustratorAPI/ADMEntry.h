// The Dialog Manager's Entry suite (version 2): one row of an ADM list. Slots not named here are
// empty.
#pragma once
#include "ADMList.h"

// Lays out the function table for a single row, reached through an entry reference that the List
// suite hands out or that a list's own procedures receive. The row carries an identifier, user
// data, text, a picture and state flags, and it leads back to its list through GetList. The
// default draw, track and notify slots let custom list procedures pass on the cases they do not
// handle themselves.
#define kADMEntrySuite "ADM Entry Suite"
#define kADMEntrySuiteVersion2 2

struct ADMEntrySuite2 {
    ADMEntryRef (*Create)(ADMListRef list);                                   // 0
    void (*Destroy)(ADMEntryRef entry);                                       // 1
    void (*DefaultDraw)(ADMEntryRef entry, ADMDrawerRef drawer);              // 2
    ADMBoolean (*DefaultTrack)(ADMEntryRef entry, ADMTrackerRef tracker);     // 3
    void (*DefaultNotify)(ADMEntryRef entry, ADMNotifierRef notifier);        // 4
    ADMSlot reserved5;
    // The index is the row's place in the list, so it changes when rows before it are inserted or
    // removed, while the identifier set with SetID belongs to the row. Code that has to find a row
    // again later should hold the identifier.
    ADMInt32 (*GetIndex)(ADMEntryRef entry);                                  // 6
    ADMListRef (*GetList)(ADMEntryRef entry);                                 // 7
    void (*SetID)(ADMEntryRef entry, ADMInt32 entryID);                       // 8
    ADMInt32 (*GetID)(ADMEntryRef entry);                                     // 9
    // The pointer is untyped, and neither this suite nor the List suite names a destroy procedure
    // for rows, so whoever allocates the data has to arrange its release before the row goes.
    void (*SetUserData)(ADMEntryRef entry, ADMUserData data);                 // 10
    ADMUserData (*GetUserData)(ADMEntryRef entry);                            // 11
    void (*Select)(ADMEntryRef entry, ADMBoolean select);                     // 12
    ADMBoolean (*IsSelected)(ADMEntryRef entry);                              // 13
    ADMSlot reserved14_15[2];
    void (*Enable)(ADMEntryRef entry, ADMBoolean enable);                     // 16
    ADMBoolean (*IsEnabled)(ADMEntryRef entry);                               // 17
    ADMSlot reserved18;
    ADMBoolean (*IsActive)(ADMEntryRef entry);                                // 19
    void (*Check)(ADMEntryRef entry, ADMBoolean check);                       // 20
    ADMSlot reserved21;
    void (*MakeSeparator)(ADMEntryRef entry, ADMBoolean separator);           // 22
    ADMSlot reserved23;
    void (*GetLocalRect)(ADMEntryRef entry, ADMRect* rect);                   // 24
    void (*GetBoundsRect)(ADMEntryRef entry, ADMRect* rect);                  // 25
    ADMSlot reserved26_29[4];
    void (*Invalidate)(ADMEntryRef entry);                                    // 30
    ADMSlot reserved31_32[2];
    void (*SetPictureID)(ADMEntryRef entry, ADMInt32 pictureID);              // 33
    ADMInt32 (*GetPictureID)(ADMEntryRef entry);                              // 34
    ADMSlot reserved35_38[4];
    void (*SetText)(ADMEntryRef entry, const char* text);                     // 39
    // The caller supplies the buffer and its length; unlike items, rows have no slot that reports
    // the text length beforehand.
    void (*GetText)(ADMEntryRef entry, char* text, ADMInt32 length);          // 40
};

static_assert(ADM_SLOT_OF(ADMEntrySuite2, DefaultNotify) == 4, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, GetIndex) == 6, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, IsSelected) == 13, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, Enable) == 16, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, IsActive) == 19, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, Check) == 20, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, MakeSeparator) == 22, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, GetLocalRect) == 24, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, Invalidate) == 30, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, SetPictureID) == 33, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, SetText) == 39, "slot layout");
static_assert(ADM_SLOT_OF(ADMEntrySuite2, GetText) == 40, "slot layout");
static_assert(sizeof(ADMEntrySuite2) == 41 * sizeof(ADMSlot), "slot count");
