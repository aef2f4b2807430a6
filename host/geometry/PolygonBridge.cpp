#include "geometry/PolygonBridge.h"

#include <algorithm>
#include <cmath>
#include <sstream>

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
    if (paths.empty()) return {};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    return Execute(clipper, ClipperLib::ctUnion, fill, fill);
}

Paths NormalizedRegion(const Region& region, CurvePoints* points)
{
    return Normalize(FlattenRegion(region, points), FillOf(region));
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

}  // namespace

std::vector<std::vector<size_t>> Clusters(const std::vector<ClipperLib::IntRect>& boxes)
{
    std::vector<std::vector<size_t>> out;
    if (boxes.empty()) return out;
    std::vector<size_t> idx(boxes.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    Split(boxes, idx, true, false, out);
    return out;
}

Paths NormalizeApart(std::vector<Paths>& items, ClipperLib::PolyFillType fill, bool itemsAreNormal)
{
    std::vector<ClipperLib::IntRect> boxes;
    std::vector<size_t> used;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].empty()) boxes.push_back(BoundsOf(items[i])), used.push_back(i);
    Paths out;
    for (const std::vector<size_t>& cluster : Clusters(boxes)) {
        if (cluster.size() == 1 && itemsAreNormal) {
            Paths& only = items[used[cluster[0]]];
            out.insert(out.end(), std::make_move_iterator(only.begin()), std::make_move_iterator(only.end()));
            continue;
        }
        Paths group;
        for (size_t k : cluster) group.insert(group.end(), items[used[k]].begin(), items[used[k]].end());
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
