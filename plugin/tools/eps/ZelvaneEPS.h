// EPS output for the RIP: one EPS file per planned ink layer, or one EPS file of the whole
// document, written through the host and reverted afterwards. The print-bounds helpers and the
// save dialog here are lent to the other output commands through the ZVEPS wrappers.
#pragma once
#include <cstddef>

#include "AIArt.h"
#include "ASTypes.h"

void ZelvaneEPS();
void ZelvaneEPSv13();
void ZelvaneEPSv12();

// The host's save dialog starting at the ZVEpsFilePath location; on OK the full path goes to
// `out` (capacity bytes) and to the preference. False on Cancel.
bool PutFileDialog(const char* title, const char* defaultName, char* out, size_t capacity);
void GetCurrentDateTime(ai::int16* hour, ai::int16* minute, ai::int16* second);
ASErr GetMaxBounds(AIRealRect* rect);
ASErr GetPrintBounds(AILayerHandle layer, AIRealRect* rect);
ASErr GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect);
ASErr CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect);

// The path without its extension: a "." among the last five characters (never the first
// character) ends the stem.
void RemovePathExtension(char* path);
// stem + "_ZV_LAYER_<count>_<stamp>_<number>_<code>.eps"; false when it does not fit.
bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code);

bool PutFileDialogZVEPS(const char* title, const char* defaultName, char* out, size_t capacity);
void GetCurrentDateTimeZVEPS(ai::int16* hour, ai::int16* minute, ai::int16* second);
ASErr GetMaxBoundsZVEPS(AIRealRect* rect);
ASErr CreateBoundsPathZVEPS(AILayerHandle layer, const AIRealRect& rect);
