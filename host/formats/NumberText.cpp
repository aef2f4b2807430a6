#include "formats/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zvhost {

namespace {

// "00" to "99": two digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// How many characters of ".dddd" (the four decimals of `frac`) are not written: the trailing
// zeros, and the point with them when all four are zero.
inline int DroppedZeros(unsigned frac)
{
    return frac == 0 ? 5 : (frac % 10 == 0) + (frac % 100 == 0) + (frac % 1000 == 0);
}

}  // namespace

char* FormatNumber(char* p, double v)
{
    if (!std::isfinite(v)) v = 0;
    const double scaled = v * 10000.0;
    // Beyond this the scaled number has no fraction left and the integer form would not hold it.
    if (!(std::fabs(scaled) < 9e15)) {
        int n = std::snprintf(p, kNumberRoom, "%.4f", v);
        return p + (n < (int)kNumberRoom - 1 ? n : (int)kNumberRoom - 1);
    }
    // Rounding halves away from zero, as std::round does: the fraction left after truncation is
    // exact for numbers of this size, so comparing it with one half decides as round would.
    // (Without branches: coordinates round up and down at random.)
    long long n = (long long)scaled;
    const double rest = scaled - (double)n;
    n += (long long)(rest >= 0.5) - (long long)(rest <= -0.5);
    if (n == 0) {
        *p++ = '0';
        return p;
    }
    *p = '-';
    p += n < 0;
    const unsigned long long u = n < 0 ? (unsigned long long)-n : (unsigned long long)n;
    if (u < 100000000) {
        // Below 10000 (nearly every coordinate and colour): the integer part's digits by their
        // count, then the point and four decimals, of which the trailing zeros are cut off.
        const uint32_t small = (uint32_t)u, whole = small / 10000, frac = small - whole * 10000;
        if (whole >= 100) {
            if (whole >= 1000) {
                std::memcpy(p, kPairs + 2 * (whole / 100), 2);
                p += 2;
            } else {
                *p++ = char('0' + whole / 100);
            }
            std::memcpy(p, kPairs + 2 * (whole % 100), 2);
            p += 2;
        } else if (whole >= 10) {
            std::memcpy(p, kPairs + 2 * whole, 2);
            p += 2;
        } else {
            *p++ = char('0' + whole);
        }
        *p = '.';
        std::memcpy(p + 1, kPairs + 2 * (frac / 100), 2);
        std::memcpy(p + 3, kPairs + 2 * (frac % 100), 2);
        return p + (5 - DroppedZeros(frac));
    }
    const unsigned frac = (unsigned)(u % 10000);
    p = std::to_chars(p, p + 24, u / 10000).ptr;
    *p = '.';
    std::memcpy(p + 1, kPairs + 2 * (frac / 100), 2);
    std::memcpy(p + 3, kPairs + 2 * (frac % 100), 2);
    return p + (5 - DroppedZeros(frac));
}

}  // namespace zvhost
