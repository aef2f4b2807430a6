// Between the document's art and the geometry engine's regions: the filled area of an object, and
// a region placed back into the document as a path or compound path.
#pragma once
#include <vector>

#include "AIColor.h"
#include "geometry/Region.h"

struct ArtObject;

namespace zvhost {

class Document;

// Adds the filled area of `art` to `region`: a path's contour, a compound path's members (with its
// fill rule), every path inside a group; of a clipping group only what its clipping path lets
// show. Other art adds nothing. Answers whether anything was added.
bool AddArtArea(const ArtObject* art, geom::Region& region);
// The fill rule of `art`'s area: its own (a path), its members' (a compound path).
bool ArtIsEvenOdd(const ArtObject* art);
// The style of the first path in `art` (itself, a member, or the first path inside a group);
// false when it holds none.
bool FirstPathStyle(const ArtObject* art, AIPathStyle& style);

// A selected shape and its filled area.
struct ShapeOperand {
    ArtObject* art;
    geom::Region region;
};
// The selected paths, compound paths and groups (a group counts as the area of all the paths in
// it) that are not inside another such operand, back to front. A compound path with a selected
// member counts whole.
std::vector<ShapeOperand> SelectedShapes(Document* doc);
// Clears the selected attribute of `art` and everything in it.
void DeselectDeep(Document* doc, ArtObject* art);

// Places `region` with `style` (fill rule set to non-zero, which the engine's results use) by
// paint order relative to `prep`: one path for one contour, a compound path for several, nothing
// for none. The new object is selected with its members. Answers it (null for an empty region or an impossible
// placement).
ArtObject* PlaceRegion(Document* doc, const geom::Region& region, AIPathStyle style, ai::int16 paintOrder,
                       ArtObject* prep);

}  // namespace zvhost
