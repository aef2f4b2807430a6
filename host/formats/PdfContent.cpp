/*
 * Turns the calls of the paint walk into PDF operators, appended to one content string, and
 * collects the objects those operators name in resource dictionaries. BeginArt leaves the opacity
 * and blending mode of a path, text or image in two fields, which SetBlending reads when the art
 * is painted and EndArt resets. A stack of states mirrors what the written operators have set at
 * the current clip depth, so that an operator is written only when it changes something. PushClip
 * and PopClip move that stack together with the PDF's own `q` and `Q`. Resources and
 * OptionalContent are to be read after the walk.
 */
#include "formats/PdfContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "geometry/PathOps.h"

namespace zvhost {

namespace {

// Tells art that carries its own opacity and blending into the page from art that merely holds
// other objects. BeginArt and EndArt must agree on this test, or one object's opacity would leak
// into the next.
bool IsLeaf(const ArtObject& art)
{
    switch (art.type) {
    case kPathArt:
    case kCompoundPathArt:
    case kTextFrameArt:
    case kLegacyTextArt:
    case kPlacedArt:
    case kRasterArt: return true;
    default: return false;
    }
}

// The PDF name of one of the model's blending modes ("colorDodge" → "ColorDodge"), "" for one
// PDF does not have.
std::string PdfBlendName(const std::string& blend)
{
    // Matching is exact and case-sensitive. Only the first letter differs between the two
    // spellings, so "softLight" becomes "SoftLight"; an empty name counts as normal.
    static const char* const kModes[] = {"normal",     "multiply",  "screen",    "overlay",    "softLight",
                                         "hardLight",  "colorDodge", "colorBurn", "darken",     "lighten",
                                         "difference", "exclusion",  "hue",       "saturation", "color",
                                         "luminosity"};
    if (blend.empty()) return "Normal";
    for (const char* m : kModes)
        if (blend == m) {
            std::string name = m;
            name[0] = (char)(name[0] - 'a' + 'A');
            return name;
        }
    return std::string();
}

// The contours of an outline, each subpath one (a closing curve that ends on the first anchor
// joins it instead of doubling it).
std::vector<geom::Contour> Contours(const Outline& o)
{
    std::vector<geom::Contour> out;
    // `k` runs through the points separately from the operators: a move or line uses one point, a
    // curve three, a close none.
    size_t k = 0;
    for (Outline::Op op : o.ops) {
        if (op == Outline::kMove) {
            out.emplace_back();
            out.back().closed = false;
            out.back().segments.push_back(AIPathSegment{o.pts[k], o.pts[k], o.pts[k], true});
            ++k;
            continue;
        }
        if (out.empty()) continue;
        std::vector<AIPathSegment>& segs = out.back().segments;
        if (op == Outline::kLine) {
            segs.push_back(AIPathSegment{o.pts[k], o.pts[k], o.pts[k], true});
            ++k;
        } else if (op == Outline::kCurve) {
            // A curve's first control point belongs to the anchor before it and its second to the
            // new anchor. The new anchor's `out` starts on the anchor itself until a following
            // curve sets it.
            segs.back().out = o.pts[k];
            segs.push_back(AIPathSegment{o.pts[k + 2], o.pts[k + 1], o.pts[k + 2], false});
            k += 3;
        } else {
            out.back().closed = true;
            const AIPathSegment& first = segs.front();
            // Move to A, curve to B, curve to A, close gives the anchors A, B, A. The last A hands
            // its `in` handle to the first and goes, leaving two anchors and the same shape; kept,
            // it would add an edge of no length.
            if (segs.size() > 1 && segs.back().p.h == first.p.h && segs.back().p.v == first.p.v) {
                segs.front().in = segs.back().in;
                segs.pop_back();
            }
        }
    }
    return out;
}

// The area the stroke of `outline` covers, as an outline (non-zero winding). Throws
// geom::GeometryError for input the geometry engine cannot take.
Outline StrokeArea(const Outline& outline, const AIStrokeStyle& stroke, double scale)
{
    // The outline is already in page coordinates but the stroke is in the art's, so the width and
    // every dash length are scaled: a width of 2 at scale 1.5 is outlined as 3.
    AIStrokeStyle scaled = stroke;
    scaled.width = stroke.width * scale;
    scaled.dash.offset = stroke.dash.offset * scale;
    for (int i = 0; i < kAIMaxDashComponents; ++i) scaled.dash.array[i] = stroke.dash.array[i] * scale;
    Outline area;
    for (const geom::Contour& c : Contours(outline)) {
        geom::Region region = geom::OutlineStroke(c, scaled);
        for (const geom::Contour& r : region.contours) {
            const std::vector<AIPathSegment>& s = r.segments;
            if (s.empty()) continue;
            area.MoveTo(s[0].p);
            // Runs up to and including `s.size()` so that the modulo wraps to the first anchor:
            // three anchors give the edges 0-1, 1-2 and 2-0. The last edge may be curved, so Close
            // alone would not draw it.
            for (size_t i = 1; i <= s.size(); ++i) {
                const AIPathSegment& a = s[i - 1];
                const AIPathSegment& b = s[i % s.size()];
                area.CurveTo(a.out, b.in, b.p);
            }
            area.Close();
        }
    }
    return area;
}

}  // namespace

// Orders the keys of fBlendingNames, and `!=` is built on it too. A field added to Blending must
// be added here, or states differing only in that field would count as equal and share one
// dictionary.
bool PdfContentSink::Blending::operator<(const Blending& o) const
{
    return std::tie(fillOverprint, strokeOverprint, alpha, blend) <
           std::tie(o.fillOverprint, o.strokeOverprint, o.alpha, o.blend);
}

PdfContentSink::PdfContentSink(const Document& doc, QPDF& pdf, std::vector<std::string>* notes)
    : fDoc(doc), fPdf(pdf), fNotes(notes)
{
    // The bottom entry stands for the page's initial state: no overprint, opaque, normal blending.
    // Its colour strings are empty, so the first colour is always written out.
    fStates.emplace_back();
    fContent.reserve(1 << 16);
    fColorSpaces = QPDFObjectHandle::newDictionary();
    fExtGStates = QPDFObjectHandle::newDictionary();
    fShadings = QPDFObjectHandle::newDictionary();
    fXObjects = QPDFObjectHandle::newDictionary();
    fProperties = QPDFObjectHandle::newDictionary();
}

// Leaves out categories that are empty at the time of the call, so a call made before painting
// ends could miss some.
QPDFObjectHandle PdfContentSink::Resources()
{
    QPDFObjectHandle r = QPDFObjectHandle::newDictionary();
    std::pair<const char*, QPDFObjectHandle> parts[] = {{"/ColorSpace", fColorSpaces},
                                                              {"/ExtGState", fExtGStates},
                                                              {"/Shading", fShadings},
                                                              {"/XObject", fXObjects},
                                                              {"/Properties", fProperties}};
    for (auto& [key, dict] : parts)
        if (!dict.getKeys().empty()) r.replaceKey(key, dict);
    return r;
}

// Layers arrive bottom first while /Order lists them from the top: layers A, then B above it, give
// /OCGs [A B] and /Order [B A]. All of them start switched on.
QPDFObjectHandle PdfContentSink::OptionalContent()
{
    if (fLayerGroups.empty()) return QPDFObjectHandle::newNull();
    QPDFObjectHandle all = QPDFObjectHandle::newArray(), order = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle& g : fLayerGroups) all.appendItem(g);
    for (auto it = fLayerGroups.rbegin(); it != fLayerGroups.rend(); ++it) order.appendItem(*it);  // top first
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    d.replaceKey("/Order", order);
    // A copy, so that /ON and /OCGs do not share one array object.
    d.replaceKey("/ON", all.shallowCopy());
    d.replaceKey("/BaseState", QPDFObjectHandle::newName("/ON"));
    QPDFObjectHandle p = QPDFObjectHandle::newDictionary();
    p.replaceKey("/OCGs", all);
    p.replaceKey("/D", d);
    return p;
}

