#include "model/Art.h"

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

AIPathStyle DefaultPathStyle()
{
    AIPathStyle s{};
    s.fillPaint = false;
    s.fill.color = NoColor();
    s.strokePaint = true;
    s.stroke.color = GrayColor(1.0);  // black
    s.stroke.width = 1.0;
    s.stroke.cap = kAIButtCap;
    s.stroke.join = kAIMiterJoin;
    s.stroke.miterLimit = 4.0;
    s.resolution = 800.0;
    return s;
}

}  // namespace zvhost
