/*
 * Turns the interpreter's drawing calls into art in the document model. A fill or stroke takes the
 * current path through PathOutlines into model points, and BuildPath makes path objects of it
 * inside the container that Target picks. Clips and transparency groups are only noted in fScopes
 * when they begin; Target makes their model groups when something is painted, separately for each
 * layer. Marked content chooses the layer, and saveState and restoreState bring the scopes back in
 * step with the graphics state. startPage must run first, since the coordinate mapping depends on
 * the scale and page height it sets.
 */
#include "formats/PdfImportDevice.h"

#include <algorithm>
#include <cmath>

#include <Dict.h>
#include <GfxState.h>
#include <Object.h>

#include "formats/PdfContentRewrite.h"
#include "formats/PdfImportWarnings.h"
#include "geometry/AnchorPoints.h"

namespace zvhost::pdf {

// A clip or a transparency group in force, and the model groups made for it (one per layer
// whose content it holds).
struct ImportDevice::Scope {
    // False means a transparency group, which has no outlines and gets no clip path.
    bool clip = false;
    std::vector<Outline> outlines;
    bool evenOdd = false;
    // Not owned: the document holds the groups once they are adopted. paintTransparencyGroup goes
    // through this list later, because a group's opacity and blend mode are taken only when it is
    // painted.
    std::vector<GroupArt*> made;
};

namespace {

// Paper colour for the Splash base class, which takes it through a non-const pointer.
SplashColor gWhite = {0xff, 0xff, 0xff, 0xff};

// Tiling pattern fills of more tiles than this are left out rather than expanded.
constexpr long long kMaxPatternTiles = 400;

// Modes not in the list, gfxBlendNormal among them, give "normal". stroke compares these names
// with the one stored on the last fill, so both must come from here.
const char* BlendName(GfxBlendMode mode)
{
    switch (mode) {
    case gfxBlendMultiply: return "multiply";
    case gfxBlendScreen: return "screen";
    case gfxBlendOverlay: return "overlay";
    case gfxBlendDarken: return "darken";
    case gfxBlendLighten: return "lighten";
    case gfxBlendColorDodge: return "colorDodge";
    case gfxBlendColorBurn: return "colorBurn";
    case gfxBlendHardLight: return "hardLight";
    case gfxBlendSoftLight: return "softLight";
    case gfxBlendDifference: return "difference";
    case gfxBlendExclusion: return "exclusion";
    case gfxBlendHue: return "hue";
    case gfxBlendSaturation: return "saturation";
    case gfxBlendColor: return "color";
    case gfxBlendLuminosity: return "luminosity";
    default: return "normal";
    }
}

// Compares in model coordinates, so the same path under a changed matrix counts as different.
// Order, curve flags and closedness must match exactly; coordinates may differ by up to 1e-6
// points.
bool SameOutlines(const std::vector<Outline>& a, const std::vector<Outline>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].closed != b[i].closed || a[i].points.size() != b[i].points.size() || a[i].curve != b[i].curve)
            return false;
        for (size_t k = 0; k < a[i].points.size(); ++k)
            if (std::fabs(a[i].points[k].h - b[i].points[k].h) > 1e-6 ||
                std::fabs(a[i].points[k].v - b[i].points[k].v) > 1e-6)
                return false;
    }
    return true;
}

// BuildPath gives all members of a compound path the same style, so the first child's style stands
// for the whole. Null means the art has no path style to read.
const AIPathStyle* StyleOf(const ArtObject* art)
{
    if (art->type == kPathArt) return &static_cast<const PathArt*>(art)->style.get();
    if (art->type == kCompoundPathArt && art->firstChild && art->firstChild->type == kPathArt)
        return &static_cast<const PathArt*>(art->firstChild)->style.get();
    return nullptr;
}

}  // namespace

// The device keeps references to the document, the warnings and the slots, so all three must
// outlive it. The base class gets a one-bit bitmap, the smallest mode, as nothing is painted into
// it.
ImportDevice::ImportDevice(Document& doc, Warnings& warnings, std::vector<LayerSlot>& slots)
    : SplashOutputDev(splashModeMono1, 4, false, gWhite), fDoc(doc), fWarnings(warnings), fSlots(slots),
      fColors(doc, warnings)
{
    setFontAntialias(false);
    setVectorAntialias(false);
    // fChains runs parallel to fSlots and is sized only here, so the slot list must not grow
    // afterwards.
    fChains.resize(slots.size());
}

