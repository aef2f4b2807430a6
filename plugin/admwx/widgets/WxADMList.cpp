/*
 * Gives a list box, a combo box or a popup menu one shared interface of rows, each row paired with
 * an entry object. Each operation asks which kind of control it has and forwards to it, so the
 * toolkit holds the row texts, while entry pointers sit in the control's item data or, for a menu,
 * in a parallel vector. Plug-in procedures are stored here and run from the event handlers, which
 * find the entry concerned and wrap the event in a notifier, tracker or drawer. Custom-drawn list
 * box rows are rendered into pictures that the control then shows. Once the control is destroyed,
 * queries fall back to empty answers.
 */
#include "admwx/widgets/WxADMList.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "admwx/ToolkitContext.h"
#include "admwx/widgets/MyListCtrl.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMEntry.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMNotifier.h"
#include "admwx/widgets/WxADMTracker.h"

namespace {

// The entry a button went down on; drags and button-up events go to it. One for all lists.
WxADMEntry* sTrackedEntry = nullptr;

// Both casts are unchecked, so call them only after IsListBox or IsComboBox has confirmed the kind
// of control.
wxListCtrl* ListBox(wxWindow* control) { return static_cast<wxListCtrl*>(control); }
wxComboBox* Combo(wxWindow* control) { return static_cast<wxComboBox*>(control); }

// A menu row's item: its identifier is its position (RenumberMenu keeps it so).
wxMenuItem* MenuRow(wxMenu* menu, ai::int32 index)
{
    // The range is tested here so that callers can pass any index and only have to test for a null
    // item.
    if (index < 0 || (size_t)index >= menu->GetMenuItemCount()) return nullptr;
    return menu->FindItemByPosition((size_t)index);
}

// The library refuses menu items without a label: an empty text is shown as one space.
const char* const kEmptyMenuLabel = " ";
wxString MenuLabel(const wxString& text) { return text.empty() ? wxString(kEmptyMenuLabel) : text; }

// Gives every menu item its position as identifier (separators keep theirs), so that the item a
// person chooses names its row even after rows were inserted or removed before it.
void RenumberMenu(wxMenu* menu)
{
    // Example: inserting at row 1 of a menu with identifiers 0, 1, 2 gives 0, 1, 1, 2 for a
    // moment; this pass makes them 0, 1, 2, 3.
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (!item->IsSeparator()) item->SetId((int)i);
    }
}

}  // namespace

// Attaches to an existing control without taking ownership of it. A null control leaves a list
// without rows.
WxADMList::WxADMList(wxWindow* control) : fControl(control)
{
    if (!control) return;
    int width = control->GetSize().GetWidth();
    fEntryTextRect = wxRect(0, 0, width, 20);
    // Clears fControl when the window dies first, so that neither the destructor nor a later call
    // touches a destroyed window.
    control->Bind(wxEVT_DESTROY, &WxADMList::ControlDestroyed, this);
    if (IsListBox()) {
        // Row pictures as wide as the control; their height is also the rows' least height.
        fRowImages = new wxImageList(std::max(1, width), kRowPictureHeight, true);
        // SetImageList leaves ownership with the caller, so the destructor has to detach and
        // delete the pictures itself.
        ListBox(control)->SetImageList(fRowImages, wxIMAGE_LIST_SMALL);
    }
}

WxADMList::WxADMList(wxMenu* menu) : fMenu(menu) {}

// Detaches from the control or menu before freeing anything, because either may outlive the list
// and would otherwise call handlers on a deleted object or use deleted row pictures.
WxADMList::~WxADMList()
{
    if (fControl) {
        fControl->Unbind(wxEVT_DESTROY, &WxADMList::ControlDestroyed, this);
        if (IsListBox()) {
            // Relies on every control that passes IsListBox being a MyListCtrl, which keeps a
            // pointer back to this list.
            auto* listBox = static_cast<MyListCtrl*>(fControl);
            listBox->SetWxADMList(nullptr);
            listBox->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
        } else if (IsComboBox()) {
            fControl->Unbind(wxEVT_COMBOBOX, &WxADMList::NotifyCallBack, this);
        }
    }
    if (fMenu) fMenu->Unbind(wxEVT_MENU, &WxADMList::NotifyCallBack, this);
    delete fRowImages;
    // Taken out first: each entry's destructor asks its list to forget it.
    std::vector<WxADMEntry*> owned;
    // With fOwned already empty, the search in ForgetEntry finds nothing, so the vector being
    // walked here is not changed during the loop.
    owned.swap(fOwned);
    for (WxADMEntry* entry : owned) delete entry;
}

