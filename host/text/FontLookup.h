// Finding installed font files for the font names text art carries, through fontconfig.
//
// A text's font name is a family, optionally followed by style words ("DejaVu Sans",
// "DejaVu Sans Bold Oblique", "Noto Sans CJK JP"), a full face name, or a PostScript name
// ("DejaVuSans-Bold"). Names are looked up in this order:
//   1. a face whose full name or PostScript name is exactly the name;
//   2. the name as a family, then with one, two or three trailing words taken as the style
//      (the style string, and weight, slant and width words among them, guide the choice of face);
//      a family counts as found when fontconfig gives a face of that family or of a family it
//      substitutes for it ("Helvetica" → "Nimbus Sans"), not merely its default face;
//   3. the system's default sans-serif face, with the weight and slant the name's trailing style
//      words ask for.
// Results are cached by name. All functions are safe to call from several threads.
#pragma once
#include <string>

namespace zvhost {

struct FontFile {
    std::string path;   // "" when no font is installed at all
    int index = 0;      // face index inside a collection (.ttc)
    std::string family;
    std::string style;
    int weight = 80;    // fontconfig weight (80 regular, 200 bold)
    int slant = 0;      // fontconfig slant (0 roman, 100 italic, 110 oblique)
    bool exact = false; // the name itself was found (false: the default face stands in)

    bool Empty() const { return path.empty(); }
    std::string Key() const { return path + "#" + std::to_string(index); }
};

// The face that draws text set in `fontName`.
FontFile MatchFontName(const std::string& fontName);

// A face that has a glyph for `codepoint`, for text whose own face (`primary`) lacks it: the one
// fontconfig ranks first among faces covering the character, preferring the primary's family,
// weight and slant, and for CJK characters the Japanese (kana, Han) or Korean (Hangul) faces.
// Empty when no installed face has the character.
FontFile MatchFallbackFont(const FontFile& primary, char32_t codepoint);

}  // namespace zvhost
