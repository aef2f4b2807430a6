// Text of an imported PDF: each glyph's outline, from the font poppler loads (embedded, or a
// substitute found through fontconfig), in user space from the glyph's origin; the glyphs of one
// text operator become one compound path named by its characters. Type 3 glyphs are drawn by the
// interpreter as paths.
#include <algorithm>
#include <cmath>

#include <GfxFont.h>
#include <GfxState.h>
#include <splash/SplashFont.h>
#include <splash/SplashPath.h>

#include "AIUnicodeString.h"
#include "formats/PdfImportDevice.h"
#include "formats/PdfImportWarnings.h"

namespace zvhost::pdf {

// ------------------------------------------------------------------ text

std::string ImportDevice::FontName(GfxState* state) const
{
    // The conditional yields a temporary pointer, whose life the const reference extends to the
    // end of the function. A null state, a null font or a font without a name all end in the
    // placeholder, so messages can be built without checks.
    const std::shared_ptr<GfxFont>& font = state ? state->getFont() : nullptr;
    if (font && font->getName()) return *font->getName();
    return "(unnamed font)";
}

void ImportDevice::beginStringOp(GfxState*) {}

void ImportDevice::endStringOp(GfxState* state)
{
    FlushText(state);
}

void ImportDevice::beginTextObject(GfxState*) {}

// Painted glyphs go out first. The clip outlines gathered by modes 4 to 7 over all the string
// operators of the text object are then pushed as one clip, since PDF applies a text clip only
// when the object ends.
void ImportDevice::endTextObject(GfxState* state)
{
    FlushText(state);
    if (!fTextClip.empty()) {
        PushClip(std::move(fTextClip), false);
        // A moved-from vector has an unspecified value, so it is emptied explicitly before the
        // next text object adds to it.
        fTextClip.clear();
    }
}

void ImportDevice::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                            CharCode code, int, const Unicode* u, int uLen)
{
    if (fSuppress) return;
    int render = state->getRender();
    // Only plain mode 3 leaves here; mode 7 also paints nothing but must still add to the clip.
    // Leaving before the font update keeps fFontChanged set, so the font is loaded at the first
    // glyph that needs it.
    if (render == 3) {
        fWarnings.Warn("invisible text", "invisible text (text render mode 3) in font " + FontName(state) + " (not imported)");
        return;
    }
    if (fFontChanged) {
        doUpdateFont(state);
        fFontChanged = false;
        Ref embedded;
        const std::shared_ptr<GfxFont>& gfxFont = state->getFont();
        // The insert succeeds once per font name, so returning to the same font later does not
        // repeat the warning.
        if (gfxFont && !gfxFont->getEmbeddedFontID(&embedded) && fUnembedded.insert(FontName(state)).second)
            fWarnings.Warn("font", "font " + FontName(state) +
                                       " is not embedded in the file: its text is outlined with a substitute font");
    }
    SplashFont* font = getCurrentFont();
    if (!font) {
        fWarnings.Warn("font", "font " + FontName(state) + " cannot be read, so its text cannot become outlines (not imported)");
        return;
    }
    SplashPath* path = font->getGlyphPath((int)code);
    if (!path) {
        // A missing outline is expected for a space or no-break space and stays silent. Either way
        // the glyph's characters are left out of the name too.
        bool blank = uLen == 1 && (u[0] == ' ' || u[0] == 0xA0);
        if (!blank)
            fWarnings.Warn("glyph", "glyph " + std::to_string(code) + " of font " + FontName(state) +
                                        " has no outline (not imported)");
        return;
    }
    // The glyph's outline is in user space, from its origin (x, y, also in user space).
    double ox = x - originX, oy = y - originY;
    double m[6];
    UserToModel(state, m);
    std::vector<Outline> glyph;
    for (int i = 0; i < path->getLength(); ++i) {
        double px, py;
        unsigned char flags;
        path->getPoint(i, &px, &py, &flags);
        // The empty check guarantees that back() has an outline even if the first point lacks the
        // first-point flag.
        if ((flags & splashPathFirst) || glyph.empty()) glyph.emplace_back();
        Outline& o = glyph.back();
        double ux = ox + px, uy = oy + py;
        o.points.push_back({m[0] * ux + m[2] * uy + m[4], m[1] * ux + m[3] * uy + m[5]});
        o.curve.push_back((flags & splashPathCurve) != 0);
        if (flags & splashPathClosed) o.closed = true;
    }
    // The path returned by getGlyphPath belongs to the caller.
    delete path;
    // An outline of a single point, such as a lone move, draws nothing and is dropped.
    glyph.erase(std::remove_if(glyph.begin(), glyph.end(), [](const Outline& o) { return o.points.size() < 2; }),
                glyph.end());
    // The low two bits choose the painting and bit 4 adds clipping: mode 5 is stroke plus clip,
    // while mode 7 gives 3 here and reaches only the clip.
    if ((render & 3) != 3) {
        fGlyphs.insert(fGlyphs.end(), glyph.begin(), glyph.end());
        for (int i = 0; i < uLen; ++i) ai::AppendUTF8(fGlyphText, (char32_t)u[i]);
    }
    if (render & 4) fTextClip.insert(fTextClip.end(), glyph.begin(), glyph.end());
}

// Turns the gathered glyphs into one art object, with colours and mode read from the state now, so
// it has to run before later operators change them.
void ImportDevice::FlushText(GfxState* state)
{
    // Characters may have been gathered without any outline, as for a blank glyph with an empty
    // path; clearing both keeps them out of the next object's name.
    if (fGlyphs.empty() || !state) {
        fGlyphs.clear();
        fGlyphText.clear();
        return;
    }
    int render = state->getRender() & 3;
    AIPathStyle style = BaseStyle();
    bool painted = false;
    if (render == 0 || render == 2) {
        if (fColors.Convert(state->getFillColorSpace(), state->getFillColor(), style.fill.color)) {
            style.fillPaint = true;
            style.fill.overprint = state->getFillOverprint();
            painted = true;
        } else {
            // A fill colour that cannot be converted leaves the object unfilled, but mode 2 can
            // still stroke it.
            style.fill.color.kind = kNoneColor;
        }
    }
    if (render == 1 || render == 2) {
        double m[6];
        UserToModel(state, m);
        // The scale is the square root of the matrix's area factor: for 2, 0, 0, -2 the
        // determinant is -4, giving 2. StrokeStyle stands first so that it runs even when the fill
        // already counts as painted.
        painted = StrokeStyle(state, style, std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]))) || painted;
    }
    std::vector<Outline> glyphs = std::move(fGlyphs);
    std::string text = std::move(fGlyphText);
    fGlyphs.clear();
    fGlyphText.clear();
    if (!painted) return;
    for (Outline& o : glyphs) o.closed = true;
    ArtObject* art = BuildPath(glyphs, style, Target());
    if (text.size() > 64) text = text.substr(0, 64);
    art->name = text;
    // One object carries one opacity, so fill-and-stroke text takes that of the fill.
    art->opacity = render == 1 ? state->getStrokeOpacity() : state->getFillOpacity();
    SetBlend(state, art);
}

bool ImportDevice::beginType3Char(GfxState*, double, double, double, double, CharCode, const Unicode*, int)
{
    return false;  // the glyph's own content is drawn: its paths arrive as paths
}

void ImportDevice::endType3Char(GfxState*) {}
void ImportDevice::type3D0(GfxState*, double, double) {}
void ImportDevice::type3D1(GfxState*, double, double, double, double, double, double) {}

}  // namespace zvhost::pdf
