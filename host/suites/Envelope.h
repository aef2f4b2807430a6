// Envelopes (AIEnvelope.h): plug-in art of the kind "Envelope" whose result is its edit art warped.
#pragma once
#include "model/Document.h"

namespace zvhost {

inline constexpr const char* kEnvelopeKind = "Envelope";

bool IsEnvelope(const ArtObject* art);
// The "Expand Envelope" command: every selected envelope's result is drawn anew from its edit art
// and warp. kNoSelectionErr when no envelope is selected; on failure nothing has changed.
ASErr ExpandSelectedEnvelopes(Document* doc);

}  // namespace zvhost
