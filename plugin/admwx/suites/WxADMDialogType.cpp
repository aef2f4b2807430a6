/*
 * Maps the dialog calls of the tool code onto WxADMDialog, a wxWidgets dialog that travels through
 * the interface as an opaque ADMDialogRef. Both ways of opening a dialog share one builder, which
 * constructs the window, lets the tool's init procedure add items and then fills in missing
 * default and cancel identifiers. A modeless dialog lives until the caller destroys it; a modal
 * one is run, read and destroyed within a single call. Most of the remaining procedures forward to
 * the dialog after a null test, so a null reference is harmless and yields null, false or no item.
 */
#include "admwx/suites/WxADMDialogType.h"

#include <clocale>
#include <cstdio>

#include <wx/button.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/ToolkitContext.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMList.h"
#include "admwx/widgets/WxWidgetsApp.h"

ADMDialogSuite3 wxADMDialogSuite3 = {};

void WxADMDialog3AcquireProc()
{
    ADMDialogSuite3& s = wxADMDialogSuite3;
    s.Create = WxDialogCreate;
    s.Modal = WxDialogModal;
    s.Destroy = WxDialogDestroy;
    s.SetDrawProc = WxDialogSetDrawProc;
    s.GetDrawProc = WxDialogGetDrawProc;
    s.DefaultDraw = WxDialogDefaultDraw;
    s.SetDestroyProc = WxDialogSetDestroyProc;
    s.GetDestroyProc = WxDialogGetDestroyProc;
    s.CreateTimer = WxDialogCreateTimer;
    s.SetUserData = WxDialogSetUserData;
    s.GetUserData = WxDialogGetUserData;
    s.GetPluginRef = WxDialogGetPluginRef;
    s.GetWindowRef = WxDialogGetWindowRef;
    s.Show = WxDialogShow;
    s.IsVisible = WxDialogIsVisible;
    s.SetLocalRect = WxDialogSetLocalRect;
    s.GetLocalRect = WxDialogGetLocalRect;
    s.SetBoundsRect = WxDialogSetBoundsRect;
    s.GetBoundsRect = WxDialogGetBoundsRect;
    s.Move = WxDialogMove;
    s.Size = WxDialogSize;
    s.Invalidate = WxDialogInvalidate;
    s.Update = WxDialogUpdate;
    s.SetText = WxDialogSetText;
    s.GetItem = WxDialogGetItem;
    s.CreateItem = WxDialogCreateItem;
    s.SetDefaultItemID = WxDialogSetDefaultItemID;
    s.GetDefaultItemID = WxDialogGetDefaultItemID;
    s.SetCancelItemID = WxDialogSetCancelItemID;
    s.GetCancelItemID = WxDialogGetCancelItemID;
    s.EndModal = WxDialogEndModal;
}

wxWindow* WxDialogWindow(ADMDialogRef dialog) { return ToWxADMDialog(dialog); }

namespace {

// Builds the dialog and runs its init procedure; null without a display (windows are GTK objects).
WxADMDialog* BuildDialog(SPPluginRef plugin, ADMInt32 dialogID, ADMDialogStyle style, ADMDialogInitProc initProc,
                         ADMUserData userData)
{
    WxADMDialog* dialog = new WxADMDialog(ToolkitParentWindow(), dialogID, style, userData);
    // The plug-in reference, like the user data given to the constructor, is in place before the
    // init procedure runs, so that procedure can read both.
    dialog->ADM_SetPluginRef(plugin);
    ADMDialogRef ref = ToADMDialogRef(dialog);
    if (initProc) initProc(ref);
    // This has to follow the init procedure: the identifiers it chose are respected, and the
    // default button can be found only once the items exist. Otherwise item 1 becomes the default
    // and item 2 the cancel item.
    if (WxDialogGetDefaultItemID(ref) == kADMNoItemID) WxDialogSetDefaultItemID(ref, 1);
    if (WxDialogGetCancelItemID(ref) == kADMNoItemID) WxDialogSetCancelItemID(ref, 2);
    return dialog;
}

}  // namespace

ADMDialogRef WxDialogCreate(SPPluginRef plugin, const char*, ADMInt32 dialogID, ADMDialogStyle style,
                            ADMDialogInitProc initProc, ADMUserData userData)
{
    // The name argument is not used; a title is set through WxDialogSetText. Nothing here shows
    // the window, which is left to WxDialogShow or the init procedure.
    if (!WxGuiAvailable()) {
        AlertNoDisplay();
        return nullptr;
    }
    return ToADMDialogRef(BuildDialog(plugin, dialogID, style, initProc, userData));
}

ADMInt32 TranslateModalResult(ADMInt32 result, ADMInt32 defaultItemID, ADMInt32 cancelItemID)
{
    // With default item 1 and cancel item 2, 5100 gives 1, 5101 gives 2, and a tool's own result
    // such as 7 stays 7.
    if (result == kWxOKID) return defaultItemID;
    if (result == kWxCancelID) return cancelItemID;
    return result;
}

