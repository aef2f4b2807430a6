// The AI Envelope suite and the "Expand Envelope" command. An envelope's result is built from
// copies of its edit art, detached from the document until it is complete, so a failure (art that
// cannot be warped, text without a font) leaves the document as it was.
#include <cmath>
#include <vector>

#include "AIArtStyle.h"
#include "AICommandManager.h"
#include "AIEnvelope.h"
#include "geometry/EnvelopeWarp.h"
#include "suites/ArtExpansion.h"
#include "suites/Envelope.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

// How far a warped curve may stray from the exact image; the promise is 0.05 pt.
constexpr double kWarpTolerance = 0.02;

// The warp as the envelope keeps it: style, option, bend, horizontal and vertical distortion.
enum { kStyle, kOption, kBend, kHorizontal, kVertical, kParameterCount };

// The five values follow the order of the parameter enum: style, option, bend, horizontal,
// vertical. A vertical taper of 0 stands for "no distortion" when an envelope is made, and again
// when a stored parameter list does not have exactly five entries.
std::vector<double> NoWarp() { return {kVerticalTaperWarp, 0, 0, 0, 0}; }

// Whether everything `art` draws can be warped: paths, text (as outlines), and the art that
// symbol instances and plug-in art expand to; not images, nor art the host does not model.
bool CanWarp(const ArtObject* art, int depth = 0)
{
    // Each step into a symbol's or plug-in's art adds one to the depth, so a definition that
    // contains itself ends in a refusal instead of endless recursion. Depths 0 to 64 are looked
    // at; 65 is refused.
    if (depth > 64) return false;
    bool ok = true;
    Document::Walk(const_cast<ArtObject*>(art), [&ok, depth](ArtObject* a) {
        switch (a->type) {
        case kGroupArt:
        case kCompoundPathArt:
        case kPathArt:
        case kTextFrameArt:
        case kLegacyTextArt: break;
        case kSymbolArt: {
            const auto* s = static_cast<const SymbolArt*>(a);
            ok = s->symbol && s->symbol->art && CanWarp(s->symbol->art, depth + 1);
            break;
        }
        case kPluginArt: {
            const auto* p = static_cast<const PluginArtObject*>(a);
            // What counts is the plug-in art's result, since that is what ExpandForWarp copies in
            // its place; plug-in art with no result is refused.
            ok = p->result && CanWarp(p->result, depth + 1);
            break;
        }
        default: ok = false; break;
        }
        return ok;
    });
    return ok;
}

// Replaces, inside `root`, symbol instances and plug-in art by the art they expand to and text by
// its outlines, until only groups, compound paths and paths are left.
ASErr ExpandForWarp(Document* doc, ArtObject* root)
{
    // One round may uncover more work for the next. With text inside a symbol, round one puts the
    // symbol's art in place, round two outlines the text, and round three finds nothing pending
    // and succeeds. The bound turns art that keeps producing more of itself into kCantExpandErr.
    for (int round = 0; round < 64; ++round) {
        // Collected first and replaced afterwards, because adding and disposing art during the
        // walk would change the tree being walked.
        std::vector<ArtObject*> pending;
        Document::Walk(root, [&pending](ArtObject* a) {
            if (a->type == kSymbolArt || a->type == kPluginArt || a->type == kTextFrameArt ||
                a->type == kLegacyTextArt)
                pending.push_back(a);
            return true;
        });
        if (pending.empty()) return kNoErr;
        for (ArtObject* a : pending) {
            ArtObject* made = nullptr;
            ASErr err = kNoErr;
            if (a->type == kSymbolArt) err = ExpandInstance(doc, static_cast<SymbolArt*>(a), kPlaceAbove, &made);
            else if (a->type == kPluginArt) err = CopyPluginResult(doc, static_cast<PluginArtObject*>(a), &made);
            else err = OutlineTextAbove(doc, static_cast<TextArt*>(a), &made);
            if (err) return err;
            // The original goes only after its replacement exists, since it marks where the
            // replacement is placed.
            doc->Dispose(a);
        }
    }
    return kCantExpandErr;
}

