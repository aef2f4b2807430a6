#include "formats/NumberText.h"

#include <charconv>
#include <cstdio>

namespace zvhost {

namespace number_text {

char* FormatLarge(char* p, double v)
{
    if (!std::isfinite(v)) v = 0;
    const double scaled = v * 10000.0;
    // Beyond this the scaled number has no fraction left and the integer form would not hold it.
    if (!(std::fabs(scaled) < 9e15)) {
        int n = std::snprintf(p, kNumberRoom, "%.4f", v);
        return p + (n < (int)kNumberRoom - 1 ? n : (int)kNumberRoom - 1);
    }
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
    const unsigned frac = (unsigned)(u % 10000);
    p = std::to_chars(p, p + 24, u / 10000).ptr;
    *p = '.';
    std::memcpy(p + 1, kPairs + 2 * (frac / 100), 2);
    std::memcpy(p + 3, kPairs + 2 * (frac % 100), 2);
    return p + (5 - DroppedZeros(frac));
}

}  // namespace number_text

}  // namespace zvhost
