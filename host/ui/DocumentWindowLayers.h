// The document window's layer panel: one row per layer, top layer first, with its visibility,
// lock and printed toggles and its title, which selects the layer's art when clicked. The panel
// only reports what a person did; the window changes the document through its own operations.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/scrolwin.h>

#include "model/Document.h"

namespace zvhost {

class LayerPanel : public wxScrolledWindow {
public:
    enum Column { Visible = 0, Locked = 1, Printed = 2, Title = 3 };
    // `onToggle(row, column, on)` for a toggle; `onToggle(row, Title, true)` for a click on a title.
    LayerPanel(wxWindow* parent, std::function<void(int row, Column column, bool on)> onToggle);

    // Rows for the document's layers (none for null): the toggles set again when the layers are
    // the same ones, the rows made again otherwise (call it outside the panel's own events then).
    void ShowLayers(const Document* doc);
    int Rows() const { return fRows; }
    // The window identifier of a row's control: toggles are check boxes, the title a button.
    static int ControlId(int row, Column column) { return kFirstId + row * 4 + column; }

private:
    static constexpr int kFirstId = 20000;
    std::function<void(int, Column, bool)> fOnToggle;
    int fRows = 0;
    std::vector<std::string> fTitles;  // the layers the rows show
};

}  // namespace zvhost