// The union of the outlines of all paths under `root`. Only segments and the closed flag go in, so
// stroke widths do not widen the box. Without any path the box stays empty, which BuildResult
// tests before it makes the envelope's shape.
Box PathsBounds(ArtObject* root)
{
    Box box;
    Document::Walk(root, [&box](ArtObject* a) {
        if (a->type == kPathArt) {
            const auto* p = static_cast<const PathArt*>(a);
            Outline outline;
            AppendPathOutline(outline, p->segments, p->closed);
            box.Add(OutlineBounds(outline));
        }
        return true;
    });
    return box;
}

// The result group of `envelope` for `warp` (see AIEnvelope.h), detached; the document's own
// art is not touched.
ASErr BuildResult(Document* doc, const std::vector<ArtObject*>& contents, const std::vector<double>& warp,
                  ArtObject** result)
{
    *result = nullptr;
    // All objects are checked before anything is created, so a refusal here leaves no half-built
    // group behind.
    for (const ArtObject* a : contents)
        if (!CanWarp(a)) return kCantExpandErr;
    ArtObject* group = doc->AdoptDetached(std::make_unique<GroupArt>());
    // The copies get a group of their own inside the result, so that the envelope's shape can
    // later lie beside them without being measured or warped as part of the art.
    ArtObject* warped = doc->NewArt(kGroupArt, kPlaceInsideOnTop, group);
    // Adding each copy at the bottom keeps the order of the list: A, B, C end up with A on top and
    // C lowest.
    for (const ArtObject* a : contents)
        if (!doc->Duplicate(a, kPlaceInsideOnBottom, warped)) return kBadParameterErr;
    if (ASErr err = ExpandForWarp(doc, warped)) return err;

    // Measured after expansion, so that outlined text and symbol art count, and before warping,
    // because the map is defined on the undistorted box.
    const Box bounds = PathsBounds(warped);
    // Only the vertical distortion shapes the map. The other parameters are merely stored, and
    // SetEnvelopeWarp accepts nothing but zero for them.
    const VerticalTaperWarp map(bounds, warp[kVertical]);
    // This changes the segments of paths but not the tree, so it can be done during the walk.
    Document::Walk(warped, [&](ArtObject* a) {
        if (a->type == kPathArt) {
            auto* p = static_cast<PathArt*>(a);
            doc->SetSegments(p, map.MapPath(p->segments.ToVector(), p->closed, kWarpTolerance));
        }
        return true;
    });

    // The shape is the bounding box sent through the same map as the art, unpainted and below it.
    // For a box from (0, 0) to (100, 50) the corners run (0, 0), (0, 50), (100, 50), (100, 0),
    // with handles on their anchors so that the sides start out straight. Art without paths has no
    // box and gets no shape.
    if (!bounds.empty) {
        auto* shape = static_cast<PathArt*>(doc->NewArt(kPathArt, kPlaceInsideOnBottom, group));
        std::vector<AIPathSegment> corners;
        for (AIRealPoint p : {AIRealPoint{bounds.left, bounds.bottom}, AIRealPoint{bounds.left, bounds.top},
                              AIRealPoint{bounds.right, bounds.top}, AIRealPoint{bounds.right, bounds.bottom}})
            corners.push_back(AIPathSegment{p, p, p, true});
        shape->segments = map.MapPath(corners, true, kWarpTolerance);
        shape->closed = true;
        shape->style = UnpaintedPathStyle();
    }
    *result = group;
    return kNoErr;
}

// The direct children of the edit group in sibling order, the form in which BuildResult takes its
// objects. A null `edit` gives an empty list, and the result is then a group without paths.
std::vector<ArtObject*> Contents(const ArtObject* edit)
{
    std::vector<ArtObject*> contents;
    if (edit)
        for (ArtObject* c = edit->firstChild; c; c = c->next) contents.push_back(c);
    return contents;
}

