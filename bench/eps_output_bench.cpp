// Times the layered print data output as a user runs it: `zvhost run DOC eps` with one file per ink,
// and Ghostscript reading the files it wrote.
//
//   eps_output_bench [N ...] [--zvhost PATH] [--dir DIR] [--runs R] [--no-gs] [--keep]
//
// For each N (default 10000 100000) it writes a native document of N paths spread evenly over
// eight layers, one per ink (primer, white, silver, process colour, three metallics, white on top,
// clear, cut contour): small rectangles and curved shapes of 4 to 8 segments, in groups of 20 with
// a clipping group of 4 before every four of them, some gradients, and one text frame per 1000
// paths on the colour layer. It then times `zvhost run DOC launcher` (reading the document only) and
// `zvhost run DOC eps --pref PrintLayerCheck=true --output ...` (best of R runs, default 3, wall
// clock), and times `gs -sDEVICE=nullpage` reading every written file once (total). --keep leaves
// the documents and files in DIR (default: a new folder in the temporary folder).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/FindProgram.h"

using bench::Random;
using bench::RunProgram;
using bench::Stopwatch;

namespace {

struct InkLayer {
    const char* title;
    std::vector<const char*> inks;  // spot colours painting its paths; empty: process colour
    bool stroke;                    // the paths are stroked, not filled
};

const InkLayer kLayers[] = {
    {"Cut", {"CutContour"}, true},
    {"Clear", {"RawClear"}, false},
    {"White on top", {"RawWhite_TOP"}, false},
    {"Metallic", {"ZVW-MT-01A", "ZVW-MT-02K", "Gold_03"}, false},
    {"Colour", {}, false},
    {"Silver", {"RawSilver"}, false},
    {"White", {"RawWhite"}, false},
    {"Primer", {"RawPrimer"}, false},
};

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) out.append(buffer, std::min((size_t)n, sizeof buffer - 1));
}

// One path at (x, y), about 8 pt across: a rectangle, or a closed curved shape of 4 to 8 segments.
void AppendPath(std::string& out, Random& rnd, double x, double y, const std::string& style, bool clip)
{
    out += "{\"type\": \"path\", \"closed\": true, \"style\": ";
    out += clip ? std::string("{\"clip\": true}") : style;
    out += ", \"segments\": [";
    if (rnd.Below(2) == 0) {
        double w = 4 + rnd.Below(5), h = 4 + rnd.Below(5);
        Append(out, "{\"p\": [%.3f, %.3f]}, {\"p\": [%.3f, %.3f]}, {\"p\": [%.3f, %.3f]}, {\"p\": [%.3f, %.3f]}", x, y,
               x + w, y, x + w, y + h, x, y + h);
    } else {
        int n = 4 + rnd.Below(5);
        for (int s = 0; s < n; ++s) {
            double a = 6.283185307 * s / n, r = 3 + rnd.Below(200) / 100.0;
            double px = x + 4 + r * std::cos(a), py = y + 4 + r * std::sin(a);
            double tx = -std::sin(a) * 1.5, ty = std::cos(a) * 1.5;
            Append(out, "%s{\"p\": [%.3f, %.3f], \"in\": [%.3f, %.3f], \"out\": [%.3f, %.3f], \"corner\": false}",
                   s ? ", " : "", px, py, px - tx, py - ty, px + tx, py + ty);
        }
    }
    out += "]}";
}

