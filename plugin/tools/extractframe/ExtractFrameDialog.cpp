// The extract-frame dialog: the offset (in the application's units), the join, the miter limit
// (enabled only for miter joins) and whether holes keep their own outline.
#include <cstring>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/StringUtils.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "tools/extractframe/ExtractFrame.h"

namespace extractframe {

namespace {

constexpr ADMInt32 kExtractFrameResource = 16077;
constexpr ADMInt32 kOKItem = 1, kOffsetItem = 3, kJoinItem = 4, kInsideItem = 5, kMiterItem = 6,
                   kMiterLabelItem = 9;
// Bounds both number fields in either direction.
constexpr float kFieldLimit = 16000.0f;
constexpr const char* kDialogSection = "[SHADOW_DIALOG]";

ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

// The join chosen in the pop-up, as its tag ("<kMiterJoinType>").
const char* ChosenJoinTag(ADMDialogRef dialog)
{
    // Filled with zeros so that the text reads as empty if the item supplies none.
    char text[128] = {};
    sADMItem->GetText(Item(dialog, kJoinItem), text, sizeof text);
    return Msg2Tag(kDialogSection, text);
}

void ExtractFramePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    // Other notifications from the pop-up do not change the join and are ignored.
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const char* tag = ChosenJoinTag(dialog);
    // The tag is compared, not the shown text, so the test does not depend on the dialog's
    // language. A text without a tag counts as not a miter join.
    bool miter = tag && std::strcmp(tag, "<kMiterJoinType>") == 0;
    sADMItem->Enable(Item(dialog, kMiterLabelItem), miter);
    sADMItem->Enable(Item(dialog, kMiterItem), miter);
}

void ExtractFrameOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    // The globals are set before anything is stored, so the command runs with the new values even
    // when a preference cannot be written.
    g->ExtractFrameOffset = sADMItem->GetFloatValue(Item(dialog, kOffsetItem));
    g->ExtractFrameMiterLimit = sADMItem->GetFloatValue(Item(dialog, kMiterItem));
    g->ExtractFrameInside = sADMItem->GetBooleanValue(Item(dialog, kInsideItem)) != 0;
    const char* tag = ChosenJoinTag(dialog);
    // A text without a tag keeps the previous join.
    if (tag) SUcopyCut(g->ExtractFrameJoin, tag);
    // A setting that could not be stored would silently be lost at the next start: say so.
    ASErr err = PutFloatPreference("ExtractFrameOffset", g->ExtractFrameOffset);
    // The first failure skips the remaining settings, so at most one alert appears; those written
    // before it stay stored.
    if (!err) err = PutFloatPreference("ExtractFrameMiterLimit", g->ExtractFrameMiterLimit);
    if (!err) err = PutBooleanPreference("ExtractFrameInside", g->ExtractFrameInside);
    if (!err) err = PutStringPreference("ExtractFrameJoin", g->ExtractFrameJoin);
    if (err) ErrorAlertUnlessSilent(err);
}

void SetUpNumber(ADMItemRef item, ADMUnits units, float value)
{
    sADMItem->SetUnits(item, units);
    // The lower limit is negative so that the offset can also shrink the outline, for example -5
    // for five units inwards. The miter limit gets the same range.
    sADMItem->SetMinFloatValue(item, -kFieldLimit);
    sADMItem->SetMaxFloatValue(item, kFieldLimit);
    sADMItem->SetFloatValue(item, value);
}

ASErr ExtractFrameDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kExtractFrameDialogID));
            // The offset is a length and follows the application's units; the miter limit is a
            // plain ratio and has none.
            SetUpNumber(Item(dialog, kOffsetItem), sADMBasic->GetAppUnits(kADMAppUnits), g->ExtractFrameOffset);
            SetUpNumber(Item(dialog, kMiterItem), kADMNoUnits, g->ExtractFrameMiterLimit);
            Exception(PopupInit(dialog, kJoinItem, g->ExtractFrameJoin, kJoinTypeMenu, true));
            sADMItem->SetBooleanValue(Item(dialog, kInsideItem), g->ExtractFrameInside);
            sADMItem->SetNotifyProc(Item(dialog, kOKItem), ExtractFrameOKNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kJoinItem), ExtractFramePopupNotifyProc);
            // Acts as if the user had just picked the join, so the miter field and its label open
            // enabled or disabled to suit it. It has to follow both the filling of the pop-up and
            // the setting of its notifier.
            sADMItem->SendNotify(Item(dialog, kJoinItem), kADMUserChangedNotifier);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

// Only the OK notifier writes the settings, so after answer 1 the globals hold the new values, and
// after Cancel they are untouched.
ai::int32 ShowExtractFrameDialog()
{
    return sADMDialog->Modal(g->PluginRef, "ZelvaneTools Extract Frame Dialog", kExtractFrameResource, 0,
                             ExtractFrameDlgInitProc, nullptr);
}

}  // namespace extractframe
