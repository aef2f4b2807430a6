#include "formats/PaintWalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/PathBounds.h"
#include "text/TextOutliner.h"

namespace zvhost {

namespace {

// The first path stands for the whole compound: its style paints all members and decides whether
// they clip. Hidden paths count here too. Null when there is no path.
const PathArt* FirstMember(const ArtObject& compound)
{
    for (const ArtObject* c = compound.firstChild; c; c = c->next)
        if (c->type == kPathArt) return static_cast<const PathArt*>(c);
    return nullptr;
}

// A large drawing's objects, their segments and their style records lie all over the heap, and a
// walk over it spends much of its time waiting for them to come from memory. The walk asks for
// what it reads next while it works on what it has: the next objects of a group while one is
// painted, a path's style record (read by the sink right after the outline) before its segments.
// Hints only: nothing is read. The helpers are always inlined: a compiler may take a function that
// does nothing but prefetch for one without effects and drop its calls.
[[gnu::always_inline]] inline void PrefetchBytes(const void* p, size_t size)
{
    const char* bytes = static_cast<const char*>(p);
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}

[[gnu::always_inline]] inline void PrefetchStyle(const AIPathStyle* style)
{
    PrefetchBytes(style, sizeof(AIPathStyle));
}

// While a group's child is painted: the memory of the child after the next one, and the segments
// (only their list's header when outlines are not made) and style record of the next one (whose
// links arrived while the child before was painted).
[[gnu::always_inline]] inline void PrefetchAhead(const ArtObject* next, bool outlines)
{
    if (!next) return;
    if (const ArtObject* after = next->prev) PrefetchBytes(after, sizeof(PathArt));
    if (next->type == kPathArt) {
        const PathArt& p = static_cast<const PathArt&>(*next);
        if (!outlines) p.segments.PrefetchHeader();
        else if (!p.segments.empty()) PrefetchBytes(p.segments.data(), p.segments.size() * sizeof(AIPathSegment));
        PrefetchStyle(&p.style.get());
    } else if (next->type == kGroupArt && next->lastChild) {
        PrefetchBytes(next->lastChild, sizeof(PathArt));  // the first of its children painted
    }
}

// What measuring a path's bounds reads that is not in the path object: its segment list's header,
// the style fields its stroke is judged by, and then the measure the header points to.
[[gnu::always_inline]] inline void PrefetchPathHeader(const ArtObject* art)
{
    if (!art || art->type != kPathArt) return;
    const PathArt& p = static_cast<const PathArt&>(*art);
    p.segments.PrefetchHeader();
    const AIPathStyle* style = &p.style.get();
    __builtin_prefetch(style);
    __builtin_prefetch(&style->stroke.color.kind);
    __builtin_prefetch(&style->stroke.width);
}

[[gnu::always_inline]] inline void PrefetchPathMeasure(const ArtObject* art)
{
    if (art && art->type == kPathArt) static_cast<const PathArt&>(*art).segments.PrefetchMeasure();
}

// The outline of a path, compound path or text, added to `out`, and the style it is painted with
// (the art's own, or for text `textStyle`); false for other art.
bool ShapeOutline(const ArtObject& art, const AIRealMatrix& m, Outline& out, const AIPathStyle*& style,
                  AIPathStyle& textStyle, std::string& error)
{
    if (art.type == kPathArt) {
        const PathArt& p = static_cast<const PathArt&>(art);
        style = &p.style.get();
        PrefetchStyle(style);
        AppendPathOutline(out, p.segments, p.closed);
    } else if (art.type == kCompoundPathArt) {
        const PathArt* first = FirstMember(art);
        if (!first) return false;
        style = &first->style.get();
        PrefetchStyle(style);
        for (const ArtObject* c = art.firstChild; c; c = c->next) {
            if (c->type != kPathArt || (c->attributes & kArtHidden)) continue;
            const PathArt* p = static_cast<const PathArt*>(c);
            AppendPathOutline(out, p->segments, p->closed);
        }
    } else if (art.type == kTextFrameArt || art.type == kLegacyTextArt) {
        const TextArt& t = static_cast<const TextArt&>(art);
        error = AppendGlyphOutlines(t, out).message;  // the text is skipped, with this reason
        textStyle = t.style;
        textStyle.evenodd = false;  // glyph outlines are drawn with the non-zero winding rule
        style = &textStyle;
    } else {
        return false;
    }
    if (!IsIdentity(m)) out.Transform(m);
    return true;
}

// What stands for a path's or compound path's outline in a walk that makes none (see
// PaintWalkOptions::outlines): a single point at the origin when the outline would not be empty.
// False for other art, and for a compound path without members.
bool ShapeStandIn(const ArtObject& art, Outline& out, const AIPathStyle*& style)
{
    bool drawn = false;
    if (art.type == kPathArt) {
        const PathArt& p = static_cast<const PathArt&>(art);
        style = &p.style.get();
        PrefetchStyle(style);
        drawn = !p.segments.empty();
    } else if (art.type == kCompoundPathArt) {
        const PathArt* first = FirstMember(art);
        if (!first) return false;
        style = &first->style.get();
        PrefetchStyle(style);
        for (const ArtObject* c = art.firstChild; c && !drawn; c = c->next)
            drawn = c->type == kPathArt && !(c->attributes & kArtHidden) && !static_cast<const PathArt*>(c)->segments.empty();
    } else {
        return false;
    }
    if (drawn) out.MoveTo(AIRealPoint{0, 0});
    return true;
}

// The clip path of a clipping group: its frontmost child that is a clipping path and not hidden
// (null when the group does not clip, or has none).
const ArtObject* ClipPathOf(const GroupArt& g)
{
    if (!g.clipped) return nullptr;
    for (const ArtObject* c = g.firstChild; c; c = c->next)
        if (!(c->attributes & kArtHidden) && IsClippingPath(*c)) return c;
    return nullptr;
}

// Whether the document walk goes into `layer` at all.
bool LayerIsWalked(const Layer& layer, bool printedOnly)
{
    if (!layer.visible || !layer.group) return false;
    if (printedOnly && (!layer.printed || layer.isTemplate)) return false;
    return !(layer.group->attributes & kArtHidden);
}

// How deep groups, symbol instances and plug-in art may nest in a walk: far more than any drawing
// needs, and little enough of the stack that no document can exhaust it.
constexpr int kMaxPaintDepth = 1000;

class Walker {
public:
    explicit Walker(PaintSink& sink, PaintPlaceListener* places = nullptr, size_t stopAt = SIZE_MAX,
                    bool outlines = true, const ArtObject* until = nullptr)
        : fSink(sink), fPlaces(places), fStopAt(stopAt), fUntil(until), fOutlines(outlines)
    {
    }

