/*
 * Bends the selected artwork to fit the surface of a tapered cup. TaperMain refuses unsuitable
 * documents and selections and opens the dialog. TaperTransformSelection does the work on a new
 * layer: it copies the selection, measures it against the cup, puts a frame of the cup's full
 * surface behind it, warps both with an envelope and fits the artboard to the result. Several
 * steps find their objects by position in the host's selection order, so stacking places and the
 * order of calls must be kept.
 */
#include "tools/taper/Taper.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "AIArtboard.h"
#include "AICommandManager.h"
#include "AIEnvelope.h"
#include "AIIsolationMode.h"
#include "AIPluginGroup.h"
#include "AITransformArt.h"
#include "AIUndo.h"
#include "art/ArtSelector.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Suites.h"

namespace taper {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 72 points give 25.4 mm.
constexpr double kPointsToMillimetres = 0.35277777777777775;
constexpr const char* kTaperLayerName = "ZV_Taper_Layer";
constexpr const char* kTaperFrameName = "ZV_Taper_Frame";

AIArtHandle LayerGroup(AILayerHandle layer)
{
    AIArtHandle group = nullptr;
    Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

void SetName(AIArtHandle art, const char* name) { Exception(sAIArt->SetArtName(art, ai::UnicodeString(name))); }

// The selection (with the layer's group and everything in it selected) in the host's order.
struct SelectionSet {
    AIArtSet set = nullptr;
    size_t count = 0;
    SelectionSet() { Exception(GetSelectedArt(&set, &count)); }
    ~SelectionSet() { DisposeArtSet(&set); }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;
    // `index` must be below `count`; the callers test the count first. The set is a snapshot, so
    // its indexes do not follow later changes of the selection.
    AIArtHandle At(size_t index) const
    {
        AIArtHandle art = nullptr;
        Exception(sAIArtSet->IndexArtSet(set, index, &art));
        return art;
    }
};

void SelectWholeGroup(AIArtHandle group)
{
    // Clearing first makes a SelectionSet taken afterwards hold this group and its contents and
    // nothing else.
    Exception(DeselectAll());
    Exception(SetDeepAttr(group, kArtSelected, kArtSelected));
}

void RunHostCommand(const char* name)
{
    // The command works on the current selection, which the caller has to set up beforehand.
    AICommandID id = 0;
    Exception(sAICommandManager->GetCommandIDFromName(name, &id));
    Exception(sAIMenu->InvokeMenuAction(id));
}

}  // namespace

float CupSize::Slant() const
{
    // `upper` and `lower` are diameters, so half their difference is how far the wall leans
    // outwards. Upper 160, lower 100 and height 40 give half 30 and a slant of 50; equal diameters
    // give the height itself.
    const float half = (upper - lower) * 0.5f;
    return std::sqrt(height * height + half * half);
}

float CupSize::Circumference() const { return upper * 3.1415927f; }

void CheckObjectWidthHeight(AILayerHandle layer, const CupSize& cup, AIRealRect* rect)
{
    const float slant = cup.Slant(), circumference = cup.Circumference();
    // Has to run before the frame is created, as the frame would be measured with the artwork.
    Exception(art::GetPrintBounds(layer, rect));
    const float height = (float)(rect->top - rect->bottom), width = (float)(rect->right - rect->left);
    // Artwork that fits exactly is accepted. Its distance from the cup's lower edge uses up part
    // of the slant.
    if (cup.position + height > slant || width > circumference) {
        ErrorAlert(kErrTaperFrameOver);
        Exception(kErrUserCanceled);
    }
    // A caution that does not stop the work. A circumference of 600 points sets the limit at 100
    // points, shown as about 35.28 mm.
    if (width > circumference / 6) Message2(CautionTaperFrameRecomOver, (float)(circumference / 6 * kPointsToMillimetres));
}

AIArtHandle CreateTaperFrame(AILayerHandle layer, const CupSize& cup)
{
    Exception(DeselectAll());
    art::BoundsPathOptions options;
    options.paintOrder = kPlaceInsideOnBottom;
    options.select = true;
    // The y axis points up, so the slant runs downwards from 0 as a negative bottom. The left edge
    // at 0 is what AdjustFramePosition counts on.
    Exception(art::CreateBoundsPath(layer, AIRealRect{0, 0, cup.Circumference(), -cup.Slant()}, options));
    SelectionSet selection;
    // Without this test, count - 1 would wrap around for an empty selection.
    if (selection.count == 0) Exception(kCantHappenErr);
    AIArtHandle frame = selection.At(selection.count - 1);
    char name[128];
    // Six characters for each size, in millimetres with leading zeros: a cup of 85, 60 and 100 at
    // position 5 gives "ZV_Taper_Frame_085.00_060.00_100.00_005.00".
    std::snprintf(name, sizeof name, "ZV_Taper_Frame_%06.2f_%06.2f_%06.2f_%06.2f", cup.upper * kPointsToMillimetres,
                  cup.lower * kPointsToMillimetres, cup.height * kPointsToMillimetres,
                  cup.position * kPointsToMillimetres);
    SetName(frame, name);
    return frame;
}

void AdjustFramePosition(AIArtHandle frame, const AIRealRect& rect, float position)
{
    AIRealRect bounds{};
    Exception(sAIArt->GetArtBounds(frame, &bounds));
    // Centres the frame on the artwork, given that its left edge is at 0: artwork from 100 to 200
    // and a frame 600 wide give -150, and the frame then runs from -150 to 450.
    const float dx = (float)((rect.left + rect.right - bounds.right) * 0.5);
    // Leaves the frame's bottom `position` below the artwork: with 50, -300 and 20 the shift is
    // 330 and the bottom ends at 30.
    const float dy = (float)(rect.bottom - bounds.bottom - position);
    AIRealMatrix m{};
    sAIRealMath->AIRealMatrixSetTranslate(&m, dx, dy);
    Exception(sAITransformArt->TransformArt(frame, &m, 1.0, kTransformObjects));
}

void TaperTransform(AILayerHandle layer, const CupSize& cup)
{
    AIArtHandle top = LayerGroup(layer);
    if (cup.upper == cup.lower) {
        // A straight cylinder: nothing to warp; the frame (last in the host's order) goes.
        SelectWholeGroup(top);
        SelectionSet selection;
        if (selection.count) Exception(sAIArt->DisposeArt(selection.At(selection.count - 1)));
        return;
    }
    // Relates the mean diameter to the lower one: upper 90 and lower 60 give k 1.25 and a
    // distortion of 0.2. With the two swapped the distortion is -0.2. `lower` must not be 0.
    const float k = (cup.upper + cup.lower) / (2 * cup.lower);
    AIRealMatrix scale{};
    sAIRealMath->AIRealMatrixSetScale(&scale, k, 1.0);
    const float distortion = 1 - 1 / k;
    // Every object is scaled once: a compound path is scaled through its members, which the walk
    // visits on their own.
    for (AIArtHandle art = top; art;) {
        ai::int16 type = kUnknownArt;
        Exception(sAIArt->GetArtType(art, &type));
        if (type != kGroupArt && type != kCompoundPathArt)
            Exception(sAITransformArt->TransformArt(art, &scale, 1.0, kTransformObjects));
        Exception(NextArtInGroup(top, art, &art));
    }

    SelectWholeGroup(top);
    const AIEnvelopeOptions options{1, 100};
    AIArtHandle envelope = nullptr;
    // No objects are passed, so the envelope takes the selection. The frame is part of it, which
    // spreads the warp over the whole cup surface and not just the artwork's bounds.
    Exception(sAIEnvelope->MakeEnvelope(nullptr, 0, nullptr, &options, &envelope));
    const AIEnvelopeWarp warp{kVerticalTaperWarp, 0, 0, 0, distortion};
    Exception(sAIEnvelope->SetEnvelopeWarp(envelope, &warp));
    RunHostCommand(kExpandEnvelopeCommand);

    // The envelope's result, copied into the layer: [warped art, envelope shape].
    AIArtHandle result = nullptr, copy = nullptr;
    Exception(sAIPluginGroup->GetPluginArtResultArt(envelope, &result));
    AIArtSet resultSet = nullptr;
    ASErr err = RunInErrorFrame(
        [&] {
            Exception(sAIArtSet->NewArtSet(&resultSet));
            Exception(sAIArtSet->AddArtToArtSet(resultSet, result));
            AIArtHandle first = nullptr;
            Exception(sAIArtSet->IndexArtSet(resultSet, 0, &first));
            // The result belongs to the envelope, so it is copied out before the envelope is
            // disposed of.
            Exception(sAIArt->DuplicateArt(first, kPlaceInsideOnBottom, top, &copy));
            Exception(DisposeArtSet(&resultSet));
        },
        [&](ASErr) { DisposeArtSet(&resultSet); });
    Exception(err);
    Exception(sAIArt->DisposeArt(envelope));

    // In the host's order: the layer's group, the copy, the warped art, ..., the envelope's shape.
    SelectWholeGroup(top);
    SelectionSet selection;
    if (selection.count < 3) Exception(kCantHappenErr);
    Exception(sAIArt->DisposeArt(selection.At(selection.count - 1)));
    // Moved straight into the layer's group first, because the art would otherwise go with the
    // copy that is disposed of next.
    Exception(sAIArt->ReorderArt(selection.At(2), kPlaceInsideOnBottom, top));
    Exception(sAIArt->DisposeArt(selection.At(1)));
}

void TaperTransformSelection(const CupSize& cup, std::vector<AILayerHandle>& hidden)
{
    AIArtSet selected = nullptr;
    ASErr err = RunInErrorFrame(
        [&] {
            size_t count = 0;
            // Read before isolation mode is left, so the work does not depend on what leaving it
            // does to the selection.
            Exception(GetSelectedArt(&selected, &count));
            if (sAIIsolationMode->IsInIsolationMode()) {
                Exception(sAIIsolationMode->ExitIsolationMode());
                Exception(sAIUndo->SetSilent(false));
            }
            AILayerHandle layer = nullptr;
            Exception(art::CreateLayer(kTaperLayerName, &layer));
            AIArtHandle copies = nullptr;
            Exception(art::CopyObjectInGroup(selected, layer, &copies));
            Exception(DisposeArtSet(&selected));

            AIRealRect rect{};
            CheckObjectWidthHeight(layer, cup, &rect);
            AIArtHandle frame = CreateTaperFrame(layer, cup);
            AdjustFramePosition(frame, rect, cup.position);
            TaperTransform(layer, cup);

            AIRealRect bounds{};
            Exception(art::GetPrintBounds(layer, &bounds));
            // The rectangle reaches `position` further down than the artwork: a bottom of 30 and a
            // position of 20 give 10.
            bounds.bottom -= cup.position;
            Exception(DeselectAll());
            art::BoundsPathOptions options;
            // Placing it on top makes it the group's first child, which is how it is found below.
            // It is selected because the artboard command fits to the selection.
            options.paintOrder = kPlaceInsideOnTop;
            options.select = true;
            Exception(art::CreateBoundsPath(layer, bounds, options));
            AIArtHandle rectangle = nullptr;
            Exception(sAIArt->GetArtFirstChild(LayerGroup(layer), &rectangle));
            SetName(rectangle, kTaperFrameName);
            RunHostCommand(kFitArtboardToSelectedArtCommand);
            Exception(DeselectAll());

            // Only the new layer (index 0) stays visible. The host's undo does not cover layer
            // flags: the layers hidden are listed for the caller to show again on failure.
            ai::int32 layers = 0;
            Exception(sAILayer->CountLayers(&layers));
            for (ai::int32 i = 1; i < layers; ++i) {
                AILayerHandle other = nullptr;
                AIBoolean visible = false;
                Exception(sAILayer->GetNthLayer(i, &other));
                Exception(sAILayer->GetLayerVisible(other, &visible));
                // Layers that were already hidden are left out of the list, so the caller does not
                // show them by mistake.
                if (!visible) continue;
                Exception(sAILayer->SetLayerVisible(other, false));
                hidden.push_back(other);
            }
        },
        [&](ASErr) { DisposeArtSet(&selected); });
    // Raised again for the caller, who must run this in a frame; `hidden` then still lists the
    // layers hidden so far.
    Exception(err);
}

void TaperMain()
{
    AIArtSet set = nullptr;
    ASErr err = RunInErrorFrame(
        [&] {
            ai::ArtboardList artboards;
            ai::int32 count = 0;
            Exception(artboards.GetCount(count));
            if (count > 1) {
                ErrorAlert(kErrMultipleArtboard);
                Exception(kErrUserCanceled);
            }
            size_t selected = 0;
            Exception(GetSelectedArt(&set, &selected));
            // Just the count was needed. `set` is used again below, so it is released before each
            // new use and the handler frees whatever is left after a failure.
            Exception(DisposeArtSet(&set));
            if (selected == 0) {
                Message(CautionPathNotSelect);
                Exception(kErrUserCanceled);
            }
            // Placed images cannot be warped.
            const AIArtSpec placed{kPlacedArt, kArtSelected, kArtSelected};
            Exception(sAIArtSet->NewArtSet(&set));
            Exception(sAIArtSet->MatchingArtSet(&placed, 1, set));
            size_t placedCount = 0;
            Exception(sAIArtSet->CountArtSet(set, &placedCount));
            Exception(DisposeArtSet(&set));
            if (placedCount > 0) {
                ErrorAlert(kErrImpossibleArt4);
                Exception(kErrUserCanceled);
            }
            if (ShowTaperDialog() == 2) Exception(kErrUserCanceled);
        },
        [&](ASErr) { DisposeArtSet(&set); });
    if (err) ErrorAlertUnlessSilent(err);
}

}  // namespace taper
