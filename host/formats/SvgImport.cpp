/*
 * Reads an SVG drawing with libxml2 and rebuilds it as a native document with artboards, layers,
 * groups, paths, text, images, colours and gradients. The read functions parse a file or a string
 * and hand the tree to one Importer, whose Run surveys ids and references, fixes the page map,
 * loads the definitions of files the host wrote itself and then walks the layers. For an element
 * the walk computes a style from the parent's, joins the transform to the running matrix and picks
 * a builder, which places art in front of what is already there. Imported subtrees that nothing
 * refers to are freed on the way, so ids, marks and style sheets have to be complete before the
 * walk starts. Trouble with a single element becomes a warning, while a wrong root, too deep
 * nesting or a refused placement ends the import with an error.
 */
#include "formats/SvgImport.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/AtomicFile.h"
#include "base/Base64.h"
#include "base/Color.h"
#include "formats/ArtPainter.h"
#include "formats/NativeDocument.h"
#include "formats/SvgGeometry.h"
#include "formats/SvgStyle.h"
#include "formats/SvgZelvane.h"
#include "geometry/AnchorPoints.h"

namespace zvhost {

using svg::Matrix;
using svg::Point;
using svg::Subpath;

namespace {

// These are compared as whole URI strings, so the prefix a file picks for a namespace does not
// matter, and a URI that differs in one character counts as foreign.
const char kSvgNs[] = "http://www.w3.org/2000/svg";
const char kXlinkNs[] = "http://www.w3.org/1999/xlink";
const char kInkscapeNs[] = "http://www.inkscape.org/namespaces/inkscape";
const char kSodipodiNs[] = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";
const char kOsbNs[] = "http://www.openswatchbook.org/uri/2009/osb";
// What our own files keep beside the picture (formats/SvgZelvane.h).
const char* const kZelvaneNs = svgns::kZelvane;

// Messages of one kind beyond this count are summed up in one line.
constexpr int kWarningsPerKind = 20;
// Nesting of <use> and groups beyond which a file is taken as malicious or broken.
constexpr int kMaxDepth = 200;
// Computed styles kept at most (a drawing has a few styles, or a new one per element).
constexpr size_t kCachedStyles = 256;

// Thrown to give up the whole import; ParseAndImport turns it into a BadInput error with this
// text. Trouble that concerns one element goes through Importer::Warn instead, and the import goes
// on.
struct ImportError {
    std::string message;
};

const char* Name(const xmlNode* n)
{
    return reinterpret_cast<const char*>(n->name);
}

bool InNamespace(const xmlNode* n, const char* ns)
{
    return n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0;
}

// An SVG element: in the SVG namespace, or in none (files written without xmlns).
bool IsSvg(const xmlNode* n)
{
    // The null test lets callers pass the result of a lookup directly. Text and comment nodes fail
    // the type test, so the name and namespace of what passes can be read as those of an element.
    return n && n->type == XML_ELEMENT_NODE && (!n->ns || InNamespace(n, kSvgNs));
}

bool Is(const xmlNode* n, const char* name)
{
    return IsSvg(n) && std::strcmp(Name(n), name) == 0;
}

std::string AttrValue(const xmlAttr* a)
{
    // An attribute written as name="" has no child node in the tree and gives an empty string
    // here. A missing attribute shows up one step earlier, as a null from FindAttr.
    if (!a->children) return std::string();
    // A lone text child is the whole value. Entity references can survive as nodes of their own,
    // because kParseOptions does not ask for their replacement; then the slower call below joins
    // the pieces and expands the entities.
    if (!a->children->next && a->children->type == XML_TEXT_NODE && a->children->content)
        return reinterpret_cast<const char*>(a->children->content);
    xmlChar* s = xmlNodeListGetString(a->doc, a->children, 1);
    std::string out = s ? reinterpret_cast<const char*>(s) : "";
    // The string from xmlNodeListGetString belongs to the caller and has to be released with
    // xmlFree. It may be null, which the line above has already turned into an empty string.
    xmlFree(s);
    return out;
}

// The value of an attribute without a copy when the tree holds it as one piece of text (as it
// does unless the value has entity references); otherwise it is put together in `holder`.
std::string_view AttrText(const xmlAttr* a, std::string& holder)
{
    if (!a->children) return std::string_view();
    if (!a->children->next && a->children->type == XML_TEXT_NODE && a->children->content)
        return reinterpret_cast<const char*>(a->children->content);
    // In this case the returned view points into `holder`, so the caller has to keep that string
    // alive and unchanged while it uses the view. An untouched holder tells SurveyTree that the
    // view points into the tree.
    holder = AttrValue(a);
    return holder;
}

// An attribute without a namespace (ns == null) or in namespace `ns`.
const xmlAttr* FindAttr(const xmlNode* n, const char* name, const char* ns = nullptr)
{
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0) continue;
        // Names are compared without their prefix, so this test has to tell a plain attribute from
        // a namespaced one of the same name. With `ns` null an attribute that has a namespace is
        // passed over: asking for href does not find xlink:href.
        bool attrNs = a->ns && a->ns->href;
        if (ns ? (attrNs && std::strcmp(reinterpret_cast<const char*>(a->ns->href), ns) == 0) : !attrNs) return a;
    }
    return nullptr;
}

std::optional<std::string> Attr(const xmlNode* n, const char* name, const char* ns = nullptr)
{
    if (const xmlAttr* a = FindAttr(n, name, ns)) return AttrValue(a);
    return std::nullopt;
}

// Attr without a copy: the view lasts as long as the element (or `holder`, see AttrText).
std::optional<std::string_view> AttrView(const xmlNode* n, const char* name, std::string& holder,
                                         const char* ns = nullptr)
{
    if (const xmlAttr* a = FindAttr(n, name, ns)) return AttrText(a, holder);
    return std::nullopt;
}

// The fallback stands in for a missing attribute only; one that is present but empty gives an
// empty string.
std::string AttrOr(const xmlNode* n, const char* name, const std::string& fallback = std::string())
{
    std::optional<std::string> v = Attr(n, name);
    return v ? *v : fallback;
}

// xlink:href or SVG 2's plain href.
std::optional<std::string> Href(const xmlNode* n)
{
    if (auto v = Attr(n, "href", kXlinkNs)) return v;
    return Attr(n, "href");
}

// "path#logo", or "path (line 12)" for an element without id.
std::string Describe(const xmlNode* n)
{
    std::string id = AttrOr(n, "id");
    if (!id.empty()) return std::string(Name(n)) + "#" + id;
    return std::string(Name(n)) + " (line " + std::to_string(xmlGetLineNo(n)) + ")";
}

// "url(#id)" → "id"; "" for anything else.
std::string UrlId(std::string_view v)
{
    v = svg::Trim(v);
    // For "url( '#grad1' ) red" the first closing parenthesis ends the reference, trimming leaves
    // the quoted name, the quotes go, and grad1 remains. What follows the parenthesis is left to
    // ParsePaint. A reference into another file, such as url(other.svg#a), does not begin with #
    // and gives an empty string.
    if (v.rfind("url(", 0) != 0) return std::string();
    size_t close = v.find(')');
    if (close == std::string_view::npos) return std::string();
    std::string_view inner = svg::Trim(v.substr(4, close - 4));
    if (!inner.empty() && (inner.front() == '"' || inner.front() == '\'')) inner = inner.substr(1, inner.size() - 2);
    if (inner.empty() || inner[0] != '#') return std::string();
    return std::string(inner.substr(1));
}

// Whether two numbers agree to within the rounding of a picture's arithmetic.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b)); }

// "true" / "false" of a zelvane: flag; `fallback` when the attribute is not there.
bool OwnFlag(const xmlNode* n, const char* name, bool fallback)
{
    std::optional<std::string> v = Attr(n, name, kZelvaneNs);
    // A present value other than "true", such as "1" or "yes", counts as false; the fallback does
    // not apply then.
    return v ? *v == "true" : fallback;
}

// ------------------------------------------------------------------ computed style

struct Paint {
    // kUrl and kCurrent stay unresolved in a style. PaintColor resolves them when an object is
    // painted, because currentColor means the colour the painted element ends up with, and a
    // gradient may need that element's geometry.
    enum Kind { kNone, kColor, kUrl, kCurrent } kind = kNone;
    Rgb rgb;
    std::string url;
    // The fallback after url(...): none, a colour, or nothing given.
    enum Fallback { kNoFallback, kFallbackNone, kFallbackColor } fallback = kNoFallback;
    Rgb fallbackRgb;
};

// A child starts from a copy of its parent's style, so a new field needs a decision: one that is
// not inherited needs a line in ResetUninherited, and one that is inherited needs a comparison in
// SameInherited. Without the latter the style cache would hand out results computed on a different
// parent. The default paint is a black fill and no stroke, as in SVG.
struct Style {
    // Inherited.
    Paint fill{Paint::kColor, {0, 0, 0}, {}, Paint::kNoFallback, {}};
    Paint stroke;
    double fillOpacity = 1, strokeOpacity = 1;
    double strokeWidth = 1, miterLimit = 4, dashOffset = 0;
    std::vector<double> dash;
    bool evenOdd = false, clipEvenOdd = false;
    AILineCap cap = kAIButtCap;
    AILineJoin join = kAIMiterJoin;
    Rgb color;
    std::string fontFamily = "sans-serif";
    std::string fontSpec;  // Inkscape's own font property: the family with its face ("DejaVu Sans Bold")
    double fontSize = 16;
    // CSS weight as a number; from 600 up the text builders ask for the bold face.
    int fontWeight = 400;
    bool italic = false;
    bool visible = true;
    std::string textAnchor = "start";
    bool markers = false;  // marker / marker-start / -mid / -end set
    // Not inherited.
    double opacity = 1;
    bool display = true;
    std::string clipPath, mask, filter, blend = "normal";
    // Not a property: the number of the computed-style cache's entry this style is (see
    // Importer::Compute), 0 for a style computed on its own.
    unsigned long cached = 0;

    void ResetUninherited()
    {
        // The copy taken from the parent also carries the number of the parent's cache entry. If
        // it stayed, ShapeStyle could give the child the path style that was worked out for the
        // parent.
        cached = 0;
        opacity = 1;
        display = true;
        clipPath.clear();
        mask.clear();
        filter.clear();
        blend = "normal";
    }
};

// Whether two computed styles inherit the same to the bit (a cached style is only reused on a
// base that gives the very same result).
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Comparing bits keeps 0.0 and -0.0 apart and makes a NaN equal to itself, so styles found equal
// feed identical numbers into the arithmetic that follows.
bool Same(const Rgb& a, const Rgb& b) { return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b); }
bool Same(const Paint& a, const Paint& b)
{
    return a.kind == b.kind && Same(a.rgb, b.rgb) && a.url == b.url && a.fallback == b.fallback &&
           Same(a.fallbackRgb, b.fallbackRgb);
}
// The fields a child inherits (all but those ResetUninherited resets).
bool SameInherited(const Style& a, const Style& b)
{
    // The sizes of the dash lists are compared before std::equal runs, because it reads as many
    // elements from the second list as the first one has.
    return Same(a.fill, b.fill) && Same(a.stroke, b.stroke) && Same(a.fillOpacity, b.fillOpacity) &&
           Same(a.strokeOpacity, b.strokeOpacity) && Same(a.strokeWidth, b.strokeWidth) &&
           Same(a.miterLimit, b.miterLimit) && Same(a.dashOffset, b.dashOffset) && a.dash.size() == b.dash.size() &&
           std::equal(a.dash.begin(), a.dash.end(), b.dash.begin(), [](double x, double y) { return Same(x, y); }) &&
           a.evenOdd == b.evenOdd && a.clipEvenOdd == b.clipEvenOdd && a.cap == b.cap && a.join == b.join &&
           Same(a.color, b.color) && a.fontFamily == b.fontFamily && a.fontSpec == b.fontSpec &&
           Same(a.fontSize, b.fontSize) && a.fontWeight == b.fontWeight && a.italic == b.italic &&
           a.visible == b.visible && a.textAnchor == b.textAnchor && a.markers == b.markers;
}

// The presentation attributes the importer reads (also as CSS properties).
const char* const kProperties[] = {
    "fill", "stroke", "fill-opacity", "stroke-opacity", "stroke-width", "stroke-miterlimit", "stroke-dasharray",
    "stroke-dashoffset", "fill-rule", "clip-rule", "stroke-linecap", "stroke-linejoin", "color", "font-family",
    "font-size", "font-weight", "font-style", "visibility", "text-anchor", "opacity", "display", "clip-path",
    "mask", "filter", "mix-blend-mode", "marker", "marker-start", "marker-mid", "marker-end", "stop-color",
    "stop-opacity"};

bool IsProperty(const char* name)
{
    // Built once, on first use, from views of the literals above, which live as long as the
    // program. A property missing from that list is ignored as a plain attribute and adds nothing
    // to the cache key in Compute; ApplyProperty may still accept it from a style attribute or a
    // style sheet, as it does with Inkscape's font specification.
    static const std::unordered_set<std::string_view> kSet(std::begin(kProperties), std::end(kProperties));
    return kSet.count(name) != 0;
}

// Turns "50%" into 0.5, "1.7" into 1 and "-2" into 0. Text that does not begin with a number gives
// the fallback, for which callers pass the value in force or full opacity.
double ClampOpacity(const std::string& v, double fallback)
{
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) return fallback;
    if (*end == '%') d /= 100;
    return std::clamp(d, 0.0, 1.0);
}

// Returns false with `out` untouched when the text is not understood, so that the caller can warn
// and keep the paint it had. A url() is accepted whatever it names; whether the target exists is
// settled in PaintColor.
bool ParsePaint(const std::string& v, Paint& out)
{
    std::string_view s = svg::Trim(v);
    if (s == "none" || s == "transparent") {
        out = Paint{};
        return true;
    }
    if (s == "currentColor") {
        out = Paint{};
        out.kind = Paint::kCurrent;
        return true;
    }
    if (s.rfind("url(", 0) == 0) {
        out = Paint{};
        out.kind = Paint::kUrl;
        out.url = UrlId(s);
        size_t close = s.find(')');
        // For "url(#g1) #ff0000" the rest after the parenthesis is the colour, which becomes the
        // fallback. Without a closing parenthesis the rest is empty. A rest that is neither none
        // nor a colour leaves the fallback as not given.
        std::string_view rest = svg::Trim(s.substr(close == std::string_view::npos ? s.size() : close + 1));
        if (rest == "none") out.fallback = Paint::kFallbackNone;
        else if (!rest.empty() && svg::ParseColor(rest, out.fallbackRgb)) out.fallback = Paint::kFallbackColor;
        return true;
    }
    Rgb rgb;
    if (!svg::ParseColor(s, rgb)) return false;
    out = Paint{};
    out.kind = Paint::kColor;
    out.rgb = rgb;
    return true;
}

