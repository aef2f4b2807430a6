// A PNG file written row by row, so that a picture never has to be in memory whole.
//
// The rows are cairo's ARGB32 pixels (one native-endian 32-bit word per pixel) and must be opaque:
// the file is 8-bit RGB, not interlaced, with a white background colour (bKGD) and libpng's default
// compression and filters — byte for byte what cairo_surface_write_to_png writes for the same
// opaque picture.
#pragma once
#include <png.h>

#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/HostError.h"

namespace zvhost {

class PngRowWriter {
public:
    // The PNG data goes to `file`, which the caller opened and commits after Finish.
    explicit PngRowWriter(AtomicFileWriter& file) : fFile(file) {}
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;
    ~PngRowWriter();

    // These fail when the picture cannot be encoded; a write to the file that fails is kept in
    // FileError (as the file said it) and the rest of the data is dropped.
    // Writes the header of a `width` × `height` picture.
    HostError Begin(int width, int height);
    // Writes the next `rows` rows; row i starts at `pixels + i * stride`.
    HostError WriteRows(const unsigned char* pixels, int stride, int rows);
    // Ends the picture: every row must have been written.
    HostError Finish();
    const HostError& FileError() const { return fFileError; }

private:
    static void WriteData(png_structp png, png_bytep data, png_size_t length);
    static void Flush(png_structp) {}
    static void Error(png_structp png, png_const_charp message);
    static void Warning(png_structp, png_const_charp) {}
    // The error of a libpng call that failed.
    HostError Failed() const;

    AtomicFileWriter& fFile;
    png_structp fPng = nullptr;
    png_infop fInfo = nullptr;
    int fWidth = 0, fHeight = 0, fRowsWritten = 0;
    std::vector<unsigned char> fRow;  // one row of RGB bytes
    std::string fPngError;            // what libpng said when it gave up
    HostError fFileError;             // the first write to the file that failed
};

}  // namespace zvhost
