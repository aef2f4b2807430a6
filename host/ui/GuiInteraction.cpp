#include "ui/GuiInteraction.h"

#include <algorithm>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "app/Display.h"

namespace zvhost {

namespace {

const char kCaption[] = "zvhost";

// The window the person is working in (a plug-in dialog, say), so the new one opens over it.
wxWindow* ActiveTopWindow()
{
    // With no active window the result is null, and the dialog opens without a parent.
    wxWindow* w = wxGetActiveWindow();
    return w ? wxGetTopLevelParent(w) : nullptr;
}

}  // namespace

GuiInteraction::GuiInteraction(BatchInteraction& fallback) : fBatch(fallback) {}
GuiInteraction::~GuiInteraction() = default;

void GuiInteraction::Progress(const std::string& caption, int current, int max)
{
    if (!DisplayIsOpen()) return fBatch.Progress(caption, current, max);
    if (max <= 0) max = 1;
    const int value = std::clamp(current, 0, max);
    if (fProgress && fProgress->GetRange() != max) fProgress.reset();
    if (!fProgress) {
        fCancelled = false;
        // Hidden at the last step: without that, the window would wait there for a person to close it.
        fProgress = std::make_unique<wxProgressDialog>(kCaption, wxString::FromUTF8(caption), max, ActiveTopWindow(),
                                                       wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME |
                                                           wxPD_AUTO_HIDE);
    }
    if (!fProgress->Update(value, wxString::FromUTF8(caption))) fCancelled = true;
    // A finished window takes no more steps; a later step opens a new one.
    if (value >= max) fProgress.reset();
}

void GuiInteraction::EndProgress()
{
    fProgress.reset();
    fBatch.EndProgress();
}

bool GuiInteraction::CancelRequested()
{
    // Cancel pressed between two steps is seen at the next question.
    if (fProgress && !fCancelled && fProgress->WasCancelled()) fCancelled = true;
    return fCancelled;
}

void GuiInteraction::Alert(AlertKind kind, const std::string& text)
{
    if (!DisplayIsOpen()) return fBatch.Alert(kind, text);
    EndProgress();
    long icon = kind == AlertKind::Error ? wxICON_ERROR : wxICON_INFORMATION;
    wxMessageDialog dialog(ActiveTopWindow(), wxString::FromUTF8(text), kCaption, wxOK | icon);
    dialog.ShowModal();
}

bool GuiInteraction::AskYesNo(const std::string& text)
{
    if (!DisplayIsOpen()) return fBatch.AskYesNo(text);
    EndProgress();
    wxMessageDialog dialog(ActiveTopWindow(), wxString::FromUTF8(text), kCaption, wxYES_NO | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}

bool GuiInteraction::ChooseSaveFile(const std::string& title, const std::string& defaultName,
                                    const std::string& location, std::string& path)
{
    if (!DisplayIsOpen()) return fBatch.ChooseSaveFile(title, defaultName, location, path);
    EndProgress();
    // `location` is a folder to start in, or a file chosen before (its folder, and its name when
    // no other name is proposed).
    wxString folder, name = wxString::FromUTF8(defaultName);
    if (!location.empty()) {
        wxString where = wxString::FromUTF8(location);
        if (wxFileName::DirExists(where)) {
            folder = where;
        } else {
            wxFileName file(where);
            folder = file.GetPath();
            if (name.empty()) name = file.GetFullName();
        }
    }
    wxFileDialog dialog(ActiveTopWindow(), wxString::FromUTF8(title), folder, name, wxFileSelectorDefaultWildcardStr,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = std::string(dialog.GetPath().utf8_str());
    return true;
}

bool GuiInteraction::ChooseFolder(const std::string& title, std::string& path)
{
    if (!DisplayIsOpen()) return fBatch.ChooseFolder(title, path);
    EndProgress();
    wxDirDialog dialog(ActiveTopWindow(), wxString::FromUTF8(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = std::string(dialog.GetPath().utf8_str());
    return true;
}

}  // namespace zvhost
