// Draws a large drawing as a PNG picture with zvhost and with Inkscape, and prints what each
// program cost: wall-clock time and peak resident memory, and the ratios zvhost / Inkscape.
//
//   render_bench [SVG] [--dpi N] [--runs R] [--zvhost PATH] [--inkscape PATH] [--dir DIR] [--keep]
//
// SVG defaults to Inkscape's example drawing filters.svg (a page of 12,504 × 8,666 px at 96 dpi),
// the resolution to 96 dpi. The programs run one after the other, R rounds (default 1: each run
// takes tens of seconds); the best time and the largest peak of each are shown. The commands are
//   zvhost render SVG -o DIR/zvhost.png --dpi N
//   inkscape --export-type=png --export-dpi=N --export-filename=DIR/inkscape.png SVG
// Each picture's size is read back from its header and printed, so that the two drew the same
// number of pixels. --keep leaves the pictures in DIR (default: a new folder in the temporary
// folder).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/FindProgram.h"

namespace {

struct Measured {
    const char* name;
    std::vector<std::string> command;
    std::string picture, log;
    double bestSeconds = 1e30;
    long peakKiB = 0;
    unsigned width = 0, height = 0;
};

// The size in a PNG file's header; false when it is not a PNG file.
bool PngSize(const std::string& path, unsigned& width, unsigned& height)
{
    unsigned char head[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!ok || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) {
        return (unsigned)head[at] << 24 | (unsigned)head[at + 1] << 16 | (unsigned)head[at + 2] << 8 | head[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: render_bench [SVG] [--dpi N] [--runs R] [--zvhost PATH] [--inkscape PATH] [--dir DIR] "
                 "[--keep]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string svg = "/usr/share/inkscape/examples/filters.svg", zvhost = ZVHOST, inkscape, dir;
    int dpi = 96, runs = 1;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--dpi" && hasValue) dpi = std::atoi(argv[++i]);
        else if (a == "--runs" && hasValue) runs = std::atoi(argv[++i]);
        else if (a == "--zvhost" && hasValue) zvhost = argv[++i];
        else if (a == "--inkscape" && hasValue) inkscape = argv[++i];
        else if (a == "--dir" && hasValue) dir = argv[++i];
        else if (a == "--keep") keep = true;
        else if (!a.empty() && a[0] != '-') svg = a;
        else return Usage();
    }
    if (dpi < 1 || runs < 1) return Usage();
    if (inkscape.empty()) inkscape = zvhost::FindProgram("inkscape");
    if (inkscape.empty()) {
        std::fprintf(stderr, "render_bench: Inkscape is not installed (Debian package inkscape)\n");
        return 1;
    }
    if (::access(svg.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "render_bench: cannot read %s\n", svg.c_str());
        return 1;
    }
    bool ownDir = dir.empty();
    if (ownDir) {
        dir = bench::TemporaryFolder() + "/render_bench-XXXXXX";
        if (!mkdtemp(&dir[0])) {
            std::fprintf(stderr, "render_bench: cannot make a folder in %s\n", bench::TemporaryFolder().c_str());
            return 1;
        }
    }
    const std::string res = std::to_string(dpi);
    Measured programs[] = {
        {"zvhost", {zvhost, "render", svg, "-o", dir + "/zvhost.png", "--dpi", res}, dir + "/zvhost.png",
         dir + "/zvhost.log"},
        {"inkscape",
         {inkscape, "--export-type=png", "--export-dpi=" + res, "--export-filename=" + dir + "/inkscape.png", svg},
         dir + "/inkscape.png",
         dir + "/inkscape.log"},
    };

    for (int round = 0; round < runs; ++round)
        for (Measured& p : programs) {
            std::remove(p.picture.c_str());
            bench::ProgramCost cost = bench::RunMeasured(p.command, p.log);
            if (cost.status != 0 || !PngSize(p.picture, p.width, p.height)) {
                std::fprintf(stderr, "render_bench: %s failed (status %d, %s):\n", p.name, cost.status,
                             ::access(p.picture.c_str(), F_OK) == 0 ? "a picture that is not PNG" : "no picture");
                bench::ShowLog(p.log);
                return 1;
            }
            p.bestSeconds = std::min(p.bestSeconds, cost.seconds);
            p.peakKiB = std::max(p.peakKiB, cost.peakKiB);
        }

    std::printf("%s at %d dpi, best of %d run%s\n", svg.c_str(), dpi, runs, runs == 1 ? "" : "s");
    std::printf("%-10s %16s %10s %14s\n", "program", "picture (px)", "seconds", "peak RSS (MiB)");
    for (const Measured& p : programs) {
        char size[32];
        std::snprintf(size, sizeof size, "%u x %u", p.width, p.height);
        std::printf("%-10s %16s %10.2f %14.1f\n", p.name, size, p.bestSeconds, p.peakKiB / 1024.0);
    }
    const Measured &zv = programs[0], &ink = programs[1];
    std::printf("zvhost / inkscape: time %.2f, peak memory %.2f\n", zv.bestSeconds / ink.bestSeconds,
                (double)zv.peakKiB / (double)ink.peakKiB);
    if (!keep) {
        for (const Measured& p : programs) {
            std::remove(p.picture.c_str());
            std::remove(p.log.c_str());
        }
        if (ownDir) rmdir(dir.c_str());
    }
    return 0;
}