// Takes over freeing an entry, once, and only if the entry names this list as its own. An entry of
// another list can be shown in a row here but is not deleted with this list. The search for
// duplicates matters because ADM_Append on a list box reaches this method twice.
void WxADMList::Own(WxADMEntry* entry)
{
    if (entry && entry->ADM_GetList() == this && std::find(fOwned.begin(), fOwned.end(), entry) == fOwned.end())
        fOwned.push_back(entry);
}

void WxADMList::ControlDestroyed(wxWindowDestroyEvent& event)
{
    // Children of the control report their destruction through it too.
    if (event.GetEventObject() == fControl) fControl = nullptr;
    // Passed on so that other handlers of the window's destruction still run.
    event.Skip();
}

bool WxADMList::IsListBox() const
{
    // Compares the exact run-time class name. A subclass that registers its own wxWidgets class
    // name would match neither this test nor IsComboBox, and its rows would be ignored.
    return fControl && fControl->GetClassInfo()->GetClassName() == wxString("wxListCtrl");
}

bool WxADMList::IsComboBox() const
{
    return fControl && fControl->GetClassInfo()->GetClassName() == wxString("wxComboBox");
}

WxADMItem* WxADMList::ADM_GetItem() const
{
    // The item is found through the control's client data, so menus, and lists whose control is
    // gone, have no item.
    return fControl ? static_cast<WxADMItem*>(fControl->GetClientData()) : nullptr;
}

// ---- rows ----

ai::int32 WxADMList::ADM_GetCount() const
{
    if (IsListBox()) return (ai::int32)ListBox(fControl)->GetItemCount();
    if (IsComboBox()) return (ai::int32)Combo(fControl)->GetCount();
    if (fMenu) return (ai::int32)fMenu->GetMenuItemCount();
    return 0;
}

// Returns null for an index out of range. A menu can also have more items than fMenuEntries has
// slots, for example when it already had items on arrival, hence the second size test.
WxADMEntry* WxADMList::ADM_GetEntry(ai::int32 index) const
{
    if (index < 0 || index >= ADM_GetCount()) return nullptr;
    if (IsListBox()) return reinterpret_cast<WxADMEntry*>(ListBox(fControl)->GetItemData(index));
    if (IsComboBox()) return static_cast<WxADMEntry*>(Combo(fControl)->GetClientData((unsigned)index));
    if (fMenu) return (size_t)index < fMenuEntries.size() ? fMenuEntries[(size_t)index] : nullptr;
    return nullptr;
}

void WxADMList::ShrinkComboFont()
{
    // A combo box too narrow for its longest entry gets a smaller font.
    if (fControl->GetSize().GetWidth() < fControl->GetBestSize().GetWidth()) {
        // Starts from the normal font, not the control's current one, so repeated calls do not
        // shrink it further: with a normal size of 10 the result is 8 each time.
        wxFont font = *wxNORMAL_FONT;
        font.SetPointSize(font.GetPointSize() - 2);
        fControl->SetFont(font);
    }
}

