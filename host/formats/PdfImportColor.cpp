/*
 * Turns a poppler colour and its colour space into a model colour. Convert picks the route by the
 * space's mode: device and ICC components are taken over as numbers, single inks become custom
 * colours through Spot, and what is left goes through poppler's own conversion with a warning. On
 * the way it records whether RGB or CMYK was met, which the importer can use to choose the
 * document's colour model. Custom colours and swatches are created in the document as a side
 * effect, once for each ink name.
 */
#include "formats/PdfImportColor.h"

#include <algorithm>
#include <cmath>

#include <Function.h>
#include <GfxState.h>

#include "formats/PdfImportWarnings.h"

namespace zvhost::pdf {

namespace {

// Components arrive in 16.16 fixed point: rounded to 1/10000 they read as written in the file.
double Component(GfxColorComp c)
{
    // A written 0.3 may be held as 19660/65536 = 0.29999; times 10000 and rounded it is 3000, so
    // 0.3 comes back.
    return std::clamp(std::round(colToDbl(c) * 10000) / 10000, 0.0, 1.0);
}

// PDF gray 0.25, a dark gray, becomes 0.75 ink.
AIColor Gray(double pdfGray)
{
    AIColor c{};
    c.kind = kGrayColor;
    c.c.g.gray = std::clamp(1 - pdfGray, 0.0, 1.0);  // the model's gray is ink: 1 = black
    return c;
}

AIColor Rgb(double r, double g, double b)
{
    AIColor c{};
    c.kind = kThreeColor;
    c.c.rgb = {std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0)};
    return c;
}

AIColor Cmyk(double cy, double m, double y, double k)
{
    AIColor c{};
    c.kind = kFourColor;
    c.c.f = {std::clamp(cy, 0.0, 1.0), std::clamp(m, 0.0, 1.0), std::clamp(y, 0.0, 1.0), std::clamp(k, 0.0, 1.0)};
    return c;
}

const char* SpaceName(GfxColorSpace* space)
{
    const char* name = GfxColorSpace::getColorSpaceModeName(space->getMode());
    return name ? name : "unknown";
}

}  // namespace

// `what` is the key that decides whether a message was already given; the message itself is not
// compared. The same key from two places, such as "All", therefore warns once in total.
void ColorMapper::WarnOnce(const std::string& what, const std::string& message)
{
    if (fWarned.insert(what).second) fWarnings.Warn("colour", message);
}

// The name alone identifies an ink: the first use defines it, and later uses with another
// alternate or tint function get that same colour.
CustomColor* ColorMapper::Spot(const std::string& name, GfxColorSpace* alternate, const Function* tint, int inputs)
{
    if (CustomColor* existing = fDoc.FindCustomColor(name)) return existing;
    // The alternate at full tint, as CMYK (RGB and gray alternates are converted).
    double in[gfxColorMaxComps], out[gfxColorMaxComps] = {0};
    // The first `inputs` components are set to full tint and the rest to 0, so the whole array is
    // initialised whatever the function reads.
    for (int i = 0; i < gfxColorMaxComps; ++i) in[i] = i < inputs ? 1.0 : 0.0;
    if (tint) tint->transform(in, out);
    GfxColor alt{};
    int n = alternate ? std::min(alternate->getNComps(), gfxColorMaxComps) : 0;
    // The results are kept twice: as doubles in `out`, and in fixed point in `alt`, the form
    // poppler's conversions take.
    for (int i = 0; i < n; ++i) alt.c[i] = dblToCol(out[i]);
    AICustomColor def{};
    def.kind = kCustomFourColor;
    def.flag = kCustomSpotColor;
    if (alternate) {
        GfxCMYK cmyk;
        GfxRGB rgb;
        GfxColorSpaceMode mode = alternate->getMode();
        // A CMYK alternate is copied straight from the tint function's output, which avoids a
        // colour conversion and the fixed-point rounding. ICC spaces with four components are
        // treated alike, as in Convert.
        if (mode == csDeviceCMYK || (mode == csICCBased && n == 4))
            def.f = {out[0], out[1], out[2], out[3]};
        else {
            alternate->getCMYK(&alt, &cmyk);
            def.f = {Component(cmyk.c), Component(cmyk.m), Component(cmyk.y), Component(cmyk.k)};
        }
        // The RGB form is filled in for CMYK alternates too, so the definition carries both.
        alternate->getRGB(&alt, &rgb);
        def.rgb = {Component(rgb.r), Component(rgb.g), Component(rgb.b)};
    }
    // The copied values have not been through Component, so a tint function that overshoots is cut
    // to 0..1 here.
    def.f = {std::clamp(def.f.cyan, 0.0, 1.0), std::clamp(def.f.magenta, 0.0, 1.0), std::clamp(def.f.yellow, 0.0, 1.0),
             std::clamp(def.f.black, 0.0, 1.0)};
    CustomColor* color = fDoc.NewCustomColor(name, def);
    // Appended at the end. The early return above for known names keeps an ink from getting a
    // second swatch.
    Swatch* swatch = fDoc.InsertSwatch((int)fDoc.Swatches().size());
    swatch->name = name;
    swatch->color.kind = kCustomColor;
    // The model counts tint from the other end: 0 is the full ink, matching the 1 - tint in
    // Convert.
    swatch->color.c.c = {color, 0};
    return color;
}

