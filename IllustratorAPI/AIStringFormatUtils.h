// Locale information, and the ai::Locale wrapper over it.
#pragma once
#include "SPBasic.h"
#include "AIUnicodeString.h"

#define kAIStringFormatUtilsSuite "AI String Format Utils Suite"
#define kAIStringFormatUtilsSuiteVersion 1003
struct AIStringFormatUtilsSuite {
    // The locale code ("en_US", "ja_JP") of the given locale identifier.
    ASErr (*GetLocaleCode)(ai::int32 localeID, ai::UnicodeString& code);
};

extern "C" AIStringFormatUtilsSuite* sAIStringFormatUtils;

namespace ai {
class Locale {
public:
    enum ID { kSystem = 1, kApplication = 2 };
    // The code of the locale `id` as the host reports it; empty when the suite is missing.
    static UnicodeString GetLocaleCode(ai::int32 id);
};
}  // namespace ai
