// The native document format: every kind of art, colour and field read into the model and
// written back byte for byte, a model built in memory surviving save and load, fields in any
// order, and malformed documents refused with the file, line and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/AtomicFile.h"
#include "formats/NativeDocument.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

// Checks the document text format in both directions, with the model as the meeting point. Small
// helpers turn text into a Document and back, recursive comparison functions walk two models side
// by side, and the tests feed them from a fixture file, from models built in memory or from short
// hand-written texts. Four tests depend on the fixture, so a change to it reaches the field
// values, the field order and the places named in them. Each test makes its own documents, and the
// constants here are the one thing the tests share.
const std::string kFixture = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/native_every_kind.json";
// The bytes a PNG file begins with. The reader refuses base64 that decodes to anything else
// ("found other data" in the malformed cases below), so raster art built in memory has to start
// with them to be loadable again.
const unsigned char kPngSignatureForTest[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A value-returning helper cannot use ASSERT_, which expands to a plain return, so a failed read
// is recorded and the test runs on with whatever text there is. Later comparisons may then fail
// too; the first failure is the one to look at.
std::string FileText(const std::string& path)
{
    std::string text;
    HostError error;
    EXPECT_TRUE(ReadWholeFile(path, text, &error)) << error;
    return text;
}

// The error is compared with an empty string, which stands for success. A refused document is
// recorded as a failure without stopping the test, and the text returned is then empty, as the
// writer's refusal test below requires.
std::string Save(const Document& doc)
{
    std::string text;
    HostError error = NativeDocumentText(doc, text);
    EXPECT_EQ(error, "");
    return text;
}

// Returns null when the text is refused, after recording the reader's message, so a caller must
// assert on the result before using it. The name is more than a label for messages: when the text
// has no "file" field, its last path component becomes the document's fileName.
std::unique_ptr<Document> Load(const std::string& text, const std::string& name = "doc.json")
{
    HostError error;
    auto doc = ReadNativeDocumentText(text, name, error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// Follows the sibling chain from firstChild through next, so index 0 is the child placed on top
// and the last index the one at the bottom. Art with no children gives an empty vector. The tests
// rely on this order when they pick children by index.
std::vector<const ArtObject*> Children(const ArtObject* a)
{
    std::vector<const ArtObject*> v;
    for (const ArtObject* c = a->firstChild; c; c = c->next) v.push_back(c);
    return v;
}

// An unchecked downcast: a wrong T is undefined behaviour, not a null result. The art's type field
// has to settle T first, and some classes serve two types: TextArt for text frames and legacy
// text, ImageArt for placed and raster art, OpaqueArt for mesh and mystery paths.
template <class T>
const T* As(const ArtObject* a)
{
    return static_cast<const T*>(a);
}

// ---- deep comparison of two documents' models (handles compared by name)

void ExpectSameColor(const AIColor& a, const AIColor& b, const std::string& where)
{
    // The kind says which member of c holds the values, so nothing below may be read until the
    // kinds agree. A fatal failure here returns from this function alone; the caller carries on
    // with its next comparison.
    ASSERT_EQ(a.kind, b.kind) << where;
    switch (a.kind) {
    case kGrayColor: EXPECT_EQ(a.c.g.gray, b.c.g.gray) << where; break;
    case kFourColor:
        EXPECT_EQ(a.c.f.cyan, b.c.f.cyan) << where;
        EXPECT_EQ(a.c.f.magenta, b.c.f.magenta) << where;
        EXPECT_EQ(a.c.f.yellow, b.c.f.yellow) << where;
        EXPECT_EQ(a.c.f.black, b.c.f.black) << where;
        break;
    case kThreeColor:
        EXPECT_EQ(a.c.rgb.red, b.c.rgb.red) << where;
        EXPECT_EQ(a.c.rgb.green, b.c.rgb.green) << where;
        EXPECT_EQ(a.c.rgb.blue, b.c.rgb.blue) << where;
        break;
    case kCustomColor:
        // The two documents own separate colour objects, so the pointers differ even when
        // everything is right. The name can stand for the object because the reader refuses two
        // custom colours with the same name. Both pointers must be set, as they are dereferenced
        // without a check.
        EXPECT_EQ(static_cast<CustomColor*>(a.c.c.color)->name, static_cast<CustomColor*>(b.c.c.color)->name) << where;
        EXPECT_EQ(a.c.c.tint, b.c.c.tint) << where;
        break;
    case kGradient: {
        const AIGradientStyle &x = a.c.b, &y = b.c.b;
        EXPECT_EQ(static_cast<Gradient*>(x.gradient)->name, static_cast<Gradient*>(y.gradient)->name) << where;
        EXPECT_EQ(x.gradientOrigin.h, y.gradientOrigin.h) << where;
        EXPECT_EQ(x.gradientOrigin.v, y.gradientOrigin.v) << where;
        EXPECT_EQ(x.gradientAngle, y.gradientAngle) << where;
        EXPECT_EQ(x.gradientLength, y.gradientLength) << where;
        // Two of the matrix elements stand for all six here. The test that uses this comparison
        // also saves the loaded document again and compares the whole text, which covers the other
        // elements that were written.
        EXPECT_EQ(x.matrix.c, y.matrix.c) << where;
        EXPECT_EQ(x.matrix.tx, y.matrix.tx) << where;
        EXPECT_EQ(x.hiliteAngle, y.hiliteAngle) << where;
        EXPECT_EQ(x.hiliteLength, y.hiliteLength) << where;
        break;
    }
    default: break;
    }
}

void ExpectSameStyle(const AIPathStyle& a, const AIPathStyle& b, const std::string& where)
{
    // These flags are compared as truth values, so two different nonzero values count as the same.
    // A colour is compared when both sides paint with it, because the colour of an unpainted fill
    // or stroke has no effect; width, caps, joins and dashes are compared either way.
    EXPECT_EQ(bool(a.fillPaint), bool(b.fillPaint)) << where;
    if (a.fillPaint && b.fillPaint) ExpectSameColor(a.fill.color, b.fill.color, where + " fill");
    EXPECT_EQ(bool(a.strokePaint), bool(b.strokePaint)) << where;
    if (a.strokePaint && b.strokePaint) ExpectSameColor(a.stroke.color, b.stroke.color, where + " stroke");
    EXPECT_EQ(a.stroke.width, b.stroke.width) << where;
    EXPECT_EQ(a.stroke.miterLimit, b.stroke.miterLimit) << where;
    EXPECT_EQ(a.stroke.cap, b.stroke.cap) << where;
    EXPECT_EQ(a.stroke.join, b.stroke.join) << where;
    // Fatal because the length bounds the loop that follows: with unequal lengths it would compare
    // entries that one side does not use. The reader accepts at most six lengths.
    ASSERT_EQ(a.stroke.dash.length, b.stroke.dash.length) << where;
    for (int i = 0; i < a.stroke.dash.length; ++i) EXPECT_EQ(a.stroke.dash.array[i], b.stroke.dash.array[i]) << where;
    EXPECT_EQ(a.stroke.dash.offset, b.stroke.dash.offset) << where;
    EXPECT_EQ(bool(a.fill.overprint), bool(b.fill.overprint)) << where;
    EXPECT_EQ(bool(a.stroke.overprint), bool(b.stroke.overprint)) << where;
    EXPECT_EQ(bool(a.evenodd), bool(b.evenodd)) << where;
    EXPECT_EQ(bool(a.clip), bool(b.clip)) << where;
    EXPECT_EQ(bool(a.lockClip), bool(b.lockClip)) << where;
    EXPECT_EQ(a.resolution, b.resolution) << where;
}

void ExpectSameArt(const ArtObject* a, const ArtObject* b, const std::string& where)
{
    // Works by recursion, and "where" grows with the depth: the first child of the second child of
    // the top layer is reported as "layer 0/1/0". The null and type checks are fatal because the
    // casts below depend on them, but they end this node's comparison alone, so siblings are still
    // compared.
    ASSERT_TRUE(a && b) << where;
    ASSERT_EQ(a->type, b->type) << where;
    EXPECT_EQ(a->attributes, b->attributes) << where;
    EXPECT_EQ(a->name, b->name) << where;
    EXPECT_EQ(a->tags, b->tags) << where;
    EXPECT_EQ(a->opacity, b->opacity) << where;
    EXPECT_EQ(a->blend, b->blend) << where;
    EXPECT_EQ(a->effects, b->effects) << where;
    switch (a->type) {
    case kPathArt: {
        const auto *p = As<PathArt>(a), *q = As<PathArt>(b);
        EXPECT_EQ(p->closed, q->closed) << where;
        ExpectSameStyle(p->style, q->style, where + " style");
        ASSERT_EQ(p->segments.size(), q->segments.size()) << where;
        for (size_t i = 0; i < p->segments.size(); ++i) {
            const AIPathSegment &s = p->segments[i], &t = q->segments[i];
            EXPECT_TRUE(s.p.h == t.p.h && s.p.v == t.p.v && s.in.h == t.in.h && s.in.v == t.in.v &&
                        s.out.h == t.out.h && s.out.v == t.out.v && bool(s.corner) == bool(t.corner))
                << where << " segment " << i;
        }
        break;
    }
    case kGroupArt: EXPECT_EQ(As<GroupArt>(a)->clipped, As<GroupArt>(b)->clipped) << where; break;
    case kTextFrameArt:
    case kLegacyTextArt: {
        const auto *t = As<TextArt>(a), *u = As<TextArt>(b);
        EXPECT_EQ(t->text, u->text) << where;
        EXPECT_EQ(t->font, u->font) << where;
        EXPECT_EQ(t->size, u->size) << where;
        EXPECT_EQ(t->origin.h, u->origin.h) << where;
        EXPECT_EQ(t->matrix.c, u->matrix.c) << where;
        ExpectSameStyle(t->style, u->style, where + " style");
        break;
    }
    case kPlacedArt:
    case kRasterArt: {
        const auto *i = As<ImageArt>(a), *j = As<ImageArt>(b);
        EXPECT_EQ(i->bounds.top, j->bounds.top) << where;
        EXPECT_EQ(i->file, j->file) << where;
        EXPECT_EQ(i->png, j->png) << where;
        break;
    }
    case kSymbolArt:
        EXPECT_EQ(As<SymbolArt>(a)->symbol->name, As<SymbolArt>(b)->symbol->name) << where;
        EXPECT_EQ(As<SymbolArt>(a)->matrix.tx, As<SymbolArt>(b)->matrix.tx) << where;
        break;
    case kPluginArt: {
        const auto *p = As<PluginArtObject>(a), *q = As<PluginArtObject>(b);
        EXPECT_EQ(p->pluginName, q->pluginName) << where;
        // Negation turns each pointer into present or absent, which is what must agree, since the
        // objects themselves belong to different documents. The result and edit groups hang off
        // their own pointers and not off the child list, so the loop over children would miss
        // them; each is followed when both sides have it.
        EXPECT_EQ(!p->result, !q->result) << where;
        if (p->result && q->result) ExpectSameArt(p->result, q->result, where + " result");
        EXPECT_EQ(!p->edit, !q->edit) << where;
        if (p->edit && q->edit) ExpectSameArt(p->edit, q->edit, where + " edit");
        break;
    }
    case kMeshArt:
    case kMysteryPathArt:
        EXPECT_EQ(As<OpaqueArt>(a)->data, As<OpaqueArt>(b)->data) << where;
        EXPECT_EQ(As<OpaqueArt>(a)->bounds.right, As<OpaqueArt>(b)->bounds.right) << where;
        break;
    default: break;
    }
    // Done for every type, not just groups, so children that turn up under an unexpected type are
    // noticed. Equal counts are needed before the loop because it indexes both vectors with one
    // counter.
    auto ca = Children(a), cb = Children(b);
    ASSERT_EQ(ca.size(), cb.size()) << where;
    for (size_t i = 0; i < ca.size(); ++i) ExpectSameArt(ca[i], cb[i], where + "/" + std::to_string(i));
}

void ExpectSameDocument(const Document& a, const Document& b)
{
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.rulerUnits, b.rulerUnits);
    EXPECT_EQ(a.colorModel, b.colorModel);
    ASSERT_EQ(a.artboards.size(), b.artboards.size());
    ASSERT_EQ(a.CustomColors().size(), b.CustomColors().size());
    for (size_t i = 0; i < a.CustomColors().size(); ++i) {
        const CustomColor *x = a.CustomColors()[i], *y = b.CustomColors()[i];
        EXPECT_EQ(x->name, y->name);
        EXPECT_EQ(x->definition.kind, y->definition.kind);
        // The definition has separate members for four-colour and three-colour values, and both
        // are compared whatever the kind is. The member that the kind does not use must therefore
        // come back with the same value as well.
        EXPECT_EQ(x->definition.f.magenta, y->definition.f.magenta);
        EXPECT_EQ(x->definition.rgb.blue, y->definition.rgb.blue);
        EXPECT_EQ(x->definition.flag, y->definition.flag);
    }
    // Gradients, swatches and symbols are compared by position, so the order of each list must
    // survive too. Each size check is fatal because the loop after it indexes both lists.
    ASSERT_EQ(a.Gradients().size(), b.Gradients().size());
    for (size_t i = 0; i < a.Gradients().size(); ++i) {
        const Gradient *x = a.Gradients()[i], *y = b.Gradients()[i];
        EXPECT_EQ(x->name, y->name);
        EXPECT_EQ(x->gradientType, y->gradientType);
        ASSERT_EQ(x->stops.size(), y->stops.size());
        for (size_t k = 0; k < x->stops.size(); ++k) {
            EXPECT_EQ(x->stops[k].rampPoint, y->stops[k].rampPoint);
            EXPECT_EQ(x->stops[k].midPoint, y->stops[k].midPoint);
            EXPECT_EQ(x->stops[k].opacity, y->stops[k].opacity);
            ExpectSameColor(x->stops[k].color, y->stops[k].color, "stop");
        }
    }
    ASSERT_EQ(a.Swatches().size(), b.Swatches().size());
    for (size_t i = 0; i < a.Swatches().size(); ++i) {
        EXPECT_EQ(a.Swatches()[i]->name, b.Swatches()[i]->name);
        ExpectSameColor(a.Swatches()[i]->color, b.Swatches()[i]->color, "swatch");
    }
    ASSERT_EQ(a.Symbols().size(), b.Symbols().size());
    for (size_t i = 0; i < a.Symbols().size(); ++i) {
        EXPECT_EQ(a.Symbols()[i]->name, b.Symbols()[i]->name);
        ExpectSameArt(a.Symbols()[i]->art, b.Symbols()[i]->art, "symbol " + a.Symbols()[i]->name);
    }
    ExpectSameStyle(a.currentStyle, b.currentStyle, "currentStyle");
    ASSERT_EQ(a.Layers().size(), b.Layers().size());
    for (size_t i = 0; i < a.Layers().size(); ++i) {
        const Layer *x = a.Layers()[i], *y = b.Layers()[i];
        EXPECT_EQ(x->title, y->title);
        EXPECT_EQ(x->visible, y->visible);
        EXPECT_EQ(x->printed, y->printed);
        EXPECT_EQ(x->isTemplate, y->isTemplate);
        ExpectSameArt(x->group, y->group, "layer " + std::to_string(i));
    }
}

}  // namespace

// Two round trips in a row: fixture to model to text, then that text to a second model and text.
// The first comparison holds only while the fixture is laid out exactly as the writer lays text
// out, including field order, spacing and number format, so an edit to the fixture by hand must
// follow that layout.
TEST(NativeFormat, EveryKindOfArtAndColourIsWrittenBackByteForByte)
{
    const std::string original = FileText(kFixture);
    HostError error;
    auto doc = ReadNativeDocument(kFixture, error);
    ASSERT_TRUE(doc) << error;
    const std::string saved = Save(*doc);
    EXPECT_EQ(saved, original);
    auto again = Load(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(Save(*again), saved);

    // The file written is the same text, written whole.
    char dir[] = "/tmp/zv_native_XXXXXX";
    // mkdtemp replaces the six X characters in the array it is given, which is why the template is
    // a char array and not a pointer to a literal. From here on dir holds the real name, and the
    // path to the saved file is built after it.
    ASSERT_TRUE(mkdtemp(dir));
    const std::string out = std::string(dir) + "/saved.json";
    EXPECT_EQ(WriteNativeDocument(*again, out), "");
    EXPECT_EQ(FileText(out), saved);
    // rmdir removes empty directories only, so the saved file has to go first. The removal is also
    // the setup for the next step, which needs a folder that no longer exists.
    std::remove(out.c_str());
    rmdir(dir);
    // The parent folder has just been deleted, so the write has to fail. The message must name the
    // path, and the kind must be Io, which separates a disk problem from the BadInput given for
    // documents that are themselves at fault.
    HostError gone = WriteNativeDocument(*again, std::string(dir) + "/gone/x.json");
    EXPECT_NE(gone.message.find("/gone/x.json"), std::string::npos);
    EXPECT_EQ(gone.kind, ErrorKind::Io);
}

// Byte equality alone could hide two mistakes that cancel out, such as a pair of fields swapped on
// reading and swapped again on writing. Checking the model against literal values rules that out.
// The numbers mirror the fixture and have to change with it.
TEST(NativeFormat, ReadsEveryFieldIntoTheModel)
{
    HostError error;
    auto doc = ReadNativeDocument(kFixture, error);
    ASSERT_TRUE(doc) << error;
    const Document& d = *doc;
    // Two different names: fileName comes from the document's own "file" field, while path is
    // where the document was actually read from.
    EXPECT_EQ(d.fileName, "card.ai");
    EXPECT_EQ(d.path, kFixture);
    EXPECT_EQ(d.rulerUnits, kMillimetersUnits);
    EXPECT_EQ(d.colorModel, kDocRGBColor);
    EXPECT_TRUE(d.isolationMode);
    ASSERT_EQ(d.artboards.size(), 2u);
    // Rectangles are given as [left, top, right, bottom] with top not below bottom, so vertical
    // values grow upward: 300.5 at the top, -10 at the bottom.
    EXPECT_EQ(d.artboards[1].bounds.top, 300.5);
    EXPECT_EQ(d.artboards[1].bounds.bottom, -10);

    ASSERT_EQ(d.CustomColors().size(), 3u);
    CustomColor* cut = d.CustomColors()[1];
    EXPECT_EQ(cut->name, "CutContour");
    EXPECT_EQ(cut->definition.kind, kCustomFourColor);
    EXPECT_EQ(cut->definition.f.magenta, 1);
    EXPECT_EQ(cut->definition.flag, kCustomSpotColor);
    EXPECT_EQ(d.CustomColors()[2]->definition.kind, kCustomThreeColor);
    EXPECT_EQ(d.CustomColors()[2]->definition.rgb.blue, 0.9);
    EXPECT_EQ(d.CustomColors()[2]->definition.flag, 0);

    ASSERT_EQ(d.Gradients().size(), 2u);
    const Gradient* fade = d.Gradients()[0];
    EXPECT_EQ(fade->gradientType, kLinearGradient);
    ASSERT_EQ(fade->stops.size(), 2u);
    EXPECT_EQ(fade->stops[0].midPoint, 50);  // default
    EXPECT_EQ(fade->stops[0].opacity, 1);    // default
    EXPECT_EQ(fade->stops[1].color.kind, kCustomColor);
    // Inside one document the pointer itself is compared, not the name. The reader must turn the
    // name in the text into the very object in the custom colour list, or a later edit of that
    // colour would not reach the gradient.
    EXPECT_EQ(fade->stops[1].color.c.c.color, cut);
    EXPECT_EQ(fade->stops[1].color.c.c.tint, 0.25);
    EXPECT_EQ(fade->stops[1].midPoint, 30);
    EXPECT_EQ(fade->stops[1].opacity, 0.5);
    EXPECT_EQ(d.Gradients()[1]->gradientType, kRadialGradient);

    ASSERT_EQ(d.Swatches().size(), 3u);
    EXPECT_EQ(d.Swatches()[0]->color.c.c.color, cut);
    EXPECT_EQ(d.Swatches()[0]->color.c.c.tint, 0);
    EXPECT_EQ(d.Swatches()[1]->color.kind, kNoneColor);
    EXPECT_EQ(d.Swatches()[2]->name, "");
    const AIGradientStyle& g = d.Swatches()[2]->color.c.b;
    EXPECT_EQ(d.Swatches()[2]->color.kind, kGradient);
    EXPECT_EQ(g.gradient, d.Gradients()[1]);
    EXPECT_EQ(g.gradientOrigin.v, 20);
    EXPECT_EQ(g.gradientAngle, 45);
    EXPECT_EQ(g.gradientLength, 100);
    EXPECT_EQ(g.matrix.ty, 6);
    EXPECT_EQ(g.hiliteAngle, 30);
    EXPECT_EQ(g.hiliteLength, 0.5);

    EXPECT_TRUE(d.currentStyle.fillPaint);
    EXPECT_EQ(d.currentStyle.fill.color.c.g.gray, 0.5);
    EXPECT_FALSE(d.currentStyle.strokePaint);
    EXPECT_EQ(d.currentStyle.stroke.width, 0.25);

    // Symbols: "badge" uses "dot", which is listed after it.
    ASSERT_EQ(d.Symbols().size(), 2u);
    const Symbol* badge = d.Symbols()[0];
    const Symbol* dot = d.Symbols()[1];
    ASSERT_TRUE(badge->art && dot->art);
    // Two separate questions: inDocument says whether art is placed in the layer tree, IsLive
    // whether the document owns it. A symbol's art is owned but not placed, so it must answer no
    // to the first and yes to the second.
    EXPECT_FALSE(badge->art->inDocument);
    EXPECT_TRUE(d.IsLive(badge->art));
    auto badgeArt = Children(badge->art);
    ASSERT_EQ(badgeArt.size(), 1u);
    EXPECT_EQ(As<SymbolArt>(badgeArt[0])->symbol, dot);
    EXPECT_EQ(As<SymbolArt>(badgeArt[0])->matrix.a, 0.5);
    EXPECT_EQ(dot->art->name, "dot art");

    ASSERT_EQ(d.Layers().size(), 3u);
    const Layer* layer = d.Layers()[0];
    EXPECT_EQ(layer->title, "Cut");
    EXPECT_FALSE(layer->visible || layer->preview || layer->editable || layer->printed);
    EXPECT_TRUE(layer->isTemplate);
    EXPECT_EQ(layer->group->name, "cut layer");
    EXPECT_EQ(layer->group->attributes, kArtSelected);
    EXPECT_EQ(layer->group->opacity, 0.75);
    EXPECT_EQ(layer->group->blend, "multiply");
    EXPECT_TRUE(layer->group->clipped);
    EXPECT_EQ(layer->group->tags["kind"], "cut");

    auto art = Children(layer->group);
    ASSERT_EQ(art.size(), 3u);
    const auto* frame = As<PathArt>(art[0]);
    ASSERT_EQ(frame->type, kPathArt);
    EXPECT_TRUE(frame->inDocument);
    EXPECT_EQ(frame->name, "frame");
    EXPECT_EQ(frame->attributes, kArtSelected | kArtLocked | kArtHidden);
    // Integers and fractions must keep their own number type when tags are read. If a whole number
    // became floating point, or the reverse, the writer could not reproduce the fixture's text.
    EXPECT_TRUE(frame->tags["count"].is_number_integer());
    EXPECT_TRUE(frame->tags["ratio"].is_number_float());
    EXPECT_EQ(frame->tags["label"], "outer \"frame\"\n");
    EXPECT_EQ(frame->opacity, 0.5);
    EXPECT_EQ(frame->blend, "screen");
    EXPECT_EQ(frame->effects[0]["name"], "Drop Shadow");
    EXPECT_EQ(frame->effects[0]["x"], 7);
    EXPECT_TRUE(frame->closed);
    ASSERT_EQ(frame->segments.size(), 4u);
    const auto& s = frame->segments;
    EXPECT_TRUE(s[0].in.h == 10 && s[0].in.v == 20 && s[0].out.h == 10 && s[0].corner);  // in, out default to p
    EXPECT_TRUE(s[1].in.h == 90 && s[1].in.v == 25 && s[1].out.h == 110 && !s[1].corner);
    EXPECT_TRUE(s[2].p.v == -1e-6 && s[2].in.h == 100 && s[2].out.h == 100.5 && s[2].out.v == -3);
    // Exact comparison is intended, here and for the very large and very small values in the next
    // line. The decimal text and the C++ literal have to convert to the same double, so even an
    // error in the last bit while parsing is a failure.
    EXPECT_TRUE(s[3].p.h == 1e21 && s[3].in.h == -1e-300 && s[3].in.v == 123456.789);
    const AIPathStyle& st = frame->style;
    EXPECT_TRUE(st.fillPaint && st.fill.color.kind == kFourColor && st.fill.color.c.f.yellow == 1);
    EXPECT_TRUE(st.strokePaint && st.stroke.color.kind == kCustomColor && st.stroke.color.c.c.color == cut);
    EXPECT_EQ(st.stroke.color.c.c.tint, 0.5);
    EXPECT_EQ(st.stroke.width, 0.3);
    ASSERT_EQ(st.stroke.dash.length, 2);
    EXPECT_EQ(st.stroke.dash.array[1], 1.5);
    EXPECT_EQ(st.stroke.dash.offset, 1);
    EXPECT_EQ(st.stroke.cap, kAIRoundCap);
    EXPECT_EQ(st.stroke.join, kAIBevelJoin);
    EXPECT_EQ(st.stroke.miterLimit, 10);
    EXPECT_TRUE(st.fill.overprint && st.stroke.overprint && st.evenodd && st.clip && st.lockClip);
    EXPECT_EQ(st.resolution, 2400);

    auto members = Children(art[1]);
    ASSERT_EQ(art[1]->type, kCompoundPathArt);
    ASSERT_EQ(members.size(), 2u);
    // The gradient is matched by pointer as well, so this fill and the gradient list must share
    // one object. Here it sits on a member of a compound path, which shows that names are resolved
    // below the top level of a layer too.
    EXPECT_EQ(As<PathArt>(members[1])->style->fill.color.c.b.gradient, fade);
    EXPECT_EQ(As<PathArt>(members[1])->style->fill.color.c.b.gradientAngle, 90);

    ASSERT_EQ(art[2]->type, kGroupArt);
    EXPECT_TRUE(As<GroupArt>(art[2])->clipped);
    auto inGroup = Children(art[2]);
    ASSERT_EQ(inGroup.size(), 4u);
    EXPECT_TRUE(As<PathArt>(inGroup[0])->style->clip);
    EXPECT_FALSE(As<PathArt>(inGroup[0])->style->fillPaint || As<PathArt>(inGroup[0])->style->strokePaint);
    const auto* text = As<TextArt>(inGroup[1]);
    ASSERT_EQ(text->type, kTextFrameArt);
    EXPECT_EQ(text->text, "Zelvane\nline two");
    EXPECT_EQ(text->font, "DejaVu Sans Bold");
    EXPECT_EQ(text->size, 18.5);
    EXPECT_EQ(text->origin.v, 40);
    EXPECT_EQ(text->matrix.c, 0.2);
    EXPECT_EQ(text->style.fill.color.c.g.gray, 1);
    const auto* legacy = As<TextArt>(inGroup[2]);
    ASSERT_EQ(legacy->type, kLegacyTextArt);
    // Written as byte escapes so that the test does not depend on the source file's encoding. The
    // string holds characters of two, three and four bytes, so each multi-byte length of UTF-8
    // passes through the reader.
    EXPECT_EQ(legacy->text, "\xC3\xA9t\xC3\xA9 \xE2\x98\x83 \xF0\x9F\x98\x80");
    EXPECT_EQ(legacy->size, 12);  // default
    EXPECT_EQ(inGroup[3]->type, kGroupArt);

    auto second = Children(d.Layers()[1]->group);
    EXPECT_EQ(d.Layers()[1]->title, "");
    EXPECT_TRUE(d.Layers()[1]->visible && d.Layers()[1]->printed && !d.Layers()[1]->isTemplate);
    ASSERT_EQ(second.size(), 8u);
    // The path of a placed image stays as the document gives it. It is not joined to the folder of
    // the document, which would change the text on the next save.
    EXPECT_EQ(As<ImageArt>(second[0])->file, "images/photo.tif");
    EXPECT_EQ(As<ImageArt>(second[0])->bounds.top, 100);
    const auto* raster = As<ImageArt>(second[1]);
    ASSERT_EQ(raster->type, kRasterArt);
    ASSERT_EQ(raster->png.size(), 70u);
    EXPECT_EQ(raster->png[1], 'P');
    EXPECT_EQ(As<SymbolArt>(second[2])->symbol, badge);
    EXPECT_EQ(second[2]->attributes, kArtLocked);
    const auto* envelope = As<PluginArtObject>(second[3]);
    ASSERT_EQ(envelope->type, kPluginArt);
    EXPECT_EQ(envelope->pluginName, "Envelope");
    // Fatal because the next lines dereference both pointers. The plug-in object after this one
    // has no result, so a missing result is legal in the format and code that uses this type has
    // to check for null.
    ASSERT_TRUE(envelope->result && envelope->edit);
    EXPECT_EQ(Children(envelope->result).size(), 1u);
    EXPECT_EQ(envelope->edit->name, "edit art");
    EXPECT_FALSE(envelope->result->parent);  // outside the tree, owned by the document
    EXPECT_TRUE(d.IsLive(envelope->result) && d.IsLive(Children(envelope->result)[0]));
    EXPECT_FALSE(As<PluginArtObject>(second[4])->result);
    const auto* mesh = As<OpaqueArt>(second[5]);
    ASSERT_EQ(mesh->type, kMeshArt);
    // A mesh keeps its description as raw JSON rather than as model fields, so it is checked by
    // indexing into that JSON. Its bounds are held apart from the data.
    EXPECT_EQ(mesh->data["rows"], 3);
    EXPECT_EQ(mesh->data["points"][1][0], 1.5);
    EXPECT_EQ(mesh->bounds.right, 10);
    EXPECT_EQ(second[6]->type, kMysteryPathArt);
    EXPECT_EQ(second[6]->attributes, kArtHidden);
    const auto* bare = As<PathArt>(second[7]);
    EXPECT_FALSE(bare->style->fillPaint || bare->style->strokePaint || bare->closed);
    EXPECT_TRUE(bare->segments.empty());
    EXPECT_EQ(d.Layers()[2]->title, "Empty");
    EXPECT_FALSE(d.Layers()[2]->group->firstChild);
}

TEST(NativeFormat, FieldsMayComeInAnyOrder)
{
    // Sorted keys put "type" after most fields of a node, "layers" before "symbols" and
    // "swatches", and "format" among the others.
    const std::string original = FileText(kFixture);
    // The library's default json type stores object keys sorted, so parsing and dumping is enough
    // to reorder every object. The tab indent changes the whitespace as well, so the reader cannot
    // lean on the writer's layout.
    const std::string sorted = nlohmann::json::parse(original).dump(1, '\t');
    // These two checks guard the test itself. If the sorted text did not put uses before
    // definitions, and fields before the "type" that gives them meaning, the load below would
    // succeed without proving anything.
    ASSERT_LT(sorted.find("\"layers\""), sorted.find("\"symbols\""));
    ASSERT_LT(sorted.find("\"segments\""), sorted.find("\"type\": \"path\""));
    auto doc = Load(sorted);
    ASSERT_TRUE(doc);
    // The result is compared with the original order, not the sorted one: field order belongs to
    // the writer, and the model keeps no trace of the order it was read in.
    EXPECT_EQ(Save(*doc), original);
}

TEST(NativeFormat, AbsentFieldsTakeTheirDefaults)
{
    auto doc = Load(R"({"version": 1, "format": "zvdoc", "layers": [{"art": [
        {"type": "path", "segments": [{"p": [1, 2]}]}, {"type": "text"}, {"type": "group"}]}]})",
                    "/some/folder/min.json");
    ASSERT_TRUE(doc);
    // The text has no "file" field, so the name falls back to the last component of the path
    // passed in: "/some/folder/min.json" gives "min.json".
    EXPECT_EQ(doc->fileName, "min.json");
    EXPECT_EQ(doc->rulerUnits, kPointsUnits);
    EXPECT_EQ(doc->colorModel, kDocCMYKColor);
    EXPECT_FALSE(doc->isolationMode);
    // A missing "artboards" field means one artboard of 612 by 792 points, not none. An empty list
    // is a different document, which the next test covers.
    ASSERT_EQ(doc->artboards.size(), 1u);
    EXPECT_EQ(doc->artboards[0].bounds.top, 792);
    EXPECT_EQ(doc->artboards[0].bounds.right, 612);
    // New paths get a black 1 pt stroke.
    EXPECT_TRUE(doc->currentStyle.strokePaint);
    EXPECT_EQ(doc->currentStyle.stroke.color.kind, kGrayColor);
    // Gray is an amount of ink here: 1 is black and 0 is white.
    EXPECT_EQ(doc->currentStyle.stroke.color.c.g.gray, 1);
    EXPECT_EQ(doc->currentStyle.stroke.width, 1);
    ASSERT_EQ(doc->Layers().size(), 1u);
    EXPECT_EQ(doc->CurrentLayer(), doc->Layers()[0]);
    auto art = Children(doc->Layers()[0]->group);
    ASSERT_EQ(art.size(), 3u);
    const auto* path = As<PathArt>(art[0]);
    // Unlike currentStyle, which styles new paths, a path read without a "style" field paints
    // neither fill nor stroke. Its stroke numbers still hold usable defaults, so painting can be
    // switched on later without setting them first.
    EXPECT_FALSE(path->style->fillPaint || path->style->strokePaint);
    EXPECT_EQ(path->style->stroke.width, 1);
    EXPECT_EQ(path->style->stroke.miterLimit, 4);
    EXPECT_EQ(path->style->resolution, 800);
    ASSERT_EQ(path->segments.size(), 1u);
    // A segment given as just "p": [1, 2] gets both handles on the point itself, so in is (1, 2)
    // and out is (1, 2), and it counts as a corner.
    EXPECT_TRUE(path->segments[0].in.v == 2 && path->segments[0].out.h == 1 && path->segments[0].corner);
    EXPECT_EQ(As<TextArt>(art[1])->size, 12);
    EXPECT_EQ(As<TextArt>(art[1])->matrix.d, 1);
    EXPECT_EQ(art[2]->opacity, 1);
    EXPECT_EQ(art[2]->blend, "normal");
    // None of the defaults is written out again.
    EXPECT_EQ(Save(*doc), "{\n  \"format\": \"zvdoc\",\n  \"version\": 1,\n  \"file\": \"min.json\",\n"
                          "  \"layers\": [\n    {\n      \"art\": [\n        {\"type\": \"path\", \"segments\": [\n"
                          "          {\"p\": [1, 2]}\n        ]},\n        {\"type\": \"text\"},\n"
                          "        {\"type\": \"group\"}\n      ]\n    }\n  ]\n}\n");
}

