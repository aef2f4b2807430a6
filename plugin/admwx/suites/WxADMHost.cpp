// The toolkit's ADM Host suite (version 6): the host's user-interface language.
#include "admwx/suites/AcquireWxSuite.h"
#include <cstdio>

#include "admwx/ToolkitContext.h"

ADMHostSuite6 wxADMHostSuite6 = {};

// Copies the host's user-interface language code into out, cut to `capacity` bytes.
static void WxGetADMLanguageCode(char* out, size_t capacity)
{
    if (!out || capacity == 0) return;
    ai::UnicodeString code;
    AIUserSuite* user = ToolkitUser();
    if (!user || user->GetAIUILanguageCode(code) != kNoErr) code = ai::UnicodeString();
    std::snprintf(out, capacity, "%s", code.as_Platform().c_str());
}

void WxADMHost6AcquireProc() { wxADMHostSuite6.GetADMLanguageCode = WxGetADMLanguageCode; }
