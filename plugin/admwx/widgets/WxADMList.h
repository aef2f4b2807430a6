// WxADMList: one interface over the library object behind an ADM list: a list box (MyListCtrl,
// "ADM List Box Type"), a combo box ("ADM Popup List Type", "ADM Text Edit Popup Type") or a
// popup menu (made by the Basic suite).
//
// Where the rows' WxADMEntry records live: a list box keeps each as its row's item data, a combo
// box as its string's client data, a menu list in its own sequence (the menu item of row i has
// the identifier i, renumbered when rows are inserted or removed, so the identifier a person
// chooses is the row's index). Row count and order are always the library object's.
//
// A list box runs the notify procedure on wxEVT_LIST_ITEM_SELECTED and the track procedure on the
// mouse events its mask asks for (both through MyListCtrl); a combo box runs the notify procedure
// on wxEVT_COMBOBOX. A test or robot that sends these events to the control acts as the user.
#pragma once
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "ADMList.h"

class wxMenu;
class wxWindow;
class wxImageList;
class wxListEvent;
class wxWindowDestroyEvent;
class WxADMEntry;
class WxADMItem;

class WxADMList : public wxEvtHandler {
public:
    // The menu's selection when nothing has been chosen.
    static constexpr ai::int32 kNoMenuSelection = -3;
    // Height of a list box's row pictures; rows are never lower.
    static constexpr int kRowPictureHeight = 17;

    // A list over a list box or combo box. A list box gets its row picture list here.
    explicit WxADMList(wxWindow* control);
    explicit WxADMList(wxMenu* menu);
    // Frees the row picture list and the entries still owned (see ADM_Insert).
    ~WxADMList() override;

    bool IsListBox() const;
    bool IsComboBox() const;
    bool IsPopupMenu() const { return fMenu != nullptr; }

    // The item whose control the list is over (the control's client data); null for a menu.
    WxADMItem* ADM_GetItem() const;
    wxWindow* ADM_GetWindowRef() const { return fControl; }
    wxMenu* ADM_GetMenuRef() const { return fMenu; }
    wxImageList* ADM_GetRowImages() const { return fRowImages; }

    // Rows, by position from 0.
    ai::int32 ADM_GetCount() const;
    WxADMEntry* ADM_GetEntry(ai::int32 index) const;  // null outside 0 .. count - 1
    // An entry made for this list that is inserted or appended is owned by the list from then on:
    // freed with it, unless it was freed before (the Entry suite's Destroy, the List suite's
    // RemoveEntry).
    void ADM_Insert(const wxString& text, ai::int32 index, WxADMEntry* entry);
    void ADM_Append(const wxString& text, WxADMEntry* entry);
    void ADM_Delete(ai::int32 index);
    // Menus: the item of row `index` becomes a separator.
    void ADM_ChangeSeparator(ai::int32 index);
    // Menus: checks or unchecks the item of row `index`.
    void ADM_CheckMenuItem(ai::int32 index, bool check);
    wxString ADM_GetString(ai::int32 index) const;
    void ADM_SetString(ai::int32 index, const wxString& text);
    // Selected rows: a list box's count; a combo box's is 1 with a selection, else 0; a menu's 0.
    ai::int32 ADM_GetSelectedCount() const;
    // The chosen row; -1 when none. For a menu: the item chosen when it was last shown.
    ai::int32 ADM_GetSelection() const;
    // Chooses the row; -1 chooses none. Menus: nothing. The notify procedure is not called.
    void ADM_SetSelection(ai::int32 index);
    bool ADM_IsActive(ai::int32 index) const;
    // A list box row's rectangle in the control; false for other lists or rows.
    bool ADM_GetRowRect(ai::int32 index, wxRect& rect) const;
    void ADM_RefreshRow(ai::int32 index);

    // Shows the popup menu at `point` (dialog coordinates) and waits for the user; the chosen
    // item's identifier becomes the selection, kNoMenuSelection when nothing was chosen.
    // Only for a menu list.
    void ADM_DisplayMenu(ADMDialogRef dialog, ADMPoint point);

    void ADM_SetNotifyProc(ADMEntryNotifyProc proc);
    void ADM_SetDrawProc(ADMEntryDrawProc proc);
    void ADM_SetTrackProc(ADMEntryTrackProc proc);
    ADMEntryNotifyProc ADM_GetNotifyProc() const { return fNotifyProc; }
    ADMEntryDrawProc ADM_GetDrawProc() const { return fDrawProc; }
    ADMEntryTrackProc ADM_GetTrackProc() const { return fTrackProc; }
    ai::uint32 ADM_GetMask() const { return fMask; }
    void ADM_SetMask(ai::uint32 mask);

    // Entry text rect as (left, top, right, bottom).
    ADMRect ADM_GetEntryTextRect() const;
    void ADM_SetEntryTextRect(const ADMRect& rect);

    // Event handlers (list box events arrive through MyListCtrl).
    void NotifyCallBack(wxCommandEvent& event);
    void DrawCallBack(wxPaintEvent& event);
    void MouseTrackCallBack(wxMouseEvent& event);
    void KeyTrackCallBack(wxKeyEvent& event);

    // Draws every row through the draw procedure into the row picture list and shows picture i
    // in row i. False without a draw procedure (the library then paints the rows alone).
    bool RenderRows();

    // A freed entry stops being the tracked entry of list tracking, and owned by its list.
    static void ForgetEntry(WxADMEntry* entry);

private:
    void ControlDestroyed(wxWindowDestroyEvent& event);
    void Own(WxADMEntry* entry);
    void ShrinkComboFont();
    ai::int32 RowAt(const wxPoint& point) const;

    wxWindow* fControl = nullptr;  // list box or combo box; null for a menu
    wxMenu* fMenu = nullptr;       // the popup menu; null for a control
    ai::uint32 fMask = 0xFFFDFFFF;
    wxRect fEntryTextRect;                  // where the default entry drawing puts the text
    std::vector<WxADMEntry*> fMenuEntries;  // a menu list's entries, in menu order
    std::vector<WxADMEntry*> fOwned;        // the entries the list frees with it
    ai::int32 fMenuSelection = kNoMenuSelection;
    wxImageList* fRowImages = nullptr;  // list boxes: the row pictures
    ADMEntryNotifyProc fNotifyProc = nullptr;
    ADMEntryDrawProc fDrawProc = nullptr;
    ADMEntryTrackProc fTrackProc = nullptr;
    bool fSelecting = false;  // the list box reports our own selection changes: not the user's
};

inline WxADMList* ToWxADMList(ADMListRef list) { return reinterpret_cast<WxADMList*>(list); }
inline ADMListRef ToADMListRef(WxADMList* list) { return reinterpret_cast<ADMListRef>(list); }

// The window of a toolkit dialog, or null (provided with the dialogs).
wxWindow* WxDialogWindow(ADMDialogRef dialog);
