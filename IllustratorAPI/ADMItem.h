// The Dialog Manager's Item suite (version 4): one control of a dialog, chosen by an item-type
// name, with its geometry, state, pictures, procedures, timer, text and values. Slots not named
// here are empty.
#pragma once
#include "ADMBasic.h"

// Lays out the function table for single controls, one table for all of them, with the kind of
// control chosen by a type string at creation. An init procedure runs for the new item and can
// attach draw, track and notify procedures, which later receive the same item reference. Each of
// these has a default counterpart in the table that a custom procedure can call for standard
// behaviour. Values are reached as boolean, integer, float or text, and items that have rows lead
// on to the List suite.
#define kADMItemSuite "ADM Item Suite"
#define kADMItemSuiteVersion4 4

// An untyped pointer, so the code that sets it and the code that reads it must agree on the type
// behind it; the compiler cannot check the cast.
typedef void* ADMUserData;
typedef ai::int32 ADMItemStyle;
// Unsigned because the key-up mask uses bit 31, which would make a signed 32-bit value negative.
typedef ai::uint32 ADMActionMask;
typedef ai::int32 ADMAction;
typedef ai::uint32 ADMModifiers;
typedef ai::int32 ADMJustify;
typedef ai::int32 ADMFont;
// Types are strings and not numbers, so a misspelt one still compiles; the macros below avoid
// that. Equal strings need not share an address, so compare them by content and not by pointer.
typedef const char* ADMItemType;
typedef const char* ADMNotifierType;

// The item types the toolkit builds.
#define kADMTextStaticType "ADM Text Static Type"
#define kADMTextEditType "ADM Text Edit Type"
#define kADMTextPushButtonType "ADM Text Push Button Type"
#define kADMPicturePushButtonType "ADM Picture Push Button Type"
#define kADMSpinEditType "ADM Spin Edit Type"
#define kADMPopupListType "ADM Popup List Type"
#define kADMTextEditPopupType "ADM Text Edit Popup Type"
#define kADMListBoxType "ADM List Box Type"
#define kADMTextCheckBoxType "ADM Text Check Box Type"
#define kADMTextRadioButtonType "ADM Text Radio Button Type"
#define kADMPictureRadioButtonType "ADM Picture Radio Button Type"
#define kADMPictureStaticType "ADM Picture Static Type"
#define kADMFrameType "ADM Frame Type"
#define kADMUserType "ADM User Type"
#define kADMScrollbarType "ADM Scrollbar Type"
#define kADMSliderType "ADM Slider Type"
// The string contains the word Button although the macro name does not, so it cannot be worked out
// from the pattern of the others.
#define kADMPictureCheckBoxType "ADM Picture Check Box Button Type"
#define kADMTextStaticMultiLineType "ADM Text Static Multi Line Type"

// The one notification this toolkit sends.
#define kADMUserChangedNotifier "ADM User Changed Notifier"

// Item identifier that lets the library choose the control's identifier.
constexpr ADMInt32 kADMUniqueItemID = 0x7FFFFFFF;
// Action handed to a timer's abort procedure when the timer is aborted.
constexpr ADMAction kADMAbortTimerAction = 0x7FFFFFFF;

// Action mask bits of track procedures.
enum : ADMActionMask {
    // Each value is a single bit, so a mask is built with OR: 0x4 | 0x40000 = 0x40004 covers
    // button press and release. The button release bits are the press bits moved up by 16, as 0x10
    // << 16 = 0x100000 shows for the right button.
    kADMButtonDownMask = 0x4,
    kADMButtonUpMask = 0x40000,
    kADMRightButtonDownMask = 0x10,
    kADMRightButtonUpMask = 0x100000,
    kADMMouseMoveMask = 0x20000,
    kADMMouseMovedDownMask = 0x2,
    kADMKeyUpMask = 0x80000000u,
};

// Font codes.
enum : ADMFont { kADMDefaultFont = 0, kADMPaletteFont = 2 };

