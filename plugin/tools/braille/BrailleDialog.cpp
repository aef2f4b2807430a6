// The braille dialog: the mode (high speed, standard, compliant), and per mode its settings on a
// tabbed area: the level and the composite order (and, in high-speed mode, the white option), or
// the braille type of compliant mode. The settings live in the plug-in's record while the dialog is
// open and are stored only by a successful output.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ADMDialog.h"
#include "ADMDrawer.h"
#include "ADMEntry.h"
#include "ADMItem.h"
#include "ADMList.h"
#include "ADMNotifier.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/TabStrip.h"
#include "tools/braille/Braille.h"

namespace braille {

namespace {

constexpr ADMInt32 kBrailleResource = 16089;
enum Item : ADMInt32 {
    kOK = 1,
    kTab = 50,
    kStandardRadio = 55,
    kHighSpeedRadio = 56,
    kCompliantRadio = 57,
    kTypeLabel = 58,
    kJISRadio = 59,
    kADARadio = 60,
    kLevelLabel = 61,
    kLevelPopup = 62,
    kOrderLabel = 63,
    kOrder1 = 64,
    kOrder2 = 65,
    kWhiteCheck = 66,
};
// The composite-order pictures: high speed, then standard.
constexpr ADMInt32 kOrderPictures[2][2] = {{16090, 16091}, {16092, 16093}};

// The function hides the enum of the same name, so Item(dialog, id) is a call and not a
// conversion; the enumerators stay usable by themselves.
ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

void SetOn(ADMDialogRef dialog, ADMInt32 id, bool on) { sADMItem->SetBooleanValue(Item(dialog, id), on); }

// Runs a control's change in a frame of its own (a failure is shown), for a user's change only.
template <class Body>
void OnUserChange(ADMNotifierRef notifier, Body&& body)
{
    RunInErrorFrame(
        [&] {
            // SendNotify with the same type passes this test too, which is how the init proc and
            // the order handler run these handlers without a click.
            if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
            body();
        },
        [](ASErr code) { ErrorAlertUnlessSilent(code); });
}

// Fits the controls to the mode: level and order for the two dot modes, the white option for high
// speed, the type radios for compliant. It then loads the level and order of that mode from the
// record, so switching between standard and high speed brings back each mode's own values.
void UpdateBrailleMode(ADMDialogRef dialog, ai::int32 mode)
{
    const bool dots = mode == kHighSpeed || mode == kStandard;
    for (ADMInt32 id : {kLevelLabel, kLevelPopup, kOrderLabel, kOrder1, kOrder2}) sADMItem->Show(Item(dialog, id), dots);
    sADMItem->Show(Item(dialog, kWhiteCheck), mode == kHighSpeed);
    for (ADMInt32 id : {kTypeLabel, kJISRadio, kADARadio}) sADMItem->Show(Item(dialog, id), mode == kCompliant);
    // Compliant mode has to stop here, because ModeIndex answers 0 for it and the standard
    // settings would be loaded.
    if (!dots) return;
    const int m = ModeIndex(mode);
    ADMListRef list = sADMItem->GetList(Item(dialog, kLevelPopup));
    // Levels count from 1 and list entries from 0, so level 3 selects entry 2; a missing list or
    // entry leaves the popup as it is.
    if (ADMEntryRef entry = list ? sADMList->IndexEntry(list, g->BrailleLevel[m] - 1) : nullptr)
        sADMEntry->Select(entry, true);
    const ADMInt32 orderItems[2] = {kOrder1, kOrder2};
    // The picture rows run opposite to the settings: high speed is row 0 here but index 1 in the
    // record, so m cannot be used.
    const ADMInt32* pictures = kOrderPictures[mode == kHighSpeed ? 0 : 1];
    for (int k = 0; k < 2; ++k) {
        ADMItemRef item = Item(dialog, orderItems[k]);
        SetOn(dialog, orderItems[k], g->BrailleCompositeOrder[m] == k + 1);
        sADMItem->SetPictureID(item, pictures[k]);
        sADMItem->SetSelectedPictureID(item, pictures[k]);
        sADMItem->Invalidate(item);
    }
}

// One handler serves the three mode radios. It stores the mode by item id and then sets all three
// buttons from the record, so exactly one is on whatever the default handling did to them.
void BrailleModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    OnUserChange(notifier, [&] {
        ADMDialogRef dialog = sADMItem->GetDialog(item);
        switch (sADMItem->GetID(item)) {
        case kStandardRadio: g->BrailleMode = kStandard; break;
        case kHighSpeedRadio: g->BrailleMode = kHighSpeed; break;
        case kCompliantRadio: g->BrailleMode = kCompliant; break;
        default: break;
        }
        SetOn(dialog, kHighSpeedRadio, g->BrailleMode == kHighSpeed);
        SetOn(dialog, kStandardRadio, g->BrailleMode == kStandard);
        SetOn(dialog, kCompliantRadio, g->BrailleMode == kCompliant);
        UpdateBrailleMode(dialog, g->BrailleMode);
    });
}

void BrailleTypeNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    OnUserChange(notifier, [&] {
        ADMDialogRef dialog = sADMItem->GetDialog(item);
        // 1 is JIS and 2 is ADA, the values that PrepareJISADAPrintData and the stored preference
        // use.
        g->BrailleTypeJISADA = sADMItem->GetID(item) == kJISRadio ? 1 : 2;
        SetOn(dialog, kJISRadio, g->BrailleTypeJISADA == 1);
        SetOn(dialog, kADARadio, g->BrailleTypeJISADA == 2);
    });
}

void BrailleLevelPopupListNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    OnUserChange(notifier, [&] {
        char text[11] = {};
        sADMItem->GetText(item, text, 10);
        text[10] = '\0';
        // atoi reads the leading digits, so a menu entry must begin with its level number. The
        // value goes to the current mode's slot only: in high-speed mode a choice of 3 sets
        // BrailleLevel[1] and leaves the standard level alone.
        g->BrailleLevel[ModeIndex(g->BrailleMode)] = std::atoi(text);
    });
}

void BrailleCompOrderNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    OnUserChange(notifier, [&] {
        ADMDialogRef dialog = sADMItem->GetDialog(item);
        const ai::int32 order = sADMItem->GetID(item) == kOrder1 ? 1 : 2;
        g->BrailleCompositeOrder[ModeIndex(g->BrailleMode)] = order;
        SetOn(dialog, kOrder1, order == 1);
        SetOn(dialog, kOrder2, order == 2);
        // The white option applies to the high-speed order 2 only.
        if (g->BrailleMode == kHighSpeed) sADMItem->SendNotify(Item(dialog, kWhiteCheck), kADMUserChangedNotifier);
    });
}

// The check box keeps its value while it is disabled; the value counts only where it applies.
void BrailleWhiteNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    OnUserChange(notifier, [&] {
        // Runs also when the order changes, to refresh the enabled state; the value read then is
        // simply the box's present one.
        g->BrailleWhite = sADMItem->GetBooleanValue(item) != 0;
        // Looks at the high-speed slot whatever the mode is, since the box is shown in that mode
        // only.
        sADMItem->Enable(item, g->BrailleCompositeOrder[ModeIndex(kHighSpeed)] == 2);
    });
}

void BrailleTabFrameDrawProc(ADMItemRef, ADMDrawerRef drawer) { DrawTabImage(drawer, Tag2Msg("<kBrailleSetting>")); }

// A setting read as the braille dialog reads them: a failed read, or a value outside 1..max, gives
// the default.
ai::int32 ReadSetting(const char* key, ai::int32 fallback, ai::int32 max)
{
    ai::int32 value = fallback;
    // With a maximum of 4, a stored 5 or 0 becomes the default while 4 is kept.
    if (GetIntegerPreference(key, &value) != kNoErr || value <= 0 || value > max) value = fallback;
    return value;
}

