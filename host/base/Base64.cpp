/*
 * Converts bytes to base64 text and back. The encoder packs three bytes into 24 bits and cuts them
 * into four digits; the decoder pushes digits through a bit accumulator and takes out a byte as
 * soon as eight bits are there. The kind given to the decoder decides which digits count and how
 * padding and stray characters are treated.
 */
#include "base/Base64.h"

#include <cctype>
#include <cstdint>

namespace zvhost {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a base64 digit, or -1.
int DigitValue(char c, Base64Text kind)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || (c == '-' && kind == Base64Text::DataUrl)) return 62;
    if (c == '/' || (c == '_' && kind == Base64Text::DataUrl)) return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const unsigned char* data, size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // The bytes 4D 61 6E make 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        uint32_t v = (uint32_t)data[i] << 16 | (uint32_t)data[i + 1] << 8 | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over fills two digits, the second ending in four zero bits: 4D gives "TQ==".
    if (size - i == 1) {
        uint32_t v = (uint32_t)data[i] << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        uint32_t v = (uint32_t)data[i] << 16 | (uint32_t)data[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool DecodeBase64(std::string_view text, std::vector<unsigned char>& out, Base64Text kind)
{
    const bool exact = kind == Base64Text::Exact;
    out.clear();
    if (exact) {
        if (text.size() % 4 != 0) return false;
        out.reserve(text.size() / 4 * 3);
    }
    // Digits are gathered six bits at a time; each full byte is taken from the top.
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int v = DigitValue(c, kind);
        if (v < 0) {
            if (c == '=') {
                // Exact text pads only its last group: "xxx=" or "xx==".
                const size_t left = text.size() - i;
                // As the length is a multiple of four, one or two characters left means the last
                // group.
                if (exact && (left > 2 || (left == 2 && text[i + 1] != '='))) return false;
                break;
            }
            if (!exact && (std::isspace((unsigned char)c) || c == '%')) continue;
            return false;
        }
        bits = bits << 6 | (uint32_t)v;
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Bits already taken stay in the accumulator: the cast drops them here, and later
            // shifts push them off the top.
            out.push_back((unsigned char)(bits >> count));
        }
    }
    return true;
}

}  // namespace zvhost
