// Plates as a RIP lays them: an EPS file separated by Ghostscript's tiffsep device into one 8-bit
// grey picture per ink (the process plates Cyan, Magenta, Yellow, Black and each spot colour), for
// the document window's plates view. A document is separated through the EPS the host writes
// for it, so the view shows what the printer will get.
//
// Ghostscript 10.00's tiffsep drops the origin shift of -dEPSCrop and loses the ink of art outside
// the page it then assumes, so plates are drawn on fixed media from (0, 0) to the upper right
// corner of the file's %%BoundingBox: page point (x, y) is pixel (x, ury − y) at 72 dpi. Art left
// of or below the origin is not on the plates.
//
// Ghostscript is started by argument vector (no shell), with its output in a private temporary
// folder that is removed afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

struct InkPlate {
    std::string ink;              // "Cyan", "Magenta", "Yellow", "Black" or a spot colour's name
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom; 0 = full ink, 255 = none
};

struct Separation {
    AIRealRect page{0, 0, 0, 0};  // the media in points: (0, 0) to the bounding box's corner
    double pixelsPerPoint = 1;
    std::vector<InkPlate> plates;  // the process plates first, then the spot colours by name
};

// The plates of the EPS file `path` at `pixelsPerPoint` (dpi / 72). Fails when Ghostscript is
// not installed, when the file has no %%BoundingBox in the first quadrant, or when Ghostscript
// cannot read it (its own words in the message).
HostError SeparateEps(const std::string& path, double pixelsPerPoint, Separation& out);
// The plates of the EPS file the host writes for `doc`.
HostError SeparateDocument(const Document& doc, double pixelsPerPoint, Separation& out);

// Runs Ghostscript (`gs` the program's path, `args` its arguments after the program's name) with
// standard input closed. When it does not end well: an Io error when it could not be started, else
// a BadInput error whose message is the program's own output (perhaps empty), for the caller to
// put in its words.
HostError RunGhostscript(const std::string& gs, const std::vector<std::string>& args);

}  // namespace zvhost