    bool Stopped() const { return fStopped; }
    void SetLayer(size_t layer) { fPlace.layer = layer; }

    // Continues a walk at `from`: from the group of its frame `k` on.
    void Resume(const PaintPlace& from, size_t k)
    {
        const PaintPlace::Frame& frame = from.frames[k];
        int depth = fDepth;
        fDepth = frame.depth;
        Group(*frame.group, frame.m, &from, k);
        fDepth = depth;
    }

    void Art(const ArtObject& art, const AIRealMatrix& m, bool checkHidden = true)
    {
        if (checkHidden && (art.attributes & kArtHidden)) return;
        if (fDepth >= kMaxPaintDepth) {
            fSink.Skip(art, "nested more than " + std::to_string(kMaxPaintDepth) +
                                " levels deep (groups, symbols and plug-in art together)", Box());
            return;
        }
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(d) { ++depth; }
            ~Level() { --depth; }
        } level(fDepth);
        switch (art.type) {
        case kGroupArt:
            fSink.BeginArt(art, m);
            Group(static_cast<const GroupArt&>(art), m);
            if (!fStopped) fSink.EndArt(art);
            break;
        case kPathArt:
        case kCompoundPathArt:
        case kTextFrameArt:
        case kLegacyTextArt: {
            if (AtShape()) break;
            // One outline serves every shape in turn: the sink is done with it when PaintPath
            // returns, and its storage is kept for the next.
            Outline& outline = fShape;
            outline.ops.clear();
            outline.pts.clear();
            const AIPathStyle* style = nullptr;
            std::string error;
            bool made = !fOutlines && (art.type == kPathArt || art.type == kCompoundPathArt)
                            ? ShapeStandIn(art, outline, style)
                            : ShapeOutline(art, m, outline, style, fTextStyle, error);
            if (!made) break;  // an empty compound path
            if (!error.empty()) {
                fSink.Skip(art, error, Box());
                break;
            }
            fSink.BeginArt(art, m);
            fSink.PaintPath(art, outline, *style, m);
            fSink.EndArt(art);
            break;
        }
        case kPlacedArt:
        case kRasterArt:
            if (AtShape()) break;
            fSink.BeginArt(art, m);
            fSink.PaintImage(static_cast<const ImageArt&>(art), m);
            fSink.EndArt(art);
            break;
        case kSymbolArt: {
            const SymbolArt& s = static_cast<const SymbolArt&>(art);
            if (!s.symbol || !s.symbol->art) {
                fSink.Skip(art, "the symbol instance has no symbol", Box());
                break;
            }
            fSink.BeginArt(art, m);
            Art(*s.symbol->art, Concat(s.matrix, m));
            if (!fStopped) fSink.EndArt(art);
            break;
        }
        case kPluginArt: {
            const PluginArtObject& p = static_cast<const PluginArtObject&>(art);
            if (!p.result) break;
            fSink.BeginArt(art, m);
            Art(*p.result, m);
            if (!fStopped) fSink.EndArt(art);
            break;
        }
        case kMeshArt:
        case kMysteryPathArt: {
            const OpaqueArt& o = static_cast<const OpaqueArt&>(art);
            Box b;
            b.Add(o.bounds.left, o.bounds.bottom);
            b.Add(o.bounds.right, o.bounds.top);
            Box mapped;
            for (AIRealPoint p : {AIRealPoint{b.left, b.bottom}, AIRealPoint{b.right, b.bottom},
                                  AIRealPoint{b.left, b.top}, AIRealPoint{b.right, b.top}}) {
                AIRealPoint q = Apply(m, p);
                mapped.Add(q.h, q.v);
            }
            fSink.Skip(art, art.type == kMeshArt ? "meshes are not drawn" : "mystery art is not drawn",
                       mapped);
            break;
        }
        default:
            fSink.Skip(art, "this kind of art is not drawn", Box());
            break;
        }
    }

