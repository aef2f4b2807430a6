// Colours of an imported PDF in the document model: device colours as gray, CMYK and RGB; the
// components of ICC-based spaces by their count; /Separation colours (and DeviceN with one
// colorant) as spot custom colours of the same name, their alternate taken at full tint; other
// spaces converted, with a warning naming them.
#pragma once
#include <string>
#include <unordered_set>

#include "model/Document.h"

class GfxColorSpace;
class Function;
struct GfxColor;

namespace zvhost::pdf {

class Warnings;

class ColorMapper {
public:
    ColorMapper(Document& doc, Warnings& warnings) : fDoc(doc), fWarnings(warnings) {}
    // `color` in `space` as a model colour. False when it paints nothing (the None separation).
    bool Convert(GfxColorSpace* space, const GfxColor* color, AIColor& out);
    bool sawRgb = false, sawCmyk = false;

private:
    CustomColor* Spot(const std::string& name, GfxColorSpace* alternate, const ::Function* tint, int inputs);
    void WarnOnce(const std::string& what, const std::string& message);

    Document& fDoc;
    Warnings& fWarnings;
    std::unordered_set<std::string> fWarned;
};

}  // namespace zvhost::pdf
