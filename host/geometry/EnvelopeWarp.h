// The envelope warps: mapping paths through a warp, curves subdivided where a cubic through the
// mapped points would stray from the exact image by more than a tolerance.
#pragma once
#include <vector>

#include "AIPath.h"
#include "geometry/Bezier.h"

namespace zvhost {

// Warp style 1: about the vertical line x = centre, x is scaled by 1 − f at y = bottom and by
// 1 + f at y = top, linearly in y (also beyond the two); y stays. A box of no height scales by 1.
class VerticalTaperWarp {
public:
    VerticalTaperWarp(const Box& bounds, double distortion);
    AIRealPoint Map(AIRealPoint p) const;
    // The horizontal scale at height y.
    double Factor(double y) const { return fBase + fSlope * y; }

    // Maps a path's anchors exactly; the curve between two anchors is replaced by as many cubic
    // pieces as keep it within `tolerance` of the exact image. A straight segment that stays
    // straight stays a line (handles on their anchors). The result has the same closedness.
    std::vector<AIPathSegment> MapPath(const std::vector<AIPathSegment>& segments, bool closed,
                                       double tolerance) const;

private:
    // d/dx and d/dy of the mapped x at p (the mapped y is y).
    void Jacobian(AIRealPoint p, double& dxdx, double& dxdy) const;
    void MapPiece(const AIRealPoint c[4], bool straight, double tolerance, int depth,
                  std::vector<AIPathSegment>& out) const;

    double fCentre, fBase, fSlope;
};

}  // namespace zvhost
