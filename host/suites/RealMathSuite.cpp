// The AI Real Math suite: rectangles, points and affine matrices (x' = a x + c y + tx,
// y' = b x + d y + ty).
#include <algorithm>
#include <cmath>

#include "AIRealMath.h"
#include "app/SuiteRegistry.h"
#include "geometry/Bezier.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Points closer than this on both axes are equal.
constexpr double kPointTolerance = 1e-4;

// A rectangle whose sides are crossed (left > right or bottom > top) holds nothing.
bool IsInverted(const AIRealRect& r) { return r.left > r.right || r.bottom > r.top; }

// The result covers both rectangles, with y growing upwards: the larger top and the smaller bottom
// win. In left, top, right, bottom order, {0, 10, 10, 0} and {5, 20, 15, 5} give {0, 20, 15, 0}.
void AIRealRectUnion(const AIRealRect* a, const AIRealRect* b, AIRealRect* result)
{
    if (!a || !b || !result) return;
    // An inverted operand must not reach the min and max below, where its crossed sides would
    // stretch the result. If both are inverted, the result is *b, still inverted. A rectangle of
    // zero width or height is not inverted and does count.
    if (IsInverted(*a)) {
        *result = *b;
        return;
    }
    if (IsInverted(*b)) {
        *result = *a;
        return;
    }
    // Built in a local first, so result may point to a or b without a side being overwritten
    // before it is read.
    AIRealRect r{std::min(a->left, b->left), std::max(a->top, b->top), std::max(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    *result = r;
}

AIBoolean AIRealPointEqual(const AIRealPoint* a, const AIRealPoint* b)
{
    if (!a || !b) return false;
    // Each axis is tested by itself, and a NaN coordinate makes the points unequal. Equality does
    // not carry over: h values 0, 0.00008 and 0.00016 match as neighbours, but the first and last
    // differ.
    return std::fabs(a->h - b->h) <= kPointTolerance && std::fabs(a->v - b->v) <= kPointTolerance;
}

void AIRealMatrixSetIdentity(AIRealMatrix* m)
{
    if (m) *m = {1, 0, 0, 1, 0, 0};
}

// Replaces whatever the matrix held; AIRealMatrixConcatTranslate is the one that builds on it.
void AIRealMatrixSetTranslate(AIRealMatrix* m, AIReal tx, AIReal ty)
{
    if (m) *m = {1, 0, 0, 1, tx, ty};
}

void AIRealMatrixSetScale(AIRealMatrix* m, AIReal h, AIReal v)
{
    if (m) *m = {h, 0, 0, v, 0, 0};
}

void AIRealMatrixConcatScale(AIRealMatrix* m, AIReal h, AIReal v)
{
    // The existing matrix is the left operand and the new scale the right one, as in
    // AIRealMatrixConcatTranslate. The order matters: x = 0 moved by 10 and then doubled is 20,
    // but doubled and then moved it is 10.
    if (m) *m = Concat(*m, AIRealMatrix{h, 0, 0, v, 0, 0});
}

void AIRealMatrixConcatTranslate(AIRealMatrix* m, AIReal tx, AIReal ty)
{
    if (m) *m = Concat(*m, AIRealMatrix{1, 0, 0, 1, tx, ty});
}

void AIRealMatrixConcat(const AIRealMatrix* a, const AIRealMatrix* b, AIRealMatrix* result)
{
    // The product is computed before *result is assigned, so result may be the same matrix as a or
    // b.
    if (a && b && result) *result = Concat(*a, *b);
}

void AIRealMatrixXformPoint(const AIRealMatrix* m, const AIRealPoint* in, AIRealPoint* out)
{
    if (m && in && out) *out = Apply(*m, *in);
}

// The void entries have no error code to answer, so the wrapper neither counts them nor makes them
// fail. Given a null pointer they leave their output as it was.
AIRealMathSuite sRealMath = {
    ZV_SUITE_CALL(AIRealRectUnion),
    ZV_SUITE_CALL(AIRealPointEqual),
    ZV_SUITE_CALL(AIRealMatrixSetIdentity),
    ZV_SUITE_CALL(AIRealMatrixSetTranslate),
    ZV_SUITE_CALL(AIRealMatrixSetScale),
    ZV_SUITE_CALL(AIRealMatrixConcatScale),
    ZV_SUITE_CALL(AIRealMatrixConcatTranslate),
    ZV_SUITE_CALL(AIRealMatrixConcat),
    ZV_SUITE_CALL(AIRealMatrixXformPoint),
};

}  // namespace

void RegisterRealMathSuite(SuiteRegistry& registry)
{
    registry.Add(kAIRealMathSuite, kAIRealMathSuiteVersion, &sRealMath);
}

}  // namespace zvhost
