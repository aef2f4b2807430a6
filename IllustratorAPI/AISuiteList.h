// Every host suite a plug-in of this family may acquire, in the order a plug-in keeps its import
// table: X(pointer, suite type, full name, version). Suite types not declared by an included header
// stay incomplete; pointers to them are still valid.
#pragma once

// Each list takes the name of a macro and applies it to every row, so one table can yield
// declarations, pointers or lookup entries that cannot drift apart. Nothing separates the rows, so
// the macro passed in has to supply its own semicolon or comma. Every row but the last needs its
// closing backslash, and a // comment inside the list would swallow the rows after it, because
// lines are joined before comments are removed. In these twelve rows the digit ending the type
// name equals the version, as in ADMDialogSuite3 and 3.
#define ZV_ADM_SUITES(X)                                                  \
    X(sADMBasic, ADMBasicSuite5, "ADM Basic Suite", 5)                    \
    X(sADMDialogGroup, ADMDialogGroupSuite1, "ADM Dialog Group Suite", 1) \
    X(sADMDialog, ADMDialogSuite3, "ADM Dialog Suite", 3)                 \
    X(sADMDrawer, ADMDrawerSuite7, "ADM Drawer Suite", 7)                 \
    X(sADMEntry, ADMEntrySuite2, "ADM Entry Suite", 2)                    \
    X(sADMHost, ADMHostSuite6, "ADM Host Suite", 6)                       \
    X(sADMIcon, ADMIconSuite1, "ADM Icon Suite", 1)                       \
    X(sADMImage, ADMImageSuite1, "ADM Image Suite", 1)                    \
    X(sADMItem, ADMItemSuite4, "ADM Item Suite", 4)                       \
    X(sADMList, ADMListSuite1, "ADM List Suite", 1)                       \
    X(sADMNotifier, ADMNotifierSuite1, "ADM Notifier Suite", 1)           \
    X(sADMTracker, ADMTrackerSuite2, "ADM Tracker Suite", 2)

// Rows 12 to 63 of the full table, counting from zero. The order is not alphabetical and must not
// be sorted, since a row's place is its place in the import table. The name and version are
// written out again here, not taken from the suite headers, so a change to kAILayerSuiteVersion
// needs the same change in the sAILayer row, and the compiler will not notice a mismatch. Names
// are copied exactly, uneven as they are: "AI Isolation Mode" has no "Suite" at the end, and "AI
// PathConstruction Suite" has no space inside "PathConstruction".
#define ZV_AI_SUITES(X)                                                                    \
    X(sAIArtStyle, AIArtStyleSuite, "AI Art Style Suite", 1007)                            \
    X(sAIBlendStyle, AIBlendStyleSuite, "AI Blend Style Suite", 1005)                      \
    X(sAIExpand, AIExpandSuite, "AI Expand Suite", 1004)                                   \
    X(sAIActionManager, AIActionManagerSuite, "AI Action Manager Suite", 1005)             \
    X(sAIContext, AIContextSuite, "AI Context Suite", 1007)                                \
    X(sAIArtSet, AIArtSetSuite, "AI Art Set Suite", 1009)                                  \
    X(sAIRaster, AIRasterSuite, "AI Raster Suite", 1010)                                   \
    X(sAIUser, AIUserSuite, "AI User Suite", 1012)                                         \
    X(sAIArt, AIArtSuite, "AI Art Suite", 1017)                                            \
    X(sAIArtboard, AIArtboardSuite, "AI Artboard Suite", 1003)                             \
    X(sAIColorConversion, AIColorConversionSuite, "AI Color Conversion Suite", 1010)       \
    X(sAICommandManager, AICommandManagerSuite, "AI Command Manager Suite", 1005)          \
    X(sAICustomColor, AICustomColorSuite, "AI Custom Color Suite", 1008)                   \
    X(sAIDocument, AIDocumentSuite, "AI Document Suite", 1016)                             \
    X(sAIDrawArt, AIDrawArtSuite, "AI Draw Art Suite", 1011)                               \
    X(sAIEnvelope, AIEnvelopeSuite, "AI Envelope Suite", 1004)                             \
    X(sAIGradient, AIGradientSuite, "AI Gradient Suite", 1009)                             \
    X(sAIIsolationMode, AIIsolationModeSuite, "AI Isolation Mode", 1004)                   \
    X(sAILayer, AILayerSuite, "AI Layer Suite", 1013)                                      \
    X(sAIMenu, AIMenuSuite, "AI Menu Suite", 1011)                                         \
    X(sAIRuntime, AIRuntimeSuite, "AI Runtime Suite", 1012)                                \
    X(sAISwatchList, AISwatchListSuite, "AI Swatch List Suite", 1007)                      \
    X(sAIBlock, AIBlockSuite, "AI Block Suite", 1004)                                      \
    X(sAIDocumentList, AIDocumentListSuite, "AI Document List Suite", 1009)                \
    X(sAIDocumentView, AIDocumentViewSuite, "AI Document View Suite", 1013)                \
    X(sAIFileFormat, AIFileFormatSuite, "AI File Format Suite", 1013)                      \
    X(sAIGroup, AIGroupSuite, "AI Group Suite", 1005)                                      \
    X(sAIHitTest, AIHitTestSuite, "AI Hit Test Suite", 1006)                               \
    X(sAIMatchingArt, AIMatchingArtSuite, "AI Matching Art Suite", 1007)                   \
    X(sAIMdMemory, AIMdMemorySuite, "AI MdMemory Suite", 1003)                             \
    X(sAINotifier, AINotifierSuite, "AI Notifier Suite", 1004)                             \
    X(sAIPathConstruction, AIPathConstructionSuite, "AI PathConstruction Suite", 1005)     \
    X(sAIPathfinder, AIPathfinderSuite, "AI Pathfinder Suite", 1006)                       \
    X(sAIPathStyle, AIPathStyleSuite, "AI Path Style Suite", 1013)                         \
    X(sAIPath, AIPathSuite, "AI Path Suite", 1011)                                         \
    X(sAIPlugin, AIPluginSuite, "AI Plugin Suite", 1005)                                   \
    X(sAIPluginGroup, AIPluginGroupSuite, "AI Plugin Group Suite", 1006)                   \
    X(sAIPreference, AIPreferenceSuite, "AI Preference Suite", 1006)                       \
    X(sAIRealBezier, AIRealBezierSuite, "AI Real Bezier Suite", 1004)                      \
    X(sAIRealMath, AIRealMathSuite, "AI Real Math Suite", 1003)                            \
    X(sAIShapeConstruction, AIShapeConstructionSuite, "AI Shape Construction Suite", 1007) \
    X(sAISymbol, AISymbolSuite, "AI Symbol Suite", 1007)                                   \
    X(sAITag, AITagSuite, "AI Tag Suite", 1004)                                            \
    X(sAILegacyTextConversion, AILegacyTextConversionSuite, "AI Legacy Text Conversion Suite", 1003) \
    X(sAITextFrame, AITextFrameSuite, "AI Text Frame Suite", 1004)                         \
    X(sAITransformArt, AITransformArtSuite, "AI Transform Art Suite", 1003)                \
    X(sAIUndo, AIUndoSuite, "AI Undo Suite", 1007)                                         \
    X(sAIURL, AIURLSuite, "AI URL Suite", 1003)                                            \
    X(sAIPlaced, AIPlacedSuite, "AI Placed Suite", 1008)                                   \
    X(sAIRasterize, AIRasterizeSuite, "AI Rasterize Suite", 1010)                          \
    X(sAITool, AIToolSuite, "AI Tool Suite", 1015)                                         \
    X(sAIAnnotator, AIAnnotatorSuite, "AI Annotator Suite", 1006)

