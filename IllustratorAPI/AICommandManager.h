// Host commands by name. A command's number runs it through the Menu suite's InvokeMenuAction.
#pragma once
#include "SPBasic.h"

typedef ai::int32 AICommandID;

enum : ASErr {
    // The host has no command of that name or number.
    kUnknownCommandErr = FourCharCode("CMD?"),
    // A command that acts on the selection found nothing selected (or nothing in the selection
    // that occupies space).
    kNoSelectionErr = FourCharCode("!SEL"),
};

// The host's commands:
//   "Fit Artboard to selected Art"  the current document's first artboard (one is made when it
//                                   has none) becomes the bounds of the selected art, as the Art
//                                   suite's GetArtBounds measures it (exact curve bounds, strokes
//                                   included); kNoSelectionErr when nothing is selected.
//   "Expand Envelope"               every selected envelope's result art (AIEnvelope.h) is drawn
//                                   anew from its edit art and warp, at full precision; the
//                                   envelope stays, for the caller to take its result and dispose
//                                   of it; kNoSelectionErr when no envelope is selected.
#define kFitArtboardToSelectedArtCommand "Fit Artboard to selected Art"
#define kExpandEnvelopeCommand "Expand Envelope"

#define kAICommandManagerSuite "AI Command Manager Suite"
#define kAICommandManagerSuiteVersion 1005
struct AICommandManagerSuite {
    // The number of the host command `name` (a small positive integer, the same for the whole
    // run); kUnknownCommandErr when the host has none of that name.
    ASErr (*GetCommandIDFromName)(const char* name, AICommandID* id);
};
