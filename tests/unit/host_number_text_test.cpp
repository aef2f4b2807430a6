// The writers' number text: the formatter must write exactly what the printf-and-std::round
// formatter before it wrote, on every double, since the files a RIP receives are pinned to the
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "formats/NumberText.h"
#include "formats/PaintColors.h"

using namespace zvhost;

namespace {

// The formatter the writers used before, kept as the reference.
std::string Reference(double v)
{
    char buf[64];
    char* p = buf;
    if (!std::isfinite(v)) v = 0;
    double r = std::round(v * 10000.0);
    if (std::fabs(r) >= 9e15) {
        int n = std::snprintf(p, 64, "%.4f", v);
        return std::string(buf, (size_t)std::min(n, 63));
    }
    long long n = (long long)r;
    if (n == 0) return "0";
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    p = std::to_chars(p, p + 24, n / 10000).ptr;
    int frac = (int)(n % 10000);
    if (frac) {
        char f[5] = {'.', char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10)};
        int len = 5;
        while (f[len - 1] == '0') --len;
        std::memcpy(p, f, (size_t)len);
        p += len;
    }
    return std::string(buf, (size_t)(p - buf));
}

std::string Formatted(double v)
{
    char buf[kNumberRoom];
    return std::string(buf, (size_t)(FormatNumber(buf, v) - buf));
}

struct SplitMix {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Unit() { return (double)(Next() >> 11) / 9007199254740992.0; }
};

double FromBits(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

TEST(NumberText, WritesWhatTheFormerFormatterWrote)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {
        0.0, -0.0, 1, -1, 0.5, -0.5, 12.5, -0.0625, 3, 0.1, 0.2, 0.3, 1e-4, -1e-4, 0.00005, -0.00005,
        0.00004999, 0.00015, 0.00025, 2.00005, -2.00005, 0.99995, -0.99995, 9.99995, 123456.78905,
        1e-300, -1e-300, 4.9e-324, -4.9e-324, std::numeric_limits<double>::min(),
        // where the integer form ends and printf takes over
        9e11, -9e11, 899999999999.99995, -899999999999.99995, 899999999999.9999, 900000000000.0001,
        4503599627370496.0 / 1e4, 9007199254740992.0 / 1e4, 1e12, -1e12, 1e15, 1e20, 1e300, -1e300,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e305,  // scaled: infinite
        inf, -inf, std::nan(""), -std::nan(""),
    };
    for (double v : cases) EXPECT_EQ(Formatted(v), Reference(v)) << "value " << v;

    // Halves of the last digit, and the doubles next to them on either side.
    SplitMix rnd{12345};
    for (int i = 0; i < 100000; ++i) {
        long long k = (long long)(rnd.Next() % 20000000001ULL) - 10000000000LL;
        double half = (k + 0.5) / 10000.0;
        for (double v : {half, std::nextafter(half, inf), std::nextafter(half, -inf), k / 10000.0})
            ASSERT_EQ(Formatted(v), Reference(v)) << "value " << v;
    }
    // Values as drawings have them, at every size from tiny to beyond the integer form.
    for (int i = 0; i < 300000; ++i) {
        double scale = std::pow(10.0, (int)(rnd.Next() % 36) - 18);
        double v = (rnd.Unit() * 2 - 1) * scale;
        ASSERT_EQ(Formatted(v), Reference(v)) << "value " << v;
    }
    // Any bit pattern: subnormals, huge numbers, NaNs with payloads.
    for (int i = 0; i < 300000; ++i) {
        double v = FromBits(rnd.Next());
        ASSERT_EQ(Formatted(v), Reference(v)) << "bits of " << v;
    }
}

TEST(NumberText, AppendNumbersSeparatesEachWithASpace)
{
    std::string out = "[";
    AppendNumbers(out, {0.5, -0.0, 2.00004, -7.25006});
    AppendNumber(out, 1e12);
    EXPECT_EQ(out, "[0.5 0 2 -7.2501 1000000000000.0000");
}
