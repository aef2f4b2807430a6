// Writing the document model as a native document.
//
// Only fields that differ from their defaults (listed at the top of NativeDocumentReader.cpp) are
// written, always in the same order and layout, so that a file written, read and written again
// comes out byte for byte the same. Art nodes start with "type". Layout: one top-level field per
// line; one colour, swatch, gradient stop, art node or path segment per line; the contents of
// groups, compound paths and plug-in art indented below their node.
//
// The writer refuses what the reader would refuse (a pattern colour, a name that refers to an
// object the document no longer has, a number that is not finite, text that is not UTF-8, two
// custom colours of one name...), naming the JSON path of the field, so that a file it writes
// can always be read back. Colour components, tints and opacities are clamped to 0..1, the
// range the format holds.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "AIUnicodeString.h"
#include "base/Base64.h"
#include "formats/NativeDocument.h"
#include "formats/NativeFormat.h"
#include "formats/NativeJson.h"

namespace zvhost {

namespace {

using native::FormatError;

// Writes one document, once: Write() fills the three lookup sets, then appends to `out` while
// `path` tracks the field being written. A failure throws from wherever it is found, leaving
// `path` unwound only in part and `out` cut off mid-text, so after an exception the object must be
// dropped and the text discarded, as NativeDocumentText() does.
class Writer {
public:
    // Both arguments are kept as references, so the document and the string must outlive the
    // writer, and the document must not change while it is being written.
    Writer(const Document& doc, std::string& out) : d(doc), out(out) {}
    void Write();

private:
    // The message is prefixed with the current path, so callers push a key or index before
    // checking what lies below it. With an empty path, as for a bad top-level file name, the
    // message stands alone.
    [[noreturn]] void Fail(const std::string& what) const
    {
        std::string where = path.ToString();
        throw FormatError{where.empty() ? what : "field \"" + where + "\": " + what};
    }
    void Indent(int level) { out.append((size_t)level * 2, ' '); }

    // A top-level list of the document ("customColors", "layers", ...): one entry per line,
    // `each` writing an entry after StartEntry(); the path names the entry for error messages.
    template <class Items, class Each>
    void EntryList(const char* key, const Items& items, Each each)
    {
        path.PushKey(key);
        out += '[';
        // The counter is a member shared with StartEntry(), so one EntryList() must not run inside
        // another: the inner list would reset the outer one's position and spoil its commas and
        // path.
        fEntry = 0;
        for (const auto* item : items) {
            path.PushIndex(fEntry);
            each(item);
            path.Pop();
            ++fEntry;
        }
        // The closing bracket goes on its own line whether or not there were entries, so an empty
        // list would come out as a bracket pair over two lines. Write() avoids this by skipping
        // empty lists.
        out += '\n';
        Indent(1);
        out += ']';
        path.Pop();
    }
    // Ends the previous entry's line and indents the new one by two levels, four spaces. Entry 0
    // gets a bare newline and later ones a comma first. Each entry callback must call it exactly
    // once, before its own text.
    void StartEntry()
    {
        out += fEntry ? ",\n" : "\n";
        Indent(2);
    }
    // Index of the entry being written in the current EntryList(); it supplies both the path index
    // and the choice of separator.
    size_t fEntry = 0;
    // A field of an object written on one line.
    void Key(bool& first, const char* name)
    {
        if (!first) out += ", ";
        first = false;
        out += '"';
        out += name;
        out += "\": ";
    }
    // A field of an object written one field per line at `indent`.
    void LineKey(bool& first, int indent, const char* name)
    {
        out += first ? "\n" : ",\n";
        first = false;
        Indent(indent);
        out += '"';
        out += name;
        out += "\": ";
    }
    // `first` still being true means no LineKey() was written, so the object closes on the same
    // line as "{}". Otherwise the brace gets its own line at `indent`, which is the level of the
    // object and not of its fields.
    void CloseLines(bool first, int indent)
    {
        if (!first) {
            out += '\n';
            Indent(indent);
        }
        out += '}';
    }
    void Num(double v, const char* field)
    {
        // JSON has no notation for infinity or NaN, so they have to be stopped before
        // AppendNumber().
        if (!std::isfinite(v)) Fail(std::string("\"") + field + "\" is not a finite number");
        native::AppendNumber(out, v);
    }
    void NonNegative(double v, const char* field)
    {
        // NaN passes this comparison, since every ordering test on it is false, and is then
        // refused by Num().
        if (v < 0) Fail(std::string("\"") + field + "\" is negative, which the format does not hold");
        Num(v, field);
    }
    // Values outside the range are pulled to the nearer end, so 1.2 is written as 1 and -0.1 as 0.
    // Infinity is clamped the same way and does not fail; NaN has no nearer end and is refused.
    void Unit(double v, const char* field)
    {
        if (std::isnan(v)) Fail(std::string("\"") + field + "\" is not a number");
        Num(std::clamp(v, 0.0, 1.0), field);
    }
    void Bool(bool v) { out += v ? "true" : "false"; }
    void Str(const std::string& s, const char* field)
    {
        // The bytes are checked before being appended, because JSON text must be valid Unicode and
        // names or text in the document can hold arbitrary bytes.
        if (!ai::IsValidUTF8(s.data(), s.size())) Fail(std::string("\"") + field + "\" is not UTF-8 text");
        native::AppendString(out, s);
    }
    void Point(const AIRealPoint& p, const char* field)
    {
        out += '[';
        Num(p.h, field);
        out += ", ";
        Num(p.v, field);
        out += ']';
    }
    // `unit` selects clamping to 0..1, used for colour components; without it the numbers are
    // written as they are, as matrices and rectangles need.
    void Numbers(const double* v, int n, const char* field, bool unit)
    {
        out += '[';
        for (int i = 0; i < n; ++i) {
            if (i) out += ", ";
            if (unit) Unit(v[i], field);
            else Num(v[i], field);
        }
        out += ']';
    }
    void Matrix(const AIRealMatrix& m, const char* field)
    {
        const double v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        Numbers(v, 6, field, false);
    }
    void Rect(const AIRealRect& r, const char* field)
    {
        // The vertical axis points up, so top must not be less than bottom: top 100 with bottom 0
        // passes, top 0 with bottom 100 is refused. Equal edges pass, so a rectangle of no width
        // or height can be written.
        if (r.top < r.bottom || r.right < r.left)
            Fail(std::string("\"") + field + "\" has top below bottom or right left of left");
        // The order in the file is left, top, right, bottom, whatever order the struct declares
        // them in.
        const double v[4] = {r.left, r.top, r.right, r.bottom};
        Numbers(v, 4, field, false);
    }
    void Json(const nlohmann::json& value, const char* field)
    {
        // An error from AppendJson() knows nothing of the place in the document, so it is caught
        // and thrown again through Fail(), which adds the path and the field name.
        try {
            native::AppendJson(out, value);
        } catch (const FormatError& e) {
            Fail(std::string("\"") + field + "\": " + e.message);
        }
    }

