// Suite records whose operations are not written yet. The registry hands them out with every
// slot empty; each record and its acquire procedure moves to its suite's own source file when
// that suite's operations are written.
#include "AcquireWxSuite.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"
#include "WxADMList.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>

ADMDrawerSuite7 wxADMDrawerSuite7 = {};
ADMListSuite1 wxADMListSuite1 = {};
ADMEntrySuite2 wxADMEntrySuite2 = {};
ADMImageSuite1 wxADMImageSuite1 = {};

void WxADMDrawer7AcquireProc() {}
void WxADMList1AcquireProc() {}
void WxADMEntry2AcquireProc() {}
void WxADMImage1AcquireProc() {}

// Drawers are not written yet: without one, draw procedures are not called.
ADMDrawerRef WxCreateDrawerForDC(wxDC*) { return nullptr; }
void WxDeleteDrawer(ADMDrawerRef) {}

// Stand-ins until the list control and the picture radio button are written: a plain report-view
// list control with its list, and a plain check box that shows no picture.
wxWindow* WxCreateListBoxControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 WxADMList*& list)
{
    auto* control = new wxListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL,
                                   wxDefaultValidator, "listCtrl");
    list = new WxADMList(control);
    return control;
}

wxWindow* WxCreatePictureRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    auto* box = new wxCheckBox(parent, id, wxEmptyString, pos, size, 0, wxDefaultValidator, "check");
    // A click sets it and never clears it; the item's notify binding still sees the click.
    box->Bind(wxEVT_CHECKBOX, [box](wxCommandEvent& e) {
        box->SetValue(true);
        e.Skip();
    });
    return box;
}

void WxSetPictureRadioButtonBitmap(wxWindow*, PictureType, const wxBitmap&) {}