ImportDevice::~ImportDevice() = default;

// ------------------------------------------------------------------ geometry

void ImportDevice::UserToModel(GfxState* state, double m[6]) const
{
    // User space → device pixels (y down, the page as shown) → points, y up.
    const double* c = state->getCTM();
    // The minus signs in m[1] and m[3], with the page height in m[5], turn y upward. At 144 dpi
    // fScale is 0.5, so on a page 792 points high a device origin of (100, 200) becomes (50, 692).
    m[0] = fScale * c[0];
    m[1] = -fScale * c[1];
    m[2] = fScale * c[2];
    m[3] = -fScale * c[3];
    m[4] = fScale * c[4];
    m[5] = pageHeight - fScale * c[5];
}

std::vector<Outline> ImportDevice::PathOutlines(GfxState* state) const
{
    std::vector<Outline> out;
    const GfxPath* path = state->getPath();
    if (!path) return out;
    double m[6];
    UserToModel(state, m);
    out.reserve(path->getNumSubpaths());
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* sub = path->getSubpath(i);
        int n = sub->getNumPoints();
        // A lone moveto has no segment to paint. Dropping it also means each outline has at least
        // two points, and Segments relies on there being a first one.
        if (n < 2) continue;
        Outline o;
        o.points.reserve(n);
        o.curve.reserve(n);
        for (int k = 0; k < n; ++k) {
            double x = sub->getX(k), y = sub->getY(k);
            o.points.push_back({m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]});
            o.curve.push_back(sub->getCurve(k));
        }
        o.closed = sub->isClosed();
        out.push_back(std::move(o));
    }
    return out;
}

// Needs at least one point. `closed` goes in and out by reference: BuildPath stores the value left
// in it after FinishAnchorPoints has run.
std::vector<AIPathSegment> ImportDevice::Segments(const Outline& o, bool& closed)
{
    std::vector<AIPathSegment> segs;
    segs.reserve(o.points.size());
    const std::vector<AIRealPoint>& p = o.points;
    segs.push_back(AIPathSegment{p[0], p[0], p[0], true});
    for (size_t i = 1; i < p.size();) {
        // A curve takes three points. With flags 0,1,1,0 the control at 1 becomes the first
        // anchor's out handle, the control at 2 the new anchor's in handle, and point 3 the anchor
        // itself; i then moves from 1 to 4. The bounds test makes an incomplete curve at the end
        // fall through to plain corner points.
        if (o.curve[i] && i + 2 < p.size()) {
            segs.back().out = p[i];
            segs.push_back(AIPathSegment{p[i + 2], p[i + 1], p[i + 2], true});
            i += 3;
        } else {
            segs.push_back(AIPathSegment{p[i], p[i], p[i], true});
            i += 1;
        }
    }
    FinishAnchorPoints(segs, closed);
    return segs;
}

// True only for one straight-sided, axis-aligned rectangle that reaches all four page edges to
// within 0.01 point. An empty list gives false, so an empty clip still reaches PushClip and hides
// its content.
bool ImportDevice::CoversPage(const std::vector<Outline>& outlines) const
{
    if (outlines.size() != 1) return false;
    const Outline& o = outlines[0];
    if (std::find(o.curve.begin(), o.curve.end(), true) != o.curve.end()) return false;
    size_t n = o.points.size();
    // A rectangle may repeat its starting point at the end; that fifth point is not counted as a
    // corner.
    if (n == 5 && std::fabs(o.points[4].h - o.points[0].h) < 1e-6 && std::fabs(o.points[4].v - o.points[0].v) < 1e-6) n = 4;
    if (n != 4) return false;
    double l = INFINITY, r = -INFINITY, b = INFINITY, t = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        l = std::min(l, (double)o.points[i].h);
        r = std::max(r, (double)o.points[i].h);
        b = std::min(b, (double)o.points[i].v);
        t = std::max(t, (double)o.points[i].v);
    }
    const double tol = 1e-3;
    for (size_t i = 0; i < n; ++i) {
        double x = o.points[i].h, y = o.points[i].v;
        // Each corner must lie on a vertical and a horizontal side of the bounding box, which
        // rules out rotated and slanted shapes.
        if (!(std::fabs(x - l) < tol || std::fabs(x - r) < tol) || !(std::fabs(y - b) < tol || std::fabs(y - t) < tol))
            return false;
    }
    const double margin = 0.01;
    return l <= margin && b <= margin && r >= pageWidth - margin && t >= pageHeight - margin;
}

