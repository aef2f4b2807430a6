// A picture of a document for a person to look at (cairo → PNG).
//
// What is drawn: the visible layers (printed or not; template layers at half strength; layers
// with preview off as thin black outlines), with the painting rules of formats/PaintWalk.h, plus
// opacity and blending modes. Colours are shown as a screen would: spot and process colours
// through a simple CMYK → RGB conversion (r = (1 − c)(1 − k), ...), spot colours by their
// alternate scaled by the tint. Overprinted fills and strokes in ink colours are multiplied with
// what lies below them (an overprint preview). The art is drawn by the host's one painter
// (formats/ArtPainter.h); this file adds the area, the background, the bands and the file.
//
// The area drawn is the document's first artboard together with the bounds of the visible art,
// so nothing visible falls off the picture.
//
// Memory follows what is painted, not the page: a picture larger than 8 megapixels is drawn a band
// of rows at a time, and each band is encoded and written to the file before the next is drawn.
// The paint walk runs once; each band draws only the art that reaches it. A smaller picture is one
// band. Banding leaves shapes and edges where they are, but can move some pixels of gradients,
// scaled images and clipped edges by a few levels (PngRender.cpp says why). The background is a mid-grey checkerboard (8 px
// squares of #999999 and #b3b3b3) rather than white: white ink (a white underlay, a "RawWhite"
// plate) must stay visible, and so must black.
#pragma once
#include <cairo.h>

#include <string>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

struct RenderOptions {
    double dpi = 150;  // pixels per inch (72 points)
    int width = 0;     // when > 0: the picture is this many pixels wide, and dpi follows
    int bandRows = 0;  // rows drawn at a time; 0: a band of up to 8 megapixels (tests choose others)
};

// The largest picture RenderPng makes, in pixels on a side.
constexpr int kMaxRenderPixels = 20000;

// Draws `doc` into the PNG file `path` (written atomically).
HostError RenderPng(const Document& doc, const std::string& path, const RenderOptions& options);

// The area RenderPng draws, in points (empty when the document has no artboard and no art).
AIRealRect RenderArea(const Document& doc);

// Part of the picture RenderPng makes at `pixelsPerPoint` (dpi / 72), for a window that shows the
// document: the picture's pixels from column `x`, row `y` on, as many as `target` (an ARGB32 image
// surface) holds, drawn the same way (the art over the checkerboard). Pixels beyond the picture
// are left as they were. Fails when an image of the document cannot be decoded.
HostError DrawPicturePart(const Document& doc, double pixelsPerPoint, int x, int y, cairo_surface_t* target);

}  // namespace zvhost
