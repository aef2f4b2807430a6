// Building the artwork of one ink layer: a temporary layer "Temp" at the bottom of the document
// holding copies of every visible object painted with that ink (or the clipping group that
// encloses it), silver-layer stand-in colours, white knock-outs, and every other layer hidden.
// The caller writes the file and reverts the document with the host's undo.
#pragma once
#include "AIArt.h"
#include "AIColor.h"
#include "ink/SpotColorPlan.h"

// Builds the Temp layer for layer type T. Returns 0 or the host's error.
ASErr MakeSpotLayer(SpotColorState& state, ai::int64 T);
// What must be copied for `art`: the art itself, or the outermost enclosing group that carries
// its clipping.
ASErr getClippingArt(AIArtHandle art, AIArtHandle* result);
// Writes into `out` the "HST_EM_01" (full metallic) or "HST_EM_02" (50 %) stand-in colour
// wherever `in` has a spot colour, for the fill and/or the stroke.
ASErr SetHSTEM01Style(AIPathStyle* out, AIPathStyle in, unsigned char fillFlag, unsigned char strokeFlag);
ASErr SetHSTEM02Style(AIPathStyle* out, AIPathStyle in, unsigned char fillFlag, unsigned char strokeFlag);

namespace ink {

// The document's spot colour `name` with the alternate `cmyk`: made when there is none of that
// name, otherwise brought back to this definition (a user may have changed it). Raised on failure.
AICustomColorHandle DefineSpotColor(const char* name, const AIFourColorStyle& cmyk);

}  // namespace ink