// When it returns false, `out` and both flags are left as they were.
bool ColorMapper::Convert(GfxColorSpace* space, const GfxColor* color, AIColor& out)
{
    if (!space) return false;
    switch (space->getMode()) {
    case csDeviceGray:
    case csCalGray:
        // Gray sets neither flag, so it has no say in the choice between an RGB and a CMYK
        // document.
        out = Gray(Component(color->c[0]));
        return true;
    case csDeviceRGB:
    case csCalRGB:
        sawRgb = true;
        out = Rgb(Component(color->c[0]), Component(color->c[1]), Component(color->c[2]));
        return true;
    case csDeviceCMYK:
        sawCmyk = true;
        out = Cmyk(Component(color->c[0]), Component(color->c[1]), Component(color->c[2]), Component(color->c[3]));
        return true;
    case csICCBased: {
        // The profile is not applied: the components are taken as the device space of their count.
        int n = space->getNComps();
        if (n == 1) {
            out = Gray(Component(color->c[0]));
            return true;
        }
        if (n == 3) {
            sawRgb = true;
            out = Rgb(Component(color->c[0]), Component(color->c[1]), Component(color->c[2]));
            return true;
        }
        if (n == 4) {
            sawCmyk = true;
            out = Cmyk(Component(color->c[0]), Component(color->c[1]), Component(color->c[2]), Component(color->c[3]));
            return true;
        }
        auto* icc = static_cast<GfxICCBasedColorSpace*>(space);
        // Reached with a component count other than 1, 3 or 4. The alternate space decides if
        // there is one; otherwise the break leads to the RGB conversion at the end.
        if (icc->getAlt()) return Convert(icc->getAlt(), color, out);
        break;
    }
    case csSeparation: {
        auto* sep = static_cast<GfxSeparationColorSpace*>(space);
        std::string name = sep->getName() ? sep->getName()->toStr() : std::string();
        double tint = std::clamp(Component(color->c[0]), 0.0, 1.0);
        // Tested before Spot is called, so an ink that paints nothing leaves no custom colour or
        // swatch behind.
        if (name == "None" || sep->isNonMarking()) return false;
        if (name == "All") {
            WarnOnce("All", "the separation All (registration: every plate) is imported as CMYK with each ink at its tint");
            sawCmyk = true;
            out = Cmyk(tint, tint, tint, tint);
            return true;
        }
        sawCmyk = true;
        out.kind = kCustomColor;
        // A PDF tint of 0.3 is stored as 0.7.
        out.c.c = {Spot(name, sep->getAlt(), sep->getFunc(), 1), 1 - tint};
        return true;
    }
    case csDeviceN: {
        auto* devn = static_cast<GfxDeviceNColorSpace*>(space);
        int n = devn->getNComps();
        if (devn->isNonMarking()) return false;
        // One colorant is handled just like a Separation, and shares its custom colour if the
        // names match.
        if (n == 1) {
            const std::string& name = devn->getColorantName(0);
            double tint = std::clamp(Component(color->c[0]), 0.0, 1.0);
            if (name == "None") return false;
            sawCmyk = true;
            if (name == "All") {
                WarnOnce("All", "the separation All (registration: every plate) is imported as CMYK with each ink at its tint");
                out = Cmyk(tint, tint, tint, tint);
                return true;
            }
            out.kind = kCustomColor;
            out.c.c = {Spot(name, devn->getAlt(), devn->getTintTransformFunc(), 1), 1 - tint};
            return true;
        }
        // Process colorants only: CMYK as it is.
        double cmyk[4] = {0, 0, 0, 0};
        // Stays true while each colorant is a process ink or None. Cyan and Black at 0.2 and 0.5
        // then give CMYK 0.2, 0, 0, 0.5: inks not listed stay 0, and None adds nothing.
        bool process = true;
        // The joined list also serves as the warning key, so each combination of inks is reported
        // once.
        std::string names;
        static const char* const kProcess[4] = {"Cyan", "Magenta", "Yellow", "Black"};
        for (int i = 0; i < n; ++i) {
            const std::string& name = devn->getColorantName(i);
            names += (i ? ", " : "") + name;
            int p = -1;
            for (int k = 0; k < 4; ++k)
                if (name == kProcess[k]) p = k;
            if (p < 0 && name != "None") process = false;
            if (p >= 0) cmyk[p] = Component(color->c[i]);
        }
        sawCmyk = true;
        if (process) {
            out = Cmyk(cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
            return true;
        }
        WarnOnce("DeviceN " + names, "DeviceN colour of " + std::to_string(n) + " inks (" + names +
                                         ") converted to CMYK through its alternate (the inks are not kept)");
        GfxCMYK c;
        space->getCMYK(color, &c);
        out = Cmyk(Component(c.c), Component(c.m), Component(c.y), Component(c.k));
        return true;
    }
    // A pattern is not a plain colour, so there is nothing to convert here.
    case csPattern:
        return false;
    default:
        break;
    }
    // Modes without a case of their own, such as Lab and Indexed, end here, as do ICC spaces with
    // an unusual component count and no alternate. The warning is keyed by the space's name.
    WarnOnce(SpaceName(space), std::string("colours in the ") + SpaceName(space) + " colour space converted to RGB");
    GfxRGB rgb;
    space->getRGB(color, &rgb);
    sawRgb = true;
    out = Rgb(Component(rgb.r), Component(rgb.g), Component(rgb.b));
    return true;
}

}  // namespace zvhost::pdf