    // Walks a group's children; resumed at `from`'s frame `k`, only from that frame's child on.
    void Group(const GroupArt& g, const AIRealMatrix& m, const PaintPlace* from = nullptr, size_t k = 0)
    {
        const PaintPlace::Frame* resume = from ? &from->frames[k] : nullptr;
        const ArtObject* clip = ClipPathOf(g);
        if (fPlaces) fPlace.frames.push_back({&g, nullptr, m, false, fDepth});
        const ArtObject* start = resume ? resume->child : nullptr;
        // One child: the walk goes on inside it when the resumed place lies deeper.
        auto child = [&](const ArtObject* c, bool clipped) {
            if (c == fUntil) {
                fStopped = true;
                return;
            }
            if (fPlaces) {
                PaintPlace::Frame& f = fPlace.frames.back();
                f.child = c;
                f.clipped = clipped;
            }
            PrefetchAhead(c->prev, fOutlines);
            if (c == start) {
                start = nullptr;
                if (k + 1 < from->frames.size()) {
                    Resume(*from, k + 1);
                    return;
                }
            }
            Art(*c, m);
        };
        if (!clip) {
            for (const ArtObject* c = resume ? resume->child : g.lastChild; c && !fStopped; c = c->prev) child(c, false);
        } else {
            if (!resume || resume->clipped) {
                if (!resume) {
                    Outline outline;
                    const AIPathStyle* style = nullptr;
                    AIPathStyle textStyle{};
                    std::string error;
                    ShapeOutline(*clip, m, outline, style, textStyle, error);
                    if (!error.empty()) fSink.Skip(*clip, error, Box());
                    fSink.PushClip(outline, style && style->evenodd);
                }
                for (const ArtObject* c = resume ? resume->child : g.lastChild; c != clip && !fStopped; c = c->prev)
                    child(c, true);
                if (!fStopped) fSink.PopClip();
            }
            const ArtObject* front = resume && !resume->clipped ? resume->child : clip->prev;
            for (const ArtObject* c = front; c && !fStopped; c = c->prev) child(c, false);
        }
        if (fPlaces) fPlace.frames.pop_back();
    }

private:
    // Counts a shape about to be painted; true when the walk stops before it.
    bool AtShape()
    {
        size_t shape = fShapes++;
        if (shape == fStopAt) {
            fStopped = true;
            return true;
        }
        if (fPlaces) fPlaces->AtShape(shape, fPlace);
        return false;
    }

