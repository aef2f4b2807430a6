// The AI Artboard suite: the current document's artboards, read through a list handle.
#include <unordered_set>

#include "AIArtboard.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

// Holds no copy of the artboards: count and bounds are read from the document at each call, so
// they follow changes made after the list was obtained.
struct _t_AIArtboardList {
    zvhost::Document* document;
};

namespace zvhost {
namespace {

// Lists given out and not yet released. Handles are looked up here by address before anything is
// read through them.
std::unordered_set<const _t_AIArtboardList*>& LiveLists()
{
    static std::unordered_set<const _t_AIArtboardList*> lists;
    return lists;
}

// The document behind a list, while the list and the document both exist.
Document* DocOfList(AIArtboardListRef list)
{
    // The lookup comes first because a released list is deleted, and its document field can no
    // longer be read.
    if (!list || !LiveLists().count(list)) return nullptr;
    Host* h = CurrentHost();
    // A list can outlive its document, so the stored pointer is returned only while the host still
    // has that document open.
    return h && h->IsOpen(list->document) ? list->document : nullptr;
}

// Each call makes a new list, which the caller must give back through ReleaseArtboardList.
ASErr GetArtboardList(AIArtboardListRef* list)
{
    if (!list) return kBadParameterErr;
    *list = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *list = new _t_AIArtboardList{doc};
    LiveLists().insert(*list);
    return kNoErr;
}

ASErr ReleaseArtboardList(AIArtboardListRef list)
{
    // erase returns 0 for an unknown or already released list, so each list is deleted once. The
    // document is not consulted, so a list can be released after its document closes.
    if (!list || !LiveLists().erase(list)) return kBadParameterErr;
    delete list;
    return kNoErr;
}

ASErr GetCount(AIArtboardListRef list, ai::int32* count)
{
    if (!count) return kBadParameterErr;
    *count = 0;
    Document* doc = DocOfList(list);
    if (!doc) return kBadParameterErr;
    *count = (ai::int32)doc->artboards.size();
    return kNoErr;
}

ASErr GetArtboardBounds(AIArtboardListRef list, ai::int32 index, AIRealRect* bounds)
{
    Document* doc = DocOfList(list);
    // Indexes start at 0: with two artboards, 0 and 1 are accepted and 2 is refused, leaving
    // bounds untouched.
    if (!doc || !bounds || index < 0 || index >= (ai::int32)doc->artboards.size()) return kBadParameterErr;
    *bounds = doc->artboards[(size_t)index].bounds;
    return kNoErr;
}

AIArtboardSuite sArtboard = {
    ZV_SUITE_CALL(GetArtboardList),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(ReleaseArtboardList),
    ZV_SUITE_CALL(GetCount),
    ZV_SUITE_CALL(GetArtboardBounds),
};

}  // namespace

void RegisterArtboardSuite(SuiteRegistry& registry)
{
    registry.Add(kAIArtboardSuite, kAIArtboardSuiteVersion, &sArtboard);
}

}  // namespace zvhost
