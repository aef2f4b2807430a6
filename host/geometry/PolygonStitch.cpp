// Joining the normalized halves of a plane cut along a line, without a sweep.
//
// Each half's polygons lie on their side of the line, so the two areas meet only on the line.
// Together, the contours of both halves have the winding of the whole at every point (each point
// off the line lies in one half only). What is left to do is to take out the edges the halves
// share on the line: where both sides are filled, the low side's edge runs one way along the line
// and the high side's the other, so they cancel; where one side only is filled, its edge stays.
// Taking out a pair of opposite edges never changes a winding number, and every point keeps as
// many edges in as out, so the remaining edges close into contours again.
//
// Only the contours with an edge on the line are cut open, and each is walked once: the cost is
// their size, whereas a sweep over them holds a whole row of their edges at every step (a drawing
// of touching shapes has a contour that winds through all of it).
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "geometry/PolygonBridge.h"

namespace zvhost::geom::detail {

namespace {

using ClipperLib::cInt;

// A run of a contour between two of its points on the line (a piece of the line itself when it
// has two points and both are on it).
struct Chain {
    Path points;
    bool used = false;
};

struct Stitcher {
    bool alongX;
    cInt at;

    cInt Across(const IntPoint& p) const { return alongX ? p.X : p.Y; }
    cInt Along(const IntPoint& p) const { return alongX ? p.Y : p.X; }
    bool OnLine(const IntPoint& p) const { return Across(p) == at; }
    IntPoint PointAt(cInt along) const { return alongX ? IntPoint(at, along) : IntPoint(along, at); }

    std::vector<Chain> chains;
    // The line's edges of the cut contours, from → to along the line.
    std::vector<std::pair<cInt, cInt>> lineEdges;

    // Cuts the contour open at its edges on the line; false when it has none.
    bool CutOpen(const Path& p)
    {
        const size_t n = p.size();
        size_t first = n;
        for (size_t i = 0; i < n && first == n; ++i)
            if (OnLine(p[i]) && OnLine(p[(i + 1) % n])) first = i;
        if (first == n) return false;
        // Walk from the end of that line edge round to its start.
        Path run;
        for (size_t k = 1; k <= n; ++k) {
            const size_t i = (first + k) % n, next = (i + 1) % n;
            run.push_back(p[i]);
            if (OnLine(p[i]) && OnLine(p[next])) {
                if (run.size() >= 2) chains.push_back(Chain{std::move(run)});
                run.clear();
                lineEdges.emplace_back(Along(p[i]), Along(p[next]));
            }
        }
        return true;
    }

    // The line's edges that do not cancel, as pieces between consecutive ends of any edge.
    void AddRemainingLinePieces()
    {
        std::map<cInt, int> change;  // net count of edges running up the line, as it changes
        for (const auto& [from, to] : lineEdges) {
            if (from == to) continue;
            const int d = from < to ? 1 : -1;
            change[std::min(from, to)] += d;
            change[std::max(from, to)] -= d;
        }
        int net = 0;
        for (auto it = change.begin(); it != change.end(); ++it) {
            net += it->second;
            auto next = std::next(it);
            if (next == change.end()) break;
            for (int k = 0; k < std::abs(net); ++k) {
                const IntPoint a = PointAt(it->first), b = PointAt(next->first);
                chains.push_back(Chain{net > 0 ? Path{a, b} : Path{b, a}});
            }
        }
    }

    // Of the chains leaving a point, the one that keeps the area on the left when arriving from
    // `from`: the first one turning clockwise from the way back. This keeps contours that only
    // touch at the point apart.
    static double ClockwiseFrom(const IntPoint& back, const IntPoint& dir)
    {
        const double a = std::atan2((double)back.Y, (double)back.X) - std::atan2((double)dir.Y, (double)dir.X);
        double turn = std::fmod(a + 4 * M_PI, 2 * M_PI);
        return turn <= 0 ? 2 * M_PI : turn;
    }

    // True when b lies on the way from a to c.
    static bool Straight(const IntPoint& a, const IntPoint& b, const IntPoint& c)
    {
        // Coordinates reach 10^11 units, so their products need more than 64 bits.
        __extension__ typedef __int128 Wide;
        const Wide ux = b.X - a.X, uy = b.Y - a.Y, vx = c.X - b.X, vy = c.Y - b.Y;
        return ux * vy - uy * vx == 0 && ux * vx + uy * vy > 0;
    }

    // The chains joined into closed contours; false when they do not close (never for the
    // contours of two normalized halves).
    bool Join(Paths& out)
    {
        std::unordered_map<cInt, std::vector<size_t>> leaving;
        for (size_t i = 0; i < chains.size(); ++i) leaving[Along(chains[i].points.front())].push_back(i);
        for (size_t start = 0; start < chains.size(); ++start) {
            if (chains[start].used) continue;
            Path contour;
            size_t current = start;
            for (;;) {
                Chain& c = chains[current];
                c.used = true;
                contour.insert(contour.end(), c.points.begin(), c.points.end() - 1);
                const IntPoint& end = c.points.back();
                const IntPoint& before = c.points[c.points.size() - 2];
                const IntPoint back(before.X - end.X, before.Y - end.Y);
                size_t best = chains.size();
                double bestTurn = 0;
                for (size_t candidate : leaving[Along(end)]) {
                    if (chains[candidate].used && candidate != start) continue;
                    const IntPoint& a = chains[candidate].points[0];
                    const IntPoint& b = chains[candidate].points[1];
                    const double turn = ClockwiseFrom(back, IntPoint(b.X - a.X, b.Y - a.Y));
                    if (best == chains.size() || turn < bestTurn) best = candidate, bestTurn = turn;
                }
                if (best == chains.size()) return false;
                if (best == start) break;
                current = best;
            }
            // Where the halves met, a straight edge may have been cut in two: such points are not
            // corners (nor are those of a run along the line).
            Path kept;
            const size_t n = contour.size();
            for (size_t i = 0; i < n; ++i)
                if (!Straight(contour[(i + n - 1) % n], contour[i], contour[(i + 1) % n])) kept.push_back(contour[i]);
            if (kept.size() >= 3) out.push_back(std::move(kept));
        }
        return true;
    }
};

}  // namespace

Paths StitchAlongLine(Paths& low, Paths& high, bool alongX, cInt at)
{
    Stitcher s{alongX, at, {}, {}};
    Paths out, cut;
    for (Paths* side : {&low, &high})
        for (Path& p : *side) (s.CutOpen(p) ? cut : out).push_back(std::move(p));
    s.AddRemainingLinePieces();
    Paths joined;
    // Should the edges ever fail to close, the contours that reach the line are united by a sweep.
    if (!s.Join(joined)) joined = NormalizeInOneSweep(cut, ClipperLib::pftNonZero);
    out.insert(out.end(), std::make_move_iterator(joined.begin()), std::make_move_iterator(joined.end()));
    return out;
}

}  // namespace zvhost::geom::detail
