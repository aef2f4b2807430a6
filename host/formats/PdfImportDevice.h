// The drawing device of the PDF importer: poppler's interpreter runs page 1's content and calls
// this device for every path painted, clip set, image drawn and glyph shown; the device builds
// the document model from them. It derives from poppler's Splash device only for its font
// machinery (glyph outlines of embedded and substituted fonts); it paints nothing itself.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SplashOutputDev.h>

#include "formats/PdfImportColor.h"
#include "model/Document.h"

namespace zvhost::pdf {

class Warnings;

// An optional content group of the file and the layer it becomes.
struct LayerSlot {
    std::string title;
    bool visible = true;
    bool locked = false;
    Layer* layer = nullptr;
};

// One subpath in model coordinates.
struct Outline {
    std::vector<AIRealPoint> points;  // anchor, (control, control, anchor)* ... per `curve` flags
    std::vector<bool> curve;          // points[i] is a control point
    bool closed = false;
};

// One flat-colour piece of a shading the model has no gradient for: its outline in model
// coordinates and its colour in the shading's colour space.
struct ShadingPiece {
    Outline outline;
    GfxColor color;
};

class ImportDevice : public SplashOutputDev {
public:
    // `slots`: the file's groups, then one for content outside any group ("Layer 1").
    ImportDevice(Document& doc, Warnings& warnings, std::vector<LayerSlot>& slots);
    ~ImportDevice() override;

    double pageWidth = 0, pageHeight = 0;  // the page as shown, in points
    ColorMapper& Colors() { return fColors; }

    // Transparency groups and soft masks nested deeper than this, or more of them than that on one
    // page, stop the page: a group whose content sets the soft mask that draws it recurses (the
    // interpreter stops only some hundred levels down), and one that sets it twice doubles its
    // work at every level.
    static constexpr size_t kMaxGroupNesting = 32;
    static constexpr long kMaxGroups = 100000;
    // Why the page was stopped, or empty.
    const std::string& Stopped() const { return fStopped; }
    // For the interpreter's abort check (its data is the device): true once the page is stopped.
    static bool AbortCheck(void* device) { return !static_cast<ImportDevice*>(device)->fStopped.empty(); }
    // Shadings the model has no gradient for become pieces of flat colour, and the page's shadings
    // together make at most this many: a small file that paints one shading thousands of times
    // must not fill the memory. Each piece costs some kilobytes while the page is read and about
    // half a kilobyte in the saved document, so the budget keeps both to tens of megabytes; it
    // still holds dozens of full-grid function-based shadings or a mesh of a thousand patches at
    // full detail (larger meshes are cut more coarsely, down to one piece per patch).
    static constexpr long kMaxShadingPieces = 20000;

    // ---- OutputDev
    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void updateFont(GfxState* state) override;

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void clipToStrokePath(GfxState* state) override;
    bool useTilingPatternFill() override { return true; }
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat, const double* mat, int x0,
                           int y0, int x1, int y1, double xStep, double yStep) override;
    bool useShadedFills(int type) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override;
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin, double sMax) override;
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;

    void beginStringOp(GfxState* state) override;
    void endStringOp(GfxState* state) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                        int uLen) override;
    void endType3Char(GfxState* state) override;
    void type3D0(GfxState* state, double wx, double wy) override;
    void type3D1(GfxState* state, double wx, double wy, double llx, double lly, double urx, double ury) override;
    void beginTextObject(GfxState* state) override;
    void endTextObject(GfxState* state) override;

    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override;
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool inlineImg, double* baseMatrix) override;
    void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override;

    void beginMarkedContent(const char* name, Dict* properties) override;
    void endMarkedContent(GfxState* state) override;

    bool checkTransparencyGroup(GfxState* /*state*/, bool /*knockout*/) override { return true; }
    void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                                bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;
    void paintTransparencyGroup(GfxState* state, const double* bbox) override;
    void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transferFunc,
                     GfxColor* backdropColor) override;
    void clearSoftMask(GfxState* /*state*/) override {}

