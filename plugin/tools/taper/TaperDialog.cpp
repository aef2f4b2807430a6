// The taper dialog: the cup's upper and lower diameter, its height and the design's position, in
// millimetres. The lower diameter never exceeds the upper one, nor the position the height; OK
// runs the whole transformation.
#include <vector>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "AIUndo.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "tools/taper/Taper.h"

namespace taper {

namespace {

// Runs a modal dialog that collects the four cup measurements and applies them to the document
// when OK is pressed. The init procedure loads the last used values from the preferences into the
// globals, fills the items from there and attaches the notifiers. While the dialog is open, a
// change to the upper diameter or the height adjusts the limit of the item that depends on it. OK
// reads the items into a CupSize, transforms the art, and then stores the values in the globals
// and preferences for the next run.
constexpr ADMInt32 kTaperResource = 16086;
// These ids must match the items of the dialog resource.
constexpr ADMInt32 kOKItem = 1, kUpperItem = 8, kLowerItem = 9, kHeightItem = 10, kPositionItem = 11;

// The settings' start-up values and the ranges the dialog accepts (points).
constexpr float kDefaultUpper = 226.77165f, kDefaultLower = 170.07874f, kDefaultHeight = 311.81104f,
                kDefaultPosition = 85.03937f;
// Points are millimetres × 72 / 25.4, so 40 mm gives 113.38583; the defaults above come to 80, 60,
// 110 and 30 mm.
constexpr float kDiameterMin = 113.38583f, kDiameterMax = 311.81104f;  // 40 to 110 mm
constexpr float kHeightMin = 85.03937f, kHeightMax = 850.3937f;        // 30 to 300 mm

ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

// The limits and the value are passed in points; the unit setting only affects how the item shows
// them.
void SetUpMillimetres(ADMDialogRef dialog, ADMInt32 id, float min, float max, float value)
{
    ADMItemRef item = Item(dialog, id);
    sADMItem->SetUnits(item, kADMMillimeterUnits);
    sADMItem->SetMinFloatValue(item, min);
    sADMItem->SetMaxFloatValue(item, max);
    sADMItem->SetFloatValue(item, value);
}

// Keeps item `lower`'s value at most item `upper`'s: its maximum follows, and a value above is
// pulled down.
void KeepBelow(ADMItemRef item, ADMInt32 upper, ADMInt32 lower)
{
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const float u = sADMItem->GetFloatValue(Item(dialog, upper)), l = sADMItem->GetFloatValue(Item(dialog, lower));
    // With the lower diameter at 60 mm, reducing the upper one from 80 to 55 sets both the lower
    // maximum and its value to 55. Raising the upper one to 80 again lifts the maximum, but the
    // value stays at 55.
    sADMItem->SetMaxFloatValue(Item(dialog, lower), u);
    if (u < l) sADMItem->SetFloatValue(Item(dialog, lower), u);
}

void DiameterUpperNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    // The default handling comes first, so KeepBelow reads the item after the host has dealt with
    // the change.
    sADMItem->DefaultNotify(item, notifier);
    KeepBelow(item, kUpperItem, kLowerItem);
}

void MediaHeightNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    KeepBelow(item, kHeightItem, kPositionItem);
}

void TaperOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const CupSize cup{sADMItem->GetFloatValue(Item(dialog, kUpperItem)),
                      sADMItem->GetFloatValue(Item(dialog, kLowerItem)),
                      sADMItem->GetFloatValue(Item(dialog, kHeightItem)),
                      sADMItem->GetFloatValue(Item(dialog, kPositionItem))};
    // Declared outside the frame so that the failure handler can still reach the layers hidden
    // before an error was raised.
    std::vector<AILayerHandle> hidden;
    RunInErrorFrame(
        [&] {
            TaperTransformSelection(cup, hidden);
            // Reached only when the transformation succeeded, so a failed or cancelled one leaves
            // the remembered settings alone.
            g->TaperDiameterUpper = cup.upper;
            g->TaperDiameterLower = cup.lower;
            g->TaperMediaHeight = cup.height;
            g->TaperDesignPsition = cup.position;
            Exception(PutFloatPreference("TaperDiameterUpper", cup.upper));
            Exception(PutFloatPreference("TaperDiameterLower", cup.lower));
            Exception(PutFloatPreference("TaperMediaHeight", cup.height));
            // Each key must be spelled exactly as in TaperDlgInitProc, or the saved value is not
            // found next time.
            Exception(PutFloatPreference("TaperDesignPsition", cup.position));
        },
        [&](ASErr code) {
            ErrorAlertUnlessSilent(code);
            for (AILayerHandle layer : hidden) sAILayer->SetLayerVisible(layer, true);
            if (sAIUndo) sAIUndo->UndoChanges();
        });
}

ASErr TaperDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kTaperDialogID));
            Exception(GetFloatPreferenceWithDefault("TaperDiameterUpper", &g->TaperDiameterUpper, kDefaultUpper,
                                                    kDiameterMin, kDiameterMax));
            Exception(GetFloatPreferenceWithDefault("TaperDiameterLower", &g->TaperDiameterLower, kDefaultLower,
                                                    kDiameterMin, kDiameterMax));
            Exception(GetFloatPreferenceWithDefault("TaperMediaHeight", &g->TaperMediaHeight, kDefaultHeight,
                                                    kHeightMin, kHeightMax));
            Exception(GetFloatPreferenceWithDefault("TaperDesignPsition", &g->TaperDesignPsition, kDefaultPosition, 0,
                                                    kHeightMax));
            SetUpMillimetres(dialog, kUpperItem, kDiameterMin, kDiameterMax, g->TaperDiameterUpper);
            // The current upper diameter is the maximum here, as the height is for the position
            // below, so the limits that KeepBelow maintains already apply before the first edit.
            SetUpMillimetres(dialog, kLowerItem, kDiameterMin, g->TaperDiameterUpper, g->TaperDiameterLower);
            SetUpMillimetres(dialog, kHeightItem, kHeightMin, kHeightMax, g->TaperMediaHeight);
            SetUpMillimetres(dialog, kPositionItem, 0, g->TaperMediaHeight, g->TaperDesignPsition);
            // The notifiers are attached after the items are filled, so setting the initial values
            // cannot run them.
            sADMItem->SetNotifyProc(Item(dialog, kOKItem), TaperOKNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kUpperItem), DiameterUpperNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kHeightItem), MediaHeightNotifyProc);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

ai::int32 ShowTaperDialog()
{
    return sADMDialog->Modal(g->PluginRef, "ZelvaneTools Taper Dialog", kTaperResource, 0, TaperDlgInitProc, nullptr);
}

}  // namespace taper
