// Between regions and the clipper's integer polygons. Used inside the geometry engine only: it
// includes the clipper's header, which only zvhost_geometry sees.
#pragma once
#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "geometry/Region.h"

namespace zvhost::geom::detail {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

struct IntPointHash {
    size_t operator()(const IntPoint& p) const
    {
        uint64_t h = (uint64_t)p.X * 0x9E3779B97F4A7C15ull ^ ((uint64_t)p.Y + 0x632BE59BD9B4E019ull);
        return (size_t)(h ^ (h >> 29));
    }
};
using PointSet = std::unordered_set<IntPoint, IntPointHash>;

// Polygon vertices that come from inside a flattened curve (not from an anchor): an offset turns
// round there whatever join the corners get, because the curve it stands for has no corner.
struct CurvePoints {
    PointSet curve;
    PointSet anchors;
    bool IsCurve(const IntPoint& p) const { return curve.count(p) && !anchors.count(p); }
};

// A length in points as polygon units (rounded); refuses what is not finite or too large.
ClipperLib::cInt ToUnits(double v, const char* what);
// Throws GeometryError unless every anchor and handle is finite and within kMaxCoordinate.
void CheckContour(const Contour& contour);

// The contour's curves flattened to kFlattenTolerance, in polygon units, without repeated points
// (a closed contour's first point is not repeated at its end). Marks the vertices in `points`
// when given.
Path FlattenContour(const Contour& contour, CurvePoints* points);
// Every contour of the region flattened; contours that enclose nothing are left out.
Paths FlattenRegion(const Region& region, CurvePoints* points);

ClipperLib::PolyFillType FillOf(const Region& region);
// Runs the clipper and throws GeometryError if it fails.
Paths Execute(ClipperLib::Clipper& clipper, ClipperLib::ClipType op, ClipperLib::PolyFillType subjectFill,
              ClipperLib::PolyFillType clipFill);
// The area the polygons fill under `fill` as simple polygons: outer ones with a positive
// shoelace area (counter-clockwise, y up), holes negative, so that every point inside has
// winding 1.
Paths Normalize(const Paths& paths, ClipperLib::PolyFillType fill);
// Normalize() in one sweep of the clipper over all the polygons.
Paths NormalizeInOneSweep(const Paths& paths, ClipperLib::PolyFillType fill);
// Normalize() of many polygons that lie together (a sweep would hold the edges of a whole row of
// them at every step): the plane is cut in two at the median of the polygons, each half is
// normalized on its own, and the contours that reach the cut are stitched together.
Paths NormalizeBySplitting(const Paths& paths, ClipperLib::PolyFillType fill);
// The normalized areas of the two sides of the line x = at (`alongX`, else y = at) as one: the
// contours with an edge on the line are cut open there and joined across it, the edges both
// sides have on it taken out. Takes the contours out of `low` and `high`.
Paths StitchAlongLine(Paths& low, Paths& high, bool alongX, ClipperLib::cInt at);
Paths NormalizedRegion(const Region& region, CurvePoints* points = nullptr);

ClipperLib::IntRect BoundsOf(const Paths& paths);
// Groups of items whose boxes overlap or touch, chain by chain: the set is cut along lines that
// no box crosses, in x and in y by turns, until no such line is left, and what is left together
// is split into chains of boxes that meet. Items of different groups are apart, so each group can
// go through the clipper alone: a sweep over many shapes far from each other then never holds
// the edges of all of them at once.
std::vector<std::vector<size_t>> Clusters(const std::vector<ClipperLib::IntRect>& boxes);
// Normalize() of the polygons, cluster by cluster of contours whose boxes meet (each item a set
// of polygons, such as the contours of one shape; `itemsAreNormal` when each item already is).
Paths NormalizeApart(std::vector<Paths>& items, ClipperLib::PolyFillType fill, bool itemsAreNormal);

// A polygon result as a region: each polygon reversed (outer contours clockwise, as the host
// has them) and fitted with cubic Béziers.
Region ToRegion(const Paths& paths);

}  // namespace zvhost::geom::detail
