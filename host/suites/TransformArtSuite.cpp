// The AI Transform Art suite: moving, scaling and otherwise mapping art by a matrix.
//
// Containers carry no geometry of their own: transforming a group or a compound path transforms
// what is inside it (so transforming a compound path and then its members maps the members twice).
#include <algorithm>
#include <cmath>

#include "AITransformArt.h"
#include "geometry/Bezier.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

AIRealRect MapRect(const AIRealMatrix& m, const AIRealRect& r)
{
    Box b;
    for (AIRealPoint p : {AIRealPoint{r.left, r.top}, AIRealPoint{r.right, r.top}, AIRealPoint{r.left, r.bottom},
                          AIRealPoint{r.right, r.bottom}}) {
        AIRealPoint q = Apply(m, p);
        b.Add(q.h, q.v);
    }
    return b.Rect();
}

void ScaleStroke(Document* doc, ArtObject* art, AIPathStyle style, double lineScale)
{
    if (lineScale == 1.0) return;
    style.stroke.width *= lineScale;
    doc->SetStyle(art, style);
}

void TransformTree(Document* doc, ArtObject* art, const AIRealMatrix& m, double lineScale, ai::int32 flags)
{
    bool geometry = (flags & kTransformObjects) != 0;
    bool lines = (flags & kScaleLines) != 0;
    switch (art->type) {
    case kPathArt: {
        auto* p = static_cast<PathArt*>(art);
        if (geometry) {
            std::vector<AIPathSegment> s = p->segments.ToVector();
            for (AIPathSegment& seg : s) {
                seg.p = Apply(m, seg.p);
                seg.in = Apply(m, seg.in);
                seg.out = Apply(m, seg.out);
            }
            doc->SetSegments(p, std::move(s));
        }
        if (lines) ScaleStroke(doc, p, p->style, lineScale);
        break;
    }
    case kGroupArt:
    case kCompoundPathArt:
        for (ArtObject* c = art->firstChild; c; c = c->next) TransformTree(doc, c, m, lineScale, flags);
        break;
    case kTextFrameArt:
    case kLegacyTextArt: {
        auto* t = static_cast<TextArt*>(art);
        if (geometry) {
            // Glyphs sit at origin + matrix(glyph point): the origin moves as a point, the
            // matrix takes the linear part of m.
            AIRealMatrix linear{m.a, m.b, m.c, m.d, 0, 0};
            doc->Set(t->origin, Apply(m, t->origin));
            doc->Set(t->matrix, Concat(t->matrix, linear));
        }
        if (lines) ScaleStroke(doc, t, t->style, lineScale);
        break;
    }
    case kPlacedArt:
    case kRasterArt:
        // Images stay upright: they take the rectangle around their mapped corners.
        if (geometry) doc->Set(static_cast<ImageArt*>(art)->bounds, MapRect(m, static_cast<ImageArt*>(art)->bounds));
        break;
    case kSymbolArt:
        if (geometry) doc->Set(static_cast<SymbolArt*>(art)->matrix, Concat(static_cast<SymbolArt*>(art)->matrix, m));
        break;
    case kPluginArt: {
        auto* p = static_cast<PluginArtObject*>(art);
        if (p->result) TransformTree(doc, p->result, m, lineScale, flags);
        if (p->edit) TransformTree(doc, p->edit, m, lineScale, flags);
        break;
    }
    default:
        if (auto* o = dynamic_cast<OpaqueArt*>(art))
            if (geometry) doc->Set(o->bounds, MapRect(m, o->bounds));
        break;
    }
}

ASErr TransformArt(AIArtHandle art, const AIRealMatrix* matrix, AIReal lineScale, ai::int32 flags)
{
    if (!matrix) return kBadParameterErr;
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    if (!std::isfinite(matrix->a) || !std::isfinite(matrix->b) || !std::isfinite(matrix->c) ||
        !std::isfinite(matrix->d) || !std::isfinite(matrix->tx) || !std::isfinite(matrix->ty) ||
        !std::isfinite(lineScale))
        return kBadParameterErr;
    TransformTree(doc, art, *matrix, lineScale, flags);
    MarkModified(doc);
    return kNoErr;
}

AITransformArtSuite sTransformArt = {
    ZV_SUITE_CALL(TransformArt),
};

}  // namespace

void RegisterTransformArtSuite(SuiteRegistry& registry)
{
    registry.Add(kAITransformArtSuite, kAITransformArtSuiteVersion, &sTransformArt);
}

}  // namespace zvhost
