// Fitting cubic Béziers to the polygons the geometry engine computes.
#pragma once
#include <vector>

#include "geometry/Region.h"

namespace zvhost::geom {

// The closed polygon `points` (in points, its first point not repeated at its end) as a closed
// contour of cubic Béziers within kFitTolerance of it. The polygon is cut at sharp corners (a
// turn far beyond what flattening a curve to kFlattenTolerance makes) and at the ends of edges
// much longer than their neighbours, which stay straight segments with the handles on their
// anchors; each run between the cuts is fitted, and split where a fit strays. Corners get
// corner = true; anchors where the curve goes on smoothly get false.
Contour FitClosedPolygon(const std::vector<AIRealPoint>& points);

}  // namespace zvhost::geom
