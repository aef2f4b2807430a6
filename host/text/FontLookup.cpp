/*
 * Finds an installed font file for a font name, or for a character that a given face lacks, by
 * asking fontconfig. Both public functions take the lock, start fontconfig on first use, look in
 * their own cache and only then search; the helpers expect the lock to be held and do not take it.
 * A name goes through Resolve, which tries exact face names, then family and style splits, then
 * the default face. A character takes a single match, whose coverage is checked afterwards. Search
 * results, empty ones included, stay cached.
 */
#include "text/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zvhost {

namespace {

std::mutex gMutex;  // fontconfig calls and the caches below
bool gInitialised = false;
bool gUsable = false;
// Keyed by the name exactly as passed in, so two spellings that differ in spaces or case are
// resolved and kept separately.
std::unordered_map<std::string, FontFile> gByName;
// Keyed by the primary face's path and index together with the character.
std::map<std::pair<std::string, char32_t>, FontFile> gFallbacks;

// A family that no system has: what fontconfig answers for it is its default face.
const char kNoSuchFamily[] = "zvhost no such family";

// The flag is set before FcInit runs, so a failed start is not tried again; gUsable keeps the
// outcome for later calls.
bool EnsureFontconfig()
{
    if (!gInitialised) {
        gInitialised = true;
        gUsable = FcInit() == FcTrue;
    }
    return gUsable;
}

struct StyleRequest {
    // Zero cannot mean "not asked for", as it is a real fontconfig value: thin for weight and
    // roman for slant.
    int weight = -1;  // -1 = not asked for
    int slant = -1;
    int width = -1;
};

// Reads one style word; false when it is not one.
bool ReadStyleWord(std::string word, StyleRequest& r)
{
    // The cast matters: tolower is undefined for negative values, which bytes above 127 give where
    // char is signed.
    for (char& c : word) c = (char)std::tolower((unsigned char)c);
    static const std::pair<const char*, int> kWeights[] = {
        {"thin", FC_WEIGHT_THIN},           {"hairline", FC_WEIGHT_THIN},
        {"extralight", FC_WEIGHT_EXTRALIGHT}, {"ultralight", FC_WEIGHT_EXTRALIGHT},
        {"light", FC_WEIGHT_LIGHT},         {"book", FC_WEIGHT_BOOK},
        {"regular", FC_WEIGHT_REGULAR},     {"normal", FC_WEIGHT_REGULAR},
        {"roman", FC_WEIGHT_REGULAR},       {"plain", FC_WEIGHT_REGULAR},
        {"medium", FC_WEIGHT_MEDIUM},       {"semibold", FC_WEIGHT_SEMIBOLD},
        {"demibold", FC_WEIGHT_SEMIBOLD},   {"demi", FC_WEIGHT_SEMIBOLD},
        {"bold", FC_WEIGHT_BOLD},           {"extrabold", FC_WEIGHT_EXTRABOLD},
        {"ultrabold", FC_WEIGHT_EXTRABOLD}, {"black", FC_WEIGHT_BLACK},
        {"heavy", FC_WEIGHT_BLACK}};
    static const std::pair<const char*, int> kSlants[] = {{"italic", FC_SLANT_ITALIC}, {"oblique", FC_SLANT_OBLIQUE}};
    static const std::pair<const char*, int> kWidths[] = {{"condensed", FC_WIDTH_CONDENSED},
                                                          {"semicondensed", FC_WIDTH_SEMICONDENSED},
                                                          {"narrow", FC_WIDTH_CONDENSED},
                                                          {"expanded", FC_WIDTH_EXPANDED}};
    // The comma stores the value and then returns true. A second word of the same kind replaces
    // the first.
    for (const auto& w : kWeights)
        if (word == w.first) return r.weight = w.second, true;
    for (const auto& s : kSlants)
        if (word == s.first) return r.slant = s.second, true;
    for (const auto& w : kWidths)
        if (word == w.first) return r.width = w.second, true;
    // Glued forms: "BoldItalic", "BoldOblique", "LightItalic".
    for (const auto& s : kSlants) {
        std::string slant = s.first;
        if (word.size() > slant.size() && word.compare(word.size() - slant.size(), slant.size(), slant) == 0) {
            // The part before the slant is read into a copy, so a word that fails leaves `r`
            // unchanged. "BoldItalic" ends in "italic", the rest "bold" sets the weight, and the
            // slant is added last. A slant already set, by the prefix or an earlier word, makes
            // the glued form fail, so "ItalicOblique" is no style word.
            StyleRequest inner = r;
            if (ReadStyleWord(word.substr(0, word.size() - slant.size()), inner) && inner.slant < 0) {
                r = inner;
                r.slant = s.second;
                return true;
            }
        }
    }
    return false;
}

// Splits at any run of white space, so joining all the words again gives the name with single
// spaces and no blanks at its ends.
std::vector<std::string> SplitWords(const std::string& s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes the words from `from` up to but not including `to`; equal bounds give an empty string,
// which is how Resolve asks for a family with no style.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

// The characters belong to the pattern, so they are copied out before a caller destroys it. A
// missing value gives an empty string.
std::string GetString(FcPattern* p, const char* object, int n = 0)
{
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, n, &s) == FcResultMatch && s ? std::string((const char*)s) : std::string();
}

int GetInt(FcPattern* p, const char* object, int fallback)
{
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// Family names compare as fontconfig compares them: case and spaces aside.
bool SameFamily(const char* a, const char* b)
{
    for (;;) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        // Once either name runs out, they are equal only if the other has run out too. "DejaVu
        // Sans" and "dejavusans" compare equal; "DejaVu Sans" and "DejaVu Sans Mono" do not.
        if (!*a || !*b) return !*a && !*b;
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
        ++a, ++b;
    }
}

// A face can list several family names, for example in different languages, so each is tried until
// fontconfig reports no more.
bool HasFamily(FcPattern* p, const std::string& family)
{
    FcChar8* s = nullptr;
    for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (s && SameFamily((const char*)s, family.c_str())) return true;
    return false;
}

// Copies everything out, so the pattern may be destroyed afterwards. A face without weight or
// slant counts as regular and roman.
FontFile FromPattern(FcPattern* p)
{
    FontFile f;
    f.path = GetString(p, FC_FILE);
    f.index = GetInt(p, FC_INDEX, 0);
    f.family = GetString(p, FC_FAMILY);
    f.style = GetString(p, FC_STYLE);
    f.weight = GetInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    f.slant = GetInt(p, FC_SLANT, FC_SLANT_ROMAN);
    return f;
}

// Values that were not asked for are left out rather than added as -1, so that fontconfig fills in
// its own defaults.
void AddStyle(FcPattern* p, const std::string& style, const StyleRequest& r)
{
    if (!style.empty()) FcPatternAddString(p, FC_STYLE, (const FcChar8*)style.c_str());
    if (r.weight >= 0) FcPatternAddInteger(p, FC_WEIGHT, r.weight);
    if (r.slant >= 0) FcPatternAddInteger(p, FC_SLANT, r.slant);
    if (r.width >= 0) FcPatternAddInteger(p, FC_WIDTH, r.width);
}

// The best scalable face for the pattern (consumed), or null.
FcPattern* Match(FcPattern* p)
{
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made: the configuration's rules first,
    // then defaults for what is still unset.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    // The request is freed here whatever the outcome, so a caller must not use it again; the
    // returned pattern is the caller's to destroy.
    FcPatternDestroy(p);
    if (m && GetString(m, FC_FILE).empty()) {
        FcPatternDestroy(m);
        m = nullptr;
    }
    return m;
}

// OpenType and TrueType faces before others (Type 1 copies of the same fonts are common): they
// carry the shaping tables.
int FormatRank(FcPattern* p)
{
    std::string format = GetString(p, FC_FONTFORMAT);
    return format == "TrueType" || format == "CFF" ? 0 : 1;
}

// A face whose `object` (full name or PostScript name) is exactly `name`: OpenType before other
// formats, then the first by file path, so the choice does not depend on the font cache's order.
bool FindByName(const char* object, const std::string& name, FontFile& out)
{
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, object, (const FcChar8*)name.c_str());
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Listed patterns hold only the properties named here. What FromPattern, FormatRank and the
    // name comparison read must therefore be in this set, or it comes back empty.
    FcObjectSet* os =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, object, nullptr);
    FcFontSet* set = FcFontList(nullptr, p, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    bool found = false;
    int bestRank = 0;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            // Listing compares loosely; keep only exact names (case aside).
            bool same = false;
            FcChar8* s = nullptr;
            // A face may carry its name in several languages; one equal name is enough.
            for (int n = 0; !same && FcPatternGetString(f, object, n, &s) == FcResultMatch; ++n)
                same = s && FcStrCmpIgnoreCase(s, (const FcChar8*)name.c_str()) == 0;
            if (!same) continue;
            FontFile candidate = FromPattern(f);
            if (candidate.path.empty()) continue;
            int rank = FormatRank(f);
            // A better format wins whatever its path; within one format the smaller path and index
            // win. `out` is compared only after a first candidate has filled it, and stays
            // untouched when nothing is found.
            if (!found || rank < bestRank || (rank == bestRank && candidate.Key() < out.Key())) {
                out = candidate;
                bestRank = rank;
            }
            found = true;
        }
        FcFontSetDestroy(set);
    }
    return found;
}

