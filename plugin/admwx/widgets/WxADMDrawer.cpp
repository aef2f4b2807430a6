#include "admwx/widgets/WxADMDrawer.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "admwx/widgets/WxADMDialog.h"

#ifdef __WXGTK3__
#include <glib-object.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#endif

WxADMDrawer::WxADMDrawer(wxDC* dc) : fDC(dc), fColour(0, 0, 0) {}

// Draw procedures of dialogs and items get a drawer for one call.
ADMDrawerRef WxCreateDrawerForDC(wxDC* dc) { return dc ? ToADMDrawerRef(new WxADMDrawer(dc)) : nullptr; }

void WxDeleteDrawer(ADMDrawerRef drawer) { delete ToWxADMDrawer(drawer); }

#ifdef __WXGTK3__
namespace {

struct NativeDrawing {
    wxWindow* control;
    std::function<void(wxDC&)> paint;
};

// The widget's "draw" signal: paint off-screen at the control's size, copy the result onto the
// widget's cairo context (whose origin GTK has put at the control's top-left corner) and stop
// the toolkit's own drawing.
gboolean DrawNativeControl(gpointer, gpointer cairoContext, gpointer data)
{
    auto* drawing = static_cast<NativeDrawing*>(data);
    wxSize size = drawing->control->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return TRUE;
    wxBitmap buffer(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC memory(buffer);
        memory.SetBackground(wxBrush(drawing->control->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        memory.SetFont(drawing->control->GetFont());
        drawing->paint(memory);
    }
    wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairoContext);
    if (!context) return TRUE;
    wxGCDC screen(context);  // owns the graphics context, not the cairo context
    screen.DrawBitmap(buffer, 0, 0, false);
    return TRUE;
}

void FreeNativeDrawing(gpointer data, GClosure*) { delete static_cast<NativeDrawing*>(data); }

}  // namespace

void WxDrawNativeControl(wxWindow* control, std::function<void(wxDC&)> paint)
{
    if (!control || !paint || !control->GetHandle()) return;
    g_signal_connect_data(control->GetHandle(), "draw", G_CALLBACK(DrawNativeControl),
                          new NativeDrawing{control, std::move(paint)}, FreeNativeDrawing, GConnectFlags(0));
}
#else
void WxDrawNativeControl(wxWindow*, std::function<void(wxDC&)>) {}
#endif
