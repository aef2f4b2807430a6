#include "formats/PngRender.h"

#include <cairo.h>

#include <cmath>

#include "base/AtomicFile.h"
#include "base/Color.h"
#include "formats/PaintWalk.h"

namespace zvhost {

namespace {

// The screen colour of a plain colour; false for none, pattern and gradient.
bool ScreenColor(const AIColor& c, Rgb& out)
{
    switch (c.kind) {
    case kGrayColor: {
        double v = 1 - Clamp01(c.c.g.gray);
        out = Rgb{v, v, v};
        return true;
    }
    case kFourColor: out = RgbFromCmyk({c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black}); return true;
    case kThreeColor: out = Rgb{Clamp01(c.c.rgb.red), Clamp01(c.c.rgb.green), Clamp01(c.c.rgb.blue)}; return true;
    case kCustomColor: {
        const CustomColor* cc = static_cast<const CustomColor*>(c.c.c.color);
        if (!cc) return false;
        double s = 1 - Clamp01(c.c.c.tint);
        if (cc->definition.kind == kCustomThreeColor) {
            const AIThreeColorStyle& v = cc->definition.rgb;
            out = AtStrength(Rgb{v.red, v.green, v.blue}, s);
        } else {
            const AIFourColorStyle& f = cc->definition.f;
            out = RgbFromCmyk(AtStrength(Cmyk{f.cyan, f.magenta, f.yellow, f.black}, s));
        }
        return true;
    }
    default: return false;
    }
}

cairo_operator_t BlendOperator(const std::string& blend)
{
    static const struct {
        const char* name;
        cairo_operator_t op;
    } kOps[] = {
        {"multiply", CAIRO_OPERATOR_MULTIPLY},     {"screen", CAIRO_OPERATOR_SCREEN},
        {"overlay", CAIRO_OPERATOR_OVERLAY},       {"softLight", CAIRO_OPERATOR_SOFT_LIGHT},
        {"hardLight", CAIRO_OPERATOR_HARD_LIGHT},  {"colorDodge", CAIRO_OPERATOR_COLOR_DODGE},
        {"colorBurn", CAIRO_OPERATOR_COLOR_BURN},  {"darken", CAIRO_OPERATOR_DARKEN},
        {"lighten", CAIRO_OPERATOR_LIGHTEN},       {"difference", CAIRO_OPERATOR_DIFFERENCE},
        {"exclusion", CAIRO_OPERATOR_EXCLUSION},   {"hue", CAIRO_OPERATOR_HSL_HUE},
        {"saturation", CAIRO_OPERATOR_HSL_SATURATION}, {"color", CAIRO_OPERATOR_HSL_COLOR},
        {"luminosity", CAIRO_OPERATOR_HSL_LUMINOSITY},
    };
    for (const auto& o : kOps)
        if (blend == o.name) return o.op;
    return CAIRO_OPERATOR_OVER;
}

cairo_matrix_t ToCairo(const AIRealMatrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

class CairoSink : public PaintSink {
public:
    CairoSink(cairo_t* cr, const Document& doc, double pixelsPerPoint)
        : fCr(cr), fDoc(doc), fPixelsPerPoint(pixelsPerPoint), fHairline(1 / pixelsPerPoint)
    {
    }

    HostError error;  // the first image that could not be drawn

    void BeginLayer(const Layer& layer) override
    {
        fOutlineMode = !layer.preview;
        fTemplate = layer.isTemplate;
        if (fTemplate) cairo_push_group(fCr);
    }

    void EndLayer(const Layer&) override
    {
        if (fTemplate) {
            cairo_pop_group_to_source(fCr);
            cairo_paint_with_alpha(fCr, 0.5);
        }
        fOutlineMode = fTemplate = false;
    }

    void BeginArt(const ArtObject& art, const AIRealMatrix& m) override
    {
        bool grouped = !fOutlineMode && (art.opacity < 1 || (!art.blend.empty() && art.blend != "normal"));
        fGrouped.push_back(grouped);
        if (!grouped) return;
        // The group's surface covers the art, not the canvas: cairo sizes it to the clip.
        cairo_save(fCr);
        Box b = ArtOutputBounds(art);
        if (!b.empty && !IsIdentity(m)) b = MapBox(b, m);
        if (b.empty) {
            cairo_rectangle(fCr, 0, 0, 0, 0);
        } else {
            const double margin = 2 / fPixelsPerPoint;  // antialiasing reaches a pixel past the edge
            cairo_rectangle(fCr, b.left - margin, b.bottom - margin, b.right - b.left + 2 * margin,
                            b.top - b.bottom + 2 * margin);
        }
        cairo_clip(fCr);
        cairo_push_group(fCr);
    }

    void EndArt(const ArtObject& art) override
    {
        bool grouped = fGrouped.back();
        fGrouped.pop_back();
        if (!grouped) return;
        cairo_pop_group_to_source(fCr);
        cairo_set_operator(fCr, BlendOperator(art.blend));
        cairo_paint_with_alpha(fCr, Clamp01(art.opacity));
        cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
        cairo_restore(fCr);
    }

    void PushClip(const Outline& clip, bool evenOdd) override
    {
        cairo_save(fCr);
        cairo_new_path(fCr);
        Path(clip);
        cairo_set_fill_rule(fCr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(fCr);
    }

    void PopClip() override { cairo_restore(fCr); }

    void PaintPath(const ArtObject&, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        if (outline.Empty()) return;
        cairo_new_path(fCr);
        Path(outline);
        if (fOutlineMode) {
            HairlineOutline();
            return;
        }
        if (style.fillPaint && SetSource(style.fill.color, m)) {
            cairo_set_fill_rule(fCr, style.evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            SetOverprint(style.fill.overprint, style.fill.color);
            cairo_fill_preserve(fCr);
            cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
        }
        const AIStrokeStyle& s = style.stroke;
        double scale = LengthScale(m);
        if (style.strokePaint && s.width > 0 && SetSource(s.color, m)) {
            cairo_set_line_width(fCr, s.width * scale);
            cairo_set_line_cap(fCr, s.cap == kAIRoundCap       ? CAIRO_LINE_CAP_ROUND
                                    : s.cap == kAIProjectingCap ? CAIRO_LINE_CAP_SQUARE
                                                                : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(fCr, s.join == kAIRoundJoin   ? CAIRO_LINE_JOIN_ROUND
                                     : s.join == kAIBevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
            cairo_set_miter_limit(fCr, s.miterLimit >= 1 ? s.miterLimit : 1);
            double dashes[kAIMaxDashComponents];
            int n = s.dash.length > 0 && s.dash.length <= kAIMaxDashComponents ? s.dash.length : 0;
            bool anyOn = false;
            for (int i = 0; i < n; ++i) {
                dashes[i] = std::fabs(s.dash.array[i]) * scale;
                anyOn |= dashes[i] > 0;
            }
            cairo_set_dash(fCr, dashes, anyOn ? n : 0, s.dash.offset * scale);
            SetOverprint(s.overprint, s.color);
            cairo_stroke_preserve(fCr);
            cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
            cairo_set_dash(fCr, nullptr, 0, 0);
        }
        cairo_new_path(fCr);
    }

    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        const AIRealRect& r = image.bounds;
        if (fOutlineMode) {
            cairo_new_path(fCr);
            Outline box;
            box.MoveTo(AIRealPoint{r.left, r.bottom});
            box.LineTo(AIRealPoint{r.right, r.bottom});
            box.LineTo(AIRealPoint{r.right, r.top});
            box.LineTo(AIRealPoint{r.left, r.top});
            box.Close();
            box.Transform(m);
            Path(box);
            HairlineOutline();
            return;
        }
        cairo_surface_t* surface = nullptr;
        if (HostError err = LoadImageSurface(image, fDoc.path, &surface)) {
            if (!error) error = err;
            return;
        }
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        // Pixel (0, 0) is the top left corner of the image's rectangle.
        AIRealMatrix pixels{(r.right - r.left) / w, 0, 0, -(r.top - r.bottom) / h, r.left, r.top};
        AIRealMatrix full = Concat(pixels, m);
        AIRealMatrix check;
        if (Invert(full, check)) {
            cairo_save(fCr);
            cairo_matrix_t cm = ToCairo(full);
            cairo_transform(fCr, &cm);
            cairo_set_source_surface(fCr, surface, 0, 0);
            // Enlarged pixels stay sharp squares, as the printer makes them; reduced images are
            // smoothed.
            double pixelSize = LengthScale(full) * fPixelsPerPoint;
            cairo_pattern_set_filter(cairo_get_source(fCr), pixelSize > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            cairo_rectangle(fCr, 0, 0, w, h);
            cairo_fill(fCr);
            cairo_restore(fCr);
        }
        cairo_surface_destroy(surface);
    }

private:
    void Path(const Outline& o)
    {
        size_t k = 0;
        for (Outline::Op op : o.ops) {
            switch (op) {
            case Outline::kMove: cairo_move_to(fCr, o.pts[k].h, o.pts[k].v), ++k; break;
            case Outline::kLine: cairo_line_to(fCr, o.pts[k].h, o.pts[k].v), ++k; break;
            case Outline::kCurve:
                cairo_curve_to(fCr, o.pts[k].h, o.pts[k].v, o.pts[k + 1].h, o.pts[k + 1].v, o.pts[k + 2].h,
                               o.pts[k + 2].v);
                k += 3;
                break;
            case Outline::kClose: cairo_close_path(fCr); break;
            }
        }
    }

    // Overprinted ink is shown multiplied with what lies below it (an overprint preview).
    // Screen colours (RGB) do not overprint.
    void SetOverprint(bool overprint, const AIColor& c)
    {
        if (overprint && c.kind != kThreeColor) cairo_set_operator(fCr, CAIRO_OPERATOR_MULTIPLY);
    }

    void HairlineOutline()
    {
        cairo_set_source_rgb(fCr, 0, 0, 0);
        cairo_set_line_width(fCr, fHairline);
        cairo_set_dash(fCr, nullptr, 0, 0);
        cairo_stroke(fCr);
    }

    // Sets the paint of `c`; false when it paints nothing.
    bool SetSource(const AIColor& c, const AIRealMatrix& m)
    {
        Rgb rgb;
        if (ScreenColor(c, rgb)) {
            cairo_set_source_rgb(fCr, rgb.r, rgb.g, rgb.b);
            return true;
        }
        if (c.kind != kGradient || !c.c.b.gradient) return false;
        const AIGradientStyle& gs = c.c.b;
        const Gradient& g = *static_cast<const Gradient*>(gs.gradient);
        if (g.stops.empty()) return false;
        double len = gs.gradientLength;
        AIRealMatrix full = Concat(gs.matrix, m), inverse;
        if (!(len > 0) || !Invert(full, inverse)) {
            Rgb last;
            if (!ScreenColor(g.stops.back().color, last)) return false;
            cairo_set_source_rgb(fCr, last.r, last.g, last.b);
            return true;
        }
        double ox = gs.gradientOrigin.h, oy = gs.gradientOrigin.v;
        cairo_pattern_t* p;
        if (g.gradientType == kRadialGradient) {
            double hl = std::fmin(std::fabs(gs.hiliteLength), 0.99) * len, ha = gs.hiliteAngle * M_PI / 180;
            p = cairo_pattern_create_radial(ox + hl * std::cos(ha), oy + hl * std::sin(ha), 0, ox, oy, len);
        } else {
            double a = gs.gradientAngle * M_PI / 180;
            p = cairo_pattern_create_linear(ox, oy, ox + len * std::cos(a), oy + len * std::sin(a));
        }
        for (size_t i = 0; i < g.stops.size(); ++i) {
            const AIGradientStop& s = g.stops[i];
            Rgb col;
            if (!ScreenColor(s.color, col)) col = Rgb{1, 1, 1};
            double at = Clamp01(s.rampPoint / 100);
            cairo_pattern_add_color_stop_rgba(p, at, col.r, col.g, col.b, Clamp01(s.opacity));
            if (i + 1 < g.stops.size()) {
                // The half-way colour at the mid point.
                const AIGradientStop& n = g.stops[i + 1];
                Rgb next;
                if (!ScreenColor(n.color, next)) next = Rgb{1, 1, 1};
                double to = Clamp01(n.rampPoint / 100);
                double mid = at + (to - at) * Clamp01(s.midPoint / 100);
                if (to > at)
                    cairo_pattern_add_color_stop_rgba(p, mid, (col.r + next.r) / 2, (col.g + next.g) / 2,
                                                      (col.b + next.b) / 2,
                                                      (Clamp01(s.opacity) + Clamp01(n.opacity)) / 2);
            }
        }
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_matrix_t cm = ToCairo(inverse);
        cairo_pattern_set_matrix(p, &cm);
        cairo_set_source(fCr, p);
        cairo_pattern_destroy(p);
        return true;
    }

    cairo_t* fCr;
    const Document& fDoc;
    double fPixelsPerPoint, fHairline;
    bool fOutlineMode = false, fTemplate = false;
    std::vector<bool> fGrouped;
};

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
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
    if (wPx > kMaxRenderPixels || hPx > kMaxRenderPixels)
        return HostError{ErrorKind::BadInput,
                         context + "the picture would be " + std::to_string((long long)wPx) + " × " +
                             std::to_string((long long)hPx) + " pixels (at most " + std::to_string(kMaxRenderPixels) +
                             " on a side); choose a lower --dpi"};
    int w = wPx < 1 ? 1 : (int)wPx, h = hPx < 1 ? 1 : (int)hPx;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return HostError{ErrorKind::Io,
                         context + "out of memory for a " + std::to_string(w) + " × " + std::to_string(h) + " picture"};
    }
    cairo_t* cr = cairo_create(surface);

    // Checkerboard background: one 16 × 16 tile repeated.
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
    cairo_pattern_set_extend(checker, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(checker, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, checker);
    cairo_paint(cr);
    cairo_pattern_destroy(checker);
    cairo_surface_destroy(tile);

    // The art is drawn on a transparent layer laid over the background afterwards, so that
    // blending and overprinting act on the art below, not on the checkerboard.
    cairo_push_group(cr);
    // Page coordinates (points, y up) onto pixels.
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -area.left, -area.top);
    CairoSink sink(cr, doc, scale);
    PaintWalkOptions walk;
    walk.printedOnly = false;
    PaintDocument(doc, walk, sink);
    cairo_identity_matrix(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    HostError error = sink.error;
    if (!error && cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        error = HostError{ErrorKind::Io, std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr))};
    cairo_destroy(cr);

    std::string png;
    if (!error) {
        cairo_status_t st = cairo_surface_write_to_png_stream(surface, AppendPng, &png);
        if (st != CAIRO_STATUS_SUCCESS)
            error = HostError{ErrorKind::Io, std::string("cannot encode PNG: ") + cairo_status_to_string(st)};
    }
    cairo_surface_destroy(surface);
    if (error) return InContext(context, error);
    return WriteFileAtomically(path, png);
}

}  // namespace zvhost
