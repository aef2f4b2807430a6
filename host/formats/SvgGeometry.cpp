/*
 * Parses the small text languages of SVG attributes (path data, transforms, number lists, lengths)
 * and does the curve arithmetic they need. The text parsers share Scanner, a cursor that moves
 * past a number only once it has been read whole. ParsePathData keeps the current point and the
 * last control points while it turns each command into cubic segments, with AppendLine and
 * AppendArc supplying those for lines and arcs. ParseTransform folds its list into one Matrix
 * through Then. Failures come back as a false result or an error text, not as exceptions.
 */
#include "formats/SvgGeometry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace zvhost::svg {

// Translate(10, 0).Then(Scale(2, 2)) takes (1, 1) to (2, 2) and then to (12, 2). Swapping the two
// would give (22, 2).
Matrix Matrix::Then(const Matrix& inner) const
{
    // (this ∘ inner)(p) = this(inner(p))
    return {a * inner.a + c * inner.b,         b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,         b * inner.c + d * inner.d,
            a * inner.e + c * inner.f + e,     b * inner.e + d * inner.f + f};
}

namespace {

// A fixed set, unlike std::isspace, whose answer depends on the locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over number-bearing text, with SVG's separators (white space and one comma).
struct Scanner {
    std::string_view s;
    size_t i = 0;

