#include "art/PathControl.h"

#include <algorithm>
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

// The boxes of a path's anchor points and of its anchors with their handles (which holds the
// whole curve). Points flattened from the curve start at the anchors, so a path can wind around
// another's flattened points only if the other's anchors lie in its hull box.
struct PathBoxes {
    AIRealRect anchors, hull;
};
// Room for the rounding of the flattened points.
constexpr AIReal kBoxMargin = 0.01;

PathBoxes BoxesOf(AIArtHandle path)
{
    PathBoxes b{};
    std::vector<AIPathSegment> segments;
    ai::int16 count = 0;
    Exception(sAIPath->GetPathSegmentCount(path, &count));
    if (count <= 0) return b;
    segments.resize((size_t)count);
    Exception(sAIPath->GetPathSegments(path, 0, count, segments.data()));
    auto grow = [](AIRealRect& r, const AIRealPoint& p, bool first) {
        if (first) {
            r = AIRealRect{p.h, p.v, p.h, p.v};
            return;
        }
        r.left = std::min(r.left, p.h), r.right = std::max(r.right, p.h);
        r.bottom = std::min(r.bottom, p.v), r.top = std::max(r.top, p.v);
    };
    for (size_t k = 0; k < segments.size(); k++) {
        grow(b.anchors, segments[k].p, k == 0);
        grow(b.hull, segments[k].p, k == 0);
        grow(b.hull, segments[k].in, false);
        grow(b.hull, segments[k].out, false);
    }
    return b;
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

        // Largest first, so that outer contours are settled before what lies inside them (ties
        // keep the selection's order).
        std::vector<AIReal> areas(n);
        for (size_t i = 0; i < n; i++) {
            Exception(sAIPath->GetPathArea(paths[i], &areas[i]));
            areas[i] = std::fabs(areas[i]);
        }
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; i++) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a] > areas[b]; });
        std::vector<AIArtHandle> sorted(n);
        for (size_t i = 0; i < n; i++) sorted[i] = paths[order[i]];
        paths.swap(sorted);

        // A path inside another one runs opposite to it. Only a path whose anchor points all lie
        // within the other's box (of anchors and handles) can be inside it, so the winding test
        // runs on those pairs alone, in the same order as over all pairs.
        std::vector<PathBoxes> boxes(n);
        for (size_t i = 0; i < n; i++) boxes[i] = BoxesOf(paths[i]);
        std::vector<size_t> byLeft(n);
        for (size_t i = 0; i < n; i++) byLeft[i] = i;
        std::sort(byLeft.begin(), byLeft.end(),
                  [&](size_t a, size_t b) { return boxes[a].anchors.left < boxes[b].anchors.left; });
        std::vector<size_t> inner;
        for (size_t i = 0; i + 1 < n; i++) {
            const AIRealRect& hull = boxes[i].hull;
            inner.clear();
            auto from = std::lower_bound(byLeft.begin(), byLeft.end(), hull.left - kBoxMargin,
                                         [&](size_t k, AIReal x) { return boxes[k].anchors.left < x; });
            for (auto it = from; it != byLeft.end() && boxes[*it].anchors.left <= hull.right + kBoxMargin; ++it) {
                const AIRealRect& a = boxes[*it].anchors;
                if (*it > i && a.right <= hull.right + kBoxMargin && a.bottom >= hull.bottom - kBoxMargin &&
                    a.top <= hull.top + kBoxMargin)
                    inner.push_back(*it);
            }
            std::sort(inner.begin(), inner.end());
            for (size_t j : inner) {
                bool inside = false;
                Exception(JudgeInsidePath(paths[j], paths[i], &inside));
                if (inside && IsClockwisePath(paths[j]) == IsClockwisePath(paths[i]))
                    Exception(ReverseClosedPath(paths[j]));
            }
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
