// The AI Rasterize suite: the art of a set drawn into one new raster object, as the document shows
// it. The drawing is the host's one painter (formats/ArtPainter.h), so a raster looks like the
// same art in `zvhost render`, opacity and blending modes included; the raster is placed like the
// Art suite's new art, with the model's journaled operations, so Undo removes it.
//
// The art is drawn on a transparent picture; an RGB or grayscale raster is that picture laid on
// white (blending modes act on the art below, never on the white), so the three types agree
// wherever the art covers the picture.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "AIRasterize.h"
#include "formats/ArtPainter.h"
#include "formats/PaintWalk.h"
#include "formats/PngRender.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

// The objects of `set` to draw, back to front, and their document. Each object is drawn once:
// art whose container is also in the set is drawn with it. Art hidden itself or inside a hidden
// group is left out; the visibility of its layer is not looked at. kBadParameterErr for an
// unknown or empty set, and for art that is not in a document or not all in one.
ASErr ArtToDraw(AIArtSet set, Document*& doc, std::vector<const ArtObject*>& out)
{
    doc = nullptr;
    out.clear();
    const std::vector<AIArtHandle>* art = ArtSetContents(set);
    if (!art || art->empty()) return kBadParameterErr;
    std::unordered_set<const ArtObject*> members(art->begin(), art->end()), taken;
    for (auto it = art->rbegin(); it != art->rend(); ++it) {
        const ArtObject* a = *it;
        Document* d = DocOfArt(a);
        if (!d || !d->IsValid(a) || (doc && d != doc)) return kBadParameterErr;
        doc = d;
        bool drawn = !(a->attributes & kArtHidden);
        for (const ArtObject* p = a->parent; p && drawn; p = p->parent) {
            if (members.count(p)) drawn = false;  // drawn with its container
            // A layer's group stands for the layer, whose visibility does not count here.
            if (p->parent && (p->attributes & kArtHidden)) drawn = false;
        }
        if (drawn && taken.insert(a).second) out.push_back(a);
    }
    return kNoErr;
}

ASErr ErrorCode(const HostError& error)
{
    switch (error.kind) {
    case ErrorKind::NotFound: return kNotFoundErr;
    case ErrorKind::BadInput: return kBadParameterErr;
    default: return kCantHappenErr;
    }
}

ASErr ComputeArtBounds(AIArtSet artSet, AIRealRect* bounds)
{
    if (!bounds) return kBadParameterErr;
    Document* doc = nullptr;
    std::vector<const ArtObject*> art;
    if (ASErr error = ArtToDraw(artSet, doc, art)) return error;
    Box box;
    for (const ArtObject* a : art) box.Add(PaintedBounds(*a));
    if (box.empty) return kBadParameterErr;
    *bounds = box.Rect();
    return kNoErr;
}

// Encodes a drawn ARGB32 picture as PNG: straight RGBA for kRasterizeARGB, otherwise laid on
// white as RGB (grayscale with three equal channels, Rec. 601 luma).
ASErr EncodeRaster(cairo_surface_t* surface, AIRasterizeType type, std::vector<unsigned char>& png)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool alpha = type == kRasterizeARGB;
    const size_t channels = alpha ? 4 : 3;
    std::vector<unsigned char> bytes((size_t)w * (size_t)h * channels);
    unsigned char* out = bytes.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * (size_t)stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            if (alpha) {
                StraightPixel s = Unpremultiply(p);
                *out++ = s.r, *out++ = s.g, *out++ = s.b, *out++ = s.a;
                continue;
            }
            // Premultiplied colour over white: c + (1 − a) · white.
            const unsigned white = 255 - (p >> 24);
            unsigned r = ((p >> 16) & 0xff) + white, g = ((p >> 8) & 0xff) + white, b = (p & 0xff) + white;
            if (type == kRasterizeGrayscale) r = g = b = (unsigned)std::lround(0.299 * r + 0.587 * g + 0.114 * b);
            *out++ = (unsigned char)r, *out++ = (unsigned char)g, *out++ = (unsigned char)b;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return kOutOfMemoryErr;
    }
    png.resize(size);
    bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) return kOutOfMemoryErr;
    png.resize(size);
    return kNoErr;
}

ASErr Rasterize(AIArtSet artSet, const AIRasterizeSettings* settings, const AIRealRect* bounds,
                ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* raster)
{
    if (!raster) return kBadParameterErr;
    *raster = nullptr;
    if (!settings || !bounds) return kBadParameterErr;
    Document* doc = nullptr;
    std::vector<const ArtObject*> art;
    if (ASErr error = ArtToDraw(artSet, doc, art)) return error;
    if (settings->type != kRasterizeGrayscale && settings->type != kRasterizeRGB && settings->type != kRasterizeARGB)
        return kBadParameterErr;
    const double dpi = settings->resolution == 0 ? 72 : settings->resolution;
    const AIRealRect r = *bounds;
    // Comparisons that NaN fails refuse it with the rest.
    if (!(dpi > 0) || !std::isfinite(dpi) || !(r.right > r.left) || !(r.top > r.bottom) ||
        !std::isfinite(r.right - r.left) || !std::isfinite(r.top - r.bottom))
        return kBadParameterErr;
    const double scale = dpi / 72;
    const double wPx = std::ceil((r.right - r.left) * scale - 1e-9), hPx = std::ceil((r.top - r.bottom) * scale - 1e-9);
    if (!(wPx <= kMaxRenderPixels) || !(hPx <= kMaxRenderPixels)) return kBadParameterErr;
    const int w = wPx < 1 ? 1 : (int)wPx, h = hPx < 1 ? 1 : (int)hPx;
    if (prep && DocOfArt(prep) != doc) return kBadParameterErr;
    if (!ResolvePlacement(doc, paintOrder, prep)) return kBadParameterErr;

    ArtPainterOptions options;
    options.top = r.top;
    options.pixelsPerPoint = scale;
    ArtPainter painter(*doc, options);
    for (const ArtObject* a : art) PaintArtObject(*a, painter.Sink());

    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return kOutOfMemoryErr;
    cairo_t* cr = cairo_create(surface.get());
    if (!settings->antialiasing) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Page coordinates (points, y up) onto pixels; `bounds` clips, being the picture.
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -r.left, -r.top);
    painter.DrawAll(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (HostError imageError = painter.FirstImageError()) return ErrorCode(imageError);
    if (status != CAIRO_STATUS_SUCCESS) return status == CAIRO_STATUS_NO_MEMORY ? kOutOfMemoryErr : kCantHappenErr;

    auto image = std::make_unique<ImageArt>(kRasterArt);
    image->bounds = r;
    if (ASErr error = EncodeRaster(surface.get(), settings->type, image->png)) return error;
    ArtObject* placed = doc->Adopt(std::move(image), paintOrder, prep);
    if (!placed) return kBadParameterErr;
    MarkModified(doc);
    *raster = placed;
    return kNoErr;
}

AIRasterizeSuite sRasterize = {
    ZV_SUITE_CALL(ComputeArtBounds),
    ZV_SUITE_CALL(Rasterize),
};

}  // namespace

void RegisterRasterizeSuite(SuiteRegistry& registry)
{
    registry.Add(kAIRasterizeSuite, kAIRasterizeSuiteVersion, &sRasterize);
}

}  // namespace zvhost
