// Writing a document as an Inkscape SVG drawing (see SvgWriter.h for what becomes what).
//
// The file is made front to back in one walk and handed to the sink in pieces of about a
// megabyte. An element that needs definitions (a placed gradient, a clip path) gets them in a
// <defs> just before it, so nothing has to be collected first. Layers and the contents of groups
// are written back to front, as SVG paints; compound path members in their own order (the
// importer reads them back so).
#include "formats/SvgWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "AIUnicodeString.h"
#include "base/AtomicFile.h"
#include "base/Base64.h"
#include "base/Color.h"
#include "formats/ArtPainter.h"
#include "formats/NativeDocument.h"
#include "formats/SvgZelvane.h"
#include "geometry/AnchorPoints.h"

namespace zvhost {

namespace {

using svgns::AppendNumber;

// Carries a message from wherever the walk stops up to WriteSvgTo, which catches it and returns it
// as a HostError. Fail throws it for a document that cannot be written, Flush for a sink that
// refuses a piece. The Writer's methods therefore return no status, and code after a call can rely
// on that call having succeeded.
struct WriteFailure {
    std::string message;
};

// A threshold, not a limit. The buffer is tested only after a finished object or layer, so one
// object with a large embedded image makes a piece bigger than this.
constexpr size_t kPieceSize = 1 << 20;
// Art nested deeper than this is refused: the SVG importer stops at 200 elements deep, and plug-in
// art takes two elements per level.
constexpr int kMaxNesting = 90;

// The page of a document without artboards (US Letter).
constexpr AIRealRect kLetter{0, 792, 612, 0};

// Used for attribute values and for text between tags, so it escapes quotes too. It does not check
// the encoding: Attr and Text do that before calling it.
void Escape(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Written as references because an XML parser turns a raw line break or tab inside an
        // attribute value into a space. The reference brings the character back as it was.
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default:
            // XML 1.0 holds no other control characters, not even as references.
            if ((unsigned char)c >= 0x20) out += c;
        }
    }
}

