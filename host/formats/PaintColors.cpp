/*
 * Turns paint, outlines, strokes and images into the plain values and operator text that
 * page-description writers put out. Flat colours go through ResolvePlainColor. A gradient goes
 * through SortedStops first, and that one sorted list then has to serve both ClassifyGradient,
 * which gives one colour per stop, and GradientPieces, which refers to stops by index.
 * PlaceGradient works out the gradient's geometry separately. Nothing is remembered between calls:
 * the stroke settings in force live in the caller's StrokeParameters, which AppendStrokeChanges
 * compares and updates.
 */
#include "formats/PaintColors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formats/NumberText.h"
#include "formats/PaintWalk.h"

namespace zvhost {

// ---- numbers and paths

namespace {

// `count` points as numbers each followed by a space, then `op` and a line end: one
// drawing command, written at `p`.
char* PutCommand(char* p, const AIRealPoint* points, int count, const char (&op)[3])
{
    for (int i = 0; i < count; ++i) {
        p = FormatNumber(p, points[i].h);
        *p++ = ' ';
        p = FormatNumber(p, points[i].v);
        *p++ = ' ';
    }
    // `op` is the operator letter, a newline and the terminating zero; only the first two bytes
    // are copied, so no zero lands in the output.
    std::memcpy(p, op, 2);
    return p + 2;
}

}  // namespace

// Rounds to at most four decimals, unlike the function of the same name in zvhost::native, whose
// text reads back to the same double.
void AppendNumber(std::string& out, double v)
{
    char buf[kNumberRoom];
    out.append(buf, (size_t)(FormatNumber(buf, v) - buf));
}

void AppendNumbers(std::string& out, std::initializer_list<double> values)
{
    for (double v : values) {
        // One byte more than FormatNumber's most, for the space added after the number.
        char buf[kNumberRoom + 1];
        char* end = FormatNumber(buf, v);
        *end++ = ' ';
        out.append(buf, (size_t)(end - buf));
    }
}

// The points carry no marks of their own: the operators decide how many are taken, one for a move
// or line, three for a curve, none for a close. `o.pts` must therefore hold at least as many
// points as `o.ops` calls for, since the count is not checked here.
void AppendOutline(std::string& out, const Outline& o)
{
    // Commands are made in a buffer on the stack and handed to `out` a few hundred at a time.
    constexpr size_t kCommandRoom = 6 * (kNumberRoom + 1) + 2;
    char buffer[16384];
    char* p = buffer;
    const AIRealPoint* points = o.pts.data();
    for (Outline::Op op : o.ops) {
        // Room is tested once per command, against the longest one: a curve of six numbers with
        // their spaces, plus operator and newline, 6 * 65 + 2 = 392 bytes. A new operator with
        // more operands would need a larger kCommandRoom.
        if ((size_t)(buffer + sizeof buffer - p) < kCommandRoom) {
            out.append(buffer, (size_t)(p - buffer));
            p = buffer;
        }
        switch (op) {
        case Outline::kMove:
            p = PutCommand(p, points++, 1, "m\n");
            break;
        case Outline::kLine:
            p = PutCommand(p, points++, 1, "l\n");
            break;
        case Outline::kCurve:
            p = PutCommand(p, points, 3, "c\n");
            points += 3;
            break;
        case Outline::kClose:
            std::memcpy(p, "h\n", 2);
            p += 2;
            break;
        }
    }
    out.append(buffer, (size_t)(p - buffer));
}

// ---- colours

const CustomColor* CustomOf(const AIColor& c)
{
    // May be null. It reads the custom-colour member whatever the kind is, so check for
    // kCustomColor before calling.
    return static_cast<const CustomColor*>(static_cast<const _t_AICustomColor*>(c.c.c.color));
}

bool IsSpot(const CustomColor* cc) { return cc && (cc->definition.flag & kCustomSpotColor); }

// The colour at full strength; the tint is not in it. Callers apply the tint with AtStrength, or
// through the DeviceN component that DeviceNCoefficient weights.
Cmyk AlternateCmyk(const CustomColor& cc)
{
    if (cc.definition.kind == kCustomThreeColor)
        return CmykFromRgb({Clamp01(cc.definition.rgb.red), Clamp01(cc.definition.rgb.green),
                            Clamp01(cc.definition.rgb.blue)});
    const AIFourColorStyle& f = cc.definition.f;
    return Cmyk{Clamp01(f.cyan), Clamp01(f.magenta), Clamp01(f.yellow), Clamp01(f.black)};
}

// White in any colour model, so that a white stop need not force a gradient into another colour
// space. Gray counts ink here, so 0 is white, while RGB is white at 1; a custom colour is white at
// tint 1, where none of it is left.
bool IsWhite(const AIColor& c)
{
    switch (c.kind) {
    case kGrayColor: return c.c.g.gray <= 0;
    case kFourColor:
        return c.c.f.cyan <= 0 && c.c.f.magenta <= 0 && c.c.f.yellow <= 0 && c.c.f.black <= 0;
    case kThreeColor: return c.c.rgb.red >= 1 && c.c.rgb.green >= 1 && c.c.rgb.blue >= 1;
    case kCustomColor: return c.c.c.tint >= 1;
    default: return false;
    }
}

bool IsWritablePaint(const AIColor& c, const ArtObject& art, std::string& note)
{
    note.clear();
    if (c.kind == kPattern) {
        note = "pattern paint is not written (" + DescribeArt(art) + ")";
        return false;
    }
    if (c.kind == kCustomColor && !CustomOf(c)) {
        note = DescribeArt(art) + " is painted with a custom colour that does not exist; left unpainted";
        return false;
    }
    if (c.kind == kGradient && (!c.c.b.gradient || static_cast<const Gradient*>(c.c.b.gradient)->stops.empty())) {
        note = DescribeArt(art) + " is painted with a gradient that has no stops; left unpainted";
        return false;
    }
    // Unpainted counts as writable. A kind outside this list is refused with `note` still empty,
    // so test the result and not the note.
    return c.kind == kGrayColor || c.kind == kFourColor || c.kind == kThreeColor || c.kind == kCustomColor ||
           c.kind == kGradient || c.kind == kNoneColor;
}

// Changes the caller's colour to unpainted when it cannot be written; the returned note is empty
// when there is nothing to report.
std::string DropUnwritablePaint(AIColor& c, const ArtObject& art)
{
    std::string note;
    if (!IsWritablePaint(c, art, note)) c.kind = kNoneColor;
    return note;
}

// Fills `values` with the components in the chosen space. Returns false, with `out` reset, for
// paint that is not one flat colour (pattern, gradient, none) and for a missing custom colour.
bool ResolvePlainColor(const AIColor& c, PlainColor& out)
{
    out = PlainColor();
    switch (c.kind) {
    case kGrayColor: {
        double g = Clamp01(c.c.g.gray);
        out.space = PlainColor::kGray;
        // Gray is stored as ink but written as lightness: gray 0.3 gives the value 0.7 and 0.3 of
        // black ink.
        out.values = {1 - g};
        out.inks.k = g;
        return true;
    }
    case kFourColor: {
        Cmyk k{Clamp01(c.c.f.cyan), Clamp01(c.c.f.magenta), Clamp01(c.c.f.yellow), Clamp01(c.c.f.black)};
        out.space = PlainColor::kCmyk;
        out.values = {k.c, k.m, k.y, k.k};
        out.inks = k;
        return true;
    }
    case kThreeColor: {
        double r = Clamp01(c.c.rgb.red), g = Clamp01(c.c.rgb.green), b = Clamp01(c.c.rgb.blue);
        out.space = PlainColor::kRgb;
        out.values = {r, g, b};
        out.inks = CmykFromRgb({r, g, b});
        return true;
    }
    case kCustomColor: {
        const CustomColor* cc = CustomOf(c);
        if (!cc) return false;
        // Tint is the share taken away: tint 0.25 leaves strength 0.75.
        double strength = 1 - Clamp01(c.c.c.tint);
        if (IsSpot(cc)) {
            // A spot keeps its own plate, so only its strength is given, with the definition
            // beside it. Other custom colours are turned into RGB or CMYK below with the strength
            // already worked in.
            out.space = PlainColor::kSpot;
            out.values = {strength};
            out.spot = cc;
        } else if (cc->definition.kind == kCustomThreeColor) {
            const AIThreeColorStyle& v = cc->definition.rgb;
            Rgb tinted = AtStrength(Rgb{v.red, v.green, v.blue}, strength);
            out.space = PlainColor::kRgb;
            out.values = {tinted.r, tinted.g, tinted.b};
            out.inks = CmykFromRgb(tinted);
        } else {
            Cmyk k = AtStrength(AlternateCmyk(*cc), strength);
            out.space = PlainColor::kCmyk;
            out.values = {k.c, k.m, k.y, k.k};
            out.inks = k;
        }
        return true;
    }
    default: return false;
    }
}

// ---- gradients

std::vector<AIGradientStop> SortedStops(const Gradient& g)
{
    std::vector<AIGradientStop> stops = g.stops;
    // Stable, because two stops at one ramp point make a hard edge: their order decides which
    // colour lies on which side.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const AIGradientStop& a, const AIGradientStop& b) { return a.rampPoint < b.rampPoint; });
    return stops;
}

// Picks the simplest space that holds every stop: one spot with nothing but white gives
// Separation, then Gray, then RGB, else CMYK, or DeviceN when spots are mixed in. A spot fading to
// white stays Separation; the same spot fading to black becomes DeviceN with five components. On
// each path `components` and `inks` get one entry per stop, in stop order.
GradientColors ClassifyGradient(const std::vector<AIGradientStop>& stops)
{
    std::vector<const CustomColor*> spots;
    bool allGray = true, allRgb = true, process = false;
    for (const AIGradientStop& s : stops) {
        const AIColor& c = s.color;
        bool white = IsWhite(c);
        if (c.kind == kCustomColor && IsSpot(CustomOf(c))) {
            const CustomColor* cc = CustomOf(c);
            bool known = false;
            // Spots are told apart by name, so two definitions with one name share a component and
            // the first one met supplies the alternate colour.
            for (const CustomColor* k : spots) known |= k->name == cc->name;
            if (!known) spots.push_back(cc);
            allGray = allRgb = false;
            continue;
        }
        if (c.kind != kGrayColor && !white) allGray = false;
        if (c.kind != kThreeColor && !white) allRgb = false;
        if (!white) process = true;
    }
    GradientColors out;
    if (spots.size() == 1 && !process) {
        out.space = GradientColors::kSeparation;
        out.spots = spots;
        for (const AIGradientStop& s : stops) {
            out.components.push_back({s.color.kind == kCustomColor ? 1 - Clamp01(s.color.c.c.tint) : 0});
            out.inks.emplace_back();
        }
        return out;
    }
    if (spots.empty() && allGray) {
        out.space = GradientColors::kGray;
        for (const AIGradientStop& s : stops) {
            // A stop that is not gray can only be white here, hence no ink.
            double g = s.color.kind == kGrayColor ? Clamp01(s.color.c.g.gray) : 0;
            out.components.push_back({1 - g});
            out.inks.push_back(Cmyk{0, 0, 0, g});
        }
        return out;
    }
    if (spots.empty() && allRgb) {
        out.space = GradientColors::kRgb;
        for (const AIGradientStop& s : stops) {
            const AIColor& c = s.color;
            std::vector<double> v = {1, 1, 1};
            if (c.kind == kThreeColor) v = {Clamp01(c.c.rgb.red), Clamp01(c.c.rgb.green), Clamp01(c.c.rgb.blue)};
            out.inks.push_back(CmykFromRgb({v[0], v[1], v[2]}));
            out.components.push_back(v);
        }
        return out;
    }
    // Process colour, with spot colours as further DeviceN components when there are any.
    for (const AIGradientStop& s : stops) {
        // Spot components come first, in the order of `spots`, then cyan, magenta, yellow and
        // black. DeviceNCoefficient relies on this layout.
        std::vector<double> v(spots.size() + 4, 0.0);
        const AIColor& c = s.color;
        const CustomColor* cc = c.kind == kCustomColor ? CustomOf(c) : nullptr;
        Cmyk k;
        if (cc && IsSpot(cc)) {
            for (size_t i = 0; i < spots.size(); ++i)
                if (spots[i]->name == cc->name) v[i] = 1 - Clamp01(c.c.c.tint);
        } else if (cc) {
            k = AtStrength(AlternateCmyk(*cc), 1 - Clamp01(c.c.c.tint));
        } else if (c.kind == kGrayColor) {
            k.k = Clamp01(c.c.g.gray);
        } else if (c.kind == kFourColor) {
            k = Cmyk{Clamp01(c.c.f.cyan), Clamp01(c.c.f.magenta), Clamp01(c.c.f.yellow), Clamp01(c.c.f.black)};
        } else if (c.kind == kThreeColor) {
            k = CmykFromRgb({Clamp01(c.c.rgb.red), Clamp01(c.c.rgb.green), Clamp01(c.c.rgb.blue)});
        }
        out.inks.push_back(k);
        size_t p = spots.size();
        v[p] = k.c, v[p + 1] = k.m, v[p + 2] = k.y, v[p + 3] = k.k;
        out.components.push_back(v);
    }
    out.space = spots.empty() ? GradientColors::kCmyk : GradientColors::kDeviceN;
    out.spots = spots;
    return out;
}

// How much of `plate` (0 to 3 for cyan, magenta, yellow, black) one unit of component `i` lays
// down. Spots give their alternate colour; the last four components map straight to their plates.
// With one spot, component 3 is yellow: 3 - 1 = 2, so it gives 1 for plate 2 and 0 for the others.
double DeviceNCoefficient(const GradientColors& colors, size_t i, int plate)
{
    if (i < colors.spots.size()) {
        Cmyk a = AlternateCmyk(*colors.spots[i]);
        return plate == 0 ? a.c : plate == 1 ? a.m : plate == 2 ? a.y : a.k;
    }
    return (int)(i - colors.spots.size()) == plate ? 1 : 0;
}

// Covers 0 to 1 with pieces that each run between two stops, given by index. Expects the stops
// sorted: a pair that does not ascend gets no piece, which is how coinciding stops become a hard
// edge.
std::vector<GradientPiece> GradientPieces(const std::vector<AIGradientStop>& stops)
{
    auto exponent = [](double mid) {
        // The exponent N for which mid^N is one half, so the even mix falls on the midpoint: mid
        // 0.25 gives 0.5, as 0.25^0.5 = 0.5. Midpoints near 0 or 1, where the logarithms run to
        // extremes, are treated as linear, as is 0.5 itself.
        if (mid > 0.01 && mid < 0.99 && std::fabs(mid - 0.5) > 1e-6) return std::log(0.5) / std::log(mid);
        return 1.0;
    };
    std::vector<GradientPiece> pieces;
    if (stops.empty()) return pieces;
    double first = Clamp01(stops.front().rampPoint / 100);
    // Before the first stop its colour is held: a first stop at 20 gives a piece from 0 to 0.2
    // with stop 0 at both ends. The last stop is held up to 1 in the same way.
    if (first > 0) pieces.push_back(GradientPiece{0, first, 0, 0, 1});
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        double a = Clamp01(stops[i].rampPoint / 100), b = Clamp01(stops[i + 1].rampPoint / 100);
        if (b > a) pieces.push_back(GradientPiece{a, b, i, i + 1, exponent(stops[i].midPoint / 100)});
    }
    double last = Clamp01(stops.back().rampPoint / 100);
    size_t end = stops.size() - 1;
    if (last < 1) pieces.push_back(GradientPiece{last, 1, end, end, 1});
    if (pieces.empty()) pieces.push_back(GradientPiece{0, 1, end, end, 1});
    return pieces;
}

