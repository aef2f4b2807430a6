#include "geometry/PathOps.h"

#include <algorithm>

#include "geometry/PathMeasure.h"
#include "geometry/PolygonBridge.h"

namespace zvhost::geom {

using namespace detail;
using ClipperLib::Clipper;

namespace {

// The shapes normalized one by one (each point inside a shape has winding 1 from that shape
// alone), so that one sweep over all of them can count how many shapes cover a point.
std::vector<Paths> NormalizedEach(const std::vector<Region>& shapes)
{
    std::vector<Paths> each;
    each.reserve(shapes.size());
    for (const Region& shape : shapes) each.push_back(NormalizedRegion(shape));
    return each;
}

Paths NormalizedShapes(const std::vector<Region>& shapes)
{
    Paths all;
    for (const Region& shape : shapes) {
        Paths p = NormalizedRegion(shape);
        all.insert(all.end(), std::make_move_iterator(p.begin()), std::make_move_iterator(p.end()));
    }
    return all;
}

}  // namespace

Region Unite(const std::vector<Region>& shapes)
{
    std::vector<Paths> each = NormalizedEach(shapes);
    return ToRegion(NormalizeApart(each, ClipperLib::pftNonZero, true));
}

Region Intersect(const std::vector<Region>& shapes)
{
    if (shapes.empty()) return Region{};
    Paths inside = NormalizedRegion(shapes[0]);
    for (size_t i = 1; i < shapes.size() && !inside.empty(); ++i) {
        Clipper clipper;
        clipper.AddPaths(inside, ClipperLib::ptSubject, true);
        clipper.AddPaths(FlattenRegion(shapes[i], nullptr), ClipperLib::ptClip, true);
        inside = Execute(clipper, ClipperLib::ctIntersection, ClipperLib::pftNonZero, FillOf(shapes[i]));
    }
    return ToRegion(inside);
}

Region Exclude(const std::vector<Region>& shapes)
{
    // Each normalized shape adds one to the winding inside it, so even-odd keeps the points an
    // odd number of shapes cover.
    std::vector<Paths> each = NormalizedEach(shapes);
    return ToRegion(NormalizeApart(each, ClipperLib::pftEvenOdd, true));
}

Region Subtract(const Region& back, const std::vector<Region>& fronts)
{
    Clipper clipper;
    clipper.AddPaths(FlattenRegion(back, nullptr), ClipperLib::ptSubject, true);
    clipper.AddPaths(NormalizedShapes(fronts), ClipperLib::ptClip, true);
    return ToRegion(Execute(clipper, ClipperLib::ctDifference, FillOf(back), ClipperLib::pftNonZero));
}

std::vector<std::pair<int, Region>> Merge(const std::vector<std::pair<int, Region>>& backToFront)
{
    // From the front backwards: each shape shows what the shapes already seen (in front of it) do
    // not cover, and then joins them.
    const size_t n = backToFront.size();
    std::vector<Paths> visible(n);
    Paths covered;
    for (size_t i = n; i-- > 0;) {
        Paths shape = NormalizedRegion(backToFront[i].second);
        if (shape.empty()) continue;
        if (covered.empty()) {
            visible[i] = shape;
            covered = std::move(shape);
            continue;
        }
        Clipper difference;
        difference.AddPaths(shape, ClipperLib::ptSubject, true);
        difference.AddPaths(covered, ClipperLib::ptClip, true);
        visible[i] = Execute(difference, ClipperLib::ctDifference, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        if (i == 0) break;
        Clipper unite;
        unite.AddPaths(covered, ClipperLib::ptSubject, true);
        unite.AddPaths(shape, ClipperLib::ptClip, true);
        covered = Execute(unite, ClipperLib::ctUnion, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }

    // The visible pieces of each key, keys in the order they first appear.
    std::vector<int> keys;
    for (const auto& shape : backToFront)
        if (std::find(keys.begin(), keys.end(), shape.first) == keys.end()) keys.push_back(shape.first);
    std::vector<std::pair<int, Region>> result;
    for (int key : keys) {
        Paths pieces;
        for (size_t i = 0; i < n; ++i)
            if (backToFront[i].first == key) pieces.insert(pieces.end(), visible[i].begin(), visible[i].end());
        Paths united = Normalize(pieces, ClipperLib::pftNonZero);
        if (!united.empty()) result.emplace_back(key, ToRegion(united));
    }
    return result;
}

double SignedArea(const Contour& contour) { return PathSignedArea(contour.segments, contour.closed); }

double RegionArea(const Region& region)
{
    double area = 0;
    for (const Contour& c : region.contours) area += SignedArea(c);
    return area;
}

}  // namespace zvhost::geom
