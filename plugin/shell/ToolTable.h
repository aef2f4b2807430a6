// The plug-in's commands, one row each: the menu item that starts it, its entry point, its
// dialog layout and its settings. The menu is built from this table, a chosen item is dispatched
// through it, the settings' defaults and stored values are read through it, and the host learns
// the commands' short names from it. Adding a command is its folder under tools/ and one row.
#pragma once
#include <cstddef>

#include "AIMenu.h"
#include "AINotifier.h"
#include "core/Globals.h"
#include "SPBasic.h"
#include "ZVCommandList.h"

enum class SettingType { kBoolean, kInteger, kReal, kText };

// One setting: a field of the global record, its default and the preference key it is stored
// under (prefix "Zelvane").
struct SettingRow {
    const char* key;  // null: a default only, never read at start-up
    SettingType type;
    size_t offset;    // of the field in Globals
    size_t size;      // of the field (the capacity of a text)
    double number;    // the default of a boolean, integer or real setting
    const char* text;  // the default of a text setting
    // A default that depends on the plug-in's state (null: `number`/`text`).
    double (*computedDefault)();
};

#define ZV_SETTING(type, key, field, number, text) \
    SettingRow { key, SettingType::type, offsetof(Globals, field), sizeof(Globals::field), number, text, nullptr }

struct ToolRow {
    const char* alias;     // the command's short name on the host's command line ("eps")
    const char* menuName;  // the menu item's internal name; null: the command has no item of its own
    const char* textTag;   // the menu item's text
    const char* menuGroup;
    AIMenuItemOption menuOptions;
    // The field of the global record that keeps the item's handle; null: the table keeps it.
    AIMenuItemHandle Globals::*menuItem;
    // The command; the message of the menu item that chose it (null from the launcher). A null
    // entry point: the command is not part of this build.
    void (*run)(const SPMessageData* message);
    ai::int32 dialogID;  // its dialog layout, 0 for none
    const SettingRow* settings;
    int settingCount;
    // Work once the host has started (the launcher builds its panel); null for none.
    ASErr (*applicationStarted)(AINotifierMessage* message);
};

// The rows, in the order the menu items are added.
const ToolRow* ToolTable(int& count);
// Where the handle of row `index`'s menu item is kept (in `g`, or in the table itself).
AIMenuItemHandle& ToolMenuItem(int index);
// Forgets the handles the table keeps (the host's items go when the plug-in shuts down).
void ForgetToolMenuItems();

// Answers the host's question for the commands' short names: one entry per command that has a
// menu item, with that item's handle.
ASErr ListCommands(ZVCommandListMessage* message);

// Start-up defaults of every command's settings in `g`.
void InitGlobal();
// Reads the stored settings over the defaults; a key that cannot be read keeps its default.
void GetPreference();
