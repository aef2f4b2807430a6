#include "ui/DocumentWindow.h"

#include <algorithm>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include "formats/DocumentReader.h"
#include "formats/EpsWriter.h"
#include "formats/NativeDocument.h"
#include "formats/PdfWriter.h"
#include "formats/PngRender.h"
#include "formats/Separation.h"
#include "model/Selection.h"
#include "ui/DocumentWindowCanvas.h"

namespace zvhost {

namespace {

enum MenuId {
    kExportEps = wxID_HIGHEST + 1,
    kExportPdf,
    kExportPng,
    kDeselect,
    kComposite,
    kFirstPlate,  // one a plate
    kLastPlate = kFirstPlate + 200,
    kFirstPluginItem = wxID_HIGHEST + 1000,
};

constexpr const char kPreferencePrefix[] = "zvhost";
constexpr const char kRecentKey[] = "RecentFiles";
constexpr size_t kRecentCount = 8;
// Exported pictures: the resolution `zvhost render` uses by default.
constexpr double kExportDpi = 150;

std::string LowerCase(std::string s)
{
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

std::string Extension(const std::string& path)
{
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return LowerCase(path.substr(dot));
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A label as wx shows it: '&' marks a mnemonic, so a literal one is doubled.
wxString MenuLabel(const std::string& text)
{
    wxString label = wxString::FromUTF8(text);
    label.Replace("&", "&&");
    return label;
}

std::vector<std::string> SplitLabels(const std::string& labels)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t gt = labels.find('>', start);
        parts.push_back(labels.substr(start, gt == std::string::npos ? std::string::npos : gt - start));
        if (gt == std::string::npos) break;
        start = gt + 1;
    }
    return parts;
}

}  // namespace

DocumentWindow::DocumentWindow(Host& host)
    : wxFrame(nullptr, wxID_ANY, "zvhost", wxDefaultPosition, wxSize(1000, 720)), fHost(host)
{
    fSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
    fCanvas = new DocumentCanvas(
        fSplitter, [this] { return fHost.CurrentDocument(); }, [this](ArtObject* art) { OnCanvasClick(art); });
    fLayers = new LayerPanel(fSplitter,
                             [this](int row, LayerPanel::Column column, bool on) { OnLayerToggle(row, column, on); });
    fSplitter->SetSashGravity(1.0);
    fSplitter->SetMinimumPaneSize(120);
    fSplitter->SplitVertically(fCanvas, fLayers, -240);
    CreateStatusBar(2);
    const int widths[2] = {-1, 90};
    GetStatusBar()->SetStatusWidths(2, widths);
    BuildMenus();
    Bind(wxEVT_MENU, &DocumentWindow::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &DocumentWindow::OnClose, this);
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        UpdatePluginItems();
        e.Skip();
    });
    fCanvas->onStatus = [this](const std::string& text) { SetStatus(text); };
    fCanvas->onZoom = [this] { SetStatusText(wxString::Format("%.0f %%", fCanvas->Zoom() * 100), 1); };
    UseDocumentPlates();
    ResetHistory();
    ShowDocument();
    if (Document* doc = fHost.CurrentDocument()) SetStatus("Opened " + BaseName(doc->path));
    fHost.onMessageEnded = [this] {
        if (fRunningItem || fCheckPending) return;
        fCheckPending = true;
        CallAfter([this] { CheckAfterMessage(); });
    };
}

DocumentWindow::~DocumentWindow() { fHost.onMessageEnded = nullptr; }

void DocumentWindow::UseDocumentPlates()
{
    fEpsPath.clear();
    fCanvas->SetPlatesOnly(false);
    fCanvas->SetSeparator([this](double ppp, Separation& out) -> HostError {
        Document* doc = fHost.CurrentDocument();
        if (!doc) return {ErrorKind::NotFound, "no document is open to separate into plates"};
        return SeparateDocument(*doc, ppp, out);
    });
}

void DocumentWindow::CheckAfterMessage()
{
    fCheckPending = false;
    // A look taken inside a command (a dialog's event loop runs queued work) would keep a state
    // the command is still making: the command's own end makes the step.
    if (fRunningItem || fHost.InMessage()) return;
    if (fHistory.Push(CurrentText(), "Panel Command")) {
        ShowDocument();
        SetStatus("The document was changed from a panel");
    }
}

