// A minimal second plug-in for host tests: on start-up it adds one menu item, and choosing it
// shows a message alert. It shows that the host runs each plug-in on its own.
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
        ASErr err = menu->AddMenuItem(d->self, "Echo Hello", "Window", ai::UnicodeString("Echo"), 0, &gItem);
        basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
        return err;
    }
    if (basic->IsEqual(caller, kCallerAIMenu) && basic->IsEqual(selector, kSelectorAIGoMenuItem)) {
        if (static_cast<AIMenuMessage*>(message)->menuItem != gItem) return kNoErr;
        auto* user = Acquire<AIUserSuite>(basic, kAIUserSuite, kAIUserSuiteVersion);
        if (!user) return kSuiteNotFoundErr;
        user->MessageAlert(ai::UnicodeString("Echo says hello."));
        basic->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
    }
    return kNoErr;
}
