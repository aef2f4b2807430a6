/*
 * Turns JSON text into values on request, and appends values to a string as JSON text. A reader
 * begins a container, loops over its members or elements, and reads or skips exactly one value per
 * turn; the text position, container stack and path move together, so an error can name the line
 * and the field. Strings, numbers and literals are checked against the JSON grammar as they are
 * consumed. Failures leave as a thrown FormatError. The appending functions keep no state of their
 * own and add to whatever the output string already holds.
 */
#include "formats/NativeJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "AIUnicodeString.h"

namespace zvhost::native {

// ------------------------------------------------------------------ path

void JsonPath::PushKey(std::string_view key)
{
    // Pop and Truncate only lower fSize, so a slot above it may still hold an old step. A new one
    // is added only when no such slot is left, and assigning into an old key reuses its buffer.
    if (fSize == fSteps.size()) fSteps.emplace_back();
    Step& s = fSteps[fSize++];
    s.key.assign(key.data(), key.size());
    s.isIndex = false;
}

void JsonPath::PushIndex(size_t index)
{
    if (fSize == fSteps.size()) fSteps.emplace_back();
    Step& s = fSteps[fSize++];
    // The slot's old key text stays behind; isIndex is what tells ToString which of the two fields
    // counts.
    s.index = index;
    s.isIndex = true;
}

namespace {
// An ASCII identifier (the same answer in every locale).
bool IsPlainName(const std::string& key)
{
    // A key such as "0" is not plain, so ToString prints it as ["0"], which cannot be mistaken for
    // the array index [0].
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (key.empty() || !letter(key[0])) return false;
    for (char c : key)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}
}  // namespace

std::string JsonPath::ToString() const
{
    std::string out;
    for (size_t i = 0; i < fSize; ++i) {
        const Step& s = fSteps[i];
        if (s.isIndex) {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        } else if (IsPlainName(s.key)) {
            // The first key gets no dot. The steps layers, 0, title and "two words" give
            // layers[0].title["two words"].
            if (!out.empty()) out += '.';
            out += s.key;
        } else {
            out += '[';
            AppendString(out, s.key);
            out += ']';
        }
    }
    return out;
}

// ------------------------------------------------------------------ reading

JsonPull::JsonPull(std::string_view text, std::string file) : fText(text), fFile(std::move(file))
{
    // A byte order mark is not part of the document.
    if (fText.size() >= 3 && std::memcmp(fText.data(), "\xEF\xBB\xBF", 3) == 0) fPos = 3;
}

// Reports the line on which the current value, or the key or separator being looked at, was found,
// not the line the scanner has reached since.
void JsonPull::Fail(const std::string& message) const { FailAt(fValueLine, message); }

void JsonPull::FailSyntax(const std::string& message) const { Fail("not a JSON document: " + message); }

void JsonPull::FailAt(int line, const std::string& message) const { FailAtPath(line, fPath.ToString(), message); }

void JsonPull::FailAtPath(int line, const std::string& path, const std::string& message) const
{
    std::string text = fFile + ":" + std::to_string(line) + ": ";
    if (!path.empty()) text += "field \"" + path + "\": ";
    text += message;
    throw FormatError{std::move(text)};
}

// The one place that counts newlines. That is enough because ParseString refuses a raw newline
// inside a string, and no other token can contain one.
void JsonPull::SkipSpace()
{
    const char* p = fText.data();
    size_t n = fText.size();
    while (fPos < n) {
        char c = p[fPos];
        if (c == '\n') ++fLine;
        else if (c != ' ' && c != '\t' && c != '\r') break;
        ++fPos;
    }
}

// Consumes white space but nothing of the value, so calling it twice gives the same answer. Only
// the first character is looked at: "tru" counts as Bool and a lone "-" as Number, and
// ParseLiteral or ParseNumber refuses them later.
JsonPull::Kind JsonPull::Peek()
{
    SkipSpace();
    fValueLine = fLine;
    if (fPos >= fText.size()) return Kind::End;
    switch (fText[fPos]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Bool;
    case 'n': return Kind::Null;
    case '-':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        return Kind::Number;
    default: return Kind::Bad;
    }
}

// Peeks again to describe what stands there. A value of the wrong kind is still JSON, so it gets a
// plain Fail; the end of the text or a character that starts no value is a syntax error.
void JsonPull::FailKind(const char* expected)
{
    Kind k = Peek();
    const char* found = "an unexpected character";
    switch (k) {
    case Kind::Object: found = "an object"; break;
    case Kind::Array: found = "an array"; break;
    case Kind::String: found = "a string"; break;
    case Kind::Number: found = "a number"; break;
    case Kind::Bool: found = fText[fPos] == 't' ? "true" : "false"; break;
    case Kind::Null: found = "null"; break;
    case Kind::End: found = "the end of the file"; break;
    case Kind::Bad: break;
    }
    std::string message = std::string("expected ") + expected + ", found " + found;
    if (k == Kind::End || k == Kind::Bad) FailSyntax(message);
    Fail(message);
}

void JsonPull::Open(bool isObject)
{
    // Checked before the push, so exactly kMaxJsonDepth containers can be open at once. AnyAt and
    // SkipAt open a container before each deeper call, so this also bounds their recursion.
    if (fContainers.size() >= kMaxJsonDepth)
        Fail("expected at most " + std::to_string(kMaxJsonDepth) + " levels of nested arrays and objects");
    // Steps over the bracket without looking at it; callers must have peeked and found the right
    // one.
    ++fPos;
    fContainers.push_back({isObject, true, 0});
}

int JsonPull::BeginObject(const char* expected)
{
    if (Peek() != Kind::Object) FailKind(expected);
    Open(true);
    return fValueLine;
}

int JsonPull::BeginArray(const char* expected)
{
    if (Peek() != Kind::Array) FailKind(expected);
    Open(false);
    return fValueLine;
}

// Requires the innermost open container to be an object and the previous member's value to be
// fully consumed. On the closing brace it removes the container and returns false, leaving the
// path at the object itself.
bool JsonPull::NextMember(std::string_view& key)
{
    Container& c = fContainers.back();
    SkipSpace();
    fValueLine = fLine;
    if (c.first) {
        c.first = false;
        if (fPos < fText.size() && fText[fPos] == '}') {
            ++fPos;
            fContainers.pop_back();
            return false;
        }
    } else {
        // The previous key comes off before anything is checked, so a missing comma or brace is
        // reported against the object and not against its last field.
        fPath.Pop();
        if (fPos < fText.size() && fText[fPos] == '}') {
            ++fPos;
            fContainers.pop_back();
            return false;
        }
        if (fPos >= fText.size() || fText[fPos] != ',') FailSyntax("expected ',' or '}' after a field");
        ++fPos;
        SkipSpace();
        // Taken again after the comma, so that an error about a key names the key's own line when
        // it starts on a later one.
        fValueLine = fLine;
        ++c.index;
    }
    // This also refuses a trailing comma: in {"a": 1,} the character after the comma is a brace,
    // not a quote.
    if (fPos >= fText.size() || fText[fPos] != '"') FailSyntax("expected a field name in double quotes");
    ParseString(key);
    SkipSpace();
    if (fPos >= fText.size() || fText[fPos] != ':') FailSyntax("expected ':' after the field name");
    ++fPos;
    // The path takes its own copy. The key may be a view into fScratch, which the next string with
    // an escape overwrites.
    fPath.PushKey(key);
    return true;
}

// Follows the same protocol as NextMember, with the index as the path step: the first element is
// 0, and the index grows at each comma.
bool JsonPull::NextElement()
{
    Container& c = fContainers.back();
    SkipSpace();
    fValueLine = fLine;
    if (c.first) {
        c.first = false;
        if (fPos < fText.size() && fText[fPos] == ']') {
            ++fPos;
            fContainers.pop_back();
            return false;
        }
    } else {
        fPath.Pop();
        if (fPos < fText.size() && fText[fPos] == ']') {
            ++fPos;
            fContainers.pop_back();
            return false;
        }
        if (fPos >= fText.size() || fText[fPos] != ',') FailSyntax("expected ',' or ']' after an element");
        ++fPos;
        ++c.index;
    }
    // The element itself is not looked at. After the comma in [1,] this still returns true, and
    // the value read that follows fails on the bracket.
    fPath.PushIndex(c.index);
    return true;
}

size_t JsonPull::ElementIndex() const { return fContainers.back().index; }

namespace {

// Length of the valid UTF-8 sequence starting at s[0] (n bytes available), or 0. The string reader
// steps through text with it; it accepts exactly what ai::IsValidUTF8 accepts (no overlong forms,
// no surrogates, nothing past U+10FFFF), which the writer checks with.
size_t Utf8Length(const unsigned char* s, size_t n)
{
    // The second byte carries the special rules. After E0 a byte below A0, or after F0 one below
    // 90, would be an overlong form; after ED one above 9F would be a surrogate (ED A0 80 is
    // U+D800); after F4 one above 8F would be too large (F4 90 80 80 is U+110000). C0, C1, F5 and
    // up, and stray continuation bytes reach the final return 0.
    unsigned char c = s[0];
    if (c < 0x80) return 1;
    // The bounds test comes first, so a sequence cut off by the end of the text gives 0 and reads
    // nothing past it.
    auto cont = [&](size_t i, unsigned char lo, unsigned char hi) { return i < n && s[i] >= lo && s[i] <= hi; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1, 0x80, 0xBF) && cont(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1, 0x80, 0xBF) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Expects fPos on the opening quote and leaves it after the closing one. A string without escapes
// comes back as a view of the source text, with no copy; one with escapes is decoded into
// fScratch, so its view lasts only until the next such string.
void JsonPull::ParseString(std::string_view& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(fText.data());
    const size_t n = fText.size();
    size_t pos = fPos + 1;  // after the opening quote
    const size_t start = pos;
    bool escaped = false;
    auto fail = [&](const std::string& what) {
        fPos = pos;
        FailSyntax(what);
    };
    while (true) {
        if (pos >= n) fail("expected the closing '\"' of a string before the end of the file");
        unsigned char c = p[pos];
        if (c == '"') break;
        if (c < 0x20) fail("expected no control characters inside a string (write them as \\n, \\t or \\u00XX)");
        if (c == '\\') {
            if (!escaped) {
                // At the first escape the plain bytes so far are copied, and from then on each
                // character is appended. For ab\nc, fScratch gets ab here, then a newline, then c.
                fScratch.assign(fText.data() + start, pos - start);
                escaped = true;
            }
            if (pos + 1 >= n) fail("expected an escape after '\\'");
            char e = (char)p[pos + 1];
            pos += 2;
            switch (e) {
            case '"': fScratch += '"'; break;
            case '\\': fScratch += '\\'; break;
            case '/': fScratch += '/'; break;
            case 'b': fScratch += '\b'; break;
            case 'f': fScratch += '\f'; break;
            case 'n': fScratch += '\n'; break;
            case 'r': fScratch += '\r'; break;
            case 't': fScratch += '\t'; break;
            case 'u': {
                auto hex4 = [&](size_t at) -> long {
                    if (at + 4 > n) return -1;
                    long v = 0;
                    for (size_t i = 0; i < 4; ++i) {
                        int h = HexValue((char)p[at + i]);
                        if (h < 0) return -1;
                        v = v * 16 + h;
                    }
                    return v;
                };
                long cp = hex4(pos);
                if (cp < 0) fail("expected four hexadecimal digits after \\u");
                pos += 4;
                // A high surrogate consumes its low half below, so a low one met here has no
                // partner. The four digits are already passed, hence pos - 4 to quote them.
                if (cp >= 0xDC00 && cp <= 0xDFFF) fail("expected a high surrogate before a low surrogate (\\u" + std::string(fText.substr(pos - 4, 4)) + ")");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    long lo = (pos + 1 < n && p[pos] == '\\' && p[pos + 1] == 'u') ? hex4(pos + 2) : -1;
                    if (lo < 0xDC00 || lo > 0xDFFF) fail("expected a low surrogate \\uDC00-\\uDFFF after a high surrogate");
                    pos += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                ai::AppendUTF8(fScratch, (char32_t)cp);
                break;
            }
            default: fail(std::string("expected one of \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u after '\\', found '\\") + e + "'");
            }
            continue;
        }
        size_t len = c < 0x80 ? 1 : Utf8Length(p + pos, n - pos);
        if (len == 0) fail("expected UTF-8 text inside a string");
        if (escaped) fScratch.append(fText.data() + pos, len);
        pos += len;
    }
    out = escaped ? std::string_view(fScratch) : fText.substr(start, pos - start);
    fPos = pos + 1;
}

// Only finds the extent of the number and checks its form; callers convert it. It stops at the
// first character that cannot continue the number, so the x in 12x is refused by whatever is read
// next. integral reflects the spelling, not the value: 1e3 and 2.0 are not integral.
void JsonPull::ParseNumber(std::string_view& out, bool& integral)
{
    const char* p = fText.data();
    const size_t n = fText.size();
    size_t pos = fPos;
    auto digit = [&](size_t i) { return i < n && p[i] >= '0' && p[i] <= '9'; };
    integral = true;
    if (pos < n && p[pos] == '-') ++pos;
    if (!digit(pos)) FailSyntax("expected a number");
    if (p[pos] == '0') {
        ++pos;
        if (digit(pos)) FailSyntax("expected a number without leading zeros");
    } else {
        while (digit(pos)) ++pos;
    }
    if (pos < n && p[pos] == '.') {
        ++pos;
        if (!digit(pos)) FailSyntax("expected digits after the decimal point");
        while (digit(pos)) ++pos;
        integral = false;
    }
    if (pos < n && (p[pos] == 'e' || p[pos] == 'E')) {
        ++pos;
        if (pos < n && (p[pos] == '+' || p[pos] == '-')) ++pos;
        if (!digit(pos)) FailSyntax("expected digits in the exponent");
        while (digit(pos)) ++pos;
        integral = false;
    }
    out = fText.substr(fPos, pos - fPos);
    fPos = pos;
}

void JsonPull::ParseLiteral(const char* word)
{
    size_t len = std::strlen(word);
    // Near the end of the text compare sees a shorter piece, which then differs from the word, so
    // a cut-off "tru" fails here.
    if (fText.compare(fPos, len, word) != 0) FailSyntax(std::string("expected ") + word);
    fPos += len;
}

double JsonPull::Number(const char* expected)
{
    if (Peek() != Kind::Number) FailKind(expected);
    std::string_view text;
    bool integral;
    ParseNumber(text, integral);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // JSON sets no limit on size, so 1e999 is well formed but does not fit a double and is
    // refused. from_chars ignores the locale, so the decimal point is always '.'.
    if (r.ec != std::errc() || !std::isfinite(v))
        Fail("expected a number a double can hold, found " + std::string(text));
    return v;
}

bool JsonPull::Bool(const char* expected)
{
    if (Peek() != Kind::Bool) FailKind(expected);
    if (fText[fPos] == 't') {
        ParseLiteral("true");
        return true;
    }
    ParseLiteral("false");
    return false;
}

std::string_view JsonPull::StringView(const char* expected)
{
    if (Peek() != Kind::String) FailKind(expected);
    std::string_view s;
    ParseString(s);
    return s;
}

// Meant for optional values: after false only white space has been passed, and the caller can go
// on to read the value as another kind.
bool JsonPull::Null()
{
    if (Peek() != Kind::Null) return false;
    ParseLiteral("null");
    return true;
}

nlohmann::json JsonPull::Any() { return AnyAt(0); }

nlohmann::json JsonPull::AnyAt(int depth)
{
    switch (Peek()) {
    case Kind::Object: {
        Open(true);
        nlohmann::json obj = nlohmann::json::object();
        std::string_view key;
        while (NextMember(key)) {
            // The key is copied into the object before the value is read, because reading the
            // value may overwrite the buffer behind the view. NextMember does not compare keys, so
            // the failed emplace is what detects a duplicate; the path already names that field.
            auto r = obj.emplace(std::string(key), nullptr);
            if (!r.second) Fail("expected each field once, found this one twice");
            r.first.value() = AnyAt(depth + 1);
        }
        return obj;
    }
    case Kind::Array: {
        Open(false);
        nlohmann::json arr = nlohmann::json::array();
        while (NextElement()) arr.push_back(AnyAt(depth + 1));
        return arr;
    }
    case Kind::String: {
        std::string_view s;
        ParseString(s);
        return std::string(s);
    }
    case Kind::Number: {
        std::string_view text;
        bool integral;
        ParseNumber(text, integral);
        const char* b = text.data();
        const char* e = b + text.size();
        if (integral) {
            // Integers stay integers; those too large for 64 bits become reals.
            if (*b == '-') {
                // The sign picks the type: -1 is held as int64_t and 1 as uint64_t. So
                // 18446744073709551615 stays exact, while 18446744073709551616 fails here and is
                // read as a double below.
                int64_t v;
                if (std::from_chars(b, e, v).ec == std::errc()) return v;
            } else {
                uint64_t v;
                if (std::from_chars(b, e, v).ec == std::errc()) return v;
            }
        }
        double v = 0;
        auto r = std::from_chars(b, e, v);
        if (r.ec != std::errc() || !std::isfinite(v))
            Fail("expected a number a double can hold, found " + std::string(text));
        return v;
    }
    case Kind::Bool: return Bool("true or false");
    case Kind::Null: ParseLiteral("null"); return nullptr;
    default: FailKind("a value");
    }
}

void JsonPull::Skip() { SkipAt(0); }

// Skipped text gets the same grammar, UTF-8 and nesting checks as text that is read. Numbers are
// not converted, though, so 1e999 passes here and fails in Number.
void JsonPull::SkipAt(int depth)
{
    switch (Peek()) {
    case Kind::Object: {
        Open(true);
        std::string_view key;
        while (NextMember(key)) SkipAt(depth + 1);
        return;
    }
    case Kind::Array:
        Open(false);
        while (NextElement()) SkipAt(depth + 1);
        return;
    case Kind::String: {
        std::string_view s;
        ParseString(s);
        return;
    }
    case Kind::Number: {
        std::string_view s;
        bool integral;
        ParseNumber(s, integral);
        return;
    }
    case Kind::Bool: Bool("true or false"); return;
    case Kind::Null: ParseLiteral("null"); return;
    default: FailKind("a value");
    }
}

// Call after the top-level value has been read; a second value or stray text is then an error.
void JsonPull::ExpectEnd()
{
    if (Peek() != Kind::End) FailSyntax("expected nothing after the end of the document");
}

// Saves the state of the innermost container only. For a Seek to be right, the containers around
// it must not have moved on to another member or element since. Taken just after BeginObject, a
// mark allows the members to be read a second time.
JsonPull::Mark JsonPull::Here() const
{
    Mark m{fPos, fLine, fContainers.size(), fPath.Size(), false, true, 0};
    if (!fContainers.empty()) {
        m.isObject = fContainers.back().isObject;
        m.first = fContainers.back().first;
        m.index = fContainers.back().index;
    }
    return m;
}

void JsonPull::Seek(const Mark& m)
{
    fPos = m.pos;
    fLine = m.line;
    fValueLine = m.line;
    // Grows the stack again if the marked container has been closed since. The entry added that
    // way is blank until the next line restores it.
    fContainers.resize(m.containers);
    if (!fContainers.empty()) fContainers.back() = {m.isObject, m.first, m.index};
    fPath.Truncate(m.pathSize);
}

// ------------------------------------------------------------------ writing

void AppendString(std::string& out, std::string_view s)
{
    out += '"';
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        // Without the cast, bytes from 0x80 up could be negative and be taken for control
        // characters. As it is, UTF-8 sequences are copied unchanged; their validity is for the
        // caller to check.
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Copies the plain bytes before the special one in a single append. For a"b the run a is
        // copied, then the escaped quote, and b is left for the append after the loop.
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void AppendNumber(std::string& out, double v)
{
    char buf[32];
    // Without a precision to_chars gives the shortest text that reads back exactly, at most 24
    // characters for a finite double, so it fits in buf and the result needs no check.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendJson(std::string& out, const nlohmann::json& value)
{
    using T = nlohmann::json::value_t;
    switch (value.type()) {
    case T::object: {
        out += '{';
        bool first = true;
        // nlohmann::json keeps its keys sorted, so fields come out in key order, not in the order
        // they were read.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            const std::string& key = it.key();
            // AppendString copies bytes from 0x80 up as they are, so bad UTF-8 has to be stopped
            // before it. The exception leaves the text appended so far in `out`.
            if (!ai::IsValidUTF8(key.data(), key.size())) throw FormatError{"expected UTF-8 text in a field name"};
            AppendString(out, key);
            out += ": ";
            AppendJson(out, it.value());
        }
        out += '}';
        return;
    }
    case T::array: {
        out += '[';
        bool first = true;
        for (const auto& e : value) {
            if (!first) out += ", ";
            first = false;
            AppendJson(out, e);
        }
        out += ']';
        return;
    }
    case T::string: {
        const auto& s = value.get_ref<const std::string&>();
        if (!ai::IsValidUTF8(s.data(), s.size())) throw FormatError{"expected UTF-8 text"};
        AppendString(out, s);
        return;
    }
    case T::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case T::number_integer: out += std::to_string(value.get<int64_t>()); return;
    case T::number_unsigned: out += std::to_string(value.get<uint64_t>()); return;
    case T::number_float: {
        double d = value.get<double>();
        // JSON has no spelling for infinity or NaN, and AppendNumber requires a finite value.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        size_t at = out.size();
        AppendNumber(out, d);
        // AppendNumber writes 2.0 as 2, which Any would read back as an integer, so it becomes 2.0
        // here; 1e+23 already has its exponent. The search starts at `at` so that a dot earlier in
        // the output does not count.
        if (out.find_first_of(".e", at) == std::string::npos) out += ".0";
        return;
    }
    default: out += "null"; return;
    }
}

}  // namespace zvhost::native
