// Measures of Bézier paths: signed area and length.
#pragma once
#include <vector>

#include "AIPath.h"

namespace zvhost {

// Signed area enclosed by the path, clockwise positive (y up). An open path is measured as if a
// straight line closed it.
double PathSignedArea(const std::vector<AIPathSegment>& segments, bool closed);

// Length along the curves (a closed path includes its closing curve), flattened to `tolerance`.
double PathLength(const std::vector<AIPathSegment>& segments, bool closed, double tolerance);

}  // namespace zvhost
