// A path's exact bounds as written, remembered with its segments. The output commands measure
// every path of a document before each ink layer, and the copies in a layer share their
// original's segments and usually its stroke: the same segments are measured with the same stroke
// again and again. The segment list keeps the first answer (model/SegmentList.h) with what it was
// measured for, and a later question for the same is answered from it.
#pragma once
#include "geometry/Bezier.h"
#include "model/Art.h"

namespace zvhost {

// The exact extents BoundsTracker::AddPath measures for `path` painted with its own style through
// the identity: PaintedOutlineBounds of the path's outline, the same to the last bit.
Box PathPaintedBounds(const PathArt& path);

}  // namespace zvhost