// `family` with `style` as fontconfig matches it, when the answer really is that family (or one
// fontconfig substitutes for it) rather than the default face.
bool MatchFamily(const std::string& family, const std::string& style, const StyleRequest& r, FontFile& out)
{
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family.c_str());
    AddStyle(p, style, r);
    FcPattern* m = Match(p);
    if (!m) return false;
    bool found = HasFamily(m, family);
    // Fontconfig answers even for an unknown family, so a second request with the same style but
    // an impossible family shows what its default would be. If "Helvetica" gives "Nimbus Sans"
    // while the default is "DejaVu Sans", the answer is a real substitute and is accepted; if both
    // give the same family, the name counts as not found.
    if (!found) {
        FcPattern* q = FcPatternCreate();
        FcPatternAddString(q, FC_FAMILY, (const FcChar8*)kNoSuchFamily);
        AddStyle(q, style, r);
        FcPattern* d = Match(q);
        found = !d || GetString(d, FC_FAMILY) != GetString(m, FC_FAMILY);
        if (d) FcPatternDestroy(d);
    }
    if (found) out = FromPattern(m);
    FcPatternDestroy(m);
    return found;
}

// The steps run from strictest to loosest and the first success ends the search. An empty or blank
// name skips straight to the default face.
FontFile Resolve(const std::string& name)
{
    FontFile f;
    std::vector<std::string> words = SplitWords(name);
    std::string clean = Join(words, 0, words.size());
    if (!clean.empty()) {
        if (FindByName(FC_FULLNAME, clean, f) || FindByName(FC_POSTSCRIPT_NAME, clean, f)) {
            f.exact = true;
            return f;
        }
        // `k` words are cut from the end, and at least one is left for the family. For "Foo Sans
        // Bold Oblique" the families tried are the whole name, "Foo Sans Bold", "Foo Sans" and
        // "Foo".
        for (size_t k = 0; k <= 3 && k < words.size(); ++k) {
            size_t split = words.size() - k;
            StyleRequest r;
            // The return value is not needed: a word such as "JP" sets no number but still reaches
            // fontconfig in the style string.
            for (size_t i = split; i < words.size(); ++i) ReadStyleWord(words[i], r);
            if (MatchFamily(Join(words, 0, split), Join(words, split, words.size()), r, f)) {
                f.exact = true;
                return f;
            }
        }
    }
    // The default face, with the weight and slant of the name's trailing style words.
    StyleRequest r;
    // The condition does the reading, from the last word backwards, and stops at the first word
    // that is no style word: "Foo Bold Italic" gives italic, then bold, then ends at "Foo".
    for (size_t i = words.size(); i > 0 && ReadStyleWord(words[i - 1], r); --i) {
    }
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)"sans-serif");
    AddStyle(p, std::string(), r);
    if (FcPattern* m = Match(p)) {
        f = FromPattern(m);
        FcPatternDestroy(m);
    }
    // If even the default match failed, `f` is still empty, which tells the caller that there is
    // no font to load.
    f.exact = false;
    return f;
}

