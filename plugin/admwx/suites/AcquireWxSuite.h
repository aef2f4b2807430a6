// The registry of the toolkit's own ADM suites: the plug-in serves these suites itself, so every
// dialog call of the tool code lands in the wxWidgets implementation.
#pragma once
#include "ADMSuites.h"

// Serves a request for an ADM suite: when the registry holds exactly this name and version, the
// suite's record is filled and its address stored in *suite; otherwise *suite is left as it
// was. Always 0: filling a record cannot fail.
ASErr AcquireWxSuite(const char* name, ai::int32 version, const void** suite);

constexpr int kWxSuiteCount = 12;

// The records, zero-filled until their acquire procedure fills the operation slots.
extern ADMBasicSuite5 wxADMBasicSuite5;
extern ADMDialogSuite3 wxADMDialogSuite3;
extern ADMItemSuite4 wxADMItemSuite4;
extern ADMDrawerSuite7 wxADMDrawerSuite7;
extern ADMNotifierSuite1 wxADMNotifierSuite1;
extern ADMIconSuite1 wxADMIconSuite1;
extern ADMListSuite1 wxADMListSuite1;
extern ADMEntrySuite2 wxADMEntrySuite2;
extern ADMTrackerSuite2 wxADMTrackerSuite2;
extern ADMImageSuite1 wxADMImageSuite1;
extern ADMDialogGroupSuite1 wxADMDialogGroupSuite1;
extern ADMHostSuite6 wxADMHostSuite6;

void WxADMBasic5AcquireProc();
void WxADMDialog3AcquireProc();
void WxADMItem4AcquireProc();
void WxADMDrawer7AcquireProc();
void WxADMNotifier1AcquireProc();
void WxADMIcon1AcquireProc();
void WxADMList1AcquireProc();
void WxADMEntry2AcquireProc();
void WxADMTracker2AcquireProc();
void WxADMImage1AcquireProc();
void WxADMDialogGroup1AcquireProc();
void WxADMHost6AcquireProc();