    void Color(const AIColor& c, bool allowGradient, const char* field);
    void Style(const AIPathStyle& s);
    void CommonFields(const ArtObject* a, bool& first);
    bool HasCommonFields(const ArtObject* a) const;
    void Art(const ArtObject* a, int indent);
    void Children(const ArtObject* a, int indent, bool& first, bool pathsOnly);

    void CustomColors();
    void Gradients();
    void Swatches();
    void Symbols();
    void Layers();

    const Document& d;
    std::string& out;
    // Pushes and pops must balance by hand on each normal way out of a method; a missed Pop()
    // would put wrong paths in all later messages.
    native::JsonPath path;
    // The objects the document's lists hold, by address. A reference is looked up here before it
    // is followed, so a pointer to an object no longer in the document is compared but not
    // dereferenced.
    std::unordered_set<const _t_AICustomColor*> fColors;
    std::unordered_set<const _t_AIGradient*> fGradients;
    std::unordered_set<const Symbol*> fSymbols;
};

// A fill or stroke is painted when its flag is set and its colour is one.
bool Painted(AIBoolean flag, const AIColor& c) { return flag && c.kind != kNoneColor; }

// Returns a copy whose paint flags are cleared where the colour is none. A flag set over no colour
// then compares equal to an unpainted style, and Style() does not hand Color() a kind it refuses.
// The document itself is untouched.
AIPathStyle Normalized(const AIPathStyle& s)
{
    AIPathStyle n = s;
    n.fillPaint = Painted(s.fillPaint, s.fill.color);
    n.strokePaint = Painted(s.strokePaint, s.stroke.color);
    return n;
}

// Writes a colour as a one-line object whose first key tells its kind. There is no case for
// kNoneColor, so callers must deal with it first: Style() leaves the field out and Swatches()
// writes null, while a gradient stop without a colour ends in the default case and fails.
void Writer::Color(const AIColor& c, bool allowGradient, const char* field)
{
    out += '{';
    switch (c.kind) {
    case kGrayColor:
        out += "\"gray\": ";
        Unit(c.c.g.gray, field);
        break;
    case kFourColor: {
        const double v[4] = {c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black};
        out += "\"cmyk\": ";
        Numbers(v, 4, field, true);
        break;
    }
    case kThreeColor: {
        const double v[3] = {c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue};
        out += "\"rgb\": ";
        Numbers(v, 3, field, true);
        break;
    }
    case kCustomColor: {
        // The lookup must come before the cast below, which reads the name through the pointer.
        if (!c.c.c.color || !fColors.count(c.c.c.color))
            Fail(std::string("\"") + field + "\" refers to a custom colour that is not in the document");
        out += "\"custom\": ";
        Str(static_cast<const CustomColor*>(c.c.c.color)->name, field);
        // A tint of 0 is the default and is left out; other values are clamped when written.
        if (c.c.c.tint != 0) {
            out += ", \"tint\": ";
            Unit(c.c.c.tint, field);
        }
        break;
    }
    case kGradient: {
        if (!allowGradient) Fail(std::string("\"") + field + "\" is a gradient, which cannot be used here");
        const AIGradientStyle& g = c.c.b;
        if (!g.gradient || !fGradients.count(g.gradient))
            Fail(std::string("\"") + field + "\" refers to a gradient that is not in the document");
        out += "\"gradient\": ";
        Str(static_cast<const Gradient*>(g.gradient)->name, field);
        // The gradient's name has already been written in this object, so each optional field that
        // follows needs a comma before it.
        bool first = false;
        if (g.gradientOrigin.h != 0 || g.gradientOrigin.v != 0) {
            Key(first, "origin");
            Point(g.gradientOrigin, field);
        }
        if (g.gradientAngle != 0) {
            Key(first, "angle");
            Num(g.gradientAngle, field);
        }
        if (g.gradientLength != 0) {
            Key(first, "length");
            Num(g.gradientLength, field);
        }
        if (!native::SameMatrix(g.matrix, native::kIdentity)) {
            Key(first, "matrix");
            Matrix(g.matrix, field);
        }
        if (g.hiliteAngle != 0) {
            Key(first, "hiliteAngle");
            Num(g.hiliteAngle, field);
        }
        if (g.hiliteLength != 0) {
            Key(first, "hiliteLength");
            Num(g.hiliteLength, field);
        }
        break;
    }
    // Fail() does not return, so neither this case nor the next needs a break.
    case kPattern: Fail(std::string("\"") + field + "\" is a pattern, which the format does not hold");
    default: Fail(std::string("\"") + field + "\" has an unknown colour kind " + std::to_string((int)c.kind));
    }
    out += '}';
}

// Writes what differs from UnpaintedPathStyle(), so a style equal to it gives "{}". Callers decide
// whether the style field appears at all. The fields share `first`, which puts a comma before each
// one but the first written.
void Writer::Style(const AIPathStyle& raw)
{
    const AIPathStyle s = Normalized(raw);
    const AIPathStyle e = UnpaintedPathStyle();
    const AIStrokeStyle& k = s.stroke;
    bool first = true;
    out += '{';
    // A missing "fill" or "stroke" is how an unpainted one is recorded, so a colour left behind
    // under a cleared flag is not written.
    if (s.fillPaint) {
        Key(first, "fill");
        Color(s.fill.color, true, "fill");
    }
    if (s.strokePaint) {
        Key(first, "stroke");
        Color(k.color, true, "stroke");
    }
    if (k.width != e.stroke.width) {
        Key(first, "width");
        NonNegative(k.width, "width");
    }
    // The length bounds the loop below, so it is checked before the array is read; a larger count
    // would run past its end.
    if (k.dash.length < 0 || k.dash.length > kAIMaxDashComponents)
        Fail("the dash has " + std::to_string(k.dash.length) + " lengths; the format holds 0 to 6");
    if (k.dash.length > 0) {
        Key(first, "dash");
        out += '[';
        for (int i = 0; i < k.dash.length; ++i) {
            if (i) out += ", ";
            NonNegative(k.dash.array[i], "dash");
        }
        out += ']';
    }
    // The offset is tested apart from the dash lengths, so one set on a solid line is still kept.
    if (k.dash.offset != 0) {
        Key(first, "dashOffset");
        Num(k.dash.offset, "dashOffset");
    }
    if (k.cap != e.stroke.cap) {
        // The 3 is the number of names to search in the table. A cap without a name gives null and
        // has to be refused before the name is appended.
        const char* name = native::NameOf(native::kCapNames, 3, k.cap);
        if (!name) Fail("unknown line cap " + std::to_string((int)k.cap));
        Key(first, "cap");
        out += '"';
        out += name;
        out += '"';
    }
    if (k.join != e.stroke.join) {
        const char* name = native::NameOf(native::kJoinNames, 3, k.join);
        if (!name) Fail("unknown line join " + std::to_string((int)k.join));
        Key(first, "join");
        out += '"';
        out += name;
        out += '"';
    }
    if (k.miterLimit != e.stroke.miterLimit) {
        Key(first, "miter");
        NonNegative(k.miterLimit, "miter");
    }
    // Writes a flag only when set, so a missing flag means false. The overprint flags do not
    // depend on the paint flags: overprintFill is written even for an unpainted fill.
    auto flag = [&](AIBoolean v, const char* name) {
        if (v) {
            Key(first, name);
            out += "true";
        }
    };
    flag(s.fill.overprint, "overprintFill");
    flag(k.overprint, "overprintStroke");
    flag(s.evenodd, "evenodd");
    flag(s.clip, "clip");
    flag(s.lockClip, "lockClip");
    if (s.resolution != e.resolution) {
        Key(first, "resolution");
        NonNegative(s.resolution, "resolution");
    }
    out += '}';
}

// Tells whether CommonFields() would write anything, so that Layers() can leave out an empty
// "group" object. The two must test the same fields: one added only to CommonFields() would be
// lost for a layer's group that has nothing else set.
bool Writer::HasCommonFields(const ArtObject* a) const
{
    return !a->name.empty() || (a->attributes & (kArtSelected | kArtLocked | kArtHidden)) ||
           !a->tags.empty() || a->opacity != 1.0 || a->blend != "normal" ||
           !a->effects.empty();
}

// Writes the fields that each kind of art shares. Art() calls it after "type", with `first`
// already false; Layers() calls it at the start of a new object, with `first` true.
void Writer::CommonFields(const ArtObject* a, bool& first)
{
    if (!a->name.empty()) {
        Key(first, "name");
        Str(a->name, "name");
    }
    if (a->attributes & kArtSelected) {
        Key(first, "selected");
        out += "true";
    }
    if (a->attributes & kArtLocked) {
        Key(first, "locked");
        out += "true";
    }
    if (a->attributes & kArtHidden) {
        Key(first, "hidden");
        out += "true";
    }
    if (!a->tags.empty()) {
        // An empty or null value was skipped by the test above, so what gets here must be an
        // object, and its members must be plain values: a tag holding an array, an object or null
        // is refused.
        if (!a->tags.is_object()) Fail("\"tags\" is not an object");
        for (auto it = a->tags.begin(); it != a->tags.end(); ++it)
            if (!it->is_string() && !it->is_number() && !it->is_boolean())
                Fail("the tag " + it.key() + " is not a string, a number or a boolean");
        Key(first, "tags");
        Json(a->tags, "tags");
    }
    if (a->opacity != 1.0) {
        Key(first, "opacity");
        Unit(a->opacity, "opacity");
    }
    if (a->blend != "normal") {
        // Since the name must be one of the known blending modes, it can be put between quotes
        // below without escaping.
        if (!native::IsBlendModeName(a->blend)) Fail("\"blend\" is not a blending mode name: " + a->blend);
        Key(first, "blend");
        out += '"';
        out += a->blend;
        out += '"';
    }
    if (!a->effects.empty()) {
        if (!a->effects.is_array()) Fail("\"effects\" is not an array");
        for (const auto& e : a->effects) {
            // find() is called on objects only; for other kinds the end iterator stands in. The
            // next line then tests for an object and for a found name before it reads through the
            // iterator.
            auto name = e.is_object() ? e.find("name") : e.end();
            if (!e.is_object() || name == e.end() || !name->is_string()) Fail("an effect has no \"name\"");
        }
        Key(first, "effects");
        Json(a->effects, "effects");
    }
}

// Writes the child list of a node whose own line is at `indent`: children go one level deeper and
// the closing bracket lines up with the node. A node without children gets no "children" field.
void Writer::Children(const ArtObject* a, int indent, bool& first, bool pathsOnly)
{
    if (!a->firstChild) return;
    Key(first, "children");
    out += "[\n";
    path.PushKey("children");
    size_t i = 0;
    for (const ArtObject* c = a->firstChild; c; c = c->next, ++i) {
        path.PushIndex(i);
        // The index is already on the path here, so the message names the offending member and not
        // just the compound path.
        if (pathsOnly && c->type != kPathArt) Fail("a member of a compound path is not a path");
        Indent(indent + 1);
        Art(c, indent + 1);
        out += c->next ? ",\n" : "\n";
        path.Pop();
    }
    path.Pop();
    Indent(indent);
    out += ']';
}

// Writes a node from its opening brace to its closing one. The caller has already written the
// indentation or key before it and adds the separator after it. `indent` is the level of the line
// the node starts on and matters only for the lines nested inside. Groups, compound paths and
// plug-in art come back here for the art they hold.
void Writer::Art(const ArtObject* a, int indent)
{
    const char* typeName = native::ArtTypeName(a->type);
    // Checked before anything is written for the node, since the name is appended as a C string
    // and must not be null.
    if (!typeName) Fail("art of type " + std::to_string(a->type) + " has no form in the format");
    out += "{\"type\": \"";
    out += typeName;
    out += '"';
    // "type" is already in the object, so every later key needs a comma.
    bool first = false;
    CommonFields(a, first);
    switch (a->type) {
    case kPathArt: {
        const auto* p = static_cast<const PathArt*>(a);
        if (p->closed) {
            Key(first, "closed");
            out += "true";
        }
        // The style is normalized before comparing, so a path whose paint flags are set over no
        // colour counts as unpainted and gets no "style" field.
        if (!native::SameStyle(Normalized(p->style), UnpaintedPathStyle())) {
            Key(first, "style");
            path.PushKey("style");
            Style(p->style);
            path.Pop();
        }
        if (!p->segments.empty()) {
            Key(first, "segments");
            out += "[\n";
            path.PushKey("segments");
            for (size_t i = 0; i < p->segments.size(); ++i) {
                const AIPathSegment& s = p->segments[i];
                path.PushIndex(i);
                Indent(indent + 1);
                out += "{\"p\": ";
                Point(s.p, "p");
                // A handle lying exactly on its anchor is left out. With the anchor and "in" at
                // (10, 20) and "out" at (30, 20), "p" and "out" are written and "in" is not. The
                // comparison is exact, so a handle off by the smallest amount is kept.
                if (s.in.h != s.p.h || s.in.v != s.p.v) {
                    out += ", \"in\": ";
                    Point(s.in, "in");
                }
                if (s.out.h != s.p.h || s.out.v != s.p.v) {
                    out += ", \"out\": ";
                    Point(s.out, "out");
                }
                // Segments are corners by default, so only smooth ones carry the field.
                if (!s.corner) out += ", \"corner\": false";
                out += i + 1 < p->segments.size() ? "},\n" : "}\n";
                path.Pop();
            }
            path.Pop();
            Indent(indent);
            out += ']';
        }
        break;
    }
    // The last argument restricts the members to paths; a group takes any art the format has a
    // name for.
    case kCompoundPathArt: Children(a, indent, first, true); break;
    case kGroupArt:
        if (static_cast<const GroupArt*>(a)->clipped) {
            Key(first, "clipped");
            out += "true";
        }
        Children(a, indent, first, false);
        break;
    case kTextFrameArt:
    case kLegacyTextArt: {
        const auto* t = static_cast<const TextArt*>(a);
        if (!t->text.empty()) {
            Key(first, "text");
            Str(t->text, "text");
        }
        if (!t->font.empty()) {
            Key(first, "font");
            Str(t->font, "font");
        }
        if (t->size != 12.0) {
            // Written as a negated test so that NaN is refused along with zero and negative sizes.
            // Infinity passes here and is stopped by Num().
            if (!(t->size > 0)) Fail("\"size\" is not a type size > 0");
            Key(first, "size");
            Num(t->size, "size");
        }
        if (t->origin.h != 0 || t->origin.v != 0) {
            Key(first, "origin");
            Point(t->origin, "origin");
        }
        if (!native::SameMatrix(t->matrix, native::kIdentity)) {
            Key(first, "matrix");
            Matrix(t->matrix, "matrix");
        }
        if (!native::SameStyle(Normalized(t->style), UnpaintedPathStyle())) {
            Key(first, "style");
            path.PushKey("style");
            Style(t->style);
            path.Pop();
        }
        break;
    }
    case kPlacedArt:
    case kRasterArt: {
        const auto* im = static_cast<const ImageArt*>(a);
        const AIRealRect& b = im->bounds;
        // Bounds of four zeros are the default and are left out; if any edge differs, all four are
        // written.
        if (b.left != 0 || b.top != 0 || b.right != 0 || b.bottom != 0) {
            Key(first, "bounds");
            Rect(b, "bounds");
        }
        if (!im->file.empty()) {
            Key(first, "file");
            Str(im->file, "file");
        }
        // The file name and the embedded picture are independent, so an image may have both, one
        // or neither. Base64 uses no character that JSON must escape, so the text goes straight
        // between the quotes.
        if (!im->png.empty()) {
            Key(first, "png");
            out += '"';
            out += EncodeBase64(im->png.data(), im->png.size());
            out += '"';
        }
        break;
    }
    case kSymbolArt: {
        const auto* s = static_cast<const SymbolArt*>(a);
        // The instance is recorded by the symbol's name, so the pointer must be found among the
        // document's symbols before the name is read.
        if (!s->symbol || !fSymbols.count(s->symbol)) Fail("a symbol instance refers to a symbol the document does not have");
        Key(first, "symbol");
        Str(s->symbol->name, "symbol");
        if (!native::SameMatrix(s->matrix, native::kIdentity)) {
            Key(first, "matrix");
            Matrix(s->matrix, "matrix");
        }
        break;
    }
    case kPluginArt: {
        const auto* pa = static_cast<const PluginArtObject*>(a);
        if (!pa->pluginName.empty()) {
            Key(first, "plugin");
            Str(pa->pluginName, "plugin");
        }
        // Each name serves both as the JSON key and as the path step. Either group may be absent
        // and is then skipped; "result" comes before "edit" when both are there.
        for (auto [held, name] : {std::make_pair(pa->result, "result"), std::make_pair(pa->edit, "edit")}) {
            if (!held) continue;
            path.PushKey(name);
            if (held->type != kGroupArt) Fail("plug-in art's art is not a group");
            Key(first, name);
            // The held group starts on this node's own line, so it is given the same `indent` and
            // its children land one level below the plug-in art.
            Art(held, indent);
            path.Pop();
        }
        break;
    }
    case kMeshArt:
    case kMysteryPathArt:
        // The type code alone does not prove the class, hence the checked cast. An object of
        // another class is written with its type and common fields only.
        if (const auto* o = dynamic_cast<const OpaqueArt*>(a)) {
            const AIRealRect& b = o->bounds;
            if (b.left != 0 || b.top != 0 || b.right != 0 || b.bottom != 0) {
                Key(first, "bounds");
                Rect(b, "bounds");
            }
            if (!o->data.is_null()) {
                Key(first, "data");
                Json(o->data, "data");
            }
        }
        break;
    }
    out += '}';
}

// ------------------------------------------------------------------ document parts

void Writer::CustomColors()
{
    // Colours refer to these entries by name, so a repeated name would make a reference ambiguous.
    // Gradients() and Symbols() keep the same rule for the same reason.
    std::unordered_set<std::string> names;
    EntryList("customColors", d.CustomColors(), [&](const CustomColor* c) {
        if (c->name.empty()) Fail("a custom colour has no name");
        if (!names.insert(c->name).second) Fail("two custom colours are named " + c->name);
        StartEntry();
        out += "{\"name\": ";
        Str(c->name, "name");
        // Any definition other than kCustomThreeColor is written from its four-colour member.
        if (c->definition.kind == kCustomThreeColor) {
            const double v[3] = {c->definition.rgb.red, c->definition.rgb.green, c->definition.rgb.blue};
            out += ", \"rgb\": ";
            Numbers(v, 3, "rgb", true);
        } else {
            const AIFourColorStyle& f = c->definition.f;
            const double v[4] = {f.cyan, f.magenta, f.yellow, f.black};
            out += ", \"cmyk\": ";
            Numbers(v, 4, "cmyk", true);
        }
        if (c->definition.flag & kCustomSpotColor) out += ", \"spot\": true";
        out += '}';
    });
}

void Writer::Gradients()
{
    std::unordered_set<std::string> names;
    EntryList("gradients", d.Gradients(), [&](const Gradient* g) {
        if (g->name.empty()) Fail("a gradient has no name");
        if (!names.insert(g->name).second) Fail("two gradients are named " + g->name);
        // Checked before the entry is started; it also means the stops list below is not empty.
        if (g->stops.size() < 2) Fail("a gradient has fewer than two stops");
        StartEntry();
        out += "{\"name\": ";
        Str(g->name, "name");
        if (g->gradientType == kRadialGradient) out += ", \"type\": \"radial\"";
        else if (g->gradientType != kLinearGradient) Fail("unknown gradient type " + std::to_string(g->gradientType));
        out += ", \"stops\": [\n";
        path.PushKey("stops");
        for (size_t k = 0; k < g->stops.size(); ++k) {
            const AIGradientStop& s = g->stops[k];
            path.PushIndex(k);
            Indent(3);
            out += "{\"color\": ";
            // Passing false keeps gradients out of gradient stops; gray, CMYK, RGB and custom
            // colours are accepted.
            Color(s.color, false, "color");
            out += ", \"ramp\": ";
            // Positions run from 0 to 100, so a stop at 104 is written as 100. The ramp is written
            // even at an end of the range, while a midpoint of 50 is left out as the default.
            Num(std::clamp(s.rampPoint, 0.0, 100.0), "ramp");
            if (s.midPoint != 50) {
                out += ", \"mid\": ";
                Num(std::clamp(s.midPoint, 0.0, 100.0), "mid");
            }
            if (s.opacity != 1) {
                out += ", \"opacity\": ";
                Unit(s.opacity, "opacity");
            }
            out += k + 1 < g->stops.size() ? "},\n" : "}\n";
            path.Pop();
        }
        path.Pop();
        Indent(2);
        out += "]}";
    });
}

// Unlike the other lists, names may be empty or repeated, because nothing written here refers to a
// swatch by name.
void Writer::Swatches()
{
    EntryList("swatches", d.Swatches(), [&](const Swatch* s) {
        StartEntry();
        out += '{';
        if (!s->name.empty()) {
            out += "\"name\": ";
            Str(s->name, "name");
            out += ", ";
        }
        out += "\"color\": ";
        // A swatch of no colour is written as null, as Color() would refuse it.
        if (s->color.kind == kNoneColor) out += "null";
        else Color(s->color, true, "color");
        out += '}';
    });
}

void Writer::Symbols()
{
    std::unordered_set<std::string> names;
    EntryList("symbols", d.Symbols(), [&](const Symbol* s) {
        if (s->name.empty()) Fail("a symbol has no name");
        if (!names.insert(s->name).second) Fail("two symbols are named " + s->name);
        if (!s->art) Fail("a symbol has no art");
        StartEntry();
        out += "{\"name\": ";
        Str(s->name, "name");
        out += ", \"art\": ";
        path.PushKey("art");
        // List entries stand at level 2 and the art starts on the entry's own line, so its nested
        // lines are indented from there.
        Art(s->art, 2);
        path.Pop();
        out += '}';
    });
}

// Writes each layer with one field per line at level 3 and its art at level 4. The layer's group
// is not written as an art node: its common fields go under "group" and its children under "art".
void Writer::Layers()
{
    EntryList("layers", d.Layers(), [&](const Layer* layer) {
        StartEntry();
        out += '{';
        bool first = true;
        if (!layer->title.empty()) {
            LineKey(first, 3, "title");
            Str(layer->title, "title");
        }
        // A flag is written when it differs from its default. Four of them default to true and
        // "template" to false, so an ordinary visible layer carries none.
        auto flag = [&](bool v, bool byDefault, const char* name) {
            if (v == byDefault) return;
            LineKey(first, 3, name);
            Bool(v);
        };
        flag(layer->visible, true, "visible");
        flag(layer->preview, true, "preview");
        flag(layer->editable, true, "editable");
        flag(layer->printed, true, "printed");
        flag(layer->isTemplate, false, "template");
        const GroupArt* group = layer->group;
        if (!group) Fail("the layer has no group");
        if (HasCommonFields(group) || group->clipped) {
            LineKey(first, 3, "group");
            path.PushKey("group");
            out += '{';
            bool groupFirst = true;
            CommonFields(group, groupFirst);
            if (group->clipped) {
                Key(groupFirst, "clipped");
                out += "true";
            }
            out += '}';
            path.Pop();
        }
        // A layer without art gets no "art" field, so a layer with nothing but defaults comes out
        // as "{}".
        if (group->firstChild) {
            LineKey(first, 3, "art");
            out += "[\n";
            path.PushKey("art");
            size_t k = 0;
            for (const ArtObject* a = group->firstChild; a; a = a->next, ++k) {
                path.PushIndex(k);
                Indent(4);
                Art(a, 4);
                out += a->next ? ",\n" : "\n";
                path.Pop();
            }
            path.Pop();
            Indent(3);
            out += ']';
        }
        CloseLines(first, 2);
    });
}

// Writes the whole document in a fixed order of fields, in which custom colours, gradients and
// symbols each come before the layers that refer to them.
void Writer::Write()
{
    // The sets must be full before anything else is written, since Color() and Art() refuse any
    // reference not found in them. Filling them up front also makes the test independent of the
    // order within the lists.
    for (const CustomColor* c : d.CustomColors()) fColors.insert(c);
    for (const Gradient* g : d.Gradients()) fGradients.insert(g);
    for (const Symbol* s : d.Symbols()) fSymbols.insert(s);

    out += "{\n  \"format\": \"zvdoc\",\n  \"version\": 1";
    // The two header fields are written for any document, so every LineKey() from here on needs a
    // comma.
    bool first = false;
    if (!d.fileName.empty()) {
        LineKey(first, 1, "file");
        Str(d.fileName, "file");
    }
    if (d.rulerUnits != kPointsUnits) {
        const char* name = RulerUnitsName(d.rulerUnits);
        if (!name) Fail("the ruler unit code " + std::to_string(d.rulerUnits) + " has no name in the format");
        LineKey(first, 1, "rulerUnits");
        out += '"';
        out += name;
        out += '"';
    }
    if (d.colorModel != kDocCMYKColor) {
        const char* name = native::NameOf(native::kColorModelNames, 3, d.colorModel);
        if (!name) Fail("the colour model " + std::to_string(d.colorModel) + " has no name in the format");
        LineKey(first, 1, "colorModel");
        out += '"';
        out += name;
        out += '"';
    }
    if (d.isolationMode) {
        LineKey(first, 1, "isolationMode");
        out += "true";
    }
    const AIRealRect& dflt = native::kDefaultArtboard;
    // The field is left out only for exactly one artboard with the default bounds. A document with
    // no artboards gets an empty list, which keeps it apart from one with the default.
    const bool defaultArtboards = d.artboards.size() == 1 && d.artboards[0].bounds.left == dflt.left &&
                                  d.artboards[0].bounds.top == dflt.top && d.artboards[0].bounds.right == dflt.right &&
                                  d.artboards[0].bounds.bottom == dflt.bottom;
    if (!defaultArtboards) {
        LineKey(first, 1, "artboards");
        path.PushKey("artboards");
        out += '[';
        for (size_t i = 0; i < d.artboards.size(); ++i) {
            path.PushIndex(i);
            if (i) out += ", ";
            Rect(d.artboards[i].bounds, "artboard");
            path.Pop();
        }
        out += ']';
        path.Pop();
    }
    if (!d.CustomColors().empty()) {
        LineKey(first, 1, "customColors");
        CustomColors();
    }
    if (!d.Gradients().empty()) {
        LineKey(first, 1, "gradients");
        Gradients();
    }
    if (!d.Swatches().empty()) {
        LineKey(first, 1, "swatches");
        Swatches();
    }
    // This comparison is with DefaultPathStyle(), whereas Style() leaves out what matches
    // UnpaintedPathStyle(). A missing field therefore stands for the first and fields missing
    // inside the object for the second; the two must not be swapped.
    if (!native::SameStyle(Normalized(d.currentStyle), DefaultPathStyle())) {
        LineKey(first, 1, "currentStyle");
        path.PushKey("currentStyle");
        Style(d.currentStyle);
        path.Pop();
    }
    if (!d.Symbols().empty()) {
        LineKey(first, 1, "symbols");
        Symbols();
    }
    if (!d.Layers().empty()) {
        LineKey(first, 1, "layers");
        Layers();
    }
    out += "\n}\n";
}

// An upper estimate of the text's size, so that it is allocated once instead of growing by
// copies (which for a large document costs as much as writing it).
size_t EstimatedSize(const ArtObject* a)
{
    size_t size = 0;
    // Takes in the node, its following siblings and, by recursion, their children. Null gives 0,
    // so callers need not test for missing art.
    for (; a; a = a->next) {
        // A path named with 4 characters and having 10 segments counts 256 + 4 + 640 = 900 bytes.
        // For images the factor 4 / 3 is the growth of Base64, so 300 bytes of PNG count as 400.
        size += 256 + a->name.size();
        if (a->type == kPathArt) size += 64 * static_cast<const PathArt*>(a)->segments.size();
        else if (a->type == kTextFrameArt || a->type == kLegacyTextArt) size += 2 * static_cast<const TextArt*>(a)->text.size();
        else if (a->type == kPlacedArt || a->type == kRasterArt) size += static_cast<const ImageArt*>(a)->png.size() * 4 / 3;
        else if (a->type == kPluginArt) {
            const auto* p = static_cast<const PluginArtObject*>(a);
            size += EstimatedSize(p->result) + EstimatedSize(p->edit);
        }
        size += EstimatedSize(a->firstChild);
    }
    return size;
}

}  // namespace

// Replaces `text` with the written document. On failure `text` is left empty and the error tells
// why: BadInput for something the format cannot hold, Io when memory runs out.
HostError NativeDocumentText(const Document& doc, std::string& text)
{
    text.clear();
    try {
        // A fixed part plus 128 bytes per custom colour and swatch: 3 colours and 5 swatches give
        // 4096 + 1024 = 5120. A wrong guess costs speed or memory, not correctness, as the string
        // still grows when needed.
        size_t estimate = 4096 + 128 * (doc.CustomColors().size() + doc.Swatches().size());
        for (const Gradient* g : doc.Gradients()) estimate += 256 + 128 * g->stops.size();
        for (const Symbol* s : doc.Symbols()) estimate += 256 + EstimatedSize(s->art);
        // A layer without a group counts as no art here; Layers() reports it later with its path.
        for (const Layer* l : doc.Layers()) estimate += 256 + (l->group ? EstimatedSize(l->group->firstChild) : 0);
        // Inside the try block because reserving the estimate can itself run out of memory.
        text.reserve(estimate);
        Writer(doc, text).Write();
    } catch (const FormatError& e) {
        // Drops the part written before the failure, so a caller does not get a truncated
        // document.
        text.clear();
        return HostError{ErrorKind::BadInput, e.message};
    } catch (const std::bad_alloc&) {
        text.clear();
        return HostError{ErrorKind::Io, "not enough memory to write the document"};
    }
    return {};
}

}  // namespace zvhost