    void SkipSpace()
    {
        while (i < s.size() && IsSpace(s[i])) ++i;
    }
    // At most one comma is taken, so in "1,,2" the second comma is left for Number to refuse.
    void SkipSeparator()
    {
        SkipSpace();
        if (i < s.size() && s[i] == ',') {
            ++i;
            SkipSpace();
        }
    }
    // Leaves the cursor on the next character that is not white space, so callers may read s[i]
    // straight after a false result.
    bool AtEnd()
    {
        SkipSpace();
        return i >= s.size();
    }
    // An SVG number: sign, digits, fraction, exponent. Does not consume anything on failure.
    bool Number(double& out)
    {
        // Leading white space is skipped even when no number follows, which puts an error position
        // on the offending character.
        SkipSpace();
        const size_t start = i;
        const char* p = s.data() + i;
        const char* const end = s.data() + s.size();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        // The digits as one integer while they fit a double exactly (15 digits always do).
        unsigned long long mantissa = 0;
        // With very many digits the mantissa wraps around, which does no harm: it is used only for
        // up to 15 digits.
        const char* const intStart = p;
        while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + (unsigned)(*p++ - '0');
        size_t digits = (size_t)(p - intStart), fraction = 0;
        // A second '.' ends the number, so "1-2.5.5" reads as 1, -2.5 and .5.
        if (p < end && *p == '.') {
            const char* const fracStart = ++p;
            while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + (unsigned)(*p++ - '0');
            fraction = (size_t)(p - fracStart);
            digits += fraction;
        }
        // At least one digit is needed on either side of the point: "5." and ".5" pass, while "."
        // and "-" fail.
        if (digits == 0) return false;
        bool exponent = false;
        if (p < end && (*p == 'e' || *p == 'E')) {
            // The 'e' belongs to the number only if a digit follows, perhaps after a sign. In
            // "2em" it is left alone, and ParseLength finds the unit "em".
            const char* k = p + 1;
            if (k < end && (*k == '+' || *k == '-')) ++k;
            if (k < end && IsDigit(*k)) {
                while (k < end && IsDigit(*k)) ++k;
                p = k;
                exponent = true;
            }
        }
        const size_t j = (size_t)(p - s.data());
        // "-12.5" gives mantissa 125 and fraction 1, so 125 / 10, negated. Fifteen digits stay
        // below 2^53, and fraction never exceeds digits, so the table index stays in range.
        if (!exponent && digits <= 15) {
            // Both the integer and the power of ten are exact doubles, so one division rounds
            // the quotient correctly: the same double as reading the text in full.
            static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            double v = fraction ? (double)mantissa / kPowers[fraction] : (double)mantissa;
            out = negative ? -v : v;
            i = j;
            return true;
        }
        // from_chars reads the C locale's form and rounds as strtod does, without a copy of the
        // text; it takes no '+'. Out of range (past 1e308, or below the smallest subnormal) it
        // leaves the value alone, so those few go through strtod, which answers inf or 0.
        const char* first = s.data() + start + (s[start] == '+' ? 1 : 0);
        const char* last = s.data() + j;
        std::from_chars_result r = std::from_chars(first, last, out);
        if (r.ec == std::errc::result_out_of_range) {
            std::string text(first, last);
            out = std::strtod(text.c_str(), nullptr);
        } else if (r.ec != std::errc() || r.ptr != last) {
            return false;
        }
        // An overflow such as 1e999 is refused here, after `out` has been written, so `out` means
        // nothing when the result is false.
        if (!std::isfinite(out)) return false;
        i = j;
        return true;
    }
    // An arc flag: a single 0 or 1, which may run into what follows ("a1 1 0 00.5.5").
    bool Flag(bool& out)
    {
        // Number would read the "00.5" of that example as one value; taking one character at a
        // time gives 0, 0, .5 and .5.
        SkipSpace();
        if (i < s.size() && (s[i] == '0' || s[i] == '1')) {
            out = s[i] == '1';
            ++i;
            return true;
        }
        return false;
    }
};

Point Lerp(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Adds three points, leaving out `from`, which is already the last point of the list. The control
// points lie at one and two thirds, so the cubic runs evenly along the line. `to` is added as
// given rather than computed, so no rounding creeps into the end point.
void AppendLine(std::vector<Point>& out, Point from, Point to)
{
    out.push_back(Lerp(from, to, 1.0 / 3));
    out.push_back(Lerp(from, to, 2.0 / 3));
    out.push_back(to);
}

}  // namespace

// Finds the ellipse's centre from the two end points, then the start angle and the turn, and cuts
// the turn into cubic pieces. From (1, 0) to (0, 1) with radii 1, sweep set and largeArc clear,
// the centre is (0, 0) and the turn a quarter. That gives one piece with control points near (1,
// 0.552) and (0.552, 1).
void AppendArc(Point from, double rx, double ry, double xAxisRotationDegrees, bool largeArc, bool sweep, Point to,
               std::vector<Point>& out)
{
    if (from.x == to.x && from.y == to.y) return;  // SVG: the arc is left out
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        AppendLine(out, from, to);
        return;
    }
    double phi = xAxisRotationDegrees * M_PI / 180;
    double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Endpoint to centre parameterisation.
    double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    // Half the chord, turned back by phi so that the ellipse's axes lie along x and y.
    double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1, the ellipse is too small to reach both ends. Radii 1 for a chord of length 4 give
    // lambda 4, so both radii double and the chord becomes a diameter.
    if (lambda > 1) {
        double k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push num slightly below zero when the chord is a diameter, and without fmax the
    // square root would be NaN.
    double coef = den > 0 ? std::sqrt(std::fmax(0.0, num / den)) : 0;
    // Two ellipses of these radii pass through both ends; the sign of coef picks the centre that
    // fits the two flags.
    if (largeArc == sweep) coef = -coef;
    double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2;
    double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2;
    // The signed angle from u to v, within ±π, from their cross and dot products.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The raw angle may run the wrong way round. A full turn is added or taken off so that a set
    // sweep gives a positive delta and a clear one a negative delta.
    if (!sweep && delta > 0) delta -= 2 * M_PI;
    if (sweep && delta < 0) delta += 2 * M_PI;

    // The small allowance stops a quarter turn that rounding made a hair too large from being cut
    // into two pieces.
    int pieces = (int)std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9);
    if (pieces < 1) pieces = 1;
    double step = delta / pieces;
    // The handle length for a unit circle, about 0.5523 for a quarter turn. It takes the sign of
    // step, so the same formulas serve both directions.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    // A point (ux, uy) of the unit circle's frame, on the rotated ellipse.
    auto onEllipse = [&](double ux, double uy) {
        double px = rx * ux, py = ry * uy;
        return Point{cosPhi * px - sinPhi * py + cx, sinPhi * px + cosPhi * py + cy};
    };
    for (int n = 0; n < pieces; ++n) {
        double t0 = theta1 + step * n, t1 = t0 + step;
        double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        Point p1 = onEllipse(c0 - k * s0, s0 + k * c0);
        Point p2 = onEllipse(c1 + k * s1, s1 - k * c1);
        // The last piece ends on `to` exactly, so rounding leaves no gap before the next segment.
        Point p3 = n + 1 == pieces ? to : onEllipse(c1, s1);
        out.push_back(p1);
        out.push_back(p2);
        out.push_back(p3);
    }
}