ADMInt32 WxDialogModal(SPPluginRef plugin, const char*, ADMInt32 dialogID, ADMDialogStyle style,
                       ADMDialogInitProc initProc, ADMUserData userData)
{
    if (!WxGuiAvailable()) {
        // Nothing is built: the init procedure would create controls, which needs the display.
        AlertNoDisplay();
        // The init procedure has not run at this point, so anything it would have written to the
        // user data is still as the caller left it.
        return kNoDisplayModalResult;
    }
    // Numbers in the dialog are shown and read in the user's locale while it runs.
    char previousLocale[256];
    const char* current = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the query
    // returned.
    std::snprintf(previousLocale, sizeof previousLocale, "%s", current ? current : "C");
    // The switch comes before the dialog is built, so that numbers the init procedure writes into
    // items already have the user's decimal sign.
    if (const char* locale = ToolkitSavedLocale()) std::setlocale(LC_ALL, locale);

    WxADMDialog* dialog = BuildDialog(plugin, dialogID, style, initProc, userData);
    ADMDialogRef ref = ToADMDialogRef(dialog);
    ADMInt32 result = dialog->ShowModal();
    // The identifiers belong to the dialog and must be read before it is destroyed.
    result = TranslateModalResult(result, WxDialogGetDefaultItemID(ref), WxDialogGetCancelItemID(ref));
    dialog->Destroy();

    // LC_ALL applies to the whole process, so a return added between the switch and this line
    // would leave the user's locale in force for the host as well.
    std::setlocale(LC_ALL, previousLocale);
    return result;
}

void WxDialogDestroy(ADMDialogRef dialog)
{
    if (dialog) ToWxADMDialog(dialog)->Destroy();
}

void WxDialogSetDrawProc(ADMDialogRef dialog, ADMDialogDrawProc proc)
{
    if (dialog) ToWxADMDialog(dialog)->ADM_SetDrawProc(proc);
}

ADMDialogDrawProc WxDialogGetDrawProc(ADMDialogRef dialog)
{
    return dialog ? ToWxADMDialog(dialog)->ADM_GetDrawProc() : nullptr;
}

void WxDialogDefaultDraw(ADMDialogRef, ADMDrawerRef) {}

void WxDialogSetDestroyProc(ADMDialogRef dialog, ADMDialogDestroyProc proc)
{
    if (dialog) ToWxADMDialog(dialog)->ADM_SetDestroyProc(proc);
}

ADMDialogDestroyProc WxDialogGetDestroyProc(ADMDialogRef dialog)
{
    return dialog ? ToWxADMDialog(dialog)->ADM_GetDestroyProc() : nullptr;
}

// Dialogs have no timers (items do).
ADMTimerRef WxDialogCreateTimer(ADMDialogRef, ai::uint32, ADMActionMask, ADMDialogTimerProc, ADMDialogTimerAbortProc)
{
    return nullptr;
}

void WxDialogSetUserData(ADMDialogRef dialog, ADMUserData data)
{
    if (dialog) ToWxADMDialog(dialog)->ADM_SetUserData(data);
}

ADMUserData WxDialogGetUserData(ADMDialogRef dialog)
{
    return dialog ? ToWxADMDialog(dialog)->ADM_GetUserData() : nullptr;
}

SPPluginRef WxDialogGetPluginRef(ADMDialogRef dialog)
{
    return dialog ? ToWxADMDialog(dialog)->ADM_GetPluginRef() : nullptr;
}

// The host application's window, not the dialog's: callers use it as a parent for host windows.
void* WxDialogGetWindowRef(ADMDialogRef)
{
    return static_cast<void*>(ToolkitParentWindow());
}

void WxDialogShow(ADMDialogRef dialog, ADMBoolean show)
{
    if (dialog) ToWxADMDialog(dialog)->Show(show != 0);
}

ADMBoolean WxDialogIsVisible(ADMDialogRef dialog) { return dialog && ToWxADMDialog(dialog)->IsShown(); }

void WxDialogSetLocalRect(ADMDialogRef dialog, const ADMRect* rect)
{
    // Only the size of the rectangle matters: {10, 10, 210, 110} makes the client area 200 by 100
    // and leaves the window where it is.
    if (dialog && rect) ToWxADMDialog(dialog)->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
}

void WxDialogGetLocalRect(ADMDialogRef dialog, ADMRect* rect)
{
    if (!dialog || !rect) return;
    wxSize size = ToWxADMDialog(dialog)->GetClientSize();
    *rect = ADMRect{0, 0, size.GetWidth(), size.GetHeight()};
}

void WxDialogSetBoundsRect(ADMDialogRef dialog, const ADMRect* rect)
{
    if (!dialog || !rect) return;
    WxADMDialog* d = ToWxADMDialog(dialog);
    // Left and top place the window itself, while the size applies to its client area without
    // title bar and borders.
    d->Move(rect->left, rect->top);
    d->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
}

