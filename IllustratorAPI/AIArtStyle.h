// Art styles: the live effects an object is drawn with, and turning them into plain art.
#pragma once
#include "AIArt.h"

// The host cannot turn this art into plain art that looks the same (live effects it only knows
// by name, plug-in art that has no result art, a symbol whose images a rotating or mirroring
// instance would turn). The art is left as it was.
enum : ASErr { kCantExpandErr = FourCharCode("!EXP") };

// A style handle stands for a list of live effects: art with the same effects, in the same order
// and with the same settings, answers the same handle. Handles stay valid for the whole run.
typedef struct _t_AIArtStyle* AIArtStyleHandle;

#define kAIArtStyleSuite "AI Art Style Suite"
#define kAIArtStyleSuiteVersion 1007
struct AIArtStyleSuite {
    // The art's own live effects (not those of art inside it): null when it has none.
    ASErr (*GetArtStyle)(AIArtHandle art, AIArtStyleHandle* style);
    // Replaces the art's live effects by the plain art they draw. The host lists live effects by
    // name and does not compute them: art that has any answers kCantExpandErr and is left as it
    // is; art that has none is left as it is and answers kNoErr.
    ASErr (*ExpandArtStyle)(AIArtHandle art);
};
