// Base64 (RFC 4648, standard alphabet) for images carried inside documents: the native format
// writes it, and reads back only what it writes; SVG files carry it in data: URLs, written by many
// programs with line breaks and other liberties.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zvhost {

enum class Base64Text {
    // Groups of four characters, padded with '=' at the end, and nothing else.
    Exact,
    // As found in data: URLs: white space and '%' are skipped, the URL-safe '-' and '_' stand for
    // '+' and '/', padding is optional and the data ends at the first '='.
    DataUrl,
};

// With padding.
std::string EncodeBase64(const unsigned char* data, size_t size);
// Replaces `out` with the decoded bytes. False when `text` is not base64 of the given kind (`out`
// then holds what was decoded before the fault).
bool DecodeBase64(std::string_view text, std::vector<unsigned char>& out, Base64Text kind);

}  // namespace zvhost
