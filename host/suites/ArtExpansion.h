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

// The text's glyph outlines in a group placed directly above it (the text stays): a glyph of one
// contour is a path, one of several (holes, or parts such as the dot of an "i") a compound path,
// all painted with the text's fill and stroke and filled by the non-zero rule, which the glyph
// contours' winding is made for. The group carries the text's opacity and blending mode.
// kNotFoundErr when no font can be loaded, kBadParameterErr for unusable numbers (the reason is
// printed); nothing changes then.
ASErr OutlineTextAbove(Document* doc, TextArt* text, ArtObject** group);

}  // namespace zvhost
