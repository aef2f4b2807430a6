#include "formats/EpsWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "base/AtomicFile.h"
#include "base/Color.h"
#include "formats/PaintWalk.h"

namespace zvhost {

namespace {

// ---- text helpers

// A number with at most four decimals, trailing zeros dropped ("12.5", "-0.0625", "3").
void AppendNumber(std::string& out, double v)
{
    if (!std::isfinite(v)) v = 0;
    double r = std::round(v * 10000.0);
    if (std::fabs(r) >= 9e15) {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.4f", v);
        out.append(buf, (size_t)std::min(n, (int)sizeof buf - 1));
        return;
    }
    long long n = (long long)r;
    if (n == 0) {
        out.push_back('0');
        return;
    }
    if (n < 0) {
        out.push_back('-');
        n = -n;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, n / 10000);
    out.append(buf, (size_t)(res.ptr - buf));
    int frac = (int)(n % 10000);
    if (frac) {
        char f[5] = {'.', char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10)};
        int len = 5;
        while (f[len - 1] == '0') --len;
        out.append(f, (size_t)len);
    }
}

void AppendNumbers(std::string& out, std::initializer_list<double> values)
{
    for (double v : values) {
        AppendNumber(out, v);
        out.push_back(' ');
    }
}

// A PostScript string literal: parentheses and backslashes escaped, bytes outside printable
// ASCII as octal escapes.
std::string PsString(const std::string& s)
{
    std::string out = "(";
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back((char)c);
        } else if (c < 32 || c > 126) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back((char)c);
        }
    }
    out.push_back(')');
    return out;
}

// One line of DSC text: printable ASCII, at most `limit` bytes.
std::string DscText(const std::string& s, size_t limit)
{
    std::string out;
    for (unsigned char c : s) {
        if (out.size() >= limit) break;
        out.push_back(c >= 32 && c <= 126 ? (char)c : '?');
    }
    return out;
}

// ASCII85 data ending in "~>", in lines of at most 75 characters. A line never starts with '%'
// (a leading space is added) so that DSC readers do not take image data for comments.
void AppendAscii85(std::string& out, const std::vector<unsigned char>& data)
{
    size_t lineLen = 0;
    auto put = [&](const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (lineLen >= 75) {
                out.push_back('\n');
                lineLen = 0;
            }
            if (lineLen == 0 && s[i] == '%') {
                out.push_back(' ');
                ++lineLen;
            }
            out.push_back(s[i]);
            ++lineLen;
        }
    };
    size_t i = 0, n = data.size();
    for (; i + 4 <= n; i += 4) {
        uint32_t v = ((uint32_t)data[i] << 24) | ((uint32_t)data[i + 1] << 16) | ((uint32_t)data[i + 2] << 8) |
                     data[i + 3];
        if (v == 0) {
            put("z", 1);
            continue;
        }
        char c[5];
        for (int k = 4; k >= 0; --k) {
            c[k] = (char)('!' + v % 85);
            v /= 85;
        }
        put(c, 5);
    }
    if (i < n) {
        unsigned char last[4] = {0, 0, 0, 0};
        size_t rest = n - i;
        for (size_t k = 0; k < rest; ++k) last[k] = data[i + k];
        uint32_t v = ((uint32_t)last[0] << 24) | ((uint32_t)last[1] << 16) | ((uint32_t)last[2] << 8) | last[3];
        char c[5];
        for (int k = 4; k >= 0; --k) {
            c[k] = (char)('!' + v % 85);
            v /= 85;
        }
        put(c, rest + 1);
    }
    put("~>", 2);
    out.push_back('\n');
}

// ---- colours

enum Plate : unsigned { kPlateC = 1, kPlateM = 2, kPlateY = 4, kPlateK = 8 };

const CustomColor* CustomOf(const AIColor& c)
{
    return static_cast<const CustomColor*>(static_cast<const _t_AICustomColor*>(c.c.c.color));
}

bool IsSpot(const CustomColor* cc) { return cc && (cc->definition.flag & kCustomSpotColor); }

