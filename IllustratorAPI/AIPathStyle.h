// Reading and writing the paint of art.
#pragma once
#include "AIArt.h"
#include "AIColor.h"

#define kAIPathStyleSuite "AI Path Style Suite"
#define kAIPathStyleSuiteVersion 1013
struct AIPathStyleSuite {
    // Answers for any art: art that is not a path or compound path reports no fill and no stroke.
    ASErr (*GetPathStyle)(AIArtHandle art, AIPathStyle* style);
    // On a compound path the style applies to all its members; on other non-path art it does nothing.
    ASErr (*SetPathStyle)(AIArtHandle art, const AIPathStyle* style);
    // The style new paths get.
    ASErr (*GetCurrentPathStyle)(AIPathStyle* style);
    ASErr (*SetCurrentPathStyle)(const AIPathStyle* style);
};
