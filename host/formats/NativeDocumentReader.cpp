// Reading native documents into the document model.
//
// The document. Fields marked * are required; any other may be left out and then has the value
// given after it.
//   format*        "zvdoc"
//   version*       1
//   file           the name the document reports; default: the name of the file read
//   rulerUnits     "pt" | "mm" | "cm" | "in" | "pc" | "px" | "q"; "pt"
//   colorModel     "cmyk" | "rgb" | "gray"; "cmyk"
//   isolationMode  whether the document is in isolation mode; false
//   artboards      [[left, top, right, bottom], ...] with top >= bottom and right >= left;
//                  [[0, 792, 612, 0]] (US Letter); [] for none
//   customColors   [{name*, cmyk*: [c, m, y, k] or rgb*: [r, g, b], spot: false}], names unique
//   gradients      [{name*, type: "linear" | "radial", stops*: [{color*, ramp*: 0..100,
//                  mid: 50 (0..100), opacity: 1 (0..1)}]}], names unique, at least two stops,
//                  a stop's colour is gray, cmyk, rgb or custom
//   swatches       [{name: "", color*: a colour or null}]
//   currentStyle   the style new paths get (a style); a black 1 pt stroke and no fill
//   symbols        [{name*, art*: a group node}], names unique
//   layers         [{title: "", visible: true, preview: true, editable: true, printed: true,
//                  template: false, group: {}, art: [art nodes, front to back]}], top layer first.
//                  "group" holds the layer group's own fields: name, selected, locked, hidden,
//                  tags, opacity, blend, effects, clipped (defaults as for art nodes).
// An art node has a "type"* and these fields:
//   every type     name: "", selected: false, locked: false, hidden: false, tags: {} (values are
//                  strings, numbers or booleans), opacity: 1 (0..1), blend: "normal" (one of
//                  BlendModeNames()), effects: [] (live effects: objects with a "name"; their
//                  other fields are kept as read)
//   "path"         closed: false, segments: [] of {p*: [x, y], in: p, out: p, corner: true},
//                  style: {}
//   "compound"     children: [] (path nodes; the members carry the style)
//   "group"        clipped: false, children: []
//   "text", "legacyText"  text: "", font: "" (the host's default), size: 12 (> 0),
//                  origin: [0, 0] (baseline start), matrix: [1, 0, 0, 1, 0, 0], style: {}
//   "placed", "raster"  bounds: [0, 0, 0, 0], file: "" (a linked image, relative to the
//                  document's folder), png: "" (an embedded PNG file in base64)
//   "symbol"       symbol* (a name from "symbols"), matrix: [1, 0, 0, 1, 0, 0]
//   "pluginArt"    plugin: "" (the plug-in art's kind), result, edit (group nodes; none when
//                  left out)
//   "mesh", "mystery"  bounds: [0, 0, 0, 0], data: null (any JSON value, kept as read)
// A matrix is [a, b, c, d, tx, ty]: x' = a x + c y + tx, y' = b x + d y + ty.
// A style: fill: null, stroke: null (a colour, or null for no paint), width: 1 (>= 0),
//   dash: [] (at most 6 lengths >= 0; [] is solid), dashOffset: 0, cap: "butt" | "round" |
//   "projecting", join: "miter" | "round" | "bevel", miter: 4 (>= 0), overprintFill: false,
//   overprintStroke: false, evenodd: false, clip: false, lockClip: false, resolution: 800 (>= 0).
// A colour: {"gray": g} (0 white .. 1 black) | {"cmyk": [c, m, y, k]} | {"rgb": [r, g, b]}
//   (components 0..1) | {"custom": name, "tint": 0} (a name from customColors; tint 0 = full
//   strength .. 1 = none) | {"gradient": name, "origin": [0, 0], "angle": 0, "length": 0,
//   "matrix": [1, 0, 0, 1, 0, 0], "hiliteAngle": 0, "hiliteLength": 0}.
//
// Anything else is refused: an unknown field, a field given twice, a value of the wrong kind or
// out of range, a name that refers to nothing. The message names the file, the line, the JSON
// path of the field and what was expected.
//
// Cost: one pass over the text to locate the top-level fields (which may come in any order),
// then one pass that builds the model, reading colours, gradients and symbols before the art
// that refers to them by name (hash maps, no searching). Within an art node the reader needs the
// "type" first; the writer puts it first, and for a node that has it later the reader looks
// ahead for it and reads the node from its start again.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/Base64.h"
#include "formats/NativeDocument.h"
#include "formats/NativeFormat.h"
#include "formats/NativeJson.h"

namespace zvhost {

namespace {

using native::FormatError;
using native::JsonPull;

// Finds a key by linear search and gives its position in `names`. Callers use that position both
// as a `switch` case and as a bit number, so a table's order has to match its enum or its case
// numbers. -1 stands for an unknown key and has to be dealt with before Bit() is applied, as a
// negative shift is undefined.
int FieldIndex(std::string_view key, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (key == names[i]) return i;
    return -1;
}

// Joins the names whose bit is set in `mask`, for the messages about unknown fields. With the art
// field table and kLayerGroupFields, for instance, "type" is left out and the list starts with
// "name" and ends with "clipped". The shift limits a table to 32 names.
std::string FieldList(const char* const* names, int count, uint32_t mask = ~0u)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (!(mask & (1u << i))) continue;
        if (!s.empty()) s += ", ";
        s += names[i];
    }
    return s;
}

// ---- art node fields
enum ArtField {
    // An enumerator's position is its bit in the field masks and its index in kArtFields, so a new
    // field goes at the same place in both. There are 27 now, and the 32-bit masks leave room for
    // five more.
    kFType, kFName, kFSelected, kFLocked, kFHidden, kFTags, kFOpacity, kFBlend, kFEffects,
    kFClosed, kFSegments, kFStyle, kFChildren, kFClipped, kFText, kFFont, kFSize, kFOrigin, kFMatrix,
    kFBounds, kFFile, kFPng, kFSymbol, kFPlugin, kFResult, kFEdit, kFData, kArtFieldCount
};
const char* const kArtFields[] = {"type",    "name",  "selected", "locked",   "hidden", "tags",   "opacity",
                                  "blend",   "effects", "closed", "segments", "style",  "children", "clipped",
                                  "text",    "font",  "size",     "origin",   "matrix", "bounds", "file",
                                  "png",     "symbol", "plugin",  "result",   "edit",   "data"};
// Catches a name added to one list and not to the other. It compares counts, so the order still
// has to be kept in step by hand.
static_assert(sizeof kArtFields / sizeof *kArtFields == kArtFieldCount, "one name per art field");

constexpr uint32_t Bit(int f) { return 1u << f; }
// Bits 0 to 8, which is 0x1ff: the fields ReadCommonField handles, and "type", which ReadArt deals
// with itself.
constexpr uint32_t kCommonFields = Bit(kFType) | Bit(kFName) | Bit(kFSelected) | Bit(kFLocked) | Bit(kFHidden) |
                                   Bit(kFTags) | Bit(kFOpacity) | Bit(kFBlend) | Bit(kFEffects);

// ReadArt tests each key against this mask before it casts the node to a class, so the mask is
// what keeps the casts right: "bounds" is let through just for the types MakeArt builds as
// ImageArt or OpaqueArt. Letting a field through for another type calls for a matching case in
// ReadArt's switch and a class that has the member.
uint32_t AllowedFields(int type)
{
    switch (type) {
    case kPathArt: return kCommonFields | Bit(kFClosed) | Bit(kFSegments) | Bit(kFStyle);
    case kCompoundPathArt: return kCommonFields | Bit(kFChildren);
    case kGroupArt: return kCommonFields | Bit(kFClipped) | Bit(kFChildren);
    case kTextFrameArt:
    case kLegacyTextArt:
        return kCommonFields | Bit(kFText) | Bit(kFFont) | Bit(kFSize) | Bit(kFOrigin) | Bit(kFMatrix) | Bit(kFStyle);
    case kPlacedArt:
    case kRasterArt: return kCommonFields | Bit(kFBounds) | Bit(kFFile) | Bit(kFPng);
    case kSymbolArt: return kCommonFields | Bit(kFSymbol) | Bit(kFMatrix);
    case kPluginArt: return kCommonFields | Bit(kFPlugin) | Bit(kFResult) | Bit(kFEdit);
    case kMeshArt:
    case kMysteryPathArt: return kCommonFields | Bit(kFBounds) | Bit(kFData);
    default: return kCommonFields;
    }
}

