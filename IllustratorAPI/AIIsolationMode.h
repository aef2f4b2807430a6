// Isolation mode: editing the inside of one group or layer on its own.
#pragma once
#include "SPBasic.h"

#define kAIIsolationModeSuite "AI Isolation Mode"
#define kAIIsolationModeSuiteVersion 1004
struct AIIsolationModeSuite {
    AIBoolean (*IsInIsolationMode)();
    ASErr (*ExitIsolationMode)();
};
