/*
 * Gathers selectable art front to back, and replaces the selection by clearing every layer's tree
 * before marking the chosen objects.
 */
#include "model/Selection.h"

namespace zvhost {

namespace {
bool Selectable(const ArtObject* art) { return (art->attributes & (kArtLocked | kArtHidden)) == 0; }
}  // namespace

bool SelectableLayer(const Layer* layer) { return layer->visible && layer->editable; }

// The walk keeps its own stack: art nests as deep as a document says.
void CollectSelectable(ArtObject* top, std::vector<ArtObject*>& out)
{
    std::vector<ArtObject*> stack{top};
    while (!stack.empty()) {
        ArtObject* art = stack.back();
        stack.pop_back();
        // A locked or hidden container takes its whole subtree with it, since its children are
        // never pushed.
        if (!Selectable(art)) continue;
        out.push_back(art);
        if (art->IsContainer())
            for (ArtObject* child = art->lastChild; child; child = child->prev) stack.push_back(child);
    }
}

void CollectLayerSelectable(const Layer* layer, std::vector<ArtObject*>& out)
{
    if (!SelectableLayer(layer)) return;
    // Starts below the layer's group, so the group itself is never collected.
    for (ArtObject* child = layer->group->firstChild; child; child = child->next) CollectSelectable(child, out);
}

void ReplaceSelection(Document& doc, const std::vector<ArtObject*>& chosen)
{
    for (Layer* layer : doc.Layers()) {
        std::vector<ArtObject*> stack{layer->group};
        while (!stack.empty()) {
            ArtObject* art = stack.back();
            stack.pop_back();
            // Clears locked and hidden art too; unselected objects are skipped, sparing needless
            // changes.
            if (art->attributes & kArtSelected) doc.SetAttributes(art, kArtSelected, 0);
            for (ArtObject* child = art->firstChild; child; child = child->next) stack.push_back(child);
        }
    }
    for (ArtObject* art : chosen) doc.SetAttributes(art, kArtSelected, kArtSelected);
}

}  // namespace zvhost
