// EPS output for the RIP: one EPS file per planned ink layer (layered output), or one EPS file of
// the whole document, written through the host and reverted afterwards.
#pragma once
#include <cstddef>

namespace eps {

// The command: the layered output when "PrintLayerCheck" is on, otherwise the single file.
void ZelvaneEPS();
// One file per ink layer of the plan, named LayerFileName, each with the document's bounds
// rectangle so that the files register with each other.
void WriteLayeredEps();
// The whole document as one file at the chosen path.
void WriteSingleEps();

// stem + "_ZV_LAYER_<count>_<stamp>_<number>_<code>.eps"; false when it does not fit.
bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code);

}  // namespace eps
