#include "formats/ArtPainter.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "base/Color.h"

namespace zvhost {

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

namespace {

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

// The paint of `c` as a cairo source (the caller destroys it); null when it paints nothing.
cairo_pattern_t* MakeSource(const AIColor& c, const AIRealMatrix& m)
{
    Rgb rgb;
    if (ScreenColor(c, rgb)) return cairo_pattern_create_rgb(rgb.r, rgb.g, rgb.b);
    if (c.kind != kGradient || !c.c.b.gradient) return nullptr;
    const AIGradientStyle& gs = c.c.b;
    const Gradient& g = *static_cast<const Gradient*>(gs.gradient);
    if (g.stops.empty()) return nullptr;
    double len = gs.gradientLength;
    AIRealMatrix full = Concat(gs.matrix, m), inverse;
    if (!(len > 0) || !Invert(full, inverse)) {
        Rgb last;
        if (!ScreenColor(g.stops.back().color, last)) return nullptr;
        return cairo_pattern_create_rgb(last.r, last.g, last.b);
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
    return p;
}

// Overprinted ink is shown multiplied with what lies below it (an overprint preview).
// Screen colours (RGB) do not overprint.
bool Multiplies(bool overprint, const AIColor& c) { return overprint && c.kind != kThreeColor; }

// ---- the steps
//
// Each step carries the rows of the picture it can change; a begin step (a group drawn as one, a
// clip) the rows its steps up to its end can change, so a band that none of them reaches skips
// them all.

// Rows of the picture, first to last (inclusive); empty when last < first.
struct Rows {
    int first = 1, last = 0;

    bool Empty() const { return last < first; }
    bool Meets(int top, int bottom) const { return !Empty() && first <= bottom && last >= top; }
    void Add(const Rows& r)
    {
        if (r.Empty()) return;
        if (Empty()) {
            *this = r;
            return;
        }
        first = std::min(first, r.first);
        last = std::max(last, r.last);
    }
    Rows Intersect(const Rows& r) const
    {
        Rows out{std::max(first, r.first), std::min(last, r.last)};
        return out.Empty() ? Rows{} : out;
    }
};

// How many rows past the exact extent of a shape antialiasing and rounding may reach: a pixel
// partly covered is painted, and device coordinates are rounded to 1/256 pixel.
constexpr int kRowMargin = 2;

// The miter limit of the outlines drawn for layers shown as outlines (cairo's default).
constexpr double kHairlineMiterLimit = 10;

enum StepKind : unsigned char {
    kBeginTemplate,  // a template layer: drawn into a group, shown at half strength
    kEndTemplate,
    kBeginSpan,  // a group, symbol instance or plug-in art drawn as it is (only for skipping it whole)
    kEndSpan,
    kBeginBlend,  // art with opacity or a blending mode: drawn into a group the size of its art
    kEndBlend,
    kPushClip,
    kPopClip,
    kPath,
    kHairline,  // an outline in a layer shown as outlines (preview off)
    kImage,
};

bool IsBegin(StepKind k) { return k == kBeginTemplate || k == kBeginSpan || k == kBeginBlend || k == kPushClip; }

struct Step {
    StepKind kind;
    Rows rows;       // the rows it can change; a begin step: what it and the steps up to its end can change
    size_t end = 0;  // a begin step: the index of its end step
    Outline outline;  // kPath, kHairline, kPushClip

    // kPath
    cairo_pattern_t* fill = nullptr;
    cairo_pattern_t* stroke = nullptr;
    bool evenOdd = false, fillMultiplies = false, strokeMultiplies = false;
    double lineWidth = 0, miterLimit = 1, dashOffset = 0;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    std::vector<double> dashes;

    // kBeginBlend and kEndBlend
    Box clip;  // empty: nothing of the art shows
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    double opacity = 1;

    // kImage
    const ImageArt* image = nullptr;
    AIRealMatrix m{};
    cairo_surface_t* surface = nullptr;  // decoded while the bands reach it
    bool loaded = false;                 // decoding was tried
    HostError error;                     // why it could not be decoded
};

// Records the paint walk as steps.
class Recorder : public PaintSink {
public:
    Recorder(double top, double pixelsPerPoint, std::vector<Step>& steps)
        : fTop(top), fPixelsPerPoint(pixelsPerPoint), fSteps(steps)
    {
    }

    void BeginLayer(const Layer& layer) override
    {
        fOutlineMode = !layer.preview;
        fTemplate = layer.isTemplate;
        if (fTemplate) Open(kBeginTemplate, AllRows());
    }

    void EndLayer(const Layer&) override
    {
        if (fTemplate) Close(kEndTemplate);
        fOutlineMode = fTemplate = false;
    }

    void BeginArt(const ArtObject& art, const AIRealMatrix& m) override
    {
        bool blended = !fOutlineMode && (art.opacity < 1 || (!art.blend.empty() && art.blend != "normal"));
        if (blended) {
            // The group's surface covers the art, not the canvas: cairo sizes it to the clip.
            Box b = ArtOutputBounds(art);
            if (!b.empty && !IsIdentity(m)) b = MapBox(b, m);
            Box clip;
            if (!b.empty) {
                const double margin = 2 / fPixelsPerPoint;  // antialiasing reaches a pixel past the edge
                clip.Add(b.left - margin, b.bottom - margin);
                clip.Add(b.right + margin, b.top + margin);
            }
            Step& s = Open(kBeginBlend, RowsOf(clip));
            s.clip = clip;
            s.op = BlendOperator(art.blend);
            s.opacity = Clamp01(art.opacity);
            fOpenArt.push_back(kEndBlend);
        } else if (art.type == kGroupArt || art.type == kSymbolArt || art.type == kPluginArt) {
            Open(kBeginSpan, AllRows());
            fOpenArt.push_back(kEndSpan);
        } else {
            fOpenArt.push_back(kPath);  // nothing to end
        }
    }

    void EndArt(const ArtObject&) override
    {
        StepKind end = fOpenArt.back();
        fOpenArt.pop_back();
        if (end == kEndBlend || end == kEndSpan) Close(end);
    }

    void PushClip(const Outline& clip, bool evenOdd) override
    {
        Step& s = Open(kPushClip, RowsOf(OutlineBounds(clip)));
        s.outline = clip;
        s.evenOdd = evenOdd;
    }

    void PopClip() override { Close(kPopClip); }

    void PaintPath(const ArtObject&, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        if (outline.Empty()) return;
        if (fOutlineMode) {
            Step& s = Leaf(kHairline, HairlineRows(OutlineBounds(outline)));
            s.outline = outline;
            return;
        }
        Step s{};
        s.kind = kPath;
        if (style.fillPaint) s.fill = MakeSource(style.fill.color, m);
        s.evenOdd = style.evenodd;
        s.fillMultiplies = Multiplies(style.fill.overprint, style.fill.color);
        const AIStrokeStyle& st = style.stroke;
        double scale = LengthScale(m);
        if (style.strokePaint && st.width > 0) s.stroke = MakeSource(st.color, m);
        Box bounds = OutlineBounds(outline);
        if (s.stroke) {
            // As on a PostScript device, a stroke thinner than a pixel still marks the pixels it
            // crosses: a cut line's hairline shows as one pixel.
            s.lineWidth = std::max(st.width * scale, 1.0);
            s.cap = st.cap == kAIRoundCap ? CAIRO_LINE_CAP_ROUND
                    : st.cap == kAIProjectingCap ? CAIRO_LINE_CAP_SQUARE
                                                 : CAIRO_LINE_CAP_BUTT;
            s.join = st.join == kAIRoundJoin ? CAIRO_LINE_JOIN_ROUND
                     : st.join == kAIBevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                               : CAIRO_LINE_JOIN_MITER;
            s.miterLimit = st.miterLimit >= 1 ? st.miterLimit : 1;
            int n = st.dash.length > 0 && st.dash.length <= kAIMaxDashComponents ? st.dash.length : 0;
            bool anyOn = false;
            for (int i = 0; i < n; ++i) {
                s.dashes.push_back(std::fabs(st.dash.array[i]) * scale);
                anyOn |= s.dashes.back() > 0;
            }
            if (!anyOn) s.dashes.clear();
            s.dashOffset = st.dash.offset * scale;
            s.strokeMultiplies = Multiplies(st.overprint, st.color);
            // A stroke reaches half its width past the path; a miter join at most the miter limit
            // times that, a projecting cap √2 times.
            double reach = s.lineWidth / 2 * std::max(std::sqrt(2.0), s.join == CAIRO_LINE_JOIN_MITER ? s.miterLimit : 1.0);
            if (!bounds.empty) {
                bounds.Add(bounds.left - reach, bounds.bottom - reach);
                bounds.Add(bounds.right + reach, bounds.top + reach);
            }
        }
        if (!s.fill && !s.stroke) return;
        s.rows = RowsOf(bounds);  // an infinite reach gives the whole picture
        s.outline = outline;
        Add(std::move(s));
    }

    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        Box bounds = ImageBounds(image, m);
        Step& s = Leaf(fOutlineMode ? kHairline : kImage, fOutlineMode ? HairlineRows(bounds) : RowsOf(bounds));
        if (fOutlineMode) {
            const AIRealRect& r = image.bounds;
            Outline box;
            box.MoveTo(AIRealPoint{r.left, r.bottom});
            box.LineTo(AIRealPoint{r.right, r.bottom});
            box.LineTo(AIRealPoint{r.right, r.top});
            box.LineTo(AIRealPoint{r.left, r.top});
            box.Close();
            box.Transform(m);
            s.outline = std::move(box);
            return;
        }
        s.image = &image;
        s.m = m;
    }

private:
    struct Open_ {
        size_t index;
        Rows limit;    // the rows its steps can change at most
        Rows reached;  // the rows its steps change
    };

    Rows AllRows() const { return Rows{INT_MIN / 2, INT_MAX / 2}; }

    // The rows a box of the page falls on, with the antialiasing margin.
    Rows RowsOf(const Box& b) const
    {
        if (b.empty) return Rows{};
        double first = std::floor((fTop - b.top) * fPixelsPerPoint) - kRowMargin;
        double last = std::ceil((fTop - b.bottom) * fPixelsPerPoint) + kRowMargin;
        const double lo = INT_MIN / 2, hi = INT_MAX / 2;
        if (!(first >= lo)) first = lo;  // NaN included: the whole picture
        if (!(last <= hi)) last = hi;
        if (first > hi || last < lo) return Rows{};
        return Rows{(int)first, (int)last};
    }

    // The rows of a one-pixel outline of a shape with bounds `b`: its miter joins (limit 10)
    // reach five pixels past the shape.
    Rows HairlineRows(Box b) const
    {
        if (b.empty) return Rows{};
        const double reach = kHairlineMiterLimit / 2 / fPixelsPerPoint;
        b.Add(b.left - reach, b.bottom - reach);
        b.Add(b.right + reach, b.top + reach);
        return RowsOf(b);
    }

    void Add(Step&& s)
    {
        if (!fOpen.empty()) fOpen.back().reached.Add(s.rows);
        fSteps.push_back(std::move(s));
    }

    Step& Leaf(StepKind kind, Rows rows)
    {
        Step s{};
        s.kind = kind;
        s.rows = rows;
        Add(std::move(s));
        return fSteps.back();
    }

    Step& Open(StepKind kind, Rows limit)
    {
        Step s{};
        s.kind = kind;
        fOpen.push_back(Open_{fSteps.size(), limit, Rows{}});
        fSteps.push_back(std::move(s));
        return fSteps.back();
    }

    Step& Close(StepKind kind)
    {
        Open_ open = fOpen.back();
        fOpen.pop_back();
        Step end{};
        end.kind = kind;
        Step& begin = fSteps[open.index];
        begin.rows = open.reached.Intersect(open.limit);
        begin.end = fSteps.size();
        end.rows = begin.rows;
        end.op = begin.op;
        end.opacity = begin.opacity;
        if (!fOpen.empty()) fOpen.back().reached.Add(begin.rows);
        fSteps.push_back(std::move(end));
        return fSteps.back();
    }

    double fTop, fPixelsPerPoint;
    std::vector<Step>& fSteps;
    std::vector<Open_> fOpen;
    std::vector<StepKind> fOpenArt;  // for each BeginArt not yet ended: the step that ends it (kPath: none)
    bool fOutlineMode = false, fTemplate = false;
};

// Draws the steps that reach a band of rows.
class Replayer {
public:
    Replayer(const Document& doc, std::vector<Step>& steps, double pixelsPerPoint, bool smoothImages)
        : fDoc(doc), fSteps(steps), fPixelsPerPoint(pixelsPerPoint), fHairline(1 / pixelsPerPoint),
          fSmoothImages(smoothImages)
    {
    }

