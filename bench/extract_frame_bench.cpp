// The cut frame around many small objects: zvhost's extract-frame command on n stroked circles
// (n = 1,000, 10,000 and 100,000 unless --counts says otherwise), and, in the same run, Inkscape
// converting the strokes of the same drawing to paths and uniting everything:
//
//   extract_frame_bench [--counts N,N,...] [--limit SECONDS] [--zvhost PATH] [--inkscape PATH] [--keep]
//
// The commands are
//   zvhost run DIR/circles-N.json extract-frame --select all --press 1 --save DIR/framed-N.json
//   inkscape --actions=select-all;object-stroke-to-path;path-union --export-type=svg
//            --export-filename=DIR/united-N.svg DIR/circles-N.svg
// zvhost's command shows its dialog (the robot presses OK), so the bench needs a display: run it
// under `xvfb-run -a`. Each program is stopped after --limit seconds (default 1800) and shown as
// "> limit". Printed per n: each program's wall-clock time and peak resident memory, the ratio
// zvhost / Inkscape, and zvhost's time per n log2 n, which stays level for an n log n method.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/FindProgram.h"

namespace {

constexpr double kKappa = 0.5522847498307936;

struct Circle {
    double x, y, r;
};

// n circles of radius 2 to 4.5 pt, one in each 12 pt cell of a square grid at a random place in
// it: neighbours sometimes overlap, and the grown outlines join into one frame with holes.
std::vector<Circle> Drawing(int n, double& side)
{
    bench::Random random{0x5EED0000ULL + (unsigned long long)n};
    const int columns = (int)std::ceil(std::sqrt((double)n));
    const double cell = 12;
    side = columns * cell + 20;
    std::vector<Circle> circles;
    circles.reserve((size_t)n);
    for (int i = 0; i < n; ++i) {
        double x = 10 + (i % columns) * cell + random.Coordinate(8, 2);
        double y = 10 + (i / columns) * cell + random.Coordinate(8, 2);
        circles.push_back({x, y, 2 + random.Below(2501) / 1000.0});
    }
    return circles;
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// The drawing as the host's own document (y up): orange discs with a 1 pt black stroke.
std::string NativeDocument(const std::vector<Circle>& circles, double side)
{
    std::string s = "{\"format\": \"zvdoc\", \"version\": 1, \"artboards\": [[0, " + Number(side) + ", " +
                    Number(side) + ", 0]], \"layers\": [{\"title\": \"Art\", \"art\": [\n";
    for (size_t i = 0; i < circles.size(); ++i) {
        const Circle& c = circles[i];
        const double k = kKappa * c.r;
        auto point = [&](double px, double py, double ix, double iy, double ox, double oy) {
            return "{\"p\": [" + Number(px) + ", " + Number(py) + "], \"in\": [" + Number(ix) + ", " + Number(iy) +
                   "], \"out\": [" + Number(ox) + ", " + Number(oy) + "]}";
        };
        s += std::string(i ? ",\n" : "") +
             "{\"type\": \"path\", \"closed\": true, \"style\": {\"fill\": {\"cmyk\": [0, 0.6, 1, 0]}, "
             "\"stroke\": {\"cmyk\": [0, 0, 0, 1]}, \"width\": 1}, \"segments\": [" +
             point(c.x, c.y + c.r, c.x - k, c.y + c.r, c.x + k, c.y + c.r) + ", " +
             point(c.x + c.r, c.y, c.x + c.r, c.y + k, c.x + c.r, c.y - k) + ", " +
             point(c.x, c.y - c.r, c.x + k, c.y - c.r, c.x - k, c.y - c.r) + ", " +
             point(c.x - c.r, c.y, c.x - c.r, c.y - k, c.x - c.r, c.y + k) + "]}";
    }
    return s + "]}]}\n";
}

// The same drawing as SVG (y down, 1 user unit = 1 pt).
std::string SvgDocument(const std::vector<Circle>& circles, double side)
{
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(side) + "pt\" height=\"" +
                    Number(side) + "pt\" viewBox=\"0 0 " + Number(side) + " " + Number(side) + "\">\n";
    for (const Circle& c : circles) {
        const double k = kKappa * c.r, x = c.x, y = side - c.y, r = c.r;
        auto p = [&](double px, double py) { return Number(px) + "," + Number(py); };
        s += "<path style=\"fill:#ff6600;stroke:#000000;stroke-width:1\" d=\"M" + p(x, y - r) + " C" +
             p(x + k, y - r) + " " + p(x + r, y - k) + " " + p(x + r, y) + " C" + p(x + r, y + k) + " " +
             p(x + k, y + r) + " " + p(x, y + r) + " C" + p(x - k, y + r) + " " + p(x - r, y + k) + " " +
             p(x - r, y) + " C" + p(x - r, y - k) + " " + p(x - k, y - r) + " " + p(x, y - r) + " Z\"/>\n";
    }
    return s + "</svg>\n";
}

std::vector<int> ParseCounts(const char* text)
{
    std::vector<int> counts;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 10000000) return {};
        counts.push_back((int)n);
        p = *end == ',' ? end + 1 : end;
        if (*end && *end != ',') return {};
    }
    return counts;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: extract_frame_bench [--counts N,N,...] [--limit SECONDS] [--zvhost PATH] [--inkscape PATH] "
                 "[--keep]\n");
    return 2;
}

