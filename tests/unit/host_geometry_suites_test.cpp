// The Real Math and PathConstruction suites: tolerant point equality, matrices in the order the
// plug-in builds them, rectangle union, and flattening into the caller's memory.
#include <cmath>
#include <cstdlib>

#include "HostDocumentFixture.h"

using GeometrySuites = HostDocumentTest;

TEST_F(GeometrySuites, PointEqualityUsesASmallTolerance)
{
    // A shift of 5e-5 on both axes at once must still count as equal, while 1e-3 on either axis
    // alone must not, so the accepted tolerance lies between the two.
    struct Case {
        AIRealPoint a, b;
        bool equal;
    } cases[] = {
        {{1, 1}, {1, 1}, true},
        {{1, 1}, {1 + 5e-5, 1 - 5e-5}, true},
        {{1, 1}, {1 + 1e-3, 1}, false},
        {{1, 1}, {1, 1 - 1e-3}, false},
        {{-3, 7}, {3, 7}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(bool(math->AIRealPointEqual(&c.a, &c.b)), c.equal) << c.b.h << "," << c.b.v;
}

TEST_F(GeometrySuites, MatricesApplyInTheOrderTheyAreBuilt)
{
    // Translate first, then scale: q -> s (q + t).
    AIRealMatrix m{};
    math->AIRealMatrixSetIdentity(&m);
    math->AIRealMatrixSetTranslate(&m, 10, -4);
    // With q = (1, 1) this gives 2 * (1 + 10) = 22 and 3 * (1 - 4) = -9. Scaling before the move
    // would give 12 and -1 instead.
    math->AIRealMatrixConcatScale(&m, 2, 3);
    AIRealPoint q{1, 1}, out{};
    math->AIRealMatrixXformPoint(&m, &q, &out);
    EXPECT_DOUBLE_EQ(out.h, 22);
    EXPECT_DOUBLE_EQ(out.v, -9);

    // A horizontal scale about the origin leaves v alone.
    math->AIRealMatrixSetScale(&m, 0.5, 1.0);
    AIRealPoint p{8, 5};
    math->AIRealMatrixXformPoint(&m, &p, &out);
    // 8 * 0.5 = 4 holds only if setting the scale also cleared the earlier translation by (10, -4)
    // from m.
    EXPECT_DOUBLE_EQ(out.h, 4);
    EXPECT_DOUBLE_EQ(out.v, 5);

    // Concat(a, b) applies a, then b: a rotation by 90 degrees then a move differs from the reverse.
    AIRealMatrix rot{0, 1, -1, 0, 0, 0}, move{}, ab{}, ba{};
    math->AIRealMatrixSetTranslate(&move, 5, 0);
    // For x = (1, 0), rotating gives (0, 1) and the move then (5, 1). In the reverse order the
    // move gives (6, 0), which rotates to (0, 6).
    math->AIRealMatrixConcat(&rot, &move, &ab);
    math->AIRealMatrixConcat(&move, &rot, &ba);
    AIRealPoint x{1, 0};
    math->AIRealMatrixXformPoint(&ab, &x, &out);
    EXPECT_DOUBLE_EQ(out.h, 5);
    EXPECT_DOUBLE_EQ(out.v, 1);
    math->AIRealMatrixXformPoint(&ba, &x, &out);
    EXPECT_DOUBLE_EQ(out.h, 0);
    EXPECT_DOUBLE_EQ(out.v, 6);
}

TEST_F(GeometrySuites, RectUnionCoversBothAndIgnoresACrossedRect)
{
    // The fields run left, top, right, bottom with v pointing up, so a union takes the larger top
    // and the smaller bottom.
    AIRealRect a{0, 10, 5, 0}, b{-2, 4, 3, -1}, r{};
    math->AIRealRectUnion(&a, &b, &r);
    EXPECT_DOUBLE_EQ(r.left, -2);
    EXPECT_DOUBLE_EQ(r.top, 10);
    EXPECT_DOUBLE_EQ(r.right, 5);
    EXPECT_DOUBLE_EQ(r.bottom, -1);
    // Left lies beyond right and top below bottom, so this rectangle encloses nothing.
    AIRealRect crossed{10, -10, -10, 10};
    math->AIRealRectUnion(&crossed, &a, &r);
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.top, 10);
}

namespace {
// The allocator is a plain function without a context argument, so its count lives in a global
// that is reset before the call being measured.
int gAllocations = 0;
void* CountingAllocate(size_t size)
{
    ++gAllocations;
    return std::malloc(size);
}
// Pairs with the malloc above. The tests also call it directly, because the returned point array
// belongs to the caller.
void Dispose(void* p) { std::free(p); }
void* FailingAllocate(size_t) { return nullptr; }

AIRealPoint Bezier(const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2, const AIRealPoint& p3, double t)
{
    double u = 1 - t;
    return {u * u * u * p0.h + 3 * u * u * t * p1.h + 3 * u * t * t * p2.h + t * t * t * p3.h,
            u * u * u * p0.v + 3 * u * u * t * p1.v + 3 * u * t * t * p2.v + t * t * t * p3.v};
}
// The projection onto the line is clamped to the segment's ends; a segment of zero length falls
// back to the distance from a.
double DistanceToSegment(AIRealPoint q, AIRealPoint a, AIRealPoint b)
{
    double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? std::fmax(0, std::fmin(1, ((q.h - a.h) * dx + (q.v - a.v) * dy) / len2)) : 0;
    return std::hypot(a.h + u * dx - q.h, a.v + u * dy - q.v);
}
}  // namespace

TEST_F(GeometrySuites, FlatteningRunsFromFirstToLastAnchorWithinTheAskedFlatness)
{
    AIPathConstructionMemoryObject memory{CountingAllocate, Dispose};
    // A straight segment stays two points.
    AIPathSegment line[2] = {{{0, 0}, {0, 0}, {0, 0}, true}, {{100, 0}, {100, 0}, {100, 0}, true}};
    ai::int32 n = 0;
    AIPathConstructionPoint* pts = nullptr;
    gAllocations = 0;
    ASSERT_EQ(construction->SegmentsToPoints(2, line, 10000.0, 1.0, &n, &pts, &memory), kNoErr);
    ASSERT_EQ(n, 2);
    // The whole result must come from one block, so a single dispose frees it.
    EXPECT_EQ(gAllocations, 1);
    EXPECT_DOUBLE_EQ(pts[1].point.h, 100);
    Dispose(pts);

    // A quarter circle of radius 100, at two resolutions: every chord stays within flatness /
    // resolution of the curve, and the finer one needs more points (but not unboundedly many).
    const double k = 0.5522847498 * 100;
    // Only the first anchor's out handle and the second's in handle shape the curve; the two outer
    // handles belong to no segment here.
    AIPathSegment arc[2] = {{{100, 0}, {100, -k}, {100, k}, false}, {{0, 100}, {k, 100}, {-k, 100}, false}};
    ai::int32 previous = 0;
    // The coarse resolution goes first, since each round must yield more points than the one
    // before.
    for (double resolution : {1.0, 10000.0}) {
        const double tolerance = 1.0 / resolution;
        ASSERT_EQ(construction->SegmentsToPoints(2, arc, resolution, 1.0, &n, &pts, &memory), kNoErr);
        ASSERT_GE(n, 3);
        EXPECT_GT(n, previous);
        EXPECT_LT(n, 5000);
        previous = n;
        EXPECT_DOUBLE_EQ(pts[0].point.h, 100);
        EXPECT_DOUBLE_EQ(pts[n - 1].point.v, 100);
        double worst = 0;
        for (int i = 1; i < n; ++i)
            for (double f : {0.25, 0.5, 0.75}) {
                // Interpolating t between neighbouring points is valid because the path is a
                // single cubic, so both values are parameters of the same curve.
                double t = pts[i - 1].t + f * (pts[i].t - pts[i - 1].t);
                AIRealPoint on = Bezier(arc[0].p, arc[0].out, arc[1].in, arc[1].p, t);
                worst = std::fmax(worst, DistanceToSegment(on, pts[i - 1].point, pts[i].point));
            }
        EXPECT_LE(worst, tolerance) << "resolution " << resolution;
        Dispose(pts);
    }

    AIPathConstructionMemoryObject failing{FailingAllocate, Dispose};
    EXPECT_EQ(construction->SegmentsToPoints(2, arc, 1.0, 1.0, &n, &pts, &failing), kOutOfMemoryErr);
    // Until this call pts still held the array freed in the last round, so null shows that the
    // failure cleared the output.
    EXPECT_EQ(pts, nullptr);
    EXPECT_EQ(construction->SegmentsToPoints(2, arc, 1.0, 1.0, &n, &pts, nullptr), kBadParameterErr);
}
