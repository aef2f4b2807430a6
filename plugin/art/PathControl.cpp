#include "art/PathControl.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "art/ArtSelector.h"
#include "core/ExceptionFrame.h"
#include "core/Memory.h"
#include "core/Suites.h"

namespace {

// Flattening parameters: the area is measured finely, the winding tests a little more coarsely.
constexpr AIReal kFlattenResolution = 10000.0;
constexpr AIReal kAreaFlatness = 1.0;
constexpr AIReal kWindingFlatness = 5.0;
// Pi in single precision, compared in double precision.
constexpr double kHalfTurn = (double)3.1415927f;

void* AllocatePoints(size_t size)
{
    if (size > (size_t)INT32_MAX) return nullptr;
    return AllocateForPathConst((ai::int32)size);
}

const AIPathConstructionMemoryObject kPointMemory = {AllocatePoints, DisposeForPathConst};

// Flattens the closed outline of `path` (its segments followed by segment 0 again). The points
// are the caller's to free with MyDisposePtr; a path without segments gives no points.
ASErr FlattenClosedOutline(AIArtHandle path, AIReal flatness, ai::int32* pointCount, AIPathConstructionPoint** points)
{
    AIPathSegment* segments = nullptr;
    *pointCount = 0;
    *points = nullptr;
    return RunInErrorFrame(
        [&] {
            ai::int16 count = 0;
            Exception(sAIPath->GetPathSegmentCount(path, &count));
            if (count <= 0) return;
            Exception(sAIBlock->AllocateBlock(sizeof(AIPathSegment) * ((size_t)count + 1), (void**)&segments));
            Exception(sAIPath->GetPathSegments(path, 0, count, segments));
            segments[count] = segments[0];
            Exception(sAIPathConstruction->SegmentsToPoints(count + 1, segments, kFlattenResolution, flatness,
                                                            pointCount, points, &kPointMemory));
            void* used = segments;
            segments = nullptr;
            Exception(MyDisposePtr(used));
        },
        [&](ASErr) {
            MyDisposePtr(segments);
            MyDisposePtr(*points);
            *points = nullptr;
            *pointCount = 0;
        });
}

// The winding test of a flattened closed outline: the angles seen from `point` between
// consecutive outline points add up to more than half a turn in magnitude.
bool WindsAround(const AIPathConstructionPoint* outline, ai::int32 count, const AIRealPoint& point)
{
    double winding = 0.0;
    for (ai::int32 i = 0; i + 1 < count; i++)
        winding += CalcAngleOfThreePoints(outline[i].point, point, outline[i + 1].point);
    return std::fabs(winding) > kHalfTurn;
}

}  // namespace

ai::int16 NextSegmentNumber(ai::int16 i, ai::int16 count)
{
    ai::int16 next = (ai::int16)(i + 1);
    return next == count ? (ai::int16)0 : next;
}

ASErr RotateStartSegment(AIArtHandle path, ai::int16 n)
{
    AIPathSegment* saved = nullptr;
    return RunInErrorFrame(
        [&] {
            AIBoolean closed = false;
            Exception(sAIPath->GetPathClosed(path, &closed));
            if (n == 0 || !closed) return;
            if (n < 0) Exception(kBadParameterErr);
            Exception(sAIBlock->AllocateBlock(sizeof(AIPathSegment) * (size_t)n, (void**)&saved));
            Exception(sAIPath->GetPathSegments(path, 0, n, saved));
            Exception(sAIPath->DeletePathSegments(path, 0, n));
            ai::int16 rest = 0;
            Exception(sAIPath->GetPathSegmentCount(path, &rest));
            Exception(sAIPath->InsertPathSegments(path, rest, n, saved));
            void* used = saved;
            saved = nullptr;
            Exception(MyDisposePtr(used));
        },
        [&](ASErr) { MyDisposePtr(saved); });
}

ASErr ReverseClosedPath(AIArtHandle path)
{
    return RunInErrorFrame([&] {
        AIBoolean closed = false;
        Exception(sAIPath->GetPathClosed(path, &closed));
        if (!closed) return;
        Exception(sAIPath->ReversePathSegments(path));
        ai::int16 count = 0;
        Exception(sAIPath->GetPathSegmentCount(path, &count));
        // The reversal leaves the old first anchor last; rotating it back keeps it first.
        if (count > 1) Exception(RotateStartSegment(path, (ai::int16)(count - 1)));
    });
}

ASErr GetPathArea(AIArtHandle path, float* area)
{
    AIPathConstructionPoint* points = nullptr;
    float sum = 0.0f;
    ASErr error = RunInErrorFrame(
        [&] {
            ai::int16 count = 0;
            Exception(sAIPath->GetPathSegmentCount(path, &count));
            for (ai::int16 i = 0; i < count; i++) {
                // Segment i and the next one (the last segment joins back to the first).
                AIPathSegment pair[2];
                Exception(sAIPath->GetPathSegments(path, i, 1, &pair[0]));
                Exception(sAIPath->GetPathSegments(path, NextSegmentNumber(i, count), 1, &pair[1]));
                ai::int32 pointCount = 0;
                Exception(sAIPathConstruction->SegmentsToPoints(2, pair, kFlattenResolution, kAreaFlatness,
                                                                &pointCount, &points, &kPointMemory));
                for (ai::int32 j = 0; j + 1 < pointCount; j++) {
                    const AIRealPoint& a = points[j].point;
                    const AIRealPoint& b = points[j + 1].point;
                    sum = (float)((double)sum + (a.v + b.v) * (b.h - a.h) * 0.5);
                }
                void* used = points;
                points = nullptr;
                Exception(MyDisposePtr(used));
            }
        },
        [&](ASErr) { MyDisposePtr(points); });
    *area = sum;
    return error;
}

