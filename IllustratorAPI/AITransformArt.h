// Transforming art by a matrix.
#pragma once
#include "AIArt.h"
#include "AIRealMath.h"

enum : ai::int32 {
    kTransformObjects = 1,   // the geometry
    kScaleLines = 2,         // stroke widths by lineScale
};

#define kAITransformArtSuite "AI Transform Art Suite"
#define kAITransformArtSuiteVersion 1003
struct AITransformArtSuite {
    ASErr (*TransformArt)(AIArtHandle art, const AIRealMatrix* matrix, AIReal lineScale, ai::int32 flags);
};
