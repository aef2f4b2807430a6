/*
 * Runs the braille command from its checks to its dialog, and undoes the document's changes when
 * either one stops it. The entry point first calls the precondition check, which refuses or asks
 * about the selection using tallies gathered in one pass over the selected art, and opens the
 * dialog only after that. Failures and cancellation travel the same way: a code raised inside an
 * error frame comes back as the frame's result, and the entry point reports it.
 */
#include "tools/braille/Braille.h"

#include "AIArt.h"
#include "AIIsolationMode.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIUndo.h"
#include "art/ArtSelector.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace braille {

namespace {

// What the selection holds, for the checks.
struct SelectionCounts {
    size_t all = 0;         // N
    size_t notPrinted = 0;  // P: on a layer that is not printed
    size_t open = 0;        // O: open paths
    size_t counted = 0;     // C: art that is neither group nor path, and paths that do not clip
};

SelectionCounts CountSelection()
{
    SelectionCounts counts;
    AIArtSet set = nullptr;
    ASErr err = RunInErrorFrame([&] {
        Exception(GetSelectedArt(&set, &counts.all));
        for (size_t i = 0; i < counts.all; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            AILayerHandle layer = nullptr;
            Exception(sAIArt->GetLayerOfArt(art, &layer));
            AIBoolean printed = true;
            if (layer) Exception(sAILayer->GetLayerPrinted(layer, &printed));
            if (!printed) ++counts.notPrinted;
            ai::int16 type = 0;
            Exception(sAIArt->GetArtType(art, &type));
            if (type == kGroupArt) continue;
            if (type != kPathArt) {
                ++counts.counted;
                continue;
            }
            AIBoolean closed = true;
            Exception(sAIPath->GetPathClosed(art, &closed));
            if (!closed) ++counts.open;
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(art, &style));
            if (!style.clip) ++counts.counted;
        }
    });
    // Disposed before the error is raised again, so a failure halfway through the loop does not
    // leak the set.
    DisposeArtSet(&set);
    Exception(err);
    return counts;
}

}  // namespace

ASErr CheckPreconditions()
{
    return RunInErrorFrame([&] {
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        if (layers == 0) Exception(kNoDocumentErr);
        if (sAIIsolationMode && sAIIsolationMode->IsInIsolationMode()) Exception(kErrInIsolation);
        AIArtSet set = nullptr;
        size_t selected = 0;
        Exception(GetSelectedArt(&set, &selected));
        Exception(DisposeArtSet(&set));
        if (selected == 0) {
            Message(CautionPathNotSelect);
            Exception(kErrUserCanceled);
        }
        const SelectionCounts counts = CountSelection();
        // The earlier exit on an empty selection matters here: with nothing selected, 0 == 0 would
        // match.
        if (counts.notPrinted == counts.all) Exception(kErrAllSelectArtPrintOff);
        if (counts.notPrinted > 0 && !YesNoMessage(CautionContainPrintOffArt)) Exception(kErrUserCanceled);
        // Groups and clipping paths are left out of counted: a selected group and its two open
        // paths give all = 3, open = 2, counted = 2 and are refused, while one more closed path
        // makes counted 3 and leads to the question instead.
        if (counts.open > 0 && counts.open == counts.counted) Exception(kErrAllSelectArtOpenPath);
        if (counts.open > 0 && !YesNoMessage(CautionContainOpenPathArt)) Exception(kErrUserCanceled);
    });
}

void BrailleMain()
{
    ASErr err = RunInErrorFrame([&] {
        Exception(CheckPreconditions());
        // 2 is Cancel; raising it takes a cancelled dialog through the undo below.
        if (ShowBrailleDialog() == 2) Exception(kErrUserCanceled);
    });
    if (err) {
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace braille