// ------------------------------------------------------------------ building

int ImportDevice::CurrentSlot() const
{
    // The innermost layer mark wins, and marks of other kinds (-1) are looked through: with {2,
    // -1} the content still belongs to slot 2. Outside any layer mark the last slot is used.
    for (auto it = fMarked.rbegin(); it != fMarked.rend(); ++it)
        if (*it >= 0) return *it;
    return (int)fSlots.size() - 1;
}

ImportDevice::Container ImportDevice::Target()
{
    int slot = CurrentSlot();
    LayerSlot& s = fSlots[slot];
    if (!s.layer) {
        // Layers come in the order their content is first painted: each new one on top.
        s.layer = fDoc.InsertLayer(nullptr, kPlaceAboveAll, s.title);
        if (!s.layer) throw std::runtime_error("the document model refused to add a layer");
        s.layer->title = s.title;
        s.layer->visible = s.visible;
        s.layer->editable = !s.locked;
        fTopSlot = slot;
    } else if (slot != fTopSlot) {
        // The set keeps each pair of layers to one warning, however often the content switches
        // between them.
        if (fInterleaved.insert({slot, fTopSlot}).second)
            fWarnings.Warn("layer order", "content of layer " + s.title + " is painted both below and above layer " +
                                              fSlots[fTopSlot].title +
                                              "; each layer keeps its content together, so the stacking may differ");
    }
    // The chain remembers which groups this layer already has for the scopes in force. Its shared
    // pointers keep those scopes alive, so a new scope can't reuse an old one's address and be
    // taken for it.
    Chain& chain = fChains[slot];
    size_t k = 0;
    while (k < chain.links.size() && k < fScopes.size() && chain.links[k].first == fScopes[k]) ++k;
    // Only the common beginning is kept. With a chain of A, B, C and scopes A, D, k is 1: A's
    // group is used again, the links for B and C are dropped, and a new group for D is made inside
    // A's.
    chain.links.resize(k);
    Container into = k ? chain.links[k - 1].second : Container{s.layer->group, nullptr};
    for (; k < fScopes.size(); ++k) {
        Scope& scope = *fScopes[k];
        auto group = std::make_unique<GroupArt>();
        group->clipped = scope.clip;
        auto* made = static_cast<GroupArt*>(Place(std::move(group), into));
        scope.made.push_back(made);
        Container inner{made, nullptr};
        if (scope.clip) {
            AIPathStyle style = BaseStyle();
            style.clip = true;
            style.evenodd = scope.evenOdd;
            // inner.clipPath is still null during this call, so the clip path goes inside the new
            // group on top. Only then does it become the mark that later art is placed behind.
            inner.clipPath = BuildPath(scope.outlines, style, inner);
        }
        chain.links.emplace_back(fScopes[k], inner);
        into = inner;
    }
    return into;
}

ArtObject* ImportDevice::Place(std::unique_ptr<ArtObject> art, const Container& into)
{
    // Any new art, groups included, ends the chance for a stroke to join the last fill. PaintPath
    // therefore sets fLastFill after its own art has been placed.
    fLastFill = nullptr;
    // Placing each object directly below the clip path keeps the clip on top of its group, while
    // newer art still lies above older art.
    ArtObject* placed = into.clipPath ? fDoc.Adopt(std::move(art), kPlaceBelow, into.clipPath)
                                      : fDoc.Adopt(std::move(art), kPlaceInsideOnTop, into.group);
    if (!placed) throw std::runtime_error("the document model refused to place art read from it");
    return placed;
}

AIPathStyle ImportDevice::BaseStyle() const
{
    AIPathStyle style = UnpaintedPathStyle();
    style.stroke.miterLimit = 10;  // PDF's default
    return style;
}

// The list must not be empty. One outline gives a plain path, several give a compound path, so
// that holes are cut by the fill rule across all of them. The result is the object to carry
// opacity and blend mode.
ArtObject* ImportDevice::BuildPath(const std::vector<Outline>& outlines, const AIPathStyle& style, const Container& into)
{
    auto member = [&](const Outline& o) {
        auto path = std::make_unique<PathArt>();
        bool closed = o.closed;
        path->segments = Segments(o, closed);
        path->closed = closed;
        // The style record may be shared with other paths, so it must be changed through the
        // document and not in place.
        path->style = fStyles.Share(style);
        return path;
    };
    if (outlines.size() == 1) return Place(member(outlines[0]), into);
    ArtObject* compound = Place(std::make_unique<CompoundPathArt>(), into);
    // Members in the order of the data: each one placed behind those before it... so place the
    // last first and put each next one on top.
    for (auto it = outlines.rbegin(); it != outlines.rend(); ++it) Place(member(*it), Container{compound, nullptr});
    return compound;
}