// Reports each distinct message once, however many objects cause it. Without a notes list nothing
// is recorded.
void PdfContentSink::Note(const std::string& note)
{
    if (fNotes && fNoted.insert(note).second) fNotes->push_back(note);
}

// Numbers the name by the entries already present (GS0, GS1, ...). Names stay unique because
// entries are only ever added and each dictionary is used with a single prefix. The name comes
// back without its slash, which the caller writes.
std::string PdfContentSink::Resource(QPDFObjectHandle& dict, const char* prefix, QPDFObjectHandle object)
{
    std::string name = prefix + std::to_string(dict.getKeys().size());
    dict.replaceKey("/" + name, object);
    return name;
}

// ---- layers and art

void PdfContentSink::BeginLayer(const Layer& layer)
{
    QPDFObjectHandle group = QPDFObjectHandle::newDictionary();
    group.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
    group.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(layer.title));
    // The group is referred to from both /Properties and /OCProperties, and a viewer must see the
    // same object in both places, hence an indirect one.
    group = fPdf.makeIndirectObject(group);
    fLayerGroups.push_back(group);
    fContent += "/OC /" + Resource(fProperties, "OC", group) + " BDC\n";
}

void PdfContentSink::EndLayer(const Layer&) { fContent += "EMC\n"; }

