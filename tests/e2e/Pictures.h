// Reading the PNG pictures zvhost renders: which pixels are painted, and how.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zvtest {

struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[(size_t)y * width + x]; }
    size_t Count() const
    {
        size_t n = 0;
        for (uint8_t v : on) n += v != 0;
        return n;
    }
};

// The pixels of a rendered picture for which `test(rgb)` holds.
template <class Test>
inline bool LoadMask(const std::string& png, Mask& mask, Test test)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(s);
        mask.width = cairo_image_surface_get_width(s);
        mask.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        mask.on.assign((size_t)mask.width * mask.height, 0);
        for (int y = 0; y < mask.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < mask.width; ++x) mask.on[(size_t)y * mask.width + x] = test(row[x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

// The render's checkerboard shows where nothing is painted.
inline bool Painted(uint32_t rgb) { return rgb != 0x999999 && rgb != 0xB3B3B3; }
// Mostly covered by black paint.
inline bool MostlyBlack(uint32_t rgb) { return (rgb >> 8 & 0xFF) < 0x50; }

}  // namespace zvtest
