/*
 * Turns --select specs into a selection in two stages. Each spec first gathers its art into a list
 * of its own, where an unknown title or name is told apart from art that exists but cannot be
 * selected. The lists are then joined, and the document's selection is replaced once, at the end,
 * so an error on a later spec leaves it untouched.
 */
#include "cli/SelectOption.h"

#include <vector>

#include "model/Selection.h"

namespace zvhost {

namespace {

// Objects named `name`, at any depth of a selectable layer.
void CollectNamed(const Document& doc, const std::string& name, std::vector<ArtObject*>& found, bool& any)
{
    for (Layer* layer : doc.Layers()) {
        std::vector<ArtObject*> stack;
        // Children are pushed last to first, so the stack hands them back first to last.
        for (ArtObject* child = layer->group->lastChild; child; child = child->prev) stack.push_back(child);
        while (!stack.empty()) {
            ArtObject* art = stack.back();
            stack.pop_back();
            if (art->name == name) {
                // Set before the layer is tested, so a name found only on a locked layer is not
                // reported as missing.
                any = true;
                if (SelectableLayer(layer)) CollectSelectable(art, found);
            }
            if (art->IsContainer())
                for (ArtObject* child = art->lastChild; child; child = child->prev) stack.push_back(child);
        }
    }
}

HostError Refuse(const std::string& spec, const std::string& why)
{
    return HostError{ErrorKind::BadInput, "--select " + spec + ": " + why};
}

}  // namespace

HostError ApplySelectOptions(Document& doc, const std::vector<std::string>& specs)
{
    // Without this return, a command given no --select would replace the document's selection with
    // an empty one.
    if (specs.empty()) return {};
    std::vector<ArtObject*> chosen;
    for (const std::string& spec : specs) {
        std::vector<ArtObject*> found;
        if (spec == "all") {
            for (Layer* layer : doc.Layers()) CollectLayerSelectable(layer, found);
        } else if (spec.rfind("layer:", 0) == 0) {
            const std::string title = spec.substr(6);
            bool any = false;
            for (Layer* layer : doc.Layers()) {
                if (layer->title != title) continue;
                any = true;
                CollectLayerSelectable(layer, found);
            }
            if (!any) return Refuse(spec, "the document has no layer titled \"" + title + "\"");
        } else if (spec.rfind("name:", 0) == 0) {
            const std::string name = spec.substr(5);
            bool any = false;
            CollectNamed(doc, name, found, any);
            if (!any) return Refuse(spec, "no object of the document is named \"" + name + "\"");
        } else {
            return Refuse(spec, "takes all, layer:TITLE or name:NAME");
        }
        // Tested for each spec, so one that yields nothing is refused even when others found art.
        if (found.empty()) return Refuse(spec, "what it names is locked or hidden, or on a locked or hidden layer");
        chosen.insert(chosen.end(), found.begin(), found.end());
    }

    // Nothing is changed until every spec has been found.
    ReplaceSelection(doc, chosen);
    return {};
}

}  // namespace zvhost
