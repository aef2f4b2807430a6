#include "core/StringUtils.h"

#include <cstring>

#include "AIUnicodeString.h"

size_t SUstrlen(const char* s) { return std::strlen(s); }

void* SUmemmove(void* dst, const void* src, size_t n) { return std::memmove(dst, src, n); }

unsigned char* SUctopstr(char* s)
{
    size_t len = std::strlen(s);
    if (len > 255) return nullptr;
    std::memmove(s + 1, s, len);
    s[0] = (char)(unsigned char)len;
    return reinterpret_cast<unsigned char*>(s);
}

void SUtrimCutUTF8(char* s)
{
    size_t n = std::strlen(s);
    if (ai::IsValidUTF8(s, n)) return;
    // A cut can leave at most three bytes of an unfinished sequence behind its lead byte.
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char c = (unsigned char)s[n - back];
        if ((c & 0xC0) == 0x80) continue;  // continuation byte: keep looking for the lead byte
        size_t expected = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (c >= 0xC0 && back < expected && ai::IsValidUTF8(s, n - back)) s[n - back] = '\0';
        return;
    }
}

bool SUcopyCut(char* dst, size_t size, const char* src)
{
    if (size == 0) return false;
    size_t len = std::strlen(src);
    if (len < size) {
        std::memcpy(dst, src, len + 1);
        return true;
    }
    std::memcpy(dst, src, size - 1);
    dst[size - 1] = '\0';
    SUtrimCutUTF8(dst);
    return false;
}
