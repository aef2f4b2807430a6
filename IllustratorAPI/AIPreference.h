// The host's preference store: typed values under (prefix, key).
#pragma once
#include "SPBasic.h"

#define kAIPreferenceSuite "AI Preference Suite"
#define kAIPreferenceSuiteVersion 1006
struct AIPreferenceSuite {
    ASErr (*GetBooleanPreference)(const char* prefix, const char* suffix, AIBoolean* value);
    ASErr (*PutBooleanPreference)(const char* prefix, const char* suffix, AIBoolean value);
    ASErr (*GetIntegerPreference)(const char* prefix, const char* suffix, ai::int32* value);
    ASErr (*PutIntegerPreference)(const char* prefix, const char* suffix, ai::int32 value);
    ASErr (*GetRealPreference)(const char* prefix, const char* suffix, double* value);
    ASErr (*PutRealPreference)(const char* prefix, const char* suffix, double value);
    // Writes a NUL-terminated string of at most capacity - 1 bytes (cut at a character boundary).
    ASErr (*GetStringPreference)(const char* prefix, const char* suffix, char* value, size_t capacity);
    ASErr (*PutStringPreference)(const char* prefix, const char* suffix, const char* value);
    ASErr (*RemovePreference)(const char* prefix, const char* suffix);
};
