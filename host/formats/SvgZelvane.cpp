/*
 * Turns numbers and colours into text and reads them back. ColorText and ParseColorText mirror
 * each other: both hold the same keywords and the same order of numbers, so a change to one needs
 * the same change to the other. Numbers go out through AppendNumber and come back through
 * TakeNumbers, which eats its text from the front. Custom colours and gradients travel by name and
 * are found again in the Document passed in.
 */
#include "formats/SvgZelvane.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zvhost::svgns {

void AppendNumber(std::string& out, double v)
{
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    // The shortest form of a double takes at most 24 characters, so `buf` cannot run out and the
    // error code is not looked at.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string HexColor(const Rgb& rgb)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (double v : {rgb.r, rgb.g, rgb.b}) {
        // Clamping first keeps `b` within 0 to 255, so both half bytes stay inside kDigits; 0.5
        // gives 127.5, rounded to 128 and written as "80".
        int b = (int)std::lround(Clamp01(v) * 255);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

namespace {

void Numbers(std::string& out, std::initializer_list<double> values)
{
    for (double v : values) {
        // The space goes before each number, so the list can follow a keyword directly: "gray"
        // becomes "gray 0.5".
        out += ' ';
        AppendNumber(out, v);
    }
}

// Reads `count` numbers from the start of `text`, leaving `text` after them.
bool TakeNumbers(std::string_view& text, size_t count, std::vector<double>& out)
{
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) return false;
        text.remove_prefix(start);
        double v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // A number has to run up to a space or the end of the text, so "12pt" is refused rather
        // than read as 12.
        if (r.ec != std::errc() || (r.ptr != text.data() + text.size() && *r.ptr != ' ')) return false;
        out.push_back(v);
        // The space after the number stays in `text`; the lambda `name` in ParseColorText counts
        // on it.
        text.remove_prefix((size_t)(r.ptr - text.data()));
    }
    return true;
}

}  // namespace

bool ParseNumbers(std::string_view text, std::vector<double>& out)
{
    out.clear();
    std::vector<double> one;
    // Text that is empty or only white space succeeds with no numbers; after a failure `out` keeps
    // those read so far.
    while (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        if (!TakeNumbers(text, 1, one)) return false;
        out.push_back(one[0]);
    }
    return true;
}

std::string ColorText(const AIColor& c)
{
    std::string out;
    switch (c.kind) {
    case kNoneColor: return "none";
    case kGrayColor:
        out = "gray";
        Numbers(out, {c.c.g.gray});
        return out;
    case kFourColor:
        out = "cmyk";
        Numbers(out, {c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black});
        return out;
    case kThreeColor:
        out = "rgb";
        Numbers(out, {c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue});
        return out;
    case kCustomColor: {
        const auto* cc = static_cast<const CustomColor*>(c.c.c.color);
        if (!cc) return std::string();
        out = "custom";
        Numbers(out, {c.c.c.tint});
        // The name goes last and unquoted, since it may hold spaces itself.
        return out + " " + cc->name;
    }
    case kGradient: {
        const AIGradientStyle& g = c.c.b;
        const auto* gradient = static_cast<const Gradient*>(g.gradient);
        if (!gradient) return std::string();
        out = "gradient";
        Numbers(out, {g.gradientOrigin.h, g.gradientOrigin.v, g.gradientAngle, g.gradientLength, g.matrix.a, g.matrix.b,
                      g.matrix.c, g.matrix.d, g.matrix.tx, g.matrix.ty, g.hiliteAngle, g.hiliteLength});
        return out + " " + gradient->name;
    }
    default: return std::string();
    }
}

bool ParseColorText(std::string_view text, const Document& doc, AIColor& out)
{
    size_t space = text.find(' ');
    std::string_view kind = text.substr(0, space);
    // `rest` keeps its leading space: "cmyk 0 0.5 1 0" splits into "cmyk" and " 0 0.5 1 0".
    std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space);
    std::vector<double> v;
    out = AIColor{};
    // The name after the numbers: one space, then the rest of the text as it is.
    auto name = [&]() { return std::string(rest.empty() ? rest : rest.substr(1)); };
    if (kind == "none") {
        out.kind = kNoneColor;
        return rest.empty();
    }
    if (kind == "gray") {
        // Anything left after the last number fails, even a single trailing space.
        if (!TakeNumbers(rest, 1, v) || !rest.empty()) return false;
        out.kind = kGrayColor;
        out.c.g.gray = v[0];
        return true;
    }
    if (kind == "cmyk") {
        if (!TakeNumbers(rest, 4, v) || !rest.empty()) return false;
        out.kind = kFourColor;
        out.c.f = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (kind == "rgb") {
        if (!TakeNumbers(rest, 3, v) || !rest.empty()) return false;
        out.kind = kThreeColor;
        out.c.rgb = {v[0], v[1], v[2]};
        return true;
    }
    if (kind == "custom") {
        if (!TakeNumbers(rest, 1, v)) return false;
        CustomColor* cc = doc.FindCustomColor(name());
        if (!cc) return false;
        out.kind = kCustomColor;
        out.c.c = {cc, v[0]};
        return true;
    }
    if (kind == "gradient") {
        if (!TakeNumbers(rest, 12, v)) return false;
        const std::string wanted = name();
        // When two gradients share the name, the first in the list is taken.
        for (Gradient* g : doc.Gradients()) {
            if (g->name != wanted) continue;
            out.kind = kGradient;
            AIGradientStyle& s = out.c.b;
            s.gradient = g;
            s.gradientOrigin = {v[0], v[1]};
            s.gradientAngle = v[2];
            s.gradientLength = v[3];
            s.matrix = {v[4], v[5], v[6], v[7], v[8], v[9]};
            s.hiliteAngle = v[10];
            s.hiliteLength = v[11];
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace zvhost::svgns
