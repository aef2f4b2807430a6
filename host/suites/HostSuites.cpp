/*
 * Sets up everything a new host offers to plug-ins in one pass. Each suite family adds its own
 * function table to the host's registry through a registration function that its own source file
 * defines, so a new family needs a call here as well as a declaration in the header. The host's
 * commands, path operations and document actions follow, and the basic suite is handed over last.
 */
#include "suites/HostSuites.h"

#include "app/Host.h"

namespace zvhost {

void RegisterHostSuites(Host& host)
{
    SuiteRegistry& registry = host.Suites();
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
    RegisterTextSuites(registry);
    RegisterArtSuite(registry);
    RegisterArtSetSuite(registry);
    RegisterLayerSuite(registry);
    RegisterGroupSuite(registry);
    RegisterPathSuite(registry);
    RegisterPathStyleSuite(registry);
    RegisterPathConstructionSuite(registry);
    RegisterRealMathSuite(registry);
    RegisterTransformArtSuite(registry);
    RegisterCustomColorSuite(registry);
    RegisterSwatchListSuite(registry);
    RegisterGradientSuite(registry);
    RegisterTagSuite(registry);
    RegisterPathfinderSuite(registry);
    RegisterUndoSuite(registry);
    RegisterArtboardSuite(registry);
    RegisterIsolationModeSuite(registry);
    RegisterFileFormatSuite(registry);
    RegisterBlendStyleSuite(registry);
    RegisterArtStyleSuite(registry);
    RegisterPluginGroupSuite(registry);
    RegisterSymbolSuite(registry);
    RegisterExpandSuite(registry);
    RegisterActionManagerSuite(registry);
    RegisterCommandManagerSuite(registry);
    RegisterEnvelopeSuite(registry);
    RegisterContextSuite(registry);
    RegisterRasterizeSuite(registry);
    // This call and the three after it take the host itself, because they need more of it than its
    // suite registry.
    RegisterDrawArtSuite(host);
    RegisterHostCommands(host);
    RegisterPathOperations(host);
    RegisterDocumentActions(host);
    host.SetBasicSuite(HostBasicSuite());
}

}  // namespace zvhost
