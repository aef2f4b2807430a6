// What the dialog toolkit needs from the plug-in that serves it, handed over once per start-up.
// The toolkit reaches the plug-in's state and the host only through this record, never through
// the plug-in's globals, so it stays a library below every tool: it includes the interface
// headers and wxWidgets and nothing of the plug-in.
#pragma once
#include "AIDocument.h"
#include "AIPlugin.h"
#include "AIUser.h"
#include "ASTypes.h"

class wxWindow;

struct ToolkitContext {
    // The host suites the toolkit calls. Each points at the plug-in's own suite pointer, which
    // holds a suite only while the plug-in handles a host message; null pointers mean "none".
    AIUserSuite* const* user = nullptr;          // alerts, the user-interface language
    AIDocumentSuite* const* document = nullptr;  // ruler units
    SPPluginsSuite* const* plugins = nullptr;    // the bundle's path, where pictures are
    // Settings of the plug-in the toolkit follows; null: the default in brackets.
    wxWindow* const* parentWindow = nullptr;  // parent of dialogs and pop-ups (none)
    const char* savedLocale = nullptr;        // the user's locale, in force while a dialog is modal (unchanged)
    const double* scaleFactor = nullptr;      // scale of new items' bounds (1)
    const ai::int32* itemCreateStyle = nullptr;  // justification of new text items (0)
};

// Replaces the context; an empty one (the default) leaves the toolkit on its own defaults.
void SetToolkitContext(const ToolkitContext& context);

// Reading the context, with the defaults filled in.
AIUserSuite* ToolkitUser();
AIDocumentSuite* ToolkitDocument();
SPPluginsSuite* ToolkitPlugins();
wxWindow* ToolkitParentWindow();
const char* ToolkitSavedLocale();  // null when none was given
double ToolkitScaleFactor();
ai::int32 ToolkitItemCreateStyle();
