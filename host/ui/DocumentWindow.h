// The host's document window (`zvhost open`): a canvas showing the current document as `zvhost
// render` draws it, a panel of its layers, a status bar, and the menus: File (open, save, export,
// recent files), Edit (undo and redo of whole commands, selection), View (zoom, fit) and the
// plug-ins' items as the host collected them, each run as `zvhost run` runs a command.
//
// The window works on the host's current document and changes it only through the model's own
// operations or through the plug-ins' commands. Undo and redo go through the document's journal:
// the window has the document keep its finished transactions as steps, a command (from the menu
// or a panel's button) or a layer's toggle is one step named after it, and Edit > Undo / Redo
// move over the steps in the same Document object, outside any message, so the handles the
// plug-ins keep stay valid.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "app/Host.h"
#include "base/HostError.h"
#include "ui/DocumentWindowLayers.h"

class wxMenu;
class wxMenuItem;
class wxSplitterWindow;

namespace zvhost {

class DocumentCanvas;

class DocumentWindow : public wxFrame {
public:
    explicit DocumentWindow(Host& host);
    ~DocumentWindow() override;

    // Reads a native document, SVG drawing or PDF file and makes it the current document; an EPS
    // file is shown as its plates (the current document is closed).
    HostError OpenFile(const std::string& path);
    // Shows the plate of `ink` ("" the composite), as View > Plates does.
    HostError ShowPlate(const std::string& ink);
    // Saves the current document as a native document at `path` (the next Save writes there).
    HostError SaveAs(const std::string& path);
    // Writes the current document as EPS, PDF or PNG (by the name's extension) through the
    // host's writers.
    HostError Export(const std::string& path);
    // Chooses a menu item by its labels from the menu bar down ("Edit>Select All"), as a click
    // would: the item is brought up to date first, and a disabled one is refused.
    HostError ChooseMenuItem(const std::string& labels);
    // A page point clicked on the canvas (points, y up): selects the object there.
    void ClickPagePoint(double x, double y);

    Host& GetHost() { return fHost; }
    DocumentCanvas& Canvas() { return *fCanvas; }
    LayerPanel& Layers() { return *fLayers; }

    // Called once the window is closed.
    std::function<void()> onClosed;
    // Whether a person is asked before unsaved changes are thrown away (not for a script).
    bool askBeforeClosing = true;

private:
    void BuildMenus();
    // The plug-in items of the menu headed by `group` (its own items and those of the groups
    // added next to it), the items that head a group of their own as sub-menus.
    wxMenu* PluginGroupMenu(const std::string& group);
    // The group whose menu holds the items of `group`.
    std::string MenuOfGroup(const std::string& group) const;
    void UpdatePluginItems();
    void RunPluginItem(AIMenuItemHandle item);
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnLayerToggle(int row, LayerPanel::Column column, bool on);
    void OnCanvasClick(ArtObject* art);
    void Undo();
    void Redo();
    // One step named `what` made of `change`, run in a transaction of the current document (a
    // layer's toggle); the window shows the result.
    void StepOf(const std::string& what, const std::function<void(Document&)>& change);
    void ShowDocument();
    // The current document keeps its transactions as steps from now on, and counts as saved.
    void ResetHistory();
    // After a message the window did not start (a panel's button): the step it made is shown.
    void CheckAfterMessage();
    // Whether the current document changed since it was opened or last saved.
    bool Unsaved() const;
    void SetStatus(const std::string& text);
    void Fail(const HostError& error);
    void ChooseAndOpen();
    void ChooseAndSaveAs();
    void ChooseAndExport(const std::string& extension);
    void RememberRecent(const std::string& path);
    std::vector<std::string> RecentFiles() const;
    void UpdateRecentMenu();
    void PlacePanels();
    // View > Plates: Composite, then the process plates and the document's spot colours (for an
    // EPS file: its plates).
    void UpdatePlatesMenu();
    // The plates of the current document (rather than of an EPS file).
    void UseDocumentPlates();

    Host& fHost;
    DocumentCanvas* fCanvas = nullptr;
    LayerPanel* fLayers = nullptr;
    wxSplitterWindow* fSplitter = nullptr;
    wxMenu* fRecentMenu = nullptr;
    wxMenuItem* fRecentItem = nullptr;  // File > Open Recent, disabled while the list is empty
    wxMenu* fEditMenu = nullptr;
    wxMenu* fPlatesMenu = nullptr;
    std::vector<std::string> fPlateNames;  // the Plates menu's items after Composite
    std::string fEpsPath;                  // the EPS file shown as plates, "" for a document
    const Document* fSavedDocument = nullptr;  // the document fSavedState is of
    unsigned long fSavedState = 0;             // its step state when it was last opened or saved
    unsigned long fShownState = 0;             // the step state the window last showed
    std::map<int, AIMenuItemHandle> fPluginItems;  // menu identifier → plug-in item
    bool fRunningItem = false;   // the window's own message to a plug-in is running (an item, an update)
    bool fCheckPending = false;  // a look at the document after a message is due
};

}  // namespace zvhost
