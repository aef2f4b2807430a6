// Shadings of an imported PDF: axial shadings and radial ones between circles of one centre
// become model gradients over the area they paint (clipped like any art); other shadings are
// drawn by the interpreter as many small paths of flat colour.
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

}  // namespace

bool ImportDevice::useShadedFills(int type)
{
    if (type == 2 || type == 3) return true;  // tried as gradients first
    static const char* const kKinds[] = {"",       "function-based", "axial",       "radial",
                                         "free-form triangle mesh", "lattice triangle mesh", "Coons patch mesh",
                                         "tensor patch mesh"};
    const char* kind = type >= 1 && type <= 7 ? kKinds[type] : "unknown";
    if (!fSuppress)
        fWarnings.Warn("shading", std::string("a ") + kind +
                                      " shading is imported as many paths of flat colour approximating it");
    return false;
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
        fWarnings.Warn("shading", "a radial shading between circles of different centres (or with a hole) is imported "
                                  "as many paths of flat colour approximating it");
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
