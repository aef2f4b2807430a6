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

// The kinds of a style's entries, bits of GetArtStyleSummary's filter.
enum : ai::int32 { kArtStyleFillEntries = 1, kArtStyleStrokeEntries = 2, kArtStyleEffectEntries = 4 };

#define kAIArtStyleSuite "AI Art Style Suite"
#define kAIArtStyleSuiteVersion 1007
struct AIArtStyleSuite {
    // The art's own live effects (not those of art inside it): null when it has none.
    ASErr (*GetArtStyle)(AIArtHandle art, AIArtStyleHandle* style);
    // Replaces the art's live effects by the plain art they draw. The host lists live effects by
    // name and does not compute them: art that has any answers kCantExpandErr and is left as it
    // is; art that has none is left as it is and answers kNoErr.
    ASErr (*ExpandArtStyle)(AIArtHandle art);
    // A summary of a style's entries of the kinds `filter` selects (−1: all kinds): the number of
    // live effects times 65536, plus the number of fill and stroke entries. A null style (art
    // without live effects) answers 0; so does any style for a filter that selects nothing.
    ASErr (*GetArtStyleSummary)(AIArtStyleHandle style, ai::int32 filter, ai::int32* summary);
};
