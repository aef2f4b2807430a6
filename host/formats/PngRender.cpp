#include "formats/PngRender.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/AtomicFile.h"
#include "formats/ArtPainter.h"
#include "formats/PaintWalk.h"
#include "formats/PngWriter.h"

namespace zvhost {

namespace {

// ---- the picture in bands
//
// A large picture is drawn a band of rows at a time, so that memory follows the band, not the
// page. The paint walk runs once into the painter (formats/ArtPainter.h), which records it as
// steps, each with the rows of the picture it can change; every band replays the steps that reach
// it. A band's surfaces have the picture's pixel grid (their device offset is a whole number of
// rows).
//
// A picture of up to kBandPixels pixels is one band, drawn exactly as on one surface. In a larger
// picture a pixel can differ slightly from what one surface would give, because some of cairo's
// arithmetic depends on how far a drawing reaches, which a band cuts short: gradients and scaled
// images are sampled through a transform cairo fits to each drawing's extent, a clipped edge may
// be covered by another of cairo's rasterizers, and miter points are computed in absolute device
// coordinates. Such pixels differ by a few levels (a row of an enlarged image drawn nearest-pixel
// may move by one pixel); shapes, their placement and their antialiased edges do not change.

// How many pixels a band holds at most: a picture of up to 8 megapixels is drawn whole.
constexpr size_t kBandPixels = 8 << 20;

// Pixels for cairo image surfaces of one band, kept from band to band.
class BandBuffer {
public:
    BandBuffer(int width, int rows)
        : fWidth(width), fStride(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)),
          fBytes(fStride > 0 ? (size_t)fStride * (size_t)rows : 0)
    {
        if (fBytes) fData = static_cast<unsigned char*>(std::malloc(fBytes));
    }
    ~BandBuffer() { std::free(fData); }
    BandBuffer(const BandBuffer&) = delete;
    BandBuffer& operator=(const BandBuffer&) = delete;

