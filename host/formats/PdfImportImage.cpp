/*
 * Turns the images and stencils a PDF page draws into PNG raster art in the model. The drawing
 * callbacks unpack the samples into an 8-bit RGBA buffer, top row first, and a mask changes only
 * the alpha of that buffer. PlaceDecodedImage is where they meet: it passes a decoded buffer on to
 * PlaceImage, or warns with the reason the decoder left in `why`. PlaceImage works out where the
 * unit square of the image lands on the page, reorders the pixels if that square is mirrored or
 * quarter-turned, and encodes the result through cairo. A refused or undecodable image costs a
 * warning and is left out; the import goes on.
 */
#include "formats/PdfImportImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <GfxState.h>
#include <Stream.h>

#include "formats/PdfImportDevice.h"
#include "formats/PdfImportWarnings.h"

namespace zvhost::pdf {

namespace {

// Images beyond this many pixels are refused rather than allocated.
constexpr long long kMaxPixels = 200LL * 1000 * 1000;

bool CheckSize(int width, int height, std::string& why)
{
    // The product is taken in long long, since two large int sides would overflow. The limit
    // itself is accepted: 20000 × 10000 is exactly 200,000,000 pixels and passes, 20000 × 10001
    // does not. Callers test this before sizing their buffers, so negative sides never reach the
    // size_t casts there.
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels) {
        why = "its size " + std::to_string(width) + " × " + std::to_string(height) + " is not one the host can hold";
        return false;
    }
    return true;
}

// Reads `height` rows of `width` samples (`comps` components of `bits` bits each) and hands each
// unpacked row to row(y, line). False, with `why` naming `what`, when the data ends early or
// cannot be decoded.
template <class Row>
bool ReadImageRows(Stream* str, int width, int height, int comps, int bits, const char* what, std::string& why, Row row)
{
    // The stream hands out one byte per sample whatever `bits` is, so callers index a row by
    // sample and not by bit.
    ImageStream image(str, width, comps, bits);
    image.reset();
    for (int y = 0; y < height; ++y) {
        unsigned char* line = image.getLine();
        // Rows before the failing one have already been handed to `row`, so after a false return
        // the caller's buffer is partly filled and must not be used. The stream is closed on this
        // path as well as on the normal one.
        if (!line) {
            image.close();
            why = std::string(what) + " data ends early or cannot be decoded";
            return false;
        }
        row(y, line);
    }
    image.close();
    return true;
}

}  // namespace

bool DecodeImage(Stream* str, int width, int height, GfxImageColorMap* colorMap, const int* maskColors, Pixels& out,
                 std::string& why)
{
    if (!CheckSize(width, height, why)) return false;
    const int comps = colorMap->getNumPixelComps();
    out.width = width;
    out.height = height;
    out.rgba.assign((size_t)width * height * 4, 0);
    return ReadImageRows(str, width, height, comps, colorMap->getBits(), "its", why, [&](int y, const unsigned char* line) {
        unsigned char* row = &out.rgba[(size_t)y * width * 4];
        for (int x = 0; x < width; ++x) {
            // Components of a pixel lie next to each other, so pixel x starts at x * comps: with 3
            // components, pixel 2 starts at byte 6.
            const unsigned char* pix = line + (size_t)x * comps;
            GfxRGB rgb;
            colorMap->getRGB(pix, &rgb);
            row[4 * x] = colToByte(rgb.r);
            row[4 * x + 1] = colToByte(rgb.g);
            row[4 * x + 2] = colToByte(rgb.b);
            // Starts true only when there are key ranges, and the first component outside its
            // range clears it, so a pixel turns transparent only if all its components match. The
            // raw samples are compared, not the converted colour, and both ends count: with ranges
            // 250 to 255 for three components, 252 251 255 is keyed out and 252 251 249 stays
            // opaque.
            bool keyed = maskColors != nullptr;
            for (int c = 0; keyed && c < comps; ++c)
                keyed = pix[c] >= maskColors[2 * c] && pix[c] <= maskColors[2 * c + 1];
            row[4 * x + 3] = keyed ? 0 : 255;
        }
    });
}

