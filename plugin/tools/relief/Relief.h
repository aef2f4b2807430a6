// The 2.5D (raised relief) output: the layered EPS output of the document, plus one emboss file
// holding the selected paths painted with the emboss spot colour of the chosen mode
// ("HstEmboss_Clear" in standard mode, "HstEmboss_Color" in high-speed mode). The emboss file's
// name carries the relief settings: the layer value of mode and level, the shape, the order and
// the level. The document is reverted after the output.
#pragma once
#include <cstddef>
#include <vector>

#include "AIArt.h"
#include "AIPathStyle.h"

namespace relief {

// The command: refuses an empty selection, runs the dialog (whose OK writes the files); a failure
// is shown and the document reverted.
void ZVOutput25DMain();

// The selected, visible paths and compound paths that are not part of a compound path, in
// selection order. Returns 0 or the host's error (the list is then empty).
ASErr GetSelectedPathArts(std::vector<AIArtHandle>& list);
// False when the object or any object around it is hidden. A host failure gives false and the
// error in *error.
bool IsArtVisible(AIArtHandle art, ASErr* error);
// True when any object around it is a compound path. A host failure gives false and the error.
bool IsArtParentTypeCompoundPath(AIArtHandle art, ASErr* error);

// The layered output with the emboss layer for `list` (errors shown, document reverted).
void ZelvaneEPSv13For25D(const std::vector<AIArtHandle>& list);
// The layer value written into the emboss file's name: mode 1 (standard) levels 1-5 give 4, 7,
// 10, 13, 17; mode 2 (high speed) levels 3-5 give 4, 5, 6 (levels 1 and 2 give 0). A mode or level
// outside the table gives kBadParameterErr.
ASErr GetLayerValuefromLevel(ai::int32 mode, ai::int32 level, ai::int32* value);
// stem + "_ZV_LAYER_<count>_<stamp>_<number>_30<value><shape><order><level>.eps"; false when it
// does not fit.
bool EmbossFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                    ai::int32 layerValue, ai::int32 shape, ai::int32 order, ai::int32 level);
// Builds the Temp layer of the emboss file: a copy of each object of `list` (or of the clipping
// group that encloses it) painted with the emboss colour, every other layer but the top one
// hidden. Returns 0 or the host's error.
ASErr MakeSpotLayerFor25D(const std::vector<AIArtHandle>& list);
// Paints a style's fill with the emboss colour (made or redefined first) and its stroke not at
// all; the rest of the style is kept. Returns 0 or the host's error.
ASErr SetHstEmbossClearStyle(AIPathStyle* style);
ASErr SetHstEmbossColorStyle(AIPathStyle* style);

// The dialog (its OK runs the output); answers the item that closed it (1 OK, 2 Cancel).
ai::int32 ShowReliefDialog();

}  // namespace relief