// Null means no language preference, and the caller then adds none to its request. U+3042 gives
// "ja", U+AC00 gives "ko" and U+0041 gives null.
const char* LanguageFor(char32_t c)
{
    bool kana = (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
    bool han = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
               (c >= 0x20000 && c <= 0x3FFFF);
    bool cjkPunctuation = (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF65) || (c >= 0xFFE0 && c <= 0xFFEF);
    bool hangul = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
    if (hangul) return "ko";
    // Han characters are drawn in their Japanese forms: the printer's users set Japanese.
    if (kana || han || cjkPunctuation) return "ja";
    return nullptr;
}

}  // namespace

// The lock is held during the search too, so threads asking for the same new name search once. The
// result is a copy and does not depend on the cache afterwards.
FontFile MatchFontName(const std::string& fontName)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (!EnsureFontconfig()) return FontFile();
    auto it = gByName.find(fontName);
    if (it != gByName.end()) return it->second;
    FontFile f = Resolve(fontName);
    gByName.emplace(fontName, f);
    return f;
}

FontFile MatchFallbackFont(const FontFile& primary, char32_t codepoint)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (!EnsureFontconfig()) return FontFile();
    auto key = std::make_pair(primary.Key(), codepoint);
    auto it = gFallbacks.find(key);
    if (it != gFallbacks.end()) return it->second;

    FontFile f;
    FcPattern* p = FcPatternCreate();
    if (!primary.family.empty()) FcPatternAddString(p, FC_FAMILY, (const FcChar8*)primary.family.c_str());
    FcPatternAddInteger(p, FC_WEIGHT, primary.weight);
    FcPatternAddInteger(p, FC_SLANT, primary.slant);
    if (const char* lang = LanguageFor(codepoint)) FcPatternAddString(p, FC_LANG, (const FcChar8*)lang);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(p, FC_CHARSET, wanted);
    // The pattern keeps its own reference to the set, so this one can be released at once.
    FcCharSetDestroy(wanted);
    if (FcPattern* m = Match(p)) {
        FcCharSet* has = nullptr;
        // A match is only the nearest face and may lack the character, so its coverage is checked
        // before it is accepted. `has` belongs to `m` and must be read before `m` is destroyed.
        if (FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && has && FcCharSetHasChar(has, codepoint))
            f = FromPattern(m);
        FcPatternDestroy(m);
    }
    // A character that no face covers is stored as an empty result, so it is not searched for
    // again with the same primary face.
    gFallbacks.emplace(key, f);
    return f;
}

}  // namespace zvhost
