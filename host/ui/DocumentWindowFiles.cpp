// The document window's files: opening a document (or an EPS file as its plates), saving it as a
// native document, exporting it through the host's writers, and the recent files kept in the
// host's preference store.
#include "ui/DocumentWindow.h"

#include <algorithm>

#include <wx/filedlg.h>

#include "formats/DocumentReader.h"
#include "formats/EpsWriter.h"
#include "formats/NativeDocument.h"
#include "formats/PdfWriter.h"
#include "formats/PngRender.h"
#include "formats/Separation.h"
#include "ui/DocumentWindowCanvas.h"
#include "ui/DocumentWindowNames.h"

namespace zvhost {

using namespace window;

namespace {

constexpr const char kPreferencePrefix[] = "zvhost";
constexpr const char kRecentKey[] = "RecentFiles";
// Applied both when the list is read and when it is stored.
constexpr size_t kRecentCount = 8;
// Exported pictures: the resolution `zvhost render` uses by default.
constexpr double kExportDpi = 150;

}  // namespace

HostError DocumentWindow::OpenFile(const std::string& path)
{
    const std::string ext = Extension(path);
    if (ext == ".eps" || ext == ".ps") {
        // Shown as the RIP would separate it; it is no document the plug-ins could work on.
        Separation check;
        // A trial run whose plates are thrown away: a file that cannot be separated is refused
        // here, while the current document and the canvas are still untouched.
        if (HostError error = SeparateEps(path, fCanvas->Zoom(), check)) return error;
        fHost.SetCurrentDocument(nullptr);
        fEpsPath = path;
        fCanvas->SetPlatesOnly(true);
        // The path is captured by value because the canvas keeps this function and calls it again
        // for later zooms, long after the argument is gone.
        fCanvas->SetSeparator([path](double ppp, Separation& out) { return SeparateEps(path, ppp, out); });
        ResetHistory();
        ShowDocument();
        // Fit takes the page size from the canvas's plates, which SetSeparator has just emptied,
        // so the plates have to be made before it.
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
    // Nothing has changed yet, so a file that cannot be read leaves the window on its current
    // document. Warnings alone do not stop the opening.
    if (!doc) return error;
    fHost.SetCurrentDocument(std::move(doc));
    // Leaves the plates of an EPS file shown earlier; this has to precede Fit, which measures
    // whichever of document or plates the canvas is showing.
    UseDocumentPlates();
    ResetHistory();
    ShowDocument();
    fCanvas->Fit();
    RememberRecent(path);
    // Only the first warning is spelled out, after the count of all of them.
    SetStatus(warnings.empty() ? "Opened " + path
                               : "Opened " + path + " (" + std::to_string(warnings.size()) + " import warnings: " +
                                     warnings[0] + ")");
    return {};
}

HostError DocumentWindow::SaveAs(const std::string& path)
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return {ErrorKind::NotFound, "no document is open to save as " + path};
    // Written before anything is recorded, so after a failure the document keeps its old path and
    // its old saved state.
    if (HostError error = WriteNativeDocument(*doc, path)) return error;
    doc->Set(doc->path, path);
    fSavedDocument = doc;
    // Read after the path is set, so that setting it cannot itself make the document count as
    // changed.
    fSavedState = doc->StepState();
    ShowDocument();
    RememberRecent(path);
    SetStatus("Saved " + path);
    return {};
}

// Unlike SaveAs, this leaves the document's path, saved state and the recent files alone. The
// extension picks the writer, and an unknown one is refused before anything is written.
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
        // At 150 dpi a page 612 points wide becomes 1275 pixels wide, whatever the zoom on the
        // screen.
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
    // The path is passed on as UTF-8. The "All files" filter also lets an EPS file through, which
    // OpenFile shows as plates.
    if (HostError error = OpenFile(std::string(dialog.GetPath().utf8_str()))) Fail(error);
}

void DocumentWindow::ChooseAndSaveAs()
{
    Document* doc = fHost.CurrentDocument();
    if (!doc) return;
    std::string name = BaseName(doc->path);
    // Swaps the last extension only: "a.b.svg" becomes "a.b.json". For a name without a dot rfind
    // gives npos, and substr then keeps the whole name.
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
    // The extension must come with its dot: ".pdf" gives "PDF files (*.pdf)|*.pdf".
    wxString wildcard = wxString::Format("%s files (*%s)|*%s", wxString(extension.substr(1)).Upper(), extension, extension);
    wxFileDialog dialog(this, "Export", wxEmptyString, wxString::FromUTF8(name), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    if (HostError error = Export(std::string(dialog.GetPath().utf8_str()))) Fail(error);
}

// Reads the list, newest first, and tolerates whatever the store holds: a missing or wrongly typed
// section gives an empty list, and entries that are not strings are passed over.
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
    // Removing the path before inserting it moves a known file to the front instead of listing it
    // twice: a, b, c becomes c, a, b when c is opened again. Paths are compared as plain text, so
    // two spellings of one file count as two.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    // A ninth path pushes out the oldest.
    if (files.size() > kRecentCount) files.resize(kRecentCount);
    // A store that cannot be written keeps the list in memory; the window goes on.
    (void)fHost.Preferences().Put(kPreferencePrefix, kRecentKey, nlohmann::json(files));
    UpdateRecentMenu();
}

}  // namespace zvhost