PathData ParsePathData(std::string_view d, bool keepLoneMoves)
{
    PathData result;
    ParsePathData(d, result.subpaths, result.error, keepLoneMoves);
    return result;
}

// Reads one command per turn of the loop and stops at the first error, keeping the segments
// finished before it. Each case reads its numbers before it adds points, so a subpath is never
// left with part of a segment.
void ParsePathData(std::string_view d, std::vector<Subpath>& subpaths, std::string& error, bool keepLoneMoves)
{
    error.clear();
    size_t used = 0;  // subpaths[0, used) are this path's; the rest are storage to reuse
    // A new subpath at the end, starting at `start`.
    auto newSubpath = [&](Point start) {
        // emplace_back may move the whole vector, so a pointer returned earlier must not be used
        // after this; `sub` is replaced at each call.
        if (used == subpaths.size()) subpaths.emplace_back();
        Subpath& s = subpaths[used++];
        // clear keeps the vector's capacity, which is what makes reusing old subpaths save
        // allocations.
        s.points.clear();
        s.closed = false;
        s.points.push_back(start);
        return &s;
    };
    Scanner sc{d};
    Point current, subpathStart, lastCubicControl, lastQuadControl;
    char previous = 0;  // the previous command, upper case
    char command = 0;
    Subpath* sub = nullptr;
    auto fail = [&](const std::string& what) {
        // Positions count from 1. "M0 0 L1 x" reports character 9, the x.
        error = what + " at character " + std::to_string(sc.i + 1) + " of the path data";
    };
    auto ensureSubpath = [&]() {
        // A command after Z starts a new subpath at the closed one's start.
        if (!sub || sub->closed) sub = newSubpath(current);
    };

    while (!sc.AtEnd()) {
        char c = sc.s[sc.i];
        bool explicitCommand = std::isalpha((unsigned char)c) != 0;
        if (explicitCommand) {
            // Only letters get here. A zero byte would otherwise match the terminator that strchr
            // also searches.
            if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", c)) {
                fail(std::string("unknown command '") + c + "'");
                break;
            }
            command = c;
            ++sc.i;
        } else {
            if (command == 0) {
                fail("path data must start with a moveto (M or m)");
                break;
            }
            if (command == 'Z' || command == 'z') {
                fail("a number after closepath (Z)");
                break;
            }
            // Implicit repetition: coordinates after a moveto are linetos.
            if (command == 'M') command = 'L';
            else if (command == 'm') command = 'l';
        }
        if (command == 0 || (previous == 0 && command != 'M' && command != 'm')) {
            fail("path data must start with a moveto (M or m)");
            break;
        }
        bool relative = std::islower((unsigned char)command) != 0;
        char upper = (char)std::toupper((unsigned char)command);
        // The current point starts at (0, 0), so a leading "m" acts like "M".
        Point base = relative ? current : Point{0, 0};
        double v[7];
        auto numbers = [&](int n) {
            for (int k = 0; k < n; ++k) {
                if (k > 0) sc.SkipSeparator();
                if (!sc.Number(v[k])) return false;
            }
            return true;
        };
        bool ok = true;
        switch (upper) {
        case 'Z':
            // A second Z in a row finds the subpath closed and changes nothing.
            if (sub && !sub->closed) {
                sub->closed = true;
                current = subpathStart;
            }
            break;
        case 'M':
            if (!(ok = numbers(2))) break;
            current = {base.x + v[0], base.y + v[1]};
            subpathStart = current;
            sub = newSubpath(current);
            // Room for the points the rest of the text can hold at about 8 characters a point, up
            // to a modest cap: the vector then rarely grows on the way.
            sub->points.reserve(std::min<size_t>(64, 1 + (d.size() - sc.i) / 8));
            break;
        case 'L':
        case 'H':
        case 'V': {
            Point to = current;
            if (upper == 'L') {
                if (!(ok = numbers(2))) break;
                to = {base.x + v[0], base.y + v[1]};
            } else if (upper == 'H') {
                if (!(ok = numbers(1))) break;
                to.x = (relative ? current.x : 0) + v[0];
            } else {
                if (!(ok = numbers(1))) break;
                to.y = (relative ? current.y : 0) + v[0];
            }
            ensureSubpath();
            AppendLine(sub->points, current, to);
            current = to;
            break;
        }
        case 'C':
        case 'S': {
            Point c1, c2, to;
            if (upper == 'C') {
                if (!(ok = numbers(6))) break;
                c1 = {base.x + v[0], base.y + v[1]};
                c2 = {base.x + v[2], base.y + v[3]};
                to = {base.x + v[4], base.y + v[5]};
            } else {
                if (!(ok = numbers(4))) break;
                // The first control point mirrors the previous curve's second one.
                c1 = (previous == 'C' || previous == 'S')
                         ? Point{2 * current.x - lastCubicControl.x, 2 * current.y - lastCubicControl.y}
                         : current;
                c2 = {base.x + v[0], base.y + v[1]};
                to = {base.x + v[2], base.y + v[3]};
            }
            ensureSubpath();
            sub->points.push_back(c1);
            sub->points.push_back(c2);
            sub->points.push_back(to);
            lastCubicControl = c2;
            current = to;
            break;
        }
        case 'Q':
        case 'T': {
            Point q, to;
            if (upper == 'Q') {
                if (!(ok = numbers(4))) break;
                q = {base.x + v[0], base.y + v[1]};
                to = {base.x + v[2], base.y + v[3]};
            } else {
                if (!(ok = numbers(2))) break;
                // Stores and mirrors the quadratic control point itself, not the raised cubic
                // ones, so a run of T commands carries on the same curve.
                q = (previous == 'Q' || previous == 'T')
                        ? Point{2 * current.x - lastQuadControl.x, 2 * current.y - lastQuadControl.y}
                        : current;
                to = {base.x + v[0], base.y + v[1]};
            }
            ensureSubpath();
            // A quadratic curve raised to a cubic one: control points two thirds towards q.
            sub->points.push_back(Lerp(current, q, 2.0 / 3));
            // From (0, 0) through q (3, 3) to (6, 0), the cubic control points are (2, 2) and (4,
            // 2).
            sub->points.push_back(Lerp(to, q, 2.0 / 3));
            sub->points.push_back(to);
            lastQuadControl = q;
            current = to;
            break;
        }
        case 'A': {
            bool large = false, sweep = false;
            // Only the radii and the rotation go through numbers(); the flags need Flag, as they
            // may touch what follows.
            if (!(ok = numbers(3))) break;
            sc.SkipSeparator();
            if (!(ok = sc.Flag(large))) break;
            sc.SkipSeparator();
            if (!(ok = sc.Flag(sweep))) break;
            sc.SkipSeparator();
            if (!(ok = sc.Number(v[3]))) break;
            sc.SkipSeparator();
            if (!(ok = sc.Number(v[4]))) break;
            Point to{base.x + v[3], base.y + v[4]};
            ensureSubpath();
            // When the arc ends where it starts, no points are added.
            AppendArc(current, v[0], v[1], v[2], large, sweep, to, sub->points);
            current = to;
            break;
        }
        }
        if (!ok) {
            fail(std::string("expected the numbers of '") + command + "'");
            break;
        }
        // Set only after a complete command; S and T use it to decide whether there is a control
        // point to mirror.
        previous = upper;
        sc.SkipSeparator();
    }
    // A lone moveto draws nothing.
    size_t kept = used;
    if (!keepLoneMoves) {
        kept = 0;
        for (size_t k = 0; k < used; ++k)
            if (subpaths[k].points.size() > 1) {
                if (k != kept) std::swap(subpaths[kept], subpaths[k]);
                ++kept;
            }
    }
    subpaths.resize(kept);
}

