/*
 * Holds the name tables that tie words of the JSON format to the model's numeric codes, the
 * equality tests for colours and styles, and the file-level read and write calls. The lookup
 * helpers take a table and its length, so one pair of functions translates in both directions.
 * Reading loads the whole file into a string and hands it to the text parser. Writing builds the
 * complete text first and goes to the target file after that has succeeded.
 */
#include "formats/NativeDocument.h"

#include "base/AtomicFile.h"
#include "formats/NativeFormat.h"

namespace zvhost {

namespace native {

const NamedCode kArtTypeNames[] = {
    {"path", kPathArt},     {"compound", kCompoundPathArt}, {"group", kGroupArt},         {"text", kTextFrameArt},
    {"legacyText", kLegacyTextArt}, {"placed", kPlacedArt}, {"raster", kRasterArt},       {"symbol", kSymbolArt},
    {"pluginArt", kPluginArt}, {"mesh", kMeshArt},           {"mystery", kMysteryPathArt},
};
const int kArtTypeNameCount = sizeof kArtTypeNames / sizeof *kArtTypeNames;

// The reader passes the length 3 by hand for the cap, join and colour model tables, so a new entry
// here needs those calls changed too.
const NamedCode kCapNames[] = {{"butt", kAIButtCap}, {"round", kAIRoundCap}, {"projecting", kAIProjectingCap}};
const NamedCode kJoinNames[] = {{"miter", kAIMiterJoin}, {"round", kAIRoundJoin}, {"bevel", kAIBevelJoin}};
const NamedCode kColorModelNames[] = {{"gray", kDocGrayColor}, {"rgb", kDocRGBColor}, {"cmyk", kDocCMYKColor}};

const char* ArtTypeName(int type) { return NameOf(kArtTypeNames, kArtTypeNameCount, type); }

// The match is exact, case included. Since -1 means an unknown name and the reader tests for a
// negative result, codes in these tables must not be negative.
int CodeOf(const NamedCode* table, int count, std::string_view name)
{
    for (int i = 0; i < count; ++i)
        if (name == table[i].name) return table[i].code;
    return -1;
}

const char* NameOf(const NamedCode* table, int count, int code)
{
    for (int i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].name;
    return nullptr;
}

// Builds the list of choices for error messages, with "or" before the last one: the cap names give
// "butt", "round" or "projecting".
std::string NameList(const NamedCode* table, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i > 0) s += i + 1 == count ? " or " : ", ";
        s += '"';
        s += table[i].name;
        s += '"';
    }
    return s;
}

bool IsBlendModeName(std::string_view name)
{
    for (const std::string& n : BlendModeNames())
        if (n == name) return true;
    return false;
}

// Numbers are compared exactly, without a tolerance. Custom colours, patterns and gradients are
// compared by handle, so two separate objects with equal names and contents count as different.
bool SameColor(const AIColor& a, const AIColor& b)
{
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case kGrayColor: return a.c.g.gray == b.c.g.gray;
    case kFourColor:
        return a.c.f.cyan == b.c.f.cyan && a.c.f.magenta == b.c.f.magenta && a.c.f.yellow == b.c.f.yellow &&
               a.c.f.black == b.c.f.black;
    case kThreeColor: return a.c.rgb.red == b.c.rgb.red && a.c.rgb.green == b.c.rgb.green && a.c.rgb.blue == b.c.rgb.blue;
    case kCustomColor: return a.c.c.color == b.c.c.color && a.c.c.tint == b.c.c.tint;
    case kPattern: return a.c.p.pattern == b.c.p.pattern && SameMatrix(a.c.p.transform, b.c.p.transform);
    case kGradient: {
        const AIGradientStyle &x = a.c.b, &y = b.c.b;
        return x.gradient == y.gradient && x.gradientOrigin.h == y.gradientOrigin.h &&
               x.gradientOrigin.v == y.gradientOrigin.v && x.gradientAngle == y.gradientAngle &&
               x.gradientLength == y.gradientLength && SameMatrix(x.matrix, y.matrix) &&
               x.hiliteAngle == y.hiliteAngle && x.hiliteLength == y.hiliteLength;
    }
    default: return true;
    }
}

bool SameStyle(const AIPathStyle& a, const AIPathStyle& b)
{
    // Unpainted colours do not count: the format has no place for them.
    if (bool(a.fillPaint) != bool(b.fillPaint) || (a.fillPaint && !SameColor(a.fill.color, b.fill.color))) return false;
    if (bool(a.strokePaint) != bool(b.strokePaint) || (a.strokePaint && !SameColor(a.stroke.color, b.stroke.color)))
        return false;
    // Width, cap, join, miter and dash count even when the stroke is unpainted; just its colour is
    // ignored.
    const AIStrokeStyle &s = a.stroke, &t = b.stroke;
    if (bool(a.fill.overprint) != bool(b.fill.overprint) || bool(s.overprint) != bool(t.overprint) ||
        s.width != t.width || s.cap != t.cap || s.join != t.join || s.miterLimit != t.miterLimit ||
        s.dash.length != t.dash.length || s.dash.offset != t.dash.offset)
        return false;
    // The lengths are equal by now. The second bound keeps the loop inside the array, and entries
    // past the length are not compared.
    for (int i = 0; i < s.dash.length && i < kAIMaxDashComponents; ++i)
        if (s.dash.array[i] != t.dash.array[i]) return false;
    return bool(a.clip) == bool(b.clip) && bool(a.lockClip) == bool(b.lockClip) && bool(a.evenodd) == bool(b.evenodd) &&
           a.resolution == b.resolution;
}

}  // namespace native

// Leaves `units` untouched when the name is unknown.
bool RulerUnitsFromName(const std::string& name, ai::int16& units)
{
    static const struct {
        const char* name;
        ai::int16 units;
    } kUnits[] = {{"in", kInchesUnits},      {"cm", kCentimetersUnits}, {"pt", kPointsUnits}, {"pc", kPicasUnits},
                  {"mm", kMillimetersUnits}, {"px", kPixelsUnits},      {"q", kQUnits}};
    for (const auto& u : kUnits)
        if (name == u.name) {
            units = u.units;
            return true;
        }
    return false;
}

// The reverse of the table above; a unit added to one has to be added to the other, or it could be
// read but not named.
const char* RulerUnitsName(ai::int16 units)
{
    switch (units) {
    case kInchesUnits: return "in";
    case kCentimetersUnits: return "cm";
    case kPointsUnits: return "pt";
    case kPicasUnits: return "pc";
    case kMillimetersUnits: return "mm";
    case kPixelsUnits: return "px";
    case kQUnits: return "q";
    default: return nullptr;
    }
}

const std::vector<std::string>& BlendModeNames()
{
    static const std::vector<std::string> kNames = {
        "normal",     "multiply",  "screen",     "overlay",   "softLight", "hardLight", "colorDodge", "colorBurn",
        "darken",     "lighten",   "difference", "exclusion", "hue",       "saturation", "color",     "luminosity"};
    return kNames;
}

std::unique_ptr<Document> ReadNativeDocument(const std::string& path, HostError& error)
{
    std::string text;
    if (!ReadWholeFile(path, text, &error)) return nullptr;
    return ReadNativeDocumentText(text, path, error);
}

HostError WriteNativeDocument(const Document& doc, const std::string& path)
{
    std::string text;
    if (HostError error = NativeDocumentText(doc, text)) return InContext("cannot write " + path + ": ", error);
    return WriteFileAtomically(path, text);
}

}  // namespace zvhost
