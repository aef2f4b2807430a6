// Text to glyph outlines (FreeType + HarfBuzz through fontconfig) and the two suites built on it:
// the Text Frame suite's CreateOutline and the Legacy Text Conversion suite's ConvertToNative.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AITextFrame.h"
#include "app/Host.h"
#include "model/Document.h"
#include "suites/HostSuites.h"
#include "text/TextOutliner.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

// ------------------------------------------------------------------ geometry helpers

AIRealPoint CubicAt(AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.h + b * p1.h + c * p2.h + d * p3.h, a * p0.v + b * p1.v + c * p2.v + d * p3.v};
}

// Points along a closed contour, 32 per segment.
std::vector<AIRealPoint> Sample(const GlyphContour& c)
{
    std::vector<AIRealPoint> pts;
    for (size_t i = 0; i < c.size(); ++i) {
        const AIPathSegment& s = c[i];
        const AIPathSegment& n = c[(i + 1) % c.size()];
        for (int k = 0; k < 32; ++k) pts.push_back(CubicAt(s.p, s.out, n.in, n.p, k / 32.0));
    }
    return pts;
}

// Signed area, clockwise positive (the host's path area convention, y up).
double ClockwiseArea(const GlyphContour& c)
{
    std::vector<AIRealPoint> pts = Sample(c);
    double twice = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const AIRealPoint& a = pts[i];
        const AIRealPoint& b = pts[(i + 1) % pts.size()];
        twice += a.h * b.v - b.h * a.v;
    }
    return -twice / 2;
}

