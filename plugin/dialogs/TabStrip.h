// The strip of one tab drawn over a dialog's settings area (the braille and watermark dialogs).
#pragma once
#include "ADMDrawer.h"

// Draws, over the drawer's whole bounds, a tab labelled `label` at the left of a strip and the
// frame of the area below it.
void DrawTabImage(ADMDrawerRef drawer, const char* label);