    ~Replayer()
    {
        for (Step& s : fSteps) {
            if (s.fill) cairo_pattern_destroy(s.fill);
            if (s.stroke) cairo_pattern_destroy(s.stroke);
            if (s.surface) cairo_surface_destroy(s.surface);
        }
    }

    // Draws rows `top` to `bottom` (inclusive) through `cr`, whose user space is the page.
    // False when an image could not be decoded.
    bool Draw(cairo_t* cr, int top, int bottom)
    {
        fCr = cr;
        bool ok = true;
        for (size_t i = 0; i < fSteps.size(); ++i) {
            Step& s = fSteps[i];
            if (IsBegin(s.kind) || s.kind == kPath || s.kind == kHairline || s.kind == kImage) {
                if (!s.rows.Meets(top, bottom)) {
                    if (IsBegin(s.kind)) i = s.end;
                    continue;
                }
            }
            switch (s.kind) {
            case kBeginTemplate: cairo_push_group(fCr); break;
            case kEndTemplate:
                cairo_pop_group_to_source(fCr);
                cairo_paint_with_alpha(fCr, 0.5);
                break;
            case kBeginSpan:
            case kEndSpan: break;
            case kBeginBlend:
                cairo_save(fCr);
                if (s.clip.empty)
                    cairo_rectangle(fCr, 0, 0, 0, 0);
                else
                    cairo_rectangle(fCr, s.clip.left, s.clip.bottom, s.clip.right - s.clip.left, s.clip.top - s.clip.bottom);
                cairo_clip(fCr);
                cairo_push_group(fCr);
                break;
            case kEndBlend:
                cairo_pop_group_to_source(fCr);
                cairo_set_operator(fCr, s.op);
                cairo_paint_with_alpha(fCr, s.opacity);
                cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
                cairo_restore(fCr);
                break;
            case kPushClip:
                cairo_save(fCr);
                cairo_new_path(fCr);
                Path(s.outline);
                cairo_set_fill_rule(fCr, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                cairo_clip(fCr);
                break;
            case kPopClip: cairo_restore(fCr); break;
            case kPath: PaintPath(s); break;
            case kHairline:
                cairo_new_path(fCr);
                Path(s.outline);
                HairlineOutline();
                break;
            case kImage: ok &= PaintImage(s); break;
            }
        }
        return ok;
    }

    // Frees the decoded images that no row after `row` needs.
    void Release(int row)
    {
        for (Step& s : fSteps)
            if (s.surface && s.rows.last <= row) {
                cairo_surface_destroy(s.surface);
                s.surface = nullptr;
            }
    }

    // The first image, in painting order, that cannot be decoded: also those no band reached,
    // since a broken image makes the picture fail wherever it lies.
    HostError FirstImageError()
    {
        for (Step& s : fSteps) {
            if (s.kind != kImage) continue;
            if (!s.loaded) {
                cairo_surface_t* surface = nullptr;
                s.error = LoadImageSurface(*s.image, fDoc.path, &surface);
                s.loaded = true;
                if (surface) cairo_surface_destroy(surface);
            }
            if (s.error) return s.error;
        }
        return {};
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

    void PaintPath(const Step& s)
    {
        cairo_new_path(fCr);
        Path(s.outline);
        if (s.fill) {
            cairo_set_source(fCr, s.fill);
            cairo_set_fill_rule(fCr, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (s.fillMultiplies) cairo_set_operator(fCr, CAIRO_OPERATOR_MULTIPLY);
            cairo_fill_preserve(fCr);
            cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
        }
        if (s.stroke) {
            cairo_set_source(fCr, s.stroke);
            cairo_set_line_width(fCr, s.lineWidth);
            cairo_set_line_cap(fCr, s.cap);
            cairo_set_line_join(fCr, s.join);
            cairo_set_miter_limit(fCr, s.miterLimit);
            cairo_set_dash(fCr, s.dashes.data(), (int)s.dashes.size(), s.dashOffset);
            if (s.strokeMultiplies) cairo_set_operator(fCr, CAIRO_OPERATOR_MULTIPLY);
            cairo_stroke_preserve(fCr);
            cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
            cairo_set_dash(fCr, nullptr, 0, 0);
        }
        cairo_new_path(fCr);
    }

    // A thin black line of one pixel; its caps and joins are cairo's defaults whatever was
    // stroked before.
    void HairlineOutline()
    {
        cairo_set_source_rgb(fCr, 0, 0, 0);
        cairo_set_line_width(fCr, fHairline);
        cairo_set_line_cap(fCr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(fCr, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(fCr, kHairlineMiterLimit);
        cairo_set_dash(fCr, nullptr, 0, 0);
        cairo_stroke(fCr);
    }

    bool PaintImage(Step& s)
    {
        if (!s.loaded) {
            s.error = LoadImageSurface(*s.image, fDoc.path, &s.surface);
            s.loaded = true;
        }
        if (s.error) return false;
        if (!s.surface) return true;
        const AIRealRect& r = s.image->bounds;
        int w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
        // Pixel (0, 0) is the top left corner of the image's rectangle.
        AIRealMatrix pixels{(r.right - r.left) / w, 0, 0, -(r.top - r.bottom) / h, r.left, r.top};
        AIRealMatrix full = Concat(pixels, s.m);
        AIRealMatrix check;
        if (Invert(full, check)) {
            cairo_save(fCr);
            cairo_matrix_t cm = ToCairo(full);
            cairo_transform(fCr, &cm);
            cairo_set_source_surface(fCr, s.surface, 0, 0);
            // Enlarged pixels stay sharp squares, as the printer makes them, unless smooth images
            // were asked for; reduced images are smoothed.
            double pixelSize = LengthScale(full) * fPixelsPerPoint;
            cairo_pattern_set_filter(cairo_get_source(fCr),
                                     pixelSize > 1 && !fSmoothImages ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            // Smoothing samples past the picture's edge: the edge pixels stand in there, so that
            // a smoothed image still fills its rectangle to the border.
            if (fSmoothImages) cairo_pattern_set_extend(cairo_get_source(fCr), CAIRO_EXTEND_PAD);
            cairo_rectangle(fCr, 0, 0, w, h);
            cairo_fill(fCr);
            cairo_restore(fCr);
        }
        return true;
    }

    const Document& fDoc;
    std::vector<Step>& fSteps;
    double fPixelsPerPoint, fHairline;
    bool fSmoothImages;
    cairo_t* fCr = nullptr;
};

}  // namespace

struct ArtPainter::Impl {
    Impl(const Document& doc, const ArtPainterOptions& options)
        : recorder(options.top, options.pixelsPerPoint, steps),
          replayer(doc, steps, options.pixelsPerPoint, options.smoothImages)
    {
    }

    std::vector<Step> steps;  // before the two that hold it
    Recorder recorder;
    Replayer replayer;
};

ArtPainter::ArtPainter(const Document& doc, const ArtPainterOptions& options)
    : fImpl(std::make_unique<Impl>(doc, options))
{
}

ArtPainter::~ArtPainter() = default;

PaintSink& ArtPainter::Sink() { return fImpl->recorder; }

bool ArtPainter::Draw(cairo_t* cr, int top, int bottom) { return fImpl->replayer.Draw(cr, top, bottom); }

bool ArtPainter::DrawAll(cairo_t* cr) { return fImpl->replayer.Draw(cr, INT_MIN / 2, INT_MAX / 2); }

void ArtPainter::Release(int row) { fImpl->replayer.Release(row); }

HostError ArtPainter::FirstImageError() { return fImpl->replayer.FirstImageError(); }

StraightPixel Unpremultiply(uint32_t argb)
{
    unsigned a = argb >> 24;
    auto channel = [a](uint32_t premultiplied) -> unsigned char {
        return a == 0 ? 0 : (unsigned char)std::min(255u, (premultiplied * 255 + a / 2) / a);
    };
    return StraightPixel{(unsigned char)a, channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff)};
}

// ---- painted bounds

namespace {

// What the painter marks: painted shapes and images, inside the clips around them.
class PaintedBoundsSink : public PaintSink {
public:
    void PushClip(const Outline& clip, bool) override
    {
        Box b = OutlineBounds(clip);
        if (!fClips.empty()) b = b.Intersect(fClips.back());
        fClips.push_back(b);  // an empty clip lets nothing show
    }
    void PopClip() override { fClips.pop_back(); }
    void PaintPath(const ArtObject&, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        bool filled = style.fillPaint && Paints(style.fill.color);
        bool stroked = style.strokePaint && style.stroke.width > 0 && Paints(style.stroke.color);
        if (stroked)
            Add(StrokeBounds(outline, style.stroke, LengthScale(m)));
        else if (filled)
            Add(OutlineBounds(outline));
    }
    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override { Add(ImageBounds(image, m)); }

    Box bounds;

private:
    // Whether a colour puts anything on the page: what MakeSource makes a source of.
    static bool Paints(const AIColor& c)
    {
        Rgb unused;
        if (ScreenColor(c, unused)) return true;
        return c.kind == kGradient && c.c.b.gradient && !static_cast<const Gradient*>(c.c.b.gradient)->stops.empty();
    }
    void Add(const Box& b)
    {
        if (b.empty) return;
        bounds.Add(fClips.empty() ? b : b.Intersect(fClips.back()));
    }

    std::vector<Box> fClips;
};

}  // namespace

Box PaintedBounds(const ArtObject& art)
{
    PaintedBoundsSink sink;
    PaintArtObject(art, sink);
    return sink.bounds;
}

}  // namespace zvhost
