// Dialog layouts: every tool dialog is built from a compiled-in table of items. MakeDialog sets
// the caption, sizes and centres the dialog, creates the items with their translated texts and
// fits each to its text, so one layout serves every language.
#pragma once
#include "ADMTypes.h"

// The dialogs that have a layout.
enum DialogID : ai::int32 {
    kProgressDialogID = 4,
    kLauncherDialogID = 10,
    kAboutDialogID = 16,
    kExtractFrameDialogID = 31,
    kSettingDialogID = 34,
    kLayerSelectDialogID = 36,
    k25DOutputDialogID = 37,
    kBrailleDialogID = 38,
    kTaperDialogID = 39,
    kWatermarkDialogID = 40,
};

// Pop-up menus the layouts leave empty, filled by PopupInit.
enum PopupMenuNumber : ai::int32 {
    kJoinTypeMenu = 172,
    kClearLevelMenu = 173,
    kColorLevelMenu = 174,
    kBrailleLevelMenu = 175,
};

// Layout bit: keep the row's width instead of fitting it to the text.
constexpr ai::uint16 kLayoutKeepWidth = 1;

struct LayoutRow {
    ai::int16 itemID;  // -1 ends a table
    ai::int32 left, top, width, height;
    const char* type;  // item type name
    const char* text;  // a message tag or literal text; the tool tip of picture items
    ai::int32 option;  // justification, picture number or frame style
    ai::uint16 flags;
};

struct DialogLayout {
    ai::int32 dialogID;
    const char* name;         // the table's name, for people reading snapshots and messages
    const char* captionTag;
    const LayoutRow* rows;    // ends with a row whose id is -1
    ai::int32 width, height;  // layout units
};

// All layouts, in the order of their ids; `count` receives their number.
const DialogLayout* DialogLayouts(int& count);
// The layout of a dialog id, or null.
const DialogLayout* FindDialogLayout(ai::int32 dialogID);
// The strings of a pop-up menu, ended by an empty string; null for an unknown number.
const char* const* PopupMenuStrings(ai::int32 menuNumber);

// Multiplies each number by `factor`, truncating toward zero.
void ScaleRect(ADMRect& rect, double factor);

// Builds `dialog` from the layout of `dialogID`; raises (and answers) kErrUnknown for an id
// without a layout.
ASErr MakeDialog(ADMDialogRef dialog, ai::int32 dialogID);
// Fits one item to its translated text.
void AdjustBounds(ADMItemRef item, const char* type, ai::uint16 flags, ai::int32 dialogID);
// Fills the pop-up item from a menu when `fill` is true, then selects the entry whose text
// matches `current` (a tag or a translated text). Raises kErrUnknown for an unknown menu.
ASErr PopupInit(ADMDialogRef dialog, ai::int32 itemID, const char* current, ai::int32 menuNumber, bool fill);