std::string FirstFamily(const std::string& v)
{
    // For "'DejaVu Sans', serif" the cut at the comma leaves the quoted name, and taking off the
    // quotes gives DejaVu Sans. Without a comma `comma` is npos and substr takes the whole text.
    std::string_view s = svg::Trim(v);
    size_t comma = s.find(',');
    s = svg::Trim(s.substr(0, comma));
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"')) s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// ------------------------------------------------------------------ the importer

struct Bounds {
    // The inverted infinities make the first Add set all four sides. Untouched, r lies below l and
    // Empty returns true. A single point gives a box of zero size that does not count as empty, so
    // GradientColor tests width and height as well.
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;  // user space, y down
    void Add(Point p)
    {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    bool Empty() const { return !(r >= l && b >= t); }
};

// Serves one import: Run moves the document out at its end, so an instance is not used twice. It
// keeps a reference to the caller's list of warnings, and pointers and views into the XML tree,
// which therefore has to outlive it. A unique_ptr to art means it is not placed yet; plain
// ArtObject pointers refer to art the document has already adopted.
class Importer {
public:
    Importer(xmlDoc* xml, const std::string& path, std::vector<std::string>& warnings)
        : fXml(xml), fPath(path), fWarnings(warnings)
    {
    }
    std::unique_ptr<Document> Run();

private:
    // ---- warnings
    void Warn(const std::string& kind, const std::string& message);
    void FinishWarnings();

    // ---- set-up
    struct Survey;
    void SurveyTree(xmlNode* n, Survey& survey, bool inStyle);
    void MarkReferenced(const Survey& survey);
    void SetUpPage(xmlNode* root);

    // ---- style
    Style Compute(const xmlNode* n, const Style& parent);
    void ApplyProperty(Style& s, std::string_view name, const std::string& value, const Style& parent,
                       const xmlNode* n);
    bool PaintColor(const Paint& paint, const Style& style, const Matrix& ctm, const std::vector<Subpath>& geometry,
                    const xmlNode* n, const char* which, AIColor& out);
    AIPathStyle PathStyle(const Style& s, const Matrix& ctm, const std::vector<Subpath>& geometry, const xmlNode* n,
                          double& opacity);
    CustomColor* SwatchColor(const xmlNode* swatch, const Rgb& rgb);
    bool GradientColor(const xmlNode* g, const Matrix& ctm, const std::vector<Subpath>& geometry, const xmlNode* n,
                       AIColor& out);

    // ---- freeing what has been imported
    void Release(const xmlNode* n);
    void ForgetIds(const xmlNode* n);
    // While one exists, imported elements are kept: they belong to content that something refers
    // to, which may be imported again.
    struct KeepImported {
        // A counter rather than a flag, because guards nest: a use can lead to another use or to a
        // clip path. Freeing may resume when the outermost guard is gone, and the destructors see
        // to that when an ImportError passes through as well.
        int& depth;
        explicit KeepImported(int& d) : depth(d) { ++depth; }
        ~KeepImported() { --depth; }
    };

    // ---- elements
    void Children(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth);
    void Element(const xmlNode* n, const Style& parentStyle, const Matrix& parentCtm, ArtObject* parent, int depth);
    ArtObject* Build(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth);
    ArtObject* Place(std::unique_ptr<ArtObject> art, ArtObject* parent);
    bool Geometry(const xmlNode* n, std::vector<Subpath>& out);
    ArtObject* Shape(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent);
    ArtObject* Text(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent);
    ArtObject* FlowText(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent);
    ArtObject* Image(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent);
    ArtObject* Use(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth);
    void ClipPath(const xmlNode* clip, const xmlNode* user, const Matrix& ctm, ArtObject* group);
    void CommonAttributes(const xmlNode* n, const Style& style, ArtObject* art);
    void Layers(xmlNode* root, const Style& rootStyle);

    // ---- what our own files keep beside the picture (zelvane: attributes)
    void OwnDocument(xmlNode* root);
    void OwnDefinitions(xmlNode* root);
    void OwnGradient(const xmlNode* g);
    void OwnPaint(const xmlNode* n, const char* which, AIBoolean painted, AIColor& color);
    void OwnStyle(const xmlNode* n, AIPathStyle& style);
    void OwnFields(const xmlNode* n, ArtObject* art);
    void FillGroup(const xmlNode* g, const Style& parent, const Matrix& ctm, GroupArt* into, int depth);
    static const xmlNode* OwnClipArt(const xmlNode* clip);
    void OwnClip(const xmlNode* clip, const Matrix& ctm, ArtObject* group, int depth);
    ArtObject* OwnArt(const xmlNode* n, const std::string& type, const Style& style, const Matrix& ctm,
                      ArtObject* parent, int depth);

    // ---- helpers
    double Length(const xmlNode* n, const char* name, double percentOf, double fallback, const Style& s);
    // Then(m) applies m first and the matrix it is called on afterwards, so this takes a point
    // through `ctm` into the root's user space and then onto the page. If fPage scales by 0.75 and
    // flips y on a page 75 points high, the user point (40, 20) lands at (30, 60).
    Matrix Page(const Matrix& ctm) const { return fPage.Then(ctm); }
    std::vector<AIPathSegment> Segments(const Subpath& s, const Matrix& m, bool& closed) const;
    // Fills the caller's vector, so that its allocation can be used again for the next subpath.
    void Segments(const Subpath& s, const Matrix& m, bool& closed, std::vector<AIPathSegment>& segs) const;
    const xmlNode* Lookup(std::string_view id) const
    {
        auto it = fIds.find(id);
        return it == fIds.end() ? nullptr : it->second;
    }

    xmlDoc* fXml;
    std::string fPath;
    std::vector<std::string>& fWarnings;
    PathStyleCache fStyles;  // paths of the same style share one record
    // Shape's working storage, kept from one shape to the next so that reading a path allocates
    // little besides what the model keeps.
    std::vector<Subpath> fShapeGeometry;
    std::vector<AIPathSegment> fShapeSegments;
    std::map<std::string, int> fWarningCounts;
    std::unique_ptr<Document> fDoc;
    // Keys are views of the id attributes in the tree (an element's ids leave the map before it
    // is freed), or of fAssembledIds for the rare value the tree holds in pieces.
    std::unordered_map<std::string_view, const xmlNode*> fIds;
    std::deque<std::string> fAssembledIds;
    svg::StyleSheet fSheet;
    // Computed styles by their presentation attributes and style attribute (see Compute), for
    // elements whose inherited style is fStyleBase.
    std::unordered_map<std::string, Style> fStyleCache;
    Style fStyleBase;
    std::string fStyleKey;
    std::array<size_t, 1024> fSeenStyles{};  // hashes of keys seen once, by hash
    unsigned long fCachedCount = 0;          // entries the cache has taken
    // The path style of a cached computed style (by its number) on a page map, when it depends
    // on nothing else: paths that repeat a style then share its record without working it out.
    struct CachedPathStyle {
        Matrix page;
        SharedPathStyle style;
        double opacity;
    };
    std::unordered_map<unsigned long, CachedPathStyle> fPathStyles;
    SharedPathStyle ShapeStyle(const Style& s, const Matrix& ctm, const std::vector<Subpath>& geometry,
                               const xmlNode* n, double& opacity);
    Matrix fPage;                       // user space → page points, y up
    double fViewportW = 0, fViewportH = 0;  // user units, for percentages
    // The custom colour made for a swatch element. The pointers stay good as keys because an
    // element that something refers to is kept in the tree, so its address is not given to another
    // node.
    std::unordered_map<const xmlNode*, CustomColor*> fSwatches;
    // The paint of a swatch gradient, by the gradient first referred to: the same for every path
    // it paints (a drawing paints thousands of paths with a few swatches). Kept only when working
    // it out warned of nothing, so that every use still warns as it did.
    std::unordered_map<const xmlNode*, AICustomColorHandle> fSwatchPaints;
    long fWarningTotal = 0;  // warnings issued so far, shown or not
    std::unordered_map<const xmlNode*, Gradient*> fGradients;
    // Names given to gradients so far. GradientColor numbers a name that is already taken, so
    // three gradients labelled glow become glow, glow 2 and glow 3.
    std::unordered_set<std::string> fGradientNames;
    // Targets of the uses being expanded at the moment, outermost included. Meeting one of them
    // again means that the reference leads back into itself.
    std::unordered_set<const xmlNode*> fActiveUses;
    // Takes the drawn elements that stand outside Inkscape's layers. It is made when the first of
    // them turns up and shared by the later ones.
    Layer* fLooseLayer = nullptr;
    // Number of KeepImported guards alive; while it is above zero Release frees nothing.
    int fKeepImported = 0;
    bool fOwn = false;  // a file our SVG writer wrote: its zelvane: attributes are read
    // Filled by OwnDefinitions. A use of one of these elements becomes a symbol instance in Use
    // instead of a group with a copy of the content.
    std::unordered_map<const xmlNode*, Symbol*> fOwnSymbols;
};

// An element's `_private` mark: something may refer to it (kReferenced), or to an element inside
// it (kHoldsReferenced). Marked elements stay in the tree until the whole drawing is imported;
// the others are freed once imported, so that the parsed tree shrinks as the document grows.
char kReferenced, kHoldsReferenced;

// `kind` groups messages for the limit and is also printed in the closing line. With 25 messages
// of one kind, 20 are passed on and FinishWarnings adds that 5 more came. fWarningTotal counts the
// suppressed ones too, because the caches compare it before and after a computation to learn
// whether anything was reported.
void Importer::Warn(const std::string& kind, const std::string& message)
{
    ++fWarningTotal;
    int& count = fWarningCounts[kind];
    if (++count <= kWarningsPerKind) fWarnings.push_back(message);
}

void Importer::FinishWarnings()
{
    // The map is ordered, so the closing lines come sorted by kind and not in the order in which
    // the warnings arose.
    for (const auto& [kind, count] : fWarningCounts)
        if (count > kWarningsPerKind)
            fWarnings.push_back("... and " + std::to_string(count - kWarningsPerKind) + " more " + kind +
                                " warnings like those above");
}

// What one walk over the parsed tree gathers before anything is imported.
struct Importer::Survey {
    std::vector<std::pair<xmlNode*, std::string_view>> withIds;  // every element with an id, and the id
    // The names that follow a '#' in the file (see AddReferences), views of the tree's text or of
    // `assembled`.
    std::vector<std::string_view> names;
    // A deque, because growing it at the end does not move the strings that `names` already views.
    std::deque<std::string> assembled;
};

// The names that follow a '#' in `text`: up to the first delimiter of a url() or a style
// property, and up to the closing parenthesis or quote (an id with spaces). The list may hold
// more than is really referred to; it must not hold less.
void AddReferences(std::string_view text, std::vector<std::string_view>& out)
{
    // Plain loops rather than find_first_of, which looks each character up in the set.
    auto endsWhole = [](char c) { return c == ')' || c == '"' || c == '\''; };
    auto endsWord = [&](char c) {
        return endsWhole(c) || c == ';' || c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
    };
    for (size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', hash + 1)) {
        // In "fill:url(#my id);stroke:#f00" the first hash gives both the word `my` and the whole
        // `my id`, the second just `f00`, since word and whole are the same there. Colours are
        // gathered along with ids and drop out when MarkReferenced finds no element of that name.
        std::string_view rest = text.substr(hash + 1);
        size_t word = 0;
        while (word < rest.size() && !endsWord(rest[word])) ++word;
        size_t whole = word;
        while (whole < rest.size() && !endsWhole(rest[whole])) ++whole;
        out.push_back(rest.substr(0, word));
        std::string_view trimmed = svg::Trim(rest.substr(0, whole));
        if (trimmed != out.back()) out.push_back(trimmed);
    }
}

// Indexes the ids (the first element of an id wins), gathers the names referred to, and reads
// the style sheets, in one walk.
void Importer::SurveyTree(xmlNode* n, Survey& survey, bool inStyle)
{
    // The loop takes the siblings and the recursion goes one level down, so elements are met in
    // document order. MarkReferenced relies on this: in withIds an element has to stand before the
    // elements inside it.
    for (xmlNode* c = n; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        for (const xmlAttr* a = c->properties; a; a = a->next) {
            std::string holder;
            std::string_view value = AttrText(a, holder);
            const bool id = !(a->ns && a->ns->href) && std::strcmp(reinterpret_cast<const char*>(a->name), "id") == 0;
            // A value put together from pieces exists in `holder` alone, which ends with this
            // round of the loop. It is moved into a deque, whose strings keep their address: the
            // importer's own for ids, as fIds views them for the whole import, and the survey's
            // for other values, which are needed until the marking is done.
            if (!holder.empty()) value = (id ? fAssembledIds : survey.assembled).emplace_back(std::move(holder));
            AddReferences(value, survey.names);
            if (!id) continue;
            survey.withIds.emplace_back(c, value);
            fIds.emplace(value, c);
        }
        const bool style = Is(c, "style");
        if (style) {
            // The text and CDATA pieces of one style element are joined before they are parsed,
            // since a rule may begin in one piece and end in the next.
            std::string css;
            for (const xmlNode* t = c->children; t; t = t->next)
                if ((t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE) && t->content) {
                    AddReferences(reinterpret_cast<const char*>(t->content), survey.names);
                    css += reinterpret_cast<const char*>(t->content);
                }
            // A style element inside another one is not a style sheet of its own.
            if (!inStyle) fSheet.Add(css);
        }
        if (c->children) SurveyTree(c->children, survey, inStyle || style);
    }
}

// Marks the elements something may refer to, and the elements that hold them (see kReferenced).
void Importer::MarkReferenced(const Survey& survey)
{
    // Most names after a '#' are colours: a table of the first characters and lengths the ids
    // have turns them away before they are looked up.
    std::array<unsigned long long, 256> shapes{};
    // One bit per length, with lengths from 63 up sharing the last bit, kept by the id's first
    // character. If the ids that start with f are 4 and 5 characters long, the colour fff has no
    // matching bit and is turned away without hashing. A name that passes by chance is just looked
    // up in vain.
    auto shape = [](std::string_view id) { return 1ULL << std::min<size_t>(id.size(), 63); };
    for (const auto& [id, element] : fIds)
        if (!id.empty()) shapes[(unsigned char)id[0]] |= shape(id);
    // The element an id names is marked first; another element of the same id is marked when
    // that one is (all elements of a referred-to id stay).
    for (std::string_view name : survey.names)
        if (name.empty() || (shapes[(unsigned char)name[0]] & shape(name)))
            if (auto it = fIds.find(name); it != fIds.end()) const_cast<xmlNode*>(it->second)->_private = &kReferenced;
    // In document order, an element comes before what it holds, so no element has been marked
    // as a holder when its own turn comes.
    for (const auto& [element, id] : survey.withIds) {
        if (element->_private != &kReferenced) {
            auto first = fIds.find(id);
            if (first == fIds.end() || first->second->_private != &kReferenced) continue;
            element->_private = &kReferenced;
        }
        // Up to the first holder already marked: its own holders are marked too.
        for (xmlNode* p = element->parent; p && p->type == XML_ELEMENT_NODE && p->_private != &kHoldsReferenced;
             p = p->parent)
            if (!p->_private) p->_private = &kHoldsReferenced;
    }
}

void Importer::ForgetIds(const xmlNode* n)
{
    for (const xmlNode* c = n; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        std::string holder;
        if (std::optional<std::string_view> id = AttrView(c, "id", holder)) {
            // The map's keys are views into nodes that are about to be freed, so the entries have
            // to go first. Comparing the element leaves an entry alone when it belongs to another
            // element with the same id.
            auto it = fIds.find(*id);
            if (it != fIds.end() && it->second == c) fIds.erase(it);
        }
        if (c->children) ForgetIds(c->children);
    }
}

// Frees an imported element that nothing refers to, with its content.
void Importer::Release(const xmlNode* n)
{
    // Kept are elements under a guard, elements with either mark, and nodes that are not elements.
    // After this call `n` may be gone, so the caller has to read its next sibling beforehand, as
    // Children does.
    if (fKeepImported > 0 || n->_private || n->type != XML_ELEMENT_NODE) return;
    xmlNode* node = const_cast<xmlNode*>(n);
    // Unlinked first, so that the walk over its own ids stops at the element.
    xmlUnlinkNode(node);
    ForgetIds(node);
    xmlFreeNode(node);
}

double Importer::Length(const xmlNode* n, const char* name, double percentOf, double fallback, const Style& s)
{
    // A missing or blank attribute gives the fallback silently, a malformed one gives it with a
    // warning. `percentOf` is the length that 100% stands for.
    std::optional<std::string> v = Attr(n, name);
    if (!v || svg::Trim(*v).empty()) return fallback;
    double out;
    if (svg::ParseLength(*v, out, percentOf, s.fontSize)) return out;
    Warn("attribute", "attribute " + std::string(name) + "=\"" + *v + "\" of " + Describe(n) +
                          " is not a length (taken as " + std::to_string(fallback) + ")");
    return fallback;
}

// Needs fDoc and has to run before lengths and styles are read, because percentages are worked out
// from the viewport size set here. It also decides the artboards and a first guess at the ruler
// unit, which OwnDocument may replace.
void Importer::SetUpPage(xmlNode* root)
{
    std::vector<double> vb;
    bool hasViewBox = false;
    if (auto v = Attr(root, "viewBox")) {
        if (svg::ParseNumberList(*v, vb) && vb.size() == 4 && vb[2] > 0 && vb[3] > 0) hasViewBox = true;
        else Warn("viewBox", "viewBox=\"" + *v + "\" of the svg element is not four numbers with a positive size (ignored)");
    }
    // The page size in px: width/height in absolute units, else the viewBox's size, else the
    // bounds SVG gives a viewport without a size (300 × 150).
    auto size = [&](const char* name, double viewBoxSize, double fallback) {
        // A percentage describes a share of some surrounding window, which a page does not have,
        // so it is passed over without a warning. A size that is malformed or not positive is
        // passed over with one.
        std::optional<std::string> v = Attr(root, name);
        double out;
        if (v && svg::Trim(*v).find('%') == std::string_view::npos && svg::ParseLength(*v, out) && out > 0) return out;
        if (v && !svg::Trim(*v).empty() && svg::Trim(*v).find('%') == std::string_view::npos)
            Warn("attribute", std::string(name) + "=\"" + *v + "\" of the svg element is not a positive length (ignored)");
        return hasViewBox ? viewBoxSize : fallback;
    };
    double wPx = size("width", hasViewBox ? vb[2] : 0, 300);
    double hPx = size("height", hasViewBox ? vb[3] : 0, 150);
    Matrix view;  // user space → viewport px
    if (hasViewBox) {
        // For a viewport of 200 by 100 px and the viewBox "0 0 100 100", sx is 2 and sy is 1. Meet
        // takes s = 1, which leaves 100 px free across, and xMid moves the drawing right by half
        // of that. Slice takes s = 2, which makes the drawing 200 px high, and YMid moves it up by
        // 50 px.
        double sx = wPx / vb[2], sy = hPx / vb[3];
        std::string par = std::string(svg::Trim(AttrOr(root, "preserveAspectRatio", "xMidYMid meet")));
        if (par.rfind("none", 0) == 0) {
            view = {sx, 0, 0, sy, -vb[0] * sx, -vb[1] * sy};
        } else {
            bool slice = par.find("slice") != std::string::npos;
            double s = slice ? std::max(sx, sy) : std::min(sx, sy);
            double ax = par.find("xMin") != std::string::npos ? 0 : par.find("xMax") != std::string::npos ? 1 : 0.5;
            double ay = par.find("YMin") != std::string::npos ? 0 : par.find("YMax") != std::string::npos ? 1 : 0.5;
            view = {s, 0, 0, s, -vb[0] * s + (wPx - vb[2] * s) * ax, -vb[1] * s + (hPx - vb[3] * s) * ay};
        }
        // Percentages resolve to user units, so where there is a viewBox its size counts and not
        // the size in pixels.
        fViewportW = vb[2];
        fViewportH = vb[3];
    } else {
        fViewportW = wPx;
        fViewportH = hPx;
    }
    // CSS has 96 px to the inch and a point is 1/72 inch, hence 0.75 points per px. The page map
    // negates y and adds the page height: on a page 100 px high, y = 0 goes to 75 points and y =
    // 100 goes to 0.
    double wPt = wPx * 0.75, hPt = hPx * 0.75;
    fPage = Matrix{0.75, 0, 0, -0.75, 0, hPt}.Then(view);
    // The order is left, top, right, bottom, with top the larger number because y points up on the
    // page.
    fDoc->artboards = {{AIRealRect{0, hPt, wPt, 0}}};
    // The document measures in the unit the file's width is written in.
    std::string w = AttrOr(root, "width");
    if (w.find("mm") != std::string::npos) fDoc->rulerUnits = kMillimetersUnits;
    else if (w.find("cm") != std::string::npos) fDoc->rulerUnits = kCentimetersUnits;
    else if (w.find("in") != std::string::npos) fDoc->rulerUnits = kInchesUnits;
    else if (w.find("pt") != std::string::npos) fDoc->rulerUnits = kPointsUnits;
    else fDoc->rulerUnits = kPixelsUnits;

    // Our own files: the page is the first artboard in points with y negated (viewBox "L -T W H",
    // width and height in pt), so that coordinates pass without rounding; every artboard is
    // listed. A page Inkscape has since resized is read as any other.
    std::optional<std::string> boards = Attr(root, "artboards", kZelvaneNs);
    // On each early return from here on, the map and the single artboard worked out above stay in
    // force, so a file whose artboard list is damaged or no longer fits is still read with one
    // page.
    if (!boards || !hasViewBox) return;
    std::vector<AIRealRect> rects;
    std::string_view rest = *boards;
    while (!svg::Trim(rest).empty()) {
        size_t comma = rest.find(',');
        std::vector<double> v;
        if (!svgns::ParseNumbers(rest.substr(0, comma), v) || v.size() != 4) return;
        rects.push_back({v[0], v[1], v[2], v[3]});
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // With an empty list the file is compared with a page of 612 by 792 points, and if it matches,
    // the document ends up with an empty list of artboards.
    const AIRealRect page = rects.empty() ? AIRealRect{0, 792, 612, 0} : rects[0];
    const double pw = page.right - page.left, ph = page.top - page.bottom;
    // Gives -1 for anything but one number followed by pt. That cannot pass the comparison below,
    // since the page width and height have to equal the viewBox size, which is known to be
    // positive.
    auto points = [&](const char* name) {
        std::string v(svg::Trim(AttrOr(root, name)));
        if (v.size() < 3 || v.compare(v.size() - 2, 2, "pt") != 0) return -1.0;
        std::vector<double> n;
        return svgns::ParseNumbers(std::string_view(v).substr(0, v.size() - 2), n) && n.size() == 1 ? n[0] : -1.0;
    };
    // Compared exactly, without tolerance, because the map set below passes coordinates through
    // with just y negated. A first artboard with left 0, top 792, right 612 and bottom 0 needs the
    // viewBox "0 -792 612 792", a width of 612pt and a height of 792pt.
    if (vb[0] != page.left || vb[1] != -page.top || vb[2] != pw || vb[3] != ph || points("width") != pw ||
        points("height") != ph)
        return;
    fPage = Matrix{1, 0, 0, -1, 0, 0};
    fViewportW = pw;
    fViewportH = ph;
    fDoc->artboards.clear();
    for (const AIRealRect& r : rects) fDoc->artboards.push_back({r});
}

void Importer::ApplyProperty(Style& s, std::string_view name, const std::string& rawValue, const Style& parent,
                             const xmlNode* n)
{
    // `s` already holds the inherited values and those of weaker declarations, so returning early
    // leaves them in force. A property without a branch below falls through without a warning,
    // since style attributes carry many that have no counterpart here.
    std::string value(svg::Trim(rawValue));
    if (value == "inherit") {
        // opacity and display are not inherited by themselves: Compute has reset them, so the
        // parent's values have to be fetched here.
        if (name == "fill") s.fill = parent.fill;
        else if (name == "stroke") s.stroke = parent.stroke;
        else if (name == "opacity") s.opacity = parent.opacity;
        else if (name == "display") s.display = parent.display;
        return;
    }
    auto bad = [&]() {
        Warn("style", "style " + std::string(name) + ":" + value + " of " + Describe(n) + " is not understood (ignored)");
    };
    if (name == "fill" || name == "stroke") {
        Paint p;
        if (!ParsePaint(value, p)) return bad();
        (name == "fill" ? s.fill : s.stroke) = p;
    } else if (name == "fill-opacity") {
        s.fillOpacity = ClampOpacity(value, s.fillOpacity);
    } else if (name == "stroke-opacity") {
        s.strokeOpacity = ClampOpacity(value, s.strokeOpacity);
    } else if (name == "opacity") {
        s.opacity = ClampOpacity(value, s.opacity);
    } else if (name == "stroke-width") {
        double w;
        // A percentage of a length that belongs to neither axis refers to the viewport's diagonal
        // divided by the square root of two. For a viewport of 300 by 400 the diagonal is 500 and
        // 100% is about 353.6.
        if (!svg::ParseLength(value, w, std::hypot(fViewportW, fViewportH) / std::sqrt(2.0), s.fontSize) || w < 0)
            return bad();
        s.strokeWidth = w;
    } else if (name == "stroke-miterlimit") {
        // Text that is not a number reads as 0. Like other values below 1, which SVG does not
        // allow, it leaves the limit as it was.
        double m = std::strtod(value.c_str(), nullptr);
        if (m >= 1) s.miterLimit = m;
    } else if (name == "stroke-dasharray") {
        // Emptied first, so that a child with none, or with lengths that add up to zero, gets a
        // solid line and not its parent's dashes.
        s.dash.clear();
        if (value == "none") return;
        std::string list = value;
        for (char& c : list)
            if (c == ',') c = ' ';
        std::vector<double> v;
        // Lengths with units are rare in dash arrays; px numbers are what programs write.
        if (!svg::ParseNumberList(list, v)) {
            // The failed attempt may have left some numbers in `v`. The second pass cuts the list
            // at spaces, the commas having become spaces above: "1mm, 2mm" gives the items 1mm and
            // 2mm, which are read as lengths one by one.
            v.clear();
            size_t i = 0;
            while (i < list.size()) {
                while (i < list.size() && list[i] == ' ') ++i;
                size_t j = list.find(' ', i);
                std::string item = list.substr(i, j == std::string::npos ? std::string::npos : j - i);
                if (!item.empty()) {
                    double len;
                    if (!svg::ParseLength(item, len, 0, s.fontSize)) return bad();
                    v.push_back(len);
                }
                if (j == std::string::npos) break;
                i = j;
            }
        }
        double sum = 0;
        for (double d : v) {
            if (d < 0) return bad();
            sum += d;
        }
        if (sum > 0) s.dash = v;
    } else if (name == "stroke-dashoffset") {
        double o;
        if (svg::ParseLength(value, o, 0, s.fontSize)) s.dashOffset = o;
    } else if (name == "fill-rule") {
        s.evenOdd = value == "evenodd";
    } else if (name == "clip-rule") {
        s.clipEvenOdd = value == "evenodd";
    } else if (name == "stroke-linecap") {
        s.cap = value == "round" ? kAIRoundCap : value == "square" ? kAIProjectingCap : kAIButtCap;
    } else if (name == "stroke-linejoin") {
        s.join = value == "round" ? kAIRoundJoin : value == "bevel" ? kAIBevelJoin : kAIMiterJoin;
    } else if (name == "color") {
        Rgb c;
        if (svg::ParseColor(value, c)) s.color = c;
    } else if (name == "font-family") {
        std::string f = FirstFamily(value);
        if (!f.empty()) s.fontFamily = f;
    } else if (name == "-inkscape-font-specification") {
        std::string_view spec = svg::Trim(value);
        if (spec.size() >= 2 && (spec.front() == '\'' || spec.front() == '"')) spec = spec.substr(1, spec.size() - 2);
        s.fontSpec = std::string(spec);
    } else if (name == "font-size") {
        static const std::pair<const char*, double> kKeywords[] = {
            {"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24}, {"xx-large", 32}};
        for (const auto& [k, px] : kKeywords)
            if (value == k) {
                s.fontSize = px;
                return;
            }
        double size;
        // Relative sizes count against the parent's size and not s.fontSize, which a weaker
        // declaration of this same element may have changed already. With a parent at 20, 150%
        // gives 30.
        if (!svg::ParseLength(value, size, parent.fontSize, parent.fontSize) || size <= 0) return bad();
        s.fontSize = size;
    } else if (name == "font-weight") {
        if (value == "bold" || value == "bolder") s.fontWeight = 700;
        else if (value == "normal" || value == "lighter") s.fontWeight = 400;
        else if (int w = std::atoi(value.c_str()); w > 0) s.fontWeight = w;
    } else if (name == "font-style") {
        s.italic = value == "italic" || value == "oblique";
    } else if (name == "visibility") {
        s.visible = value == "visible";
    } else if (name == "text-anchor") {
        s.textAnchor = value;
    } else if (name == "display") {
        s.display = value != "none";
    } else if (name == "clip-path") {
        s.clipPath = value == "none" ? std::string() : value;
    } else if (name == "mask") {
        s.mask = value == "none" ? std::string() : value;
    } else if (name == "filter") {
        s.filter = value == "none" ? std::string() : value;
    } else if (name == "mix-blend-mode") {
        // SVG's names stand on the left and the document model's on the right. A name that is not
        // in the table is reported.
        static const std::pair<const char*, const char*> kModes[] = {
            {"normal", "normal"},         {"multiply", "multiply"},     {"screen", "screen"},
            {"overlay", "overlay"},       {"soft-light", "softLight"},  {"hard-light", "hardLight"},
            {"color-dodge", "colorDodge"}, {"color-burn", "colorBurn"}, {"darken", "darken"},
            {"lighten", "lighten"},       {"difference", "difference"}, {"exclusion", "exclusion"},
            {"hue", "hue"},               {"saturation", "saturation"}, {"color", "color"},
            {"luminosity", "luminosity"}};
        for (const auto& [svgName, modelName] : kModes)
            if (value == svgName) {
                s.blend = modelName;
                return;
            }
        Warn("blend", "blend mode " + value + " of " + Describe(n) + " (not imported; normal used)");
    } else if (name == "marker" || name == "marker-start" || name == "marker-mid" || name == "marker-end") {
        s.markers = value != "none";
    }
}

Style Importer::Compute(const xmlNode* n, const Style& parent)
{
    // Drawings repeat a few styles over thousands of elements: the same presentation attributes
    // and style attribute on the same inherited style compute the same style, which is then
    // taken from the cache. Not with a style sheet (it matches by element), nor with "inherit"
    // (it reads the parent's own fields), and only what computed without a warning is kept (a
    // warning names its element, so every element must give its own).
    std::string& key = fStyleKey;
    key.clear();
    const xmlAttr* styleAttr = nullptr;
    std::string holder;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        if (a->ns) continue;
        const char* name = reinterpret_cast<const char*>(a->name);
        if (IsProperty(name)) {
            // The control characters separate names, values and the style attribute, so that
            // different sets of attributes do not run together into the same key. The same
            // attributes in another order make another key, which costs an extra entry but gives
            // no wrong style.
            key += name;
            key += '\x01';
            key += AttrText(a, holder);
            key += '\x02';
        } else if (!styleAttr && std::strcmp(name, "style") == 0) {
            styleAttr = a;
        }
    }
    if (styleAttr) {
        key += '\x03';
        key += AttrText(styleAttr, holder);
    }
    const bool cacheable = fSheet.Empty() && key.find("inherit") == std::string::npos;
    if (cacheable) {
        // The entries hold for one inherited style. When an element arrives with a different one
        // the whole cache goes, and with it the path styles kept under its numbers. Siblings are
        // computed on the same parent style, so a run of them shares the cache.
        if (!SameInherited(parent, fStyleBase)) {
            fStyleCache.clear();
            fPathStyles.clear();
            fStyleBase = parent;
            fStyleBase.ResetUninherited();
        } else if (auto hit = fStyleCache.find(key); hit != fStyleCache.end()) {
            return hit->second;
        }
    }
    Style s = parent;
    s.ResetUninherited();
    const long warningsBefore = fWarningTotal;
    // Presentation attributes, then the style sheet, then the style attribute.
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (!a->ns && IsProperty(reinterpret_cast<const char*>(a->name)))
            ApplyProperty(s, reinterpret_cast<const char*>(a->name), AttrValue(a), parent, n);
    svg::Declarations decls;
    if (!fSheet.Empty()) fSheet.Match(Name(n), AttrOr(n, "id"), AttrOr(n, "class"), decls);
    if (styleAttr) svg::ParseDeclarations(AttrText(styleAttr, holder), decls);
    for (const auto& [name, value] : decls) ApplyProperty(s, name, value, parent, n);
    if (cacheable && fWarningTotal == warningsBefore) {
        // Kept from its second sighting on: a style used once (a colour of its own) would only
        // push out the ones that repeat.
        const size_t hash = std::hash<std::string>{}(key);
        // One hash is kept per slot. A first sighting leaves its hash there and the next one finds
        // it and is stored; if another key falls into the slot in between, the count starts anew.
        // Two keys with equal hashes at worst store a style one sighting early, because the cache
        // itself compares whole keys.
        size_t& seen = fSeenStyles[hash % fSeenStyles.size()];
        if (seen == hash) {
            if (fStyleCache.size() >= kCachedStyles) {
                fStyleCache.clear();
                fPathStyles.clear();
            }
            // Set before the style is stored and returned, so that this use and later hits carry
            // the number to ShapeStyle. Numbers are counted up and not used again, so one left
            // over in a style after the cache is emptied does not match a newer entry.
            s.cached = ++fCachedCount;
            fStyleCache.emplace(key, s);
        }
        seen = hash;
    }
    return s;
}

AIColor RgbColor(const Rgb& c)
{
    AIColor out{};
    out.kind = kThreeColor;
    out.c.rgb = {c.r, c.g, c.b};
    return out;
}

// The gradients of an href chain, the element itself first.
std::vector<const xmlNode*> GradientChain(const xmlNode* g,
                                          const std::unordered_map<std::string_view, const xmlNode*>& ids)
{
    // Follows the references until one is missing, leads outside the file, names something that is
    // not a gradient or comes back to an element already listed, and stops at 32 links. The order
    // matters to GradientColor, which takes the first value it finds along the chain.
    std::vector<const xmlNode*> chain;
    while (g && chain.size() < 32 && std::find(chain.begin(), chain.end(), g) == chain.end()) {
        chain.push_back(g);
        std::optional<std::string> href = Href(g);
        if (!href || href->empty() || (*href)[0] != '#') break;
        auto it = ids.find(href->substr(1));
        g = it == ids.end() ? nullptr : it->second;
        if (g && !(Is(g, "linearGradient") || Is(g, "radialGradient"))) break;
    }
    return chain;
}

bool IsSwatch(const xmlNode* g)
{
    // Inkscape's attribute decides when it says solid or gradient. With another value, or without
    // the attribute, the osb one is asked.
    std::optional<std::string> s = Attr(g, "swatch", kInkscapeNs);
    if (s && (*s == "solid" || *s == "gradient")) return *s == "solid";
    std::optional<std::string> osb = Attr(g, "paint", kOsbNs);
    return osb && *osb == "solid";
}

// In the lists GradientColor builds, `offset` and `opacity` lie between 0 and 1, and an offset is
// not smaller than the one before it.
struct Stop {
    double offset;
    Rgb rgb;
    double opacity;
};

CustomColor* Importer::SwatchColor(const xmlNode* swatch, const Rgb& rgb)
{
    // Looked up by element first and by name second, so two swatches with the same label, or one
    // whose colour OwnDefinitions has already made, share one colour of the document. `rgb` counts
    // just when the colour is new.
    auto it = fSwatches.find(swatch);
    if (it != fSwatches.end()) return it->second;
    std::string name;
    if (auto label = Attr(swatch, "label", kInkscapeNs); label && !label->empty()) name = *label;
    if (name.empty()) name = AttrOr(swatch, "id");
    CustomColor* color = fDoc->FindCustomColor(name);
    if (!color) {
        AICustomColor def{};
        def.kind = kCustomFourColor;
        const Cmyk alternate = CmykFromRgb(rgb);
        def.f = {alternate.c, alternate.m, alternate.y, alternate.k};
        def.rgb = {rgb.r, rgb.g, rgb.b};
        def.flag = kCustomSpotColor;
        color = fDoc->NewCustomColor(name, def);
        Swatch* sw = fDoc->InsertSwatch((int)fDoc->Swatches().size());
        sw->name = name;
        sw->color.kind = kCustomColor;
        sw->color.c.c = {color, 0};
    }
    fSwatches.emplace(swatch, color);
    return color;
}

bool Importer::GradientColor(const xmlNode* g, const Matrix& ctm, const std::vector<Subpath>& geometry,
                             const xmlNode* n, AIColor& out)
{
    if (auto known = fSwatchPaints.find(g); known != fSwatchPaints.end()) {
        out.kind = kCustomColor;
        out.c.c = {known->second, 0};
        return true;
    }
    const long warningsBefore = fWarningTotal;
    std::vector<const xmlNode*> chain = GradientChain(g, fIds);
    // Stops come from the first gradient of the chain that has any.
    const xmlNode* vector = nullptr;
    std::vector<Stop> stops;
    // The search ends at the first gradient with at least one stop, whatever stops there are
    // further along. `vector` remembers that element: the model gradient is named after it and
    // shared by the gradients that refer to it.
    for (const xmlNode* link : chain) {
        for (const xmlNode* c = link->children; c; c = c->next) {
            if (!Is(c, "stop")) continue;
            Style plain;
            Style st = Compute(c, plain);
            Rgb rgb{0, 0, 0};
            double opacity = 1;
            // Style has no fields for the stop properties, so they are read here; the computed
            // style serves for currentColor alone. The style attribute's declarations are appended
            // after the attributes and overwrite them in the loop below.
            svg::Declarations decls;
            if (auto v = Attr(c, "stop-color")) decls.emplace_back("stop-color", *v);
            if (auto v = Attr(c, "stop-opacity")) decls.emplace_back("stop-opacity", *v);
            if (auto style = Attr(c, "style")) svg::ParseDeclarations(*style, decls);
            for (const auto& [name, value] : decls) {
                if (name == "stop-color") {
                    if (value == "currentColor") rgb = st.color;
                    else svg::ParseColor(value, rgb);
                } else if (name == "stop-opacity") {
                    opacity = ClampOpacity(value, 1);
                }
            }
            double offset = 0;
            std::string o = AttrOr(c, "offset", "0");
            char* end = nullptr;
            offset = std::strtod(o.c_str(), &end);
            if (end && *end == '%') offset /= 100;
            offset = std::clamp(offset, 0.0, 1.0);
            // Offsets may not fall: after a stop at 0.6, one given as 40% is moved up to 0.6, as
            // SVG prescribes.
            if (!stops.empty()) offset = std::max(offset, stops.back().offset);
            stops.push_back({offset, rgb, opacity});
        }
        if (!stops.empty()) {
            vector = link;
            break;
        }
    }
    // A named swatch anywhere in the chain makes a spot colour.
    for (const xmlNode* link : chain) {
        if (!IsSwatch(link)) continue;
        // A spot colour has a single colour, so the first stop stands for the swatch. A swatch
        // without stops becomes black.
        Rgb rgb = stops.empty() ? Rgb{0, 0, 0} : stops.front().rgb;
        out.kind = kCustomColor;
        out.c.c = {SwatchColor(link, rgb), 0};
        if (fWarningTotal == warningsBefore) fSwatchPaints.emplace(g, out.c.c.color);
        return true;
    }
    if (stops.empty()) return false;  // SVG: a gradient without stops paints nothing
    if (stops.size() == 1) {
        // SVG paints a gradient with one stop as a plain colour, so no model gradient is made for
        // it.
        out = RgbColor(stops[0].rgb);
        return true;
    }

    // Units, transform and spread method may come from either kind of gradient along the chain.
    // Coordinates such as x1 or r are taken just from links of the same kind as `g`, since a
    // radial gradient's numbers mean nothing to a linear one.
    auto attr = [&](const char* name) -> std::optional<std::string> {
        for (const xmlNode* link : chain)
            if (Is(link, Name(g)) || std::strcmp(name, "gradientUnits") == 0 || std::strcmp(name, "gradientTransform") == 0 ||
                std::strcmp(name, "spreadMethod") == 0)
                if (auto v = Attr(link, name)) return v;
        return std::nullopt;
    };
    bool boxUnits = attr("gradientUnits").value_or("objectBoundingBox") != "userSpaceOnUse";
    Matrix gradientTransform;
    if (auto t = attr("gradientTransform")) {
        std::string err;
        if (!svg::ParseTransform(*t, gradientTransform, err))
            Warn("transform", "gradientTransform of " + Describe(g) + ": " + err + " (ignored)");
    }
    if (auto spread = attr("spreadMethod"); spread && *spread != "pad")
        Warn("spread", "spreadMethod " + *spread + " of " + Describe(g) + " used by " + Describe(n) +
                           " (not imported; the end colours are extended)");
    Matrix box;
    if (boxUnits) {
        Bounds b;
        for (const Subpath& s : geometry)
            for (const Point& p : s.points) b.Add(p);
        if (b.Empty() || b.r - b.l <= 0 || b.b - b.t <= 0) {
            // SVG: a bounding-box gradient on a flat object is not painted.
            return false;
        }
        // Maps the unit square onto the object's box. For a box from (10, 20) to (110, 70) the
        // point (0.5, 0.5) becomes (60, 45).
        box = {b.r - b.l, 0, 0, b.b - b.t, b.l, b.t};
    }
    auto coord = [&](const char* name, const char* fallback, double percentOf) {
        std::string v = attr(name).value_or(fallback);
        double out = 0;
        std::string_view t = svg::Trim(v);
        // In box units a coordinate is a fraction of the box, so 25% and 0.25 mean the same.
        // Otherwise it is a length, and a percentage counts against `percentOf`, the viewport size
        // along the axis concerned.
        if (boxUnits) {
            char* end = nullptr;
            std::string s(t);
            out = std::strtod(s.c_str(), &end);
            if (end && *end == '%') out /= 100;
        } else if (!svg::ParseLength(t, out, percentOf)) {
            out = 0;
        }
        return out;
    };

    // A reference into the map, so assigning to it stores the new gradient for later uses. The
    // model gradient holds just the stops and the type, while the placement goes into each
    // object's colour; that is why many objects can share it, and why a use as the other type
    // needs a new one.
    Gradient*& model = fGradients[vector];
    bool radial = Is(g, "radialGradient");
    if (!model || model->gradientType != (radial ? kRadialGradient : kLinearGradient)) {
        model = fDoc->NewGradient();
        std::string base = AttrOr(vector, "id", "gradient");
        if (auto label = Attr(vector, "label", kInkscapeNs); label && !label->empty()) base = *label;
        std::string name = base;
        for (int k = 2; fGradientNames.count(name); ++k) name = base + " " + std::to_string(k);
        fGradientNames.insert(name);
        model->name = name;
        model->gradientType = radial ? kRadialGradient : kLinearGradient;
        model->stops.clear();
        for (const Stop& s : stops) {
            AIGradientStop stop{};
            // SVG offsets run from 0 to 1 and the model's ramp points from 0 to 100, so 0.25
            // becomes 25.
            stop.rampPoint = s.offset * 100;
            stop.midPoint = 50;
            stop.color = RgbColor(s.rgb);
            stop.opacity = s.opacity;
            model->stops.push_back(stop);
        }
    }
    // Read from right to left: a point of the gradient goes through gradientTransform, then the
    // object's box, then the object's transform, then onto the page. The origin, lengths and
    // angles below stay in the gradient's own space and this matrix carries them to the page, so
    // they must not be transformed as well.
    Matrix full = Page(ctm).Then(box).Then(gradientTransform);
    out = AIColor{};
    out.kind = kGradient;
    AIGradientStyle& gs = out.c.b;
    gs.gradient = model;
    gs.matrix = {full.a, full.b, full.c, full.d, full.e, full.f};
    if (radial) {
        double cx = coord("cx", "50%", fViewportW), cy = coord("cy", "50%", fViewportH);
        double r = coord("r", "50%", std::hypot(fViewportW, fViewportH) / std::sqrt(2.0));
        double fx = attr("fx") ? coord("fx", "", fViewportW) : cx, fy = attr("fy") ? coord("fy", "", fViewportH) : cy;
        gs.gradientOrigin = {cx, cy};
        gs.gradientLength = r;
        gs.gradientAngle = 0;
        double d = std::hypot(fx - cx, fy - cy);
        // The focus is kept as a distance from the centre, as a fraction of the radius, and a
        // direction in degrees. With centre (50, 50), r = 40 and focus (70, 50) the length is 0.5
        // and the angle 0. A radius of zero would otherwise be divided by, and without a distance
        // there is no direction to measure.
        gs.hiliteLength = r > 0 ? d / r : 0;
        gs.hiliteAngle = d > 0 ? std::atan2(fy - cy, fx - cx) * 180 / M_PI : 0;
    } else {
        double x1 = coord("x1", "0%", fViewportW), y1 = coord("y1", "0%", fViewportH);
        double x2 = coord("x2", "100%", fViewportW), y2 = coord("y2", "0%", fViewportH);
        gs.gradientOrigin = {x1, y1};
        // A vector from (0, 0) to (30, 40) gives a length of 50 and an angle of about 53.1
        // degrees, both before the matrix applies.
        gs.gradientLength = std::hypot(x2 - x1, y2 - y1);
        gs.gradientAngle = std::atan2(y2 - y1, x2 - x1) * 180 / M_PI;
        gs.hiliteAngle = 0;
        gs.hiliteLength = 0;
    }
    return true;
}

bool Importer::PaintColor(const Paint& paint, const Style& style, const Matrix& ctm,
                          const std::vector<Subpath>& geometry, const xmlNode* n, const char* which, AIColor& out)
{
    // The result tells whether the object is painted at all. After a false PathStyle sets the
    // colour's kind to none, so what `out` holds by then does not matter.
    switch (paint.kind) {
    case Paint::kNone: return false;
    case Paint::kColor: out = RgbColor(paint.rgb); return true;
    case Paint::kCurrent: out = RgbColor(style.color); return true;
    case Paint::kUrl: break;
    }
    auto fallback = [&]() {
        if (paint.fallback != Paint::kFallbackColor) return false;
        out = RgbColor(paint.fallbackRgb);
        return true;
    };
    const xmlNode* target = Lookup(paint.url);
    if (!target) {
        Warn("reference", std::string(which) + " of " + Describe(n) + " refers to #" + paint.url +
                              ", which the file does not have" + (paint.fallback == Paint::kFallbackColor ? " (its fallback colour used)" : " (not painted)"));
        return fallback();
    }
    if (Is(target, "linearGradient") || Is(target, "radialGradient")) {
        // A gradient that paints nothing, for want of stops or because the box is flat, does not
        // bring in the fallback colour. That is used when the target is missing or is not a
        // gradient.
        if (GradientColor(target, ctm, geometry, n, out)) return true;
        return false;
    }
    std::string kind = Name(target);
    Warn(kind, kind + " " + which + " (" + Describe(target) + ") on " + Describe(n) + " (not imported; " +
                   (paint.fallback == Paint::kFallbackColor ? "its fallback colour used)" : "not painted)"));
    return fallback();
}

AIPathStyle Importer::PathStyle(const Style& s, const Matrix& ctm, const std::vector<Subpath>& geometry,
                                const xmlNode* n, double& opacity)
{
    AIPathStyle style = UnpaintedPathStyle();
    style.fillPaint = PaintColor(s.fill, s, ctm, geometry, n, "fill", style.fill.color);
    if (!style.fillPaint) style.fill.color.kind = kNoneColor;
    style.evenodd = s.evenOdd;
    Matrix page = Page(ctm);
    // The square root of the determinant is the average scale of the map, needed because the model
    // has one stroke width for all directions. On a page map of 0.75 a stroke of 2 becomes 1.5
    // points; a map that scales by 2 across and 8 down multiplies it by 4.
    double scale = std::sqrt(std::fabs(page.Determinant()));
    // The width is tested first, so a stroke of width zero does not look up its paint and gives no
    // warning about it.
    style.strokePaint = s.strokeWidth > 0 && PaintColor(s.stroke, s, ctm, geometry, n, "stroke", style.stroke.color);
    if (!style.strokePaint) style.stroke.color.kind = kNoneColor;
    style.stroke.width = s.strokeWidth * scale;
    style.stroke.cap = s.cap;
    style.stroke.join = s.join;
    style.stroke.miterLimit = s.miterLimit;
    if (!s.dash.empty()) {
        std::vector<double> dash = s.dash;
        // SVG repeats a list with an odd count so that dashes and gaps pair up: 5 3 2 becomes 5 3
        // 2 5 3 2. The copy is made from s.dash, because a vector cannot insert a range of itself.
        // Doubling comes before the limit, so the doubled count is the one tested.
        if (dash.size() % 2) dash.insert(dash.end(), s.dash.begin(), s.dash.end());
        if (dash.size() > kAIMaxDashComponents) {
            Warn("dash", "stroke-dasharray of " + Describe(n) + " has " + std::to_string(dash.size()) +
                             " lengths; the first " + std::to_string(kAIMaxDashComponents) + " are kept");
            dash.resize(kAIMaxDashComponents);
        }
        style.stroke.dash.length = (ai::int16)dash.size();
        for (size_t i = 0; i < dash.size(); ++i) style.stroke.dash.array[i] = dash[i] * scale;
        style.stroke.dash.offset = s.dashOffset * scale;
    }
    // The model has one opacity per object.
    opacity = s.opacity;
    if (style.fillPaint && style.strokePaint) {
        // A fill-opacity of 0.5 on an object with opacity 0.8 gives the object 0.4.
        opacity *= s.fillOpacity;
        if (std::fabs(s.fillOpacity - s.strokeOpacity) > 1e-6)
            Warn("opacity", "fill-opacity and stroke-opacity of " + Describe(n) +
                                " differ (the object takes the fill's opacity)");
    } else if (style.fillPaint) {
        opacity *= s.fillOpacity;
    } else if (style.strokePaint) {
        opacity *= s.strokeOpacity;
    }
    if (s.markers) Warn("marker", "markers on " + Describe(n) + " (not imported)");
    // This comes last because the colours kept in our own files are compared with the paint worked
    // out above and replace it when they agree.
    if (fOwn) OwnStyle(n, style);
    return style;
}

// ------------------------------------------------------------------ geometry

void AppendLinePoints(std::vector<Point>& pts, Point from, Point to)
{
    // A straight line written as a cubic curve, with handles at one and two thirds of the way:
    // from (0, 0) to (30, 0) it appends (10, 0), (20, 0) and (30, 0). The start point is not
    // appended, so the list has to end with it already.
    pts.push_back({from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3});
    pts.push_back({from.x + (to.x - from.x) * 2 / 3, from.y + (to.y - from.y) * 2 / 3});
    pts.push_back(to);
}

Subpath Ellipse(double cx, double cy, double rx, double ry)
{
    Subpath s;
    // Two half arcs, because an SVG arc that ends where it starts draws nothing.
    s.points.push_back({cx + rx, cy});
    svg::AppendArc({cx + rx, cy}, rx, ry, 0, false, true, {cx - rx, cy}, s.points);
    svg::AppendArc({cx - rx, cy}, rx, ry, 0, false, true, {cx + rx, cy}, s.points);
    s.closed = true;
    return s;
}

bool Importer::Geometry(const xmlNode* n, std::vector<Subpath>& out)
{
    // The outline comes in the element's own user space, without its transform, so the caller has
    // to apply the matrix. False means that there is nothing to draw: a size that is not positive,
    // too few points, or an element that is not a shape. A path returns true even when its data
    // gave no subpath.
    const std::string_view name = Name(n);
    if (name == "path") {
        std::string holder, error;
        svg::ParsePathData(AttrView(n, "d", holder).value_or(std::string_view()), out, error, fOwn);
        if (!error.empty())
            Warn("path data", "path data of " + Describe(n) + ": " + error + " (drawn up to there)");
        return true;
    }
    out.clear();
    Style none;
    if (name == "rect") {
        double x = Length(n, "x", fViewportW, 0, none), y = Length(n, "y", fViewportH, 0, none);
        double w = Length(n, "width", fViewportW, 0, none), h = Length(n, "height", fViewportH, 0, none);
        if (!(w > 0 && h > 0)) return false;
        std::optional<std::string> rxa = Attr(n, "rx"), rya = Attr(n, "ry");
        double rx = Length(n, "rx", fViewportW, 0, none), ry = Length(n, "ry", fViewportH, 0, none);
        // A single radius counts for both directions, and that has to be settled before either is
        // limited to half its side. A rectangle of 100 by 50 with just rx = 40 first gets ry = 40
        // and ends with rx 40 and ry 25.
        if (rxa && !rya) ry = rx;
        if (rya && !rxa) rx = ry;
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        Subpath s;
        s.closed = true;
        if (rx > 0 && ry > 0) {
            // Starts behind the top left corner and goes clockwise on the screen, sides and corner
            // arcs taking turns. Both helpers continue from the last point in the list, so the
            // order of the calls is the outline itself.
            s.points.push_back({x + rx, y});
            auto line = [&](Point to) { AppendLinePoints(s.points, s.points.back(), to); };
            auto arc = [&](Point to) { svg::AppendArc(s.points.back(), rx, ry, 0, false, true, to, s.points); };
            line({x + w - rx, y});
            arc({x + w, y + ry});
            line({x + w, y + h - ry});
            arc({x + w - rx, y + h});
            line({x + rx, y + h});
            arc({x, y + h - ry});
            line({x, y + ry});
            arc({x + rx, y});
        } else {
            s.points.push_back({x, y});
            // Three sides are enough, because `closed` supplies the fourth one back to the first
            // corner.
            AppendLinePoints(s.points, {x, y}, {x + w, y});
            AppendLinePoints(s.points, {x + w, y}, {x + w, y + h});
            AppendLinePoints(s.points, {x + w, y + h}, {x, y + h});
        }
        out.push_back(std::move(s));
        return true;
    }
    if (name == "circle" || name == "ellipse") {
        double cx = Length(n, "cx", fViewportW, 0, none), cy = Length(n, "cy", fViewportH, 0, none);
        double rx, ry;
        if (name == "circle") {
            rx = ry = Length(n, "r", std::hypot(fViewportW, fViewportH) / std::sqrt(2.0), 0, none);
        } else {
            rx = Length(n, "rx", fViewportW, 0, none);
            ry = Length(n, "ry", fViewportH, 0, none);
            if (!Attr(n, "ry")) ry = rx;  // SVG 2: auto
            if (!Attr(n, "rx")) rx = ry;
        }
        if (!(rx > 0 && ry > 0)) return false;
        out.push_back(Ellipse(cx, cy, rx, ry));
        return true;
    }
    if (name == "line") {
        Point a{Length(n, "x1", fViewportW, 0, none), Length(n, "y1", fViewportH, 0, none)};
        Point b{Length(n, "x2", fViewportW, 0, none), Length(n, "y2", fViewportH, 0, none)};
        Subpath s;
        s.points.push_back(a);
        AppendLinePoints(s.points, a, b);
        out.push_back(std::move(s));
        return true;
    }
    if (name == "polyline" || name == "polygon") {
        std::vector<double> v;
        if (!svg::ParseNumberList(AttrOr(n, "points"), v))
            Warn("attribute", "points of " + Describe(n) + " are not a list of numbers (drawn up to the error)");
        // A number left over without a partner is dropped. Two points are the least that can be
        // drawn, hence four numbers.
        if (v.size() % 2) v.pop_back();
        if (v.size() < 4) return false;
        Subpath s;
        s.points.push_back({v[0], v[1]});
        for (size_t i = 2; i + 1 < v.size(); i += 2) AppendLinePoints(s.points, s.points.back(), {v[i], v[i + 1]});
        s.closed = name == "polygon";
        out.push_back(std::move(s));
        return true;
    }
    return false;
}

std::vector<AIPathSegment> Importer::Segments(const Subpath& s, const Matrix& m, bool& closed) const
{
    std::vector<AIPathSegment> segs;
    Segments(s, m, closed, segs);
    return segs;
}

void Importer::Segments(const Subpath& s, const Matrix& m, bool& closed, std::vector<AIPathSegment>& segs) const
{
    segs.clear();
    size_t count = s.SegmentCount();
    segs.reserve(count + 1);
    auto pt = [&](size_t i) {
        Point p = m.Apply(s.points[i]);
        return AIRealPoint{p.x, p.y};
    };
    // The first point is read without a test, so the subpath has to have at least one.
    AIRealPoint start = pt(0);
    segs.push_back(AIPathSegment{start, start, start, true});
    // After the first anchor the points come in threes: out handle, in handle, next anchor. Round
    // 0 uses points 1, 2 and 3, round 1 uses 4, 5 and 6. A round completes the out handle of the
    // anchor before and adds the next one with its own out handle still resting on itself, which
    // is how the last anchor stays unless something later changes it.
    for (size_t k = 0; k < count; ++k) {
        segs.back().out = pt(1 + 3 * k);
        AIRealPoint in = pt(2 + 3 * k), p = pt(3 + 3 * k);
        segs.push_back(AIPathSegment{p, in, p, true});
    }
    closed = s.closed;
    FinishAnchorPoints(segs, closed);
}

// ------------------------------------------------------------------ elements

ArtObject* Importer::Place(std::unique_ptr<ArtObject> art, ArtObject* parent)
{
    // Elements come in document order, back to front: each new one goes in front.
    ArtObject* placed = fDoc->Adopt(std::move(art), kPlaceInsideOnTop, parent);
    // Ownership has passed to the document, and the returned pointer lets the caller add children.
    // A refusal ends the import, so callers need not test for null.
    if (!placed) throw ImportError{fPath + ": the document model refused to place art read from it"};
    return placed;
}

void Importer::CommonAttributes(const xmlNode* n, const Style& style, ArtObject* art)
{
    // Opacity is left to the builders: for paths and text it comes from PathStyle, which mixes in
    // the fill's or stroke's opacity, and for other art straight from the style. Elements with
    // display:none or hidden visibility are still imported, marked as hidden.
    std::string holder;
    const std::string_view label = AttrView(n, "label", holder, kInkscapeNs).value_or(std::string_view());
    // Our files name art by label only: the ids there are made up by the writer or by Inkscape.
    art->name = !label.empty() || fOwn ? std::string(label) : AttrOr(n, "id");
    if (!style.display || !style.visible) art->attributes |= kArtHidden;
    if (auto locked = AttrView(n, "insensitive", holder, kSodipodiNs); locked && *locked != "false")
        art->attributes |= kArtLocked;
    art->blend = style.blend;
    if (fOwn) OwnFields(n, art);
}

bool SameMatrix(const Matrix& a, const Matrix& b)
{
    return Same(a.a, b.a) && Same(a.b, b.b) && Same(a.c, b.c) && Same(a.d, b.d) && Same(a.e, b.e) && Same(a.f, b.f);
}

SharedPathStyle Importer::ShapeStyle(const Style& s, const Matrix& ctm, const std::vector<Subpath>& geometry,
                                     const xmlNode* n, double& opacity)
{
    const Matrix page = Page(ctm);
    // A style computed on its own has the number 0 and is not looked up. Our own files are left
    // out because their zelvane attributes change the path style (see OwnStyle) and Compute does
    // not put them into its key.
    if (s.cached && !fOwn)
        if (auto it = fPathStyles.find(s.cached); it != fPathStyles.end() && SameMatrix(it->second.page, page)) {
            opacity = it->second.opacity;
            return it->second.style;
        }
    const long warningsBefore = fWarningTotal;
    const AIPathStyle ps = PathStyle(s, ctm, geometry, n, opacity);
    SharedPathStyle shared = fStyles.Share(ps);
    // Kept only when the element's own geometry and name played no part: no warning, and no
    // paint that a gradient's box (or a reference's absence) decided.
    auto plain = [](const Paint& paint, AIBoolean painted, const AIColor& color) {
        return paint.kind != Paint::kUrl || (painted && color.kind == kCustomColor);
    };
    // One page map is kept per style number, so the same style under another transform replaces
    // the entry.
    if (s.cached && !fOwn && fWarningTotal == warningsBefore && plain(s.fill, ps.fillPaint, ps.fill.color) &&
        plain(s.stroke, ps.strokePaint, ps.stroke.color))
        fPathStyles[s.cached] = CachedPathStyle{page, shared, opacity};
    return shared;
}

ArtObject* Importer::Shape(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent)
{
    // Storage shared by all shapes: the next one overwrites it. Shape does not call itself, so the
    // content lasts to the end of this call.
    std::vector<Subpath>& geometry = fShapeGeometry;
    const std::string ownType = fOwn ? Attr(n, "type", kZelvaneNs).value_or("") : std::string();
    // In our own files an element without an outline can still stand for art: a compound path
    // without members, or a path marked as empty.
    const bool keepEmpty = fOwn && (ownType == "compound" || OwnFlag(n, "empty", false));
    if ((!Geometry(n, geometry) || geometry.empty()) && !keepEmpty) return nullptr;
    double opacity = 1;
    const SharedPathStyle shared = ShapeStyle(style, ctm, geometry, n, opacity);
    Matrix page = Page(ctm);
    // Our files keep corners and the end handles of open paths that path data cannot show: one
    // part per subpath, ';' between them, each the corners (c corner, s smooth) and optionally
    // the first anchor's in and the last anchor's out handle.
    std::vector<std::string> anchors;
    if (auto v = fOwn ? Attr(n, "anchors", kZelvaneNs) : std::nullopt) {
        std::string_view rest = *v;
        // "cs;scc 1 2 3 4" is split into "cs" and "scc 1 2 3 4"; the part after the last semicolon
        // is added behind the loop, so a list without one gives a single part.
        for (size_t semi; (semi = rest.find(';')) != std::string_view::npos; rest = rest.substr(semi + 1))
            anchors.emplace_back(rest.substr(0, semi));
        anchors.emplace_back(rest);
    }
    // The segments of subpath `i`, with what our file kept of its anchors.
    auto segments = [&](size_t i, bool& closed) -> const std::vector<AIPathSegment>& {
        std::vector<AIPathSegment>& segs = fShapeSegments;
        // The result is the shared scratch vector, which the next call overwrites, so callers copy
        // it into their path straight away.
        Segments(geometry[i], page, closed, segs);
        // What was kept counts while it still fits the data: as many parts as subpaths here, and
        // as many letters as anchors below. Otherwise the anchors stay as Segments made them from
        // the path data.
        if (anchors.size() != geometry.size()) return segs;
        std::string_view part = anchors[i];
        std::string_view corners = part.substr(0, part.find(' '));
        if (corners.size() == segs.size())
            for (size_t k = 0; k < segs.size(); ++k) segs[k].corner = corners[k] == 'c';
        std::vector<double> ends;
        if (!closed && corners.size() < part.size() && svgns::ParseNumbers(part.substr(corners.size()), ends) &&
            ends.size() == 4 && !segs.empty()) {
            segs.front().in = {ends[0], ends[1]};
            segs.back().out = {ends[2], ends[3]};
        }
        return segs;
    };
    if (geometry.empty() && ownType != "compound") {
        auto path = std::make_unique<PathArt>();
        path->style = shared;
        path->opacity = opacity;
        CommonAttributes(n, style, path.get());
        return Place(std::move(path), parent);
    }
    // One subpath makes a plain path and several make a compound whose members share one style
    // record. In our own files the type attribute keeps a compound with a single member a
    // compound.
    if (geometry.size() == 1 && ownType != "compound") {
        auto path = std::make_unique<PathArt>();
        bool closed = false;
        path->segments = segments(0, closed);
        path->closed = closed;
        path->style = shared;
        path->opacity = opacity;
        CommonAttributes(n, style, path.get());
        return Place(std::move(path), parent);
    }
    auto compound = std::make_unique<CompoundPathArt>();
    compound->opacity = opacity;
    CommonAttributes(n, style, compound.get());
    ArtObject* placed = Place(std::move(compound), parent);
    // Our files: the members' own fields, in the order of the data.
    nlohmann::json fields;
    if (auto v = fOwn ? Attr(n, "members", kZelvaneNs) : std::nullopt) fields = nlohmann::json::parse(*v, nullptr, false);
    // The list is used as a whole or not at all. Members are matched by position, so with a
    // different count of subpaths the fields would land on the wrong ones.
    if (!fields.is_array() || fields.size() != geometry.size()) fields = nlohmann::json::array();
    auto memberFields = [&](size_t i, PathArt* member) {
        if (i >= fields.size() || !fields[i].is_object()) return;
        const nlohmann::json& f = fields[i];
        auto flag = [&](const char* key, ai::int32 bit) {
            if (f.value(key, false)) member->attributes |= bit;
        };
        member->name = f.value("name", std::string());
        flag("selected", kArtSelected);
        flag("locked", kArtLocked);
        flag("hidden", kArtHidden);
        if (f.contains("tags") && f["tags"].is_object()) member->tags = f["tags"];
        if (f.contains("effects") && f["effects"].is_array()) member->effects = f["effects"];
        if (f.contains("opacity") && f["opacity"].is_number()) member->opacity = f["opacity"].get<double>();
        std::string blend = f.value("blend", std::string("normal"));
        // A blend name the model does not list leaves the member's default in place.
        for (const std::string& mode : BlendModeNames())
            if (mode == blend) member->blend = blend;
    };
    // Members in the order of the data; the first is in front.
    for (auto it = geometry.rbegin(); it != geometry.rend(); ++it) {
        auto member = std::make_unique<PathArt>();
        bool closed = false;
        // The distance to rend turns the reverse iterator into an index: with three subpaths the
        // rounds give 2, 1 and 0. As Place adds in front of what is there, subpath 0 ends up
        // foremost.
        const size_t index = (size_t)(geometry.rend() - it - 1);
        member->segments = segments(index, closed);
        member->closed = closed;
        memberFields(index, member.get());
        member->style = shared;
        Place(std::move(member), placed);
    }
    return placed;
}

bool IsBlank(const char* s)
{
    for (; *s; ++s)
        if (!std::isspace((unsigned char)*s)) return false;
    return true;
}

ArtObject* Importer::Text(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent)
{
    auto preserveOf = [](const xmlNode* e, bool inherited) {
        for (const xmlAttr* a = e->properties; a; a = a->next)
            if (std::strcmp(reinterpret_cast<const char*>(a->name), "space") == 0 && a->ns)
                return AttrValue(a) == "preserve";
        // xml:space holds for descendants until one of them sets it again, so the value of the
        // parent is passed in.
        return inherited;
    };
    bool preserve = preserveOf(n, false);
    std::string text;
    std::optional<Style> runStyle;  // the style of the first characters
    std::optional<Point> origin;
    // A position on the text element itself wins. Without one, the first tspan that starts a line
    // or has both coordinates sets the origin during the walk.
    if (Attr(n, "x") || Attr(n, "y"))
        origin = Point{Length(n, "x", fViewportW, 0, style), Length(n, "y", fViewportH, 0, style)};
    bool warnedStyles = false;
    // Walks the text's children: character data and tspans (lines when sodipodi:role="line").
    std::function<void(const xmlNode*, const Style&, bool, int)> walk = [&](const xmlNode* e, const Style& st, bool pre,
                                                                         int depth) {
        for (const xmlNode* c = e->children; c; c = c->next) {
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
                // White space between the tspans of a pretty-printed file is layout, not text.
                if (e == n && IsBlank(reinterpret_cast<const char*>(c->content)) &&
                    ((c->prev && c->prev->type == XML_ELEMENT_NODE) || (c->next && c->next->type == XML_ELEMENT_NODE)))
                    continue;
                size_t before = text.size();
                std::string piece;
                for (const char* p = reinterpret_cast<const char*>(c->content); *p; ++p) {
                    char ch = *p;
                    if (ch == '\n' || ch == '\r') {
                        if (pre) piece.push_back(' ');
                        continue;
                    }
                    if (ch == '\t') ch = ' ';
                    // The character before decides whether a space is dropped, and while this
                    // piece is still empty it is the last one of the text so far, so runs of
                    // spaces collapse across tspans too. At the very start a line break stands in
                    // for it, which drops leading spaces: "  a  b" becomes "a b".
                    char prev = piece.empty() ? (text.empty() ? '\n' : text.back()) : piece.back();
                    if (!pre && ch == ' ' && (prev == ' ' || prev == '\n')) continue;
                    piece.push_back(ch);
                }
                text += piece;
                // A piece of nothing but spaces does not settle the font, so blanks ahead of the
                // first word have no say in it. A later run with another family, size, weight or
                // slant is reported once per text.
                if (text.size() > before && std::any_of(piece.begin(), piece.end(), [](char ch) { return ch != ' '; })) {
                    if (!runStyle) {
                        runStyle = st;
                    } else if (!warnedStyles && (st.fontFamily != runStyle->fontFamily || st.fontSize != runStyle->fontSize ||
                                                 st.fontWeight != runStyle->fontWeight || st.italic != runStyle->italic)) {
                        warnedStyles = true;
                        Warn("text", "mixed fonts in " + Describe(n) + " (the text takes the font of its first characters)");
                    }
                }
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) continue;
            if (depth > 32) continue;
            if (Is(c, "tspan") || Is(c, "a") || Is(c, "textPath") || Is(c, "tref")) {
                if (Is(c, "textPath")) Warn("text", "text on a path in " + Describe(n) + " (set as straight text)");
                if (Is(c, "tref")) {
                    Warn("text", "tref in " + Describe(n) + " (not imported)");
                    continue;
                }
                Style cs = Compute(c, st);
                if (!cs.display) continue;
                auto role = Attr(c, "role", kSodipodiNs);
                bool line = role && *role == "line";
                bool positioned = Attr(c, "x") && Attr(c, "y");
                if (line || positioned) {
                    // If the text element had no position, the first placed tspan supplies it
                    // without a line break. After that a line, or a tspan with both coordinates,
                    // begins a new line once trailing spaces are cut. The first child adds no
                    // break while the text is empty; a break that still gets in ahead of the first
                    // characters, because white space came before the tspan, is dropped after the
                    // walk.
                    if (!origin) origin = Point{Length(c, "x", fViewportW, 0, cs), Length(c, "y", fViewportH, 0, cs)};
                    else if (!text.empty() || line) {
                        // A new line (Inkscape writes each line as a tspan with its role).
                        while (!text.empty() && text.back() == ' ' && !pre) text.pop_back();
                        if (!(text.empty() && c == e->children)) text.push_back('\n');
                    }
                }
                walk(c, cs, preserveOf(c, pre), depth + 1);
            } else if (!InNamespace(c, kSvgNs) && c->ns) {
                continue;  // editor data
            } else if (!Is(c, "title") && !Is(c, "desc")) {
                Warn("element", std::string(Name(c)) + " in " + Describe(n) + " (not imported)");
            }
        }
    };
    walk(n, style, preserve, 0);
    // The first line break comes from the first line's tspan: drop it, and trailing spaces.
    while (!text.empty() && text.front() == '\n') text.erase(text.begin());
    if (!preserve)
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    std::vector<double> kept;  // our files: the type size and the matrix as the model had them
    if (fOwn) {
        // Five numbers are expected: the type size and the four entries of the matrix's linear
        // part, used in that order further down. Another count is treated as if the attribute were
        // missing.
        if (auto v = Attr(n, "text", kZelvaneNs); !v || !svgns::ParseNumbers(*v, kept) || kept.size() != 5) kept.clear();
    }
    // Text without characters is dropped, unless one of our own files kept a size and matrix for
    // it and so marks it as art of the document.
    if (text.empty() && kept.empty()) return nullptr;
    const Style& ts = runStyle ? *runStyle : style;

    auto art = std::make_unique<TextArt>(fOwn && Attr(n, "type", kZelvaneNs) == "legacyText" ? kLegacyTextArt
                                                                                            : kTextFrameArt);
    art->text = text;
    std::string font = ts.fontFamily;
    std::string face;
    if (ts.fontWeight >= 600) face += " Bold";
    if (ts.italic) face += " Italic";
    art->font = font + face;
    // Our files: Inkscape's full font name ("DejaVu Sans Bold", or "DejaVu Sans, Bold" as
    // Inkscape writes it), while it still names the family (faces beyond bold and italic).
    if (fOwn && !ts.fontSpec.empty()) {
        std::string spec = ts.fontSpec;
        // Erasing the comma leaves the space, so "DejaVu Sans, Bold" becomes "DejaVu Sans Bold". A
        // closing Normal or Regular is cut off, and the result replaces the composed name just
        // when it still begins with the family in force; after a change of family the composed
        // name stays.
        if (size_t comma = spec.find(", "); comma != std::string::npos) spec.erase(comma, 1);
        for (const char* plain : {" Normal", " Regular"})
            if (spec.size() > std::strlen(plain) && spec.compare(spec.size() - std::strlen(plain), std::string::npos, plain) == 0)
                spec.erase(spec.size() - std::strlen(plain));
        if (spec.rfind(ts.fontFamily, 0) == 0) art->font = spec;
    }
    // The host's default font ("") while no family has been given since.
    if (auto f = fOwn ? Attr(n, "font", kZelvaneNs) : std::nullopt; f && ts.fontFamily == Style().fontFamily)
        art->font = *f;
    Matrix page = Page(ctm);
    Point o = page.Apply(origin.value_or(Point{0, 0}));
    art->origin = {o.x, o.y};
    // The linear part of the page map, glyph space (y up) first flipped to SVG's y down.
    double la = page.a, lb = page.b, lc = -page.c, ld = -page.d;
    double scale = std::sqrt(std::fabs(la * ld - lb * lc));
    art->size = ts.fontSize * scale;
    if (scale > 0) {
        AIRealMatrix m{la / scale, lb / scale, lc / scale, ld / scale, 0, 0};
        auto near = [](double v, double w) { return std::fabs(v - w) < 1e-9; };
        // Snapped to the exact identity, so that the rounding of nested transforms does not leave
        // upright text with a matrix that is almost one.
        if (near(m.a, 1) && near(m.b, 0) && near(m.c, 0) && near(m.d, 1)) m = {1, 0, 0, 1, 0, 0};
        art->matrix = m;
    }
    // The kept size and matrix count while they give the picture's own placement.
    if (!kept.empty()) {
        const AIRealMatrix& m = art->matrix;
        const double z = kept[0];
        // The same picture can be split into size and matrix in many ways, so the products are
        // compared. A size of 12 with the identity and a kept size of 6 with the matrix 2, 0, 0, 2
        // place the glyphs alike, and then the kept pair is taken.
        if (Near(art->size * m.a, z * kept[1]) && Near(art->size * m.b, z * kept[2]) &&
            Near(art->size * m.c, z * kept[3]) && Near(art->size * m.d, z * kept[4])) {
            art->size = z;
            art->matrix = {kept[1], kept[2], kept[3], kept[4], 0, 0};
        }
    }
    if (ts.textAnchor != "start")
        Warn("text", "text-anchor:" + ts.textAnchor + " of " + Describe(n) + " (the text is placed from its start)");
    double opacity = 1;
    std::vector<Subpath> noGeometry;
    // Gradients on text use the text's origin as their box (its glyphs are not laid out here).
    Subpath box;
    Point at = origin.value_or(Point{0, 0});
    // One font size high above the baseline, and half a font size wide per byte of text: ten
    // letters at 16 px give a box of 80 by 16. Two opposite corners are enough, because the points
    // serve just to measure bounds.
    box.points = {{at.x, at.y - ts.fontSize}, {at.x + ts.fontSize * text.size() * 0.5, at.y}};
    noGeometry.push_back(box);
    Style paint = ts;
    paint.opacity = style.opacity;  // a tspan's own opacity is not the text's
    art->style = PathStyle(paint, ctm, noGeometry, n, opacity);
    art->opacity = opacity;
    // The text element's own style is passed here and not that of the first run, since blend mode
    // and visibility concern the text as a whole.
    CommonAttributes(n, style, art.get());
    return Place(std::move(art), parent);
}

// Character data of an element and everything inside it, in document order, with white space
// collapsed.
void CollectAllText(const xmlNode* n, std::string& out)
{
    for (const xmlNode* c = n->children; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            for (const char* p = reinterpret_cast<const char*>(c->content); *p; ++p) {
                // Unlike in the walk of Text, a line break counts as a space here. The test looks
                // at the end of `out`, so runs collapse across element borders as well. A leading
                // space is dropped, and one trailing space may remain for the caller to trim.
                char ch = std::isspace((unsigned char)*p) ? ' ' : *p;
                if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
                out.push_back(ch);
            }
        } else if (c->type == XML_ELEMENT_NODE) {
            CollectAllText(c, out);
        }
    }
}

ArtObject* Importer::FlowText(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent)
{
    // Inkscape's old flowed text: paragraphs flowed into regions. Kept as point text at the top
    // left of the first region, one line per paragraph.
    std::string text;
    std::optional<Point> at;
    Style paraStyle = style;
    bool haveStyle = false;
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        std::string name = Name(c);
        if (name == "flowRegion" && !at) {
            for (const xmlNode* r = c->children; r; r = r->next) {
                std::vector<Subpath> g;
                if (r->type != XML_ELEMENT_NODE || !Geometry(r, g) || g.empty()) continue;
                Bounds b;
                for (const Subpath& sp : g)
                    for (const Point& p : sp.points) b.Add(p);
                at = Point{b.l, b.t};
                break;
            }
        } else if (name == "flowPara" || name == "flowDiv") {
            std::string line;
            CollectAllText(c, line);
            std::string_view trimmed = svg::Trim(line);
            if (trimmed.empty()) continue;
            // The first paragraph with any text decides font and paint for the whole, as the art
            // has one style.
            if (!haveStyle) {
                paraStyle = Compute(c, style);
                haveStyle = true;
            }
            if (!text.empty()) text.push_back('\n');
            text += trimmed;
        }
    }
    if (text.empty()) {
        Warn("text", "flowed text " + Describe(n) + " has no text (not imported)");
        return nullptr;
    }
    Warn("text", "flowed text " + Describe(n) + " (imported as point text; its frame is not kept)");
    Point origin = at.value_or(Point{0, 0});
    auto art = std::make_unique<TextArt>(kTextFrameArt);
    art->text = text;
    art->font = paraStyle.fontFamily + (paraStyle.fontWeight >= 600 ? " Bold" : "") + (paraStyle.italic ? " Italic" : "");
    Matrix page = Page(ctm);
    // Point text sits on its baseline while the region is known by its top edge, so the origin
    // moves down by one font size: a region at y = 10 with type of 16 px starts its text at y =
    // 26.
    Point o = page.Apply({origin.x, origin.y + paraStyle.fontSize});
    art->origin = {o.x, o.y};
    art->size = paraStyle.fontSize * std::sqrt(std::fabs(page.Determinant()));
    double opacity = 1;
    std::vector<Subpath> box(1);
    // A nominal box, 100 units wide and one font size high, for gradients that measure themselves
    // against the object.
    box[0].points = {origin, {origin.x + 100, origin.y + paraStyle.fontSize}};
    Style paint = paraStyle;
    paint.opacity = style.opacity;
    art->style = PathStyle(paint, ctm, box, n, opacity);
    art->opacity = opacity;
    CommonAttributes(n, style, art.get());
    return Place(std::move(art), parent);
}

// The pixel size a PNG file declares, false when `data` is not PNG.
bool PngSize(const unsigned char* data, size_t size, double& w, double& h)
{
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG file begins with 8 signature bytes, followed by 4 bytes of chunk length and 4 of chunk
    // type. The header's width is therefore at offset 16 and its height at 20, both with the high
    // byte first. Testing for 24 bytes covers the last one read.
    if (size < 24 || std::memcmp(data, kSig, 8) != 0) return false;
    auto u32 = [&](size_t at) {
        // The casts come before the shifts, because a byte of 128 or more shifted left by 24 does
        // not fit a signed int.
        return (double)((uint32_t)data[at] << 24 | (uint32_t)data[at + 1] << 16 | (uint32_t)data[at + 2] << 8 | data[at + 3]);
    };
    w = u32(16);
    h = u32(20);
    return true;
}

ArtObject* Importer::Image(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent)
{
    std::optional<std::string> href = Href(n);
    if (!href || svg::Trim(*href).empty()) {
        Warn("image", Describe(n) + " has no image (not imported)");
        return nullptr;
    }
    std::string ref(svg::Trim(*href));
    auto art = std::make_unique<ImageArt>(kRasterArt);
    double pw = 0, ph = 0;
    if (ref.rfind("data:", 0) == 0) {
        size_t comma = ref.find(',');
        // Without a comma `head` is empty and fails the test for image/png below, so the decoding
        // further down can count on `comma` being a position in the text.
        std::string head = ref.substr(5, comma == std::string::npos ? 0 : comma - 5);
        for (char& c : head) c = (char)std::tolower((unsigned char)c);
        if (head.rfind("image/png", 0) != 0) {
            Warn("image", "embedded " + (head.empty() ? std::string("data") : head.substr(0, head.find(';'))) + " image " +
                              Describe(n) + " (not representable: the host embeds PNG images only; not imported)");
            return nullptr;
        }
        // The order of the tests matters: the data is decoded once it is known to be base64, and
        // PngSize, which also fills in `pw` and `ph`, reads the decoded bytes.
        if (head.find("base64") == std::string::npos ||
            !DecodeBase64(std::string_view(ref).substr(comma + 1), art->png, Base64Text::DataUrl) ||
            !PngSize(art->png.data(), art->png.size(), pw, ph)) {
            Warn("image", "embedded image " + Describe(n) + " is not PNG data in base64 (not imported)");
            return nullptr;
        }
    } else {
        std::string file = ref;
        // Taken off first, so that a :// still found afterwards belongs to some other scheme and
        // marks the link as one to a network.
        if (file.rfind("file://", 0) == 0) file = file.substr(7);
        if (file.find("://") != std::string::npos) {
            Warn("image", "image " + Describe(n) + " links to " + ref + " on a network (not imported)");
            return nullptr;
        }
        // A relative link is resolved against the drawing's folder: logo.png in pictures/a.svg
        // becomes pictures/logo.png. If the drawing's own path has no slash, the link stays
        // relative to the working directory.
        if (file[0] != '/') {
            size_t slash = fPath.rfind('/');
            if (slash != std::string::npos) file = fPath.substr(0, slash + 1) + file;
        }
        // Our files keep a link as the document had it (relative to the document's folder), with
        // its bounds, whether or not the file is there to read.
        const bool keepLink = fOwn && Attr(n, "bounds", kZelvaneNs);
        std::string bytes;
        // Only a regular file: a FIFO would wait for a writer, a device could give bytes without end.
        if (!ReadRegularFile(file, bytes, nullptr)) {
            if (!keepLink) {
                Warn("image", "image " + Describe(n) + " links to " + file + ", which cannot be read (not imported)");
                return nullptr;
            }
        } else if (!PngSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pw, ph) && !keepLink) {
            Warn("image", "image " + Describe(n) + " links to " + file +
                              ", which is not a PNG file (not representable: the host places PNG images only; not imported)");
            return nullptr;
        }
        // Replaces the raster art made above. A placed picture keeps the file's name and not its
        // pixels; the bytes were read to check the format and learn the size.
        art = std::make_unique<ImageArt>(kPlacedArt);
        art->file = keepLink ? ref : file;
    }
    double x = Length(n, "x", fViewportW, 0, style), y = Length(n, "y", fViewportH, 0, style);
    // A missing width or height is taken from the picture, one px to a pixel. For a kept link
    // whose file cannot be read that size is 0, so such an image needs both attributes or it is
    // dropped below.
    double w = Length(n, "width", fViewportW, pw, style), h = Length(n, "height", fViewportH, ph, style);
    if (!(w > 0 && h > 0)) return nullptr;
    // preserveAspectRatio (default xMidYMid meet) fits the picture into the box.
    std::string par = std::string(svg::Trim(AttrOr(n, "preserveAspectRatio", "xMidYMid meet")));
    if (pw > 0 && ph > 0 && par.rfind("none", 0) != 0) {
        bool slice = par.find("slice") != std::string::npos;
        if (slice) Warn("image", "preserveAspectRatio slice of " + Describe(n) + " (the whole picture is shown)");
        // A picture of 200 by 100 in a box of 100 by 100 gets s = 0.5 and becomes 100 by 50, and
        // YMid moves it down by 25. The box is replaced by the fitted picture, so the bounds
        // further down are those of the picture itself.
        double s = slice ? std::max(w / pw, h / ph) : std::min(w / pw, h / ph);
        double ax = par.find("xMin") != std::string::npos ? 0 : par.find("xMax") != std::string::npos ? 1 : 0.5;
        double ay = par.find("YMin") != std::string::npos ? 0 : par.find("YMax") != std::string::npos ? 1 : 0.5;
        x += (w - pw * s) * ax;
        y += (h - ph * s) * ay;
        w = pw * s;
        h = ph * s;
    }
    Matrix page = Page(ctm);
    if (std::fabs(page.b) > 1e-9 || std::fabs(page.c) > 1e-9 || page.a < 0 || page.d > 0)
        Warn("image", "rotated, skewed or mirrored image " + Describe(n) + " (placed upright in its bounds)");
    // All four corners are mapped, because under a rotation or a mirroring the extremes may come
    // from any of them. For an upright picture two would do.
    Bounds b;
    for (Point p : {Point{x, y}, Point{x + w, y}, Point{x, y + h}, Point{x + w, y + h}}) b.Add(page.Apply(p));
    art->bounds = {b.l, b.b, b.r, b.t};  // page y is up: top is the larger value
    std::vector<double> kept;
    // The kept bounds replace the computed ones just when the two agree to within rounding, so a
    // picture that was moved or resized after the host wrote the file keeps its new place.
    if (auto v = fOwn ? Attr(n, "bounds", kZelvaneNs) : std::nullopt;
        v && svgns::ParseNumbers(*v, kept) && kept.size() == 4 && Near(kept[0], b.l) && Near(kept[1], b.b) &&
        Near(kept[2], b.r) && Near(kept[3], b.t))
        art->bounds = {kept[0], kept[1], kept[2], kept[3]};
    art->opacity = style.opacity;
    CommonAttributes(n, style, art.get());
    return Place(std::move(art), parent);
}

