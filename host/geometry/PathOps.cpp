#include "geometry/PathOps.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

// The boxes of a list of shapes on a uniform grid, for finding the shapes in front of one shape
// (later in the list) whose boxes meet its box. A box that would fill many cells is kept apart
// and tested against every query.
class BoxGrid {
public:
    BoxGrid(const std::vector<Paths>& shapes, const std::vector<ClipperLib::IntRect>& boxes) : fBoxes(boxes)
    {
        double width = 0, height = 0;
        size_t count = 0;
        for (size_t i = 0; i < shapes.size(); ++i)
            if (!shapes[i].empty()) {
                width += (double)(boxes[i].right - boxes[i].left);
                height += (double)(boxes[i].bottom - boxes[i].top);
                ++count;
            }
        if (count == 0) return;
        // Cells about twice the average box: most boxes touch one to four of them.
        fCell = std::max(1.0, 2 * std::max(width, height) / (double)count);
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].empty()) continue;
            long x0, y0, x1, y1;
            CellRange(boxes[i], x0, y0, x1, y1);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
                fLarge.push_back(i);
                continue;
            }
            for (long y = y0; y <= y1; ++y)
                for (long x = x0; x <= x1; ++x) fCells[Key(x, y)].push_back(i);
        }
        fSeen.assign(shapes.size(), (size_t)-1);
    }

    // The shapes after `self` whose boxes meet `box`, in list order.
    void Meeting(const ClipperLib::IntRect& box, size_t self, std::vector<size_t>& out)
    {
        out.clear();
        if (fSeen.empty()) return;
        auto consider = [&](size_t j) {
            if (j <= self || fSeen[j] == self) return;
            fSeen[j] = self;
            const ClipperLib::IntRect& b = fBoxes[j];
            if (b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom)
                out.push_back(j);
        };
        long x0, y0, x1, y1;
        CellRange(box, x0, y0, x1, y1);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
            // A large shape: test every box rather than visit many cells.
            for (size_t j = self + 1; j < fBoxes.size(); ++j) consider(j);
        } else {
            for (long y = y0; y <= y1; ++y)
                for (long x = x0; x <= x1; ++x) {
                    auto it = fCells.find(Key(x, y));
                    if (it != fCells.end())
                        for (size_t j : it->second) consider(j);
                }
            for (size_t j : fLarge) consider(j);
        }
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr long kMostCells = 64;

    void CellRange(const ClipperLib::IntRect& b, long& x0, long& y0, long& x1, long& y1) const
    {
        x0 = (long)std::floor((double)b.left / fCell);
        x1 = (long)std::floor((double)b.right / fCell);
        y0 = (long)std::floor((double)b.top / fCell);
        y1 = (long)std::floor((double)b.bottom / fCell);
    }
    static unsigned long long Key(long x, long y)
    {
        return (unsigned long long)(unsigned)(int)x << 32 | (unsigned)(int)y;
    }

    const std::vector<ClipperLib::IntRect>& fBoxes;
    double fCell = 1;
    std::unordered_map<unsigned long long, std::vector<size_t>> fCells;
    std::vector<size_t> fLarge;
    std::vector<size_t> fSeen;  // the query that last looked at each shape
};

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
    // Each shape shows what the shapes in front of it do not cover. Only those whose boxes meet
    // its own can cover any of it, and a grid of the boxes finds them, so that on a drawing of
    // many small objects each shape is cut by its few neighbours, not by everything in front.
    const size_t n = backToFront.size();
    std::vector<Paths> shapes(n), visible(n);
    std::vector<ClipperLib::IntRect> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        shapes[i] = NormalizedRegion(backToFront[i].second);
        if (!shapes[i].empty()) boxes[i] = BoundsOf(shapes[i]);
    }
    BoxGrid grid(shapes, boxes);
    std::vector<size_t> near;
    for (size_t i = 0; i < n; ++i) {
        if (shapes[i].empty()) continue;
        grid.Meeting(boxes[i], i, near);
        if (near.empty()) {
            visible[i] = shapes[i];
            continue;
        }
        Clipper difference;
        difference.AddPaths(shapes[i], ClipperLib::ptSubject, true);
        for (size_t j : near) difference.AddPaths(shapes[j], ClipperLib::ptClip, true);
        visible[i] = Execute(difference, ClipperLib::ctDifference, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }

    // The visible pieces of each key, keys in the order they first appear.
    std::vector<int> keys;
    for (const auto& shape : backToFront)
        if (std::find(keys.begin(), keys.end(), shape.first) == keys.end()) keys.push_back(shape.first);
    std::vector<std::pair<int, Region>> result;
    for (int key : keys) {
        std::vector<Paths> pieces;
        for (size_t i = 0; i < n; ++i)
            if (backToFront[i].first == key && !visible[i].empty()) pieces.push_back(std::move(visible[i]));
        Paths united = NormalizeApart(pieces, ClipperLib::pftNonZero, true);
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
