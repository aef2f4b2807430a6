// Pathfinder operations, offsets and stroke outlines on filled regions.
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

#include "AIColor.h"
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

// The region grown (delta > 0) or shrunk (delta < 0) by |delta| points. Where the region's
// boundary has a corner (an anchor of the input where the direction changes, or a point where
// contours cross) the offset sides meet as `join` asks; a miter whose length over 2|delta|
// exceeds `miterLimit` is beveled, as PostScript strokes do. Along curves the offset is exact to
// the tolerances.
Region Offset(const Region& region, double delta, Join join, double miterLimit);

// The area a stroke of `path` paints: `stroke.width`, its cap (butt, round, projecting), its join
// at the anchors (with the PostScript miter limit rule) and its dashes (array and phase, as
// PostScript's setdash; each contour starts the pattern anew). The stroke's colour is not used.
// A width of 0 or less paints nothing.
Region OutlineStroke(const Contour& path, const AIStrokeStyle& stroke);

// The contour's area in the host's sign: clockwise positive (an open contour closed by a line).
double SignedArea(const Contour& contour);
// The region's filled area (its contours' signed areas summed: right for the results above, whose
// holes run against their outer contours).
double RegionArea(const Region& region);

}  // namespace zvhost::geom