ArtObject* Importer::Use(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth)
{
    KeepImported keep(fKeepImported);
    std::optional<std::string> href = Href(n);
    const xmlNode* target = href && !href->empty() && (*href)[0] == '#' ? Lookup(href->substr(1)) : nullptr;
    if (!target) {
        Warn("reference", Describe(n) + " refers to " + href.value_or("nothing") + ", which the file does not have (not imported)");
        return nullptr;
    }
    // Take a group g1 that holds a use of g1. Importing g1 meets the use, which expands g1 once
    // more; the use inside that copy finds g1 active and stops. The recursion thus ends after one
    // extra copy instead of running on to the depth limit.
    if (fActiveUses.count(target)) {
        Warn("reference", Describe(n) + " refers to an element that contains it (not imported)");
        return nullptr;
    }
    // x and y act as a translation inside the use's own transform, which `ctm` already contains.
    Matrix inner = ctm.Then(Matrix::Translate(Length(n, "x", fViewportW, 0, style), Length(n, "y", fViewportH, 0, style)));
    if (auto own = fOwnSymbols.find(target); own != fOwnSymbols.end()) {
        // One of our symbols: an instance of the document's symbol, placed by the page map of
        // the use's transform (definition and instance both in page points).
        auto instance = std::make_unique<SymbolArt>();
        instance->symbol = own->second;
        const Matrix& p = fPage;
        const double det = p.Determinant();
        // Symbol art is stored in page points, so a point goes back to user space, through the
        // use's transform and onto the page again. With a page map that just negates y, a
        // translation of (10, 20) becomes (10, -20). The page map scales by positive factors apart
        // from the flip, so its determinant is not zero.
        const Matrix inverse{p.d / det, -p.b / det, -p.c / det, p.a / det, (p.c * p.f - p.d * p.e) / det,
                             (p.b * p.e - p.a * p.f) / det};
        const Matrix m = Page(inner).Then(inverse);
        // + 0.0: no negative zeros from the multiplications by -1.
        instance->matrix = {m.a + 0.0, m.b + 0.0, m.c + 0.0, m.d + 0.0, m.e + 0.0, m.f + 0.0};
        instance->opacity = style.opacity;
        CommonAttributes(n, style, instance.get());
        return Place(std::move(instance), parent);
    }
    auto group = std::make_unique<GroupArt>();
    group->opacity = style.opacity;
    CommonAttributes(n, style, group.get());
    ArtObject* g = Place(std::move(group), parent);
    fActiveUses.insert(target);
    if (Is(target, "symbol")) {
        if (Attr(target, "viewBox"))
            Warn("symbol", "viewBox of " + Describe(target) + " used by " + Describe(n) + " (ignored; the symbol is placed at its own scale)");
        // Element passes over a symbol as something that draws nothing by itself, so its children
        // are imported from here, under the symbol's own computed style.
        Style ss = Compute(target, style);
        Children(target, ss, inner, g, depth + 1);
    } else {
        Element(target, style, inner, g, depth + 1);
    }
    // Taken out again, so that a later, separate use of the same target is not mistaken for a
    // loop.
    fActiveUses.erase(target);
    return g;
}

