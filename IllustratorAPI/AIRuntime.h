// What the host is: its name and version.
#pragma once
#include "SPBasic.h"
#include "AIUnicodeString.h"

#define kAIRuntimeSuite "AI Runtime Suite"
#define kAIRuntimeSuiteVersion 1012
struct AIRuntimeSuite {
    ASErr (*GetAppName)(ai::UnicodeString& name);
    ASErr (*GetAppMajorVersion)(ai::int32* major);
    ASErr (*GetAppMinorVersion)(ai::int32* minor);
};
