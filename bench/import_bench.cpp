// Times importing SVG drawings and PDF files of growing size, to show that importing takes time in
// proportion to the file.
//
//   import_bench [N ...] [--dir DIR]
//   import_bench --svg FILE [--runs R]
//
// For each N (default 25000 50000 100000) it writes an SVG drawing and a PDF page of N paths to
// DIR (default: the temporary folder): two Inkscape layers, curved and straight segments, fills and
// strokes in RGB, a named swatch ("RawWhite") or a /Separation colour, every tenth path a compound
// path with the even-odd rule. It imports each file three times and prints the best time and the
// time per thousand paths, after checking that the import holds N paths.
//
// With --svg it times reading one drawing already on disk instead (main_job_bench --keep leaves
// the main job's drawing in its folder): the best of R runs (default 5), the paths it holds and
// the time per thousand paths.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/AtomicFile.h"
#include "formats/DocumentReader.h"
#include "model/Document.h"

using namespace zvhost;
using bench::Random;

namespace {

// Emits exactly one path element per index, so the imported document can be checked against the
// same count. The seed is fixed, so a given size yields the same drawing on each run and timings
// stay comparable.
std::string SvgDrawing(int paths)
{
    Random r{7};
    std::string s =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"560pt\" height=\"560pt\" "
        "viewBox=\"0 0 560 560\">\n<defs><linearGradient id=\"RawWhite\" inkscape:swatch=\"solid\">"
        "<stop offset=\"0\" style=\"stop-color:#ffffff\"/></linearGradient></defs>\n";
    char buf[512];
    for (int layer = 0; layer < 2; ++layer) {
        std::snprintf(buf, sizeof buf, "<g inkscape:groupmode=\"layer\" inkscape:label=\"Layer %d\">\n", layer + 1);
        s += buf;
        // The first layer takes the even indices and the second the odd ones: 5 paths split into
        // 0, 2, 4 and 1, 3. Multiples of ten are even, so the compound paths all land in the first
        // layer.
        for (int i = layer; i < paths; i += 2) {
            double x = r.Coordinate(500, 20), y = r.Coordinate(500, 20);
            const char* fill = i % 3 == 0 ? "url(#RawWhite)" : "#3366cc";
            // Both squares run in the same direction, so the nonzero rule would fill the inner
            // one. Even-odd leaves a hole from 10 to 20 units inside the 30 unit square.
            if (i % 10 == 0) {
                std::snprintf(buf, sizeof buf,
                              "<path fill-rule=\"evenodd\" style=\"fill:%s;stroke:#000000;stroke-width:0.5\" "
                              "d=\"M %.3f %.3f h 30 v 30 h -30 z M %.3f %.3f h 10 v 10 h -10 z\"/>\n",
                              fill, x, y, x + 10, y + 10);
            } else {
                std::snprintf(buf, sizeof buf,
                              "<path style=\"fill:%s\" d=\"M %.3f %.3f C %.3f %.3f %.3f %.3f %.3f %.3f L %.3f %.3f z\"/>\n",
                              fill, x, y, x + 5, y + 20, x + 15, y + 20, x + 20, y, x + 10, y - 8);
            }
            s += buf;
        }
        s += "</g>\n";
    }
    return s + "</svg>\n";
}

// Builds the page's content stream first, because the stream object must state its length, then
// joins the objects and records where each one starts for the cross-reference table.
std::string PdfFile(int paths)
{
    Random r{11};
    std::string content;
    char buf[256];
    for (int i = 0; i < paths; ++i) {
        double x = r.Coordinate(500, 20), y = r.Coordinate(500, 20);
        // Colour persists in the PDF graphics state, so each path sets its own. Otherwise it would
        // be painted with the previous path's colour.
        if (i % 3 == 0) {
            std::snprintf(buf, sizeof buf, "/CS0 cs 1 scn\n");
        } else {
            std::snprintf(buf, sizeof buf, "0.2 0.4 0.8 rg\n");
        }
        content += buf;
        if (i % 10 == 0)
            std::snprintf(buf, sizeof buf, "%.3f %.3f 30 30 re %.3f %.3f 10 10 re f*\n", x, y, x + 10, y + 10);
        else
            std::snprintf(buf, sizeof buf, "%.3f %.3f m %.3f %.3f %.3f %.3f %.3f %.3f c %.3f %.3f l h f\n", x, y, x + 5,
                          y + 20, x + 15, y + 20, x + 20, y, x + 10, y - 8);
        content += buf;
    }
    // Order matters: the object at index i is written as number i + 1, and references such as "4 0
    // R" are spelled out in the text. Inserting an object means renumbering them.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 560 560] /Contents 4 0 R "
        "/Resources << /ColorSpace << /CS0 [/Separation /RawWhite /DeviceCMYK 5 0 R] >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.1 0 0 0] /N 1 >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position of its "N 0 obj" line.
        // The header is 9 bytes long, so the first offset is 9.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    // One more than the objects, since entry 0 heads the free list: five objects give "0 6". Each
    // entry must be exactly 20 bytes, which is why a space precedes the newline.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
        pdf += buf;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Paths and compound paths in the document (a compound path counts once).
long CountPaths(Document& doc)
{
    long n = 0;
    // Returning false after counting keeps the walk out of a compound path's parts, which would
    // otherwise raise the total above the expected one.
    for (Layer* layer : doc.Layers())
        Document::Walk(layer->group, [&](ArtObject* a) {
            if (a->type == kPathArt || a->type == kCompoundPathArt) {
                ++n;
                return false;
            }
            return true;
        });
    return n;
}

// The best of `runs` imports of `path`; `expected` < 0 takes whatever count the first run finds.
double BestImport(const std::string& path, long& expected, int runs = 3)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        HostError error;
        std::vector<std::string> warnings;
        bench::Stopwatch clock;
        std::unique_ptr<Document> doc = ReadDocument(path, error, warnings);
        double seconds = clock.Seconds();
        if (!doc) {
            std::fprintf(stderr, "import_bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        long n = CountPaths(*doc);
        if (expected < 0) expected = n;
        if (n != expected) {
            std::fprintf(stderr, "import_bench: %s holds %ld paths, expected %ld\n", path.c_str(), n, expected);
            std::exit(1);
        }
        best = std::min(best, seconds);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    std::string dir = bench::TemporaryFolder(), file;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) dir = argv[++i];
        else if (std::strcmp(argv[i], "--svg") == 0 && i + 1 < argc) file = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) runs = std::atoi(argv[++i]);
        else if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: import_bench [N ...] [--dir DIR] | --svg FILE [--runs R]\n");
            return 2;
        }
    }
    if (!file.empty()) {
        long paths = -1;
        double s = BestImport(file, paths, runs);
        std::printf("%s: %ld paths, best of %d: %.3f s, %.3f ms/1000 paths\n", file.c_str(), paths, runs, s,
                    paths > 0 ? s * 1000.0 / (paths / 1000.0) : 0.0);
        return 0;
    }
    if (sizes.empty()) sizes = {25000, 50000, 100000};
    std::printf("%-6s %8s %10s %10s %12s\n", "format", "paths", "bytes", "seconds", "ms/1000");
    for (int n : sizes) {
        const std::string svg = dir + "/import_bench_" + std::to_string(n) + ".svg";
        const std::string pdf = dir + "/import_bench_" + std::to_string(n) + ".pdf";
        std::string svgText = SvgDrawing(n), pdfText = PdfFile(n);
        HostError error = WriteFileAtomically(svg, svgText);
        if (!error) error = WriteFileAtomically(pdf, pdfText);
        if (error) {
            std::fprintf(stderr, "import_bench: %s\n", error.message.c_str());
            return 1;
        }
        long svgPaths = n, pdfPaths = n;
        double s = BestImport(svg, svgPaths), p = BestImport(pdf, pdfPaths);
        std::printf("%-6s %8d %10zu %10.3f %12.3f\n", "svg", n, svgText.size(), s, s * 1000.0 / (n / 1000.0));
        std::printf("%-6s %8d %10zu %10.3f %12.3f\n", "pdf", n, pdfText.size(), p, p * 1000.0 / (n / 1000.0));
        std::fflush(stdout);
        unlink(svg.c_str());
        unlink(pdf.c_str());
    }
    return 0;
}