void Importer::ClipPath(const xmlNode* clip, const xmlNode* user, const Matrix& ctm, ArtObject* group)
{
    KeepImported keep(fKeepImported);
    Matrix m = ctm;
    if (auto t = Attr(clip, "transform")) {
        Matrix ct;
        std::string err;
        if (svg::ParseTransform(*t, ct, err)) m = m.Then(ct);
    }
    if (AttrOr(clip, "clipPathUnits") == "objectBoundingBox")
        Warn("clip", "clipPathUnits objectBoundingBox of " + Describe(clip) + " used by " + Describe(user) +
                         " (taken as user space)");
    if (Attr(clip, "clip-path") || AttrOr(clip, "style").find("clip-path") != std::string::npos)
        Warn("clip", "a clip path on the clip path " + Describe(clip) + " (not imported)");
    Style base;
    Style clipStyle = Compute(clip, base);
    // Outlines, together with their matrix to the page. They are gathered before anything is
    // placed, because their number decides between a single path and a compound path.
    std::vector<std::pair<Subpath, Matrix>> pieces;
    bool evenOdd = false;
    std::function<void(const xmlNode*, const Matrix&, const Style&, int)> collect = [&](const xmlNode* e, const Matrix& em,
                                                                                      const Style& parentStyle, int depth) {
        for (const xmlNode* c = e->children; c; c = c->next) {
            if (!IsSvg(c) || depth > 16) continue;
            Style cs = Compute(c, parentStyle);
            if (!cs.display) continue;
            Matrix cm = em;
            if (auto t = Attr(c, "transform")) {
                Matrix ct;
                std::string err;
                if (svg::ParseTransform(*t, ct, err)) cm = cm.Then(ct);
            }
            if (Is(c, "use")) {
                std::optional<std::string> href = Href(c);
                const xmlNode* target = href && !href->empty() && (*href)[0] == '#' ? Lookup(href->substr(1)) : nullptr;
                if (target) {
                    // A use contributes the outline of its target, moved by x and y and by the
                    // target's own transform. A target that is a group adds nothing, as Geometry
                    // refuses it; SVG asks a use in a clip path to refer to a shape directly.
                    Matrix um = cm.Then(Matrix::Translate(Length(c, "x", fViewportW, 0, cs), Length(c, "y", fViewportH, 0, cs)));
                    std::vector<Subpath> g;
                    if (Geometry(target, g)) {
                        Matrix tm = um;
                        if (auto t = Attr(target, "transform")) {
                            Matrix ct;
                            std::string err;
                            if (svg::ParseTransform(*t, ct, err)) tm = tm.Then(ct);
                        }
                        for (Subpath& s : g) pieces.emplace_back(std::move(s), Page(tm));
                    }
                }
                continue;
            }
            if (Is(c, "text")) {
                Warn("clip", "text in the clip path " + Describe(clip) + " (left out of the clip)");
                continue;
            }
            if (Is(c, "g")) {
                collect(c, cm, cs, depth + 1);
                continue;
            }
            std::vector<Subpath> g;
            if (Geometry(c, g)) {
                evenOdd = cs.clipEvenOdd;
                for (Subpath& s : g) {
                    // A clip is an area, so an open outline such as a polyline counts as closed.
                    s.closed = true;
                    pieces.emplace_back(std::move(s), Page(cm));
                }
            }
        }
    };
    collect(clip, m, clipStyle, 0);
    AIPathStyle style = UnpaintedPathStyle();
    style.clip = true;
    style.evenodd = evenOdd;
    if (pieces.empty()) {
        // An empty clip path hides everything: a clip of no area.
        Point o = Page(ctm).Apply({0, 0});
        Subpath s;
        // One curve whose points all coincide. The point is already on the page, hence the
        // identity matrix that goes with it.
        s.points = {o, o, o, o};
        s.closed = true;
        pieces.emplace_back(s, Matrix{});
    }
    auto member = [&](const std::pair<Subpath, Matrix>& piece) {
        auto path = std::make_unique<PathArt>();
        bool closed = false;
        path->segments = Segments(piece.first, piece.second, closed);
        path->closed = true;
        path->style = fStyles.Share(style);
        return path;
    };
    if (pieces.size() == 1) {
        Place(member(pieces[0]), group);
        return;
    }
    ArtObject* compound = Place(std::make_unique<CompoundPathArt>(), group);
    // Backwards, so that the first piece ends up foremost, as with the members in Shape.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) Place(member(*it), compound);
}

