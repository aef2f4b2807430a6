// Pathfinder operations on filled regions.
//
// Every operation flattens its input's curves to kFlattenTolerance, works on the polygons in
// integer coordinates (kPolygonScale units per point), and fits the polygon result back to cubic
// Béziers within kFitTolerance: straight runs stay straight segments (handles on the anchors),
// sharp corners become corner anchors, the anchors inside smooth runs are smooth.
//
// Results are regions with non-zero fill whose outer contours are clockwise (positive host area,
// see Region.h) and whose holes are counter-clockwise (negative host area); they are closed.
//
// All operations throw GeometryError for input they cannot take and std::bad_alloc when memory
// runs out.
#pragma once
#include <utility>
#include <vector>

#include "geometry/Region.h"

namespace zvhost::geom {

// The area inside any of the shapes.
Region Unite(const std::vector<Region>& shapes);
// The area inside all of the shapes (empty for no shapes).
Region Intersect(const std::vector<Region>& shapes);
// The area inside an odd number of the shapes.
Region Exclude(const std::vector<Region>& shapes);
// `back` minus the area inside any of `fronts`.
Region Subtract(const Region& back, const std::vector<Region>& fronts);

// Painter's merge: shapes in paint order, back to front, each with a colour key. Each shape keeps
// only what no shape in front of it covers; then the visible pieces of equal key are united.
// Answers one region per key that still shows, in back-to-front order of the key's first shape.
std::vector<std::pair<int, Region>> Merge(const std::vector<std::pair<int, Region>>& backToFront);

// The contour's area in the host's sign: clockwise positive (an open contour closed by a line).
double SignedArea(const Contour& contour);
// The region's filled area (its contours' signed areas summed: right for the results above, whose
// holes run against their outer contours).
double RegionArea(const Region& region);

}  // namespace zvhost::geom
