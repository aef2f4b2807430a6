// SVG writing: every sample and fixture document comes back from its SVG as the same document
// (the native writer's text compared), what Inkscape changes in the picture wins over the values
// kept beside it, and failures name the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/ByteSink.h"
#include "formats/NativeDocument.h"
#include "formats/SvgImport.h"
#include "formats/SvgWriter.h"
#include "unit/ImportedArt.h"

using namespace zvhost;
using zvtest::Imported;
using zvtest::Joined;

namespace {

std::string Svg(const Document& doc, const std::string& path, std::vector<std::string>* notes = nullptr)
{
    std::string text;
    StringSink sink(text);
    HostError error = WriteSvgTo(doc, path, sink, notes);
    EXPECT_FALSE(error) << error.message;
    return text;
}

std::string Native(const Document& doc)
{
    std::string text;
    HostError error = NativeDocumentText(doc, text);
    EXPECT_FALSE(error) << error.message;
    return text;
}

// What cannot survive by design, taken out of both texts in this one place: the file name a
// document reports is the name of the file it was read from (card.ai, then card.svg).
std::string WithoutFileName(std::string text)
{
    size_t at = text.find("\n  \"file\": ");
    if (at != std::string::npos) text.erase(at, text.find('\n', at + 1) - at);
    return text;
}

std::unique_ptr<Document> NativeText(const std::string& text)
{
    HostError error;
    std::unique_ptr<Document> doc = ReadNativeDocumentText(text, "/tmp/small.json", error);
    EXPECT_TRUE(doc) << error.message;
    return doc;
}

Imported Import(const std::string& svg)
{
    Imported r;
    r.doc = ReadSvgDocumentText(svg, "/tmp/small.svg", r.error, r.warnings);
    EXPECT_TRUE(r.doc) << r.error.message;
    return r;
}

const char kSmall[] = R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 200, 0]],
  "customColors": [{"name": "Spot", "cmyk": [0, 1, 0, 0], "spot": true}],
  "layers": [{"title": "Art", "art": [
    {"type": "text", "text": "Hi", "font": "DejaVu Sans Bold", "size": 10, "origin": [20, 30]},
    {"type": "path", "closed": true, "style": {"fill": {"cmyk": [0.1, 0.2, 0.3, 0.4]}, "stroke": {"custom": "Spot"}},
     "segments": [{"p": [10, 10]}, {"p": [50, 10]}, {"p": [50, 40]}]}]}]})";

// What path data cannot show, beside documents that have it in other places: smooth anchors with
// one handle on the anchor in the second member of a compound path, the members' own fields, the
// end handles of an open path.
const char kAnchors[] = R"({"format": "zvdoc", "version": 1, "layers": [{"art": [
  {"type": "compound", "selected": true, "children": [
    {"type": "path", "selected": true, "closed": true, "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}]},
    {"type": "path", "name": "hole", "closed": true, "segments": [
      {"p": [2, 2], "in": [1, 2], "corner": false}, {"p": [8, 2]}, {"p": [8, 8], "out": [8, 9], "corner": false}]}]},
  {"type": "path", "segments": [{"p": [0, 20], "in": [-1, 21]}, {"p": [5, 20], "out": [6, 19]}]}]}]})";

}  // namespace

