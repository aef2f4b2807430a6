#include "geometry/PolygonBridge.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "geometry/CurveFit.h"
#include "geometry/Flatten.h"

namespace zvhost::geom::detail {

namespace {

void CheckPoint(const AIRealPoint& p)
{
    if (!(std::fabs(p.h) <= kMaxCoordinate) || !(std::fabs(p.v) <= kMaxCoordinate)) {
        std::ostringstream message;
        message << "point (" << p.h << ", " << p.v << ") is not a coordinate within ±" << kMaxCoordinate << " pt";
        throw GeometryError(message.str());
    }
}

}  // namespace

ClipperLib::cInt ToUnits(double v, const char* what)
{
    if (!(std::fabs(v) <= kMaxCoordinate)) {
        std::ostringstream message;
        message << what << " " << v << " is not a number within ±" << kMaxCoordinate << " pt";
        throw GeometryError(message.str());
    }
    return (ClipperLib::cInt)std::llround(v * kPolygonScale);
}

void CheckContour(const Contour& contour)
{
    for (const AIPathSegment& s : contour.segments) {
        CheckPoint(s.p);
        CheckPoint(s.in);
        CheckPoint(s.out);
    }
}

Path FlattenContour(const Contour& contour, CurvePoints* points)
{
    CheckContour(contour);
    std::vector<FlatPoint> flat =
        FlattenSegments(contour.segments.data(), contour.segments.size(), contour.closed, kFlattenTolerance);
    Path path;
    path.reserve(flat.size());
    for (const FlatPoint& f : flat) {
        IntPoint q((ClipperLib::cInt)std::llround(f.p.h * kPolygonScale),
                   (ClipperLib::cInt)std::llround(f.p.v * kPolygonScale));
        if (points) (f.t == std::floor(f.t) ? points->anchors : points->curve).insert(q);
        if (path.empty() || !(path.back() == q)) path.push_back(q);
    }
    while (path.size() > 1 && path.front() == path.back()) path.pop_back();
    return path;
}

Paths FlattenRegion(const Region& region, CurvePoints* points)
{
    Paths paths;
    paths.reserve(region.contours.size());
    for (const Contour& c : region.contours) {
        Path path = FlattenContour(c, points);
        if (path.size() >= 3) paths.push_back(std::move(path));
    }
    return paths;
}

ClipperLib::PolyFillType FillOf(const Region& region)
{
    return region.evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
}

Paths Execute(ClipperLib::Clipper& clipper, ClipperLib::ClipType op, ClipperLib::PolyFillType subjectFill,
              ClipperLib::PolyFillType clipFill)
{
    Paths out;
    if (!clipper.Execute(op, out, subjectFill, clipFill)) throw GeometryError("the polygon operation failed");
    return out;
}

Paths Normalize(const Paths& paths, ClipperLib::PolyFillType fill)
{
    // Below this many contours one sweep is as quick as any division of the work.
    constexpr size_t kSplitAbove = 256;
    if (paths.size() > kSplitAbove) return NormalizeBySplitting(paths, fill);
    return NormalizeInOneSweep(paths, fill);
}

Paths NormalizeInOneSweep(const Paths& paths, ClipperLib::PolyFillType fill)
{
    if (paths.empty()) return {};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    return Execute(clipper, ClipperLib::ctUnion, fill, fill);
}

Paths NormalizedRegion(const Region& region, CurvePoints* points)
{
    Paths flat = FlattenRegion(region, points);
    // A compound shape of many contours (a merged drawing) is normalized group by group of
    // contours that meet: one sweep over all of them would hold a whole row of them at once.
    constexpr size_t kFewContours = 16;
    if (flat.size() <= kFewContours) return Normalize(flat, FillOf(region));
    std::vector<Paths> contours;
    contours.reserve(flat.size());
    for (Path& p : flat) contours.push_back(Paths{std::move(p)});
    return NormalizeApart(contours, FillOf(region), false);
}

ClipperLib::IntRect BoundsOf(const Paths& paths)
{
    ClipperLib::IntRect b{0, 0, 0, 0};
    bool first = true;
    for (const Path& p : paths)
        for (const IntPoint& q : p) {
            if (first) b = {q.X, q.Y, q.X, q.Y}, first = false;
            b.left = std::min(b.left, q.X), b.right = std::max(b.right, q.X);
            b.top = std::min(b.top, q.Y), b.bottom = std::max(b.bottom, q.Y);
        }
    return b;
}

namespace {

void Split(const std::vector<ClipperLib::IntRect>& boxes, std::vector<size_t>& idx, bool alongX, bool otherTried,
           std::vector<std::vector<size_t>>& out)
{
    auto lo = [&](size_t i) { return alongX ? boxes[i].left : boxes[i].top; };
    auto hi = [&](size_t i) { return alongX ? boxes[i].right : boxes[i].bottom; };
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return lo(a) < lo(b); });
    std::vector<std::vector<size_t>> parts(1);
    ClipperLib::cInt reach = hi(idx[0]);
    for (size_t i : idx) {
        if (lo(i) > reach) parts.emplace_back();  // a line between them that no box crosses
        parts.back().push_back(i);
        reach = std::max(reach, hi(i));
    }
    if (parts.size() == 1) {
        if (otherTried) out.push_back(std::move(idx));
        else Split(boxes, idx, !alongX, true, out);
        return;
    }
    for (std::vector<size_t>& part : parts) {
        if (part.size() == 1) out.push_back(std::move(part));
        else Split(boxes, part, !alongX, false, out);
    }
}

