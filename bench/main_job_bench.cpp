// The main job as a user runs it, against Inkscape on the same drawing: `zvhost run SVG eps` with
// one EPS file per ink, and Inkscape's own EPS export of that SVG.
//
//   main_job_bench [N ...] [--zvhost PATH] [--dir DIR] [--runs R] [--peer-max N] [--no-peer] [--keep]
//
// For each N (default 10000 100000) it writes an Inkscape SVG of N closed paths of 4 to 8
// segments (straight and curved, about 8 pt across, one per 10 pt cell of a grid) on one layer,
// "Art": groups of 20 paths, every fifth one clipped by a rectangle around its cells; fills in
// process colours and in seven of the named swatches a print job uses, CutContour as a 0.25 pt
// stroke; one text per 1000 paths. Then it times
//   zvhost run SVG eps --pref PrintLayerCheck=true --output DIR/out-N/p.eps
// (best of R runs, default 3, the folder emptied before each; the largest peak memory) and, once,
//   inkscape SVG --export-type=eps --export-filename=DIR/ink-N/ink.eps
// for N <= --peer-max (default 100000: Inkscape takes minutes beyond that), stopped after 1800 s.
// zvhost's preferences and state, and Inkscape's home, settings and caches, live in DIR, so the
// user's own are neither read nor written. Without Inkscape (or with --no-peer) its columns show
// "-". After the table come the spread of the per-path figures across the sizes and the cost of
// each path added between one size and the next, which stay level when time and memory grow
// linearly. --keep leaves the drawings, outputs and logs in DIR (default: a new folder in the
// temporary folder).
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
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "base/FindProgram.h"

using bench::Random;

