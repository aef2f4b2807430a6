#include "ui/DialogSnapshot.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "base/AtomicFile.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace {

// Layout and paint requests are handled over a few iterations of the event loop; let them run
// so the picture shows the dialog as a person would see it.
void LetLayoutFinish(wxTopLevelWindow* dialog)
{
    dialog->Refresh();
    dialog->Update();
    wxLongLong until = wxGetLocalTimeMillis() + 200;
    while (wxGetLocalTimeMillis() < until) {
        if (wxTheApp) wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// The dialog's widgets drawn by the toolkit into memory: independent of what else is on the
// screen (stacking, other windows, a screen that is not being composited).
bool DrawDialog(wxTopLevelWindow* dialog, wxImage& out)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (!widget || !gtk_widget_get_realized(widget)) return false;
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    if (width <= 0 || height <= 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        out.Create(width, height, false);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* rgb = out.GetData();
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < width; ++x) {
                // Premultiplied ARGB over the dialog's own opaque background: alpha is 255 almost
                // everywhere; where it is not, the colour is shown over white.
                uint32_t p = row[x];
                unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                *rgb++ = (unsigned char)std::min(255u, r + (255 - a));
                *rgb++ = (unsigned char)std::min(255u, g + (255 - a));
                *rgb++ = (unsigned char)std::min(255u, b + (255 - a));
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

// The caption bar a window manager would draw, so the caption's translation can be checked.
wxImage CaptionBar(const wxString& title, int width)
{
    const wxFont titleFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    const int barHeight = titleFont.GetPixelSize().GetHeight() + 12;
    wxBitmap bar(width, std::max(barHeight, 20), 24);
    {
        wxMemoryDC dc(bar);
        dc.SetBackground(wxBrush(wxColour(60, 60, 64)));
        dc.Clear();
        dc.SetFont(titleFont);
        dc.SetTextForeground(*wxWHITE);
        wxSize extent = dc.GetTextExtent(title);
        dc.DrawText(title, std::max(8, (width - extent.GetWidth()) / 2), (bar.GetHeight() - extent.GetHeight()) / 2);
    }
    return bar.ConvertToImage();
}

}  // namespace

namespace zvhost {

HostError SaveDialogPicture(wxTopLevelWindow* dialog, const std::string& pngPath)
{
    if (!dialog || !dialog->IsShown())
        return HostError{ErrorKind::NotFound, "there is no dialog on the screen to take a picture of"};
    LetLayoutFinish(dialog);
    wxImage body;
    if (!DrawDialog(dialog, body)) return HostError{ErrorKind::Io, "the dialog could not be drawn for its picture"};
    wxImage bar = CaptionBar(dialog->GetTitle(), body.GetWidth());
    wxImage picture(body.GetWidth(), bar.GetHeight() + body.GetHeight(), false);
    picture.Paste(bar, 0, 0);
    picture.Paste(body, 0, bar.GetHeight());
    return SaveImagePng(picture, pngPath);
}

HostError SaveImagePng(const wxImage& image, const std::string& pngPath)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream encoded;
    {
        wxLogNull quiet;  // the failure is reported below, with the file's name
        if (!image.SaveFile(encoded, wxBITMAP_TYPE_PNG))
            return HostError{ErrorKind::Io, "cannot encode the picture " + pngPath};
    }
    std::string bytes(encoded.GetLength(), '\0');
    encoded.CopyTo(&bytes[0], bytes.size());
    return WriteFileAtomically(pngPath, bytes);
}

}  // namespace zvhost
