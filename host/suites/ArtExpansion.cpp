#include "suites/ArtExpansion.h"

#include "AIArtStyle.h"
#include <cstdio>

#include "geometry/Bezier.h"
#include "text/TextOutliner.h"

namespace zvhost {
namespace {

// Images are kept upright in their bounds: a matrix that keeps them upright and unmirrored maps
// them exactly.
bool KeepsImagesUpright(const AIRealMatrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

bool HasImages(ArtObject* root)
{
    bool found = false;
    Document::Walk(root, [&found](ArtObject* a) {
        if (a->type == kPlacedArt || a->type == kRasterArt) found = true;
        if (a->type == kPluginArt) {
            auto* p = static_cast<PluginArtObject*>(a);
            if ((p->result && HasImages(p->result)) || (p->edit && HasImages(p->edit))) found = true;
        }
        return !found;
    });
    return found;
}

AIColor MapColor(AIColor c, const AIRealMatrix& m)
{
    if (c.kind == kGradient) c.c.b.matrix = Concat(c.c.b.matrix, m);
    else if (c.kind == kPattern) c.c.p.transform = Concat(c.c.p.transform, m);
    return c;
}

// The writers draw art inside an instance with its stroke lengths scaled by LengthScale(m) and
// its gradients through m: the mapped style draws the same without the instance.
AIPathStyle MapStyle(AIPathStyle s, const AIRealMatrix& m)
{
    double scale = LengthScale(m);
    s.fill.color = MapColor(s.fill.color, m);
    s.stroke.color = MapColor(s.stroke.color, m);
    s.stroke.width *= scale;
    int n = s.stroke.dash.length > 0 && s.stroke.dash.length <= kAIMaxDashComponents ? s.stroke.dash.length : 0;
    for (int i = 0; i < n; ++i) s.stroke.dash.array[i] *= scale;
    s.stroke.dash.offset *= scale;
    return s;
}

AIRealRect MapRect(const AIRealRect& r, const AIRealMatrix& m)
{
    Box b;
    b.Add(r.left, r.bottom);
    b.Add(r.right, r.top);
    return MapBox(b, m).Rect();
}

// Maps art copied out of an instance into page coordinates.
void MapTree(Document* doc, ArtObject* art, const AIRealMatrix& m)
{
    switch (art->type) {
    case kPathArt: {
        auto* p = static_cast<PathArt*>(art);
        std::vector<AIPathSegment> s = p->segments.ToVector();
        for (AIPathSegment& seg : s) {
            seg.p = Apply(m, seg.p);
            seg.in = Apply(m, seg.in);
            seg.out = Apply(m, seg.out);
        }
        doc->SetSegments(p, std::move(s));
        doc->SetStyle(p, MapStyle(p->style, m));
        break;
    }
    case kGroupArt:
    case kCompoundPathArt:
        for (ArtObject* c = art->firstChild; c; c = c->next) MapTree(doc, c, m);
        break;
    case kTextFrameArt:
    case kLegacyTextArt: {
        // Glyphs sit at origin + matrix(glyph point): the origin moves as a point, the matrix
        // takes the linear part of m.
        auto* t = static_cast<TextArt*>(art);
        doc->Set(t->origin, Apply(m, t->origin));
        doc->Set(t->matrix, Concat(t->matrix, AIRealMatrix{m.a, m.b, m.c, m.d, 0, 0}));
        doc->SetStyle(t, MapStyle(t->style, m));
        break;
    }
    case kPlacedArt:
    case kRasterArt: {
        auto* i = static_cast<ImageArt*>(art);
        doc->Set(i->bounds, MapRect(i->bounds, m));
        break;
    }
    case kSymbolArt: {
        // A nested instance stays one: it is drawn through its matrix, then the outer one.
        auto* s = static_cast<SymbolArt*>(art);
        doc->Set(s->matrix, Concat(s->matrix, m));
        break;
    }
    case kPluginArt: {
        auto* p = static_cast<PluginArtObject*>(art);
        if (p->result) MapTree(doc, p->result, m);
        if (p->edit) MapTree(doc, p->edit, m);
        break;
    }
    default:
        // Meshes and mystery art are not drawn; their bounds follow.
        if (auto* o = dynamic_cast<OpaqueArt*>(art)) doc->Set(o->bounds, MapRect(o->bounds, m));
        break;
    }
}

bool PlainLook(const ArtObject* a) { return a->opacity == 1.0 && a->blend == "normal" && a->effects.empty(); }

// Gives `made` (a group just made from `source`) what `source` itself is drawn with: its
// transparency and effects (in a surrounding group when `made` has its own), its hidden and
// locked flags. Returns the group that stands for `source`.
ArtObject* TakeLookAndFlags(Document* doc, ArtObject* made, const ArtObject* source)
{
    ArtObject* result = made;
    if (!PlainLook(source)) {
        if (!PlainLook(made)) {
            result = doc->NewArt(kGroupArt, kPlaceAbove, made);
            doc->Reorder(made, kPlaceInsideOnTop, result);
        }
        doc->Set(result->opacity, source->opacity);
        doc->Set(result->blend, source->blend);
        doc->Set(result->effects, source->effects);
    }
    const ai::int32 flags = kArtHidden | kArtLocked;
    doc->SetAttributes(result, flags | kArtSelected, source->attributes & flags);
    // The expanded art takes the place of what it expands, in the selection too.
    if (source->attributes & kArtSelected)
        Document::Walk(result, [doc](ArtObject* a) {
            doc->SetAttributes(a, kArtSelected, kArtSelected);
            return true;
        });
    return result;
}

}  // namespace

ASErr ExpandInstance(Document* doc, SymbolArt* instance, ai::int16 paintOrder, ArtObject** expanded)
{
    *expanded = nullptr;
    if (!instance->symbol || !instance->symbol->art || !doc->IsLive(instance->symbol->art)) return kCantExpandErr;
    GroupArt* definition = instance->symbol->art;
    if (!KeepsImagesUpright(instance->matrix) && HasImages(definition)) return kCantExpandErr;
    ArtObject* copy = doc->Duplicate(definition, paintOrder, instance);
    if (!copy) return kBadParameterErr;
    MapTree(doc, copy, instance->matrix);
    *expanded = TakeLookAndFlags(doc, copy, instance);
    return kNoErr;
}

ASErr CopyPluginResult(Document* doc, PluginArtObject* plugin, ArtObject** copy)
{
    *copy = nullptr;
    if (!plugin->result || !doc->IsLive(plugin->result)) return kCantExpandErr;
    ArtObject* made = doc->Duplicate(plugin->result, kPlaceAbove, plugin);
    if (!made) return kBadParameterErr;
    *copy = TakeLookAndFlags(doc, made, plugin);
    return kNoErr;
}

ASErr OutlineTextAbove(Document* doc, TextArt* text, ArtObject** group)
{
    *group = nullptr;
    std::vector<GlyphOutline> glyphs;
    HostError error;
    if (!OutlineTextArt(*text, glyphs, &error)) {
        std::fprintf(stderr, "zvhost: cannot outline text: %s\n", error.message.c_str());
        return error.kind == ErrorKind::NotFound ? kNotFoundErr : kBadParameterErr;
    }
    ArtObject* made = doc->NewArt(kGroupArt, kPlaceAbove, text);
    if (!made) return kBadParameterErr;
    made->opacity = text->opacity;
    made->blend = text->blend;
    AIPathStyle style = text->style;
    style.evenodd = false;
    for (GlyphOutline& glyph : glyphs) {
        ArtObject* holder = made;
        if (glyph.contours.size() > 1) holder = doc->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, made);
        for (GlyphContour& contour : glyph.contours) {
            auto* path = static_cast<PathArt*>(doc->NewArt(kPathArt, kPlaceInsideOnBottom, holder));
            // Fresh objects: a revert removes them whole, so their fields need no journal.
            path->segments = std::move(contour);
            path->closed = true;
            path->style = style;
        }
    }
    *group = made;
    return kNoErr;
}

}  // namespace zvhost