    PaintSink& fSink;
    PaintPlaceListener* fPlaces;  // null when no one listens: the place is then not kept
    PaintPlace fPlace;
    size_t fStopAt;
    const ArtObject* fUntil;  // the art the walk stops in front of, if any
    size_t fShapes = 0;
    bool fStopped = false;
    bool fOutlines;
    // The number of Art calls now under way below the limit check.
    int fDepth = 0;
    Outline fShape;          // the outline of the shape being painted
    AIPathStyle fTextStyle;  // the style of the text being painted
};

}  // namespace

// For a compound this asks the same member that gives ShapeOutline its style, so the clipping test
// and the winding rule come from one path.
bool IsClippingPath(const ArtObject& art)
{
    switch (art.type) {
    case kPathArt: return static_cast<const PathArt&>(art).style->clip;
    case kCompoundPathArt: {
        const PathArt* first = FirstMember(art);
        return first && first->style->clip;
    }
    case kTextFrameArt:
    case kLegacyTextArt: return static_cast<const TextArt&>(art).style.clip;
    default: return false;
    }
}

// Made for messages: a path named Logo gives: path "Logo", and one without a name just: path.
std::string DescribeArt(const ArtObject& art)
{
    const char* kind = "art";
    switch (art.type) {
    case kGroupArt: kind = "group"; break;
    case kPathArt: kind = "path"; break;
    case kCompoundPathArt: kind = "compound path"; break;
    case kPlacedArt: kind = "placed image"; break;
    case kMysteryPathArt: kind = "mystery art"; break;
    case kRasterArt: kind = "raster image"; break;
    case kPluginArt: kind = "plug-in art"; break;
    case kMeshArt: kind = "mesh"; break;
    case kTextFrameArt: kind = "text"; break;
    case kSymbolArt: kind = "symbol instance"; break;
    case kLegacyTextArt: kind = "legacy text"; break;
    default: break;
    }
    std::string s = kind;
    if (!art.name.empty()) s += " \"" + art.name + "\"";
    return s;
}

void PaintDocument(const Document& doc, const PaintWalkOptions& options, PaintSink& sink)
{
    const std::vector<Layer*>& layers = doc.Layers();
    Walker walker(sink, options.places, options.shapes, options.outlines, options.until);
    const PaintPlace* from = options.from && !options.from->frames.empty() ? options.from : nullptr;
    for (size_t i = from ? from->layer + 1 : layers.size(); i-- > 0 && !walker.Stopped();) {
        const Layer& layer = *layers[i];
        walker.SetLayer(i);
        if (from) {
            walker.Resume(*from, 0);  // inside the layer the place lies in
            from = nullptr;
        } else {
            if (!LayerIsWalked(layer, options.printedOnly)) continue;
            sink.BeginLayer(layer);
            walker.Art(*layer.group, IdentityMatrix());
        }
        if (!walker.Stopped()) sink.EndLayer(layer);
    }
}