bool DecodeStencil(Stream* str, int width, int height, bool invert, const unsigned char rgb[3], Pixels& out,
                   std::string& why)
{
    if (!CheckSize(width, height, why)) return false;
    out.width = width;
    out.height = height;
    out.rgba.assign((size_t)width * height * 4, 0);
    return ReadImageRows(str, width, height, 1, 1, "its", why, [&](int y, const unsigned char* line) {
        unsigned char* row = &out.rgba[(size_t)y * width * 4];
        for (int x = 0; x < width; ++x) {
            // A stencil paints where its sample is 0 (1 with /Decode [1 0]).
            bool paint = (line[x] != 0) == invert;
            // The colour is written to unpainted pixels too; alpha alone tells them apart, and
            // EncodePng's premultiplying turns them to zero.
            row[4 * x] = rgb[0];
            row[4 * x + 1] = rgb[1];
            row[4 * x + 2] = rgb[2];
            row[4 * x + 3] = paint ? 255 : 0;
        }
    });
}

bool ApplyMask(Stream* maskStr, int maskWidth, int maskHeight, bool invert, GfxImageColorMap* maskColorMap, Pixels& image,
               std::string& why)
{
    if (!CheckSize(maskWidth, maskHeight, why)) return false;
    const int comps = maskColorMap ? maskColorMap->getNumPixelComps() : 1;
    const int bits = maskColorMap ? maskColorMap->getBits() : 1;
    // The whole mask is read into its own buffer first, so a mask that fails to decode leaves the
    // alpha of `image` as it was.
    std::vector<unsigned char> alpha((size_t)maskWidth * maskHeight);
    bool read = ReadImageRows(maskStr, maskWidth, maskHeight, comps, bits, "its mask's", why,
                              [&](int y, const unsigned char* line) {
                                  for (int x = 0; x < maskWidth; ++x) {
                                      unsigned char a;
                                      // With a colour map the gray level is the alpha, and
                                      // `invert` plays no part; it only matters for a 1-bit mask.
                                      if (maskColorMap) {
                                          GfxGray g;
                                          maskColorMap->getGray(line + (size_t)x * comps, &g);
                                          a = colToByte(g);
                                      } else {
                                          // An explicit mask shows the image where its sample is 0 (inverted: 1).
                                          a = ((line[x] != 0) == invert) ? 0 : 255;
                                      }
                                      alpha[(size_t)y * maskWidth + x] = a;
                                  }
                              });
    if (!read) return false;
    for (int y = 0; y < image.height; ++y) {
        // Each image pixel takes one mask sample, with no smoothing: a mask 2 wide over an image 4
        // wide is read at 0, 0, 1, 1, and one 4 wide over an image 2 wide at 0, 2. The long long
        // keeps the product from overflowing.
        int my = std::min(maskHeight - 1, (int)((long long)y * maskHeight / image.height));
        for (int x = 0; x < image.width; ++x) {
            int mx = std::min(maskWidth - 1, (int)((long long)x * maskWidth / image.width));
            unsigned char& a = image.rgba[((size_t)y * image.width + x) * 4 + 3];
            a = (unsigned char)(a * alpha[(size_t)my * maskWidth + mx] / 255);
        }
    }
    return true;
}

