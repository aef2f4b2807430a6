// Floating panels: state always, a window when there is a display.
#include <algorithm>

#include "AIPanel.h"
#include "app/Display.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Creates panels for plug-ins, with the host's list as owner and the record's address as the
// handle. Create builds a record, gives it to the window code and then stores it. The other calls
// look the handle up in the list before touching the record, so null and unlisted handles return
// kBadParameterErr. Shown state and size live in the record.
bool KnownPanel(AIPanelRef panel)
{
    Host* h = CurrentHost();
    if (!h || !panel) return false;
    for (const auto& p : h->Panels())
        if (p.get() == panel) return true;
    return false;
}

ASErr Create(SPPluginRef plugin, const ai::UnicodeString& title, const ai::UnicodeString& id, const AISize& minSize,
             AIBoolean resizable, void* userData, AIPanelRef* panel)
{
    Host* h = CurrentHost();
    if (!h || !plugin || !panel) return kBadParameterErr;
    auto p = std::make_unique<_AIPanel>();
    p->plugin = plugin;
    p->title = title;
    p->id = id;
    p->minSize = minSize;
    // A new panel starts at its minimum size until SetSize stores another.
    p->size = minSize;
    p->resizable = resizable != 0;
    p->userData = userData;
    // The window code gets a filled-in record, so the fields above must be set first.
    CreatePanelWindow(p.get());
    *panel = p.get();
    h->Panels().push_back(std::move(p));
    return kNoErr;
}

ASErr Destroy(AIPanelRef panel)
{
    if (!KnownPanel(panel)) return kBadParameterErr;
    // The window goes first, while the record it was made from still exists; the erase below frees
    // that record.
    DestroyPanelWindow(panel);
    auto& panels = CurrentHost()->Panels();
    // remove_if closes the gap left by the matching entry and erase drops the tail, which ends the
    // panel's ownership.
    panels.erase(std::remove_if(panels.begin(), panels.end(), [panel](const auto& p) { return p.get() == panel; }),
                 panels.end());
    return kNoErr;
}

ASErr Show(AIPanelRef panel, AIBoolean show)
{
    if (!KnownPanel(panel)) return kBadParameterErr;
    // The flag is normalised to true or false and stored first, so IsShown reports the requested
    // state.
    panel->shown = show != 0;
    ShowPanelWindow(panel, panel->shown);
    return kNoErr;
}

ASErr IsShown(AIPanelRef panel, AIBoolean* shown)
{
    if (!KnownPanel(panel) || !shown) return kBadParameterErr;
    *shown = panel->shown;
    return kNoErr;
}

ASErr GetPlatformWindow(AIPanelRef panel, void** window)
{
    if (!KnownPanel(panel) || !window) return kBadParameterErr;
    *window = panel->frame;
    return kNoErr;
}

ASErr SetSize(AIPanelRef panel, const AISize& size)
{
    if (!KnownPanel(panel)) return kBadParameterErr;
    panel->size = size;
    return kNoErr;
}

ASErr GetUserData(AIPanelRef panel, void** userData)
{
    if (!KnownPanel(panel) || !userData) return kBadParameterErr;
    *userData = panel->userData;
    return kNoErr;
}

AIPanelSuite sPanel = {
    ZV_SUITE_CALL(Create),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(Destroy),
    ZV_SUITE_CALL(Show),
    ZV_SUITE_CALL(IsShown),
    ZV_SUITE_CALL(GetPlatformWindow),
    ZV_SUITE_CALL(SetSize),
    ZV_SUITE_CALL(GetUserData),
};

}  // namespace

void RegisterPanelSuite(SuiteRegistry& registry) { registry.Add(kAIPanelSuite, kAIPanelSuiteVersion, &sPanel); }

}  // namespace zvhost
