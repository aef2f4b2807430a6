// Numbers as the page-description writers (EPS and PDF content) put them: at most four decimals,
// trailing zeros dropped, never an exponent. A large file holds millions of them, so they are
// formatted without the C library's printf machinery into a caller's buffer, and the common case
// (below 10000 in size) is inline in the writers' loops.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zvhost {

// The most FormatNumber writes.
constexpr size_t kNumberRoom = 64;

// Writes `v` at `p`, which has room for kNumberRoom bytes, and returns the end (no terminating
// zero). `v` is rounded to a multiple of 0.0001, halves away from zero ("12.5", "-0.0625", "3";
// what rounds to zero is "0", never "-0"); a number that is not finite is written as 0. A number
// of 9e11 or more in size is written with printf's "%.4f" (cut at kNumberRoom - 1 bytes).
inline char* FormatNumber(char* p, double v);

namespace number_text {

// "00" to "99": two digits at a time.
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// How many characters of ".dddd" (the four decimals of `frac`) are not written: the trailing
// zeros, and the point with them when all four are zero.
inline int DroppedZeros(unsigned frac)
{
    return frac == 0 ? 5 : (frac % 10 == 0) + (frac % 100 == 0) + (frac % 1000 == 0);
}

// FormatNumber for what is not below 10000 in size, nor rounds to zero.
char* FormatLarge(char* p, double v);

}  // namespace number_text

inline char* FormatNumber(char* p, double v)
{
    using number_text::kPairs;
    // Rounding halves away from zero, as std::round does: the fraction left after truncation is
    // exact for numbers of this size, so comparing it with one half decides as round would.
    // (Without branches: coordinates round up and down at random.) Not a number and infinities
    // fail the first test and go to FormatLarge.
    const double scaled = v * 10000.0;
    if (!(std::fabs(scaled) < 1e8)) return number_text::FormatLarge(p, v);
    int n = (int)scaled;
    const double rest = scaled - (double)n;
    n += (int)(rest >= 0.5) - (int)(rest <= -0.5);
    if (n == 0) {
        *p++ = '0';
        return p;
    }
    *p = '-';
    p += n < 0;
    const uint32_t u = n < 0 ? (uint32_t)-n : (uint32_t)n;
    if (u >= 100000000) return number_text::FormatLarge(p - (n < 0), v);  // 9999.99995 and up
    // The integer part's digits by their count, then the point and four decimals, of which the
    // trailing zeros are cut off.
    const uint32_t whole = u / 10000, frac = u - whole * 10000;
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
    return p + (5 - number_text::DroppedZeros(frac));
}

}  // namespace zvhost
