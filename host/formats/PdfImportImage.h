// Image pixels of an imported PDF: decoded by poppler (JPEG, JPEG 2000, JBIG2, flate ... through
// the image's colour map) and encoded as the PNG data raster art holds.
#pragma once
#include <string>
#include <vector>

class Stream;
class GfxImageColorMap;

namespace zvhost::pdf {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows top to bottom, straight alpha
};

// Decodes `width` × `height` pixels of `str` through `colorMap`; `maskColors` (colour key
// ranges, 2 per component) make matching pixels transparent. False with `why` on failure.
bool DecodeImage(Stream* str, int width, int height, GfxImageColorMap* colorMap, const int* maskColors, Pixels& out,
                 std::string& why);
// Decodes a 1-bit stencil: painted pixels get `rgb`, the others are transparent.
bool DecodeStencil(Stream* str, int width, int height, bool invert, const unsigned char rgb[3], Pixels& out,
                   std::string& why);
// Multiplies `image`'s alpha by a mask (1-bit when `maskColorMap` is null, else soft: its gray),
// scaled to the image's size.
bool ApplyMask(Stream* maskStr, int maskWidth, int maskHeight, bool invert, GfxImageColorMap* maskColorMap, Pixels& image,
               std::string& why);
// PNG data of the pixels (via cairo).
bool EncodePng(const Pixels& p, std::vector<unsigned char>& png);

}  // namespace zvhost::pdf