// ---- menus

void DocumentWindow::BuildMenus()
{
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "&Open...\tCtrl+O", "Open a native document (.json), SVG drawing or PDF file");
    fRecentMenu = new wxMenu;
    fRecentItem = file->AppendSubMenu(fRecentMenu, "Open &Recent");
    file->AppendSeparator();
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...\tCtrl+Shift+S", "Save as a native document (.json)");
    auto* exportMenu = new wxMenu;
    exportMenu->Append(kExportEps, "&EPS...");
    exportMenu->Append(kExportPdf, "&PDF...");
    exportMenu->Append(kExportPng, "P&NG...");
    file->AppendSubMenu(exportMenu, "&Export");
    file->AppendSeparator();
    file->Append(wxID_CLOSE, "&Close\tCtrl+W");

    fEditMenu = new wxMenu;
    fEditMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z");
    fEditMenu->Append(wxID_REDO, "&Redo\tCtrl+Shift+Z");
    fEditMenu->AppendSeparator();
    fEditMenu->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    fEditMenu->Append(kDeselect, "&Deselect\tCtrl+Shift+A");

    auto* view = new wxMenu;
    view->Append(wxID_ZOOM_IN, "Zoom &In\tCtrl++");
    view->Append(wxID_ZOOM_OUT, "Zoom &Out\tCtrl+-");
    view->Append(wxID_ZOOM_100, "&Actual Size\tCtrl+1");
    view->Append(wxID_ZOOM_FIT, "&Fit in Window\tCtrl+0");
    view->AppendSeparator();
    fPlatesMenu = new wxMenu;
    view->AppendSubMenu(fPlatesMenu, "&Plates");

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(fEditMenu, "&Edit");
    bar->Append(view, "&View");

    // The plug-ins' items as `zvhost menus` lists them: under the host's group they were added to,
    // an item that heads a group of its own as that group's sub-menu.
    auto* plugins = new wxMenu;
    std::vector<std::string> topGroups;
    for (const auto& item : fHost.MenuItems()) {
        if (!item->plugin || !item->plugin->started || item->plugin == fHost.HostPlugin()) continue;
        const std::string menu = MenuOfGroup(item->group);
        _AIMenuGroup* group = fHost.FindMenuGroup(menu);
        if (group && group->parentItem) continue;
        if (std::find(topGroups.begin(), topGroups.end(), menu) == topGroups.end()) topGroups.push_back(menu);
    }
    for (const std::string& group : topGroups) plugins->AppendSubMenu(PluginGroupMenu(group), MenuLabel(group));
    if (!topGroups.empty()) bar->Append(plugins, "&Plug-ins");
    else delete plugins;
    SetMenuBar(bar);
    UpdateRecentMenu();
    UpdatePlatesMenu();
}

void DocumentWindow::UpdatePlatesMenu()
{
    std::vector<std::string> names;
    if (!fEpsPath.empty()) {
        for (const InkPlate& plate : fCanvas->Plates().plates) names.push_back(plate.ink);
    } else if (Document* doc = fHost.CurrentDocument()) {
        names = {"Cyan", "Magenta", "Yellow", "Black"};
        for (const CustomColor* color : doc->CustomColors())
            if (color->inDocument && (color->definition.flag & kCustomSpotColor))
                names.push_back(color->name);
    }
    if (names == fPlateNames && fPlatesMenu->GetMenuItemCount() > 0) return;
    fPlateNames = names;
    while (fPlatesMenu->GetMenuItemCount() > 0) fPlatesMenu->Destroy(fPlatesMenu->FindItemByPosition(0));
    fPlatesMenu->AppendRadioItem(kComposite, fEpsPath.empty() ? "&Composite" : "&All Plates");
    for (size_t i = 0; i < names.size() && kFirstPlate + (int)i <= kLastPlate; ++i)
        fPlatesMenu->AppendRadioItem(kFirstPlate + (int)i, MenuLabel(names[i]));
    // The item of the plate shown stays checked when the list is made again.
    int checked = kComposite;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == fCanvas->Plate()) checked = kFirstPlate + (int)i;
    fPlatesMenu->Check(checked, true);
}

