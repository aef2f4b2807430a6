// Offsets of regions and outlines of strokes, on the flattened polygons in polygon units.
#include <algorithm>
#include <cmath>

#include "geometry/Flatten.h"
#include "geometry/PathOps.h"
#include "geometry/PolygonBridge.h"

namespace zvhost::geom {

using namespace detail;
using ClipperLib::Clipper;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec Unit(Vec v)
{
    double len = std::hypot(v.x, v.y);
    return len > 0 ? Vec{v.x / len, v.y / len} : Vec{0, 0};
}
// The normal on the right of direction d.
Vec Right(Vec d) { return {d.y, -d.x}; }

IntPoint Round(Vec v) { return IntPoint((ClipperLib::cInt)std::llround(v.x), (ClipperLib::cInt)std::llround(v.y)); }

// How corners are joined, in polygon units.
struct JoinStyle {
    Join join;
    double miterLimit;
    double halfWidth;  // distance of the offset from the line
    double arcStep;    // angle of one side of a round join's polygon
};

JoinStyle MakeStyle(Join join, double miterLimit, double halfWidth)
{
    double tol = kArcTolerance * kPolygonScale;
    double step = halfWidth > tol ? 2 * std::acos(1 - tol / halfWidth) : kPi / 2;
    return JoinStyle{join, std::isfinite(miterLimit) ? std::max(miterLimit, 1.0) : 1.0, halfWidth, std::min(step, kPi / 2)};
}

// Points of the arc of radius h about v from direction n1, turning by `sweep` (radians,
// counter-clockwise positive), both ends included.
void Arc(Path& out, Vec v, Vec n1, double sweep, const JoinStyle& s, bool withEnd)
{
    int steps = std::max(1, (int)std::ceil(std::fabs(sweep) / s.arcStep - 1e-9));
    double a1 = std::atan2(n1.y, n1.x);
    out.push_back(Round(v + n1 * s.halfWidth));
    for (int k = 1; k < steps; ++k) {
        double a = a1 + sweep * k / steps;
        out.push_back(Round(v + Vec{std::cos(a), std::sin(a)} * s.halfWidth));
    }
    if (withEnd) {
        double a = a1 + sweep;
        out.push_back(Round(v + Vec{std::cos(a), std::sin(a)} * s.halfWidth));
    }
}

// The outer side of the join at v, where the direction turns left from d1 to d2 (the right side
// is outside): from v + h·right(d1) to v + h·right(d2), both included. A turn back on itself
// counts as a left turn of half a circle.
void OuterJoin(Path& out, Vec v, Vec d1, Vec d2, Join join, const JoinStyle& s)
{
    Vec n1 = Right(d1), n2 = Right(d2);
    double dot = Dot(d1, d2), cross = Cross(d1, d2);
    double turn = std::atan2(cross, dot);
    if (cross == 0 && dot < 0) turn = kPi;
    switch (join) {
    case Join::kRound:
        Arc(out, v, n1, turn, s, false);
        out.push_back(Round(v + n2 * s.halfWidth));
        return;
    case Join::kMiter:
        // The miter is as long as 1 / cos(turn / 2) stroke widths; PostScript bevels it beyond the
        // limit.
        if ((1 + dot) / 2 * s.miterLimit * s.miterLimit >= 1 && 1 + dot > 0) {
            out.push_back(Round(v + n1 * s.halfWidth));
            out.push_back(Round(v + (n1 + n2) * (s.halfWidth / (1 + dot))));
            out.push_back(Round(v + n2 * s.halfWidth));
            return;
        }
        [[fallthrough]];
    case Join::kBevel:
        out.push_back(Round(v + n1 * s.halfWidth));
        out.push_back(Round(v + n2 * s.halfWidth));
        return;
    }
}

struct Vertex {
    Vec p;
    bool curve;  // inside a flattened curve: joined round whatever the corners get
};

// The raw offset of a closed polygon on the right of its direction, the way the clipper's own
// offset builds it: outer turns joined, inner turns taken through the vertex itself, so that the
// points the offset covers are those of positive winding.
Path RawOffset(const std::vector<Vertex>& poly, const JoinStyle& s)
{
    Path out;
    const size_t n = poly.size();
    for (size_t j = 0; j < n; ++j) {
        const Vertex& v = poly[j];
        Vec d1 = Unit(v.p - poly[(j + n - 1) % n].p), d2 = Unit(poly[(j + 1) % n].p - v.p);
        double cross = Cross(d1, d2), dot = Dot(d1, d2);
        if (std::fabs(cross) * s.halfWidth < 1 && dot > 0) {
            out.push_back(Round(v.p + Right(d1) * s.halfWidth));  // straight on, within a unit
        } else if (cross < 0) {
            out.push_back(Round(v.p + Right(d1) * s.halfWidth));
            out.push_back(Round(v.p));
            out.push_back(Round(v.p + Right(d2) * s.halfWidth));
        } else {
            OuterJoin(out, v.p, d1, d2, v.curve ? Join::kRound : s.join, s);
        }
    }
    return out;
}

std::vector<Vertex> Vertices(const Path& path, const CurvePoints& points)
{
    std::vector<Vertex> poly;
    poly.reserve(path.size());
    for (const IntPoint& q : path) poly.push_back({Vec{(double)q.X, (double)q.Y}, points.IsCurve(q)});
    return poly;
}


// ---- Strokes: the union of one piece per edge (a band of the stroke's width with the join on the
// outer side of the turn at its end) and per end (the cap), as PostScript defines the area a
// stroke paints. Each piece runs counter-clockwise, so that a non-zero union covers them all.

void AddPiece(Paths& pieces, Path piece)
{
    if (piece.size() < 3) return;
    double area = ClipperLib::Area(piece);
    if (area == 0) return;
    if (area < 0) std::reverse(piece.begin(), piece.end());
    pieces.push_back(std::move(piece));
}

// The cap at an end of a line that leaves the line in direction d.
void AddCap(Paths& pieces, Vec v, Vec d, AILineCap cap, const JoinStyle& s)
{
    Vec n = Right(d);
    double h = s.halfWidth;
    Path piece;
    if (cap == kAIRoundCap) {
        Arc(piece, v, n, kPi, s, true);
    } else if (cap == kAIProjectingCap) {
        piece = {Round(v + n * h), Round(v + n * h + d * h), Round(v - n * h + d * h), Round(v - n * h)};
    }
    AddPiece(pieces, std::move(piece));
}

// A stroke of no length: a round cap paints a disc, a projecting cap a square along d.
void AddDot(Paths& pieces, Vec v, Vec d, AILineCap cap, const JoinStyle& s)
{
    if (d.x == 0 && d.y == 0) d = Vec{1, 0};
    if (cap == kAIRoundCap) {
        Path disc;
        Arc(disc, v, Vec{1, 0}, 2 * kPi, s, false);
        AddPiece(pieces, std::move(disc));
    } else if (cap == kAIProjectingCap) {
        Vec n = Right(d);
        double h = s.halfWidth;
        AddPiece(pieces, {Round(v + (n + d) * h), Round(v + (d - n) * h), Round(v - (n + d) * h), Round(v + (n - d) * h)});
    }
}

// The band of edge a → v, with the join at v to the next edge (direction `next`) when `joint`
// is given: one polygon, so that the join overlaps the bands on both sides instead of filling
// a gap between them edge to edge.
void AddBand(Paths& pieces, Vec a, const Vertex& v, const Vec* next, const JoinStyle& s)
{
    Vec d1 = Unit(v.p - a), n = Right(d1) * s.halfWidth;
    Path piece{Round(a + n), Round(v.p + n)};
    if (next) {
        Vec d2 = *next;
        double cross = Cross(d1, d2), dot = Dot(d1, d2);
        Join join = v.curve ? Join::kRound : s.join;
        if (std::fabs(cross) * s.halfWidth < 1 && dot > 0) {
            // straight on, within a unit
        } else if (cross < 0) {  // the outside of the turn is on the left
            piece.push_back(Round(v.p));
            OuterJoin(piece, v.p, Vec{-d2.x, -d2.y}, Vec{-d1.x, -d1.y}, join, s);
            piece.pop_back();  // v - n, which follows anyway
        } else {
            piece.pop_back();
            OuterJoin(piece, v.p, d1, d2, join, s);
            piece.push_back(Round(v.p));
        }
    }
    piece.push_back(Round(v.p - n));
    piece.push_back(Round(a - n));
    // The ends pass through the line's points, so that neighbouring pieces share them exactly.
    piece.push_back(Round(a));
    if (!next) piece.insert(piece.begin() + 2, Round(v.p));
    AddPiece(pieces, std::move(piece));
}

// An open line (no two neighbours equal); `along` is its direction where it has no length.
void StrokeOpen(Paths& pieces, const std::vector<Vertex>& line, Vec along, AILineCap cap, const JoinStyle& s)
{
    const size_t n = line.size();
    if (n == 1) return AddDot(pieces, line[0].p, along, cap, s);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec next = i + 2 < n ? Unit(line[i + 2].p - line[i + 1].p) : Vec{0, 0};
        AddBand(pieces, line[i].p, line[i + 1], i + 2 < n ? &next : nullptr, s);
    }
    AddCap(pieces, line[0].p, Unit(line[0].p - line[1].p), cap, s);
    AddCap(pieces, line[n - 1].p, Unit(line[n - 1].p - line[n - 2].p), cap, s);
}

