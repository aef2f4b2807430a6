/*
 * Builds the plug-in's menu from the tool table and sends a chosen item to its command. CreateMenu
 * stores each new item's handle under its row index through ToolMenuItem, and goMenu walks the
 * same rows comparing handles, so a row's index must mean the same tool in both. The launcher
 * item's check mark is not stored: updateMenuItem asks the panel for its state, which
 * ToggleLauncherPanel flips.
 */
#include "shell/MenuHandler.h"

#include <cstring>

#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Suites.h"
#include "shell/ToolTable.h"

namespace {

const char* const kZelvaneGroup = "Zelvane Group";
const char* const kZelvaneZelvaneGroup = "Zelvane Zelvane Group";

bool SameName(const char* a, const char* b)
{
    // A null name matches nothing, not even another null.
    if (!a || !b) return false;
    if (g && g->BasicSuite && g->BasicSuite->IsEqual) return g->BasicSuite->IsEqual(a, b) != 0;
    return std::strcmp(a, b) == 0;
}

// Host errors leave through Exception, so this must be called inside an error frame, as CreateMenu
// does.
bool HasMenuGroup(const char* wanted)
{
    ai::int32 count = 0;
    Exception(sAIMenu->CountMenuGroups(&count));
    for (ai::int32 i = count - 1; i >= 0; --i) {
        AIMenuGroup group = nullptr;
        const char* name = nullptr;
        Exception(sAIMenu->GetNthMenuGroup(i, &group));
        Exception(sAIMenu->GetMenuGroupName(group, &name));
        if (SameName(name, wanted)) return true;
    }
    return false;
}

void NotAvailable()
{
    if (sAIUser) sAIUser->MessageAlert(ai::UnicodeString("This command is not available in this build yet."));
}

}  // namespace

void ToggleLauncherPanel()
{
    if (!g->LauncherPanel || !sAIPanel) return;
    AIBoolean shown = 0;
    // If the host cannot tell the state, nothing changes; flipping the initial 0 would be a guess.
    if (sAIPanel->IsShown(g->LauncherPanel, &shown) == kNoErr) sAIPanel->Show(g->LauncherPanel, !shown);
}

ASErr CreateMenu(SPInterfaceMessage* message)
{
    return RunInErrorFrame([&] {
        if (!sAIMenu || !sAINotifier) Exception(kSuiteNotFoundErr);
        SPPluginRef self = message->d.self;
        if (!HasMenuGroup(kZelvaneGroup)) {
            // The submenu hangs from an item, so that item is added to the host's export group
            // first. When the group exists already, both steps are skipped.
            AIMenuItemHandle groupItem = nullptr;
            Exception(sAIMenu->AddMenuItem(self, kZelvaneGroup, kExportDocumentMenuGroup, ai::UnicodeString("Zelvane"),
                                           0, &groupItem));
            AIMenuGroup group = nullptr;
            Exception(sAIMenu->AddMenuGroupAsSubMenu(kZelvaneGroup, 0, groupItem, &group));
            if (!group) Exception(kErrNoMenuGroup);
        }
        AIMenuGroup zelvaneGroup = nullptr;
        // Rows may name this inner group as their place, so it has to exist before the loop.
        Exception(sAIMenu->AddMenuGroup(kZelvaneZelvaneGroup, 0, kZelvaneGroup, &zelvaneGroup));

        int count = 0;
        const ToolRow* tools = ToolTable(count);
        for (int i = 0; i < count; ++i) {
            const ToolRow& tool = tools[i];
            // A row without a menu name gets no item, and its handle slot is left untouched.
            if (!tool.menuName) continue;
            char text[512];
            CnvStrCpy(text, tool.textTag);
            // A reference, so AddMenuItem writes the handle straight into the slot that goMenu
            // compares later.
            AIMenuItemHandle& item = ToolMenuItem(i);
            Exception(sAIMenu->AddMenuItem(self, tool.menuName, tool.menuGroup, ai::UnicodeString(text),
                                           tool.menuOptions, &item));
            if (std::strcmp(tool.menuGroup, kZelvaneZelvaneGroup) == 0)
                sAIMenu->EnableItem(item);  // the item call that follows each add
        }

        Exception(sAINotifier->AddNotifier(self, "notifierName", kAIApplicationStartedNotifier,
                                           &g->NotifierAppStarted));
    });
}

ASErr updateMenuItem(AIMenuMessage* message)
{
    if (g && message->menuItem == g->MenuLauncher && sAIMenu) {
        // Stays 0 when there is no panel, which clears the check mark.
        AIBoolean shown = 0;
        if (g->LauncherPanel && sAIPanel) sAIPanel->IsShown(g->LauncherPanel, &shown);
        sAIMenu->CheckItem(message->menuItem, shown);
    }
    return kNoErr;
}

ASErr goMenu(AIMenuMessage* message)
{
    if (!g) return kNoErr;
    int count = 0;
    const ToolRow* tools = ToolTable(count);
    for (int i = 0; i < count; ++i) {
        const ToolRow& tool = tools[i];
        if (message->menuItem != ToolMenuItem(i)) continue;
        if (tool.run) tool.run(&message->d);
        else NotAvailable();
        break;
    }
    return kNoErr;
}
