/*
 * Makes, runs and takes down the launcher panel around one button table. The view draws a button
 * for each row, and PanelWindowProc looks a pressed number up in the same rows to start either one
 * of our menu commands through goMenu or a sibling's item by name. Creation takes one reference on
 * the host's suites and holds it until DestroyLauncherPanel, because a press comes from the
 * toolkit and not from a message that would acquire them. The globals must exist before the panel
 * is made and until it is destroyed.
 */
#include "shell/LauncherPanel.h"

#include "AIContext.h"
#include "art/HostOperations.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Language.h"
#include "core/Suites.h"
#include "shell/LauncherView.h"
#include "shell/MenuHandler.h"
#include "shell/Shell.h"

namespace {

constexpr const char* kLauncherPanelID = "ZelvaneTools Launcher Dialog";
// At scale 1 the width fits the view's eight columns: the last button starts at 2 + 7 × 26 = 184,
// ends at 208, and a margin of 2 follows. CreateLauncherView sizes the window again from its own
// content.
constexpr AISize kLauncherSize{210, 57};

// Two rows of eight places; the tools of the first row are the everyday ones.
const LauncherButton kButtons[] = {
    {2, &Globals::MenuCutline, nullptr, "<kLauncherCutlineTip>", 131, 0, 0},
    {3, &Globals::MenuOutline, nullptr, "<kLauncherFrameTip>", 129, 1, 0},
    {5, &Globals::MenuAbout, nullptr, "<kLauncherAboutTip>", 132, 6, 0},
    {4, &Globals::MenuZelvaneOutput, nullptr, "<kLauncherZVOutputTip>", 130, 4, 0},
    {6, nullptr, "Zelvane Trace", "<kLauncherAutoTraceTip>", 133, 2, 0},
    {8, &Globals::MenuSubtract, nullptr, "<KLauncherSubtractTip>", 135, 3, 0},
    {7, &Globals::MenuSetting, nullptr, "<kLauncherSettingTip>", 134, 5, 0},
    {9, &Globals::MenuMultiLayer, nullptr, "<kCreateWhiteBlackCaptionn>", 137, 0, 1},
    {10, nullptr, "Zelvane Multi", "<kMulitilayerDlgCaption>", 138, 1, 1},
    {11, &Globals::MenuBraille, nullptr, "<kBrailleDlgCaption>", 136, 2, 1},
    {12, &Globals::Menu25DOutput, nullptr, "<k25DZVOutputCaption>", 139, 3, 1},
    {13, nullptr, "Zelvane Create a Foil", "<kLauncherCreateFoilTip>", 140, 5, 1},
    {14, nullptr, "Zelvane Open a Foil Pattern", "<kLauncherSwatchOpenTip>", 141, 6, 1},
    {15, &Globals::MenuTaper, nullptr, "<kTaperCaption>", 142, 7, 0},
    {16, &Globals::MenuWatermark, nullptr, "<kWatermarkCaption>", 143, 4, 1},
};

// The panel keeps the host's suites acquired: its buttons run outside any message.
bool sHoldsSuites = false;

}  // namespace

const LauncherButton* LauncherButtons(int& count)
{
    count = (int)(sizeof kButtons / sizeof kButtons[0]);
    return kButtons;
}

ASErr CreateLauncherDialog(AINotifierMessage*) { return CreateLauncherPanel(); }

ASErr CreateLauncherPanel()
{
    // A second call while the panel exists succeeds at once, so the one suite reference stays
    // matched by one release.
    if (!g || g->LauncherPanel) return kNoErr;
    if (!sHoldsSuites) {
        if (ASErr err = acquireSuites(g->BasicSuite)) return err;
        sHoldsSuites = true;
    }
    // Without a panel nothing needs the suites between messages.
    auto giveBack = [] {
        // The flag goes down together with the reference; left up, it would make
        // DestroyLauncherPanel release once more.
        sHoldsSuites = false;
        releaseSuites(g->BasicSuite);
    };
    if (!sAIContext || !sAIPanel) {
        giveBack();
        return kSuiteNotFoundErr;
    }
    AIAppContextHandle context = nullptr;
    if (ASErr err = sAIContext->PushAppContext(g->PluginRef, &context)) {
        giveBack();
        return err;
    }
    // Errors raised inside the frame come back as err, so the pop below is reached on failure too
    // and the context stack stays balanced.
    ASErr err = RunInErrorFrame([] {
        SPAccessRef access = nullptr;
        if (sSPAccess) Exception(sSPAccess->GetPluginAccess(g->PluginRef, &access));
        g->LauncherAccess = access;
        char title[256];
        CnvStrCpy(title, "<kLauncherDlgCaption>");
        Exception(sAIPanel->Create(g->PluginRef, ai::UnicodeString(title), ai::UnicodeString(kLauncherPanelID),
                                   kLauncherSize, false, nullptr, &g->LauncherPanel));
        void* window = nullptr;
        Exception(sAIPanel->GetPlatformWindow(g->LauncherPanel, &window));
        // Without a display the panel is only its state; its buttons cannot be pressed.
        if (window) CreateLauncherView(window);
    });
    sAIContext->PopAppContext(context);
    // Create may have succeeded before a later step failed. The handle must be null again, or the
    // next call would take the half-made panel for a finished one and return at the first check.
    if (err && g->LauncherPanel) {
        sAIPanel->Destroy(g->LauncherPanel);
        g->LauncherPanel = nullptr;
    }
    if (err) giveBack();
    return err;
}

void PanelWindowProc(int number)
{
    int count = 0;
    const LauncherButton* buttons = LauncherButtons(count);
    const LauncherButton* button = nullptr;
    for (int i = 0; i < count; ++i)
        if (buttons[i].number == number) button = &buttons[i];
    // A number without a row, such as 1 or 17, leaves button null and ends here.
    if (!button || !g || !sAIContext) return;
    AIAppContextHandle context = nullptr;
    // The command would run outside the host's message, where nothing could undo it: say so.
    if (ASErr err = sAIContext->PushAppContext(g->PluginRef, &context)) {
        ErrorAlert(err);
        return;
    }
    try {
        if (button->siblingItem) {
            OtherPluginCall(button->siblingItem, kCallerAIMenu, kSelectorAIGoMenuItem);
        } else {
            // goMenu gets the same kind of message the host sends for a chosen item, so both
            // routes end in the same command. The handle is read from the globals at the press:
            // button 2 takes g->MenuCutline.
            AIMenuMessage message{};
            message.d.SPCheck = kSPValidSPMessageData;
            message.d.self = g->PluginRef;
            message.d.globals = g;
            message.d.basic = g->BasicSuite;
            message.menuItem = g->*(button->menuItem);
            goMenu(&message);
        }
    } catch (...) {
        // Nothing may leave through the toolkit's event handler.
        ErrorAlert(kCantHappenErr);
    }
    sAIContext->PopAppContext(context);
}

void DestroyLauncherPanel()
{
    // The panel goes first, while sAIPanel is still acquired: giving back the last reference sets
    // the suite pointers to null. Each half tests its own state, so a repeated call does nothing.
    if (g && g->LauncherPanel && sAIPanel) {
        sAIPanel->Destroy(g->LauncherPanel);
        g->LauncherPanel = nullptr;
    }
    if (sHoldsSuites && g) {
        sHoldsSuites = false;
        releaseSuites(g->BasicSuite);
    }
}