GradientPlacement PlaceGradient(const AIGradientStyle& gs, const Gradient& g, const AIRealMatrix& m)
{
    GradientPlacement out;
    out.matrix = Concat(gs.matrix, m);
    out.radial = g.gradientType == kRadialGradient;
    double det = out.matrix.a * out.matrix.d - out.matrix.b * out.matrix.c;
    double length = gs.gradientLength;
    // Written as negated comparisons so that NaN also counts as degenerate. `coords` is not filled
    // in that case, so callers must look at `degenerate` first.
    if (!(std::fabs(det) > 1e-12) || !(length > 0) || !std::isfinite(length)) {
        out.degenerate = true;
        return out;
    }
    double ox = gs.gradientOrigin.h, oy = gs.gradientOrigin.v;
    if (out.radial) {
        // The highlight is kept within 0.99 of the radius so that the starting point stays inside
        // the outer circle: length 100 with a highlight of 1 puts it 99 from the origin.
        double hl = std::min(std::fabs(gs.hiliteLength), 0.99) * length;
        double ha = gs.hiliteAngle * M_PI / 180;
        // Start circle of radius 0 at the highlight, then the outer circle about the origin, in
        // the x, y, radius order of a radial shading. They are in the gradient's own space;
        // `matrix` takes them to the page.
        out.coords = {ox + hl * std::cos(ha), oy + hl * std::sin(ha), 0, ox, oy, length};
    } else {
        double rad = gs.gradientAngle * M_PI / 180;
        out.coords = {ox, oy, ox + length * std::cos(rad), oy + length * std::sin(rad)};
    }
    return out;
}

