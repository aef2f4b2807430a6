/*
 * Passes typed settings to and from the host's preference suite under one prefix, converting
 * between the host's types and the plug-in's. Each direct getter reads into a local and writes the
 * caller's variable only on success. The two WithDefault getters build on these, treat a missing
 * key as success and apply a range. Without the suite, calls return kSuiteNotFoundErr.
 */
#include "core/Preference.h"

#include <vector>

#include "core/StringUtils.h"
#include "core/Suites.h"

ASErr GetBooleanPreference(const char* key, bool* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    AIBoolean stored = 0;
    ASErr error = sAIPreference->GetBooleanPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = stored != 0;
    return error;
}

ASErr PutBooleanPreference(const char* key, bool value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutBooleanPreference(kPreferencePrefix, key, value ? 1 : 0);
}

ASErr GetIntegerPreference(const char* key, ai::int32* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // The caller's value seeds the read, so it must be initialized before the call.
    ai::int32 stored = *value;
    ASErr error = sAIPreference->GetIntegerPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = stored;
    return error;
}

ASErr GetIntegerPreferenceWithDefault(const char* key, ai::int32* value, ai::int32 fallback, ai::int32 min,
                                      ai::int32 max)
{
    // Starting from the fallback means the caller's old value plays no part: a key that was never
    // stored gives the fallback.
    ai::int32 stored = fallback;
    ASErr error = GetIntegerPreference(key, &stored);
    if (error == kNotFoundErr) error = kNoErr;
    if (error) return error;
    *value = stored >= min && stored <= max ? stored : fallback;
    return kNoErr;
}

ASErr PutIntegerPreference(const char* key, ai::int32 value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutIntegerPreference(kPreferencePrefix, key, value);
}

ASErr GetFloatPreference(const char* key, float* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    double stored = *value;
    ASErr error = sAIPreference->GetRealPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = (float)stored;
    return error;
}

ASErr GetFloatPreferenceWithDefault(const char* key, float* value, float fallback, float min, float max)
{
    ASErr error = GetFloatPreference(key, value);
    if (error == kNotFoundErr) error = kNoErr;
    if (error) return error;
    // The negated test also catches NaN, which fails both comparisons. For a missing key it checks
    // the value passed in: with a range of 0 to 10, 3 stays and 12 becomes the fallback.
    if (!(*value >= min && *value <= max)) *value = fallback;
    return kNoErr;
}

ASErr PutFloatPreference(const char* key, float value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutRealPreference(kPreferencePrefix, key, (double)value);
}

ASErr GetStringPreference(const char* key, char* value, size_t capacity)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // With no capacity, the index capacity - 1 below would wrap round and fall outside the buffer.
    if (capacity == 0) return kBadParameterErr;
    // Read aside so that a failed read leaves the field untouched; the host is given the
    // field's size and cuts a longer string itself.
    std::vector<char> stored(capacity, '\0');
    ASErr error = sAIPreference->GetStringPreference(kPreferencePrefix, key, stored.data(), capacity);
    if (error == kNoErr) {
        // Ensures a terminator inside the buffer before it is read as a string, whatever the host
        // wrote.
        stored[capacity - 1] = '\0';
        SUcopyCut(value, capacity, stored.data());
    }
    return error;
}

ASErr PutStringPreference(const char* key, const char* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutStringPreference(kPreferencePrefix, key, value);
}
