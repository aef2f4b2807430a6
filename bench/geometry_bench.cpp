// The geometry engine on many small shapes: unites n separate circles, then grows the result, for
// n = 1,000, 10,000 and 100,000, and prints the time per circle of each step. A time per circle
// that stays about level as n grows tenfold shows the n log n sweep; a quadratic step would grow
// it tenfold.
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "geometry/PathOps.h"

using namespace zvhost::geom;

namespace {

constexpr double kKappa = 0.5522847498307936;

Region SmallCircle(double cx, double cy, double r)
{
    double k = kKappa * r;
    Contour c;
    c.segments = {
        {{cx + r, cy}, {cx + r, cy + k}, {cx + r, cy - k}, false},
        {{cx, cy - r}, {cx + k, cy - r}, {cx - k, cy - r}, false},
        {{cx - r, cy}, {cx - r, cy - k}, {cx - r, cy + k}, false},
        {{cx, cy + r}, {cx - k, cy + r}, {cx + k, cy + r}, false},
    };
    return Region{{c}, false};
}

}  // namespace

int main()
{
    std::printf("%10s %12s %12s %14s %14s %9s\n", "circles", "unite (s)", "offset (s)", "unite (us/el)",
                "offset (us/el)", "contours");
    for (int n : {1000, 10000, 100000}) {
        // Circles of radius 2 to 3 pt on a 10 pt grid, each moved a little: none touch.
        bench::Random random{12345};
        std::vector<Region> shapes;
        shapes.reserve(n);
        int columns = 1;
        while (columns * columns < n) ++columns;
        for (int i = 0; i < n; ++i)
            shapes.push_back(SmallCircle(10.0 * (i % columns) + random.Coordinate(2), 10.0 * (i / columns) + random.Coordinate(2),
                                         2 + random.Coordinate(1)));
        bench::Stopwatch clock;
        Region united = Unite(shapes);
        double unite = clock.Seconds();
        clock.Restart();
        Region grown = Offset(united, 0.5, Join::kRound, 4);
        double offset = clock.Seconds();
        std::printf("%10d %12.3f %12.3f %14.2f %14.2f %9zu\n", n, unite, offset, unite * 1e6 / n, offset * 1e6 / n,
                    grown.contours.size());
    }
    return 0;
}
