/*
 * Turns the layer names in a page's content streams into numeric markers written in the content
 * itself. RewritePageContent finds the page's streams and hands their references to a
 * PageRewriter, which decodes a stream, passes its text through RewriteContent and goes on into
 * the patterns, glyphs and forms its resources name. RewriteContent is a pure text pass: it asks
 * for layer indices through two callbacks, which the rewriter answers from the resources by way of
 * LayerOf. A changed stream replaces the old one in the document's XRef under the same reference,
 * so this has to run before the page is interpreted.
 */
#include "formats/PdfContentRewrite.h"

#include <cctype>
#include <cstring>
#include <set>
#include <vector>

#include <Object.h>
#include <Dict.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

#include "formats/PdfImportWarnings.h"

namespace zvhost::pdf {

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte, which counts as white
    // space, has to be ruled out separately.
    return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0';
}

// A name token's text after the slash, with #xx escapes decoded.
std::string DecodeName(const std::string& raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        // An escape needs two hex digits after the '#': "A#20B" becomes "A B", while "A#2" is too
        // short and stays as it is.
        if (raw[i] == '#' && i + 2 < raw.size() && std::isxdigit((unsigned char)raw[i + 1]) &&
            std::isxdigit((unsigned char)raw[i + 2])) {
            out += (char)std::stoi(raw.substr(i + 1, 2), nullptr, 16);
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// An operand seen since the last operator. Its position lets the operator, once it is read, cut or
// insert text at the operand in output already written.
struct Operand {
    size_t outPos;  // where its text starts in the output
    bool isName;
    std::string name;
};

}  // namespace

// Copies the content token by token and changes it at two operators. With index 3 for MC0, "/OC
// /MC0 BDC" gets a dictionary holding kLayerKey and 3 in place of /MC0; "/Fm1 Do" is enclosed in
// such a BDC and an EMC. `properties` gives the index for a property name; `xobjectLayer` does so
// for an XObject name, or returns -2 to leave its Do alone. All else is copied byte for byte, so a
// caller can compare the result with the input to see whether anything changed.
std::string RewriteContent(const std::string& in, const std::function<int(const std::string&)>& properties,
                           const std::function<int(const std::string&)>& xobjectLayer)
{
    std::string out;
    out.reserve(in.size() + in.size() / 16 + 64);
    std::vector<Operand> ops;
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        char c = in[i];
        if (IsWhite(c)) {
            out += c;
            ++i;
            continue;
        }
        // Comments are copied whole, so that an operator name or bracket inside one is not taken
        // for a token.
        if (c == '%') {
            while (i < n && in[i] != '\n' && in[i] != '\r') out += in[i++];
            continue;
        }
        size_t start = i, outPos = out.size();
        // Strings may hold balanced parentheses: in "(a(b)c)" the depth goes 1, 2, 1, 0 and the
        // string ends at 0. A backslash takes the next byte with it, so "\)" does not count. An
        // unclosed string runs to the end of the input.
        if (c == '(') {
            int depth = 0;
            while (i < n) {
                char d = in[i++];
                if (d == '\\') {
                    if (i < n) ++i;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                }
            }
            out.append(in, start, i - start);
            ops.push_back({outPos, false, {}});
            continue;
        }
        // A doubled bracket is a dictionary delimiter; a single '<' starts a hex string that runs
        // to the next '>'. A lone '>' is consumed as one byte so that the loop still advances.
        if (c == '<' || c == '>') {
            if (i + 1 < n && in[i + 1] == c) {
                i += 2;
            } else if (c == '<') {
                while (i < n && in[i] != '>') ++i;
                if (i < n) ++i;
            } else {
                ++i;
            }
            out.append(in, start, i - start);
            ops.push_back({outPos, false, {}});
            continue;
        }
        if (c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
            out += c;
            ++i;
            ops.push_back({outPos, false, {}});
            continue;
        }
        if (c == '/') {
            ++i;
            while (i < n && !IsWhite(in[i]) && !IsDelimiter(in[i])) ++i;
            out.append(in, start, i - start);
            ops.push_back({outPos, true, DecodeName(in.substr(start + 1, i - start - 1))});
            continue;
        }
        while (i < n && !IsWhite(in[i]) && !IsDelimiter(in[i])) ++i;
        // The token has at least one byte, because white space and all the delimiters were handled
        // above; token[0] is therefore valid.
        std::string token = in.substr(start, i - start);
        char f = token[0];
        // The first character alone separates numbers from operators.
        if (std::isdigit((unsigned char)f) || f == '+' || f == '-' || f == '.') {
            out += token;
            ops.push_back({outPos, false, {}});
            continue;
        }
        // An operator.
        std::string after;
        // Both operands must be names. "/Span <</MCID 0>> BDC" ends in a ">>" operand, so its
        // inline dictionary passes through untouched. A named list under a tag other than OC
        // becomes an empty dictionary, which keeps the BDC paired with its EMC.
        if (token == "BDC" && ops.size() >= 2 && ops[ops.size() - 1].isName && ops[ops.size() - 2].isName) {
            std::string marker;
            if (ops[ops.size() - 2].name == "OC")
                marker = "<</" + std::string(kLayerKey) + " " + std::to_string(properties(ops.back().name)) + ">>";
            else
                marker = "<<>>";
            // The cut also removes the white space after the name, hence the blank added behind
            // the marker.
            out.resize(ops.back().outPos);
            out += marker + " ";
        } else if (token == "Do" && !ops.empty() && ops.back().isName) {
            int layer = xobjectLayer(ops.back().name);
            if (layer != -2) {
                // The marker goes in front of the XObject's name, which stays the operand of Do;
                // the EMC right after Do closes it again. An index of -1 is still marked; just -2
                // means no marker.
                out.insert(ops.back().outPos, "/OC <</" + std::string(kLayerKey) + " " + std::to_string(layer) + ">> BDC ");
                after = " EMC";
            }
        }
        out += token;
        out += after;
        ops.clear();
        // The image data is binary and could contain bytes that look like strings or operators, so
        // it must bypass the tokenizer.
        if (token == "BI") {
            // Inline image: key/value pairs up to ID, then binary data up to EI between white space.
            while (i < n) {
                if (in[i] == 'D' && i > 0 && in[i - 1] == 'I' && (i + 1 >= n || IsWhite(in[i + 1])) &&
                    (i < 2 || IsWhite(in[i - 2]) || IsDelimiter(in[i - 2]))) {
                    out += in[i++];
                    if (i < n) out += in[i++];  // the one white-space byte after ID
                    break;
                }
                out += in[i++];
            }
            // Finds the EI that ends the data: it needs white space before it, and white space, a
            // delimiter or the end of input after it. The copy stops in front of EI, which the
            // main loop then reads as an ordinary operator. Without such an EI the rest of the
            // input is copied as data.
            size_t j = i;
            while (j + 1 < n && !(in[j] == 'E' && in[j + 1] == 'I' && j > 0 && IsWhite(in[j - 1]) &&
                                  (j + 2 >= n || IsWhite(in[j + 2]) || IsDelimiter(in[j + 2]))))
                ++j;
            if (j + 1 >= n) j = n;
            out.append(in, i, j - i);
            i = j;
        }
    }
    return out;
}

