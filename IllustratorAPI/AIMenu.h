// Menus: groups, items, check marks, and the "AI Menu" messages.
//
// The host owns menu items of its own too. They are listed with the plug-ins' items;
// GetMenuItemPlugin answers the host's own plug-in reference for them, and an "AI Menu"/"AI Go"
// message sent to that reference through the SP Interface suite runs the item, its answer being
// the message's result.
#pragma once
#include "SPBasic.h"
#include "AIUnicodeString.h"

typedef struct _AIMenuItem* AIMenuItemHandle;
typedef struct _AIMenuGroup* AIMenuGroup;
typedef ai::int32 AIMenuItemOption;
typedef ai::int32 AIMenuGroupOption;

#define kCallerAIMenu "AI Menu"
#define kSelectorAIGoMenuItem "AI Go"
#define kSelectorAIUpdateMenuItem "AI Update"

struct AIMenuMessage {
    SPMessageData d;
    AIMenuItemHandle menuItem;
};

// Host groups plug-ins attach to.
#define kExportDocumentMenuGroup "Export Document"
#define kToolPalettesMenuGroup "Tool Palettes"

#define kAIMenuSuite "AI Menu Suite"
#define kAIMenuSuiteVersion 1011
struct AIMenuSuite {
    ASErr (*AddMenuItem)(SPPluginRef self, const char* inKeyName, const char* groupName,
                         const ai::UnicodeString& text, AIMenuItemOption options, AIMenuItemHandle* item);
    ASErr (*AddMenuGroup)(const char* name, AIMenuGroupOption options, const char* nearGroup,
                          AIMenuGroup* group);
    ASErr (*AddMenuGroupAsSubMenu)(const char* name, AIMenuGroupOption options, AIMenuItemHandle item,
                                   AIMenuGroup* group);
    ASErr (*CountMenuGroups)(ai::int32* count);
    ASErr (*GetNthMenuGroup)(ai::int32 n, AIMenuGroup* group);
    ASErr (*GetMenuGroupName)(AIMenuGroup group, const char** name);
    ASErr (*CountMenuItems)(ai::int32* count);
    ASErr (*GetNthMenuItem)(ai::int32 n, AIMenuItemHandle* item);
    ASErr (*GetMenuItemKeyName)(AIMenuItemHandle item, const char** name);
    ASErr (*GetItemText)(AIMenuItemHandle item, ai::UnicodeString& text);
    ASErr (*SetItemText)(AIMenuItemHandle item, const ai::UnicodeString& text);
    ASErr (*GetMenuItemPlugin)(AIMenuItemHandle item, SPPluginRef* plugin);
    ASErr (*EnableItem)(AIMenuItemHandle item);
    ASErr (*DisableItem)(AIMenuItemHandle item);
    ASErr (*IsItemEnabled)(AIMenuItemHandle item, AIBoolean* enabled);
    ASErr (*CheckItem)(AIMenuItemHandle item, AIBoolean checked);
    ASErr (*IsItemChecked)(AIMenuItemHandle item, AIBoolean* checked);
    // Runs a host command by its number (AICommandManager.h) on the current document and answers
    // what it answers: kUnknownCommandErr for a number the host has no command for,
    // kNoDocumentErr when no document is open.
    ASErr (*InvokeMenuAction)(ai::int32 commandID);
};
