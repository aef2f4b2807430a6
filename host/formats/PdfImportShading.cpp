// Shadings of an imported PDF: axial shadings and radial ones between circles of one centre
// become model gradients over the area they paint (clipped like any art). Function-based
// shadings and triangle and patch meshes, for which the model has no gradient, become pieces of
// flat colour on a fixed grid, within one budget of pieces for the page; other radial shadings
// are drawn by the interpreter as many small paths of flat colour.
#include <algorithm>
#include <cmath>

#include <GfxState.h>

#include "formats/PdfImportDevice.h"
#include "formats/PdfImportWarnings.h"

namespace zvhost::pdf {

namespace {

// Stops sampled along a shading's function: enough for a smooth ramp; straight runs are merged.
constexpr int kSamples = 32;

// Whether `mid`, at fraction `f` of the way from `a` to `b`, is where a straight ramp puts it.
bool OnLine(const AIColor& a, const AIColor& mid, const AIColor& b, double f)
{
    if (a.kind != mid.kind || b.kind != mid.kind) return false;
    auto near = [f](double x, double y, double z) { return std::fabs(y - (x + (z - x) * f)) < 1.0 / 512; };
    switch (mid.kind) {
    case kGrayColor: return near(a.c.g.gray, mid.c.g.gray, b.c.g.gray);
    case kThreeColor:
        return near(a.c.rgb.red, mid.c.rgb.red, b.c.rgb.red) && near(a.c.rgb.green, mid.c.rgb.green, b.c.rgb.green) &&
               near(a.c.rgb.blue, mid.c.rgb.blue, b.c.rgb.blue);
    case kFourColor:
        return near(a.c.f.cyan, mid.c.f.cyan, b.c.f.cyan) && near(a.c.f.magenta, mid.c.f.magenta, b.c.f.magenta) &&
               near(a.c.f.yellow, mid.c.f.yellow, b.c.f.yellow) && near(a.c.f.black, mid.c.f.black, b.c.f.black);
    case kCustomColor:
        return a.c.c.color == mid.c.c.color && b.c.c.color == mid.c.c.color && near(a.c.c.tint, mid.c.c.tint, b.c.c.tint);
    default: return false;
    }
}

// Clips a convex polygon to the rectangle [0, w] × [0, h].
std::vector<AIRealPoint> ClipToPage(std::vector<AIRealPoint> poly, double w, double h)
{
    auto clipEdge = [&](auto inside, auto cross) {
        std::vector<AIRealPoint> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            AIRealPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atX = [](double x) {
        return [x](AIRealPoint a, AIRealPoint b) {
            double t = (x - a.h) / (b.h - a.h);
            return AIRealPoint{x, a.v + t * (b.v - a.v)};
        };
    };
    auto atY = [](double y) {
        return [y](AIRealPoint a, AIRealPoint b) {
            double t = (y - a.v) / (b.v - a.v);
            return AIRealPoint{a.h + t * (b.h - a.h), y};
        };
    };
    clipEdge([](AIRealPoint p) { return p.h >= 0; }, atX(0));
    clipEdge([w](AIRealPoint p) { return p.h <= w; }, atX(w));
    clipEdge([](AIRealPoint p) { return p.v >= 0; }, atY(0));
    clipEdge([h](AIRealPoint p) { return p.v <= h; }, atY(h));
    return poly;
}

Outline Polygon(const std::vector<AIRealPoint>& points)
{
    Outline o;
    o.points = points;
    o.curve.assign(points.size(), false);
    o.closed = true;
    return o;
}

// ---- pieces of flat colour

// A function-based shading is sampled on a grid of this many cells each way (256 pieces at most):
// steps of 1/16 of its domain, fine enough to show the shape of its colours.
constexpr int kFunctionGrid = 16;
// Each side of a mesh's triangles and patches is cut this many ways at most (16 pieces each):
// enough for the colour to turn between corners and for a patch's curved edges to follow it.
constexpr int kMeshCuts = 4;

const char* ShadingKind(int type)
{
    static const char* const kKinds[] = {"",       "function-based", "axial",       "radial",
                                         "free-form triangle mesh", "lattice triangle mesh", "Coons patch mesh",
                                         "tensor patch mesh"};
    return type >= 1 && type <= 7 ? kKinds[type] : "unknown";
}

double Lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

// An affine map (PDF's order: a b c d e f) applied to points.
struct Affine {
    double m[6];
    AIRealPoint operator()(double x, double y) const
    {
        return AIRealPoint{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
    }
};

// `inner` then `outer`.
Affine Then(const double inner[6], const double outer[6])
{
    const double *a = inner, *b = outer;
    return Affine{{a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                   a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]}};
}

int Components(GfxShading* shading)
{
    return std::clamp(shading->getColorSpace()->getNComps(), 0, gfxColorMaxComps);
}

bool SameColor(const GfxColor& a, const GfxColor& b, int comps)
{
    for (int k = 0; k < comps; ++k)
        if (a.c[k] != b.c[k]) return false;
    return true;
}

// The part of a function-based shading's domain that can show, as {x0, y0, x1, y1}: the domain
// cut to the bounds of the clip mapped back through the shading's matrix, so that the grid's
// cells are spent where they are seen. False when none of it shows.
bool VisibleDomain(GfxState* state, const GfxFunctionShading* shading, double box[4])
{
    double x0, y0, x1, y1;
    shading->getDomain(&x0, &y0, &x1, &y1);
    box[0] = std::min(x0, x1), box[1] = std::min(y0, y1), box[2] = std::max(x0, x1), box[3] = std::max(y0, y1);
    const double* t = shading->getMatrix();
    double det = t[0] * t[3] - t[1] * t[2];
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;  // the domain has no area on the page
    double cx0, cy0, cx1, cy1;
    state->getUserClipBBox(&cx0, &cy0, &cx1, &cy1);
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (double x : {cx0, cx1})
        for (double y : {cy0, cy1}) {
            double dx = x - t[4], dy = y - t[5];
            double p[2] = {(t[3] * dx - t[2] * dy) / det, (t[0] * dy - t[1] * dx) / det};
            for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        }
    box[0] = std::max(box[0], lo[0]), box[1] = std::max(box[1], lo[1]);
    box[2] = std::min(box[2], hi[0]), box[3] = std::min(box[3], hi[1]);
    return box[0] < box[2] && box[1] < box[3];
}

// Row `row` of a function-based shading's grid over `box`, each cell coloured at its centre and
// neighbouring cells of the same colour components (so of the same converted colour) joined into
// one piece.
void FunctionRow(const GfxFunctionShading* shading, const double box[4], int row, int comps, const Affine& toModel,
                 std::vector<ShadingPiece>& out)
{
    const int n = kFunctionGrid;
    double y0 = Lerp(box[1], box[3], (double)row / n), y1 = Lerp(box[1], box[3], (double)(row + 1) / n);
    GfxColor colors[kFunctionGrid];
    for (int i = 0; i < n; ++i) {
        colors[i] = GfxColor{};
        shading->getColor(Lerp(box[0], box[2], (i + 0.5) / n), (y0 + y1) / 2, &colors[i]);
    }
    for (int start = 0, end = 0; start < n; start = end) {
        for (end = start + 1; end < n && SameColor(colors[end], colors[start], comps); ++end) {}
        double x0 = Lerp(box[0], box[2], (double)start / n), x1 = Lerp(box[0], box[2], (double)end / n);
        out.push_back({Polygon({toModel(x0, y0), toModel(x1, y0), toModel(x1, y1), toModel(x0, y1)}), colors[start]});
    }
}

// A colour of a mesh as numbers to mix: the parameter alone (c[0]) when the mesh's colours come
// from a function, else the components in poppler's fixed point (as the interpreter keeps a
// patch's colours; a triangle's are taken the same way).
using MeshValue = GfxPatch::ColorValue;

// A mixed component back in fixed point, kept inside its range: a cast past it, or of something
// not a number, would be undefined.
GfxColorComp ToComp(double x)
{
    return std::isnan(x) ? 0 : (GfxColorComp)std::clamp(x, -2e9, 2e9);
}

MeshValue Mix(const MeshValue* const values[], const double weights[], int count, int comps)
{
    MeshValue out{};
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < comps; ++k) out.c[k] += weights[i] * values[i]->c[k];
    return out;
}

// The colour a mixed value stands for.
template <class Mesh>
GfxColor MeshColor(const Mesh* shading, const MeshValue& value, int comps)
{
    GfxColor color{};
    if (shading->isParameterized())
        shading->getParameterizedColor(value.c[0], &color);
    else
        for (int k = 0; k < comps; ++k) color.c[k] = ToComp(value.c[k]);
    return color;
}

// Triangle `index` of a mesh cut `cuts` ways along each side into cuts² triangles, each coloured
// at its centre by the mix of the corners' colours there.
void TrianglePieces(GfxGouraudTriangleShading* shading, int index, int cuts, int comps, const Affine& toModel,
                    std::vector<ShadingPiece>& out)
{
    double x[3], y[3];
    MeshValue v[3]{};
    if (shading->isParameterized()) {
        shading->getTriangle(index, &x[0], &y[0], &v[0].c[0], &x[1], &y[1], &v[1].c[0], &x[2], &y[2], &v[2].c[0]);
    } else {
        GfxColor c[3];
        shading->getTriangle(index, &x[0], &y[0], &c[0], &x[1], &y[1], &c[1], &x[2], &y[2], &c[2]);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < comps; ++k) v[i].c[k] = c[i].c[k];
    }
    const int mixed = shading->isParameterized() ? 1 : comps;
    const MeshValue* const corners[3] = {&v[0], &v[1], &v[2]};
    // The point at steps (i, j) from corner 0 towards corners 1 and 2.
    auto at = [&](int i, int j) {
        double b = (double)i / cuts, c = (double)j / cuts;
        return toModel(x[0] + (x[1] - x[0]) * b + (x[2] - x[0]) * c, y[0] + (y[1] - y[0]) * b + (y[2] - y[0]) * c);
    };
    // A piece whose centre is `b` and `c` (in thirds of a step) towards corners 1 and 2.
    auto piece = [&](std::vector<AIRealPoint> points, int b, int c) {
        double w[3] = {0, b / (3.0 * cuts), c / (3.0 * cuts)};
        w[0] = 1 - w[1] - w[2];
        out.push_back({Polygon(points), MeshColor(shading, Mix(corners, w, 3, mixed), comps)});
    };
    for (int j = 0; j < cuts; ++j)
        for (int i = 0; i + j < cuts; ++i) {
            piece({at(i, j), at(i + 1, j), at(i, j + 1)}, 3 * i + 1, 3 * j + 1);
            if (i + j + 1 < cuts) piece({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, 3 * i + 2, 3 * j + 2);
        }
}

// The cubic Bézier p[0..3] in polar form: with t1 = t2 = t3 = t, its point at t; the control
// points of its part from s to t are those at (s, s, s), (s, s, t), (s, t, t) and (t, t, t).
double Blossom(const double p[4], double t1, double t2, double t3)
{
    double a[3], b[2];
    for (int i = 0; i < 3; ++i) a[i] = Lerp(p[i], p[i + 1], t1);
    for (int i = 0; i < 2; ++i) b[i] = Lerp(a[i], a[i + 1], t2);
    return Lerp(b[0], b[1], t3);
}

// The curve of a patch where one parameter is fixed: along u (the first index of the control
// points) at v, or along v at u.
struct PatchCurve {
    double x[4], y[4];
};

PatchCurve AlongU(const GfxPatch& patch, double v)
{
    PatchCurve c;
    for (int i = 0; i < 4; ++i) c.x[i] = Blossom(patch.x[i], v, v, v), c.y[i] = Blossom(patch.y[i], v, v, v);
    return c;
}

PatchCurve AlongV(const GfxPatch& patch, double u)
{
    PatchCurve c;
    for (int j = 0; j < 4; ++j) {
        double col[2][4];
        for (int i = 0; i < 4; ++i) col[0][i] = patch.x[i][j], col[1][i] = patch.y[i][j];
        c.x[j] = Blossom(col[0], u, u, u), c.y[j] = Blossom(col[1], u, u, u);
    }
    return c;
}

// Appends the part of `c` from s to t, without its start point (the outline's last point).
void AppendPart(Outline& o, const PatchCurve& c, double s, double t, const Affine& toModel)
{
    const double ts[3][3] = {{s, s, t}, {s, t, t}, {t, t, t}};
    for (const double* p : ts) {
        o.points.push_back(toModel(Blossom(c.x, p[0], p[1], p[2]), Blossom(c.y, p[0], p[1], p[2])));
        o.curve.push_back(p != ts[2]);  // two control points, then the end
    }
}

// The cell u0..u1 × v0..v1 of a patch: four curved edges, along the patch's own curves.
Outline PatchCell(const GfxPatch& patch, double u0, double u1, double v0, double v1, const Affine& toModel)
{
    Outline o;
    PatchCurve bottom = AlongU(patch, v0);
    o.points.push_back(toModel(Blossom(bottom.x, u0, u0, u0), Blossom(bottom.y, u0, u0, u0)));
    o.curve.push_back(false);
    AppendPart(o, bottom, u0, u1, toModel);
    AppendPart(o, AlongV(patch, u1), v0, v1, toModel);
    AppendPart(o, AlongU(patch, v1), u1, u0, toModel);
    AppendPart(o, AlongV(patch, u0), v1, v0, toModel);
    o.points.back() = o.points.front();  // exactly closed
    o.closed = true;
    return o;
}

// A patch cut `cuts` ways each way, each cell coloured at its centre, bilinearly between the
// colours of the patch's corners (color[a][b] is at control point [3a][3b]).
void PatchPieces(const GfxPatchMeshShading* shading, const GfxPatch& patch, int cuts, int comps,
                 const Affine& toModel, std::vector<ShadingPiece>& out)
{
    const int mixed = shading->isParameterized() ? 1 : comps;
    const MeshValue* const corners[4] = {&patch.color[0][0], &patch.color[0][1], &patch.color[1][0],
                                         &patch.color[1][1]};
    for (int a = 0; a < cuts; ++a)
        for (int b = 0; b < cuts; ++b) {
            double u = (a + 0.5) / cuts, v = (b + 0.5) / cuts;
            double w[4] = {(1 - u) * (1 - v), (1 - u) * v, u * (1 - v), u * v};
            out.push_back({PatchCell(patch, (double)a / cuts, (double)(a + 1) / cuts, (double)b / cuts,
                                     (double)(b + 1) / cuts, toModel),
                           MeshColor(shading, Mix(corners, w, 4, mixed), comps)});
        }
}

}  // namespace

bool ImportDevice::useShadedFills(int type)
{
    if (type == 2 || type == 3) return true;  // tried as gradients first
    if (type < 1 || type > 7) return false;
    // The model has no gradient for the others: they become pieces of flat colour (below).
    if (!fSuppress)
        WarnShadingOnce(std::string("a ") + ShadingKind(type) +
                        " shading is imported as many paths of flat colour approximating it");
    return true;
}

void ImportDevice::WarnShadingOnce(const std::string& message)
{
    // Once a page: a page that paints one shading many times would otherwise use up the count of
    // shading warnings kept, and hide the one that says a shading was left out.
    if (fShadingWarned.insert(message).second) fWarnings.Warn("shading", message);
}

int ImportDevice::TakeMesh(const char* kind, long long elements)
{
    int cuts = kMeshCuts;
    while (cuts > 1 && fShadingPieces + elements * cuts * cuts > kMaxShadingPieces) cuts /= 2;
    return TakeShadingPieces(kind, elements * cuts * cuts) ? cuts : 0;
}

bool ImportDevice::TakeShadingPieces(const char* kind, long long count)
{
    if (fShadingPieces + count <= kMaxShadingPieces) {
        fShadingPieces += count;
        return true;
    }
    if (!fShadingLeftOut) {
        fShadingLeftOut = true;
        fWarnings.Warn("shading", std::string("a ") + kind + " shading needing at least " + std::to_string(count) +
                                      " paths of flat colour is left out, and so is any later one that does not fit: "
                                      "the page already has " +
                                      std::to_string(fShadingPieces) + " of the " + std::to_string(kMaxShadingPieces) +
                                      " such paths its shadings may make");
    }
    return false;
}

void ImportDevice::PaintPieces(GfxState* state, GfxShading* shading, const std::vector<ShadingPiece>& pieces)
{
    Container into;
    bool found = false;  // the container is found at the first piece painted: no empty groups
    for (const ShadingPiece& piece : pieces) {
        AIPathStyle style = BaseStyle();
        // A colour that does not convert paints nothing (the None separation): the piece is left
        // out, as a path filled with that colour is.
        if (!fColors.Convert(shading->getColorSpace(), &piece.color, style.fill.color)) continue;
        style.fillPaint = true;
        style.fill.overprint = state->getFillOverprint();
        if (!found) {
            into = Target();
            found = true;
        }
        ArtObject* art = BuildPath({piece.outline}, style, into);
        art->opacity = state->getFillOpacity();
        SetBlend(state, art);
    }
}

bool ImportDevice::functionShadedFill(GfxState* state, GfxFunctionShading* shading)
{
    if (fSuppress) return true;
    double box[4];
    if (!VisibleDomain(state, shading, box)) return true;
    Affine user;
    UserToModel(state, user.m);
    Affine toModel = Then(shading->getMatrix(), user.m);
    std::vector<ShadingPiece> pieces;
    for (int row = 0; row < kFunctionGrid; ++row) FunctionRow(shading, box, row, Components(shading), toModel, pieces);
    if (TakeShadingPieces(ShadingKind(1), (long long)pieces.size())) PaintPieces(state, shading, pieces);
    return true;
}

bool ImportDevice::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading)
{
    if (fSuppress) return true;
    const int triangles = std::max(0, shading->getNTriangles());
    const int cuts = TakeMesh(ShadingKind(shading->getType()), triangles);
    if (!cuts) return true;
    Affine toModel;
    UserToModel(state, toModel.m);
    std::vector<ShadingPiece> pieces;
    pieces.reserve((size_t)triangles * cuts * cuts);
    for (int i = 0; i < triangles; ++i) TrianglePieces(shading, i, cuts, Components(shading), toModel, pieces);
    PaintPieces(state, shading, pieces);
    return true;
}

