#include "dialogs/LayoutPreview.h"

#include <cstdio>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"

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

ai::int32 sPreviewDialogID = 0;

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
            // The braille dialog shows either the braille type or the level in the same place;
            // the picture shows the level, as in high-speed mode.
            if (sPreviewDialogID == kBrailleDialogID)
                for (ADMInt32 id : {58, 59, 60}) sADMItem->Show(sADMDialog->GetItem(dialog, id), false);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

ASErr ShowLayoutPreview(ZVLayoutPreviewMessage* message)
{
    int count = 0;
    const DialogLayout* layouts = DialogLayouts(count);
    if (!message || message->index < 0 || message->index >= count) return kNotFoundErr;
    const DialogLayout& layout = layouts[message->index];
    message->dialogID = layout.dialogID;
    std::snprintf(message->name, sizeof message->name, "%s", layout.name);
    sPreviewDialogID = layout.dialogID;
    sADMDialog->Modal(message->d.self, layout.name, layout.dialogID, 0, PreviewInitProc, nullptr);
    return kNoErr;
}
