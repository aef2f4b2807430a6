/*
 * Keeps a document's art tree, layers and colour lists, and makes its edits reversible. An edit
 * changes the data at once and hands Record a toggle, a closure that flips the change between done
 * and undone, so the same closure serves undo and redo. Toggles run newest first to go back and
 * oldest first to go forward, and each relies on finding the state it left. Objects taken out are
 * only unlinked and flagged. They are freed at the end of the transaction or, while steps are
 * kept, once no step refers to them, and `fArt` tells whether a pointer still stands for a live
 * object.
 */
#include "model/Document.h"

#include <algorithm>
#include <type_traits>

namespace zvhost {

namespace {

// The reference counts of a path's shared segments and style record, which a copy of the path
// raises and freeing it lowers: each lies in its own record, elsewhere in memory. Neither address
// is read here (the count sits just before the segments, and before a style record made with
// make_shared).
void PrefetchSharedCounts(const PathArt& path)
{
    // The second argument of the prefetch, 1, asks for the cache line for writing, since the count
    // is about to be changed and not just read.
    if (const AIPathSegment* segments = path.segments.data())
        __builtin_prefetch(reinterpret_cast<const char*>(segments) - sizeof(uint64_t), 1);
    __builtin_prefetch(reinterpret_cast<const char*>(&path.style.get()) - 2 * sizeof(void*), 1);
}

// Copies the fields of one object (not its links or children) into a new object of its type.
std::unique_ptr<ArtObject> CloneNode(const ArtObject* a)
{
    // The result is not linked, not registered and not marked as in the document; CopyTree and its
    // callers do that. `ownerLayer` is not copied either, so a copy of a layer's group is an
    // ordinary group.
    std::unique_ptr<ArtObject> c;
    switch (a->type) {
    case kPathArt: {
        auto p = std::make_unique<PathArt>();
        const auto* s = static_cast<const PathArt*>(a);
        p->segments = s->segments;
        p->closed = s->closed;
        p->style = s->style;
        c = std::move(p);
        break;
    }
    case kCompoundPathArt: c = std::make_unique<CompoundPathArt>(); break;
    case kGroupArt: {
        auto g = std::make_unique<GroupArt>();
        g->clipped = static_cast<const GroupArt*>(a)->clipped;
        c = std::move(g);
        break;
    }
    case kTextFrameArt:
    case kLegacyTextArt: {
        auto t = std::make_unique<TextArt>(a->type);
        t->CopyContent(*static_cast<const TextArt*>(a));
        c = std::move(t);
        break;
    }
    case kPlacedArt:
    case kRasterArt: {
        auto i = std::make_unique<ImageArt>(a->type);
        const auto* s = static_cast<const ImageArt*>(a);
        i->bounds = s->bounds;
        i->file = s->file;
        i->png = s->png;
        c = std::move(i);
        break;
    }
    case kSymbolArt: {
        auto y = std::make_unique<SymbolArt>();
        const auto* s = static_cast<const SymbolArt*>(a);
        y->symbol = s->symbol;
        y->matrix = s->matrix;
        c = std::move(y);
        break;
    }
    // `result` and `edit` are left out here because they point to whole trees; CopyTree copies
    // those.
    case kPluginArt: {
        auto p = std::make_unique<PluginArtObject>();
        p->pluginName = static_cast<const PluginArtObject*>(a)->pluginName;
        p->parameters = static_cast<const PluginArtObject*>(a)->parameters;
        c = std::move(p);
        break;
    }
    default: {
        auto o = std::make_unique<OpaqueArt>(a->type);
        // The type number alone does not prove that the source is an OpaqueArt, hence the checked
        // cast. When it fails, the copy still gets the type and the common fields below.
        if (const auto* s = dynamic_cast<const OpaqueArt*>(a)) {
            o->data = s->data;
            o->bounds = s->bounds;
        }
        c = std::move(o);
        break;
    }
    }
    c->attributes = a->attributes;
    c->name = a->name;
    c->tags = a->tags;
    c->opacity = a->opacity;
    c->blend = a->blend;
    c->effects = a->effects;
    return c;
}

// Links `art` in front of `before`, or as the last child when `before` is null. `before` must be a
// child of `parent`, and `art` must be unlinked, as its old links are overwritten. With children
// A, B and `before` = B, the new object gets prev = A and next = B, then A.next and B.prev are
// pointed at it. Nothing is journaled.
void RawInsert(ArtObject* parent, ArtObject* before, ArtObject* art)
{
    art->parent = parent;
    art->next = before;
    art->prev = before ? before->prev : parent->lastChild;
    if (art->prev) art->prev->next = art;
    else parent->firstChild = art;
    if (before) before->prev = art;
    else parent->lastChild = art;
}

void RawRemove(ArtObject* art)
{
    ArtObject* parent = art->parent;
    if (!parent) return;
    if (art->prev) art->prev->next = art->next;
    else parent->firstChild = art->next;
    if (art->next) art->next->prev = art->prev;
    else parent->lastChild = art->prev;
    // The toggles of Link and Unlink read a null `parent` as "now unlinked", so the links must be
    // cleared and not left stale.
    art->parent = art->prev = art->next = nullptr;
}

template <class T>
void EraseFrom(std::vector<T*>& v, T* x)
{
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Takes `x` out of `list` or puts it back at `index`, as its inDocument flag says; gives the
// new state. The state a toggle is applied to is always the one it left, so `index` holds.
template <class T>
bool ToggleIn(std::vector<T*>& list, T* x, long index)
{
    // With [A, B, C] and B deleted at index 1, the undo inserts B at 1 again and the redo takes it
    // out. The index fits only because later changes to the list have been undone by then.
    if (x->inDocument) EraseFrom(list, x);
    else list.insert(list.begin() + index, x);
    x->inDocument = !x->inDocument;
    return x->inDocument;
}

}  // namespace

Document::Document()
{
    currentStyle = DefaultPathStyle();
    artboards.push_back({{0, 792, 612, 0}});  // US Letter until the document says otherwise
}

Document::~Document() = default;

// ------------------------------------------------------------------ transactions

void Document::Record(JournalToggle toggle)
{
    // Outside a transaction the toggle is dropped, so the change stands and cannot be taken back.
    if (fInTransaction) fJournal.push_back(std::move(toggle));
}

// Transactions do not nest: a second call before the end would throw away the toggles recorded so
// far.
void Document::BeginTransaction()
{
    fInTransaction = true;
    fJournal.clear();
    fMade.clear();
    fRefs.Clear();
}

// Undoes what the open transaction has done so far, newest change first. The transaction stays
// open with an empty journal, so later edits are recorded afresh.
void Document::Revert()
{
    // Inverses must not journal themselves.
    bool was = fInTransaction;
    fInTransaction = false;
    for (auto it = fJournal.rbegin(); it != fJournal.rend(); ++it) (*it)();
    fJournal.clear();
    fRefs.Clear();
    fInTransaction = was;
    // Free the roots of what was made and is now out of the tree (their contents go with them).
    // A layer's own group stays: its layer record lives until the transaction ends.
    // A command that copies much makes as much: what freeing reads of the objects a few places
    // ahead is asked for first (their table slots and memory; once checked, the counts of what
    // they share), so that it has arrived when they are reached.
    constexpr size_t kAheadObjects = 16, kAheadCounts = 8;
    bool freed = false;
    for (size_t i = 0; i < fMade.size(); ++i) {
        // At i = 0 this asks for object 16; at i = 8 that object's table slot and memory should
        // have arrived, and its counts are asked for in turn.
        if (i + kAheadObjects < fMade.size()) PrefetchArt(fMade[i + kAheadObjects]);
        if (i + kAheadCounts < fMade.size()) {
            const ArtObject* ahead = fMade[i + kAheadCounts];
            // The object ahead may already have gone with an earlier root, so the table is asked
            // before `type` is read. Holds is used rather than Contains so that looking ahead does
            // not displace the table's two last found objects.
            if (fArt.Holds(ahead) && ahead->type == kPathArt) PrefetchSharedCounts(*static_cast<const PathArt*>(ahead));
        }
        ArtObject* art = fMade[i];
        // CopyTree registers each node it makes, so `fMade` lists contents as well as roots.
        // Contains comes first because freeing a root also frees the entries below it, and those
        // pointers must not be read afterwards.
        if (fArt.Contains(art) && !art->parent && !art->inDocument && !art->ownerLayer && !fHeld.count(art)) {
            FreeTree(art);
            freed = true;
        }
    }
    fMade.clear();
    // The allocator may give a freed address to a new object, which a stale entry in `fLeft` would
    // then seem to name.
    if (freed)
        fLeft.erase(std::remove_if(fLeft.begin(), fLeft.end(), [this](ArtObject* a) { return !fArt.Contains(a); }),
                    fLeft.end());
}

// Closes the transaction in one of two ways. While steps are kept, the journal moves into the
// pending step and nothing is freed; otherwise the changes become final and what left the document
// is freed here.
void Document::EndTransaction()
{
    fInTransaction = false;
    if (fKeepSteps) {
        // What left stays for the step to bring back; DropStep frees it once no step can.
        for (auto& toggle : fJournal) fPending.journal.push_back(std::move(toggle));
        fPending.refs.Append(fRefs);
        fJournal.clear();
        fRefs.Clear();
        fMade.clear();
        fLeft.clear();
        // With a group open, the pending step goes on collecting the toggles of later transactions
        // until EndStepGroup.
        if (!fGroupOpen) FinishStep(fStepName);
        return;
    }
    // The toggles hold bare pointers to objects that may be freed below, so they must be gone
    // before that.
    fJournal.clear();
    fMade.clear();
    // Free what left the document for good. Only roots of detached trees are freed here; their
    // contents go with them.
    std::vector<ArtObject*> left;
    left.swap(fLeft);
    for (ArtObject* art : left) {
        // An object can be listed twice, for instance when it is disposed of, reverted and
        // disposed of again, so Contains has to come before any read of it. Objects that came
        // back, hang in another tree or are held stay.
        if (!fArt.Contains(art) || art->inDocument || art->parent || fHeld.count(art)) continue;
        FreeTree(art);
    }
    // Erases the records that are neither flagged as in the document nor in its list. This comes
    // after the art, so a deleted layer's group is freed before its layer record.
    auto dropOut = [](auto& owned, auto& list) {
        for (auto it = owned.begin(); it != owned.end();) {
            if (!(*it)->inDocument && std::find(list.begin(), list.end(), it->get()) == list.end())
                it = owned.erase(it);
            else
                ++it;
        }
    };
    dropOut(fOwnedLayers, fLayers);
    dropOut(fOwnedColors, fCustomColors);
    dropOut(fOwnedSwatches, fSwatches);
    dropOut(fOwnedGradients, fGradients);
}

// ------------------------------------------------------------------ steps

void Document::StepRefs::Append(StepRefs& other)
{
    // Duplicates are let in here; FinishStep removes them before it counts.
    auto add = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    add(art, other.art);
    add(layers, other.layers);
    add(colors, other.colors);
    add(swatches, other.swatches);
    add(gradients, other.gradients);
}

void Document::StepRefs::Clear()
{
    art.clear();
    layers.clear();
    colors.clear();
    swatches.clear();
    gradients.clear();
}

bool Document::StepRefs::Empty() const
{
    return art.empty() && layers.empty() && colors.empty() && swatches.empty() && gradients.empty();
}

// Switching off frees what only the steps kept alive and empties the history; the document itself
// stays as it is. Setting the current value again does nothing.
void Document::KeepSteps(bool on)
{
    if (on == fKeepSteps) return;
    if (!on) {
        // Nothing can be undone any more: what only the steps held goes now.
        for (Step& step : fSteps) DropStep(step);
        fSteps.clear();
        fDone = 0;
        DropStep(fPending);
        fPending = Step();
        fGroupOpen = false;
        fRefs.Clear();
    }
    fKeepSteps = on;
}

// Transactions that end while the group is open become one step: three of them between the two
// calls are undone by a single UndoStep.
void Document::BeginStepGroup(const std::string& name)
{
    fGroupOpen = true;
    fGroupName = name;
}

void Document::EndStepGroup()
{
    if (!fGroupOpen) return;
    fGroupOpen = false;
    FinishStep(fGroupName);
}

// Turns the pending toggles into the newest step and counts the objects it refers to, which keeps
// them from being freed.
void Document::FinishStep(const std::string& name)
{
    // A transaction that recorded nothing makes no step, and so also leaves the steps that could
    // be redone in place.
    if (fPending.journal.empty()) {
        fPending = Step();
        return;
    }
    Step step = std::move(fPending);
    fPending = Step();
    step.name = name;
    step.serial = ++fSerial;
    // One count per step and object, whatever number of toggles refer to it.
    auto count = [this](auto& list) {
        // Sorting brings equal pointers together so that `unique` can drop the repeats. An object
        // touched by three toggles gets a count of one, matching the single decrement in DropStep.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (const void* x : list) ++fStepRefs[x];
    };
    count(step.refs.art);
    count(step.refs.layers);
    count(step.refs.colors);
    count(step.refs.swatches);
    count(step.refs.gradients);
    // A new step forgets what could be redone; the objects only those steps made go with them.
    // The new step's own counts are in first, so nothing it refers to is freed.
    while (fSteps.size() > fDone) {
        DropStep(fSteps.back());
        fSteps.pop_back();
    }
    fSteps.push_back(std::move(step));
    fDone = fSteps.size();
    if (fSteps.size() > kMaxSteps) {
        // With all the kept steps undone, the document is in the state the dropped step left, so
        // that step's serial now stands for the start of the history.
        fBaseSerial = fSteps.front().serial;
        DropStep(fSteps.front());
        fSteps.erase(fSteps.begin());
        fDone = fSteps.size();
    }
}

// Tells whether a kept step refers to anything that FreeTree would free along with `root`. A
// plug-in object's `result` and `edit` are not among its children but are freed with it, so they
// are searched too.
bool Document::TreeReferenced(ArtObject* root) const
{
    bool referenced = false;
    Walk(root, [&](ArtObject* a) {
        if (fStepRefs.count(a)) referenced = true;
        if (!referenced && a->type == kPluginArt) {
            auto* p = static_cast<PluginArtObject*>(a);
            for (ArtObject* held : {p->result, p->edit})
                if (held && fArt.Contains(held) && TreeReferenced(held)) referenced = true;
        }
        return !referenced;
    });
    return referenced;
}

// Frees the whole tree that `art` belongs to, if nothing needs it any more. It climbs to the root
// first, as freeing a linked child alone would leave its parent and siblings pointing at freed
// memory.
void Document::TryFreeArt(ArtObject* art)
{
    if (!fArt.Contains(art)) return;
    while (art->parent) art = art->parent;
    // A layer's group and its Layer record point at each other, so they go together or not at all.
    if (art->ownerLayer) {
        TryFreeLayer(art->ownerLayer);
        return;
    }
    if (art->inDocument || fHeld.count(art) || TreeReferenced(art)) return;
    FreeTree(art);
}

// Gives true only when the layer was freed. A reference to the layer or to anything in its group
// keeps both, since a layer's toggle uses its group as well.
bool Document::TryFreeLayer(Layer* layer)
{
    if (layer->inDocument || fStepRefs.count(layer) || layer == fCurrentLayer) return false;
    auto it = std::find_if(fOwnedLayers.begin(), fOwnedLayers.end(), [layer](const auto& l) { return l.get() == layer; });
    if (it == fOwnedLayers.end()) return false;
    if (layer->group && fArt.Contains(layer->group)) {
        if (TreeReferenced(layer->group)) return false;
        FreeTree(layer->group);
    }
    fOwnedLayers.erase(it);
    return true;
}

// Lowers the counts this step holds and frees what reaches zero and is out of the document. An
// object referred to by two steps has a count of 2: dropping the first leaves it at 1 and the
// object alive, dropping the second releases it.
void Document::DropStep(Step& step)
{
    // Objects no kept step refers to any more, and out of the document, cannot come back.
    auto release = [this](auto& list) {
        std::vector<std::remove_reference_t<decltype(list[0])>> last;
        for (auto* x : list) {
            auto it = fStepRefs.find(x);
            if (it == fStepRefs.end()) continue;  // a pending step's, never counted
            if (--it->second == 0) {
                fStepRefs.erase(it);
                last.push_back(x);
            }
        }
        return last;
    };
    // The trees first: each root once, however many of its objects were referred to.
    std::vector<ArtObject*> roots;
    for (ArtObject* art : release(step.refs.art)) {
        if (!fArt.Contains(art)) continue;
        while (art->parent) art = art->parent;
        // Roots are gathered before any is freed, because the climb reads parents that a free
        // would destroy.
        roots.push_back(art);
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // For a layer's group this leads to TryFreeLayer, which refuses while this step still counts
    // the layer. The next line lowers that count and tries again, so its pointers are still good.
    for (ArtObject* root : roots) TryFreeArt(root);
    for (Layer* layer : release(step.refs.layers)) TryFreeLayer(layer);
    // The flag check keeps what the document still uses: a count of zero only means that no step
    // needs the object.
    auto drop = [](auto& owned, const auto& gone) {
        for (auto* x : gone) {
            if (x->inDocument) continue;
            auto it = std::find_if(owned.begin(), owned.end(), [x](const auto& o) { return o.get() == x; });
            if (it != owned.end()) owned.erase(it);
        }
    };
    drop(fOwnedColors, release(step.refs.colors));
    drop(fOwnedSwatches, release(step.refs.swatches));
    drop(fOwnedGradients, release(step.refs.gradients));
    step.journal.clear();
    step.refs.Clear();
}

bool Document::UndoStep()
{
    if (!CanUndoStep()) return false;
    // Steps below `fDone` are applied, those from it on can be redone. With three steps applied,
    // this takes index 2 and leaves `fDone` at 2; RedoStep then takes index 2 again and sets it
    // back to 3.
    Step& step = fSteps[--fDone];
    for (auto it = step.journal.rbegin(); it != step.journal.rend(); ++it) (*it)();
    fLeft.clear();  // the step holds what left; nothing is freed at a transaction's end
    return true;
}

bool Document::RedoStep()
{
    if (!CanRedoStep()) return false;
    Step& step = fSteps[fDone++];
    // Oldest first, the order in which the changes were made, so each toggle finds the siblings
    // and indices it was recorded with.
    for (auto& toggle : step.journal) toggle();
    fLeft.clear();
    return true;
}

// Frees `art` and everything below it without mending the links around it, so it must be given an
// unlinked root. It checks neither steps nor holds; callers do that.
void Document::FreeTree(ArtObject* art)
{
    for (ArtObject* c = art->firstChild; c;) {
        // Read before the child is freed, as the link lies in the child.
        ArtObject* n = c->next;
        FreeTree(c);
        c = n;
    }
    if (art->type == kPluginArt) {
        auto* p = static_cast<PluginArtObject*>(art);
        for (ArtObject* held : {p->result, p->edit})
            if (held && fArt.Contains(held)) {
                // The hold is lifted along with the object, or its address would stay in `fHeld`
                // and could match a later object.
                fHeld.erase(held);
                FreeTree(held);
            }
    }
    // Last, because this deletes the object whose children and held trees were read above.
    fArt.Erase(art);
}

// ------------------------------------------------------------------ layers

int Document::LayerIndex(const Layer* layer) const
{
    for (size_t i = 0; i < fLayers.size(); ++i)
        if (fLayers[i] == layer) return (int)i;
    return -1;
}

// `prep` counts only for above and below. Index 0 is the top layer: with [A, B], below A gives 1
// and above A gives 0. The position is settled before anything is made, so a null result leaves
// the document unchanged.
Layer* Document::InsertLayer(Layer* prep, ai::int16 paintOrder, const std::string& title)
{
    size_t index;
    switch (paintOrder) {
    case kPlaceAboveAll: index = 0; break;
    case kPlaceBelowAll: index = fLayers.size(); break;
    case kPlaceAbove:
    case kPlaceBelow: {
        int i = LayerIndex(prep);
        if (i < 0) return nullptr;
        index = (size_t)i + (paintOrder == kPlaceBelow ? 1 : 0);
        break;
    }
    default: return nullptr;
    }
    auto owned = std::make_unique<Layer>();
    Layer* layer = owned.get();
    fOwnedLayers.push_back(std::move(owned));
    layer->title = title;
    auto group = std::make_unique<GroupArt>();
    // This pointer makes the group known as a layer's root: LayerOf finds the layer through it,
    // and Reorder and Dispose refuse to touch such a group.
    group->ownerLayer = layer;
    layer->group = static_cast<GroupArt*>(Own(std::move(group)));
    layer->group->inDocument = true;
    layer->inDocument = true;
    fLayers.insert(fLayers.begin() + (long)index, layer);
    TouchIn(fRefs.layers, layer);
    // One toggle covers both the list and the group's marks, so the layer and its contents leave
    // and return together.
    Record([this, layer, index] {
        bool in = ToggleIn(fLayers, layer, (long)index);
        MarkInDocumentRaw(layer->group, in);
    });
    if (!fCurrentLayer) SetCurrentLayer(layer);
    return layer;
}

void Document::DeleteLayer(Layer* layer)
{
    int index = LayerIndex(layer);
    if (index < 0) return;
    fLayers.erase(fLayers.begin() + index);
    layer->inDocument = false;
    MarkInDocument(layer->group, false);
    // MarkInDocument does not list what leaves, so it is done here for EndTransaction to find.
    fLeft.push_back(layer->group);
    TouchIn(fRefs.layers, layer);
    // The group's mark has a toggle of its own (MarkInDocument above).
    Record([this, layer, index] { ToggleIn(fLayers, layer, (long)index); });
    // The layer that moved into the gap becomes current, or the new last one. Deleting C from [A,
    // B, C] gives min(2, 1) = 1, which is B; deleting A gives 0, also B.
    if (fCurrentLayer == layer) SetCurrentLayer(fLayers.empty() ? nullptr : fLayers[std::min<size_t>(index, fLayers.size() - 1)]);
}

// ------------------------------------------------------------------ art

ArtObject* Document::Own(std::unique_ptr<ArtObject> art)
{
    // The table owns the object from here on. `fMade` only lists it so that Revert can free it if
    // it ends up outside the tree.
    ArtObject* raw = fArt.Insert(std::move(art));
    if (fInTransaction) fMade.push_back(raw);
    return raw;
}

void Document::PrefetchArtAndStyle(const ArtObject* art) const
{
    PrefetchArt(art);
    // `art` may be a stale handle, so nothing of it is read until the table confirms it.
    if (!fArt.Holds(art) || art->type != kPathArt) return;
    const auto* path = static_cast<const PathArt*>(art);
    const char* style = reinterpret_cast<const char*>(&path->style.get());
    // The style may span several cache lines, so one prefetch is issued for each 64 bytes of it.
    for (size_t at = 0; at < sizeof(AIPathStyle); at += 64) __builtin_prefetch(style + at);
    PrefetchSharedCounts(*path);
}

// Gives null for a tree whose root is not a layer's group, such as detached art.
Layer* Document::LayerOf(const ArtObject* art) const
{
    if (!art) return nullptr;
    while (art->parent) art = art->parent;
    return art->ownerLayer;
}

// Above and below need a `prep` with a parent, which rules out layer groups and detached roots, as
// these have no siblings. With no `prep`, the top and bottom orders fall back on the current
// layer.
bool Document::CanPlace(ai::int16 paintOrder, ArtObject* prep) const
{
    switch (paintOrder) {
    case kPlaceAboveAll:
    case kPlaceBelowAll: return prep ? IsLive(prep) : fCurrentLayer != nullptr;
    case kPlaceAbove:
    case kPlaceBelow: return prep && IsLive(prep) && prep->parent != nullptr;
    case kPlaceInsideOnTop:
    case kPlaceInsideOnBottom: return prep && IsLive(prep) && prep->IsContainer();
    default: return false;
    }
}

void Document::Link(ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
    ArtObject* parent = nullptr;
    ArtObject* before = nullptr;
    switch (paintOrder) {
    case kPlaceAboveAll:
    case kPlaceBelowAll: {
        // Top or bottom of the layer of prep, or of the current layer.
        Layer* layer = prep ? LayerOf(prep) : fCurrentLayer;
        parent = layer ? layer->group : nullptr;
        // Happens when `prep` lies in a tree that belongs to no layer, which CanPlace lets
        // through. Callers notice it by `art->parent` still being null.
        if (!parent) return;
        before = paintOrder == kPlaceAboveAll ? parent->firstChild : nullptr;
        break;
    }
    case kPlaceAbove: parent = prep->parent; before = prep; break;
    // When `prep` is the last child, `next` is null and RawInsert appends, which is the place
    // wanted.
    case kPlaceBelow: parent = prep->parent; before = prep->next; break;
    case kPlaceInsideOnTop: parent = prep; before = prep->firstChild; break;
    case kPlaceInsideOnBottom: parent = prep; before = nullptr; break;
    default: return;
    }
    RawInsert(parent, before, art);
    Touch(art);
    Touch(parent);
    Touch(before);
    // The direction is read from the object itself: linked means take out, unlinked means put
    // back. `before` is a valid position because later toggles have been undone by then.
    Record([art, parent, before] {
        if (art->parent) RawRemove(art);
        else RawInsert(parent, before, art);
    });
}

void Document::Unlink(ArtObject* art)
{
    ArtObject* parent = art->parent;
    if (!parent) return;
    // Must be read before RawRemove clears it. It marks the place for the undo: for X in A, X, B
    // it is B, and null means X was last.
    ArtObject* next = art->next;
    RawRemove(art);
    Touch(art);
    Touch(parent);
    Touch(next);
    Record([parent, next, art] {
        if (art->parent) RawRemove(art);
        else RawInsert(parent, next, art);
    });
}

// Marks the whole tree, but records a toggle only when the root's state changes. Unlike the raw
// form, it leaves adding to `fLeft` to the caller.
void Document::MarkInDocument(ArtObject* art, bool in)
{
    bool was = art->inDocument;
    Walk(art, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    if (was != in) {
        Touch(art);
        // Applied, the object is in the state it was left in: the toggle flips it.
        Record([this, art] { MarkInDocumentRaw(art, !art->inDocument); });
    }
}

// The form used inside toggles: it records nothing, but lists what leaves so that the end of a
// transaction can free it.
void Document::MarkInDocumentRaw(ArtObject* art, bool in)
{
    Walk(art, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    if (!in) fLeft.push_back(art);
}

// Makes an empty object of one of the listed types and places it; other types give null. Only
// paths start with the document's current style.
ArtObject* Document::NewArt(ai::int16 type, ai::int16 paintOrder, ArtObject* prep)
{
    std::unique_ptr<ArtObject> art;
    switch (type) {
    case kPathArt: {
        auto p = std::make_unique<PathArt>();
        p->style = currentStyle;
        art = std::move(p);
        break;
    }
    case kGroupArt: art = std::make_unique<GroupArt>(); break;
    case kCompoundPathArt: art = std::make_unique<CompoundPathArt>(); break;
    case kTextFrameArt:
    case kLegacyTextArt: art = std::make_unique<TextArt>(type); break;
    case kPlacedArt:
    case kRasterArt: art = std::make_unique<ImageArt>(type); break;
    default: return nullptr;
    }
    return Adopt(std::move(art), paintOrder, prep);
}

ArtObject* Document::Adopt(std::unique_ptr<ArtObject> art, ai::int16 paintOrder, ArtObject* prep)
{
    if (!art || !CanPlace(paintOrder, prep)) return nullptr;
    ArtObject* raw = Own(std::move(art));
    Link(raw, paintOrder, prep);
    if (!raw->parent) {
        fArt.Erase(raw);
        return nullptr;
    }
    // The tree takes the state of its new parent, which may itself be in a detached tree.
    bool in = raw->parent->inDocument;
    Walk(raw, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    Record([this, raw] {
        // Link's toggle (recorded before this one) runs after this one on an undo and before it
        // on a redo: the object is marked out while still linked, and as its parent once linked
        // again.
        MarkInDocumentRaw(raw, !raw->inDocument && raw->parent && raw->parent->inDocument);
    });
    return raw;
}

ArtObject* Document::AdoptDetached(std::unique_ptr<ArtObject> art)
{
    if (!art) return nullptr;
    ArtObject* raw = Own(std::move(art));
    raw->inDocument = false;
    // The hold is what keeps an unlinked root alive: Revert, EndTransaction and TryFreeArt pass
    // over held objects.
    fHeld.insert(raw);
    return raw;
}

// Moves `art` by unlinking it and linking it again, each step with its own toggle. The checks come
// first because the object has left its old place by the time Link runs.
bool Document::Reorder(ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
    if (!IsLive(art) || art->ownerLayer || !CanPlace(paintOrder, prep)) return false;
    // Not into itself or its own contents.
    ArtObject* target = (paintOrder == kPlaceInsideOnTop || paintOrder == kPlaceInsideOnBottom) ? prep
                        : (paintOrder == kPlaceAbove || paintOrder == kPlaceBelow)         ? prep->parent
                                                                                           : nullptr;
    // Climbs from the new parent to its root. Moving a group into its own grandchild would meet
    // the group on the second step up, and is refused because it would close the tree into a loop.
    // The top and bottom orders have no target here, as they go directly into a layer's group.
    for (ArtObject* a = target; a; a = a->parent)
        if (a == art) return false;
    // The climb misses this case, since it starts at the parent of `prep`. Once unlinked, `art`
    // would have neither a parent nor siblings to be placed by.
    if (prep == art) return false;
    Unlink(art);
    Link(art, paintOrder, prep);
    if (!art->parent) return false;
    bool in = art->parent->inDocument;
    if (in != art->inDocument) MarkInDocument(art, in);
    return true;
}

// Copies the nodes depth first, appending each child so that the order is kept. The links are raw
// and not journaled: until the caller places the copy, it is no part of the document.
ArtObject* Document::CopyTree(const ArtObject* art)
{
    ArtObject* copy = Own(CloneNode(art));
    for (const ArtObject* c = art->firstChild; c; c = c->next) RawInsert(copy, nullptr, CopyTree(c));
    if (art->type == kPluginArt) {
        const auto* src = static_cast<const PluginArtObject*>(art);
        auto* dst = static_cast<PluginArtObject*>(copy);
        // The copy gets trees of its own, because FreeTree frees them with their object and a
        // shared one would go while the other object still used it. They have no parent, so they
        // need the hold.
        if (src->result) fHeld.insert(dst->result = CopyTree(src->result));
        if (src->edit) fHeld.insert(dst->edit = CopyTree(src->edit));
    }
    return copy;
}

ArtObject* Document::Duplicate(const ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
    // CopyFrom does not make this check, so it can also copy art that this document does not own.
    if (!art || !IsLive(art)) return nullptr;
    return CopyFrom(art, paintOrder, prep);
}

ArtObject* Document::CopyDetached(const ArtObject* art)
{
    if (!art) return nullptr;
    ArtObject* copy = CopyTree(art);
    fHeld.insert(copy);
    return copy;
}

ArtObject* Document::CopyFrom(const ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
    if (!art || !CanPlace(paintOrder, prep)) return nullptr;
    ArtObject* copy = CopyTree(art);
    Link(copy, paintOrder, prep);
    if (!copy->parent) {
        // The nodes were registered one by one, so the whole tree has to be freed and not just its
        // root.
        FreeTree(copy);
        return nullptr;
    }
    bool in = copy->parent->inDocument;
    Walk(copy, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    // On an undo this runs before Link's toggle: the copy is marked, so it is marked out. On a
    // redo it runs after it: the copy is unmarked and linked again, so it takes its parent's
    // state.
    Record([this, copy] { MarkInDocumentRaw(copy, !copy->inDocument && copy->parent && copy->parent->inDocument); });
    return copy;
}

// Takes `art` out without freeing it, so that a toggle can bring it back. A layer's group is
// refused, as is an object that is already out and unlinked.
void Document::Dispose(ArtObject* art)
{
    if (!IsLive(art) || art->ownerLayer || (!art->inDocument && !art->parent)) return;
    Unlink(art);
    MarkInDocument(art, false);
    fLeft.push_back(art);
}

void Document::SetAttributes(ArtObject* art, ai::int32 mask, ai::int32 value)
{
    // Only bits set in `mask` change. With attributes 0110, mask 0011 and value 0001, the first
    // part keeps 0100, the second gives 0001, and the result is 0101.
    Set(art->attributes, (art->attributes & ~mask) | (value & mask));
}

void Document::SetSegments(PathArt* path, std::vector<AIPathSegment> segments)
{
    // `other` starts with the old segments, and each run swaps it with the path's, so it holds
    // whichever version is not in use. The lambda must be mutable for that.
    if (fInTransaction) Record([path, other = path->segments]() mutable { std::swap(path->segments, other); });
    path->segments = std::move(segments);
}

// Text keeps a style of its own while paths point to shared records. For a compound path only the
// direct members that are paths are set; other types are left as they are.
void Document::SetStyle(ArtObject* art, const AIPathStyle& style)
{
    switch (art->type) {
    case kPathArt: Set(static_cast<PathArt*>(art)->style, fStyles.Share(style)); break;
    case kTextFrameArt:
    case kLegacyTextArt: Set(static_cast<TextArt*>(art)->style, style); break;
    case kCompoundPathArt: {
        SharedPathStyle shared = fStyles.Share(style);  // one record for all the members
        for (ArtObject* m = art->firstChild; m; m = m->next)
            if (m->type == kPathArt) Set(static_cast<PathArt*>(m)->style, shared);
        break;
    }
    default: break;
    }
}

// ------------------------------------------------------------------ colours and friends

CustomColor* Document::FindCustomColor(const std::string& name) const
{
    // Gives the first exact match among the listed colours. A deleted one is not found, even while
    // a step keeps it alive.
    for (CustomColor* c : fCustomColors)
        if (c->name == name) return c;
    return nullptr;
}

CustomColor* Document::NewCustomColor(const std::string& name, const AICustomColor& definition)
{
    auto owned = std::make_unique<CustomColor>();
    CustomColor* c = owned.get();
    fOwnedColors.push_back(std::move(owned));
    c->name = name;
    c->definition = definition;
    c->inDocument = true;
    fCustomColors.push_back(c);
    TouchIn(fRefs.colors, c);
    // The index is worked out after the push, so it is the colour's own place: the third colour
    // gets 2.
    Record([this, c, index = (long)fCustomColors.size() - 1] { ToggleIn(fCustomColors, c, index); });
    return c;
}

// Takes the colour off the list only. The record stays in `fOwnedColors`, so the toggle can put
// the same pointer back at its old index.
void Document::DeleteCustomColor(CustomColor* color)
{
    auto it = std::find(fCustomColors.begin(), fCustomColors.end(), color);
    if (it == fCustomColors.end()) return;
    long index = it - fCustomColors.begin();
    fCustomColors.erase(it);
    color->inDocument = false;
    TouchIn(fRefs.colors, color);
    Record([this, color, index] { ToggleIn(fCustomColors, color, index); });
}

Swatch* Document::InsertSwatch(int index)
{
    // An index equal to the size is allowed and appends; RemoveSwatch must refuse it, as there is
    // no swatch there.
    if (index < 0 || index > (int)fSwatches.size()) return nullptr;
    auto owned = std::make_unique<Swatch>();
    Swatch* s = owned.get();
    fOwnedSwatches.push_back(std::move(owned));
    s->color = NoColor();
    s->inDocument = true;
    fSwatches.insert(fSwatches.begin() + index, s);
    TouchIn(fRefs.swatches, s);
    Record([this, s, index] { ToggleIn(fSwatches, s, (long)index); });
    return s;
}

void Document::RemoveSwatch(int index)
{
    if (index < 0 || index >= (int)fSwatches.size()) return;
    Swatch* s = fSwatches[index];
    fSwatches.erase(fSwatches.begin() + index);
    s->inDocument = false;
    TouchIn(fRefs.swatches, s);
    Record([this, s, index] { ToggleIn(fSwatches, s, (long)index); });
}

Gradient* Document::NewGradient()
{
    auto owned = std::make_unique<Gradient>();
    Gradient* gr = owned.get();
    fOwnedGradients.push_back(std::move(owned));
    AIGradientStop white{50, 0, GrayColor(0), 1}, black{50, 100, GrayColor(1), 1};
    gr->stops = {white, black};
    gr->inDocument = true;
    fGradients.push_back(gr);
    TouchIn(fRefs.gradients, gr);
    Record([this, gr, index = (long)fGradients.size() - 1] { ToggleIn(fGradients, gr, index); });
    return gr;
}

// A gradient that is not listed is ignored, so a second delete records no second toggle.
void Document::DeleteGradient(Gradient* gradient)
{
    auto it = std::find(fGradients.begin(), fGradients.end(), gradient);
    if (it == fGradients.end()) return;
    long index = it - fGradients.begin();
    fGradients.erase(it);
    gradient->inDocument = false;
    TouchIn(fRefs.gradients, gradient);
    Record([this, gradient, index] { ToggleIn(fGradients, gradient, index); });
}

Symbol* Document::NewSymbol(const std::string& name, GroupArt* definition)
{
    auto owned = std::make_unique<Symbol>();
    Symbol* s = owned.get();
    s->name = name;
    s->art = definition;
    // The hold keeps the definition from being freed when it is not linked into the document.
    if (definition && IsLive(definition)) fHeld.insert(definition);
    fOwnedSymbols.push_back(std::move(owned));
    fSymbols.push_back(s);
    // The closure carries its own state in `in`, which starts true because the symbol has just
    // been listed, and turns over on each run.
    Record([this, s, index = (long)fSymbols.size() - 1, in = true]() mutable {
        if (in) EraseFrom(fSymbols, s);
        else fSymbols.insert(fSymbols.begin() + index, s);
        in = !in;
    });
    return s;
}

}  // namespace zvhost
