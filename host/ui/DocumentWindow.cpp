// The document window's frame: its canvas, layer panel and status bar, the plug-in commands it
// runs, the layers' toggles and the selection, and undo and redo of whole commands over the
// document's steps.
#include "ui/DocumentWindow.h"

#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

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
    // The message's transaction became a step of its own ("Panel Command") when it ended.
    Document* doc = fHost.CurrentDocument();
    if (doc && doc->StepState() != fShownState) {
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
    // Every message of the command (its update, its run, the notifiers it sets off) is one step.
    Document* doc = fHost.CurrentDocument();
    if (doc) doc->BeginStepGroup(name);
    fRunningItem = true;
    fHost.UpdateMenuItem(item);
    ASErr err = fHost.GoMenuItem(item);
    fRunningItem = false;
    if (doc && fHost.IsOpen(doc)) doc->EndStepGroup();
    if (err) fHost.GetTranscript().AddNote("commandResult", err);
    ShowDocument();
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
        StepOf((on ? "Show " : "Hide ") + title, [layer, on](Document& d) { d.Set(layer->visible, on); });
        break;
    case LayerPanel::Locked:
        StepOf((on ? "Lock " : "Unlock ") + title, [layer, on](Document& d) { d.Set(layer->editable, !on); });
        break;
    case LayerPanel::Printed:
        StepOf((on ? "Print " : "Do not print ") + title, [layer, on](Document& d) { d.Set(layer->printed, on); });
        break;
    case LayerPanel::Title: {
        std::vector<ArtObject*> chosen;
        CollectLayerSelectable(layer, chosen);
        ReplaceSelection(*doc, chosen);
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

void DocumentWindow::ResetHistory()
{
    Document* doc = fHost.CurrentDocument();
    if (doc) {
        doc->KeepSteps(true);
        // A message the window did not start (a panel's button) is a step of its own.
        doc->SetStepName("Panel Command");
    }
    fSavedDocument = doc;
    fSavedState = fShownState = doc ? doc->StepState() : 0;
}

bool DocumentWindow::Unsaved() const
{
    const Document* doc = fHost.CurrentDocument();
    return doc && (doc != fSavedDocument || doc->StepState() != fSavedState);
}

void DocumentWindow::StepOf(const std::string& what, const std::function<void(Document&)>& change)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc || fHost.InMessage()) return;
    doc->BeginStepGroup(what);
    doc->BeginTransaction();
    change(*doc);
    doc->EndTransaction();
    doc->EndStepGroup();
    ShowDocument();
}

void DocumentWindow::Undo()
{
    Document* doc = fHost.CurrentDocument();
    // Between messages only: the steps are finished transactions.
    if (!doc || fHost.InMessage()) return;
    const std::string what = doc->UndoName();
    if (!doc->UndoStep()) return;
    ShowDocument();
    SetStatus("Undone: " + what);
}

void DocumentWindow::Redo()
{
    Document* doc = fHost.CurrentDocument();
    if (!doc || fHost.InMessage()) return;
    if (!doc->RedoStep()) return;
    ShowDocument();
    SetStatus("Redone: " + doc->UndoName());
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
    if (doc && !doc->KeepingSteps()) ResetHistory();  // a document a command opened
    if (doc) fShownState = doc->StepState();
    if (Unsaved()) title += " (changed)";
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
    if (askBeforeClosing && event.CanVeto() && Unsaved()) {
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
