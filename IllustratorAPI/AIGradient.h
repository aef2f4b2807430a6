// Gradients: documents objects shared by reference by the art painted with them.
#pragma once
#include "AIColor.h"
#include "AIUnicodeString.h"

enum AIGradientType : ai::int16 { kLinearGradient = 0, kRadialGradient = 1 };

struct AIGradientStop {
    AIReal midPoint;   // 13 .. 87, percent between this stop and the next
    AIReal rampPoint;  // 0 .. 100, percent along the gradient
    AIColor color;
    AIReal opacity;    // 0 .. 1
};

#define kAIGradientSuite "AI Gradient Suite"
#define kAIGradientSuiteVersion 1009
struct AIGradientSuite {
    // A new linear gradient from white to black (two stops).
    ASErr (*NewGradient)(AIGradientHandle* gradient);
    ASErr (*DeleteGradient)(AIGradientHandle gradient);
    ASErr (*GetGradientName)(AIGradientHandle gradient, ai::UnicodeString& name);
    ASErr (*SetGradientName)(AIGradientHandle gradient, const ai::UnicodeString& name);
    ASErr (*GetGradientType)(AIGradientHandle gradient, ai::int16* type);
    ASErr (*SetGradientType)(AIGradientHandle gradient, ai::int16 type);
    ASErr (*GetGradientLength)(AIGradientHandle gradient, ai::int16* stopCount);
    ASErr (*GetNthGradientStop)(AIGradientHandle gradient, ai::int16 n, AIGradientStop* stop);
    ASErr (*SetNthGradientStop)(AIGradientHandle gradient, ai::int16 n, const AIGradientStop* stop);
    ASErr (*InsertGradientStop)(AIGradientHandle gradient, ai::int16 n, const AIGradientStop* stop);
    ASErr (*DeleteGradientStop)(AIGradientHandle gradient, ai::int16 n);
    ASErr (*CountGradients)(ai::int32* count);
    ASErr (*GetNthGradient)(ai::int32 n, AIGradientHandle* gradient);
};
