#include "geometry/CurveFit.h"

#include <2geom/bezier-utils.h>

#include <algorithm>
#include <cmath>

namespace zvhost::geom {

namespace {

// A vertex turning by more than this (radians, about 29°) is a corner. Flattening a curve to
// 0.01 pt turns by 2·sqrt(0.02/r) at most, so only curves tighter than a radius of about 0.3 pt
// get corners, where the polygon is within the tolerance of the curve anyway.
constexpr double kCornerTurn = 0.5;
// An edge at least this many times longer than the edges beside it is a straight run.
constexpr double kStraightRatio = 4.0;
// The fitter is asked for this distance at the polygon's points; the curves between them are
// checked against kFitCheck, leaving room under kFitTolerance for what flattening gave away.
constexpr double kFitAtPoints = 0.03;
constexpr double kFitCheck = 0.035;

using Geom::Point;

double Cross(const Point& a, const Point& b) { return a[0] * b[1] - a[1] * b[0]; }

Point Unit(const Point& v)
{
    double len = std::hypot(v[0], v[1]);
    return len > 0 ? Point(v[0] / len, v[1] / len) : Point(0, 0);
}

Point CubicAt(const Point* b, double t)
{
    double u = 1 - t;
    return u * u * u * b[0] + 3 * u * u * t * b[1] + 3 * u * t * t * b[2] + t * t * t * b[3];
}

double DistanceToSegment(const Point& q, const Point& a, const Point& b)
{
    Point d = b - a;
    double len2 = Geom::dot(d, d);
    double u = len2 > 0 ? std::clamp(Geom::dot(q - a, d) / len2, 0.0, 1.0) : 0.0;
    return Geom::distance(q, a + u * d);
}

// Largest distance from the cubic to the polyline data[0 .. len-1], sampled along the cubic.
// The samples move forwards along the polyline, so each one's nearest edge is looked for from
// the previous one's on (a few edges ahead), which keeps the check linear in the run's length.
double CubicDeviation(const Point* bez, const Point* data, int len)
{
    int samples = std::clamp(2 * len, 16, 128);
    double worst = 0;
    int edge = 0;
    for (int k = 1; k < samples; ++k) {
        Point q = CubicAt(bez, (double)k / samples);
        double best = DistanceToSegment(q, data[edge], data[edge + 1]);
        for (int i = edge + 1, misses = 0; i + 1 < len && misses < 4; ++i) {
            double d = DistanceToSegment(q, data[i], data[i + 1]);
            if (d < best) best = d, edge = i, misses = 0;
            else ++misses;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// How far the polyline turns in all, in radians.
double Turning(const Point* data, int len)
{
    double turn = 0;
    for (int i = 1; i + 1 < len; ++i) {
        Point a = data[i] - data[i - 1], b = data[i + 1] - data[i];
        turn += std::fabs(std::atan2(Cross(a, b), Geom::dot(a, b)));
    }
    return turn;
}

// The point `dist` along the polyline from data[i], forwards (step 1) or backwards (step -1),
// stopping at its ends.
Point PointAlong(const Point* data, int len, int i, double dist, int step)
{
    for (int j = i + step; j >= 0 && j < len; i = j, j += step) {
        double d = Geom::distance(data[i], data[j]);
        if (d >= dist) return data[i] + (dist / d) * (data[j] - data[i]);
        dist -= d;
    }
    return data[i];
}

// The tangent of the polyline's curve at data[mid]: the chord between the points equally far
// along it on both sides, which on an arc is parallel to the tangent however unevenly the
// points are spaced.
Point CenterTangent(const Point* data, int len, int mid)
{
    double before = 0, after = 0;
    for (int i = 0; i < mid; ++i) before += Geom::distance(data[i], data[i + 1]);
    for (int i = mid; i + 1 < len; ++i) after += Geom::distance(data[i], data[i + 1]);
    double near = std::max(Geom::distance(data[mid - 1], data[mid]), Geom::distance(data[mid], data[mid + 1]));
    double d = std::min({before, after, 2 * near});
    return Unit(PointAlong(data, len, mid, d, 1) - PointAlong(data, len, mid, d, -1));
}

struct Cubic {
    Point b[4];
    bool straight;
};

void AddLine(const Point& a, const Point& b, std::vector<Cubic>& out) { out.push_back({{a, a, b, b}, true}); }

// Fits the run data[0 .. len-1] (no two neighbours equal) with cubics leaving data[0] along
// `t1` and arriving at data[len-1] from `-t2` (zero vectors: free), each within kFitCheck of
// the polyline. A run one cubic cannot follow is split at its middle (by length) with a smooth
// joint, and each half fitted again: a circle comes back as four or eight arcs, not as many
// uneven ones.
void FitRun(const Point* data, int len, const Point& t1, const Point& t2, std::vector<Cubic>& out)
{
    // One cubic follows a quarter circle within the tolerance at any size that matters, but
    // hardly more: a run that turns much further is split without trying.
    Point bez[4];
    if (Turning(data, len) <= 0.6 * 3.14159265358979 && Geom::bezier_fit_cubic_full(bez, nullptr, data, len, t1, t2, kFitAtPoints * kFitAtPoints, 1) == 1 &&
        CubicDeviation(bez, data, len) <= kFitCheck) {
        out.push_back({{bez[0], bez[1], bez[2], bez[3]}, false});
        return;
    }
    if (len <= 2) {
        AddLine(data[0], data[len - 1], out);
        return;
    }
    double total = 0;
    for (int i = 1; i < len; ++i) total += Geom::distance(data[i - 1], data[i]);
    int mid = 1;
    for (double at = Geom::distance(data[0], data[1]); mid < len - 2 && at < total / 2; ++mid)
        at += Geom::distance(data[mid], data[mid + 1]);
    Point tm = CenterTangent(data, len, mid);
    FitRun(data, mid + 1, t1, -tm, out);
    FitRun(data + mid, len - mid, tm, t2, out);
}

AIRealPoint ToAI(const Point& p) { return AIRealPoint{p[0], p[1]}; }

// The direction a curve leaves its start: along the first handle, or towards the next control
// point that differs from the start.
Point StartDirection(const Cubic& c)
{
    for (int i = 1; i < 4; ++i)
        if (c.b[i] != c.b[0]) return Unit(c.b[i] - c.b[0]);
    return Point(0, 0);
}
Point EndDirection(const Cubic& c)
{
    for (int i = 2; i >= 0; --i)
        if (c.b[i] != c.b[3]) return Unit(c.b[3] - c.b[i]);
    return Point(0, 0);
}

}  // namespace

Contour FitClosedPolygon(const std::vector<AIRealPoint>& points)
{
    // Drop repeated points (the fitter needs neighbours to differ).
    std::vector<Point> p;
    p.reserve(points.size());
    for (const AIRealPoint& q : points) {
        Point pt(q.h, q.v);
        if (p.empty() || Geom::distance(pt, p.back()) > 1e-9) p.push_back(pt);
    }
    while (p.size() > 1 && Geom::distance(p.front(), p.back()) <= 1e-9) p.pop_back();

    Contour contour;
    contour.closed = true;
    const size_t n = p.size();
    if (n < 3) {
        for (const Point& q : p) contour.segments.push_back({ToAI(q), ToAI(q), ToAI(q), true});
        return contour;
    }

    auto next = [n](size_t i) { return (i + 1) % n; };
    auto prev = [n](size_t i) { return (i + n - 1) % n; };
    std::vector<double> len(n);
    std::vector<Point> dir(n);  // edge i runs from p[i] to p[i+1]
    for (size_t i = 0; i < n; ++i) {
        len[i] = Geom::distance(p[i], p[next(i)]);
        dir[i] = Unit(p[next(i)] - p[i]);
    }
    std::vector<char> corner(n), straight(n), cut(n);
    for (size_t i = 0; i < n; ++i) {
        const Point &a = dir[prev(i)], &b = dir[i];
        corner[i] = std::fabs(std::atan2(Cross(a, b), Geom::dot(a, b))) > kCornerTurn;
    }
    // The length of the edges beside edge i before or after it: the next one, and the one beyond
    // unless a corner comes between (an edge cut short by a corner says little about the curve).
    auto neighbourLength = [&](size_t edge, bool after) {
        size_t e1 = after ? next(edge) : prev(edge);
        size_t e2 = after ? next(e1) : prev(e1);
        size_t joint = after ? e2 : e1;  // the vertex between e1 and e2
        double l = len[e1];
        if (!corner[joint] && e2 != edge) l = std::max(l, len[e2]);
        return l;
    };
    for (size_t i = 0; i < n; ++i) {
        bool startCorner = corner[i], endCorner = corner[next(i)];
        bool s = true;
        if (!startCorner) s = s && len[i] >= kStraightRatio * neighbourLength(i, false);
        if (!endCorner) s = s && len[i] >= kStraightRatio * neighbourLength(i, true);
        straight[i] = s;
    }
    size_t cuts = 0;
    for (size_t i = 0; i < n; ++i) {
        cut[i] = corner[i] || straight[i] || straight[prev(i)];
        cuts += cut[i];
    }

    std::vector<Cubic> cubics;
    std::vector<Point> run;
    if (cuts == 0) {
        // One smooth closed run: start anywhere, leaving and arriving along the same tangent.
        run.assign(p.begin(), p.end());
        run.push_back(p[0]);
        int k = (int)std::min<size_t>(4, n / 2);
        std::vector<Point> around(p.end() - k, p.end());
        around.insert(around.end(), p.begin(), p.begin() + k + 1);
        Point t = CenterTangent(around.data(), (int)around.size(), k);
        FitRun(run.data(), (int)run.size(), t, -t, cubics);
    } else {
        size_t first = 0;
        while (!cut[first]) ++first;
        size_t i = first;
        do {
            size_t j = next(i);
            while (!cut[j]) j = next(j);
            if (j == next(i)) {
                AddLine(p[i], p[j], cubics);  // one edge between cuts: a straight segment
            } else {
                run.clear();
                for (size_t k = i; k != j; k = next(k)) run.push_back(p[k]);
                run.push_back(p[j]);
                Point t1(0, 0), t2(0, 0);
                if (!corner[i] && straight[prev(i)]) t1 = dir[prev(i)];
                if (!corner[j] && straight[j]) t2 = -dir[j];
                FitRun(run.data(), (int)run.size(), t1, t2, cubics);
            }
            i = j;
        } while (i != first);
    }

    // Anchors: each cubic's start, its in handle from the cubic before.
    const size_t m = cubics.size();
    contour.segments.resize(m);
    for (size_t k = 0; k < m; ++k) {
        const Cubic& c = cubics[k];
        const Cubic& before = cubics[(k + m - 1) % m];
        AIPathSegment& s = contour.segments[k];
        s.p = ToAI(c.b[0]);
        s.out = c.straight ? s.p : ToAI(c.b[1]);
        s.in = before.straight ? s.p : ToAI(before.b[2]);
        Point din = EndDirection(before), dout = StartDirection(c);
        s.corner = !(std::fabs(Cross(din, dout)) < 1e-4 && Geom::dot(din, dout) > 0);
    }
    return contour;
}

}  // namespace zvhost::geom
