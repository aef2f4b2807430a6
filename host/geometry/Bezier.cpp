/*
 * Measures and transforms paths. AppendPathOutline turns anchors with handles into an Outline,
 * whose `ops` and `pts` are then walked side by side: each operation takes its own number of
 * points, so the two lists must stay in step. OutlineBounds finds the extent of the bare geometry
 * from the ends and extrema of its pieces. StrokeBounds starts from that box, widens it by half
 * the line width and lets SubpathStroke add the miter tips and projecting caps that reach further.
 */
#include "geometry/Bezier.h"

#include <cmath>

namespace zvhost {

Box Box::Intersect(const Box& clip) const
{
    Box r;
    if (empty || clip.empty) return r;
    double l = left > clip.left ? left : clip.left;
    double b = bottom > clip.bottom ? bottom : clip.bottom;
    double rt = right < clip.right ? right : clip.right;
    double t = top < clip.top ? top : clip.top;
    // The test is strict, so boxes that only touch give a box without area that is still not
    // empty: 0 to 10 against 10 to 20 leaves 10 to 10.
    if (l > rt || b > t) return r;
    r.Add(l, b);
    r.Add(rt, t);
    return r;
}

void Outline::Append(const Outline& o)
{
    ops.insert(ops.end(), o.ops.begin(), o.ops.end());
    pts.insert(pts.end(), o.pts.begin(), o.pts.end());
}

void Outline::Transform(const AIRealMatrix& m)
{
    // An affine map of the control points maps the whole curve, so `ops` stays as it is.
    for (AIRealPoint& p : pts) p = Apply(m, p);
}

AIRealMatrix IdentityMatrix() { return AIRealMatrix{1, 0, 0, 1, 0, 0}; }

bool IsIdentity(const AIRealMatrix& m)
{
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

AIRealMatrix Concat(const AIRealMatrix& f, const AIRealMatrix& s)
{
    // x' = a x + c y + tx, y' = b x + d y + ty; apply f, then s.
    AIRealMatrix r;
    // Order matters: scaling by 2 and then moving by 10 takes x = 3 to 16, while moving first
    // takes it to 26.
    r.a = s.a * f.a + s.c * f.b;
    r.b = s.b * f.a + s.d * f.b;
    r.c = s.a * f.c + s.c * f.d;
    r.d = s.b * f.c + s.d * f.d;
    r.tx = s.a * f.tx + s.c * f.ty + s.tx;
    r.ty = s.b * f.tx + s.d * f.ty + s.ty;
    return r;
}

AIRealPoint Apply(const AIRealMatrix& m, AIRealPoint p)
{
    return AIRealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

Box MapBox(const Box& box, const AIRealMatrix& m)
{
    Box out;
    if (box.empty) return out;
    // All four corners are needed: turned by 45°, the corners (0, 0) and (1, 1) of a unit square
    // land on one vertical line and would give a box without width.
    for (AIRealPoint p : {AIRealPoint{box.left, box.bottom}, AIRealPoint{box.right, box.bottom},
                          AIRealPoint{box.left, box.top}, AIRealPoint{box.right, box.top}}) {
        AIRealPoint q = Apply(m, p);
        out.Add(q.h, q.v);
    }
    return out;
}

bool Invert(const AIRealMatrix& m, AIRealMatrix& r)
{
    double det = m.a * m.d - m.b * m.c;
    // Refuses infinite and NaN determinants as well as tiny ones, before `r` is touched.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    // `r` must not be the same object as `m`, since r.a is written before m.a is read for r.d.
    r.a = m.d / det;
    r.b = -m.b / det;
    r.c = -m.c / det;
    r.d = m.a / det;
    // Uses the inverted a to d from above, so it has to come after them.
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return true;
}

// Scaling by 2 one way and 8 the other gives 4; a mirrored matrix counts like its unmirrored twin.
double LengthScale(const AIRealMatrix& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

namespace {

// Parameters in (0, 1) where the derivative of one coordinate of a cubic is zero.
int CubicExtrema(double p0, double p1, double p2, double p3, double t[2])
{
    // B'(t)/3 = a t^2 + b t + c
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    int n = 0;
    const double eps = 1e-12;
    // Without a cubic term the derivative is linear, and dividing by `a` below would fail. For 0,
    // 1, 1, 0 this gives b = -2, c = 1 and t = 0.5, where the curve reaches 0.75 although its
    // handles lie at 1.
    if (std::fabs(a) < eps) {
        if (std::fabs(b) > eps) {
            double r = -c / b;
            if (r > 0 && r < 1) t[n++] = r;
        }
        return n;
    }
    double disc = b * b - 4 * a * c;
    // With no real root the coordinate runs one way from end to end, so the end points bound it.
    if (disc < 0) return 0;
    double sq = std::sqrt(disc);
    double r1 = (-b + sq) / (2 * a), r2 = (-b - sq) / (2 * a);
    if (r1 > 0 && r1 < 1) t[n++] = r1;
    if (r2 > 0 && r2 < 1) t[n++] = r2;
    return n;
}

double CubicAt(double p0, double p1, double p2, double p3, double t)
{
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Compares exactly: a handle even slightly off its anchor makes a curve.
bool Same(AIRealPoint a, AIRealPoint b) { return a.h == b.h && a.v == b.v; }

}  // namespace

void AddCubicBounds(Box& box, AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3)
{
    box.Add(p0.h, p0.v);
    box.Add(p3.h, p3.v);
    double t[2];
    int n = CubicExtrema(p0.h, p1.h, p2.h, p3.h, t);
    for (int i = 0; i < n; ++i) {
        double x = CubicAt(p0.h, p1.h, p2.h, p3.h, t[i]);
        double y = CubicAt(p0.v, p1.v, p2.v, p3.v, t[i]);
        box.Add(x, y);
    }
    n = CubicExtrema(p0.v, p1.v, p2.v, p3.v, t);
    for (int i = 0; i < n; ++i) {
        double x = CubicAt(p0.h, p1.h, p2.h, p3.h, t[i]);
        double y = CubicAt(p0.v, p1.v, p2.v, p3.v, t[i]);
        box.Add(x, y);
    }
}

void AppendPathOutline(Outline& out, const AIPathSegment* s, size_t n, bool closed)
{
    if (n == 0) return;
    out.ops.reserve(out.ops.size() + n + 2);
    // Room for the worst case: one point for the move and three for each of up to `n` curves.
    out.pts.reserve(out.pts.size() + 3 * n + 1);
    out.MoveTo(s[0].p);
    auto segment = [&](const AIPathSegment& a, const AIPathSegment& b) {
        if (Same(a.out, a.p) && Same(b.in, b.p)) out.LineTo(b.p);
        else out.CurveTo(a.out, b.in, b.p);
    };
    for (size_t i = 0; i + 1 < n; ++i) segment(s[i], s[i + 1]);
    // A closed path of one anchor gets no closing curve, just the move and the closepath.
    if (closed) {
        // closepath draws a straight closing segment itself.
        if (n > 1 && !(Same(s[n - 1].out, s[n - 1].p) && Same(s[0].in, s[0].p))) segment(s[n - 1], s[0]);
        out.Close();
    }
}

Box OutlineBounds(const Outline& o)
{
    Box box;
    AIRealPoint cur{0, 0};
    size_t k = 0;
    for (Outline::Op op : o.ops) {
        switch (op) {
        case Outline::kMove:
        case Outline::kLine:
            cur = o.pts[k++];
            box.Add(cur.h, cur.v);
            break;
        case Outline::kCurve:
            AddCubicBounds(box, cur, o.pts[k], o.pts[k + 1], o.pts[k + 2]);
            cur = o.pts[k + 2];
            k += 3;
            break;
        // Closing draws back to the subpath's start, which its move has already added.
        case Outline::kClose:
            break;
        }
    }
    return box;
}

namespace {

struct Vec {
    double x, y;
};

bool Unit(double x, double y, Vec& v)
{
    double len = std::hypot(x, y);
    // Written as a negated test so that a NaN length fails too; `v` is then left unchanged.
    if (!(len > 1e-12)) return false;
    v = Vec{x / len, y / len};
    return true;
}

// One drawn piece of a subpath with its start and end directions.
struct Piece {
    AIRealPoint from, to;
    // Unit vectors along the direction of travel, so `endDir` points onwards out of `to`.
    Vec startDir, endDir;
};

// Direction leaving `p0` towards the first control point that differs from it.
bool LeavingDir(AIRealPoint p0, AIRealPoint a, AIRealPoint b, AIRealPoint c, Vec& v)
{
    return Unit(a.h - p0.h, a.v - p0.v, v) || Unit(b.h - p0.h, b.v - p0.v, v) ||
           Unit(c.h - p0.h, c.v - p0.v, v);
}

void AddJoin(Box& box, const Piece& in, const Piece& out, double half, const AIStrokeStyle& st)
{
    if (st.join != kAIMiterJoin) return;  // round and bevel joins stay within half the width
    const Vec& d1 = in.endDir;
    const Vec& d2 = out.startDir;
    double dot = d1.x * d2.x + d1.y * d2.y;
    // The sine of half the angle between the two pieces; its inverse is the miter length over the
    // line width. A right-angled corner has dot 0, sine 0.707 and ratio 1.414. fmax catches a dot
    // that rounding has pushed below -1.
    double sinHalf = std::sqrt(std::fmax(0.0, (1 + dot) / 2));
    if (sinHalf < 1e-9) return;  // the path turns back: the miter is cut to a bevel
    double ratio = 1 / sinHalf;
    double limit = st.miterLimit < 1 ? 1 : st.miterLimit;
    // Past the limit the join is a bevel, which the widened box already holds.
    if (ratio > limit) return;
    Vec u;
    // d1 - d2 points to the outside of the turn: going right and then up gives (1, -1). With
    // `half` 1 and ratio 1.414 the tip lies at exactly that offset from the corner.
    if (!Unit(d1.x - d2.x, d1.y - d2.y, u)) return;  // straight on: no tip
    AIRealPoint v = in.to;
    box.Add(v.h + u.x * half * ratio, v.v + u.y * half * ratio);
}

void AddProjectingCap(Box& box, AIRealPoint end, Vec outward, double half)
{
    // `n` runs across the line. An end at (10, 0) facing right with `half` 2 adds the corners (12,
    // 2) and (12, -2).
    Vec n{-outward.y, outward.x};
    double cx = end.h + outward.x * half, cy = end.v + outward.y * half;
    box.Add(cx + n.x * half, cy + n.y * half);
    box.Add(cx - n.x * half, cy - n.y * half);
}

// The joins and ends of one subpath, taken piece by piece as the pieces are found: the join
// between each piece and the one before it, and at the end the closing join or the caps. Only the
// first and the last piece are kept, so measuring a stroke allocates nothing.
class SubpathStroke {
public:
    SubpathStroke(Box& box, double half, const AIStrokeStyle& st) : fBox(box), fHalf(half), fStyle(st) {}

    void Add(const Piece& piece)
    {
        // The join needs the previous piece, so it is measured before `fLast` is replaced.
        if (fAny) AddJoin(fBox, fLast, piece, fHalf, fStyle);
        else fFirst = piece, fAny = true;
        fLast = piece;
    }

    void End(bool closed)
    {
        if (!fAny) return;
        // Makes a second End without new pieces do nothing, as when a move follows a closepath.
        fAny = false;
        if (closed) {
            AddJoin(fBox, fLast, fFirst, fHalf, fStyle);
        } else if (fStyle.cap == kAIProjectingCap) {
            const Vec& s = fFirst.startDir;
            const Vec& e = fLast.endDir;
            // `startDir` points into the path, so it is turned round to face outwards.
            AddProjectingCap(fBox, fFirst.from, Vec{-s.x, -s.y}, fHalf);
            AddProjectingCap(fBox, fLast.to, e, fHalf);
        }
    }

private:
    Box& fBox;
    double fHalf;
    const AIStrokeStyle& fStyle;
    bool fAny = false;
    Piece fFirst{}, fLast{};
};

}  // namespace

Box StrokeBounds(const Outline& o, const AIStrokeStyle& st, double widthScale)
{
    Box geometry = OutlineBounds(o);
    if (geometry.empty) return geometry;
    double half = std::fabs(st.width * widthScale) / 2;
    Box box = geometry;
    // This margin covers round and bevel joins and round caps, so the walk below looks just for
    // what sticks out beyond it.
    box.Add(geometry.left - half, geometry.bottom - half);
    box.Add(geometry.right + half, geometry.top + half);
    if (half <= 0) return box;

    SubpathStroke subpath(box, half, st);
    AIRealPoint start{0, 0}, cur{0, 0};
    size_t k = 0;
    auto straight = [&](AIRealPoint to) {
        Vec d;
        // A line without length has no direction and is skipped, so its neighbours are joined
        // directly to each other.
        if (Unit(to.h - cur.h, to.v - cur.v, d)) subpath.Add(Piece{cur, to, d, d});
        cur = to;
    };
    for (Outline::Op op : o.ops) {
        switch (op) {
        case Outline::kMove:
            subpath.End(false);
            start = cur = o.pts[k++];
            break;
        case Outline::kLine:
            straight(o.pts[k++]);
            break;
        case Outline::kCurve: {
            AIRealPoint a = o.pts[k], b = o.pts[k + 1], p = o.pts[k + 2];
            k += 3;
            Vec s, e;
            // The second call looks back from the end through the control points in reverse, hence
            // the sign change for the end direction below.
            if (LeavingDir(cur, a, b, p, s) && LeavingDir(p, b, a, cur, e))
                subpath.Add(Piece{cur, p, s, Vec{-e.x, -e.y}});
            cur = p;
            break;
        }
        case Outline::kClose:
            // Adds no piece when the path is already back at its start; the closing join then uses
            // the last piece drawn.
            straight(start);
            subpath.End(true);
            cur = start;
            break;
        }
    }
    // The last subpath has no move after it to end it, so its caps are added here.
    subpath.End(false);
    return box;
}

}  // namespace zvhost