    bool Ok() const { return fData != nullptr; }
    // A surface over the buffer for rows top … top + rows − 1 of the picture, in the picture's
    // device space; transparent when `clear`. Cleared by cairo, so that cairo knows it is clear
    // and draws on it as on a new surface.
    cairo_surface_t* Surface(int top, int rows, bool clear)
    {
        cairo_surface_t* s = cairo_image_surface_create_for_data(fData, CAIRO_FORMAT_ARGB32, fWidth, rows, fStride);
        if (clear) {
            cairo_t* cr = cairo_create(s);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_surface_set_device_offset(s, 0, -top);
        return s;
    }

private:
    int fWidth, fStride;
    size_t fBytes;
    unsigned char* fData = nullptr;
};

cairo_pattern_t* Checkerboard()
{
    // One 16 × 16 tile repeated.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
    cairo_t* tc = cairo_create(tile);
    cairo_set_source_rgb(tc, 0.6, 0.6, 0.6);
    cairo_paint(tc);
    cairo_set_source_rgb(tc, 0.7, 0.7, 0.7);
    cairo_rectangle(tc, 8, 0, 8, 8);
    cairo_rectangle(tc, 0, 8, 8, 8);
    cairo_fill(tc);
    cairo_destroy(tc);
    cairo_pattern_t* checker = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(checker, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(checker, CAIRO_FILTER_NEAREST);
    return checker;
}

}  // namespace

AIRealRect RenderArea(const Document& doc)
{
    PaintWalkOptions options;
    options.printedOnly = false;
    Box area = DocumentOutputBounds(doc, options);
    if (!doc.artboards.empty()) {
        const AIRealRect& a = doc.artboards[0].bounds;
        area.Add(a.left, a.bottom);
        area.Add(a.right, a.top);
    }
    return area.empty ? AIRealRect{0, 0, 0, 0} : area.Rect();
}

HostError DrawPicturePart(const Document& doc, double pixelsPerPoint, int x, int y, cairo_surface_t* target)
{
    AIRealRect area = RenderArea(doc);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    double wPt = area.right - area.left, hPt = area.top - area.bottom;
    if (!(wPt > 0) || !(hPt > 0) || !(pixelsPerPoint > 0) || width <= 0 || height <= 0) return {};
    // Only the part of the target that lies on the picture is drawn.
    const int pictureW = std::max(1, (int)std::ceil(wPt * pixelsPerPoint - 1e-9));
    const int pictureH = std::max(1, (int)std::ceil(hPt * pixelsPerPoint - 1e-9));
    const int w = std::min(width, pictureW - x), h = std::min(height, pictureH - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return {};

    ArtPainterOptions painterOptions;
    painterOptions.top = area.top;
    painterOptions.pixelsPerPoint = pixelsPerPoint;
    ArtPainter painter(doc, painterOptions);
    PaintWalkOptions walk;
    walk.printedOnly = false;
    PaintDocument(doc, walk, painter.Sink());

    // As RenderPng: the art on its own transparent layer, then laid over the checkerboard, both
    // in the picture's pixel grid so the squares fall where the file's do.
    cairo_surface_t* artSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_set_device_offset(artSurface, -x, -y);
    cairo_t* cr = cairo_create(artSurface);
    cairo_scale(cr, pixelsPerPoint, -pixelsPerPoint);
    cairo_translate(cr, -area.left, -area.top);
    bool imagesOk = painter.Draw(cr, y, y + h - 1);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);

    cairo_surface_set_device_offset(target, -x, -y);
    cr = cairo_create(target);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_pattern_t* checker = Checkerboard();
    cairo_set_source(cr, checker);
    cairo_paint(cr);
    cairo_pattern_destroy(checker);
    cairo_set_source_surface(cr, artSurface, 0, 0);
    cairo_paint(cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_set_device_offset(target, 0, 0);
    cairo_surface_destroy(artSurface);
    cairo_surface_flush(target);
    if (!imagesOk) return painter.FirstImageError();
    if (status != CAIRO_STATUS_SUCCESS)
        return HostError{ErrorKind::Io, std::string("drawing failed: ") + cairo_status_to_string(status)};
    return {};
}

HostError RenderPng(const Document& doc, const std::string& path, const RenderOptions& options)
{
    const std::string context = "cannot render " + path + ": ";
    AIRealRect area = RenderArea(doc);
    double wPt = area.right - area.left, hPt = area.top - area.bottom;
    if (!(wPt > 0) || !(hPt > 0))
        return HostError{ErrorKind::BadInput, context + "the document has no artboard and no visible art"};
    double scale = options.width > 0 ? options.width / wPt : options.dpi / 72;
    if (!(scale > 0) || !std::isfinite(scale))
        return HostError{ErrorKind::BadInput, context + "the resolution must be positive"};
    double wPx = options.width > 0 ? options.width : std::ceil(wPt * scale - 1e-9);
    double hPx = std::ceil(hPt * scale - 1e-9);
    // A side may be far beyond any integer (art at 1e300 pt): it is named as a number, not converted.
    auto pixels = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", std::min(v, 1e18));
        return std::string(v > 1e18 ? "more than " : "") + text;
    };
    if (wPx > kMaxRenderPixels || hPx > kMaxRenderPixels)
        return HostError{ErrorKind::BadInput, context + "the picture would be " + pixels(wPx) + " × " + pixels(hPx) +
                                                  " pixels (at most " + std::to_string(kMaxRenderPixels) +
                                                  " on a side); choose a lower --dpi"};
    int w = wPx < 1 ? 1 : (int)wPx, h = hPx < 1 ? 1 : (int)hPx;
    int bandRows = options.bandRows > 0 ? options.bandRows : (int)std::max<size_t>(16, kBandPixels / (size_t)w);
    if (bandRows > h) bandRows = h;

    ArtPainterOptions painterOptions;
    painterOptions.top = area.top;
    painterOptions.pixelsPerPoint = scale;
    ArtPainter painter(doc, painterOptions);
    PaintWalkOptions walk;
    walk.printedOnly = false;
    PaintDocument(doc, walk, painter.Sink());

    // The background and the art are drawn into two buffers the size of a band, reused by every
    // band: the art on its own transparent layer, laid over the background afterwards, so that
    // blending and overprinting act on the art below, not on the checkerboard.
    BandBuffer background(w, bandRows), art(w, bandRows);
    if (!background.Ok() || !art.Ok())
        return InContext(context, HostError{ErrorKind::Io, "out of memory for a " + std::to_string(w) + " × " +
                                                               std::to_string(h) + " picture"});

    AtomicFileWriter file;
    if (HostError error = file.Open(path)) return error;
    PngRowWriter png(file);
    HostError error = png.Begin(w, h);  // what went wrong drawing or encoding
    cairo_pattern_t* checker = Checkerboard();
    bool imagesOk = true;
    for (int top = 0; top < h && !error && imagesOk && !png.FileError(); top += bandRows) {
        int rows = std::min(bandRows, h - top);
        cairo_surface_t* artSurface = art.Surface(top, rows, true);
        cairo_t* cr = cairo_create(artSurface);
        // Page coordinates (points, y up) onto pixels.
        cairo_scale(cr, scale, -scale);
        cairo_translate(cr, -area.left, -area.top);
        imagesOk = painter.Draw(cr, top, top + rows - 1);
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);

        cairo_surface_t* surface = background.Surface(top, rows, false);
        cr = cairo_create(surface);
        cairo_set_source(cr, checker);
        cairo_paint(cr);
        cairo_set_source_surface(cr, artSurface, 0, 0);
        cairo_paint(cr);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(artSurface);
        if (status != CAIRO_STATUS_SUCCESS)
            error = HostError{ErrorKind::Io, std::string("drawing failed: ") + cairo_status_to_string(status)};
        cairo_surface_flush(surface);
        if (!error && imagesOk)
            error = png.WriteRows(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), rows);
        cairo_surface_destroy(surface);
        painter.Release(top + rows - 1);
    }
    cairo_pattern_destroy(checker);
    // A broken image fails the picture; the first in painting order is the one reported.
    if (HostError imageError = painter.FirstImageError()) return InContext(context, imageError);
    if (!error && !png.FileError()) error = png.Finish();
    if (error) return InContext(context, error);
    if (png.FileError()) return png.FileError();
    return file.Commit();
}

}  // namespace zvhost