void StrokeClosed(Paths& pieces, const std::vector<Vertex>& ring, const JoinStyle& s)
{
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const Vertex &a = ring[i], &v = ring[(i + 1) % n], &b = ring[(i + 2) % n];
        Vec next = Unit(b.p - v.p);
        AddBand(pieces, a.p, v, &next, s);
    }
}

// Cuts the line into the dashes of `pattern` (lengths in polygon units, on and off in turn)
// starting `phase` into it, and strokes each.
void StrokeDashed(Paths& pieces, const std::vector<Vertex>& line, const std::vector<double>& pattern, double phase,
                  AILineCap cap, const JoinStyle& s)
{
    double total = 0;
    for (double l : pattern) total += l;
    double length = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) length += std::hypot(line[i + 1].p.x - line[i].p.x, line[i + 1].p.y - line[i].p.y);
    if (length / total * pattern.size() > 1e7) throw GeometryError("the dash pattern is too fine for the path's length");

    size_t k = 0;
    phase = std::fmod(phase, total);
    if (phase < 0) phase += total;
    double left = pattern[0];  // what remains of the current element
    while (phase > 0) {
        if (phase < left) {
            left -= phase;
            break;
        }
        phase -= left;
        k = (k + 1) % pattern.size();
        left = pattern[k];
    }
    std::vector<Vertex> dash;
    bool on = k % 2 == 0;
    if (on) dash.push_back({line[0].p, false});
    Vec along{1, 0};
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vec a = line[i].p, b = line[i + 1].p;
        double edge = std::hypot(b.x - a.x, b.y - a.y), at = 0;
        along = Unit(b - a);
        while (edge - at > left) {
            at += left;
            Vec x = a + (b - a) * (at / edge);
            if (on) {
                if (!(dash.back().p.x == x.x && dash.back().p.y == x.y)) dash.push_back({x, false});
                StrokeOpen(pieces, dash, along, cap, s);
                dash.clear();
            } else {
                dash.push_back({x, false});
            }
            on = !on;
            k = (k + 1) % pattern.size();
            left = pattern[k];
        }
        left -= edge - at;
        if (on) dash.push_back(line[i + 1]);
    }
    if (on && !dash.empty()) {
        dash.back().curve = false;
        StrokeOpen(pieces, dash, along, cap, s);
    }
}

