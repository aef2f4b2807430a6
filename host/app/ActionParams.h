// The parameter block of an action event (AIActionManager.h): values of five kinds by
// four-character key. A plug-in's AIActionParamValueRef points at one of these.
#pragma once
#include <map>
#include <string>
#include <variant>

#include "AIActionManager.h"

struct _t_AIActionParamValue {};

namespace zvhost {

struct ActionEnumerated {
    std::string name;
    ai::int32 value = 0;
    bool operator==(const ActionEnumerated& o) const { return name == o.name && value == o.value; }
};

using ActionValue = std::variant<double, ai::int32, ActionEnumerated, std::string, bool>;

class ActionParams : public _t_AIActionParamValue {
public:
    void Set(ActionParamKeyID key, ActionValue value) { fValues[key] = std::move(value); }
    // The value under `key` when it is of kind T, else null.
    template <class T>
    const T* Get(ActionParamKeyID key) const
    {
        auto it = fValues.find(key);
        return it == fValues.end() ? nullptr : std::get_if<T>(&it->second);
    }
    bool Has(ActionParamKeyID key) const { return fValues.count(key) != 0; }
    size_t Count() const { return fValues.size(); }

private:
    std::map<ActionParamKeyID, ActionValue> fValues;
};

}  // namespace zvhost
