/*
 * Builds a cutting outline from the selected artwork and gives paths the cut-line style. The
 * selection is the channel between the steps: each one works on what is selected and leaves its
 * result selected for the next, so their order matters. ExtractFrameMain works on a copy and
 * styles the result, while ExtractFrameSub runs on the selection itself; both go through
 * UniteAndOffset, which reads its settings from the globals. Failures raised with Exception end at
 * the nearest RunInErrorFrame and become return codes, and only the menu command reverts the
 * document.
 */
#include "tools/extractframe/ExtractFrame.h"

#include <cmath>
#include <cstring>

#include "AICustomColor.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AISwatchList.h"
#include "AITag.h"
#include "AIUndo.h"
#include "art/ArtConversion.h"
#include "art/ArtSelector.h"
#include "art/HostOperations.h"
#include "art/PathControl.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/StringUtils.h"
#include "core/Suites.h"

namespace extractframe {

namespace {

constexpr const char* kCutColorName = "CutContour";
constexpr const char* kFrameTag = "ZelvaneExtractFrameTag";
constexpr float kCutLineWidth = 0.001f;
constexpr AIReal kDustArea = 1.0;
constexpr ai::int16 kProgressSteps = 6;

// The spot colour the cutting plotter follows: made, or brought back to its values, and given a
// swatch of its name when the document has none.
AIColor CutContourColor()
{
    AICustomColor def{};
    def.kind = kCustomFourColor;
    // Full cyan and full yellow with no magenta or black, so the line shows as green on screen.
    def.f = {1.0, 0, 1.0, 0};
    def.flag = kCustomSpotColor;
    ai::UnicodeString name(kCutColorName);
    AICustomColorHandle handle = nullptr;
    Exception(sAICustomColor->GetCustomColorByName(name, &handle));
    // An existing colour of this name is set back to these values instead of a second one being
    // made beside it.
    if (handle) Exception(sAICustomColor->SetCustomColor(handle, &def));
    else Exception(sAICustomColor->NewCustomColor(&def, name, &handle));

    AIColor color{};
    color.kind = kCustomColor;
    color.c.c.color = handle;
    color.c.c.tint = 0;

    AISwatchListRef list = nullptr;
    Exception(sAISwatchList->GetSwatchList(nullptr, &list));
    // A swatch already carrying the name is left as it is. A new one goes to the end: with 12
    // swatches the index is 12.
    if (!sAISwatchList->GetSwatchByName(list, name)) {
        AISwatchRef swatch = sAISwatchList->InsertNthSwatch(list, sAISwatchList->CountSwatches(list));
        if (!swatch) Exception(kOutOfMemoryErr);
        Exception(sAISwatchList->SetSwatchColor(swatch, &color));
        Exception(sAISwatchList->SetSwatchName(swatch, name));
    }
    return color;
}

// Runs `each` on every selected path, from a set made for it.
template <class Each>
void ForEachSelectedPath(Each each)
{
    // Kept outside the frame so that the set can be released before an error is passed on.
    AIArtSet paths = nullptr;
    ASErr err = RunInErrorFrame([&] {
        size_t count = 0;
        Exception(GetSelectedPath(&paths, &count));
        // The loop goes by the set and its count, not by the live selection, so `each` may delete
        // or restyle its path.
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle path = nullptr;
            Exception(sAIArtSet->IndexArtSet(paths, i, &path));
            each(path);
        }
    });
    // Must come before Exception, which leaves the function when there is an error.
    DisposeArtSet(&paths);
    Exception(err);
}

// The steps after the reduction and the dialog, shared by the command and ExtractFrameSub: the
// united, cleaned outline offset, the offset objects removed.
void UniteAndOffset()
{
    if (g->ExtractFrameInside) Exception(DeleteNullPath());
    ProgressTextUpdate();
    Exception(PathUnite());
    Exception(EraseDustPath());
    // Remembers the objects that are selected before the offset. Once the offset outline exists,
    // these are the ones to delete, leaving only the new outline.
    AIArtSet kept = nullptr;
    ASErr err = RunInErrorFrame([&] {
        size_t count = 0;
        Exception(GetSelectedArt(&kept, &count));
        ProgressTextUpdate();
        Exception(PathOffsetAction(g->ExtractFrameOffset, g->ExtractFrameJoin, g->ExtractFrameMiterLimit));
        // Runs only after the offset has succeeded, as the originals are its input.
        Exception(RemoveArt(kept));
    });
    DisposeArtSet(&kept);
    Exception(err);
    Exception(RenewalSelectState());
}

}  // namespace