// Empty text gives true and an empty list. On false, `out` still holds the numbers read before the
// fault.
bool ParseNumberList(std::string_view text, std::vector<double>& out)
{
    Scanner sc{text};
    out.clear();
    while (!sc.AtEnd()) {
        double v;
        if (!sc.Number(v)) return false;
        out.push_back(v);
        sc.SkipSeparator();
    }
    return true;
}

// Collects the product in `total` and stores it in `m` only at the end, so a failure part way
// leaves the identity. `error` is written only on failure, so callers go by the result.
bool ParseTransform(std::string_view text, Matrix& m, std::string& error)
{
    m = Matrix{};
    Scanner sc{text};
    Matrix total;
    while (!sc.AtEnd()) {
        size_t nameStart = sc.i;
        while (sc.i < text.size() && std::isalpha((unsigned char)text[sc.i])) ++sc.i;
        std::string_view name = text.substr(nameStart, sc.i - nameStart);
        sc.SkipSpace();
        if (name.empty() || sc.i >= text.size() || text[sc.i] != '(') {
            error = "expected a transform such as translate(x y), found \"" + std::string(text.substr(nameStart)) + "\"";
            return false;
        }
        ++sc.i;
        std::vector<double> v;
        while (true) {
            sc.SkipSpace();
            if (sc.i < text.size() && text[sc.i] == ')') {
                ++sc.i;
                break;
            }
            double n;
            // A missing ')' ends up here too, as Number finds nothing to read at the end of the
            // text.
            if (!sc.Number(n)) {
                error = "expected numbers in " + std::string(name) + "(...)";
                return false;
            }
            v.push_back(n);
            sc.SkipSeparator();
        }
        Matrix t;
        size_t n = v.size();
        auto bad = [&](const char* counts) {
            error = std::string(name) + "(...) takes " + counts + " numbers, found " + std::to_string(n);
            return false;
        };
        if (name == "matrix") {
            if (n != 6) return bad("6");
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate") {
            if (n != 1 && n != 2) return bad("1 or 2");
            t = Matrix::Translate(v[0], n == 2 ? v[1] : 0);
        } else if (name == "scale") {
            if (n != 1 && n != 2) return bad("1 or 2");
            // A single number scales both axes alike, whereas a single number in translate leaves
            // y unmoved.
            t = Matrix::Scale(v[0], n == 2 ? v[1] : v[0]);
        } else if (name == "rotate") {
            if (n != 1 && n != 3) return bad("1 or 3");
            double r = v[0] * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
            t = {cs, sn, -sn, cs, 0, 0};
            // Moves the centre to the origin, turns, and moves back: rotate(90 5 5) takes (10, 5)
            // to (5, 0), (0, 5) and then (5, 10).
            if (n == 3) t = Matrix::Translate(v[1], v[2]).Then(t).Then(Matrix::Translate(-v[1], -v[2]));
        } else if (name == "skewX") {
            if (n != 1) return bad("1");
            t = {1, 0, std::tan(v[0] * M_PI / 180), 1, 0, 0};
        } else if (name == "skewY") {
            if (n != 1) return bad("1");
            t = {1, std::tan(v[0] * M_PI / 180), 0, 1, 0, 0};
        } else {
            error = "unknown transform \"" + std::string(name) + "\"";
            return false;
        }
        // Later entries act on a point first: "translate(10) scale(2)" takes x = 1 to 2 and then
        // to 12.
        total = total.Then(t);
        sc.SkipSeparator();
    }
    m = total;
    return true;
}

