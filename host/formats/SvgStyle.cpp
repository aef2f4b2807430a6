/*
 * Turns SVG styling text into plain data: colour strings into Rgb channels from 0 to 1,
 * declaration lists into name and value pairs, and style sheet text into rules that can be matched
 * against an element. StyleSheet::Add strips comments, cuts the text into blocks, reads each body
 * with ParseDeclarations and keeps the rules sorted, and Match relies on that order when it
 * appends declarations. Values stay text throughout, as nothing here calls ParseColor on them. The
 * parsing functions skip or reject malformed input without throwing errors of their own.
 */
#include "formats/SvgStyle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zvhost::svg {

namespace {

struct NamedColor {
    const char* name;
    // Packed as 0xRRGGBB, the layout FromHex unpacks.
    unsigned rgb;
};

// The CSS colour keywords, sorted by name for a binary search.
const NamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xadff2f}, {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb},
    {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

// Each channel is divided by 255, so 0xff8000 gives 1, about 0.502 and 0.
Rgb FromHex(unsigned v)
{
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Returns 0 to 15 for a hex digit in either case, and -1 for any other character, which ParseColor
// uses to reject bad input.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = (char)std::tolower((unsigned char)c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = (char)std::tolower((unsigned char)c);
    return out;
}

// Removes /* ... */ comments.
std::string StripComments(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            // A comment that is never closed swallows the rest of the text.
            if (end == std::string_view::npos) break;
            i = end + 1;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

// The result is a view into the caller's characters, not a copy, so it must not outlive them. Text
// that is all white space gives an empty view.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace((unsigned char)s.front())) s.remove_prefix(1);
    while (!s.empty() && std::isspace((unsigned char)s.back())) s.remove_suffix(1);
    return s;
}

// Writes `out` only on success, so a caller can preset a default and keep it when this returns
// false.
bool ParseColor(std::string_view text, Rgb& out)
{
    text = Trim(text);
    // An ICC colour may follow the sRGB fallback.
    if (size_t icc = text.find("icc-color"); icc != std::string_view::npos && icc > 0) text = Trim(text.substr(0, icc));
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string_view h = text.substr(1);
        // Checking every digit first means the HexDigit calls below cannot return -1 into the
        // arithmetic.
        for (char c : h)
            if (HexDigit(c) < 0) return false;
        if (h.size() == 3 || h.size() == 4) {
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88. A fourth digit,
            // the alpha, must be valid hex but is not passed on.
            out = {HexDigit(h[0]) * 17 / 255.0, HexDigit(h[1]) * 17 / 255.0, HexDigit(h[2]) * 17 / 255.0};
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            // Joins two digits into one channel, so "80" gives 8 * 16 + 0 = 128, then 128 / 255.
            // As above, the alpha pair of an eight-digit colour is dropped.
            auto byte = [&](int i) { return (HexDigit(h[2 * i]) * 16 + HexDigit(h[2 * i + 1])) / 255.0; };
            out = {byte(0), byte(1), byte(2)};
            return true;
        }
        return false;
    }
    // Function names and colour keywords are matched in lower case, so "RGB(...)" and "Red" work
    // too.
    std::string lower = Lower(text);
    if (lower.rfind("rgb(", 0) == 0 || lower.rfind("rgba(", 0) == 0) {
        size_t open = lower.find('('), close = lower.rfind(')');
        if (close == std::string::npos || close < open) return false;
        std::string inner = lower.substr(open + 1, close - open - 1);
        // With separators turned into spaces, strtod skips them as leading white space, and the
        // comma and space forms of rgb() parse alike.
        for (char& c : inner)
            if (c == ',' || c == '/') c = ' ';
        double v[3];
        const char* p = inner.c_str();
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            double n = std::strtod(p, &end);
            // No number was read, so fewer than three channels is a failure. Anything after the
            // third, such as an alpha value, is not looked at.
            if (end == p) return false;
            if (*end == '%') {
                // Brings percentages to the 0 to 255 scale before the shared clamp: 50% becomes
                // 127.5, then 0.5.
                n = n * 255 / 100;
                ++end;
            }
            v[i] = std::clamp(n, 0.0, 255.0) / 255;
            p = end;
        }
        out = {v[0], v[1], v[2]};
        return true;
    }
    const NamedColor* first = std::begin(kNamedColors);
    const NamedColor* last = std::end(kNamedColors);
    // The comparison must agree with the order of the table, so a new colour has to be inserted at
    // its sorted place or the search can miss names.
    const NamedColor* it = std::lower_bound(first, last, lower, [](const NamedColor& c, const std::string& n) {
        return std::strcmp(c.name, n.c_str()) < 0;
    });
    // lower_bound gives the first name not less than the text, which need not be equal, hence the
    // second test.
    if (it != last && lower == it->name) {
        out = FromHex(it->rgb);
        return true;
    }
    return false;
}

