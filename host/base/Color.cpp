/*
 * Converts single colours between RGB and CMYK and scales them to a tint, by plain arithmetic
 * without state.
 */
#include "base/Color.h"

#include <algorithm>
#include <cmath>

namespace zvhost {

// NaN fails both comparisons and so reaches the isfinite test, which makes it 0.
double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : (std::isfinite(v) ? v : 0); }

Cmyk CmykFromRgb(const Rgb& rgb)
{
    double k = 1 - std::max(rgb.r, std::max(rgb.g, rgb.b));
    // Without this, black would divide by zero below.
    if (k >= 1) return Cmyk{0, 0, 0, 1};
    // RGB 0.5, 0.25, 0 gives k = 0.5 and c, m, y = 0, 0.5, 1.
    return Cmyk{(1 - rgb.r - k) / (1 - k), (1 - rgb.g - k) / (1 - k), (1 - rgb.b - k) / (1 - k), k};
}

Rgb RgbFromCmyk(const Cmyk& cmyk)
{
    double c = Clamp01(cmyk.c), m = Clamp01(cmyk.m), y = Clamp01(cmyk.y), k = Clamp01(cmyk.k);
    return Rgb{(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
}

Cmyk AtStrength(const Cmyk& full, double strength)
{
    return Cmyk{full.c * strength, full.m * strength, full.y * strength, full.k * strength};
}

Rgb AtStrength(const Rgb& full, double strength)
{
    return Rgb{1 - strength * (1 - Clamp01(full.r)), 1 - strength * (1 - Clamp01(full.g)),
               1 - strength * (1 - Clamp01(full.b))};
}

}  // namespace zvhost
