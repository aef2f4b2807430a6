// WxADMEntry: one row of an ADM list (WxADMList). The row itself (its text, selection, picture)
// lives in the list's library object; the entry carries the tool's identifier, user data and
// picture id, and finds its row by scanning the list for itself.
#pragma once
#include <string>

#include "ADMEntry.h"

class WxADMList;

class WxADMEntry {
public:
    explicit WxADMEntry(WxADMList* list) : fList(list) {}
    // Stops being the tracked entry of list tracking; the row is the caller's to delete.
    ~WxADMEntry();

    WxADMList* ADM_GetList() const { return fList; }
    void ADM_SetID(ai::int32 id) { fID = id; }
    ai::int32 ADM_GetID() const { return fID; }
    // The entry's row position; -1 when it is not a row of its list.
    ai::int32 ADM_GetIndex() const;
    void ADM_SetUserData(ADMUserData data) { fUserData = data; }
    ADMUserData ADM_GetUserData() const { return fUserData; }
    // Stores the id and repaints the row.
    void ADM_SetPictureID(ai::int32 id);
    ai::int32 ADM_GetPictureID() const { return fPictureID; }
    void ADM_Invalidate();
    bool ADM_IsActive() const;
    void ADM_MakeSeparator();
    void ADM_Check(bool check);
    // Text handed in: UTF-8 when it is valid UTF-8, otherwise Mac Roman (the language files).
    void ADM_SetText(const char* text);
    // The row's text in the platform encoding (UTF-8); false when the entry is not a row.
    bool ADM_GetText(std::string& text) const;
    // List boxes only (false otherwise): the row as (0, 0, width, height), and the row in the
    // control with inclusive right and bottom.
    bool ADM_GetLocalRect(ADMRect& rect) const;
    bool ADM_GetBoundsRect(ADMRect& rect) const;
    // List boxes only: the row's text at the top-left corner of the list's entry text rect.
    void ADM_DefaultDraw(ADMDrawerRef drawer);

private:
    WxADMList* fList;
    ai::int32 fID = 0;
    ADMUserData fUserData = nullptr;
    ai::int32 fPictureID = 0;
};

inline WxADMEntry* ToWxADMEntry(ADMEntryRef entry) { return reinterpret_cast<WxADMEntry*>(entry); }
inline ADMEntryRef ToADMEntryRef(WxADMEntry* entry) { return reinterpret_cast<ADMEntryRef>(entry); }
