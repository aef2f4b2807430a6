// Envelopes: art distorted by a warp. An envelope is plug-in art (its kind "Envelope") whose edit
// art holds the objects it was made from and whose result art shows them distorted (see the Plugin
// Group suite).
//
// The result group holds two objects: a group of the warped contents (in their stacking order)
// and, behind it, the envelope's shape (an unpainted closed path along the warped bounds of the
// contents). Paths are warped point by point, curves subdivided where needed so that
// the result lies within 0.05 pt of the exact mapping; text is warped as its glyph outlines, symbol
// instances and plug-in art as the art they expand to. Images and art the host does not model
// cannot be warped: making the envelope answers kCantExpandErr.
//
// Warp style 1 ("vertical taper") with distortion f (the third real): about the vertical centre
// line of the contents' bounds, x is scaled by 1 − f at the bottom edge and by 1 + f at the top,
// linearly in y between (and beyond) them; y is unchanged. The geometric bounds of the paths
// (strokes left out) are the envelope's bounds.
#pragma once
#include "AIArt.h"

enum : ASErr {
    // The warp style is not one the host can draw.
    kUnsupportedWarpErr = FourCharCode("WRP?"),
};

struct AIEnvelopeOptions {
    ai::int32 deform;    // how appearance is distorted: accepted, the host warps geometry only
    ai::int32 fidelity;  // 0 to 100; the host always keeps within 0.05 pt
};

enum : ai::int32 { kVerticalTaperWarp = 1 };

struct AIEnvelopeWarp {
    ai::int32 style;   // kVerticalTaperWarp
    ai::int32 option;  // 0 (no variant of style 1 exists)
    AIReal bend;       // must be 0 for style 1
    AIReal horizontalDistortion;  // must be 0 for style 1
    AIReal verticalDistortion;    // f, with −1 < f < 1
};

#define kAIEnvelopeSuite "AI Envelope Suite"
#define kAIEnvelopeSuiteVersion 1004
struct AIEnvelopeSuite {
    // Makes an envelope of the `count` objects of `art`, or, when `art` is null, of the selected
    // objects that are not inside another selected object (a selected layer's own group stands for
    // what it holds). The objects move into the envelope's edit art, the envelope takes the place
    // of the frontmost of them, is selected, and warps with no distortion until a warp is set.
    // `envelopeObject` (a shape to fit the art into) must be null: kBadParameterErr otherwise.
    // kNoSelectionErr (AICommandManager.h) when there is nothing to make it of.
    ASErr (*MakeEnvelope)(AIArtHandle* art, ai::int32 count, AIArtHandle envelopeObject,
                          const AIEnvelopeOptions* options, AIArtHandle* envelope);
    // Sets the envelope's warp and redraws its result. kUnsupportedWarpErr for another style or
    // option, kBadParameterErr for reals out of range, kWrongTypeErr for art that is not an envelope.
    ASErr (*SetEnvelopeWarp)(AIArtHandle envelope, const AIEnvelopeWarp* warp);
    ASErr (*GetEnvelopeWarp)(AIArtHandle envelope, AIEnvelopeWarp* warp);
};