// The index is clamped to 0 through the row count: with three rows, 7 becomes 3 and -2 becomes 0.
// The entry is taken over first, so it is freed with the list even if the control refuses the row.
void WxADMList::ADM_Insert(const wxString& text, ai::int32 index, WxADMEntry* entry)
{
    Own(entry);
    // The library refuses positions past the end: such an entry is appended.
    index = std::max(0, std::min(index, ADM_GetCount()));
    if (IsListBox()) {
        wxListCtrl* listBox = ListBox(fControl);
        long row = listBox->InsertItem(index, text);
        if (row < 0) return;
        listBox->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(entry));
        // Column 1 starts with no text and no picture (-1); RenderRows later puts the drawn
        // picture there.
        listBox->SetItem(row, 1, wxEmptyString, -1);
    } else if (IsComboBox()) {
        Combo(fControl)->Insert(text, (unsigned)index, static_cast<void*>(entry));
        ShrinkComboFont();
    } else if (fMenu) {
        // The new item briefly shares its identifier with the row it pushes down, so the
        // renumbering has to follow.
        fMenu->InsertCheckItem((size_t)index, index, MenuLabel(text));
        RenumberMenu(fMenu);
        // Keeps the insert position inside the vector when it has fewer slots than the menu has
        // items.
        size_t at = std::min((size_t)index, fMenuEntries.size());
        fMenuEntries.insert(fMenuEntries.begin() + (std::ptrdiff_t)at, entry);
    }
}

void WxADMList::ADM_Append(const wxString& text, WxADMEntry* entry)
{
    Own(entry);
    if (IsListBox()) {
        ADM_Insert(text, ADM_GetCount(), entry);
    } else if (IsComboBox()) {
        Combo(fControl)->Append(text, static_cast<void*>(entry));
        ShrinkComboFont();
    } else if (fMenu) {
        // The old item count is the new row's position, so an append needs no renumbering.
        fMenu->AppendCheckItem((int)fMenu->GetMenuItemCount(), MenuLabel(text));
        fMenuEntries.push_back(entry);
    }
}

// Removes the row but leaves fOwned alone, so this method does not free the entry. An index out of
// range leaves the rows as they are.
void WxADMList::ADM_Delete(ai::int32 index)
{
    if (index < 0) return;
    if (IsListBox()) {
        if (index < ADM_GetCount()) ListBox(fControl)->DeleteItem(index);
    } else if (IsComboBox()) {
        if (index < ADM_GetCount()) Combo(fControl)->Delete((unsigned)index);
    } else if (fMenu) {
        if (wxMenuItem* item = MenuRow(fMenu, index)) fMenu->Delete(item);
        // Closes the gap in the identifiers: after row 1 of three is deleted, the item with
        // identifier 2 gets 1.
        RenumberMenu(fMenu);
        if ((size_t)index < fMenuEntries.size()) fMenuEntries.erase(fMenuEntries.begin() + index);
    }
}

void WxADMList::ADM_ChangeSeparator(ai::int32 index)
{
    wxMenuItem* item = fMenu ? MenuRow(fMenu, index) : nullptr;
    if (!item || item->IsSeparator()) return;
    fMenu->Delete(item);
    // The separator takes the same position, so the other rows keep their identifiers, and
    // fMenuEntries is left alone so that the row still has its entry.
    fMenu->InsertSeparator((size_t)index);
}

void WxADMList::ADM_CheckMenuItem(ai::int32 index, bool check)
{
    wxMenuItem* item = fMenu ? MenuRow(fMenu, index) : nullptr;
    if (item && item->IsCheckable()) item->Check(check);
}

wxString WxADMList::ADM_GetString(ai::int32 index) const
{
    if (index < 0) return wxString();
    if (IsListBox()) return index < ADM_GetCount() ? ListBox(fControl)->GetItemText(index, 0) : wxString();
    if (IsComboBox()) return index < ADM_GetCount() ? Combo(fControl)->GetString((unsigned)index) : wxString();
    if (fMenu) {
        wxMenuItem* item = MenuRow(fMenu, index);
        // Turns the one-space placeholder back into an empty text, so callers get back the empty
        // string they set. Separators read as empty too.
        if (!item || item->IsSeparator() || item->GetItemLabel() == kEmptyMenuLabel) return wxString();
        return item->GetItemLabel();
    }
    return wxString();
}

void WxADMList::ADM_SetString(ai::int32 index, const wxString& text)
{
    if (index < 0) return;
    if (IsListBox()) {
        if (index < ADM_GetCount()) ListBox(fControl)->SetItemText(index, text);
    } else if (IsComboBox()) {
        if (index < ADM_GetCount()) Combo(fControl)->SetString((unsigned)index, text);
    } else if (fMenu) {
        wxMenuItem* item = MenuRow(fMenu, index);
        if (item && !item->IsSeparator()) item->SetItemLabel(MenuLabel(text));
    }
}