// The CMYK alternate of a custom colour (an RGB definition converted naively).
Cmyk AlternateCmyk(const CustomColor& cc)
{
    if (cc.definition.kind == kCustomThreeColor)
        return CmykFromRgb({Clamp01(cc.definition.rgb.red), Clamp01(cc.definition.rgb.green),
                            Clamp01(cc.definition.rgb.blue)});
    const AIFourColorStyle& f = cc.definition.f;
    return Cmyk{Clamp01(f.cyan), Clamp01(f.magenta), Clamp01(f.yellow), Clamp01(f.black)};
}

// A colour that puts no ink down: grey 0, CMYK 0 0 0 0, RGB white, or a custom colour at tint 1.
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

struct GState {
    std::string color;  // the last colour-setting command
    bool overprint = false;
    double width = 1, miter = 10;
    int cap = 0, join = 0;
    std::string dash = "[] 0";
};

const char kProlog[] =
    "%%BeginResource: procset zvhost_eps 1.0 0\n"
    "/ZVDict 60 dict def ZVDict begin\n"
    "/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def\n"
    "/n /newpath load def /f /fill load def /F /eofill load def /s /stroke load def\n"
    "/W /clip load def /Y /eoclip load def /q /gsave load def /Q /grestore load def\n"
    "/g /setgray load def /k /setcmykcolor load def /rg /setrgbcolor load def\n"
    "/w /setlinewidth load def /J /setlinecap load def /j /setlinejoin load def\n"
    "/M /setmiterlimit load def /d /setdash load def /O /setoverprint load def\n"
    "/cm /concat load def /sp /strokepath load def /sh /shfill load def\n";

class EpsSink : public PaintSink {
public:
    EpsSink(const Document& doc, std::vector<std::string>* notes) : fDoc(doc), fNotes(notes)
    {
        fStates.emplace_back();
        fBody.reserve(1 << 16);
    }

    HostError error;  // the first failure that stops the writing
    BoundsTracker bounds;

    void BeginArt(const ArtObject& art, const AIRealMatrix& /*m*/) override
    {
        if (art.opacity < 1 || (!art.blend.empty() && art.blend != "normal"))
            Note("opacity and blending modes cannot be written to PostScript; art is written opaque "
                 "with normal blending");
        if (!art.effects.empty()) Note("live effects are not written; art is written without them");
    }

    void PushClip(const Outline& clip, bool evenOdd) override
    {
        bounds.PushClip(clip);
        fBody += "q\n";
        fStates.push_back(fStates.back());
        if (clip.Empty()) {
            fBody += "0 0 m W n\n";  // an empty clip path hides everything inside it
        } else {
            AppendOutline(clip);
            fBody += evenOdd ? "Y n\n" : "W n\n";
        }
    }

    void PopClip() override
    {
        bounds.PopClip();
        fBody += "Q\n";
        if (fStates.size() > 1) fStates.pop_back();
    }

