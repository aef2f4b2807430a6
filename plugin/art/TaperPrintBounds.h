// The taper tool's print-bounds helpers: its working layer, the copy of the needed selected art
// into one group on that layer, the printable bounds of a layer (clipped groups measured by their
// clipping path) and the unpainted rectangle on given bounds. Other tools keep their own variants
// of these helpers; these are the taper tool's and live in their own namespace so that the
// variants never meet at link time.
#pragma once
#include "AIArtSet.h"
#include "AILayer.h"

namespace taper {

// Inserts a visible layer above all others titled with the translated "ZV_Taper_Layer" followed
// by the smallest number from 1 that no layer uses. The taper tool always uses that base name,
// whatever `name` says.
ASErr CreateLayer(const char* name, AILayerHandle* layer);
// Makes a new group inside the layer's group, on top, and duplicates into it (at the bottom,
// so the copies keep their stacking) every object of the set that IsNeedsArt accepts.
ASErr CopyObjectInGroup(AIArtSet set, AILayerHandle layer, AIArtHandle* group);
// Whether `art` must be copied on its own: not a layer's group, and not inside an object of the
// set (which is copied whole). A failure is raised in the caller's frame.
bool IsNeedsArt(AIArtHandle art, AIArtSet set);
// The union of the bounds of the layer's art, a clipped group counting as its clipping path's
// bounds; (0, 0, 0, 0) for a layer without art.
ASErr GetPrintBounds(AILayerHandle layer, AIRealRect* rect);
// The union of the bounds of the group's direct children that are clipping paths; `found` tells
// whether there was any.
ASErr GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect);
// A closed, unpainted, selected rectangle on `rect`, placed by `paintOrder` relative to the
// layer's group.
ASErr CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect, ai::int16 paintOrder);

}  // namespace taper