// A native document of `paths` paths spread over the eight ink layers.
std::string BuildDocument(int paths)
{
    Random rnd{20240601};
    const int perLayer = (paths + 7) / 8;
    const int columns = std::max(1, (int)std::ceil(std::sqrt((double)perLayer)));
    const double pitch = 10;
    const double side = columns * pitch + 20;
    std::string out;
    out.reserve((size_t)paths * 260);
    Append(out, "{\"format\": \"zvdoc\", \"version\": 1, \"file\": \"bench.ai\", \"artboards\": [[0, %.0f, %.0f, 0]],\n",
           side, side);
    out += "\"customColors\": [";
    const char* spots[] = {"RawPrimer", "RawWhite", "RawSilver", "ZVW-MT-01A", "ZVW-MT-02K",
                           "Gold_03", "RawWhite_TOP", "RawClear", "CutContour"};
    for (size_t i = 0; i < sizeof spots / sizeof spots[0]; ++i)
        Append(out, "%s{\"name\": \"%s\", \"cmyk\": [%.2f, %.2f, 0.1, 0], \"spot\": true}", i ? ", " : "", spots[i],
               i * 0.1, 1 - i * 0.1);
    out += "],\n\"gradients\": [{\"name\": \"Sky\", \"stops\": [{\"color\": {\"cmyk\": [0.5, 0, 0, 0]}, \"ramp\": 0}, "
           "{\"color\": {\"cmyk\": [1, 0.7, 0, 0.1]}, \"ramp\": 100}]}, {\"name\": \"Gloss\", \"stops\": [{\"color\": "
           "{\"custom\": \"RawClear\"}, \"ramp\": 0}, {\"color\": {\"gray\": 0}, \"ramp\": 100}]}],\n\"layers\": [\n";

    int made = 0;
    for (size_t l = 0; l < sizeof kLayers / sizeof kLayers[0]; ++l) {
        const InkLayer& layer = kLayers[l];
        int count = std::min(perLayer, paths - made);
        Append(out, "%s{\"title\": \"%s\", \"art\": [\n", l ? ",\n" : "", layer.title);
        bool first = true;
        auto separator = [&] {
            if (!first) out += ",\n";
            first = false;
        };
        if (layer.inks.empty())
            for (int t = 0; t < std::max(1, count / 1000); ++t) {
                separator();
                Append(out, "{\"type\": \"text\", \"text\": \"Batch %d of the run\", \"font\": \"DejaVu Sans\", "
                            "\"size\": 9, \"origin\": [%.1f, %.1f], \"style\": {\"fill\": {\"cmyk\": [0, 0, 0, 1]}}}",
                       t, 10.0 + (t % 5) * 100, 10.0 + (t / 5 % 50) * 12);
            }
        for (int i = 0, g = 0; i < count; ++g) {
            // Groups in a cycle: a clipping group of 4 paths (its first path clips), then four
            // plain groups of 20. Each member of a clipping group copies the whole group, so the
            // clipping groups stay small, as they are in real artwork.
            bool clipped = g % 5 == 0;
            int members = std::min(clipped ? 4 : 20, count - i);
            separator();
            Append(out, "{\"type\": \"group\", \"clipped\": %s, \"children\": [\n", clipped ? "true" : "false");
            for (int k = 0; k < members; ++k, ++i) {
                int cell = i;
                double x = 10 + (cell % columns) * pitch, y = 10 + (cell / columns) * pitch;
                std::string paint;
                if (layer.inks.empty()) {
                    if (rnd.Below(20) == 0) paint = "{\"gradient\": \"Sky\", \"length\": 8}";
                    else {
                        paint.clear();
                        Append(paint, "{\"cmyk\": [%.2f, %.2f, %.2f, %.2f]}", rnd.Below(100) / 100.0,
                               rnd.Below(100) / 100.0, rnd.Below(100) / 100.0, rnd.Below(4) / 10.0);
                    }
                } else if (!std::strcmp(layer.inks[0], "RawClear") && rnd.Below(10) == 0) {
                    paint = "{\"gradient\": \"Gloss\", \"length\": 8}";
                } else {
                    paint = std::string("{\"custom\": \"") + layer.inks[rnd.Below((int)layer.inks.size())] + "\"}";
                }
                std::string style = layer.stroke ? "{\"stroke\": " + paint + ", \"width\": 0.25}"
                                                 : "{\"fill\": " + paint + "}";
                if (k) out += ",\n";
                AppendPath(out, rnd, x, y, style, clipped && k == 0);
            }
            out += "]}";
        }
        out += "]}";
        made += count;
    }
    out += "\n]}\n";
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    std::string zvhost = ZVHOST, dir;
    int runs = 3;
    bool useGs = true, keep = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--zvhost") && i + 1 < argc) zvhost = argv[++i];
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc && std::atoi(argv[i + 1]) > 0) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-gs")) useGs = false;
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else if (std::atoi(argv[i]) > 0 && std::atoi(argv[i]) <= 10000000) sizes.push_back(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: eps_output_bench [N ...] [--zvhost PATH] [--dir DIR] [--runs R] [--no-gs] [--keep]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {10000, 100000};
    if (access(zvhost.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "eps_output_bench: %s is not a program (give --zvhost PATH)\n", zvhost.c_str());
        return 2;
    }
    bool ownDir = dir.empty();
    if (ownDir) {
        std::string base = bench::TemporaryFolder() + "/eps_output_bench-XXXXXX";
        if (!mkdtemp(&base[0])) {
            std::perror("eps_output_bench: mkdtemp");
            return 1;
        }
        dir = base;
    } else if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "eps_output_bench: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }
    // Preferences of these runs stay in the bench's folder.
    std::string config = dir + "/config";
    mkdir(config.c_str(), 0755);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::string gs = useGs ? zvhost::FindProgram("gs") : std::string();
    std::string log = dir + "/log.txt";

    std::printf("%8s %6s %12s %9s %10s %9s %12s %14s %12s\n", "paths", "files", "EPS bytes", "read (s)",
                "zvhost (s)", "gs (s)", "zvhost/gs", "zvhost ms/1k", "gs ms/1k");
    for (int n : sizes) {
        std::string doc = dir + "/bench_" + std::to_string(n) + ".json";
        std::string out = dir + "/out_" + std::to_string(n);
        mkdir(out.c_str(), 0755);
        if (!bench::WriteText(doc, BuildDocument(n))) {
            std::fprintf(stderr, "eps_output_bench: cannot write %s\n", doc.c_str());
            return 1;
        }

        // Reading the document and running a command that changes nothing: the fixed part of
        // every run.
        double readBest = 1e9;
        for (int r = 0; r < runs; ++r) {
            Stopwatch clock;
            int status = RunProgram({zvhost, "run", doc, "launcher"}, log);
            double t = clock.Seconds();
            if (status != 0) {
                std::fprintf(stderr, "eps_output_bench: zvhost run %s launcher failed (%d):\n", doc.c_str(), status);
                bench::ShowLog(log);
                return 1;
            }
            readBest = std::min(readBest, t);
        }

        double best = 1e9;
        std::vector<std::string> files;
        for (int r = 0; r < runs; ++r) {
            bench::RemoveFilesIn(out);
            Stopwatch clock;
            int status = RunProgram(
                {zvhost, "run", doc, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/bench.eps"}, log);
            double t = clock.Seconds();
            files = bench::FilesIn(out);
            if (status != 0 || files.size() != 8) {
                std::fprintf(stderr, "eps_output_bench: zvhost run %s eps: status %d, %zu files:\n", doc.c_str(), status,
                             files.size());
                bench::ShowLog(log);
                return 1;
            }
            best = std::min(best, t);
        }
        long long bytes = 0;
        for (const std::string& f : files) {
            struct stat st;
            if (stat(f.c_str(), &st) == 0) bytes += st.st_size;
        }

        double gsTime = -1;
        if (!gs.empty()) {
            Stopwatch clock;
            for (const std::string& f : files) {
                int status = RunProgram({gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", f}, log);
                if (status != 0) {
                    std::fprintf(stderr, "eps_output_bench: gs failed (%d) on %s:\n", status, f.c_str());
                    bench::ShowLog(log);
                    return 1;
                }
            }
            gsTime = clock.Seconds();
        }
        char gsCol[32] = "-", ratioCol[32] = "-", gsPer[32] = "-";
        if (gsTime >= 0) {
            std::snprintf(gsCol, sizeof gsCol, "%.3f", gsTime);
            std::snprintf(ratioCol, sizeof ratioCol, "%.2f", best / gsTime);
            std::snprintf(gsPer, sizeof gsPer, "%.1f", gsTime * 1000 / (n / 1000.0));
        }
        std::printf("%8d %6zu %12lld %9.3f %10.3f %9s %12s %14.1f %12s\n", n, files.size(), bytes, readBest, best, gsCol,
                    ratioCol, best * 1000 / (n / 1000.0), gsPer);
        std::fflush(stdout);
        if (!keep) {
            bench::RemoveFilesIn(out);
            rmdir(out.c_str());
            std::remove(doc.c_str());
        }
    }
    if (!keep) {
        std::remove(log.c_str());
        std::remove((config + "/zvhost/preferences.json").c_str());
        rmdir((config + "/zvhost").c_str());
        rmdir(config.c_str());
        if (ownDir) rmdir(dir.c_str());
    }
    return 0;
}
