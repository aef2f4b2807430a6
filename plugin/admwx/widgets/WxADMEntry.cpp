/*
 * Carries out a row's operations by finding the entry's current position and calling the owning
 * WxADMList with it. The position is looked up each time instead of stored, so it stays right when
 * rows move, at a cost that grows with the row count.
 */
#include "admwx/widgets/WxADMEntry.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMList.h"
#include "AIUnicodeString.h"

// Does not touch fList, so the list pointer need not be valid here.
WxADMEntry::~WxADMEntry() { WxADMList::ForgetEntry(this); }

ai::int32 WxADMEntry::ADM_GetIndex() const
{
    if (!fList) return -1;
    ai::int32 count = fList->ADM_GetCount();
    // A linear search: asking each of 1000 entries for its index once takes 500,500 comparisons.
    for (ai::int32 i = 0; i < count; ++i)
        if (fList->ADM_GetEntry(i) == this) return i;
    return -1;
}

void WxADMEntry::ADM_SetPictureID(ai::int32 id)
{
    fPictureID = id;
    ADM_Invalidate();
}

void WxADMEntry::ADM_Invalidate()
{
    if (fList) fList->ADM_RefreshRow(ADM_GetIndex());
}

bool WxADMEntry::ADM_IsActive() const { return fList && fList->ADM_IsActive(ADM_GetIndex()); }

void WxADMEntry::ADM_MakeSeparator()
{
    if (fList && fList->IsPopupMenu()) fList->ADM_ChangeSeparator(ADM_GetIndex());
}

void WxADMEntry::ADM_Check(bool check)
{
    if (fList && fList->IsPopupMenu()) fList->ADM_CheckMenuItem(ADM_GetIndex(), check);
}

void WxADMEntry::ADM_SetText(const char* text)
{
    if (!fList) return;
    fList->ADM_SetString(ADM_GetIndex(), wxString::FromUTF8(ai::DisplayTextToUTF8(text ? text : "").c_str()));
}

bool WxADMEntry::ADM_GetText(std::string& text) const
{
    ai::int32 index = ADM_GetIndex();
    if (index < 0) return false;
    text = ai::UnicodeString::FromUTF8(fList->ADM_GetString(index).ToStdString(wxConvUTF8)).as_Platform();
    return true;
}

bool WxADMEntry::ADM_GetLocalRect(ADMRect& rect) const
{
    wxRect row;
    if (!fList || !fList->ADM_GetRowRect(ADM_GetIndex(), row)) return false;
    rect = ADMRect{0, 0, row.width, row.height};
    return true;
}

bool WxADMEntry::ADM_GetBoundsRect(ADMRect& rect) const
{
    wxRect row;
    if (!fList || !fList->ADM_GetRowRect(ADM_GetIndex(), row)) return false;
    // Right and bottom are the last pixels inside the row: a 200 by 18 row at (0, 36) gives 0, 36,
    // 199, 53.
    rect = ADMRect{row.x, row.y, row.x + row.width - 1, row.y + row.height - 1};
    return true;
}

void WxADMEntry::ADM_DefaultDraw(ADMDrawerRef drawer)
{
    WxADMDrawer* d = ToWxADMDrawer(drawer);
    if (!d || !d->ADM_GetDC() || !fList || !fList->IsListBox()) return;
    ai::int32 index = ADM_GetIndex();
    if (index < 0) return;
    ADMRect where = fList->ADM_GetEntryTextRect();
    // Drawn in the context's own font and text colour; the drawer's colour is not used.
    d->ADM_GetDC()->DrawText(fList->ADM_GetString(index), where.left, where.top);
}
