// MyListCtrl: the list control of "ADM List Box Type" items, the library's generic report-view
// list control with two columns: column 0 ("Text", zero width) keeps each row's text, column 1
// ("icon", as wide as the control) shows the row picture drawn by the list's draw procedure.
//
// Its events go to its WxADMList: row selection to the notify procedure, paint to the row
// drawing, and the mouse events the list's mask asks for to the track procedure (others are
// consumed). The rows live in an inner window of the control; its paint, mouse and key events
// take the same way, so a person's clicks on a row and events sent to the control itself are
// handled alike.
//
// It declares no class information of its own: like every list box of the library it reports
// the class name "wxListCtrl", which is how WxADMList recognises a list box.
#pragma once
#include <wx/listctrl.h>

class WxADMList;

class MyListCtrl : public wxListCtrl {
public:
    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~MyListCtrl() override;

    void SetWxADMList(WxADMList* list) { fList = list; }
    WxADMList* GetWxADMList() const { return fList; }

    void ListNotifyCallBack(wxListEvent& event);
    void DrawCallBack(wxPaintEvent& event);
    void MouseTrackCallBack(wxMouseEvent& event);
    void KeyTrackCallBack(wxKeyEvent& event);

protected:
    // Virtual-list text: never asked, the control is not a virtual list.
    wxString OnGetItemText(long item, long column) const override;

private:
    // Paint of the inner row window: rows are drawn into their pictures before it paints.
    void RowAreaDrawCallBack(wxPaintEvent& event);

    WxADMList* fList = nullptr;

    wxDECLARE_EVENT_TABLE();
};