struct Bounds {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    void Add(const GlyphContour& c)
    {
        for (const AIRealPoint& p : Sample(c)) {
            left = std::min(left, p.h), right = std::max(right, p.h);
            bottom = std::min(bottom, p.v), top = std::max(top, p.v);
        }
    }
    void Add(const GlyphOutline& g)
    {
        for (const auto& c : g.contours) Add(c);
    }
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

Bounds BoundsOf(const std::vector<GlyphOutline>& glyphs)
{
    Bounds b;
    for (const auto& g : glyphs) b.Add(g);
    return b;
}

std::vector<GlyphOutline> OutlineOf(const std::string& text, const std::string& font = "DejaVu Sans",
                                  double size = 100, AIRealPoint origin = {0, 0},
                                  AIRealMatrix matrix = {1, 0, 0, 1, 0, 0}, TextOutlineInfo* info = nullptr)
{
    TextToOutline t;
    t.text = text;
    t.font = font;
    t.size = size;
    t.origin = origin;
    t.matrix = matrix;
    std::vector<GlyphOutline> glyphs;
    HostError error;
    EXPECT_TRUE(OutlineText(t, glyphs, &error, info)) << error;
    return glyphs;
}

bool Contains(const std::vector<std::string>& files, const std::string& part)
{
    for (const auto& f : files)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------ outlines

TEST(TextOutline, LatinGlyphsSitOnTheBaselineAtCapHeight)
{
    const double size = 100;
    Bounds h = BoundsOf(OutlineOf("H", "DejaVu Sans", size, {50, 200}));
    // "H" stands on the baseline and is as tall as a capital: about 0.7 of the size.
    EXPECT_NEAR(h.bottom, 200, 0.5);
    EXPECT_GT(h.Height(), 0.65 * size);
    EXPECT_LT(h.Height(), 0.80 * size);
    // It starts just after the origin (its left side bearing) and is narrower than the size.
    EXPECT_GT(h.left, 50);
    EXPECT_LT(h.left, 50 + 0.2 * size);
    EXPECT_GT(h.Width(), 0.4 * size);
    EXPECT_LT(h.Width(), size);

    // Width grows with the text; the outlines scale with the size.
    Bounds hh = BoundsOf(OutlineOf("HHHH", "DejaVu Sans", size));
    EXPECT_GT(hh.Width(), 3 * h.Width() + 3 * 0.1 * size);
    Bounds word = BoundsOf(OutlineOf("Hello world", "DejaVu Sans", size));
    Bounds doubled = BoundsOf(OutlineOf("Hello world", "DejaVu Sans", 2 * size));
    EXPECT_NEAR(doubled.Width(), 2 * word.Width(), 1e-6 * size);
    EXPECT_NEAR(doubled.Height(), 2 * word.Height(), 1e-6 * size);
    // A space draws nothing: "Hello world" has ten glyphs with contours.
    EXPECT_EQ(OutlineOf("Hello world").size(), 10u);
}

// One row per kind of face: TrueType (quadratic, clockwise outer contours) and CFF (cubic,
// counter-clockwise outer contours), as a single face and in a collection, must come out the same
// way round, also under mirroring matrices.
struct HoleCase {
    const char* font;
    const char* fileHint;
};

void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.font; }

class TextOutlineHoles : public ::testing::TestWithParam<HoleCase> {};

TEST_P(TextOutlineHoles, LetterOHasAClockwiseOuterContourAndACounterClockwiseHole)
{
    for (AIRealMatrix m : {AIRealMatrix{1, 0, 0, 1, 0, 0}, AIRealMatrix{-1, 0, 0, 1, 0, 0}, AIRealMatrix{1, 0, 0, -2, 0, 0}}) {
        TextOutlineInfo info;
        std::vector<GlyphOutline> glyphs = OutlineOf("o", GetParam().font, 100, {0, 0}, m, &info);
        EXPECT_TRUE(Contains(info.fontFiles, GetParam().fileHint)) << info.fontFiles.at(0);
        ASSERT_EQ(glyphs.size(), 1u);
        ASSERT_EQ(glyphs[0].contours.size(), 2u);
        double a0 = ClockwiseArea(glyphs[0].contours[0]), a1 = ClockwiseArea(glyphs[0].contours[1]);
        double outer = std::fabs(a0) > std::fabs(a1) ? a0 : a1, inner = std::fabs(a0) > std::fabs(a1) ? a1 : a0;
        EXPECT_GT(outer, 0) << "matrix a=" << m.a << " d=" << m.d;
        EXPECT_LT(inner, 0) << "matrix a=" << m.a << " d=" << m.d;
        EXPECT_GT(std::fabs(inner), 0.1 * std::fabs(outer));
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, TextOutlineHoles,
                         ::testing::Values(HoleCase{"DejaVu Sans", "DejaVuSans.ttf"},
                                           HoleCase{"Noto Sans CJK JP", "NotoSansCJK"},
                                           HoleCase{"URW Gothic Demi", "URWGothic-Demi"}),
                         [](const ::testing::TestParamInfo<HoleCase>& p) {
                             std::string name;
                             for (const char* c = p.param.font; *c; ++c)
                                 if (std::isalnum((unsigned char)*c)) name += *c;
                             return name;
                         });

TEST(TextOutline, QuadraticCurvesBecomeCubicsOnTheSameCurve)
{
    // DejaVu is a TrueType face: the "o" is made of quadratic curves, raised to cubics. A cubic
    // raised from a quadratic has both handles on the quadratic's control point's lines:
    // h1 = p0 + 2/3 (c − p0), h2 = p3 + 2/3 (c − p3), so c found from either handle is the same.
    std::vector<GlyphOutline> glyphs = OutlineOf("o");
    ASSERT_EQ(glyphs.size(), 1u);
    int curves = 0;
    for (const GlyphContour& c : glyphs[0].contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const AIPathSegment& s = c[i];
            const AIPathSegment& n = c[(i + 1) % c.size()];
            if (s.out.h == s.p.h && s.out.v == s.p.v) continue;  // a line
            ++curves;
            double c1h = s.p.h + 1.5 * (s.out.h - s.p.h), c1v = s.p.v + 1.5 * (s.out.v - s.p.v);
            double c2h = n.p.h + 1.5 * (n.in.h - n.p.h), c2v = n.p.v + 1.5 * (n.in.v - n.p.v);
            EXPECT_NEAR(c1h, c2h, 1e-6);
            EXPECT_NEAR(c1v, c2v, 1e-6);
        }
    EXPECT_GE(curves, 8);
    // The round letter has smooth anchors (a contour of corners only would be a polygon).
    int smooth = 0;
    for (const GlyphContour& c : glyphs[0].contours)
        for (const AIPathSegment& s : c) smooth += s.corner ? 0 : 1;
    EXPECT_GE(smooth, 4);
}

TEST(TextOutline, JapaneseTextInALatinFontFallsBackToACjkFace)
{
    TextOutlineInfo info;
    std::vector<GlyphOutline> glyphs = OutlineOf("AB日本語テキスト", "DejaVu Sans", 50, {0, 0}, {1, 0, 0, 1, 0, 0}, &info);
    EXPECT_EQ(info.missingCharacters, 0);
    ASSERT_EQ(info.fontFiles.size(), 2u);
    EXPECT_NE(info.fontFiles[0].find("DejaVuSans"), std::string::npos);
    EXPECT_NE(info.fontFiles[1].find("CJK"), std::string::npos);
    ASSERT_EQ(glyphs.size(), 9u);
    // Laid left to right; an ideograph is about one em wide and tall.
    for (size_t i = 1; i < glyphs.size(); ++i) {
        Bounds prev, cur;
        prev.Add(glyphs[i - 1]);
        cur.Add(glyphs[i]);
        EXPECT_GT(cur.left, prev.left) << i;
    }
    Bounds ideograph;
    ideograph.Add(glyphs[2]);  // 日
    EXPECT_GT(ideograph.Height(), 0.6 * 50);
    EXPECT_LT(ideograph.Height(), 1.0 * 50);
}

TEST(TextOutline, CharactersNoFaceHasAreCountedAndDrawNothing)
{
    TextOutlineInfo info;
    // U+E000 is a private-use character that no installed face draws.
    std::vector<GlyphOutline> glyphs = OutlineOf("H\xEE\x80\x80H", "DejaVu Sans", 100, {0, 0}, {1, 0, 0, 1, 0, 0}, &info);
    EXPECT_EQ(info.missingCharacters, 1);
    EXPECT_EQ(glyphs.size(), 2u);
    // Bytes that are not UTF-8 neither stop the text nor go missing silently.
    std::vector<GlyphOutline> bad = OutlineOf("H\xFF\xC3H");
    EXPECT_GE(bad.size(), 2u);
}

TEST(TextOutline, LinesStackDownwardByTheLineHeight)
{
    const double size = 40;
    TextOutlineInfo info;
    std::vector<GlyphOutline> one = OutlineOf("H", "DejaVu Sans", size, {10, 500}, {1, 0, 0, 1, 0, 0}, &info);
    ASSERT_EQ(one.size(), 1u);
    // The face's own line height, near the usual 1.2 × size.
    EXPECT_GT(info.lineHeight, 1.0 * size);
    EXPECT_LT(info.lineHeight, 1.5 * size);
    Bounds first = BoundsOf(one);

    struct Case {
        const char* text;
        int line;  // line of the last glyph
    } cases[] = {{"H\nH", 1}, {"H\rH", 1}, {"H\r\nH", 1}, {"H\n\nH", 2}, {"H\r\n\r\nH", 2}};
    for (const Case& c : cases) {
        std::vector<GlyphOutline> glyphs = OutlineOf(c.text, "DejaVu Sans", size, {10, 500});
        ASSERT_EQ(glyphs.size(), 2u) << c.text;
        Bounds last;
        last.Add(glyphs[1]);
        EXPECT_NEAR(last.left, first.left, 1e-9) << c.text;
        EXPECT_NEAR(last.bottom, first.bottom - c.line * info.lineHeight, 1e-9) << c.text;
    }
}

TEST(TextOutline, MatrixActsAboutTheFirstBaselineStartThenOriginPlacesIt)
{
    const double r = 30 * M_PI / 180;
    struct Case {
        AIRealMatrix m;
        AIRealPoint origin;
    } cases[] = {
        {{1, 0, 0, 1, 0, 0}, {100, 50}},
        {{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0}, {0, 0}},
        {{2 * std::cos(r), 2 * std::sin(r), -0.5 * std::sin(r), 0.5 * std::cos(r), 7, -3}, {100, 50}},
        {{1, 0, 0.3, 1, 0, 0}, {-20, 400}},  // a slant
    };
    std::vector<GlyphOutline> plain = OutlineOf("Rg\nx", "DejaVu Sans", 24);
    for (const Case& c : cases) {
        std::vector<GlyphOutline> placed = OutlineOf("Rg\nx", "DejaVu Sans", 24, c.origin, c.m);
        ASSERT_EQ(placed.size(), plain.size());
        for (size_t g = 0; g < plain.size(); ++g) {
            ASSERT_EQ(placed[g].contours.size(), plain[g].contours.size());
            for (size_t k = 0; k < plain[g].contours.size(); ++k) {
                const GlyphContour& a = plain[g].contours[k];
                const GlyphContour& b = placed[g].contours[k];
                ASSERT_EQ(a.size(), b.size());
                for (size_t i = 0; i < a.size(); ++i) {
                    const AIRealPoint p = a[i].p;
                    EXPECT_NEAR(b[i].p.h, c.origin.h + c.m.a * p.h + c.m.c * p.v + c.m.tx, 1e-9);
                    EXPECT_NEAR(b[i].p.v, c.origin.v + c.m.b * p.h + c.m.d * p.v + c.m.ty, 1e-9);
                }
            }
        }
    }
}

TEST(TextOutline, ShapingAppliesTheFontsKerning)
{
    // The advance of "A" measured before a letter it is not kerned with ("H") and before one it
    // is ("V"): DejaVu Sans pulls "V" closer to "A".
    auto secondLeft = [](const std::string& text) {
        std::vector<GlyphOutline> g = OutlineOf(text);
        EXPECT_EQ(g.size(), 2u);
        Bounds b;
        if (g.size() == 2) b.Add(g[1]);
        return b.left;
    };
    double plainAdvance = secondLeft("AH") - BoundsOf(OutlineOf("H")).left;
    double kernedAdvance = secondLeft("AV") - BoundsOf(OutlineOf("V")).left;
    EXPECT_LT(kernedAdvance, plainAdvance - 2);  // at least 2 pt at 100 pt
}

TEST(TextOutline, FontNamesResolveToFacesAndUnknownNamesToTheDefault)
{
    struct Case {
        const char* font;
        const char* file;  // part of the face file expected
        bool found;
    } cases[] = {
        {"DejaVu Sans", "DejaVuSans.ttf", true},
        {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf", true},
        {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf", true},
        {"DejaVu Sans Bold Italic", "DejaVuSans-BoldOblique.ttf", true},
        {"DejaVu Serif", "DejaVuSerif.ttf", true},
        {"Noto Sans CJK JP", "NotoSansCJK-Regular", true},
        {"URW Gothic Demi", "URWGothic-Demi.otf", true},  // not one of its Type 1 copies
        {"No Such Family Anywhere", "", false},
        {"No Such Family Bold", "Bold", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        TextOutlineInfo info;
        std::vector<GlyphOutline> glyphs = OutlineOf("Hi", c.font, 20, {0, 0}, {1, 0, 0, 1, 0, 0}, &info);
        EXPECT_EQ(glyphs.size(), 2u) << c.font;
        ASSERT_FALSE(info.fontFiles.empty()) << c.font;
        EXPECT_NE(info.fontFiles[0].find(c.file), std::string::npos) << c.font << " → " << info.fontFiles[0];
        EXPECT_EQ(info.fontFound, c.found) << c.font;
    }
    // A bold face draws heavier stems: the same "l" is wider.
    EXPECT_GT(BoundsOf(OutlineOf("l", "DejaVu Sans Bold")).Width(), 1.2 * BoundsOf(OutlineOf("l", "DejaVu Sans")).Width());
}

TEST(TextOutline, UnusableNumbersAreRefusedWithAReason)
{
    struct Case {
        double size;
        AIRealMatrix m;
        AIRealPoint origin;
        const char* word;
    } cases[] = {
        {0, {1, 0, 0, 1, 0, 0}, {0, 0}, "size"},
        {-5, {1, 0, 0, 1, 0, 0}, {0, 0}, "size"},
        {NAN, {1, 0, 0, 1, 0, 0}, {0, 0}, "size"},
        {1e9, {1, 0, 0, 1, 0, 0}, {0, 0}, "size"},
        {12, {INFINITY, 0, 0, 1, 0, 0}, {0, 0}, "matrix"},
        {12, {1, 0, 0, 1, 0, NAN}, {0, 0}, "matrix"},
        {12, {1, 0, 0, 1, 0, 0}, {NAN, 0}, "origin"},
    };
    for (const Case& c : cases) {
        TextToOutline t;
        t.text = "A";
        t.font = "DejaVu Sans";
        t.size = c.size;
        t.matrix = c.m;
        t.origin = c.origin;
        std::vector<GlyphOutline> glyphs;
        HostError error;
        EXPECT_FALSE(OutlineText(t, glyphs, &error)) << c.word;
        EXPECT_NE(error.message.find(c.word), std::string::npos) << error;
        EXPECT_EQ(error.kind, ErrorKind::BadInput) << c.word;
        EXPECT_TRUE(glyphs.empty());
    }
}

// ------------------------------------------------------------------ the suites

class TextSuites : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<Host>(HostOptions{}, ui);
        RegisterHostSuites(*host);
        const void* p = nullptr;
        ASSERT_EQ(host->Suites().Acquire(kAITextFrameSuite, kAITextFrameSuiteVersion, &p), kNoErr);
        textFrame = static_cast<const AITextFrameSuite*>(p);
        ASSERT_EQ(host->Suites().Acquire(kAILegacyTextConversionSuite, kAILegacyTextConversionSuiteVersion, &p), kNoErr);
        legacy = static_cast<const AILegacyTextConversionSuite*>(p);
        doc = host->AddDocument(std::make_unique<Document>());
        layer = doc->InsertLayer(nullptr, kPlaceAboveAll, "L");
        doc->SetCurrentLayer(layer);
    }
    void TearDown() override
    {
        host->Suites().Release(kAITextFrameSuite, kAITextFrameSuiteVersion);
        host->Suites().Release(kAILegacyTextConversionSuite, kAILegacyTextConversionSuiteVersion);
    }
    // A text between two paths, so "directly above" is told from "on top of the layer".
    TextArt* AddText(ai::int16 type, const std::string& content)
    {
        doc->NewArt(kPathArt, kPlaceInsideOnTop, layer->group);
        auto* t = static_cast<TextArt*>(doc->NewArt(type, kPlaceInsideOnTop, layer->group));
        doc->NewArt(kPathArt, kPlaceInsideOnTop, layer->group);
        t->text = content;
        t->font = "DejaVu Sans";
        t->size = 36;
        t->origin = {72, 600};
        t->style.fillPaint = true;
        t->style.fill.color = CMYKColor(0, 1, 0, 0);
        t->style.strokePaint = true;
        t->style.stroke.color = GrayColor(1);
        t->style.stroke.width = 0.5;
        t->style.evenodd = true;
        return t;
    }

    ScriptedInteraction ui;
    std::unique_ptr<Host> host;
    Document* doc = nullptr;
    Layer* layer = nullptr;
    const AITextFrameSuite* textFrame = nullptr;
    const AILegacyTextConversionSuite* legacy = nullptr;
};

TEST_F(TextSuites, CreateOutlinePutsTheGlyphsInAGroupDirectlyAboveTheText)
{
    TextArt* text = AddText(kTextFrameArt, "lo");
    doc->BeginTransaction();
    AIArtHandle group = nullptr;
    ASSERT_EQ(textFrame->CreateOutline(text, &group), kNoErr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->type, kGroupArt);
    EXPECT_EQ(group->parent, text->parent);
    EXPECT_EQ(group->next, text);
    EXPECT_TRUE(doc->IsValid(text));  // the text stays for the caller to dispose
    EXPECT_EQ(group->attributes & kArtSelected, 0);

    // "l" is one contour: a path; "o" has a hole: a compound path of two.
    ArtObject* l = group->firstChild;
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->type, kPathArt);
    ArtObject* o = l->next;
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->type, kCompoundPathArt);
    EXPECT_EQ(o->next, nullptr);
    int members = 0;
    std::vector<PathArt*> paths{static_cast<PathArt*>(l)};
    for (ArtObject* m = o->firstChild; m; m = m->next, ++members) {
        ASSERT_EQ(m->type, kPathArt);
        paths.push_back(static_cast<PathArt*>(m));
    }
    EXPECT_EQ(members, 2);

    // The same geometry the outliner gives, painted as the text, filled by the non-zero rule.
    std::vector<GlyphContour> expected;
    HostError error;
    ASSERT_TRUE(OutlineTextArt(*text, expected, &error)) << error;
    ASSERT_EQ(expected.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        PathArt* p = paths[i];
        EXPECT_TRUE(p->closed);
        ASSERT_EQ(p->segments.size(), expected[i].size());
        EXPECT_EQ(p->segments[0].p.h, expected[i][0].p.h);
        EXPECT_EQ(p->segments[0].p.v, expected[i][0].p.v);
        EXPECT_TRUE(p->style->fillPaint);
        EXPECT_EQ(p->style->fill.color.kind, kFourColor);
        EXPECT_EQ(p->style->fill.color.c.f.magenta, 1);
        EXPECT_TRUE(p->style->strokePaint);
        EXPECT_EQ(p->style->stroke.width, 0.5);
        EXPECT_FALSE(p->style->evenodd);
        EXPECT_EQ(p->attributes & kArtSelected, 0);
    }

    // Journaled: a revert takes the outlines away and leaves the text as it was.
    size_t before = 0;
    Document::Walk(layer->group, [&](ArtObject*) { return ++before, true; });
    doc->Revert();
    EXPECT_FALSE(doc->IsValid(group));
    EXPECT_FALSE(doc->IsValid(l));
    EXPECT_FALSE(doc->IsValid(paths.back()));
    EXPECT_TRUE(doc->IsValid(text));
    size_t after = 0;
    Document::Walk(layer->group, [&](ArtObject*) { return ++after, true; });
    EXPECT_EQ(after, before - 5);  // the group, the path, the compound path and its two members
    doc->EndTransaction();
}

TEST_F(TextSuites, CreateOutlineOfTextWithoutGlyphsGivesAnEmptyGroup)
{
    for (const char* content : {"", "   ", "\n\n"}) {
        TextArt* text = AddText(kTextFrameArt, content);
        AIArtHandle group = nullptr;
        ASSERT_EQ(textFrame->CreateOutline(text, &group), kNoErr) << content;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->type, kGroupArt);
        EXPECT_EQ(group->firstChild, nullptr);
        EXPECT_EQ(group->next, text);
    }
}