private:
    struct Scope;
    PathStyleCache fStyles;  // paths of the same style share one record
    struct Container {
        ArtObject* group = nullptr;
        ArtObject* clipPath = nullptr;  // new art goes just behind it
    };
    struct Chain {
        std::vector<std::pair<std::shared_ptr<Scope>, Container>> links;
    };

    // Geometry.
    void UserToModel(GfxState* state, double m[6]) const;
    std::vector<Outline> PathOutlines(GfxState* state) const;
    static std::vector<AIPathSegment> Segments(const Outline& o, bool& closed);
    bool CoversPage(const std::vector<Outline>& outlines) const;

    // Building.
    int CurrentSlot() const;
    Container Target();
    ArtObject* Place(std::unique_ptr<ArtObject> art, const Container& into);
    ArtObject* BuildPath(const std::vector<Outline>& outlines, const AIPathStyle& style, const Container& into);
    AIPathStyle BaseStyle() const;
    bool StrokeStyle(GfxState* state, AIPathStyle& style, double scale);
    void SetBlend(GfxState* state, ArtObject* art);
    void PaintPath(GfxState* state, bool evenOdd);
    void PushClip(std::vector<Outline> outlines, bool evenOdd);
    void FlushText(GfxState* state);
    void PlaceImage(GfxState* state, struct Pixels& pixels, const std::string& what);
    // Places what was decoded, or names the image and `why` not in a warning.
    void PlaceDecodedImage(GfxState* state, bool decoded, struct Pixels& pixels, const std::string& what,
                           const std::string& why);
    // An image with a stencil mask (`maskColorMap` null; `maskInvert` flips it) or a soft mask.
    void DrawImageWithMask(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                           GfxImageColorMap* maskColorMap);
    std::string FontName(GfxState* state) const;
    // Shadings as model gradients (PdfImportShading.cpp).
    bool GradientStops(GfxUnivariateShading* shading, double startRamp, double endRamp,
                       std::vector<AIGradientStop>& stops);
    void PaintGradient(GfxState* state, ai::int16 type, std::vector<AIGradientStop> stops, const AIGradientStyle& place,
                       const std::vector<Outline>& area);
    // Shadings as pieces of flat colour (PdfImportShading.cpp).
    void WarnShadingOnce(const std::string& message);
    // Takes from the budget the pieces of a mesh of `elements` triangles or patches, each side of
    // them cut as finely as fits (four ways at most): the cuts, or 0 when not even one piece
    // each fits (the shading is then left out).
    int TakeMesh(const char* kind, long long elements);
    // Takes `count` pieces from the page's budget; false (and the first such shading named) when
    // they do not fit.
    bool TakeShadingPieces(const char* kind, long long count);
    void PaintPieces(GfxState* state, GfxShading* shading, const std::vector<ShadingPiece>& pieces);

    Document& fDoc;
    Warnings& fWarnings;
    std::vector<LayerSlot>& fSlots;
    ColorMapper fColors;
    double fScale = 1;  // device pixels → points

    std::vector<int> fMarked;  // marked content: a slot index, or -1 for other content
    std::vector<std::shared_ptr<Scope>> fScopes;             // clips and groups in force
    std::vector<std::vector<std::shared_ptr<Scope>>> fSaved;  // at each save
    std::vector<Chain> fChains;                               // per slot: the groups made for the scopes
    std::vector<std::pair<bool, std::shared_ptr<Scope>>> fGroups;  // open transparency groups (soft mask?, scope)
    int fSuppress = 0;  // inside a soft mask's content
    long fGroupCount = 0;  // transparency groups and soft masks begun
    std::string fStopped;
    int fTopSlot = -1;  // the slot whose layer is on top
    std::set<std::pair<int, int>> fInterleaved;

    // Shadings as pieces of flat colour, on the page the device draws.
    long long fShadingPieces = 0;          // made so far
    bool fShadingLeftOut = false;          // a shading was left out for the budget (named once)
    std::set<std::string> fShadingWarned;  // shading warnings given (each once a page)

    // The last filled object, for a stroke of the same path to join it.
    ArtObject* fLastFill = nullptr;
    Container fLastFillInto;
    std::vector<Outline> fLastFillOutlines;
    double fLastFillOpacity = 1;

    // Text.
    bool fFontChanged = true;
    std::vector<Outline> fGlyphs;    // painted glyphs of the current text operator
    std::string fGlyphText;          // their characters
    std::vector<Outline> fTextClip;  // glyphs that clip, until the end of the text object
    std::set<std::string> fUnembedded;  // fonts named in a warning
};

}  // namespace zvhost::pdf
