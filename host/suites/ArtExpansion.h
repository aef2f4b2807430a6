// Turning symbol instances and plug-in art into the ordinary art they draw, shared by the Symbol
// and Expand suites. Every change goes through the document (journaled); on failure nothing has
// changed.
#pragma once
#include "model/Document.h"

namespace zvhost {

// A group that draws what `instance` draws, placed by `paintOrder` relative to it (see
// AISymbol.h). kNoErr, kBadParameterErr (impossible placement) or kCantExpandErr.
ASErr ExpandInstance(Document* doc, SymbolArt* instance, ai::int16 paintOrder, ArtObject** expanded);
// A copy of the plug-in art's result group placed directly above it, carrying the plug-in art's
// transparency, effects, flags and selection. kCantExpandErr when it has no result group.
ASErr CopyPluginResult(Document* doc, PluginArtObject* plugin, ArtObject** copy);

}  // namespace zvhost
