// The suites the host serves to plug-ins.
#pragma once
#include <string>

#include "SPBasic.h"

namespace zvhost {

class Document;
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
void RegisterRasterizeSuite(SuiteRegistry& registry);
void RegisterDrawArtSuite(Host& host);  // the ports plug-ins leave open go when `host` shuts down
// The host's commands (AICommandManager.h), which need the document-side layers.
void RegisterHostCommands(Host& host);
// The host's own path operations (PathOperations.cpp): the offset action event and the menu item
// that outlines strokes.
inline constexpr const char* kOffsetPathEvent = "ai_plugin_offset";
inline constexpr const char* kOutlineStrokeMenuItem = "OffsetPath v22";
void RegisterPathOperations(Host& host);

// Writes `doc` to `path` in the named format through the message's file job, as the Document
// suite's WriteDocument does: kBadParameterErr for a format the host does not write; a write
// that fails is told in an error alert and answers kHostStoppedErr.
ASErr WriteDocumentFile(Document& doc, const std::string& path, const char* formatName);

// The host's document events (DocumentActions.cpp): a new document, and saving the current one
// under a path in a format.
inline constexpr const char* kNewDocumentEvent = "adobe_newDocument";
inline constexpr const char* kSaveDocumentAsEvent = "adobe_saveDocumentAs";
void RegisterDocumentActions(Host& host);

// The command "Colors6" (ColorCommands.cpp): inverts the colours of the selected art.
inline constexpr const char* kInvertColorsCommand = "Colors6";
ASErr InvertSelectedColors(Document* doc);

}  // namespace zvhost
