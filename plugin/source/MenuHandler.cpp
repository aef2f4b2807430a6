/*
 * Builds the plug-in's menu, keeps the launcher's check mark current and starts the command behind
 * a chosen item. CreateMenu adds the groups and then the items of kMenuItems, storing the handles
 * in the global record `g`. goMenu and updateMenuItem later recognise an item by comparing its
 * handle with those fields, so the names and texts play no part in dispatch. A new item therefore
 * needs a row, a handle field and a branch in goMenu.
 */
#include "MenuHandler.h"

#include <cstring>

#include "ErrDefine.h"
#include "ExceptionFrame.h"
#include "Globals.h"
#include "Language.h"
#include "Suites.h"
#include "ToolEntryPoints.h"

namespace {

const char* const kZelvaneGroup = "Zelvane Group";
const char* const kZelvaneZelvaneGroup = "Zelvane Zelvane Group";

struct MenuItemRow {
    const char* name;  // the item's internal name
    const char* tag;   // its text
    const char* group;
    AIMenuItemOption options;
    // A pointer to member, so the constant table can name the field before `g` is allocated;
    // CreateMenu resolves it with g->*.
    AIMenuItemHandle Globals::*handle;
};

// In the order the items are added. The setting item shares the multi-layer item's internal name.
const MenuItemRow kMenuItems[] = {
    {"Zelvane About", "<kAboutMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuAbout},
    {"Zelvane Cutline", "<kConvCutlineMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuCutline},
    {"Zelvane Outline", "<kOutlineOffsetMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuOutline},
    {"Zelvane Zelvane Output", "<kZelvaneOutputMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuZelvaneOutput},
    {"Zelvane Subtract", "<kSubtractMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuSubtract},
    {"Zelvane MultiLayer", "<kCreateWhiteBlackCaptionn>", kZelvaneZelvaneGroup, 2, &Globals::MenuMultiLayer},
    {"Zelvane Braille", "<kBrailleDlgCaption>", kZelvaneZelvaneGroup, 2, &Globals::MenuBraille},
    {"Zelvane 2.5D ZV Output", "<k25DZVOutputCaption>", kZelvaneZelvaneGroup, 2, &Globals::Menu25DOutput},
    {"Zelvane Watermark", "<kWatermarkCaption>", kZelvaneZelvaneGroup, 2, &Globals::MenuWatermark},
    {"Zelvane MultiLayer", "<kSettingMenuText>", kZelvaneZelvaneGroup, 2, &Globals::MenuSetting},
    {"Zelvane Launcher", "<kLauncherDlgCaption>", kToolPalettesMenuGroup, 1, &Globals::MenuLauncher},
};

// A null name equals nothing, not even another null. The host's own comparison is used when it can
// be reached, strcmp otherwise.
bool SameName(const char* a, const char* b)
{
    if (!a || !b) return false;
    if (g && g->BasicSuite && g->BasicSuite->IsEqual) return g->BasicSuite->IsEqual(a, b) != 0;
    return std::strcmp(a, b) == 0;
}

// Walks the host's groups from last to first and stops at the first match. Host errors go to
// Exception, so it is called inside CreateMenu's error frame.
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

void ToggleLauncherPanel()
{
    if (!g->LauncherPanel || !sAIPanel) return;
    AIBoolean shown = 0;
    // The panel is switched only when its present state could be read; on a failure it stays as it
    // is.
    if (sAIPanel->IsShown(g->LauncherPanel, &shown) == kNoErr) sAIPanel->Show(g->LauncherPanel, !shown);
}

}  // namespace

ASErr CreateMenu(SPInterfaceMessage* message)
{
    return RunInErrorFrame([&] {
        if (!sAIMenu || !sAINotifier) Exception(kSuiteNotFoundErr);
        SPPluginRef self = message->d.self;
        // The outer group is made only when the host does not list it yet. It takes two steps: an
        // ordinary item is added first, then the group is attached to that item as its submenu.
        if (!HasMenuGroup(kZelvaneGroup)) {
            AIMenuItemHandle groupItem = nullptr;
            Exception(sAIMenu->AddMenuItem(self, kZelvaneGroup, kExportDocumentMenuGroup, ai::UnicodeString("Zelvane"),
                                           0, &groupItem));
            AIMenuGroup group = nullptr;
            Exception(sAIMenu->AddMenuGroupAsSubMenu(kZelvaneGroup, 0, groupItem, &group));
            if (!group) Exception(kErrNoMenuGroup);
        }
        AIMenuGroup zelvaneGroup = nullptr;
        // The inner group is placed by the outer group's name, so the outer one must exist by now.
        Exception(sAIMenu->AddMenuGroup(kZelvaneZelvaneGroup, 0, kZelvaneGroup, &zelvaneGroup));

        for (const MenuItemRow& row : kMenuItems) {
            char text[512];
            CnvStrCpy(text, row.tag);
            // A reference into `g`, so AddMenuItem writes the handle straight into the field
            // goMenu compares with.
            AIMenuItemHandle& item = g->*row.handle;
            Exception(sAIMenu->AddMenuItem(self, row.name, row.group, ai::UnicodeString(text), row.options, &item));
            if (std::strcmp(row.group, kZelvaneZelvaneGroup) == 0) sAIMenu->EnableItem(item);  // the item call that follows each add
        }

        Exception(sAINotifier->AddNotifier(self, "notifierName", kAIApplicationStartedNotifier,
                                           &g->NotifierAppStarted));
    });
}

// Only the launcher item has a state to show; other items pass through untouched.
ASErr updateMenuItem(AIMenuMessage* message)
{
    if (g && message->menuItem == g->MenuLauncher && sAIMenu) {
        AIBoolean shown = 0;
        // Without a panel `shown` stays 0 and the item is unchecked.
        if (g->LauncherPanel && sAIPanel) sAIPanel->IsShown(g->LauncherPanel, &shown);
        sAIMenu->CheckItem(message->menuItem, shown);
    }
    return kNoErr;
}

// The first matching handle wins. A handle that matches none starts nothing, and the result is
// kNoErr either way, since the commands called here return nothing.
ASErr goMenu(AIMenuMessage* message)
{
    if (!g) return kNoErr;
    AIMenuItemHandle item = message->menuItem;
    // The taper command has no host item: the launcher sends the null handle `MenuTaper` holds.
    if (item == g->MenuAbout) goAbout(&message->d);
    else if (item == g->MenuCutline) ConvertCutline();
    else if (item == g->MenuOutline) ExtractFrameMain();
    else if (item == g->MenuZelvaneOutput) ZelvaneEPS();
    else if (item == g->MenuSetting) SettingMain();
    else if (item == g->MenuMultiLayer) MultiLayerMain();
    else if (item == g->MenuBraille) BrailleMain();
    else if (item == g->MenuSubtract) SubtractArea();
    else if (item == g->MenuLauncher) ToggleLauncherPanel();
    else if (item == g->Menu25DOutput) ZVOutput25DMain();
    else if (item == g->MenuTaper) TaperMain();
    else if (item == g->MenuWatermark) WatermarkToolMain();
    return kNoErr;
}
