/*
 * Turns an EPS file, or a document first written out as one, into grey pictures of its inks by
 * running Ghostscript as a child process. SeparateDocument writes the EPS into a temporary folder
 * and hands it to SeparateEps. That checks the bounding box, has RunGhostscript fill a second
 * folder with plate files, then decodes each file's name and pixels and sorts the result. The
 * folders live as long as the TemporaryFolder objects on the stack, so plates must be read before
 * the function returns.
 */
#include "formats/Separation.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/AtomicFile.h"
#include "base/FindProgram.h"
#include "formats/EpsWriter.h"

extern char** environ;

namespace zvhost {

namespace {

// The largest plate drawn, in pixels on a side (as the largest picture `render` makes).
constexpr double kMaxPlatePixels = 20000;

// A private folder for one separation, removed with what is in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // An empty TMPDIR counts as unset, since it would put the folder at the root of the file
        // system.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zvhost-plates-XXXXXX";
        // mkdtemp overwrites the six X in place, so the pattern becomes the path only on success.
        // An empty fPath means failure, and callers test for it before use.
        if (mkdtemp(&pattern[0])) fPath = pattern;
    }
    ~TemporaryFolder()
    {
        if (fPath.empty()) return;
        if (DIR* d = opendir(fPath.c_str())) {
            // Only files directly in the folder are unlinked, which suits the flat output kept
            // here; rmdir needs the folder empty.
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") ::unlink((fPath + "/" + name).c_str());
            }
            closedir(d);
        }
        ::rmdir(fPath.c_str());
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

// Reads an uncompressed 8-bit grey TIFF as tiffsep writes its plates (strips, either byte order).
HostError ReadPlateTiff(const std::string& path, InkPlate& plate)
{
    std::string d;
    HostError error;
    if (!ReadWholeFile(path, d, &error)) return error;
    auto bad = [&](const std::string& why) { return HostError{ErrorKind::BadInput, path + ": " + why}; };
    if (d.size() < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M'))) return bad("not a TIFF file");
    const bool le = d[0] == 'I';
    // Reading past the end gives 0 instead of failing. The bytes 01 00 read as 1 in an "II" file
    // and as 256 in an "MM" file.
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > d.size()) return 0;
        uint8_t a = (uint8_t)d[at], b = (uint8_t)d[at + 1];
        return le ? (uint32_t)(a | b << 8) : (uint32_t)(a << 8 | b);
    };
    auto u32 = [&](size_t at) -> uint32_t { return le ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    // Byte 4 holds the directory's offset. The directory is a 16-bit count followed by 12-byte
    // entries: tag, type, value count, then the values or their offset.
    const size_t ifd = u32(4);
    const size_t count = u16(ifd);
    std::map<uint32_t, std::vector<uint32_t>> tags;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
        // Only 16-bit (type 3) and 32-bit (type 4) integers are collected; entries of other types
        // are skipped.
        const size_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
        if (!size || n > 1000000) continue;
        // Values that fit in four bytes sit in the entry itself. Two 16-bit values stay inline;
        // three take 6 bytes, so the field holds their offset.
        const size_t at = n * size <= 4 ? e + 8 : u32(e + 8);
        std::vector<uint32_t>& v = tags[tag];
        for (uint32_t k = 0; k < n; ++k) v.push_back(size == 2 ? u16(at + 2 * k) : u32(at + 4 * k));
    }
    auto one = [&](uint32_t tag, uint32_t fallback) { return tags.count(tag) ? tags[tag][0] : fallback; };
    plate.width = (int)one(256, 0);
    plate.height = (int)one(257, 0);
    if (one(258, 1) != 8 || one(259, 1) != 1 || one(277, 1) != 1 || plate.width <= 0 || plate.height <= 0)
        return bad("not an uncompressed 8-bit grey TIFF");
    // Looking up 279 may insert an entry, but a std::map keeps earlier references valid, so
    // `offsets` still holds.
    const std::vector<uint32_t>& offsets = tags[273];
    const std::vector<uint32_t>& sizes = tags[279];
    plate.pixels.clear();
    for (size_t s = 0; s < offsets.size() && s < sizes.size(); ++s) {
        if ((size_t)offsets[s] + sizes[s] > d.size()) return bad("a strip runs past the end of the file");
        plate.pixels.insert(plate.pixels.end(), d.begin() + offsets[s], d.begin() + offsets[s] + sizes[s]);
    }
    if (plate.pixels.size() < (size_t)plate.width * plate.height) return bad("fewer pixels than width × height");
    // Surplus bytes are dropped, so pixels.size() is exactly width × height.
    plate.pixels.resize((size_t)plate.width * plate.height);
    return {};
}

