// What the EPS and PDF writers share: the colour space a gradient is written in, the pieces of its
// stitched function, and how colours resolve.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/PaintColors.h"
#include "model/Art.h"

using namespace zvhost;

namespace {

CustomColor MakeCustom(const char* name, bool spot, double c, double m, double y, double k)
{
    CustomColor cc;
    cc.name = name;
    cc.definition.kind = kCustomFourColor;
    cc.definition.f = AIFourColorStyle{c, m, y, k};
    cc.definition.flag = spot ? kCustomSpotColor : 0;
    return cc;
}

AIColor Custom(CustomColor* cc, double tint)
{
    AIColor c{};
    c.kind = kCustomColor;
    c.c.c.color = cc;
    c.c.c.tint = tint;
    return c;
}

AIColor RgbColor(double r, double g, double b)
{
    AIColor c{};
    c.kind = kThreeColor;
    c.c.rgb = AIThreeColorStyle{r, g, b};
    return c;
}

AIGradientStop Stop(const AIColor& color, double ramp, double mid = 50)
{
    return AIGradientStop{mid, ramp, color, 1};
}

}  // namespace

TEST(PaintColors, AGradientIsWrittenInTheSmallestSpaceThatHoldsItsStops)
{
    CustomColor gold = MakeCustom("Gold", true, 0, 0.2, 0.6, 0.2);
    CustomColor varnish = MakeCustom("Varnish", true, 0, 0, 0, 0.1);
    CustomColor brand = MakeCustom("Brand", false, 0.8, 0.4, 0, 0);
    struct Case {
        const char* what;
        std::vector<AIGradientStop> stops;
        GradientColors::Space space;
        std::vector<std::vector<double>> components;
    } cases[] = {
        {"a spot to white stays on the spot's plate",
         {Stop(Custom(&gold, 1), 0), Stop(Custom(&gold, 0.25), 100)},
         GradientColors::kSeparation,
         {{0}, {0.75}}},
        {"a spot to process white stays on the spot's plate too",
         {Stop(Custom(&gold, 0), 0), Stop(GrayColor(0), 100)},
         GradientColors::kSeparation,
         {{1}, {0}}},
        {"grey and white are grey", {Stop(GrayColor(0.25), 0), Stop(CMYKColor(0, 0, 0, 0), 100)}, GradientColors::kGray,
         {{0.75}, {1}}},
        {"RGB and white are RGB", {Stop(RgbColor(1, 0, 0), 0), Stop(GrayColor(0), 100)}, GradientColors::kRgb,
         {{1, 0, 0}, {1, 1, 1}}},
        {"a global process colour is process colour at its tint",
         {Stop(Custom(&brand, 0.5), 0), Stop(CMYKColor(0, 0, 0, 1), 100)},
         GradientColors::kCmyk,
         {{0.4, 0.2, 0, 0}, {0, 0, 0, 1}}},
        {"spots with process colour are DeviceN, spots first",
         {Stop(Custom(&varnish, 0), 0), Stop(CMYKColor(0, 1, 0, 0), 50), Stop(Custom(&gold, 0.5), 100)},
         GradientColors::kDeviceN,
         {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0.5, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GradientColors colors = ClassifyGradient(c.stops);
        EXPECT_EQ(colors.space, c.space);
        ASSERT_EQ(colors.components.size(), c.components.size());
        for (size_t i = 0; i < c.components.size(); ++i) {
            ASSERT_EQ(colors.components[i].size(), c.components[i].size()) << "stop " << i;
            for (size_t k = 0; k < c.components[i].size(); ++k)
                EXPECT_NEAR(colors.components[i][k], c.components[i][k], 1e-9) << "stop " << i << " component " << k;
        }
    }

    // A DeviceN component adds its spot's alternate to the process plates, or itself.
    GradientColors mixed = ClassifyGradient(cases[5].stops);
    ASSERT_EQ(mixed.spots.size(), 2u);
    EXPECT_EQ(mixed.spots[0]->name, "Varnish");
    EXPECT_DOUBLE_EQ(DeviceNCoefficient(mixed, 0, 3), 0.1);  // Varnish on black
    EXPECT_DOUBLE_EQ(DeviceNCoefficient(mixed, 1, 2), 0.6);  // Gold on yellow
    EXPECT_DOUBLE_EQ(DeviceNCoefficient(mixed, 3, 1), 1);    // magenta on magenta
    EXPECT_DOUBLE_EQ(DeviceNCoefficient(mixed, 3, 0), 0);
}

TEST(PaintColors, TheStitchedFunctionFollowsTheStopsAndTheirMidPoints)
{
    // Stops at 20 % (mid point 25 %) and 80 %: constant up to the first stop, one exponential
    // piece whose half-way colour lies a quarter of the way, constant after the last stop.
    std::vector<AIGradientStop> stops = {Stop(GrayColor(0), 20, 25), Stop(GrayColor(1), 80)};
    std::vector<GradientPiece> pieces = GradientPieces(stops);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_DOUBLE_EQ(pieces[0].from, 0);
    EXPECT_DOUBLE_EQ(pieces[0].to, 0.2);
    EXPECT_EQ(pieces[0].a, pieces[0].b);
    EXPECT_DOUBLE_EQ(pieces[1].from, 0.2);
    EXPECT_DOUBLE_EQ(pieces[1].to, 0.8);
    EXPECT_EQ(pieces[1].a, 0u);
    EXPECT_EQ(pieces[1].b, 1u);
    EXPECT_NEAR(std::pow(0.25, pieces[1].exponent), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(pieces[2].from, 0.8);
    EXPECT_EQ(pieces[2].a, 1u);

    // Two stops at one place make no piece between them; a single stop is one constant piece.
    std::vector<AIGradientStop> same = {Stop(GrayColor(0), 0), Stop(GrayColor(1), 0), Stop(GrayColor(0.5), 100)};
    std::vector<GradientPiece> sharp = GradientPieces(same);
    ASSERT_EQ(sharp.size(), 1u);
    EXPECT_EQ(sharp[0].a, 1u);
    EXPECT_EQ(sharp[0].b, 2u);
    std::vector<GradientPiece> one = GradientPieces({Stop(GrayColor(1), 40)});
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].a, 0u);
    EXPECT_EQ(one[1].b, 0u);
}

TEST(PaintColors, ADashArrayIsScaledAndOneWithoutDashesIsASolidLine)
{
    struct Case {
        int length;
        double a0, a1, offset, scale;
        const char* dash;
    } cases[] = {
        {0, 3, 2, 1, 1, "[] 0"},      // solid: the array and offset are not looked at
        {2, 3, 2, 1, 2, "[6 4] 2"},   // scaled with the stroke
        {2, -3, 2.5, -1, 1, "[3 2.5] -1"},  // lengths are sizes; the offset keeps its sign
        {2, 0, 0, 5, 1, "[] 0"},      // all zero: an error in PostScript and PDF, so solid
        {2, 3, 2, 1, 0, "[] 0"},      // scaled to nothing
        {7, 3, 2, 1, 1, "[] 0"},      // more components than a dash holds
    };
    for (const Case& c : cases) {
        AIStrokeStyle s{};
        s.width = 1;
        s.miterLimit = 4;
        s.dash.length = (ai::int16)c.length;
        s.dash.array[0] = c.a0;
        s.dash.array[1] = c.a1;
        s.dash.offset = c.offset;
        EXPECT_EQ(ResolveStroke(s, c.scale).dash, c.dash) << "length " << c.length << " scale " << c.scale;
    }
}