bool Meet(const ClipperLib::IntRect& a, const ClipperLib::IntRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The members of `group` (indices into `boxes`) split into chains of boxes that meet, each chain
// in the group's order, the chains in the order of their first members. A grid of cells about
// twice the average box finds the boxes that can meet; a box that would fill many cells is
// tested against every other box instead.
void Components(const std::vector<ClipperLib::IntRect>& boxes, const std::vector<size_t>& group,
                std::vector<std::vector<size_t>>& out)
{
    const size_t n = group.size();
    std::vector<size_t> parent(n);
    for (size_t k = 0; k < n; ++k) parent[k] = k;
    auto root = [&](size_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    auto join = [&](size_t a, size_t b) {
        a = root(a), b = root(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    double size = 0;
    for (size_t i : group)
        size += (double)std::max(boxes[i].right - boxes[i].left, boxes[i].bottom - boxes[i].top);
    const double cell = std::max(1.0, 2 * size / (double)n);
    constexpr long kMostCells = 64;
    std::unordered_map<unsigned long long, std::vector<size_t>> cells;
    std::vector<size_t> large;
    for (size_t k = 0; k < n; ++k) {
        const ClipperLib::IntRect& b = boxes[group[k]];
        long x0 = (long)std::floor((double)b.left / cell), x1 = (long)std::floor((double)b.right / cell);
        long y0 = (long)std::floor((double)b.top / cell), y1 = (long)std::floor((double)b.bottom / cell);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
            large.push_back(k);
            continue;
        }
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x) {
                std::vector<size_t>& there = cells[(unsigned long long)(unsigned)(int)x << 32 | (unsigned)(int)y];
                for (size_t other : there)
                    if (Meet(b, boxes[group[other]])) join(k, other);
                there.push_back(k);
            }
    }
    for (size_t k : large)
        for (size_t other = 0; other < n; ++other)
            if (other != k && Meet(boxes[group[k]], boxes[group[other]])) join(k, other);
    std::vector<size_t> slot(n, (size_t)-1);
    for (size_t k = 0; k < n; ++k) {
        size_t r = root(k);
        if (slot[r] == (size_t)-1) {
            slot[r] = out.size();
            out.emplace_back();
        }
        out[slot[r]].push_back(group[k]);
    }
}

}  // namespace

std::vector<std::vector<size_t>> Clusters(const std::vector<ClipperLib::IntRect>& boxes)
{
    std::vector<std::vector<size_t>> split, out;
    if (boxes.empty()) return out;
    std::vector<size_t> idx(boxes.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Lines that no box crosses first (cheap, and they keep the groups in the drawing's order),
    // then, inside what they leave together, the chains of boxes that actually meet: a grid of
    // small objects whose boxes chain across the drawing has no such line.
    Split(boxes, idx, true, false, split);
    for (const std::vector<size_t>& group : split) {
        if (group.size() <= 2) out.push_back(group);
        else Components(boxes, group, out);
    }
    return out;
}

Paths NormalizeApart(std::vector<Paths>& items, ClipperLib::PolyFillType fill, bool itemsAreNormal)
{
    // Contour by contour: a point's winding comes only from contours whose boxes hold it, so
    // contours whose boxes do not meet never change each other's area, even within one item (a
    // compound shape of many separate pieces). A hole lies in its outer contour's box, so the
    // two always go together.
    std::vector<Path*> contours;
    std::vector<ClipperLib::IntRect> boxes;
    for (Paths& item : items)
        for (Path& p : item) {
            if (p.empty()) continue;
            ClipperLib::IntRect b{p[0].X, p[0].Y, p[0].X, p[0].Y};
            for (const IntPoint& q : p) {
                b.left = std::min(b.left, q.X), b.right = std::max(b.right, q.X);
                b.top = std::min(b.top, q.Y), b.bottom = std::max(b.bottom, q.Y);
            }
            contours.push_back(&p);
            boxes.push_back(b);
        }
    Paths out;
    for (const std::vector<size_t>& cluster : Clusters(boxes)) {
        if (cluster.size() == 1 && itemsAreNormal) {
            out.push_back(std::move(*contours[cluster[0]]));
            continue;
        }
        Paths group;
        group.reserve(cluster.size());
        for (size_t k : cluster) group.push_back(*contours[k]);
        Paths done = Normalize(group, fill);
        out.insert(out.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
    }
    return out;
}

Region ToRegion(const Paths& paths)
{
    Region region;
    region.evenOdd = false;
    region.contours.reserve(paths.size());
    std::vector<AIRealPoint> pts;
    for (const Path& path : paths) {
        if (path.size() < 3) continue;
        // Slivers narrower than a unit on average are rounding left-overs where pieces met.
        double perimeter = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            const IntPoint &a = path[i], &b = path[(i + 1) % path.size()];
            perimeter += std::hypot((double)(b.X - a.X), (double)(b.Y - a.Y));
        }
        if (std::fabs(ClipperLib::Area(path)) < perimeter) continue;
        pts.clear();
        for (size_t i = path.size(); i-- > 0;)
            pts.push_back(AIRealPoint{path[i].X / kPolygonScale, path[i].Y / kPolygonScale});
        region.contours.push_back(FitClosedPolygon(pts));
    }
    return region;
}

}  // namespace zvhost::geom::detail
