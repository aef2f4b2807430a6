/*
 * Reduces selected or all art to plain paths in stages: styles, plug-in and symbol art, text,
 * pictures and clipping. PileRecogniteProcess runs the stages in their required order on the
 * selection, which is also how one stage hands its results to the next. Each stage gathers
 * matching art into a set and edits it member by member. Host errors are raised through Exception,
 * and the public stages catch them with RunInErrorFrame and return them as an ASErr. VisibleArt
 * and ProgressTextUpdate raise instead, so they need a frame around them.
 */
#include "art/ArtConversion.h"

#include <cstdio>

#include "AIArtSet.h"
#include "AIArtStyle.h"
#include "AIBlendStyle.h"
#include "AIExpand.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIPluginGroup.h"
#include "AISymbol.h"
#include "AITextFrame.h"
#include "AIUser.h"
#include "art/ArtSelector.h"
#include "art/HostOperations.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Language.h"
#include "core/Suites.h"

namespace {

// What the host's expansion is asked for, passed unchanged.
constexpr ai::int32 kExpandFlags = 32833;
constexpr ai::int32 kExpandSteps = 255;
// Where a symbol's art is placed relative to its instance, passed unchanged.
constexpr ai::int16 kSymbolExpandOrder = kPlaceBelow;

// Shared by ProgressCountSet and ProgressTextUpdate, and kept between runs until the count is set
// again.
ai::int16 sProgressNumerator = 0;
ai::int16 sProgressDenominator = 0;

// Runs `each` on every member of a new set of the art `specs` match, then frees the set (also
// when `each` raises).
template <size_t N, class Each>
void ForEachMatching(const AIArtSpec (&specs)[N], Each each)
{
    AIArtSet set = nullptr;
    // The error is held back until the set has been freed, then raised again below, so a failing
    // member ends the walk and still reaches the caller.
    ASErr err = RunInErrorFrame(
        [&] {
            Exception(sAIArtSet->NewArtSet(&set));
            Exception(sAIArtSet->MatchingArtSet(specs, (ai::int16)N, set));
            // The count is read once, before any member is edited. Callbacks dispose of art and
            // create more, so a later handle may be dead by its turn.
            size_t count = 0;
            Exception(sAIArtSet->CountArtSet(set, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                each(art);
            }
        },
        [](ASErr) {});
    DisposeArtSet(&set);
    Exception(err);
}

// The attribute pair of a search: the selected art, or every art.
ai::int32 Which(bool selectedOnly) { return selectedOnly ? kArtSelected : 0; }

ai::int16 ArtType(AIArtHandle art)
{
    ai::int16 type = kUnknownArt;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

// Guards handles gathered earlier: work on one member, such as disposing of a group, can remove
// another that is still waiting.
bool StillThere(AIArtHandle art) { return sAIArt->ValidArt(art, true) != 0; }

// Unlocks every object of `root`'s tree.
void UnlockAll(AIArtHandle root)
{
    for (AIArtHandle a = root; a;) {
        Exception(sAIArt->SetArtUserAttr(a, kArtLocked, 0));
        Exception(NextArtInGroup(root, a, &a));
    }
}

// Also hands back the whole style, so that callers can change some fields and write the rest back
// unchanged.
bool IsClipPath(AIArtHandle path, AIPathStyle* style)
{
    Exception(sAIPathStyle->GetPathStyle(path, style));
    return style->clip != 0;
}

bool IsClipGroup(AIArtHandle group)
{
    AIBoolean clipped = false;
    Exception(sAIGroup->GetGroupClipped(group, &clipped));
    return clipped != 0;
}

// A clipping group inside a clipping group becomes a plain group, and so do the clipping paths met
// after it in the walk of the outer group.
void FlattenNestedClipping(bool selectedOnly)
{
    // The pair is a mask and the value wanted under it: kArtSelected twice keeps selected art, 0
    // twice filters nothing out.
    const AIArtSpec specs[] = {{kGroupArt, Which(selectedOnly), Which(selectedOnly)}};
    ForEachMatching(specs, [](AIArtHandle group) {
        if (!StillThere(group) || !IsClipGroup(group)) return;
        // Stays set for the rest of this outer group once a nested clipping group is met. If the
        // walk meets clipping path A, then nested group B, then B's clipping path C, A goes on
        // clipping while B and C stop.
        bool clearing = false;
        AIArtHandle a = nullptr;
        Exception(NextArtInGroup(group, group, &a));
        for (; a; Exception(NextArtInGroup(group, a, &a))) {
            ai::int16 type = ArtType(a);
            if (type == kGroupArt && IsClipGroup(a)) {
                Exception(sAIGroup->SetGroupClipped(a, false));
                clearing = true;
            } else if (clearing && type == kPathArt) {
                AIPathStyle style{};
                if (IsClipPath(a, &style)) {
                    style.clip = false;
                    Exception(sAIPathStyle->SetPathStyle(a, &style));
                }
            }
        }
    });
}

// A clipping path's own paint moves to copies: its fill below the group's content, its stroke
// above; the clipping path itself paints nothing.
void SplitPaintedClipPaths(bool selectedOnly)
{
    const AIArtSpec specs[] = {{kPathArt, Which(selectedOnly), Which(selectedOnly)}};
    ForEachMatching(specs, [](AIArtHandle path) {
        if (!StillThere(path) || !VisibleArt(path)) return;
        AIPathStyle style{};
        // A clipping path without paint needs no copies and is left as it is.
        if (!IsClipPath(path, &style) || (!style.fillPaint && !style.strokePaint)) return;
        AIArtHandle parent = nullptr;
        Exception(sAIArt->GetArtParent(path, &parent));
        if (style.fillPaint) {
            AIArtHandle copy = nullptr;
            // Placed relative to the parent and not inside it, so the copy becomes the group's
            // sibling and the group's clipping does not cut it. The stroke copy relies on the same
            // placement.
            Exception(sAIArt->DuplicateArt(path, kPlaceBelow, parent, &copy));
            AIPathStyle fill = style;
            // The duplicate inherits the clip flag and would otherwise not be painted as ordinary
            // art.
            fill.clip = false;
            fill.fillPaint = true;
            fill.strokePaint = false;
            Exception(sAIPathStyle->SetPathStyle(copy, &fill));
        }
        if (style.strokePaint) {
            AIArtHandle copy = nullptr;
            Exception(sAIArt->DuplicateArt(path, kPlaceAbove, parent, &copy));
            AIPathStyle stroke = style;
            stroke.clip = false;
            stroke.fillPaint = false;
            stroke.strokePaint = true;
            Exception(sAIPathStyle->SetPathStyle(copy, &stroke));
        }
        // The paint flags are cleared last because both copies take their style from this
        // variable.
        style.clip = true;
        style.fillPaint = style.strokePaint = false;
        Exception(sAIPathStyle->SetPathStyle(path, &style));
    });
}

// A group that only wraps a plain group is dissolved; a clipping group is merged into what it
// shows, the rest of the selection kept.
void ResolveGroups(bool selectedOnly)
{
    const AIArtSpec specs[] = {{kGroupArt, Which(selectedOnly), Which(selectedOnly)}};
    ForEachMatching(specs, [](AIArtHandle group) {
        if (!StillThere(group) || !VisibleArt(group)) return;
        AIArtHandle parent = nullptr, child = nullptr;
        Exception(sAIArt->GetArtParent(group, &parent));
        Exception(sAIArt->GetArtFirstChild(group, &child));
        if (parent && !child) return;
        // A null parent marks the root group of a tree, which has no outer group to lift the child
        // into and must stay.
        if (parent && ArtType(child) == kGroupArt && !IsClipGroup(child)) {
            AIArtHandle sibling = nullptr;
            Exception(sAIArt->GetArtSibling(child, &sibling));
            // Only a lone child may replace its group; with a sibling present the group still
            // holds several objects together.
            if (!sibling) {
                // The child is moved out first, since disposing of the group would take its
                // contents along.
                Exception(sAIArt->ReorderArt(child, kPlaceAbove, group));
                Exception(sAIArt->DisposeArt(group));
                return;
            }
        }
        if (!IsClipGroup(group)) return;
        AIArtSet remembered = nullptr;
        // PathMerge takes no art argument and works on the selection, so the selection is narrowed
        // to this group for the call and the former one put back afterwards. The inner frame makes
        // sure the remembered set is freed when a step fails.
        ASErr err = RunInErrorFrame([&] {
            size_t count = 0;
            Exception(GetSelectedArt(&remembered, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle a = nullptr;
                Exception(sAIArtSet->IndexArtSet(remembered, i, &a));
                if (VisibleArt(a)) Exception(sAIArt->SetArtUserAttr(a, kArtSelected, 0));
            }
            Exception(SetDeepAttr(group, kArtSelected, kArtSelected));
            Exception(PathMerge());
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle a = nullptr;
                Exception(sAIArtSet->IndexArtSet(remembered, i, &a));
                // The merge may have disposed of remembered art, so each handle is checked again
                // before it is reselected.
                if (StillThere(a) && VisibleArt(a)) Exception(sAIArt->SetArtUserAttr(a, kArtSelected, kArtSelected));
            }
        });
        DisposeArtSet(&remembered);
        Exception(err);
    });
}

}  // namespace

bool VisibleArt(AIArtHandle art)
{
    AILayerHandle layer = nullptr;
    Exception(sAIArt->GetLayerOfArt(art, &layer));
    // Starts as false, so art that belongs to no layer counts as not visible.
    AIBoolean visible = false;
    if (layer) Exception(sAILayer->GetLayerVisible(layer, &visible));
    if (!visible) return false;
    // Hiding a group hides its contents without marking them, so every ancestor is checked up to
    // the root.
    for (AIArtHandle a = art; a;) {
        ai::int32 hidden = 0;
        Exception(sAIArt->GetArtUserAttr(a, kArtHidden, &hidden));
        if (hidden) return false;
        Exception(sAIArt->GetArtParent(a, &a));
    }
    return true;
}

ASErr ExpandArtStyle(bool selectedOnly)
{
    return RunInErrorFrame([&] {
        const AIArtSpec specs[] = {{kAnyArt, Which(selectedOnly), Which(selectedOnly)}};
        ForEachMatching(specs, [](AIArtHandle art) {
            if (!StillThere(art) || !VisibleArt(art)) return;
            AIBlendingMode mode = kAINormalBlendingMode;
            Exception(sAIBlendStyle->GetBlendingMode(art, &mode));
            if (mode != kAINormalBlendingMode) Exception(sAIBlendStyle->SetBlendingMode(art, kAINormalBlendingMode));
            AIArtStyleHandle style = nullptr;
            Exception(sAIArtStyle->GetArtStyle(art, &style));
            // What an expansion answers is not checked: art whose appearance cannot be expanded
            // is reported later, when it is still not a path.
            if (style) sAIArtStyle->ExpandArtStyle(art);
        });
    });
}

ASErr ExpandPluginArt(bool selectedOnly, int* count)
{
    // Reset outside the frame, so even a failed call leaves a defined number: the objects expanded
    // before the error. The pointer may be null.
    if (count) *count = 0;
    return RunInErrorFrame([&] {
        const AIArtSpec specs[] = {{kPluginArt, Which(selectedOnly), Which(selectedOnly)},
                                   {kSymbolArt, Which(selectedOnly), Which(selectedOnly)}};
        ForEachMatching(specs, [&](AIArtHandle art) {
            if (!StillThere(art) || !VisibleArt(art)) return;
            if (ArtType(art) == kPluginArt) {
                AIArtHandle result = nullptr, edit = nullptr;
                Exception(sAIPluginGroup->GetPluginArtResultArt(art, &result));
                // Result art and edit art are separate trees, and either may be missing. Locks are
                // cleared in both before the expansion.
                if (result) UnlockAll(result);
                Exception(sAIPluginGroup->GetPluginArtEditArt(art, &edit));
                if (edit) UnlockAll(edit);
            } else {
                AIArtHandle expanded = nullptr;
                Exception(sAISymbol->ExpandSymbolInstance(art, kSymbolExpandOrder, &expanded));
                Exception(sAIArt->DisposeArt(art));
                // From here the handle stands for the symbol's art and not the disposed instance,
                // so both kinds share the Expand call below. A symbol that yields nothing is not
                // counted.
                art = expanded;
                if (!art) return;
                UnlockAll(art);
            }
            Exception(sAIExpand->Expand(art, kExpandFlags, kExpandSteps));
            if (count) ++*count;
        });
    });
}

ASErr OutlineOfText(bool selectedOnly)
{
    return RunInErrorFrame([&] {
        const AIArtSpec specs[] = {{kTextFrameArt, Which(selectedOnly), Which(selectedOnly)},
                                   {kLegacyTextArt, Which(selectedOnly), Which(selectedOnly)}};
        ForEachMatching(specs, [&](AIArtHandle text) {
            if (!VisibleArt(text)) return;
            if (ArtType(text) == kLegacyTextArt) {
                AIArtHandle converted = nullptr;
                Exception(sAILegacyTextConversion->ConvertToNative(text, 1, &converted));
                Exception(sAIArt->DisposeArt(text));
                // The conversion returns a container, and the text to outline is its first child.
                // An empty one leaves nothing to do.
                Exception(sAIArt->GetArtFirstChild(converted, &text));
                if (!text) return;
            }
            AIArtHandle outline = nullptr;
            Exception(sAITextFrame->CreateOutline(text, &outline));
            Exception(sAIArt->DisposeArt(text));
            // The new outline takes over the selection from the disposed text; otherwise later
            // stages, which look only at selected art, would miss it.
            if (selectedOnly && outline) Exception(SetDeepAttr(outline, kArtSelected, kArtSelected));
        });
    });
}

ASErr ConvertPathFromRaster()
{
    return RunInErrorFrame([] {
        const AIArtSpec specs[] = {{kAnyArt, kArtSelected, kArtSelected}};
        ForEachMatching(specs, [](AIArtHandle art) {
            if (!StillThere(art)) return;
            ai::int16 type = ArtType(art);
            // These kinds are deleted without a replacement, while placed and raster pictures
            // become rectangles below.
            if (type == kUnknownArt || type == kMysteryPathArt || type == kMeshArt) {
                Exception(sAIArt->DisposeArt(art));
                return;
            }
            if (type != kPlacedArt && type != kRasterArt) return;
            AIRealRect r{};
            // The bounds are parallel to the axes, so a rotated picture is replaced by the larger
            // rectangle around it.
            Exception(sAIArt->GetArtBounds(art, &r));
            AIArtHandle path = nullptr;
            Exception(sAIArt->NewArt(kPathArt, kPlaceAbove, art, &path));
            const AIRealPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            AIPathSegment segments[4];
            // Both direction points coincide with the anchor, which makes every side straight.
            for (int i = 0; i < 4; ++i) segments[i] = AIPathSegment{corners[i], corners[i], corners[i], false};
            Exception(sAIPath->SetPathSegments(path, 0, 4, segments));
            Exception(sAIPath->SetPathClosed(path, true));
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(path, &style));
            style.fillPaint = true;
            style.fill.color.kind = kGrayColor;
            style.fill.color.c.g.gray = 0;
            style.fill.overprint = false;
            style.strokePaint = false;
            // A clip flag inherited from the current style would make the rectangle a clipping
            // path and pull it into ClippingManagement.
            style.clip = style.lockClip = style.evenodd = false;
            style.resolution = 72;
            Exception(sAIPathStyle->SetPathStyle(path, &style));
            Exception(sAIArt->SetArtUserAttr(path, kArtSelected, kArtSelected));
            // The picture goes last because the path is placed relative to it and its bounds give
            // the corners.
            Exception(sAIArt->DisposeArt(art));
        });
    });
}

ASErr CheckImpossibleArt(bool)
{
    return RunInErrorFrame([] {
        const AIArtSpec specs[] = {{kAnyArt, kArtSelected, kArtSelected}};
        // The first match raises and so ends the walk; the caller gets kErrImpossibleArt without
        // learning which object it was.
        ForEachMatching(specs, [](AIArtHandle art) {
            ai::int16 type = ArtType(art);
            if (type == kUnknownArt || type == kPlacedArt || type == kMysteryPathArt || type == kRasterArt ||
                type == kMeshArt)
                Exception(kErrImpossibleArt);
        });
    });
}

ASErr ClippingManagement(bool selectedOnly)
{
    return RunInErrorFrame([&] {
        // The order matters. Flattening comes first, so that paths which stop clipping are not
        // split into copies; splitting comes before merging, so that a clipping path's own fill
        // and stroke already exist as separate art.
        FlattenNestedClipping(selectedOnly);
        SplitPaintedClipPaths(selectedOnly);
        ResolveGroups(selectedOnly);
    });
}

ASErr DeselectNoFillAndStrokePath()
{
    return RunInErrorFrame([] {
        const AIArtSpec specs[] = {{kPathArt, kArtSelected, kArtSelected}};
        ForEachMatching(specs, [](AIArtHandle path) {
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(path, &style));
            // Clipping paths stay selected although they paint nothing, because they still shape
            // what their group shows.
            if (!style.fillPaint && !style.strokePaint && !style.clip)
                Exception(sAIArt->SetArtUserAttr(path, kArtSelected, 0));
        });
    });
}

