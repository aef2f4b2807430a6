// Text: turning text frames into outlines, and legacy text into text frames.
#pragma once
#include "AIArt.h"

#define kAITextFrameSuite "AI Text Frame Suite"
#define kAITextFrameSuiteVersion 1004
struct AITextFrameSuite {
    // Makes a group of filled outlines of the text's glyphs, placed directly above the text frame.
    // The text frame itself is left in place.
    ASErr (*CreateOutline)(AIArtHandle textFrame, AIArtHandle* outlineGroup);
};

#define kAILegacyTextConversionSuite "AI Legacy Text Conversion Suite"
#define kAILegacyTextConversionSuiteVersion 1003
struct AILegacyTextConversionSuite {
    // Converts legacy text into a group holding the equivalent text frame (its first child),
    // placed directly above the legacy text, which is left in place. `option` 1 keeps the text's
    // look.
    ASErr (*ConvertToNative)(AIArtHandle legacyText, ai::int32 option, AIArtHandle* result);
};
