// The document window's canvas: the document drawn by the host's one painter exactly as `zvhost
// render` draws it (formats/PngRender.h: the same pixels at the same scale), scrolled, zoomed and
// fitted, and the object under a click found for selection. The selected objects' boxes are
// drawn over the picture as thin blue lines.
//
// Only the part of the picture on the screen is drawn, on each paint; the last drawing is kept
// and shown again while neither the document, the zoom nor the scroll position changed.
#pragma once
#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include "base/HostError.h"
#include "formats/Separation.h"
#include "model/Document.h"

namespace zvhost {

class DocumentCanvas : public wxScrolledCanvas {
public:
    // `document` gives the document to show (null: none); `onClick` gets the topmost selectable
    // object under a click (null for a click on empty canvas).
    DocumentCanvas(wxWindow* parent, std::function<Document*()> document, std::function<void(ArtObject*)> onClick);

    // Pixels per point (1 = 72 dpi, 100 %).
    double Zoom() const { return fZoom; }
    void SetZoom(double pixelsPerPoint);
    void ZoomIn() { SetZoom(fZoom * 1.25); }
    void ZoomOut() { SetZoom(fZoom / 1.25); }
    // The zoom at which the whole picture fits the canvas.
    void Fit();
    // The document changed: drawn again.
    void DocumentChanged();

    // How to separate what is shown into plates at a number of pixels per point (null: the
    // canvas has no plates to show).
    void SetSeparator(std::function<HostError(double pixelsPerPoint, Separation& out)> separate);
    // Shows the plate of `ink` ("" for the composite, which for an EPS file is every plate's ink
    // together). The plates are made now if they are not yet; a failure leaves the composite.
    HostError ShowPlate(const std::string& ink);
    const std::string& Plate() const { return fPlate; }
    // The plates made last (empty before any).
    const Separation& Plates() const { return fSeparation; }
    // The document (composite) or plates (EPS file) the canvas has no picture of its own for.
    void SetPlatesOnly(bool platesOnly)
    {
        fPlatesOnly = platesOnly;
        fDrawnGeneration = 0;
    }
    // Called after the zoom changed (the status bar shows it).
    std::function<void()> onZoom;
    // What went wrong making plates while painting, for the status bar.
    std::function<void(const std::string&)> onStatus;
    // The first object, front to back, of a visible unlocked layer whose painted area holds the
    // page point (x, y); null when none.
    static ArtObject* ObjectAt(const Document& doc, double x, double y);
    // The page point under a pixel of the canvas window.
    void PagePoint(wxPoint pixel, double& x, double& y) const;
    // What the canvas shows, as the toolkit draws it, saved as a PNG file.
    HostError SavePicture(const std::string& pngPath);

private:
    void OnPaint(wxPaintEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void UpdateVirtualSize();
    // The page area the picture shows, in points.
    AIRealRect ShownArea() const;
    bool ShowingPlates() const { return fPlatesOnly || !fPlate.empty(); }
    // Plates for the current zoom and document; false when they cannot be made.
    HostError EnsurePlates();
    void DrawPlates(unsigned char* data, int stride, wxSize client, wxPoint origin);

    std::function<Document*()> fDocument;
    std::function<void(ArtObject*)> fOnClick;
    double fZoom = 1;
    // The last drawing and what it showed.
    wxBitmap fDrawn;
    unsigned fGeneration = 1, fDrawnGeneration = 0;
    double fDrawnZoom = 0;
    wxPoint fDrawnOrigin;
    std::function<HostError(double, Separation&)> fSeparate;
    std::string fPlate;
    bool fPlatesOnly = false;
    Separation fSeparation;
    unsigned fSeparatedGeneration = 0;
    double fSeparatedZoom = 0;
};

}  // namespace zvhost
