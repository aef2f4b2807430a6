/*
 * Puts each alert, question or chooser to the person in a modal wx dialog. Each of the four
 * methods asks DisplayIsOpen() afresh and, while no display is open, passes the whole request to
 * fBatch, so one run can get answers from both. With a display, fBatch's progress is ended before
 * the dialog opens over the active top-level window. Text goes in and chosen paths come out as
 * UTF-8.
 */
#include "ui/GuiInteraction.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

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

void GuiInteraction::Alert(AlertKind kind, const std::string& text)
{
    if (!DisplayIsOpen()) return fBatch.Alert(kind, text);
    fBatch.EndProgress();
    long icon = kind == AlertKind::Error ? wxICON_ERROR : wxICON_INFORMATION;
    wxMessageDialog dialog(ActiveTopWindow(), wxString::FromUTF8(text), kCaption, wxOK | icon);
    dialog.ShowModal();
}

bool GuiInteraction::AskYesNo(const std::string& text)
{
    if (!DisplayIsOpen()) return fBatch.AskYesNo(text);
    fBatch.EndProgress();
    wxMessageDialog dialog(ActiveTopWindow(), wxString::FromUTF8(text), kCaption, wxYES_NO | wxICON_QUESTION);
    // Anything but Yes, including closing the box, counts as no.
    return dialog.ShowModal() == wxID_YES;
}

bool GuiInteraction::ChooseSaveFile(const std::string& title, const std::string& defaultName,
                                    const std::string& location, std::string& path)
{
    if (!DisplayIsOpen()) return fBatch.ChooseSaveFile(title, defaultName, location, path);
    fBatch.EndProgress();
    // `location` is a folder to start in, or a file chosen before (its folder, and its name when
    // no other name is proposed).
    wxString folder, name = wxString::FromUTF8(defaultName);
    // With "/a/b.txt", not an existing folder, the chooser starts in "/a" and proposes "b.txt"
    // only if defaultName is empty. A folder that does not exist yet is split the same way, its
    // last part taken as a file name.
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
    // On cancel `path` keeps the caller's value.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = std::string(dialog.GetPath().utf8_str());
    return true;
}

bool GuiInteraction::ChooseFolder(const std::string& title, std::string& path)
{
    if (!DisplayIsOpen()) return fBatch.ChooseFolder(title, path);
    fBatch.EndProgress();
    wxDirDialog dialog(ActiveTopWindow(), wxString::FromUTF8(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = std::string(dialog.GetPath().utf8_str());
    return true;
}

}  // namespace zvhost
