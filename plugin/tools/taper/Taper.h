// The taper command: prepares a flat design for printing on a tapered cup (the side of a truncated
// cone). The selected art is copied into a new layer "ZV_Taper_Layer<n>", checked against the
// developed side (slant height S by upper circumference W), set on a frame of that size, and,
// when the diameters differ, warped with an envelope so that it widens from the bottom edge to the
// top like the cone; the result is framed by "ZV_Taper_Frame", the artboard fits it and every
// other layer is hidden. Lengths are in points; the dialog shows millimetres.
#pragma once
#include <vector>

#include "AILayer.h"
#include "AIRealMath.h"
#include "SPBasic.h"

namespace taper {

// The cup: upper and lower diameter, media height, and the design's distance from the bottom.
struct CupSize {
    float upper, lower, height, position;

    // The slant length of the side: sqrt(H² + ((U − L) / 2)²), in single precision.
    float Slant() const;
    // The upper circumference U × π.
    float Circumference() const;
};

// The command (started from the launcher): alerts for failures; cancelled or failed, the document
// is as before.
void TaperMain();

// The transformation the dialog's OK runs. Errors are raised in the caller's frame; the layers it
// hid (which the host's undo does not show again) are added to `hidden`.
void TaperTransformSelection(const CupSize& cup, std::vector<AILayerHandle>& hidden);

// Copied art higher than the side allows (P + h > S) or wider than W: the alert and a silent stop.
// Wider than W / 6: a caution giving W / 6 in millimetres, and the work goes on. `rect` is the
// layer's print bounds.
void CheckObjectWidthHeight(AILayerHandle layer, const CupSize& cup, AIRealRect* rect);
// A selected W × S rectangle with its top-left corner at the origin, at the bottom of the layer,
// named "ZV_Taper_Frame_UUU.UU_LLL.LL_HHH.HH_PPP.PP" (millimetres).
AIArtHandle CreateTaperFrame(AILayerHandle layer, const CupSize& cup);
// Centres the frame under `rect` with its bottom edge `position` below rect's.
void AdjustFramePosition(AIArtHandle frame, const AIRealRect& rect, float position);
// Scales the layer's art by k = (U + L) / 2L across, then warps it (envelope style 1, distortion
// 1 − 1/k) so that the frame's bottom edge keeps its width and its top edge grows by U / L; with
// U = L the frame is removed and the art kept as it is.
void TaperTransform(AILayerHandle layer, const CupSize& cup);

// The dialog; answers the item that closed it (1 OK, 2 Cancel).
ai::int32 ShowTaperDialog();

}  // namespace taper
