// Glyph outlines of text art: fonts found through fontconfig (host/text/FontLookup.h), text shaped
// by HarfBuzz (kerning, ligatures, marks), glyph outlines read by FreeType, unhinted, with
// quadratic curves raised to cubic ones.
//
// Layout. The text is UTF-8; "\r\n", "\r" and "\n" break lines; a tab is set as a space; other
// control characters are dropped; bytes that are not UTF-8 are set as U+FFFD. Glyphs are laid out
// in "text space" (points, y up): the first line's baseline starts at (0, 0) and each further
// line sits one line height lower, the line height being the font's own (ascender − descender +
// line gap of the face the font name resolves to) or 1.2 × size when the face gives none.
// Characters the face lacks are drawn with a fallback face that has them (see
// MatchFallbackFont); characters no installed face has take the missing-glyph advance and draw
// nothing. Runs are laid left to right in the order HarfBuzz gives (no bidirectional reordering
// across runs).
//
// Placement. A text-space point (x, y) lands on the page at
//     x' = origin.h + a·x + c·y + tx,    y' = origin.v + b·x + d·y + ty
// with (a, b, c, d, tx, ty) the text's matrix: the matrix acts about the first baseline's start,
// and the origin then places that start on the page.
//
// Orientation. Every glyph's outer contours run clockwise on the page (y up) and its holes
// counter-clockwise, whatever the font's convention and even under a mirroring matrix, so a
// glyph fills correctly with the non-zero rule.
#pragma once
#include <string>
#include <vector>

#include "AIPath.h"
#include "base/HostError.h"
#include "model/Art.h"

namespace zvhost {

struct Outline;

// One closed contour: anchors in order; the curve from segment i to i + 1 uses out(i) and in(i + 1),
// and the closing curve runs from the last segment to the first.
using GlyphContour = std::vector<AIPathSegment>;

// The contours of one glyph (none for a space).
struct GlyphOutline {
    std::vector<GlyphContour> contours;
};

// What outlining found out besides the shapes.
struct TextOutlineInfo {
    std::vector<std::string> fontFiles;  // the faces used, the text's own first ("path#index")
    std::string family;                   // the family the font name resolved to
    bool fontFound = false;               // the font name was found (false: the default face stood in)
    int missingCharacters = 0;            // characters no installed face has
    double lineHeight = 0;                // points between baselines
};

// What to outline (the geometry part of TextArt).
struct TextToOutline {
    std::string text;
    std::string font;
    double size = 12.0;
    AIRealPoint origin{0, 0};
    AIRealMatrix matrix{1, 0, 0, 1, 0, 0};
};

// Outlines every visible glyph, in reading order, one entry per glyph that has contours. False
// with `error` set (when given) when the size, origin or matrix are not usable numbers (BadInput),
// or when no font can be loaded at all (NotFound).
[[nodiscard]] bool OutlineText(const TextToOutline& text, std::vector<GlyphOutline>& glyphs, HostError* error,
                               TextOutlineInfo* info = nullptr);
[[nodiscard]] bool OutlineTextArt(const TextArt& text, std::vector<GlyphOutline>& glyphs, HostError* error,
                                  TextOutlineInfo* info = nullptr);
// The same, all glyphs' contours in one list.
[[nodiscard]] bool OutlineTextArt(const TextArt& text, std::vector<GlyphContour>& contours, HostError* error);

// For writers and renderers: appends the text's glyph outlines to `out` as closed subpaths.
HostError AppendGlyphOutlines(const TextArt& text, Outline& out);

}  // namespace zvhost
