// The Pathfinder suite on the selection: unite, intersect, exclude, back minus front, front
// minus back and merge, each replacing its operands by one selected result in the right style
// and place; operations the host does not have answer an error; a revert gives the document back.
#include <cmath>

#include "AIPathfinder.h"
#include "HostDocumentFixture.h"
#include "formats/NativeDocument.h"
#include "geometry/PathOps.h"
#include "model/Art.h"
#include "suites/ArtGeometry.h"

namespace {

class PathfinderSuite : public HostDocumentTest {
protected:
    void SetUp() override
    {
        HostDocumentTest::SetUp();
        Acquire(kAIPathfinderSuite, kAIPathfinderSuiteVersion, pathfinder);
    }
    AIArtHandle FilledRect(double l, double b, double r, double t, double gray)
    {
        AIArtHandle p = Rect(l, b, r, t);
        AIPathStyle s{};
        s.fillPaint = true;
        s.fill.color.kind = kGrayColor;
        s.fill.color.c.g.gray = gray;
        s.strokePaint = true;
        s.stroke.color.kind = kGrayColor;
        s.stroke.width = 2;
        EXPECT_EQ(style->SetPathStyle(p, &s), kNoErr);
        EXPECT_EQ(art->SetArtUserAttr(p, kArtSelected, kArtSelected), kNoErr);
        return p;
    }
    // The layer's top-level art, front to back.
    std::vector<AIArtHandle> Top() { return Children(LayerGroup(0)); }
    static double Area(AIArtHandle a)
    {
        zvhost::geom::Region r;
        zvhost::AddArtArea(a, r);
        return zvhost::geom::RegionArea(r);
    }
    static double Gray(AIArtHandle a)
    {
        AIPathStyle s{};
        zvhost::FirstPathStyle(a, s);
        return s.fill.color.c.g.gray;
    }
    std::string Text()
    {
        std::string text;
        EXPECT_FALSE(zvhost::NativeDocumentText(*doc, text));
        return text;
    }
    AIPathfinderSuite* pathfinder = nullptr;
};

using Operation = ASErr (*)(AIPathfinderData*, AIFilterMessage*);

TEST_F(PathfinderSuite, BooleansReplaceTheOperandsByOneSelectedResult)
{
    // Back: 0..20 square (gray 0.2); front: 10..30 square (gray 0.7). Overlap 100.
    struct Case {
        const char* name;
        Operation AIPathfinderSuite::*op;
        double area;
        double gray;  // whose style the result takes
    } cases[] = {
        {"unite", &AIPathfinderSuite::Unite, 700, 0.7},
        {"intersect", &AIPathfinderSuite::Intersect, 100, 0.7},
        {"exclude", &AIPathfinderSuite::Exclude, 600, 0.7},
        {"back minus front", &AIPathfinderSuite::BackMinusFront, 300, 0.2},
        {"front minus back", &AIPathfinderSuite::FrontMinusBack, 300, 0.7},
    };
    for (const Case& c : cases) {
        AIArtHandle other = Rect(100, 100, 110, 110);  // not selected: stays, behind
        // Each new path goes in at the bottom: the first made is in front.
        FilledRect(10, 10, 30, 30, 0.7);
        FilledRect(0, 0, 20, 20, 0.2);
        ASSERT_EQ(art->ReorderArt(other, kPlaceInsideOnBottom, LayerGroup(0)), kNoErr);
        AIPathfinderData data{};
        ASSERT_EQ((pathfinder->*c.op)(&data, nullptr), kNoErr) << c.name;
        std::vector<AIArtHandle> top = Top();
        ASSERT_EQ(top.size(), 2u) << c.name;
        EXPECT_EQ(top[1], other) << c.name;
        EXPECT_NEAR(Area(top[0]), c.area, 1e-6 * c.area) << c.name;
        EXPECT_DOUBLE_EQ(Gray(top[0]), c.gray) << c.name;
        ai::int32 attr = 0;
        ASSERT_EQ(art->GetArtUserAttr(top[0], kArtSelected, &attr), kNoErr);
        EXPECT_TRUE(attr) << c.name;
        for (AIArtHandle a : top) ASSERT_EQ(art->DisposeArt(a), kNoErr);
    }
}

TEST_F(PathfinderSuite, UniteOfDisjointShapesIsOneCompoundPathAndKeepsHoles)
{
    FilledRect(0, 0, 10, 10, 0);
    FilledRect(20, 0, 30, 10, 0);
    AIPathfinderData data{};
    ASSERT_EQ(pathfinder->Unite(&data, nullptr), kNoErr);
    std::vector<AIArtHandle> top = Top();
    ASSERT_EQ(top.size(), 1u);
    short type = 0;
    ASSERT_EQ(art->GetArtType(top[0], &type), kNoErr);
    EXPECT_EQ(type, kCompoundPathArt);
    EXPECT_EQ(Children(top[0]).size(), 2u);
    EXPECT_NEAR(Area(top[0]), 200, 1e-6);

    // Back minus a front inside it leaves a hole.
    ASSERT_EQ(art->DisposeArt(top[0]), kNoErr);
    FilledRect(10, 10, 20, 20, 0);  // front
    FilledRect(0, 0, 30, 30, 0);    // back
    ASSERT_EQ(pathfinder->BackMinusFront(&data, nullptr), kNoErr);
    top = Top();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(Children(top[0]).size(), 2u);
    EXPECT_NEAR(Area(top[0]), 800, 1e-6);
}

TEST_F(PathfinderSuite, MergeKeepsWhatShowsAndJoinsOneColour)
{
    // Back to front: a 0.2 square, a 0.7 square over its right half, a 0.2 square touching the
    // first on its left. Merge: the 0.2 pieces become one object of 150 + 100, the 0.7 one keeps 100.
    FilledRect(-10, 0, 0, 10, 0.2);   // front (Rect adds at the bottom: first made is in front)
    FilledRect(5, 0, 15, 10, 0.7);
    FilledRect(0, 0, 10, 10, 0.2);    // back
    AIPathfinderData data{};
    ASSERT_EQ(pathfinder->Merge(&data, nullptr), kNoErr);
    std::vector<AIArtHandle> top = Top();
    ASSERT_EQ(top.size(), 2u);
    // The 0.2 colour appears first at the back: it is behind.
    EXPECT_DOUBLE_EQ(Gray(top[1]), 0.2);
    EXPECT_NEAR(Area(top[1]), 150, 1e-6);
    EXPECT_DOUBLE_EQ(Gray(top[0]), 0.7);
    EXPECT_NEAR(Area(top[0]), 100, 1e-6);
    AIPathStyle s{};
    ASSERT_TRUE(zvhost::FirstPathStyle(top[0], s));
    EXPECT_FALSE(s.strokePaint);
}

TEST_F(PathfinderSuite, OperationsNotInTheHostAnswerAnErrorAndChangeNothing)
{
    FilledRect(0, 0, 20, 20, 0.2);
    FilledRect(10, 10, 30, 30, 0.7);
    std::string before = Text();
    AIPathfinderData data{};
    for (Operation AIPathfinderSuite::*op :
         {&AIPathfinderSuite::Divide, &AIPathfinderSuite::Outline, &AIPathfinderSuite::Trim, &AIPathfinderSuite::Crop,
          &AIPathfinderSuite::HardMix, &AIPathfinderSuite::SoftMix, &AIPathfinderSuite::Trap})
        EXPECT_EQ((pathfinder->*op)(&data, nullptr), kUnimplementedErr);
    EXPECT_EQ(Text(), before);
}

TEST_F(PathfinderSuite, ARevertGivesTheOperandsBack)
{
    FilledRect(0, 0, 20, 20, 0.2);
    FilledRect(10, 10, 30, 30, 0.7);
    host->LeaveMessage();
    host->EnterMessage();
    std::string before = Text();
    AIPathfinderData data{};
    ASSERT_EQ(pathfinder->Unite(&data, nullptr), kNoErr);
    ASSERT_NE(Text(), before);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Text(), before);
}

}  // namespace
