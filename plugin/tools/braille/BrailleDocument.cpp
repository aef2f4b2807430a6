// Turning the document into the content of one braille output file: the clean-up every file
// starts from, the temporary layers, clipping released, images replaced by rectangles, and the
// braille colours. Every step is raised in the caller's frame; the caller reverts the document.
#include <vector>

#include "AIArt.h"
#include "AIArtSet.h"
#include "AICustomColor.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "art/ArtConversion.h"
#include "art/ArtSelector.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Suites.h"
#include "ink/OutputFiles.h"
#include "ink/SpotLayerBuilder.h"
#include "tools/braille/Braille.h"

namespace braille {

namespace {

AILayerHandle NthLayer(ai::int32 n)
{
    AILayerHandle layer = nullptr;
    Exception(sAILayer->GetNthLayer(n, &layer));
    return layer;
}

ai::int32 LayerCount()
{
    ai::int32 count = 0;
    Exception(sAILayer->CountLayers(&count));
    return count;
}

AIArtHandle GroupOf(AILayerHandle layer)
{
    AIArtHandle group = nullptr;
    Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

ai::int16 TypeOf(AIArtHandle art)
{
    ai::int16 type = 0;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

bool IsClippingGroup(AIArtHandle art)
{
    if (TypeOf(art) != kGroupArt) return false;
    AIBoolean clipped = false;
    Exception(sAIGroup->GetGroupClipped(art, &clipped));
    return clipped;
}

// Leaves the object's own contents out: the walk goes on after the whole subtree, while Next goes
// into the contents first.
AIArtHandle Skip(AIArtHandle root, AIArtHandle art)
{
    AIArtHandle next = nullptr;
    Exception(GetNextArtInSibling(root, art, &next));
    return next;
}

AIArtHandle Next(AIArtHandle root, AIArtHandle art)
{
    AIArtHandle next = nullptr;
    Exception(NextArtInGroup(root, art, &next));
    return next;
}

// Every layer's tree walked in pre-order; `visit` answers the next object (a step that deletes
// an object skips what was inside it).
template <class Visit>
void WalkEveryLayer(Visit&& visit)
{
    // The count is read once, so a visit may delete art but must not add or delete layers.
    for (ai::int32 n = 0, count = LayerCount(); n < count; ++n) {
        AIArtHandle root = GroupOf(NthLayer(n));
        // Next(root, root) starts with the first object inside the layer's group; the group itself
        // is not visited. An empty layer gives null and the loop does not run.
        for (AIArtHandle art = Next(root, root); art;) art = visit(root, art);
    }
}

void DeleteLayerByVisiblePrinted()
{
    AILayerHandle layer = nullptr;
    Exception(sAILayer->GetFirstLayer(&layer));
    while (layer) {
        AILayerHandle next = nullptr;
        // Fetched before the layer may be deleted, because a deleted layer cannot be asked for its
        // successor.
        Exception(sAILayer->GetNextLayer(layer, &next));
        AIBoolean visible = false, printed = false;
        Exception(sAILayer->GetLayerVisible(layer, &visible));
        Exception(sAILayer->GetLayerPrinted(layer, &printed));
        if (!(visible && printed)) Exception(sAILayer->DeleteLayer(layer));
        layer = next;
    }
}

void DisposeArtByVisible()
{
    WalkEveryLayer([](AIArtHandle root, AIArtHandle art) {
        ai::int32 hidden = 0;
        Exception(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
        if (!hidden) return Next(root, art);
        // The successor is taken past the subtree, since disposing of a hidden group takes its
        // contents with it and Next would answer one of them.
        AIArtHandle next = Skip(root, art);
        Exception(sAIArt->DisposeArt(art));
        return next;
    });
}

void DisposeOpenPathArt()
{
    WalkEveryLayer([](AIArtHandle root, AIArtHandle art) {
        // The whole clipping group is passed over, so an open path that clips, or is clipped,
        // stays.
        if (IsClippingGroup(art)) return Skip(root, art);
        if (TypeOf(art) != kPathArt) return Next(root, art);
        AIBoolean closed = true;
        Exception(sAIPath->GetPathClosed(art, &closed));
        if (closed) return Next(root, art);
        AIArtHandle next = Skip(root, art);
        Exception(sAIArt->DisposeArt(art));
        return next;
    });
}

void DeleteLayerByHasNoArt()
{
    AILayerHandle layer = nullptr;
    Exception(sAILayer->GetFirstLayer(&layer));
    while (layer) {
        AILayerHandle next = nullptr;
        Exception(sAILayer->GetNextLayer(layer, &next));
        AIBoolean hasArt = true;
        Exception(sAILayer->LayerHasArt(layer, &hasArt));
        if (!hasArt) Exception(sAILayer->DeleteLayer(layer));
        layer = next;
    }
}

// Copies of the selected art (an object inside a selected group comes with the group).
AILayerHandle MakeBrailleLayer(AIArtSet set, size_t count)
{
    AILayerHandle layer = nullptr;
    Exception(art::CreateLayer("ZV_Layer_Temp", &layer, kPlaceBelowAll));
    AIArtHandle group = GroupOf(layer);
    for (size_t i = 0; i < count; ++i) {
        AIArtHandle art = nullptr;
        Exception(sAIArtSet->IndexArtSet(set, i, &art));
        if (!art::IsNeedsArt(art, set)) continue;
        AIArtHandle copy = nullptr;
        Exception(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
    }
    return layer;
}

// A copy of every other layer's content, top layer on top, as groups of this layer.
AILayerHandle MakeColorLayer()
{
    AILayerHandle layer = nullptr;
    Exception(art::CreateLayer("ZV_Layer_Temp", &layer, kPlaceBelowAll));
    AIArtHandle group = GroupOf(layer);
    // The new layer is the last one, and count - 1 keeps it from being copied into itself: three
    // layers plus this one give count 4, and n runs over 0, 1 and 2.
    for (ai::int32 n = 0, count = LayerCount(); n < count - 1; ++n) {
        AIArtHandle copy = nullptr;
        Exception(sAIArt->DuplicateArt(GroupOf(NthLayer(n)), kPlaceInsideOnBottom, group, &copy));
    }
    return layer;
}

// An unpainted rectangle on top around everything printable, so that the files of one job have
// the same extent.
void MakeDummyLayer()
{
    AIRealRect bounds{};
    Exception(art::GetMaxBounds(&bounds, ink::kMeasureForOutput));
    // The casts drop the fraction, so bounds lying wholly between -1 and 1 also count as empty:
    // 0.4 becomes 0.
    if ((long)bounds.left == 0 && (long)bounds.top == 0 && (long)bounds.right == 0 && (long)bounds.bottom == 0)
        Exception(kErrNoData2);
    AILayerHandle layer = nullptr;
    // Made after measuring, so the dummy has no part in the bounds it is given.
    Exception(art::CreateLayer("ZV_Layer_Dummy", &layer, kPlaceAboveAll));
    Exception(art::CreateBoundsPath(layer, bounds));
}

// Only the top layer (the dummy) and the bottom one (the tool's content) stay visible.
void HideMiddleLayers()
{
    // Relies on both layers being in place: with count 5, layers 1 to 3 are hidden. Without the
    // dummy the document's own top layer would stay visible.
    const ai::int32 count = LayerCount();
    for (ai::int32 n = 1; n < count - 1; ++n) Exception(sAILayer->SetLayerVisible(NthLayer(n), false));
}

// A clipping group keeps its first child (the clipping path) and nothing it clips.
void KeepOnlyClippingPath(AIArtHandle group)
{
    AIArtHandle first = nullptr;
    Exception(sAIArt->GetArtFirstChild(group, &first));
    AIArtHandle child = nullptr;
    if (first) Exception(sAIArt->GetArtSibling(first, &child));
    while (child) {
        AIArtHandle next = nullptr;
        Exception(sAIArt->GetArtSibling(child, &next));
        Exception(sAIArt->DisposeArt(child));
        child = next;
    }
}

void ReleaseClipPathForBraille(AILayerHandle layer)
{
    AIArtHandle root = GroupOf(layer);
    // Next is asked after the group has been thinned out, so the walk meets only what is left; the
    // group itself survives, which keeps art valid.
    for (AIArtHandle art = Next(root, root); art; art = Next(root, art))
        if (IsClippingGroup(art)) KeepOnlyClippingPath(art);
}

// Replaces the user's selection by the layer's contents, as ReplaceRasterWithPath and
// PaintSelection work on whatever is selected.
void SelectLayerContents(AILayerHandle layer)
{
    Exception(DeselectAll());
    Exception(SetDeepAttr(GroupOf(layer), kArtSelected, 1));
}

// Runs `body` with the current selection as a set, disposed afterwards whatever happens.
template <class Body>
void WithSelection(Body&& body)
{
    AIArtSet set = nullptr;
    size_t count = 0;
    ASErr err = RunInErrorFrame([&] {
        Exception(GetSelectedArt(&set, &count));
        body(set, count);
    });
    // The error is held back until the set is gone, then raised in the caller's frame.
    DisposeArtSet(&set);
    Exception(err);
}

void ReleaseClipPathForJISADA()
{
    WithSelection([](AIArtSet set, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            // An earlier clipping group of the selection may have taken this one away.
            if (!sAIArt->ValidArt(art, true)) continue;
            if (IsClippingGroup(art)) KeepOnlyClippingPath(art);
        }
        // The later steps take their objects from the selection, so it is made again from the set
        // after the deletions.
        Exception(ReselectArt(set));
    });
}

// Raster and placed images become selected rectangles of their bounds (the braille colour is
// given to them afterwards).
void ReplaceRasterWithPath()
{
    WithSelection([](AIArtSet set, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            if (!sAIArt->ValidArt(art, true)) continue;
            const ai::int16 type = TypeOf(art);
            if (type != kRasterArt && type != kPlacedArt) continue;
            AIRealRect b{};
            Exception(sAIArt->GetArtBounds(art, &b));
            AIArtHandle path = nullptr;
            // Made directly above the image and before it is disposed of, so the rectangle takes
            // over the image's place in the stacking order.
            Exception(sAIArt->NewArt(kPathArt, kPlaceAbove, art, &path));
            // Left 10, top 50, right 30 and bottom 20 give (10,50), (30,50), (30,20), (10,20); the
            // closing edge comes from SetPathClosed.
            const AIRealPoint corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
            AIPathSegment segments[4];
            for (int k = 0; k < 4; ++k) segments[k] = AIPathSegment{corners[k], corners[k], corners[k], true};
            Exception(sAIPath->SetPathSegments(path, 0, 4, segments));
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(path, &style));
            style.fillPaint = true;
            style.fill.color = AIColor{};
            // Only a passing fill: PaintSelection later sets the whole style.
            style.fill.color.kind = kGrayColor;
            style.fill.overprint = false;
            style.strokePaint = false;
            style.clip = false;
            style.lockClip = false;
            style.evenodd = false;
            style.resolution = 72;
            Exception(sAIPathStyle->SetPathStyle(path, &style));
            Exception(sAIPath->SetPathClosed(path, true));
            // The selection of the image is lost with it; without this, PrepareJISADAPrintData,
            // which does not select again, would leave the rectangle unpainted.
            Exception(sAIArt->SetArtUserAttr(path, kArtSelected, kArtSelected));
            Exception(sAIArt->DisposeArt(art));
        }
    });
}

// The braille colours: CMYK alternates of spot colours.
struct BrailleColor {
    const char* name;
    // Cyan, magenta, yellow and black as fractions from 0 to 1: {0, 0.5, 1, 0} is 50% magenta with
    // 100% yellow.
    AIFourColorStyle cmyk;
};
constexpr BrailleColor kClear{"HstBraille_Clear", {0.25, 0.25, 0, 0}};
constexpr BrailleColor kColor{"HstBraille_Color", {1, 1, 1, 1}};
constexpr BrailleColor kJIS{"HstBraille_JIS", {0, 0.5, 1, 0}};
constexpr BrailleColor kADA{"HstBraille_ADA", {0, 1, 0.5, 0}};

AIColor SpotAtFullTint(const BrailleColor& c)
{
    AIColor color{};
    color.kind = kCustomColor;
    color.c.c.color = ink::DefineSpotColor(c.name, c.cmyk);
    // A custom colour's tint counts towards white, so 0 is the full ink and 1 would be none.
    color.c.c.tint = 0;
    return color;
}

ASErr FilledStyle(const BrailleColor& c, AIPathStyle* style)
{
    return RunInErrorFrame([&] {
        // Whatever is not set below keeps the host's current value.
        Exception(sAIPathStyle->GetCurrentPathStyle(style));
        style->fillPaint = true;
        style->strokePaint = false;
        style->fill.color = SpotAtFullTint(c);
    });
}

ASErr OutlineStyle(const BrailleColor& c, AIPathStyle* style)
{
    return RunInErrorFrame([&] {
        Exception(sAIPathStyle->GetCurrentPathStyle(style));
        style->fillPaint = false;
        style->strokePaint = true;
        style->stroke.color = SpotAtFullTint(c);
        style->stroke.overprint = false;
        style->stroke.width = 0.5;
        style->stroke.dash.length = 0;
        style->clip = false;
        style->lockClip = false;
        style->evenodd = false;
        style->resolution = 72;
    });
}

// The braille colour of the mode on every selected object.
void PaintSelection(ASErr (*styleOf)(AIPathStyle*))
{
    WithSelection([&](AIArtSet set, size_t count) {
        AIPathStyle style{};
        // Fetched once for the whole selection, so the spot colour is defined once and not per
        // object.
        Exception(styleOf(&style));
        Exception(SetSpotColor(set, count, style));
    });
}

}  // namespace

ASErr GetStyleHstBrailleClear(AIPathStyle* style) { return FilledStyle(kClear, style); }
ASErr GetStyleHstBrailleColor(AIPathStyle* style) { return FilledStyle(kColor, style); }
ASErr GetStyleHstBrailleJIS(AIPathStyle* style) { return OutlineStyle(kJIS, style); }
ASErr GetStyleHstBrailleADA(AIPathStyle* style) { return OutlineStyle(kADA, style); }

// Replaces the complete path style, with fill, stroke and clip flags included. It stops at the
// first failure, and objects before it keep the new style until the caller reverts.
ASErr SetSpotColor(AIArtSet set, size_t count, const AIPathStyle& style)
{
    return RunInErrorFrame([&] {
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            Exception(sAIPathStyle->SetPathStyle(art, &style));
        }
    });
}

void CleanUpDocument()
{
    Exception(UnlockLayerAndArt());
    DeleteLayerByVisiblePrinted();
    DisposeArtByVisible();
    DisposeOpenPathArt();
    // Last, because the steps before it can empty a layer.
    DeleteLayerByHasNoArt();
}

// Copies the selection to a bottom layer, hides the document's own layers, and turns the copies
// into shapes of one spot colour. The clean-up comes first so that hidden art and open paths do
// not reach the copies.
void PrepareBraillePrintData()
{
    CleanUpDocument();
    AILayerHandle layer = nullptr;
    WithSelection([&](AIArtSet set, size_t count) { layer = MakeBrailleLayer(set, count); });
    MakeDummyLayer();
    HideMiddleLayers();
    ReleaseClipPathForBraille(layer);
    SelectLayerContents(layer);
    Exception(OutlineOfText(true));
    ReplaceRasterWithPath();
    // Selects the whole layer again, since outlining and replacing exchange objects and the colour
    // goes to the selection only.
    SelectLayerContents(layer);
    PaintSelection(g->BrailleMode == kStandard ? GetStyleHstBrailleClear : GetStyleHstBrailleColor);
}

// Unlike in the braille file, clipping groups stay whole and nothing is repainted, because this
// file carries the art's own colours.
void PrepareColorPrintData()
{
    CleanUpDocument();
    AILayerHandle layer = MakeColorLayer();
    MakeDummyLayer();
    HideMiddleLayers();
    SelectLayerContents(layer);
    Exception(OutlineOfText(true));
}

// Changes the selected art where it stands: no temporary layer, no dummy rectangle, nothing
// hidden. The user's selection has to last through every step, since it alone tells which art gets
// the JIS or ADA outline.
void PrepareJISADAPrintData()
{
    CleanUpDocument();
    ReleaseClipPathForJISADA();
    Exception(OutlineOfText(true));
    ReplaceRasterWithPath();
    PaintSelection(g->BrailleTypeJISADA == 1 ? GetStyleHstBrailleJIS : GetStyleHstBrailleADA);
}

}  // namespace braille
