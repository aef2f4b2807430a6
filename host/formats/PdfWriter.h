// The "PDF File Format": a document's visible, printed layers as a one-page PDF file for a RIP or
// a person, painted by the same walk as the EPS writer and separating alike.
//
// - The page's MediaBox is the document's first artboard (without one: the bounds of what is
//   written, or a US Letter page when nothing is).
// - Colours, overprint, clipping, compound paths, gradients, images and text are written as
//   PdfContent.h says; each layer is an optional content group named as the layer, so that our
//   PDF import gives the same layers and the same custom colours back.
// - Live effects, pattern paint, meshes, and the opacity of groups cannot be written; they are
//   reported in `notes`.
// - The file structure (objects, cross-reference, compressed streams) is made by qpdf's library;
//   the content stream is ours. The file is written to a temporary name in the target folder and
//   renamed into place.
#pragma once
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Writes `doc` to `path`. Fails with a message naming the file and the reason. Things that could
// not be written as they are (effects, group opacity, ...) are described in *notes.
HostError WritePdf(const Document& doc, const std::string& path, std::vector<std::string>* notes = nullptr);

// The bytes of the PDF file `path` for `doc` (titled with the document's name, else the file's);
// a failure's message names the file.
HostError PdfFileData(const Document& doc, const std::string& path, std::string& data,
                      std::vector<std::string>* notes = nullptr);

}  // namespace zvhost
