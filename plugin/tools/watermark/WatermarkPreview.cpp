// The two preview rasters of the watermark dialog. The watermark shapes are copied onto a
// temporary layer and drawn over the design as the press would show them: in the normal preview
// the white shapes turn black and burn into the design, in the light preview they stay white and
// lighten it. Both rasters go onto the work layer, which lives as long as the dialog.
#include <cstdio>

#include "AIArt.h"
#include "AIBlendStyle.h"
#include "AIDocument.h"
#include "AIGradient.h"
#include "AILayer.h"
#include "AIPathStyle.h"
#include "AIRasterize.h"
#include "AITag.h"
#include "art/ArtConversion.h"
#include "art/ArtSelector.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/Suites.h"
#include "tools/watermark/Watermark.h"

namespace watermark {

namespace {

// Marks art whose gradient's grey stops were turned into colour for the preview.
const char* const kGradGrayTag = "ZVWatermarkGradGrayTag";

// Callers get the type as the return value. A failed query goes to Exception, so kUnknownArt never
// stands in for an error.
ai::int16 TypeOf(AIArtHandle art)
{
    ai::int16 type = kUnknownArt;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

// Compound paths count too, because their fill is read and set through the same path style calls.
// Groups, text and rasters are passed over, which is why text must be outlined before any
// recolouring.
bool IsPath(AIArtHandle art)
{
    const ai::int16 type = TypeOf(art);
    return type == kPathArt || type == kCompoundPathArt;
}

AIArtHandle GroupOf(AILayerHandle layer)
{
    AIArtHandle group = nullptr;
    Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

AIArtHandle Next(AIArtHandle root, AIArtHandle art)
{
    AIArtHandle next = nullptr;
    Exception(NextArtInGroup(root, art, &next));
    return next;
}

AIArtHandle Skip(AIArtHandle root, AIArtHandle art)
{
    AIArtHandle next = nullptr;
    Exception(GetNextArtInSibling(root, art, &next));
    return next;
}

// The query is masked with kArtHidden, so the answer concerns the art's own flag and not that of a
// group around it.
bool IsHidden(AIArtHandle art)
{
    ai::int32 hidden = 0;
    Exception(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
    return hidden != 0;
}

// The caller owns the returned set and has to dispose of it.
AIArtSet LayerArt(AILayerHandle layer)
{
    AIArtSet set = nullptr;
    Exception(sAIArtSet->NewArtSet(&set));
    ASErr err = sAIArtSet->LayerArtSet(layer, set);
    // The set is released before the error is raised, since the caller never receives it in that
    // case.
    if (err) DisposeArtSet(&set);
    Exception(err);
    return set;
}

// White is no ink in CMYK but full light in RGB, hence 0 in one branch and 1 in the other. Any
// kind except kFourColor is filled in as RGB.
AIColor White(ai::int16 colorKind)
{
    AIColor color{};
    color.kind = static_cast<AIColorTag>(colorKind);
    if (colorKind == kFourColor) color.c.f = {0, 0, 0, 0};
    else color.c.rgb = {1, 1, 1};
    return color;
}

// Every stop of the fill's gradient passed through `change`, which answers whether it changed
// the stop; answers whether any stop changed.
template <class Change>
bool ChangeStops(const AIColor& fill, Change&& change)
{
    // The fill must already be known to be a gradient, because its gradient handle is read without
    // a check. Stops are written into the gradient object itself, so a change shows in all art
    // that uses it and the path style need not be set again.
    bool any = false;
    ai::int16 stops = 0;
    Exception(sAIGradient->GetGradientLength(fill.c.b.gradient, &stops));
    for (ai::int16 n = 0; n < stops; ++n) {
        AIGradientStop stop{};
        Exception(sAIGradient->GetNthGradientStop(fill.c.b.gradient, n, &stop));
        if (!change(stop.color)) continue;
        Exception(sAIGradient->SetNthGradientStop(fill.c.b.gradient, n, &stop));
        any = true;
    }
    return any;
}

// Turns white to black (a = 0, b = 1) or back (a = 1, b = 0) in one colour.
bool InvertWhite(AIColor& color, AIReal a, AIReal b)
{
    // Grey and CMYK measure ink while RGB measures light, so the RGB case compares with b and
    // writes a. With a = 0 and b = 1, CMYK 0,0,0,0 becomes 1,1,1,1 and RGB 1,1,1 becomes 0,0,0.
    // The comparison is exact: a grey of 0.4 is left alone in both directions.
    switch (color.kind) {
    case kGrayColor:
        if (color.c.g.gray != a) return false;
        color.c.g.gray = b;
        return true;
    case kFourColor: {
        AIFourColorStyle& f = color.c.f;
        if (f.cyan != a || f.magenta != a || f.yellow != a || f.black != a) return false;
        f = {b, b, b, b};
        return true;
    }
    case kThreeColor: {
        AIThreeColorStyle& c = color.c.rgb;
        if (c.red != b || c.green != b || c.blue != b) return false;
        c = {a, a, a};
        return true;
    }
    default: return false;
    }
}

}  // namespace

// Walks the tree from root, root included. Hidden art is stepped past with Skip instead of Next,
// so that the walk does not go on into its contents.
ASErr SetDeepSelected(AIArtHandle root)
{
    return RunInErrorFrame([&] {
        for (AIArtHandle art = root; art;) {
            if (IsHidden(art)) {
                art = Skip(root, art);
                continue;
            }
            Exception(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected));
            art = Next(root, art);
        }
    });
}

// Goes layer by layer and ends at the first call that fails, so the layers after it keep their
// selection.
ASErr DeselectAllLayer()
{
    return RunInErrorFrame([&] {
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        for (ai::int32 n = 0; n < layers; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            Exception(sAILayer->DeselectArtOnLayer(layer));
        }
    });
}

// Records the visible layers that hold art, counting down from the highest index. The first one
// kept is the colour layer, the later ones are watermark layers. With layers 0 to 3 and layer 3
// hidden, layer 2 becomes record 0 (colour), and layers 1 and 0 become records 1 and 2
// (watermark).
ASErr InitializeLayerParams()
{
    RunState& s = State();
    return RunInErrorFrame([&] {
        // Starting again from zero lets a repeated call overwrite the old records from the first
        // slot.
        s.layerCount = 0;
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        for (ai::int32 n = layers - 1; n >= 0; --n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean visible = false;
            Exception(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
            AIArtHandle group = GroupOf(layer), child = nullptr;
            Exception(sAIArt->GetArtFirstChild(group, &child));
            if (!child) continue;
            LayerParams record{};
            record.layer = layer;
            ai::UnicodeString title;
            Exception(sAILayer->GetLayerTitle(layer, title));
            // A title longer than the field is cut to fit and still ends with a null.
            std::snprintf(record.title, sizeof record.title, "%s", title.as_Platform().c_str());
            Exception(sAIBlendStyle->GetOpacity(group, &record.opacity));
            record.isColorLayer = s.layerCount == 0;
            record.isWatermarkLayer = !record.isColorLayer;
            // The block goes in by address and is stored back afterwards, because making room for
            // another record may move it.
            void* block = s.layerParams;
            Exception(SetMemory(&record, &block, sizeof record, s.layerCount));
            s.layerParams = static_cast<LayerParams*>(block);
            // Counted after the record is stored, so the count does not include a record that
            // failed to be written.
            ++s.layerCount;
        }
    });
}

// Builds one group that holds a named group for each watermark layer, with that layer's opacity.
// InitializeLayerParams must have filled the records first. With no watermark layer the outer
// group is still made, but stays empty.
ASErr CopyWatermarkArt(AILayerHandle layer)
{
    RunState& s = State();
    return RunInErrorFrame([&] {
        AIArtHandle all = nullptr;
        Exception(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, GroupOf(layer), &all));
        // Record 0 is the colour layer, so the watermark layers start at 1. Each new group goes on
        // top of the one before, which keeps the order of the records from bottom to top.
        for (ai::int32 i = 1; i < s.layerCount; ++i) {
            const LayerParams& record = s.layerParams[i];
            AIArtHandle group = nullptr;
            Exception(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, all, &group));
            Exception(sAIArt->SetArtName(group, ai::UnicodeString::FromPlatform(record.title)));
            Exception(sAIBlendStyle->SetOpacity(group, record.opacity));
            AIArtSet set = LayerArt(record.layer);
            // The inner frame catches an error from the copying, so that the set is disposed of
            // before the error is passed on.
            ASErr err = RunInErrorFrame([&] {
                size_t count = 0;
                Exception(sAIArtSet->CountArtSet(set, &count));
                for (size_t k = 0; k < count; ++k) {
                    AIArtHandle art = nullptr;
                    Exception(sAIArtSet->IndexArtSet(set, k, &art));
                    if (!art::IsNeedsArt(art, set)) continue;
                    AIArtHandle copy = nullptr;
                    // Placing each copy at the bottom keeps the order of the set: its first art
                    // ends up on top.
                    Exception(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
                }
            });
            DisposeArtSet(&set);
            Exception(err);
        }
    });
}

ASErr DisposeInvisibleArtInLayer(AILayerHandle layer)
{
    return RunInErrorFrame([&] {
        AIArtHandle root = GroupOf(layer);
        // The walk starts after the root, so the layer's own group is neither tested nor disposed
        // of.
        for (AIArtHandle art = Next(root, root); art;) {
            if (!IsHidden(art)) {
                art = Next(root, art);
                continue;
            }
            // The next art is fetched while this one still exists. Next could step to a child,
            // which would be gone together with its parent.
            AIArtHandle next = Skip(root, art);
            Exception(sAIArt->DisposeArt(art));
            art = next;
        }
    });
}

// Makes grey fills and grey gradient stops white in the given colour kind, whatever their grey
// level was. Paths without a fill and fills in other colours stay as they are.
ASErr ConvertGray2Color(AIArtHandle root, ai::int16 colorKind)
{
    return RunInErrorFrame([&] {
        const AIColor white = White(colorKind);
        for (AIArtHandle art = root; art; art = Next(root, art)) {
            if (!IsPath(art)) continue;
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(art, &style));
            if (!style.fillPaint) continue;
            if (style.fill.color.kind == kGrayColor) {
                style.fill.color = white;
                Exception(sAIPathStyle->SetPathStyle(art, &style));
            } else if (style.fill.color.kind == kGradient) {
                const bool changed = ChangeStops(style.fill.color, [&](AIColor& color) {
                    if (color.kind != kGrayColor) return false;
                    color = white;
                    return true;
                });
                // Gradients are shared with the art they were copied from: the tag says which
                // stops to put back.
                const char* empty = "";
                // When several paths share a gradient, the first one visited changes its stops and
                // gets the tag. The others then find no grey stop and stay untagged, and one tag
                // is enough to reach the shared gradient again.
                if (changed) Exception(sAITag->SetTag(art, kGradGrayTag, "string", &empty));
            }
        }
    });
}

ASErr ConvertGradTaggedArtGray2CMYK(AIArtHandle root)
{
    return RunInErrorFrame([&] {
        for (AIArtHandle art = root; art; art = Next(root, art)) {
            AIBoolean tagged = false;
            Exception(sAITag->HasTag(art, kGradGrayTag, &tagged));
            if (!tagged) continue;
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(art, &style));
            if (style.fill.color.kind == kGradient) {
                ChangeStops(style.fill.color, [](AIColor& color) {
                    if (color.kind != kFourColor && color.kind != kThreeColor) return false;
                    color = AIColor{};
                    color.kind = kGrayColor;
                    color.c.g.gray = 0;
                    return true;
                });
            }
            Exception(sAITag->RemoveTag(art, kGradGrayTag));
        }
    });
}

// Run with toBlack true and later false over the same set, so that the gradient stops turned black
// become white again. A gradient shared by two paths is not flipped twice in one run, because at
// the second visit its former white stops no longer match.
ASErr InvertFillStyleColorsWhite2Black(AIArtSet set, bool toBlack)
{
    return RunInErrorFrame([&] {
        const AIReal a = toBlack ? 0 : 1, b = toBlack ? 1 : 0;
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            if (!IsPath(art)) continue;
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(art, &style));
            if (style.fill.color.kind == kGradient) {
                ChangeStops(style.fill.color, [&](AIColor& color) { return InvertWhite(color, a, b); });
            } else if (InvertWhite(style.fill.color, a, b)) {
                Exception(sAIPathStyle->SetPathStyle(art, &style));
            }
        }
    });
}

