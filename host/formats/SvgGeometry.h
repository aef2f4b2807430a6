// The geometry of SVG files: numbers and lengths, the transform attribute, and path data turned
// into cubic Bézier subpaths (quadratic curves raised to cubic ones, elliptical arcs split into
// cubic pieces of at most a quarter turn). Everything here works in the file's own user space
// (y down); the importer maps the result onto the page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zvhost::svg {

struct Point {
    double x = 0, y = 0;
};

// An affine map x' = a·x + c·y + e, y' = b·x + d·y + f (the order of SVG's matrix(a b c d e f)).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    double Determinant() const { return a * d - b * c; }
    // The map that applies `inner` first and then this one.
    Matrix Then(const Matrix& inner) const;
    static Matrix Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
};

// One subpath: a start point and, per segment, three points (two control points and the end),
// so points.size() == 1 + 3 × segments. Straight segments have their control points on the ends.
struct Subpath {
    std::vector<Point> points;
    bool closed = false;
    size_t SegmentCount() const { return points.empty() ? 0 : (points.size() - 1) / 3; }
};

struct PathData {
    std::vector<Subpath> subpaths;
    // "" when all of the data was read; otherwise what stopped the reading and where (the
    // subpaths hold what came before, as SVG viewers draw it).
    std::string error;
};

// Reads a path's "d" attribute: M/m L/l H/h V/v C/c S/s Q/q T/t A/a Z/z with implicit repeated
// commands, numbers run together ("1-2.5.5"), and arc flags written without separators. A lone
// moveto draws nothing and is left out, unless `keepLoneMoves` (a path of one anchor in our own
// files).
PathData ParsePathData(std::string_view d, bool keepLoneMoves = false);
// The same into `subpaths` (replacing what it held, and reusing its subpaths' storage: an
// importer reading thousands of paths allocates little); `error` as PathData::error.
void ParsePathData(std::string_view d, std::vector<Subpath>& subpaths, std::string& error, bool keepLoneMoves);

// Appends the cubic pieces of an SVG elliptical arc from `from` to `to` (endpoint form) to
// `out` (three points per piece). A zero radius makes it a straight line; radii too small to
// reach the end are scaled up as SVG says.
void AppendArc(Point from, double rx, double ry, double xAxisRotationDegrees, bool largeArc, bool sweep, Point to,
               std::vector<Point>& out);

// Reads a transform attribute ("translate(10) rotate(30 5 5) matrix(...)", applied right to
// left). False with `error` set for malformed text; `m` is then the identity.
bool ParseTransform(std::string_view text, Matrix& m, std::string& error);

// A number list ("1, 2 3.5e1"); false when something else is in it.
bool ParseNumberList(std::string_view text, std::vector<double>& out);

// A length with an optional unit, in user units (px): px, pt, pc, mm, cm, in; "%" is taken
// against `percentOf`; em / ex against `fontSize`. False for anything else.
bool ParseLength(std::string_view text, double& out, double percentOf = 0, double fontSize = 16);

// The user units (px) of one unit name, 0 for an unknown unit.
double UnitToPixels(std::string_view unit);

}  // namespace zvhost::svg
