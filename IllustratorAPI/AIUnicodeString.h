// ai::UnicodeString: the host's string value. Held as UTF-8; "platform encoding" on this system
// is UTF-8 too. Text that is not valid UTF-8 is taken as Mac Roman, which is how the classic
// language files store Western text.
#pragma once
#include <string>

namespace ai {

class UnicodeString {
public:
    UnicodeString() = default;
    // From UTF-8 text; invalid UTF-8 is read as Mac Roman.
    explicit UnicodeString(const char* text);
    explicit UnicodeString(const std::string& text);
    static UnicodeString FromUTF8(const std::string& utf8);
    static UnicodeString FromRoman(const std::string& macRoman);
    static UnicodeString FromPlatform(const std::string& text) { return UnicodeString(text); }

    const std::string& as_UTF8() const { return fUtf8; }
    std::string as_Platform() const { return fUtf8; }
    // Mac Roman bytes; characters without a Mac Roman code become '?'.
    std::string as_Roman() const;

    bool empty() const { return fUtf8.empty(); }
    size_t length() const;  // in code points
    bool operator==(const UnicodeString& o) const { return fUtf8 == o.fUtf8; }
    bool operator!=(const UnicodeString& o) const { return fUtf8 != o.fUtf8; }
    UnicodeString& append(const UnicodeString& o) { fUtf8 += o.fUtf8; return *this; }

private:
    std::string fUtf8;
};

// Encoding helpers used by the string class and by code that decides how to show bytes.
bool IsValidUTF8(const char* s, size_t n);
// Appends the UTF-8 encoding of one code point; code points past U+10FFFF append nothing. The one
// encoder of the host and the plug-in.
void AppendUTF8(std::string& out, char32_t c);
std::string MacRomanToUTF8(const std::string& bytes);
std::string UTF8ToMacRoman(const std::string& utf8, bool* lossless = nullptr);
// UTF-8 when valid, otherwise Mac Roman decoded to UTF-8.
std::string DisplayTextToUTF8(const char* bytes);

}  // namespace ai
