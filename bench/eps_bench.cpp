// Times writing EPS files of growing size, and how long Ghostscript takes to read them.
//
//   eps_bench [N ...] [--dir DIR] [--no-gs] [--keep]
//
// For each N (default 10000 100000) it builds a document of N paths in memory (4 to 8 segments,
// some curved; three layers; groups of up to 10 paths, every fifth group a clipping group; fills
// and strokes in grey, CMYK and four spot colours, some gradients), writes it as EPS to DIR
// (default: the temporary folder) three times and prints the best time and the file size, and
// the best of three for making the same text handed to an output that drops it (the writer's own
// work, without the file and its flush to the disk; "make 1 thread" the same made by one walk on
// one thread, as small documents are, after checking that both make the same bytes), and the
// best of three for writing the file
// the same way but without flushing it to the disk before the rename ("no flush": what the flush
// costs, which the real write keeps so that a hot folder never shows a file whose data is not on
// the disk); then, unless --no-gs or gs is missing, it times `gs -sDEVICE=nullpage` reading the
// file once. As a yardstick for the writer's speed, `cp` copies the written file to a new name
// beside it (best of three, the copy removed before each); both speeds are shown in MB/s with the
// ratio of the times, writer / cp, for the real write and the one without the flush; and, as the
// yardstick for the real write, which leaves its file on the disk, cp followed by an fsync of the
// copy ("cp+fsync"). The heap is on large pages, as in zvhost's batch commands. --keep leaves the
// files in DIR.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/FindProgram.h"
#include "base/HeapPages.h"
#include "formats/EpsWriter.h"

using namespace zvhost;
using bench::Random;
using bench::Stopwatch;

namespace {

std::unique_ptr<Document> BuildDocument(int paths)
{
    auto doc = std::make_unique<Document>();
    doc->fileName = "bench.ai";
    Random rnd{4242};
    std::vector<CustomColor*> spots;
    const char* names[] = {"RawWhite", "CutContour", "Clear", "ZVW-MT-01A"};
    for (int i = 0; i < 4; ++i)
        spots.push_back(doc->NewCustomColor(
            names[i], AICustomColor{kCustomFourColor, {i * 0.2, 1 - i * 0.2, 0.1, 0}, {}, kCustomSpotColor}));
    Gradient* gradient = doc->NewGradient();
    std::vector<Layer*> layers;
    for (int i = 0; i < 3; ++i) layers.push_back(doc->InsertLayer(nullptr, kPlaceAboveAll, "Layer " + std::to_string(i)));

    auto color = [&](int kind) {
        AIColor c{};
        switch (kind) {
        case 0: return GrayColor(rnd.Below(100) / 100.0);
        case 1: {
            // One draw per statement, so that every compiler makes the same document (the order in
            // which a call's arguments are evaluated is not fixed): yellow, magenta, then cyan.
            double y = rnd.Below(100) / 100.0;
            double m = rnd.Below(100) / 100.0;
            double cyan = rnd.Below(100) / 100.0;
            return CMYKColor(cyan, m, y, 0);
        }
        case 2:
            c.kind = kCustomColor;
            c.c.c.color = spots[rnd.Below(4)];
            c.c.c.tint = rnd.Below(3) * 0.25;
            return c;
        default:
            c.kind = kGradient;
            c.c.b.gradient = gradient;
            c.c.b.gradientOrigin = {rnd.Coordinate(), rnd.Coordinate()};
            c.c.b.gradientLength = 50;
            c.c.b.matrix = AIRealMatrix{1, 0, 0, 1, 0, 0};
            return c;
        }
    };

    int made = 0;
    int groupIndex = 0;
    while (made < paths) {
        Layer* layer = layers[rnd.Below(3)];
        auto* group = static_cast<GroupArt*>(doc->NewArt(kGroupArt, kPlaceInsideOnTop, layer->group));
        bool clipped = groupIndex++ % 5 == 0;
        int members = 1 + rnd.Below(10);
        for (int k = 0; k < members && made < paths; ++k, ++made) {
            auto* p = static_cast<PathArt*>(doc->NewArt(kPathArt, kPlaceInsideOnBottom, group));
            int n = 4 + rnd.Below(5);
            std::vector<AIPathSegment> segs(n);
            double cx = rnd.Coordinate(), cy = rnd.Coordinate();
            for (int s = 0; s < n; ++s) {
                AIRealPoint a{cx + rnd.Below(4000) / 100.0, cy + rnd.Below(4000) / 100.0};
                segs[s].p = segs[s].in = segs[s].out = a;
                segs[s].corner = true;
                if (rnd.Below(3) == 0) {
                    segs[s].in = {a.h - 3, a.v + 2};
                    segs[s].out = {a.h + 3, a.v - 2};
                    segs[s].corner = false;
                }
            }
            p->segments = std::move(segs);
            p->closed = rnd.Below(4) != 0;
            AIPathStyle st = DefaultPathStyle();
            st.fillPaint = p->closed;
            st.fill.color = color(rnd.Below(20) == 0 ? 3 : rnd.Below(3));
            st.strokePaint = rnd.Below(2) == 0;
            st.stroke.color = color(rnd.Below(3));
            st.stroke.width = 0.25 + rnd.Below(4) * 0.5;
            st.clip = clipped && k == 0;
            p->style = st;
        }
        group->clipped = clipped;
    }
    return doc;
}

// The file written as WriteEps writes it (a temporary beside it, renamed over it) but without
// the flush to the disk.
HostError WriteWithoutFlush(const Document& doc, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return HostError{ErrorKind::Io, "cannot write " + temporary + ": " + std::strerror(errno)};
    struct FdSink : ByteSink {
        int fd;
        const std::string& name;
        FdSink(int f, const std::string& n) : fd(f), name(n) {}
        HostError Write(const void* data, size_t size) override
        {
            const char* p = static_cast<const char*>(data);
            while (size > 0) {
                ssize_t n = ::write(fd, p, size);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return HostError{ErrorKind::Io, "cannot write " + name + ": " + std::strerror(errno)};
                p += n;
                size -= (size_t)n;
            }
            return {};
        }
    } sink(fd, temporary);
    HostError error = WriteEpsTo(doc, path, sink);
    if (::close(fd) != 0 && !error) error = HostError{ErrorKind::Io, "cannot write " + temporary + ": " + std::strerror(errno)};
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = HostError{ErrorKind::Io, "cannot rename " + temporary + ": " + std::strerror(errno)};
    if (error) std::remove(temporary.c_str());
    return error;
}

}  // namespace