// The layer group's own fields ("group" of a layer).
constexpr uint32_t kLayerGroupFields = (kCommonFields & ~Bit(kFType)) | Bit(kFClipped);

// Builds the empty node whose class ReadArt's casts assume, so the cases here have to agree with
// AllowedFields. Mesh and mystery art fall to the default and become OpaqueArt.
std::unique_ptr<ArtObject> MakeArt(int type)
{
    switch (type) {
    case kPathArt: {
        auto p = std::make_unique<PathArt>();
        // A path without a "style" field keeps this one, with neither fill nor stroke; the
        // document's currentStyle plays no part in it. The same holds for text below.
        p->style = UnpaintedPathStyle();
        return p;
    }
    case kCompoundPathArt: return std::make_unique<CompoundPathArt>();
    case kGroupArt: return std::make_unique<GroupArt>();
    case kTextFrameArt:
    case kLegacyTextArt: {
        auto t = std::make_unique<TextArt>((ai::int16)type);
        t->style = UnpaintedPathStyle();
        return t;
    }
    case kPlacedArt:
    case kRasterArt: return std::make_unique<ImageArt>((ai::int16)type);
    case kSymbolArt: return std::make_unique<SymbolArt>();
    case kPluginArt: return std::make_unique<PluginArtObject>();
    default: return std::make_unique<OpaqueArt>((ai::int16)type);
    }
}

// An art node read but not yet placed: objects are placed parent first, so each goes straight
// into a container the document already owns.
struct Pending {
    // Null once Place or AdoptDetached has taken the object over, which is why PlaceContents gets
    // the placed object as an argument of its own.
    std::unique_ptr<ArtObject> art;
    std::vector<Pending> children;
    // Filled for plug-in art alone, and null when the field was left out. They are pointers
    // because a struct cannot hold itself by value.
    std::unique_ptr<Pending> result, edit;
};

// ---- colour fields
enum ColorField {
    // The first five are the colour kinds, bits 0 to 4 of ReadColor's masks, and exactly one of
    // them has to be given. The rest are extras that go with a particular kind.
    kCGray, kCCmyk, kCRgb, kCCustom, kCGradient, kCTint, kCOrigin, kCAngle, kCLength, kCMatrix, kCHiliteAngle,
    kCHiliteLength, kColorFieldCount
};
const char* const kColorFields[] = {"gray",   "cmyk",  "rgb",    "custom",      "gradient",    "tint",
                                    "origin", "angle", "length", "matrix", "hiliteAngle", "hiliteLength"};
constexpr uint32_t kColorKinds = Bit(kCGray) | Bit(kCCmyk) | Bit(kCRgb) | Bit(kCCustom) | Bit(kCGradient);
// "tint" is in neither this mask nor kColorKinds; ReadColor allows it by its own bit, together
// with "custom".
constexpr uint32_t kGradientExtras =
    Bit(kCOrigin) | Bit(kCAngle) | Bit(kCLength) | Bit(kCMatrix) | Bit(kCHiliteAngle) | Bit(kCHiliteLength);

enum StyleField {
    // Has to follow the order of kStyleFields, because ReadStyle searches that table and switches
    // on the position it finds.
    kSFill, kSStroke, kSWidth, kSDash, kSDashOffset, kSCap, kSJoin, kSMiter, kSOverprintFill, kSOverprintStroke,
    kSEvenodd, kSClip, kSLockClip, kSResolution, kStyleFieldCount
};
const char* const kStyleFields[] = {"fill",  "stroke",        "width",           "dash",    "dashOffset",
                                    "cap",   "join",          "miter",           "overprintFill",
                                    "overprintStroke", "evenodd", "clip", "lockClip", "resolution"};

enum TopField {
    // Read() goes through these from first to last, so the order carries meaning: format and
    // version are checked before any other value is interpreted, customColors precede gradients,
    // whose stops name them, and both precede the swatches, style, symbols and layers that may use
    // them.
    kTFormat, kTVersion, kTFile, kTRulerUnits, kTColorModel, kTIsolation, kTArtboards, kTCustomColors,
    kTGradients, kTSwatches, kTCurrentStyle, kTSymbols, kTLayers, kTopFieldCount
};
// Also the order in which they are read: what is referred to by name comes first.
const char* const kTopFields[] = {"format",       "version",   "file",      "rulerUnits",   "colorModel",
                                  "isolationMode", "artboards", "customColors", "gradients", "swatches",
                                  "currentStyle", "symbols",   "layers"};

// The smaller tables have no enum. Their readers switch on plain numbers, so "group" is case 6 and
// "art" case 7 in ReadLayers, and a name inserted in the middle shifts the cases after it.
const char* const kLayerFields[] = {"title", "visible", "preview", "editable", "printed", "template", "group", "art"};
const char* const kCustomColorFields[] = {"name", "cmyk", "rgb", "spot"};
const char* const kGradientFields[] = {"name", "type", "stops"};
const char* const kStopFields[] = {"color", "ramp", "mid", "opacity"};
const char* const kSwatchFields[] = {"name", "color"};
const char* const kSymbolFields[] = {"name", "art"};

// Takes the table by reference so that its length N is deduced; passed on as a pointer, the way
// FieldIndex gets it, a table no longer carries its length.
template <size_t N>
constexpr int Count(const char* const (&)[N])
{
    return (int)N;
}

std::string Quoted(std::string_view s)
{
    std::string q;
    native::AppendString(q, s);
    return q;
}

