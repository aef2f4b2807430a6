/*
 * Tidies an imported subpath in place, first merging a duplicated closing anchor and then
 * classifying corners, so the merged anchor is judged with both its final handles.
 */
#include "geometry/AnchorPoints.h"

#include <cmath>

namespace zvhost {

void FinishAnchorPoints(std::vector<AIPathSegment>& segs, bool closed)
{
    if (closed && segs.size() > 1) {
        const AIPathSegment& last = segs.back();
        const AIRealPoint& start = segs.front().p;
        // The tolerance grows with the coordinates, absorbing rounding error.
        double tol = 1e-9 * (1 + std::fabs(start.h) + std::fabs(start.v));
        if (std::fabs(last.p.h - start.h) <= tol && std::fabs(last.p.v - start.v) <= tol) {
            segs.front().in = last.in;
            segs.pop_back();
        }
    }
    for (AIPathSegment& seg : segs) {
        double ix = seg.in.h - seg.p.h, iy = seg.in.v - seg.p.v, ox = seg.out.h - seg.p.h, oy = seg.out.v - seg.p.v;
        double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
        // Anchors with a missing handle keep their existing corner flag.
        if (li > 1e-9 && lo > 1e-9) {
            double cross = (ix * oy - iy * ox) / (li * lo), dot = (ix * ox + iy * oy) / (li * lo);
            seg.corner = !(std::fabs(cross) < 1e-4 && dot < 0);
        }
    }
}

}  // namespace zvhost