// False means the stroke colour paints nothing, and the caller then leaves the stroke out. `scale`
// takes user-space lengths to points and applies to the width, the dashes and the dash offset.
bool ImportDevice::StrokeStyle(GfxState* state, AIPathStyle& style, double scale)
{
    AIColor color;
    if (!fColors.Convert(state->getStrokeColorSpace(), state->getStrokeColor(), color)) return false;
    style.strokePaint = true;
    style.stroke.color = color;
    style.stroke.overprint = state->getStrokeOverprint();
    // A zero width is the thinnest line the device can draw.
    style.stroke.width = state->getLineWidth() > 0 ? state->getLineWidth() * scale : 0.25;
    int cap = state->getLineCap(), join = state->getLineJoin();
    style.stroke.cap = cap == 1 ? kAIRoundCap : cap == 2 ? kAIProjectingCap : kAIButtCap;
    style.stroke.join = join == 1 ? kAIRoundJoin : join == 2 ? kAIBevelJoin : kAIMiterJoin;
    style.stroke.miterLimit = state->getMiterLimit();
    double start = 0;
    std::vector<double> dash = state->getLineDash(&start);
    // A dash array that is empty or all zeros leaves the line solid.
    bool any = false;
    for (double d : dash) any = any || d > 0;
    if (any) {
        // An odd pattern swaps dashes and gaps on each round, so it is written out twice: [1 2 3]
        // becomes [1 2 3 1 2 3]. The copy is needed because a vector can't insert a range of its
        // own elements.
        if (dash.size() % 2) {
            std::vector<double> twice = dash;
            dash.insert(dash.end(), twice.begin(), twice.end());
        }
        if (dash.size() > kAIMaxDashComponents) {
            fWarnings.Warn("dash", "a dash pattern of " + std::to_string(dash.size()) + " lengths; the first " +
                                       std::to_string(kAIMaxDashComponents) + " are kept");
            dash.resize(kAIMaxDashComponents);
        }
        style.stroke.dash.length = (ai::int16)dash.size();
        for (size_t i = 0; i < dash.size(); ++i) style.stroke.dash.array[i] = dash[i] * scale;
        style.stroke.dash.offset = start * scale;
    }
    return true;
}

void ImportDevice::SetBlend(GfxState* state, ArtObject* art)
{
    art->blend = BlendName(state->getBlendMode());
}

void ImportDevice::PaintPath(GfxState* state, bool evenOdd)
{
    if (fSuppress) return;
    // Text is flushed before the path is placed, so that art made from it stacks beneath the path.
    FlushText(state);
    std::vector<Outline> outlines = PathOutlines(state);
    if (outlines.empty()) return;
    AIPathStyle style = BaseStyle();
    if (!fColors.Convert(state->getFillColorSpace(), state->getFillColor(), style.fill.color)) return;
    style.fillPaint = true;
    style.fill.overprint = state->getFillOverprint();
    style.evenodd = evenOdd;
    // Only this copy is closed. The outlines with their own closed flags are kept for stroke,
    // which must compare like with like and know whether a subpath was left open.
    std::vector<Outline> filled = outlines;
    for (Outline& o : filled) o.closed = true;  // a fill closes every subpath
    Container into = Target();
    ArtObject* art = BuildPath(filled, style, into);
    art->opacity = state->getFillOpacity();
    SetBlend(state, art);
    fLastFill = art;
    fLastFillInto = into;
    fLastFillOutlines = std::move(outlines);
    fLastFillOpacity = state->getFillOpacity();
}

void ImportDevice::fill(GfxState* state)
{
    PaintPath(state, false);
}

void ImportDevice::eoFill(GfxState* state)
{
    PaintPath(state, true);
}