bool ImportDevice::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading)
{
    if (fSuppress) return true;
    const int patches = std::max(0, shading->getNPatches());
    const int cuts = TakeMesh(ShadingKind(shading->getType()), patches);
    if (!cuts) return true;
    Affine toModel;
    UserToModel(state, toModel.m);
    std::vector<ShadingPiece> pieces;
    pieces.reserve((size_t)patches * cuts * cuts);
    for (int i = 0; i < patches; ++i)
        PatchPieces(shading, *shading->getPatch(i), cuts, Components(shading), toModel, pieces);
    PaintPieces(state, shading, pieces);
    return true;
}

bool ImportDevice::GradientStops(GfxUnivariateShading* shading, double startRamp, double endRamp,
                                 std::vector<AIGradientStop>& stops)
{
    double t0 = shading->getDomain0(), t1 = shading->getDomain1();
    stops.clear();
    for (int i = 0; i <= kSamples; ++i) {
        double f = (double)i / kSamples;
        GfxColor color{};
        shading->getColor(t0 + (t1 - t0) * f, &color);
        AIGradientStop stop{};
        if (!fColors.Convert(shading->getColorSpace(), &color, stop.color)) return false;
        stop.rampPoint = 100 * (startRamp + (endRamp - startRamp) * f);
        stop.midPoint = 50;
        stop.opacity = 1;
        // A stop on the straight line between its neighbours adds nothing.
        if (stops.size() >= 2) {
            const AIGradientStop &a = stops[stops.size() - 2], &mid = stops.back();
            double span = stop.rampPoint - a.rampPoint;
            if (span > 0 && OnLine(a.color, mid.color, stop.color, (mid.rampPoint - a.rampPoint) / span)) {
                stops.back() = stop;
                continue;
            }
        }
        stops.push_back(stop);
    }
    return true;
}

