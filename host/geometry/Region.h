// The shapes the geometry engine works on: contours of Bézier segments and the filled regions
// they bound.
//
// Coordinates are points with y up. A contour is a list of segments as a path holds them
// (IllustratorAPI/AIPath.h): the curve from segment i to i+1 is p_i, out_i, in_{i+1}, p_{i+1}; a
// closed contour also has the curve from the last segment back to the first. A straight curve
// has both handles on their anchors.
//
// Orientation follows the host's path area (PathSignedArea, the Path suite's GetPathArea):
// clockwise is a positive area, which is the negative of the shoelace area with y up.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "AIPath.h"

namespace zvhost::geom {

struct Contour {
    std::vector<AIPathSegment> segments;
    bool closed = true;
};

// The filled area of one object: a path, or all members of a compound path. An open contour
// fills as if a straight line closed it.
struct Region {
    std::vector<Contour> contours;
    bool evenOdd = false;  // fill rule: even-odd rather than non-zero winding
};

enum class Join { kRound, kBevel, kMiter };

// Curves are flattened to polylines within this distance before the polygon operations.
constexpr double kFlattenTolerance = 0.01;
// Round joins and caps are polygons whose sides stay within this distance of the arc.
constexpr double kArcTolerance = 0.01;
// Results are fitted back to cubic Béziers that stay within this distance of the polygon result.
constexpr double kFitTolerance = 0.05;
// The polygons are worked on in integer units of 1/kPolygonScale point: 0.0001 pt, and a page of
// ±100,000 pt stays in the range where the clipper computes with 64-bit integers.
constexpr double kPolygonScale = 10000;
// Coordinates (anchors, handles, offsets, stroke widths) larger than this are refused.
constexpr double kMaxCoordinate = 1e7;

// Input the engine cannot take: a coordinate that is not finite or is beyond kMaxCoordinate, a
// negative dash length. Its message names the problem; callers report it as bad input.
// (Running out of memory throws std::bad_alloc as usual.)
class GeometryError : public std::runtime_error {
public:
    explicit GeometryError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zvhost::geom