TEST(NativeFormat, AModelBuiltInMemorySurvivesSaveAndLoad)
{
    Document doc;
    // Tab, quotes and backslash must all be escaped in JSON. If one went out raw, the text would
    // fail to load or come back as a different name.
    doc.fileName = "tab\there \"quoted\" \\ back";
    doc.rulerUnits = kQUnits;
    doc.colorModel = kDocGrayColor;
    // An empty list must stay distinct from the default. A missing "artboards" field loads as one
    // page, so the writer has to record the emptiness for the loaded document to have no artboards
    // either.
    doc.artboards.clear();  // no artboard at all
    AICustomColor def{};
    def.kind = kCustomFourColor;
    // One third and one tenth have no exact binary form, so the writer must give enough digits for
    // the reader to arrive at the same double. Rounding to a few decimals would fail the
    // comparison below.
    def.f = {1.0 / 3, 0, 0.1, 0};
    CustomColor* spot = doc.NewCustomColor("Spot \xE2\x98\x85", def);
    Gradient* gr = doc.NewGradient();
    gr->name = "three";
    // The reader refuses a gradient with fewer than two stops, so this one has to join the stops
    // that NewGradient already supplies. Clearing the list first would make the saved text
    // unreadable.
    gr->stops.push_back({13, 87.5, GrayColor(0.5), 0.25});
    Swatch* sw = doc.InsertSwatch(0);
    sw->color = GrayColor(0.2);
    doc.currentStyle.stroke.width = 2.0 / 3;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceBelowAll, "L");
    // Placed below everything, so it lands under "L": Layers() gives "L" at index 0 and this layer
    // at index 1. The index chain near the end of the test depends on that order.
    Layer* bottom = doc.InsertLayer(nullptr, kPlaceBelowAll, "");
    bottom->editable = false;

    auto group = std::make_unique<GroupArt>();
    group->tags["\xC3\xA9t\xC3\xA9 key"] = 0.1;
    // This is the largest unsigned 64-bit value. A path through a double would round it up to
    // 18446744073709551616, and a signed integer cannot hold it, so it comes back intact only if
    // tags keep unsigned integers apart. The negative tag below needs the signed form.
    group->tags["big"] = 18446744073709551615ull;
    group->tags["negative"] = -5;
    // Adopt takes over the object, so the unique_ptr is empty after the call and the returned
    // pointer is the one to use. A null return means the placement was refused, hence the fatal
    // check before g becomes a parent.
    ArtObject* g = doc.Adopt(std::move(group), kPlaceInsideOnBottom, layer->group);
    ASSERT_TRUE(g);
    auto path = std::make_unique<PathArt>();
    // The values sit at the edges of what a double can hold: negative zero, a subnormal, a very
    // large magnitude and a fraction without an exact form. The second segment has one handle on
    // its point and one off it, so the two handles must be kept independently.
    path->segments = std::vector<AIPathSegment>{{{1.0 / 3, -0.0}, {1e-310, 2}, {-7.25, 1e300}, false},
                                                {{5, 5}, {5, 5}, {6, 5}, true}};
    path->style = DefaultPathStyle();
    path->style.Edit().fillPaint = true;
    AIColor custom{};
    custom.kind = kCustomColor;
    custom.c.c.color = spot;
    custom.c.c.tint = 0.125;
    path->style.Edit().fill.color = custom;
    // Six is the most the reader accepts; a seventh length is refused in the malformed cases. The
    // loop fills in 0, 0.5 and so on up to 2.5, so a lost or shifted entry would show.
    path->style.Edit().stroke.dash.length = 6;
    for (int i = 0; i < 6; ++i) path->style.Edit().stroke.dash.array[i] = i * 0.5;
    path->opacity = 0.1;
    path->blend = "luminosity";
    ASSERT_TRUE(doc.Adopt(std::move(path), kPlaceInsideOnBottom, g));
    auto grad = std::make_unique<PathArt>();
    AIColor gc{};
    gc.kind = kGradient;
    gc.c.b.gradient = gr;
    gc.c.b.matrix = {1, 0, 0, 1, 0, 0};
    gc.c.b.gradientOrigin = {-3, 4};
    grad->style.Edit().strokePaint = true;
    grad->style.Edit().stroke.color = gc;
    ASSERT_TRUE(doc.Adopt(std::move(grad), kPlaceInsideOnBottom, g));
    auto text = std::make_unique<TextArt>(kTextFrameArt);
    // The carriage return and the control character have to be written as escapes, because the
    // reader refuses raw control characters inside a string. The size below is small but still
    // above zero, as the reader demands.
    text->text = "line\rbreak\x01";
    text->size = 0.5;
    ASSERT_TRUE(doc.Adopt(std::move(text), kPlaceInsideOnTop, layer->group));
    auto image = std::make_unique<ImageArt>(kRasterArt);
    image->png.assign(kPngSignatureForTest, kPngSignatureForTest + 8);
    image->png.push_back(0);  // a length that needs padding
    ASSERT_TRUE(doc.Adopt(std::move(image), kPlaceInsideOnBottom, bottom->group));

    const std::string first = Save(doc);
    auto loaded = Load(first);
    ASSERT_TRUE(loaded);
    // Comparing texts is not enough on its own: a field that the writer leaves out would be
    // missing from both saves, and they would still match. Comparing the models exposes such a
    // loss, and the second save at the end covers fields that this comparison does not look at.
    ExpectSameDocument(doc, *loaded);
    // The text was placed on top after the group, so the layer's children are the text at 0 and
    // the group at 1. Inside the group, both paths were added at the bottom in turn, so index 0 is
    // the first one, with the extreme coordinates.
    const auto* p = As<PathArt>(Children(Children(loaded->Layers()[0]->group)[1])[0]);
    // An equality check cannot see this, because -0.0 == 0.0 is true; the sign bit has to be
    // tested directly.
    EXPECT_TRUE(std::signbit(p->segments[0].p.v));  // -0 stays -0
    EXPECT_EQ(p->segments[0].in.h, 1e-310);         // a subnormal number
    EXPECT_TRUE(loaded->artboards.empty());
    EXPECT_EQ(Save(*loaded), first);
}