// ---- images

HostError LoadImagePixels(const ImageArt& image, const std::string& documentPath, ImagePixels& out)
{
    out = ImagePixels();
    cairo_surface_t* surface = nullptr;
    if (HostError error = LoadImageSurface(image, documentPath, &surface)) return error;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* px = cairo_image_surface_get_data(surface);
    if (w > 0 && h > 0) {
        out.width = w, out.height = h;
        out.rgba.reserve((size_t)w * h * 4);
        for (int y = 0; y < h; ++y) {
            // Rows are found by the stride, which may be wider than the pixels. Each pixel is a
            // native-endian 32-bit word, so it is read as a whole and not byte by byte.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(px + (size_t)y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t v = row[x];
                unsigned a = hasAlpha ? v >> 24 : 255;
                unsigned rr = (v >> 16) & 255, gg = (v >> 8) & 255, bb = v & 255;
                if (a != 0 && a != 255) {  // cairo keeps colour premultiplied by alpha
                    // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives
                    // (16320 + 64) / 128 = 128. The cap holds a colour larger than its alpha to
                    // 255.
                    rr = std::min(255u, (rr * 255 + a / 2) / a);
                    gg = std::min(255u, (gg * 255 + a / 2) / a);
                    bb = std::min(255u, (bb * 255 + a / 2) / a);
                }
                out.translucent |= a != 255;
                out.rgba.insert(out.rgba.end(), {(unsigned char)rr, (unsigned char)gg, (unsigned char)bb,
                                                 (unsigned char)a});
            }
        }
    }
    cairo_surface_destroy(surface);
    return {};
}