void Importer::Children(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth)
{
    for (const xmlNode* c = n->children, *next; c; c = next) {
        // Read before the element is imported, because Release may free `c` and its link to the
        // next sibling with it.
        next = c->next;
        if (c->type != XML_ELEMENT_NODE) continue;
        Element(c, style, ctm, parent, depth);
        Release(c);
    }
}

ArtObject* Importer::Build(const xmlNode* n, const Style& style, const Matrix& ctm, ArtObject* parent, int depth)
{
    // Element has already worked out the style and joined the element's transform to `ctm`. The
    // result is the placed art, or null when the element gave none.
    const std::string_view name = Name(n);
    // Tested ahead of the plain group case, because such art is stored as a group element with a
    // type attribute and would otherwise be imported as an ordinary group.
    if (name == "g" && fOwn)
        if (auto type = Attr(n, "type", kZelvaneNs)) return OwnArt(n, *type, style, ctm, parent, depth);
    if (name == "g" || name == "a" || name == "svg" || name == "switch") {
        auto group = std::make_unique<GroupArt>();
        group->opacity = style.opacity;
        if (fOwn) group->clipped = OwnFlag(n, "clipped", false);
        CommonAttributes(n, style, group.get());
        ArtObject* g = Place(std::move(group), parent);
        Matrix inner = ctm;
        if (name == "svg") {
            // A nested viewport: placed at x, y and scaled by its viewBox (its edges do not clip).
            double x = Length(n, "x", fViewportW, 0, style), y = Length(n, "y", fViewportH, 0, style);
            inner = inner.Then(Matrix::Translate(x, y));
            std::vector<double> vb;
            if (auto v = Attr(n, "viewBox"); v && svg::ParseNumberList(*v, vb) && vb.size() == 4 && vb[2] > 0 && vb[3] > 0) {
                double w = Length(n, "width", fViewportW, vb[2], style), h = Length(n, "height", fViewportH, vb[3], style);
                // With the viewBox "0 0 100 50" in a viewport of 200 by 200, s is the smaller of 2
                // and 4. The content becomes 200 by 100 and is moved down by 50 to sit in the
                // middle.
                double s = std::min(w / vb[2], h / vb[3]);
                inner = inner.Then(Matrix{s, 0, 0, s, -vb[0] * s + (w - vb[2] * s) / 2, -vb[1] * s + (h - vb[3] * s) / 2});
            }
        }
        if (name == "switch") {
            // The first child a viewer can show.
            for (const xmlNode* c = n->children; c; c = c->next) {
                if (!IsSvg(c) || Is(c, "foreignObject")) continue;
                Element(c, style, inner, g, depth + 1);
                break;
            }
        } else {
            Children(n, style, inner, g, depth + 1);
        }
        return g;
    }
    if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
        name == "polyline" || name == "polygon")
        return Shape(n, style, ctm, parent);
    if (name == "text") return Text(n, style, ctm, parent);
    if (name == "image") return Image(n, style, ctm, parent);
    if (name == "use") return Use(n, style, ctm, parent, depth);
    if (name == "flowRoot") return FlowText(n, style, ctm, parent);
    return nullptr;
}