typedef ASErr (*ADMItemInitProc)(ADMItemRef item);
typedef void (*ADMItemNotifyProc)(ADMItemRef item, ADMNotifierRef notifier);
typedef void (*ADMItemDrawProc)(ADMItemRef item, ADMDrawerRef drawer);
// The result has the same type as that of DefaultTrack, so a custom procedure can return that
// call's answer for actions it leaves alone.
typedef ADMBoolean (*ADMItemTrackProc)(ADMItemRef item, ADMTrackerRef tracker);
typedef ADMBoolean (*ADMItemTimerProc)(ADMItemRef item, ADMTimerRef timer);
typedef void (*ADMItemTimerAbortProc)(ADMItemRef item, ADMTimerRef timer, ADMAction abortAction);

struct ADMItemSuite4 {
    // Takes the same arguments in the same order as CreateItem in the Dialog suite. Pass
    // kADMUniqueItemID for an item that will not be looked up by a fixed number.
    ADMItemRef (*Create)(ADMDialogRef dialog, ADMInt32 itemID, ADMItemType type, const ADMRect* bounds,
                         ADMItemInitProc initProc, ADMUserData userData);  // 0
    void (*Destroy)(ADMItemRef item);                                       // 1
    void (*SetDrawProc)(ADMItemRef item, ADMItemDrawProc proc);             // 2
    ADMItemDrawProc (*GetDrawProc)(ADMItemRef item);                        // 3
    // A custom draw procedure should call this for the standard look, not the result of
    // GetDrawProc: once the custom procedure is installed, that getter answers the procedure
    // itself and the call would recurse.
    void (*DefaultDraw)(ADMItemRef item, ADMDrawerRef drawer);              // 4
    void (*SetTrackProc)(ADMItemRef item, ADMItemTrackProc proc);           // 5
    ADMItemTrackProc (*GetTrackProc)(ADMItemRef item);                      // 6
    ADMBoolean (*DefaultTrack)(ADMItemRef item, ADMTrackerRef tracker);     // 7
    // The mask selects actions for the track procedure, so a new tracker needs the bits for the
    // actions it handles as well as SetTrackProc.
    void (*SetMask)(ADMItemRef item, ADMActionMask mask);                   // 8
    ADMActionMask (*GetMask)(ADMItemRef item);                              // 9
    void (*SetNotifyProc)(ADMItemRef item, ADMItemNotifyProc proc);         // 10
    ADMItemNotifyProc (*GetNotifyProc)(ADMItemRef item);                    // 11
    void (*DefaultNotify)(ADMItemRef item, ADMNotifierRef notifier);        // 12
    // Lets code raise a notification itself, for example with kADMUserChangedNotifier after
    // setting a value, so that the reaction to a user's change need not be written twice.
    void (*SendNotify)(ADMItemRef item, ADMNotifierType notifierType);      // 13
    ADMSlot reserved14_17[4];
    // The returned reference is what AbortTimer needs, so keep it for as long as the timer may
    // have to be stopped.
    ADMTimerRef (*CreateTimer)(ADMItemRef item, ai::uint32 milliseconds, ADMActionMask abortMask,
                               ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc);  // 18
    void (*AbortTimer)(ADMItemRef item, ADMTimerRef timer);                 // 19
    void (*SetUserData)(ADMItemRef item, ADMUserData data);                 // 20
    ADMUserData (*GetUserData)(ADMItemRef item);                            // 21
    ADMInt32 (*GetID)(ADMItemRef item);                                     // 22
    ADMDialogRef (*GetDialog)(ADMItemRef item);                             // 23
    ADMSlot reserved24;
    // The way from a control to its rows, of use for item types that have them, such as list boxes
    // and pop-up lists.
    ADMListRef (*GetList)(ADMItemRef item);                                 // 25
    ADMItemRef (*GetChildItem)(ADMItemRef item, ADMInt32 childID);          // 26
    ADMSlot reserved27;
    SPPluginRef (*GetPluginRef)(ADMItemRef item);                           // 28
    ADMSlot reserved29;
    ADMItemType (*GetItemType)(ADMItemRef item);                            // 30
    void (*SetItemStyle)(ADMItemRef item, ADMItemStyle style);              // 31
    ADMItemStyle (*GetItemStyle)(ADMItemRef item);                          // 32
    void (*Show)(ADMItemRef item, ADMBoolean show);                         // 33
    ADMBoolean (*IsVisible)(ADMItemRef item);                               // 34
    void (*Enable)(ADMItemRef item, ADMBoolean enable);                     // 35
    ADMBoolean (*IsEnabled)(ADMItemRef item);                               // 36
    void (*Activate)(ADMItemRef item, ADMBoolean activate);                 // 37
    ADMSlot reserved38_40[3];
    void (*SetLocalRect)(ADMItemRef item, const ADMRect* rect);             // 41
    void (*GetLocalRect)(ADMItemRef item, ADMRect* rect);                   // 42
    void (*SetBoundsRect)(ADMItemRef item, const ADMRect* rect);            // 43
    void (*GetBoundsRect)(ADMItemRef item, ADMRect* rect);                  // 44
    void (*GetBestSize)(ADMItemRef item, ADMPoint* size);                   // 45
    ADMSlot reserved46;
    void (*Size)(ADMItemRef item, ADMInt32 width, ADMInt32 height);         // 47
    // Converts in place: the point passed in is overwritten, so copy it first if the local value
    // is still needed. ScreenToLocalPoint goes the other way, and the rectangle forms below also
    // write to their argument.
    void (*LocalToScreenPoint)(ADMItemRef item, ADMPoint* point);           // 48
    void (*ScreenToLocalPoint)(ADMItemRef item, ADMPoint* point);           // 49
    void (*LocalToScreenRect)(ADMItemRef item, ADMRect* rect);              // 50
    void (*ScreenToLocalRect)(ADMItemRef item, ADMRect* rect);              // 51
    // Marks the item for redrawing, while Update has pending redrawing done at once. After several
    // changes in a row, one invalidation is enough.
    void (*Invalidate)(ADMItemRef item);                                    // 52
    ADMSlot reserved53;
    void (*Update)(ADMItemRef item);                                        // 54
    // A cursor is a plug-in resource, so plug-in and number go together; GetCursorID has a pointer
    // for each of them.
    ADMBoolean (*SetCursorID)(ADMItemRef item, SPPluginRef plugin, ADMInt32 cursorID);  // 55
    ADMInt32 (*GetCursorID)(ADMItemRef item, SPPluginRef* plugin, ADMInt32* cursorID);  // 56
    // The normal, selected and disabled pictures are three separate settings, so changing an icon
    // means updating each one in use.
    void (*SetPictureID)(ADMItemRef item, ADMInt32 pictureID);              // 57
    ADMInt32 (*GetPictureID)(ADMItemRef item);                              // 58
    void (*SetSelectedPictureID)(ADMItemRef item, ADMInt32 pictureID);      // 59
    ADMInt32 (*GetSelectedPictureID)(ADMItemRef item);                      // 60
    void (*SetDisabledPictureID)(ADMItemRef item, ADMInt32 pictureID);      // 61
    ADMInt32 (*GetDisabledPictureID)(ADMItemRef item);                      // 62
    void (*SetTipString)(ADMItemRef item, const char* tip);                 // 63
    void (*GetTipString)(ADMItemRef item, char* tip, ADMInt32 length);      // 64
    ADMSlot reserved65_69[5];
    void (*SetFont)(ADMItemRef item, ADMFont font);                         // 70
    ADMFont (*GetFont)(ADMItemRef item);                                    // 71
    void (*SetText)(ADMItemRef item, const char* text);                     // 72
    void (*GetText)(ADMItemRef item, char* text, ADMInt32 length);          // 73
    // Call this before GetText to size the buffer, and allow a byte more for the terminating NUL:
    // a length of 10 calls for 11 bytes.
    ADMInt32 (*GetTextLength)(ADMItemRef item);                             // 74
    void (*SetMaxTextLength)(ADMItemRef item, ADMInt32 length);             // 75
    ADMSlot reserved76_79[4];
    void (*SetJustify)(ADMItemRef item, ADMJustify justify);                // 80
    ADMJustify (*GetJustify)(ADMItemRef item);                              // 81
    void (*SetUnits)(ADMItemRef item, ADMUnits units);                      // 82
    ADMUnits (*GetUnits)(ADMItemRef item);                                  // 83
    void (*SetPrecision)(ADMItemRef item, ADMInt32 digits);                 // 84
    ADMInt32 (*GetPrecision)(ADMItemRef item);                              // 85
    void (*SetBooleanValue)(ADMItemRef item, ADMBoolean value);             // 86
    ADMBoolean (*GetBooleanValue)(ADMItemRef item);                         // 87
    // Boolean, integer and float access are separate slots on the same kind of reference, so the
    // caller picks the pair that fits the control. An integer result cannot carry a fraction.
    void (*SetIntValue)(ADMItemRef item, ADMInt32 value);                   // 88
    ADMInt32 (*GetIntValue)(ADMItemRef item);                               // 89
    ADMSlot reserved90_91[2];
    void (*SetFloatValue)(ADMItemRef item, float value);                    // 92
    float (*GetFloatValue)(ADMItemRef item);                                // 93
    // The range slots follow one pattern: a minimum pair, two empty slots, then a maximum pair, at
    // 94 to 99 for integers and at 100 to 105 for floats. The gaps have to stay, or SetMaxIntValue
    // would land on 96 and not on 98.
    void (*SetMinIntValue)(ADMItemRef item, ADMInt32 value);                // 94
    ADMInt32 (*GetMinIntValue)(ADMItemRef item);                            // 95
    ADMSlot reserved96_97[2];
    void (*SetMaxIntValue)(ADMItemRef item, ADMInt32 value);                // 98
    ADMInt32 (*GetMaxIntValue)(ADMItemRef item);                            // 99
    void (*SetMinFloatValue)(ADMItemRef item, float value);                 // 100
    float (*GetMinFloatValue)(ADMItemRef item);                             // 101
    ADMSlot reserved102_103[2];
    void (*SetMaxFloatValue)(ADMItemRef item, float value);                 // 104
    float (*GetMaxFloatValue)(ADMItemRef item);                             // 105
    void (*SetSmallIncrement)(ADMItemRef item, float increment);            // 106
    float (*GetSmallIncrement)(ADMItemRef item);                            // 107
    void (*SetLargeIncrement)(ADMItemRef item, float increment);            // 108
    float (*GetLargeIncrement)(ADMItemRef item);                            // 109
};

// Each gap is followed by a checked member, so a wrong placeholder count fails at the first slot
// it moves. If reserved14_17 were three long, CreateTimer would land on 17 and its check would
// stop the build.
static_assert(ADM_SLOT_OF(ADMItemSuite4, SendNotify) == 13, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, CreateTimer) == 18, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetList) == 25, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetPluginRef) == 28, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetItemType) == 30, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, Activate) == 37, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetLocalRect) == 41, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetBestSize) == 45, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, Size) == 47, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, Invalidate) == 52, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, Update) == 54, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetTipString) == 64, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetFont) == 70, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetMaxTextLength) == 75, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetJustify) == 80, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetIntValue) == 89, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetFloatValue) == 92, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetMinIntValue) == 95, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetMaxIntValue) == 98, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetMinFloatValue) == 101, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, SetMaxFloatValue) == 104, "slot layout");
static_assert(ADM_SLOT_OF(ADMItemSuite4, GetLargeIncrement) == 109, "slot layout");
static_assert(sizeof(ADMItemSuite4) == 110 * sizeof(ADMSlot), "slot count");