namespace {

// Rewrites the streams reachable from one page. RewritePageContent makes a new one for each call,
// so the set of visited streams covers a single page.
class PageRewriter {
public:
    PageRewriter(PDFDoc* doc, const std::map<Ref, int>& groups, Warnings& warnings, std::deque<std::string>& buffers)
        : fXref(doc->getXRef()), fGroups(groups), fWarnings(warnings), fBuffers(buffers)
    {
    }

    // The marker index for an /OC entry: a group, or a membership dictionary naming groups.
    int LayerOf(const Object& oc)
    {
        // Groups are identified by reference, so the lookup comes before the fetch, which would
        // lose it. The result is -1 when no known group is found.
        if (oc.isRef()) {
            auto it = fGroups.find(oc.getRef());
            if (it != fGroups.end()) return it->second;
        }
        Object dict = oc.fetch(fXref);
        if (!dict.isDict()) return -1;
        // Looked up without resolving, since OCGs may be a reference to a single group, which must
        // be matched as such, or to an array, which is fetched below.
        Object ocgs = dict.dictLookupNF("OCGs").copy();
        if (ocgs.isRef()) {
            auto it = fGroups.find(ocgs.getRef());
            if (it != fGroups.end()) return it->second;
            ocgs = ocgs.fetch(fXref);
        }
        if (ocgs.isArray() && ocgs.arrayGetLength() > 0) {
            const Object& first = ocgs.arrayGetNF(0);
            if (ocgs.arrayGetLength() > 1)
                fWarnings.Warn("optional content", "content shown by a membership of " +
                                                       std::to_string(ocgs.arrayGetLength()) +
                                                       " layers goes to the first of them");
            if (first.isRef()) {
                auto it = fGroups.find(first.getRef());
                if (it != fGroups.end()) return it->second;
            }
        }
        if (dict.dictLookup("VE").isArray())
            fWarnings.Warn("optional content", "a visibility expression of optional content (taken as always shown)");
        return -1;
    }

