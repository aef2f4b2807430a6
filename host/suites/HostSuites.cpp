#include "HostSuites.h"

namespace zvhost {

void RegisterHostSuites(SuiteRegistry& registry)
{
    RegisterSPSuites(registry);
    RegisterMenuSuite(registry);
    RegisterNotifierSuite(registry);
    RegisterPreferenceSuite(registry);
    RegisterRuntimeSuite(registry);
    RegisterUserSuite(registry);
    RegisterPluginSuite(registry);
    RegisterBlockSuite(registry);
    RegisterPanelSuite(registry);
    RegisterStringFormatUtilsSuite(registry);
    RegisterDocumentSuite(registry);
}

}  // namespace zvhost
