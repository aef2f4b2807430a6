// Expanding art into the plain art it draws.
#pragma once
#include "AIArtStyle.h"

// What to expand. The host expands plug-in art and symbol instances whatever the flags say; the
// flags and the step count (for gradients and blends) are accepted and otherwise ignored.
enum : ai::int32 {
    kExpandPluginArt = 0x0001,
    kExpandText = 0x0002,
    kExpandStroke = 0x0004,
    kExpandPattern = 0x0008,
    kExpandGradientToMesh = 0x0010,
    kExpandGradientToPaths = 0x0020,
    kExpandSymbolInstances = 0x0040,
};

#define kAIExpandSuite "AI Expand Suite"
#define kAIExpandSuiteVersion 1004
struct AIExpandSuite {
    // Plug-in art is replaced by a copy of its result group at its place; a symbol instance by
    // its expanded art (see the Symbol suite). Both keep the original's opacity, blending mode,
    // live effects, hidden and locked flags on the new group. Any other art is left unchanged
    // (kNoErr). Plug-in art with no result art answers kCantExpandErr and stays.
    ASErr (*Expand)(AIArtHandle art, ai::int32 flags, ai::int32 steps);
};
