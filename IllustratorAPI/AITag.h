// Named values attached to art.
#pragma once
#include "AIArt.h"

#define kAITagSuite "AI Tag Suite"
#define kAITagSuiteVersion 1004
struct AITagSuite {
    // type "string", "integer", "real" or "boolean"; value points at a const char*, ai::int32,
    // AIReal or AIBoolean.
    ASErr (*SetTag)(AIArtHandle art, const char* name, const char* type, const void* value);
    // kNotFoundErr when the art has no such tag. A string value is copied with at most
    // capacity - 1 bytes.
    ASErr (*GetTag)(AIArtHandle art, const char* name, const char* type, void* value, size_t capacity);
    ASErr (*HasTag)(AIArtHandle art, const char* name, AIBoolean* has);
    ASErr (*RemoveTag)(AIArtHandle art, const char* name);
};
