// The subtract command: for the artwork of the lowest layer that holds selected art (the target),
// a mask of the shapes selected on the layers above it and the inverse of that mask, each on a
// new layer on top of the document in front of a copy of the target's artwork. The mask is the
// shapes filled white; the inverse mask is a white rectangle over the target and the shapes with
// the shapes cut out of it. The existing layers are left as they are.
#pragma once
#include "AIArtSet.h"
#include "AILayer.h"

namespace subtract {

// The menu command: cautions when fewer than two visible layers hold a selection, an alert for
// any other failure, and the document as before whenever nothing is made.
void SubtractArea();

// Duplicates every object of the source layer, in its stacking order, inside the destination
// layer at the bottom, and selects each copy with everything in it.
ASErr CopyObjectByLayer(AILayerHandle source, AILayerHandle destination);
// Duplicates the objects of the set that IsNeedsArt accepts inside the layer at the bottom and
// selects each copy with everything in it.
ASErr CopyObject(AIArtSet set, AILayerHandle layer);
// The inverse-mask layer: a white rectangle over the target's and the shapes' bounds with the
// cutting shapes taken out of it, in front of a copy of the target's art. kErrNoData2 when the
// shapes have no extent.
ASErr CreateInverseMask(AILayerHandle target, AIArtSet cutting);
// The mask layer: the cutting shapes filled white, in front of a copy of the target's art.
ASErr CreateMask(AILayerHandle target, AIArtSet cutting);

}  // namespace subtract
