// The PDF writer's colour spaces and shadings: spot colours as /Separation spaces, gradients
// as shadings over the stitched functions PaintColors describes, DeviceN spaces for gradients
// that mix spot and process colour.
#include "formats/PdfContent.h"

namespace zvhost {

namespace {

std::string NumberArray(const std::vector<double>& v)
{
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ' ';
        AppendNumber(s, v[i]);
    }
    return s + "]";
}

// An exponential function from one colour to the next, as PDF object text.
std::string Segment(const std::vector<double>& c0, const std::vector<double>& c1, double n)
{
    std::string s = "<< /FunctionType 2 /Domain [0 1] /C0 " + NumberArray(c0) + " /C1 " + NumberArray(c1) + " /N ";
    AppendNumber(s, n);
    return s + " >>";
}

}  // namespace

// ---- colour spaces

QPDFObjectHandle PdfContentSink::SpotArray(const CustomColor* cc)
{
    auto it = fSpotArrays.find(cc->name);
    if (it != fSpotArrays.end()) return it->second;
    // The alternate through a type 2 function: tint 0 is paper, tint 1 the colour's definition.
    std::string fn;
    const char* alternate;
    if (cc->definition.kind == kCustomThreeColor) {
        const AIThreeColorStyle& c = cc->definition.rgb;
        fn = Segment({1, 1, 1}, {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)}, 1);
        alternate = "/DeviceRGB";
    } else {
        Cmyk k = AlternateCmyk(*cc);
        fn = Segment({0, 0, 0, 0}, {k.c, k.m, k.y, k.k}, 1);
        alternate = "/DeviceCMYK";
    }
    QPDFObjectHandle a = QPDFObjectHandle::newArray();
    a.appendItem(QPDFObjectHandle::newName("/Separation"));
    a.appendItem(QPDFObjectHandle::newName("/" + cc->name));
    a.appendItem(QPDFObjectHandle::newName(alternate));
    a.appendItem(QPDFObjectHandle::parse(fn));
    a = fPdf.makeIndirectObject(a);
    fSpotArrays.emplace(cc->name, a);
    return a;
}

std::string PdfContentSink::SpotSpace(const CustomColor* cc)
{
    auto it = fSpotNames.find(cc->name);
    if (it != fSpotNames.end()) return it->second;
    std::string name = Resource(fColorSpaces, "CS", SpotArray(cc));
    fSpotNames.emplace(cc->name, name);
    return name;
}

QPDFObjectHandle PdfContentSink::GradientSpace(const GradientColors& colors)
{
    switch (colors.space) {
    case GradientColors::kSeparation: return SpotArray(colors.spots[0]);
    case GradientColors::kGray: return QPDFObjectHandle::newName("/DeviceGray");
    case GradientColors::kRgb: return QPDFObjectHandle::newName("/DeviceRGB");
    case GradientColors::kCmyk: return QPDFObjectHandle::newName("/DeviceCMYK");
    case GradientColors::kDeviceN: break;
    }
    return fColorSpaces.getKey("/" + GradientSpaceName(colors));
}

