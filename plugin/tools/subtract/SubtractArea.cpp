/*
 * Builds two mask layers from the artwork of the layers that hold a selection. SubtractArea takes
 * the lowest such layer as the target, copies the others onto a temporary layer, has their outline
 * traced, and passes the traced paths to CreateInverseMask and CreateMask before removing them and
 * the layer. The steps hand objects to one another through the host's selection: a step deselects,
 * makes selected copies and reads them back, so the order of the calls matters. A failure anywhere
 * ends in SubtractArea, which undoes the changes.
 */
#include "tools/subtract/SubtractArea.h"

#include <vector>

#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIUndo.h"
#include "art/ArtSelector.h"
#include "art/HostOperations.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Language.h"
#include "core/Suites.h"
#include "tools/extractframe/ExtractFrame.h"

namespace subtract {

namespace {

// A new layer above all others titled with the translation of `tag` and the next free number.
AILayerHandle NewLayer(const char* tag)
{
    char title[256];
    CnvStrCpy(title, tag);
    AILayerHandle layer = nullptr;
    Exception(art::CreateLayer(title, &layer));
    return layer;
}

AIArtHandle LayerGroup(AILayerHandle layer)
{
    AIArtHandle group = nullptr;
    Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

// Whether any object of the layer, at any depth, is selected.
bool HoldsSelectedArt(AILayerHandle layer)
{
    // Starting from the group itself makes the walk begin with the first object inside it. An
    // empty layer gives null at once and so false.
    AIArtHandle group = LayerGroup(layer), art = nullptr;
    Exception(NextArtInGroup(group, group, &art));
    for (; art; Exception(NextArtInGroup(group, art, &art))) {
        ai::int32 attributes = 0;
        Exception(sAIArt->GetArtUserAttr(art, kArtSelected, &attributes));
        if (attributes & kArtSelected) return true;
    }
    return false;
}

void Refuse(CautionID caution)
{
    // Control leaves for the enclosing frame here, so the code after a check runs just when the
    // check has passed.
    Message(caution);
    Exception(kErrUserCanceled);
}

// The layers that hold selected art, top first, after the checks that two visible layers exist.
std::vector<AILayerHandle> LayersHoldingSelection()
{
    ai::int32 count = 0, visible = 0;
    Exception(sAILayer->CountLayers(&count));
    std::vector<AILayerHandle> holding;
    // Index 0 is the top layer, so the list runs downwards and its last entry is the lowest layer
    // with a selection, which SubtractArea relies on.
    for (ai::int32 n = 0; n < count; ++n) {
        AILayerHandle layer = nullptr;
        Exception(sAILayer->GetNthLayer(n, &layer));
        AIBoolean shown = false;
        Exception(sAILayer->GetLayerVisible(layer, &shown));
        visible += shown ? 1 : 0;
        if (HoldsSelectedArt(layer)) holding.push_back(layer);
    }
    if (count == 0 || visible < 2) Refuse(CautionLayerNotSelect);
    return holding;
}

// The path the bounds rectangle goes directly below: the selection's last member that lies
// straight in the layer, else its first member.
AIArtHandle BoundsPathReference(AILayerHandle layer)
{
    AIArtHandle group = LayerGroup(layer), reference = nullptr;
    AIArtSet selected = nullptr;
    ASErr err = RunInErrorFrame([&] {
        size_t count = 0;
        Exception(GetSelectedArt(&selected, &count));
        // Testing before the decrement lets the unsigned index run down without wrapping: a count
        // of 3 visits 2, 1 and 0, and a count of 0 visits nothing and ends in kErrNoData2.
        for (size_t i = count; i-- > 0 && !reference;) {
            AIArtHandle art = nullptr, parent = nullptr;
            Exception(sAIArtSet->IndexArtSet(selected, i, &art));
            Exception(sAIArt->GetArtParent(art, &parent));
            if (parent == group) reference = art;
        }
        if (!reference && count > 0) Exception(sAIArtSet->IndexArtSet(selected, 0, &reference));
    });
    // Released between the frame and the re-raise, so the set is freed on failure too.
    DisposeArtSet(&selected);
    Exception(err);
    if (!reference) Exception(kErrNoData2);
    return reference;
}

bool IsZero(const AIRealRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

}  // namespace

ASErr CopyObjectByLayer(AILayerHandle source, AILayerHandle destination)
{
    // Every object straight inside the layer is copied whole, contents and all: the copies are the
    // layer's artwork once, in its stacking order (each goes below the copies before it).
    return RunInErrorFrame([&] {
        // Source and destination must be different layers: within one layer each copy would become
        // a later sibling and the walk would not end.
        AIArtHandle into = LayerGroup(destination), art = nullptr;
        Exception(sAIArt->GetArtFirstChild(LayerGroup(source), &art));
        while (art) {
            AIArtHandle copy = nullptr;
            Exception(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, into, &copy));
            // Selecting a copy adds to what is already selected, so callers that need the copies
            // alone deselect first.
            Exception(SetDeepAttr(copy, kArtSelected, kArtSelected));
            Exception(sAIArt->GetArtSibling(art, &art));
        }
    });
}

ASErr CopyObject(AIArtSet set, AILayerHandle layer)
{
    return RunInErrorFrame(
        [&] { Exception(extractframe::CopyNeedsArt(set, LayerGroup(layer), kPlaceInsideOnBottom)); });
}

ASErr CreateInverseMask(AILayerHandle target, AIArtSet cutting)
{
    return RunInErrorFrame([&] {
        AILayerHandle layer = NewLayer("<kInverseMaskLayerName>");
        // BoundsPathReference reads the selection, so nothing but the copied shapes may be in it.
        Exception(DeselectAll());
        Exception(CopyObject(cutting, layer));
        AIRealRect bounds{}, targetBounds{};
        Exception(art::GetPrintBounds(layer, &bounds));
        // Tested before the union, which would take on the target's extent and hide that the
        // shapes have none.
        if (IsZero(bounds)) Exception(kErrNoData2);
        Exception(art::GetPrintBounds(target, &targetBounds));
        // Shapes from 10 to 50 across over a target from 0 to 100 give a rectangle from 0 to 100.
        sAIRealMath->AIRealRectUnion(&bounds, &targetBounds, &bounds);
        art::BoundsPathOptions options;
        // The rectangle has to lie behind the shapes, since the next step cuts the front objects
        // out of the back one.
        options.paintOrder = kPlaceBelow;
        options.target = BoundsPathReference(layer);
        options.select = true;
        options.white = true;
        Exception(art::CreateBoundsPath(layer, bounds, options));
        Exception(PathBackMinusFront());
        // Copied last, because these copies are selected as well and would otherwise take part in
        // the cut. They go to the bottom, behind the finished mask.
        Exception(CopyObjectByLayer(target, layer));
    });
}

ASErr CreateMask(AILayerHandle target, AIArtSet cutting)
{
    AIArtSet shapes = nullptr;
    return RunInErrorFrame(
        [&] {
            AILayerHandle layer = NewLayer("<kMaskLayerName>");
            Exception(DeselectAll());
            Exception(CopyObject(cutting, layer));
            size_t count = 0;
            Exception(GetSelectedArt(&shapes, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(shapes, i, &art));
                ai::int16 type = kUnknownArt;
                Exception(sAIArt->GetArtType(art, &type));
                // The selection can also hold groups; their member paths are listed on their own
                // and painted there.
                if (type != kPathArt && type != kCompoundPathArt) continue;
                AIPathStyle style{};
                Exception(sAIPathStyle->GetPathStyle(art, &style));
                art::PaintWhite(style);
                Exception(sAIPathStyle->SetPathStyle(art, &style));
            }
            Exception(DisposeArtSet(&shapes));
            // Comes after the painting, as the selected copies of the target's artwork would
            // otherwise be turned white too.
            Exception(CopyObjectByLayer(target, layer));
        },
        [&](ASErr) { DisposeArtSet(&shapes); });
}

void SubtractArea()
{
    AIArtSet cutting = nullptr;
    ASErr err = RunInErrorFrame([&] {
        if (GetSelectedPathCount() < 1) Refuse(CautionPathNotSelect);
        std::vector<AILayerHandle> sources = LayersHoldingSelection();
        if (sources.size() < 2) Refuse(CautionLayerNotSelect);
        // The lowest layer with a selection is cut; the ones above it cut.
        AILayerHandle target = sources.back();
        // With selections on layers A, B and C from the top, C is the target and A and B stay in
        // the list as the cutting layers.
        sources.pop_back();

        AILayerHandle temp = nullptr;
        Exception(art::CreateLayer("temp", &temp));
        // Drops the user's selection so that the outline is traced from the copies alone.
        Exception(DeselectAll());
        for (AILayerHandle source : sources) Exception(CopyObjectByLayer(source, temp));
        // The copies' outline, traced without offset; the traced paths are left selected.
        Exception(extractframe::ExtractFrameSub(false));
        size_t count = 0;
        // The traced paths are held in a set because both mask functions clear the selection
        // before copying them.
        Exception(GetSelectedArt(&cutting, &count));
        Exception(CreateInverseMask(target, cutting));
        Exception(CreateMask(target, cutting));
        // The traced paths must last until both masks have been made from them.
        Exception(extractframe::RemoveArt(cutting));
        Exception(DisposeArtSet(&cutting));
        Exception(sAILayer->DeleteLayer(temp));
    });
    if (sAIUser) sAIUser->CloseProgress();
    if (err) {
        DisposeArtSet(&cutting);
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace subtract
