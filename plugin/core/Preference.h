// The plug-in's settings in the host's preference store, all under the prefix "Zelvane".
#pragma once
#include <cstddef>

#include "ASTypes.h"

constexpr const char* kPreferencePrefix = "Zelvane";

ASErr GetBooleanPreference(const char* key, bool* value);
ASErr PutBooleanPreference(const char* key, bool value);
ASErr GetIntegerPreference(const char* key, ai::int32* value);
ASErr PutIntegerPreference(const char* key, ai::int32 value);
// The current value is passed in (widened to double); only a successful read changes *value.
ASErr GetFloatPreference(const char* key, float* value);
ASErr PutFloatPreference(const char* key, float value);
// Reads like GetFloatPreference; then a value below `min` or above `max` becomes `fallback`. A key
// that was never stored is no error: *value keeps what it held (the start-up value), checked the
// same way. Other read errors are returned with *value unchanged.
ASErr GetFloatPreferenceWithDefault(const char* key, float* value, float fallback, float min, float max);
// Reads an integer; a key that was never stored, or a stored value below `min` or above `max`,
// gives `fallback`. Other read errors are returned with *value unchanged.
ASErr GetIntegerPreferenceWithDefault(const char* key, ai::int32* value, ai::int32 fallback, ai::int32 min,
                                      ai::int32 max);
// Reads a string into a buffer of `capacity` bytes; a longer stored string is cut to fit.
// A failed read leaves the buffer as it was.
ASErr GetStringPreference(const char* key, char* value, size_t capacity);
template <size_t N>
ASErr GetStringPreference(const char* key, char (&value)[N])
{
    return GetStringPreference(key, value, N);
}
ASErr PutStringPreference(const char* key, const char* value);
