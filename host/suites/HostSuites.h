// The suites the host serves to plug-ins.
#pragma once
#include "SPBasic.h"

namespace zvhost {

class Host;
class SuiteRegistry;

// Registers every suite the host implements in `host`'s registry, under its name and version, and
// gives the host the basic suite it hands to plug-ins, and registers the host's commands. Called once by whoever makes the host (the
// program, test fixtures, benchmarks), before any plug-in is loaded.
void RegisterHostSuites(Host& host);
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
void RegisterTextSuites(SuiteRegistry& registry);  // Text Frame + Legacy Text Conversion
// The document side.
void RegisterArtSuite(SuiteRegistry& registry);
void RegisterArtSetSuite(SuiteRegistry& registry);
void RegisterLayerSuite(SuiteRegistry& registry);
void RegisterGroupSuite(SuiteRegistry& registry);
void RegisterPathSuite(SuiteRegistry& registry);
void RegisterPathStyleSuite(SuiteRegistry& registry);
void RegisterPathConstructionSuite(SuiteRegistry& registry);
void RegisterRealMathSuite(SuiteRegistry& registry);
void RegisterTransformArtSuite(SuiteRegistry& registry);
void RegisterCustomColorSuite(SuiteRegistry& registry);
void RegisterSwatchListSuite(SuiteRegistry& registry);
void RegisterGradientSuite(SuiteRegistry& registry);
void RegisterTagSuite(SuiteRegistry& registry);
void RegisterPathfinderSuite(SuiteRegistry& registry);
void RegisterUndoSuite(SuiteRegistry& registry);
void RegisterArtboardSuite(SuiteRegistry& registry);
void RegisterIsolationModeSuite(SuiteRegistry& registry);
void RegisterFileFormatSuite(SuiteRegistry& registry);  // also the Document List suite
void RegisterBlendStyleSuite(SuiteRegistry& registry);
void RegisterArtStyleSuite(SuiteRegistry& registry);
void RegisterPluginGroupSuite(SuiteRegistry& registry);
void RegisterSymbolSuite(SuiteRegistry& registry);
void RegisterExpandSuite(SuiteRegistry& registry);
void RegisterActionManagerSuite(SuiteRegistry& registry);
void RegisterCommandManagerSuite(SuiteRegistry& registry);
void RegisterEnvelopeSuite(SuiteRegistry& registry);
void RegisterContextSuite(SuiteRegistry& registry);
// The host's commands (AICommandManager.h), which need the document-side layers.
void RegisterHostCommands(Host& host);
// The host's own path operations (PathOperations.cpp): the offset action event and the menu item
// that outlines strokes.
inline constexpr const char* kOffsetPathEvent = "ai_plugin_offset";
inline constexpr const char* kOutlineStrokeMenuItem = "OffsetPath v22";
void RegisterPathOperations(Host& host);

}  // namespace zvhost
