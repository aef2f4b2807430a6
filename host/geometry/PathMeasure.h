// Measures of Bézier paths: signed area and length.
#pragma once
#include <cstddef>
#include <vector>

#include "AIPath.h"

namespace zvhost {

// Signed area enclosed by the path, clockwise positive (y up). An open path is measured as if a
// straight line closed it.
double PathSignedArea(const AIPathSegment* segments, size_t count, bool closed);

// Length along the curves (a closed path includes its closing curve), flattened to `tolerance`.
double PathLength(const AIPathSegment* segments, size_t count, bool closed, double tolerance);

// The same for any contiguous list of segments (a vector, a path's shared list).
template <class Segments>
double PathSignedArea(const Segments& segments, bool closed)
{
    return PathSignedArea(segments.data(), segments.size(), closed);
}
template <class Segments>
double PathLength(const Segments& segments, bool closed, double tolerance)
{
    return PathLength(segments.data(), segments.size(), closed, tolerance);
}

}  // namespace zvhost
