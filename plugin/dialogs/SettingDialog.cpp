// The setting dialog: one check box that switches the layered EPS output (one file per ink
// layer) on or off.
#include "ADMDialog.h"
#include "ADMItem.h"
#include "AIUndo.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/Dialogs.h"

namespace {

constexpr ADMInt32 kSettingDialogResource = 16062;
constexpr ADMInt32 kOKItem = 1, kCancelItem = 2, kLayerCheckItem = 3;

// OK: the item's own handling closes the dialog; then the check box's state is kept.
void SettingSettingNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    g->PrintLayerCheck = sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kLayerCheckItem)) != 0;
    // A setting that could not be stored would silently be lost at the next start: say so.
    if (ASErr err = PutBooleanPreference("PrintLayerCheck", g->PrintLayerCheck)) ErrorAlertUnlessSilent(err);
}

ASErr SettingDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kSettingDialogID));
            sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kLayerCheckItem), g->PrintLayerCheck);
            sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, kOKItem), SettingSettingNotifyProc);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

void SettingMain()
{
    RunInErrorFrame(
        [] {
            ADMInt32 result = sADMDialog->Modal(g->PluginRef, "ZelvaneTools Setting Dialog", kSettingDialogResource, 0,
                                                SettingDlgInitProc, nullptr);
            if (result == kCancelItem) return;  // cancelled: nothing changes
        },
        [](ASErr code) {
            ErrorAlertUnlessSilent(code);
            if (sAIUndo) sAIUndo->UndoChanges();
        });
}