void ImportDevice::PaintGradient(GfxState* state, ai::int16 type, std::vector<AIGradientStop> stops,
                                 const AIGradientStyle& place, const std::vector<Outline>& area)
{
    Gradient* gradient = fDoc.NewGradient();
    gradient->name = "PDF shading " + std::to_string(fDoc.Gradients().size());
    gradient->gradientType = type;
    gradient->stops = std::move(stops);
    AIPathStyle style = BaseStyle();
    style.fillPaint = true;
    style.fill.color.kind = kGradient;
    style.fill.color.c.b = place;
    style.fill.color.c.b.gradient = gradient;
    ArtObject* art = BuildPath(area, style, Target());
    art->opacity = state->getFillOpacity();
    SetBlend(state, art);
}

bool ImportDevice::axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double)
{
    if (fSuppress) return true;
    double x0, y0, x1, y1;
    shading->getCoords(&x0, &y0, &x1, &y1);
    double length = std::hypot(x1 - x0, y1 - y0);
    if (!(length > 0)) return false;
    std::vector<AIGradientStop> stops;
    if (!GradientStops(shading, 0, 1, stops)) return false;
    double m[6];
    UserToModel(state, m);
    auto toModel = [&](double x, double y) { return AIRealPoint{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]}; };
    // The band the shading paints, across the whole page, cut to the page (and later to the clip).
    double scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    if (!(scale > 0)) return true;
    double reach = 2 * (pageWidth + pageHeight) / scale;
    double dx = (x1 - x0) / length, dy = (y1 - y0) / length;
    double ax = x0 - (shading->getExtend0() ? dx * reach : 0), ay = y0 - (shading->getExtend0() ? dy * reach : 0);
    double bx = x1 + (shading->getExtend1() ? dx * reach : 0), by = y1 + (shading->getExtend1() ? dy * reach : 0);
    double nx = -dy * reach, ny = dx * reach;
    std::vector<AIRealPoint> band = ClipToPage(
        {toModel(ax + nx, ay + ny), toModel(bx + nx, by + ny), toModel(bx - nx, by - ny), toModel(ax - nx, ay - ny)},
        pageWidth, pageHeight);
    if (band.size() < 3) return true;
    AIGradientStyle place{};
    place.gradientOrigin = {x0, y0};
    place.gradientLength = length;
    place.gradientAngle = std::atan2(y1 - y0, x1 - x0) * 180 / M_PI;
    place.matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
    PaintGradient(state, kLinearGradient, std::move(stops), place, {Polygon(band)});
    return true;
}