// Rows 64 to 67. These sit between the two AI lists, so the AI suites cannot be merged into one
// list without moving these four rows. The version numbers here are small ones, like those of the
// ADM rows, and not in the thousands as for AI suites.
#define ZV_SP_SUITES(X)                                                   \
    X(sSPAccess, SPAccessSuite, "SP Access Suite", 3)                     \
    X(sSPBlocks, SPBlocksSuite, "SP Blocks Suite", 2)                     \
    X(sSPInterface, SPInterfaceSuite, "SP Interface Suite", 2)            \
    X(sSPPlugins, SPPluginsSuite, "SP Plug-ins Suite", 4)

// Rows 68 to 73, which close the table. Moving one of them up into ZV_AI_SUITES would shift the SP
// rows and break the import order, even though the set of suites stayed the same. The pointer name
// matters as well as the suite name: ai::Locale reads sAIStringFormatUtils, which
// AIStringFormatUtils.h declares extern "C", so a definition generated from this row must keep
// that name, type and linkage.
#define ZV_AI_SUITES_LATE(X)                                                                  \
    X(sAIUnicodeString, AIUnicodeStringSuite, "AI Unicode String Suite", 1008)                \
    X(sAIFilePath, AIFilePathSuite, "AI File Path Suite", 1005)                               \
    X(sAIPanel, AIPanelSuite, "AI Panel Suite", 1002)                                         \
    X(sAIAnnotatorDrawer, AIAnnotatorDrawerSuite, "AI Annotator Drawer Suite", 1005)          \
    X(sAIFolders, AIFoldersSuite, "AI Folders Suite", 1005)                                   \
    X(sAIStringFormatUtils, AIStringFormatUtilsSuite, "AI String Format Utils Suite", 1003)

// All 74, in import-table order.
#define ZV_ALL_HOST_SUITES(X) ZV_ADM_SUITES(X) ZV_AI_SUITES(X) ZV_SP_SUITES(X) ZV_AI_SUITES_LATE(X)

// Uses only the type and ignores the pointer, name and version, so the first row becomes "struct
// ADMBasicSuite5;". Repeating such a declaration is legal, so this header can come before or after
// the headers that define the suites.
#define ZV_FORWARD_DECLARE_SUITE(p, T, n, v) struct T;
// No semicolon follows because each row brings its own. This has to stay outside any namespace:
// the suite headers define their structs globally, and a declaration inside a namespace would name
// a different type.
ZV_ALL_HOST_SUITES(ZV_FORWARD_DECLARE_SUITE)
#undef ZV_FORWARD_DECLARE_SUITE
