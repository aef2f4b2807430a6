// What the EPS and PDF writers share about turning the paint walk into page-description
// operators: how colours resolve (spot or process, tints, global process colours), which paint
// cannot be written, how a gradient's stops become one colour space and a stitched function, where
// a gradient lies on the page, the stroke parameters, and the path operators (m l c h, which our
// PostScript prolog defines as PDF has them). Both writers call these, so a document separates
// alike whichever file it is written to.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/HostError.h"
#include "geometry/Bezier.h"
#include "model/Document.h"

namespace zvhost {

// ---- numbers and paths

// A number with at most four decimals, trailing zeros dropped ("12.5", "-0.0625", "3"); never an
// exponent, which neither PostScript's nor PDF's content syntax needs.
void AppendNumber(std::string& out, double v);
// Each number followed by a space.
void AppendNumbers(std::string& out, std::initializer_list<double> values);
// The outline as m, l, c and h operators, one per line.
void AppendOutline(std::string& out, const Outline& o);

// ---- colours

const CustomColor* CustomOf(const AIColor& c);
bool IsSpot(const CustomColor* cc);
// The CMYK alternate of a custom colour (an RGB definition converted naively).
Cmyk AlternateCmyk(const CustomColor& cc);
// A colour that puts no ink down: grey 0, CMYK 0 0 0 0, RGB white, or a custom colour at tint 1.
bool IsWhite(const AIColor& c);

// Paint that cannot be written (pattern paint, a custom colour or gradient that does not exist or
// has no stops, an unknown kind) becomes no paint; the returned note says why ("" when `c` is
// writable or none; a kind that is not paint at all is dropped without a note).
std::string DropUnwritablePaint(AIColor& c, const ArtObject& art);
// The same test without changing `c` (a colour is a large record, not copied for every path):
// false for paint DropUnwritablePaint drops, with its note in *note.
bool IsWritablePaint(const AIColor& c, const ArtObject& art, std::string& note);

// Up to four colour components, held in place: a colour is resolved for every painted path.
struct ColorComponents {
    double v[4] = {0, 0, 0, 0};
    size_t n = 0;

    ColorComponents& operator=(std::initializer_list<double> values)
    {
        n = 0;
        for (double x : values)
            if (n < 4) v[n++] = x;
        return *this;
    }
    size_t size() const { return n; }
    double operator[](size_t i) const { return v[i]; }
    const double* begin() const { return v; }
    const double* end() const { return v + n; }
    operator std::vector<double>() const { return std::vector<double>(begin(), end()); }
};

// A plain colour as a writer sets it.
struct PlainColor {
    enum Space { kGray, kCmyk, kRgb, kSpot } space = kGray;
    // kGray: 1 value (0 black, 1 white: the device's grey, not the model's ink); kCmyk 4; kRgb 3;
    // kSpot: 1 (the strength: 1 full ink, the inverse of the model's tint).
    ColorComponents values;
    const CustomColor* spot = nullptr;
    Cmyk inks;  // the process inks it puts down (none for a spot)
};
// False for a colour that is not plain (none, gradient, pattern). Global process colours become
// their process colour at the tint's strength.
bool ResolvePlainColor(const AIColor& c, PlainColor& out);

// ---- gradients

// The gradient's stops ordered by ramp point (stops at the same place keep their order).
std::vector<AIGradientStop> SortedStops(const Gradient& g);

// The colour space a gradient is written in and its stops' components there.
struct GradientColors {
    enum Space {
        kSeparation,  // one spot colour and white: stays on that spot's plate
        kGray,
        kRgb,
        kCmyk,
        kDeviceN  // spot colours, then Cyan Magenta Yellow Black
    } space = kCmyk;
    std::vector<const CustomColor*> spots;  // kSeparation: one; kDeviceN: the spot components
    std::vector<std::vector<double>> components;  // one list per stop
    std::vector<Cmyk> inks;                        // process inks each stop puts down
};
GradientColors ClassifyGradient(const std::vector<AIGradientStop>& sortedStops);
// kDeviceN: how much of process plate `plate` (0 C, 1 M, 2 Y, 3 K) component `i` adds at full
// strength (a spot's alternate, or 1 for its own process component). The alternate sums these,
// clipped at full ink.
double DeviceNCoefficient(const GradientColors& colors, size_t i, int plate);

// One piece of the stitched function over [0, 1]: from stop `a`'s colour to stop `b`'s, with the
// exponent that puts the half-way colour at the stop's mid point. Constant pieces (a == b) run
// before the first and after the last stop.
struct GradientPiece {
    double from, to;
    size_t a, b;
    double exponent;
};
std::vector<GradientPiece> GradientPieces(const std::vector<AIGradientStop>& sortedStops);

// Where a gradient lies: `matrix` maps the gradient's space to the page; `coords` are the
// shading's (x0 y0 x1 y1 for axial, x0 y0 r0 x1 y1 r1 for radial). Degenerate when the matrix
// cannot be inverted or the length is not positive: the gradient then shows its last colour.
struct GradientPlacement {
    bool degenerate = false;
    bool radial = false;
    AIRealMatrix matrix;
    std::vector<double> coords;
};
GradientPlacement PlaceGradient(const AIGradientStyle& gs, const Gradient& g, const AIRealMatrix& m);

// ---- images

// An image's pixels, rows top to bottom, as R G B A with the colour not premultiplied.
struct ImagePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool translucent = false;  // some pixel is not fully opaque
};
// Decodes the image (LoadImageSurface); fails with its message.
HostError LoadImagePixels(const ImageArt& image, const std::string& documentPath, ImagePixels& out);

// ---- strokes

// The stroke parameters as the writers set them; `dash` is the operand text of `d` ("[] 0",
// "[3 2] 1"): an all-zero array becomes a solid line.
struct StrokeParameters {
    double width = 1, miter = 10;
    int cap = 0, join = 0;
    std::string dash = "[] 0";
};
StrokeParameters ResolveStroke(const AIStrokeStyle& s, double scale);
// The w, J, j, M and d operators for what differs from `current`, which then holds `wanted`.
void AppendStrokeChanges(std::string& out, StrokeParameters& current, const StrokeParameters& wanted);

}  // namespace zvhost
