/*
 * Paints a document or its ink plates into a scrolled window and turns pointer positions into page
 * points and objects. What is on the screen is keyed by a generation number, the zoom and the
 * scroll position. DocumentChanged raises the generation, which outdates both the kept bitmap and
 * the kept plates, while a drawn or separated generation of 0 marks either as stale. OnPaint
 * rebuilds the bitmap when a key differs, through EnsurePlates and DrawPlates or through the
 * picture painter, then draws the selection boxes on top. Changes of zoom, plate or document must
 * also call UpdateVirtualSize, since the scroll range follows the picture's size.
 */
#include "ui/DocumentWindowCanvas.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "formats/ArtPainter.h"
#include "ui/DialogSnapshot.h"
#include "formats/PngRender.h"
#include "model/Selection.h"

namespace zvhost {

namespace {

// Limits in pixels per point. SetZoom clamps to them, so zooming in at 32 stays at 32, and Fit on
// a huge page stops at 0.05 even if the picture is then still larger than the window.
constexpr double kMinZoom = 0.05, kMaxZoom = 32;
// Around the picture: a dark grey no document pixel (checkerboard, art) is mistaken for.
constexpr uint32_t kOutside = 0xFF505050;

// The picture's size in pixels at `zoom`, as RenderPng sizes it.
wxSize PictureSize(const Document& doc, double zoom)
{
    AIRealRect area = RenderArea(doc);
    double w = area.right - area.left, h = area.top - area.bottom;
    // Written as a negated comparison so that a NaN size counts as empty too.
    if (!(w > 0) || !(h > 0)) return wxSize(0, 0);
    // The small subtraction keeps floating-point noise from adding a pixel: 100 points at zoom 1.1
    // multiply to 110.00000000000001, which would round up to 111 instead of 110.
    return wxSize(std::max(1, (int)std::ceil(w * zoom - 1e-9)), std::max(1, (int)std::ceil(h * zoom - 1e-9)));
}

}  // namespace

DocumentCanvas::DocumentCanvas(wxWindow* parent, std::function<Document*()> document,
                               std::function<void(ArtObject*)> onClick)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxSize(640, 480), wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      fDocument(std::move(document)), fOnClick(std::move(onClick))
{
    // OnPaint covers the whole client area with its bitmap, so the toolkit must not erase the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(16, 16);
    Bind(wxEVT_PAINT, &DocumentCanvas::OnPaint, this);
    Bind(wxEVT_MOUSEWHEEL, &DocumentCanvas::OnWheel, this);
    Bind(wxEVT_LEFT_DOWN, &DocumentCanvas::OnLeftDown, this);
    // This already calls the document callback, so the callback must work while the canvas is
    // being constructed.
    UpdateVirtualSize();
}

AIRealRect DocumentCanvas::ShownArea() const
{
    // With plates showing, the page comes from the last separation and is empty until EnsurePlates
    // has succeeded once.
    if (ShowingPlates()) return fSeparation.page;
    Document* doc = fDocument();
    return doc ? RenderArea(*doc) : AIRealRect{0, 0, 0, 0};
}

void DocumentCanvas::UpdateVirtualSize()
{
    if (ShowingPlates()) {
        const AIRealRect page = fSeparation.page;
        SetVirtualSize((int)std::ceil((page.right - page.left) * fZoom), (int)std::ceil((page.top - page.bottom) * fZoom));
        return;
    }
    Document* doc = fDocument();
    SetVirtualSize(doc ? PictureSize(*doc, fZoom) : wxSize(0, 0));
}

// Drops the old plates and goes back to the composite without separating anything; the next
// ShowPlate or paint that needs plates makes them. The generations are set to 0, a value
// fGeneration starts above, so nothing made from the former source is reused.
void DocumentCanvas::SetSeparator(std::function<HostError(double, Separation&)> separate)
{
    fSeparate = std::move(separate);
    fSeparation = Separation();
    fSeparatedGeneration = 0;
    fDrawnGeneration = 0;
    fPlate.clear();
    UpdateVirtualSize();
    Refresh();
}

HostError DocumentCanvas::EnsurePlates()
{
    // Plates are made for one zoom, so a zoom change asks for new ones just as a document change
    // does.
    if (fSeparatedGeneration == fGeneration && fSeparatedZoom == fZoom) return {};
    if (!fSeparate) return {ErrorKind::NotFound, "there is nothing to separate into plates"};
    wxBusyCursor busy;
    Separation separation;
    HostError error = fSeparate(fZoom, separation);
    // The members are still untouched here: after a failure the earlier plates remain, and the
    // next call tries again.
    if (error) return error;
    fSeparation = std::move(separation);
    fSeparatedGeneration = fGeneration;
    fSeparatedZoom = fZoom;
    return {};
}

HostError DocumentCanvas::ShowPlate(const std::string& ink)
{
    // The composite of a document is drawn by the picture painter and needs no plates; a named
    // ink, or a canvas that has only plates, does.
    if (!ink.empty() || fPlatesOnly)
        if (HostError error = EnsurePlates()) {
            fPlate.clear();
            fDrawnGeneration = 0;
            UpdateVirtualSize();
            Refresh();
            return error;
        }
    fPlate = ink;
    fDrawnGeneration = 0;  // the last drawing showed another plate
    UpdateVirtualSize();
    Refresh();
    return {};
}

// Writes grey pixels straight into the surface. A plate value of 255 is no ink and lower values
// are more ink, so the minimum over the shown plates is the strongest one: 200 and 90 at the same
// spot give 90, stored as 0xFF5A5A5A. Pixels beyond the plates keep the grey OnPaint filled in.
void DocumentCanvas::DrawPlates(unsigned char* data, int stride, wxSize client, wxPoint origin)
{
    // The chosen plate, or (for an EPS shown only as plates) the most ink of any plate.
    std::vector<const InkPlate*> shown;
    for (const InkPlate& plate : fSeparation.plates)
        if (fPlate.empty() || plate.ink == fPlate) shown.push_back(&plate);
    int width = 0, height = 0;
    for (const InkPlate* plate : shown) {
        width = std::max(width, plate->width);
        height = std::max(height, plate->height);
    }
    if (shown.empty()) {
        // A plate no art paints: white over the page.
        width = (int)std::ceil((fSeparation.page.right - fSeparation.page.left) * fZoom);
        height = (int)std::ceil((fSeparation.page.top - fSeparation.page.bottom) * fZoom);
    }
    // Both loops stop at the window's edge or the picture's, whichever comes first; the origin
    // shifts window pixels to picture pixels.
    for (int y = 0; y < client.y && origin.y + y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
        const int py = origin.y + y;
        for (int x = 0; x < client.x && origin.x + x < width; ++x) {
            const int px = origin.x + x;
            unsigned level = 255;
            for (const InkPlate* plate : shown)
                if (px < plate->width && py < plate->height)
                    level = std::min<unsigned>(level, plate->pixels[(size_t)py * plate->width + px]);
            row[x] = 0xFF000000u | level << 16 | level << 8 | level;
        }
    }
}

void DocumentCanvas::SetZoom(double pixelsPerPoint)
{
    // Refuses zero, negative, NaN and infinite values, leaving the zoom as it was.
    if (!(pixelsPerPoint > 0) || !std::isfinite(pixelsPerPoint)) return;
    fZoom = std::clamp(pixelsPerPoint, kMinZoom, kMaxZoom);
    UpdateVirtualSize();
    Refresh();
    if (onZoom) onZoom();
}

// Takes the tighter of the two directions. A page of 612 by 792 points in a 640 by 480 window
// gives the smaller of 639/612 and 479/792, about 0.605, so the picture is 371 by 479 pixels.
void DocumentCanvas::Fit()
{
    AIRealRect area = ShownArea();
    double w = area.right - area.left, h = area.top - area.bottom;
    wxSize client = GetClientSize();
    if (!(w > 0) || !(h > 0) || client.x <= 0 || client.y <= 0) return;
    // A pixel short on each side, so that rounding up the picture's size brings no scroll bar.
    SetZoom(std::min((client.x - 1) / w, (client.y - 1) / h));
    // Comes after SetZoom, which has set the new scroll range.
    Scroll(0, 0);
}

void DocumentCanvas::DocumentChanged()
{
    ++fGeneration;
    UpdateVirtualSize();
    Refresh();
}

void DocumentCanvas::OnPaint(wxPaintEvent&)
{
    // wxWidgets expects a paint handler to create its wxPaintDC even when it draws nothing, so
    // this precedes the early return.
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    // The window size is part of the key because the bitmap holds just the visible part, not the
    // whole picture.
    const bool same = fDrawn.IsOk() && fDrawnGeneration == fGeneration && fDrawnZoom == fZoom &&
                      fDrawnOrigin == origin && fDrawn.GetWidth() == client.x && fDrawn.GetHeight() == client.y;
    if (!same) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, client.x, client.y);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // These pixels are written behind cairo's back, hence the flush before and the mark_dirty
        // after.
        for (int y = 0; y < client.y; ++y) std::fill_n(reinterpret_cast<uint32_t*>(data + (size_t)y * stride), client.x, kOutside);
        cairo_surface_mark_dirty(surface);
        if (ShowingPlates()) {
            if (HostError error = EnsurePlates()) {
                if (onStatus) onStatus(error.message);
            } else {
                // New plates may bring a new page size, which the scroll range has to follow.
                UpdateVirtualSize();
                DrawPlates(data, stride, client, origin);
            }
        } else if (Document* doc = fDocument()) {
            HostError error = DrawPicturePart(*doc, fZoom, origin.x, origin.y, surface);
            if (error && onStatus) onStatus(error.message);
        }
        // The image is left uninitialised because the loop writes each byte. Cairo's ARGB32 is a
        // native-endian 32-bit value, so shifts pick out the channels whatever the byte order;
        // alpha is dropped.
        wxImage image(client.x, client.y, false);
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < client.y; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < client.x; ++x) {
                *rgb++ = (unsigned char)(row[x] >> 16);
                *rgb++ = (unsigned char)(row[x] >> 8);
                *rgb++ = (unsigned char)row[x];
            }
        }
        cairo_surface_destroy(surface);
        fDrawn = wxBitmap(image);
        // Recorded after a failed drawing too, so an error is not tried and reported again on each
        // paint, only once a key changes.
        fDrawnGeneration = fGeneration;
        fDrawnZoom = fZoom;
        fDrawnOrigin = origin;
    }
    dc.DrawBitmap(fDrawn, 0, 0);
    // The selection over the picture: the box of each selected object that is not inside another
    // selected one, as a thin line (the picture itself stays what render draws).
    Document* doc = fDocument();
    if (!doc) return;
    const AIRealRect area = ShownArea();
    dc.SetPen(wxPen(wxColour(30, 144, 255), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Walks each visible layer's tree with an explicit stack. A hidden object takes its children
    // with it, an unselected one is searched inside, and a selected one is boxed without looking
    // further down.
    for (Layer* layer : doc->Layers()) {
        if (!layer->visible) continue;
        std::vector<ArtObject*> stack;
        for (ArtObject* art = layer->group->firstChild; art; art = art->next) stack.push_back(art);
        while (!stack.empty()) {
            ArtObject* art = stack.back();
            stack.pop_back();
            if (art->attributes & kArtHidden) continue;
            if (!(art->attributes & kArtSelected)) {
                for (ArtObject* child = art->firstChild; child; child = child->next) stack.push_back(child);
                continue;
            }
            Box box = PaintedBounds(*art);
            if (box.empty) continue;
            // Page y runs up and pixel y down, so the top is measured from the area's top. Left
            // and top round down, right and bottom up: at zoom 1 and no scroll, a box from 10.2 to
            // 20.5 spans pixels 10 to 21, a width of 12 with the added one.
            const int left = (int)std::floor((box.left - area.left) * fZoom) - origin.x;
            const int top = (int)std::floor((area.top - box.top) * fZoom) - origin.y;
            const int right = (int)std::ceil((box.right - area.left) * fZoom) - origin.x;
            const int bottom = (int)std::ceil((area.top - box.bottom) * fZoom) - origin.y;
            dc.DrawRectangle(left, top, std::max(1, right - left + 1), std::max(1, bottom - top + 1));
        }
    }
}

void DocumentCanvas::OnWheel(wxMouseEvent& event)
{
    // Ctrl and the wheel zoom about the pointer; the wheel alone scrolls.
    if (!event.ControlDown() || event.GetWheelRotation() == 0) return event.Skip();
    double x = 0, y = 0;
    // Must be read before the zoom changes, because PagePoint converts with the current zoom and
    // scroll position.
    PagePoint(event.GetPosition(), x, y);
    if (event.GetWheelRotation() > 0) ZoomIn();
    else ZoomOut();
    AIRealRect area = ShownArea();
    // The page point under the pointer stays under it.
    int px = (int)std::lround((x - area.left) * fZoom) - event.GetPosition().x;
    int py = (int)std::lround((area.top - y) * fZoom) - event.GetPosition().y;
    // Scroll takes units, not pixels. With the pointer at x 100, no scroll and zoom going from 1
    // to 1.25, the page x is 100.5, which now lies at pixel 126; the 26 pixels of difference
    // become one unit of 16. The lower bounds prevent a division by zero and a negative position.
    int ux = 1, uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    Scroll(std::max(0, px / std::max(1, ux)), std::max(0, py / std::max(1, uy)));
}

// At zoom 2, unscrolled, with the area's left at 0 and top at 792, pixel (0, 0) gives the point
// (0.25, 791.75).
void DocumentCanvas::PagePoint(wxPoint pixel, double& x, double& y) const
{
    AIRealRect area = ShownArea();
    wxPoint p = CalcUnscrolledPosition(pixel);
    // The centre of the pixel.
    x = area.left + (p.x + 0.5) / fZoom;
    y = area.top - (p.y + 0.5) / fZoom;
}

// Tests bounding boxes, edges included, not exact shapes. Only a layer's direct children are
// tried, so something nested in a group is not returned itself.
ArtObject* DocumentCanvas::ObjectAt(const Document& doc, double x, double y)
{
    for (Layer* layer : doc.Layers()) {  // the top layer first
        if (!SelectableLayer(layer)) continue;
        for (ArtObject* art = layer->group->firstChild; art; art = art->next) {  // the frontmost first
            // Hidden and locked objects let the click through to what lies behind them.
            if (art->attributes & (kArtHidden | kArtLocked)) continue;
            Box box = PaintedBounds(*art);
            if (!box.empty && x >= box.left && x <= box.right && y >= box.bottom && y <= box.top) return art;
        }
    }
    return nullptr;
}

void DocumentCanvas::OnLeftDown(wxMouseEvent& event)
{
    // The event is not skipped, so the toolkit's own focus handling does not run and the canvas
    // takes the focus here.
    SetFocus();
    Document* doc = fDocument();
    if (!doc) return;
    double x = 0, y = 0;
    PagePoint(event.GetPosition(), x, y);
    fOnClick(ObjectAt(*doc, x, y));
}

HostError DocumentCanvas::SavePicture(const std::string& pngPath)
{
    // The drawing area alone (the window's widget holds the scroll bars too), drawn by the
    // toolkit into memory as it draws it on the screen.
    GtkWidget* widget = GetConnectWidget();
    if (!widget || !gtk_widget_get_realized(widget)) return {ErrorKind::NotFound, "the canvas is not on the screen"};
    // A new zoom changes the scroll bars: the toolkit lays the window out again (in its frame
    // clock's layout phase) before the drawing is taken.
    for (int i = 0; i < 10; ++i) {
        // Yielding runs pending events, so other handlers of the program can run during this call.
        // Ten rounds with 5 ms pauses give the layout time to settle.
        if (wxTheApp) wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    Update();
    // Read only after the layout has settled, since scroll bars coming or going change the client
    // size.
    const wxSize client = GetClientSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, client.x, client.y);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(client.x, client.y, false);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < client.y; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < client.x; ++x) {
            *rgb++ = (unsigned char)(row[x] >> 16);
            *rgb++ = (unsigned char)(row[x] >> 8);
            *rgb++ = (unsigned char)row[x];
        }
    }
    // The pixel pointer belongs to the surface, so the surface is released only after the copy.
    cairo_surface_destroy(surface);
    return SaveImagePng(image, pngPath);
}

}  // namespace zvhost
