// SVG import: drawings as Inkscape (and other programs) write them, read into the host's
// document model.
//
// The page comes from the root's width, height and viewBox (px at 96 per inch, mm, cm, in, pt,
// pc); SVG's y-down user space lands on the page in points with y up. Inkscape layers (top-level
// groups with inkscape:groupmode="layer") become document layers, the last one in the file on
// top; hidden and locked layers and objects stay hidden and locked; content outside any layer
// goes to a layer "Layer 1". Transforms are baked into the coordinates. Named swatches become
// spot custom colours, gradients model gradients, text stays text. What the model cannot hold
// (filters, masks, patterns, markers, ...) is left out and named, element by element, in the
// warnings.
//
// Drawings our SVG writer made (formats/SvgWriter.h) carry zelvane: attributes beside the picture;
// for them the importer also reads the exact page and artboards, colours, tints, custom colour
// definitions, gradients, print and template layers, symbols, plug-in art, tags and live effects,
// so that such a drawing comes back as the document it was written from. A kept value counts only
// while the picture still shows it: what Inkscape has changed since is read from the SVG.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Reads `path` (plain or gzip-compressed SVG). On failure returns null and an `error` naming the
// file, the line and what is wrong.
[[nodiscard]] std::unique_ptr<Document> ReadSvgDocument(const std::string& path, HostError& error,
                                                        std::vector<std::string>& warnings);
// The same from text in memory; `path` names the document and is the folder linked images are
// found from.
[[nodiscard]] std::unique_ptr<Document> ReadSvgDocumentText(const std::string& text, const std::string& path,
                                                            HostError& error, std::vector<std::string>& warnings);
// The same, freeing the text once it is parsed: a large drawing is not held twice while it is
// turned into art.
[[nodiscard]] std::unique_ptr<Document> ReadSvgDocumentText(std::string&& text, const std::string& path,
                                                            HostError& error, std::vector<std::string>& warnings);

// Whether the first bytes of a file look like SVG: XML (an XML declaration, a comment, a DOCTYPE
// or an <svg> element, after an optional byte order mark and white space) or gzip data.
bool LooksLikeSvg(std::string_view head);

}  // namespace zvhost