void ImportDevice::stroke(GfxState* state)
{
    if (fSuppress) return;
    FlushText(state);
    std::vector<Outline> outlines = PathOutlines(state);
    if (outlines.empty()) return;
    double m[6];
    UserToModel(state, m);
    // The square root of the determinant gives one width scale for an uneven matrix: scaling by 2
    // across and 0.5 down gives 1, so a line of width 4 stays 4.
    double scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    // A stroke of the path just filled (B, b, or f then S) joins the fill: one object painted both ways.
    if (fLastFill && std::fabs(fLastFillOpacity - state->getStrokeOpacity()) < 1e-6 &&
        fLastFill->blend == BlendName(state->getBlendMode()) && SameOutlines(outlines, fLastFillOutlines)) {
        bool allClosed = true;
        for (const Outline& o : outlines) allClosed = allClosed && o.closed;
        const AIPathStyle* filled = StyleOf(fLastFill);
        // The filled object was closed for the fill. If a subpath was open in the PDF, stroking
        // that object would draw an extra closing edge, so the stroke becomes an object of its
        // own.
        if (allClosed && filled) {
            AIPathStyle style = *filled;
            // A stroke that paints nothing leaves the fill as it is.
            if (!StrokeStyle(state, style, scale)) return;
            fDoc.SetStyle(fLastFill, style);
            // A second stroke of the same path must not replace this one, so it gets its own
            // object.
            fLastFill = nullptr;
            return;
        }
    }
    AIPathStyle style = BaseStyle();
    if (!StrokeStyle(state, style, scale)) return;
    ArtObject* art = BuildPath(outlines, style, Target());
    art->opacity = state->getStrokeOpacity();
    SetBlend(state, art);
}

// Only records the clip, so one that nothing is painted under leaves no group in the document.
// Successive clips nest as groups within groups, which intersects them.
void ImportDevice::PushClip(std::vector<Outline> outlines, bool evenOdd)
{
    for (Outline& o : outlines) o.closed = true;
    if (outlines.empty()) {
        // A clip of no area hides what follows.
        Outline o;
        // Three equal points enclose no area but still give Segments an outline to work on.
        o.points = {{0, 0}, {0, 0}, {0, 0}};
        o.curve = {false, false, false};
        o.closed = true;
        outlines.push_back(o);
    }
    auto scope = std::make_shared<Scope>();
    scope->clip = true;
    scope->outlines = std::move(outlines);
    scope->evenOdd = evenOdd;
    fScopes.push_back(std::move(scope));
}

void ImportDevice::clip(GfxState* state)
{
    std::vector<Outline> outlines = PathOutlines(state);
    if (CoversPage(outlines)) return;  // the page's own edges (the crop box, a form's box) clip nothing shown
    PushClip(std::move(outlines), false);
}

void ImportDevice::eoClip(GfxState* state)
{
    std::vector<Outline> outlines = PathOutlines(state);
    if (CoversPage(outlines)) return;
    PushClip(std::move(outlines), true);
}

void ImportDevice::clipToStrokePath(GfxState*)
{
    fWarnings.Warn("clip", "a clip to the outline of a stroke (not imported; the content is shown unclipped)");
}

bool ImportDevice::tilingPatternFill(GfxState*, Gfx*, Catalog*, GfxTilingPattern*, const double*, int x0, int y0,
                                     int x1, int y1, double, double)
{
    // The model has no patterns: a fill of a few tiles is expanded into the tiles' own art (the
    // interpreter draws each tile when this returns false), a larger one is left out.
    long long tiles = (long long)std::max(0, x1 - x0) * std::max(0, y1 - y0);
    // Returning true tells the interpreter the fill is dealt with, so no tiles are drawn inside a
    // soft mask. Otherwise 20 by 20 tiles (400) are still expanded, and 21 by 20 (420) are left
    // out.
    if (fSuppress) return true;
    if (tiles <= kMaxPatternTiles) {
        fWarnings.Warn("pattern", "a tiling pattern fill is imported as its " + std::to_string(tiles) +
                                      " tiles, each a copy of the tile's art, clipped to the filled shape");
        return false;
    }
    fWarnings.Warn("pattern", "a tiling pattern fill of " + std::to_string(tiles) + " tiles (not imported: the model has no patterns)");
    return true;
}


void ImportDevice::saveState(GfxState* state)
{
    SplashOutputDev::saveState(state);
    // Copies the list but shares the scopes, so a group made for a scope after the save is still
    // found after the restore.
    fSaved.push_back(fScopes);
}

