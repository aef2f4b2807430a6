// The extract-frame command: a cutting line around the selected artwork. The selection is copied,
// the copy reduced to plain filled paths, united, offset by the chosen distance and join, and the
// outline given the cut-line style (a hairline in the spot colour "CutContour", tagged
// "ZelvaneExtractFrameTag"). The pieces are shared with the cut-line and subtract commands.
#pragma once
#include "AIArtSet.h"
#include "AILayer.h"
#include "SPBasic.h"

namespace extractframe {

// The menu command: alerts for failures, and the document as before when it fails or is cancelled.
void ExtractFrameMain();
// The same steps on the selection itself for other tools (no copy, no style): with the dialog,
// or with offset 0, miter joins, miter limit 4 and inside on (kept in the globals, not stored).
// Errors are returned.
ASErr ExtractFrameSub(bool showDialog);

// Deletes the selected paths of less than one square point.
ASErr EraseDustPath();
// Deletes every object of the set that is still in the document and is not a group.
ASErr RemoveArt(AIArtSet set);
// Splits the selected compound paths into their member paths, selected.
ASErr ReleaseCompound();
// Gives the selected paths the cut-line style and tag; the colour and its swatch are made once.
ASErr SetExtractFrameStyle();
// Copies the needed selected art in place, on top of the first selected object's layer, and
// selects the copies; kErrUserCanceled (after the caution) when nothing is selected.
ASErr CopySelectedArtToSelectedArtLayer(AILayerHandle* layer);
// Duplicates every object of the set that IsNeedsArt accepts inside `target` (on top, or as
// `paintOrder` says), and selects each copy with everything in it.
ASErr CopyNeedsArt(AIArtSet set, AIArtHandle target, ai::int16 paintOrder = kPlaceInsideOnTop);

// The dialog: offset, join, miter limit and inside, stored when confirmed. Answers the item that
// closed it (1 OK, 2 Cancel).
ai::int32 ShowExtractFrameDialog();

}  // namespace extractframe