void WxDialogGetBoundsRect(ADMDialogRef dialog, ADMRect* rect)
{
    if (!dialog || !rect) return;
    WxADMDialog* d = ToWxADMDialog(dialog);
    wxPoint p = d->GetPosition();
    // The client size is used to match WxDialogSetBoundsRect: {100, 50, 400, 250} is set as
    // position 100, 50 and size 300 by 200, and adds up to the same rectangle here.
    wxSize size = d->GetClientSize();
    *rect = ADMRect{p.x, p.y, p.x + size.GetWidth(), p.y + size.GetHeight()};
}

void WxDialogMove(ADMDialogRef dialog, ADMInt32 x, ADMInt32 y)
{
    if (dialog) ToWxADMDialog(dialog)->Move(x, y);
}

void WxDialogSize(ADMDialogRef dialog, ADMInt32 width, ADMInt32 height)
{
    if (dialog) ToWxADMDialog(dialog)->SetClientSize(width, height);
}

void WxDialogInvalidate(ADMDialogRef dialog)
{
    // Marks the whole window for repainting, background included; the painting follows with a
    // later paint event, or at once through WxDialogUpdate.
    if (dialog) ToWxADMDialog(dialog)->Refresh(true);
}

void WxDialogUpdate(ADMDialogRef dialog)
{
    if (dialog) ToWxADMDialog(dialog)->Update();
}

void WxDialogSetText(ADMDialogRef dialog, const char* text)
{
    // FromUTF8 yields an empty string for malformed UTF-8, so text in another encoding has to be
    // converted first. A null text leaves the title alone.
    if (dialog && text) ToWxADMDialog(dialog)->SetTitle(wxString::FromUTF8(ai::DisplayTextToUTF8(text).c_str()));
}

ADMItemRef WxDialogGetItem(ADMDialogRef dialog, ADMInt32 itemID)
{
    return dialog ? ToADMItemRef(ToWxADMDialog(dialog)->ADM_GetItem(itemID)) : nullptr;
}

ADMItemRef WxDialogCreateItem(ADMDialogRef dialog, ADMInt32 itemID, ADMItemType type, const ADMRect* bounds,
                              ADMItemInitProc initProc, ADMUserData userData)
{
    // Items are created through the Item suite's record, whose slot is empty until that suite has
    // been acquired; before that, the answer is null.
    if (!wxADMItemSuite4.Create) return nullptr;
    return wxADMItemSuite4.Create(dialog, itemID, type, bounds, initProc, userData);
}

void WxDialogSetDefaultItemID(ADMDialogRef dialog, ADMInt32 itemID)
{
    if (!dialog) return;
    WxADMDialog* d = ToWxADMDialog(dialog);
    WxADMItem* item = d->ADM_GetItem(itemID);
    // An identifier without an item leaves control null, which clears the dialog's default control
    // below.
    wxWindow* control = item ? item->ADM_GetWxWindowRef() : nullptr;
    // A button is made the default button, so that Return activates it.
    if (wxButton* button = wxDynamicCast(control, wxButton))
        button->SetDefault();
    else
        d->SetDefaultItem(control);
    // The identifier is stored even when no item has it yet, so WxDialogGetDefaultItemID can still
    // report it.
    d->SetAffirmativeId(itemID);
}

ADMInt32 WxDialogGetDefaultItemID(ADMDialogRef dialog)
{
    if (!dialog) return kADMNoItemID;
    WxADMDialog* d = ToWxADMDialog(dialog);
    // An actual default control takes precedence over the stored identifier.
    if (wxWindow* control = d->GetDefaultItem()) return control->GetId();
    // A default identifier that no item has (the library's own OK stands for "none set").
    return d->GetAffirmativeId() == wxID_OK ? kADMNoItemID : d->GetAffirmativeId();
}

void WxDialogSetCancelItemID(ADMDialogRef dialog, ADMInt32 itemID)
{
    // wxWidgets uses this identifier when Escape is pressed or the window is closed. Unlike the
    // default item, no control is looked up here, so the item may be created later.
    if (dialog) ToWxADMDialog(dialog)->SetEscapeId(itemID);
}

ADMInt32 WxDialogGetCancelItemID(ADMDialogRef dialog)
{
    return dialog ? ToWxADMDialog(dialog)->GetEscapeId() : kADMNoItemID;
}

// The cancel flag is not used: the result identifier says which item ended the dialog.
void WxDialogEndModal(ADMDialogRef dialog, ADMInt32 modalResultID, ADMBoolean)
{
    if (!dialog) return;
    WxADMDialog* d = ToWxADMDialog(dialog);
    // EndModal is valid only while the modal loop runs; a modeless dialog is left open. The
    // identifier given here is what ShowModal returns in WxDialogModal.
    if (d->IsModal()) d->EndModal(modalResultID);
}