void ImportDevice::restoreState(GfxState* state)
{
    SplashOutputDev::restoreState(state);
    // The restore may bring back another font without a call to updateFont.
    fFontChanged = true;
    // A restore with no matching save leaves the scopes as they are.
    if (!fSaved.empty()) {
        fScopes = std::move(fSaved.back());
        fSaved.pop_back();
    }
}

void ImportDevice::updateFont(GfxState* state)
{
    SplashOutputDev::updateFont(state);
    fFontChanged = true;
}

void ImportDevice::startPage(int pageNum, GfxState* state, XRef* xref)
{
    SplashOutputDev::startPage(pageNum, state, xref);
    // The state gives sizes in device pixels: at 144 dpi the scale is 0.5, and a width of 1224
    // pixels becomes 612 points.
    fScale = 72.0 / state->getHDPI();
    pageWidth = state->getPageWidth() * fScale;
    pageHeight = state->getPageHeight() * fScale;
}

void ImportDevice::endPage()
{
    FlushText(nullptr);
    SplashOutputDev::endPage();
}

// ------------------------------------------------------------------ layers and groups

void ImportDevice::beginMarkedContent(const char*, Dict* properties)
{
    int slot = -1;
    if (properties) {
        Object v = properties->lookup(kLayerKey);
        // The last slot is for content outside any group and can't be named by a mark: with four
        // slots, 0 to 2 are accepted. A wrong type or range counts as other content.
        if (v.isInt() && v.getInt() >= 0 && v.getInt() < (int)fSlots.size() - 1) slot = v.getInt();
    }
    // Pushed even when it names no layer, because each endMarkedContent takes one entry off.
    fMarked.push_back(slot);
}

void ImportDevice::endMarkedContent(GfxState* state)
{
    // Must come before the pop, while CurrentSlot still gives the layer this text belongs to.
    FlushText(state);
    if (!fMarked.empty()) fMarked.pop_back();
}

void ImportDevice::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool knockout, bool forSoftMask)
{
    // The first reason to stop is kept. With the limit at 32, the 33rd open group sets it; the
    // entry is still pushed below, so begin and end calls stay paired until the interpreter checks
    // for the abort.
    if (fStopped.empty() && fGroups.size() >= kMaxGroupNesting)
        fStopped = "nests transparency groups or soft masks more than " + std::to_string(kMaxGroupNesting) +
                   " deep (a group that draws itself?)";
    if (fStopped.empty() && ++fGroupCount > kMaxGroups)
        fStopped = "has more than " + std::to_string(kMaxGroups) +
                   " transparency groups or soft masks (a group that draws itself?)";
    if (forSoftMask) {
        // A counter and not a flag, since soft masks can nest and painting may resume only after
        // the outermost one ends.
        ++fSuppress;  // a soft mask's content shapes the mask; it is not painted
        fGroups.emplace_back(true, nullptr);
        return;
    }
    if (knockout && !fSuppress)
        fWarnings.Warn("transparency group", "a knockout transparency group (imported as a plain group)");
    auto scope = std::make_shared<Scope>();
    fScopes.push_back(scope);
    fGroups.emplace_back(false, scope);
}

void ImportDevice::endTransparencyGroup(GfxState*)
{
    // Only soft mask entries are removed here. An ordinary group's entry stays for
    // paintTransparencyGroup, which needs its scope; the scope leaves fScopes when the graphics
    // state is restored.
    if (!fGroups.empty() && fGroups.back().first) {
        fGroups.pop_back();
        if (fSuppress > 0) --fSuppress;
    }
}

void ImportDevice::paintTransparencyGroup(GfxState* state, const double*)
{
    if (fGroups.empty() || fGroups.back().first) return;
    std::shared_ptr<Scope> scope = fGroups.back().second;
    fGroups.pop_back();
    // The group is painted with the opacity and blend mode in force where it is drawn.
    for (GroupArt* group : scope->made) {
        // A group with content in two layers has two model groups, and each gets the full values.
        // One that painted nothing has none, and the loop does nothing.
        group->opacity = state->getFillOpacity();
        group->blend = BlendName(state->getBlendMode());
    }
}

void ImportDevice::setSoftMask(GfxState*, const double*, bool alpha, Function*, GfxColor*)
{
    // The mask's content was already skipped through fSuppress, so the warning is the only trace
    // of it.
    fWarnings.Warn("soft mask", std::string("a soft mask (") + (alpha ? "alpha" : "luminosity") +
                                    ") (not imported; the content is shown unmasked)");
}

}  // namespace zvhost::pdf
