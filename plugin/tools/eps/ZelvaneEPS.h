// EPS output for the RIP: one EPS file per planned ink layer (layered output), or one EPS file of
// the whole document, written through the host and reverted afterwards.
#pragma once
#include <cstddef>
#include <functional>

#include "ASTypes.h"
#include "ink/SpotColorPlan.h"

namespace eps {

// A layered output: the state its analysis fills, how its files are named and how the artwork of
// one ink is built. The EPS output and the 2.5D output (which adds the emboss ink) differ only so.
struct LayeredOutput {
    SpotColorState* state = nullptr;
    // Objects the command works on besides the document's inks (the 2.5D output's selection);
    // passed to the analysis.
    size_t selectedCount = 0;
    // The file of plan entry `index` (0-based) under `stem`; false when it does not fit.
    std::function<bool(char* out, size_t capacity, const char* stem, const char* stamp, int index)> fileName;
    // Builds the Temp layer of one plan entry's type; 0 or the host's error.
    std::function<ASErr(ai::int32 type)> buildLayer;
};

// The command: the layered output when "PrintLayerCheck" is on, otherwise the single file.
void ZelvaneEPS();
// One file per ink layer of the plan, named LayerFileName, each with the document's bounds
// rectangle so that the files register with each other.
void WriteLayeredEps();
// The layered output of `job`: analysis, save dialog, one file per plan entry, each written with
// the bounds rectangle and then reverted; errors are shown (not a cancel) and the document is
// reverted at the end whatever happened.
void WriteLayeredOutput(const LayeredOutput& job);
// The whole document as one file at the chosen path.
void WriteSingleEps();

// stem + "_ZV_LAYER_<count>_<stamp>_<number>_<code>.eps"; false when it does not fit.
bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code);

}  // namespace eps
