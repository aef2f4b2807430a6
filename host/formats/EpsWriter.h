// The "Adobe Illustrator EPSF" file format: a document's visible, printed layers as a
// DSC-conforming EPSF-3.0 file for a RIP.
//
// - %%BoundingBox / %%HiResBoundingBox enclose all written art, unpainted paths and clip paths
//   included, with stroke extents (the layer files of one output run register through an
//   unpainted rectangle present in each).
// - Spot custom colours are /Separation colour spaces named exactly as the colour, with their
//   CMYK (or RGB) definition as alternate; they are listed in %%DocumentCustomColors and
//   %%CMYKCustomColor (%%RGBCustomColor). Custom colours that are not spot (global process
//   colours) are written as process colour scaled by their tint.
// - Process colours are DeviceCMYK, grey DeviceGray, RGB DeviceRGB.
// - Gradients are smooth shadings (axial or radial) over stitched exponential functions that
//   follow the stops and their mid points; a gradient between one spot colour and white stays on
//   that spot's plate (a /Separation shading); gradients mixing spot and process colour are
//   /DeviceN shadings.
// - Images (PNG) are RGB images; transparent pixels are masked out.
// - Text is written as glyph outlines.
// - Opacity, blending modes, live effects, pattern paint and meshes cannot be written; they are
//   reported in `notes`.
// The file is written to a temporary name in the target folder and renamed into place. It is made
// in pieces: a large file is never held whole in memory; a large one's pieces are made on several
// threads and written in order.
#pragma once
#include <string>
#include <vector>

#include "base/ByteSink.h"
#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// How the body of a large file is made: in pieces of `pieceShapes` painted shapes (paths,
// compound paths, texts, images) made on up to `threads` threads (0: one per available core, at
// most 8) and written in order; a document with fewer than `minShapes` shapes (four times that
// on fewer than four threads), or a single thread, is written by one walk. The bytes are the same
// either way.
struct EpsThreading {
    size_t pieceShapes = 250;
    size_t minShapes = 4000;
    unsigned threads = 0;
    // The walk that measures the file and finds where the pieces start runs on the threads too,
    // in chunks of this many children of the layers (0: four to eight chunks a thread, evenly
    // spaced, when there are children enough).
    size_t chunkChildren = 0;
};

// Writes `doc` to `path`. Fails with a message naming the file and the reason. Things that could
// not be written as they are (opacity, effects, ...) are described in *notes.
HostError WriteEps(const Document& doc, const std::string& path, std::vector<std::string>* notes = nullptr);

// Writes the EPS file `path` for `doc` into `out` in pieces (titled with the document's name,
// else the file's); a failure's message names the file.
HostError WriteEpsTo(const Document& doc, const std::string& path, ByteSink& out,
                     std::vector<std::string>* notes = nullptr, const EpsThreading& threading = {});

// The text of the EPS file for `doc`; `title` goes into %%Title.
HostError EpsDocumentText(const Document& doc, const std::string& title, std::string& text,
                          std::vector<std::string>* notes = nullptr, const EpsThreading& threading = {});

}  // namespace zvhost