bool ImportDevice::radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double)
{
    if (fSuppress) return true;
    double x0, y0, r0, x1, y1, r1;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    // One centre, growing outwards, and painted from the centre: a model radial gradient.
    bool concentric = std::fabs(x0 - x1) < 1e-9 && std::fabs(y0 - y1) < 1e-9 && r1 > r0 && r0 >= 0;
    if (!concentric || (r0 > 0 && !shading->getExtend0())) {
        WarnShadingOnce("a radial shading between circles of different centres (or with a hole) is imported as many "
                        "paths of flat colour approximating it");
        return false;
    }
    std::vector<AIGradientStop> stops;
    if (!GradientStops(shading, r0 / r1, 1, stops)) return false;
    double m[6];
    UserToModel(state, m);
    std::vector<Outline> area;
    if (shading->getExtend1()) {
        area.push_back(Polygon({{0, 0}, {pageWidth, 0}, {pageWidth, pageHeight}, {0, pageHeight}}));
    } else {
        // The outer circle, four Bézier quarters.
        const double k = 0.5522847498 * r1;
        double pts[13][2] = {{x1 + r1, y1},     {x1 + r1, y1 + k}, {x1 + k, y1 + r1}, {x1, y1 + r1}, {x1 - k, y1 + r1},
                             {x1 - r1, y1 + k}, {x1 - r1, y1},     {x1 - r1, y1 - k}, {x1 - k, y1 - r1}, {x1, y1 - r1},
                             {x1 + k, y1 - r1}, {x1 + r1, y1 - k}, {x1 + r1, y1}};
        Outline o;
        for (int i = 0; i < 13; ++i) {
            o.points.push_back({m[0] * pts[i][0] + m[2] * pts[i][1] + m[4], m[1] * pts[i][0] + m[3] * pts[i][1] + m[5]});
            o.curve.push_back(i % 3 != 0);
        }
        o.closed = true;
        area.push_back(std::move(o));
    }
    AIGradientStyle place{};
    place.gradientOrigin = {x1, y1};
    place.gradientLength = r1;
    place.matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
    PaintGradient(state, kRadialGradient, std::move(stops), place, area);
    return true;
}

}  // namespace zvhost::pdf
