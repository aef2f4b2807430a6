// The host's own path operations that plug-ins reach by name: the offset action event
// "ai_plugin_offset" and the menu item "OffsetPath v22", which outlines strokes. Both work on the
// selection through the geometry engine.
#include <new>
#include <vector>

#include "AIActionManager.h"
#include "app/ActionParams.h"
#include "app/Host.h"
#include "geometry/PathOps.h"
#include "model/Art.h"
#include "model/Document.h"
#include "suites/ArtGeometry.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

// Keys of the offset event's parameter block.
constexpr ActionParamKeyID kOffsetKey = ActionKey("ofst");
constexpr ActionParamKeyID kMiterLimitKey = ActionKey("mitr");
constexpr ActionParamKeyID kJoinKey = ActionKey("jntp");

// Runs `work`, turning the engine's failures into the host's codes.
template <class Work>
ASErr Guarded(Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryErr;
    } catch (const geom::GeometryError&) {
        return kBadParameterErr;
    }
}

// Every selected shape gets a new outline at the offset distance, in its style, placed behind it
// (a grown outline would otherwise hide it). The new outlines are selected and the shapes kept
// but deselected. A shape that shrinks away gives nothing. Joins: 0 round, 1 bevel, 2 miter
// (with the miter limit as PostScript defines it; 4 when the block has none).
ASErr PlayOffset(Document* doc, const ActionParams& params)
{
    if (!doc) return kNoDocumentErr;
    const double* offset = params.Get<double>(kOffsetKey);
    if (!offset) return kBadParameterErr;
    const double* limit = params.Get<double>(kMiterLimitKey);
    const ActionEnumerated* joinValue = params.Get<ActionEnumerated>(kJoinKey);
    geom::Join join = geom::Join::kRound;
    if (joinValue) {
        switch (joinValue->value) {
        case 0: join = geom::Join::kRound; break;
        case 1: join = geom::Join::kBevel; break;
        case 2: join = geom::Join::kMiter; break;
        default: return kBadParameterErr;
        }
    }
    double miterLimit = limit ? *limit : 4.0;
    if (!(miterLimit >= 1.0)) miterLimit = 1.0;  // PostScript's smallest miter limit
    return Guarded([&]() -> ASErr {
        std::vector<ShapeOperand> shapes = SelectedShapes(doc);
        // Computed first, so that a failure leaves the document as it was.
        std::vector<geom::Region> outlines;
        for (const ShapeOperand& s : shapes) outlines.push_back(geom::Offset(s.region, *offset, join, miterLimit));
        for (size_t i = 0; i < shapes.size(); ++i) {
            AIPathStyle style{};
            FirstPathStyle(shapes[i].art, style);
            DeselectDeep(doc, shapes[i].art);
            PlaceRegion(doc, outlines[i], style, kPlaceBelow, shapes[i].art);
        }
        if (!shapes.empty()) MarkModified(doc);
        return kNoErr;
    });
}

// The selected paths (not members of a compound path) and compound paths with a selected member,
// at any depth.
std::vector<ArtObject*> SelectedPathObjects(Document* doc)
{
    std::vector<ArtObject*> found;
    for (Layer* layer : doc->Layers())
        Document::Walk(layer->group, [&](ArtObject* a) {
            if (a->type == kCompoundPathArt) {
                for (ArtObject* m = a->firstChild; m; m = m->next)
                    if (m->attributes & kArtSelected) {
                        found.push_back(a);
                        break;
                    }
                return false;
            }
            if (a->type == kPathArt && (a->attributes & kArtSelected)) found.push_back(a);
            return true;
        });
    return found;
}

// Outlines the strokes of the selected paths: a stroke becomes a filled shape in the stroke's
// colour; a path that is also filled becomes a group of its fill (behind) and that shape. Paths
// without a painted stroke stay as they are. The results are selected.
ASErr OutlineStrokes(Document* doc)
{
    if (!doc) return kNoDocumentErr;
    return Guarded([&]() -> ASErr {
        struct Work {
            ArtObject* art;
            AIPathStyle style;
            geom::Region outline;
        };
        std::vector<Work> work;
        for (ArtObject* art : SelectedPathObjects(doc)) {
            AIPathStyle style{};
            if (!FirstPathStyle(art, style) || !style.strokePaint || !(style.stroke.width > 0)) continue;
            std::vector<geom::Region> strokes;
            Document::Walk(art, [&](ArtObject* a) {
                if (a->type != kPathArt) return true;
                const auto* path = static_cast<const PathArt*>(a);
                if (path->segments.empty()) return true;
                geom::Contour contour{path->segments.ToVector(), path->closed};
                strokes.push_back(geom::Unite({geom::OutlineStroke(contour, style.stroke)}));
                return true;
            });
            work.push_back({art, style, geom::Unite(strokes)});
        }
        for (Work& w : work) {
            AIPathStyle strokeFill = w.style;
            strokeFill.fillPaint = true;
            strokeFill.fill.color = w.style.stroke.color;
            strokeFill.fill.overprint = w.style.stroke.overprint;
            strokeFill.strokePaint = false;
            strokeFill.clip = false;
            ArtObject* place = w.art;
            ai::int16 order = kPlaceAbove;
            if (w.style.fillPaint) {
                // The fill stays as a copy of the path without its stroke, grouped with the outline.
                ArtObject* group = doc->NewArt(kGroupArt, kPlaceAbove, w.art);
                if (!group) return kCantHappenErr;
                ArtObject* fill = doc->Duplicate(w.art, kPlaceInsideOnTop, group);
                if (!fill) return kCantHappenErr;
                AIPathStyle fillOnly = w.style;
                fillOnly.strokePaint = false;
                doc->SetStyle(fill, fillOnly);
                Document::Walk(group, [doc](ArtObject* a) {
                    doc->SetAttributes(a, kArtSelected, kArtSelected);
                    return true;
                });
                place = group;
                order = kPlaceInsideOnTop;
            }
            PlaceRegion(doc, w.outline, strokeFill, order, place);
            doc->Dispose(w.art);
        }
        if (!work.empty()) MarkModified(doc);
        return kNoErr;
    });
}

}  // namespace

void RegisterPathOperations(Host& host)
{
    host.RegisterActionEvent(kOffsetPathEvent, PlayOffset);
    host.RegisterHostMenuItem(kOutlineStrokeMenuItem, OutlineStrokes, "Outline Stroke", "Object");
}

}  // namespace zvhost
