// Small string helpers shared by the whole plug-in.
#pragma once
#include <cstddef>

// Length of a NUL-terminated string.
size_t SUstrlen(const char* s);
// Moves n bytes; the two ranges may overlap.
void* SUmemmove(void* dst, const void* src, size_t n);
// Turns a NUL-terminated string into a length-prefixed one in place (one length byte, then the
// characters). A string of 256 or more characters cannot be expressed: null is returned and the
// text is left as it was.
unsigned char* SUctopstr(char* s);

// Copies src into dst (capacity `size`, NUL included), cutting what does not fit. A cut that
// splits a UTF-8 character drops the partial character, so UTF-8 text stays valid UTF-8.
// Returns true when the whole text fitted.
bool SUcopyCut(char* dst, size_t size, const char* src);
template <size_t N>
bool SUcopyCut(char (&dst)[N], const char* src)
{
    return SUcopyCut(dst, N, src);
}
// After a byte-count cut: drops an incomplete UTF-8 sequence at the end of s when the text is
// UTF-8 apart from it. Text in a single-byte encoding is left alone.
void SUtrimCutUTF8(char* s);
