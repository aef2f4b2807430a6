// The ADM Entry suite (version 2): rows of ADM lists.
#include <algorithm>
#include <cstring>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/widgets/WxADMEntry.h"
#include "admwx/widgets/WxADMList.h"

namespace {

// A new row at the end, with a stand-in text until the tool sets the real one.
ADMEntryRef WxEntryCreate(ADMListRef list)
{
    WxADMList* l = ToWxADMList(list);
    if (!l) return nullptr;
    // The entry object is made before its row, because the append call ties the new row to it. The
    // caller gets the same object back as an opaque reference.
    auto* entry = new WxADMEntry(l);
    l->ADM_Append("dummy", entry);
    return ToADMEntryRef(entry);
}

// Takes the row out of the list first and frees the entry object last, since both the list and the
// row index are read from the entry. The reference must not be used afterwards.
void WxEntryDestroy(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    if (!e) return;
    if (WxADMList* l = e->ADM_GetList()) {
        ai::int32 index = e->ADM_GetIndex();
        // A negative index means that the entry has no row, so nothing is taken out of the list.
        // Index 0 is the first row and counts as a real one.
        if (index >= 0) l->ADM_Delete(index);
    }
    delete e;
}

void WxEntryDefaultDraw(ADMEntryRef entry, ADMDrawerRef drawer)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_DefaultDraw(drawer);
}

// Reports true without looking at the entry or the tracker.
ADMBoolean WxEntryDefaultTrack(ADMEntryRef, ADMTrackerRef) { return true; }

void WxEntryDefaultNotify(ADMEntryRef, ADMNotifierRef) {}

// Gives -1 when there is no entry, a value that no row can have.
ADMInt32 WxEntryGetIndex(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e ? e->ADM_GetIndex() : -1;
}

ADMListRef WxEntryGetList(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e ? ToADMListRef(e->ADM_GetList()) : nullptr;
}

void WxEntrySetID(ADMEntryRef entry, ADMInt32 entryID)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_SetID(entryID);
}

ADMInt32 WxEntryGetID(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e ? e->ADM_GetID() : -1;
}

void WxEntrySetUserData(ADMEntryRef entry, ADMUserData data)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_SetUserData(data);
}

ADMUserData WxEntryGetUserData(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e ? e->ADM_GetUserData() : nullptr;
}

// The list holds the selection, as a row index. The entry is therefore turned into its index, and
// a false flag passes -1 in place of an index.
void WxEntrySelect(ADMEntryRef entry, ADMBoolean select)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    if (!e || !e->ADM_GetList()) return;
    e->ADM_GetList()->ADM_SetSelection(select ? e->ADM_GetIndex() : -1);
}

ADMBoolean WxEntryIsSelected(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    if (!e || !e->ADM_GetList()) return false;
    ai::int32 index = e->ADM_GetIndex();
    // The test for a negative index matters: with nothing selected, an entry without a row could
    // otherwise compare -1 with -1 and count as selected.
    return index >= 0 && e->ADM_GetList()->ADM_GetSelection() == index;
}

// Entries cannot be disabled.
void WxEntryEnable(ADMEntryRef, ADMBoolean) {}
ADMBoolean WxEntryIsEnabled(ADMEntryRef) { return true; }

ADMBoolean WxEntryIsActive(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e && e->ADM_IsActive();
}

void WxEntryCheck(ADMEntryRef entry, ADMBoolean check)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_Check(check != 0);
}

// A menu row always becomes a separator; the flag cannot turn one back.
void WxEntryMakeSeparator(ADMEntryRef entry, ADMBoolean)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_MakeSeparator();
}

// Without an entry the caller's rectangle keeps what it held before the call.
void WxEntryGetLocalRect(ADMEntryRef entry, ADMRect* rect)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    if (e && rect) e->ADM_GetLocalRect(*rect);
}

void WxEntryGetBoundsRect(ADMEntryRef entry, ADMRect* rect)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    if (e && rect) e->ADM_GetBoundsRect(*rect);
}

void WxEntryInvalidate(ADMEntryRef entry)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_Invalidate();
}

void WxEntrySetPictureID(ADMEntryRef entry, ADMInt32 pictureID)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_SetPictureID(pictureID);
}

ADMInt32 WxEntryGetPictureID(ADMEntryRef entry)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    return e ? e->ADM_GetPictureID() : 0;
}

void WxEntrySetText(ADMEntryRef entry, const char* text)
{
    if (WxADMEntry* e = ToWxADMEntry(entry)) e->ADM_SetText(text);
}

// At most `length` bytes; the terminator comes along only when there is room for it. An entry
// that is not a row leaves the buffer untouched.
void WxEntryGetText(ADMEntryRef entry, char* text, ADMInt32 length)
{
    WxADMEntry* e = ToWxADMEntry(entry);
    std::string value;
    // The length is tested before its cast to size_t below, where a negative value would turn into
    // a huge count.
    if (!e || !text || length <= 0 || !e->ADM_GetText(value)) return;
    // The text "Red" is 3 bytes and needs 4 with its terminator: a length of 10 copies all 4, a
    // length of 3 copies just the letters, and a length of 2 copies "Re".
    std::memcpy(text, value.c_str(), std::min(value.size() + 1, (size_t)length));
}

}  // namespace

// The function pointers are null until the acquire procedure below has run.
ADMEntrySuite2 wxADMEntrySuite2 = {};

// Must run before anyone calls through the table. Running it again just stores the same pointers.
void WxADMEntry2AcquireProc()
{
    ADMEntrySuite2& s = wxADMEntrySuite2;
    s.Create = WxEntryCreate;
    s.Destroy = WxEntryDestroy;
    s.DefaultDraw = WxEntryDefaultDraw;
    s.DefaultTrack = WxEntryDefaultTrack;
    s.DefaultNotify = WxEntryDefaultNotify;
    s.GetIndex = WxEntryGetIndex;
    s.GetList = WxEntryGetList;
    s.SetID = WxEntrySetID;
    s.GetID = WxEntryGetID;
    s.SetUserData = WxEntrySetUserData;
    s.GetUserData = WxEntryGetUserData;
    s.Select = WxEntrySelect;
    s.IsSelected = WxEntryIsSelected;
    s.Enable = WxEntryEnable;
    s.IsEnabled = WxEntryIsEnabled;
    s.IsActive = WxEntryIsActive;
    s.Check = WxEntryCheck;
    s.MakeSeparator = WxEntryMakeSeparator;
    s.GetLocalRect = WxEntryGetLocalRect;
    s.GetBoundsRect = WxEntryGetBoundsRect;
    s.Invalidate = WxEntryInvalidate;
    s.SetPictureID = WxEntrySetPictureID;
    s.GetPictureID = WxEntryGetPictureID;
    s.SetText = WxEntrySetText;
    s.GetText = WxEntryGetText;
}