// Builds the light raster first, while the shapes are still white, and then turns them black for
// the normal one. The layer records, the colour layer and the colour art set in the run state must
// be ready before the call.
ASErr CreatePreviewRasterArtHandle()
{
    RunState& s = State();
    AILayerHandle work = nullptr;
    // Declared outside the frame so that the sets can be released after it, whichever step fails.
    AIArtSet a = nullptr, b = nullptr;
    ASErr err = RunInErrorFrame([&] {
        // Both rasters use the same settings and, further down, the same bounds, so they cover the
        // same area and can replace each other in the dialog.
        const AIRasterizeSettings settings{kRasterizeRGB, 72, 1};
        Exception(art::CreateLayer("ZV_WorkLayer", &s.previewLayer));
        AIArtHandle preview = GroupOf(s.previewLayer);

        Exception(art::CreateLayer("ZV_WatermarkLayer", &work));
        Exception(CopyWatermarkArt(work));
        Exception(DisposeInvisibleArtInLayer(work));
        AIArtHandle copied = nullptr;
        // The group made by CopyWatermarkArt is the layer's one child at this point. Blending mode
        // and opacity are set on it for all shapes together, on top of the opacity of each layer's
        // group.
        Exception(sAIArt->GetArtFirstChild(GroupOf(work), &copied));
        // Selection is cleared first so that the outlining meets the copied shapes and not the
        // user's own text. The text has to become paths because the recolouring below handles
        // nothing else.
        Exception(DeselectAll());
        Exception(SetDeepAttr(copied, kArtSelected, 1));
        Exception(OutlineOfText(true));
        Exception(DeselectAll());

        ai::int32 model = 0;
        Exception(sAIDocument->GetDocumentColorModel(&model));
        const ai::int16 kind = model == 2 ? kFourColor : kThreeColor;
        // Must come before the inversion, which recognises exact white: a shape in 40% grey would
        // otherwise not turn black.
        Exception(ConvertGray2Color(copied, kind));

        // The light preview: the shapes lighten the design, and a faint white sheet over the
        // design's area shows the paper.
        Exception(sAIBlendStyle->SetBlendingMode(copied, kAIScreenBlendingMode));
        // White screened at half strength moves each channel halfway to white: with 0 as black and
        // 1 as white, 0.4 becomes 0.4 + 0.5 × 0.6 = 0.7, if the layer itself is fully opaque.
        Exception(sAIBlendStyle->SetOpacity(copied, 0.5));
        AIRealRect area{};
        Exception(sAIRasterize->ComputeArtBounds(s.colorArtSet, &area));
        art::BoundsPathOptions sheetOptions;
        AIColor white = White(kind);
        sheetOptions.fill = &white;
        sheetOptions.paintOrder = kPlaceInsideOnBottom;
        Exception(art::CreateBoundsPath(work, area, sheetOptions));
        // The sheet was placed at the bottom of the layer, under the shapes, so its handle is
        // found by following the siblings to the last one.
        AIArtHandle sheet = nullptr;
        Exception(sAIArt->GetArtFirstChild(GroupOf(work), &sheet));
        for (AIArtHandle next = sheet; next;) {  // the bottom-most child
            sheet = next;
            Exception(sAIArt->GetArtSibling(sheet, &next));
        }
        Exception(sAIBlendStyle->SetBlendingMode(sheet, kAIColorDodgeBlendingMode));
        Exception(sAIBlendStyle->SetOpacity(sheet, 0.1));

        art::PrintBoundsOptions boundsOptions;
        boundsOptions.hidden = art::HiddenArt::kSkippedWithContents;
        AIRealRect bounds{};
        Exception(art::GetPrintBounds(s.colorLayer, &bounds, boundsOptions));

        // Taken after the sheet was made, so that the sheet is part of the light raster.
        a = LayerArt(work);
        Exception(sAIArtSet->NewArtSet(&b));
        // Shapes and design are rasterized as one set, because the blending modes need the design
        // beneath them as a backdrop.
        Exception(sAIArtSet->UnionArtSet(a, s.colorArtSet, b));
        AIArtHandle raster = nullptr;
        Exception(sAIRasterize->Rasterize(b, &settings, &bounds, kPlaceInsideOnTop, preview, &raster));
        g->WatermarkPreviewArt[1] = raster;
        DisposeArtSet(&b);
        // The sheet belongs to the light preview alone. The set still refers to it, so it is
        // released too and collected afresh below.
        Exception(sAIArt->DisposeArt(sheet));
        DisposeArtSet(&a);

        // The normal preview: the shapes, turned black, burn into the design.
        a = LayerArt(work);
        Exception(sAIBlendStyle->SetBlendingMode(copied, kAIColorBurnBlendingMode));
        // Black burnt in at this opacity takes a fifth of the light away: a channel of 0.4 becomes
        // 0.4 × 0.8 = 0.32.
        Exception(sAIBlendStyle->SetOpacity(copied, 0.2));
        Exception(InvertFillStyleColorsWhite2Black(a, true));
        Exception(sAIArtSet->NewArtSet(&b));
        Exception(sAIArtSet->UnionArtSet(a, s.colorArtSet, b));
        Exception(sAIRasterize->Rasterize(b, &settings, &bounds, kPlaceInsideOnTop, preview, &raster));
        g->WatermarkPreviewArt[0] = raster;
        DisposeArtSet(&b);

        // Gradients are shared with the originals: put their stops back.
        Exception(InvertFillStyleColorsWhite2Black(a, false));
        // Has to run before the work layer is deleted, because the tags that lead to the changed
        // gradients sit on the copies.
        Exception(ConvertGradTaggedArtGray2CMYK(copied));
        DisposeArtSet(&a);
        Exception(sAILayer->DeleteLayer(work));
        work = nullptr;
    });
    DisposeArtSet(&a);
    DisposeArtSet(&b);
    return err;
}

}  // namespace watermark