HostError DocumentWindow::ShowPlate(const std::string& ink)
{
    HostError error = fCanvas->ShowPlate(ink);
    UpdatePlatesMenu();
    int checked = kComposite;
    for (size_t i = 0; i < fPlateNames.size(); ++i)
        if (fPlateNames[i] == fCanvas->Plate()) checked = kFirstPlate + (int)i;
    fPlatesMenu->Check(checked, true);
    if (error) return error;
    SetStatus(ink.empty() ? std::string(fEpsPath.empty() ? "Composite" : "All plates") : "Plate " + ink);
    return {};
}

std::string DocumentWindow::MenuOfGroup(const std::string& groupName) const
{
    // A plug-in's group added next to another group is a section of that group's menu.
    std::string name = groupName;
    for (int depth = 0; depth < 32; ++depth) {
        const _AIMenuGroup* group = fHost.FindMenuGroup(name);
        if (!group || group->parentItem || !group->owner || group->nearGroup.empty() ||
            !fHost.FindMenuGroup(group->nearGroup))
            break;
        name = group->nearGroup;
    }
    return name;
}

wxMenu* DocumentWindow::PluginGroupMenu(const std::string& groupName)
{
    auto* menu = new wxMenu;
    std::string section;  // the group of the item above: sections are set apart by a line
    for (const auto& item : fHost.MenuItems()) {
        if (!item->plugin || !item->plugin->started || item->plugin == fHost.HostPlugin() ||
            MenuOfGroup(item->group) != groupName)
            continue;
        if (menu->GetMenuItemCount() > 0 && item->group != section) menu->AppendSeparator();
        section = item->group;
        const _AIMenuGroup* sub = nullptr;
        for (const auto& g : fHost.MenuGroups())
            if (g->parentItem == item.get()) sub = g.get();
        if (sub) {
            menu->AppendSubMenu(PluginGroupMenu(sub->name), MenuLabel(item->text.as_UTF8()));
            continue;
        }
        const int id = kFirstPluginItem + (int)fPluginItems.size();
        fPluginItems[id] = item.get();
        menu->Append(id, MenuLabel(item->text.as_UTF8()));
    }
    return menu;
}

void DocumentWindow::UpdatePluginItems()
{
    wxMenuBar* bar = GetMenuBar();
    // The plug-ins answer in messages of their own, which change no document: no look after them.
    const bool wasRunning = fRunningItem;
    fRunningItem = true;
    for (const auto& [id, item] : fPluginItems) {
        fHost.UpdateMenuItem(item);
        if (wxMenuItem* entry = bar->FindItem(id)) {
            entry->Enable(item->enabled);
            entry->SetItemLabel(MenuLabel(item->text.as_UTF8()));
        }
    }
    fRunningItem = wasRunning;
    bar->Enable(wxID_UNDO, fHistory.CanUndo());
    bar->Enable(wxID_REDO, fHistory.CanRedo());
    bar->SetLabel(wxID_UNDO, fHistory.CanUndo() ? MenuLabel("Undo " + fHistory.UndoName()) + "\tCtrl+Z" : "&Undo\tCtrl+Z");
    bar->SetLabel(wxID_REDO,
                  fHistory.CanRedo() ? MenuLabel("Redo " + fHistory.RedoName()) + "\tCtrl+Shift+Z" : "&Redo\tCtrl+Shift+Z");
    const bool hasDocument = fHost.CurrentDocument() != nullptr;
    for (int id : {(int)wxID_SAVE, (int)wxID_SAVEAS, (int)kExportEps, (int)kExportPdf, (int)kExportPng,
                   (int)wxID_SELECTALL, (int)kDeselect})
        bar->Enable(id, hasDocument);
}

