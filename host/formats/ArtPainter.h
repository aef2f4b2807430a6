// Art drawn with cairo as the document shows it: the one painter behind every picture the host
// makes of art (the document picture of PngRender, the raster objects of the Rasterize suite, the
// offscreen ports of the Draw Art suite).
//
// It is a back end of the paint walk (formats/PaintWalk.h): feed the walk into Sink(), in
// painting order, then Draw. What it shows:
// - colours as a screen would: gray, RGB, process colours through the plain CMYK → RGB
//   conversion of base/Color.h, custom colours by their definition at their tint, gradients as
//   cairo gradients with their mid points;
// - opacity and blending modes: art with either is drawn into a group the size of its art, which
//   is then painted onto what lies below with the mode's cairo operator at the art's opacity;
// - overprinted fills and strokes in ink colours multiplied with what lies below (an overprint
//   preview);
// - images decoded from their PNG, enlarged pixels kept as sharp squares unless the options ask
//   for smooth images;
// - layers the walk reports as template layers at half strength, and layers with preview off as
//   thin black outlines.
//
// The walk is recorded once as a list of steps; each step knows the rows of the picture it can
// change (from `top` and `pixelsPerPoint`), so a picture drawn a band of rows at a time replays
// only the steps that reach the band, and frees decoded images no later band needs.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "base/Color.h"
#include "base/HostError.h"
#include "formats/PaintWalk.h"
#include "geometry/Bezier.h"
#include "model/Document.h"

namespace zvhost {

// The screen colour of a plain colour, as pictures show it (the SVG writer's colours are the
// same); false for none, pattern and gradient.
bool ScreenColor(const AIColor& c, Rgb& out);

struct ArtPainterOptions {
    // The page y of the picture's first row and the picture's pixels per point: which rows each
    // step reaches, and what is sized in pixels (a layer's outlines one pixel wide, the margin
    // around a blended object's group, whether an image is enlarged).
    double top = 0;
    double pixelsPerPoint = 1;
    // Images smoothed whatever their scale (a preview on screen), rather than enlarged pixels
    // kept sharp as a printer makes them.
    bool smoothImages = false;
};

class ArtPainter {
public:
    // `doc` resolves linked images and must outlive the painter.
    ArtPainter(const Document& doc, const ArtPainterOptions& options);
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

    // Where the paint walk goes (PaintDocument, PaintArtObject), back to front.
    PaintSink& Sink();

    // Draws what reaches rows `top` to `bottom` (inclusive) through `cr`, whose user space is the
    // page (points, y up). False when an image could not be decoded (FirstImageError says why).
    bool Draw(cairo_t* cr, int top, int bottom);
    // Draws everything, for a picture drawn in one piece (whatever its transform).
    bool DrawAll(cairo_t* cr);
    // Frees the decoded images that no row after `row` needs.
    void Release(int row);
    // The first image, in painting order, that cannot be decoded, also among those no drawing
    // reached: a broken image fails the picture wherever it lies.
    HostError FirstImageError();

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

// A pixel of a cairo ARGB32 surface (one native-endian word, colour premultiplied by alpha) as
// straight alpha, red, green and blue.
struct StraightPixel {
    unsigned char a, r, g, b;
};
StraightPixel Unpremultiply(uint32_t argb);

// The page area `art` marks when painted: fills, strokes with their extents, images, cut by the
// clipping paths around them. Unpainted paths, clipping paths themselves, hidden art inside `art`
// and art that is not drawn (meshes, mystery art) add nothing. Empty when nothing is marked.
Box PaintedBounds(const ArtObject& art);

}  // namespace zvhost
