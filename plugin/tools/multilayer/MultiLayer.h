// Multi-layer output: prepares a document of at least two visible layers for printing in several
// passes by inserting, directly under its top layer, "white" (3 layers), "white" and "black"
// (4 layers) or "white", "black" and "white" (5 layers), each holding a rectangle over the
// printable area of the visible layers in its marker colour. The layers stay in the document.
#pragma once
#include "AIColor.h"
#include "AILayer.h"

namespace multilayer {

// The command: refuses a document with fewer than two visible layers, runs the dialog (whose OK
// inserts the layers). A failure is shown and the document reverted.
void MultiLayerMain();

// The marker colours: "white" is yellow 100 %; "black" is black 100 % in the five-layer variant
// and black 30 % (the single-precision 0.3) in the four-layer one.
AIColor WhiteMarkerColor();
AIColor BlackMarkerColor(ai::int16 variant);

// A closed rectangle on `rect`, on top inside the layer, filled with `color` and not stroked.
ASErr CreateBoundsPath(AILayerHandle layer, AIColor color, const AIRealRect& rect);
// Inserts the layers of `variant` (1, 3, or anything else for the four-layer set) directly under
// the top layer. Failures are raised in the caller's frame.
void InsertMarkerLayers(ai::int16 variant);

}  // namespace multilayer