void ForEachLayerChild(const Document& doc, bool printedOnly, const LayerChildVisitor& visit)
{
    const std::vector<Layer*>& layers = doc.Layers();
    for (size_t i = layers.size(); i-- > 0;) {
        if (!LayerIsWalked(*layers[i], printedOnly)) continue;
        const GroupArt& g = *layers[i]->group;
        // As Walker::Group takes them: those behind the clip path inside the clip, then those in
        // front of it; the clip path itself is not one of them.
        const ArtObject* clip = ClipPathOf(g);
        const ArtObject* front = g.lastChild;
        if (clip) {
            for (const ArtObject* c = g.lastChild; c != clip; c = c->prev) visit(i, g, *c, true);
            front = clip->prev;
        }
        for (const ArtObject* c = front; c; c = c->prev) visit(i, g, *c, false);
    }
}

PaintPlace PlaceBeforeLayerChild(size_t layer, const GroupArt& group, const ArtObject& child, bool clipped)
{
    // The frame Walker::Group keeps for a layer's group, which Walker::Art entered at depth 1.
    PaintPlace place;
    place.layer = layer;
    place.frames.push_back(PaintPlace::Frame{&group, &child, IdentityMatrix(), clipped, 1});
    return place;
}

// Paints the object even if it is hidden, from the identity matrix. The matrices of enclosing
// symbol instances are therefore not applied.
void PaintArtObject(const ArtObject& art, PaintSink& sink)
{
    Walker walker(sink);
    walker.Art(art, IdentityMatrix(), false);
}

// ---- bounds

void BoundsTracker::AddBox(const Box& box)
{
    if (box.empty) return;
    // The top of the stack is already cut by every clip beneath it, so one intersection is enough.
    fBounds.Add(fClips.empty() ? box : box.Intersect(fClips.back()));
}

namespace {

// How far a stroke of half width `half` can reach beyond its path's geometry: half the width all
// round, projecting caps (their corners at half the width times the square root of 2), miter
// tips (half the width times the miter limit). Not a number when it cannot be bounded cheaply.
double StrokeReach(const AIStrokeStyle& st, double half)
{
    double factor = 1;
    if (st.cap == kAIProjectingCap) factor = 1.5;
    if (st.join == kAIMiterJoin) {
        double limit = st.miterLimit < 1 ? 1 : st.miterLimit;
        if (!(limit < 1e6)) return NAN;  // a miter limit that is not a number lets tips go far
        factor = std::max(factor, limit);
    }
    return half * factor;
}

// Whether everything the outline's points enclose, grown by `reach`, lies inside `bounds`: the
// curves stay inside their control points, so nothing the exact measure finds could then grow
// the bounds. The margin (a millionth of the size of the numbers) is far wider than the rounding
// of the exact measure; numbers that are not finite never pass.
bool ReachesOnlyInside(const Outline& outline, double reach, const Box& bounds)
{
    if (bounds.empty || outline.pts.empty()) return false;
    double left = outline.pts[0].h, right = left, bottom = outline.pts[0].v, top = bottom;
    for (const AIRealPoint& p : outline.pts) {
        left = std::min(left, p.h), right = std::max(right, p.h);
        bottom = std::min(bottom, p.v), top = std::max(top, p.v);
    }
    double size = std::max(std::max(std::fabs(left), std::fabs(right)), std::max(std::fabs(bottom), std::fabs(top)));
    double margin = reach + 1e-6 * (reach + size + 1);
    if (!std::isfinite(margin)) return false;
    return left - margin >= bounds.left && right + margin <= bounds.right && bottom - margin >= bounds.bottom &&
           top + margin <= bounds.top;
}

}  // namespace

bool StrokeCounts(const AIPathStyle& style)
{
    return style.strokePaint && style.stroke.color.kind != kNoneColor && style.stroke.width > 0;
}

Box PaintedOutlineBounds(const Outline& outline, const AIPathStyle& style, double widthScale)
{
    return StrokeCounts(style) ? StrokeBounds(outline, style.stroke, widthScale) : OutlineBounds(outline);
}

