// The ADM Dialog suite (version 3) on WxADMDialog.
#pragma once
#include "ADMDialog.h"

// The library's own identifiers for OK and cancel, which its modal loop may end with.
constexpr ADMInt32 kWxOKID = 5100;
constexpr ADMInt32 kWxCancelID = 5101;
// What a modal dialog answers when no window can be opened: the usual cancel item.
constexpr ADMInt32 kNoDisplayModalResult = 2;

ADMDialogRef WxDialogCreate(SPPluginRef plugin, const char* name, ADMInt32 dialogID, ADMDialogStyle style,
                            ADMDialogInitProc initProc, ADMUserData userData);
ADMInt32 WxDialogModal(SPPluginRef plugin, const char* name, ADMInt32 dialogID, ADMDialogStyle style,
                       ADMDialogInitProc initProc, ADMUserData userData);
void WxDialogDestroy(ADMDialogRef dialog);
void WxDialogSetDrawProc(ADMDialogRef dialog, ADMDialogDrawProc proc);
ADMDialogDrawProc WxDialogGetDrawProc(ADMDialogRef dialog);
void WxDialogDefaultDraw(ADMDialogRef dialog, ADMDrawerRef drawer);
void WxDialogSetDestroyProc(ADMDialogRef dialog, ADMDialogDestroyProc proc);
ADMDialogDestroyProc WxDialogGetDestroyProc(ADMDialogRef dialog);
ADMTimerRef WxDialogCreateTimer(ADMDialogRef dialog, ai::uint32 milliseconds, ADMActionMask abortMask,
                                ADMDialogTimerProc timerProc, ADMDialogTimerAbortProc abortProc);
void WxDialogSetUserData(ADMDialogRef dialog, ADMUserData data);
ADMUserData WxDialogGetUserData(ADMDialogRef dialog);
SPPluginRef WxDialogGetPluginRef(ADMDialogRef dialog);
void* WxDialogGetWindowRef(ADMDialogRef dialog);
void WxDialogShow(ADMDialogRef dialog, ADMBoolean show);
ADMBoolean WxDialogIsVisible(ADMDialogRef dialog);
void WxDialogSetLocalRect(ADMDialogRef dialog, const ADMRect* rect);
void WxDialogGetLocalRect(ADMDialogRef dialog, ADMRect* rect);
void WxDialogSetBoundsRect(ADMDialogRef dialog, const ADMRect* rect);
void WxDialogGetBoundsRect(ADMDialogRef dialog, ADMRect* rect);
void WxDialogMove(ADMDialogRef dialog, ADMInt32 x, ADMInt32 y);
void WxDialogSize(ADMDialogRef dialog, ADMInt32 width, ADMInt32 height);
void WxDialogInvalidate(ADMDialogRef dialog);
void WxDialogUpdate(ADMDialogRef dialog);
void WxDialogSetText(ADMDialogRef dialog, const char* text);
ADMItemRef WxDialogGetItem(ADMDialogRef dialog, ADMInt32 itemID);
ADMItemRef WxDialogCreateItem(ADMDialogRef dialog, ADMInt32 itemID, ADMItemType type, const ADMRect* bounds,
                              ADMItemInitProc initProc, ADMUserData userData);
void WxDialogSetDefaultItemID(ADMDialogRef dialog, ADMInt32 itemID);
ADMInt32 WxDialogGetDefaultItemID(ADMDialogRef dialog);
void WxDialogSetCancelItemID(ADMDialogRef dialog, ADMInt32 itemID);
ADMInt32 WxDialogGetCancelItemID(ADMDialogRef dialog);
void WxDialogEndModal(ADMDialogRef dialog, ADMInt32 modalResultID, ADMBoolean cancelling);

// The modal result as the tool sees it: the library's OK becomes the default item's identifier,
// its cancel the cancel item's; any other identifier stays.
ADMInt32 TranslateModalResult(ADMInt32 result, ADMInt32 defaultItemID, ADMInt32 cancelItemID);
