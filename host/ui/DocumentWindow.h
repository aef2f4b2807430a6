// The host's document window (`zvhost open`): a canvas showing the current document as `zvhost
// render` draws it, a panel of its layers, a status bar, and the menus: File (open, save, export,
// recent files), Edit (undo and redo of whole commands, selection), View (zoom, fit) and the
// plug-ins' items as the host collected them, each run as `zvhost run` runs a command.
//
// The window works on the host's current document and changes it only through the model's own
// operations or through the plug-ins' commands. Undo and redo go through DocumentHistory: the
// document's states between changes are kept as native text, and a state is put back by opening
// it in place of the current document (Host::SetCurrentDocument), which the plug-ins are told of
// as of any document being opened.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "app/Host.h"
#include "base/HostError.h"
#include "ui/DocumentHistory.h"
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
    const DocumentHistory& History() const { return fHistory; }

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
    // Puts a state of the history in place of the current document.
    HostError RestoreState(const std::string& state);
    // After the document changed (`what` names the change): a new history step, the canvas, the
    // layers, the title and the Edit menu follow.
    void Changed(const std::string& what);
    // The document as shown now, so that an undo comes back to it (selection included).
    void Settle();
    void ShowDocument();
    void ResetHistory();
    // After a message the window did not start (a panel's button): a change it made is a step.
    void CheckAfterMessage();
    std::string CurrentText() const;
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
    DocumentHistory fHistory;
    std::string fSavedText;  // the document's text when it was last opened or saved
    std::map<int, AIMenuItemHandle> fPluginItems;  // menu identifier → plug-in item
    bool fRunningItem = false;   // the window's own message to a plug-in is running (an item, an update)
    bool fCheckPending = false;  // a look at the document after a message is due
};

}  // namespace zvhost