void Importer::Element(const xmlNode* n, const Style& parentStyle, const Matrix& parentCtm, ArtObject* parent, int depth)
{
    // The depth grows with nested elements and with the content of a use alike, so long chains of
    // references end here as well as deep nesting.
    if (depth > kMaxDepth) throw ImportError{fPath + ": line " + std::to_string(xmlGetLineNo(n)) +
                                             ": elements nested more than " + std::to_string(kMaxDepth) + " deep"};
    if (!IsSvg(n)) {
        // Editor data (sodipodi:namedview, metadata in other namespaces) draws nothing.
        return;
    }
    // An optional, so that the guard can be set on a condition and still last to the end of the
    // call. An element that something refers to has to keep its content while it is imported,
    // since a use may import it again later.
    std::optional<KeepImported> keep;
    if (n->_private == &kReferenced) keep.emplace(fKeepImported);
    const std::string_view name = Name(n);
    // Elements that are only referenced, or draw nothing.
    static const char* const kQuiet[] = {"defs", "symbol", "clipPath", "mask", "pattern", "marker",
                                         "linearGradient", "radialGradient", "filter", "style", "title",
                                         "desc", "metadata", "meshgradient", "hatch", "font", "font-face",
                                         "glyph", "missing-glyph", "cursor", "view", "solidcolor"};
    for (const char* q : kQuiet)
        if (name == q) return;
    static const char* const kKnown[] = {"g", "a", "svg", "switch", "path", "rect", "circle", "ellipse", "line",
                                         "polyline", "polygon", "text", "image", "use", "flowRoot"};
    bool known = false;
    for (const char* k : kKnown) known = known || name == k;
    if (!known) {
        if (name == "animate" || name == "animateTransform" || name == "animateMotion" || name == "set" ||
            name == "animateColor")
            Warn("animation", "animation " + Describe(n) + " (not imported; the still picture is kept)");
        else if (name == "script")
            Warn("script", "script " + Describe(n) + " (not imported)");
        else
            Warn("element", std::string(name == "foreignObject" ? "foreign content " : "element ") + Describe(n) +
                                " (not imported)");
        return;
    }

    // Computed after the tests above, so elements that draw nothing cost no style and give no
    // warnings about theirs.
    Style style = Compute(n, parentStyle);
    Matrix ctm = parentCtm;
    if (auto t = Attr(n, "transform")) {
        Matrix m;
        std::string err;
        // With an unreadable transform the element's place is unknown, so it is left out. A layer
        // in the same case is kept and read without its transform (see Layers).
        if (!svg::ParseTransform(*t, m, err)) {
            Warn("transform", "transform of " + Describe(n) + ": " + err + " (not imported)");
            return;
        }
        ctm = ctm.Then(m);
    }
    if (!style.filter.empty()) Warn("filter", "filter on " + Describe(n) + " (not imported)");
    if (!style.mask.empty()) Warn("mask", "mask on " + Describe(n) + " (not imported; shown unmasked)");

    const xmlNode* clip = nullptr;
    if (!style.clipPath.empty()) {
        std::string id = UrlId(style.clipPath);
        clip = id.empty() ? nullptr : Lookup(id);
        if (!clip || !Is(clip, "clipPath")) {
            Warn("reference", "clip-path of " + Describe(n) + " refers to " + style.clipPath +
                                  ", which is not a clip path of the file (shown unclipped)");
            clip = nullptr;
        }
    }
    if (!clip) {
        Build(n, style, ctm, parent, depth);
        return;
    }
    if (fOwn && Is(n, "g") && OwnClipArt(clip)) {
        // Our clipping group: the group itself clips, its clipping path back among its art.
        ArtObject* g = Build(n, style, ctm, parent, depth);
        // Build may return null, or other art for a group element with a type attribute, so the
        // kind is checked before the cast.
        if (g && g->type == kGroupArt) {
            static_cast<GroupArt*>(g)->clipped = true;
            OwnClip(clip, ctm, g, depth);
        }
        return;
    }
    // A clipping group: the clip path in front, the element behind it.
    auto group = std::make_unique<GroupArt>();
    group->clipped = true;
    ArtObject* g = Place(std::move(group), parent);
    Build(n, style, ctm, g, depth);
    // The clip path gets the matrix with the element's own transform in it, because its
    // coordinates are those of the element it clips. It has to follow Build, as Place adds in
    // front.
    ClipPath(clip, n, ctm, g);
}