int main(int argc, char** argv)
{
    // The heap as zvhost's batch commands have it, whose writer this measures.
    zvhost::PreferLargeHeapPages();
    std::vector<int> sizes;
    std::string dir = bench::TemporaryFolder();
    bool useGs = true, keep = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--no-gs")) useGs = false;
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: eps_bench [N ...] [--dir DIR] [--no-gs] [--keep]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {10000, 100000};
    std::string gs = useGs ? FindProgram("gs") : std::string();
    const std::string cp = FindProgram("cp");

    std::printf("%10s %12s %10s %18s %14s %12s %14s %12s %10s %10s %10s %16s %16s %20s\n", "paths", "write (s)",
                "make (s)", "make 1 thread (s)", "no flush (s)", "size (MB)", "gs read (s)", "write MB/s", "cp (s)",
                "cp MB/s", "write/cp", "no flush/cp", "cp+fsync (s)", "write/(cp+fsync)");
    for (int n : sizes) {
        std::unique_ptr<Document> doc = BuildDocument(n);
        std::string path = dir + "/eps_bench_" + std::to_string(n) + ".eps";
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            Stopwatch clock;
            HostError err = WriteEps(*doc, path);
            double t = clock.Seconds();
            if (err) {
                std::fprintf(stderr, "eps_bench: %s\n", err.message.c_str());
                return 1;
            }
            best = std::min(best, t);
        }
        struct Drop : zvhost::ByteSink {
            HostError Write(const void*, size_t) override { return {}; }
        };
        double textBest = 1e9, oneThreadBest = 1e9;
        for (unsigned threads : {0u, 1u}) {
            EpsThreading threading;
            threading.threads = threads;
            for (int run = 0; run < 3; ++run) {
                Drop drop;
                Stopwatch clock;
                HostError err = WriteEpsTo(*doc, path, drop, nullptr, threading);
                double& slot = threads == 1 ? oneThreadBest : textBest;
                slot = std::min(slot, clock.Seconds());
                if (err) {
                    std::fprintf(stderr, "eps_bench: %s\n", err.message.c_str());
                    return 1;
                }
            }
        }
        {
            std::string many, one;
            EpsThreading single;
            single.threads = 1;
            if (EpsDocumentText(*doc, "bench.eps", many) || EpsDocumentText(*doc, "bench.eps", one, nullptr, single)) {
                std::fprintf(stderr, "eps_bench: cannot make the text\n");
                return 1;
            }
            // The time stamp may differ between the two by a second.
            auto body = [](const std::string& t) { return t.substr(t.find("%%BoundingBox")); };
            if (body(many) != body(one)) {
                std::fprintf(stderr, "eps_bench: the text made on threads differs from one walk's at %d paths\n", n);
                return 1;
            }
        }
        const std::string unflushed = dir + "/eps_bench_" + std::to_string(n) + "_noflush.eps";
        double noFlushBest = 1e9;
        for (int run = 0; run < 3; ++run) {
            Stopwatch clock;
            HostError err = WriteWithoutFlush(*doc, unflushed);
            noFlushBest = std::min(noFlushBest, clock.Seconds());
            if (err) {
                std::fprintf(stderr, "eps_bench: %s\n", err.message.c_str());
                return 1;
            }
        }
        std::remove(unflushed.c_str());
        FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        double mb = std::ftell(f) / 1e6;
        std::fclose(f);
        char gsTime[32] = "-";
        if (!gs.empty()) {
            Stopwatch clock;
            int status = bench::RunProgram({gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", path});
            double t = clock.Seconds();
            if (status != 0) std::snprintf(gsTime, sizeof gsTime, "failed (%d)", status);
            else std::snprintf(gsTime, sizeof gsTime, "%.3f", t);
        }
        // The same bytes copied by cp: what writing them costs without making them.
        const std::string copy = dir + "/eps_bench_" + std::to_string(n) + "_cp.eps";
        double cpBest = 1e9;
        for (int run = 0; run < 3 && !cp.empty(); ++run) {
            std::remove(copy.c_str());
            bench::ProgramCost cost = bench::RunMeasured({cp, path, copy});
            if (cost.status != 0) {
                std::fprintf(stderr, "eps_bench: %s %s %s failed (status %d)\n", cp.c_str(), path.c_str(),
                             copy.c_str(), cost.status);
                return 1;
            }
            cpBest = std::min(cpBest, cost.seconds);
        }
        // The same copy made durable as the real write is: cp, then the copy flushed to the disk.
        double cpSyncBest = 1e9;
        for (int run = 0; run < 3 && !cp.empty(); ++run) {
            std::remove(copy.c_str());
            Stopwatch clock;
            bench::ProgramCost cost = bench::RunMeasured({cp, path, copy});
            int fd = cost.status == 0 ? ::open(copy.c_str(), O_RDONLY | O_CLOEXEC) : -1;
            bool synced = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            if (!synced) {
                std::fprintf(stderr, "eps_bench: cannot copy %s to %s and flush it\n", path.c_str(), copy.c_str());
                return 1;
            }
            cpSyncBest = std::min(cpSyncBest, clock.Seconds());
        }
        char cpTime[32] = "-", cpSpeed[32] = "-", ratio[32] = "-", noFlushRatio[32] = "-", cpSyncTime[32] = "-",
             syncRatio[32] = "-";
        if (!cp.empty()) {
            std::snprintf(cpSyncTime, sizeof cpSyncTime, "%.4f", cpSyncBest);
            std::snprintf(syncRatio, sizeof syncRatio, "%.1f", best / cpSyncBest);
            std::snprintf(cpTime, sizeof cpTime, "%.4f", cpBest);
            std::snprintf(cpSpeed, sizeof cpSpeed, "%.0f", mb / cpBest);
            std::snprintf(ratio, sizeof ratio, "%.1f", best / cpBest);
            std::snprintf(noFlushRatio, sizeof noFlushRatio, "%.1f", noFlushBest / cpBest);
        }
        std::printf("%10d %12.4f %10.4f %18.4f %14.4f %12.2f %14s %12.1f %10s %10s %10s %16s %16s %20s\n", n, best,
                    textBest, oneThreadBest, noFlushBest, mb, gsTime, mb / best, cpTime, cpSpeed, ratio, noFlushRatio,
                    cpSyncTime, syncRatio);
        std::fflush(stdout);
        std::remove(copy.c_str());
        if (!keep) std::remove(path.c_str());
    }
    return 0;
}