std::string Seconds(const bench::ProgramCost& cost, double limit)
{
    if (cost.stopped) return "> " + Number(limit).substr(0, Number(limit).find('.'));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", cost.seconds);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts = {1000, 10000, 100000};
    std::string zvhost = ZVHOST, inkscape;
    double limit = 1800;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--counts" && hasValue) counts = ParseCounts(argv[++i]);
        else if (a == "--limit" && hasValue) limit = std::atof(argv[++i]);
        else if (a == "--zvhost" && hasValue) zvhost = argv[++i];
        else if (a == "--inkscape" && hasValue) inkscape = argv[++i];
        else if (a == "--keep") keep = true;
        else return Usage();
    }
    if (counts.empty() || !(limit > 0)) return Usage();
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "extract_frame_bench: the frame's dialog needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    if (inkscape.empty()) inkscape = zvhost::FindProgram("inkscape");
    if (inkscape.empty()) {
        std::fprintf(stderr, "extract_frame_bench: Inkscape is not installed (Debian package inkscape)\n");
        return 1;
    }
    std::string dir = bench::TemporaryFolder() + "/extract_frame_bench-XXXXXX";
    if (!mkdtemp(&dir[0])) {
        std::fprintf(stderr, "extract_frame_bench: cannot make a folder in %s\n", bench::TemporaryFolder().c_str());
        return 1;
    }
    // zvhost's preferences and state go to the bench's folder: the dialog starts from its
    // defaults (1 mm, round joins) and the user's own settings are left alone.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        std::string sub = dir + "/" + name;
        mkdir(sub.c_str(), 0700);
        setenv(name, sub.c_str(), 1);
    }

    std::printf("%9s %12s %10s %12s %10s %10s %16s\n", "n", "zvhost (s)", "MiB", "Inkscape (s)", "MiB", "ratio",
                "zvhost us/nlog2n");
    for (int n : counts) {
        double side = 0;
        std::vector<Circle> circles = Drawing(n, side);
        const std::string tag = std::to_string(n), json = dir + "/circles-" + tag + ".json",
                          svg = dir + "/circles-" + tag + ".svg";
        if (!bench::WriteText(json, NativeDocument(circles, side)) || !bench::WriteText(svg, SvgDocument(circles, side))) {
            std::fprintf(stderr, "extract_frame_bench: cannot write the drawings in %s\n", dir.c_str());
            return 1;
        }
        bench::ProgramCost zv = bench::RunMeasured({zvhost, "run", json, "extract-frame", "--select", "all", "--press",
                                                    "1", "--save", dir + "/framed-" + tag + ".json"},
                                                   dir + "/zvhost-" + tag + ".log", limit);
        bench::ProgramCost ink = bench::RunMeasured(
            {inkscape, "--actions=select-all;object-stroke-to-path;path-union", "--export-type=svg",
             "--export-filename=" + dir + "/united-" + tag + ".svg", svg},
            dir + "/inkscape-" + tag + ".log", limit);
        if ((zv.status != 0 && !zv.stopped) || (ink.status != 0 && !ink.stopped)) {
            std::fprintf(stderr, "extract_frame_bench: n = %d: zvhost status %d, Inkscape status %d (logs in %s)\n", n,
                         zv.status, ink.status, dir.c_str());
            return 1;
        }
        std::string ratio = zv.stopped || ink.stopped ? "-" : Number(zv.seconds / ink.seconds).substr(0, 5);
        if (!zv.stopped && ink.stopped) ratio = "< " + Number(zv.seconds / limit).substr(0, 5);
        std::printf("%9d %12s %10.1f %12s %10.1f %10s %16.3f\n", n, Seconds(zv, limit).c_str(), zv.peakKiB / 1024.0,
                    Seconds(ink, limit).c_str(), ink.peakKiB / 1024.0, ratio.c_str(),
                    zv.stopped ? 0.0 : zv.seconds * 1e6 / (n * std::log2((double)n)));
        std::fflush(stdout);
    }
    if (keep) std::printf("files kept in %s\n", dir.c_str());
    else std::printf("(--keep leaves the drawings, results and logs in the temporary folder)\n");
    if (!keep) {
        std::vector<std::string> names;
        for (int n : counts)
            for (const char* f : {"circles-%d.json", "circles-%d.svg", "framed-%d.json", "united-%d.svg",
                                  "zvhost-%d.log", "inkscape-%d.log"}) {
                char name[64];
                std::snprintf(name, sizeof name, f, n);
                std::remove((dir + "/" + name).c_str());
            }
        for (const char* name : {"XDG_CONFIG_HOME/zvhost/preferences.json", "XDG_CONFIG_HOME/zvhost",
                                 "XDG_STATE_HOME/zvhost", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
            std::string path = dir + "/" + name;
            if (std::remove(path.c_str()) != 0) rmdir(path.c_str());
        }
        rmdir(dir.c_str());
    }
    return 0;
}
