// What our SVG files keep beside SVG's own picture: the `zelvane:` attributes and elements the SVG
// writer puts where SVG and Inkscape have no form for a property of the document model (CMYK and
// grey colours, custom colour tints, print and template layers, tags, live effects, plug-in art,
// ...), and the SVG importer reads back. Both sides share the names and the text forms here.
//
// A colour is written as text: "gray G", "cmyk C M Y K", "rgb R G B", "custom TINT NAME" or
// "gradient OH OV ANGLE LENGTH A B C D TX TY HILITEANGLE HILITELENGTH NAME" (the gradient's
// placement, then its name); "none" for no paint.
// Numbers are the shortest text that reads back as the same double, so a colour survives exactly.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "model/Document.h"

namespace zvhost::svgns {

inline constexpr char kZelvane[] = "http://zelvane.org/namespaces/svg";
inline constexpr char kInkscape[] = "http://www.inkscape.org/namespaces/inkscape";
inline constexpr char kSodipodi[] = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";
inline constexpr char kXlink[] = "http://www.w3.org/1999/xlink";

// The shortest text that reads back as `v`; "0" for negative zero.
void AppendNumber(std::string& out, double v);

// "#rrggbb": the sRGB a file shows for a colour (components clamped to 0..1).
std::string HexColor(const Rgb& rgb);

// A colour's text form (see the top of this file); "" for a colour kind without one (pattern).
std::string ColorText(const AIColor& c);
// Reads a colour's text form; custom colours and gradients are looked up by name in `doc`.
// False when the text is not one of the forms or names nothing in the document.
bool ParseColorText(std::string_view text, const Document& doc, AIColor& out);

// Numbers separated by white space; false when anything else is there.
bool ParseNumbers(std::string_view text, std::vector<double>& out);

}  // namespace zvhost::svgns
