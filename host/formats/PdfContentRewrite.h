// Optional content markers in content streams.
//
// The interpreter reports the start of marked content only when its properties are written in
// line, and it hides content of groups that are off. So that every group's content arrives and
// is known by its group, the page's content streams (and those of the forms it draws) are
// rewritten in the document's cross-reference table before drawing:
//   /OC /name BDC       →  /OC <</ZvLayer N>> BDC     (N: the group's index, -1 unknown)
//   /Tag /name BDC      →  /Tag <<>> BDC              (other marked content, so that begin and
//                                                      end stay paired)
//   /Fm Do (Fm has /OC) →  /OC <</ZvLayer N>> BDC /Fm Do EMC
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

class PDFDoc;
class Page;
struct Ref;

namespace zvhost::pdf {

class Warnings;

// The key of the marker dictionary.
inline constexpr const char* kLayerKey = "ZvLayer";

// Rewrites one content stream's text. `properties(tag, name)` gives the marker index of a named
// property list used with tag OC (-1 when it is not a known group); `xobjectLayer(name)` gives the
// index of an XObject's own /OC, or -2 when it has none.
std::string RewriteContent(const std::string& in, const std::function<int(const std::string&)>& properties,
                           const std::function<int(const std::string&)>& xobjectLayer);

// Rewrites the content streams of page 1 and of the form XObjects it reaches. `groups` maps each
// optional content group to its index. The new contents are kept in `buffers`, which must outlive
// `doc`'s use of them.
void RewritePageContent(PDFDoc* doc, Page* page, const std::map<Ref, int>& groups, Warnings& warnings,
                        std::deque<std::string>& buffers);

}  // namespace zvhost::pdf
