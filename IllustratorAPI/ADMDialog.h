// The Dialog Manager's Dialog suite (version 3): creating and running dialogs, their default and
// cancel items, geometry, and the draw and destroy procedures. Slots not named here are empty.
#pragma once
#include "ADMItem.h"

// Lays out the function table for whole windows, as opposed to the controls inside them. A caller
// either creates a dialog and keeps the returned reference, or runs one modally and gets back only
// an item identifier. In both cases an init procedure receives the dialog, and items can be made
// or looked up from there by identifier. Draw and destroy procedures are attached to the same
// reference, and EndModal takes the identifier with which a modal run ends.
#define kADMDialogSuite "ADM Dialog Suite"
#define kADMDialogSuiteVersion3 3

typedef ai::int32 ADMDialogStyle;

// This is the one dialog procedure that answers an error code, so setup can report a failure.
typedef ASErr (*ADMDialogInitProc)(ADMDialogRef dialog);
typedef void (*ADMDialogDrawProc)(ADMDialogRef dialog, ADMDrawerRef drawer);
typedef void (*ADMDialogDestroyProc)(ADMDialogRef dialog);
// The timer reference comes with the dialog, so one procedure can serve several timers and tell
// them apart.
typedef ADMBoolean (*ADMDialogTimerProc)(ADMDialogRef dialog, ADMTimerRef timer);
typedef void (*ADMDialogTimerAbortProc)(ADMDialogRef dialog, ADMTimerRef timer, ADMAction abortAction);

// The identifier of no item.
constexpr ADMInt32 kADMNoItemID = -1;

struct ADMDialogSuite3 {
    // The init procedure's signature has no place for userData; GetUserData is the slot that reads
    // the pointer from a dialog.
    ADMDialogRef (*Create)(SPPluginRef plugin, const char* name, ADMInt32 dialogID, ADMDialogStyle style,
                           ADMDialogInitProc initProc, ADMUserData userData);  // 0
    // Runs the dialog modally; answers the identifier of the item that ended it.
    ADMInt32 (*Modal)(SPPluginRef plugin, const char* name, ADMInt32 dialogID, ADMDialogStyle style,
                      ADMDialogInitProc initProc, ADMUserData userData);  // 1
    ADMSlot reserved2;
    void (*Destroy)(ADMDialogRef dialog);                                    // 3
    void (*SetDrawProc)(ADMDialogRef dialog, ADMDialogDrawProc proc);        // 4
    ADMDialogDrawProc (*GetDrawProc)(ADMDialogRef dialog);                   // 5
    // Lets a custom draw procedure have the standard drawing done first and then add its own on
    // top, with the drawer it was given.
    void (*DefaultDraw)(ADMDialogRef dialog, ADMDrawerRef drawer);           // 6
    // Eleven placeholders fill slots 7 to 17 (17 - 7 + 1 = 11). Changing the length would shift
    // every later member, and callers would reach the wrong function.
    ADMSlot reserved7_17[11];
    void (*SetDestroyProc)(ADMDialogRef dialog, ADMDialogDestroyProc proc);  // 18
    ADMDialogDestroyProc (*GetDestroyProc)(ADMDialogRef dialog);             // 19
    ADMTimerRef (*CreateTimer)(ADMDialogRef dialog, ai::uint32 milliseconds, ADMActionMask abortMask,
                               ADMDialogTimerProc timerProc, ADMDialogTimerAbortProc abortProc);  // 20
    ADMSlot reserved21;
    void (*SetUserData)(ADMDialogRef dialog, ADMUserData data);              // 22
    ADMUserData (*GetUserData)(ADMDialogRef dialog);                         // 23
    ADMSlot reserved24_25[2];
    SPPluginRef (*GetPluginRef)(ADMDialogRef dialog);                        // 26
    void* (*GetWindowRef)(ADMDialogRef dialog);                              // 27
    ADMSlot reserved28_29[2];
    void (*Show)(ADMDialogRef dialog, ADMBoolean show);                      // 30
    ADMBoolean (*IsVisible)(ADMDialogRef dialog);                            // 31
    ADMSlot reserved32_35[4];
    void (*SetLocalRect)(ADMDialogRef dialog, const ADMRect* rect);          // 36
    void (*GetLocalRect)(ADMDialogRef dialog, ADMRect* rect);                // 37
    void (*SetBoundsRect)(ADMDialogRef dialog, const ADMRect* rect);         // 38
    void (*GetBoundsRect)(ADMDialogRef dialog, ADMRect* rect);               // 39
    void (*Move)(ADMDialogRef dialog, ADMInt32 x, ADMInt32 y);               // 40
    void (*Size)(ADMDialogRef dialog, ADMInt32 width, ADMInt32 height);      // 41
    ADMSlot reserved42_45[4];
    void (*Invalidate)(ADMDialogRef dialog);                                 // 46
    ADMSlot reserved47;
    void (*Update)(ADMDialogRef dialog);                                     // 48
    ADMSlot reserved49_52[4];
    void (*SetText)(ADMDialogRef dialog, const char* text);                  // 53
    ADMSlot reserved54_67[14];
    ADMItemRef (*GetItem)(ADMDialogRef dialog, ADMInt32 itemID);             // 68
    ADMItemRef (*CreateItem)(ADMDialogRef dialog, ADMInt32 itemID, ADMItemType type, const ADMRect* bounds,
                             ADMItemInitProc initProc, ADMUserData userData);  // 69
    ADMSlot reserved70_72[3];
    // Items are named here by identifier and not by reference, so kADMNoItemID can express that
    // there is none.
    void (*SetDefaultItemID)(ADMDialogRef dialog, ADMInt32 itemID);          // 73
    ADMInt32 (*GetDefaultItemID)(ADMDialogRef dialog);                       // 74
    void (*SetCancelItemID)(ADMDialogRef dialog, ADMInt32 itemID);           // 75
    ADMInt32 (*GetCancelItemID)(ADMDialogRef dialog);                        // 76
    // The cancelling flag is separate from the identifier, so the caller has to state both how the
    // dialog ended and with which item.
    void (*EndModal)(ADMDialogRef dialog, ADMInt32 modalResultID, ADMBoolean cancelling);  // 77
};

// Each member that follows a gap is checked, so a wrong placeholder length shows up at the first
// slot it moves. The checks compare positions and not signatures, so parameter lists have to be
// kept right by hand.
static_assert(ADM_SLOT_OF(ADMDialogSuite3, Destroy) == 3, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, DefaultDraw) == 6, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, SetDestroyProc) == 18, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, SetUserData) == 22, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, GetPluginRef) == 26, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, Show) == 30, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, SetLocalRect) == 36, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, Size) == 41, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, Invalidate) == 46, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, Update) == 48, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, SetText) == 53, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, GetItem) == 68, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, SetDefaultItemID) == 73, "slot layout");
static_assert(ADM_SLOT_OF(ADMDialogSuite3, EndModal) == 77, "slot layout");
// EndModal is slot 77, so the table holds 78 slots; a member added after it would pass the checks
// above and fail this one.
static_assert(sizeof(ADMDialogSuite3) == 78 * sizeof(ADMSlot), "slot count");
