#include "dialogs/LayoutPreview.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Suites.h"
#include "core/Language.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/TabStrip.h"

namespace {

// The pop-up menus the commands fill when they open these dialogs, with a typical choice, so
// the picture shows them as a user sees them.
struct PreviewPopup {
    ai::int32 dialogID, itemID, menuNumber;
    const char* current;
};
const PreviewPopup kPreviewPopups[] = {
    {kExtractFrameDialogID, 4, kJoinTypeMenu, "<kMiterJoinType>"},
    {k25DOutputDialogID, 15, kClearLevelMenu, "3"},
    {kBrailleDialogID, 62, kBrailleLevelMenu, "2"},
};

// Dialogs whose items change with a choice are shown once per state: the items hidden, the
// buttons turned on and the pictures changed for it.
struct PreviewState {
    ai::int32 dialogID;
    const char* name;  // added to the layout's name
    std::vector<ADMInt32> hidden, on, disabled;
    std::vector<std::pair<ADMInt32, ADMInt32>> pictures;  // item, picture
};
const std::vector<PreviewState>& PreviewStates()
{
    // The braille dialog: the level and composite order in high-speed and standard mode (the white
    // option in high-speed mode only, usable with order 2), the braille type in compliant mode.
    static const std::vector<PreviewState> states = {
        {kBrailleDialogID, "high-speed", {58, 59, 60}, {56, 64}, {66}, {}},
        {kBrailleDialogID, "standard", {58, 59, 60, 66}, {55, 64}, {}, {{64, 16092}, {65, 16093}}},
        {kBrailleDialogID, "compliant", {61, 62, 63, 64, 65, 66}, {57, 60}, {}, {}},
    };
    return states;
}

// One picture: a layout, in one of its states (or as it is built when it has none).
struct Preview {
    const DialogLayout* layout;
    const PreviewState* state;
};

std::vector<Preview> Previews()
{
    int count = 0;
    const DialogLayout* layouts = DialogLayouts(count);
    std::vector<Preview> previews;
    for (int i = 0; i < count; ++i) {
        bool any = false;
        for (const PreviewState& s : PreviewStates())
            if (s.dialogID == layouts[i].dialogID) previews.push_back({&layouts[i], &s}), any = true;
        if (!any) previews.push_back({&layouts[i], nullptr});
    }
    return previews;
}

ai::int32 sPreviewDialogID = 0;
const PreviewState* sPreviewState = nullptr;

ASErr PreviewInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, sPreviewDialogID));
            for (const PreviewPopup& p : kPreviewPopups)
                if (p.dialogID == sPreviewDialogID) Exception(PopupInit(dialog, p.itemID, p.current, p.menuNumber, true));
            // The launcher's layout is shown in a panel of its own size, which MakeDialog leaves
            // to the panel; the picture gets that size too.
            if (sPreviewDialogID == kLauncherDialogID) {
                const DialogLayout* layout = FindDialogLayout(kLauncherDialogID);
                const double scale = g && g->ScaleFactor > 0 ? g->ScaleFactor : 1.0;
                ADMRect local{0, 0, (ai::int32)(layout->width * scale), (ai::int32)(layout->height * scale)};
                sADMDialog->SetLocalRect(dialog, &local);
            }
            // The braille dialog's settings area lies under a tab strip of its own drawing.
            if (sPreviewDialogID == kBrailleDialogID)
                sADMItem->SetDrawProc(sADMDialog->GetItem(dialog, 50), [](ADMItemRef, ADMDrawerRef drawer) {
                    DrawTabImage(drawer, Tag2Msg("<kBrailleSetting>"));
                });
            if (const PreviewState* state = sPreviewState) {
                for (ADMInt32 id : state->hidden) sADMItem->Show(sADMDialog->GetItem(dialog, id), false);
                for (ADMInt32 id : state->on) sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, id), true);
                for (ADMInt32 id : state->disabled) sADMItem->Enable(sADMDialog->GetItem(dialog, id), false);
                for (const auto& [id, picture] : state->pictures) {
                    sADMItem->SetPictureID(sADMDialog->GetItem(dialog, id), picture);
                    sADMItem->SetSelectedPictureID(sADMDialog->GetItem(dialog, id), picture);
                }
            }
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

ASErr ShowLayoutPreview(ZVLayoutPreviewMessage* message)
{
    const std::vector<Preview> previews = Previews();
    if (!message || message->index < 0 || message->index >= (ai::int32)previews.size()) return kNotFoundErr;
    const Preview& preview = previews[(size_t)message->index];
    message->dialogID = preview.layout->dialogID;
    if (preview.state)
        std::snprintf(message->name, sizeof message->name, "%s-%s", preview.layout->name, preview.state->name);
    else
        std::snprintf(message->name, sizeof message->name, "%s", preview.layout->name);
    sPreviewDialogID = preview.layout->dialogID;
    sPreviewState = preview.state;
    sADMDialog->Modal(message->d.self, preview.layout->name, preview.layout->dialogID, 0, PreviewInitProc, nullptr);
    return kNoErr;
}
