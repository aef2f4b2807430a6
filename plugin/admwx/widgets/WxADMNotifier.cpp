#include "admwx/widgets/WxADMNotifier.h"

#include <algorithm>
#include <cstring>

#include "admwx/suites/AcquireWxSuite.h"

WxADMNotifier::WxADMNotifier(void* object, const char* type) : fObject(object), fType(type ? type : "") {}

ADMNotifierSuite1 wxADMNotifierSuite1 = {};

void WxADMNotifier1AcquireProc()
{
    ADMNotifierSuite1& s = wxADMNotifierSuite1;
    s.GetItem = WxNotifierGetItem;
    s.GetDialog = WxNotifierGetDialog;
    s.IsNotifierType = WxIsNotifierType;
    s.GetNotifierType = WxGetNotifierType;
}

ADMItemRef WxNotifierGetItem(ADMNotifierRef notifier)
{
    WxADMNotifier* n = ToWxADMNotifier(notifier);
    return n ? static_cast<ADMItemRef>(n->ADM_GetObject()) : nullptr;
}

// The sender again: notifications come from items and lists, never from the dialog itself.
ADMDialogRef WxNotifierGetDialog(ADMNotifierRef notifier)
{
    WxADMNotifier* n = ToWxADMNotifier(notifier);
    return n ? static_cast<ADMDialogRef>(n->ADM_GetObject()) : nullptr;
}

ADMBoolean WxIsNotifierType(ADMNotifierRef notifier, ADMNotifierType type)
{
    WxADMNotifier* n = ToWxADMNotifier(notifier);
    return n && type && n->ADM_GetNotifierType() == type;
}

void WxGetNotifierType(ADMNotifierRef notifier, char* type, ADMInt32 length)
{
    WxADMNotifier* n = ToWxADMNotifier(notifier);
    if (!n || !type || length <= 0) return;
    // At most `length` bytes; the terminator comes along only when there is room for it.
    const std::string& text = n->ADM_GetNotifierType();
    size_t count = std::min(text.size() + 1, (size_t)length);
    std::memcpy(type, text.c_str(), count);
}