// Result and parameters are replaced together, and only after the build succeeded, so the stored
// warp keeps describing the art that is shown.
ASErr Redraw(Document* doc, PluginArtObject* envelope, const std::vector<double>& warp)
{
    ArtObject* result = nullptr;
    if (ASErr err = BuildResult(doc, Contents(envelope->edit), warp, &result)) return err;
    doc->Set(envelope->result, result);
    doc->Set(envelope->parameters, warp);
    MarkModified(doc);
    return kNoErr;
}

// The selected objects not inside another selected one; a layer's own group stands for what it
// holds, and a compound path is taken whole when any of its members is selected.
std::vector<ArtObject*> TopmostSelected(Document* doc)
{
    std::vector<ArtObject*> found;
    for (Layer* layer : doc->Layers())
        Document::Walk(layer->group, [&found, layer](ArtObject* a) {
            if (a == layer->group) return true;
            bool selected = (a->attributes & kArtSelected) != 0;
            if (!selected && a->type == kCompoundPathArt)
                for (ArtObject* m = a->firstChild; m && !selected; m = m->next)
                    selected = (m->attributes & kArtSelected) != 0;
            if (selected) found.push_back(a);
            // Returning false keeps the walk out of this object's children while its siblings are
            // still visited. Members of a selected group are therefore not listed a second time,
            // and a compound path is not entered because its members were tested above.
            return !selected && a->type != kCompoundPathArt;
        });
    return found;
}

// Takes either a list of objects or, when `art` is null and `count` is 0, the selection. A list
// with a count of 0 does not fall back to the selection but answers kNoSelectionErr. The options
// are only checked for range: the precision of the warp is kWarpTolerance whatever the fidelity.
ASErr MakeEnvelope(AIArtHandle* art, ai::int32 count, AIArtHandle envelopeObject, const AIEnvelopeOptions* options,
                   AIArtHandle* envelope)
{
    if (!envelope) return kBadParameterErr;
    *envelope = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    if (envelopeObject || count < 0 || (count > 0 && !art)) return kBadParameterErr;
    if (options && (options->fidelity < 0 || options->fidelity > 100)) return kBadParameterErr;
    std::vector<ArtObject*> objects;
    if (art) {
        for (ai::int32 i = 0; i < count; ++i) {
            if (!doc->IsValid(art[i]) || art[i]->ownerLayer) return kBadParameterErr;
            objects.push_back(art[i]);
        }
    } else {
        objects = TopmostSelected(doc);
    }
    if (objects.empty()) return kNoSelectionErr;

    ArtObject* result = nullptr;
    const std::vector<double> warp = NoWarp();
    // Built while the objects are still in their places; they are moved only once nothing in the
    // build can fail any more.
    if (ASErr err = BuildResult(doc, objects, warp, &result)) return err;
    auto made = std::make_unique<PluginArtObject>();
    made->pluginName = kEnvelopeKind;
    made->parameters = warp;
    // The envelope takes its place from the first object, so it must be inserted before the loop
    // below moves that object into the edit group.
    auto* env = static_cast<PluginArtObject*>(doc->Adopt(std::move(made), kPlaceAbove, objects.front()));
    if (!env) return kBadParameterErr;
    env->result = result;
    env->edit = doc->AdoptDetached(std::make_unique<GroupArt>());
    for (ArtObject* a : objects) {
        doc->Reorder(a, kPlaceInsideOnBottom, env->edit);
        // Selection is cleared at every depth of the moved art, leaving the envelope selected in
        // its stead.
        Document::Walk(a, [doc](ArtObject* o) {
            if (o->attributes & kArtSelected) doc->SetAttributes(o, kArtSelected, 0);
            return true;
        });
    }
    doc->SetAttributes(env, kArtSelected, kArtSelected);
    MarkModified(doc);
    *envelope = env;
    return kNoErr;
}

// Reports two failures apart: `*doc` is null for a handle no document knows, while a null return
// with a document means art that is not an envelope. Callers test `doc` first to choose between
// kBadParameterErr and kWrongTypeErr.
PluginArtObject* EnvelopeOf(AIArtHandle art, Document** doc)
{
    *doc = DocOfArt(art);
    if (!*doc || !IsEnvelope(art)) return nullptr;
    return static_cast<PluginArtObject*>(art);
}

