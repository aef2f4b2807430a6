// The AI Action Manager suite: parameter blocks, and playing the host's action events
// (Host::RegisterActionEvent) with them.
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "AIActionManager.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// The blocks plug-ins hold, so that a handle that is none is refused, not followed.
std::unordered_map<const _t_AIActionParamValue*, std::unique_ptr<ActionParams>>& Blocks()
{
    // A function-local static is built on the first call, so the map exists whenever a suite call
    // first needs it. Each entry owns its block through the unique_ptr, and the key is that
    // block's own address.
    static std::unordered_map<const _t_AIActionParamValue*, std::unique_ptr<ActionParams>> blocks;
    return blocks;
}

ActionParams* Block(AIActionParamValueRef ref)
{
    // The lookup compares the address only and reads nothing through it. Null gives null too,
    // since no block is stored under a null key.
    auto it = Blocks().find(ref);
    return it == Blocks().end() ? nullptr : it->second.get();
}

ASErr NewActionParamValue(AIActionParamValueRef* param)
{
    if (!param) return kBadParameterErr;
    auto block = std::make_unique<ActionParams>();
    *param = block.get();
    // The key is taken from the block before emplace moves it into the map. From here on the map
    // owns the block and the plug-in holds only its address.
    Blocks().emplace(block.get(), std::move(block));
    return kNoErr;
}

ASErr DeleteActionParamValue(AIActionParamValueRef param)
{
    // Erasing the entry frees the block with it. The count that erase gives back tells a known
    // handle (1) from an unknown or null one (0).
    return Blocks().erase(param) ? kNoErr : kBadParameterErr;
}

// The getters share this lookup, and T follows from the type of the pointer they pass. It tests
// the handle, then the key, then the type, so an integer read through GetReal gives kWrongTypeErr,
// not a converted number. The pointer it hands out leads into the block, so callers copy the value
// at once.
template <class T>
ASErr Find(AIActionParamValueRef param, ActionParamKeyID key, const T** value)
{
    const ActionParams* block = Block(param);
    if (!block) return kBadParameterErr;
    if (!block->Has(key)) return kNotFoundErr;
    *value = block->Get<T>(key);
    return *value ? kNoErr : kWrongTypeErr;
}

// Copies `s` with its terminating zero when it fits.
ASErr CopyText(const std::string& s, char* out, ai::uint32 capacity)
{
    if (!out) return kBadParameterErr;
    // The terminating zero needs room as well: "abc" fits a capacity of 4 but not 3. A text that
    // does not fit leaves an empty string, not a cut one, and a capacity of 0 writes nothing at
    // all.
    if (s.size() >= capacity) {
        if (capacity > 0) out[0] = '\0';
        return kBadParameterErr;
    }
    std::memcpy(out, s.c_str(), s.size() + 1);
    return kNoErr;
}

ASErr GetReal(AIActionParamValueRef param, ActionParamKeyID key, AIReal* value)
{
    const double* v = nullptr;
    if (!value) return kBadParameterErr;
    if (ASErr err = Find(param, key, &v)) return err;
    *value = *v;
    return kNoErr;
}

ASErr GetInteger(AIActionParamValueRef param, ActionParamKeyID key, ai::int32* value)
{
    const ai::int32* v = nullptr;
    if (!value) return kBadParameterErr;
    if (ASErr err = Find(param, key, &v)) return err;
    *value = *v;
    return kNoErr;
}

ASErr GetEnumerated(AIActionParamValueRef param, ActionParamKeyID key, char* name, ai::uint32 capacity,
                    ai::int32* value)
{
    const ActionEnumerated* v = nullptr;
    if (!value) return kBadParameterErr;
    if (ASErr err = Find(param, key, &v)) return err;
    // The name goes first, so when it does not fit the call fails and the caller's number stays as
    // it was.
    if (ASErr err = CopyText(v->name, name, capacity)) return err;
    *value = v->value;
    return kNoErr;
}

ASErr GetString(AIActionParamValueRef param, ActionParamKeyID key, char* value, ai::uint32 capacity)
{
    const std::string* v = nullptr;
    if (ASErr err = Find(param, key, &v)) return err;
    return CopyText(*v, value, capacity);
}

ASErr GetBoolean(AIActionParamValueRef param, ActionParamKeyID key, AIBoolean* value)
{
    const bool* v = nullptr;
    if (!value) return kBadParameterErr;
    if (ASErr err = Find(param, key, &v)) return err;
    *value = *v;
    return kNoErr;
}

ASErr Store(AIActionParamValueRef param, ActionParamKeyID key, ActionValue value)
{
    ActionParams* block = Block(param);
    if (!block) return kBadParameterErr;
    block->Set(key, std::move(value));
    return kNoErr;
}

ASErr SetReal(AIActionParamValueRef param, ActionParamKeyID key, AIReal value)
{
    // NaN and the infinities are turned away before the block is touched, so an earlier value
    // under the key stays.
    if (!std::isfinite(value)) return kBadParameterErr;
    // The cast stores a double, which is the type GetReal looks for.
    return Store(param, key, double(value));
}
ASErr SetInteger(AIActionParamValueRef param, ActionParamKeyID key, ai::int32 value) { return Store(param, key, value); }
ASErr SetEnumerated(AIActionParamValueRef param, ActionParamKeyID key, const char* name, ai::int32 value)
{
    if (!name) return kBadParameterErr;
    return Store(param, key, ActionEnumerated{name, value});
}
ASErr SetString(AIActionParamValueRef param, ActionParamKeyID key, const char* value)
{
    if (!value) return kBadParameterErr;
    return Store(param, key, std::string(value));
}
ASErr SetBoolean(AIActionParamValueRef param, ActionParamKeyID key, AIBoolean value)
{
    // The comparison yields a real bool, the type GetBoolean looks for, and makes any non-zero
    // value true.
    return Store(param, key, value != 0);
}

ASErr PlayActionEvent(const char* eventName, ActionDialogStatus /*dialogStatus*/, AIActionParamValueRef params)
{
    Host* host = CurrentHost();
    if (!host || !eventName) return kBadParameterErr;
    const ActionParams* block = nullptr;
    // Null means an event without parameters and passes; a handle that is not null must be a known
    // block.
    if (params && !(block = Block(params))) return kBadParameterErr;
    const ActionEventHandler* handler = host->FindActionEvent(eventName);
    if (!handler) return kUnknownActionEventErr;
    // Handlers take a reference, so a call without parameters gets this shared empty block. It is
    // const, as every such call uses the same one.
    static const ActionParams kNone{};
    return (*handler)(host->CurrentDocument(), block ? *block : kNone);
}

AIActionManagerSuite sActionManager = {
    ZV_SUITE_CALL(NewActionParamValue),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(DeleteActionParamValue),
    ZV_SUITE_CALL(GetReal),
    ZV_SUITE_CALL(GetInteger),
    ZV_SUITE_CALL(GetEnumerated),
    ZV_SUITE_CALL(GetString),
    ZV_SUITE_CALL(GetBoolean),
    ZV_SUITE_CALL(SetReal),
    ZV_SUITE_CALL(SetInteger),
    ZV_SUITE_CALL(SetEnumerated),
    ZV_SUITE_CALL(SetString),
    ZV_SUITE_CALL(SetBoolean),
    ZV_SUITE_CALL(PlayActionEvent),
};

}  // namespace

void RegisterActionManagerSuite(SuiteRegistry& registry)
{
    registry.Add(kAIActionManagerSuite, kAIActionManagerSuiteVersion, &sActionManager);
}

}  // namespace zvhost