ASErr EraseDustPath()
{
    return RunInErrorFrame([] {
        ForEachSelectedPath([](AIArtHandle path) {
            // The set was made before the deletions began, so a handle in it may no longer be
            // valid by the time its turn comes.
            if (!sAIArt->ValidArt(path, true)) return;
            AIReal area = 0;
            Exception(sAIPath->GetPathArea(path, &area));
            // The area's sign follows the direction the path was drawn in, hence the absolute
            // value: -400 stays, while a 0.5 by 1.5 rectangle (0.75) goes. A straight line has
            // area 0 and goes as well.
            if (std::fabs(area) < kDustArea) Exception(sAIArt->DisposeArt(path));
        });
    });
}

ASErr RemoveArt(AIArtSet set)
{
    return RunInErrorFrame([&] {
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            // Deleting an object takes its children along, so a later entry of the set may already
            // be gone.
            if (!sAIArt->ValidArt(art, true)) continue;
            ai::int16 type = kUnknownArt;
            Exception(sAIArt->GetArtType(art, &type));
            // Deleting a group would also delete members that are not in the set.
            if (type != kGroupArt) Exception(sAIArt->DisposeArt(art));
        }
    });
}

ASErr ReleaseCompound()
{
    // Declared outside both functions because the body releases the set on success and the error
    // handler releases it on failure.
    AIArtSet compounds = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedCompound(&compounds, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle compound = nullptr;
                Exception(sAIArtSet->IndexArtSet(compounds, i, &compound));
                // Moving a member out makes the next one the first child, so asking for the first
                // child again walks through them all. With members A, B, C the fourth query gives
                // null and ends the loop. Each goes directly above the compound, below those moved
                // before it, so the stacking order A, B, C is kept.
                for (AIArtHandle member = nullptr;;) {
                    Exception(sAIArt->GetArtFirstChild(compound, &member));
                    if (!member) break;
                    Exception(sAIArt->ReorderArt(member, kPlaceAbove, compound));
                    // The member has to be selected for the next union to pick it up.
                    Exception(sAIArt->SetArtUserAttr(member, kArtSelected, kArtSelected));
                }
                // Only once it is empty: deleting it earlier would take the remaining members with
                // it.
                Exception(sAIArt->DisposeArt(compound));
            }
            Exception(DisposeArtSet(&compounds));
        },
        [&](ASErr) { DisposeArtSet(&compounds); });
}

ASErr SetExtractFrameStyle()
{
    return RunInErrorFrame([] {
        // Made once, before the paths, so they all share one colour handle.
        AIColor cut = CutContourColor();
        ForEachSelectedPath([&](AIArtHandle path) {
            AIPathStyle style{};
            // The style is read first so that what is not set below, such as the line caps and
            // joins, stays as the path had it.
            Exception(sAIPathStyle->GetPathStyle(path, &style));
            style.fillPaint = false;
            style.strokePaint = true;
            style.stroke.color = cut;
            style.stroke.overprint = false;
            style.stroke.width = kCutLineWidth;
            // An empty dash style makes the line solid.
            style.stroke.dash = AIDashStyle{};
            style.clip = style.lockClip = style.evenodd = false;
            style.resolution = 72.0;
            Exception(sAIPathStyle->SetPathStyle(path, &style));
            const char* empty = "";  // a string tag's value is the address of its text
            Exception(sAITag->SetTag(path, kFrameTag, "string", &empty));
        });
    });
}