// The CSS name of a model blending mode ("softLight" → "soft-light").
std::string CssBlend(const std::string& blend)
{
    std::string out;
    for (char c : blend) {
        if (c >= 'A' && c <= 'Z') {
            out += '-';
            out += (char)(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

std::string Hex(const Rgb& rgb) { return svgns::HexColor(rgb); }

// An XML id made of a name: letters, digits, '-' and '_' kept, anything else '_'.
std::string IdBase(const std::string& name, const char* fallback)
{
    // Works byte by byte, so a character of several UTF-8 bytes can become several underscores.
    // With the fallback "color", "Deep Red" gives "Deep_Red" and "3D" gives "color-3D", since the
    // id has to start with a letter. Different names can give the same result, so callers pass it
    // through NewId.
    std::string out;
    for (unsigned char c : name) out += std::isalnum(c) || c == '-' || c == '_' ? (char)c : '_';
    if (out.empty() || !std::isalpha((unsigned char)out[0])) out = fallback + ("-" + out);
    return out;
}

// A cap value other than round or projecting gives "butt", SVG's default. JoinName falls back to
// "miter" in the same way.
const char* CapName(AILineCap cap) { return cap == kAIRoundCap ? "round" : cap == kAIProjectingCap ? "square" : "butt"; }
const char* JoinName(AILineJoin join) { return join == kAIRoundJoin ? "round" : join == kAIBevelJoin ? "bevel" : "miter"; }

// The first clipping path among a group's children, front first: a path, compound path or text
// whose style clips.
const ArtObject* ClipArtOf(const ArtObject* group)
{
    // GroupStart and Contents both rely on this search giving the same answer for a group: the
    // first puts the found child into a clipPath, the second leaves it out of the painted
    // children. A compound path is judged by its first member alone, the member Path also takes
    // its style from.
    for (const ArtObject* c = group->firstChild; c; c = c->next) {
        if (c->type == kPathArt && static_cast<const PathArt*>(c)->style->clip) return c;
        if (c->type == kCompoundPathArt && c->firstChild && c->firstChild->type == kPathArt &&
            static_cast<const PathArt*>(c->firstChild)->style->clip)
            return c;
        if ((c->type == kTextFrameArt || c->type == kLegacyTextArt) && static_cast<const TextArt*>(c)->style.clip)
            return c;
    }
    return nullptr;
}

// Position among the siblings counted from the front, starting at 0. With children A, clip, B from
// front to back, the clip has index 1. Contents writes the other way round, so this is not the
// place in the file. Art without a parent gives 0.
int IndexOf(const ArtObject* child)
{
    int i = 0;
    for (const ArtObject* c = child->parent ? child->parent->firstChild : nullptr; c && c != child; c = c->next) ++i;
    return i;
}

// Walks one document once. Write calls Root, Definitions and then WriteLayer for each layer, and
// that order matters: Definitions fills fDefIds, which painting and symbol instances look up.
// Finished markup collects in fOut, while pieces that must come out in another order (definitions,
// attributes, a clipping path) are built in strings passed from method to method. The id tables
// are never reset, so each document needs a Writer of its own.
class Writer {
public:
    Writer(const Document& doc, const std::string& path, ByteSink& sink, std::vector<std::string>* notes)
        : d(doc), fPath(path), fSink(sink), fNotes(notes)
    {
    }
    void Write();

private:
    // ---- output
    void Flush()
    {
        // A HostError that tests true is a failure, and it ends the walk. The buffer is emptied
        // only after the sink has accepted the piece.
        if (HostError e = fSink.Write(fOut)) throw WriteFailure{e.message};
        fOut.clear();
    }
    void MaybeFlush()
    {
        if (fOut.size() >= kPieceSize) Flush();
    }
    void Attr(std::string& out, const char* name, std::string_view value)
    {
        // Tested before anything is appended, so the message can name the attribute. Escape would
        // pass the bad bytes straight through.
        if (!ai::IsValidUTF8(value.data(), value.size())) Fail(std::string(name) + " is not UTF-8 text");
        out += ' ';
        out += name;
        out += "=\"";
        Escape(out, value);
        out += '"';
    }
    void NumAttr(std::string& out, const char* name, double v)
    {
        out += ' ';
        out += name;
        out += "=\"";
        Num(out, v);
        out += '"';
    }
    void Num(std::string& out, double v)
    {
        // Infinity and NaN have no form in SVG numbers. Coordinates, widths and matrices come
        // through here, so a broken value stops the writing with the object's name in the message.
        if (!std::isfinite(v)) Fail("a number that is not finite");
        AppendNumber(out, v);
    }
    // A model point in SVG user space: y negated.
    void Point(std::string& out, const AIRealPoint& p)
    {
        Num(out, p.h);
        out += ',';
        Num(out, -p.v);
    }
    std::string Numbers(std::initializer_list<double> values)
    {
        std::string out;
        for (double v : values) {
            if (!out.empty()) out += ' ';
            Num(out, v);
        }
        return out;
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        // The message is the path, the object in fWhere if there is one, then the cause. Only the
        // innermost object is named, because Art replaces fWhere and puts the old value back
        // afterwards.
        throw WriteFailure{fPath + ": " + (fWhere.empty() ? std::string() : fWhere + ": ") + what};
    }
    void Note(const std::string& what)
    {
        // Notes report what was left out or changed while writing goes on. A caller that passed
        // null for the list simply does not get them.
        if (fNotes) fNotes->push_back(what);
    }
    std::string NewId(const std::string& base)
    {
        // Returns the base itself if it is free, otherwise adds a number from 2 up: "Red",
        // "Red-2", "Red-3". Inserting into fIds both tests and reserves the id.
        std::string id = base;
        for (int k = 2; !fIds.insert(id).second; ++k) id = base + "-" + std::to_string(k);
        return id;
    }
    std::string Describe(const ArtObject* a) const { return a->name.empty() ? "unnamed art" : "art \"" + a->name + "\""; }

    // ---- paint
    std::string Paint(const AIColor& c, const char* which, std::string& defs, std::string& attrs, const ArtObject* a);
    void GradientUse(const AIGradientStyle& g, const std::string& id, std::string& defs);
    std::string StyleText(const AIPathStyle& s, bool clipRule, std::string& defs, std::string& attrs, const ArtObject* a);

    // ---- document parts
    void Root();
    void Definitions();
    void WriteLayer(const Layer* layer, int index);

    // ---- art
    void Common(const ArtObject* a, std::string& attrs, std::string& style);
    void StyleAttr(std::string& out, std::string style);
    void Art(const ArtObject* a);
    void Contents(const ArtObject* group);
    void GroupStart(const ArtObject* g, std::string& attrs, std::string& defs, const ArtObject*& clip);
    void Leaf(const ArtObject* a, std::string& defs, std::string& out, const char* extra = "");
    void PathData(const PathArt* p, size_t index, std::string& d, std::string& anchors, bool& needAnchors);
    void Path(const ArtObject* a, std::string& defs, std::string& out, const char* extra);
    void Text(const TextArt* t, std::string& defs, std::string& out, const char* extra);
    void Image(const ImageArt* im, std::string& out, const char* extra);

    const Document& d;
    std::string fPath;
    ByteSink& fSink;
    std::vector<std::string>* fNotes;
    std::string fOut;
    std::string fWhere;  // the object being written, for messages
    int fDepth = 0;      // containers around the art being written
    // Ids handed out or reserved so far. SVG references go by id, so two elements sharing one
    // would make a url(#...) or a link ambiguous.
    std::unordered_set<std::string> fIds;
    std::unordered_map<const void*, std::string> fDefIds;  // custom colours, gradients, symbols
    // Folders of the document and of the file being written, set at the start of Write. Image
    // compares them as text to decide whether a relative link can stay as it is.
    std::string fDocFolder, fOutFolder;
};

// ------------------------------------------------------------------ paint

void Writer::GradientUse(const AIGradientStyle& g, const std::string& id, std::string& defs)
{
    // Writes one placement of a gradient: geometry and transform only, with the stops taken
    // through the link to the shared definition. Paint has already found the gradient in fDefIds,
    // so at() does not fail here.
    const auto* gradient = static_cast<const Gradient*>(g.gradient);
    const bool radial = gradient->gradientType == kRadialGradient;
    defs += radial ? "<radialGradient" : "<linearGradient";
    Attr(defs, "id", id);
    Attr(defs, "inkscape:collect", "always");
    Attr(defs, "xlink:href", "#" + fDefIds.at(static_cast<const void*>(gradient)));
    Attr(defs, "gradientUnits", "userSpaceOnUse");
    // The points below stay in the gradient's own space with y up. They must not be negated one by
    // one, because the gradientTransform at the end does that for them together.
    const double ox = g.gradientOrigin.h, oy = g.gradientOrigin.v, len = g.gradientLength;
    if (radial) {
        // hiliteLength is a fraction of the radius. With a length of 100, a hiliteLength of 0.5
        // and an angle of 90 degrees, the focus lies 50 above the centre, at (ox, oy + 50).
        const double hl = g.hiliteLength * len, ha = g.hiliteAngle * M_PI / 180;
        NumAttr(defs, "cx", ox);
        NumAttr(defs, "cy", oy);
        NumAttr(defs, "fx", ox + hl * std::cos(ha));
        NumAttr(defs, "fy", oy + hl * std::sin(ha));
        NumAttr(defs, "r", len);
    } else {
        const double a = g.gradientAngle * M_PI / 180;
        NumAttr(defs, "x1", ox);
        NumAttr(defs, "y1", oy);
        NumAttr(defs, "x2", ox + len * std::cos(a));
        NumAttr(defs, "y2", oy + len * std::sin(a));
    }
    // The gradient's space to SVG user space: the model's matrix, then y negated.
    const AIRealMatrix& m = g.matrix;
    // Negating the results for y means changing the sign of b, d and ty only. An identity matrix
    // thus sends (10, 20) to (10, -20). Text and symbol instances change b and c instead, because
    // their own coordinates already run downwards.
    Attr(defs, "gradientTransform", "matrix(" + Numbers({m.a, -m.b, m.c, -m.d, m.tx, -m.ty}) + ")");
    defs += "/>\n";
}

// Returns the CSS paint value. Two more results go out through the parameters: the exact colour as
// an attribute in attrs, and for a gradient its placement in defs, which the caller has to write
// before the element.
std::string Writer::Paint(const AIColor& c, const char* which, std::string& defs, std::string& attrs,
                          const ArtObject* a)
{
    const std::string zattr = std::string("zelvane:") + which;
    switch (c.kind) {
    case kGrayColor:
    case kFourColor:
    case kThreeColor: {
        Rgb rgb;
        ScreenColor(c, rgb);
        // The hex value is only the colour for the screen. The attribute keeps the model's own
        // components, which a grey or four-component colour could not get back from the hex value.
        Attr(attrs, zattr.c_str(), svgns::ColorText(c));
        return Hex(rgb);
    }
    case kCustomColor: {
        auto it = fDefIds.find(static_cast<const CustomColor*>(c.c.c.color));
        if (!c.c.c.color || it == fDefIds.end()) Fail(std::string(which) + " refers to a custom colour that is not in the document");
        // The link already leads to the swatch with its full definition, so the attribute is
        // needed only for a tint. A tint of 0 is the unchanged colour, as Definitions uses it for
        // the swatch itself.
        if (c.c.c.tint != 0) Attr(attrs, zattr.c_str(), svgns::ColorText(c));
        return "url(#" + it->second + ")";
    }
    case kGradient: {
        auto it = fDefIds.find(static_cast<const Gradient*>(c.c.b.gradient));
        if (!c.c.b.gradient || it == fDefIds.end()) Fail(std::string(which) + " refers to a gradient that is not in the document");
        // Origin, angle, length and matrix belong to the use, not to the gradient, so each use
        // gets an element of its own. For a gradient with the id "Sky" these are "Sky-use",
        // "Sky-use-2" and so on.
        std::string id = NewId(it->second + "-use");
        GradientUse(c.c.b, id, defs);
        Attr(attrs, zattr.c_str(), svgns::ColorText(c));
        return "url(#" + id + ")";
    }
    case kNoneColor: return "none";
    default:
        // Kinds not handled above end here. The art is still written, with "none" for this paint,
        // and the note tells the caller. The art pointer is null when the document's current style
        // is being written.
        Note("the " + std::string(which) + " of " + (a ? Describe(a) : std::string("the current style")) +
             " is pattern paint, which SVG files of the host do not hold (written unpainted)");
        return "none";
    }
}

// Returns style text that always starts with "fill:", so the pieces other methods begin with ';'
// can follow it directly. Stroke parameters are written even when the stroke is not painted, so a
// width of 3 on an unstroked path is still in the file.
std::string Writer::StyleText(const AIPathStyle& s, bool clipRule, std::string& defs, std::string& attrs,
                              const ArtObject* a)
{
    const AIStrokeStyle& k = s.stroke;
    std::string style = "fill:";
    style += s.fillPaint ? Paint(s.fill.color, "fill", defs, attrs, a) : "none";
    if (s.evenodd) style += ";fill-rule:evenodd";
    // Inside a clipPath SVG looks at clip-rule and ignores fill-rule, so a clipping path with the
    // even-odd rule needs both.
    if (clipRule && s.evenodd) style += ";clip-rule:evenodd";
    style += ";stroke:";
    style += s.strokePaint ? Paint(k.color, "stroke", defs, attrs, a) : "none";
    // Stroke parameters where they differ from SVG's defaults (which are the importer's).
    if (k.width != 1) {
        style += ";stroke-width:";
        Num(style, k.width);
    }
    if (k.cap != kAIButtCap) style += std::string(";stroke-linecap:") + CapName(k.cap);
    if (k.join != kAIMiterJoin) style += std::string(";stroke-linejoin:") + JoinName(k.join);
    if (k.miterLimit != 4) {
        style += ";stroke-miterlimit:";
        Num(style, k.miterLimit);
    }
    // This check also keeps the loop below within the dash array, so it has to come first.
    if (k.dash.length < 0 || k.dash.length > kAIMaxDashComponents)
        Fail("a dash of " + std::to_string(k.dash.length) + " lengths (a style holds 0 to 6)");
    if (k.dash.length > 0) {
        style += ";stroke-dasharray:";
        for (int i = 0; i < k.dash.length; ++i) {
            if (i) style += ',';
            Num(style, k.dash.array[i]);
        }
    }
    if (k.dash.offset != 0) {
        style += ";stroke-dashoffset:";
        Num(style, k.dash.offset);
    }
    // One attribute names the overprinting sides: "fill stroke" when both overprint, otherwise the
    // single one. Without any overprint it is not written.
    if (s.fill.overprint || k.overprint)
        Attr(attrs, "zelvane:overprint", s.fill.overprint && k.overprint ? "fill stroke" : s.fill.overprint ? "fill" : "stroke");
    if (s.clip) Attr(attrs, "zelvane:clip", "true");
    if (s.lockClip) Attr(attrs, "zelvane:lockClip", "true");
    if (s.resolution != UnpaintedPathStyle().resolution) NumAttr(attrs, "zelvane:resolution", s.resolution);
    return style;
}

// ------------------------------------------------------------------ art

void Writer::Common(const ArtObject* a, std::string& attrs, std::string& style)
{
    // Checked here, ahead of Attr's own check, so that the message speaks of the name and not of
    // an attribute.
    if (!a->name.empty()) {
        if (!ai::IsValidUTF8(a->name.data(), a->name.size())) Fail("the name is not UTF-8 text");
        Attr(attrs, "inkscape:label", a->name);
    }
    if (a->attributes & kArtSelected) Attr(attrs, "zelvane:selected", "true");
    if (a->attributes & kArtLocked) Attr(attrs, "sodipodi:insensitive", "true");
    // Each piece added to the style starts with ';', since it usually follows the paint text.
    // StyleAttr removes the first one where no paint comes before it, as for groups and images.
    if (a->attributes & kArtHidden) style += ";display:none";
    if (a->opacity != 1) {
        style += ";opacity:";
        // SVG opacity runs from 0 to 1, so a model value of 1.5 is written as 1.
        Num(style, std::clamp(a->opacity, 0.0, 1.0));
    }
    if (a->blend != "normal") style += ";mix-blend-mode:" + CssBlend(a->blend);
    try {
        // dump() throws when a string inside is not valid UTF-8. The catch turns that into an
        // ordinary failure that names the object.
        if (!a->tags.empty()) Attr(attrs, "zelvane:tags", a->tags.dump());
        if (!a->effects.empty()) Attr(attrs, "zelvane:effects", a->effects.dump());
    } catch (const nlohmann::json::exception&) {
        Fail("the tags or live effects are not UTF-8 text");
    }
}

// Closes a style text built by Common and friends into an attribute (none when empty).
void Writer::StyleAttr(std::string& out, std::string style)
{
    if (!style.empty() && style[0] == ';') style.erase(0, 1);
    if (!style.empty()) Attr(out, "style", style);
}

// Adds one subpath to d and one part to anchors. The ';' between parts is added before any early
// return, so a member's part is found by its index even when parts are empty: with three members
// of which only the second needs one, anchors becomes ";cs;".
void Writer::PathData(const PathArt* p, size_t index, std::string& d, std::string& anchors, bool& needAnchors)
{
    const auto& segs = p->segments;
    const size_t n = segs.size();
    if (index > 0) anchors += ';';  // one part per subpath
    if (n == 0) return;
    if (!d.empty()) d += ' ';
    d += 'M';
    Point(d, segs[0].p);
    // Straight segments are written as curves as well. Each curve takes the outgoing handle of the
    // point before and the incoming handle of its own point, so handles survive exactly as the
    // model has them.
    for (size_t i = 1; i < n; ++i) {
        d += " C";
        Point(d, segs[i - 1].out);
        d += ' ';
        Point(d, segs[i].in);
        d += ' ';
        Point(d, segs[i].p);
    }
    // Z alone would close with a straight line and lose the last outgoing and first incoming
    // handles. The closing curve is therefore written out and Z only joins the ends. A closed path
    // of two points has two curves.
    if (p->closed) {
        d += " C";
        Point(d, segs[n - 1].out);
        d += ' ';
        Point(d, segs[0].in);
        d += ' ';
        Point(d, segs[0].p);
        d += " Z";
    }
    // What the importer will make of the data: the handles an open path's ends cannot show in
    // SVG sit on their anchors, and smoothness follows the handles. Where the path differs, its
    // corners (c corner, s smooth) and end handles are kept beside the data.
    std::vector<AIPathSegment> seen(segs.begin(), segs.end());
    if (!p->closed) {
        seen.front().in = seen.front().p;
        seen.back().out = seen.back().p;
    }
    // Starting with corners everywhere keeps the model's own flags from leaking into the result,
    // so the comparison below shows what the handles alone would give.
    for (AIPathSegment& s : seen) s.corner = true;
    FinishAnchorPoints(seen, false);
    std::string corners;
    bool differs = false;
    for (size_t i = 0; i < n; ++i) {
        corners += segs[i].corner ? 'c' : 's';
        differs = differs || (bool)segs[i].corner != (bool)seen[i].corner;
    }
    // Only an open path has end handles that the data cannot carry. The comparison is exact, so
    // even a tiny handle is kept.
    const bool ends = !p->closed && (segs[0].in.h != segs[0].p.h || segs[0].in.v != segs[0].p.v ||
                                     segs[n - 1].out.h != segs[n - 1].p.h || segs[n - 1].out.v != segs[n - 1].p.v);
    if (!differs && !ends) return;
    needAnchors = true;
    // The corner letters are written even when only the end handles matter, so the numbers always
    // follow one letter per point, as in "cs 10 20 30 40". These numbers are model coordinates
    // with y up, unlike those in d.
    anchors += corners;
    if (ends)
        anchors += " " + Numbers({segs[0].in.h, segs[0].in.v, segs[n - 1].out.h, segs[n - 1].out.v});
}

void Writer::Path(const ArtObject* a, std::string& defs, std::string& out, const char* extra)
{
    std::string d, anchors, attrs, style;
    bool needAnchors = false;
    const PathArt* styled = nullptr;
    if (a->type == kPathArt) {
        styled = static_cast<const PathArt*>(a);
        PathData(styled, 0, d, anchors, needAnchors);
    } else {
        size_t members = 0;
        // The members' own fields (a selection reaches them one by one), when any has some.
        nlohmann::json fields = nlohmann::json::array();
        bool anyFields = false;
        for (const ArtObject* m = a->firstChild; m; m = m->next, ++members) {
            if (m->type != kPathArt) Fail("a member of a compound path is not a path");
            // One SVG path has one style, so the first member's style stands for the whole
            // compound path.
            if (!styled) styled = static_cast<const PathArt*>(m);
            PathData(static_cast<const PathArt*>(m), members, d, anchors, needAnchors);
            // A member without any such field still adds an empty object, so that the array
            // position is the member's number. The array is written only if at least one object
            // holds something.
            nlohmann::json f = nlohmann::json::object();
            if (!m->name.empty()) f["name"] = m->name;
            if (m->attributes & kArtSelected) f["selected"] = true;
            if (m->attributes & kArtLocked) f["locked"] = true;
            if (m->attributes & kArtHidden) f["hidden"] = true;
            if (!m->tags.empty()) f["tags"] = m->tags;
            if (m->opacity != 1) f["opacity"] = m->opacity;
            if (m->blend != "normal") f["blend"] = m->blend;
            if (!m->effects.empty()) f["effects"] = m->effects;
            anyFields = anyFields || !f.empty();
            fields.push_back(std::move(f));
        }
        // One member or none would read back as a plain path.
        if (members < 2) Attr(attrs, "zelvane:type", "compound");
        try {
            if (anyFields) Attr(attrs, "zelvane:members", fields.dump());
        } catch (const nlohmann::json::exception&) {
            Fail("a member's name, tags or live effects are not UTF-8 text");
        }
    }
    if (d.empty() && a->type == kPathArt) Attr(attrs, "zelvane:empty", "true");
    Common(a, attrs, style);
    // A compound path without members has no style to take, so it is written unpainted.
    const AIPathStyle ps = styled ? styled->style.get() : UnpaintedPathStyle();
    std::string paint = StyleText(ps, ps.clip, defs, attrs, a);
    // Assembled last, because the calls above fill attrs and defs along the way. The caller still
    // has to place defs before this element.
    out += "<path";
    out += extra;
    Attr(out, "d", d);
    StyleAttr(out, paint + style);
    out += attrs;
    if (needAnchors) Attr(out, "zelvane:anchors", anchors);
    out += "/>\n";
}

// Splits "DejaVu Sans Bold Italic" into its family and the weight and style SVG gives apart.
void SplitFont(const std::string& font, std::string& family, bool& bold, bool& italic)
{
    // The slant is taken off before the weight because it stands last in such names: "DejaVu Sans
    // Bold Italic" loses " Italic", then " Bold", and leaves "DejaVu Sans". The suffixes start
    // with a space, so "Semibold" is not cut, and a suffix is removed only if something remains
    // before it.
    family = font;
    bold = italic = false;
    auto strip = [&](const char* suffix) {
        std::string s = suffix;
        if (family.size() > s.size() && family.compare(family.size() - s.size(), s.size(), s) == 0) {
            family.erase(family.size() - s.size());
            return true;
        }
        return false;
    };
    if (strip(" Italic") || strip(" Oblique")) italic = true;
    if (strip(" Bold")) bold = true;
}

void Writer::Text(const TextArt* t, std::string& defs, std::string& out, const char* extra)
{
    if (!ai::IsValidUTF8(t->text.data(), t->text.size())) Fail("the text is not UTF-8");
    std::string attrs, style;
    if (t->type == kLegacyTextArt) Attr(attrs, "zelvane:type", "legacyText");
    Common(t, attrs, style);
    std::string paint = StyleText(t->style, t->style.clip, defs, attrs, t);
    std::string font;
    if (t->font.empty()) {
        // Without a font name no font-family is written. The empty attribute records that the
        // model had none.
        Attr(attrs, "zelvane:font", "");
    } else {
        std::string family;
        bool bold, italic;
        SplitFont(t->font, family, bold, italic);
        font += ";font-family:'" + family + "'";
        if (bold) font += ";font-weight:bold";
        if (italic) font += ";font-style:italic";
        // The full name goes along as well, since the split into family, weight and slant covers
        // only a few suffixes.
        font += ";-inkscape-font-specification:'" + t->font + "'";
    }
    font += ";font-size:";
    Num(font, t->size);
    font += "px;line-height:1.25";
    const AIRealMatrix& m = t->matrix;
    // Unturned, unscaled text is placed by x and y alone. Any other matrix becomes a transform
    // that also carries the origin, and x and y stay 0, or the origin would count twice.
    const bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    // The size and the matrix as the model has them (the SVG's own placement gives the same
    // picture, but a scaled matrix would read back as a larger type size).
    Attr(attrs, "zelvane:text", Numbers({t->size, m.a, m.b, m.c, m.d}));
    out += "<text";
    out += extra;
    Attr(out, "xml:space", "preserve");
    double x = 0, y = 0;
    if (plain) {
        x = t->origin.h;
        y = -t->origin.v;
    } else {
        // The signs of b and c change because y is flipped on both sides of the matrix. A quarter
        // turn to the left, (0, 1, -1, 0) in the model, becomes (0, -1, 1, 0), which sends (1, 0)
        // to (0, -1), and that is upwards in SVG.
        Attr(out, "transform", "matrix(" + Numbers({m.a, -m.b, -m.c, m.d, t->origin.h, -t->origin.v}) + ")");
    }
    NumAttr(out, "x", x);
    NumAttr(out, "y", y);
    StyleAttr(out, paint + font + style);
    out += attrs;
    out += '>';
    size_t start = 0, line = 0;
    const std::string& text = t->text;
    // The <= matters: empty text still gets one empty line, and "a\n" gets the line "a" and an
    // empty one after it. The break at the end of the text stops the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out += "<tspan sodipodi:role=\"line\"";
        NumAttr(out, "x", x);
        // The spacing matches the line-height of 1.25 given in the style. At size 12 the lines
        // stand 15 units apart.
        NumAttr(out, "y", y + (double)line * t->size * 1.25);
        out += '>';
        Escape(out, std::string_view(text).substr(start, end - start));
        // No line break is written between the lines, because white space is preserved inside this
        // element and would become part of the text.
        out += "</tspan>";
        ++line;
        if (end == text.size()) break;
        start = end + 1;
    }
    out += "</text>\n";
}

void Writer::Image(const ImageArt* im, std::string& out, const char* extra)
{
    std::string attrs, style;
    Common(im, attrs, style);
    const AIRealRect& b = im->bounds;
    out += "<image";
    out += extra;
    NumAttr(out, "x", b.left);
    // SVG places an image by its upper left corner. With top at 700 and bottom at 500, y is -700
    // and the height is 200.
    NumAttr(out, "y", -b.top);
    NumAttr(out, "width", b.right - b.left);
    NumAttr(out, "height", b.top - b.bottom);
    // The picture has to fill the bounds exactly. SVG would otherwise keep the image's proportions
    // and leave part of the rectangle empty.
    Attr(out, "preserveAspectRatio", "none");
    // Raster art is always embedded, placed art only when it names no file. The data bypasses
    // Attr, since Base64 has no characters that need escaping and the check would run over the
    // whole image for nothing.
    if (im->type == kRasterArt || im->file.empty()) {
        out += " xlink:href=\"data:image/png;base64,";
        out += EncodeBase64(im->png.data(), im->png.size());
        out += '"';
    } else {
        std::string file = im->file;
        // A relative link names a file beside the document; from another folder it is written
        // by its absolute name so that it still finds the file.
        if (file[0] != '/' && fDocFolder != fOutFolder)
            file = std::filesystem::absolute(std::filesystem::path(fDocFolder.empty() ? "." : fDocFolder) / file)
                       .lexically_normal()
                       .string();
        Attr(out, "xlink:href", file);
    }
    StyleAttr(out, style);
    out += attrs;
    Attr(out, "zelvane:bounds", Numbers({b.left, b.top, b.right, b.bottom}));
    out += "/>\n";
}

// Hands back the element and its definitions in strings instead of writing to fOut. Art needs the
// definitions out first, and GroupStart has to wrap the element in a clipPath. The text in extra
// goes right after the tag name, so it must begin with a space.
void Writer::Leaf(const ArtObject* a, std::string& defs, std::string& out, const char* extra)
{
    switch (a->type) {
    case kPathArt:
    case kCompoundPathArt: Path(a, defs, out, extra); return;
    case kTextFrameArt:
    case kLegacyTextArt: Text(static_cast<const TextArt*>(a), defs, out, extra); return;
    case kPlacedArt:
    case kRasterArt: Image(static_cast<const ImageArt*>(a), out, extra); return;
    default: Fail("art of type " + std::to_string(a->type) + " is not a path, text or image");
    }
}

// Must run before the group's tag is written, because the clipPath it adds to defs has to come
// first. It leaves clip null for a group that does not clip or has no clipping path; otherwise
// clip is the child that went into the clipPath.
void Writer::GroupStart(const ArtObject* g, std::string& attrs, std::string& defs, const ArtObject*& clip)
{
    clip = nullptr;
    if (!static_cast<const GroupArt*>(g)->clipped) return;
    clip = ClipArtOf(g);
    if (!clip) {
        // A clipping group without its clipping path clips nothing, but stays a clipping group.
        Attr(attrs, "zelvane:clipped", "true");
        return;
    }
    // The clipping path goes into a clipPath; where it stood among the group's art is kept.
    std::string id = NewId("clip");
    std::string element;
    std::string extra;
    Attr(extra, "zelvane:clip-index", std::to_string(IndexOf(clip)));
    std::string where = fWhere;
    fWhere = Describe(clip);
    // Definitions the clipping path needs, such as a gradient placement, go into defs ahead of the
    // clipPath itself. fWhere names the clipping path during this call, so that a failure points
    // to it and not to the group.
    Leaf(clip, defs, element, extra.c_str());
    fWhere = where;
    defs += "<clipPath";
    Attr(defs, "id", id);
    Attr(defs, "clipPathUnits", "userSpaceOnUse");
    defs += ">\n" + element + "</clipPath>\n";
    Attr(attrs, "clip-path", "url(#" + id + ")");
}

void Writer::Contents(const ArtObject* group)
{
    // SVG paints in document order: the back first.
    const ArtObject* clip = static_cast<const GroupArt*>(group)->clipped ? ClipArtOf(group) : nullptr;
    // The clipping path is skipped because GroupStart has already written it. If the group has
    // none, clip is null and no child is left out.
    for (const ArtObject* c = group->lastChild; c; c = c->prev)
        if (c != clip) Art(c);
}

void Writer::Art(const ArtObject* a)
{
    // Lowers the depth again on every way out, exceptions included. WriteLayer and Definitions
    // start from 0, so an object directly in a layer is at depth 1; 90 is still accepted and 91 is
    // refused.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(fDepth);
    if (fDepth > kMaxNesting) Fail("art nested more than " + std::to_string(kMaxNesting) + " deep, more than SVG files of the host hold");
    std::string where = fWhere;
    fWhere = Describe(a);
    std::string defs, element;
    // Writes the definitions, then the tag without its closing bracket. Each case ends it with
    // "/>" or ">" itself, depending on whether contents follow.
    auto open = [&](const char* tag, std::string attrs, std::string style) {
        if (!defs.empty()) fOut += "<defs>\n" + defs + "</defs>\n";
        fOut += '<';
        fOut += tag;
        StyleAttr(fOut, style);
        fOut += attrs;
    };
    switch (a->type) {
    case kGroupArt: {
        std::string attrs, style;
        const ArtObject* clip = nullptr;
        GroupStart(a, attrs, defs, clip);
        Common(a, attrs, style);
        open("g", attrs, style);
        // A group whose only child is its clipping path has a first child, so it is written with a
        // start and an end tag and nothing between them.
        if (!a->firstChild) {
            fOut += "/>\n";
            break;
        }
        fOut += ">\n";
        Contents(a);
        fOut += "</g>\n";
        break;
    }
    case kSymbolArt: {
        const auto* s = static_cast<const SymbolArt*>(a);
        // The ids were handed out in Definitions before any art was written, so an instance inside
        // one symbol can refer to a symbol that comes later.
        auto it = fDefIds.find(s->symbol);
        if (!s->symbol || it == fDefIds.end()) Fail("a symbol instance refers to a symbol the document does not have");
        std::string attrs, style;
        Common(a, attrs, style);
        Attr(attrs, "xlink:href", "#" + it->second);
        const AIRealMatrix& m = s->matrix;
        // As for text, b and c change sign, because the symbol's contents are already written with
        // y downwards.
        Attr(attrs, "transform", "matrix(" + Numbers({m.a, -m.b, -m.c, m.d, m.tx, -m.ty}) + ")");
        open("use", attrs, style);
        fOut += "/>\n";
        break;
    }
    case kPluginArt: {
        // What it shows (its result) is what Inkscape draws; the art it was made from waits in
        // the group's definitions.
        const auto* p = static_cast<const PluginArtObject*>(a);
        std::string attrs, style;
        Attr(attrs, "zelvane:type", "pluginArt");
        if (!p->pluginName.empty()) Attr(attrs, "zelvane:plugin", p->pluginName);
        Common(a, attrs, style);
        open("g", attrs, style);
        fOut += ">\n";
        // Writes one of the two groups directly instead of through Art, so it adds no nesting
        // level of its own and messages keep the plug-in art's name. Its clip definitions come
        // just before it. A missing group writes nothing.
        auto held = [&](const ArtObject* g, const char* role) {
            if (!g) return;
            if (g->type != kGroupArt) Fail("plug-in art's art is not a group");
            std::string gattrs, gstyle, gdefs;
            const ArtObject* clip = nullptr;
            GroupStart(g, gattrs, gdefs, clip);
            Attr(gattrs, "zelvane:role", role);
            Common(g, gattrs, gstyle);
            if (!gdefs.empty()) fOut += "<defs>\n" + gdefs + "</defs>\n";
            fOut += "<g";
            StyleAttr(fOut, gstyle);
            fOut += gattrs + ">\n";
            Contents(g);
            fOut += "</g>\n";
        };
        // Inside <defs> the source art is part of the file but is not drawn. The result follows
        // outside it and is what viewers show.
        if (p->edit) {
            fOut += "<defs>\n";
            held(p->edit, "edit");
            fOut += "</defs>\n";
        }
        held(p->result, "result");
        fOut += "</g>\n";
        break;
    }
    case kMeshArt:
    case kMysteryPathArt: {
        // Art the host keeps but does not model draws nothing here (as in EPS and PDF); its data
        // rides along.
        std::string attrs, style;
        Attr(attrs, "zelvane:type", a->type == kMeshArt ? "mesh" : "mystery");
        Common(a, attrs, style);
        // Bounds that are all zero and data that is null are left out, so an object with neither
        // is just an empty, typed group.
        if (const auto* o = dynamic_cast<const OpaqueArt*>(a)) {
            const AIRealRect& b = o->bounds;
            if (b.left != 0 || b.top != 0 || b.right != 0 || b.bottom != 0)
                Attr(attrs, "zelvane:bounds", Numbers({b.left, b.top, b.right, b.bottom}));
            if (!o->data.is_null()) {
                try {
                    Attr(attrs, "zelvane:data", o->data.dump());
                } catch (const nlohmann::json::exception&) {
                    Fail("its data is not UTF-8 text");
                }
            }
        }
        Note(Describe(a) + " (" + (a->type == kMeshArt ? "a mesh" : "art the host does not model") +
             ") is not drawn in SVG; its data is kept for the host");
        open("g", attrs, style);
        fOut += "/>\n";
        break;
    }
    case kPathArt:
    case kCompoundPathArt:
    case kTextFrameArt:
    case kLegacyTextArt:
    case kPlacedArt:
    case kRasterArt:
        // A leaf is built completely before anything reaches fOut, so its definitions can go ahead
        // of it.
        Leaf(a, defs, element);
        if (!defs.empty()) fOut += "<defs>\n" + defs + "</defs>\n";
        fOut += element;
        break;
    // An unknown type is skipped with a note and the rest of the drawing is still written. Leaf,
    // in contrast, fails on types it does not know.
    default: Note(Describe(a) + " of type " + std::to_string(a->type) + " has no SVG form (left out)");
    }
    fWhere = where;
    // The buffer only grows at its end, so it can be handed over here even while the enclosing
    // groups are still open.
    MaybeFlush();
}

// ------------------------------------------------------------------ document parts

void Writer::WriteLayer(const Layer* layer, int index)
{
    // Writes the layer's top group itself instead of passing it to Art, because layer and group
    // become a single element whose attributes come from both. The index counts from the bottom
    // layer.
    const GroupArt* group = layer->group;
    if (!group) Fail("layer " + layer->title + " has no group");
    fWhere = "layer \"" + layer->title + "\"";
    std::string attrs, style, defs;
    const ArtObject* clip = nullptr;
    GroupStart(group, attrs, defs, clip);
    if (!defs.empty()) fOut += "<defs>\n" + defs + "</defs>\n";
    Attr(attrs, "inkscape:groupmode", "layer");
    // Goes through NewId because a swatch, gradient or symbol may already have taken the name, in
    // which case the layer becomes "layer1-2".
    Attr(attrs, "id", NewId("layer" + std::to_string(index + 1)));
    if (!ai::IsValidUTF8(layer->title.data(), layer->title.size())) Fail("the title is not UTF-8 text");
    Attr(attrs, "inkscape:label", layer->title);
    if (!layer->visible) style += ";display:none";
    if (!layer->editable) Attr(attrs, "sodipodi:insensitive", "true");
    if (!layer->preview) Attr(attrs, "zelvane:preview", "false");
    if (!layer->printed) Attr(attrs, "zelvane:printed", "false");
    if (layer->isTemplate) Attr(attrs, "zelvane:template", "true");
    // The layer group's own fields; its name, lock and visibility are not the layer's.
    if (!group->name.empty()) Attr(attrs, "zelvane:name", group->name);
    // These go into separate attributes because display and sodipodi:insensitive already stand for
    // the layer. Opacity and blending below go into the style, since the picture depends on them.
    if (group->attributes & kArtSelected) Attr(attrs, "zelvane:selected", "true");
    if (group->attributes & kArtLocked) Attr(attrs, "zelvane:locked", "true");
    if (group->attributes & kArtHidden) Attr(attrs, "zelvane:hidden", "true");
    if (group->opacity != 1) {
        style += ";opacity:";
        Num(style, std::clamp(group->opacity, 0.0, 1.0));
    }
    if (group->blend != "normal") style += ";mix-blend-mode:" + CssBlend(group->blend);
    try {
        if (!group->tags.empty()) Attr(attrs, "zelvane:tags", group->tags.dump());
        if (!group->effects.empty()) Attr(attrs, "zelvane:effects", group->effects.dump());
    } catch (const nlohmann::json::exception&) {
        Fail("the tags or live effects are not UTF-8 text");
    }
    fOut += "<g";
    StyleAttr(fOut, style);
    fOut += attrs;
    fOut += ">\n";
    Contents(group);
    fOut += "</g>\n";
    fWhere.clear();
}

void Writer::Definitions()
{
    // Order matters here: custom colours get their ids first, then gradients, then the current
    // style, which may use both, and last the symbols, whose art may use everything before. The
    // first parts collect in a local string and symbols go straight to fOut.
    std::string out = "<defs id=\"defs1\">\n";
    // Custom colours: Inkscape swatches, with their exact definition.
    for (const CustomColor* c : d.CustomColors()) {
        if (c->name.empty()) Fail("a custom colour has no name");
        std::string id = NewId(IdBase(c->name, "color"));
        fDefIds[c] = id;
        AIColor full{};
        full.kind = kCustomColor;
        // A tint of 0 gives the colour at full strength, from which the screen colour of the
        // swatch is taken. The const_cast only fits the pointer to the field's type.
        full.c.c = {const_cast<CustomColor*>(c), 0};
        Rgb rgb;
        ScreenColor(full, rgb);
        out += "<linearGradient";
        Attr(out, "id", id);
        Attr(out, "inkscape:swatch", "solid");
        Attr(out, "inkscape:label", c->name);
        if (c->definition.kind == kCustomThreeColor) {
            const AIThreeColorStyle& v = c->definition.rgb;
            Attr(out, "zelvane:rgb", Numbers({v.red, v.green, v.blue}));
        } else {
            const AIFourColorStyle& f = c->definition.f;
            Attr(out, "zelvane:cmyk", Numbers({f.cyan, f.magenta, f.yellow, f.black}));
        }
        Attr(out, "zelvane:spot", c->definition.flag & kCustomSpotColor ? "true" : "false");
        // With a single stop the gradient paints one flat colour, so a fill can refer to the
        // swatch by url(#id) just like a gradient.
        out += "><stop offset=\"0\" style=\"stop-color:" + Hex(rgb) + ";stop-opacity:1\"/></linearGradient>\n";
    }
    // Gradients: the stops, in a vector gradient each placed gradient refers to.
    for (const Gradient* g : d.Gradients()) {
        if (g->name.empty()) Fail("a gradient has no name");
        std::string id = NewId(IdBase(g->name, "gradient"));
        fDefIds[g] = id;
    }
    for (const Gradient* g : d.Gradients()) {
        fWhere = "gradient \"" + g->name + "\"";
        out += "<linearGradient";
        Attr(out, "id", fDefIds[g]);
        Attr(out, "inkscape:label", g->name);
        Attr(out, "zelvane:gradient", g->gradientType == kRadialGradient ? "radial" : "linear");
        out += ">\n";
        for (const AIGradientStop& s : g->stops) {
            // A stop takes one flat colour. Without this check a gradient could be asked for
            // inside a gradient, which SVG stops cannot express.
            if (s.color.kind == kGradient) Fail("a stop's colour is a gradient");
            Rgb rgb{1, 1, 1};
            ScreenColor(s.color, rgb);
            out += "<stop";
            // A percentage keeps the ramp point exactly as the model has it.
            std::string offset;
            Num(offset, s.rampPoint);
            Attr(out, "offset", offset + "%");
            std::string style = "stop-color:" + Hex(rgb) + ";stop-opacity:";
            Num(style, std::clamp(s.opacity, 0.0, 1.0));
            Attr(out, "style", style);
            std::string color = svgns::ColorText(s.color);
            if (color.empty()) Fail("a stop's colour has no form in the file");
            Attr(out, "zelvane:color", color);
            // 50 is the even midpoint between two stops and is left out. SVG has no midpoint, so
            // other values are kept beside the stop.
            if (s.midPoint != 50) NumAttr(out, "zelvane:mid", s.midPoint);
            out += "/>\n";
        }
        out += "</linearGradient>\n";
    }
    fWhere.clear();
    // The style new paths get, which SVG has no place for: on a path that is only defined.
    {
        std::string defs, attrs;
        fWhere = "the current style";
        // The current style may be painted with a gradient, whose placement lands in defs and is
        // written ahead of the path. There is no art object here, hence the null pointer.
        std::string style = StyleText(d.currentStyle, false, defs, attrs, nullptr);
        out += defs;
        out += "<path id=\"current-style\" d=\"\" zelvane:role=\"currentStyle\"";
        fIds.insert("current-style");
        Attr(out, "style", style);
        out += attrs;
        out += "/>\n";
        fWhere.clear();
    }
    fOut += out;
    // Symbols: each definition group inside a <symbol>, drawn where a <use> places it.
    for (const Symbol* s : d.Symbols()) fDefIds[s] = NewId(IdBase(s->name, "symbol"));
    // A second pass, because symbols can contain instances of each other and every id has to exist
    // before the first art is written.
    for (const Symbol* s : d.Symbols()) {
        if (!s->art) Fail("symbol " + s->name + " has no art");
        fOut += "<symbol";
        Attr(fOut, "id", fDefIds[s]);
        Attr(fOut, "zelvane:symbol", s->name);
        fOut += ">\n";
        Art(s->art);
        fOut += "</symbol>\n";
    }
    fOut += "</defs>\n";
}

void Writer::Root()
{
    // The page is the first artboard. Further artboards are only listed in zelvane:artboards, and
    // a document without any gets the Letter page.
    const AIRealRect page = d.artboards.empty() ? kLetter : d.artboards[0].bounds;
    const double w = page.right - page.left, h = page.top - page.bottom;
    // Written as a negated test so that NaN is refused together with zero and negative sizes.
    if (!(w > 0 && h > 0)) Fail("the first artboard has no area");
    fOut += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    fOut += "<!-- Written by zvhost -->\n";
    fOut += "<svg";
    std::string width, height;
    Num(width, w);
    Num(height, h);
    // Width and height in points equal the viewBox size, so one user unit is one point. For the
    // Letter page the viewBox starts at 0, -792 and measures 612 by 792, because the top edge at y
    // 792 becomes -792.
    Attr(fOut, "width", width + "pt");
    Attr(fOut, "height", height + "pt");
    Attr(fOut, "viewBox", Numbers({page.left, -page.top, w, h}));
    Attr(fOut, "version", "1.1");
    Attr(fOut, "id", "svg1");
    // These ids are written as fixed text, so they are reserved before NewId is first used. A
    // swatch named "svg1" then gets "svg1-2".
    fIds.insert("svg1");
    fIds.insert("defs1");
    fIds.insert("namedview1");
    Attr(fOut, "xmlns", "http://www.w3.org/2000/svg");
    Attr(fOut, "xmlns:xlink", svgns::kXlink);
    Attr(fOut, "xmlns:inkscape", svgns::kInkscape);
    Attr(fOut, "xmlns:sodipodi", svgns::kSodipodi);
    Attr(fOut, "xmlns:zelvane", svgns::kZelvane);
    std::string boards;
    // Each artboard gives left, top, right and bottom in model coordinates, separated by ", ". The
    // attribute is written even when the list is empty, so the Letter page used above is not
    // mistaken for an artboard.
    for (const ArtboardRecord& a : d.artboards) {
        if (!boards.empty()) boards += ", ";
        boards += Numbers({a.bounds.left, a.bounds.top, a.bounds.right, a.bounds.bottom});
    }
    Attr(fOut, "zelvane:artboards", boards);
    // The swatch list, which SVG has no place for: [name, colour] pairs.
    if (!d.Swatches().empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const Swatch* s : d.Swatches()) {
            std::string color = svgns::ColorText(s->color);
            if (color.empty()) Fail("swatch " + s->name + " has a colour with no form in the file");
            // The lists are searched directly because fDefIds is still empty: Definitions runs
            // after Root. The same holds for the gradient test below.
            if (s->color.kind == kCustomColor && std::find(d.CustomColors().begin(), d.CustomColors().end(), s->color.c.c.color) == d.CustomColors().end())
                Fail("swatch " + s->name + " refers to a custom colour that is not in the document");
            if (s->color.kind == kGradient && std::find(d.Gradients().begin(), d.Gradients().end(), s->color.c.b.gradient) == d.Gradients().end())
                Fail("swatch " + s->name + " refers to a gradient that is not in the document");
            list.push_back({s->name, color});
        }
        try {
            Attr(fOut, "zelvane:swatches", list.dump());
        } catch (const nlohmann::json::exception&) {
            Fail("a swatch's name is not UTF-8 text");
        }
    }
    const char* model = d.colorModel == kDocGrayColor ? "gray" : d.colorModel == kDocRGBColor ? "rgb" : "cmyk";
    Attr(fOut, "zelvane:colorModel", model);
    if (d.isolationMode) Attr(fOut, "zelvane:isolationMode", "true");
    const char* units = RulerUnitsName(d.rulerUnits);
    if (!units) Fail("the ruler unit code " + std::to_string(d.rulerUnits) + " has no name");
    const std::string unit = units;
    // Units in this list go where Inkscape reads them, on the namedview. Others are kept in an
    // attribute of the root, which has to be added before its tag is closed.
    const bool inkscapeKnows = unit == "pt" || unit == "mm" || unit == "cm" || unit == "in" || unit == "pc" || unit == "px";
    if (!inkscapeKnows) Attr(fOut, "zelvane:rulerUnits", unit);
    fOut += ">\n<sodipodi:namedview id=\"namedview1\"";
    if (inkscapeKnows) Attr(fOut, "inkscape:document-units", unit);
    fOut += "/>\n";
}

void Writer::Write()
{
    fDocFolder = std::filesystem::path(d.path).parent_path().string();
    fOutFolder = std::filesystem::path(fPath).parent_path().string();
    Root();
    Definitions();
    // Index 0 is the top layer; SVG paints the last layer on top.
    const auto& layers = d.Layers();
    // Counting down with the test before the decrement also works for an empty list. Of three
    // layers the bottom one, at position 2, is written first as "layer1" and the top one last as
    // "layer3".
    for (size_t i = layers.size(); i-- > 0;) {
        WriteLayer(layers[i], (int)(layers.size() - 1 - i));
        MaybeFlush();
    }
    fOut += "</svg>\n";
    // Hands over whatever is left below the piece size. Without it a small drawing would never
    // reach the sink.
    Flush();
}

}  // namespace

HostError WriteSvgTo(const Document& doc, const std::string& path, ByteSink& out, std::vector<std::string>* notes)
{
    // The sink may already hold some pieces when an error is returned, so its contents count only
    // if the result is empty. Running out of memory, for example on a large embedded image, is
    // reported as an error too.
    try {
        Writer(doc, path, out, notes).Write();
    } catch (const WriteFailure& e) {
        return HostError{ErrorKind::BadInput, e.message};
    } catch (const std::bad_alloc&) {
        return HostError{ErrorKind::Io, path + ": not enough memory to write the drawing"};
    }
    return {};
}

HostError WriteSvg(const Document& doc, const std::string& path, std::vector<std::string>* notes)
{
    // The drawing is made inside the callback, so an error from WriteSvgTo is returned to the
    // file-writing function. The path serves twice: as the target, and as the folder that relative
    // image links are judged against.
    return WriteFileAtomically(path, [&](ByteSink& out) { return WriteSvgTo(doc, path, out, notes); });
}

}  // namespace zvhost