    void PaintPath(const ArtObject& art, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        bounds.AddPath(outline, style, m);
        if (outline.Empty()) return;
        AIColor fill = style.fillPaint ? style.fill.color : AIColor{kNoneColor, {}};
        AIColor stroke = style.strokePaint && style.stroke.width > 0 ? style.stroke.color : AIColor{kNoneColor, {}};
        CheckPaint(fill, art);
        CheckPaint(stroke, art);
        bool hasFill = fill.kind != kNoneColor, hasStroke = stroke.kind != kNoneColor;
        if (!hasFill && !hasStroke) return;  // only its bounds count

        AppendOutline(outline);
        bool pathLeft = true;
        if (hasFill) {
            SetOverprint(style.fill.overprint);
            if (fill.kind == kGradient) {
                fBody += style.evenodd ? "q Y n\n" : "q W n\n";
                Shading(fill.c.b, m);
                fBody += "Q\n";
            } else {
                SetColor(fill);
                const char* op = style.evenodd ? "F" : "f";
                if (hasStroke) {
                    // gsave keeps the path for the stroke that follows.
                    fBody += "q ";
                    fBody += op;
                    fBody += " Q\n";
                } else {
                    fBody += op;
                    fBody += '\n';
                    pathLeft = false;
                }
            }
        }
        if (hasStroke) {
            SetStrokeParameters(style.stroke, LengthScale(m));
            SetOverprint(style.stroke.overprint);
            if (stroke.kind == kGradient) {
                fBody += "q sp W n\n";
                Shading(stroke.c.b, m);
                fBody += "Q\n";
            } else {
                SetColor(stroke);
                fBody += "s\n";
                pathLeft = false;
            }
        }
        if (pathLeft) fBody += "n\n";
    }

    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        bounds.AddBox(ImageBounds(image, m));
        if (error) return;
        cairo_surface_t* surface = nullptr;
        error = LoadImageSurface(image, fDoc.path, &surface);
        if (error) return;
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const AIRealRect& r = image.bounds;
        double bw = r.right - r.left, bh = r.top - r.bottom;
        if (w <= 0 || h <= 0 || bw == 0 || bh == 0) {
            cairo_surface_destroy(surface);
            return;
        }
        bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* px = cairo_image_surface_get_data(surface);
        // Pixels as R G B (with a leading mask sample where some are transparent).
        std::vector<unsigned char> samples;
        bool masked = false;
        if (hasAlpha)
            for (int y = 0; y < h && !masked; ++y)
                for (int x = 0; x < w; ++x)
                    if ((reinterpret_cast<const uint32_t*>(px + (size_t)y * stride)[x] >> 24) != 255) {
                        masked = true;
                        break;
                    }
        samples.reserve((size_t)w * h * (masked ? 4 : 3));
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(px + (size_t)y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t v = row[x];
                unsigned a = hasAlpha ? v >> 24 : 255;
                unsigned rr = (v >> 16) & 255, gg = (v >> 8) & 255, bb = v & 255;
                if (a != 0 && a != 255) {  // cairo keeps colour premultiplied by alpha
                    rr = std::min(255u, (rr * 255 + a / 2) / a);
                    gg = std::min(255u, (gg * 255 + a / 2) / a);
                    bb = std::min(255u, (bb * 255 + a / 2) / a);
                }
                if (masked) samples.push_back(a >= 128 ? 255 : 0);
                samples.push_back((unsigned char)rr);
                samples.push_back((unsigned char)gg);
                samples.push_back((unsigned char)bb);
            }
        }
        cairo_surface_destroy(surface);
        fPlates |= kPlateC | kPlateM | kPlateY | kPlateK;

        AIRealMatrix unit = Concat(AIRealMatrix{bw, 0, 0, bh, r.left, r.bottom}, m);
        fBody += "q\n[";
        AppendNumbers(fBody, {unit.a, unit.b, unit.c, unit.d, unit.tx});
        AppendNumber(fBody, unit.ty);
        fBody += "] cm\n/DeviceRGB setcolorspace\n";
        std::string size = "/Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                           " /BitsPerComponent 8 /ImageMatrix [" + std::to_string(w) + " 0 0 -" +
                           std::to_string(h) + " 0 " + std::to_string(h) + "]";
        if (masked) {
            // Pixel-interleaved mask: each pixel is its mask sample, then R G B.
            fBody += "<< /ImageType 3 /InterleaveType 1\n/DataDict << /ImageType 1 " + size +
                     " /Decode [0 1 0 1 0 1]\n/DataSource currentfile /ASCII85Decode filter >>\n"
                     "/MaskDict << /ImageType 1 " +
                     size + " /Decode [1 0] >>\n>> image\n";
        } else {
            fBody += "<< /ImageType 1 " + size +
                     " /Decode [0 1 0 1 0 1]\n/DataSource currentfile /ASCII85Decode filter >> image\n";
        }
        AppendAscii85(fBody, samples);
        fBody += "Q\n";
    }

    void Skip(const ArtObject& art, const std::string& why, const Box& box) override
    {
        bounds.AddBox(box);
        Note(DescribeArt(art) + " is not written: " + why);
    }

    // The complete file around the body.
    std::string Finish(const std::string& title) const
    {
        const Box& b = bounds.Bounds();
        std::string out;
        out.reserve(fBody.size() + 4096);
        out += "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: zvhost (Zelvane host)\n";
        out += "%%Title: " + DscText(title, 200) + "\n";
        out += "%%CreationDate: " + CreationDate() + "\n";
        if (b.empty) {
            out += "%%BoundingBox: 0 0 0 0\n%%HiResBoundingBox: 0 0 0 0\n";
        } else {
            out += "%%BoundingBox: ";
            AppendNumbers(out, {std::floor(b.left), std::floor(b.bottom), std::ceil(b.right)});
            AppendNumber(out, std::ceil(b.top));
            out += "\n%%HiResBoundingBox: ";
            AppendNumbers(out, {b.left, b.bottom, b.right});
            AppendNumber(out, b.top);
            out += "\n";
        }
        out += "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n";
        if (fPlates) {
            out += "%%DocumentProcessColors:";
            if (fPlates & kPlateC) out += " Cyan";
            if (fPlates & kPlateM) out += " Magenta";
            if (fPlates & kPlateY) out += " Yellow";
            if (fPlates & kPlateK) out += " Black";
            out += "\n";
        }
        std::string cmykList, rgbList;
        for (size_t i = 0; i < fSpots.size(); ++i) {
            const CustomColor& cc = *fSpots[i];
            out += i == 0 ? "%%DocumentCustomColors: " : "%%+ ";
            out += PsString(cc.name) + "\n";
            std::string& list = cc.definition.kind == kCustomThreeColor ? rgbList : cmykList;
            list += list.empty() ? (&list == &rgbList ? "%%RGBCustomColor: " : "%%CMYKCustomColor: ") : "%%+ ";
            if (cc.definition.kind == kCustomThreeColor) {
                const AIThreeColorStyle& c = cc.definition.rgb;
                AppendNumbers(list, {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)});
            } else {
                Cmyk c = AlternateCmyk(cc);
                AppendNumbers(list, {c.c, c.m, c.y, c.k});
            }
            list += PsString(cc.name) + "\n";
        }
        out += cmykList + rgbList;
        out += "%%EndComments\n%%BeginProlog\n";
        out += kProlog;
        for (size_t i = 0; i < fSpots.size(); ++i) {
            const CustomColor& cc = *fSpots[i];
            std::string n = std::to_string(i);
            out += "/ZVcs" + n + " [/Separation " + PsString(cc.name) + " cvn\n";
            if (cc.definition.kind == kCustomThreeColor) {
                // tint t → 1 - t (1 - c) per component
                const AIThreeColorStyle& c = cc.definition.rgb;
                out += "/DeviceRGB {";
                for (double v : {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)}) {
                    out += "dup ";
                    AppendNumber(out, 1 - v);
                    out += " mul 1 exch sub exch ";
                }
                out += "pop}] def\n";
            } else {
                Cmyk c = AlternateCmyk(cc);
                out += "/DeviceCMYK {dup ";
                AppendNumber(out, c.c);
                out += " mul exch dup ";
                AppendNumber(out, c.m);
                out += " mul exch dup ";
                AppendNumber(out, c.y);
                out += " mul exch ";
                AppendNumber(out, c.k);
                out += " mul}] def\n";
            }
            out += "/S" + n + " {ZVcs" + n + " setcolorspace setcolor} bind def\n";
        }
        out += "end\n%%EndResource\n%%EndProlog\n%%BeginSetup\nZVDict begin\n"
               "0 g 1 w 0 J 0 j 10 M [] 0 d false O\n%%EndSetup\n";
        out += fBody;
        out += "%%Trailer\nend\nshowpage\n%%EOF\n";
        return out;
    }

