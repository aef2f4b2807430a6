// A symbol that holds an instance of itself would be drawn without end: the reader refuses it,
// and the paint walk stops at a depth no drawing needs, whatever model it is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/EpsWriter.h"
#include "formats/NativeDocument.h"
#include "formats/PngRender.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

std::string Doc(const std::string& symbols, const std::string& layerArt)
{
    return R"({"format": "zvdoc", "version": 1, "artboards": [[0, 100, 100, 0]], "symbols": [)" + symbols +
           R"(], "layers": [{"title": "L", "art": [)" + layerArt + "]}]}";
}
std::string Sym(const std::string& name, const std::string& children)
{
    return R"({"name": ")" + name + R"(", "art": {"type": "group", "children": [)" + children + "]}}";
}
std::string Use(const std::string& name)
{
    return R"({"type": "symbol", "symbol": ")" + name + R"(", "matrix": [1, 0, 0, 1, 0, 0]})";
}

TEST(SymbolCycles, TheReaderRefusesASymbolThatHoldsItself)
{
    struct Case {
        std::string text;
        const char* message;  // empty: the document is read
    } cases[] = {
        {Doc(Sym("A", Use("A")), Use("A")),
         "doc.json: the symbol \"A\" holds an instance of itself (\"A\" → \"A\"); a symbol cannot contain itself"},
        // Through another symbol, listed before or after, and deep inside groups.
        {Doc(Sym("A", R"({"type": "group", "children": [)" + Use("B") + "]}") + "," + Sym("B", Use("C")) + "," +
                 Sym("C", Use("A")),
             ""),
         "doc.json: the symbol \"A\" holds an instance of itself (\"A\" → \"B\" → \"C\" → \"A\")"},
        // The cycle is refused even when no layer uses it.
        {Doc(Sym("ok", "") + "," + Sym("B", Use("C")) + "," + Sym("C", Use("B")), Use("ok")), "holds an instance of itself"},
        // Shared symbols are not a cycle.
        {Doc(Sym("leaf", "") + "," + Sym("A", Use("leaf") + "," + Use("leaf")) + "," + Sym("B", Use("A") + "," + Use("leaf")),
             Use("B") + "," + Use("A")),
         ""},
    };
    for (const Case& c : cases) {
        HostError error;
        auto doc = ReadNativeDocumentText(c.text, "doc.json", error);
        if (!*c.message) {
            EXPECT_TRUE(doc) << error;
            continue;
        }
        EXPECT_FALSE(doc);
        EXPECT_EQ(error.kind, ErrorKind::BadInput);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// A model can still be given a cycle in memory: the writers draw what they can and say what they
// left out, instead of overflowing the stack.
TEST(SymbolCycles, ThePaintWalkIsBounded)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    auto* group = static_cast<GroupArt*>(doc.AdoptDetached(std::make_unique<GroupArt>()));
    Symbol* symbol = doc.NewSymbol("loop", group);
    auto inner = std::make_unique<SymbolArt>();
    inner->symbol = symbol;
    doc.Adopt(std::move(inner), kPlaceInsideOnBottom, group);
    auto outer = std::make_unique<SymbolArt>();
    outer->symbol = symbol;
    doc.Adopt(std::move(outer), kPlaceInsideOnBottom, layer->group);

    std::string text;
    std::vector<std::string> notes;
    ASSERT_FALSE(EpsDocumentText(doc, "loop", text, &notes));
    bool said = false;
    for (const std::string& n : notes) said = said || n.find("nested more than 1000 levels") != std::string::npos;
    EXPECT_TRUE(said) << "the cut is reported";

    const std::string png = ::testing::TempDir() + "/loop.png";
    EXPECT_FALSE(RenderPng(doc, png, RenderOptions{}));
}

}  // namespace
