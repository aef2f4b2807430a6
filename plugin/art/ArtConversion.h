// Turning art the tools cannot print or trace directly into plain paths: appearances, plug-in
// art and symbols expanded, text outlined, images replaced by their rectangles, clipping resolved.
// PileRecogniteProcess runs the whole chain on the selection and leaves plain selected paths,
// strokes outlined and merged. Every function opens its own error frame, frees the sets it made
// and returns the code.
#pragma once
#include "AIArt.h"

// The layer is visible and neither the art nor any of its ancestors is hidden. A failure is
// raised in the caller's frame.
bool VisibleArt(AIArtHandle art);

// Resets the blending mode of every visible object (the selected ones when `selectedOnly`) and
// expands its appearance.
ASErr ExpandArtStyle(bool selectedOnly);
// Expands plug-in art and symbol instances into ordinary art; `count` is the number expanded.
ASErr ExpandPluginArt(bool selectedOnly, int* count);
// Turns text frames and legacy text into filled outlines: the selected ones when `selectedOnly`
// (the outlines are then selected), otherwise every visible text object of the document.
ASErr OutlineOfText(bool selectedOnly);
// Replaces selected images by selected white rectangles on their bounds; deletes selected
// unknown, mystery and mesh art.
ASErr ConvertPathFromRaster();
// kErrImpossibleArt when selected art of a type that cannot become paths is left.
ASErr CheckImpossibleArt(bool strict);
// Nested clipping made plain, painted clipping paths split into painted copies, wrapper groups
// dissolved and clipping groups merged into what they show.
ASErr ClippingManagement(bool selectedOnly);
// Deselects the selected paths that paint nothing and do not clip.
ASErr DeselectNoFillAndStrokePath();

// The chain on the selection (both flags as the callers pass them: not strict, images converted).
// With nothing left to work on it shows the caution and stops silently.
ASErr PileRecogniteProcess(bool strict, bool convertImages);

// The step counter shown in the host's progress caption: "<text> (n / count) ".
void ProgressCountSet(ai::int16 count);
void ProgressTextUpdate();