HostError DocumentWindow::ChooseMenuItem(const std::string& labels)
{
    const std::vector<std::string> parts = SplitLabels(labels);
    wxMenuBar* bar = GetMenuBar();
    UpdatePluginItems();
    int top = wxNOT_FOUND;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (std::string(bar->GetMenuLabelText(i).utf8_str()) == parts[0]) top = (int)i;
    if (top == wxNOT_FOUND) return {ErrorKind::NotFound, "the menu bar has no menu \"" + parts[0] + "\""};
    wxMenu* menu = bar->GetMenu((size_t)top);
    for (size_t level = 1; level < parts.size(); ++level) {
        wxMenuItem* found = nullptr;
        for (wxMenuItem* entry : menu->GetMenuItems())
            if (!entry->IsSeparator() && std::string(entry->GetItemLabelText().utf8_str()) == parts[level]) found = entry;
        if (!found) {
            std::string known;
            for (wxMenuItem* entry : menu->GetMenuItems())
                if (!entry->IsSeparator()) known += (known.empty() ? "" : ", ") + std::string(entry->GetItemLabelText().utf8_str());
            return {ErrorKind::NotFound, "the menu \"" + parts[level - 1] + "\" has no item \"" + parts[level] +
                                             "\" (it has: " + known + ")"};
        }
        if (level + 1 < parts.size()) {
            if (!found->IsSubMenu())
                return {ErrorKind::BadInput, "\"" + parts[level] + "\" is an item, not a menu: " + labels};
            menu = found->GetSubMenu();
            continue;
        }
        if (found->IsSubMenu()) return {ErrorKind::BadInput, "\"" + parts[level] + "\" is a menu, not an item"};
        if (!found->IsEnabled()) return {ErrorKind::BadInput, "the menu item \"" + labels + "\" is disabled"};
        wxCommandEvent choose(wxEVT_MENU, found->GetId());
        choose.SetEventObject(this);
        ProcessWindowEvent(choose);
        return {};
    }
    return {ErrorKind::BadInput, "\"" + labels + "\" names a menu, not an item (MENU>ITEM)"};
}

void DocumentWindow::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (auto it = fPluginItems.find(id); it != fPluginItems.end()) return RunPluginItem(it->second);
    if (id >= wxID_FILE1 && id <= wxID_FILE9) {
        std::vector<std::string> recent = RecentFiles();
        size_t n = (size_t)(id - wxID_FILE1);
        if (n < recent.size())
            if (HostError error = OpenFile(recent[n])) Fail(error);
        return;
    }
    if (id == kComposite || (id >= kFirstPlate && id <= kLastPlate)) {
        const size_t n = (size_t)(id - kFirstPlate);
        if (HostError error = ShowPlate(id == kComposite || n >= fPlateNames.size() ? std::string() : fPlateNames[n]))
            Fail(error);
        return;
    }
    Document* doc = fHost.CurrentDocument();
    switch (id) {
    case wxID_OPEN: return ChooseAndOpen();
    case wxID_SAVE:
        if (doc && Extension(doc->path) == ".json") {
            if (HostError error = SaveAs(doc->path)) Fail(error);
            return;
        }
        return ChooseAndSaveAs();
    case wxID_SAVEAS: return ChooseAndSaveAs();
    case kExportEps: return ChooseAndExport(".eps");
    case kExportPdf: return ChooseAndExport(".pdf");
    case kExportPng: return ChooseAndExport(".png");
    case wxID_CLOSE: Close(); return;
    case wxID_UNDO: return Undo();
    case wxID_REDO: return Redo();
    case wxID_SELECTALL:
    case kDeselect:
        if (doc) {
            std::vector<ArtObject*> chosen;
            if (id == wxID_SELECTALL)
                for (Layer* layer : doc->Layers()) CollectLayerSelectable(layer, chosen);
            ReplaceSelection(*doc, chosen);
            Settle();
            fCanvas->DocumentChanged();
            SetStatus(chosen.empty() ? std::string("Nothing selected") : std::to_string(chosen.size()) + " objects selected");
        }
        return;
    case wxID_ZOOM_IN: fCanvas->ZoomIn(); break;
    case wxID_ZOOM_OUT: fCanvas->ZoomOut(); break;
    case wxID_ZOOM_100: fCanvas->SetZoom(1); break;
    case wxID_ZOOM_FIT: fCanvas->Fit(); break;
    default: event.Skip(); return;
    }
}

// ---- plug-in commands

