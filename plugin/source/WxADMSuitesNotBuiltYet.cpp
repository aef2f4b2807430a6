// Suite records whose operations are not written yet. The registry hands them out with every
// slot empty; each record and its acquire procedure moves to its suite's own source file when
// that suite's operations are written.
#include "AcquireWxSuite.h"
#include "WxADMList.h"

ADMDialogSuite3 wxADMDialogSuite3 = {};
ADMItemSuite4 wxADMItemSuite4 = {};
ADMDrawerSuite7 wxADMDrawerSuite7 = {};
ADMNotifierSuite1 wxADMNotifierSuite1 = {};
ADMListSuite1 wxADMListSuite1 = {};
ADMEntrySuite2 wxADMEntrySuite2 = {};
ADMTrackerSuite2 wxADMTrackerSuite2 = {};
ADMImageSuite1 wxADMImageSuite1 = {};

void WxADMDialog3AcquireProc() {}
void WxADMItem4AcquireProc() {}
void WxADMDrawer7AcquireProc() {}
void WxADMNotifier1AcquireProc() {}
void WxADMList1AcquireProc() {}
void WxADMEntry2AcquireProc() {}
void WxADMTracker2AcquireProc() {}
void WxADMImage1AcquireProc() {}

// There are no toolkit dialogs yet, so no dialog has a window.
wxWindow* WxDialogWindow(ADMDialogRef) { return nullptr; }