ASErr SetEnvelopeWarp(AIArtHandle envelope, const AIEnvelopeWarp* warp)
{
    Document* doc = nullptr;
    if (!warp) return kBadParameterErr;
    PluginArtObject* env = EnvelopeOf(envelope, &doc);
    if (!doc) return kBadParameterErr;
    if (!env) return kWrongTypeErr;
    if (warp->style != kVerticalTaperWarp || warp->option != 0) return kUnsupportedWarpErr;
    const double f = warp->verticalDistortion;
    // The distortion must lie strictly between -1 and 1: 0.5 and -0.99 pass, while 1, -1 and NaN
    // are refused.
    if (warp->bend != 0 || warp->horizontalDistortion != 0 || !std::isfinite(f) || !(std::fabs(f) < 1))
        return kBadParameterErr;
    // Drawing starts from the edit art each time, so warps do not add up: 0.5 followed by 0.2
    // gives the same art as 0.2 alone.
    return Redraw(doc, env, {(double)warp->style, (double)warp->option, 0, 0, f});
}

ASErr GetEnvelopeWarp(AIArtHandle envelope, AIEnvelopeWarp* warp)
{
    Document* doc = nullptr;
    if (!warp) return kBadParameterErr;
    PluginArtObject* env = EnvelopeOf(envelope, &doc);
    if (!doc) return kBadParameterErr;
    if (!env) return kWrongTypeErr;
    std::vector<double> p = env->parameters.size() == kParameterCount ? env->parameters : NoWarp();
    *warp = AIEnvelopeWarp{(ai::int32)p[kStyle], (ai::int32)p[kOption], p[kBend], p[kHorizontal], p[kVertical]};
    return kNoErr;
}

// The entries are matched to the suite's members by position, so their order must follow the
// declaration in AIEnvelope.h.
AIEnvelopeSuite sEnvelope = {
    ZV_SUITE_CALL(MakeEnvelope),
    ZV_SUITE_CALL(SetEnvelopeWarp),
    ZV_SUITE_CALL(GetEnvelopeWarp),
};

}  // namespace

// Null is answered with false. The type is tested before the cast, as `pluginName` exists only on
// plug-in art.
bool IsEnvelope(const ArtObject* art)
{
    return art && art->type == kPluginArt && static_cast<const PluginArtObject*>(art)->pluginName == kEnvelopeKind;
}

ASErr ExpandSelectedEnvelopes(Document* doc)
{
    std::vector<PluginArtObject*> envelopes;
    for (Layer* layer : doc->Layers())
        Document::Walk(layer->group, [&envelopes](ArtObject* a) {
            if (IsEnvelope(a) && (a->attributes & kArtSelected)) envelopes.push_back(static_cast<PluginArtObject*>(a));
            // The walk goes on into selected art, unlike in TopmostSelected, so a selected
            // envelope inside a selected group is redrawn too.
            return true;
        });
    if (envelopes.empty()) return kNoSelectionErr;
    // Every result is built before any is put in place.
    std::vector<ArtObject*> results;
    for (PluginArtObject* env : envelopes) {
        ArtObject* result = nullptr;
        const std::vector<double> warp = env->parameters.size() == kParameterCount ? env->parameters : NoWarp();
        if (ASErr err = BuildResult(doc, Contents(env->edit), warp, &result)) return err;
        results.push_back(result);
    }
    // `results` runs parallel to `envelopes`. The stored parameters stay as they are, even where
    // NoWarp stood in for them.
    for (size_t i = 0; i < envelopes.size(); ++i) doc->Set(envelopes[i]->result, results[i]);
    MarkModified(doc);
    return kNoErr;
}

void RegisterEnvelopeSuite(SuiteRegistry& registry)
{
    registry.Add(kAIEnvelopeSuite, kAIEnvelopeSuiteVersion, &sEnvelope);
}

}  // namespace zvhost