void DocumentWindow::RunPluginItem(AIMenuItemHandle item)
{
    const std::string name = item->text.as_UTF8();
    const size_t filesBefore = fHost.GetTranscript().FilesWritten().size();
    const size_t alertsBefore = fHost.GetTranscript().ErrorAlertCount();
    fHost.GetTranscript().AddNote("command", item->keyName);
    fRunningItem = true;
    fHost.UpdateMenuItem(item);
    ASErr err = fHost.GoMenuItem(item);
    fRunningItem = false;
    if (err) fHost.GetTranscript().AddNote("commandResult", err);
    Changed(name);
    PlacePanels();
    const std::vector<std::string>& files = fHost.GetTranscript().FilesWritten();
    std::string status;
    if (files.size() > filesBefore) {
        status = name + ": wrote " + files[filesBefore];
        if (files.size() > filesBefore + 1) status += " and " + std::to_string(files.size() - filesBefore - 1) + " more";
    } else if (fHost.GetTranscript().ErrorAlertCount() > alertsBefore || (err && err != 129)) {
        status = name + " failed";
    } else {
        status = name + " done";
    }
    SetStatus(status);
}

void DocumentWindow::PlacePanels()
{
    // A panel a command showed floats beside the canvas, as a palette does.
    const wxRect frame = GetScreenRect();
    int y = frame.GetTop();
    for (const auto& panel : fHost.Panels()) {
        if (!panel->frame || !panel->frame->IsShown()) continue;
        panel->frame->Move(frame.GetRight() + 8, y);
        y += panel->frame->GetSize().y + 8;
    }
}

// ---- layers, selection

void DocumentWindow::OnLayerToggle(int row, LayerPanel::Column column, bool on)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc || row < 0 || row >= (int)doc->Layers().size()) return;
    Layer* layer = doc->Layers()[(size_t)row];
    const std::string title = "\"" + layer->title + "\"";
    switch (column) {
    case LayerPanel::Visible:
        doc->Set(layer->visible, on);
        Changed((on ? "Show " : "Hide ") + title);
        break;
    case LayerPanel::Locked:
        doc->Set(layer->editable, !on);
        Changed((on ? "Lock " : "Unlock ") + title);
        break;
    case LayerPanel::Printed:
        doc->Set(layer->printed, on);
        Changed((on ? "Print " : "Do not print ") + title);
        break;
    case LayerPanel::Title: {
        std::vector<ArtObject*> chosen;
        CollectLayerSelectable(layer, chosen);
        ReplaceSelection(*doc, chosen);
        Settle();
        fCanvas->DocumentChanged();
        SetStatus(std::to_string(chosen.size()) + " objects of " + title + " selected");
        break;
    }
    }
}

void DocumentWindow::OnCanvasClick(ArtObject* art)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return;
    std::vector<ArtObject*> chosen;
    if (art) CollectSelectable(art, chosen);
    ReplaceSelection(*doc, chosen);
    Settle();
    fCanvas->DocumentChanged();
    SetStatus(art ? (art->name.empty() ? std::string("an object selected") : "\"" + art->name + "\" selected")
                  : std::string("nothing selected"));
}

void DocumentWindow::ClickPagePoint(double x, double y)
{
    Document* doc = fHost.CurrentDocument();
    OnCanvasClick(doc ? DocumentCanvas::ObjectAt(*doc, x, y) : nullptr);
}

// ---- history

std::string DocumentWindow::CurrentText() const
{
    std::string text;
    if (Document* doc = fHost.CurrentDocument())
        if (NativeDocumentText(*doc, text)) text.clear();
    return text;
}

void DocumentWindow::ResetHistory()
{
    fHistory.Reset(CurrentText());
    fSavedText = *fHistory.Current();
}

void DocumentWindow::Settle()
{
    // Selecting is no step of its own, but an undo comes back to the selection a command saw.
    // Every change is recorded as it is made (a step by Changed, the selection here, a panel's
    // command by CheckAfterMessage), so the current state is always the document as it stands
    // between commands, and a command or an undo needs no look of its own first.
    std::string text = CurrentText();
    if (fHistory.Current() && text != *fHistory.Current()) fHistory.Amend(std::move(text));
}

void DocumentWindow::Changed(const std::string& what)
{
    fHistory.Push(CurrentText(), what);
    ShowDocument();
}

