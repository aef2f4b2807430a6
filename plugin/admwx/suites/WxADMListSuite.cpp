// The ADM List suite (version 1) and the list box control of "ADM List Box Type" items.
#include <wx/listctrl.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/widgets/MyListCtrl.h"
#include "admwx/widgets/WxADMEntry.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMList.h"

namespace {

// Leads from the list back to the item that owns it, the reverse of WxItemGetList.
ADMItemRef WxListGetItem(ADMListRef list)
{
    WxADMList* l = ToWxADMList(list);
    return l ? ToADMItemRef(l->ADM_GetItem()) : nullptr;
}

void WxListSetDrawProc(ADMListRef list, ADMEntryDrawProc proc)
{
    if (WxADMList* l = ToWxADMList(list)) l->ADM_SetDrawProc(proc);
}

void WxListSetTrackProc(ADMListRef list, ADMEntryTrackProc proc)
{
    if (WxADMList* l = ToWxADMList(list)) l->ADM_SetTrackProc(proc);
}

void WxListSetNotifyProc(ADMListRef list, ADMEntryNotifyProc proc)
{
    if (WxADMList* l = ToWxADMList(list)) l->ADM_SetNotifyProc(proc);
}

// Rows take the height of their text and picture; a requested height changes nothing.
void WxListSetEntryHeight(ADMListRef, ADMInt32) {}

// The rectangle is passed by reference after the null test, so a null pointer leaves the current
// setting alone.
void WxListSetEntryTextRect(ADMListRef list, const ADMRect* rect)
{
    WxADMList* l = ToWxADMList(list);
    if (l && rect) l->ADM_SetEntryTextRect(*rect);
}

void WxListGetEntryTextRect(ADMListRef list, ADMRect* rect)
{
    WxADMList* l = ToWxADMList(list);
    if (l && rect) *rect = l->ADM_GetEntryTextRect();
}

// Adds a row at the index with empty text and returns its new entry, which the caller then fills
// in through the entry suite.
ADMEntryRef WxListInsertEntry(ADMListRef list, ADMInt32 index)
{
    WxADMList* l = ToWxADMList(list);
    if (!l) return nullptr;
    auto* entry = new WxADMEntry(l);
    l->ADM_Insert(wxEmptyString, index, entry);
    return ToADMEntryRef(entry);
}

ADMEntryRef WxListIndexEntry(ADMListRef list, ADMInt32 index)
{
    WxADMList* l = ToWxADMList(list);
    return l ? ToADMEntryRef(l->ADM_GetEntry(index)) : nullptr;
}

// Does the same job as WxEntryDestroy but starts from a row index. An index without an entry
// changes nothing.
void WxListRemoveEntry(ADMListRef list, ADMInt32 index)
{
    WxADMEntry* entry = ToWxADMEntry(WxListIndexEntry(list, index));
    if (!entry) return;
    // A found entry implies a valid list, so the list needs no test. The row goes first, so that
    // it does not outlive the entry it refers to.
    ToWxADMList(list)->ADM_Delete(index);
    delete entry;
}

// The last row whose entry has the identifier.
ADMEntryRef WxListGetEntry(ADMListRef list, ADMInt32 entryID)
{
    WxADMList* l = ToWxADMList(list);
    if (!l) return nullptr;
    WxADMEntry* found = nullptr;
    ai::int32 count = l->ADM_GetCount();
    // The loop has no early exit, so later rows win: with the identifiers 7, 3, 7 in rows 0 to 2,
    // a search for 7 returns row 2. Rows without an entry are passed over.
    for (ai::int32 i = 0; i < count; ++i) {
        WxADMEntry* entry = l->ADM_GetEntry(i);
        if (entry && entry->ADM_GetID() == entryID) found = entry;
    }
    return ToADMEntryRef(found);
}

ADMEntryRef WxListGetActiveEntry(ADMListRef list)
{
    WxADMList* l = ToWxADMList(list);
    if (!l) return nullptr;
    ai::int32 selection = l->ADM_GetSelection();
    // A negative selection means that no row is selected, so the list is not asked for an entry.
    return selection < 0 ? nullptr : ToADMEntryRef(l->ADM_GetEntry(selection));
}

ADMInt32 WxListNumberOfEntries(ADMListRef list)
{
    WxADMList* l = ToWxADMList(list);
    return l ? l->ADM_GetCount() : 0;
}

ADMInt32 WxListNumberOfSelectedEntries(ADMListRef list)
{
    WxADMList* l = ToWxADMList(list);
    return l ? l->ADM_GetSelectedCount() : 0;
}

void WxListSetMask(ADMListRef list, ADMActionMask mask)
{
    if (WxADMList* l = ToWxADMList(list)) l->ADM_SetMask(mask);
}

}  // namespace

// Stays filled with null pointers until the acquire procedure below runs.
ADMListSuite1 wxADMListSuite1 = {};

void WxADMList1AcquireProc()
{
    ADMListSuite1& s = wxADMListSuite1;
    s.GetItem = WxListGetItem;
    s.SetDrawProc = WxListSetDrawProc;
    s.SetTrackProc = WxListSetTrackProc;
    s.SetNotifyProc = WxListSetNotifyProc;
    s.SetEntryHeight = WxListSetEntryHeight;
    s.SetEntryTextRect = WxListSetEntryTextRect;
    s.GetEntryTextRect = WxListGetEntryTextRect;
    s.InsertEntry = WxListInsertEntry;
    s.RemoveEntry = WxListRemoveEntry;
    s.GetEntry = WxListGetEntry;
    s.IndexEntry = WxListIndexEntry;
    s.GetActiveEntry = WxListGetActiveEntry;
    s.NumberOfEntries = WxListNumberOfEntries;
    s.NumberOfSelectedEntries = WxListNumberOfSelectedEntries;
    s.SetMask = WxListSetMask;
}

// Creates the control together with its list object. The control is the return value, and the list
// comes back through the reference parameter, overwriting whatever that pointer held.
wxWindow* WxCreateListBoxControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 WxADMList*& list)
{
    // Report mode without a header shows plain rows, and the single-selection style means that at
    // most one row is selected.
    auto* control = new MyListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    list = new WxADMList(control);
    // The list needs the control in its constructor, so the link in the other direction can be
    // made only now.
    control->SetWxADMList(list);
    return control;
}
