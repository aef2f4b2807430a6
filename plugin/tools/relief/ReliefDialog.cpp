// The 2.5D dialog: mode (standard or high speed), level (1-5, or 3-5 in high-speed mode), the
// relief's shape and order as pictures. Every change is kept at once in the settings and their
// preferences, also when the dialog is then cancelled; OK writes the files before the dialog closes.
#include <string>
#include <vector>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "ADMNotifier.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "tools/relief/Relief.h"

namespace relief {

namespace {

constexpr ADMInt32 kReliefResource = 16079;
constexpr ADMInt32 kOKItem = 1, kLevelItem = 15;
constexpr ADMInt32 kShapeItems[] = {6, 7, 8}, kOrderItems[] = {10, 11}, kModeItems[] = {13, 14};

ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

// Turns on the item of `items` that stands for `value` (1 for the first) and the others off.
template <size_t N>
void SetChoice(ADMDialogRef dialog, const ADMInt32 (&items)[N], ai::int32 value)
{
    for (size_t i = 0; i < N; ++i) sADMItem->SetBooleanValue(Item(dialog, items[i]), (ai::int32)i + 1 == value);
}

// The value (1 for the first) of the item `id` among `items`.
template <size_t N>
ai::int32 ChoiceOf(const ADMInt32 (&items)[N], ADMInt32 id)
{
    for (size_t i = 0; i < N; ++i)
        if (items[i] == id) return (ai::int32)i + 1;
    return 1;
}

// The level pop-up's text: at most four characters of it.
std::string LevelText(ADMDialogRef dialog)
{
    char text[5] = {};
    sADMItem->GetText(Item(dialog, kLevelItem), text, 4);
    text[4] = '\0';
    return text;
}

// The leading decimal digits of a text (0 when there are none).
ai::int32 LeadingNumber(const char* text)
{
    ai::int32 n = 0;
    for (; *text >= '0' && *text <= '9' && n < 100000000; ++text) n = n * 10 + (*text - '0');
    return n;
}

void StoreSetting(ai::int32 Globals::*field, const char* key, ai::int32 value)
{
    g->*field = value;
    Exception(PutIntegerPreference(key, value));
}

// Runs a control's change in a frame of its own (a failure is shown), for a user's change only.
template <class Body>
void OnUserChange(ADMItemRef item, ADMNotifierRef notifier, Body&& body)
{
    sADMItem->DefaultNotify(item, notifier);
    RunInErrorFrame(
        [&] {
            if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
            body(sADMItem->GetDialog(item));
        },
        [](ASErr code) { ErrorAlertUnlessSilent(code); });
}

void LevelValuePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    OnUserChange(item, notifier, [&](ADMDialogRef) {
        char text[129] = {};
        sADMItem->GetText(item, text, 128);
        StoreSetting(&Globals::ZV25DOutputLevel, "25DZVOutputLevel", LeadingNumber(text));
    });
}

void ShapeSelectNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    OnUserChange(item, notifier, [&](ADMDialogRef dialog) {
        ai::int32 shape = ChoiceOf(kShapeItems, sADMItem->GetID(item));
        StoreSetting(&Globals::ZV25DOutputShape, "25DZVOutputShape", shape);
        SetChoice(dialog, kShapeItems, shape);
    });
}

void OrderSelectNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    OnUserChange(item, notifier, [&](ADMDialogRef dialog) {
        ai::int32 order = ChoiceOf(kOrderItems, sADMItem->GetID(item));
        StoreSetting(&Globals::ZV25DOutputOrder, "25DZVOutputOrder", order);
        SetChoice(dialog, kOrderItems, order);
    });
}

// The level pop-up offers 1-5 in standard mode and 3-5 in high-speed mode; a level below 3
// becomes 3 when high speed is chosen.
void ModeSelectNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    OnUserChange(item, notifier, [&](ADMDialogRef dialog) {
        ai::int32 mode = ChoiceOf(kModeItems, sADMItem->GetID(item));
        StoreSetting(&Globals::ZV25DOutputMode, "25DZVOutputMode", mode);
        std::string text = LevelText(dialog);
        ai::int32 level = LeadingNumber(text.c_str());
        if (mode == 1) {
            Exception(PopupInit(dialog, kLevelItem, text.c_str(), kClearLevelMenu, true));
        } else if (level < 3) {
            Exception(PopupInit(dialog, kLevelItem, "3", kColorLevelMenu, true));
            level = 3;
        } else {
            Exception(PopupInit(dialog, kLevelItem, text.c_str(), kColorLevelMenu, true));
        }
        StoreSetting(&Globals::ZV25DOutputLevel, "25DZVOutputLevel", level);
        SetChoice(dialog, kModeItems, mode);
    });
}

// OK: the output runs with the selection as it is now; the dialog then closes whatever happened.
void ZVOutput25DMainNotifyProc(ADMItemRef, ADMNotifierRef)
{
    std::vector<AIArtHandle> list;
    ASErr err = RunInErrorFrame([&] {
        Exception(GetSelectedPathArts(list));
        if (list.empty()) {
            Message(CautionPathNotSelect);
            Exception(kErrUserCanceled);
        }
        ZelvaneEPSv13For25D(list);
    });
    ErrorAlertUnlessSilent(err);
}

ASErr ZVOutput25DDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, k25DOutputDialogID));
            ai::int32 mode = 1, level = 5, shape = 1, order = 1;
            Exception(GetIntegerPreferenceWithDefault("25DZVOutputMode", &mode, 1, 1, 2));
            Exception(GetIntegerPreferenceWithDefault("25DZVOutputLevel", &level, 5, mode == 1 ? 1 : 3, 5));
            Exception(GetIntegerPreferenceWithDefault("25DZVOutputShape", &shape, 1, 1, 3));
            Exception(GetIntegerPreferenceWithDefault("25DZVOutputOrder", &order, 1, 1, 2));
            // The emboss file's name is made from the settings: they hold what the dialog shows,
            // not a start-up value the dialog has replaced.
            g->ZV25DOutputMode = mode;
            g->ZV25DOutputLevel = level;
            g->ZV25DOutputShape = shape;
            g->ZV25DOutputOrder = order;

            SetChoice(dialog, kShapeItems, shape);
            SetChoice(dialog, kOrderItems, order);
            SetChoice(dialog, kModeItems, mode);
            std::string text = LevelText(dialog);
            Exception(PopupInit(dialog, kLevelItem, text.c_str(), mode == 1 ? kClearLevelMenu : kColorLevelMenu, true));
            sADMItem->SetIntValue(Item(dialog, kLevelItem), level);

            sADMItem->SetNotifyProc(Item(dialog, kOKItem), ZVOutput25DMainNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kLevelItem), LevelValuePopupNotifyProc);
            for (ADMInt32 id : kShapeItems) sADMItem->SetNotifyProc(Item(dialog, id), ShapeSelectNotifyProc);
            for (ADMInt32 id : kOrderItems) sADMItem->SetNotifyProc(Item(dialog, id), OrderSelectNotifyProc);
            for (ADMInt32 id : kModeItems) sADMItem->SetNotifyProc(Item(dialog, id), ModeSelectNotifyProc);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

ai::int32 ShowReliefDialog()
{
    return sADMDialog->Modal(g->PluginRef, "ZelvaneTools 2.5D Print Dialog", kReliefResource, 0,
                             ZVOutput25DDlgInitProc, nullptr);
}

}  // namespace relief