void BoundsTracker::AddPath(const Outline& outline, const AIPathStyle& style, const AIRealMatrix& m)
{
    bool stroked = StrokeCounts(style);
    double scale = stroked ? LengthScale(m) : 0;
    // Most paths of a large drawing lie inside what came before them: their exact extents
    // (curve extrema, joins, caps) are then not needed.
    double reach = stroked ? StrokeReach(style.stroke, std::fabs(style.stroke.width * scale) / 2) : 0;
    if (ReachesOnlyInside(outline, reach, fBounds)) return;
    AddBox(PaintedOutlineBounds(outline, style, scale));
}

void BoundsTracker::PushClip(const Outline& clip)
{
    Box b = OutlineBounds(clip);
    // The clip's own box counts towards the bounds. It must be added before the push, so that only
    // the outer clips cut it.
    AddBox(b);
    // Keeps each entry the intersection of all open clips, which AddBox relies on.
    if (!fClips.empty()) b = b.Intersect(fClips.back());
    fClips.push_back(b);  // an empty clip cuts away everything inside it
}

void BoundsTracker::PopClip()
{
    // A pop without a matching push is ignored.
    if (!fClips.empty()) fClips.pop_back();
}

void BoundsTracker::EnterAt(const PaintPlace& place)
{
    for (const PaintPlace::Frame& frame : place.frames) {
        if (!frame.clipped) continue;
        // The clip path the walk pushed for this group (Walker::Group), measured as PushClip
        // measures it.
        const ArtObject* clip = nullptr;
        for (const ArtObject* c = frame.group->firstChild; c && !clip; c = c->next)
            if (!(c->attributes & kArtHidden) && IsClippingPath(*c)) clip = c;
        if (!clip) continue;
        Outline outline;
        const AIPathStyle* style = nullptr;
        AIPathStyle textStyle{};
        std::string error;
        ShapeOutline(*clip, frame.m, outline, style, textStyle, error);
        Box b = OutlineBounds(outline);
        if (!fClips.empty()) b = b.Intersect(fClips.back());
        fClips.push_back(b);
    }
}

Box ImageBounds(const ImageArt& image, const AIRealMatrix& m)
{
    Box box;
    const AIRealRect& r = image.bounds;
    // Any corner may become an extreme after a rotation or skew, so all four are mapped.
    for (AIRealPoint p : {AIRealPoint{r.left, r.bottom}, AIRealPoint{r.right, r.bottom},
                          AIRealPoint{r.left, r.top}, AIRealPoint{r.right, r.top}}) {
        AIRealPoint q = Apply(m, p);
        box.Add(q.h, q.v);
    }
    return box;
}

namespace {

// The layer and art brackets are not overridden, since they do not change the bounds. Skipped art
// still counts where the walk gives it a box, as for meshes; an empty box adds nothing.
class BoundsSink : public PaintSink {
public:
    void PushClip(const Outline& clip, bool) override { tracker.PushClip(clip); }
    void PopClip() override { tracker.PopClip(); }
    void PaintPath(const ArtObject&, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        tracker.AddPath(outline, style, m);
    }
    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        tracker.AddBox(ImageBounds(image, m));
    }
    void Skip(const ArtObject&, const std::string&, const Box& bounds) override { tracker.AddBox(bounds); }
    BoundsTracker tracker;
};

}  // namespace

Box ArtOutputBounds(const ArtObject& art)
{
    if (art.type == kPathArt) {
        // What the walk below does for a path, without it: the tracker's first path is measured
        // exactly, through the identity, and the measure is remembered with the segments.
        // Plug-ins measure a group's objects one after another, each through a few suite calls.
        // What the next ones read is asked for a step at a time, each step from memory the step
        // before brought: the object three ahead, the segment header and style of the one two
        // ahead, the measure of the next one.
        const ArtObject* next = art.next;
        const ArtObject* second = next ? next->next : nullptr;
        if (second && second->next) PrefetchBytes(second->next, sizeof(PathArt));
        PrefetchPathHeader(second);
        PrefetchPathMeasure(next);
        BoundsTracker tracker;
        tracker.AddBox(PathPaintedBounds(static_cast<const PathArt&>(art)));
        return tracker.Bounds();
    }
    BoundsSink sink;
    PaintArtObject(art, sink);
    return sink.tracker.Bounds();
}

