// What a person can select, and the selection replaced as a whole: shared by the command line's
// --select and the document window (Select All, a layer's row, a click on the canvas), so that
// both select the same objects the same way.
#pragma once
#include <vector>

#include "model/Document.h"

namespace zvhost {

// A layer whose art a person can select: visible and not locked.
bool SelectableLayer(const Layer* layer);
// Appends `top` and every object below it that a person could select (not locked, not hidden),
// entering the selectable containers.
void CollectSelectable(ArtObject* top, std::vector<ArtObject*>& out);
// The selectable art of `layer` (nothing when the layer itself is not selectable).
void CollectLayerSelectable(const Layer* layer, std::vector<ArtObject*>& out);
// Deselects everything, then selects `chosen`, through Document::SetAttributes.
void ReplaceSelection(Document& doc, const std::vector<ArtObject*>& chosen);

}  // namespace zvhost
