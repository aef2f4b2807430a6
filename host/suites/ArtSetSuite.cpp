// The AI Art Set suite: snapshots of art in paint order (front to back: layers from the top one
// down, each layer's own group first, then its tree in pre-order).
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "AIArtSet.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

// The handles point at art the document owns, so disposing a set frees the list and no art. The
// list is not updated when the selection or attributes change later.
struct _t_AIArtSet {
    std::vector<AIArtHandle> art;
};

namespace zvhost {
namespace {

// Sets the plug-ins hold; a set handle not in here is refused.
std::unordered_set<const _t_AIArtSet*>& LiveSets()
{
    static std::unordered_set<const _t_AIArtSet*> sets;
    return sets;
}

// The address is looked up before anything is read through it, so callers test this first and only
// then touch the set.
bool Known(AIArtSet set) { return set && LiveSets().count(set) != 0; }

// How far ahead of the object asked for IndexArtSet fetches an object's memory, and its style.
constexpr size_t kPrefetchObjects = 16, kPrefetchStyles = 8;

template <class Pred>
void Collect(Document* doc, AIArtSet set, Pred wanted)
{
    // Old contents go first, so a set can be filled again and again without mixing results.
    set->art.clear();
    for (Layer* layer : doc->Layers())
        Document::Walk(layer->group, [&](ArtObject* a) {
            if (wanted(a)) set->art.push_back(a);
            return true;
        });
}

ASErr NewArtSet(AIArtSet* set)
{
    if (!set) return kBadParameterErr;
    *set = new _t_AIArtSet;
    LiveSets().insert(*set);
    return kNoErr;
}

// Takes the address of the handle so that it can null the caller's variable; a second call with
// that variable is then refused. Other copies of the handle are refused because the set has left
// LiveSets.
ASErr DisposeArtSet(AIArtSet* set)
{
    if (!set || !Known(*set)) return kBadParameterErr;
    LiveSets().erase(*set);
    delete *set;
    *set = nullptr;
    return kNoErr;
}

ASErr CountArtSet(AIArtSet set, size_t* count)
{
    if (!count || !Known(set)) return kBadParameterErr;
    *count = set->art.size();
    return kNoErr;
}

ASErr IndexArtSet(AIArtSet set, size_t index, AIArtHandle* art)
{
    if (!art) return kBadParameterErr;
    *art = nullptr;
    if (!Known(set) || index >= set->art.size()) return kBadParameterErr;
    *art = set->art[index];
    // A plug-in walks a set in order and asks about each object in turn, its paint among the
    // first: what that reads of the objects a few places ahead is asked for now, so that it has
    // arrived from memory when they are reached. The nearer one is checked before it is read.
    if (Document* doc = CurrentDoc()) {
        if (index + kPrefetchObjects < set->art.size()) doc->PrefetchArt(set->art[index + kPrefetchObjects]);
        if (index + kPrefetchStyles < set->art.size()) doc->PrefetchArtAndStyle(set->art[index + kPrefetchStyles]);
    }
    return kNoErr;
}

ASErr MatchingArtSet(const AIArtSpec* specs, ai::int16 numSpecs, AIArtSet set)
{
    if (!specs || numSpecs <= 0 || !Known(set)) return kBadParameterErr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // Whether art clips is read from its style: only when a spec asks.
    bool askClip = false;
    for (int i = 0; i < numSpecs; ++i) askClip = askClip || (specs[i].whichAttr & kArtIsClipMask);
    Collect(doc, set, [&](const ArtObject* a) {
        ai::int32 attributes = askClip ? UserAttributes(a) : UserAttributesExceptClip(a);
        for (int i = 0; i < numSpecs; ++i) {
            const AIArtSpec& s = specs[i];
            // Only the bits in whichAttr count. With whichAttr selected and locked, and attr
            // selected, art matches when it is selected and not locked; a whichAttr of 0 accepts
            // any attributes. One matching spec is enough, and art that fits several is still
            // added once.
            if ((s.type == kAnyArt || s.type == a->type) && (attributes & s.whichAttr) == (s.attr & s.whichAttr))
                return true;
        }
        return false;
    });
    return kNoErr;
}

ASErr SelectedArtSet(AIArtSet set)
{
    if (!Known(set)) return kBadParameterErr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    Collect(doc, set, [](const ArtObject* a) { return (a->attributes & kArtSelected) != 0; });
    return kNoErr;
}

ASErr LayerArtSet(AILayerHandle layer, AIArtSet set)
{
    // The layer handle must belong to a document before it is cast and followed; on failure the
    // set keeps its contents.
    if (!Known(set) || !DocOfLayer(layer)) return kBadParameterErr;
    set->art.clear();
    Document::Walk(static_cast<Layer*>(layer)->group, [set](ArtObject* a) {
        set->art.push_back(a);
        return true;
    });
    return kNoErr;
}

ASErr AddArtToArtSet(AIArtSet set, AIArtHandle art)
{
    if (!Known(set) || !DocOfArt(art)) return kBadParameterErr;
    // A set keeps its order and takes each object once; adding one that is already there succeeds
    // and changes nothing.
    if (std::find(set->art.begin(), set->art.end(), art) == set->art.end()) set->art.push_back(art);
    return kNoErr;
}

ASErr RemoveArtFromArtSet(AIArtSet set, AIArtHandle art)
{
    if (!Known(set)) return kBadParameterErr;
    // The handle is only compared, never followed, and removing art that is not in the set still
    // succeeds.
    set->art.erase(std::remove(set->art.begin(), set->art.end(), art), set->art.end());
    return kNoErr;
}

ASErr UnionArtSet(AIArtSet a, AIArtSet b, AIArtSet result)
{
    if (!Known(a) || !Known(b) || !Known(result)) return kBadParameterErr;
    // The union is built in a copy and swapped in at the end, so result may be the same set as a
    // or b. With a holding 1, 2 and b holding 2, 3, the result is 1, 2, 3: b's new art follows a's
    // and is not sorted into paint order.
    std::vector<AIArtHandle> all = a->art;
    std::unordered_set<AIArtHandle> seen(all.begin(), all.end());
    for (AIArtHandle art : b->art)
        if (seen.insert(art).second) all.push_back(art);
    result->art.swap(all);
    return kNoErr;
}

AIArtSetSuite sArtSet = {
    ZV_SUITE_CALL(NewArtSet),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(DisposeArtSet),
    ZV_SUITE_CALL(CountArtSet),
    ZV_SUITE_CALL(IndexArtSet),
    ZV_SUITE_CALL(MatchingArtSet),
    ZV_SUITE_CALL(SelectedArtSet),
    ZV_SUITE_CALL(LayerArtSet),
    ZV_SUITE_CALL(AddArtToArtSet),
    ZV_SUITE_CALL(RemoveArtFromArtSet),
    ZV_SUITE_CALL(UnionArtSet),
};

}  // namespace

// The pointer leads into the set itself, so it shows later changes and is valid only until the set
// is disposed.
const std::vector<AIArtHandle>* ArtSetContents(AIArtSet set) { return Known(set) ? &set->art : nullptr; }

void RegisterArtSetSuite(SuiteRegistry& registry) { registry.Add(kAIArtSetSuite, kAIArtSetSuiteVersion, &sArtSet); }

}  // namespace zvhost
