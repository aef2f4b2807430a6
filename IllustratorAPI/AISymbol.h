// Symbols: instances of a symbol's art, and turning an instance into ordinary art.
#pragma once
#include "AIArtStyle.h"

#define kAISymbolSuite "AI Symbol Suite"
#define kAISymbolSuiteVersion 1007
struct AISymbolSuite {
    // Makes ordinary art that looks like the symbol instance: a copy of the symbol's art mapped
    // through the instance's matrix (points, stroke widths and dashes, gradient matrices), as a
    // group placed by `paintOrder` relative to the instance (kPlaceAbove, kPlaceBelow,
    // kPlaceAboveAll, kPlaceBelowAll: top or bottom of the instance's layer; the inside orders
    // answer kBadParameterErr, an instance being no container). The group carries the instance's
    // opacity, blending mode, live effects, hidden and locked flags. Symbol instances inside the
    // symbol's art stay instances (their matrices take the instance's). The instance itself is
    // left in place. kWrongTypeErr for art that is not a symbol instance; kCantExpandErr when the
    // symbol's art holds images and the matrix rotates, skews or mirrors (the host keeps images
    // upright).
    ASErr (*ExpandSymbolInstance)(AIArtHandle instance, ai::int16 paintOrder, AIArtHandle* expanded);
};