ASErr CopyNeedsArt(AIArtSet set, AIArtHandle target, ai::int16 paintOrder)
{
    return RunInErrorFrame([&] {
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            if (!art::IsNeedsArt(art, set)) continue;
            AIArtHandle copy = nullptr;
            Exception(sAIArt->DuplicateArt(art, paintOrder, target, &copy));
            Exception(SetDeepAttr(copy, kArtSelected, kArtSelected));
        }
    });
}

ASErr CopySelectedArtToSelectedArtLayer(AILayerHandle* layer)
{
    AIArtSet selected = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedArt(&selected, &count));
            if (count == 0) {
                // The user has been told here; the cancel code then ends the command without a
                // second alert.
                Message(CautionPathNotSelect);
                Exception(kErrUserCanceled);
            }
            AIArtHandle first = nullptr, top = nullptr;
            // The first object decides the layer for all copies, even when the selection spans
            // several layers.
            Exception(sAIArtSet->IndexArtSet(selected, 0, &first));
            Exception(sAIArt->GetLayerOfArt(first, layer));
            Exception(sAIArt->GetFirstArtOfLayer(*layer, &top));
            // Before copying, so that only the copies end up selected and the later steps leave
            // the originals alone. The set still holds the originals.
            Exception(DeselectAll());
            Exception(CopyNeedsArt(selected, top));
            Exception(DisposeArtSet(&selected));
        },
        [&](ASErr) { DisposeArtSet(&selected); });
}

void ExtractFrameMain()
{
    ASErr err = RunInErrorFrame([] {
        ProgressCountSet(kProgressSteps);
        Exception(DeselectNoFillAndStrokePath());
        AILayerHandle layer = nullptr;
        Exception(CopySelectedArtToSelectedArtLayer(&layer));
        Exception(PileRecogniteProcess(false, true));
        // The copy has already been made and reduced when the dialog opens, so Cancel goes through
        // the error path to have it undone.
        if (ShowExtractFrameDialog() != 1) Exception(kErrUserCanceled);
        UniteAndOffset();
        if (g->ExtractFrameInside) {
            ProgressTextUpdate();
            Exception(PathUnite());
            Exception(SelectArtInLayer(layer));
        } else {
            // With inside off, holes disappear: a 100-point square with a 40-point hole splits
            // into two plain squares, whose union is the full 100-point square. The split is
            // repeated after the union because uniting shapes that enclose a gap can create a
            // compound path again.
            Exception(ReleaseCompound());
            ProgressTextUpdate();
            Exception(PathUnite());
            Exception(SelectArtInLayer(layer));
            Exception(ReleaseCompound());
            ProgressTextUpdate();
            Exception(PathUnite());
        }
        Exception(SetExtractFrameStyle());
        Exception(SelectArtInLayer(layer));
    });
    // Closed on success and failure alike, and before an alert can appear.
    if (sAIUser) sAIUser->CloseProgress();
    if (err) {
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

ASErr ExtractFrameSub(bool showDialog)
{
    // On failure the error is returned with the document as the failing step left it; there is no
    // undo here.
    return RunInErrorFrame([&] {
        ProgressCountSet(kProgressSteps);
        Exception(DeselectNoFillAndStrokePath());
        Exception(PileRecogniteProcess(false, true));
        if (showDialog) {
            if (ShowExtractFrameDialog() != 1) Exception(kErrUserCanceled);
        } else {
            // UniteAndOffset reads these globals, so the fixed settings are passed through them.
            // They replace the user's values for the session, and the next dialog opens with them.
            g->ExtractFrameInside = true;
            SUcopyCut(g->ExtractFrameJoin, sizeof g->ExtractFrameJoin, "<kMiterJoinType>");
            g->ExtractFrameMiterLimit = 4.0f;
            g->ExtractFrameOffset = 0;
        }
        UniteAndOffset();
        if (!g->ExtractFrameInside) {
            Exception(ReleaseCompound());
            ProgressTextUpdate();
            Exception(PathUnite());
            Exception(ReleaseCompound());
        }
        ProgressTextUpdate();
        // Shared by both branches: with inside on it is the only union after the offset, otherwise
        // it joins the paths just split.
        Exception(PathUnite());
    });
}

}  // namespace extractframe
