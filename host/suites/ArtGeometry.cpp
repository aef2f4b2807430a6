/*
 * Turns selected art into geometry regions and puts a resulting region back into the document as
 * new art. SelectedShapes walks the layers and has AddArtArea gather each operand's contours,
 * while ArtIsEvenOdd sets the fill rule of its region. AddArtArea recurses through containers and
 * cuts a clipping group's content down to what its clipping path shows. PlaceRegion goes the other
 * way and builds a path or compound path from the contours, with a style the caller supplies.
 */
#include "suites/ArtGeometry.h"

#include <iterator>

#include "AIArt.h"
#include "geometry/PathOps.h"
#include "model/Art.h"
#include "model/Document.h"

namespace zvhost {

namespace {

void AddPath(const PathArt* path, geom::Region& region)
{
    // A path without segments adds no contour, so AddArtArea can tell by the contour count that
    // nothing was added.
    if (path->segments.empty()) return;
    geom::Contour contour;
    contour.segments = path->segments.ToVector();
    contour.closed = path->closed;
    region.contours.push_back(std::move(contour));
}

bool IsShape(const ArtObject* a) { return a->type == kPathArt || a->type == kCompoundPathArt || a->type == kGroupArt; }

bool HasSelectedMember(const ArtObject* compound)
{
    for (const ArtObject* m = compound->firstChild; m; m = m->next)
        if (m->attributes & kArtSelected) return true;
    return false;
}

}  // namespace

std::vector<ShapeOperand> SelectedShapes(Document* doc)
{
    std::vector<ShapeOperand> frontToBack;
    for (Layer* layer : doc->Layers())
        for (ArtObject* top = layer->group->firstChild; top; top = top->next)
            Document::Walk(top, [&](ArtObject* a) {
                // Only a compound path is taken for the sake of a selected member. A group that is
                // not selected itself is passed over, and the walk goes on to its children, which
                // can become operands of their own.
                bool selected = (a->attributes & kArtSelected) || (a->type == kCompoundPathArt && HasSelectedMember(a));
                if (!selected || !IsShape(a)) return true;
                ShapeOperand op{a, {}};
                AddArtArea(a, op.region);
                op.region.evenOdd = ArtIsEvenOdd(a);
                frontToBack.push_back(std::move(op));
                // Returning false keeps the walk out of this operand's children; otherwise a
                // selected path in a selected group would be counted twice.
                return false;
            });
    // The walk meets the frontmost art first, so reading the list in reverse gives back to front;
    // the regions are moved, not copied.
    return {std::make_move_iterator(frontToBack.rbegin()), std::make_move_iterator(frontToBack.rend())};
}

void DeselectDeep(Document* doc, ArtObject* art)
{
    Document::Walk(art, [doc](ArtObject* a) {
        if (a->attributes & kArtSelected) doc->SetAttributes(a, kArtSelected, 0);
        return true;
    });
}

namespace {

// The area `art` shows: a clipping group's content only where its clipping path lets it show.
void AddShownArea(const ArtObject* art, geom::Region& region)
{
    if (art->type == kPathArt) {
        AddPath(static_cast<const PathArt*>(art), region);
        return;
    }
    const ArtObject* clipPath = nullptr;
    if (art->type == kGroupArt && static_cast<const GroupArt*>(art)->clipped)
        for (const ArtObject* c = art->firstChild; c && !clipPath; c = c->next)
            if (c->type == kPathArt && static_cast<const PathArt*>(c)->style->clip) clipPath = c;
    // Without a clipping path among the direct children, a group or compound path is the sum of
    // its children, and art with no children adds nothing.
    if (!clipPath) {
        for (const ArtObject* c = art->firstChild; c; c = c->next) AddShownArea(c, region);
        return;
    }
    geom::Region clip, content;
    AddPath(static_cast<const PathArt*>(clipPath), clip);
    clip.evenOdd = static_cast<const PathArt*>(clipPath)->style->evenodd;
    for (const ArtObject* c = art->firstChild; c; c = c->next)
        if (c != clipPath) AddShownArea(c, content);
    // Each side is united by itself first, so that the clip's own fill rule is settled before the
    // two areas are intersected.
    geom::Region shown = geom::Intersect({geom::Unite({content}), geom::Unite({clip})});
    for (geom::Contour& contour : shown.contours) region.contours.push_back(std::move(contour));
}

}  // namespace

bool AddArtArea(const ArtObject* art, geom::Region& region)
{
    // The region may already hold contours from earlier calls, so growth is measured, not
    // emptiness: going from 3 contours to 3 answers false, as when a clip hides all the content.
    size_t before = region.contours.size();
    AddShownArea(art, region);
    return region.contours.size() > before;
}

bool ArtIsEvenOdd(const ArtObject* art)
{
    AIPathStyle style{};
    return FirstPathStyle(art, style) && style.evenodd;
}

bool FirstPathStyle(const ArtObject* art, AIPathStyle& style)
{
    bool found = false;
    Document::Walk(const_cast<ArtObject*>(art), [&](ArtObject* a) {
        // Returning false only skips the children of one object, and siblings are still visited;
        // this test keeps a later path from overwriting the first style.
        if (found) return false;
        if (a->type == kPathArt) {
            style = static_cast<const PathArt*>(a)->style;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

ArtObject* PlaceRegion(Document* doc, const geom::Region& region, AIPathStyle style, ai::int16 paintOrder,
                       ArtObject* prep)
{
    if (region.contours.empty()) return nullptr;
    style.evenodd = false;
    // Fresh objects: a revert removes them whole, so their fields need no journal (which would
    // keep a copy of every style and path until the message ends).
    auto fill = [&](ArtObject* art, const geom::Contour& contour) {
        PathArt* path = static_cast<PathArt*>(art);
        path->segments = contour.segments;
        path->closed = contour.closed;
        path->style = style;
    };
    ArtObject* made = nullptr;
    // One contour becomes a plain path; a ring, with an outer and an inner contour, becomes a
    // compound path with two members.
    if (region.contours.size() == 1) {
        made = doc->NewArt(kPathArt, paintOrder, prep);
        if (!made) return nullptr;
        fill(made, region.contours.front());
    } else {
        made = doc->NewArt(kCompoundPathArt, paintOrder, prep);
        if (!made) return nullptr;
        // Members front to back in contour order: each new one goes in at the bottom.
        for (const geom::Contour& contour : region.contours) {
            ArtObject* member = doc->NewArt(kPathArt, kPlaceInsideOnBottom, made);
            if (!member) return nullptr;
            fill(member, contour);
        }
    }
    Document::Walk(made, [](ArtObject* a) {
        a->attributes |= kArtSelected;
        return true;
    });
    return made;
}

}  // namespace zvhost
