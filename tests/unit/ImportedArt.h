// Looking at imported art in tests: the children of a container and the bounds of its anchors.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Document.h"

namespace zvtest {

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
