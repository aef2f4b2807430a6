// WxADMNotifier: what a notify procedure is told. Built on the stack by the item and list event
// handlers, handed to the tool's procedure and dropped afterwards.
#pragma once
#include <string>

#include "ADMNotifier.h"

class WxADMNotifier {
public:
    // `object` is the sender: a WxADMItem for item notifications, a WxADMList for list ones.
    WxADMNotifier(void* object, const char* type);

    void* ADM_GetObject() const { return fObject; }
    const std::string& ADM_GetNotifierType() const { return fType; }

private:
    void* fObject;
    std::string fType;
};

inline WxADMNotifier* ToWxADMNotifier(ADMNotifierRef n) { return reinterpret_cast<WxADMNotifier*>(n); }
inline ADMNotifierRef ToADMNotifierRef(WxADMNotifier* n) { return reinterpret_cast<ADMNotifierRef>(n); }

// Notifier suite operations.
ADMItemRef WxNotifierGetItem(ADMNotifierRef notifier);
ADMDialogRef WxNotifierGetDialog(ADMNotifierRef notifier);
ADMBoolean WxIsNotifierType(ADMNotifierRef notifier, ADMNotifierType type);
void WxGetNotifierType(ADMNotifierRef notifier, char* type, ADMInt32 length);