ASErr PileRecogniteProcess(bool strict, bool)
{
    return RunInErrorFrame([&] {
        Exception(ExpandArtStyle(true));
        // Expanded art can itself contain plug-in or symbol art, so passes repeat until one
        // expands nothing. Counts of 3, 1 and 0 mean three passes.
        for (int expanded = 1; expanded > 0;) Exception(ExpandPluginArt(true, &expanded));
        // The expansion can bring in art with styles of its own, which the first call could not
        // see.
        Exception(ExpandArtStyle(true));
        Exception(OutlineOfText(true));
        Exception(ConvertPathFromRaster());
        Exception(CheckImpossibleArt(strict));
        Exception(ClippingManagement(true));
        Exception(DeselectNoFillAndStrokePath());
        // The earlier stages delete and deselect art, so nothing may be left to outline. The user
        // is told here, and the cancel code ends the run before PathOutline.
        if (GetSelectedPathCount() == 0) {
            Message(CautionPathNotSelect);
            Exception(kErrUserCanceled);
        }
        // The run does not set the total itself: the caller must have called ProgressCountSet, or
        // counting goes on from the last run.
        ProgressTextUpdate();
        Exception(PathOutline());
        ProgressTextUpdate();
        Exception(PathMerge());
    });
}

void ProgressCountSet(ai::int16 count)
{
    sProgressNumerator = 0;
    sProgressDenominator = count;
}

void ProgressTextUpdate()
{
    // Counted up before it is shown, so after ProgressCountSet(2) the two updates read (1 / 2) and
    // (2 / 2). The number is not held to the total.
    ++sProgressNumerator;
    char text[256];
    // snprintf cuts a long translation to 255 bytes and still terminates it.
    std::snprintf(text, sizeof text, "%s (%d / %d) ", Tag2Msg("<kProgressTextShori>"), (int)sProgressNumerator,
                  (int)sProgressDenominator);
    Exception(sAIUser->SetUndoProgressText(ai::UnicodeString(text)));
}
