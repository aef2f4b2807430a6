// A stand-in for a sibling plug-in of the launcher: on start-up it adds the menu item "Zelvane
// Trace", and a message that reaches it through that item is answered with a message alert naming
// the caller and selector it arrived with (and whether it carried the item).
#include <string>

#include "AIMenu.h"
#include "AIUser.h"
#include "SPBasic.h"
#include "TestPlugin.h"

namespace {
AIMenuItemHandle gItem = nullptr;
using testplugin::Acquire;
}  // namespace

extern "C" __attribute__((visibility("default"))) ASErr PluginMain(const char* caller, const char* selector,
                                                                   void* message)
{
    auto* d = static_cast<SPMessageData*>(message);
    SPBasicSuite* basic = d->basic;
    if (basic->IsEqual(caller, kSPInterfaceCaller) && basic->IsEqual(selector, kSPInterfaceStartupSelector)) {
        auto* menu = Acquire<AIMenuSuite>(basic, kAIMenuSuite, kAIMenuSuiteVersion);
        if (!menu) return kSuiteNotFoundErr;
        ASErr err = menu->AddMenuItem(d->self, "Zelvane Trace", "Window", ai::UnicodeString("Trace"), 0, &gItem);
        basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
        return err;
    }
    // Only menu messages are answered (the host asks every plug-in other questions too).
    if (!basic->IsEqual(caller, kCallerAIMenu) || basic->IsEqual(selector, kSelectorAIUpdateMenuItem)) return kNoErr;
    auto* user = Acquire<AIUserSuite>(basic, kAIUserSuite, kAIUserSuiteVersion);
    if (!user) return kSuiteNotFoundErr;
    const bool ours = static_cast<AIMenuMessage*>(message)->menuItem == gItem;
    user->MessageAlert(ai::UnicodeString(std::string("Trace called: ") + caller + " / " + selector +
                                         (ours ? " with its item" : "")));
    basic->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
    return kNoErr;
}
