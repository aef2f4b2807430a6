/*
 * Shows a document's layers as a grid of check boxes and title buttons and reports clicks through
 * one callback. Row and column are packed into each control's window identifier, so two handlers
 * bound to the panel serve all rows, however often these are rebuilt. ShowLayers compares the
 * layer titles with those shown last and either updates the check boxes in place or builds the
 * grid anew.
 */
#include "ui/DocumentWindowLayers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace zvhost {

LayerPanel::LayerPanel(wxWindow* parent, std::function<void(int, Column, bool)> onToggle)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(240, -1), wxVSCROLL), fOnToggle(std::move(onToggle))
{
    SetScrollRate(0, 8);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Undoes ControlId: identifier 20009 is offset 9, which is row 2, column 1, the Lock box.
        // Identifiers outside the current rows are passed on.
        int offset = e.GetId() - kFirstId;
        if (offset < 0 || offset / 4 >= fRows) return e.Skip();
        fOnToggle(offset / 4, Column(offset % 4), e.IsChecked());
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        int offset = e.GetId() - kFirstId;
        if (offset < 0 || offset / 4 >= fRows || offset % 4 != Title) return e.Skip();
        fOnToggle(offset / 4, Title, true);
    });
}

void LayerPanel::ShowLayers(const Document* doc)
{
    std::vector<std::string> titles;
    if (doc)
        for (const Layer* layer : doc->Layers()) titles.push_back(layer->title);
    // With no sizer yet the grid is built even for an empty list, so the headings appear. For a
    // null document the titles are empty and so are the rows, and the loop never touches the
    // pointer.
    if (titles == fTitles && GetSizer()) {
        // The same layers: the toggles follow the document, the controls stay (one of them may
        // be the one whose event is being handled).
        for (int row = 0; row < fRows; ++row) {
            const Layer* layer = doc->Layers()[row];
            // In the order of the Column values, which index this array. Lock is the reverse of
            // editable.
            const bool values[3] = {layer->visible, !layer->editable, layer->printed};
            for (int column = Visible; column <= Printed; ++column)
                if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(ControlId(row, Column(column)))))
                    box->SetValue(values[column]);
        }
        return;
    }
    // Destroys the old controls, which is why this path must not run inside one of their events.
    DestroyChildren();
    fTitles = titles;
    fRows = (int)titles.size();
    auto* grid = new wxFlexGridSizer(4, wxSize(6, 2));
    grid->AddGrowableCol(3);
    for (const char* heading : {"Show", "Lock", "Print", "Layer"})
        grid->Add(new wxStaticText(this, wxID_ANY, heading), 0, wxALIGN_CENTER_VERTICAL);
    for (int row = 0; row < fRows; ++row) {
        const Layer* layer = doc->Layers()[row];
        const bool values[3] = {layer->visible, !layer->editable, layer->printed};
        for (int column = Visible; column <= Printed; ++column) {
            auto* box = new wxCheckBox(this, ControlId(row, Column(column)), wxEmptyString);
            box->SetValue(values[column]);
            grid->Add(box, 0, wxALIGN_CENTER);
        }
        auto* title = new wxButton(this, ControlId(row, Title), wxString::FromUTF8(layer->title), wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT | wxBU_LEFT | wxBORDER_NONE);
        title->SetToolTip("Select the layer's art");
        grid->Add(title, 1, wxEXPAND);
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxEXPAND | wxALL, 6);
    // Also deletes the sizer of the previous rows.
    SetSizer(outer);
    // Sets the scrollable size from the new rows, so the scroll bar matches their number.
    FitInside();
    Layout();
}

}  // namespace zvhost