    // Rewrites the stream behind `ref` and then those its resources lead to. A direct object is
    // ignored, as a replacement is registered by reference. The visited set stops forms that draw
    // each other in a circle and keeps a shared stream from being marked twice; the depth limit
    // bounds the recursion on long chains.
    void Stream(const Object& ref, Dict* resources, int depth)
    {
        if (!ref.isRef() || depth > 32) return;
        if (!fVisited.insert(ref.getRef()).second) return;
        Object obj = ref.fetch(fXref);
        if (!obj.isStream()) return;
        ::Stream* str = obj.getStream();
        std::string content;
        str->reset();
        str->fillString(content);
        str->close();

        // Without resources these objects are not dictionaries: the callbacks then answer -1 and
        // -2, and the loops below do not run.
        Object properties = resources ? resources->lookup("Properties") : Object();
        Object xobjects = resources ? resources->lookup("XObject") : Object();
        auto propertyLayer = [&](const std::string& name) {
            if (!properties.isDict()) return -1;
            return LayerOf(properties.dictLookupNF(name.c_str()));
        };
        auto xobjectLayer = [&](const std::string& name) {
            if (!xobjects.isDict()) return -2;
            Object x = xobjects.dictLookup(name.c_str());
            if (!x.isStream()) return -2;
            // The subtype is not tested here, so an image with an /OC entry is marked just as a
            // form is.
            Object oc = x.streamGetDict()->lookupNF("OC").copy();
            if (oc.isNull()) return -2;
            return LayerOf(oc);
        };
        std::string rewritten = RewriteContent(content, propertyLayer, xobjectLayer);

        // Forms drawn from here, tiling pattern cells and Type 3 glyphs are rewritten against
        // their own resources (or these).
        Object patterns = resources ? resources->lookup("Pattern") : Object();
        for (int k = 0; patterns.isDict() && k < patterns.dictGetLength(); ++k) {
            const Object& pref = patterns.dictGetValNF(k);
            Object p = pref.fetch(fXref);
            if (!p.isStream()) continue;
            Object type = p.streamGetDict()->lookup("PatternType");
            // Type 1 is a tiling pattern, whose cell is a content stream; other patterns have no
            // content to rewrite.
            if (!type.isInt() || type.getInt() != 1) continue;
            // `own` has to stay alive during the recursive call, which receives a bare pointer to
            // its dictionary.
            Object own = p.streamGetDict()->lookup("Resources");
            Stream(pref, own.isDict() ? own.getDict() : resources, depth + 1);
        }
        Object fonts = resources ? resources->lookup("Font") : Object();
        for (int k = 0; fonts.isDict() && k < fonts.dictGetLength(); ++k) {
            Object font = fonts.dictGetVal(k);
            if (!font.isDict() || !font.dictLookup("Subtype").isName("Type3")) continue;
            Object procs = font.dictLookup("CharProcs");
            Object own = font.dictLookup("Resources");
            for (int g = 0; procs.isDict() && g < procs.dictGetLength(); ++g)
                Stream(procs.dictGetValNF(g), own.isDict() ? own.getDict() : resources, depth + 1);
        }
        if (xobjects.isDict()) {
            for (int k = 0; k < xobjects.dictGetLength(); ++k) {
                const Object& xref = xobjects.dictGetValNF(k);
                Object x = xref.fetch(fXref);
                // Images are passed over: their data is not content, and their marker was already
                // set at the Do that draws them.
                if (!x.isStream() || !x.streamGetDict()->lookup("Subtype").isName("Form")) continue;
                Object formResources = x.streamGetDict()->lookup("Resources");
                Stream(xref, formResources.isDict() ? formResources.getDict() : resources, depth + 1);
            }
        }
        // An unchanged stream keeps its original object and encoding.
        if (rewritten == content) return;
        // The new text is stored decoded, so the entries describing the old encoding and decoded
        // length must go, or a reader would try to decode plain text. Working on a copy leaves the
        // old stream's dictionary as it was.
        Dict* dict = str->getDict()->copy(fXref);
        dict->remove("Filter");
        dict->remove("DecodeParms");
        dict->remove("DL");
        dict->set("Length", Object((int)rewritten.size()));
        // The text stays in `fBuffers`, which outlives the document's use of it.
        const std::string& kept = fBuffers.emplace_back(std::move(rewritten));
        Goffset length = (Goffset)kept.size();
        Object replacement(static_cast<::Stream*>(new MemStream(kept.data(), 0, length, Object(dict))));
        // Registered under the old reference, so that pages, resources and fonts pointing to it
        // need no change.
        fXref->setModifiedObject(&replacement, ref.getRef());
    }

private:
    XRef* fXref;
    const std::map<Ref, int>& fGroups;
    Warnings& fWarnings;
    // Owned by the caller. Appending to a deque does not move the strings already in it, so the
    // pointers held by earlier MemStreams stay valid.
    std::deque<std::string>& fBuffers;
    std::set<Ref> fVisited;
};

}  // namespace

void RewritePageContent(PDFDoc* doc, Page* page, const std::map<Ref, int>& groups, Warnings& warnings,
                        std::deque<std::string>& buffers)
{
    XRef* xref = doc->getXRef();
    Object pageDict = xref->fetch(page->getRef());
    if (!pageDict.isDict()) return;
    // Kept unresolved, because Stream needs the reference of a single content stream. An indirect
    // array is resolved below and its elements are handled one by one, like those of a direct
    // array.
    Object contents = pageDict.dictLookupNF("Contents").copy();
    PageRewriter rewriter(doc, groups, warnings, buffers);
    Dict* resources = page->getResourceDict();
    if (contents.isRef()) {
        Object fetched = contents.fetch(xref);
        if (fetched.isArray()) {
            contents = std::move(fetched);
        } else {
            rewriter.Stream(contents, resources, 0);
            return;
        }
    }
    if (contents.isArray())
        for (int k = 0; k < contents.arrayGetLength(); ++k) rewriter.Stream(contents.arrayGetNF(k), resources, 0);
}

}  // namespace zvhost::pdf