TEST_F(TextSuites, CreateOutlineRefusesWhatIsNotText)
{
    ArtObject* path = doc->NewArt(kPathArt, kPlaceInsideOnTop, layer->group);
    ArtObject* group = doc->NewArt(kGroupArt, kPlaceInsideOnTop, layer->group);
    AIArtHandle out = group;
    EXPECT_EQ(textFrame->CreateOutline(path, &out), kBadParameterErr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(textFrame->CreateOutline(group, &out), kBadParameterErr);
    EXPECT_EQ(textFrame->CreateOutline(nullptr, &out), kBadParameterErr);
    TextArt* text = AddText(kTextFrameArt, "A");
    EXPECT_EQ(textFrame->CreateOutline(text, nullptr), kBadParameterErr);
    // Text that is no longer in the document has no place for its outlines.
    doc->BeginTransaction();
    doc->Dispose(text);
    EXPECT_EQ(textFrame->CreateOutline(text, &out), kBadParameterErr);
    doc->EndTransaction();
    // A text of an impossible size is refused, and nothing is made.
    TextArt* tiny = AddText(kTextFrameArt, "A");
    tiny->size = 0;
    size_t count = doc->ArtCount();
    EXPECT_EQ(textFrame->CreateOutline(tiny, &out), kBadParameterErr);
    EXPECT_EQ(doc->ArtCount(), count);
}

TEST_F(TextSuites, ConvertToNativeGivesAGroupHoldingAnEqualTextFrame)
{
    TextArt* old = AddText(kLegacyTextArt, "Legacy\rtext 日本");
    old->matrix = {1, 0, 0.2, 1, 3, 4};
    old->font = "DejaVu Sans Bold";
    doc->BeginTransaction();
    AIArtHandle result = nullptr;
    ASSERT_EQ(legacy->ConvertToNative(old, 1, &result), kNoErr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->type, kGroupArt);
    EXPECT_EQ(result->next, old);
    EXPECT_EQ(result->parent, old->parent);
    EXPECT_TRUE(doc->IsValid(old));
    ASSERT_NE(result->firstChild, nullptr);
    ASSERT_EQ(result->firstChild->type, kTextFrameArt);
    EXPECT_EQ(result->firstChild->next, nullptr);
    auto* frame = static_cast<TextArt*>(result->firstChild);
    EXPECT_EQ(frame->text, old->text);
    EXPECT_EQ(frame->font, old->font);
    EXPECT_EQ(frame->size, old->size);
    EXPECT_EQ(frame->origin.h, old->origin.h);
    EXPECT_EQ(frame->origin.v, old->origin.v);
    EXPECT_EQ(frame->matrix.c, 0.2);
    EXPECT_EQ(frame->matrix.ty, 4);
    EXPECT_EQ(frame->style.fill.color.c.f.magenta, 1);
    EXPECT_EQ(frame->style.stroke.width, 0.5);
    EXPECT_EQ(frame->attributes & kArtSelected, 0);

    // The frame outlines like the legacy text would.
    AIArtHandle outlines = nullptr;
    ASSERT_EQ(textFrame->CreateOutline(frame, &outlines), kNoErr);
    std::vector<GlyphContour> expected;
    HostError error;
    ASSERT_TRUE(OutlineTextArt(*old, expected, &error)) << error;
    size_t paths = 0;
    Document::Walk(outlines, [&](ArtObject* a) { return paths += a->type == kPathArt, true; });
    EXPECT_EQ(paths, expected.size());

    doc->Revert();
    EXPECT_FALSE(doc->IsValid(result));
    EXPECT_FALSE(doc->IsValid(frame));
    EXPECT_TRUE(doc->IsValid(old));
    doc->EndTransaction();

    // Only legacy text converts.
    TextArt* current = AddText(kTextFrameArt, "new");
    EXPECT_EQ(legacy->ConvertToNative(current, 1, &result), kBadParameterErr);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(legacy->ConvertToNative(old, 1, nullptr), kBadParameterErr);
}

TEST_F(TextSuites, OutliningAThousandShortTextsIsQuick)
{
    std::vector<TextArt*> texts;
    for (int i = 0; i < 1000; ++i) {
        auto* t = static_cast<TextArt*>(doc->NewArt(kTextFrameArt, kPlaceInsideOnTop, layer->group));
        t->text = "Label " + std::to_string(1000 + i * 7) + (i % 10 == 0 ? " 日本" : "");
        t->font = i % 2 ? "DejaVu Sans" : "DejaVu Sans Bold";
        t->size = 6 + i % 30;
        t->origin = {double(i % 40) * 15, double(i / 40) * 30};
        texts.push_back(t);
    }
    // Warm the face cache as a first text in a run would.
    std::vector<GlyphContour> warm;
    ASSERT_TRUE(OutlineTextArt(*texts[0], warm, nullptr));

    auto t0 = std::chrono::steady_clock::now();
    size_t contours = 0;
    for (TextArt* t : texts) {
        std::vector<GlyphContour> c;
        ASSERT_TRUE(OutlineTextArt(*t, c, nullptr));
        contours += c.size();
    }
    auto t1 = std::chrono::steady_clock::now();
    doc->BeginTransaction();
    for (TextArt* t : texts) {
        AIArtHandle group = nullptr;
        ASSERT_EQ(textFrame->CreateOutline(t, &group), kNoErr);
    }
    auto t2 = std::chrono::steady_clock::now();
    doc->Revert();
    doc->EndTransaction();
    double outlineMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    double suiteMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    std::printf("1000 short texts: outlines %.1f ms (%zu contours), CreateOutline %.1f ms\n", outlineMs, contours,
                suiteMs);
    RecordProperty("outline_ms", std::to_string(outlineMs));
    RecordProperty("create_outline_ms", std::to_string(suiteMs));
    EXPECT_GT(contours, 9000u);
    // Faces and glyphs are cached: well under a millisecond a text on any machine this runs on.
    EXPECT_LT(outlineMs, 2000);
    EXPECT_LT(suiteMs, 4000);
}

}  // namespace
