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

    std::function<Document*()> fDocument;
    std::function<void(ArtObject*)> fOnClick;
    double fZoom = 1;
    // The last drawing and what it showed.
    wxBitmap fDrawn;
    unsigned fGeneration = 1, fDrawnGeneration = 0;
    double fDrawnZoom = 0;
    wxPoint fDrawnOrigin;
};

}  // namespace zvhost
