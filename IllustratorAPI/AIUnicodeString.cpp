/*
 * Converts text between UTF-8 and Mac Roman and builds the host's string value on top of that.
 * Incoming bytes pass through DisplayTextToUTF8, which keeps them when IsValidUTF8 accepts them
 * and otherwise decodes them through the Mac Roman table, so a string made here holds UTF-8. The
 * way back searches the same table in reverse. The decoder does no checking of its own and relies
 * on that earlier validation.
 */
#include "AIUnicodeString.h"

#include <cstring>

namespace ai {
namespace {

// Unicode code points of Mac Roman bytes 0x80-0xFF.
const char32_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Decodes one code point at s[i] of valid UTF-8; advances i.
char32_t NextCodePoint(const std::string& s, size_t& i)
{
    unsigned char c = (unsigned char)s[i];
    // The lead byte tells how many continuation bytes follow, and the mask on the next line strips
    // its length bits. For E2 80 A2, extra is 2 and cp starts at 2, then becomes 0x80 and finally
    // 0x2022, the bullet.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    // The size test stops a sequence cut off at the end of the string from being read past its
    // last byte.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | ((unsigned char)s[i] & 0x3F);
    return cp;
}

}  // namespace

void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        // Six low bits go into each continuation byte and the rest into the lead byte: U+00E9
        // gives C3 A9.
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

bool IsValidUTF8(const char* s, size_t n)
{
    size_t i = 0;
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) { ++i; continue; }
        int extra;
        char32_t cp;
        // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards only code points past
        // U+10FFFF, so none of them is accepted as a lead byte.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // i + extra is the index of the sequence's last byte, so it must lie below n before the
        // loop reads that far.
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = (unsigned char)s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone doesn't rule out every bad form. E0 80 AF decodes to 0x2F, which
        // fits in one byte, so it is refused as overlong; surrogates are refused too.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string MacRomanToUTF8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char c : bytes) {
        if (c < 0x80) out += (char)c;
        else AppendUTF8(out, kMacRomanHigh[c - 0x80]);
    }
    return out;
}

std::string UTF8ToMacRoman(const std::string& utf8, bool* lossless)
{
    std::string out;
    bool ok = true;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80) { out += (char)cp; continue; }
        int found = -1;
        for (int k = 0; k < 128; ++k)
            if (kMacRomanHigh[k] == cp) { found = k; break; }
        // A genuine '?' in the input takes the ASCII branch above, so only the lossless flag tells
        // it from a replaced character.
        if (found < 0) { out += '?'; ok = false; }
        else out += (char)(0x80 + found);
    }
    if (lossless) *lossless = ok;
    return out;
}

std::string DisplayTextToUTF8(const char* bytes)
{
    if (!bytes) return std::string();
    size_t n = std::strlen(bytes);
    // Validity has to be tested first, since Mac Roman would accept any bytes. A lone 8E cannot
    // start a UTF-8 sequence, so it is read as Mac Roman and becomes U+00E9.
    if (IsValidUTF8(bytes, n)) return std::string(bytes, n);
    return MacRomanToUTF8(std::string(bytes, n));
}

UnicodeString::UnicodeString(const char* text) : fUtf8(DisplayTextToUTF8(text)) {}
UnicodeString::UnicodeString(const std::string& text) : fUtf8(DisplayTextToUTF8(text.c_str())) {}

UnicodeString UnicodeString::FromUTF8(const std::string& utf8) { return UnicodeString(utf8); }

UnicodeString UnicodeString::FromRoman(const std::string& macRoman)
{
    UnicodeString s;
    // Sets the field directly to bypass the UTF-8 guess: C3 A9 stays two Mac Roman characters
    // here, whereas the constructors would read it as one.
    s.fUtf8 = MacRomanToUTF8(macRoman);
    return s;
}

std::string UnicodeString::as_Roman() const { return UTF8ToMacRoman(fUtf8); }

size_t UnicodeString::length() const
{
    size_t n = 0;
    for (unsigned char c : fUtf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace ai
