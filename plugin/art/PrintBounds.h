// The print-bounds helpers every output and artwork tool uses: a numbered working layer, the
// copy of the needed selected art into it, the printable bounds of a layer or of the document
// (a clipped group counts as its clipping path), and the rectangle that marks those bounds in
// every file of one job so that the files register with each other. Where tools need different
// behaviour the difference is an option, named by what it changes.
#pragma once
#include "AIArtSet.h"
#include "AILayer.h"
#include "AIPathStyle.h"

namespace art {

// Inserts a visible layer, placed by `paintOrder`, titled `baseName` followed by the smallest
// number from 1 that no layer uses ("ZV_Taper_Layer3").
ASErr CreateLayer(const char* baseName, AILayerHandle* layer, ai::int16 paintOrder = kPlaceAboveAll);
// Makes a new group inside the layer's group, on top, and duplicates into it (at the bottom,
// so the copies keep their stacking) every object of the set that IsNeedsArt accepts.
ASErr CopyObjectInGroup(AIArtSet set, AILayerHandle layer, AIArtHandle* group);
// Whether `art` must be copied on its own: not a layer's group, and not inside an object of the
// set (which is copied whole). A failure is raised in the caller's frame.
bool IsNeedsArt(AIArtHandle art, AIArtSet set);

// How the bounds walk treats an object with the hidden attribute.
enum class HiddenArt {
    kMeasured,             // like any other object
    kSkippedWithContents,  // neither it nor anything inside it counts
    // Not measured; the walk goes on into its contents, and the next object is measured without
    // this test (the EPS output measures so).
    kPassedOver,
};

struct PrintBoundsOptions {
    HiddenArt hidden = HiddenArt::kMeasured;
    // A locked object is unlocked before it is measured: the output commands work on every
    // object and put the locks back when they revert the document.
    bool unlockLocked = false;
};

// The union of the bounds of the layer's art, a clipped group counting as its clipping path's
// bounds; (0, 0, 0, 0) for a layer without art.
ASErr GetPrintBounds(AILayerHandle layer, AIRealRect* rect, const PrintBoundsOptions& options = {});
// The union of the bounds of the group's direct children that are clipping paths; `found` tells
// whether there was any.
ASErr GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect);
// The print bounds of all visible layers together; (0, 0, 0, 0) when nothing is visible.
ASErr GetMaxBounds(AIRealRect* rect, const PrintBoundsOptions& options = {});

struct BoundsPathOptions {
    // Placed by `paintOrder` relative to `target`, or to the layer's group when `target` is null.
    ai::int16 paintOrder = kPlaceInsideOnTop;
    AIArtHandle target = nullptr;
    // Selected (through SetDeepAttr) once made.
    bool select = false;
    // Filled white (PaintWhite) instead of unpainted.
    bool white = false;
    // Filled with this colour and not stroked, instead of unpainted (takes precedence over white).
    const AIColor* fill = nullptr;
};

// Paints a style's fill white (four-colour 0, 0, 0, 0) and its stroke not at all, keeping the rest:
// the paint that covers what lies below it on every plate.
void PaintWhite(AIPathStyle& style);

// A closed rectangle on `rect` in `layer`, unpainted unless `options` paints it.
ASErr CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect, const BoundsPathOptions& options = {});

}  // namespace art
