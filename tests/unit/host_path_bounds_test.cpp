// A path's output bounds are remembered in its segment list, which its copies share with other
// strokes and closed flags: every answer, remembered or not, must be the one the bounds walk
// measures, to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/PaintWalk.h"
#include "model/Document.h"

using namespace zvhost;

namespace {

AIPathSegment Corner(double x, double y) { return AIPathSegment{{x, y}, {x, y}, {x, y}, true}; }
AIPathSegment Smooth(double x, double y, double dx, double dy)
{
    return AIPathSegment{{x, y}, {x - dx, y - dy}, {x + dx, y + dy}, false};
}

struct Shape {
    const char* name;
    std::vector<AIPathSegment> segments;
};

std::vector<Shape> Shapes()
{
    const double nan = std::nan("");
    return {
        {"sharp V", {Corner(0, 0), Corner(50, 86.60254), Corner(100, 0)}},
        {"S curve whose handles reach past its anchors", {Smooth(0, 0, 40, 60), Smooth(60, 10, 40, -70), Corner(90, 0)}},
        {"curved closing segment", {Smooth(0, 0, -20, 30), Corner(30, 0), Smooth(15, 25, 10, 0)}},
        {"one point", {Corner(3, 4)}},
        {"two points in one place", {Corner(3, 4), Corner(3, 4)}},
        {"a point that turns back", {Corner(0, 0), Corner(10, 0), Corner(0, 0)}},
        // Which zero a box keeps depends on the order its points were added.
        {"signed zeros", {Corner(0.0, -0.0), Corner(-0.0, 0.0), Corner(-0.0, 5), Corner(0.0, -0.0)}},
        {"a coordinate that is not a number", {Corner(0, 0), Corner(nan, 5), Corner(10, 10)}},
        {"coordinates near the largest number", {Corner(-1e308, 0), Corner(1e308, 1e308), Corner(0, -1e308)}},
    };
}

AIPathStyle Stroke(double width, AILineJoin join, AILineCap cap, double miter)
{
    AIPathStyle s = UnpaintedPathStyle();
    s.strokePaint = true;
    s.stroke.color = CMYKColor(0, 0, 0, 1);
    s.stroke.width = width;
    s.stroke.join = join;
    s.stroke.cap = cap;
    s.stroke.miterLimit = miter;
    return s;
}

std::vector<AIPathStyle> Styles()
{
    std::vector<AIPathStyle> styles;
    AIPathStyle fill = UnpaintedPathStyle();
    fill.fillPaint = true;
    fill.fill.color = CMYKColor(1, 0, 0, 0);
    styles.push_back(fill);
    AIPathStyle none = Stroke(10, kAIMiterJoin, kAIButtCap, 4);
    none.stroke.color = NoColor();
    styles.push_back(none);
    styles.push_back(Stroke(0, kAIMiterJoin, kAIProjectingCap, 4));
    for (AILineJoin join : {kAIMiterJoin, kAIRoundJoin, kAIBevelJoin})
        for (AILineCap cap : {kAIButtCap, kAIRoundCap, kAIProjectingCap}) styles.push_back(Stroke(10, join, cap, 4));
    // The V's apex needs a limit of 2: 1.9 bevels it; a limit that is not a number.
    for (double miter : {1.0, 1.9, 100.0, std::nan("")}) styles.push_back(Stroke(10, kAIMiterJoin, kAIButtCap, miter));
    styles.push_back(Stroke(10, kAIRoundJoin, kAIButtCap, 100));  // the limit does not matter
    styles.push_back(Stroke(0.25, kAIMiterJoin, kAIButtCap, 4));
    styles.push_back(Stroke(1e308, kAIRoundJoin, kAIRoundCap, 4));
    return styles;
}

// What the bounds walk measures for a path alone: its outline through `m`, tracked.
Box Walked(const SegmentList& segments, bool closed, const AIPathStyle& style, const AIRealMatrix& m)
{
    Outline outline;
    AppendPathOutline(outline, segments, closed);
    if (!IsIdentity(m)) outline.Transform(m);
    BoundsTracker tracker;
    tracker.AddPath(outline, style, m);
    return tracker.Bounds();
}

bool SameBits(const Box& a, const Box& b)
{
    const double x[4] = {a.left, a.bottom, a.right, a.top}, y[4] = {b.left, b.bottom, b.right, b.top};
    return a.empty == b.empty && std::memcmp(x, y, sizeof x) == 0;
}

std::string Show(const Box& b)
{
    if (b.empty) return "empty";
    return std::to_string(b.left) + " " + std::to_string(b.bottom) + " " + std::to_string(b.right) + " " +
           std::to_string(b.top);
}

}  // namespace

