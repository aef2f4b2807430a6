// Preferences: the host's persistent store, typed.
#include <cstring>

#include "AIPreference.h"
#include "AIUnicodeString.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// The store is looked up through the current host on each call, never cached; with no current host
// the answer is null, which Args turns into a refusal.
PreferenceStore* Store()
{
    Host* h = CurrentHost();
    return h ? &h->Preferences() : nullptr;
}

// Each entry below runs this check before its own Store()-> call, which dereferences the pointer
// without testing it again. Null names are refused here; empty ones pass on to the store.
bool Args(const char* prefix, const char* suffix) { return Store() && prefix && suffix; }

ASErr GetBoolean(const char* prefix, const char* suffix, AIBoolean* value)
{
    if (!Args(prefix, suffix) || !value) return kBadParameterErr;
    bool b;
    ASErr err = Store()->GetBoolean(prefix, suffix, b);
    // The store fills a local bool, and the caller's variable is assigned only on success, so a
    // default put there beforehand survives a failed read.
    if (!err) *value = b;
    return err;
}
ASErr PutBoolean(const char* prefix, const char* suffix, AIBoolean value)
{
    if (!Args(prefix, suffix)) return kBadParameterErr;
    // The comparison hands Put a bool instead of an AIBoolean, so any nonzero value is stored as
    // true.
    return Store()->Put(prefix, suffix, value != 0);
}
ASErr GetInteger(const char* prefix, const char* suffix, ai::int32* value)
{
    if (!Args(prefix, suffix) || !value) return kBadParameterErr;
    return Store()->GetInteger(prefix, suffix, *value);
}
ASErr PutInteger(const char* prefix, const char* suffix, ai::int32 value)
{
    if (!Args(prefix, suffix)) return kBadParameterErr;
    return Store()->Put(prefix, suffix, value);
}
ASErr GetReal(const char* prefix, const char* suffix, double* value)
{
    if (!Args(prefix, suffix) || !value) return kBadParameterErr;
    return Store()->GetReal(prefix, suffix, *value);
}
ASErr PutReal(const char* prefix, const char* suffix, double value)
{
    if (!Args(prefix, suffix)) return kBadParameterErr;
    return Store()->Put(prefix, suffix, value);
}

// Copies at most capacity - 1 bytes, never splitting a UTF-8 character.
ASErr GetString(const char* prefix, const char* suffix, char* value, size_t capacity)
{
    // A capacity of 0 must be refused here: capacity - 1 would wrap to a huge size_t below, and
    // there would be no room for the terminator.
    if (!Args(prefix, suffix) || !value || capacity == 0) return kBadParameterErr;
    std::string s;
    ASErr err = Store()->GetString(prefix, suffix, s);
    if (err) return err;
    size_t n = s.size();
    if (n > capacity - 1) {
        // s[n] is the first byte left out. While it is a continuation byte the cut falls inside a
        // character, so n steps back to that character's lead byte, which is dropped too. For the
        // bytes 61 C3 A9 and capacity 3, n starts at 2, A9 moves it to 1, C3 stops it, and only 61
        // is copied.
        n = capacity - 1;
        while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80) --n;
    }
    std::memcpy(value, s.data(), n);
    // n is at most capacity - 1, so the terminator fits. A shortened value still answers kNoErr;
    // the caller is not told that bytes were left out.
    value[n] = '\0';
    return kNoErr;
}
ASErr PutString(const char* prefix, const char* suffix, const char* value)
{
    if (!Args(prefix, suffix) || !value) return kBadParameterErr;
    // Kept as the bytes given (a file name is bytes); the store's file keeps what is not UTF-8
    // in an escaped form that reads back the same.
    return Store()->Put(prefix, suffix, std::string(value));
}
ASErr Remove(const char* prefix, const char* suffix)
{
    if (!Args(prefix, suffix)) return kBadParameterErr;
    return Store()->Remove(prefix, suffix);
}

AIPreferenceSuite sPreference = {
    ZV_SUITE_CALL(GetBoolean),
    ZV_SUITE_CALL(PutBoolean),
    ZV_SUITE_CALL(GetInteger),
    ZV_SUITE_CALL(PutInteger),
    ZV_SUITE_CALL(GetReal),
    ZV_SUITE_CALL(PutReal),
    ZV_SUITE_CALL(GetString),
    ZV_SUITE_CALL(PutString),
    ZV_SUITE_CALL(Remove),
};

}  // namespace

void RegisterPreferenceSuite(SuiteRegistry& registry)
{
    registry.Add(kAIPreferenceSuite, kAIPreferenceSuiteVersion, &sPreference);
}

}  // namespace zvhost
