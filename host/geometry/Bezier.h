// Cubic Bézier helpers: outlines (move/line/curve/close lists), affine transforms, exact bounds of
// curve segments and the extents a stroke adds to a path.
#pragma once
#include <vector>

#include "AIColor.h"
#include "AIPath.h"
#include "AIRealMath.h"

namespace zvhost {

// An axis-aligned box that starts empty and grows to hold what is added.
struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;

    void Add(double x, double y)
    {
        if (empty) {
            left = right = x;
            bottom = top = y;
            empty = false;
            return;
        }
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < bottom) bottom = y;
        if (y > top) top = y;
    }
    void Add(const Box& b)
    {
        if (b.empty) return;
        Add(b.left, b.bottom);
        Add(b.right, b.top);
    }
    // The part of this box inside `clip` (empty when they do not meet).
    Box Intersect(const Box& clip) const;
    AIRealRect Rect() const { return AIRealRect{left, top, right, bottom}; }
};

// A path in page coordinates: subpaths of moveto, lineto, curveto and closepath.
struct Outline {
    enum Op : unsigned char { kMove, kLine, kCurve, kClose };
    std::vector<Op> ops;
    std::vector<AIRealPoint> pts;  // 1 per move or line, 3 per curve (two handles, end), 0 per close

    void MoveTo(AIRealPoint p) { ops.push_back(kMove), pts.push_back(p); }
    void LineTo(AIRealPoint p) { ops.push_back(kLine), pts.push_back(p); }
    void CurveTo(AIRealPoint a, AIRealPoint b, AIRealPoint p)
    {
        ops.push_back(kCurve);
        pts.push_back(a), pts.push_back(b), pts.push_back(p);
    }
    void Close() { ops.push_back(kClose); }
    bool Empty() const { return ops.empty(); }
    void Append(const Outline& o);
    void Transform(const AIRealMatrix& m);
};

AIRealMatrix IdentityMatrix();
bool IsIdentity(const AIRealMatrix& m);
// `first` then `second` (a point goes through `first`, then through `second`).
AIRealMatrix Concat(const AIRealMatrix& first, const AIRealMatrix& second);
AIRealPoint Apply(const AIRealMatrix& m, AIRealPoint p);
// The box around `box`'s corners mapped through `m` (empty stays empty).
Box MapBox(const Box& box, const AIRealMatrix& m);
// False when the matrix cannot be inverted.
bool Invert(const AIRealMatrix& m, AIRealMatrix& inverse);
// How much the matrix scales lengths on average (square root of its determinant's size).
double LengthScale(const AIRealMatrix& m);

// Adds the exact bounds of the cubic p0 (handles p1, p2) p3, extrema included.
void AddCubicBounds(Box& box, AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3);
// Appends the segments of a path to `out`: a straight line where both handles sit on their
// anchors, a curve otherwise; a closed path ends with its closing curve (none when it is
// straight: closepath draws it) and a closepath.
void AppendPathOutline(Outline& out, const AIPathSegment* segments, size_t count, bool closed);
// The same for any contiguous list of segments (a vector, a path's shared list).
template <class Segments>
void AppendPathOutline(Outline& out, const Segments& segments, bool closed)
{
    AppendPathOutline(out, segments.data(), segments.size(), closed);
}
// Exact bounds of the outline's geometry.
Box OutlineBounds(const Outline& outline);
// Bounds of the outline stroked with `stroke` (width scaled by `widthScale`): half the width all
// round, the tips of miter joins within the miter limit, and projecting caps.
Box StrokeBounds(const Outline& outline, const AIStrokeStyle& stroke, double widthScale);

}  // namespace zvhost