// Fills the record from the preferences, copies it to the controls, and only then installs the
// handlers and notifies them. The order matters: the handlers read the controls and write the
// record, so they must find both already filled.
ASErr BrailleDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kBrailleDialogID));
            // The mode is not stored, so the dialog starts in high speed each time; that is why
            // index 1 supplies the order and level shown first.
            g->BrailleMode = kHighSpeed;
            g->BrailleLevel[0] = ReadSetting("BrailleLevelStandard", 1, 4);
            g->BrailleLevel[1] = ReadSetting("BrailleLevelHighSpeed", 1, 4);
            g->BrailleCompositeOrder[0] = ReadSetting("BrailleCompositeOrderStandard", 1, 2);
            g->BrailleCompositeOrder[1] = ReadSetting("BrailleCompositeOrderHighSpeed", 1, 2);
            ASErr white = GetBooleanPreference("BrailleWhite", &g->BrailleWhite);
            // A preference that was never stored is no error; another failure ends the set-up.
            if (white != kNotFoundErr) Exception(white);
            g->BrailleTypeJISADA = ReadSetting("BrailleTypeJISADA", std::strcmp(g->Language, "JAPANESE") == 0 ? 1 : 2, 2);

            SetOn(dialog, kHighSpeedRadio, g->BrailleMode == kHighSpeed);
            SetOn(dialog, kStandardRadio, g->BrailleMode == kStandard);
            SetOn(dialog, kCompliantRadio, g->BrailleMode == kCompliant);
            SetOn(dialog, kJISRadio, g->BrailleTypeJISADA == 1);
            SetOn(dialog, kADARadio, g->BrailleTypeJISADA == 2);
            SetOn(dialog, kOrder1, g->BrailleCompositeOrder[1] == 1);
            SetOn(dialog, kOrder2, g->BrailleCompositeOrder[1] == 2);
            // Needed before the notification at the end, whose handler copies the box back into
            // g->BrailleWhite.
            SetOn(dialog, kWhiteCheck, g->BrailleWhite);
            char level[16];
            std::snprintf(level, sizeof level, "%d", (int)g->BrailleLevel[1]);
            Exception(PopupInit(dialog, kLevelPopup, level, kBrailleLevelMenu, true));

            sADMItem->SetDrawProc(Item(dialog, kTab), BrailleTabFrameDrawProc);
            sADMItem->SendNotify(Item(dialog, kTab), kADMUserChangedNotifier);
            sADMItem->SetNotifyProc(Item(dialog, kOK), BrailleOKNotifyProc);
            for (ADMInt32 id : {kStandardRadio, kHighSpeedRadio, kCompliantRadio})
                sADMItem->SetNotifyProc(Item(dialog, id), BrailleModeNotifyProc);
            for (ADMInt32 id : {kJISRadio, kADARadio}) sADMItem->SetNotifyProc(Item(dialog, id), BrailleTypeNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kLevelPopup), BrailleLevelPopupListNotifyProc);
            for (ADMInt32 id : {kOrder1, kOrder2}) sADMItem->SetNotifyProc(Item(dialog, id), BrailleCompOrderNotifyProc);
            sADMItem->SetNotifyProc(Item(dialog, kWhiteCheck), BrailleWhiteNotifyProc);
            // The dialog's first state comes from the handlers themselves.
            sADMItem->SendNotify(Item(dialog, kHighSpeedRadio), kADMUserChangedNotifier);
            // The mode handler shows or hides this box but does not enable it, so it gets a
            // notification of its own.
            sADMItem->SendNotify(Item(dialog, kWhiteCheck), kADMUserChangedNotifier);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

// The keys match those read in BrailleDlgInitProc. Values are written one by one, so a failure
// leaves the earlier ones stored and the later ones unchanged.
ASErr PutPreferenceBraillParams()
{
    return RunInErrorFrame([&] {
        Exception(PutIntegerPreference("BrailleTypeJISADA", g->BrailleTypeJISADA));
        Exception(PutIntegerPreference("BrailleLevelStandard", g->BrailleLevel[0]));
        Exception(PutIntegerPreference("BrailleLevelHighSpeed", g->BrailleLevel[1]));
        Exception(PutIntegerPreference("BrailleCompositeOrderStandard", g->BrailleCompositeOrder[0]));
        Exception(PutIntegerPreference("BrailleCompositeOrderHighSpeed", g->BrailleCompositeOrder[1]));
        Exception(PutBooleanPreference("BrailleWhite", g->BrailleWhite));
    });
}

ai::int32 ShowBrailleDialog()
{
    return sADMDialog->Modal(g->PluginRef, "ZelvaneTools Braille Print Dialog", kBrailleResource, 0,
                             BrailleDlgInitProc, nullptr);
}

}  // namespace braille
