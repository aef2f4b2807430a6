// Path geometry: segment numbering, rotating and reversing a closed path's segment list, the
// signed area and direction of a path, point-in-path and path-in-path tests by winding angle, the
// orientation of the selected paths (outer contours one way, holes the other) and the removal of
// selected paths that paint nothing. Curves are flattened by the host's path construction suite.
// With y pointing up, a clockwise path has a positive area; zero-area paths count as clockwise.
#pragma once
#include "AIArt.h"

// i + 1, or 0 when i + 1 equals count (16-bit arithmetic).
ai::int16 NextSegmentNumber(ai::int16 i, ai::int16 count);
// Moves the first n segments of a closed path to the end of its list; an open path and n = 0
// are left alone.
ASErr RotateStartSegment(AIArtHandle path, ai::int16 n);
// Reverses a closed path's segment order keeping its first anchor first (s0 s1 s2 s3 becomes
// s0 s3 s2 s1); an open path is left alone.
ASErr ReverseClosedPath(AIArtHandle path);
// The signed area, summed over the flattened outline (the last segment joined back to the first).
ASErr GetPathArea(AIArtHandle path, float* area);
// Whether the path's signed area is >= 0. A failure is raised in the caller's frame.
bool IsClockwisePath(AIArtHandle path);
// Whether every flattened point of `inner` lies inside `outer`.
ASErr JudgeInsidePath(AIArtHandle inner, AIArtHandle outer, bool* inside);
// Whether `point` lies inside the closed outline of `path`: the winding angle around the point
// exceeds pi in magnitude.
ASErr JudgeInsidePoint(AIArtHandle path, const AIRealPoint& point, bool* inside);
// The signed angle at q from p to r in radians, counter-clockwise positive; 0 when two of the
// points are equal.
double CalcAngleOfThreePoints(const AIRealPoint& p, const AIRealPoint& q, const AIRealPoint& r);
// Orients the selected paths: with mode false, outer contours clockwise and the paths nested in
// them alternately the other way (mode true: the opposite). Needs at least two selected paths.
ASErr InsideOutsideTurnControl(bool mode);
// Deletes the selected paths that have neither fill nor stroke and are not clipping paths.
ASErr DeleteNullPath();