TEST(NativeFormat, TheWriterRefusesWhatTheReaderCouldNotRead)
{
    struct Case {
        const char* what;
        // Each case damages a valid one-path document in a single way. The lambdas capture
        // nothing, so they convert to plain function pointers, and all they need arrives through
        // the two parameters.
        void (*spoil)(Document&, PathArt*);
        const char* message;
    } cases[] = {
        {"pattern",
         [](Document&, PathArt* p) {
             p->style.Edit().fillPaint = true;
             p->style.Edit().fill.color.kind = kPattern;
         },
         "field \"layers[0].art[0].style\": \"fill\" is a pattern"},
        {"deleted custom colour",
         [](Document& d, PathArt* p) {
             AICustomColor def{};
             CustomColor* c = d.NewCustomColor("Gone", def);
             p->style.Edit().strokePaint = true;
             p->style.Edit().stroke.color.kind = kCustomColor;
             p->style.Edit().stroke.color.c.c.color = c;
             // The path keeps its pointer after the colour has left the document. The writer
             // therefore has to check the pointer against the document's own colour list, and
             // refuse the save rather than write a name that no list contains.
             d.DeleteCustomColor(c);
         },
         "field \"layers[0].art[0].style\": \"stroke\" refers to a custom colour that is not in the document"},
        {"infinite coordinate",
         [](Document&, PathArt* p) {
             // Points are changed by copying them out, editing the copy and assigning it back,
             // because a path may share its stored points with copies of itself. The infinity goes
             // into the second segment, which is why the message names segments[1]; JSON has no
             // way to write such a number.
             std::vector<AIPathSegment> s = p->segments.ToVector();
             s[1].out.v = HUGE_VAL;
             p->segments = s;
         },
         "field \"layers[0].art[0].segments[1]\": \"out\" is not a finite number"},
        {"bad UTF-8",
         [](Document&, PathArt* p) { p->name = "caf\xE9"; },
         "field \"layers[0].art[0]\": \"name\" is not UTF-8 text"},
        {"unknown blend",
         [](Document&, PathArt* p) { p->blend = "glow"; },
         "field \"layers[0].art[0]\": \"blend\" is not a blending mode name"},
    };
    for (const Case& c : cases) {
        Document doc;
        Layer* layer = doc.InsertLayer(nullptr, kPlaceBelowAll, "L");
        auto path = std::make_unique<PathArt>();
        // Two zeroed segments make a valid path, and the infinite coordinate case needs the second
        // one to exist.
        path->segments = std::vector<AIPathSegment>(2);
        path->style = DefaultPathStyle();
        auto* p = static_cast<PathArt*>(doc.Adopt(std::move(path), kPlaceInsideOnBottom, layer->group));
        ASSERT_TRUE(p);
        c.spoil(doc, p);
        std::string text;
        HostError error = NativeDocumentText(doc, text);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.kind, ErrorKind::BadInput) << c.what;
        // A refusal must leave no partial text behind, so a caller that overlooks the error cannot
        // store half a document.
        EXPECT_TRUE(text.empty()) << c.what;
    }
}