HostError DocumentWindow::RestoreState(const std::string& state)
{
    Document* current = fHost.CurrentDocument();
    const std::string path = current ? current->path : std::string();
    HostError error;
    std::unique_ptr<Document> doc = ReadNativeDocumentText(state, path.empty() ? "untitled.json" : path, error);
    if (!doc) return error;
    doc->path = path;
    if (current) doc->fileFormat = current->fileFormat;
    // The plug-ins hear of the document being opened in a message that is the window's own.
    const bool wasRunning = fRunningItem;
    fRunningItem = true;
    fHost.SetCurrentDocument(std::move(doc));
    fRunningItem = wasRunning;
    return {};
}

void DocumentWindow::Undo()
{
    const std::string what = fHistory.UndoName();
    const std::string* state = fHistory.Undo();
    if (!state) return;
    if (HostError error = RestoreState(*state)) {
        fHistory.Redo();
        return Fail(error);
    }
    ShowDocument();
    SetStatus("Undone: " + what);
}

void DocumentWindow::Redo()
{
    const std::string* state = fHistory.Redo();
    if (!state) return;
    if (HostError error = RestoreState(*state)) {
        fHistory.Undo();
        return Fail(error);
    }
    ShowDocument();
    SetStatus("Redone: " + fHistory.UndoName());
}

void DocumentWindow::ShowDocument()
{
    Document* doc = fHost.CurrentDocument();
    // A toggle's change keeps the rows (ShowLayers sets them again), so the check box whose
    // event is being handled stays.
    fLayers->ShowLayers(doc);
    fCanvas->DocumentChanged();
    std::string title = !fEpsPath.empty() ? BaseName(fEpsPath)
                        : doc          ? (doc->path.empty() ? std::string("untitled") : BaseName(doc->path))
                                       : std::string("no document");
    if (doc && fHistory.Current() && *fHistory.Current() != fSavedText) title += " (changed)";
    SetTitle(wxString::FromUTF8(title + " - zvhost"));
    UpdatePlatesMenu();
    UpdatePluginItems();
}

// ---- files

HostError DocumentWindow::OpenFile(const std::string& path)
{
    const std::string ext = Extension(path);
    if (ext == ".eps" || ext == ".ps") {
        // Shown as the RIP would separate it; it is no document the plug-ins could work on.
        Separation check;
        if (HostError error = SeparateEps(path, fCanvas->Zoom(), check)) return error;
        fHost.SetCurrentDocument(nullptr);
        fEpsPath = path;
        fCanvas->SetPlatesOnly(true);
        fCanvas->SetSeparator([path](double ppp, Separation& out) { return SeparateEps(path, ppp, out); });
        ResetHistory();
        ShowDocument();
        if (HostError error = ShowPlate(std::string())) return error;
        fCanvas->Fit();
        UpdatePlatesMenu();
        RememberRecent(path);
        SetStatus("Opened " + path + " as plates");
        return {};
    }
    HostError error;
    std::vector<std::string> warnings;
    std::unique_ptr<Document> doc = ReadDocument(path, error, warnings);
    if (!doc) return error;
    fHost.SetCurrentDocument(std::move(doc));
    UseDocumentPlates();
    ResetHistory();
    ShowDocument();
    fCanvas->Fit();
    RememberRecent(path);
    SetStatus(warnings.empty() ? "Opened " + path
                               : "Opened " + path + " (" + std::to_string(warnings.size()) + " import warnings: " +
                                     warnings[0] + ")");
    return {};
}

HostError DocumentWindow::SaveAs(const std::string& path)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return {ErrorKind::NotFound, "no document is open to save as " + path};
    if (HostError error = WriteNativeDocument(*doc, path)) return error;
    doc->Set(doc->path, path);
    fSavedText = CurrentText();
    if (fHistory.Current() && *fHistory.Current() != fSavedText) fHistory.Amend(fSavedText);
    ShowDocument();
    RememberRecent(path);
    SetStatus("Saved " + path);
    return {};
}

