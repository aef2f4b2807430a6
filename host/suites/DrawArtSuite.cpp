// The AI Draw Art suite: offscreen pictures of the plug-in's own, into which it draws art as the
// document shows it (the host's one painter, formats/ArtPainter.h) and whose pixels it reads, to
// show a preview in a dialog.
//
// A port is a host object behind the handle: ports are kept in a registry, so a handle the host
// did not make or already disposed of is refused instead of followed, and the ports a plug-in
// leaves open are freed when the host that made them shuts down.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "AIDrawArt.h"
#include "formats/ArtPainter.h"
#include "formats/PaintWalk.h"
#include "formats/PngRender.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"
#include "suites/SuiteSupport.h"

struct _t_AIOffscreenPort {
    cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied
    zvhost::Host* host = nullptr;        // the host that made it
    bool drawing = false;                // between BeginDrawArt and EndDrawArt
    std::vector<unsigned char> pixels;   // what GetPixels answered last: straight A, R, G, B bytes

    ~_t_AIOffscreenPort()
    {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace zvhost {
namespace {

std::unordered_map<const _t_AIOffscreenPort*, std::unique_ptr<_t_AIOffscreenPort>>& Ports()
{
    static std::unordered_map<const _t_AIOffscreenPort*, std::unique_ptr<_t_AIOffscreenPort>> ports;
    return ports;
}

_t_AIOffscreenPort* Known(AIOffscreenPortHandle port)
{
    return port && Ports().count(port) ? port : nullptr;
}

ASErr NewOffscreen(ai::int32 width, ai::int32 height, AIOffscreenPortHandle* port)
{
    if (!port) return kBadParameterErr;
    *port = nullptr;
    if (width < 1 || height < 1 || width > kMaxRenderPixels || height > kMaxRenderPixels) return kBadParameterErr;
    auto p = std::make_unique<_t_AIOffscreenPort>();
    p->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);  // transparent
    if (cairo_surface_status(p->surface) != CAIRO_STATUS_SUCCESS) return kOutOfMemoryErr;
    p->host = CurrentHost();
    *port = p.get();
    Ports().emplace(p.get(), std::move(p));
    return kNoErr;
}

ASErr DisposeOffscreen(AIOffscreenPortHandle port)
{
    if (!Known(port)) return kBadParameterErr;
    Ports().erase(port);
    return kNoErr;
}

// The port of a record that is well formed: its version and output type, a known port, a matrix
// that can be inverted, and the one colour conversion the host makes. Null otherwise.
_t_AIOffscreenPort* CheckedPort(const AIDrawArtData* data, const AIColorConvertOptions& options)
{
    if (!data || data->version != kAIDrawArtVersion || data->type != kAIDrawArtOutputOffscreen || options.purpose != 1)
        return nullptr;
    const AIRealMatrix& m = data->matrix;
    AIRealMatrix inverse;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, double(data->origin.h), double(data->origin.v)})
        if (!std::isfinite(v)) return nullptr;
    if (!Invert(m, inverse)) return nullptr;
    return Known(data->port);
}

// Limits drawing through `cr` (device space: the port's pixels) to the record's clip rectangle;
// all zero: the whole port.
void ClipToDestination(cairo_t* cr, const AIRealRect& r)
{
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return;
    const double x0 = std::fmin(r.left, r.right), x1 = std::fmax(r.left, r.right);
    const double y0 = std::fmin(r.top, r.bottom), y1 = std::fmax(r.top, r.bottom);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
}

ASErr BeginDrawArt(AIDrawArtData* data, const AIColorConvertOptions& options, ai::int32 erase)
{
    _t_AIOffscreenPort* port = CheckedPort(data, options);
    if (!port) return kBadParameterErr;
    if (erase || data->eraseDestClipRect) {
        cairo_t* cr = cairo_create(port->surface);
        ClipToDestination(cr, data->destClipRect);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        port->pixels.clear();
    }
    port->drawing = true;
    return kNoErr;
}

ASErr DrawArt(AIDrawArtData* data, const AIColorConvertOptions& options)
{
    _t_AIOffscreenPort* port = CheckedPort(data, options);
    if (!port || !port->drawing) return kBadParameterErr;
    const ArtObject* art = data->art;
    Document* doc = DocOfArt(art);
    if (!doc || !doc->IsValid(art)) return kBadParameterErr;
    if (art->attributes & kArtHidden) return kNoErr;  // the document does not show it

    // Document point (x, y) → (x − origin.h, origin.v − y) → through the matrix → pixel.
    const AIRealMatrix flip{1, 0, 0, -1, -data->origin.h, data->origin.v};
    const AIRealMatrix toPixels = Concat(flip, data->matrix);
    ArtPainterOptions painterOptions;
    painterOptions.top = data->origin.v;
    painterOptions.pixelsPerPoint = LengthScale(toPixels) > 0 ? LengthScale(toPixels) : 1;
    painterOptions.smoothImages = true;
    ArtPainter painter(*doc, painterOptions);
    PaintArtObject(*art, painter.Sink());

    port->pixels.clear();
    cairo_t* cr = cairo_create(port->surface);
    ClipToDestination(cr, data->destClipRect);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx, toPixels.ty);
    cairo_transform(cr, &cm);
    painter.DrawAll(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(port->surface);
    if (HostError imageError = painter.FirstImageError())
        return imageError.kind == ErrorKind::NotFound ? kNotFoundErr : kBadParameterErr;
    if (status != CAIRO_STATUS_SUCCESS) return status == CAIRO_STATUS_NO_MEMORY ? kOutOfMemoryErr : kCantHappenErr;
    return kNoErr;
}

ASErr EndDrawArt(AIDrawArtData* data, const AIColorConvertOptions& options)
{
    _t_AIOffscreenPort* port = CheckedPort(data, options);
    if (!port || !port->drawing) return kBadParameterErr;
    port->drawing = false;
    cairo_surface_flush(port->surface);
    return kNoErr;
}

ASErr GetPixels(AIOffscreenPortHandle handle, const unsigned char** pixels, ai::int32* width, ai::int32* height,
                ai::int32* rowBytes)
{
    _t_AIOffscreenPort* port = Known(handle);
    if (!port || !pixels || !width || !height || !rowBytes) return kBadParameterErr;
    cairo_surface_flush(port->surface);
    const int w = cairo_image_surface_get_width(port->surface), h = cairo_image_surface_get_height(port->surface);
    const int stride = cairo_image_surface_get_stride(port->surface);
    const unsigned char* data = cairo_image_surface_get_data(port->surface);
    // cairo keeps premultiplied native-endian words; the plug-in reads straight A, R, G, B bytes.
    port->pixels.resize((size_t)w * (size_t)h * 4);
    unsigned char* out = port->pixels.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * (size_t)stride);
        for (int x = 0; x < w; ++x) {
            StraightPixel s = Unpremultiply(row[x]);
            *out++ = s.a, *out++ = s.r, *out++ = s.g, *out++ = s.b;
        }
    }
    *pixels = port->pixels.data();
    *width = w;
    *height = h;
    *rowBytes = w * 4;
    return kNoErr;
}

AIDrawArtSuite sDrawArt = {
    ZV_SUITE_CALL(NewOffscreen),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(DisposeOffscreen),
    ZV_SUITE_CALL(BeginDrawArt),
    ZV_SUITE_CALL(DrawArt),
    ZV_SUITE_CALL(EndDrawArt),
    ZV_SUITE_CALL(GetPixels),
};

}  // namespace

void RegisterDrawArtSuite(Host& host)
{
    host.Suites().Add(kAIDrawArtSuite, kAIDrawArtSuiteVersion, &sDrawArt);
    host.AtShutdown([h = &host] {
        auto& ports = Ports();
        for (auto it = ports.begin(); it != ports.end();)
            it = it->second->host == h ? ports.erase(it) : std::next(it);
    });
}

}  // namespace zvhost
