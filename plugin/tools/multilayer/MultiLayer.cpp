/*
 * Adds one to three printed marker layers directly beneath the top layer, each holding a filled
 * rectangle the size of the artwork. MultiLayerMain checks that at least two layers are visible
 * and opens the dialog; the choice buttons keep the variant in g->MultiLayerSelect, and OK inserts
 * the layers while the dialog is still running. InsertMarkerLayers and its helpers raise errors
 * with Exception, so they must be called inside an error frame.
 */
#include "tools/multilayer/MultiLayer.h"

#include "ADMDialog.h"
#include "ADMItem.h"
#include "ADMNotifier.h"
#include "AIUndo.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"

namespace multilayer {

namespace {

constexpr ADMInt32 kLayerSelectResource = 16062;
constexpr ADMInt32 kOKItem = 1;
// The position gives the variant, counted from 1: item 4 is variant 1, item 5 is 2 and item 6 is
// 3.
constexpr ADMInt32 kVariantItems[] = {4, 5, 6};

ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

// Ink amounts run from 0 (none) to 1 (full).
AIColor Process(double cyan, double magenta, double yellow, double black)
{
    AIColor color{};
    color.kind = kFourColor;
    color.c.f = {cyan, magenta, yellow, black};
    return color;
}

void ShowVariant(ADMDialogRef dialog)
{
    // All three are set each time, so choosing one switches the others off. A stored value outside
    // 1 to 3 leaves them all off.
    for (int i = 0; i < 3; ++i) sADMItem->SetBooleanValue(Item(dialog, kVariantItems[i]), g->MultiLayerSelect == i + 1);
}

// Inserts a printed layer titled `title` under `above`, holding the marker rectangle.
AILayerHandle InsertMarkerLayer(AILayerHandle above, const char* title, const AIColor& color, const AIRealRect& rect)
{
    AILayerHandle layer = nullptr;
    // Returning the new layer lets the caller hang the next one under it, which builds the stack
    // from top to bottom.
    Exception(sAILayer->InsertLayer(above, kPlaceBelow, &layer));
    Exception(sAILayer->SetLayerTitle(layer, ai::UnicodeString(title)));
    Exception(sAILayer->SetLayerPrinted(layer, true));
    Exception(CreateBoundsPath(layer, color, rect));
    return layer;
}

void LayerSelectNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    RunInErrorFrame(
        [&] {
            if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
            const ADMInt32 id = sADMItem->GetID(item);
            // An item that is not in the list leaves the variant unchanged. The choice is kept at
            // once, so it survives Cancel.
            for (int i = 0; i < 3; ++i)
                if (kVariantItems[i] == id) g->MultiLayerSelect = (ai::int16)(i + 1);
            ShowVariant(sADMItem->GetDialog(item));
        },
        [](ASErr code) { ErrorAlertUnlessSilent(code); });
}

// OK: the layers are inserted before the dialog closes. A failure part way would leave some of
// them: the document is reverted instead.
void MultiLayerMainNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    // The error ends in this frame and MultiLayerMain never learns of it, so the undo has to
    // happen here.
    RunInErrorFrame([&] { InsertMarkerLayers(g->MultiLayerSelect); },
                    [](ASErr code) {
                        ErrorAlertUnlessSilent(code);
                        if (sAIUndo) sAIUndo->UndoChanges();
                    });
}

ASErr LayerSelectDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame(
        [&] {
            Exception(MakeDialog(dialog, kLayerSelectDialogID));
            for (ADMInt32 id : kVariantItems) {
                sADMItem->Show(Item(dialog, id), true);
                sADMItem->Enable(Item(dialog, id), true);
            }
            // Shows the variant kept from the last choice before the buttons get their notifiers.
            ShowVariant(dialog);
            sADMItem->SetNotifyProc(Item(dialog, kOKItem), MultiLayerMainNotifyProc);
            for (ADMInt32 id : kVariantItems) sADMItem->SetNotifyProc(Item(dialog, id), LayerSelectNotifyProc);
        },
        [](ASErr code) { ErrorAlert(code); });
}

}  // namespace

// The layer titled "white" is marked in full yellow.
AIColor WhiteMarkerColor() { return Process(0, 0, 1, 0); }

// Variant 3 gets solid black, the others 30 percent. The value goes through float, so it is
// 0.300000012 rather than exactly 0.3.
AIColor BlackMarkerColor(ai::int16 variant) { return Process(0, 0, 0, variant == 3 ? 1.0 : (double)0.3f); }

ASErr CreateBoundsPath(AILayerHandle layer, AIColor color, const AIRealRect& rect)
{
    art::BoundsPathOptions options;
    options.paintOrder = kPlaceInsideOnTop;
    // Points at this function's own copy of the colour, which lives until the call below returns.
    options.fill = &color;
    return art::CreateBoundsPath(layer, rect, options);
}

void InsertMarkerLayers(ai::int16 variant)
{
    AILayerHandle top = nullptr;
    // Layer 0 is the topmost; the markers go under it.
    Exception(sAILayer->GetNthLayer(0, &top));
    AIRealRect rect{};
    // Measured once, before the first marker exists, so the markers do not count towards the
    // bounds and all get the same rectangle.
    Exception(art::GetMaxBounds(&rect));
    // From the top down, variant 1 gives top, white; variant 2 gives top, white, black; variant 3
    // gives top, white, black, white.
    AILayerHandle white = InsertMarkerLayer(top, "white", WhiteMarkerColor(), rect);
    if (variant == 1) return;
    AILayerHandle black = InsertMarkerLayer(white, "black", BlackMarkerColor(variant), rect);
    if (variant == 3) InsertMarkerLayer(black, "white", WhiteMarkerColor(), rect);
}

void MultiLayerMain()
{
    ASErr err = RunInErrorFrame([&] {
        ai::int32 count = 0;
        Exception(sAILayer->CountLayers(&count));
        if (count == 0) Exception(kNoDocumentErr);
        ai::int32 visible = 0;
        for (ai::int32 n = 0; n < count; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean v = false;
            Exception(sAILayer->GetLayerVisible(layer, &v));
            if (v) ++visible;
        }
        // One visible layer or none is refused with the same error as an empty document, before
        // the dialog opens.
        if (visible <= 1) Exception(kNoDocumentErr);
        // Item 2 is Cancel. Any other answer ends normally, as the OK notifier has already done
        // the work.
        if (sADMDialog->Modal(g->PluginRef, "ZelvaneTools LayerSelect Dialog", kLayerSelectResource, 0,
                              LayerSelectDlgInitProc, nullptr) == 2)
            Exception(kErrUserCanceled);
    });
    if (err) {
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace multilayer