namespace {

constexpr double kPitch = 10;       // grid cell, pt
constexpr double kMargin = 10;      // around the grid, pt
constexpr int kGroupSize = 20;      // paths per group; a row of the grid holds whole groups
constexpr int kPathsPerText = 1000;
constexpr double kPeerLimit = 1800;  // seconds

struct Swatch {
    const char* id;
    const char* rgb;
};
// The inks of a print job as Inkscape keeps named swatches. CutContour is the last: it strokes.
const Swatch kSwatches[] = {
    {"RawPrimer", "#d8d0c0"}, {"RawWhite", "#ffffff"},     {"RawSilver", "#c0c0c8"}, {"ZVW-MT-01A", "#b08d57"},
    {"Gold_03", "#d4af37"},   {"RawWhite_TOP", "#f4f4f4"}, {"RawClear", "#e8f0ff"},  {"CutContour", "#ff00ff"},
};
constexpr int kSwatchCount = (int)(sizeof kSwatches / sizeof kSwatches[0]);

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

// The style of one path: a process colour or a swatch (about half each), CutContour stroked.
void AppendStyle(std::string& out, Random& rnd)
{
    int pick = rnd.Below(2 * kSwatchCount);
    if (pick < kSwatchCount)
        Append(out, "fill:#%02x%02x%02x;stroke:none", rnd.Below(256), rnd.Below(256), rnd.Below(256));
    else if (pick - kSwatchCount == kSwatchCount - 1)
        Append(out, "fill:none;stroke:url(#%s);stroke-width:0.25", kSwatches[kSwatchCount - 1].id);
    else
        Append(out, "fill:url(#%s);stroke:none", kSwatches[pick - kSwatchCount].id);
}

// A closed path of 4 to 8 segments around the centre of the cell at (x, y) (top left, y down),
// each segment a line or a curve bulging outwards.
void AppendPath(std::string& out, Random& rnd, double x, double y)
{
    const int n = 4 + rnd.Below(5);
    const double cx = x + kPitch / 2, cy = y + kPitch / 2;
    double px[8], py[8];
    for (int s = 0; s < n; ++s) {
        double a = 6.283185307179586 * (s + rnd.Below(40) / 100.0) / n, r = 3 + rnd.Below(100) / 100.0;
        px[s] = cx + r * std::cos(a);
        py[s] = cy + r * std::sin(a);
    }
    out += "<path style=\"";
    AppendStyle(out, rnd);
    Append(out, "\" d=\"M %.3f,%.3f", px[0], py[0]);
    for (int s = 0; s < n; ++s) {
        const int e = (s + 1) % n;
        if (rnd.Below(2) == 0) {
            Append(out, " L %.3f,%.3f", px[e], py[e]);
            continue;
        }
        // Control points a third of the way along, pushed out from the centre.
        double ax = px[s] + (px[e] - px[s]) / 3, ay = py[s] + (py[e] - py[s]) / 3;
        double bx = px[s] + (px[e] - px[s]) * 2 / 3, by = py[s] + (py[e] - py[s]) * 2 / 3;
        Append(out, " C %.3f,%.3f %.3f,%.3f %.3f,%.3f", cx + (ax - cx) * 1.3, cy + (ay - cy) * 1.3, cx + (bx - cx) * 1.3,
               cy + (by - cy) * 1.3, px[e], py[e]);
    }
    out += " Z\"/>\n";
}

// The drawing of `paths` paths, as Inkscape writes a document (1 user unit = 1 pt).
std::string BuildSvg(int paths)
{
    Random rnd{0x5A11C0DEULL + (unsigned long long)paths};
    // Columns in whole groups, so that each group is one strip of a row and its clip a rectangle.
    const int groupsPerRow = std::max(1, (int)std::ceil(std::sqrt((double)paths) / kGroupSize));
    const int columns = groupsPerRow * kGroupSize;
    const int rows = (paths + columns - 1) / columns;
    const double width = columns * kPitch + 2 * kMargin, height = rows * kPitch + 2 * kMargin;
    auto cellX = [&](int i) { return kMargin + (i % columns) * kPitch; };
    auto cellY = [&](int i) { return kMargin + (i / columns) * kPitch; };

    std::string defs, art;
    defs.reserve(4096 + (size_t)paths / kGroupSize / 5 * 120);
    art.reserve((size_t)paths * 170);
    for (const Swatch& s : kSwatches)
        Append(defs,
               "<linearGradient id=\"%s\" inkscape:swatch=\"solid\"><stop offset=\"0\" "
               "style=\"stop-color:%s;stop-opacity:1\"/></linearGradient>\n",
               s.id, s.rgb);
    for (int i = 0, g = 0; i < paths; ++g) {
        const int members = std::min(kGroupSize, paths - i);
        if (i % kPathsPerText == 0)
            Append(art,
                   "<text xml:space=\"preserve\" style=\"font-size:6px;font-family:'DejaVu Sans';fill:#000000\" "
                   "x=\"%.1f\" y=\"%.1f\"><tspan sodipodi:role=\"line\" x=\"%.1f\" y=\"%.1f\">Batch %d</tspan></text>\n",
                   cellX(i), cellY(i) + 6, cellX(i), cellY(i) + 6, i / kPathsPerText + 1);
        if (g % 5 == 0) {
            Append(defs,
                   "<clipPath clipPathUnits=\"userSpaceOnUse\" id=\"c%d\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                   "height=\"%.1f\"/></clipPath>\n",
                   g, cellX(i), cellY(i), members * kPitch, kPitch);
            Append(art, "<g id=\"g%d\" clip-path=\"url(#c%d)\">\n", g, g);
        } else {
            Append(art, "<g id=\"g%d\">\n", g);
        }
        for (int k = 0; k < members; ++k, ++i) AppendPath(art, rnd, cellX(i), cellY(i));
        art += "</g>\n";
    }

    std::string svg;
    svg.reserve(defs.size() + art.size() + 1024);
    Append(svg,
           "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
           "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" "
           "width=\"%.0fpt\" height=\"%.0fpt\" viewBox=\"0 0 %.0f %.0f\" version=\"1.1\" id=\"svg1\">\n",
           width, height, width, height);
    svg += "<defs id=\"defs1\">\n" + defs + "</defs>\n";
    svg += "<g inkscape:groupmode=\"layer\" id=\"layer1\" inkscape:label=\"Art\">\n" + art + "</g>\n</svg>\n";
    return svg;
}

int LinesIn(const std::string& path)
{
    int lines = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) lines += c == '\n';
        std::fclose(f);
    }
    return lines;
}

long long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : -1;
}

// Environment variables set while it lives, restored after: Inkscape runs with its own home.
class ScopedEnvironment {
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        fSaved.push_back({name, old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string())});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it) {
            if (it->second.first) setenv(it->first, it->second.second.c_str(), 1);
            else unsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::pair<bool, std::string>>> fSaved;
};

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Removes a folder tree the bench made (regular files, symbolic links and folders only).
void RemoveTree(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        for (const std::string& f : bench::FilesIn(path)) RemoveTree(f);
        rmdir(path.c_str());
    } else {
        std::remove(path.c_str());
    }
}

struct Row {
    int paths = 0;
    size_t files = 0;
    double seconds = 0;
    long peakKiB = 0;
    bool peer = false, peerStopped = false;
    double peerSeconds = 0;
    long peerKiB = 0;
    int peerLogLines = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: main_job_bench [N ...] [--zvhost PATH] [--dir DIR] [--runs R] [--peer-max N] "
                         "[--no-peer] [--keep]\n");
    return 2;
}

