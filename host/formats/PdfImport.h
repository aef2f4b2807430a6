// PDF import: page 1 of a PDF file read into the host's document model through poppler.
//
// The page as a viewer shows it (crop box, rotation applied) becomes the artboard, in points with
// y up. Paths keep their fill rule, stroke width, caps, joins, miter limit and dashes; clips
// become clipping groups; text becomes outlines of its glyphs; images become raster art (PNG).
// /Separation colours (and DeviceN with one ink) become spot custom colours of the same name with
// their alternate at full tint; optional content groups become layers with their names and
// visibility, content outside them a layer "Layer 1"; transparency groups become groups with
// their opacity and blend mode. Axial (and concentric radial) shadings become gradients; other
// shadings, and tiling patterns of a few hundred tiles, become the interpreter's own drawing of
// them as paths, with a warning; what the model cannot hold at all (soft masks, larger tiling
// patterns, annotations, pages after the first, ...) is named in the warnings.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Reads page 1 of the PDF file `path`. On failure returns null and an `error` naming the file and
// what is wrong (damaged, encrypted, ...).
[[nodiscard]] std::unique_ptr<Document> ReadPdfDocument(const std::string& path, HostError& error,
                                                        std::vector<std::string>& warnings);
// The same from the bytes of a PDF file in memory; `path` names the document (messages,
// Document::path, the file name).
[[nodiscard]] std::unique_ptr<Document> ReadPdfDocumentData(const std::string& data, const std::string& path,
                                                            HostError& error, std::vector<std::string>& warnings);

}  // namespace zvhost
