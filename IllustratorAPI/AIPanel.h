// Floating panels. With a display a panel is a tool window whose platform window (a wxWindow*)
// the plug-in fills; without one the host keeps only the panel's state.
#pragma once
#include "SPBasic.h"
#include "AIUnicodeString.h"

typedef struct _AIPanel* AIPanelRef;

#define kAIPanelSuite "AI Panel Suite"
#define kAIPanelSuiteVersion 1002
struct AIPanelSuite {
    ASErr (*Create)(SPPluginRef plugin, const ai::UnicodeString& title, const ai::UnicodeString& id,
                    const AISize& minSize, AIBoolean resizable, void* userData, AIPanelRef* panel);
    ASErr (*Destroy)(AIPanelRef panel);
    ASErr (*Show)(AIPanelRef panel, AIBoolean show);
    ASErr (*IsShown)(AIPanelRef panel, AIBoolean* shown);
    // The window to put the panel's content into; null when the host has no display.
    ASErr (*GetPlatformWindow)(AIPanelRef panel, void** window);
    ASErr (*SetSize)(AIPanelRef panel, const AISize& size);
    ASErr (*GetUserData)(AIPanelRef panel, void** userData);
};