// Writes nothing to the page; it only prepares the values for SetBlending. Opaque art with normal
// blending returns early and relies on the defaults EndArt restored.
void PdfContentSink::BeginArt(const ArtObject& art, const AIRealMatrix&)
{
    if (!art.effects.empty()) Note("live effects are not written; art is written without them");
    bool transparent = art.opacity < 1 || (!art.blend.empty() && art.blend != "normal");
    if (!transparent) return;
    if (!IsLeaf(art)) {
        Note("opacity and blending modes of groups, symbol instances and plug-in art are not written; their "
             "objects are written opaque with normal blending");
        return;
    }
    fArtAlpha = Clamp01(art.opacity);
    fArtBlend = PdfBlendName(art.blend);
    if (fArtBlend.empty()) {
        Note("the blending mode \"" + art.blend + "\" is not written; " + DescribeArt(art) +
             " is written with normal blending");
        fArtBlend = "Normal";
    }
}

void PdfContentSink::EndArt(const ArtObject& art)
{
    if (!IsLeaf(art)) return;
    fArtAlpha = 1;
    fArtBlend = "Normal";
}

void PdfContentSink::Skip(const ArtObject& art, const std::string& why, const Box&)
{
    Note(DescribeArt(art) + " is not written: " + why);
}

// ---- graphics state

void PdfContentSink::SetBlending(bool fillOverprint, bool strokeOverprint)
{
    Blending wanted{fillOverprint, strokeOverprint, fArtAlpha, fArtBlend};
    GState& st = fStates.back();
    if (!(wanted != st.blending)) return;
    auto it = fBlendingNames.find(wanted);
    if (it == fBlendingNames.end()) {
        // /OP is the stroke's overprint and /op the fill's. Both are written, since /OP alone
        // would govern fills as well.
        std::string text = "<< /Type /ExtGState /OP ";
        text += strokeOverprint ? "true" : "false";
        text += " /op ";
        text += fillOverprint ? "true" : "false";
        text += " /OPM 1 /CA ";
        AppendNumber(text, wanted.alpha);
        text += " /ca ";
        AppendNumber(text, wanted.alpha);
        text += " /BM /" + wanted.blend + " >>";
        std::string name = Resource(fExtGStates, "GS", fPdf.makeIndirectObject(QPDFObjectHandle::parse(text)));
        it = fBlendingNames.emplace(wanted, name).first;
    }
    fContent += "/" + it->second + " gs\n";
    st.blending = wanted;
}