// ------------------------------------------------------------------ our own files

// The colour of a swatch's first stop.
std::optional<Rgb> SwatchStopColor(const xmlNode* swatch)
{
    for (const xmlNode* c = swatch->children; c; c = c->next) {
        if (!Is(c, "stop")) continue;
        svg::Declarations decls;
        if (auto sc = Attr(c, "stop-color")) decls.emplace_back("stop-color", *sc);
        if (auto style = Attr(c, "style")) svg::ParseDeclarations(*style, decls);
        Rgb rgb;
        // The style attribute is read after the plain attribute, and the last colour that can be
        // parsed wins. A first stop without a readable colour gives nothing, whatever the later
        // stops have.
        std::optional<Rgb> out;
        for (const auto& [prop, value] : decls)
            if (prop == "stop-color" && svg::ParseColor(value, rgb)) out = rgb;
        return out;
    }
    return std::nullopt;
}

void Importer::OwnDocument(xmlNode* root)
{
    // Replaces the RGB model that Run sets for drawings in general. A missing or unknown value
    // counts as CMYK.
    const std::string model = Attr(root, "colorModel", kZelvaneNs).value_or("cmyk");
    fDoc->colorModel = model == "gray" ? kDocGrayColor : model == "rgb" ? kDocRGBColor : kDocCMYKColor;
    fDoc->isolationMode = OwnFlag(root, "isolationMode", false);
    std::optional<std::string> units = Attr(root, "rulerUnits", kZelvaneNs);
    // The loop runs just when the host's own attribute is missing, and ends as soon as a namedview
    // names a unit. If no known name turns up, the unit that SetUpPage took from the width stays.
    for (const xmlNode* c = root->children; c && !units; c = c->next)
        if (c->type == XML_ELEMENT_NODE && InNamespace(c, kSodipodiNs) && std::strcmp(Name(c), "namedview") == 0)
            units = Attr(c, "document-units", kInkscapeNs);
    ai::int16 code = 0;
    if (units && RulerUnitsFromName(*units, code)) fDoc->rulerUnits = code;
}

// A vector gradient of ours: a model gradient with its stops as they were, made before any art
// uses it (unused gradients are kept too, in their order).
void Importer::OwnGradient(const xmlNode* g)
{
    Gradient* model = fDoc->NewGradient();
    std::string name = AttrOr(g, "id", "gradient");
    if (auto label = Attr(g, "label", kInkscapeNs); label && !label->empty()) name = *label;
    // Recorded so that GradientColor does not give the same name to a gradient it makes later.
    fGradientNames.insert(name);
    model->name = name;
    model->gradientType = Attr(g, "gradient", kZelvaneNs) == "radial" ? kRadialGradient : kLinearGradient;
    model->stops.clear();
    for (const xmlNode* c = g->children; c; c = c->next) {
        if (!Is(c, "stop")) continue;
        AIGradientStop stop{};
        std::string offset(svg::Trim(AttrOr(c, "offset", "0")));
        double v = std::strtod(offset.c_str(), nullptr);
        // Both "25%" and "0.25" become 25, as ramp points run from 0 to 100.
        stop.rampPoint = !offset.empty() && offset.back() == '%' ? v : v * 100;
        stop.midPoint = 50;
        if (auto mid = Attr(c, "mid", kZelvaneNs)) stop.midPoint = std::strtod(mid->c_str(), nullptr);
        Rgb rgb{0, 0, 0};
        stop.opacity = 1;
        svg::Declarations decls;
        if (auto sc = Attr(c, "stop-color")) decls.emplace_back("stop-color", *sc);
        if (auto so = Attr(c, "stop-opacity")) decls.emplace_back("stop-opacity", *so);
        if (auto style = Attr(c, "style")) svg::ParseDeclarations(*style, decls);
        for (const auto& [prop, value] : decls) {
            if (prop == "stop-color") svg::ParseColor(value, rgb);
            else if (prop == "stop-opacity") stop.opacity = ClampOpacity(value, 1);
        }
        stop.color = RgbColor(rgb);
        AIColor kept;
        Rgb shown;
        // The exact colour may be of a kind that SVG cannot express. It is kept while it shows on
        // the screen as the same hex colour that the stop has; a stop recoloured in another
        // program keeps its new colour.
        if (auto text = Attr(c, "color", kZelvaneNs);
            text && svgns::ParseColorText(*text, *fDoc, kept) && ScreenColor(kept, shown) && svgns::HexColor(shown) == svgns::HexColor(rgb))
            stop.color = kept;
        model->stops.push_back(stop);
    }
    // GradientColor looks models up by the element that holds the stops, so uses of this gradient
    // find the model made here as long as the type agrees.
    fGradients[g] = model;
}

void Importer::OwnDefinitions(xmlNode* root)
{
    // The passes follow the order in which their results are needed: custom colours, then
    // gradients, whose stops may use them, then the swatch list, the current style and the
    // symbols, which may use both. Definitions count when they stand in a defs element directly
    // under the root.
    std::vector<const xmlNode*> defs;
    for (const xmlNode* c = root->children; c; c = c->next)
        if (Is(c, "defs"))
            for (const xmlNode* d = c->children; d; d = d->next)
                if (d->type == XML_ELEMENT_NODE) defs.push_back(d);
    // Custom colours: swatches with their definition.
    for (const xmlNode* d : defs) {
        if (!Is(d, "linearGradient") || !IsSwatch(d)) continue;
        std::vector<double> v;
        AICustomColor def{};
        if (auto cmyk = Attr(d, "cmyk", kZelvaneNs); cmyk && svgns::ParseNumbers(*cmyk, v) && v.size() == 4) {
            def.kind = kCustomFourColor;
            def.f = {v[0], v[1], v[2], v[3]};
            // The file gives one form of the colour and the other is derived, so the definition
            // has both CMYK and RGB values.
            const Rgb rgb = RgbFromCmyk({v[0], v[1], v[2], v[3]});
            def.rgb = {rgb.r, rgb.g, rgb.b};
        } else if (auto rgb = Attr(d, "rgb", kZelvaneNs); rgb && svgns::ParseNumbers(*rgb, v) && v.size() == 3) {
            def.kind = kCustomThreeColor;
            def.rgb = {v[0], v[1], v[2]};
            const Cmyk alternate = CmykFromRgb({v[0], v[1], v[2]});
            def.f = {alternate.c, alternate.m, alternate.y, alternate.k};
        } else {
            continue;
        }
        def.flag = OwnFlag(d, "spot", true) ? kCustomSpotColor : 0;
        std::string name = AttrOr(d, "id");
        if (auto label = Attr(d, "label", kInkscapeNs); label && !label->empty()) name = *label;
        // The first definition of a name stands. The later element gets no entry in fSwatches, but
        // SwatchColor finds the colour by its name when a path uses it.
        if (fDoc->FindCustomColor(name)) continue;
        // A swatch given another colour in Inkscape is defined by the colour it shows now.
        if (std::optional<Rgb> shown = SwatchStopColor(d)) {
            // A temporary colour, needed because ScreenColor takes an AIColor and that points to a
            // custom colour. Comparing the hex forms ignores differences too small to show in
            // them, so a colour that was merely rounded in the file keeps its exact definition.
            CustomColor probe;
            probe.definition = def;
            AIColor full{};
            full.kind = kCustomColor;
            full.c.c = {&probe, 0};
            Rgb kept;
            if (ScreenColor(full, kept) && svgns::HexColor(kept) != svgns::HexColor(*shown)) {
                const Cmyk alternate = CmykFromRgb(*shown);
                def.kind = kCustomFourColor;
                def.f = {alternate.c, alternate.m, alternate.y, alternate.k};
                def.rgb = {shown->r, shown->g, shown->b};
            }
        }
        fSwatches.emplace(d, fDoc->NewCustomColor(name, def));
    }
    for (const xmlNode* d : defs)
        if ((Is(d, "linearGradient") || Is(d, "radialGradient")) && Attr(d, "gradient", kZelvaneNs)) OwnGradient(d);
    // The swatch list: [name, colour] pairs.
    if (auto list = Attr(root, "swatches", kZelvaneNs)) {
        // With exceptions turned off, unreadable text gives a discarded value. That is not an
        // array, so it takes the same way out as JSON of the wrong type.
        nlohmann::json swatches = nlohmann::json::parse(*list, nullptr, false);
        if (!swatches.is_array()) Warn("swatch", "zelvane:swatches of the svg element is not a JSON array (ignored)");
        for (const nlohmann::json& entry : swatches.is_array() ? swatches : nlohmann::json::array()) {
            AIColor color;
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string() ||
                !svgns::ParseColorText(entry[1].get<std::string>(), *fDoc, color)) {
                Warn("swatch", "swatch " + entry.dump() + " is not a name and a colour of the file (left out)");
                continue;
            }
            Swatch* sw = fDoc->InsertSwatch((int)fDoc->Swatches().size());
            sw->name = entry[0].get<std::string>();
            sw->color = color;
        }
    }
    // The current style, on a path that is only defined.
    for (const xmlNode* d : defs)
        if (Is(d, "path") && Attr(d, "role", kZelvaneNs) == "currentStyle") {
            Style base;
            double opacity = 1;
            fDoc->currentStyle = PathStyle(Compute(d, base), Matrix{}, {}, d, opacity);
        }
    // Symbols: every record first, as a definition may use a symbol listed after it.
    std::vector<std::pair<const xmlNode*, Symbol*>> symbols;
    for (const xmlNode* d : defs) {
        if (!Is(d, "symbol")) continue;
        std::optional<std::string> name = Attr(d, "symbol", kZelvaneNs);
        if (!name) continue;
        // The group is handed to the document without a place in any layer, and the symbol refers
        // to it as its definition. It is filled in the second loop.
        auto* group = static_cast<GroupArt*>(fDoc->AdoptDetached(std::make_unique<GroupArt>()));
        Symbol* symbol = fDoc->NewSymbol(*name, group);
        fOwnSymbols.emplace(d, symbol);
        symbols.emplace_back(d, symbol);
    }
    for (const auto& [node, symbol] : symbols) {
        // By now each symbol has its record, so a use inside a definition finds its target in
        // fOwnSymbols whatever the order in the file. The guard keeps the elements of the
        // definitions in the tree while they are read.
        KeepImported keep(fKeepImported);
        Style base;
        for (const xmlNode* c = node->children; c; c = c->next)
            if (Is(c, "g")) {
                FillGroup(c, base, Matrix{}, symbol->art, 1);
                break;
            }
    }
}

void Importer::OwnPaint(const xmlNode* n, const char* which, AIBoolean painted, AIColor& color)
{
    std::optional<std::string> text = Attr(n, which, kZelvaneNs);
    AIColor kept;
    // A kept colour can refine a paint but does not switch one on: a fill or stroke that the
    // picture leaves unpainted stays so.
    if (!painted || !text || !svgns::ParseColorText(*text, *fDoc, kept)) return;
    // The kept colour counts while the picture still shows it: the same sRGB, the same custom
    // colour (its tint), the same gradient (its exact placement).
    Rgb shown, keptRgb;
    // When the picture shows a plain colour where a custom colour was kept, the picture counts,
    // even if both look the same on the screen.
    if (color.kind == kThreeColor && ScreenColor(kept, keptRgb) && kept.kind != kCustomColor) {
        shown = {color.c.rgb.red, color.c.rgb.green, color.c.rgb.blue};
        if (svgns::HexColor(shown) == svgns::HexColor(keptRgb)) color = kept;
    } else if (color.kind == kCustomColor && kept.kind == kCustomColor && color.c.c.color == kept.c.c.color) {
        color = kept;
    } else if (color.kind == kGradient && kept.kind == kGradient && color.c.b.gradient == kept.c.b.gradient) {
        // The placement the picture gives, read back through sines and arc tangents, is the
        // kept one to within their rounding.
        const AIGradientStyle &a = color.c.b, &b = kept.c.b;
        // Absolute and relative tolerance in one: about 0.000001 for numbers near zero and about
        // 0.002 for numbers around 1000.
        auto close = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * (1 + std::fabs(x) + std::fabs(y)); };
        auto sameAngle = [&](double x, double y, double length) {
            // Angles are compared around the circle: -180 and 180 are 360 apart, which leaves a
            // remainder of 0. With a length of zero the direction means nothing and is not
            // compared.
            return length == 0 || close(std::remainder(x - y, 360.0), 0);
        };
        // The type decides what is compared: the place of the highlight for a radial gradient, the
        // direction for a linear one.
        const bool radial = static_cast<const Gradient*>(b.gradient)->gradientType == kRadialGradient;
        if (close(a.gradientOrigin.h, b.gradientOrigin.h) && close(a.gradientOrigin.v, b.gradientOrigin.v) &&
            close(a.gradientLength, b.gradientLength) && close(a.matrix.a, b.matrix.a) && close(a.matrix.b, b.matrix.b) &&
            close(a.matrix.c, b.matrix.c) && close(a.matrix.d, b.matrix.d) && close(a.matrix.tx, b.matrix.tx) &&
            close(a.matrix.ty, b.matrix.ty) &&
            (radial ? close(a.hiliteLength * a.gradientLength, b.hiliteLength * b.gradientLength) &&
                          sameAngle(a.hiliteAngle, b.hiliteAngle, a.hiliteLength)
                    : sameAngle(a.gradientAngle, b.gradientAngle, a.gradientLength)))
            color = kept;
    }
}

void Importer::OwnStyle(const xmlNode* n, AIPathStyle& style)
{
    // PathStyle has put the picture's paint into `style` by now, and OwnPaint compares the kept
    // colours with it. Where an attribute below is missing, the value already in the style stays.
    OwnPaint(n, "fill", style.fillPaint, style.fill.color);
    OwnPaint(n, "stroke", style.strokePaint, style.stroke.color);
    if (auto overprint = Attr(n, "overprint", kZelvaneNs)) {
        style.fill.overprint = overprint->find("fill") != std::string::npos;
        style.stroke.overprint = overprint->find("stroke") != std::string::npos;
    }
    style.clip = OwnFlag(n, "clip", style.clip);
    style.lockClip = OwnFlag(n, "lockClip", style.lockClip);
    if (auto resolution = Attr(n, "resolution", kZelvaneNs)) style.resolution = std::strtod(resolution->c_str(), nullptr);
}

// Selection, tags and live effects of an object.
void Importer::OwnFields(const xmlNode* n, ArtObject* art)
{
    if (OwnFlag(n, "selected", false)) art->attributes |= kArtSelected;
    for (auto [name, field] : {std::make_pair("tags", &art->tags), std::make_pair("effects", &art->effects)}) {
        std::optional<std::string> v = Attr(n, name, kZelvaneNs);
        if (!v) continue;
        // Tags have to be a JSON object and effects an array. Text that is not JSON comes back as
        // a discarded value instead of an exception and is reported together with the wrong types,
        // leaving the field untouched.
        nlohmann::json value = nlohmann::json::parse(*v, nullptr, false);
        if (value.is_discarded() || (std::strcmp(name, "tags") == 0 ? !value.is_object() : !value.is_array())) {
            Warn("attribute", "zelvane:" + std::string(name) + " of " + Describe(n) + " is not JSON " +
                                  (std::strcmp(name, "tags") == 0 ? "object" : "array") + " (ignored)");
            continue;
        }
        *field = std::move(value);
    }
}

