// The toolkit's ADM Host suite (version 6): the host's user-interface language.
#include "AcquireWxSuite.h"
#include "StringUtils.h"
#include "Suites.h"

ADMHostSuite6 wxADMHostSuite6 = {};

// Copies the host's user-interface language code into out, cut to `capacity` bytes.
static void WxGetADMLanguageCode(char* out, size_t capacity)
{
    if (!out || capacity == 0) return;
    ai::UnicodeString code;
    if (!sAIUser || sAIUser->GetAIUILanguageCode(code) != kNoErr) code = ai::UnicodeString();
    SUcopyCut(out, capacity, code.as_Platform().c_str());
}

void WxADMHost6AcquireProc() { wxADMHostSuite6.GetADMLanguageCode = WxGetADMLanguageCode; }