std::string Column(bool shown, const char* format, double value)
{
    if (!shown) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    std::string zvhost = ZVHOST, dir;
    int runs = 3;
    long peerMax = 100000;
    bool usePeer = true, keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--zvhost" && hasValue) zvhost = argv[++i];
        else if (a == "--dir" && hasValue) dir = argv[++i];
        else if (a == "--runs" && hasValue) runs = std::atoi(argv[++i]);
        else if (a == "--peer-max" && hasValue) peerMax = std::atol(argv[++i]);
        else if (a == "--no-peer") usePeer = false;
        else if (a == "--keep") keep = true;
        else if (std::atoi(a.c_str()) > 0 && std::atoi(a.c_str()) <= 10000000) sizes.push_back(std::atoi(a.c_str()));
        else return Usage();
    }
    if (runs < 1 || peerMax < 0) return Usage();
    if (sizes.empty()) sizes = {10000, 100000};
    if (access(zvhost.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "main_job_bench: %s is not a program (give --zvhost PATH)\n", zvhost.c_str());
        return 2;
    }
    const std::string inkscape = usePeer ? zvhost::FindProgram("inkscape") : std::string();
    if (usePeer && inkscape.empty())
        std::fprintf(stderr, "main_job_bench: Inkscape is not installed (Debian package inkscape): its columns show -\n");

    const bool ownDir = dir.empty();
    if (ownDir) {
        dir = bench::TemporaryFolder() + "/main_job_bench-XXXXXX";
        if (!mkdtemp(&dir[0])) {
            std::fprintf(stderr, "main_job_bench: cannot make a folder in %s\n", bench::TemporaryFolder().c_str());
            return 1;
        }
    } else if (!MakeFolder(dir)) {
        std::fprintf(stderr, "main_job_bench: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }
    // zvhost's preferences and state stay in the bench's folder; so does everything Inkscape keeps.
    const std::string config = dir + "/config", state = dir + "/state", inkHome = dir + "/inkscape-home";
    for (const std::string& f : {config, state, inkHome, inkHome + "/config", inkHome + "/cache", inkHome + "/data",
                                 inkHome + "/state"})
        if (!MakeFolder(f)) {
            std::fprintf(stderr, "main_job_bench: cannot make %s: %s\n", f.c_str(), std::strerror(errno));
            return 1;
        }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    auto runInkscape = [&](const std::string& svg, const std::string& eps, const std::string& log) {
        ScopedEnvironment env;
        env.Set("HOME", inkHome);
        env.Set("XDG_CONFIG_HOME", inkHome + "/config");
        env.Set("XDG_CACHE_HOME", inkHome + "/cache");
        env.Set("XDG_DATA_HOME", inkHome + "/data");
        env.Set("XDG_STATE_HOME", inkHome + "/state");
        return bench::RunMeasured({inkscape, svg, "--export-type=eps", "--export-filename=" + eps}, log, kPeerLimit);
    };

    // Inkscape makes its settings file on its first start in a new home: done once here, untimed,
    // so that the first size does not pay for it.
    bool anyPeer = false;
    for (int n : sizes) anyPeer = anyPeer || (!inkscape.empty() && n <= peerMax);
    if (anyPeer) {
        const std::string svg = dir + "/warm-up.svg", eps = dir + "/warm-up.eps";
        if (!bench::WriteText(svg, BuildSvg(20)) || runInkscape(svg, eps, dir + "/warm-up.log").status != 0) {
            std::fprintf(stderr, "main_job_bench: Inkscape could not export a small drawing:\n");
            bench::ShowLog(dir + "/warm-up.log");
            return 1;
        }
    }

    std::printf("zvhost run SVG eps --pref PrintLayerCheck=true, best of %d run%s%s\n", runs, runs == 1 ? "" : "s",
                anyPeer ? "; Inkscape's EPS export once" : "");
    std::printf("%8s %6s %10s %10s %14s %10s %10s %10s %10s %10s\n", "paths", "files", "ours (s)", "ours MiB",
                "Inkscape (s)", "Ink. MiB", "time o/I", "mem o/I", "us/path", "KiB/path");
    std::vector<Row> rows;
    for (int n : sizes) {
        Row row;
        row.paths = n;
        const std::string tag = std::to_string(n), svg = dir + "/drawing-" + tag + ".svg", out = dir + "/out-" + tag,
                          inkOut = dir + "/ink-" + tag, log = dir + "/zvhost-" + tag + ".log",
                          inkLog = dir + "/inkscape-" + tag + ".log";
        if (!bench::WriteText(svg, BuildSvg(n)) || !MakeFolder(out) || !MakeFolder(inkOut)) {
            std::fprintf(stderr, "main_job_bench: cannot write the drawing and its folders in %s\n", dir.c_str());
            return 1;
        }

        row.seconds = 1e30;
        for (int r = 0; r < runs; ++r) {
            bench::RemoveFilesIn(out);
            bench::ProgramCost cost = bench::RunMeasured(
                {zvhost, "run", svg, "eps", "--pref", "PrintLayerCheck=true", "--output", out + "/p.eps"}, log);
            const size_t files = bench::FilesIn(out).size();
            if (cost.status != 0 || files == 0 || (r > 0 && files != row.files)) {
                std::fprintf(stderr, "main_job_bench: zvhost run %s eps: status %d, %zu files written:\n", svg.c_str(),
                             cost.status, files);
                bench::ShowLog(log);
                return 1;
            }
            row.files = files;
            row.seconds = std::min(row.seconds, cost.seconds);
            row.peakKiB = std::max(row.peakKiB, cost.peakKiB);
        }

        if (!inkscape.empty() && n <= peerMax) {
            const std::string eps = inkOut + "/ink.eps";
            std::remove(eps.c_str());
            bench::ProgramCost cost = runInkscape(svg, eps, inkLog);
            if (!cost.stopped && (cost.status != 0 || FileSize(eps) <= 0)) {
                std::fprintf(stderr, "main_job_bench: Inkscape's export of %s failed (status %d):\n", svg.c_str(),
                             cost.status);
                bench::ShowLog(inkLog);
                return 1;
            }
            row.peer = true;
            row.peerStopped = cost.stopped;
            row.peerSeconds = cost.seconds;
            row.peerKiB = cost.peakKiB;
            row.peerLogLines = LinesIn(inkLog);
        }

        const bool peerDone = row.peer && !row.peerStopped;
        std::string peerSeconds = row.peerStopped ? "> 1800" : Column(row.peer, "%.3f", row.peerSeconds);
        std::printf("%8d %6zu %10.3f %10.1f %14s %10s %10s %10s %10.2f %10.3f\n", n, row.files, row.seconds,
                    row.peakKiB / 1024.0, peerSeconds.c_str(), Column(peerDone, "%.1f", row.peerKiB / 1024.0).c_str(),
                    Column(peerDone, "%.3f", row.seconds / row.peerSeconds).c_str(),
                    Column(peerDone, "%.3f", (double)row.peakKiB / (double)row.peerKiB).c_str(), row.seconds * 1e6 / n,
                    (double)row.peakKiB / n);
        std::fflush(stdout);
        rows.push_back(row);
        if (!keep) {
            RemoveTree(out);
            RemoveTree(inkOut);
            std::remove(svg.c_str());
        }
    }

    for (const Row& row : rows)
        if (row.peer && row.peerLogLines > 0)
            std::printf("Inkscape wrote %d line%s of messages at %d paths%s\n", row.peerLogLines,
                        row.peerLogLines == 1 ? "" : "s", row.paths, keep ? " (kept in the folder)" : "");
    if (rows.size() > 1) {
        auto spread = [&](auto perPath) {
            double lo = 1e300, hi = 0;
            for (const Row& row : rows) {
                lo = std::min(lo, perPath(row));
                hi = std::max(hi, perPath(row));
            }
            return hi / lo;
        };
        std::printf("per path, largest / smallest across the sizes: time %.2f, peak memory %.2f\n",
                    spread([](const Row& r) { return r.seconds / r.paths; }),
                    spread([](const Row& r) { return (double)r.peakKiB / r.paths; }));
        // What each path added costs, from one size to the next: the fixed start-up and the
        // program's own size fall out, so these stay level when the growth is linear.
        std::vector<Row> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.paths < b.paths; });
        for (size_t k = 1; k < sorted.size(); ++k) {
            const Row &a = sorted[k - 1], &b = sorted[k];
            if (b.paths == a.paths) continue;
            const double added = b.paths - a.paths;
            std::printf("paths %d to %d: each added path %.2f us, %.3f KiB\n", a.paths, b.paths,
                        (b.seconds - a.seconds) * 1e6 / added, (double)(b.peakKiB - a.peakKiB) / added);
        }
    }
    if (keep) {
        std::printf("files kept in %s\n", dir.c_str());
    } else if (ownDir) {
        RemoveTree(dir);
    } else {
        for (const char* name : {"/config", "/state", "/inkscape-home", "/warm-up.svg", "/warm-up.eps", "/warm-up.log"})
            RemoveTree(dir + name);
        for (int n : sizes)
            for (const char* f : {"/zvhost-%d.log", "/inkscape-%d.log"}) {
                char name[64];
                std::snprintf(name, sizeof name, f, n);
                std::remove((dir + name).c_str());
            }
    }
    return 0;
}
