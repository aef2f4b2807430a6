// Transparency of art: its blending mode and its opacity.
#pragma once
#include "AIArt.h"

// Blending modes by number. The host keeps them by name (the native format's "blend": "normal",
// "multiply", "screen", "overlay", "softLight", "hardLight", "colorDodge", "colorBurn", "darken",
// "lighten", "difference", "exclusion", "hue", "saturation", "color", "luminosity"), in this order.
typedef ai::int32 AIBlendingMode;
enum : AIBlendingMode {
    kAINormalBlendingMode = 0,
    kAIMultiplyBlendingMode = 1,
    kAIScreenBlendingMode = 2,
    kAIOverlayBlendingMode = 3,
    kAISoftLightBlendingMode = 4,
    kAIHardLightBlendingMode = 5,
    kAIColorDodgeBlendingMode = 6,
    kAIColorBurnBlendingMode = 7,
    kAIDarkenBlendingMode = 8,
    kAILightenBlendingMode = 9,
    kAIDifferenceBlendingMode = 10,
    kAIExclusionBlendingMode = 11,
    kAIHueBlendingMode = 12,
    kAISaturationBlendingMode = 13,
    kAIColorBlendingMode = 14,
    kAILuminosityBlendingMode = 15,
};

#define kAIBlendStyleSuite "AI Blend Style Suite"
#define kAIBlendStyleSuiteVersion 1005
struct AIBlendStyleSuite {
    // kNotFoundErr when the art holds a mode name the host has no number for.
    ASErr (*GetBlendingMode)(AIArtHandle art, AIBlendingMode* mode);
    // kBadParameterErr for a number outside 0..15.
    ASErr (*SetBlendingMode)(AIArtHandle art, AIBlendingMode mode);
    // 0 (transparent) .. 1 (opaque); Set refuses any other value with kBadParameterErr.
    ASErr (*GetOpacity)(AIArtHandle art, AIReal* opacity);
    ASErr (*SetOpacity)(AIArtHandle art, AIReal opacity);
};