// A recursive descent over one JSON text. Each reading method expects the parser `p` at the start
// of its value and consumes that value completely, which leaves `p` ready for the caller's next
// NextMember or NextElement. Errors are not returned: p.Fail and its variants do not come back,
// and the exception ends the whole read, the half-built document going with the Reader. One object
// serves one document, since Read() gives fDoc away.
class Reader {
public:
    Reader(std::string_view text, const std::string& path) : p(text, path), fPathName(path) {}
    std::unique_ptr<Document> Read();

private:
    // ---- values
    [[noreturn]] void Unknown(const char* const* names, int count, const char* what, uint32_t mask = ~0u)
    {
        // Has to leave by an exception: callers go straight on with the index they looked up, and
        // a return from here would let them evaluate Bit(-1).
        p.Fail(std::string("unknown field; ") + what + " has " + FieldList(names, count, mask));
    }
    [[noreturn]] void Twice() { p.Fail("expected each field once, found this one twice"); }
    bool Flag() { return p.Bool("true or false"); }
    // `expected` serves the message for a value that is no number as well as for one out of range.
    // The bounds are inclusive, so 0..1 takes 0 and 1 and refuses 1.2.
    double NumberIn(double lo, double hi, const char* expected)
    {
        double v = p.Number(expected);
        // Written as a negated pair so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(v >= lo && v <= hi)) p.Fail(std::string("expected ") + expected + ", found " + FormatNumber(v));
        return v;
    }
    static std::string FormatNumber(double v)
    {
        std::string s;
        native::AppendNumber(s, v);
        return s;
    }
    // Exactly `n` numbers, each within lo..hi.
    void Numbers(double* out, int n, double lo, double hi, const char* expected)
    {
        // The opening line is kept because a shortage shows only at the closing bracket, which may
        // be lines further down.
        int line = p.BeginArray(expected);
        int i = 0;
        while (p.NextElement()) {
            // Tested before the store, as `out` has room for just `n` numbers: the fifth number of
            // a cmyk array has to fail here and not be written past the end.
            if (i == n) p.Fail(std::string("expected ") + expected + ", found more numbers");
            out[i++] = NumberIn(lo, hi, expected);
        }
        if (i != n) p.FailAt(line, std::string("expected ") + expected + ", found " + std::to_string(i) + " numbers");
    }
    AIRealPoint Point()
    {
        // Infinite bounds leave the range open, so what gets checked is the count and that each
        // entry is a number.
        double v[2];
        Numbers(v, 2, -HUGE_VAL, HUGE_VAL, "a point [x, y]");
        return {v[0], v[1]};
    }
    AIRealMatrix Matrix()
    {
        double v[6];
        Numbers(v, 6, -HUGE_VAL, HUGE_VAL, "a matrix [a, b, c, d, tx, ty]");
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    AIRealRect Rect()
    {
        const char* expected = "a rectangle [left, top, right, bottom] with top >= bottom and right >= left";
        // Taken before Numbers moves past the array, so that a message about the edges names the
        // line where the rectangle starts.
        int line = p.ValueLine();
        double v[4];
        Numbers(v, 4, -HUGE_VAL, HUGE_VAL, expected);
        // The y axis points up, so top is the larger value: [0, 792, 612, 0] passes with 792 >= 0
        // and 612 >= 0, while [0, 0, 612, 792] is refused. Equal edges pass, so [0, 0, 0, 0] is a
        // valid rectangle.
        if (v[1] < v[3] || v[2] < v[0])
            p.FailAt(line, std::string("expected ") + expected + ", found [" + FormatNumber(v[0]) + ", " +
                               FormatNumber(v[1]) + ", " + FormatNumber(v[2]) + ", " + FormatNumber(v[3]) + "]");
        return {v[0], v[1], v[2], v[3]};
    }
    // For names by which other parts of the document refer to something. Swatch names, which this
    // reader never looks up, may be empty and are read with p.String.
    std::string NonEmptyName(const char* expected)
    {
        std::string s = p.String(expected);
        if (s.empty()) p.Fail(std::string("expected ") + expected + ", found \"\"");
        return s;
    }
    // Turns a name from a fixed table into its code. A negative result of CodeOf means no match,
    // so a table read through here cannot use negative codes.
    int Named(const native::NamedCode* table, int count)
    {
        std::string_view s = p.StringView("a string");
        int code = native::CodeOf(table, count, s);
        if (code < 0) p.Fail("expected " + native::NameList(table, count) + ", found " + Quoted(s));
        return code;
    }
    // Gives the path of a member of the object just read. After the member loop the parser's path
    // is back at the object, for instance layers[0].art[3].style.fill, and the field's name has to
    // be added again to point at layers[0].art[3].style.fill.tint. At the root the name stands
    // alone, without a dot.
    std::string FieldPath(int field, const char* const* names)
    {
        std::string path = p.Path().ToString();
        return (path.empty() ? "" : path + ".") + names[field];
    }

    // ---- model parts
    void ReadColor(AIColor& color, bool allowGradient);
    bool ReadPaint(AIColor& color);  // false for null
    void ReadStyle(AIPathStyle& style);
    // Returns false for a field that is not a common one, without touching the parser, so that the
    // caller can still read the value itself.
    bool ReadCommonField(int field, ArtObject* art);
    // A `requiredType` of 0 accepts any art type; with another value a different type is refused,
    // and `requiredText` says in the message what was wanted.
    Pending ReadArt(int requiredType, const char* requiredText);
    void ReadSegments(std::vector<AIPathSegment>& segments);
    // Place hands the node itself to the document and leaves what hangs below it to PlaceContents.
    // The root groups of symbols and of plug-in art have no parent, so they are adopted detached
    // and go to PlaceContents directly.
    void Place(Pending& node, ArtObject* parent);
    void PlaceContents(Pending& node, ArtObject* art);

    void ReadArtboards();
    void ReadCustomColors();
    void ReadGradients();
    void ReadSwatches();
    void ReadSymbols();
    void RefuseSymbolCycles();
    void ReadLayers();
    void ReadLayerGroup(GroupArt* group);

    // The one cursor into the text, shared by the methods. ReadArt and Read() also move it with
    // Seek, so its position does not always advance.
    JsonPull p;
    std::string fPathName;
    // Owns what has been placed so far. The maps below hold plain pointers to objects it made and
    // are no use without it.
    std::unique_ptr<Document> fDoc;
    std::unordered_map<std::string, CustomColor*> fColors;
    std::unordered_map<std::string, Gradient*> fGradients;
    std::unordered_map<std::string, Symbol*> fSymbols;
    PathStyleCache fStyles;  // paths of the same style share one record
    // Symbol instances inside symbol definitions may name a symbol listed later.
    struct SymbolUse {
        // When this is noted the object still belongs to a Pending; ownership moves to the
        // document later, and the pointer relies on the object staying at its address.
        SymbolArt* art;
        std::string name;
        // Line and path are stored as values because the parser has moved on by the time the name
        // turns out to be unknown.
        int line;
        std::string path;
    };
    std::vector<SymbolUse> fSymbolUses;
};

// ------------------------------------------------------------------ colours and styles

void Reader::ReadColor(AIColor& color, bool allowGradient)
{
    const char* expected = allowGradient ? "a colour: {\"gray\": g}, {\"cmyk\": [c, m, y, k]}, {\"rgb\": [r, g, b]}, "
                                           "{\"custom\": name, \"tint\": t} or {\"gradient\": name, ...}"
                                         : "a colour: {\"gray\": g}, {\"cmyk\": [c, m, y, k]}, {\"rgb\": [r, g, b]} "
                                           "or {\"custom\": name, \"tint\": t}";
    int objectLine = p.BeginObject(expected);
    // Fields may come in any order, so the values are gathered in locals and the colour is put
    // together after the loop, when its kind is known. {"tint": 0.3, "custom": "Red"} is read like
    // the same fields the other way round.
    uint32_t seen = 0;
    // The line of each field's value, for errors that show only after the whole object has been
    // read.
    int lines[kColorFieldCount] = {};
    double gray = 0, cmyk[4] = {}, rgb[3] = {}, tint = 0, angle = 0, length = 0, hiliteAngle = 0, hiliteLength = 0;
    std::string name;
    AIRealPoint origin{0, 0};
    AIRealMatrix matrix = native::kIdentity;
    std::string_view key;
    while (p.NextMember(key)) {
        int f = FieldIndex(key, kColorFields, kColorFieldCount);
        if (f < 0) Unknown(kColorFields, kColorFieldCount, "a colour");
        if (seen & Bit(f)) Twice();
        seen |= Bit(f);
        lines[f] = p.ValueLine();
        switch (f) {
        case kCGray: gray = NumberIn(0, 1, "a gray level from 0 (white) to 1 (black)"); break;
        case kCCmyk: Numbers(cmyk, 4, 0, 1, "[c, m, y, k], four numbers from 0 to 1"); break;
        case kCRgb: Numbers(rgb, 3, 0, 1, "[r, g, b], three numbers from 0 to 1"); break;
        // "custom" and "gradient" share this local. If both are given one overwrites the other,
        // but the check for a single kind then refuses the colour before the name is used.
        case kCCustom: name = NonEmptyName("the name of a custom colour"); break;
        case kCGradient: name = NonEmptyName("the name of a gradient"); break;
        case kCTint: tint = NumberIn(0, 1, "a tint from 0 (full strength) to 1 (none)"); break;
        case kCOrigin: origin = Point(); break;
        case kCAngle: angle = p.Number("an angle in degrees"); break;
        case kCLength: length = p.Number("a length"); break;
        case kCMatrix: matrix = Matrix(); break;
        case kCHiliteAngle: hiliteAngle = p.Number("an angle in degrees"); break;
        case kCHiliteLength: hiliteLength = p.Number("a length"); break;
        }
    }
    uint32_t kinds = seen & kColorKinds;
    if (kinds == 0) p.FailAt(objectLine, std::string("expected ") + expected + ", found no colour kind");
    // Clearing the lowest set bit leaves something only if two or more kinds were given: gray and
    // rgb are bits 0 and 2, so `kinds` is 5 and 5 & 4 is 4, while gray alone gives 1 & 0.
    if (kinds & (kinds - 1)) {
        // Point at the second kind given.
        int second = -1, count = 0;
        for (int f = 0; f < kColorFieldCount; ++f)
            if ((kinds & Bit(f)) && ++count == 2) second = f;
        p.FailAtPath(lines[second], FieldPath(second, kColorFields), "expected one colour kind, found several");
    }
    // `bad` keeps the extras that do not belong to the kind. For a gray with a tint, `seen` is 1 |
    // 32 = 33; taking out the kinds leaves 32, gray allows no extras, and the search below stops
    // at 5, "tint".
    uint32_t allowedExtras = (kinds & Bit(kCCustom)) ? Bit(kCTint) : (kinds & Bit(kCGradient)) ? kGradientExtras : 0;
    if (uint32_t bad = seen & ~kColorKinds & ~allowedExtras) {
        // The search ends inside the table because `bad` is not zero here. With several misplaced
        // fields, the first in table order is reported.
        int f = 0;
        while (!(bad & Bit(f))) ++f;
        p.FailAtPath(lines[f], FieldPath(f, kColorFields),
                     std::string("unknown field for this colour kind (\"tint\" goes with \"custom\"; origin, angle, "
                                 "length, matrix, hiliteAngle and hiliteLength go with \"gradient\")"));
    }
    // Starts from a cleared value, so that nothing of the caller's earlier colour stays behind in
    // members the chosen kind does not set.
    color = AIColor{};
    if (kinds & Bit(kCGray)) {
        color.kind = kGrayColor;
        color.c.g.gray = gray;
    } else if (kinds & Bit(kCCmyk)) {
        color.kind = kFourColor;
        color.c.f = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    } else if (kinds & Bit(kCRgb)) {
        color.kind = kThreeColor;
        color.c.rgb = {rgb[0], rgb[1], rgb[2]};
    } else if (kinds & Bit(kCCustom)) {
        // A colour refers to its custom colour by pointer, so the name has to be in the map
        // already; that is why customColors are read before anything that can hold a colour.
        auto it = fColors.find(name);
        if (it == fColors.end())
            p.FailAtPath(lines[kCCustom], FieldPath(kCCustom, kColorFields),
                         "expected the name of a colour listed in \"customColors\", found " + Quoted(name));
        color.kind = kCustomColor;
        color.c.c.color = it->second;
        color.c.c.tint = tint;
    } else {
        // Gradient stops come with `allowGradient` false. Without this test a stop could name a
        // gradient listed earlier and nest one gradient in another.
        if (!allowGradient)
            p.FailAtPath(lines[kCGradient], FieldPath(kCGradient, kColorFields),
                         std::string("expected ") + expected + " (a gradient cannot be used here)");
        auto it = fGradients.find(name);
        if (it == fGradients.end())
            p.FailAtPath(lines[kCGradient], FieldPath(kCGradient, kColorFields),
                         "expected the name of a gradient listed in \"gradients\", found " + Quoted(name));
        color.kind = kGradient;
        AIGradientStyle& g = color.c.b;
        g.gradient = it->second;
        g.gradientOrigin = origin;
        g.gradientAngle = angle;
        g.gradientLength = length;
        g.matrix = matrix;
        g.hiliteAngle = hiliteAngle;
        g.hiliteLength = hiliteLength;
    }
}

// Tells null, meaning no paint, from a colour object. ReadStyle stores the result as fillPaint or
// strokePaint. On null the colour becomes NoColor() as well, so ReadSwatches can ignore the
// result.
bool Reader::ReadPaint(AIColor& color)
{
    if (p.Null()) {
        color = NoColor();
        return false;
    }
    ReadColor(color, true);
    return true;
}

// Whatever `s` held is dropped first, so a field left out gets the format's default and not the
// earlier value: a currentStyle of {"width": 2} ends up without any paint, although Read() had put
// DefaultPathStyle() there.
void Reader::ReadStyle(AIPathStyle& s)
{
    s = UnpaintedPathStyle();
    p.BeginObject("a style object {\"fill\": ..., \"stroke\": ..., ...}");
    uint32_t seen = 0;
    std::string_view key;
    while (p.NextMember(key)) {
        int f = FieldIndex(key, kStyleFields, kStyleFieldCount);
        if (f < 0) Unknown(kStyleFields, kStyleFieldCount, "a style");
        if (seen & Bit(f)) Twice();
        seen |= Bit(f);
        switch (f) {
        case kSFill: s.fillPaint = ReadPaint(s.fill.color); break;
        case kSStroke: s.strokePaint = ReadPaint(s.stroke.color); break;
        // HUGE_VAL leaves the upper end open; negative widths are refused and 0 is a valid width.
        case kSWidth: s.stroke.width = NumberIn(0, HUGE_VAL, "a stroke width >= 0"); break;
        case kSDash: {
            const char* expected = "a dash pattern: at most 6 lengths >= 0";
            p.BeginArray(expected);
            ai::int16 n = 0;
            while (p.NextElement()) {
                // Tested before the store, because dash.array is filled up to kAIMaxDashComponents
                // entries and a further one would land outside it. The length is set after the
                // loop, so [] gives 0, a solid line.
                if (n == kAIMaxDashComponents) p.Fail(std::string("expected ") + expected + ", found more");
                s.stroke.dash.array[n++] = NumberIn(0, HUGE_VAL, "a dash length >= 0");
            }
            s.stroke.dash.length = n;
            break;
        }
        case kSDashOffset: s.stroke.dash.offset = p.Number("a dash offset"); break;
        case kSCap: s.stroke.cap = (AILineCap)Named(native::kCapNames, 3); break;
        case kSJoin: s.stroke.join = (AILineJoin)Named(native::kJoinNames, 3); break;
        case kSMiter: s.stroke.miterLimit = NumberIn(0, HUGE_VAL, "a miter limit >= 0"); break;
        case kSOverprintFill: s.fill.overprint = Flag(); break;
        case kSOverprintStroke: s.stroke.overprint = Flag(); break;
        case kSEvenodd: s.evenodd = Flag(); break;
        case kSClip: s.clip = Flag(); break;
        case kSLockClip: s.lockClip = Flag(); break;
        case kSResolution: s.resolution = NumberIn(0, HUGE_VAL, "an output resolution >= 0"); break;
        }
    }
}

// ------------------------------------------------------------------ art

bool Reader::ReadCommonField(int f, ArtObject* art)
{
    // Writes the bit in both directions: an explicit false clears it, whatever the new object
    // started with, and the other attribute bits stay as they are.
    auto attribute = [&](ai::int32 bit) {
        if (Flag()) art->attributes |= bit;
        else art->attributes &= ~bit;
    };
    switch (f) {
    case kFName: art->name = p.String("a name"); return true;
    case kFSelected: attribute(kArtSelected); return true;
    case kFLocked: attribute(kArtLocked); return true;
    case kFHidden: attribute(kArtHidden); return true;
    case kFOpacity: art->opacity = NumberIn(0, 1, "an opacity from 0 to 1"); return true;
    case kFBlend: {
        std::string_view s = p.StringView("a blending mode name");
        // The mode is stored by name and not by number, so a misspelt one has to be stopped here.
        // The list of valid names is built just for the message.
        if (!native::IsBlendModeName(s)) {
            std::string list;
            for (const std::string& n : BlendModeNames()) list += (list.empty() ? "" : ", ") + n;
            p.Fail("expected a blending mode (" + list + "), found " + Quoted(s));
        }
        art->blend = std::string(s);
        return true;
    }
    case kFTags: {
        p.BeginObject("an object of tags {\"name\": value}");
        nlohmann::json tags = nlohmann::json::object();
        std::string_view key;
        while (p.NextMember(key)) {
            // The key is a view that owns no characters, so it is copied before p.Any() reads on.
            std::string name(key);
            int line = p.ValueLine();
            nlohmann::json value = p.Any();
            // Null, arrays and objects are refused. The line was taken before the value was read,
            // so the message points at its start.
            if (!value.is_string() && !value.is_number() && !value.is_boolean())
                p.FailAt(line, "expected a tag value: a string, a number or true/false");
            // For an object, emplace does not overwrite: its second result is false when the name
            // is there already, which is how a repeated tag is noticed without a `seen` mask.
            if (!tags.emplace(std::move(name), std::move(value)).second) Twice();
        }
        art->tags = std::move(tags);
        return true;
    }
    case kFEffects: {
        p.BeginArray("an array of effects [{\"name\": ...}]");
        nlohmann::json effects = nlohmann::json::array();
        while (p.NextElement()) {
            int line = p.ValueLine();
            nlohmann::json e = p.Any();
            // A value that is no object has no name to look up. The test below asks is_object()
            // first, so `name` is dereferenced only when it was found. The effect's other fields
            // stay in `e` unexamined.
            auto name = e.is_object() ? e.find("name") : e.end();
            if (!e.is_object() || name == e.end() || !name->is_string())
                p.FailAt(line, "expected an effect: an object with a \"name\" string");
            effects.push_back(std::move(e));
        }
        art->effects = std::move(effects);
        return true;
    }
    default: return false;
    }
}

// Adds one segment for each array element; an empty array is accepted and leaves the path without
// segments.
void Reader::ReadSegments(std::vector<AIPathSegment>& segments)
{
    const char* expected = "a segment {\"p\": [x, y], \"in\": [x, y], \"out\": [x, y], \"corner\": true}";
    p.BeginArray("an array of segments");
    while (p.NextElement()) {
        int line = p.BeginObject(expected);
        AIPathSegment s{};
        // AIPathSegment{} would leave this false, whereas a segment that says nothing is a corner.
        s.corner = true;
        bool hasIn = false, hasOut = false;
        unsigned seen = 0;
        std::string_view key;
        while (p.NextMember(key)) {
            int f = key == "p" ? 0 : key == "in" ? 1 : key == "out" ? 2 : key == "corner" ? 3 : -1;
            if (f < 0) p.Fail("unknown field; a segment has p, in, out, corner");
            if (seen & (1u << f)) Twice();
            seen |= 1u << f;
            switch (f) {
            case 0: s.p = Point(); break;
            case 1: s.in = Point(); hasIn = true; break;
            case 2: s.out = Point(); hasOut = true; break;
            case 3: s.corner = Flag(); break;
            }
        }
        if (!(seen & 1)) p.FailAt(line, "missing field \"p\": expected the anchor point [x, y]");
        // A handle left out sits on the anchor. This is settled after the loop because "in" may
        // come before "p": {"in": [1, 2], "p": [5, 5]} gives an in handle at (1, 2) and an out
        // handle at (5, 5).
        if (!hasIn) s.in = s.p;
        if (!hasOut) s.out = s.p;
        segments.push_back(s);
    }
}

// Reads one node and, by recursion, all that hangs below it into a Pending tree, placing none of
// it. The type is settled first, then each key is tested against that type's fields, and only then
// is a value read through a cast to the class MakeArt chose. A symbol name not known yet is noted
// in fSymbolUses for Read() to resolve.
Pending Reader::ReadArt(int requiredType, const char* requiredText)
{
    auto typeList = [] { return native::NameList(native::kArtTypeNames, native::kArtTypeNameCount); };
    int line = p.BeginObject("an art object {\"type\": ..., ...}");
    // Marked just after the opening brace, so that going back here starts again with the first
    // key.
    JsonPull::Mark start = p.Here();
    auto readType = [&]() {
        std::string_view s = p.StringView("an art type name");
        int t = native::CodeOf(native::kArtTypeNames, native::kArtTypeNameCount, s);
        if (t < 0) p.Fail("expected an art type: " + typeList() + ", found " + Quoted(s));
        if (requiredType && t != requiredType) p.Fail(std::string("expected ") + requiredText + ", found " + Quoted(s));
        return t;
    };
    // The type decides which fields follow; the writer puts it first.
    std::string_view key;
    int type = -1;
    // Tells whether the main loop will still meet "type": when it came first it has been consumed,
    // otherwise Seek goes back to before it.
    bool typeFirst = false;
    bool hasMember = p.NextMember(key);
    if (hasMember && key == "type") {
        type = readType();
        typeFirst = true;
    } else if (hasMember) {
        // Values passed over here are not checked against the model; mistakes in them come up on
        // the second pass, when the type is known.
        p.Skip();
        while (p.NextMember(key)) {
            if (key == "type") {
                type = readType();
                break;
            }
            p.Skip();
        }
        p.Seek(start);
    }
    // An empty object ends here too, as it has no member and `type` is still -1.
    if (type < 0) p.FailAt(line, "missing field \"type\": expected one of " + typeList());

    Pending node;
    node.art = MakeArt(type);
    ArtObject* art = node.art.get();
    const uint32_t allowed = AllowedFields(type);
    // A type read up front counts as seen, so a second one is refused. After a Seek it must not
    // count, because the loop comes upon the same field once more and would take it for a repeat.
    uint32_t seen = typeFirst ? Bit(kFType) : 0;
    std::string symbolName;
    int symbolLine = 0;
    while (p.NextMember(key)) {
        int f = FieldIndex(key, kArtFields, kArtFieldCount);
        // A field that exists for other types is refused like an unknown one, "closed" on a group
        // for example, and the message lists the fields this type does have.
        if (f < 0 || !(allowed & Bit(f)))
            p.Fail(std::string("unknown field; a \"") + native::ArtTypeName(type) + "\" node has " +
                   FieldList(kArtFields, kArtFieldCount, allowed));
        if (seen & Bit(f)) Twice();
        seen |= Bit(f);
        if (ReadCommonField(f, art)) continue;
        switch (f) {
        case kFType: p.Skip(); break;  // read before the loop
        case kFClosed: static_cast<PathArt*>(art)->closed = Flag(); break;
        case kFSegments: {
            std::vector<AIPathSegment> segments;
            ReadSegments(segments);
            static_cast<PathArt*>(art)->segments = segments;
            break;
        }
        case kFStyle:
            if (type == kPathArt) {
                // A path's style ends up as a shared record, so the fields are read into a copy
                // and only the finished style is passed to Share. Text has a style of its own,
                // which is read in place.
                AIPathStyle style = static_cast<PathArt*>(art)->style;
                ReadStyle(style);
                static_cast<PathArt*>(art)->style = fStyles.Share(style);
            } else {
                ReadStyle(static_cast<TextArt*>(art)->style);
            }
            break;
        // The recursion goes as deep as the document nests its nodes. Members of a compound path
        // are held to "path" here, since the field mask says nothing about the type of a child.
        case kFChildren:
            p.BeginArray("an array of art nodes");
            while (p.NextElement())
                node.children.push_back(type == kCompoundPathArt
                                            ? ReadArt(kPathArt, "\"path\" (the members of a compound path are paths)")
                                            : ReadArt(0, nullptr));
            break;
        case kFClipped: static_cast<GroupArt*>(art)->clipped = Flag(); break;
        case kFText: static_cast<TextArt*>(art)->text = p.String("the text (a string)"); break;
        case kFFont: static_cast<TextArt*>(art)->font = p.String("a font name"); break;
        case kFSize: {
            double size = p.Number("a type size > 0");
            // Zero, negative sizes and NaN all fail this one test.
            if (!(size > 0)) p.Fail("expected a type size > 0, found " + FormatNumber(size));
            static_cast<TextArt*>(art)->size = size;
            break;
        }
        case kFOrigin: static_cast<TextArt*>(art)->origin = Point(); break;
        // "matrix" is a member of two unrelated casts, so the type decides between them; "bounds"
        // below is handled in the same way.
        case kFMatrix:
            if (type == kSymbolArt) static_cast<SymbolArt*>(art)->matrix = Matrix();
            else static_cast<TextArt*>(art)->matrix = Matrix();
            break;
        case kFBounds:
            if (type == kPlacedArt || type == kRasterArt) static_cast<ImageArt*>(art)->bounds = Rect();
            else static_cast<OpaqueArt*>(art)->bounds = Rect();
            break;
        case kFFile: static_cast<ImageArt*>(art)->file = p.String("a file path"); break;
        case kFPng: {
            auto* image = static_cast<ImageArt*>(art);
            std::string_view text = p.StringView("a PNG file in base64");
            if (!DecodeBase64(text, image->png, Base64Text::Exact))
                p.Fail("expected a PNG file in base64 (A-Z a-z 0-9 + /, padded with =)");
            // An image without embedded data passes. Otherwise eight bytes have to be there before
            // they are compared, or std::equal would read past the end. The signature is all that
            // is checked; the rest of the data is stored as it came.
            if (!image->png.empty() &&
                (image->png.size() < 8 || !std::equal(image->png.begin(), image->png.begin() + 8, native::kPngSignature)))
                p.Fail("expected a PNG file in base64, found other data");
            break;
        }
        case kFSymbol:
            // The name is looked up after the loop, so its line is kept in case the message is
            // needed later.
            symbolLine = p.ValueLine();
            symbolName = NonEmptyName("the name of a symbol");
            break;
        case kFPlugin: static_cast<PluginArtObject*>(art)->pluginName = p.String("the plug-in art's kind"); break;
        case kFResult:
            // Kept apart from `children`, because plug-in art holds this group through a pointer
            // of its own and not in its child list.
            node.result = std::make_unique<Pending>(ReadArt(kGroupArt, "\"group\" (plug-in art keeps its result in a group)"));
            break;
        case kFEdit:
            node.edit = std::make_unique<Pending>(ReadArt(kGroupArt, "\"group\" (plug-in art keeps its edit art in a group)"));
            break;
        case kFData: static_cast<OpaqueArt*>(art)->data = p.Any(); break;
        }
    }
    if (type == kSymbolArt) {
        if (!(seen & Bit(kFSymbol))) p.FailAt(line, "missing field \"symbol\": expected the name of a symbol");
        auto* instance = static_cast<SymbolArt*>(art);
        // Symbols that come earlier in the document are linked at once. Any other name waits in
        // fSymbolUses, since it may belong to a symbol further on; for art in the layers all
        // symbols are known, and a miss turns into an error when the list is worked off.
        auto it = fSymbols.find(symbolName);
        if (it != fSymbols.end()) instance->symbol = it->second;
        else fSymbolUses.push_back({instance, symbolName, symbolLine, FieldPath(kFSymbol, kArtFields)});
    }
    return node;
}

// The object goes to the document before its children do, so each child finds a parent that has an
// owner already.
void Reader::Place(Pending& node, ArtObject* parent)
{
    // Placing at the bottom keeps the front-to-back order of the file: of children A, B and C, A
    // is placed first and stays in front.
    ArtObject* art = fDoc->Adopt(std::move(node.art), kPlaceInsideOnBottom, parent);
    // No JSON field belongs to this failure, so it is thrown directly with the document's name and
    // without a line or path.
    if (!art) throw FormatError{fPathName + ": the document model refused to place art read from it"};
    PlaceContents(node, art);
}

void Reader::PlaceContents(Pending& node, ArtObject* art)
{
    for (Pending& child : node.children) Place(child, art);
    // The result and edit groups are not children. They are adopted without a parent, hung on the
    // plug-in art's own pointers, and then filled like any other group; a group left out is not
    // created.
    if (art->type != kPluginArt) return;
    auto* plugin = static_cast<PluginArtObject*>(art);
    if (node.result) {
        plugin->result = fDoc->AdoptDetached(std::move(node.result->art));
        PlaceContents(*node.result, plugin->result);
    }
    if (node.edit) {
        plugin->edit = fDoc->AdoptDetached(std::move(node.edit->art));
        PlaceContents(*node.edit, plugin->edit);
    }
}

// ------------------------------------------------------------------ document parts

void Reader::ReadArtboards()
{
    // Removes the default artboard that Read() put in, so that an empty array really gives a
    // document without artboards.
    fDoc->artboards.clear();
    p.BeginArray("an array of artboards [[left, top, right, bottom], ...]");
    while (p.NextElement()) fDoc->artboards.push_back({Rect()});
}

void Reader::ReadCustomColors()
{
    p.BeginArray("an array of custom colours");
    while (p.NextElement()) {
        int line = p.BeginObject("a custom colour {\"name\": ..., \"cmyk\": [c, m, y, k], \"spot\": true}");
        uint32_t seen = 0;
        std::string name;
        int nameLine = line;
        AICustomColor def{};
        def.kind = kCustomFourColor;
        std::string_view key;
        while (p.NextMember(key)) {
            int f = FieldIndex(key, kCustomColorFields, Count(kCustomColorFields));
            if (f < 0) Unknown(kCustomColorFields, Count(kCustomColorFields), "a custom colour");
            if (seen & Bit(f)) Twice();
            if (f == 1 || f == 2) {
                // The two definitions are fields 1 and 2, so 3 - f is the other one: 2 for cmyk
                // and 1 for rgb. Whichever comes second is refused before its value is read.
                if (seen & Bit(3 - f)) p.Fail("expected either \"cmyk\" or \"rgb\" in a custom colour, found both");
            }
            seen |= Bit(f);
            switch (f) {
            case 0:
                nameLine = p.ValueLine();
                name = NonEmptyName("the colour's name");
                break;
            case 1: {
                double v[4];
                Numbers(v, 4, 0, 1, "[c, m, y, k], four numbers from 0 to 1");
                def.kind = kCustomFourColor;
                def.f = {v[0], v[1], v[2], v[3]};
                break;
            }
            case 2: {
                double v[3];
                Numbers(v, 3, 0, 1, "[r, g, b], three numbers from 0 to 1");
                def.kind = kCustomThreeColor;
                def.rgb = {v[0], v[1], v[2]};
                break;
            }
            // Without this field the flag stays 0 from `def{}`, which is the same as "spot":
            // false.
            case 3: def.flag = Flag() ? kCustomSpotColor : 0; break;
            }
        }
        if (!(seen & Bit(0))) p.FailAt(line, "missing field \"name\": expected the colour's name");
        if (!(seen & (Bit(1) | Bit(2))))
            p.FailAt(line, "missing field \"cmyk\" (or \"rgb\"): expected the colour's definition");
        // Colours refer to this entry by name alone, so two of one name could not be told apart,
        // and emplace below would silently keep the first.
        if (fColors.count(name))
            p.FailAtPath(nameLine, p.Path().ToString() + ".name", "expected a name not used by another custom colour, found " + Quoted(name));
        fColors.emplace(name, fDoc->NewCustomColor(name, def));
    }
}

void Reader::ReadGradients()
{
    p.BeginArray("an array of gradients");
    while (p.NextElement()) {
        int line = p.BeginObject("a gradient {\"name\": ..., \"type\": \"linear\", \"stops\": [...]}");
        uint32_t seen = 0;
        std::string name;
        int nameLine = line;
        ai::int16 gradientType = kLinearGradient;
        std::vector<AIGradientStop> stops;
        std::string_view key;
        while (p.NextMember(key)) {
            int f = FieldIndex(key, kGradientFields, Count(kGradientFields));
            if (f < 0) Unknown(kGradientFields, Count(kGradientFields), "a gradient");
            if (seen & Bit(f)) Twice();
            seen |= Bit(f);
            switch (f) {
            case 0:
                nameLine = p.ValueLine();
                name = NonEmptyName("the gradient's name");
                break;
            case 1: {
                static const native::NamedCode kTypes[] = {{"linear", kLinearGradient}, {"radial", kRadialGradient}};
                gradientType = (ai::int16)Named(kTypes, 2);
                break;
            }
            case 2: {
                int stopsLine = p.BeginArray("an array of gradient stops");
                while (p.NextElement()) {
                    int stopLine = p.BeginObject("a gradient stop {\"color\": ..., \"ramp\": 0..100}");
                    AIGradientStop stop{};
                    // Defaults for the two optional fields. The colour and the ramp point have
                    // none, so their bits are tested after the loop.
                    stop.midPoint = 50;
                    stop.opacity = 1;
                    uint32_t stopSeen = 0;
                    // `key` is used again for the stop's own fields. That does no harm to the
                    // outer loop, which has its index in `f` and fetches a new key next.
                    while (p.NextMember(key)) {
                        int g = FieldIndex(key, kStopFields, Count(kStopFields));
                        if (g < 0) Unknown(kStopFields, Count(kStopFields), "a gradient stop");
                        if (stopSeen & Bit(g)) Twice();
                        stopSeen |= Bit(g);
                        switch (g) {
                        case 0: ReadColor(stop.color, false); break;
                        case 1: stop.rampPoint = NumberIn(0, 100, "a ramp point from 0 to 100"); break;
                        case 2: stop.midPoint = NumberIn(0, 100, "a mid point from 0 to 100"); break;
                        case 3: stop.opacity = NumberIn(0, 1, "an opacity from 0 to 1"); break;
                        }
                    }
                    if (!(stopSeen & Bit(0))) p.FailAt(stopLine, "missing field \"color\": expected the stop's colour");
                    if (!(stopSeen & Bit(1))) p.FailAt(stopLine, "missing field \"ramp\": expected a ramp point from 0 to 100");
                    stops.push_back(stop);
                }
                // Counted when the array is complete, so an empty array and a single stop give the
                // same message, each with its number.
                if (stops.size() < 2)
                    p.FailAt(stopsLine, "expected at least two gradient stops, found " + std::to_string(stops.size()));
                break;
            }
            }
        }
        if (!(seen & Bit(0))) p.FailAt(line, "missing field \"name\": expected the gradient's name");
        if (!(seen & Bit(2))) p.FailAt(line, "missing field \"stops\": expected at least two gradient stops");
        // A gradient's name is its only handle in the file, so it has to be unique. Custom colours
        // are kept in a separate map and may use the same name.
        if (fGradients.count(name))
            p.FailAtPath(nameLine, p.Path().ToString() + ".name", "expected a name not used by another gradient, found " + Quoted(name));
        Gradient* g = fDoc->NewGradient();
        g->name = name;
        g->gradientType = gradientType;
        g->stops = std::move(stops);
        fGradients.emplace(name, g);
    }
}

void Reader::ReadSwatches()
{
    p.BeginArray("an array of swatches");
    while (p.NextElement()) {
        int line = p.BeginObject("a swatch {\"name\": ..., \"color\": ...}");
        uint32_t seen = 0;
        std::string name;
        AIColor color = NoColor();
        std::string_view key;
        while (p.NextMember(key)) {
            int f = FieldIndex(key, kSwatchFields, Count(kSwatchFields));
            if (f < 0) Unknown(kSwatchFields, Count(kSwatchFields), "a swatch");
            if (seen & Bit(f)) Twice();
            seen |= Bit(f);
            if (f == 0) name = p.String("the swatch's name");
            else ReadPaint(color);
        }
        // The field is required although null is a valid value: null states that the swatch has no
        // paint, a missing field is an error.
        if (!(seen & Bit(1))) p.FailAt(line, "missing field \"color\": expected the swatch's colour (or null)");
        // Inserting at the current count appends, which keeps the swatches in the order of the
        // file. Names are not compared, so two swatches may share one.
        Swatch* s = fDoc->InsertSwatch((int)fDoc->Swatches().size());
        s->name = std::move(name);
        s->color = color;
    }
}

void Reader::ReadSymbols()
{
    p.BeginArray("an array of symbols");
    while (p.NextElement()) {
        int line = p.BeginObject("a symbol {\"name\": ..., \"art\": {\"type\": \"group\", ...}}");
        uint32_t seen = 0;
        std::string name;
        int nameLine = line;
        Pending art;
        std::string_view key;
        while (p.NextMember(key)) {
            int f = FieldIndex(key, kSymbolFields, Count(kSymbolFields));
            if (f < 0) Unknown(kSymbolFields, Count(kSymbolFields), "a symbol");
            if (seen & Bit(f)) Twice();
            seen |= Bit(f);
            if (f == 0) {
                nameLine = p.ValueLine();
                name = NonEmptyName("the symbol's name");
            } else {
                art = ReadArt(kGroupArt, "\"group\" (a symbol's art is a group)");
            }
        }
        if (!(seen & Bit(0))) p.FailAt(line, "missing field \"name\": expected the symbol's name");
        if (!(seen & Bit(1))) p.FailAt(line, "missing field \"art\": expected the symbol's art (a group node)");
        if (fSymbols.count(name))
            p.FailAtPath(nameLine, p.Path().ToString() + ".name", "expected a name not used by another symbol, found " + Quoted(name));
        // A symbol's art belongs to no layer, so its group is adopted without a parent and then
        // filled. The cast to GroupArt below holds because ReadArt was asked for kGroupArt.
        ArtObject* group = fDoc->AdoptDetached(std::move(art.art));
        PlaceContents(art, group);
        // Entered last, so while a symbol's art is being read its own name is not in the map. An
        // instance of itself is therefore linked late, and RefuseSymbolCycles finds it.
        fSymbols.emplace(name, fDoc->NewSymbol(name, static_cast<GroupArt*>(group)));
    }
}

// Fills the group that the new layer already has, in place. That is why there is no "type" to read
// and no Pending to adopt.
void Reader::ReadLayerGroup(GroupArt* group)
{
    p.BeginObject("an object of the layer group's fields");
    uint32_t seen = 0;
    std::string_view key;
    while (p.NextMember(key)) {
        int f = FieldIndex(key, kArtFields, kArtFieldCount);
        if (f < 0 || !(kLayerGroupFields & Bit(f))) Unknown(kArtFields, kArtFieldCount, "a layer group", kLayerGroupFields);
        if (seen & Bit(f)) Twice();
        seen |= Bit(f);
        // Past the mask test "clipped" is the one field ReadCommonField does not take, so no
        // `switch` is needed. Another field added to kLayerGroupFields would end up here as well.
        if (!ReadCommonField(f, group)) group->clipped = Flag();
    }
}

void Reader::ReadLayers()
{
    p.BeginArray("an array of layers, top layer first");
    while (p.NextElement()) {
        p.BeginObject("a layer {\"title\": ..., \"art\": [...]}");
        // Made before its fields are read, so that art can go straight into layer->group. Adding
        // it below the others keeps the first layer listed on top.
        Layer* layer = fDoc->InsertLayer(nullptr, kPlaceBelowAll);
        if (!layer) throw FormatError{fPathName + ": the document model refused to add a layer"};
        uint32_t seen = 0;
        std::string_view key;
        while (p.NextMember(key)) {
            int f = FieldIndex(key, kLayerFields, Count(kLayerFields));
            if (f < 0) Unknown(kLayerFields, Count(kLayerFields), "a layer");
            if (seen & Bit(f)) Twice();
            seen |= Bit(f);
            switch (f) {
            case 0: layer->title = p.String("the layer's title"); break;
            case 1: layer->visible = Flag(); break;
            case 2: layer->preview = Flag(); break;
            case 3: layer->editable = Flag(); break;
            case 4: layer->printed = Flag(); break;
            case 5: layer->isTemplate = Flag(); break;
            case 6: ReadLayerGroup(layer->group); break;
            case 7:
                p.BeginArray("an array of art nodes, front to back");
                while (p.NextElement()) {
                    // Each node is placed before the next is read, so a layer with many nodes
                    // needs just one of their Pending trees at a time.
                    Pending node = ReadArt(0, nullptr);
                    Place(node, layer->group);
                }
                break;
            }
        }
    }
}

// Sets the defaults, notes in a first pass where each top-level value starts, reads those values
// in TopField order, and at the end links the symbol instances still open and refuses cycles. A
// field left out keeps its default.
std::unique_ptr<Document> Reader::Read()
{
    fDoc = std::make_unique<Document>();
    fDoc->path = fPathName;
    size_t slash = fPathName.rfind('/');
    // In "docs/a.json" the last slash is at 4, so the name is "a.json". A "file" field replaces it
    // later.
    fDoc->fileName = slash == std::string::npos ? fPathName : fPathName.substr(slash + 1);
    fDoc->artboards = {{native::kDefaultArtboard}};
    fDoc->currentStyle = DefaultPathStyle();

    // Where each top-level field is; they are read below in an order where names are defined
    // before they are used.
    int rootLine = p.BeginObject("a zvdoc document (a JSON object)");
    JsonPull::Mark where[kTopFieldCount];
    bool present[kTopFieldCount] = {};
    std::string_view key;
    while (p.NextMember(key)) {
        int f = FieldIndex(key, kTopFields, kTopFieldCount);
        if (f < 0) Unknown(kTopFields, kTopFieldCount, "a zvdoc document");
        if (present[f]) Twice();
        present[f] = true;
        where[f] = p.Here();
        where[f].pathSize -= 1;  // the key is put back when the value is read
        p.Skip();
    }
    // This has to be asked now, with the parser just past the root object. Later on Seek jumps
    // about, and the last value read need not be the last one in the text.
    p.ExpectEnd();

    if (!present[kTFormat]) p.FailAt(rootLine, "missing field \"format\": expected \"zvdoc\" (not a zvdoc document)");
    for (int f = 0; f < kTopFieldCount; ++f) {
        if (f == kTVersion && !present[f]) p.FailAt(rootLine, "missing field \"version\": expected 1");
        if (!present[f]) continue;
        p.Seek(where[f]);
        // The mark was shortened by one path entry, so the field's name is added again here.
        // Without it a message about the third custom colour would lack the leading
        // "customColors".
        p.Path().PushKey(kTopFields[f]);
        switch (f) {
        case kTFormat: {
            std::string_view s = p.StringView("\"zvdoc\"");
            if (s != "zvdoc") p.Fail("expected \"zvdoc\", found " + Quoted(s) + " (not a zvdoc document)");
            break;
        }
        case kTVersion: {
            double v = p.Number("the format version 1");
            // The comparison is by value, so 1.0 passes as well. 2 is refused with the remark
            // about a newer host, 0 without it.
            if (v != 1)
                p.Fail("expected version 1, found " + FormatNumber(v) +
                       (v > 1 ? " (written by a newer host)" : ""));
            break;
        }
        case kTFile: fDoc->fileName = p.String("the document's file name"); break;
        case kTRulerUnits: {
            std::string_view s = p.StringView("a ruler unit name");
            if (!RulerUnitsFromName(std::string(s), fDoc->rulerUnits))
                p.Fail("expected \"pt\", \"mm\", \"cm\", \"in\", \"pc\", \"px\" or \"q\", found " + Quoted(s));
            break;
        }
        case kTColorModel: fDoc->colorModel = Named(native::kColorModelNames, 3); break;
        case kTIsolation: fDoc->isolationMode = Flag(); break;
        case kTArtboards: ReadArtboards(); break;
        case kTCustomColors: ReadCustomColors(); break;
        case kTGradients: ReadGradients(); break;
        case kTSwatches: ReadSwatches(); break;
        case kTCurrentStyle: ReadStyle(fDoc->currentStyle); break;
        case kTSymbols: ReadSymbols(); break;
        case kTLayers: ReadLayers(); break;
        }
    }
    // The symbol map is complete now, so a name that is still not found is an error, and the line
    // and path saved with the use lead back to the instance.
    for (const SymbolUse& use : fSymbolUses) {
        auto it = fSymbols.find(use.name);
        if (it == fSymbols.end())
            p.FailAtPath(use.line, use.path, "expected the name of a symbol listed in \"symbols\", found " + Quoted(use.name));
        use.art->symbol = it->second;
    }
    // Has to follow the loop above: SymbolsUsedBy passes over instances whose symbol is null, so
    // one not linked yet could hide a cycle.
    RefuseSymbolCycles();
    // fDoc is a member and would not be moved on return by itself. Afterwards it is null and the
    // Reader is used up.
    return std::move(fDoc);
}

// The symbols whose instances `symbol`'s art holds, directly (plug-in art's groups included).
std::vector<const Symbol*> SymbolsUsedBy(const Symbol& symbol)
{
    // A symbol appears here once for each of its instances. The repeats cost little, as
    // RefuseSymbolCycles finds them marked kDone.
    std::vector<const Symbol*> used;
    // A stack of its own in place of recursion, so deeply nested art does not use up the call
    // stack. The order of the visits does not matter for finding a cycle.
    std::vector<const ArtObject*> stack{symbol.art};
    while (!stack.empty()) {
        const ArtObject* art = stack.back();
        stack.pop_back();
        if (art->type == kSymbolArt) {
            // The instance's symbol is noted, but its art is not entered; following the chain from
            // symbol to symbol is left to the caller.
            if (const Symbol* s = static_cast<const SymbolArt*>(art)->symbol) used.push_back(s);
        } else if (art->type == kPluginArt) {
            const auto* plugin = static_cast<const PluginArtObject*>(art);
            // These groups hang on pointers of their own, so the walk over the children below
            // would miss them. Either may be null.
            for (const ArtObject* group : {plugin->result, plugin->edit})
                if (group) stack.push_back(group);
        }
        for (const ArtObject* child = art->firstChild; child; child = child->next) stack.push_back(child);
    }
    return used;
}

// A symbol whose art holds an instance of itself, directly or through other symbols, would be
// drawn without end: such a document is refused, naming the symbols of the cycle.
void Reader::RefuseSymbolCycles()
{
    // kOnPath marks a symbol whose chain is still being followed, kDone one from which no cycle
    // can be reached. kUnseen has to stay first, with the value 0, because that is what a new map
    // entry starts with.
    enum Mark { kUnseen, kOnPath, kDone };
    std::unordered_map<const Symbol*, Mark> marks;
    for (const Symbol* start : fDoc->Symbols()) {  // in the document's order, so the message is stable
        if (marks[start] != kUnseen) continue;
        // Depth-first with its own stack: symbols may chain as long as a document says.
        struct Frame {
            const Symbol* symbol;
            std::vector<const Symbol*> used;
            // The entry of `used` to follow next, so that a frame goes on where it stopped when
            // the one above it is popped.
            size_t next;
        };
        std::vector<Frame> path{{start, SymbolsUsedBy(*start), 0}};
        marks[start] = kOnPath;
        while (!path.empty()) {
            Frame& top = path.back();
            // Everything this symbol uses has been followed without meeting the path, so it is
            // finished for good. A symbol that uses no others comes here at once.
            if (top.next == top.used.size()) {
                marks[top.symbol] = kDone;
                path.pop_back();
                continue;
            }
            const Symbol* target = top.used[top.next++];
            Mark& mark = marks[target];
            // Sharing a symbol is no cycle: when A uses B and C, and both of these use D, D is
            // kDone by the time the second of them comes to it. It is also what keeps each
            // symbol's art from being walked again.
            if (mark == kDone) continue;
            if (mark == kOnPath) {
                std::string cycle;
                bool inCycle = false;
                // The path runs from `start` to the current symbol, and only the part from
                // `target` on is the cycle. If A uses B, B uses C and C uses B, the path is A, B,
                // C and the target B, so the text is "B" → "C" → "B", without A.
                for (const Frame& f : path) {
                    if (f.symbol == target) inCycle = true;
                    if (inCycle) cycle += Quoted(f.symbol->name) + " → ";
                }
                cycle += Quoted(target->name);
                throw FormatError{fPathName + ": the symbol " + Quoted(target->name) + " holds an instance of itself (" +
                                  cycle + "); a symbol cannot contain itself"};
            }
            // `mark` is still valid, as references into an unordered_map survive insertions. `top`
            // is not to be used after the push_back below, which may move the frames; its `next`
            // was advanced beforehand for that reason.
            mark = kOnPath;
            path.push_back({target, SymbolsUsedBy(*target), 0});
        }
    }
}

}  // namespace

// The boundary where the Reader's exceptions become a HostError. The Reader is a temporary, so
// after a throw it is destroyed together with the unfinished document before a handler runs, and
// the caller gets null. On success `error` is left as it was.
std::unique_ptr<Document> ReadNativeDocumentText(const std::string& text, const std::string& path, HostError& error)
{
    try {
        return Reader(text, path).Read();
    } catch (const FormatError& e) {
        error = HostError{ErrorKind::BadInput, e.message};
    } catch (const std::bad_alloc&) {
        // Reported as Io and not as BadInput, since running out of memory does not mean that the
        // document is malformed.
        error = HostError{ErrorKind::Io, path + ": not enough memory to read the document"};
    }
    return nullptr;
}

}  // namespace zvhost
