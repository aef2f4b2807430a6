// --select: which art is selected when a command starts, so that the tools that work on the
// selection can be driven from the command line.
#pragma once
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Replaces the document's selection by what the specs name, together: "all" (every object that
// can be selected), "layer:TITLE" (the art of the layers of that title), "name:NAME" (the objects
// of that name, at any depth). As when a person selects: locked or hidden objects, and the art of
// locked or hidden layers, are left out, and a selected group or compound path selects its
// contents. A spec that names no layer or object, or only art that cannot be selected, is an
// error naming it; the selection is then left as it was.
HostError ApplySelectOptions(Document& doc, const std::vector<std::string>& specs);

}  // namespace zvhost
