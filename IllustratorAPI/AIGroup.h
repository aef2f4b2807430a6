// Groups: the clipped flag. The clipping path of a clipped group is its first (frontmost) child.
#pragma once
#include "AIArt.h"

#define kAIGroupSuite "AI Group Suite"
#define kAIGroupSuiteVersion 1005
struct AIGroupSuite {
    ASErr (*GetGroupClipped)(AIArtHandle group, AIBoolean* clipped);
    ASErr (*SetGroupClipped)(AIArtHandle group, AIBoolean clipped);
};
