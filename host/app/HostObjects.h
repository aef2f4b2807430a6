// The host-side objects behind the opaque handles plug-ins hold. A handle is a pointer to one of
// these; the host keeps them alive (unique_ptr in its registries) for the whole run.
#pragma once
#include <string>

#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPanel.h"
#include "SPBasic.h"

class wxFrame;

struct SPAccess {
    SPPlugin* plugin;
};

struct SPPlugin {
    std::string bundlePath;  // "…/Plug-ins/Name.aip"
    std::string fileName;    // "Name.aip"
    std::string name;        // as the plug-in named itself; the bundle stem until then
    void* library = nullptr;  // dlopen handle; null when linked into the host program (tests)
    PluginMainProc main = nullptr;
    void* globals = nullptr;  // the plug-in's globals slot, kept across unload/reload
    bool started = false;
    ASErr startError = 0;     // what start-up returned
    bool loaded = true;       // false between "Unload" and "Reload"
    ai::int32 options = 0;
    SPAccess access{this};
};

struct _AIMenuGroup {
    std::string name;
    AIMenuGroupOption options = 0;
    std::string nearGroup;           // the group it was added next to
    AIMenuItemHandle parentItem = nullptr;  // set for a sub-menu group
    SPPlugin* owner = nullptr;       // null for the host's own groups
};

struct _AIMenuItem {
    std::string keyName;
    std::string group;
    ai::UnicodeString text;
    AIMenuItemOption options = 0;
    SPPlugin* plugin = nullptr;
    bool enabled = true;
    bool checked = false;
};

struct _AINotifier {
    SPPlugin* plugin;
    std::string name;
    std::string type;
    bool active = true;
};

struct _AIPanel {
    SPPlugin* plugin;
    ai::UnicodeString title, id;
    AISize minSize{0, 0};
    AISize size{0, 0};
    bool resizable = false;
    bool shown = false;
    void* userData = nullptr;
    wxFrame* frame = nullptr;  // the floating window, when there is a display
};
