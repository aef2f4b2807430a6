// Base64 as the host's two readers of embedded images take it: exactly as the native format writes
// it, or as data: URLs in SVG files carry it (line breaks, URL-safe letters, padding left off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Base64.h"

using namespace zvhost;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

}  // namespace

TEST(Base64, EncodesTheStandardVectorsAndReadsThemBack)
{
    // RFC 4648, section 10, and bytes that are not text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},          {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFB\xFF", 3), "APv/"},
    };
    for (const auto& [bytes, text] : cases) {
        const std::vector<unsigned char> data = Bytes(bytes);
        EXPECT_EQ(EncodeBase64(data.data(), data.size()), text);
        for (Base64Text kind : {Base64Text::Exact, Base64Text::DataUrl}) {
            std::vector<unsigned char> back = {'x'};
            EXPECT_TRUE(DecodeBase64(text, back, kind)) << text;
            EXPECT_EQ(back, data) << text;
        }
    }
}

TEST(Base64, OnlyDataUrlsMayBendTheRules)
{
    struct Case {
        std::string text;
        bool exact;        // read as exact text
        bool dataUrl;      // read as a data: URL
        std::string bytes;  // what a data: URL gives
    } cases[] = {
        {"Zm9v\nYmFy", false, true, "foobar"},
        {" Zm9v YmFy\r\n", false, true, "foobar"},
        {"Zm9v%YmFy", false, true, "foobar"},
        {"Zm9vYg", false, true, "foob"},    // no padding
        {"Zm9vYg=", false, true, "foob"},   // short padding
        {"Zg==Zm8=", false, true, "f"},     // a data: URL ends at its first '='
        {"-_-_", false, true, "\xFB\xFF\xBF"},
        {"+/+/", true, true, "\xFB\xFF\xBF"},
        {"Zm=v", false, true, "f"},
        {"Z===", false, true, ""},
        {"Zm9v!mFy", false, false, ""},
        {"Zm9v\x80mFy", false, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out;
        EXPECT_EQ(DecodeBase64(c.text, out, Base64Text::Exact), c.exact) << c.text;
        EXPECT_EQ(DecodeBase64(c.text, out, Base64Text::DataUrl), c.dataUrl) << c.text;
        if (c.dataUrl) {
            EXPECT_EQ(out, Bytes(c.bytes)) << c.text;
        }
    }
}