Box DocumentOutputBounds(const Document& doc, const PaintWalkOptions& options)
{
    BoundsSink sink;
    if (options.from) sink.tracker.EnterAt(*options.from);
    PaintDocument(doc, options, sink);
    return sink.tracker.Bounds();
}

// ---- images

namespace {

// Borrows the bytes. `pos` never passes `size`, which keeps the subtraction in ReadBytes from
// wrapping.
struct ByteReader {
    const unsigned char* data;
    size_t size, pos;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length)
{
    ByteReader* r = static_cast<ByteReader*>(closure);
    // Cairo wants exactly `length` bytes or an error, so a short rest is not handed over: with 100
    // bytes and `pos` at 90, a request for 20 fails.
    if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// On success the caller owns the surface and must destroy it; on failure `*surface` stays null.
// The surface is ARGB32 or RGB24. Embedded data wins over a linked file when both are present.
HostError LoadImageSurface(const ImageArt& image, const std::string& documentPath, cairo_surface_t** surface)
{
    *surface = nullptr;
    std::string what = DescribeArt(image);
    cairo_surface_t* s = nullptr;
    std::string source;
    if (!image.png.empty()) {
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The size is tested first, so the comparison does not read past short data.
        if (image.png.size() < 8 || std::memcmp(image.png.data(), kSignature, 8) != 0)
            return HostError{ErrorKind::BadInput, what + ": the embedded image is not PNG data"};
        ByteReader reader{image.png.data(), image.png.size(), 0};
        // The reader can live on the stack, because cairo reads the whole stream before this call
        // returns.
        s = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
        source = "the embedded PNG";
    } else if (!image.file.empty()) {
        std::string file = image.file;
        // A relative link is taken from the document's folder: "img.png" beside "/a/b/doc" becomes
        // "/a/b/img.png". If the document path has no slash, the link stays relative to the
        // working directory.
        if (file[0] != '/') {
            size_t slash = documentPath.rfind('/');
            if (slash != std::string::npos) file = documentPath.substr(0, slash + 1) + file;
        }
        s = cairo_image_surface_create_from_png(file.c_str());
        source = file;
    } else {
        return HostError{ErrorKind::BadInput, what + " has neither embedded data nor a linked file"};
    }
    // Cairo returns a surface object even when it fails, so success shows only in the status, and
    // the failed surface is still destroyed.
    cairo_status_t status = cairo_surface_status(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        const char* why = status == CAIRO_STATUS_FILE_NOT_FOUND ? "file not found"
                          : status == CAIRO_STATUS_READ_ERROR   ? "not a readable PNG image"
                          : status == CAIRO_STATUS_NO_MEMORY    ? "out of memory"
                                                                : cairo_status_to_string(status);
        const ErrorKind kind = status == CAIRO_STATUS_FILE_NOT_FOUND ? ErrorKind::NotFound
                               : status == CAIRO_STATUS_READ_ERROR   ? ErrorKind::BadInput
                                                                     : ErrorKind::Io;
        return HostError{kind, what + ": cannot read " + source + " (" + why + ")"};
    }
    cairo_format_t format = cairo_image_surface_get_format(s);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Other pixel formats (deep colour) are brought to 8 bits per channel with alpha.
        cairo_surface_t* argb = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        // SOURCE replaces the target's pixels together with their alpha, so the copy does not
        // depend on blending.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
        // A failed cairo object ignores further calls and keeps its error, so the target is tested
        // once, after the drawing.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return HostError{ErrorKind::Io, what + ": cannot convert " + source + " to 8-bit pixels"};
        }
    }
    // Cairo requires a flush before pixels are read directly, as LoadImagePixels does.
    cairo_surface_flush(s);
    *surface = s;
    return {};
}

}  // namespace zvhost
