#include "geometry/PolygonBridge.h"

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