// With a named space the command selects it and sets the tint; without one the number of values
// picks the operator, so {1, 0, 0} for a fill ends in `rg`. The whole command is the cache key, so
// a change of space with equal values is still written.
void PdfContentSink::SetComponents(const std::string& space, const std::vector<double>& values, bool stroking)
{
    std::string cmd;
    if (!space.empty()) cmd = "/" + space + (stroking ? " CS " : " cs ");
    for (double v : values) {
        AppendNumber(cmd, v);
        cmd += ' ';
    }
    if (!space.empty()) cmd += stroking ? "SCN" : "scn";
    else if (values.size() == 1) cmd += stroking ? "G" : "g";
    else if (values.size() == 3) cmd += stroking ? "RG" : "rg";
    else cmd += stroking ? "K" : "k";
    std::string& current = stroking ? fStates.back().stroke : fStates.back().fill;
    if (cmd == current) return;
    fContent += cmd + "\n";
    current = cmd;
}

void PdfContentSink::SetColor(const AIColor& c, bool stroking)
{
    PlainColor pc;
    if (!ResolvePlainColor(c, pc)) return;
    SetComponents(pc.space == PlainColor::kSpot ? SpotSpace(pc.spot) : std::string(), pc.values, stroking);
}

// ---- clipping and paths

void PdfContentSink::PushClip(const Outline& clip, bool evenOdd)
{
    fContent += "q\n";
    // `Q` will bring back the state in force here, so the copy is what PopClip returns to. Without
    // it, colours set inside the clip would be taken as still set after it and left out.
    fStates.push_back(fStates.back());
    if (clip.Empty()) {
        fContent += "0 0 0 0 re W n\n";  // an empty clip path hides everything inside it
    } else {
        AppendOutline(fContent, clip);
        fContent += evenOdd ? "W* n\n" : "W n\n";
    }
}

void PdfContentSink::PopClip()
{
    fContent += "Q\n";
    // The bottom entry stays, because the painting methods call `back()` without checking.
    if (fStates.size() > 1) fStates.pop_back();
}

void PdfContentSink::PaintPath(const ArtObject& art, const Outline& outline, const AIPathStyle& style,
                               const AIRealMatrix& m)
{
    if (outline.Empty()) return;
    AIColor fill = style.fillPaint ? style.fill.color : AIColor{kNoneColor, {}};
    // A stroke of width 0 counts as none; in PDF it would draw the thinnest line the device can
    // make.
    AIColor stroke = style.strokePaint && style.stroke.width > 0 ? style.stroke.color : AIColor{kNoneColor, {}};
    for (AIColor* c : {&fill, &stroke}) {
        std::string note = DropUnwritablePaint(*c, art);
        if (!note.empty()) Note(note);
    }
    // A gradient fill is painted before either kind of stroke, so the stroke lies on top of it.
    if (fill.kind == kGradient) FillGradient(fill.c.b, m, style.evenodd, outline, style.fill.overprint);
    if (stroke.kind == kGradient) {
        // PDF has no operator that turns a stroke into its area: the geometry engine outlines it,
        // and the shading fills that area.
        try {
            // StrokeArea runs before FillGradient is entered, so when the outlining fails nothing
            // has been written for this stroke.
            FillGradient(stroke.c.b, m, false, StrokeArea(outline, style.stroke, LengthScale(m)),
                         style.stroke.overprint);
        } catch (const geom::GeometryError& e) {
            Note(DescribeArt(art) + ": its gradient stroke is not written (" + e.what() + ")");
        }
        // Cleared whether or not the outlining worked, so that the gradient is not taken for a
        // plain stroke colour below.
        stroke.kind = kNoneColor;
    }
    bool plainFill = fill.kind != kNoneColor && fill.kind != kGradient;
    bool hasStroke = stroke.kind != kNoneColor;
    if (!plainFill && !hasStroke) return;

    // A paint that is not used keeps the overprint already set. A fill-only path after an
    // overprinting stroke thus needs no new graphics state just for the stroke's flag.
    const Blending& now = fStates.back().blending;
    SetBlending(plainFill ? style.fill.overprint : now.fillOverprint,
                hasStroke ? style.stroke.overprint : now.strokeOverprint);
    if (plainFill) SetColor(fill, false);
    if (hasStroke) {
        AppendStrokeChanges(fContent, fStates.back().strokeParameters, ResolveStroke(style.stroke, LengthScale(m)));
        SetColor(stroke, true);
    }
    // The path comes after all state changes, because PDF allows no state operators between
    // building a path and painting it.
    AppendOutline(fContent, outline);
    if (plainFill && hasStroke) fContent += style.evenodd ? "B*\n" : "B\n";
    else if (plainFill) fContent += style.evenodd ? "f*\n" : "f\n";
    else fContent += "S\n";
}

