// Normalizing many polygons that lie together by halving the plane. A sweep of the clipper keeps
// every edge its scan line crosses; over a drawing of thousands of touching shapes that is a whole
// row of them at every step, so one sweep costs far more than the shapes' count. Cut at a line,
// each half holds half the shapes and half the row; the halves meet only on the cut, where their
// contours are stitched together (PolygonStitch.cpp).
//
// Each polygon that reaches past a side's edge is clipped to that side. Clipping to a half-plane
// keeps the winding number of every point of that half (a ray from the point away from the edge
// meets the same edges), so each half is normalized under the same fill rule: each result is the
// whole result within its half, and the two together make it up.
#include <algorithm>
#include <cmath>

#include "geometry/PolygonBridge.h"

namespace zvhost::geom::detail {

namespace {

using ClipperLib::cInt;

struct Cut {
    bool alongX;  // the cut is the line x = at (else y = at)
    cInt at;
};

cInt Coord(const IntPoint& p, bool alongX) { return alongX ? p.X : p.Y; }

// The part of a closed polygon on the low side of the cut (coordinate ≤ at) or on its high side,
// edges along the cut closing it where it crossed.
Path ClipToSide(const Path& path, const Cut& cut, bool low)
{
    const cInt line = cut.at;
    auto inside = [&](const IntPoint& p) { return low ? Coord(p, cut.alongX) <= line : Coord(p, cut.alongX) >= line; };
    auto crossing = [&](const IntPoint& a, const IntPoint& b) {
        // Computed from the lower end whichever way the edge runs, so both halves get the same point.
        const bool aLower = Coord(a, cut.alongX) < Coord(b, cut.alongX);
        const IntPoint& from = aLower ? a : b;
        const IntPoint& to = aLower ? b : a;
        const cInt cf = Coord(from, cut.alongX), ct = Coord(to, cut.alongX);
        const cInt of = Coord(from, !cut.alongX), ot = Coord(to, !cut.alongX);
        const long double t = (long double)(line - cf) / (long double)(ct - cf);
        const cInt other = (cInt)std::llround((long double)of + t * (long double)(ot - of));
        return cut.alongX ? IntPoint(line, other) : IntPoint(other, line);
    };
    Path out;
    out.reserve(path.size() + 4);
    for (size_t i = 0; i < path.size(); ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % path.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        // Strictly on opposite sides: a point on the line is inside for both.
        if (ia != ib && Coord(a, cut.alongX) != line && Coord(b, cut.alongX) != line) out.push_back(crossing(a, b));
    }
    return out;
}

// Where to cut: at the median of the polygons' centres along one axis.
Cut ChooseCut(const std::vector<ClipperLib::IntRect>& boxes, bool alongX)
{
    std::vector<cInt> centres;
    centres.reserve(boxes.size());
    for (const ClipperLib::IntRect& b : boxes)
        centres.push_back(alongX ? b.left + (b.right - b.left) / 2 : b.top + (b.bottom - b.top) / 2);
    std::nth_element(centres.begin(), centres.begin() + (long)centres.size() / 2, centres.end());
    return Cut{alongX, centres[centres.size() / 2]};
}

// The polygons divided at the cut, each side with every polygon that reaches into it (clipped to
// it); false when the division would not make either side smaller.
bool Divide(const Paths& paths, const std::vector<ClipperLib::IntRect>& boxes, const Cut& cut, Paths& low, Paths& high)
{
    low.clear();
    high.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        const ClipperLib::IntRect& b = boxes[i];
        const cInt lo = cut.alongX ? b.left : b.top, hi = cut.alongX ? b.right : b.bottom;
        if (lo < cut.at) {
            if (hi <= cut.at) low.push_back(paths[i]);
            else if (Path part = ClipToSide(paths[i], cut, true); part.size() >= 3) low.push_back(std::move(part));
        }
        if (hi > cut.at) {
            if (lo >= cut.at) high.push_back(paths[i]);
            else if (Path part = ClipToSide(paths[i], cut, false); part.size() >= 3) high.push_back(std::move(part));
        }
    }
    // Each side must be well below the whole, or the halving would not end.
    const size_t limit = paths.size() - paths.size() / 4;
    return !low.empty() && !high.empty() && low.size() <= limit && high.size() <= limit;
}

}  // namespace

Paths NormalizeBySplitting(const Paths& paths, ClipperLib::PolyFillType fill)
{
    std::vector<ClipperLib::IntRect> boxes;
    boxes.reserve(paths.size());
    ClipperLib::IntRect all{0, 0, 0, 0};
    for (const Path& p : paths) {
        boxes.push_back(BoundsOf({p}));
        const ClipperLib::IntRect& b = boxes.back();
        if (boxes.size() == 1) all = b;
        all.left = std::min(all.left, b.left), all.right = std::max(all.right, b.right);
        all.top = std::min(all.top, b.top), all.bottom = std::max(all.bottom, b.bottom);
    }
    const bool wide = all.right - all.left >= all.bottom - all.top;
    Paths low, high;
    Cut cut{};
    bool divided = false;
    for (bool alongX : {wide, !wide}) {
        cut = ChooseCut(boxes, alongX);
        if ((divided = Divide(paths, boxes, cut, low, high))) break;
    }
    if (!divided) return NormalizeInOneSweep(paths, fill);

    Paths lowDone = Normalize(low, fill), highDone = Normalize(high, fill);
    return StitchAlongLine(lowDone, highDone, cut.alongX, cut.at);
}

}  // namespace zvhost::geom::detail
