// The AI Path suite: segments, closing, direction, area and length of path art.
#include <algorithm>
#include <limits>

#include "AIPath.h"
#include "geometry/PathMeasure.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Gives plug-ins access to a path's segments, closed flag and measures through art handles. Calls
// that need a path resolve the handle with Path first; those that change segments then edit a copy
// of the list, hand it back through SetSegments and mark the document modified. Counts and indices
// cross the interface as 16-bit integers, so the calls that can lengthen a path stop at this
// limit, 32767, to keep every count expressible.
constexpr size_t kMaxSegments = std::numeric_limits<ai::int16>::max();

// The path behind a handle, with its document; an error for anything else.
ASErr Path(AIArtHandle art, PathArt** path, Document** doc = nullptr)
{
    // The document lookup comes first, so `art` is not read until it is known to belong to a
    // document. On an error the outputs are left unset.
    Document* d = DocOfArt(art);
    if (!d) return kBadParameterErr;
    if (art->type != kPathArt) return kWrongTypeErr;
    *path = static_cast<PathArt*>(art);
    if (doc) *doc = d;
    return kNoErr;
}

ASErr GetPathSegmentCount(AIArtHandle art, ai::int16* count)
{
    PathArt* p;
    if (!count) return kBadParameterErr;
    if (ASErr e = Path(art, &p)) return e;
    *count = (ai::int16)p->segments.size();
    return kNoErr;
}

// The range must lie wholly inside the path: of 5 segments, start 3 with count 2 is allowed, start
// 4 with count 2 is not. A null buffer is accepted only for a count of 0. Negative values are
// ruled out before the casts to size_t, which would turn them into huge numbers.
ASErr GetPathSegments(AIArtHandle art, ai::int16 start, ai::int16 count, AIPathSegment* segments)
{
    PathArt* p;
    if (ASErr e = Path(art, &p)) return e;
    if (start < 0 || count < 0 || (size_t)start + (size_t)count > p->segments.size() || (count && !segments))
        return kBadParameterErr;
    std::copy_n(p->segments.begin() + start, count, segments);
    return kNoErr;
}

// Overwrites from `start` and lengthens the path when the range runs past its end, but never
// shortens it. With 5 segments, start 4 and count 3 replace the last one and give 7. A start
// beyond the end is refused, since it would leave segments nobody supplied.
ASErr SetPathSegments(AIArtHandle art, ai::int16 start, ai::int16 count, const AIPathSegment* segments)
{
    PathArt* p;
    Document* doc;
    if (ASErr e = Path(art, &p, &doc)) return e;
    if (start < 0 || count < 0 || (size_t)start > p->segments.size() || (count && !segments) ||
        (size_t)start + (size_t)count > kMaxSegments)
        return kBadParameterErr;
    std::vector<AIPathSegment> s = p->segments.ToVector();
    if (s.size() < (size_t)start + (size_t)count) s.resize((size_t)start + (size_t)count);
    std::copy_n(segments, count, s.begin() + start);
    doc->SetSegments(p, std::move(s));
    MarkModified(doc);
    return kNoErr;
}

// New segments go in front of `index`; an index equal to the segment count appends. The limit
// applies to the sum, so 2 more on a path of 32766 are refused.
ASErr InsertPathSegments(AIArtHandle art, ai::int16 index, ai::int16 count, const AIPathSegment* segments)
{
    PathArt* p;
    Document* doc;
    if (ASErr e = Path(art, &p, &doc)) return e;
    if (index < 0 || count < 0 || (size_t)index > p->segments.size() || (count && !segments) ||
        p->segments.size() + (size_t)count > kMaxSegments)
        return kBadParameterErr;
    std::vector<AIPathSegment> s = p->segments.ToVector();
    s.insert(s.begin() + index, segments, segments + count);
    doc->SetSegments(p, std::move(s));
    MarkModified(doc);
    return kNoErr;
}

