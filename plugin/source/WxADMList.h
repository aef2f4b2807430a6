// WxADMList: one interface over the library object behind an ADM list. The popup-menu form
// (made by the Basic suite) is here; the list-box and combo-box forms wrap their control.
#pragma once
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "ADMTypes.h"

class wxMenu;
class wxWindow;
class wxImageList;
class WxADMEntry;

typedef void (*ADMListEntryNotifyProc)(ADMEntryRef entry, ADMNotifierRef notifier);
typedef void (*ADMListEntryDrawProc)(ADMEntryRef entry, ADMDrawerRef drawer);
typedef ADMBoolean (*ADMListEntryTrackProc)(ADMEntryRef entry, ADMTrackerRef tracker);

class WxADMList : public wxEvtHandler {
public:
    // The menu's selection when nothing has been chosen.
    static constexpr ai::int32 kNoMenuSelection = -3;

    explicit WxADMList(wxWindow* control);
    explicit WxADMList(wxMenu* menu);
    ~WxADMList() override;

    bool IsListBox() const;
    bool IsComboBox() const;
    bool IsPopupMenu() const { return fMenu != nullptr; }

    wxWindow* ADM_GetWindowRef() const { return fControl; }
    wxMenu* ADM_GetMenuRef() const { return fMenu; }

    ai::uint32 ADM_GetMask() const { return fMask; }
    void ADM_SetMask(ai::uint32 mask) { fMask = mask; }

    // The chosen row; -1 when none. For a menu: the item chosen when it was last shown.
    ai::int32 ADM_GetSelection() const;

    // Shows the popup menu at `point` (dialog coordinates) and waits for the user; the chosen
    // item's identifier becomes the selection, kNoMenuSelection when nothing was chosen.
    // Only for a menu list.
    void ADM_DisplayMenu(ADMDialogRef dialog, ADMPoint point);

private:
    wxWindow* fControl = nullptr;  // list box or combo box; null for a menu
    wxMenu* fMenu = nullptr;       // the popup menu; null for a control
    ai::uint32 fMask = 0xFFFDFFFF;
    wxRect fEntryTextRect;                 // where the default entry drawing puts the text
    std::vector<WxADMEntry*> fMenuEntries;  // a menu list's entries, in menu order
    ai::int32 fMenuSelection = kNoMenuSelection;
    wxImageList* fRowImages = nullptr;  // list boxes: the row pictures
    ADMListEntryNotifyProc fNotifyProc = nullptr;
    ADMListEntryDrawProc fDrawProc = nullptr;
    ADMListEntryTrackProc fTrackProc = nullptr;
};

inline WxADMList* ToWxADMList(ADMListRef list) { return reinterpret_cast<WxADMList*>(list); }
inline ADMListRef ToADMListRef(WxADMList* list) { return reinterpret_cast<ADMListRef>(list); }

// The window of a toolkit dialog, or null (provided with the dialogs).
wxWindow* WxDialogWindow(ADMDialogRef dialog);