private:
    void Note(const std::string& note)
    {
        if (fNotes && fNoted.insert(note).second) fNotes->push_back(note);
    }

    static std::string CreationDate()
    {
        // SOURCE_DATE_EPOCH makes the output reproducible when it is set.
        std::time_t t = std::time(nullptr);
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
            char* end = nullptr;
            long long v = std::strtoll(epoch, &end, 10);
            if (end != epoch && *end == '\0' && v >= 0) t = (std::time_t)v;
        }
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
        return buf;
    }

    // Pattern paint and custom colours without a colour cannot be written: they paint nothing.
    void CheckPaint(AIColor& c, const ArtObject& art)
    {
        if (c.kind == kPattern) {
            Note("pattern paint is not written (" + DescribeArt(art) + ")");
            c.kind = kNoneColor;
        } else if (c.kind == kCustomColor && !CustomOf(c)) {
            Note(DescribeArt(art) + " is painted with a custom colour that does not exist; left unpainted");
            c.kind = kNoneColor;
        } else if (c.kind == kGradient && (!c.c.b.gradient ||
                                           static_cast<const Gradient*>(c.c.b.gradient)->stops.empty())) {
            Note(DescribeArt(art) + " is painted with a gradient that has no stops; left unpainted");
            c.kind = kNoneColor;
        } else if (c.kind != kGrayColor && c.kind != kFourColor && c.kind != kThreeColor &&
                   c.kind != kCustomColor && c.kind != kGradient && c.kind != kNoneColor) {
            c.kind = kNoneColor;
        }
    }

    void AppendOutline(const Outline& o)
    {
        size_t k = 0;
        for (Outline::Op op : o.ops) {
            switch (op) {
            case Outline::kMove:
                AppendNumbers(fBody, {o.pts[k].h, o.pts[k].v});
                fBody += "m\n";
                ++k;
                break;
            case Outline::kLine:
                AppendNumbers(fBody, {o.pts[k].h, o.pts[k].v});
                fBody += "l\n";
                ++k;
                break;
            case Outline::kCurve:
                AppendNumbers(fBody, {o.pts[k].h, o.pts[k].v, o.pts[k + 1].h, o.pts[k + 1].v, o.pts[k + 2].h,
                                      o.pts[k + 2].v});
                fBody += "c\n";
                k += 3;
                break;
            case Outline::kClose: fBody += "h\n"; break;
            }
        }
    }

    int SpotIndex(const CustomColor* cc)
    {
        auto it = fSpotIndex.find(cc->name);
        if (it != fSpotIndex.end()) return it->second;
        int i = (int)fSpots.size();
        fSpots.push_back(cc);
        fSpotIndex.emplace(cc->name, i);
        return i;
    }

    void UseProcess(const Cmyk& c)
    {
        if (c.c > 0) fPlates |= kPlateC;
        if (c.m > 0) fPlates |= kPlateM;
        if (c.y > 0) fPlates |= kPlateY;
        if (c.k > 0) fPlates |= kPlateK;
    }

    // The command that sets a plain colour (grey, CMYK, RGB, custom).
    std::string ColorCommand(const AIColor& c)
    {
        std::string s;
        switch (c.kind) {
        case kGrayColor:
            AppendNumber(s, 1 - Clamp01(c.c.g.gray));
            s += " g";
            if (c.c.g.gray > 0) fPlates |= kPlateK;
            break;
        case kFourColor: {
            Cmyk k{Clamp01(c.c.f.cyan), Clamp01(c.c.f.magenta), Clamp01(c.c.f.yellow), Clamp01(c.c.f.black)};
            AppendNumbers(s, {k.c, k.m, k.y, k.k});
            s += "k";
            UseProcess(k);
            break;
        }
        case kThreeColor: {
            double r = Clamp01(c.c.rgb.red), g = Clamp01(c.c.rgb.green), b = Clamp01(c.c.rgb.blue);
            AppendNumbers(s, {r, g, b});
            s += "rg";
            UseProcess(CmykFromRgb({r, g, b}));
            break;
        }
        case kCustomColor: {
            const CustomColor* cc = CustomOf(c);
            double strength = 1 - Clamp01(c.c.c.tint);
            if (IsSpot(cc)) {
                AppendNumber(s, strength);
                s += " S" + std::to_string(SpotIndex(cc));
            } else if (cc->definition.kind == kCustomThreeColor) {
                const AIThreeColorStyle& v = cc->definition.rgb;
                Rgb tinted = AtStrength(Rgb{v.red, v.green, v.blue}, strength);
                AppendNumbers(s, {tinted.r, tinted.g, tinted.b});
                s += "rg";
                UseProcess(CmykFromRgb(tinted));
            } else {
                Cmyk k = AtStrength(AlternateCmyk(*cc), strength);
                AppendNumbers(s, {k.c, k.m, k.y, k.k});
                s += "k";
                UseProcess(k);
            }
            break;
        }
        default: break;
        }
        return s;
    }

    void SetColor(const AIColor& c)
    {
        std::string cmd = ColorCommand(c);
        GState& st = fStates.back();
        if (cmd == st.color) return;
        fBody += cmd;
        fBody += '\n';
        st.color = cmd;
    }

    void SetOverprint(bool on)
    {
        GState& st = fStates.back();
        if (st.overprint == on) return;
        fBody += on ? "true O\n" : "false O\n";
        st.overprint = on;
    }

    void SetStrokeParameters(const AIStrokeStyle& s, double scale)
    {
        GState& st = fStates.back();
        double width = s.width * scale;
        if (width != st.width) {
            AppendNumber(fBody, width);
            fBody += " w\n";
            st.width = width;
        }
        int cap = s.cap >= 0 && s.cap <= 2 ? s.cap : 0;
        if (cap != st.cap) {
            fBody += std::to_string(cap) + " J\n";
            st.cap = cap;
        }
        int join = s.join >= 0 && s.join <= 2 ? s.join : 0;
        if (join != st.join) {
            fBody += std::to_string(join) + " j\n";
            st.join = join;
        }
        double miter = s.miterLimit >= 1 ? s.miterLimit : 1;
        if (miter != st.miter) {
            AppendNumber(fBody, miter);
            fBody += " M\n";
            st.miter = miter;
        }
        std::string dash = "[";
        int count = s.dash.length > 0 && s.dash.length <= kAIMaxDashComponents ? s.dash.length : 0;
        bool anyOn = false;
        for (int i = 0; i < count; ++i) {
            double v = std::fabs(s.dash.array[i]) * scale;
            if (v > 0) anyOn = true;
            if (i) dash += ' ';
            AppendNumber(dash, v);
        }
        dash += "] ";
        if (!anyOn) dash = "[] ";  // an all-zero dash array is an error in PostScript
        AppendNumber(dash, anyOn ? s.dash.offset * scale : 0);
        if (dash != st.dash) {
            fBody += dash + " d\n";
            st.dash = dash;
        }
    }

    // ---- gradients

    // How the stops of a gradient are written: colour space and one component list per stop.
    struct StopColors {
        std::string space;
        std::vector<std::vector<double>> components;
    };

    StopColors GradientColors(const std::vector<AIGradientStop>& stops)
    {
        std::vector<const CustomColor*> spots;
        bool allGray = true, allRgb = true, process = false;
        for (const AIGradientStop& s : stops) {
            const AIColor& c = s.color;
            bool white = IsWhite(c);
            if (c.kind == kCustomColor && IsSpot(CustomOf(c))) {
                const CustomColor* cc = CustomOf(c);
                bool known = false;
                for (const CustomColor* k : spots) known |= k->name == cc->name;
                if (!known) spots.push_back(cc);
                allGray = allRgb = false;
                continue;
            }
            if (c.kind != kGrayColor && !white) allGray = false;
            if (c.kind != kThreeColor && !white) allRgb = false;
            if (!white) process = true;
        }
        StopColors out;
        if (spots.size() == 1 && !process) {
            out.space = "ZVcs" + std::to_string(SpotIndex(spots[0]));
            for (const AIGradientStop& s : stops)
                out.components.push_back({s.color.kind == kCustomColor ? 1 - Clamp01(s.color.c.c.tint) : 0});
            return out;
        }
        if (spots.empty() && allGray) {
            out.space = "/DeviceGray";
            for (const AIGradientStop& s : stops) {
                double g = s.color.kind == kGrayColor ? Clamp01(s.color.c.g.gray) : 0;
                if (g > 0) fPlates |= kPlateK;
                out.components.push_back({1 - g});
            }
            return out;
        }
        if (spots.empty() && allRgb) {
            out.space = "/DeviceRGB";
            for (const AIGradientStop& s : stops) {
                const AIColor& c = s.color;
                std::vector<double> v = {1, 1, 1};
                if (c.kind == kThreeColor) v = {Clamp01(c.c.rgb.red), Clamp01(c.c.rgb.green), Clamp01(c.c.rgb.blue)};
                UseProcess(CmykFromRgb({v[0], v[1], v[2]}));
                out.components.push_back(v);
            }
            return out;
        }
        // Process colour, with spot colours as further DeviceN components when there are any.
        for (const AIGradientStop& s : stops) {
            std::vector<double> v(spots.size() + 4, 0.0);
            const AIColor& c = s.color;
            const CustomColor* cc = c.kind == kCustomColor ? CustomOf(c) : nullptr;
            Cmyk k;
            if (cc && IsSpot(cc)) {
                for (size_t i = 0; i < spots.size(); ++i)
                    if (spots[i]->name == cc->name) v[i] = 1 - Clamp01(c.c.c.tint);
            } else if (cc) {
                double strength = 1 - Clamp01(c.c.c.tint);
                k = AtStrength(AlternateCmyk(*cc), strength);
            } else if (c.kind == kGrayColor) {
                k.k = Clamp01(c.c.g.gray);
            } else if (c.kind == kFourColor) {
                k = Cmyk{Clamp01(c.c.f.cyan), Clamp01(c.c.f.magenta), Clamp01(c.c.f.yellow), Clamp01(c.c.f.black)};
            } else if (c.kind == kThreeColor) {
                k = CmykFromRgb({Clamp01(c.c.rgb.red), Clamp01(c.c.rgb.green), Clamp01(c.c.rgb.blue)});
            }
            UseProcess(k);
            size_t p = spots.size();
            v[p] = k.c, v[p + 1] = k.m, v[p + 2] = k.y, v[p + 3] = k.k;
            out.components.push_back(v);
        }
        if (spots.empty()) {
            out.space = "/DeviceCMYK";
            return out;
        }
        // [/DeviceN [names] /DeviceCMYK {tint transform}]: each component adds its alternate,
        // clipped at full ink.
        size_t n = spots.size() + 4;
        std::string cs = "[/DeviceN [";
        for (const CustomColor* cc : spots) {
            SpotIndex(cc);
            cs += PsString(cc->name) + " cvn\n";
        }
        cs += "/Cyan /Magenta /Yellow /Black]\n/DeviceCMYK {" + std::to_string(n) + " array astore";
        for (int plate = 0; plate < 4; ++plate) {
            cs += "\n0";
            for (size_t i = 0; i < n; ++i) {
                double coef;
                if (i < spots.size()) {
                    Cmyk a = AlternateCmyk(*spots[i]);
                    coef = plate == 0 ? a.c : plate == 1 ? a.m : plate == 2 ? a.y : a.k;
                } else {
                    coef = (int)(i - spots.size()) == plate ? 1 : 0;
                }
                if (coef == 0) continue;
                cs += " 1 index " + std::to_string(i) + " get ";
                AppendNumber(cs, coef);
                cs += " mul add";
            }
            cs += " 1 min exch";
        }
        cs += " pop}]";
        out.space = cs;
        return out;
    }

    void AppendArray(std::string& s, const std::vector<double>& v)
    {
        s += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ' ';
            AppendNumber(s, v[i]);
        }
        s += ']';
    }

    // An exponential function from one colour to the next; the exponent puts the half-way
    // colour at the stop's mid point.
    void AppendSegment(std::string& s, const std::vector<double>& c0, const std::vector<double>& c1, double mid)
    {
        double n = 1;
        if (mid > 0.01 && mid < 0.99 && std::fabs(mid - 0.5) > 1e-6) n = std::log(0.5) / std::log(mid);
        s += "<< /FunctionType 2 /Domain [0 1] /C0 ";
        AppendArray(s, c0);
        s += " /C1 ";
        AppendArray(s, c1);
        s += " /N ";
        AppendNumber(s, n);
        s += " >>";
    }

    void Shading(const AIGradientStyle& gs, const AIRealMatrix& m)
    {
        const Gradient& g = *static_cast<const Gradient*>(gs.gradient);
        std::vector<AIGradientStop> stops = g.stops;
        std::stable_sort(stops.begin(), stops.end(), [](const AIGradientStop& a, const AIGradientStop& b) {
            return a.rampPoint < b.rampPoint;
        });
        for (const AIGradientStop& s : stops)
            if (s.opacity < 1) {
                Note("gradient stop opacity cannot be written to PostScript; stops are written opaque");
                break;
            }
        StopColors colors = GradientColors(stops);
        AIRealMatrix full = Concat(gs.matrix, m);
        double det = full.a * full.d - full.b * full.c;
        double length = gs.gradientLength;
        if (!(std::fabs(det) > 1e-12) || !(length > 0) || !std::isfinite(length)) {
            // A gradient without extent shows its last colour.
            fBody += colors.space + " setcolorspace ";
            for (double v : colors.components.back()) {
                AppendNumber(fBody, v);
                fBody += ' ';
            }
            fBody += "setcolor clippath f\n";
            return;
        }
        if (!IsIdentity(full)) {
            fBody += "[";
            AppendNumbers(fBody, {full.a, full.b, full.c, full.d, full.tx});
            AppendNumber(fBody, full.ty);
            fBody += "] cm\n";
        }
        double ox = gs.gradientOrigin.h, oy = gs.gradientOrigin.v;
        double rad = gs.gradientAngle * M_PI / 180;
        bool radial = g.gradientType == kRadialGradient;
        fBody += radial ? "<< /ShadingType 3 /ColorSpace " : "<< /ShadingType 2 /ColorSpace ";
        fBody += colors.space + "\n/Coords [";
        if (radial) {
            double hl = std::min(std::fabs(gs.hiliteLength), 0.99) * length;
            double ha = gs.hiliteAngle * M_PI / 180;
            AppendNumbers(fBody, {ox + hl * std::cos(ha), oy + hl * std::sin(ha), 0, ox, oy});
            AppendNumber(fBody, length);
        } else {
            AppendNumbers(fBody, {ox, oy, ox + length * std::cos(rad)});
            AppendNumber(fBody, oy + length * std::sin(rad));
        }
        fBody += "] /Extend [true true]\n/Function ";

        // Pieces over [0, 1]: constant before the first and after the last stop, one exponential
        // piece between neighbouring stops at distinct places.
        struct Piece {
            double from, to;
            size_t a, b;
            double mid;
        };
        std::vector<Piece> pieces;
        double first = Clamp01(stops.front().rampPoint / 100);
        if (first > 0) pieces.push_back(Piece{0, first, 0, 0, 0.5});
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            double a = Clamp01(stops[i].rampPoint / 100), b = Clamp01(stops[i + 1].rampPoint / 100);
            if (b > a) pieces.push_back(Piece{a, b, i, i + 1, stops[i].midPoint / 100});
        }
        double last = Clamp01(stops.back().rampPoint / 100);
        if (last < 1) pieces.push_back(Piece{last, 1, stops.size() - 1, stops.size() - 1, 0.5});
        if (pieces.empty()) pieces.push_back(Piece{0, 1, stops.size() - 1, stops.size() - 1, 0.5});
        if (pieces.size() == 1) {
            AppendSegment(fBody, colors.components[pieces[0].a], colors.components[pieces[0].b], pieces[0].mid);
        } else {
            fBody += "<< /FunctionType 3 /Domain [0 1] /Functions [\n";
            for (const Piece& p : pieces) {
                AppendSegment(fBody, colors.components[p.a], colors.components[p.b], p.mid);
                fBody += '\n';
            }
            fBody += "] /Bounds [";
            for (size_t i = 1; i < pieces.size(); ++i) {
                if (i > 1) fBody += ' ';
                AppendNumber(fBody, pieces[i].from);
            }
            fBody += "] /Encode [";
            for (size_t i = 0; i < pieces.size(); ++i) fBody += i ? " 0 1" : "0 1";
            fBody += "] >>";
        }
        fBody += "\n>> sh\n";
    }

    const Document& fDoc;
    std::vector<std::string>* fNotes;
    std::set<std::string> fNoted;
    std::string fBody;
    std::vector<GState> fStates;
    std::vector<const CustomColor*> fSpots;  // in order of first use
    std::map<std::string, int> fSpotIndex;
    unsigned fPlates = 0;
};

}  // namespace

HostError EpsDocumentText(const Document& doc, const std::string& title, std::string& text,
                          std::vector<std::string>* notes)
{
    EpsSink sink(doc, notes);
    PaintWalkOptions options;
    options.printedOnly = true;
    PaintDocument(doc, options, sink);
    if (sink.error) return sink.error;
    text = sink.Finish(title);
    return {};
}

HostError EpsFileText(const Document& doc, const std::string& path, std::string& text, std::vector<std::string>* notes)
{
    std::string title = doc.fileName;
    if (title.empty()) {
        size_t slash = path.rfind('/');
        title = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    if (HostError error = EpsDocumentText(doc, title, text, notes))
        return InContext("cannot write " + path + ": ", error);
    return {};
}

HostError WriteEps(const Document& doc, const std::string& path, std::vector<std::string>* notes)
{
    std::string text;
    if (HostError error = EpsFileText(doc, path, text, notes)) return error;
    return WriteFileAtomically(path, text);
}

}  // namespace zvhost