// ---- strokes

StrokeParameters ResolveStroke(const AIStrokeStyle& s, double scale)
{
    StrokeParameters p;
    p.width = s.width * scale;
    p.cap = s.cap >= 0 && s.cap <= 2 ? s.cap : 0;
    p.join = s.join >= 0 && s.join <= 2 ? s.join : 0;
    // PostScript and PDF do not accept a miter limit below 1. It is a ratio, so unlike the width
    // and dashes it is not scaled.
    p.miter = s.miterLimit >= 1 ? s.miterLimit : 1;
    // A dash count out of range is taken as no dash at all, which gives a solid line.
    int count = s.dash.length > 0 && s.dash.length <= kAIMaxDashComponents ? s.dash.length : 0;
    bool anyOn = false;
    for (int i = 0; i < count; ++i)
        if (std::fabs(s.dash.array[i]) * scale > 0) anyOn = true;
    if (!anyOn) return p;  // a solid line, "[] 0": an all-zero dash array is an error in PostScript and PDF
    std::string dash = "[";
    for (int i = 0; i < count; ++i) {
        if (i) dash += ' ';
        AppendNumber(dash, std::fabs(s.dash.array[i]) * scale);
    }
    // Array and offset are kept as one finished operand text: dashes 4 and 2 with offset 1 at
    // scale 2 give "[8 4] 2".
    dash += "] ";
    AppendNumber(dash, s.dash.offset * scale);
    p.dash = dash;
    return p;
}

// `current` must match the graphics state in force at the end of `out`. If the writer restores an
// earlier state, it has to put back the matching `current` too, or a needed operator is left out.
void AppendStrokeChanges(std::string& out, StrokeParameters& current, const StrokeParameters& wanted)
{
    if (wanted.width != current.width) {
        AppendNumber(out, wanted.width);
        out += " w\n";
    }
    if (wanted.cap != current.cap) out += std::to_string(wanted.cap) + " J\n";
    if (wanted.join != current.join) out += std::to_string(wanted.join) + " j\n";
    if (wanted.miter != current.miter) {
        AppendNumber(out, wanted.miter);
        out += " M\n";
    }
    if (wanted.dash != current.dash) out += wanted.dash + " d\n";
    current = wanted;
}

}  // namespace zvhost
