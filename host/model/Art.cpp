/*
 * Builds the colour and path-style values new art starts with, and keeps equal paint in one shared
 * record. Share() looks for a byte-equal record among recent ones and adds one when none matches,
 * so callers passing the same style get handles to the same record.
 */
#include "model/Art.h"

#include <algorithm>
#include <cstring>

namespace zvhost {

AIColor NoColor()
{
    AIColor c{};
    c.kind = kNoneColor;
    return c;
}

AIColor GrayColor(double gray)
{
    AIColor c{};
    c.kind = kGrayColor;
    c.c.g.gray = gray;
    return c;
}

AIColor CMYKColor(double cy, double m, double y, double k)
{
    AIColor c{};
    c.kind = kFourColor;
    c.c.f = {cy, m, y, k};
    return c;
}

AIPathStyle UnpaintedPathStyle()
{
    AIPathStyle s{};
    s.fillPaint = false;
    s.fill.color = NoColor();
    s.strokePaint = false;
    s.stroke.color = NoColor();
    s.stroke.width = 1.0;
    s.stroke.cap = kAIButtCap;
    s.stroke.join = kAIMiterJoin;
    s.stroke.miterLimit = 4.0;
    s.resolution = 800.0;
    return s;
}

AIPathStyle DefaultPathStyle()
{
    AIPathStyle s = UnpaintedPathStyle();
    s.strokePaint = true;
    s.stroke.color = GrayColor(1.0);  // black
    return s;
}

}  // namespace zvhost

zvhost::SharedPathStyle::SharedPathStyle()
{
    // The static keeps a reference of its own, so Edit() sees a use count above 1 and copies the
    // record instead of changing it.
    static const std::shared_ptr<AIPathStyle> kZero = std::make_shared<AIPathStyle>(AIPathStyle{});
    fStyle = kZero;
}

zvhost::SharedPathStyle zvhost::PathStyleCache::Share(const AIPathStyle& style)
{
    for (size_t i = 0; i < fRecent.size(); ++i)
        if (std::memcmp(fRecent[i].fStyle.get(), &style, sizeof style) == 0) {
            // A hit at index 3 turns the order 0, 1, 2, 3 into 3, 0, 1, 2, leaving later entries
            // in place.
            std::rotate(fRecent.begin(), fRecent.begin() + (long)i, fRecent.begin() + (long)i + 1);
            return fRecent.front();
        }
    // The back entry is the least recently used; paths that hold its record keep it alive.
    if (fRecent.size() == 16) fRecent.pop_back();
    fRecent.insert(fRecent.begin(), SharedPathStyle(style));
    return fRecent.front();
}

void TextArt::CopyContent(const TextArt& other)
{
    text = other.text;
    font = other.font;
    size = other.size;
    origin = other.origin;
    matrix = other.matrix;
    style = other.style;
}
