/*
 * Encodes a picture to PNG through libpng, one row at a time, into a file that the caller owns.
 * Begin sets up libpng and writes the header, WriteRows converts and encodes bands of rows, and
 * Finish ends the picture once the row count matches the height, so they must run in that order.
 * Failures travel two ways: a libpng error becomes the return value, while a file error is stored
 * by WriteData and has to be read through FileError.
 */
#include "formats/PngWriter.h"

#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace zvhost {

// libpng reports a failure by a long jump back to the setjmp of the call that failed; the functions
// that call libpng hold no object with a destructor across that jump.

PngRowWriter::~PngRowWriter()
{
    if (fPng) png_destroy_write_struct(&fPng, &fInfo);
}

void PngRowWriter::WriteData(png_structp png, png_bytep data, png_size_t length)
{
    PngRowWriter* self = static_cast<PngRowWriter*>(png_get_io_ptr(png));
    // After a failed write the rest is dropped; Finish reports the failure.
    if (self->fFileError) return;
    self->fFileError = self->fFile.Write(data, length);
}

// libpng requires that its error handler does not return, hence the jump. The message is stored in
// the object first, because the local state of the failed call is given up, and an earlier message
// is kept.
void PngRowWriter::Error(png_structp png, png_const_charp message)
{
    PngRowWriter* self = static_cast<PngRowWriter*>(png_get_error_ptr(png));
    if (self->fPngError.empty()) self->fPngError = message ? message : "libpng failed";
    png_longjmp(png, 1);
}

HostError PngRowWriter::Failed() const
{
    return HostError{ErrorKind::Io, "cannot encode PNG: " + (fPngError.empty() ? std::string("libpng failed") : fPngError)};
}

HostError PngRowWriter::Begin(int width, int height)
{
    if (fPng || width < 1 || height < 1) return HostError{ErrorKind::BadInput, "cannot encode PNG: no picture"};
    fWidth = width;
    fHeight = height;
    fRow.assign((size_t)width * 3, 0);
    fPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, Error, Warning);
    if (!fPng) return HostError{ErrorKind::Io, "cannot encode PNG: out of memory"};
    fInfo = png_create_info_struct(fPng);
    if (!fInfo) return HostError{ErrorKind::Io, "cannot encode PNG: out of memory"};
    // The jump target is valid only while the function that set it runs, so WriteRows and Finish
    // set their own.
    if (setjmp(png_jmpbuf(fPng))) return Failed();
    png_set_write_fn(fPng, this, WriteData, Flush);
    png_set_IHDR(fPng, fInfo, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white;
    std::memset(&white, 0, sizeof white);
    white.red = white.green = white.blue = white.gray = 255;
    png_set_bKGD(fPng, fInfo, &white);
    png_write_info(fPng, fInfo);
    return {};
}

HostError PngRowWriter::WriteRows(const unsigned char* pixels, int stride, int rows)
{
    if (!fPng || rows < 0 || rows > fHeight - fRowsWritten)
        return HostError{ErrorKind::BadInput, "cannot encode PNG: more rows than the picture has"};
    if (setjmp(png_jmpbuf(fPng))) return Failed();
    for (int y = 0; y < rows; ++y) {
        const unsigned char* in = pixels + (size_t)y * (size_t)stride;
        unsigned char* out = fRow.data();
        for (int x = 0; x < fWidth; ++x, in += 4, out += 3) {
            uint32_t pixel;
            std::memcpy(&pixel, in, sizeof pixel);
            // cairo's word is 0xAARRGGBB, so 0xFF336699 gives the bytes 33 66 99. Shifting the
            // word works on either byte order.
            out[0] = (unsigned char)(pixel >> 16);
            out[1] = (unsigned char)(pixel >> 8);
            out[2] = (unsigned char)pixel;
        }
        png_write_row(fPng, fRow.data());
    }
    fRowsWritten += rows;
    return {};
}

HostError PngRowWriter::Finish()
{
    if (!fPng || fRowsWritten != fHeight)
        return HostError{ErrorKind::BadInput, "cannot encode PNG: rows are missing"};
    if (setjmp(png_jmpbuf(fPng))) return Failed();
    png_write_end(fPng, fInfo);
    return {};
}

}  // namespace zvhost
