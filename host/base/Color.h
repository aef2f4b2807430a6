// Colour arithmetic shared by the writers, the renderer and the importers. No colour management:
// these are the plain conversions a spot colour's alternate and a screen preview need, and every
// output that needs one uses the same formula, so a colour converts alike wherever it goes.
#pragma once

namespace zvhost {

// Components from 0 to 1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct Cmyk {
    double c = 0, m = 0, y = 0, k = 0;
};

// `v` brought into 0..1; anything that is not a finite number becomes 0.
double Clamp01(double v);

// Full black generation: k = 1 − max(r, g, b), and c, m, y carry the rest. Components are used as
// given (clamp them first where they may be out of range).
Cmyk CmykFromRgb(const Rgb& rgb);
// The inks' colour on white paper: each ink and the black multiply the light. Components are
// clamped first.
Rgb RgbFromCmyk(const Cmyk& cmyk);

// A colour at `strength` (1 full, 0 none, as a tint of a custom colour prints): inks are scaled
// down; light colours fade toward white, their components clamped first.
Cmyk AtStrength(const Cmyk& full, double strength);
Rgb AtStrength(const Rgb& full, double strength);

}  // namespace zvhost
