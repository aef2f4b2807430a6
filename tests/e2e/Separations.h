// Checking EPS and PDF files from outside with Ghostscript: run gs, and read the plates its tiffsep
// device writes (one 8-bit grey TIFF per ink, 0 = full ink, 255 = none).
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace zvtest {

// The full path of a program on $PATH, or "".
inline std::string FindProgramOnPath(const char* name)
{
    std::string dirs = EnvOr("PATH", "/usr/local/bin:/usr/bin:/bin");
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return std::string();
}

// Ghostscript, looked up once ("" when it is not installed).
inline std::string Gs()
{
    static const std::string gs = FindProgramOnPath("gs");
    return gs;
}

struct Plate {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom; 0 = full ink, 255 = no ink

    int Ink(int x, int y) const { return 255 - pixels[(size_t)y * width + x]; }
    // Pixels that carry any ink.
    size_t InkedPixels() const
    {
        size_t n = 0;
        for (uint8_t p : pixels) n += p < 255;
        return n;
    }
};

// Reads an uncompressed 8-bit single-channel baseline TIFF (strips, either byte order).
inline bool ReadGrayTiff(const std::string& path, Plate& plate, std::string& error)
{
    std::string d = ReadFile(path);
    if (d.size() < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M'))) {
        error = path + ": not a TIFF file";
        return false;
    }
    bool le = d[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > d.size()) return 0;
        uint8_t a = (uint8_t)d[at], b = (uint8_t)d[at + 1];
        return le ? (uint32_t)(a | b << 8) : (uint32_t)(a << 8 | b);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        if (at + 4 > d.size()) return 0;
        return le ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    size_t ifd = u32(4);
    size_t count = u16(ifd);
    std::map<uint32_t, std::vector<uint32_t>> tags;
    for (size_t i = 0; i < count; ++i) {
        size_t e = ifd + 2 + 12 * i;
        uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
        size_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
        if (!size || n > 100000) continue;
        size_t at = n * size <= 4 ? e + 8 : u32(e + 8);
        std::vector<uint32_t>& v = tags[tag];
        for (uint32_t k = 0; k < n; ++k) v.push_back(size == 2 ? u16(at + 2 * k) : u32(at + 4 * k));
    }
    auto one = [&](uint32_t tag, uint32_t fallback) { return tags.count(tag) ? tags[tag][0] : fallback; };
    plate.width = (int)one(256, 0);
    plate.height = (int)one(257, 0);
    if (one(258, 1) != 8 || one(259, 1) != 1 || one(277, 1) != 1 || plate.width <= 0 || plate.height <= 0) {
        error = path + ": not an uncompressed 8-bit grey TIFF";
        return false;
    }
    const std::vector<uint32_t>& offsets = tags[273];
    const std::vector<uint32_t>& sizes = tags[279];
    plate.pixels.clear();
    for (size_t s = 0; s < offsets.size() && s < sizes.size(); ++s) {
        if ((size_t)offsets[s] + sizes[s] > d.size()) {
            error = path + ": a strip runs past the end of the file";
            return false;
        }
        plate.pixels.insert(plate.pixels.end(), d.begin() + offsets[s], d.begin() + offsets[s] + sizes[s]);
    }
    if (plate.pixels.size() < (size_t)plate.width * plate.height) {
        error = path + ": fewer pixels than width × height";
        return false;
    }
    plate.pixels.resize((size_t)plate.width * plate.height);
    return true;
}

// gs names a plate file p(NAME).tif with some bytes of NAME written as %XX.
inline std::string DecodePlateName(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && isxdigit((unsigned char)s[i + 1]) && isxdigit((unsigned char)s[i + 2])) {
            out.push_back((char)std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Separates `file` with gs's tiffsep device at `dpi` into `dir` (`page` sets the page size: the
// media arguments); the plates by ink name ("Cyan", ..., "RawWhite"). Returns "" or what went
// wrong.
inline std::string SeparateFile(const std::string& gs, const std::string& file, const std::string& dir, int dpi,
                                const std::vector<std::string>& page, std::map<std::string, Plate>& plates)
{
    std::vector<std::string> argv = {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep",
                                     "-sCompression=none", "-r" + std::to_string(dpi)};
    argv.insert(argv.end(), page.begin(), page.end());
    argv.push_back("-sOutputFile=" + dir + "/p.tif");
    argv.push_back(file);
    ProgramResult r = RunProgram(argv);
    if (r.status != 0) return "gs failed (" + std::to_string(r.status) + "): " + r.out + r.err;
    DIR* d = opendir(dir.c_str());
    if (!d) return "no output folder " + dir;
    std::string error;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 7 || name.compare(0, 2, "p(") != 0 || name.compare(name.size() - 5, 5, ").tif") != 0)
            continue;
        Plate plate;
        if (!ReadGrayTiff(dir + "/" + name, plate, error)) break;
        plates[DecodePlateName(name.substr(2, name.size() - 7))] = plate;
    }
    closedir(d);
    return error;
}

// Separates `eps` at `dpi` into `dir`. The page runs from (0, 0) to the upper right corner of the
// file's %%BoundingBox (gs 10.00's tiffsep drops the origin shift of -dEPSCrop, so the page is
// sized instead), so page point (x, y) is pixel (x, ury − y) at 72 dpi.
inline std::string SeparateEps(const std::string& gs, const std::string& eps, const std::string& dir, int dpi,
                               std::map<std::string, Plate>& plates)
{
    std::string text = ReadFile(eps);
    size_t at = text.find("%%BoundingBox:");
    long llx = -1, lly = -1, urx = 0, ury = 0;
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at, "%%%%BoundingBox: %ld %ld %ld %ld", &llx, &lly, &urx, &ury) != 4)
        return eps + ": no %%BoundingBox";
    if (llx < 0 || lly < 0 || urx <= 0 || ury <= 0) return eps + ": the bounding box leaves the first quadrant";
    return SeparateFile(gs, eps, dir, dpi,
                        {"-dDEVICEWIDTHPOINTS=" + std::to_string(urx), "-dDEVICEHEIGHTPOINTS=" + std::to_string(ury),
                         "-dFIXEDMEDIA"},
                        plates);
}

}  // namespace zvtest
