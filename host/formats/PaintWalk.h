// The host's painting model, shared by its writers and its preview: which art of a document is
// drawn, in which order, and how clipping groups, compound paths, text, symbols and plug-in art
// turn into paths and images. A PaintSink receives the result back to front.
//
// Rules:
// - Layers are painted from the bottom one up; a layer that is hidden is skipped, and for output
//   (printedOnly) so is one that is not printed or is a template layer.
// - Art with the hidden attribute is skipped, with everything inside it.
// - A group's children are painted back to front. In a clipping group the first child that is a
//   clipping path (a path or text whose style has `clip`, or a compound path whose members do)
//   and is not hidden clips the children behind it; it is itself not painted. Children in front of it are not
//   clipped.
// - A compound path is one outline (its visible members) with the fill rule and paint of its
//   first member.
// - Text is painted as its glyph outlines (text/TextOutliner.h) with its style.
// - A symbol instance paints its symbol's art through the instance's matrix; plug-in art paints
//   its result group. Meshes and mystery art are not drawn; the sink hears about them.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "geometry/Bezier.h"
#include "model/Document.h"

namespace zvhost {

class PaintSink {
public:
    virtual ~PaintSink() = default;
    virtual void BeginLayer(const Layer&) {}
    virtual void EndLayer(const Layer&) {}
    // Around each drawn object, groups included (opacity and blending apply here). `m` maps the
    // art's coordinates to the page (a symbol instance's matrix, else identity).
    virtual void BeginArt(const ArtObject& /*art*/, const AIRealMatrix& /*m*/) {}
    virtual void EndArt(const ArtObject&) {}
    // Painting is limited to the inside of `clip` until the matching PopClip.
    virtual void PushClip(const Outline& clip, bool evenOdd) = 0;
    virtual void PopClip() = 0;
    // A path, compound path or text as an outline in page coordinates. `m` is the transform the
    // art's own coordinates went through (a symbol instance's matrix, else identity): gradients
    // and stroke widths are in the art's coordinates.
    virtual void PaintPath(const ArtObject& art, const Outline& outline, const AIPathStyle& style,
                           const AIRealMatrix& m) = 0;
    // An image filling `image.bounds` mapped through `m`.
    virtual void PaintImage(const ImageArt& image, const AIRealMatrix& m) = 0;
    // Art that is not drawn, with the reason and the bounds it occupies.
    virtual void Skip(const ArtObject& /*art*/, const std::string& /*why*/, const Box& /*bounds*/) {}
};

// Where a document walk stands as it is about to paint a shape (a path, compound path, text or
// image): its layer, and each group it is inside with the child being walked there, the matrix,
// whether that child lies behind the group's clip path (which is then pushed) and the nesting
// depth. A walk started at a place (PaintWalkOptions::from) makes the same calls as the whole
// walk makes from there on, except that EndArt is not called for the groups, symbol instances and
// plug-in art around the place (EndLayer is).
struct PaintPlace {
    struct Frame {
        const GroupArt* group = nullptr;
        const ArtObject* child = nullptr;
        AIRealMatrix m;
        bool clipped = false;
        int depth = 0;
    };
    size_t layer = 0;  // in Document::Layers()
    std::vector<Frame> frames;
};

// Told of each shape a walk is about to paint, with its number from the walk's start and where
// the walk stands (valid only during the call).
class PaintPlaceListener {
public:
    virtual ~PaintPlaceListener() = default;
    virtual void AtShape(size_t shape, const PaintPlace& place) = 0;
};

struct PaintWalkOptions {
    bool printedOnly = true;  // output: skip layers that are not printed and template layers
    PaintPlaceListener* places = nullptr;  // told where each shape lies
    const PaintPlace* from = nullptr;      // start here (a place a listener was told of)
    size_t shapes = SIZE_MAX;              // stop before painting this many shapes
    const ArtObject* until = nullptr;      // stop before going into this art (a group's child)
    // False for a walk that looks at what shapes are painted with but not where: a path or
    // compound path then reaches PaintPath with an outline that is empty exactly when its own is
    // and otherwise a single point at the origin, so its segments are not read (text and clip
    // paths keep their outlines).
    bool outlines = true;
};

void PaintDocument(const Document& doc, const PaintWalkOptions& options, PaintSink& sink);

// Calls `visit` with each child of a layer's group that PaintDocument goes into (the layers it
// walks with `printedOnly`), in the order it reaches them, with the index of the layer in
// Document::Layers() and whether the child lies inside the layer's clip path.
using LayerChildVisitor =
    std::function<void(size_t layer, const GroupArt& group, const ArtObject& child, bool clipped)>;
void ForEachLayerChild(const Document& doc, bool printedOnly, const LayerChildVisitor& visit);
// The place in front of such a child: a walk resumed there (PaintWalkOptions::from) goes into it,
// as one given the child as `until` stops in front of it.
PaintPlace PlaceBeforeLayerChild(size_t layer, const GroupArt& group, const ArtObject& child, bool clipped);
// Paints one object as the document walk would (its own hidden attribute is not looked at).
void PaintArtObject(const ArtObject& art, PaintSink& sink);

// Whether `art` acts as the clipping path when it is a child of a clipping group.
bool IsClippingPath(const ArtObject& art);
// A short description of art for messages: its type and its name when it has one.
std::string DescribeArt(const ArtObject& art);

// Collects the bounds of what is painted: painted and unpainted paths (with stroke extents),
// images, clip paths; art inside a clip is cut to the clip's bounds.
class BoundsTracker {
public:
    void AddPath(const Outline& outline, const AIPathStyle& style, const AIRealMatrix& m);
    void AddBox(const Box& box);
    void PushClip(const Outline& clip);
    void PopClip();
    // Starts measuring a walk resumed at `place`: inside the clips of the clipping groups around
    // it, which the walk up to the place pushed (and measured).
    void EnterAt(const PaintPlace& place);
    const Box& Bounds() const { return fBounds; }

private:
    std::vector<Box> fClips;
    Box fBounds;
};

// Whether a path painted with `style` has a stroke that adds to its bounds.
bool StrokeCounts(const AIPathStyle& style);
// The exact extents BoundsTracker::AddPath takes for an outline it measures: its geometry, or with
// its stroke when that counts (the width scaled by `widthScale`).
Box PaintedOutlineBounds(const Outline& outline, const AIPathStyle& style, double widthScale);

// The bounds `art` occupies when written (stroke extents, glyph outlines, clip paths, images,
// symbols through their matrix, plug-in art through its result; hidden art inside it skipped).
// Empty when nothing is drawn.
Box ArtOutputBounds(const ArtObject& art);
// The bounds of everything PaintDocument paints with these options (a walk started at a place
// measured inside the clips around it).
Box DocumentOutputBounds(const Document& doc, const PaintWalkOptions& options);

// The corners of an image's rectangle mapped through `m`, as a box.
Box ImageBounds(const ImageArt& image, const AIRealMatrix& m);
// Decodes an image's PNG (embedded data, or its linked file resolved against `documentPath`'s
// folder) into a cairo image surface (ARGB32 or RGB24), which the caller destroys. Fails with a
// message naming the image and the file.
HostError LoadImageSurface(const ImageArt& image, const std::string& documentPath, cairo_surface_t** surface);

}  // namespace zvhost
