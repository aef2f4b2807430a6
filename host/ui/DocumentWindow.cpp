// The document window's frame: its canvas, layer panel and status bar, the plug-in commands it
// runs, the layers' toggles and the selection, and the history of whole commands (undo, redo).
#include "ui/DocumentWindow.h"

#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include "formats/NativeDocument.h"
#include "formats/Separation.h"
#include "model/Selection.h"
#include "ui/DocumentWindowCanvas.h"
#include "ui/DocumentWindowNames.h"

namespace zvhost {

using namespace window;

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

// ---- status

void DocumentWindow::SetStatus(const std::string& text)
{
    SetStatusText(wxString::FromUTF8(text), 0);
    // The transcript keeps the last message, for a script's run to show what a person saw.
    fHost.GetTranscript().AddNote("windowStatus", text);
}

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
