// The host's preference file reader on arbitrary bytes. What it accepts is read through every
// typed accessor, written back (byte strings encoded) and read again to the same values, and
// takes a new value under each of its prefixes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/JsonBytes.h"
#include "app/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zvhost;
    PreferenceStore store;  // in memory: nothing is written to disk
    if (HostError error = store.LoadText(std::string(reinterpret_cast<const char*>(data), size))) {
        if (!store.Data().empty()) std::abort();  // a refused file leaves an empty store
        return 0;
    }
    for (const auto& [prefix, keys] : store.Data().items()) {
        if (!keys.is_object()) {
            std::fprintf(stderr, "prefix \"%s\" does not hold keys\n", prefix.c_str());
            std::abort();
        }
        for (const auto& [key, value] : keys.items()) {
            bool b;
            ai::int32 i;
            double d;
            std::string s;
            (void)store.GetBoolean(prefix, key, b);
            (void)store.GetInteger(prefix, key, i);
            (void)store.GetReal(prefix, key, d);
            if (store.GetString(prefix, key, s) == kNoErr && s != value.get<std::string>()) std::abort();
        }
    }
    PreferenceStore again;
    if (HostError error = again.LoadText(JsonTextWithBytes(store.Data(), 2))) {
        std::fprintf(stderr, "written preferences do not read again: %s\n", error.message.c_str());
        std::abort();
    }
    if (again.Data() != store.Data()) std::abort();
    std::vector<std::string> prefixes;
    for (const auto& item : store.Data().items()) prefixes.push_back(item.key());
    for (const std::string& prefix : prefixes)
        if (store.Put(prefix, "FuzzKey", 1) != kNoErr) std::abort();
    return 0;
}
