// Times saving and loading native documents of growing size, to show that both take time in
// proportion to the document.
//
//   native_bench [N ...] [--dir DIR]
//
// For each N (default 10000 100000 200000) it builds a document of N paths in memory (4 to 8
// segments each, some curved; four layers; groups of up to 12 paths; fills and strokes in gray,
// CMYK, custom colours and a gradient; some names and tags), saves it to DIR (default: the
// temporary folder) and loads it back, three times each, and prints the best times. It checks that
// the loaded document saves to the same bytes before it reports.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/AtomicFile.h"
#include "formats/NativeDocument.h"

using namespace zvhost;
using bench::Random;
using bench::Stopwatch;

namespace {

// Builds the benchmark document from a generator seeded with a fixed constant, so the seed does
// not vary between calls. Paths are made one at a time and handed to the document. The raw
// pointers kept here (colours, gradient, layers, group) refer to objects the returned document
// holds.
std::unique_ptr<Document> BuildDocument(int paths)
{
    auto doc = std::make_unique<Document>();
    doc->fileName = "bench.ai";
    Random rnd{12345};
    std::vector<CustomColor*> colors;
    // Eight spot colours that differ in their first two components: i = 2 gives 0.25 and 0.75, i =
    // 6 gives 0.75 and 0.25.
    for (int i = 0; i < 8; ++i)
        colors.push_back(doc->NewCustomColor("Spot " + std::to_string(i),
                                             AICustomColor{kCustomFourColor, {i / 8.0, 1 - i / 8.0, 0.25, 0}, {}, kCustomSpotColor}));
    Gradient* gradient = doc->NewGradient();
    gradient->name = "ramp";
    std::vector<Layer*> layers;
    for (int i = 0; i < 4; ++i) layers.push_back(doc->InsertLayer(nullptr, kPlaceBelowAll, "Layer " + std::to_string(i + 1)));

    ArtObject* group = nullptr;
    int leftInGroup = 0;
    for (int n = 0; n < paths; ++n) {
        // Splits the paths into four consecutive runs, one per layer. With 10 paths, n = 0 to 2 go
        // to layer 0, 3 and 4 to layer 1, 5 to 7 to layer 2, 8 and 9 to layer 3. The product is
        // taken in size_t so that it does not overflow int, and n < paths keeps the index below 4.
        Layer* layer = layers[(size_t)n * layers.size() / (size_t)paths];
        ArtObject* parent = layer->group;
        // A new group can start only when the previous one has used up its count; while one is
        // open, the test stops early and draws no random number.
        if (leftInGroup == 0 && rnd.Below(10) == 0) {
            auto g = std::make_unique<GroupArt>();
            g->clipped = rnd.Below(4) == 0;
            group = doc->Adopt(std::move(g), kPlaceInsideOnBottom, layer->group);
            leftInGroup = 2 + rnd.Below(11);
        }
        // The count is tested first because group is still null until the first group is made. A
        // group also ends early when the paths move on to the next layer: the else branch then
        // drops the remaining count, and the path goes directly into its own layer.
        if (leftInGroup > 0 && doc->LayerOf(group) == layer) {
            parent = group;
            --leftInGroup;
        } else {
            leftInGroup = 0;
        }
        auto path = std::make_unique<PathArt>();
        path->closed = rnd.Below(4) != 0;
        int count = 4 + rnd.Below(5);
        std::vector<AIPathSegment> segments;
        for (int s = 0; s < count; ++s) {
            AIPathSegment seg{};
            seg.p = {rnd.Coordinate(), rnd.Coordinate()};
            // Both handles sit on the anchor point, which makes a straight corner unless the
            // branch below moves them.
            seg.in = seg.out = seg.p;
            seg.corner = true;
            if (rnd.Below(3) == 0) {
                seg.in = {seg.p.h - 5 + rnd.Below(10), seg.p.v + rnd.Below(10)};
                // Mirrors the in handle through the anchor so the curve passes smoothly: an anchor
                // at 100 with its in handle at 97 gets its out handle at 103.
                seg.out = {2 * seg.p.h - seg.in.h, 2 * seg.p.v - seg.in.v};
                seg.corner = false;
            }
            segments.push_back(seg);
        }
        path->segments = segments;
        AIPathStyle style = DefaultPathStyle();
        // One of five fills per path; the fifth outcome reaches default and takes the gradient
        // that all such paths share.
        switch (rnd.Below(5)) {
        case 0: style.fillPaint = false; break;
        case 1: style.fillPaint = true, style.fill.color = GrayColor(rnd.Below(100) / 100.0); break;
        case 2: style.fillPaint = true, style.fill.color = CMYKColor(0.1, rnd.Below(100) / 100.0, 0.5, 0); break;
        case 3: {
            AIColor c{};
            c.kind = kCustomColor;
            c.c.c.color = colors[(size_t)rnd.Below((int)colors.size())];
            c.c.c.tint = rnd.Below(2) ? 0 : 0.5;
            style.fillPaint = true, style.fill.color = c;
            break;
        }
        default: {
            AIColor c{};
            c.kind = kGradient;
            c.c.b.gradient = gradient;
            c.c.b.gradientAngle = rnd.Below(360);
            c.c.b.gradientLength = 100;
            c.c.b.matrix = {1, 0, 0, 1, 0, 0};
            style.fillPaint = true, style.fill.color = c;
        }
        }
        style.strokePaint = rnd.Below(2) == 0;
        // The width is set even when the stroke is off, and runs in quarter steps, so a draw of 3
        // gives 1.0.
        style.stroke.width = 0.25 * (1 + rnd.Below(8));
        path->style = style;
        if (rnd.Below(20) == 0) path->name = "path " + std::to_string(n);
        if (rnd.Below(50) == 0) path->tags["ZV_Index"] = n;
        doc->Adopt(std::move(path), kPlaceInsideOnBottom, parent);
    }
    return doc;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    std::string dir = bench::TemporaryFolder();
    for (int i = 1; i < argc; ++i) {
        // A "--dir" with nothing after it falls through to the number check and is rejected there.
        if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) {
            dir = argv[++i];
        } else {
            char* end = nullptr;
            long n = std::strtol(argv[i], &end, 10);
            // Rejects trailing characters through *end, and an empty argument because it parses as
            // 0. The upper bound keeps the cast to int below in range.
            if (!end || *end || n <= 0 || n > 50000000) {
                std::fprintf(stderr, "native_bench: '%s' is not a path count; usage: native_bench [N ...] [--dir DIR]\n", argv[i]);
                return 2;
            }
            sizes.push_back((int)n);
        }
    }
    if (sizes.empty()) sizes = {10000, 100000, 200000};
    // The process id keeps simultaneous runs from sharing a file. All sizes use this one name, so
    // each save replaces the last.
    const std::string file = dir + "/native_bench_" + std::to_string(getpid()) + ".json";
    const int kRuns = 3;

