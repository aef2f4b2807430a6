// PNG pictures of documents: the row-by-row PNG writer writes what cairo's encoder writes.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "formats/PngWriter.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

std::string TempDir()
{
    std::string dir = "/tmp/zvpng-XXXXXX";
    if (!mkdtemp(&dir[0])) std::abort();
    return dir;
}

std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.')) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An opaque ARGB32 surface whose pixels come from `pixel(x, y)`.
template <typename F>
cairo_surface_t* OpaqueSurface(int width, int height, F pixel)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(data + (size_t)y * stride)[x] = 0xFF000000u | (pixel(x, y) & 0xFFFFFFu);
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// ---- the PNG writer

// The file is byte for byte what cairo_surface_write_to_png makes of the same opaque pixels,
// however the rows are handed over.
TEST(PngRowWriter, WritesWhatCairosEncoderWrites)
{
    struct Case {
        const char* name;
        int width, height;
        uint32_t (*pixel)(int x, int y);
    } cases[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x336699u; }},
        {"flat", 64, 9, [](int, int) { return 0x999999u; }},
        {"ramps", 257, 13, [](int x, int y) { return (uint32_t)(x & 255) << 16 | (uint32_t)(y * 19 & 255) << 8 | (uint32_t)((x + y) & 255); }},
        {"noise", 31, 40, [](int x, int y) {
             uint32_t v = (uint32_t)(x * 73856093) ^ (uint32_t)(y * 19349663);
             return v * 2654435761u >> 8;
         }},
    };
    std::string dir = TempDir();
    for (const Case& c : cases) {
        cairo_surface_t* surface = OpaqueSurface(c.width, c.height, c.pixel);
        std::string expected;
        ASSERT_EQ(cairo_surface_write_to_png_stream(surface, AppendBytes, &expected), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int chunk : {1, 4, c.height}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(chunk) + " rows at a time");
            std::string path = dir + "/out.png";
            AtomicFileWriter file;
            ASSERT_EQ(file.Open(path), "");
            PngRowWriter png(file);
            ASSERT_EQ(png.Begin(c.width, c.height), "");
            for (int y = 0; y < c.height; y += chunk)
                ASSERT_EQ(png.WriteRows(data + (size_t)y * stride, stride, std::min(chunk, c.height - y)), "");
            ASSERT_EQ(png.Finish(), "");
            EXPECT_EQ(png.FileError(), "");
            ASSERT_EQ(file.Commit(), "");
            std::string written;
            ASSERT_TRUE(ReadWholeFile(path, written, nullptr));
            EXPECT_TRUE(written == expected) << written.size() << " bytes written, cairo writes " << expected.size();
        }
        cairo_surface_destroy(surface);
    }
}

TEST(PngRowWriter, RefusesRowsThePictureDoesNotHave)
{
    std::string dir = TempDir();
    const uint32_t row[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const unsigned char* data = reinterpret_cast<const unsigned char*>(row);
    {
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(dir + "/long.png"), "");
        PngRowWriter png(file);
        ASSERT_EQ(png.Begin(4, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 3), "cannot encode PNG: more rows than the picture has");
        EXPECT_EQ(png.WriteRows(data, 0, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 1), "cannot encode PNG: more rows than the picture has");
    }
    {
        AtomicFileWriter file;
        ASSERT_EQ(file.Open(dir + "/short.png"), "");
        PngRowWriter png(file);
        ASSERT_EQ(png.Begin(4, 2), "");
        EXPECT_EQ(png.WriteRows(data, 0, 1), "");
        EXPECT_EQ(png.Finish(), "cannot encode PNG: rows are missing");
    }
    // Writers that were not committed leave nothing behind.
    EXPECT_EQ(Names(dir), std::vector<std::string>{});
}