TEST(PathBounds, EveryAnswerIsTheWalksOwnWhoeverMeasuredTheSharedSegmentsFirst)
{
    // For every shape and every pair of ways to draw it: the first measures a fresh list and is
    // asked again; the second is a copy sharing that list, drawn otherwise.
    std::vector<AIPathStyle> styles = Styles();
    for (const Shape& shape : Shapes()) {
        for (size_t first = 0; first < 2 * styles.size(); ++first) {
            PathArt original;
            original.segments = shape.segments;
            original.style = styles[first / 2];
            original.closed = first % 2;
            Box want = Walked(original.segments, original.closed, styles[first / 2], IdentityMatrix());
            for (int again = 0; again < 2; ++again) {
                Box got = ArtOutputBounds(original);
                ASSERT_TRUE(SameBits(got, want)) << shape.name << ", way " << first << (again ? " again" : "")
                                                 << ": " << Show(got) << ", not " << Show(want);
            }
            for (size_t second = 0; second < 2 * styles.size(); ++second) {
                PathArt copy;
                copy.segments = original.segments;
                copy.style = styles[second / 2];
                copy.closed = second % 2;
                Box got = ArtOutputBounds(copy);
                Box wantCopy = Walked(copy.segments, copy.closed, styles[second / 2], IdentityMatrix());
                ASSERT_TRUE(SameBits(got, wantCopy)) << shape.name << ", way " << second << " after way " << first
                                                     << ": " << Show(got) << ", not " << Show(wantCopy);
            }
        }
    }
}

TEST(PathBounds, ASymbolInstanceMeasuresItsPathThroughItsMatrixNotFromWhatThePathRemembers)
{
    const AIRealMatrix matrices[] = {
        {2, 0, 0, 0.5, 10, 20},                          // strokes scale with the matrix
        {0.70710678, 0.70710678, -0.70710678, 0.70710678, 0, 0},  // a rotation: the tips turn with it
        {1, 0, 0, 1, 5, -5},                             // a translation
    };
    std::vector<AIPathStyle> styles = Styles();
    for (const Shape& shape : Shapes()) {
        for (const AIPathStyle& style : styles) {
            PathArt* path = new PathArt;
            path->segments = shape.segments;
            path->style = style;
            path->closed = true;
            GroupArt group;
            group.firstChild = group.lastChild = path;
            path->parent = &group;
            Symbol symbol{"S", &group};
            ArtOutputBounds(*path);  // the list now remembers the path's own bounds
            for (const AIRealMatrix& m : matrices) {
                SymbolArt instance;
                instance.symbol = &symbol;
                instance.matrix = m;
                Box got = ArtOutputBounds(instance);
                Box want = Walked(path->segments, true, style, m);
                EXPECT_TRUE(SameBits(got, want)) << shape.name << ": " << Show(got) << ", not " << Show(want);
            }
            delete path;
        }
    }
}

TEST(SegmentList, KeepsTheFirstMeasureForItsKeyAndSharesItWithItsCopiesOnly)
{
    std::vector<AIPathSegment> points = {Corner(0, 0), Corner(1, 1)};
    SegmentList list(points);
    SegmentList::MeasureKey key, other;
    key.numbers[0] = 7, key.flags = 1;
    other.numbers[0] = 7, other.flags = 3;
    double value[4] = {0, 0, 0, 0};
    EXPECT_FALSE(list.Recall(key, value));
    const double first[4] = {1, 2, 3, 4}, second[4] = {5, 6, 7, 8};
    list.Remember(key, first);
    list.Remember(key, second);    // the first one stays
    list.Remember(other, second);  // and keeps its key
    SegmentList copy = list;
    ASSERT_TRUE(copy.Recall(key, value));
    EXPECT_EQ(std::vector<double>(value, value + 4), std::vector<double>(first, first + 4));
    EXPECT_FALSE(copy.Recall(other, value));
    // Segments given again make a list of their own, which knows nothing yet.
    SegmentList remade(list.ToVector());
    EXPECT_FALSE(remade.Recall(key, value));
    SegmentList empty;
    empty.Remember(key, first);
    EXPECT_FALSE(empty.Recall(key, value));
}