HostError DocumentWindow::Export(const std::string& path)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return {ErrorKind::NotFound, "no document is open to export as " + path};
    const std::string ext = Extension(path);
    std::vector<std::string> notes;
    HostError error;
    if (ext == ".eps") error = WriteEps(*doc, path, &notes);
    else if (ext == ".pdf") error = WritePdf(*doc, path, &notes);
    else if (ext == ".png") {
        RenderOptions options;
        options.dpi = kExportDpi;
        error = RenderPng(*doc, path, options);
    } else
        return {ErrorKind::BadInput, "export writes EPS (.eps), PDF (.pdf) or PNG (.png) files, not " + path};
    if (error) return error;
    SetStatus("Exported " + path + (notes.empty() ? std::string() : " (" + notes[0] + ")"));
    return {};
}

void DocumentWindow::ChooseAndOpen()
{
    wxFileDialog dialog(this, "Open", wxEmptyString, wxEmptyString,
                        "Documents (*.json;*.svg;*.svgz;*.pdf)|*.json;*.svg;*.svgz;*.pdf|All files|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (HostError error = OpenFile(std::string(dialog.GetPath().utf8_str()))) Fail(error);
}

void DocumentWindow::ChooseAndSaveAs()
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return;
    std::string name = BaseName(doc->path);
    name = name.substr(0, name.rfind('.')) + ".json";
    wxFileDialog dialog(this, "Save As", wxEmptyString, wxString::FromUTF8(name), "Native documents (*.json)|*.json",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    if (HostError error = SaveAs(std::string(dialog.GetPath().utf8_str()))) Fail(error);
}

void DocumentWindow::ChooseAndExport(const std::string& extension)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return;
    std::string name = BaseName(doc->path.empty() ? std::string("untitled") : doc->path);
    name = name.substr(0, name.rfind('.')) + extension;
    wxString wildcard = wxString::Format("%s files (*%s)|*%s", wxString(extension.substr(1)).Upper(), extension, extension);
    wxFileDialog dialog(this, "Export", wxEmptyString, wxString::FromUTF8(name), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    if (HostError error = Export(std::string(dialog.GetPath().utf8_str()))) Fail(error);
}

std::vector<std::string> DocumentWindow::RecentFiles() const
{
    std::vector<std::string> files;
    const nlohmann::json& data = fHost.Preferences().Data();
    auto prefix = data.find(kPreferencePrefix);
    if (prefix == data.end() || !prefix->is_object()) return files;
    auto list = prefix->find(kRecentKey);
    if (list == prefix->end() || !list->is_array()) return files;
    for (const auto& entry : *list)
        if (entry.is_string() && files.size() < kRecentCount) files.push_back(entry.get<std::string>());
    return files;
}

void DocumentWindow::RememberRecent(const std::string& path)
{
    std::vector<std::string> files = RecentFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kRecentCount) files.resize(kRecentCount);
    // A store that cannot be written keeps the list in memory; the window goes on.
    (void)fHost.Preferences().Put(kPreferencePrefix, kRecentKey, nlohmann::json(files));
    UpdateRecentMenu();
}

void DocumentWindow::UpdateRecentMenu()
{
    while (fRecentMenu->GetMenuItemCount() > 0) fRecentMenu->Destroy(fRecentMenu->FindItemByPosition(0));
    std::vector<std::string> files = RecentFiles();
    for (size_t i = 0; i < files.size(); ++i) fRecentMenu->Append(wxID_FILE1 + (int)i, MenuLabel(files[i]));
    fRecentItem->Enable(!files.empty());
}

// ---- status

void DocumentWindow::SetStatus(const std::string& text) { SetStatusText(wxString::FromUTF8(text), 0); }

std::string DocumentWindow::StatusText() const { return std::string(GetStatusBar()->GetStatusText(0).utf8_str()); }

void DocumentWindow::Fail(const HostError& error)
{
    SetStatus(error.message);
    fHost.ShowAlert(AlertKind::Error, error.message);
}

void DocumentWindow::OnClose(wxCloseEvent& event)
{
    if (askBeforeClosing && event.CanVeto() && fHost.CurrentDocument() && CurrentText() != fSavedText) {
        wxMessageDialog ask(this, "The document has changes that are not saved. Close it anyway?", "zvhost",
                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (ask.ShowModal() != wxID_YES) return event.Veto();
    }
    // The plug-ins' shut-down messages come after the window has gone.
    fHost.onMessageEnded = nullptr;
    Destroy();
    if (onClosed) onClosed();
}

}  // namespace zvhost
