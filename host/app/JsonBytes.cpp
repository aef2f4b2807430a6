/*
 * Turns JSON trees that may hold arbitrary bytes into trees that can be written as UTF-8 text, and
 * back. Encoding walks the tree and builds a new one, escaping each string that fails the UTF-8
 * check; decoding changes the tree in place and undoes the escapes. Both directions share one
 * escape form, so a change to the escaping must be matched in the unescaping.
 */
#include "app/JsonBytes.h"

#include "AIUnicodeString.h"

namespace zvhost {

namespace {

// The length of the valid UTF-8 sequence at s[i] (no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 when the byte there does not start one.
size_t Utf8SequenceAt(const std::string& s, size_t i)
{
    // An index past the end reads as 0, which is not a continuation byte, so a sequence cut off by
    // the end of the string is refused without separate bounds checks.
    const auto b = [&](size_t k) { return k < s.size() ? (unsigned char)s[k] : 0u; };
    const auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
    unsigned c = b(i);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned c1 = b(i + 1);
        // After E0 a second byte below A0 would be overlong, and after ED one above 9F would be a
        // surrogate.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned c1 = b(i + 1);
        // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would pass
        // U+10FFFF.
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

// Copies whole valid sequences and escapes one byte at a time otherwise. The bytes 61 C3 28 become
// a\xc3( because C3 needs a continuation byte and 28 is not one; scanning then resumes at 28.
std::string EscapeBytes(const std::string& s)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            unsigned char c = (unsigned char)s[i++];
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (s[i] == '\\') {
            // A literal backslash is doubled so that it cannot be read back as the start of an
            // escape.
            out += "\\\\";
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On false, `out` holds whatever was decoded before the damaged escape.
bool UnescapeBytes(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // An escape takes four characters, so the last digit at i + 3 must still lie inside the
        // text.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += (char)(hi * 16 + lo);
        i += 3;
    }
    return true;
}

bool IsByteStringObject(const nlohmann::json& value)
{
    return value.is_object() && value.size() == 1 && value.contains("bytes");
}

}  // namespace

nlohmann::json EncodeByteStrings(const nlohmann::json& value)
{
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // dump() throws on strings that are not UTF-8, so those must be replaced before the tree
        // is written.
        if (ai::IsValidUTF8(s.data(), s.size())) return value;
        return nlohmann::json{{"bytes", EscapeBytes(s)}};
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(EncodeByteStrings(v));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys are the host's names; one that is not UTF-8 is written in the escaped form.
            const std::string& key = it.key();
            out[ai::IsValidUTF8(key.data(), key.size()) ? key : EscapeBytes(key)] = EncodeByteStrings(it.value());
        }
        return out;
    }
    return value;
}

HostError DecodeByteStrings(nlohmann::json& value, const std::string& file)
{
    // Tested before the general object case: an object with the single member "bytes" is either
    // decoded or refused, not walked as a container.
    if (IsByteStringObject(value)) {
        const nlohmann::json& text = value["bytes"];
        std::string bytes;
        if (!text.is_string() || !UnescapeBytes(text.get<std::string>(), bytes))
            return HostError{ErrorKind::BadInput, file + ": " + value.dump() +
                                                      " is not a byte string (\"bytes\" holds text with \\xHH "
                                                      "and \\\\ escapes)"};
        // `text` refers into `value` and is gone after this assignment; the decoded bytes are held
        // in a separate string.
        value = std::move(bytes);
        return {};
    }
    if (value.is_array() || value.is_object())
        for (auto& v : value)
            if (HostError error = DecodeByteStrings(v, file)) return error;
    return {};
}

std::string JsonTextWithBytes(const nlohmann::json& value, int indent)
{
    return EncodeByteStrings(value).dump(indent) + "\n";
}

}  // namespace zvhost