// ---- images

void PdfContentSink::PaintImage(const ImageArt& image, const AIRealMatrix& m)
{
    // After the first failed image no further image is loaded, which also keeps the first error
    // from being overwritten.
    if (error) return;
    ImagePixels pixels;
    error = LoadImagePixels(image, fDoc.path, pixels);
    if (error) return;
    int w = pixels.width, h = pixels.height;
    const AIRealRect& r = image.bounds;
    double bw = r.right - r.left, bh = r.top - r.bottom;
    // An image without pixels or without extent is left out; a zero side would also make the
    // matrix below singular.
    if (w <= 0 || h <= 0 || bw == 0 || bh == 0) return;
    std::string rgb, alpha;
    rgb.reserve((size_t)w * h * 3);
    alpha.reserve((size_t)w * h);
    // Splits the pixels into a colour plane and an alpha plane: 10, 20, 30, 128 adds three bytes
    // to `rgb` and the 128 to `alpha`.
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
        rgb.append(reinterpret_cast<const char*>(&pixels.rgba[i]), 3);
        alpha.push_back((char)pixels.rgba[i + 3]);
    }

    auto imageStream = [&](const std::string& data, const char* space) {
        QPDFObjectHandle s = QPDFObjectHandle::newStream(&fPdf, data);
        QPDFObjectHandle d = s.getDict();
        d.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        d.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        d.replaceKey("/Width", QPDFObjectHandle::newInteger(w));
        d.replaceKey("/Height", QPDFObjectHandle::newInteger(h));
        d.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
        d.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        return s;
    };
    QPDFObjectHandle xobject = imageStream(rgb, "/DeviceRGB");
    // The mask is a grey image of the same size, added only when some transparency needs it.
    if (pixels.translucent) xobject.getDict().replaceKey("/SMask", imageStream(alpha, "/DeviceGray"));
    std::string name = Resource(fXObjects, "Im", xobject);

    const Blending& now = fStates.back().blending;
    SetBlending(now.fillOverprint, now.strokeOverprint);  // the image's own opacity
    // PDF draws an image into the unit square, so that square is first stretched to the bounds and
    // then taken through `m`. Bounds from (10, 20) to (110, 70) with an identity `m` give 100 0 0
    // 50 10 20.
    AIRealMatrix unit = Concat(AIRealMatrix{bw, 0, 0, bh, r.left, r.bottom}, m);
    // This pair only confines `cm` and has no entry in fStates. The blending must therefore be set
    // before it: set inside, it would be undone by `Q` while fStates still held it as current.
    fContent += "q\n";
    AppendNumbers(fContent, {unit.a, unit.b, unit.c, unit.d, unit.tx, unit.ty});
    fContent += "cm\n/" + name + " Do\nQ\n";
}

}  // namespace zvhost
