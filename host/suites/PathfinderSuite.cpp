// The AI Pathfinder suite: unite, intersect, exclude, back minus front, front minus back and merge
// of the selected paths, exact to the geometry engine's tolerance.
#include <new>
#include <vector>

#include "AIPathfinder.h"
#include "formats/NativeFormat.h"
#include "geometry/PathOps.h"
#include "model/Art.h"
#include "model/Document.h"
#include "suites/ArtGeometry.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

using Operand = ShapeOperand;

enum class Op { kUnite, kIntersect, kExclude, kBackMinusFront, kFrontMinusBack };

// Replaces the operands by `result` in `styleOf`'s style, in the frontmost operand's place.
void Replace(Document* doc, std::vector<Operand>& operands, const geom::Region& result, const ArtObject* styleOf)
{
    AIPathStyle style{};
    FirstPathStyle(styleOf, style);
    ArtObject* front = operands.back().art;
    PlaceRegion(doc, result, style, kPlaceAbove, front);
    for (Operand& op : operands) doc->Dispose(op.art);
}

ASErr Combine(Op op)
{
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    try {
        std::vector<Operand> operands = SelectedShapes(doc);
        if (operands.empty()) return kNoErr;
        std::vector<geom::Region> regions;
        for (const Operand& o : operands) regions.push_back(o.region);
        geom::Region result;
        const ArtObject* styleOf = operands.back().art;
        switch (op) {
        case Op::kUnite: result = geom::Unite(regions); break;
        case Op::kIntersect: result = geom::Intersect(regions); break;
        case Op::kExclude: result = geom::Exclude(regions); break;
        case Op::kBackMinusFront:
            result = geom::Subtract(regions.front(), {regions.begin() + 1, regions.end()});
            styleOf = operands.front().art;
            break;
        case Op::kFrontMinusBack:
            result = geom::Subtract(regions.back(), {regions.begin(), regions.end() - 1});
            break;
        }
        Replace(doc, operands, result, styleOf);
        MarkModified(doc);
        return kNoErr;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryErr;
    } catch (const geom::GeometryError&) {
        return kBadParameterErr;
    }
}

// One filled shape inside a merge operand: a path or compound path, cut to the clipping paths of
// the clipping groups around it.
struct MergeLeaf {
    AIPathStyle style;
    geom::Region region;
};

// The leaves of `art`, back to front, each cut to `clip` when there is one.
void AddMergeLeaves(const ArtObject* art, const geom::Region* clip, std::vector<MergeLeaf>& out)
{
    if (art->type == kPathArt || art->type == kCompoundPathArt) {
        MergeLeaf leaf;
        if (!FirstPathStyle(art, leaf.style) || !AddArtArea(art, leaf.region)) return;
        leaf.region.evenOdd = ArtIsEvenOdd(art);
        if (clip) leaf.region = geom::Intersect({geom::Unite({leaf.region}), *clip});
        out.push_back(std::move(leaf));
        return;
    }
    if (art->type != kGroupArt) return;
    const ArtObject* clipPath = nullptr;
    geom::Region inner;
    if (static_cast<const GroupArt*>(art)->clipped)
        for (const ArtObject* c = art->firstChild; c && !clipPath; c = c->next)
            if (c->type == kPathArt && static_cast<const PathArt*>(c)->style->clip) clipPath = c;
    if (clipPath) {
        geom::Region own;
        AddArtArea(clipPath, own);
        own.evenOdd = ArtIsEvenOdd(clipPath);
        inner = clip ? geom::Intersect({geom::Unite({own}), *clip}) : geom::Unite({own});
        clip = &inner;
    }
    std::vector<const ArtObject*> children;
    for (const ArtObject* c = art->firstChild; c; c = c->next)
        if (c != clipPath) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) AddMergeLeaves(*it, clip, out);
}

// What shows of each filled shape of the operands (inside groups too, cut by their clipping
// paths), shapes of one fill colour united; strokes dropped.
ASErr MergeSelection()
{
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    try {
        std::vector<Operand> operands = SelectedShapes(doc);
        if (operands.empty()) return kNoErr;
        std::vector<MergeLeaf> leaves;
        for (const Operand& o : operands) AddMergeLeaves(o.art, nullptr, leaves);
        std::vector<AIPathStyle> styles;  // one per colour key
        std::vector<std::pair<int, geom::Region>> keyed;
        for (MergeLeaf& leaf : leaves) {
            AIPathStyle& style = leaf.style;
            if (!style.fillPaint) continue;
            int key = -1;
            for (size_t k = 0; k < styles.size() && key < 0; ++k)
                if (native::SameColor(styles[k].fill.color, style.fill.color) &&
                    bool(styles[k].fill.overprint) == bool(style.fill.overprint))
                    key = (int)k;
            if (key < 0) {
                style.strokePaint = false;
                style.clip = false;
                styles.push_back(style);
                key = (int)styles.size() - 1;
            }
            keyed.emplace_back(key, std::move(leaf.region));
        }
        std::vector<std::pair<int, geom::Region>> merged = geom::Merge(keyed);
        // Each goes in directly above the frontmost operand, so they are placed front first and
        // end up back to front as the merge gave them.
        ArtObject* front = operands.back().art;
        for (auto it = merged.rbegin(); it != merged.rend(); ++it)
            PlaceRegion(doc, it->second, styles[it->first], kPlaceAbove, front);
        for (Operand& op : operands) doc->Dispose(op.art);
        MarkModified(doc);
        return kNoErr;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryErr;
    } catch (const geom::GeometryError&) {
        return kBadParameterErr;
    }
}

ASErr Unite(AIPathfinderData*, AIFilterMessage*) { return Combine(Op::kUnite); }
ASErr Intersect(AIPathfinderData*, AIFilterMessage*) { return Combine(Op::kIntersect); }
ASErr Exclude(AIPathfinderData*, AIFilterMessage*) { return Combine(Op::kExclude); }
ASErr BackMinusFront(AIPathfinderData*, AIFilterMessage*) { return Combine(Op::kBackMinusFront); }
ASErr FrontMinusBack(AIPathfinderData*, AIFilterMessage*) { return Combine(Op::kFrontMinusBack); }
ASErr Merge(AIPathfinderData*, AIFilterMessage*) { return MergeSelection(); }
ASErr NotInThisHost(AIPathfinderData*, AIFilterMessage*) { return kUnimplementedErr; }

AIPathfinderSuite sPathfinder = {
    ZV_SUITE_CALL(Unite),         ZV_SUITE_CALL(Intersect),      ZV_SUITE_CALL(Exclude),
    ZV_SUITE_CALL(BackMinusFront), ZV_SUITE_CALL(FrontMinusBack), ZV_SUITE_CALL(NotInThisHost),
    ZV_SUITE_CALL(NotInThisHost), ZV_SUITE_CALL(NotInThisHost),  ZV_SUITE_CALL(Merge),
    ZV_SUITE_CALL(NotInThisHost), ZV_SUITE_CALL(NotInThisHost),  ZV_SUITE_CALL(NotInThisHost),
    ZV_SUITE_CALL(NotInThisHost),
};

}  // namespace

void RegisterPathfinderSuite(SuiteRegistry& registry)
{
    registry.Add(kAIPathfinderSuite, kAIPathfinderSuiteVersion, &sPathfinder);
}

}  // namespace zvhost
