// The "SVG" file format: a document as an Inkscape SVG 1.1 drawing that Inkscape opens and edits
// and our SVG importer reads back to the same document.
//
// - The first artboard is the page: width and height in points, and a viewBox in points whose
//   user space is the model's own coordinates with y negated (SVG's y runs down), so that
//   coordinates pass both ways without rounding.
// - Layers are Inkscape layers (hidden: display:none, locked: sodipodi:insensitive); paths, compound
//   paths (one path element, fill rule), groups and clipping groups (clipPath + clip-path), text
//   (<text> with one tspan per line), images (embedded PNG as a data URI, linked files by href),
//   symbols (<symbol> + <use>) have their SVG form; names are inkscape:label.
// - Colours are written as the sRGB a picture shows; custom colours are Inkscape swatches (a
//   linearGradient with inkscape:swatch="solid" and one stop) that fills refer to; gradients are a
//   vector gradient with the stops and one placed gradient per use.
// - What SVG has no form for is kept in zelvane: attributes (formats/SvgZelvane.h): exact CMYK,
//   grey and RGB values, tints, custom colour definitions, gradient mid points, non-printing,
//   preview and template layers, tags, live effects, selection, overprint, other artboards, the
//   colour model, the swatch list and the current style. Plug-in art is written as its result
//   group (what Inkscape shows) with its edit art kept in the group's <defs>; meshes and other art
//   the host does not model are empty groups that carry their data. The importer reads all of it
//   back; a value Inkscape has since changed in the picture wins over the kept one.
// Pattern paint cannot be written: it becomes no paint and is reported in `notes`.
#pragma once
#include <string>
#include <vector>

#include "base/ByteSink.h"
#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// The name the format is registered under.
inline constexpr char kSvgFormatName[] = "SVG";

// Writes the SVG file `path` for `doc` into `out` in pieces; a failure's message names the file.
// Linked images are written relative to `path`'s folder when the document's own folder is that
// folder, else by their absolute name.
HostError WriteSvgTo(const Document& doc, const std::string& path, ByteSink& out,
                     std::vector<std::string>* notes = nullptr);
// Writes `doc` to `path` through a temporary file renamed over it.
HostError WriteSvg(const Document& doc, const std::string& path, std::vector<std::string>* notes = nullptr);

}  // namespace zvhost