    // save/load: to and from a file (save includes the flush to disk); text/parse: the same work
    // in memory, without the file.
    std::printf("%9s %12s %9s %9s %9s %9s %13s %13s\n", "paths", "bytes", "save ms", "load ms", "text ms", "parse ms",
                "save ms/1000", "load ms/1000");
    for (int n : sizes) {
        std::unique_ptr<Document> doc = BuildDocument(n);
        double bestSave = 1e300, bestLoad = 1e300, bestText = 1e300, bestParse = 1e300;
        for (int run = 0; run < kRuns; ++run) {
            Stopwatch clock;
            HostError err = WriteNativeDocument(*doc, file);
            double ms = clock.Milliseconds();
            if (err) {
                std::fprintf(stderr, "native_bench: %s\n", err.message.c_str());
                return 1;
            }
            bestSave = std::min(bestSave, ms);
        }
        // The bytes of the last save serve twice: as the reference for the round-trip check and as
        // the input of the in-memory parse.
        std::string saved;
        if (!ReadWholeFile(file, saved, nullptr)) {
            std::fprintf(stderr, "native_bench: cannot read back %s\n", file.c_str());
            return 1;
        }
        std::unique_ptr<Document> loaded;
        for (int run = 0; run < kRuns; ++run) {
            // Frees the previous document before the clock starts; otherwise the assignment below
            // would destroy it inside the timed span.
            loaded.reset();
            HostError err;
            Stopwatch clock;
            loaded = ReadNativeDocument(file, err);
            double ms = clock.Milliseconds();
            if (!loaded) {
                std::fprintf(stderr, "native_bench: %s\n", err.message.c_str());
                return 1;
            }
            bestLoad = std::min(bestLoad, ms);
        }
        std::string again;
        for (int run = 0; run < kRuns; ++run) {
            Stopwatch clock;
            // Writes the loaded document, not the built one, so a match with the saved bytes
            // covers both reading and writing. The comparison comes after the time is taken and is
            // not counted.
            HostError err = NativeDocumentText(*loaded, again);
            double ms = clock.Milliseconds();
            if (err || again != saved) {
                std::fprintf(stderr, "native_bench: the loaded document of %d paths does not save to the same bytes\n", n);
                return 1;
            }
            bestText = std::min(bestText, ms);
        }
        for (int run = 0; run < kRuns; ++run) {
            // This loop comes last because it discards the document that the text loop above
            // needs. As with loading, the old one is freed outside the timed span.
            loaded.reset();
            HostError err;
            Stopwatch clock;
            loaded = ReadNativeDocumentText(saved, file, err);
            double ms = clock.Milliseconds();
            if (!loaded) {
                std::fprintf(stderr, "native_bench: %s\n", err.message.c_str());
                return 1;
            }
            bestParse = std::min(bestParse, ms);
        }
        // The last two columns are milliseconds per 1000 paths: 50 ms for 10000 paths prints 5.00.
        // Figures that stay level from row to row mean time in proportion to size.
        std::printf("%9d %12zu %9.1f %9.1f %9.1f %9.1f %13.2f %13.2f\n", n, saved.size(), bestSave, bestLoad, bestText,
                    bestParse, bestSave * 1000.0 / n, bestLoad * 1000.0 / n);
        // Shows each row as soon as its size is done, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    std::remove(file.c_str());
    return 0;
}
