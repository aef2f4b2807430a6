/*
 * Fills the launcher panel with picture buttons placed from the shared button table. The
 * controller's constructor walks the table once, creating and wiring the buttons while it measures
 * the space they take. CreateLauncherView then puts the controller into the panel's window and
 * fits the window to that measure.
 */
#include "shell/LauncherView.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/Globals.h"
#include "core/Language.h"
#include "shell/LauncherPanel.h"
#include "admwx/widgets/WxADMItem.h"

namespace {

constexpr int kButtonSize = 24, kPitch = 26, kMargin = 2;

// The controller of the panel's view: it owns nothing but the buttons, which wx frees with the
// panel's window.
class ZVLauncherController : public wxPanel {
public:
    explicit ZVLauncherController(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        const double scale = g && g->ScaleFactor > 0 ? g->ScaleFactor : 1.0;
        int count = 0;
        const LauncherButton* buttons = LauncherButtons(count);
        int right = 0, bottom = 0;
        for (int i = 0; i < count; ++i) {
            const LauncherButton& b = buttons[i];
            // At scale 1, column 3 of row 1 lands at x = 2 + 3 × 26 = 80 and y = 3 + 1 × 25 = 28.
            // Rows are one unit closer together than columns.
            const wxPoint at((int)((kMargin + b.column * kPitch) * scale), (int)((kMargin + 1 + b.row * (kPitch - 1)) * scale));
            const wxSize size((int)(kButtonSize * scale), (int)(kButtonSize * scale));
            wxImage image;
            // A picture that fails to load is replaced by a bitmap of the button's size, so the
            // button keeps its place and its click.
            wxBitmap bitmap = WxLoadResourcePicture(g->PluginRef, b.picture, image) ? wxBitmap(image)
                                                                                      : wxBitmap(size.x, size.y);
            auto* button = new wxBitmapButton(this, b.number, bitmap, at, size, wxBU_EXACTFIT | wxBORDER_NONE);
            char tip[512];
            CnvStrCpy(tip, b.tipTag);
            button->SetToolTip(wxString::FromUTF8(tip));
            // Captured by value, because the click comes long after this loop's variables are
            // gone.
            const int number = b.number;
            button->Bind(wxEVT_BUTTON, [number](wxCommandEvent&) { PanelWindowProc(number); });
            right = std::max(right, at.x + size.x);
            bottom = std::max(bottom, at.y + size.y);
        }
        // The table is not sorted by place, hence the running maxima; CreateLauncherView reads
        // this size back.
        SetMinSize(wxSize(right + kMargin, bottom + kMargin));
    }
};

}  // namespace

void CreateLauncherView(void* window)
{
    auto* parent = static_cast<wxWindow*>(window);
    auto* view = new ZVLauncherController(parent);
    // The panel's window takes the view's frame.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    parent->SetSizer(sizer);
    parent->SetClientSize(view->GetMinSize());
}