bool EncodePng(const Pixels& p, std::vector<unsigned char>& png)
{
    // cairo reports a failed creation through the surface's status and not by a null pointer,
    // hence the check below. The deleter releases the surface on each way out.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < p.height; ++y) {
        // Rows are found by cairo's stride, which is in bytes, so the offset is added before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
        const unsigned char* src = &p.rgba[(size_t)y * p.width * 4];
        for (int x = 0; x < p.width; ++x) {
            // cairo holds premultiplied alpha.
            uint32_t a = src[4 * x + 3];
            // For example, a red of 200 at alpha 128 is stored as 200 * 128 / 255 = 100. cairo's
            // PNG writer divides the alpha out again.
            uint32_t r = src[4 * x] * a / 255, g = src[4 * x + 1] * a / 255, b = src[4 * x + 2] * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // cairo has to be told that the pixels were written behind its back before it reads the
    // surface again.
    cairo_surface_mark_dirty(surface.get());
    // The callback below appends, and cairo may call it many times for one image, so old contents
    // would end up in front of the PNG data.
    png.clear();
    auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(surface.get(), write, &png) == CAIRO_STATUS_SUCCESS;
}

// ------------------------------------------------------------------ images

void ImportDevice::PlaceImage(GfxState* state, Pixels& pixels, const std::string& what)
{
    double m[6];
    UserToModel(state, m);
    // Gives the tests below a tolerance relative to the matrix: for 200 0 0 100 it is 300 * 1e-6 =
    // 0.0003. Signs are ignored, so mirrored images count as upright or turned too.
    double size = std::fabs(m[0]) + std::fabs(m[1]) + std::fabs(m[2]) + std::fabs(m[3]);
    bool upright = std::fabs(m[1]) <= 1e-6 * size && std::fabs(m[2]) <= 1e-6 * size;
    bool turned = std::fabs(m[0]) <= 1e-6 * size && std::fabs(m[3]) <= 1e-6 * size;
    if (!upright && !turned)
        fWarnings.Warn("image", what + " is rotated or skewed (placed upright in its bounds)");
    // The bounds grow from the four corners of the unit square. A corner that is not a number
    // never replaces these infinities, so r - l stays negative and the area test below refuses it.
    double l = INFINITY, r = -INFINITY, b = INFINITY, t = -INFINITY;
    for (double ux : {0.0, 1.0})
        for (double uy : {0.0, 1.0}) {
            double x = m[0] * ux + m[2] * uy + m[4], y = m[1] * ux + m[3] * uy + m[5];
            l = std::min(l, x);
            r = std::max(r, x);
            b = std::min(b, y);
            t = std::max(t, y);
        }
    // A matrix that squeezes the image to a line or a point, or that is not finite, leaves
    // nothing to place.
    if (!(r - l > 0) || !(t - b > 0) || !std::isfinite(r - l) || !std::isfinite(t - b)) {
        fWarnings.Warn("image", what + " has no area on the page (not imported)");
        return;
    }
    if (upright || turned) {
        // Mirrored or quarter-turned: the pixels are moved so that they stand upright in the bounds.
        // Row 0 of an image is at the top of its unit square (v = 1).
        Pixels out;
        out.width = turned ? pixels.height : pixels.width;
        out.height = turned ? pixels.width : pixels.height;
        out.rgba.resize(pixels.rgba.size());
        for (int row = 0; row < pixels.height; ++row)
            for (int col = 0; col < pixels.width; ++col) {
                // Pixel centres are mapped, as corners would fall on cell borders where rounding
                // could pick the neighbour. Take an image 2 wide, mirrored by m[0] = -200, m[4] =
                // 200: column 0 has u = 0.25, x = 150 and X = 150 / 200 * 2 = 1.5, cut to 1, while
                // column 1 lands in 0.
                double u = (col + 0.5) / pixels.width, v = 1 - (row + 0.5) / pixels.height;
                double x = m[0] * u + m[2] * v + m[4], y = m[1] * u + m[3] * v + m[5];
                int X = std::clamp((int)((x - l) / (r - l) * out.width), 0, out.width - 1);
                // Measured down from the top edge, because y grows upwards on the page while rows
                // count downwards.
                int Y = std::clamp((int)((t - y) / (t - b) * out.height), 0, out.height - 1);
                std::memcpy(&out.rgba[((size_t)Y * out.width + X) * 4], &pixels.rgba[((size_t)row * pixels.width + col) * 4], 4);
            }
        pixels = std::move(out);
    }
    auto art = std::make_unique<ImageArt>(kRasterArt);
    if (!EncodePng(pixels, art->png)) {
        fWarnings.Warn("image", what + " could not be encoded as PNG (not imported)");
        return;
    }
    art->bounds = {l, t, r, b};
    art->opacity = state->getFillOpacity();
    // Has to come before Place, since the move there leaves `art` empty.
    SetBlend(state, art.get());
    Place(std::move(art), Target());
}

namespace {

std::string Describe(int width, int height, GfxImageColorMap* colorMap)
{
    std::string s = "an image of " + std::to_string(width) + " × " + std::to_string(height) + " pixels";
    if (colorMap && colorMap->getColorSpace()) {
        const char* name = GfxColorSpace::getColorSpaceModeName(colorMap->getColorSpace()->getMode());
        if (name) s += std::string(" in ") + name;
    }
    return s;
}

}  // namespace

void ImportDevice::drawImage(GfxState* state, Object*, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                             bool, const int* maskColors, bool)
{
    if (fSuppress) return;
    FlushText(state);
    std::string what = Describe(width, height, colorMap);
    GfxColorSpace* space = colorMap->getColorSpace();
    // An image without a colour space is treated as RGB here, which also keeps the getNComps call
    // below from being reached with a null `space`.
    GfxColorSpaceMode mode = space ? space->getMode() : csDeviceRGB;
    if (mode == csSeparation || mode == csDeviceN)
        fWarnings.Warn("image colour", what + " is imported as an RGB picture (its inks are not kept)");
    else if (mode == csDeviceCMYK || (mode == csICCBased && space->getNComps() == 4))
        fWarnings.Warn("image colour", what + " is imported as an RGB picture (the model holds PNG images)");
    Pixels pixels;
    std::string why;
    bool decoded = DecodeImage(str, width, height, colorMap, maskColors, pixels, why);
    PlaceDecodedImage(state, decoded, pixels, what, why);
}

void ImportDevice::drawImageMask(GfxState* state, Object*, Stream* str, int width, int height, bool invert, bool, bool)
{
    if (fSuppress) return;
    FlushText(state);
    std::string what = "an image mask of " + std::to_string(width) + " × " + std::to_string(height) + " pixels";
    GfxRGB rgb;
    // A stencil has no colours of its own, so the current fill colour is baked into its pixels.
    state->getFillRGB(&rgb);
    unsigned char color[3] = {colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b)};
    fWarnings.Warn("image colour", what + " is imported as an RGB picture in its fill colour");
    Pixels pixels;
    std::string why;
    bool decoded = DecodeStencil(str, width, height, invert, color, pixels, why);
    PlaceDecodedImage(state, decoded, pixels, what, why);
}

