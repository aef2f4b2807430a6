// Action events: named host operations played with a block of parameters.
#pragma once
#include "SPBasic.h"

// A parameter block: values of several kinds, each under a four-character key.
typedef struct _t_AIActionParamValue* AIActionParamValueRef;
typedef ai::uint32 ActionParamKeyID;

// The key of a four-character code: ActionKey("ofst").
constexpr ActionParamKeyID ActionKey(const char (&s)[5]) { return (ActionParamKeyID)FourCharCode(s); }

// How an event may talk to the user. The host plays every event without dialogs; the status is
// accepted and otherwise ignored.
typedef ai::int32 ActionDialogStatus;
enum : ActionDialogStatus { kDialogNone = 0, kDialogOn = 1, kDialogOff = 2 };

// PlayActionEvent: the host has no event of that name.
enum : ASErr { kUnknownActionEventErr = FourCharCode("ACT?") };

#define kAIActionManagerSuite "AI Action Manager Suite"
#define kAIActionManagerSuiteVersion 1005
struct AIActionManagerSuite {
    // A new, empty block; the caller deletes it.
    ASErr (*NewActionParamValue)(AIActionParamValueRef* param);
    ASErr (*DeleteActionParamValue)(AIActionParamValueRef param);
    // The getters answer kNotFoundErr for a key the block does not hold and kWrongTypeErr for a
    // value of another kind. Strings are UTF-8: GetString and the name of GetEnumerated copy the
    // text with its terminating zero, and answer kBadParameterErr (copying nothing) when it does
    // not fit in `capacity` bytes.
    ASErr (*GetReal)(AIActionParamValueRef param, ActionParamKeyID key, AIReal* value);
    ASErr (*GetInteger)(AIActionParamValueRef param, ActionParamKeyID key, ai::int32* value);
    ASErr (*GetEnumerated)(AIActionParamValueRef param, ActionParamKeyID key, char* name, ai::uint32 capacity,
                           ai::int32* value);
    ASErr (*GetString)(AIActionParamValueRef param, ActionParamKeyID key, char* value, ai::uint32 capacity);
    ASErr (*GetBoolean)(AIActionParamValueRef param, ActionParamKeyID key, AIBoolean* value);
    // A setter replaces whatever the key held.
    ASErr (*SetReal)(AIActionParamValueRef param, ActionParamKeyID key, AIReal value);
    ASErr (*SetInteger)(AIActionParamValueRef param, ActionParamKeyID key, ai::int32 value);
    ASErr (*SetEnumerated)(AIActionParamValueRef param, ActionParamKeyID key, const char* name, ai::int32 value);
    ASErr (*SetString)(AIActionParamValueRef param, ActionParamKeyID key, const char* value);
    ASErr (*SetBoolean)(AIActionParamValueRef param, ActionParamKeyID key, AIBoolean value);
    // Plays the host's event `eventName` on the current document with `params` (null: none) and
    // answers what the event answers; kUnknownActionEventErr when the host has no such event.
    ASErr (*PlayActionEvent)(const char* eventName, ActionDialogStatus dialogStatus, AIActionParamValueRef params);
};