// The whole path may be deleted, which leaves path art with no segments.
ASErr DeletePathSegments(AIArtHandle art, ai::int16 start, ai::int16 count)
{
    PathArt* p;
    Document* doc;
    if (ASErr e = Path(art, &p, &doc)) return e;
    if (start < 0 || count < 0 || (size_t)start + (size_t)count > p->segments.size()) return kBadParameterErr;
    std::vector<AIPathSegment> s = p->segments.ToVector();
    s.erase(s.begin() + start, s.begin() + start + count);
    doc->SetSegments(p, std::move(s));
    MarkModified(doc);
    return kNoErr;
}

ASErr GetPathClosed(AIArtHandle art, AIBoolean* closed)
{
    PathArt* p;
    if (!closed) return kBadParameterErr;
    if (ASErr e = Path(art, &p)) return e;
    *closed = p->closed;
    return kNoErr;
}

ASErr SetPathClosed(AIArtHandle art, AIBoolean closed)
{
    PathArt* p;
    Document* doc;
    if (ASErr e = Path(art, &p, &doc)) return e;
    // Any nonzero value counts as closed. Setting the state the path already has does not mark the
    // document modified.
    if (p->closed != (closed != 0)) {
        doc->Set(p->closed, closed != 0);
        MarkModified(doc);
    }
    return kNoErr;
}

ASErr ReversePathSegments(AIArtHandle art)
{
    PathArt* p;
    Document* doc;
    if (ASErr e = Path(art, &p, &doc)) return e;
    std::vector<AIPathSegment> s(p->segments.rbegin(), p->segments.rend());
    // Travelled backwards, the handle that led into a point leads out of it. Reversing the order
    // alone would pair the wrong handles and change the curve.
    for (AIPathSegment& seg : s) std::swap(seg.in, seg.out);
    doc->SetSegments(p, std::move(s));
    MarkModified(doc);
    return kNoErr;
}

ASErr GetPathArea(AIArtHandle art, AIReal* area)
{
    PathArt* p;
    if (!area) return kBadParameterErr;
    if (ASErr e = Path(art, &p)) return e;
    *area = PathSignedArea(p->segments, p->closed);
    return kNoErr;
}

// A flatness of 0.001 is used as given; 0.5, 0 and negative values all measure with 0.01.
ASErr GetPathLength(AIArtHandle art, AIReal* length, AIReal flatness)
{
    PathArt* p;
    if (!length) return kBadParameterErr;
    if (ASErr e = Path(art, &p)) return e;
    // The caller's flatness only ever makes the measure finer than a hundredth of a point.
    double tolerance = flatness > 0 ? std::min<double>(flatness, 0.01) : 0.01;
    *length = PathLength(p->segments, p->closed, tolerance);
    return kNoErr;
}

// Accepts art of any type, so it checks only the document and does not go through Path.
ASErr GetPathIsClip(AIArtHandle art, AIBoolean* isClip)
{
    if (!isClip || !DocOfArt(art)) return kBadParameterErr;
    *isClip = IsClipArt(art);
    return kNoErr;
}

// Filled by position: the order must match the member order in AIPath.h.
AIPathSuite sPath = {
    ZV_SUITE_CALL(GetPathSegmentCount),
    ZV_SUITE_CALL(GetPathSegments),
    ZV_SUITE_CALL(SetPathSegments),
    ZV_SUITE_CALL(InsertPathSegments),
    ZV_SUITE_CALL(DeletePathSegments),
    ZV_SUITE_CALL(GetPathClosed),
    ZV_SUITE_CALL(SetPathClosed),
    ZV_SUITE_CALL(ReversePathSegments),
    ZV_SUITE_CALL(GetPathArea),
    ZV_SUITE_CALL(GetPathLength),
    ZV_SUITE_CALL(GetPathIsClip),
};

}  // namespace

void RegisterPathSuite(SuiteRegistry& registry) { registry.Add(kAIPathSuite, kAIPathSuiteVersion, &sPath); }

}  // namespace zvhost