void ImportDevice::setSoftMaskFromImageMask(GfxState*, Object*, Stream*, int width, int height, bool, bool, double*)
{
    fWarnings.Warn("image", "an image mask of " + std::to_string(width) + " × " + std::to_string(height) +
                                " pixels painted with a pattern (not imported)");
}

// Nothing to undo, as the call that sets the mask only warns.
void ImportDevice::unsetSoftMaskFromImageMask(GfxState*, double*) {}

void ImportDevice::drawMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                   GfxImageColorMap* colorMap, bool, Stream* maskStr, int maskWidth, int maskHeight,
                                   bool maskInvert, bool)
{
    // The null colour map makes ApplyMask read the mask as 1-bit samples.
    DrawImageWithMask(state, str, width, height, colorMap, maskStr, maskWidth, maskHeight, maskInvert, nullptr);
}

void ImportDevice::drawSoftMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                       GfxImageColorMap* colorMap, bool, Stream* maskStr, int maskWidth,
                                       int maskHeight, GfxImageColorMap* maskColorMap, bool)
{
    DrawImageWithMask(state, str, width, height, colorMap, maskStr, maskWidth, maskHeight, false, maskColorMap);
}

void ImportDevice::DrawImageWithMask(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                                     Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                                     GfxImageColorMap* maskColorMap)
{
    if (fSuppress) return;
    FlushText(state);
    std::string what = Describe(width, height, colorMap);
    Pixels pixels;
    std::string why;
    // No key ranges are passed, so each decoded pixel has alpha 255 and multiplying by the mask
    // yields the mask's own value. The mask is read only once the image has decoded, so `why`
    // holds the first failure.
    bool decoded = DecodeImage(str, width, height, colorMap, nullptr, pixels, why) &&
                   ApplyMask(maskStr, maskWidth, maskHeight, maskInvert, maskColorMap, pixels, why);
    PlaceDecodedImage(state, decoded, pixels, what, why);
}

void ImportDevice::PlaceDecodedImage(GfxState* state, bool decoded, Pixels& pixels, const std::string& what,
                                     const std::string& why)
{
    // Each decoder sets `why` before returning false, giving messages such as "an image mask of 0
    // × 5 pixels: its size 0 × 5 is not one the host can hold (not imported)".
    if (decoded) PlaceImage(state, pixels, what);
    else fWarnings.Warn("image", what + ": " + why + " (not imported)");
}

}  // namespace zvhost::pdf