namespace {

// A document whose sixth line is `art`, the second object of the first layer.
std::string WithArt(const std::string& art)
{
    return "{\"format\": \"zvdoc\", \"version\": 1,\n"
           " \"customColors\": [{\"name\": \"Spot\", \"cmyk\": [0, 0, 0, 1]}],\n"
           " \"gradients\": [{\"name\": \"g\", \"stops\": [{\"color\": {\"gray\": 0}, \"ramp\": 0}, {\"color\": {\"gray\": 1}, \"ramp\": 100}]}],\n"
           " \"layers\": [{\"title\": \"L\", \"art\": [\n"
           "  {\"type\": \"path\", \"segments\": [{\"p\": [0, 0]}]},\n" +
           art + "\n ]}]}\n";
}

}  // namespace

TEST(NativeFormat, MalformedDocumentsNameTheFileLineAndField)
{
    // 500 nested arrays go past the reader's limit of 400 levels. The reported path gains an index
    // for each level, so the matching case gives the start of the path and leaves off its closing
    // quote.
    std::string deep = "{\"type\": \"mesh\", \"data\": " + std::string(500, '[') + std::string(500, ']') + "}";
    struct Case {
        std::string text;
        const char* where;  // the message starts with it
        const char* what;   // and contains this
    } cases[] = {
        // Art on line 6.
        {WithArt(R"({"type": "path", "style": {"fill": {"cmyk": [0, 0, 1]}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill.cmyk\": ", "expected [c, m, y, k], four numbers from 0 to 1, found 3 numbers"},
        {WithArt(R"({"type": "path", "style": {"fill": {"cmyk": [0, 0, 1.5, 0]}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill.cmyk[2]\": ", "found 1.5"},
        {WithArt(R"({"type": "path", "style": {"stroke": {"custom": "Nope"}}})"),
         "doc.json:6: field \"layers[0].art[1].style.stroke.custom\": ",
         "expected the name of a colour listed in \"customColors\", found \"Nope\""},
        {WithArt(R"({"type": "path", "segments": [{"p": [0, 0]}, {"p": [1, 1], "ot": [2, 2]}]})"),
         "doc.json:6: field \"layers[0].art[1].segments[1].ot\": ", "unknown field; a segment has p, in, out, corner"},
        {WithArt(R"({"type": "path", "segments": [{"in": [0, 0]}]})"),
         "doc.json:6: field \"layers[0].art[1].segments[0]\": ", "missing field \"p\""},
        {WithArt(R"({"type": "path", "clipped": true})"),
         "doc.json:6: field \"layers[0].art[1].clipped\": ", "unknown field; a \"path\" node has type, name,"},
        {WithArt(R"({"type": "path", "closed": true, "closed": false})"),
         "doc.json:6: field \"layers[0].art[1].closed\": ", "expected each field once"},
        {WithArt(R"({"type": "path", "closed": "yes"})"),
         "doc.json:6: field \"layers[0].art[1].closed\": ", "expected true or false, found a string"},
        {WithArt(R"({"type": "compound", "children": [{"type": "group"}]})"),
         "doc.json:6: field \"layers[0].art[1].children[0].type\": ", "expected \"path\" (the members of a compound path are paths)"},
        {WithArt(R"({"name": "no type"})"), "doc.json:6: field \"layers[0].art[1]\": ", "missing field \"type\""},
        {WithArt(R"({"type": "circle"})"), "doc.json:6: field \"layers[0].art[1].type\": ", "expected an art type: \"path\""},
        {WithArt(R"({"type": "group", "tags": {"two words": {"nested": 1}}})"),
         "doc.json:6: field \"layers[0].art[1].tags[\"two words\"]\": ", "expected a tag value"},
        {WithArt(R"({"type": "group", "blend": "Multiply"})"),
         "doc.json:6: field \"layers[0].art[1].blend\": ", "expected a blending mode (normal, multiply"},
        {WithArt(R"({"type": "group", "effects": [{"size": 2}]})"),
         "doc.json:6: field \"layers[0].art[1].effects[0]\": ", "expected an effect"},
        {WithArt(R"({"type": "group", "opacity": -0.5})"),
         "doc.json:6: field \"layers[0].art[1].opacity\": ", "expected an opacity from 0 to 1, found -0.5"},
        {WithArt(R"({"type": "raster", "png": "aGVsbG8gd29ybGQh"})"),
         "doc.json:6: field \"layers[0].art[1].png\": ", "expected a PNG file in base64, found other data"},
        {WithArt(R"({"type": "raster", "png": "iVBO*w0K"})"),
         "doc.json:6: field \"layers[0].art[1].png\": ", "expected a PNG file in base64 (A-Z"},
        {WithArt(R"({"type": "placed", "bounds": [0, 0, 10, 10]})"),
         "doc.json:6: field \"layers[0].art[1].bounds\": ", "with top >= bottom"},
        {WithArt(R"({"type": "symbol", "symbol": "star"})"),
         "doc.json:6: field \"layers[0].art[1].symbol\": ", "expected the name of a symbol listed in \"symbols\", found \"star\""},
        {WithArt(R"({"type": "symbol"})"), "doc.json:6: field \"layers[0].art[1]\": ", "missing field \"symbol\""},
        {WithArt(R"({"type": "pluginArt", "result": {"type": "path"}})"),
         "doc.json:6: field \"layers[0].art[1].result.type\": ", "expected \"group\""},
        {WithArt(R"({"type": "text", "size": 0})"), "doc.json:6: field \"layers[0].art[1].size\": ", "expected a type size > 0"},
        {WithArt(R"({"type": "text", "matrix": [1, 0, 0, 1]})"),
         "doc.json:6: field \"layers[0].art[1].matrix\": ", "expected a matrix [a, b, c, d, tx, ty], found 4 numbers"},
        {WithArt(R"({"type": "path", "style": {"fill": {"gray": 0, "rgb": [0, 0, 0]}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill.rgb\": ", "expected one colour kind, found several"},
        {WithArt(R"({"type": "path", "style": {"fill": {"gray": 0, "tint": 0.5}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill.tint\": ", "unknown field for this colour kind"},
        {WithArt(R"({"type": "path", "style": {"fill": {}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill\": ", "found no colour kind"},
        {WithArt(R"({"type": "path", "style": {"fill": {"gradient": "h"}}})"),
         "doc.json:6: field \"layers[0].art[1].style.fill.gradient\": ", "expected the name of a gradient listed in \"gradients\""},
        {WithArt(R"({"type": "path", "style": {"dash": [1, 2, 3, 4, 5, 6, 7]}})"),
         "doc.json:6: field \"layers[0].art[1].style.dash[6]\": ", "at most 6 lengths"},
        {WithArt(R"({"type": "path", "style": {"cap": "square"}})"),
         "doc.json:6: field \"layers[0].art[1].style.cap\": ", "expected \"butt\", \"round\" or \"projecting\", found \"square\""},
        {WithArt(R"({"type": "path", "segments": [{"p": [1e400, 0]}]})"),
         "doc.json:6: field \"layers[0].art[1].segments[0].p[0]\": ", "expected a number a double can hold, found 1e400"},
        {WithArt("{\"type\": \"group\", \"name\": \"caf\xE9\"}"),
         "doc.json:6: field \"layers[0].art[1].name\": ", "not a JSON document: expected UTF-8 text inside a string"},
        {WithArt("{\"type\": \"group\", \"name\": \"a\tb\"}"),
         "doc.json:6: field \"layers[0].art[1].name\": ", "expected no control characters inside a string"},
        {WithArt(R"({"type": "group", "name": "\udc00"})"),
         "doc.json:6: field \"layers[0].art[1].name\": ", "expected a high surrogate before a low surrogate"},
        {WithArt(deep), "doc.json:6: field \"layers[0].art[1].data", "expected at most 400 levels of nested arrays and objects"},
        // Line counting goes on inside a node.
        {WithArt("{\"type\": \"group\", \"children\": [\n{\"type\": \"path\"},\n"
                 "{\"type\": \"path\", \"style\": {\"fill\": {\"cmyk\": [2, 0, 0, 0]}}}]}"),
         "doc.json:8: field \"layers[0].art[1].children[1].style.fill.cmyk[0]\": ", "found 2"},
        {WithArt("{\"type\": \"path\"\n\n\"closed\": true}"), "doc.json:8: field \"layers[0].art[1]\": ",
         "not a JSON document: expected ',' or '}' after a field"},
        // The document itself.
        {"", "doc.json:1: ", "not a JSON document: expected a zvdoc document (a JSON object), found the end of the file"},
        {"{\"format\": \"zvdoc\",\n \"version\": 1,\n}", "doc.json:3: ", "not a JSON document: expected a field name in double quotes"},
        {R"({"format": "svg", "version": 1})", "doc.json:1: field \"format\": ", "expected \"zvdoc\", found \"svg\""},
        {R"({"version": 1})", "doc.json:1: ", "missing field \"format\""},
        {R"({"format": "zvdoc"})", "doc.json:1: ", "missing field \"version\""},
        {R"({"format": "zvdoc", "version": 2})", "doc.json:1: field \"version\": ", "found 2 (written by a newer host)"},
        {"{\"format\": \"zvdoc\", \"version\": 1,\n\"layer\": []}", "doc.json:2: field \"layer\": ",
         "unknown field; a zvdoc document has format, version, file, rulerUnits"},
        {"{\"format\": \"zvdoc\", \"version\": 1}\n{}", "doc.json:2: ", "not a JSON document: expected nothing after the end"},
        {R"({"format": "zvdoc", "version": 1, "rulerUnits": "km"})", "doc.json:1: field \"rulerUnits\": ",
         "expected \"pt\", \"mm\", \"cm\", \"in\", \"pc\", \"px\" or \"q\", found \"km\""},
        {R"({"format": "zvdoc", "version": 1, "colorModel": "hsb"})", "doc.json:1: field \"colorModel\": ",
         "expected \"gray\", \"rgb\" or \"cmyk\""},
        {R"({"format": "zvdoc", "version": 1, "artboards": [[0, 0, 10, 20]]})", "doc.json:1: field \"artboards[0]\": ",
         "expected a rectangle [left, top, right, bottom]"},
        {"{\"format\": \"zvdoc\", \"version\": 1, \"customColors\": [\n{\"name\": \"A\", \"cmyk\": [0, 0, 0, 0]},\n"
         "{\"name\": \"A\", \"cmyk\": [0, 0, 0, 1]}]}",
         "doc.json:3: field \"customColors[1].name\": ", "expected a name not used by another custom colour, found \"A\""},
        {R"({"format": "zvdoc", "version": 1, "customColors": [{"name": "A", "cmyk": [0, 0, 0, 0], "rgb": [0, 0, 0]}]})",
         "doc.json:1: field \"customColors[0].rgb\": ", "expected either \"cmyk\" or \"rgb\""},
        {R"({"format": "zvdoc", "version": 1, "customColors": [{"name": "A"}]})", "doc.json:1: field \"customColors[0]\": ",
         "missing field \"cmyk\" (or \"rgb\")"},
        {R"({"format": "zvdoc", "version": 1, "gradients": [{"name": "g", "stops": [{"color": {"gray": 0}, "ramp": 0}]}]})",
         "doc.json:1: field \"gradients[0].stops\": ", "expected at least two gradient stops, found 1"},
        {R"({"format": "zvdoc", "version": 1, "gradients": [{"name": "g", "stops": [{"color": {"gradient": "g"}, "ramp": 0}]}]})",
         "doc.json:1: field \"gradients[0].stops[0].color.gradient\": ", "(a gradient cannot be used here)"},
        {R"({"format": "zvdoc", "version": 1, "gradients": [{"name": "g", "stops": [{"color": {"gray": 0}}]}]})",
         "doc.json:1: field \"gradients[0].stops[0]\": ", "missing field \"ramp\""},
        {R"({"format": "zvdoc", "version": 1, "swatches": [{"name": "s"}]})", "doc.json:1: field \"swatches[0]\": ",
         "missing field \"color\""},
        {R"({"format": "zvdoc", "version": 1, "layers": [{"locked": true}]})", "doc.json:1: field \"layers[0].locked\": ",
         "unknown field; a layer has title, visible, preview, editable, printed, template, group, art"},
        {R"({"format": "zvdoc", "version": 1, "layers": [{"group": {"type": "group"}}]})",
         "doc.json:1: field \"layers[0].group.type\": ", "unknown field; a layer group has name, selected"},
        {R"({"format": "zvdoc", "version": 1, "symbols": [{"name": "s", "art": {"type": "path"}}]})",
         "doc.json:1: field \"symbols[0].art.type\": ", "expected \"group\" (a symbol's art is a group)"},
        // Names used before they are listed are looked up at the end, and still located.
        {"{\"format\": \"zvdoc\", \"version\": 1, \"symbols\": [\n{\"name\": \"a\", \"art\": {\"type\": \"group\", \"children\": [\n"
         "{\"type\": \"symbol\", \"symbol\": \"zz\"}]}}]}",
         "doc.json:3: field \"symbols[0].art.children[0].symbol\": ", "found \"zz\""},
    };
    for (const Case& c : cases) {
        HostError error;
        auto doc = ReadNativeDocumentText(c.text, "doc.json", error);
        EXPECT_FALSE(doc) << c.where;
        // rfind with position 0 tests just the start of the string, so this is a "starts with"
        // check. The location must lead the message, while the explanation may stand anywhere
        // after it.
        EXPECT_EQ(error.message.rfind(c.where, 0), 0u) << "message: " << error << "\nexpected start: " << c.where;
        EXPECT_NE(error.message.find(c.what), std::string::npos) << "message: " << error << "\nexpected: " << c.what;
        EXPECT_EQ(error.kind, ErrorKind::BadInput) << c.where;
    }
}

// The reader steps through strings with its own UTF-8 scanner, the writer checks text with the
// shared validator: both must draw the line in the same place, or a document could be written that
// does not read back, or read and then not be saved again.
TEST(NativeFormat, ReaderAndWriterAgreeOnWhatIsUtf8)
{
    // The accepted sequences sit at the ends of the ranges for each length and on both sides of
    // the surrogate gap, and the refused ones lie just beyond. For example, ED 9F BF is the last
    // one before the surrogates and ED A0 80 the first inside them. An off-by-one in either
    // scanner changes a row.
    struct Case {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"\xC2\x80", true},         {"\xDF\xBF", true},         {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},     {"\xEE\x80\x80", true},     {"\xEF\xBF\xBF", true},
        {"\xF0\x90\x80\x80", true}, {"\xF4\x8F\xBF\xBF", true},
        // Overlong forms, surrogates, past U+10FFFF, cut short, stray bytes.
        {"\xC0\x80", false},         {"\xC1\xBF", false},         {"\xE0\x9F\xBF", false},
        {"\xF0\x8F\xBF\xBF", false}, {"\xED\xA0\x80", false},     {"\xED\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false}, {"\xE2\x82", false},
        {"\x80", false},             {"\xFF", false},
    };
    for (const Case& c : cases) {
        // The letters make a sequence that is cut short run into ordinary text rather than the end
        // of the string, and show that scanning resumes properly after a good one. They are joined
        // at run time because both are hex digits: in a literal, an escape followed by "b" would
        // swallow it.
        const std::string name = std::string("a") + c.bytes + "b";
        std::string hex;
        // Failure messages show the bytes as decimal numbers, so C2 80 appears as " 194 128";
        // printing malformed text directly could garble the output. Going through unsigned char
        // keeps values above 127 from turning negative.
        for (unsigned char b : std::string(c.bytes)) hex += " " + std::to_string(b);

        Document doc;
        Layer* layer = doc.InsertLayer(nullptr, kPlaceBelowAll, "L");
        doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group)->name = name;
        std::string text;
        HostError error = NativeDocumentText(doc, text);
        EXPECT_EQ(!error, c.utf8) << hex << ": " << error;

        // The variable is used again for the reader, so the writer's refusal is cleared first and
        // cannot be mistaken for the reader's message.
        error = {};
        // The text is put together by hand rather than taken from the writer, because for the
        // refused names the writer produces no text to read.
        auto read = ReadNativeDocumentText(WithArt("{\"type\": \"group\", \"name\": \"" + name + "\"}"), "doc.json", error);
        ASSERT_EQ(read != nullptr, c.utf8) << hex << ": " << error;
        if (read) {
            EXPECT_EQ(read->Layers()[0]->group->firstChild->next->name, name) << hex;
        } else {
            EXPECT_NE(error.message.find("expected UTF-8 text inside a string"), std::string::npos)
                << hex << ": " << error;
        }
    }
}

TEST(NativeFormat, AnUnknownFieldIsRefusedWhereverItIs)
{
    // Each object kind of the fixture gets one field too many; the message names it and its line.
    const nlohmann::json fixture = nlohmann::json::parse(FileText(kFixture));
    // JSON pointers into the fixture, with the empty string for the document itself. Each must
    // lead to an object that exists: the non-const operator[] used below creates missing steps
    // instead of failing, so a wrong entry would spoil the document in some other way. When the
    // fixture's layout changes, these have to follow.
    const char* places[] = {"",
                            "/customColors/0",
                            "/gradients/0",
                            "/gradients/0/stops/1",
                            "/gradients/0/stops/1/color",
                            "/swatches/2/color",
                            "/currentStyle",
                            "/symbols/0",
                            "/symbols/1/art",
                            "/layers/0",
                            "/layers/0/group",
                            "/layers/0/art/0",
                            "/layers/0/art/0/style",
                            "/layers/0/art/0/style/stroke",
                            "/layers/0/art/0/segments/1",
                            "/layers/0/art/1",
                            "/layers/0/art/1/children/0",
                            "/layers/0/art/2",
                            "/layers/0/art/2/children/1",
                            "/layers/0/art/2/children/2",
                            "/layers/1/art/0",
                            "/layers/1/art/1",
                            "/layers/1/art/2",
                            "/layers/1/art/3",
                            "/layers/1/art/3/result",
                            "/layers/1/art/3/edit",
                            "/layers/1/art/5",
                            "/layers/1/art/6"};
    for (const char* place : places) {
        nlohmann::json spoiled = fixture;
        // The library sorts keys, and this name sorts after the format's field names, so the
        // reader has already seen "type" and the other known fields of the object when it meets
        // the extra one.
        spoiled[nlohmann::json::json_pointer(place)]["zzExtra"] = 1;
        // With an indent, each object field gets a line of its own, so the expected line number
        // points at the extra field. The line is found by counting the newlines before its name,
        // which occurs once in the text.
        const std::string text = spoiled.dump(2);
        // Where the field is: its line, and its path written as the reader writes paths.
        const int line = 1 + (int)std::count(text.begin(), text.begin() + (long)text.find("\"zzExtra\""), '\n');
        std::string path;
        std::string steps = place;
        // Each round takes one step between slashes. A step that begins with a digit is an array
        // index and goes in brackets; any other is a field name, with a dot before it unless it
        // comes first. So "/layers/0/art/1" becomes "layers[0].art[1]". The empty place skips the
        // loop and leaves the path empty.
        for (size_t at = 0; at < steps.size();) {
            size_t end = steps.find('/', at + 1);
            const std::string step = steps.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            if (std::isdigit((unsigned char)step[0])) path += "[" + step + "]";
            else path += (path.empty() ? "" : ".") + step;
            // Without a further slash the position moves to the end of the string, which ends the
            // loop after the last step.
            at = end == std::string::npos ? steps.size() : end;
        }
        // At the top level the field stands alone, without a leading dot; deeper down it follows
        // the path of its object, as in "layers[0].art[1].zzExtra".
        path += path.empty() ? "zzExtra" : ".zzExtra";
        HostError error;
        EXPECT_FALSE(ReadNativeDocumentText(text, "doc.json", error)) << place;
        const std::string start = "doc.json:" + std::to_string(line) + ": field \"" + path + "\": unknown field";
        EXPECT_EQ(error.message.rfind(start, 0), 0u) << "message: " << error << "\nexpected start: " << start;
    }
}