void Importer::FillGroup(const xmlNode* g, const Style& parent, const Matrix& ctm, GroupArt* into, int depth)
{
    // Does for a detached group what Element and Build do for one placed in a layer: the groups of
    // symbols and plug-in art exist before their elements are read, so just the fields and
    // children are filled in.
    Style style = Compute(g, parent);
    into->opacity = style.opacity;
    CommonAttributes(g, style, into);
    into->clipped = OwnFlag(g, "clipped", false);
    Children(g, style, ctm, into, depth + 1);
    std::string id = UrlId(style.clipPath);
    const xmlNode* clip = id.empty() ? nullptr : Lookup(id);
    // After the children, so that the clipping path is added in front of them.
    if (clip && OwnClipArt(clip)) {
        into->clipped = true;
        OwnClip(clip, ctm, into, depth);
    }
}

// The clipping path of ours in a clipPath: the element that carries where it stood in its group.
const xmlNode* Importer::OwnClipArt(const xmlNode* clip)
{
    if (!Is(clip, "clipPath")) return nullptr;
    for (const xmlNode* c = clip->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Attr(c, "clip-index", kZelvaneNs)) return c;
    return nullptr;
}

// Our clipping group's clipping path: the art itself (with its style and fields) at its place
// among the group's art.
void Importer::OwnClip(const xmlNode* clip, const Matrix& ctm, ArtObject* group, int depth)
{
    KeepImported keep(fKeepImported);
    const xmlNode* art = OwnClipArt(clip);
    Style base;
    // Element may place nothing, for instance when a shape has no outline. A new element would be
    // the front child, so if the front child is the same before and after, there is nothing to
    // move.
    ArtObject* before = group->firstChild;
    Element(art, base, ctm, group, depth + 1);
    ArtObject* made = group->firstChild;
    if (!made || made == before) return;
    int index = std::atoi(AttrOr(art, "clip-index").c_str());
    ArtObject* behind = made;
    for (int i = 0; i < index && behind->next; ++i) behind = behind->next;
    if (behind != made) fDoc->Reorder(made, kPlaceBelow, behind);
}

// Art of ours that SVG has no element for: plug-in art, meshes and other art the host keeps.
ArtObject* Importer::OwnArt(const xmlNode* n, const std::string& type, const Style& style, const Matrix& ctm,
                            ArtObject* parent, int depth)
{
    if (type == "pluginArt") {
        auto plugin = std::make_unique<PluginArtObject>();
        plugin->pluginName = Attr(n, "plugin", kZelvaneNs).value_or("");
        plugin->opacity = style.opacity;
        CommonAttributes(n, style, plugin.get());
        auto* placed = static_cast<PluginArtObject*>(Place(std::move(plugin), parent));
        KeepImported keep(fKeepImported);
        std::function<void(const xmlNode*)> held = [&](const xmlNode* e) {
            for (const xmlNode* c = e->children; c; c = c->next) {
                // The held groups may stand in the element itself or in a defs inside it, and the
                // recursion covers both. A group whose role is neither result nor edit is passed
                // over.
                if (Is(c, "defs")) held(c);
                if (!Is(c, "g")) continue;
                const std::string role = Attr(c, "role", kZelvaneNs).value_or("");
                if (role != "result" && role != "edit") continue;
                // Adopted without a place in the art tree: the plug-in art refers to its result
                // and edit groups by pointer, and they are not its children.
                auto* group = static_cast<GroupArt*>(fDoc->AdoptDetached(std::make_unique<GroupArt>()));
                FillGroup(c, style, ctm, group, depth + 1);
                (role == "result" ? placed->result : placed->edit) = group;
            }
        };
        held(n);
        return placed;
    }
    // A type other than mesh becomes art of the mystery kind. Bounds and data are carried along
    // without being interpreted, so nothing of what the file kept is lost.
    auto art = std::make_unique<OpaqueArt>(type == "mesh" ? kMeshArt : kMysteryPathArt);
    std::vector<double> b;
    if (auto bounds = Attr(n, "bounds", kZelvaneNs); bounds && svgns::ParseNumbers(*bounds, b) && b.size() == 4)
        art->bounds = {b[0], b[1], b[2], b[3]};
    if (auto data = Attr(n, "data", kZelvaneNs)) {
        art->data = nlohmann::json::parse(*data, nullptr, false);
        if (art->data.is_discarded()) {
            Warn("attribute", "zelvane:data of " + Describe(n) + " is not JSON (ignored)");
            // A discarded value stands for failed parsing and is no JSON value to hold on to, so
            // null takes its place.
            art->data = nullptr;
        }
    }
    art->opacity = style.opacity;
    CommonAttributes(n, style, art.get());
    return Place(std::move(art), parent);
}

void Importer::Layers(xmlNode* root, const Style& rootStyle)
{
    // The top-level elements are not freed in this loop; Children frees the content of the layers
    // as it goes. The root's defs therefore stay readable to the end.
    for (xmlNode* c = root->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        std::optional<std::string> mode = Attr(c, "groupmode", kInkscapeNs);
        if (Is(c, "g") && mode && *mode == "layer") {
            Style style = Compute(c, rootStyle);
            std::string title;
            std::optional<std::string> label = Attr(c, "label", kInkscapeNs);
            if (label) title = *label;
            // Our files may name a layer "": only a layer without a label takes its id.
            if (title.empty() && !(fOwn && label)) title = AttrOr(c, "id", "Layer");
            // Later layers are painted on top: each new one becomes the top layer.
            Layer* layer = fDoc->InsertLayer(nullptr, kPlaceAboveAll, title);
            if (!layer) throw ImportError{fPath + ": the document model refused to add a layer"};
            layer->title = title;
            layer->visible = style.display && style.visible;
            if (auto locked = Attr(c, "insensitive", kSodipodiNs); locked && *locked != "false") layer->editable = false;
            layer->group->opacity = style.opacity;
            layer->group->blend = style.blend;
            if (fOwn) {
                layer->preview = OwnFlag(c, "preview", true);
                layer->printed = OwnFlag(c, "printed", true);
                layer->isTemplate = OwnFlag(c, "template", false);
                // The layer's group has a name, a lock and a hidden flag of its own, separate from
                // the title, `editable` and `visible` of the layer itself.
                GroupArt* group = layer->group;
                group->name = Attr(c, "name", kZelvaneNs).value_or("");
                if (OwnFlag(c, "locked", false)) group->attributes |= kArtLocked;
                if (OwnFlag(c, "hidden", false)) group->attributes |= kArtHidden;
                group->clipped = OwnFlag(c, "clipped", false);
                OwnFields(c, group);
            }
            Matrix ctm;
            if (auto t = Attr(c, "transform")) {
                std::string err;
                if (!svg::ParseTransform(*t, ctm, err)) {
                    Warn("transform", "transform of layer " + title + ": " + err + " (ignored)");
                    // The failed parse may have filled in part of the matrix, so it is set back to
                    // the identity.
                    ctm = Matrix{};
                }
            }
            if (!style.filter.empty()) Warn("filter", "filter on layer " + title + " (not imported)");
            if (!style.mask.empty()) Warn("mask", "mask on layer " + title + " (not imported; shown unmasked)");
            ArtObject* into = layer->group;
            if (!style.clipPath.empty()) {
                std::string id = UrlId(style.clipPath);
                const xmlNode* clip = id.empty() ? nullptr : Lookup(id);
                if (fOwn && clip && OwnClipArt(clip)) {
                    // Our clipped layer: the layer's own group clips.
                    layer->group->clipped = true;
                    Children(c, style, ctm, layer->group, 1);
                    OwnClip(clip, ctm, layer->group, 1);
                    continue;
                }
                if (clip && Is(clip, "clipPath")) {
                    // A clip path from another program becomes a clipping group inside the layer,
                    // while the layer's own group stays unclipped.
                    auto group = std::make_unique<GroupArt>();
                    group->clipped = true;
                    into = Place(std::move(group), layer->group);
                    Children(c, style, ctm, into, 1);
                    ClipPath(clip, c, ctm, into);
                    continue;
                }
                Warn("reference", "clip-path of layer " + title + " refers to " + style.clipPath +
                                      ", which is not a clip path of the file (shown unclipped)");
            }
            Children(c, style, ctm, into, 1);
            continue;
        }
        if (!IsSvg(c)) continue;
        static const char* const kNotDrawn[] = {"defs", "style", "title", "desc", "metadata", "symbol", "clipPath",
                                                "mask", "pattern", "marker", "linearGradient", "radialGradient",
                                                "filter", "script"};
        bool drawn = true;
        for (const char* nd : kNotDrawn) drawn = drawn && std::strcmp(Name(c), nd) != 0;
        if (!drawn) {
            if (std::strcmp(Name(c), "script") == 0) Warn("script", "script " + Describe(c) + " (not imported)");
            continue;
        }
        if (!fLooseLayer) {
            fLooseLayer = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
            if (!fLooseLayer) throw ImportError{fPath + ": the document model refused to add a layer"};
            fLooseLayer->title = "Layer 1";
        }
        // The walk starts from the identity here. Matrices stay in user space all the way down and
        // the page map is joined by Page where art is built, so joining it here as well would
        // apply it twice.
        Element(c, rootStyle, Matrix{}, fLooseLayer->group, 1);
    }
    // A drawing with nothing to draw still gets one layer, which then becomes the current one.
    if (fDoc->Layers().empty()) {
        Layer* layer = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
        if (layer) layer->title = "Layer 1";
    }
    if (!fDoc->Layers().empty()) fDoc->SetCurrentLayer(fDoc->Layers().front());
}

std::unique_ptr<Document> Importer::Run()
{
    xmlNode* root = xmlDocGetRootElement(fXml);
    if (!root || !IsSvg(root) || std::strcmp(Name(root), "svg") != 0)
        throw ImportError{fPath + ": line " + std::to_string(root ? xmlGetLineNo(root) : 1) + ": the root element is <" +
                          (root ? std::string(Name(root)) : std::string()) + ">, not <svg> (not an SVG drawing)"};
    fDoc = std::make_unique<Document>();
    fDoc->path = fPath;
    size_t slash = fPath.rfind('/');
    fDoc->fileName = slash == std::string::npos ? fPath : fPath.substr(slash + 1);
    fDoc->colorModel = kDocRGBColor;
    {
        // Needs the tree untouched: ids, style sheets and marks have to be complete before the
        // first style is computed or element freed. The survey's lists end with this block; what
        // the import goes on using is in fIds, fSheet and the marks on the nodes.
        Survey survey;
        SurveyTree(root, survey, false);
        MarkReferenced(survey);
    }
    for (const std::string& sel : fSheet.ignoredSelectors)
        Warn("css", "style sheet selector \"" + sel + "\" (not simple; its rules are not imported)");
    SetUpPage(root);
    // Set before the definitions and layers are read, because the builders ask this flag whether
    // to look at zelvane attributes. SetUpPage tests for the artboards attribute itself and does
    // not need it.
    fOwn = Attr(root, "colorModel", kZelvaneNs) || Attr(root, "artboards", kZelvaneNs);
    if (fOwn) {
        OwnDocument(root);
        OwnDefinitions(root);
    }
    Style base;
    Style rootStyle = Compute(root, base);
    if (Attr(root, "transform")) Warn("transform", "transform on the svg element (ignored)");
    Layers(root, rootStyle);
    FinishWarnings();
    // fDoc is a member, so it has to be moved explicitly; the importer has no document after this.
    return std::move(fDoc);
}

std::unique_ptr<Document> ParseAndImport(xmlParserCtxt* ctxt, xmlDoc* xml, const std::string& path, HostError& error,
                                         std::vector<std::string>& warnings)
{
    // Both the tree and the parser context belong to this function from here on and are freed
    // before it returns, so callers do not touch them again. A null tree means that parsing
    // failed, and the context is still needed to say why.
    if (!xml) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        // libxml2 ends its messages with a line break, which would split the sentence built below.
        std::string message = e && e->message ? e->message : "not well-formed XML";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        error = HostError{ErrorKind::BadInput, path + ": line " + std::to_string(e ? e->line : 0) + ": " + message +
                                                   " (not a readable SVG file)"};
        xmlFreeParserCtxt(ctxt);
        return nullptr;
    }
    std::unique_ptr<Document> doc;
    try {
        // The importer is a temporary and is gone before xmlFreeDoc runs, as its maps hold
        // pointers and views into the tree. An exception leaves `doc` null, and the tree is freed
        // all the same.
        doc = Importer(xml, path, warnings).Run();
    } catch (const ImportError& e) {
        error = HostError{ErrorKind::BadInput, e.message};
    } catch (const std::bad_alloc&) {
        error = HostError{ErrorKind::Io, path + ": not enough memory to read the drawing"};
    }
    xmlFreeDoc(xml);
    xmlFreeParserCtxt(ctxt);
    return doc;
}

// NONET keeps the parser from fetching anything over the network; the other two stop it from
// printing, as errors are read from the context instead. Entity replacement is not asked for,
// which is why AttrText has to cope with values in pieces. Without the option for huge input,
// libxml2's own limits on nesting and size stay in force.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

bool LooksLikeSvg(std::string_view head)
{
    // The two bytes that begin a gzip file pass without a look inside, so true means just that the
    // file may be an SVG. The same goes for other XML with a declaration in front; Run's test of
    // the root element decides in the end.
    if (head.size() >= 2 && (unsigned char)head[0] == 0x1f && (unsigned char)head[1] == 0x8b) return true;
    // The byte order mark of UTF-8 would hide the start of the text from the tests below.
    if (head.size() >= 3 && (unsigned char)head[0] == 0xEF && (unsigned char)head[1] == 0xBB && (unsigned char)head[2] == 0xBF)
        head.remove_prefix(3);
    head = svg::Trim(head);
    return head.rfind("<?xml", 0) == 0 || head.rfind("<svg", 0) == 0 || head.rfind("<!--", 0) == 0 ||
           head.rfind("<!DOCTYPE", 0) == 0;
}

namespace {

// The text handed to the parser in pieces, as a file would be. Handed over whole, a large drawing
// (above about 10 MB) can stop the parser with "Huge input lookup".
struct TextSource {
    // Refers to the caller's string, which has to stay alive and unchanged until the parse is
    // over; ParseText makes the source and finishes with it in one call.
    const std::string& text;
    size_t at = 0;
};

int ReadPiece(void* context, char* buffer, int length)
{
    auto* source = static_cast<TextSource*>(context);
    // Limited by the buffer and by what is left of the text. At the end it comes to 0, which tells
    // the parser that the input is over. A negative length counts as 0, since the cast would turn
    // it into a huge size.
    size_t n = std::min((size_t)std::max(length, 0), source->text.size() - source->at);
    std::memcpy(buffer, source->text.data() + source->at, n);
    source->at += n;
    return (int)n;
}

// There is nothing to close here: the string belongs to the caller, and ReadSvgDocument closes its
// file itself after the parse.
int ClosePieces(void*) { return 0; }

xmlParserCtxt* NewContext(const std::string& path, HostError& error)
{
    // May be called more than once, so each way in can make sure that the library is set up.
    xmlInitParser();
    xmlParserCtxt* ctxt = xmlNewParserCtxt();
    if (!ctxt) error = HostError{ErrorKind::Io, path + ": not enough memory to read the drawing"};
    return ctxt;
}

xmlDoc* ParseText(xmlParserCtxt* ctxt, const std::string& text, const std::string& path)
{
    TextSource source{text};
    // The path serves as the document's name. No encoding is given, so the parser takes it from
    // the byte order mark or the XML declaration.
    return xmlCtxtReadIO(ctxt, ReadPiece, ClosePieces, &source, path.c_str(), nullptr, kParseOptions);
}

// The file handed to the parser as it is read, so that its text is never held whole.
int ReadFilePiece(void* context, char* buffer, int length)
{
    FILE* f = static_cast<FILE*>(context);
    size_t n = std::fread(buffer, 1, (size_t)std::max(length, 0), f);
    // At the end of the file 0 ends the input. A read error gives -1 instead, so that the parse
    // fails and does not take the part read so far for the whole file.
    return n == 0 && std::ferror(f) ? -1 : (int)n;
}

}  // namespace

std::unique_ptr<Document> ReadSvgDocument(const std::string& path, HostError& error, std::vector<std::string>& warnings)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // Saved at once, because building the message may change errno.
        const int why = errno;
        error = HostError{why == ENOENT ? ErrorKind::NotFound : ErrorKind::Io,
                          "cannot read " + path + ": " + std::strerror(why)};
        return nullptr;
    }
    // The parser asks for a few KiB at a time: the file is read in larger pieces than stdio's
    // own (a buffer of the caller's, which glibc needs for any other size; it outlives `f`).
    constexpr size_t kReadPiece = 256 * 1024;
    std::unique_ptr<char[]> readBuffer(new char[kReadPiece]);
    // Has to come before the first read from the stream, as the C standard allows it just then.
    std::setvbuf(f, readBuffer.get(), _IOFBF, kReadPiece);
    unsigned char magic[2] = {0, 0};
    // A file shorter than two bytes counts as not compressed. The rewind gives the bytes back, so
    // the parser sees the file from its beginning.
    const bool gzipped = std::fread(magic, 1, 2, f) == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
    std::rewind(f);
    xmlParserCtxt* ctxt = NewContext(path, error);
    if (!ctxt) {
        std::fclose(f);
        return nullptr;
    }
    xmlDoc* xml = nullptr;
    if (gzipped) {
        // The parser's own file reading undoes gzip compression (.svgz).
        std::fclose(f);
        xml = xmlCtxtReadFile(ctxt, path.c_str(), nullptr, kParseOptions);
    } else {
        xml = xmlCtxtReadIO(ctxt, ReadFilePiece, ClosePieces, f, path.c_str(), nullptr, kParseOptions);
        // The parser has read the input to its end by now, so the file need not stay open during
        // the import.
        std::fclose(f);
    }
    return ParseAndImport(ctxt, xml, path, error, warnings);
}

std::unique_ptr<Document> ReadSvgDocumentText(const std::string& text, const std::string& path, HostError& error,
                                              std::vector<std::string>& warnings)
{
    xmlParserCtxt* ctxt = NewContext(path, error);
    if (!ctxt) return nullptr;
    xmlDoc* xml = ParseText(ctxt, text, path);
    return ParseAndImport(ctxt, xml, path, error, warnings);
}

std::unique_ptr<Document> ReadSvgDocumentText(std::string&& text, const std::string& path, HostError& error,
                                              std::vector<std::string>& warnings)
{
    xmlParserCtxt* ctxt = NewContext(path, error);
    if (!ctxt) return nullptr;
    xmlDoc* xml = ParseText(ctxt, text, path);
    // Swapping with an empty string releases the memory, where clear would keep it. The tree has
    // its own copies, so text and document need not be held at the same time while the import
    // runs.
    std::string().swap(text);  // the parsed tree holds what is needed from here on
    return ParseAndImport(ctxt, xml, path, error, warnings);
}

}  // namespace zvhost
