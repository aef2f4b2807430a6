// Finishing the anchor points of an imported subpath the way the host's paths hold them.
#pragma once
#include <vector>

#include "AIPath.h"

namespace zvhost {

// For a closed subpath whose last anchor returns to its start, folds that anchor onto the first
// (the path's closing segment draws the curve); then marks as smooth (not corner) every anchor
// whose two handles lie on one line on opposite sides.
void FinishAnchorPoints(std::vector<AIPathSegment>& segs, bool closed);

}  // namespace zvhost
