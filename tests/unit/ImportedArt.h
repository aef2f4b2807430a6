// Looking at imported art in tests: what an import gave, the children of a container and the
// bounds of its anchors.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvtest {

// A document read by an importer, or why not, and what the import left out or changed.
struct Imported {
    std::unique_ptr<zvhost::Document> doc;
    zvhost::HostError error;
    std::vector<std::string> warnings;
};

// One line each.
inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Whether a warning holds `part`.
inline bool HasWarning(const std::vector<std::string>& warnings, const std::string& part)
{
    for (const std::string& w : warnings)
        if (w.find(part) != std::string::npos) return true;
    return false;
}

// Children front to back.
inline std::vector<ArtObject*> Children(const ArtObject* parent)
{
    std::vector<ArtObject*> out;
    for (ArtObject* c = parent->firstChild; c; c = c->next) out.push_back(c);
    return out;
}

// Left, top, right, bottom of the anchors of every path in `art`.
inline AIRealRect AnchorBounds(const ArtObject* art)
{
    AIRealRect r{INFINITY, -INFINITY, -INFINITY, INFINITY};
    zvhost::Document::Walk(const_cast<ArtObject*>(art), [&](ArtObject* a) {
        if (a->type != kPathArt) return true;
        for (const AIPathSegment& s : static_cast<PathArt*>(a)->segments) {
            r.left = std::min(r.left, s.p.h);
            r.right = std::max(r.right, s.p.h);
            r.top = std::max(r.top, s.p.v);
            r.bottom = std::min(r.bottom, s.p.v);
        }
        return true;
    });
    return r;
}

}  // namespace zvtest