std::string PdfContentSink::GradientSpaceName(const GradientColors& colors)
{
    if (colors.space == GradientColors::kSeparation) return SpotSpace(colors.spots[0]);
    if (colors.space != GradientColors::kDeviceN) return std::string();
    std::string key;
    for (const CustomColor* cc : colors.spots) key += cc->name + '\0';
    auto it = fGradientSpaceNames.find(key);
    if (it != fGradientSpaceNames.end()) return it->second;

    // [/DeviceN [spots… /Cyan /Magenta /Yellow /Black] /DeviceCMYK f]: each plate sums what the
    // components add to it, clipped at full ink. The calculator function keeps the n inputs on
    // the stack while it pushes the four results, then drops the inputs.
    size_t n = colors.spots.size() + 4;
    std::string program = "{";
    for (int plate = 0; plate < 4; ++plate) {
        program += " 0";
        for (size_t i = 0; i < n; ++i) {
            double coef = DeviceNCoefficient(colors, i, plate);
            if (coef == 0) continue;
            program += " " + std::to_string(1 + plate + (n - 1 - i)) + " index ";
            AppendNumber(program, coef);
            program += " mul add";
        }
        program += " dup 1 gt { pop 1 } if";  // no min among the calculator's operators
    }
    program += " " + std::to_string(n + 4) + " 4 roll";
    for (size_t i = 0; i < n; ++i) program += " pop";
    program += " }";
    QPDFObjectHandle fn = QPDFObjectHandle::newStream(&fPdf, program);
    std::string domain = "[";
    for (size_t i = 0; i < n; ++i) domain += i ? " 0 1" : "0 1";
    fn.getDict().replaceKey("/FunctionType", QPDFObjectHandle::newInteger(4));
    fn.getDict().replaceKey("/Domain", QPDFObjectHandle::parse(domain + "]"));
    fn.getDict().replaceKey("/Range", QPDFObjectHandle::parse("[0 1 0 1 0 1 0 1]"));

    // The spot components' own /Separation spaces go into /Colorants, so that a reader that
    // separates finds the same ink it finds elsewhere on the page.
    QPDFObjectHandle names = QPDFObjectHandle::newArray(), colorants = QPDFObjectHandle::newDictionary();
    for (const CustomColor* cc : colors.spots) {
        SpotSpace(cc);
        names.appendItem(QPDFObjectHandle::newName("/" + cc->name));
        colorants.replaceKey("/" + cc->name, SpotArray(cc));
    }
    QPDFObjectHandle attributes = QPDFObjectHandle::newDictionary();
    attributes.replaceKey("/Colorants", colorants);
    for (const char* process : {"/Cyan", "/Magenta", "/Yellow", "/Black"})
        names.appendItem(QPDFObjectHandle::newName(process));
    QPDFObjectHandle a = QPDFObjectHandle::newArray();
    a.appendItem(QPDFObjectHandle::newName("/DeviceN"));
    a.appendItem(names);
    a.appendItem(QPDFObjectHandle::newName("/DeviceCMYK"));
    a.appendItem(fn);
    a.appendItem(attributes);
    std::string name = Resource(fColorSpaces, "CS", fPdf.makeIndirectObject(a));
    fGradientSpaceNames.emplace(key, name);
    return name;
}

void PdfContentSink::FillGradient(const AIGradientStyle& gs, const AIRealMatrix& m, bool evenOdd,
                                  const Outline& outline, bool overprint)
{
    const Gradient& g = *static_cast<const Gradient*>(gs.gradient);
    std::vector<AIGradientStop> stops = SortedStops(g);
    for (const AIGradientStop& s : stops)
        if (s.opacity < 1) {
            Note("gradient stop opacity is not written; stops are written opaque");
            break;
        }
    GradientColors colors = ClassifyGradient(stops);
    GradientPlacement place = PlaceGradient(gs, g, m);
    SetBlending(overprint, fStates.back().blending.strokeOverprint);
    if (place.degenerate) {
        // A gradient without extent shows its last colour.
        SetComponents(GradientSpaceName(colors), colors.components.back(), false);
        AppendOutline(fContent, outline);
        fContent += evenOdd ? "f*\n" : "f\n";
        return;
    }
    std::vector<GradientPiece> pieces = GradientPieces(stops);
    std::string text = place.radial ? "<< /ShadingType 3" : "<< /ShadingType 2";
    text += " /Coords " + NumberArray(place.coords) + " /Extend [true true] /Function ";
    if (pieces.size() == 1) {
        text += Segment(colors.components[pieces[0].a], colors.components[pieces[0].b], pieces[0].exponent);
    } else {
        text += "<< /FunctionType 3 /Domain [0 1] /Functions [";
        for (const GradientPiece& p : pieces)
            text += Segment(colors.components[p.a], colors.components[p.b], p.exponent) + " ";
        std::vector<double> bounds;
        for (size_t i = 1; i < pieces.size(); ++i) bounds.push_back(pieces[i].from);
        text += "] /Bounds " + NumberArray(bounds) + " /Encode [";
        for (size_t i = 0; i < pieces.size(); ++i) text += i ? " 0 1" : "0 1";
        text += "] >>";
    }
    text += " >>";
    QPDFObjectHandle shading = QPDFObjectHandle::parse(text);
    shading.replaceKey("/ColorSpace", GradientSpace(colors));
    std::string name = Resource(fShadings, "Sh", fPdf.makeIndirectObject(shading));

    fContent += "q\n";
    AppendOutline(fContent, outline);
    fContent += evenOdd ? "W* n\n" : "W n\n";
    if (!IsIdentity(place.matrix)) {
        const AIRealMatrix& f = place.matrix;
        AppendNumbers(fContent, {f.a, f.b, f.c, f.d, f.tx, f.ty});
        fContent += "cm\n";
    }
    fContent += "/" + name + " sh\nQ\n";
}

}  // namespace zvhost
