// The host's name and version (the version is a host option, so older hosts can be imitated).
#include "AIRuntime.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr GetAppName(ai::UnicodeString& name)
{
    name = ai::UnicodeString::FromUTF8("zvhost");
    return kNoErr;
}
ASErr GetAppMajorVersion(ai::int32* major)
{
    if (!major || !CurrentHost()) return kBadParameterErr;
    *major = CurrentHost()->Options().majorVersion;
    return kNoErr;
}
ASErr GetAppMinorVersion(ai::int32* minor)
{
    if (!minor || !CurrentHost()) return kBadParameterErr;
    *minor = CurrentHost()->Options().minorVersion;
    return kNoErr;
}
AIRuntimeSuite sRuntime = {
    ZV_SUITE_CALL(GetAppName),
    ZV_SUITE_CALL(GetAppMajorVersion),
    ZV_SUITE_CALL(GetAppMinorVersion),
};

}  // namespace

void RegisterRuntimeSuite(SuiteRegistry& registry)
{
    registry.Add(kAIRuntimeSuite, kAIRuntimeSuiteVersion, &sRuntime);
}

}  // namespace zvhost