bool IsClockwisePath(AIArtHandle path)
{
    float area = 0.0f;
    Exception(GetPathArea(path, &area));
    return area >= 0.0f;
}

double CalcAngleOfThreePoints(const AIRealPoint& p, const AIRealPoint& q, const AIRealPoint& r)
{
    if (sAIRealMath->AIRealPointEqual(&p, &q) || sAIRealMath->AIRealPointEqual(&q, &r) ||
        sAIRealMath->AIRealPointEqual(&r, &p))
        return 0.0;
    double dx1 = p.h - q.h, dy1 = p.v - q.v;
    double dx2 = r.h - q.h, dy2 = r.v - q.v;
    return std::atan2(dx1 * dy2 - dx2 * dy1, dx1 * dx2 + dy1 * dy2);
}

ASErr JudgeInsidePoint(AIArtHandle path, const AIRealPoint& point, bool* inside)
{
    AIPathConstructionPoint* points = nullptr;
    *inside = false;
    return RunInErrorFrame(
        [&] {
            ai::int32 pointCount = 0;
            Exception(FlattenClosedOutline(path, kWindingFlatness, &pointCount, &points));
            bool result = WindsAround(points, pointCount, point);
            void* used = points;
            points = nullptr;
            Exception(MyDisposePtr(used));
            *inside = result;
        },
        [&](ASErr) {
            MyDisposePtr(points);
            *inside = false;
        });
}

ASErr JudgeInsidePath(AIArtHandle inner, AIArtHandle outer, bool* inside)
{
    AIPathConstructionPoint* innerPoints = nullptr;
    AIPathConstructionPoint* outerPoints = nullptr;
    *inside = false;
    return RunInErrorFrame(
        [&] {
            ai::int32 innerCount = 0, outerCount = 0;
            Exception(FlattenClosedOutline(inner, kWindingFlatness, &innerCount, &innerPoints));
            // The outer outline is the same for every point: flattened once, tested as
            // JudgeInsidePoint(outer, point) would.
            Exception(FlattenClosedOutline(outer, kWindingFlatness, &outerCount, &outerPoints));
            bool all = true;
            // The last point repeats the first and is not tested again.
            for (ai::int32 i = 0; all && i + 1 < innerCount; i++)
                all = WindsAround(outerPoints, outerCount, innerPoints[i].point);
            void* used = innerPoints;
            innerPoints = nullptr;
            Exception(MyDisposePtr(used));
            used = outerPoints;
            outerPoints = nullptr;
            Exception(MyDisposePtr(used));
            *inside = all;
        },
        [&](ASErr) {
            MyDisposePtr(innerPoints);
            MyDisposePtr(outerPoints);
            *inside = false;
        });
}

ASErr InsideOutsideTurnControl(bool mode)
{
    return RunInErrorFrame([&] {
        std::vector<AIArtHandle> paths;
        Exception(GetSelectedPathVector(paths));
        const size_t n = paths.size();
        if (n < 2) return;

        // Every closed path runs against `mode`.
        for (AIArtHandle path : paths)
            if (IsClockwisePath(path) == mode) Exception(ReverseClosedPath(path));

        // Largest first, so that outer contours are settled before what lies inside them.
        std::vector<AIReal> areas(n);
        for (size_t i = 0; i < n; i++) {
            Exception(sAIPath->GetPathArea(paths[i], &areas[i]));
            areas[i] = std::fabs(areas[i]);
        }
        for (size_t i = 0; i + 1 < n; i++)
            for (size_t j = n - 1; j-- > i;)
                if (areas[j + 1] > areas[j]) {
                    std::swap(areas[j], areas[j + 1]);
                    std::swap(paths[j], paths[j + 1]);
                }

        // A path inside another one runs opposite to it.
        for (size_t i = 0; i + 1 < n; i++)
            for (size_t j = i + 1; j < n; j++) {
                bool inside = false;
                Exception(JudgeInsidePath(paths[j], paths[i], &inside));
                if (inside && IsClockwisePath(paths[j]) == IsClockwisePath(paths[i]))
                    Exception(ReverseClosedPath(paths[j]));
            }
    });
}

ASErr DeleteNullPath()
{
    AIArtSet set = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedArt(&set, &count));
            for (size_t i = 0; i < count; i++) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                ai::int16 type = kUnknownArt;
                Exception(sAIArt->GetArtType(art, &type));
                if (type != kPathArt) continue;
                AIPathStyle style{};
                Exception(sAIPathStyle->GetPathStyle(art, &style));
                if (!style.fillPaint && !style.strokePaint && !style.clip) Exception(sAIArt->DisposeArt(art));
            }
            Exception(DisposeArtSet(&set));
        },
        [&](ASErr) { DisposeArtSet(&set); });
}
