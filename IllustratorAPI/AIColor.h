// Colours and paint: the colour record, fill and stroke styles, the path style.
#pragma once
#include "AIRealMath.h"
#include "ASTypes.h"

typedef struct _t_AICustomColor* AICustomColorHandle;
typedef struct _t_AIGradient* AIGradientHandle;
typedef struct _t_AIPattern* AIPatternHandle;

enum AIColorTag : ai::int16 {
    kGrayColor = 0,
    kFourColor = 1,   // CMYK
    kPattern = 2,
    kCustomColor = 3,  // a custom colour handle and a tint
    kGradient = 4,
    kThreeColor = 5,  // RGB
    kNoneColor = 6,
};

struct AIGrayColorStyle { AIReal gray; };  // 0 = white, 1 = black
struct AIFourColorStyle { AIReal cyan, magenta, yellow, black; };  // 0..1
struct AIThreeColorStyle { AIReal red, green, blue; };  // 0..1
struct AICustomColorStyle {
    AICustomColorHandle color;
    AIReal tint;  // 0 = full strength, 1 = none
};
struct AIPatternStyle {
    AIPatternHandle pattern;
    AIRealMatrix transform;
};
// Where a gradient sits on the painted object.
struct AIGradientStyle {
    AIGradientHandle gradient;
    AIRealPoint gradientOrigin;
    AIReal gradientAngle;   // degrees
    AIReal gradientLength;
    AIRealMatrix matrix;
    AIReal hiliteAngle;
    AIReal hiliteLength;
};

struct AIColor {
    AIColorTag kind;
    struct {
        AIGrayColorStyle g;
        AIFourColorStyle f;
        AIThreeColorStyle rgb;
        AICustomColorStyle c;
        AIPatternStyle p;
        AIGradientStyle b;
    } c;
};

struct AIFillStyle {
    AIColor color;
    AIBoolean overprint;
};

enum { kAIMaxDashComponents = 6 };
struct AIDashStyle {
    ai::int16 length;  // 0 = solid
    AIReal offset;
    AIReal array[kAIMaxDashComponents];
};

enum AILineCap : ai::int16 { kAIButtCap = 0, kAIRoundCap = 1, kAIProjectingCap = 2 };
enum AILineJoin : ai::int16 { kAIMiterJoin = 0, kAIRoundJoin = 1, kAIBevelJoin = 2 };

struct AIStrokeStyle {
    AIColor color;
    AIBoolean overprint;
    AIReal width;
    AIDashStyle dash;
    AILineCap cap;
    AILineJoin join;
    AIReal miterLimit;
};

struct AIPathStyle {
    AIBoolean fillPaint;    // fill painted
    AIBoolean strokePaint;  // stroke painted
    AIFillStyle fill;
    AIStrokeStyle stroke;
    AIBoolean clip;      // the path is a clipping path
    AIBoolean lockClip;
    AIBoolean evenodd;   // fill rule: even-odd rather than non-zero winding
    AIReal resolution;   // flatness resolution for output
};