// Appends to `out` without clearing it. A repeated property is kept as a further pair, in the
// order written.
void ParseDeclarations(std::string_view text, Declarations& out)
{
    // Both branches make a string, so the views cut from it below have an owner that lives until
    // the end of the function.
    std::string clean = text.find("/*") == std::string_view::npos ? std::string(text) : StripComments(text);
    std::string_view s = clean;
    while (!s.empty()) {
        size_t semi = s.find(';');
        std::string_view decl = s.substr(0, semi);
        s = semi == std::string_view::npos ? std::string_view() : s.substr(semi + 1);
        size_t colon = decl.find(':');
        // A piece without a colon is dropped and parsing goes on, which also covers the empty
        // piece between two semicolons.
        if (colon == std::string_view::npos) continue;
        std::string name = Lower(Trim(decl.substr(0, colon)));
        std::string_view value = Trim(decl.substr(colon + 1));
        if (size_t imp = value.find("!important"); imp != std::string_view::npos) value = Trim(value.substr(0, imp));
        if (name.empty()) continue;
        out.emplace_back(std::move(name), std::string(value));
    }
}

void StyleSheet::Add(std::string_view cssText)
{
    // Owns the text that `selectors`, `body` and `sel` point into, so what is kept in a rule must
    // be copied out as strings.
    std::string css = StripComments(cssText);
    size_t i = 0;
    while (i < css.size()) {
        size_t open = css.find('{', i);
        if (open == std::string::npos) break;
        // A nested block (@media ...) is skipped whole.
        size_t close = open + 1;
        // Counts braces so that the block ends at its own closing brace; `close` finishes one past
        // it. In ".a{fill:red}", open is 2, close is 12 and the body is the 8 characters from 3.
        int depth = 1;
        while (close < css.size() && depth > 0) {
            if (css[close] == '{') ++depth;
            else if (css[close] == '}') --depth;
            ++close;
        }
        std::string_view selectors = Trim(std::string_view(css).substr(i, open - i));
        size_t bodyEnd = depth == 0 ? close - 1 : css.size();  // the matching '}' or the end
        std::string_view body = std::string_view(css).substr(open + 1, bodyEnd - open - 1);
        i = close;
        // At-rule blocks are dropped with their contents and are not listed in ignoredSelectors.
        if (selectors.empty() || selectors[0] == '@') continue;
        Declarations decls;
        ParseDeclarations(body, decls);
        while (!selectors.empty()) {
            size_t comma = selectors.find(',');
            std::string_view sel = Trim(selectors.substr(0, comma));
            selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
            if (sel.empty()) continue;
            StyleRule rule;
            bool simple = true;
            size_t k = 0;
            // Reads a name from position k and moves k past it. An empty result means no name
            // character stood there.
            auto word = [&]() {
                size_t start = k;
                while (k < sel.size() && (std::isalnum((unsigned char)sel[k]) || sel[k] == '-' || sel[k] == '_'))
                    ++k;
                return std::string(sel.substr(start, k - start));
            };
            // "*" leaves the element empty, which Match takes as any element.
            if (k < sel.size() && sel[k] == '*') ++k;
            else if (k < sel.size() && std::isalpha((unsigned char)sel[k])) rule.element = word();
            while (k < sel.size() && simple) {
                if (sel[k] == '.') {
                    ++k;
                    std::string c = word();
                    if (c.empty()) simple = false;
                    rule.classes.push_back(c);
                } else if (sel[k] == '#') {
                    ++k;
                    rule.id = word();
                    if (rule.id.empty()) simple = false;
                } else {
                    // Any other character, such as the space in "g path" or the colon in
                    // "a:hover", makes the whole selector unsupported.
                    simple = false;
                }
            }
            if (!simple) {
                ignoredSelectors.emplace_back(sel);
                continue;
            }
            // Ids weigh 100, each class 10 and an element name 1, so "path.st0" scores 11 and "*"
            // scores 0.
            rule.specificity = (rule.id.empty() ? 0 : 100) + 10 * (int)rule.classes.size() + (rule.element.empty() ? 0 : 1);
            // The list only grows here, so the number keeps rising over several Add calls and
            // records source order even after earlier sorts.
            rule.order = rules.size();
            // Copied, not moved, because the other selectors in the same comma list need the same
            // declarations.
            rule.declarations = decls;
            rules.push_back(std::move(rule));
        }
    }
    // Sorts the rules of all Add calls together. Match walks them in this order, so a reader that
    // lets later pairs override earlier ones gets the stronger rule, or the later one on a tie.
    std::stable_sort(rules.begin(), rules.end(), [](const StyleRule& a, const StyleRule& b) {
        return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
    });
}

void StyleSheet::Match(std::string_view element, std::string_view id, std::string_view classAttribute,
                       Declarations& out) const
{
    for (const StyleRule& r : rules) {
        // An empty element or id in the rule sets no condition; a given one must match exactly,
        // including case.
        if (!r.element.empty() && r.element != element) continue;
        if (!r.id.empty() && r.id != id) continue;
        bool all = true;
        // Every class of the rule must be present, in any order. Whole words are compared, so
        // "st1" does not match an element of class "st10".
        for (const std::string& c : r.classes) {
            bool found = false;
            std::string_view rest = classAttribute;
            while (!rest.empty() && !found) {
                rest = Trim(rest);
                size_t sp = 0;
                while (sp < rest.size() && !std::isspace((unsigned char)rest[sp])) ++sp;
                found = rest.substr(0, sp) == c;
                rest = rest.substr(sp);
            }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) out.insert(out.end(), r.declarations.begin(), r.declarations.end());
    }
}

}  // namespace zvhost::svg