// `shape` (normalized polygons) shrunk: growing what lies outside it, a frame around it with its
// contours reversed, each grown on its right, and taking that away from it.
Paths Shrink(const Paths& shape, const CurvePoints& points, const JoinStyle& style)
{
    ClipperLib::IntRect b = BoundsOf(shape);
    ClipperLib::cInt margin = (ClipperLib::cInt)style.halfWidth + 10;
    Path frame{IntPoint(b.left - margin, b.top - margin), IntPoint(b.right + margin, b.top - margin),
               IntPoint(b.right + margin, b.bottom + margin), IntPoint(b.left - margin, b.bottom + margin)};
    if (!ClipperLib::Orientation(frame)) std::reverse(frame.begin(), frame.end());
    Clipper clipper;
    clipper.AddPaths(shape, ClipperLib::ptSubject, true);
    clipper.AddPath(frame, ClipperLib::ptClip, true);
    for (Path p : shape) {
        std::reverse(p.begin(), p.end());
        clipper.AddPath(RawOffset(Vertices(p, points), style), ClipperLib::ptClip, true);
    }
    return Execute(clipper, ClipperLib::ctDifference, ClipperLib::pftNonZero, ClipperLib::pftPositive);
}

}  // namespace

Region Offset(const Region& region, double delta, Join join, double miterLimit)
{
    ToUnits(delta, "offset");
    CurvePoints points;
    std::vector<Paths> contours;
    for (const Contour& c : region.contours) {
        Path p = FlattenContour(c, &points);
        if (p.size() >= 3) contours.push_back({std::move(p)});
    }
    Paths shape = NormalizeApart(contours, FillOf(region), false);
    // An offset finer than the flattening cannot be told from the shape itself (and its joins
    // would be arcs of a fraction of a polygon unit): the shape is the answer. The margin keeps a
    // distance that came as a single-precision number (0.01 arrives as 0.0099999998) an offset.
    if (std::fabs(delta) < kFlattenTolerance - 1e-6 || shape.empty()) return ToRegion(shape);
    JoinStyle style = MakeStyle(join, miterLimit, std::fabs(delta) * kPolygonScale);

    if (delta > 0) {
        // Outer contours run counter-clockwise here, so their right is outside; holes run the
        // other way and close in. The raw offsets cover the grown region with positive winding.
        std::vector<Paths> raw;
        raw.reserve(shape.size());
        for (const Path& p : shape) raw.push_back({RawOffset(Vertices(p, points), style)});
        return ToRegion(NormalizeApart(raw, ClipperLib::pftPositive, false));
    }
    std::vector<ClipperLib::IntRect> boxes;
    boxes.reserve(shape.size());
    for (const Path& p : shape) boxes.push_back(BoundsOf({p}));
    Paths shrunk;
    for (const std::vector<size_t>& cluster : Clusters(boxes)) {
        Paths group;
        for (size_t k : cluster) group.push_back(shape[k]);
        Paths part = Shrink(group, points, style);
        shrunk.insert(shrunk.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return ToRegion(shrunk);
}

Region OutlineStroke(const Contour& path, const AIStrokeStyle& stroke)
{
    CheckContour(path);
    ToUnits(stroke.width, "stroke width");
    if (stroke.width <= 0 || path.segments.empty()) return Region{};
    std::vector<double> pattern;
    double phase = 0;
    if (stroke.dash.length > 0) {
        double total = 0;
        for (int i = 0; i < std::min<int>(stroke.dash.length, kAIMaxDashComponents); ++i) {
            double l = stroke.dash.array[i];
            if (!(l >= 0)) throw GeometryError("a dash length is negative or not a number");
            ToUnits(l, "dash length");
            pattern.push_back(l * kPolygonScale);
            total += l;
        }
        ToUnits(stroke.dash.offset, "dash phase");
        phase = stroke.dash.offset * kPolygonScale;
        if (pattern.size() % 2) pattern.insert(pattern.end(), pattern.begin(), pattern.end());  // odd: on and off swap
        if (total == 0) pattern.clear();  // nothing but zero lengths: solid
    }

    std::vector<FlatPoint> flat = FlattenSegments(path.segments.data(), path.segments.size(), path.closed, kFlattenTolerance);
    std::vector<Vertex> line;
    line.reserve(flat.size());
    for (const FlatPoint& f : flat) {
        Vertex v{Vec{f.p.h * kPolygonScale, f.p.v * kPolygonScale}, f.t != std::floor(f.t)};
        if (!line.empty() && std::hypot(v.p.x - line.back().p.x, v.p.y - line.back().p.y) < 1e-6)
            line.back().curve = line.back().curve && v.curve;  // an anchor keeps its join
        else
            line.push_back(v);
    }
    JoinStyle style = MakeStyle(stroke.join == kAIRoundJoin   ? Join::kRound
                                : stroke.join == kAIBevelJoin ? Join::kBevel
                                                              : Join::kMiter,
                                stroke.miterLimit, stroke.width / 2 * kPolygonScale);
    Paths pieces;
    bool ring = path.closed && line.size() > 2 &&
                std::hypot(line.back().p.x - line[0].p.x, line.back().p.y - line[0].p.y) < 1e-6;
    if (!pattern.empty()) {
        if (ring) line.back() = line[0];
        StrokeDashed(pieces, line, pattern, phase, stroke.cap, style);
    } else if (ring) {
        line.pop_back();
        StrokeClosed(pieces, line, style);
    } else {
        StrokeOpen(pieces, line, Vec{1, 0}, stroke.cap, style);
    }
    Clipper clipper;
    clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
    return ToRegion(Execute(clipper, ClipperLib::ctUnion, ClipperLib::pftNonZero, ClipperLib::pftNonZero));
}

}  // namespace zvhost::geom
