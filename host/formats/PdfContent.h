// The PDF writer's back end of the paint walk: the page's content stream and the resources it
// names (colour spaces, graphics states, shadings, images, optional content groups), made as
// objects of the qpdf document the page goes into (colour spaces and shadings in
// PdfContentColors.cpp). PdfWriter.cpp assembles the file around it.
//
// - Spot custom colours are /Separation spaces named exactly as the colour, their CMYK (or RGB)
//   definition the alternate through a type 2 function; other colours as PaintColors resolves
//   them (DeviceGray, DeviceCMYK, DeviceRGB).
// - Overprint of fill and stroke, and the opacity and blending mode of a path or image, are
//   graphics states (/op /OP /OPM 1, /ca /CA /BM); those of a group are not written (each object
//   would be made transparent alone, which is not what the group shows) and are reported.
// - Gradients are axial or radial shadings painted with `sh` inside the object's outline (for a
//   stroke: inside the area the geometry engine outlines for it), on the same colour spaces and
//   stitched functions as the EPS writer's.
// - Images are RGB image XObjects; transparency goes into a soft mask.
// - Each layer is an optional content group named as the layer, its content marked /OC.
#pragma once
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/PaintColors.h"
#include "formats/PaintWalk.h"

namespace zvhost {

class PdfContentSink : public PaintSink {
public:
    PdfContentSink(const Document& doc, QPDF& pdf, std::vector<std::string>* notes);

    HostError error;  // the first failure that stops the writing

    const std::string& Content() const { return fContent; }
    // The page's /Resources dictionary.
    QPDFObjectHandle Resources();
    // The catalog's /OCProperties, or a null object when no layer was written.
    QPDFObjectHandle OptionalContent();

    void BeginLayer(const Layer& layer) override;
    void EndLayer(const Layer& layer) override;
    void BeginArt(const ArtObject& art, const AIRealMatrix& m) override;
    void EndArt(const ArtObject& art) override;
    void PushClip(const Outline& clip, bool evenOdd) override;
    void PopClip() override;
    void PaintPath(const ArtObject& art, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override;
    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override;
    void Skip(const ArtObject& art, const std::string& why, const Box& bounds) override;

private:
    // What a graphics-state dictionary sets; every one sets all of it.
    struct Blending {
        bool fillOverprint = false, strokeOverprint = false;
        double alpha = 1;
        std::string blend = "Normal";
        bool operator<(const Blending& o) const;
        bool operator!=(const Blending& o) const { return *this < o || o < *this; }
    };
    struct GState {
        std::string fill, stroke;  // the last colour operators
        Blending blending;
        StrokeParameters strokeParameters;
    };

    void Note(const std::string& note);
    void SetBlending(bool fillOverprint, bool strokeOverprint);
    void SetColor(const AIColor& c, bool stroking);
    void SetComponents(const std::string& space, const std::vector<double>& values, bool stroking);
    std::string SpotSpace(const CustomColor* cc);
    QPDFObjectHandle SpotArray(const CustomColor* cc);
    QPDFObjectHandle GradientSpace(const GradientColors& colors);
    std::string GradientSpaceName(const GradientColors& colors);
    void FillGradient(const AIGradientStyle& gs, const AIRealMatrix& m, bool evenOdd, const Outline& outline,
                      bool overprint);
    std::string Resource(QPDFObjectHandle& dict, const char* prefix, QPDFObjectHandle object);

    const Document& fDoc;
    QPDF& fPdf;
    std::vector<std::string>* fNotes;
    std::set<std::string> fNoted;
    std::string fContent;
    std::vector<GState> fStates;
    double fArtAlpha = 1;
    std::string fArtBlend = "Normal";

    QPDFObjectHandle fColorSpaces, fExtGStates, fShadings, fXObjects, fProperties;
    std::map<std::string, std::string> fSpotNames;           // colour name → resource name
    std::map<std::string, QPDFObjectHandle> fSpotArrays;     // colour name → [/Separation ...]
    std::map<std::string, std::string> fGradientSpaceNames;  // DeviceN key → resource name
    std::map<Blending, std::string> fBlendingNames;
    std::vector<QPDFObjectHandle> fLayerGroups;  // bottom layer first
};

}  // namespace zvhost