ai::int32 WxADMList::ADM_GetSelectedCount() const
{
    if (IsListBox()) return (ai::int32)ListBox(fControl)->GetSelectedItemCount();
    if (IsComboBox()) return Combo(fControl)->GetSelection() == wxNOT_FOUND ? 0 : 1;
    return 0;
}

// Returns the first selected row of a list box, or -1 if there is none. For a popup menu it is the
// choice from the last ADM_DisplayMenu, which starts by clearing the previous one.
ai::int32 WxADMList::ADM_GetSelection() const
{
    if (IsListBox()) return (ai::int32)ListBox(fControl)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (IsComboBox()) {
        int selection = Combo(fControl)->GetSelection();
        return selection == wxNOT_FOUND ? -1 : selection;
    }
    if (IsPopupMenu()) return fMenuSelection == kNoMenuSelection ? -1 : fMenuSelection;
    return -1;
}

// An index out of range, such as -1, clears the selection. Menus ignore the call, since their
// selection comes only from the user's choice.
void WxADMList::ADM_SetSelection(ai::int32 index)
{
    bool inRange = index >= 0 && index < ADM_GetCount();
    if (IsListBox()) {
        wxListCtrl* listBox = ListBox(fControl);
        // Changing the item state raises selection events while the call is still running;
        // NotifyCallBack drops them during this time, so the plug-in is told only of changes made
        // by the user.
        fSelecting = true;
        if (inRange) {
            listBox->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        } else {
            for (long row = listBox->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
                 row = listBox->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
                listBox->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        }
        fSelecting = false;
    } else if (IsComboBox()) {
        Combo(fControl)->SetSelection(inRange ? index : wxNOT_FOUND);
    }
}

bool WxADMList::ADM_IsActive(ai::int32 index) const
{
    if (index < 0) return false;
    if (IsListBox())
        return index < ADM_GetCount() && ListBox(fControl)->GetItemState(index, wxLIST_STATE_SELECTED) != 0;
    if (IsComboBox()) return index == Combo(fControl)->GetSelection();
    if (IsPopupMenu()) return index == fMenuSelection;
    return false;
}

bool WxADMList::ADM_GetRowRect(ai::int32 index, wxRect& rect) const
{
    if (!IsListBox() || index < 0 || index >= ADM_GetCount()) return false;
    return ListBox(fControl)->GetItemRect(index, rect, wxLIST_RECT_BOUNDS);
}

void WxADMList::ADM_RefreshRow(ai::int32 index)
{
    if (IsListBox() && index >= 0 && index < ADM_GetCount()) ListBox(fControl)->RefreshItem(index);
}

// Tests the rows one by one, in the control's client coordinates, and returns -1 for a point
// outside them all.
ai::int32 WxADMList::RowAt(const wxPoint& point) const
{
    ai::int32 count = ADM_GetCount();
    wxRect rect;
    for (ai::int32 i = 0; i < count; ++i)
        if (ADM_GetRowRect(i, rect) && rect.Contains(point)) return i;
    return -1;
}

// ---- popup menus ----

void WxADMList::ADM_DisplayMenu(ADMDialogRef dialog, ADMPoint point)
{
    if (!IsPopupMenu()) return;
    fMenuSelection = kNoMenuSelection;
    wxWindow* window = WxDialogWindow(dialog);
    if (!window) window = ToolkitParentWindow();
    if (!window && wxTheApp) window = wxTheApp->GetTopWindow();
    if (!window) return;  // a popup menu needs a window to open over
    int chosen = window->GetPopupMenuSelectionFromUser(*fMenu, wxPoint(point.x, point.y));
    fMenuSelection = chosen == wxID_NONE ? kNoMenuSelection : chosen;
}

// ---- procedures ----

void WxADMList::ADM_SetNotifyProc(ADMEntryNotifyProc proc)
{
    fNotifyProc = proc;
    // List boxes are notified through MyListCtrl. At most one binding per list.
    if (IsComboBox()) {
        fControl->Unbind(wxEVT_COMBOBOX, &WxADMList::NotifyCallBack, this);
        if (proc) fControl->Bind(wxEVT_COMBOBOX, &WxADMList::NotifyCallBack, this);
    } else if (fMenu) {
        fMenu->Unbind(wxEVT_MENU, &WxADMList::NotifyCallBack, this);
        if (proc) fMenu->Bind(wxEVT_MENU, &WxADMList::NotifyCallBack, this);
    }
}

void WxADMList::ADM_SetDrawProc(ADMEntryDrawProc proc)
{
    if (!IsListBox()) return;
    fDrawProc = proc;
    // The repaint leads to DrawCallBack, which renders the rows with the new procedure.
    fControl->Refresh();
}

void WxADMList::ADM_SetTrackProc(ADMEntryTrackProc proc)
{
    // Menus are not tracked. List boxes are tracked through MyListCtrl by the mask; a combo box
    // has no rows to hand a tracker to, so its procedure is only stored.
    if (!fControl) return;
    fTrackProc = proc;
}

void WxADMList::ADM_SetMask(ai::uint32 mask)
{
    // MouseTrackCallBack reads the mask at each event, so a change applies from the next event on.
    fMask = mask;
    if (fTrackProc) ADM_SetTrackProc(fTrackProc);
}

ADMRect WxADMList::ADM_GetEntryTextRect() const
{
    return ADMRect{fEntryTextRect.x, fEntryTextRect.y, fEntryTextRect.x + fEntryTextRect.width,
                   fEntryTextRect.y + fEntryTextRect.height};
}

void WxADMList::ADM_SetEntryTextRect(const ADMRect& rect)
{
    // Converts edges to a width and height: left 10 and right 110 are kept as x 10 and width 100,
    // and ADM_GetEntryTextRect adds them up again.
    fEntryTextRect = wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// ---- event handlers ----

void WxADMList::NotifyCallBack(wxCommandEvent& event)
{
    event.Skip();
    if (fSelecting) return;
    // The first chosen row; a menu's rows are never chosen here (its choice is the menu selection).
    ai::int32 row = -1;
    if (IsListBox()) {
        row = (ai::int32)ListBox(fControl)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    } else if (IsComboBox()) {
        int selection = Combo(fControl)->GetSelection();
        row = selection == wxNOT_FOUND ? -1 : selection;
    }
    if (row < 0 || !fNotifyProc) return;
    // The notifier lives on the stack, so the plug-in may use its reference only during the call.
    WxADMNotifier notifier(this, kADMUserChangedNotifier);
    fNotifyProc(ToADMEntryRef(ADM_GetEntry(row)), ToADMNotifierRef(&notifier));
}

// Draws each row into a picture through the draw procedure and assigns it to column 1. Returns
// false, having drawn nothing, when this is not a list box or no draw procedure is set, so that
// the caller lets the control paint itself.
bool WxADMList::RenderRows()
{
    if (!IsListBox() || !fDrawProc || !fRowImages) return false;
    wxListCtrl* listBox = ListBox(fControl);
    // Emptying the picture list makes the indices start at 0 again, so row i gets picture i on
    // each pass and rows already showing it need no update.
    fRowImages->RemoveAll();
    ai::int32 count = ADM_GetCount();
    // Every picture has the picture list's size (the list refuses others); the draw procedure
    // draws in row coordinates, (0, 0) at the picture's top-left corner.
    wxSize size = fRowImages->GetSize();
    wxColour background = fControl->GetBackgroundColour();
    for (ai::int32 i = 0; i < count; ++i) {
        wxBitmap picture(size.GetWidth(), size.GetHeight(), wxBITMAP_SCREEN_DEPTH);
        {
            // The inner block ends the drawing context before the bitmap is added to the picture
            // list; a bitmap must not be used elsewhere while it is still selected into a context.
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(background.IsOk() ? background : *wxWHITE));
            dc.Clear();
            dc.SetFont(*wxSMALL_FONT);
            WxADMEntry* entry = ADM_GetEntry(i);
            // A row without an entry is not drawn, but still gets a plain background picture,
            // which keeps picture and row numbers in step.
            ADMDrawerRef drawer = entry ? WxCreateDrawerForDC(&dc) : nullptr;
            if (drawer) {
                fDrawProc(ToADMEntryRef(entry), drawer);
                WxDeleteDrawer(drawer);
            }
        }
        int image = fRowImages->Add(picture);
        // Only a changed image index repaints the row, so painting does not paint again.
        wxListItem shown;
        shown.SetId(i);
        shown.SetColumn(1);
        shown.SetMask(wxLIST_MASK_IMAGE);
        if (!listBox->GetItem(shown) || shown.GetImage() != image) listBox->SetItemColumnImage(i, 1, image);
    }
    return true;
}

void WxADMList::DrawCallBack(wxPaintEvent& event)
{
    // The control's own paint is not passed on; its rows are painted by its row window.
    if (!RenderRows()) event.Skip();
}

// Hands a mouse event to the plug-in's track procedure. If the procedure returns true the event is
// skipped and the control handles it as usual; if it returns false the event stops here.
void WxADMList::MouseTrackCallBack(wxMouseEvent& event)
{
    if (!IsListBox() || !fTrackProc) {
        event.Skip();
        return;
    }
    // Only moves without a button held are filtered by the mask here; wxWidgets reports moves with
    // a button down as dragging.
    if (event.Moving() && !(fMask & kADMMouseMoveMask)) {
        event.Skip();
        return;
    }
    // Drags and releases stay with the tracked entry even when the pointer has left its row, so a
    // plug-in sees a gesture through to its end.
    bool toTracked = event.Dragging() || event.LeftUp() || event.RightUp();
    if (toTracked && sTrackedEntry) {
        // Points relative to the tracked entry's row.
        wxRect row;
        // The row's top is passed as an offset: for a row starting at y 40 it is 40. If the row
        // has no rectangle, 0 is used.
        ai::int32 offset = ADM_GetRowRect(sTrackedEntry->ADM_GetIndex(), row) ? row.y : 0;
        WxADMTracker tracker(this, event, offset);
        if (fTrackProc(ToADMEntryRef(sTrackedEntry), ToADMTrackerRef(&tracker))) event.Skip();
        return;
    }
    ai::int32 index = RowAt(event.GetPosition());
    WxADMEntry* entry = index < 0 ? nullptr : ADM_GetEntry(index);
    if (!entry) return;  // outside every row: consumed
    // Any event that gets this far and hits an entry makes it the tracked one, not just a button
    // press.
    sTrackedEntry = entry;
    WxADMTracker tracker(this, event, 0);
    if (fTrackProc(ToADMEntryRef(entry), ToADMTrackerRef(&tracker))) event.Skip();
}

// Sends the key to the row under the mouse pointer, which need not be the selected row. The event
// is skipped beforehand, so the procedure's result is not used and the control still gets the key.
void WxADMList::KeyTrackCallBack(wxKeyEvent& event)
{
    event.Skip();
    if (!IsListBox() || !fTrackProc) return;
    ai::int32 index = RowAt(event.GetPosition());
    WxADMEntry* entry = index < 0 ? nullptr : ADM_GetEntry(index);
    if (!entry) return;
    WxADMTracker tracker(this, event, 0);
    fTrackProc(ToADMEntryRef(entry), ToADMTrackerRef(&tracker));
}

// Drops the pointers kept to an entry that is going away, without deleting it. Without this, a
// later drag could reach a freed entry through sTrackedEntry, or the list's destructor could
// delete it a second time. The owner is looked up from the entry itself, so it need not be this
// list.
void WxADMList::ForgetEntry(WxADMEntry* entry)
{
    if (sTrackedEntry == entry) sTrackedEntry = nullptr;
    if (WxADMList* list = entry->ADM_GetList()) {
        auto it = std::find(list->fOwned.begin(), list->fOwned.end(), entry);
        if (it != list->fOwned.end()) list->fOwned.erase(it);
    }
}
