// Locale information: the host runs in one locale, chosen on its command line or from the
// environment.
#include "AIStringFormatUtils.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr GetLocaleCode(ai::int32 /*localeID*/, ai::UnicodeString& code)
{
    if (!CurrentHost()) return kBadParameterErr;
    code = ai::UnicodeString::FromUTF8(CurrentHost()->Options().localeCode);
    return kNoErr;
}
AIStringFormatUtilsSuite sFormat = {
    ZV_SUITE_CALL(GetLocaleCode),
};

}  // namespace

void RegisterStringFormatUtilsSuite(SuiteRegistry& registry)
{
    registry.Add(kAIStringFormatUtilsSuite, kAIStringFormatUtilsSuiteVersion, &sFormat);
}

}  // namespace zvhost