// tiffsep names a plate file p(NAME).tif with some bytes of NAME written as %XX.
std::string DecodePlateName(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // "Spot%20Red" becomes "Spot Red". A '%' without two hex digits after it is kept as it
        // stands.
        if (s[i] == '%' && i + 2 < s.size() && isxdigit((unsigned char)s[i + 1]) && isxdigit((unsigned char)s[i + 2])) {
            out.push_back((char)std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Inks other than these four share rank 4, which leaves their order to the name comparison in
// SeparateEps.
int ProcessRank(const std::string& ink)
{
    static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int i = 0; i < 4; ++i)
        if (ink == kProcess[i]) return i;
    return 4;
}

}  // namespace

// Sends the child's standard output and error to one temporary log, waits for it to end, and reads
// the log back as the error text.
HostError RunGhostscript(const std::string& gs, const std::vector<std::string>& args)
{
    char logName[] = "/tmp/zvhost-gs-XXXXXX";
    int logFd = mkstemp(logName);
    if (logFd < 0) return {ErrorKind::Io, std::string("cannot run gs: ") + std::strerror(errno)};
    std::vector<std::string> words = {"gs"};
    words.insert(words.end(), args.begin(), args.end());
    // argv points into the strings of `words`, so `words` must not change until the child is
    // started.
    std::vector<char*> argv;
    for (std::string& a : words) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Reading /dev/null gives end of file at once, so gs cannot sit waiting for input.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, logFd, 1);
    posix_spawn_file_actions_adddup2(&fa, logFd, 2);
    pid_t pid;
    // posix_spawn returns its error number rather than setting errno, hence strerror(spawned)
    // below.
    const int spawned = posix_spawn(&pid, gs.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(logFd);
    // The wait is repeated when a signal interrupts it. The log is read only afterwards, when the
    // child has finished writing.
    int status = 0;
    if (spawned == 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    std::string log;
    if (!ReadWholeFile(logName, log, nullptr)) log.clear();  // Ghostscript's own words are a bonus
    ::unlink(logName);
    if (spawned != 0) return {ErrorKind::Io, "cannot run " + gs + ": " + std::strerror(spawned)};
    // A child killed by a signal has no exit code and counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
        if (log.size() > 2000) log = log.substr(0, 2000) + " ...";
        return {ErrorKind::BadInput, log};
    }
    return {};
}

HostError SeparateEps(const std::string& path, double pixelsPerPoint, Separation& out)
{
    const std::string context = "cannot separate " + path + ": ";
    const std::string gs = FindProgram("gs");
    if (gs.empty())
        return {ErrorKind::NotFound, context + "plates are made by Ghostscript (the gs program), which is not installed "
                                               "(Debian package ghostscript)"};
    std::string text;
    HostError error;
    if (!ReadWholeFile(path, text, &error)) return InContext(context, error);
    const size_t at = text.find("%%BoundingBox:");
    double llx = -1, lly = -1, urx = 0, ury = 0;
    // sscanf reads "%%" as one '%', so four of them match the two in the file. Fewer than four
    // numbers is an error.
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury) != 4)
        return {ErrorKind::BadInput, context + "the file has no %%BoundingBox"};
    if (llx < 0 || lly < 0 || urx <= 0 || ury <= 0)
        return {ErrorKind::BadInput, context + "the bounding box leaves the first quadrant (plates start at the origin)"};
    // The negated test also refuses NaN. A box 612 points wide at 40 pixels per point would need
    // 24480 pixels and is refused.
    if (!(pixelsPerPoint > 0) || urx * pixelsPerPoint > kMaxPlatePixels || ury * pixelsPerPoint > kMaxPlatePixels)
        return {ErrorKind::BadInput, context + "the plates would be larger than 20000 pixels on a side; zoom out"};
    TemporaryFolder folder;
    if (folder.Path().empty()) return {ErrorKind::Io, context + "no temporary folder: " + std::strerror(errno)};
    char resolution[64];
    // 2 pixels per point becomes "-r144".
    std::snprintf(resolution, sizeof resolution, "-r%g", pixelsPerPoint * 72);
    // gs reads '%' in an output file name as a page number format: doubled, it is a '%'.
    std::string outArg = "-sOutputFile=";
    for (char c : folder.Path() + "/p.tif") {
        if (c == '%') outArg += '%';
        outArg += c;
    }
    // The media size is passed in whole points, rounded up so that no art is cut off: 200.4
    // becomes 201.
    std::vector<std::string> args = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-sCompression=none",
                                     resolution, "-dDEVICEWIDTHPOINTS=" + std::to_string((long)std::ceil(urx)),
                                     "-dDEVICEHEIGHTPOINTS=" + std::to_string((long)std::ceil(ury)), "-dFIXEDMEDIA",
                                     "-dFirstPage=1", "-dLastPage=1", outArg,
                                     // A file name that starts with '-' would be read as an option.
                                     path[0] == '-' ? "./" + path : path};
    if (HostError run = RunGhostscript(gs, args))
        return run.kind == ErrorKind::Io ? run
                                         : HostError{ErrorKind::BadInput, "Ghostscript could not read " + path +
                                                                              (run.message.empty() ? "" : ":\n" + run.message)};
    Separation result;
    // Rounded up just as the media given to gs, so that page and pixels agree.
    result.page = AIRealRect{0, std::ceil(ury), std::ceil(urx), 0};
    result.pixelsPerPoint = pixelsPerPoint;
    DIR* d = opendir(folder.Path().c_str());
    if (!d) return {ErrorKind::Io, context + "the plates' folder went away"};
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // "p(" and ").tif" make 7 characters; "p(Cyan).tif" leaves the 4 of "Cyan". The p.tif
        // named in the output argument does not match and is skipped.
        if (name.size() < 7 || name.compare(0, 2, "p(") != 0 || name.compare(name.size() - 5, 5, ").tif") != 0) continue;
        InkPlate plate;
        plate.ink = DecodePlateName(name.substr(2, name.size() - 7));
        // Leaves the loop instead of returning, so that closedir still runs.
        if ((error = ReadPlateTiff(folder.Path() + "/" + name, plate))) break;
        result.plates.push_back(std::move(plate));
    }
    closedir(d);
    if (error) return InContext(context, error);
    // readdir gives no fixed order, so sorting makes the plate order repeatable.
    std::sort(result.plates.begin(), result.plates.end(), [](const InkPlate& a, const InkPlate& b) {
        const int ra = ProcessRank(a.ink), rb = ProcessRank(b.ink);
        return ra != rb ? ra < rb : a.ink < b.ink;
    });
    // Assigned only here, so a failed call leaves the caller's `out` as it was.
    out = std::move(result);
    return {};
}

HostError SeparateDocument(const Document& doc, double pixelsPerPoint, Separation& out)
{
    // Must outlive the SeparateEps call below, which reads the EPS from it and makes a folder of
    // its own for the plates.
    TemporaryFolder folder;
    if (folder.Path().empty()) return {ErrorKind::Io, std::string("no temporary folder: ") + std::strerror(errno)};
    const std::string eps = folder.Path() + "/document.eps";
    if (HostError error = WriteEps(doc, eps)) return error;
    return SeparateEps(eps, pixelsPerPoint, out);
}

}  // namespace zvhost
