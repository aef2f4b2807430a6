#include "formats/PathBounds.h"

#include <cstring>

#include "formats/PaintWalk.h"

namespace zvhost {

namespace {

uint64_t Bits(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

enum : uint16_t { kClosed = 1, kStroked = 2, kMiterJoins = 4, kProjectingCaps = 8 };

// What the measure depends on besides the segments: whether the path is closed and, when its
// stroke counts, what StrokeBounds reads of it (the width; whether joins are mitred, and then the
// limit; whether caps project). Nothing else of the style matters, so copies that were given
// another colour still find the measure.
SegmentList::MeasureKey KeyOf(const PathArt& path, const AIPathStyle& style)
{
    SegmentList::MeasureKey key;
    if (path.closed) key.flags |= kClosed;
    if (StrokeCounts(style)) {
        const AIStrokeStyle& st = style.stroke;
        key.flags |= kStroked;
        key.numbers[0] = Bits(st.width);
        if (st.join == kAIMiterJoin) {
            key.flags |= kMiterJoins;
            key.numbers[1] = Bits(st.miterLimit);
        }
        if (st.cap == kAIProjectingCap) key.flags |= kProjectingCaps;
    }
    return key;
}

// The outline's storage is kept for the next path measured on this thread, up to this many points;
// a longer path's gives its memory back.
constexpr size_t kKeptOutlinePoints = 4096;

// The measure `path`'s segments remember for it painted with `style`, if they do.
bool Recall(const PathArt& path, const AIPathStyle& style, Box& box)
{
    double kept[4];
    if (!path.segments.Recall(KeyOf(path, style), kept)) return false;
    box.left = kept[0], box.bottom = kept[1], box.right = kept[2], box.top = kept[3];
    box.empty = false;
    return true;
}

}  // namespace

Box PathPaintedBounds(const PathArt& path)
{
    const AIPathStyle& style = path.style.get();
    Box box;
    if (Recall(path, style, box)) return box;
    thread_local Outline outline;
    outline.ops.clear();
    outline.pts.clear();
    AppendPathOutline(outline, path.segments, path.closed);
    box = PaintedOutlineBounds(outline, style, 1);  // the identity scales widths by exactly 1
    if (!box.empty) {
        const double measured[4] = {box.left, box.bottom, box.right, box.top};
        path.segments.Remember(KeyOf(path, style), measured);
    }
    if (outline.pts.capacity() > kKeptOutlinePoints) outline = Outline();
    return box;
}

}  // namespace zvhost