// Document -> SVG -> import gives the document back, and its SVG is the same file again: for
// every document in samples/ and tests/fixtures/ (everything the model holds, native_every_kind
// among them) and kAnchors.
TEST(SvgWriter, EverySampleAndFixtureComesBackTheSame)
{
    std::vector<std::string> files;
    for (const char* folder : {"/samples", "/tests/fixtures"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(ZV_SOURCE_DIR) + folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 15u);
    files.push_back("");  // kAnchors
    for (const std::string& file : files) {
        SCOPED_TRACE(file.empty() ? "kAnchors" : file);
        HostError error;
        std::unique_ptr<Document> doc =
            file.empty() ? ReadNativeDocumentText(kAnchors, "/tmp/anchors.json", error) : ReadNativeDocument(file, error);
        ASSERT_TRUE(doc) << error.message;
        // Beside the document, so that linked images keep their relative names.
        const std::string svgPath = file.empty() ? "/tmp/anchors.svg" : file.substr(0, file.size() - 5) + ".svg";
        const std::string svg = Svg(*doc, svgPath);
        Imported back;
        back.doc = ReadSvgDocumentText(svg, svgPath, back.error, back.warnings);
        ASSERT_TRUE(back.doc) << back.error.message;
        EXPECT_TRUE(back.warnings.empty()) << Joined(back.warnings);
        EXPECT_EQ(WithoutFileName(Native(*back.doc)), WithoutFileName(Native(*doc)));
        EXPECT_EQ(Svg(*back.doc, svgPath), svg);
    }
}

// A value kept beside the picture counts only while the picture still shows it: a fill, a page,
// a swatch's colour or a font changed in Inkscape is read from the SVG.
TEST(SvgWriter, WhatInkscapeChangedWinsOverTheKeptValue)
{
    std::unique_ptr<Document> doc = NativeText(kSmall);
    ASSERT_TRUE(doc);
    const std::string svg = Svg(*doc, "/tmp/small.svg");
    // Replaces `length` characters from the first `from` with `to`.
    struct Case {
        const char* what;
        std::string from;
        size_t length;
        std::string to;
        std::function<void(const Document&)> check;
    };
    auto path = [](const Document& d) { return static_cast<const PathArt*>(d.Layers()[0]->group->firstChild->next); };
    auto text = [](const Document& d) { return static_cast<const TextArt*>(d.Layers()[0]->group->firstChild); };
    const Case cases[] = {
        {"kept as written", "", 0, "",
         [&](const Document& d) {
             EXPECT_EQ(path(d)->style->fill.color.kind, kFourColor);
             EXPECT_EQ(path(d)->style->fill.color.c.f.black, 0.4);
             EXPECT_EQ(text(d)->font, "DejaVu Sans Bold");
             EXPECT_EQ(d.CustomColors()[0]->definition.f.magenta, 1);
         }},
        {"a fill given another colour", "fill:#", 12, "fill:#00ff00",
         [&](const Document& d) {
             const AIColor& c = path(d)->style->fill.color;
             ASSERT_EQ(c.kind, kThreeColor);
             EXPECT_EQ(c.c.rgb.green, 1);
             EXPECT_EQ(c.c.rgb.red, 0);
         }},
        {"the page made wider", "viewBox=\"0 -100 200 100\"", 24, "viewBox=\"0 -100 400 100\"",
         [&](const Document& d) {
             ASSERT_EQ(d.artboards.size(), 1u);
             EXPECT_NEAR(d.artboards[0].bounds.right, 200, 1e-9);  // 200 pt wide, the viewBox scaled into it
             EXPECT_NEAR(path(d)->segments[1].p.h, 25, 1e-9);
         }},
        {"a swatch given another colour", "stop-color:#ff00ff", 18, "stop-color:#00ff00",
         [&](const Document& d) {
             ASSERT_EQ(d.CustomColors().size(), 1u);
             const AICustomColor& def = d.CustomColors()[0]->definition;
             EXPECT_EQ(def.flag, kCustomSpotColor);
             EXPECT_EQ(def.f.cyan, 1);
             EXPECT_EQ(def.f.magenta, 0);
             EXPECT_EQ(path(d)->style->stroke.color.c.c.color, d.CustomColors()[0]);
         }},
        {"another font family", "font-family:'DejaVu Sans'", 25, "font-family:'DejaVu Serif'",
         [&](const Document& d) { EXPECT_EQ(text(d)->font, "DejaVu Serif Bold"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string edited = svg;
        if (!c.from.empty()) {
            size_t at = edited.find(c.from);
            ASSERT_NE(at, std::string::npos) << svg;
            edited.replace(at, c.length, c.to);
        }
        Imported r = Import(edited);
        ASSERT_TRUE(r.doc);
        c.check(*r.doc);
    }
}

// The writer stops at the first failure of the place it writes to and returns it; a document it
// cannot write is refused with the file's name and why.
TEST(SvgWriter, FailuresNameTheFile)
{
    struct FailingSink : ByteSink {
        int writes = 0;
        HostError Write(const void*, size_t) override
        {
            ++writes;
            return HostError{ErrorKind::Io, "cannot write /out/x.svg: disk full"};
        }
    } failing;
    std::unique_ptr<Document> doc = NativeText(kSmall);
    ASSERT_TRUE(doc);
    HostError error = WriteSvgTo(*doc, "/out/x.svg", failing);
    EXPECT_EQ(error.message, "cannot write /out/x.svg: disk full");
    EXPECT_EQ(failing.writes, 1);

    // A fill of a custom colour the document does not have.
    CustomColor stray;
    stray.name = "Stray";
    auto* p = static_cast<PathArt*>(doc->Layers()[0]->group->firstChild->next);
    AIPathStyle s = p->style;
    s.fill.color.kind = kCustomColor;
    s.fill.color.c.c = {&stray, 0};
    p->style = s;
    std::string text;
    StringSink sink(text);
    error = WriteSvgTo(*doc, "/out/x.svg", sink);
    ASSERT_TRUE(error);
    EXPECT_NE(error.message.find("/out/x.svg: "), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("custom colour that is not in the document"), std::string::npos) << error.message;

    // Pattern paint has no form in the file: it is written unpainted and named in the notes.
    s.fill.color.kind = kPattern;
    p->style = s;
    std::vector<std::string> notes;
    const std::string svg = Svg(*doc, "/out/x.svg", &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("pattern paint"), std::string::npos) << notes[0];
    Imported r = Import(svg);
    ASSERT_TRUE(r.doc);
    EXPECT_FALSE(static_cast<const PathArt*>(r.doc->Layers()[0]->group->firstChild->next)->style->fillPaint);
}
