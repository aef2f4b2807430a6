/*
 * Routes the events of a report-view list control to the WxADMList given with SetWxADMList. Events
 * sent to the control itself arrive through the static event table, those of the inner row window
 * through bindings made in the constructor, and both end in the same handlers apart from painting.
 * While fList is null, events are skipped so the library handles them alone.
 */
#include "admwx/widgets/MyListCtrl.h"

#include <wx/sysopt.h>

#include "ADMItem.h"
#include "admwx/widgets/WxADMList.h"

wxBEGIN_EVENT_TABLE(MyListCtrl, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, MyListCtrl::ListNotifyCallBack)
    EVT_PAINT(MyListCtrl::DrawCallBack)
    EVT_LEFT_DOWN(MyListCtrl::MouseTrackCallBack)
    EVT_LEFT_DCLICK(MyListCtrl::MouseTrackCallBack)
    EVT_LEFT_UP(MyListCtrl::MouseTrackCallBack)
    EVT_RIGHT_DOWN(MyListCtrl::MouseTrackCallBack)
    EVT_RIGHT_UP(MyListCtrl::MouseTrackCallBack)
    EVT_MOTION(MyListCtrl::MouseTrackCallBack)
    EVT_KEY_UP(MyListCtrl::KeyTrackCallBack)
wxEND_EVENT_TABLE()

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl")
{
    wxSystemOptions::SetOption("mac.listctrl.always_use_generic", 1);
    wxSystemOptions::SetOption("mac.window-plain-transition", 1);
    InsertColumn(0, "Text", wxLIST_FORMAT_LEFT, 0);
    InsertColumn(1, "icon", wxLIST_FORMAT_LEFT, size.GetWidth());

    // The rows' own window (the control's one child, as it has no header) receives a person's
    // clicks, keys and the row painting.
    if (!GetChildren().empty()) {
        // Paint, mouse and key events do not climb from a child window to its parent, so the event
        // table above would miss what happens in the rows without these bindings.
        wxWindow* rows = GetChildren().front();
        rows->Bind(wxEVT_PAINT, &MyListCtrl::RowAreaDrawCallBack, this);
        rows->Bind(wxEVT_LEFT_DOWN, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_LEFT_DCLICK, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_LEFT_UP, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_RIGHT_DOWN, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_RIGHT_UP, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_MOTION, &MyListCtrl::MouseTrackCallBack, this);
        rows->Bind(wxEVT_KEY_UP, &MyListCtrl::KeyTrackCallBack, this);
    }
}

MyListCtrl::~MyListCtrl() {}

wxString MyListCtrl::OnGetItemText(long, long) const { return wxEmptyString; }

void MyListCtrl::ListNotifyCallBack(wxListEvent& event)
{
    // With a list attached nothing is skipped here: whether the event goes further is up to
    // NotifyCallBack.
    if (fList)
        fList->NotifyCallBack(event);
    else
        event.Skip();
}

void MyListCtrl::DrawCallBack(wxPaintEvent& event)
{
    if (fList)
        fList->DrawCallBack(event);
    else
        event.Skip();
}

void MyListCtrl::RowAreaDrawCallBack(wxPaintEvent& event)
{
    // Bound handlers run before the row window's own paint handler, so the pictures are ready when
    // the library draws them.
    if (fList) fList->RenderRows();
    event.Skip();  // the row window paints the rows with their new pictures
}

void MyListCtrl::MouseTrackCallBack(wxMouseEvent& event)
{
    if (!fList) {
        event.Skip();
        return;
    }
    // Each event becomes one mask bit. A double click counts as a button down, and a motion is a
    // drag or a plain move depending on whether a button is held. With a mask of kADMButtonUpMask
    // alone, a left press gives zero in the test below and the list does not see it.
    ADMActionMask bit = 0;
    if (event.LeftDown() || event.LeftDClick())
        bit = kADMButtonDownMask;
    else if (event.LeftUp())
        bit = kADMButtonUpMask;
    else if (event.RightDown())
        bit = kADMRightButtonDownMask;
    else if (event.RightUp())
        bit = kADMRightButtonUpMask;
    else if (event.Dragging())
        bit = kADMMouseMovedDownMask;
    else if (event.Moving())
        bit = kADMMouseMoveMask;
    // Events the mask does not ask for are consumed.
    if (bit & fList->ADM_GetMask()) fList->MouseTrackCallBack(event);
}

void MyListCtrl::KeyTrackCallBack(wxKeyEvent& event)
{
    // Unlike mouse events, key releases outside the mask are passed on to the library.
    if (fList && (fList->ADM_GetMask() & kADMKeyUpMask))
        fList->KeyTrackCallBack(event);
    else
        event.Skip();
}
