// Points, rectangles and matrices, and the Real Math suite over them.
#pragma once
#include "SPBasic.h"

// Affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AIRealMatrix {
    AIReal a, b, c, d, tx, ty;
};

#define kAIRealMathSuite "AI Real Math Suite"
#define kAIRealMathSuiteVersion 1003
struct AIRealMathSuite {
    void (*AIRealRectUnion)(const AIRealRect* a, const AIRealRect* b, AIRealRect* result);
    AIBoolean (*AIRealPointEqual)(const AIRealPoint* a, const AIRealPoint* b);  // within the host's tolerance
    void (*AIRealMatrixSetIdentity)(AIRealMatrix* m);
    void (*AIRealMatrixSetTranslate)(AIRealMatrix* m, AIReal tx, AIReal ty);
    void (*AIRealMatrixSetScale)(AIRealMatrix* m, AIReal h, AIReal v);
    void (*AIRealMatrixConcatScale)(AIRealMatrix* m, AIReal h, AIReal v);    // m = m then scale
    void (*AIRealMatrixConcatTranslate)(AIRealMatrix* m, AIReal tx, AIReal ty);
    void (*AIRealMatrixConcat)(const AIRealMatrix* a, const AIRealMatrix* b, AIRealMatrix* result);  // a then b
    void (*AIRealMatrixXformPoint)(const AIRealMatrix* m, const AIRealPoint* in, AIRealPoint* out);
};
