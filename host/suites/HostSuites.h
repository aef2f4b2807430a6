// The suites the host serves to plug-ins.
#pragma once
#include "SPBasic.h"

namespace zvhost {

class SuiteRegistry;

// Registers every suite the host implements under its name and version.
void RegisterHostSuites(SuiteRegistry& registry);
SPBasicSuite* HostBasicSuite();

// Registration of one suite family (one per file).
void RegisterSPSuites(SuiteRegistry& registry);
void RegisterMenuSuite(SuiteRegistry& registry);
void RegisterNotifierSuite(SuiteRegistry& registry);
void RegisterPreferenceSuite(SuiteRegistry& registry);
void RegisterRuntimeSuite(SuiteRegistry& registry);
void RegisterUserSuite(SuiteRegistry& registry);
void RegisterPluginSuite(SuiteRegistry& registry);
void RegisterBlockSuite(SuiteRegistry& registry);
void RegisterPanelSuite(SuiteRegistry& registry);
void RegisterStringFormatUtilsSuite(SuiteRegistry& registry);
void RegisterDocumentSuite(SuiteRegistry& registry);

}  // namespace zvhost