// Based on 96 pixels to the inch, so 72pt, 25.4mm and 1in all come to 96. No known unit has the
// factor 0, which leaves it free to mean "unknown".
double UnitToPixels(std::string_view unit)
{
    if (unit.empty() || unit == "px") return 1;
    if (unit == "pt") return 96.0 / 72;
    if (unit == "pc") return 16;
    if (unit == "mm") return 96 / 25.4;
    if (unit == "cm") return 96 / 2.54;
    if (unit == "in") return 96;
    if (unit == "q" || unit == "Q") return 96 / 25.4 / 4;
    return 0;
}

bool ParseLength(std::string_view text, double& out, double percentOf, double fontSize)
{
    Scanner sc{text};
    double v;
    if (!sc.Number(v)) return false;
    // White space is trimmed only at the end: "10px " passes, while "10 px" leaves the unit " px"
    // and fails.
    std::string_view unit = text.substr(sc.i);
    while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
    if (unit == "%") {
        out = v * percentOf / 100;
        return true;
    }
    // These relative units are handled before UnitToPixels, which does not know them. With a font
    // size of 16, "2em" is 32 and "2ex" is 16.
    if (unit == "em") {
        out = v * fontSize;
        return true;
    }
    if (unit == "ex") {
        out = v * fontSize / 2;
        return true;
    }
    double k = UnitToPixels(unit);
    if (k == 0) return false;
    out = v * k;
    return true;
}

}  // namespace zvhost::svg
