#include "model/Document.h"

#include <algorithm>

namespace zvhost {

namespace {

// Copies the fields of one object (not its links or children) into a new object of its type.
std::unique_ptr<ArtObject> CloneNode(const ArtObject* a)
{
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
    case kPluginArt: {
        auto p = std::make_unique<PluginArtObject>();
        p->pluginName = static_cast<const PluginArtObject*>(a)->pluginName;
        p->parameters = static_cast<const PluginArtObject*>(a)->parameters;
        c = std::move(p);
        break;
    }
    default: {
        auto o = std::make_unique<OpaqueArt>(a->type);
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
    art->parent = art->prev = art->next = nullptr;
}

template <class T>
void EraseFrom(std::vector<T*>& v, T* x)
{
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

Document::Document()
{
    currentStyle = DefaultPathStyle();
    artboards.push_back({{0, 792, 612, 0}});  // US Letter until the document says otherwise
}

Document::~Document() = default;

// ------------------------------------------------------------------ transactions

void Document::Record(std::function<void()> inverse)
{
    if (fInTransaction) fJournal.push_back(std::move(inverse));
}

void Document::BeginTransaction()
{
    fInTransaction = true;
    fJournal.clear();
    fMade.clear();
}

void Document::Revert()
{
    // Inverses must not journal themselves.
    bool was = fInTransaction;
    fInTransaction = false;
    for (auto it = fJournal.rbegin(); it != fJournal.rend(); ++it) (*it)();
    fJournal.clear();
    fInTransaction = was;
    // Free the roots of what was made and is now out of the tree (their contents go with them).
    // A layer's own group stays: its layer record lives until the transaction ends.
    bool freed = false;
    for (ArtObject* art : fMade)
        if (fArt.Contains(art) && !art->parent && !art->inDocument && !art->ownerLayer && !fHeld.count(art)) {
            FreeTree(art);
            freed = true;
        }
    fMade.clear();
    if (freed)
        fLeft.erase(std::remove_if(fLeft.begin(), fLeft.end(), [this](ArtObject* a) { return !fArt.Contains(a); }),
                    fLeft.end());
}

void Document::EndTransaction()
{
    fInTransaction = false;
    fJournal.clear();
    fMade.clear();
    // Free what left the document for good. Only roots of detached trees are freed here; their
    // contents go with them.
    std::vector<ArtObject*> left;
    left.swap(fLeft);
    for (ArtObject* art : left) {
        if (!fArt.Contains(art) || art->inDocument || art->parent || fHeld.count(art)) continue;
        FreeTree(art);
    }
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

void Document::FreeTree(ArtObject* art)
{
    for (ArtObject* c = art->firstChild; c;) {
        ArtObject* n = c->next;
        FreeTree(c);
        c = n;
    }
    if (art->type == kPluginArt) {
        auto* p = static_cast<PluginArtObject*>(art);
        for (ArtObject* held : {p->result, p->edit})
            if (held && fArt.Contains(held)) {
                fHeld.erase(held);
                FreeTree(held);
            }
    }
    fArt.Erase(art);
}

// ------------------------------------------------------------------ layers

int Document::LayerIndex(const Layer* layer) const
{
    for (size_t i = 0; i < fLayers.size(); ++i)
        if (fLayers[i] == layer) return (int)i;
    return -1;
}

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
    group->ownerLayer = layer;
    layer->group = static_cast<GroupArt*>(Own(std::move(group)));
    layer->group->inDocument = true;
    layer->inDocument = true;
    fLayers.insert(fLayers.begin() + (long)index, layer);
    Record([this, layer] {
        EraseFrom(fLayers, layer);
        layer->inDocument = false;
        MarkInDocument(layer->group, false);
        fLeft.push_back(layer->group);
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
    fLeft.push_back(layer->group);
    Record([this, layer, index] {
        fLayers.insert(fLayers.begin() + index, layer);
        layer->inDocument = true;
        MarkInDocument(layer->group, true);
    });
    if (fCurrentLayer == layer) SetCurrentLayer(fLayers.empty() ? nullptr : fLayers[std::min<size_t>(index, fLayers.size() - 1)]);
}

// ------------------------------------------------------------------ art

ArtObject* Document::Own(std::unique_ptr<ArtObject> art)
{
    ArtObject* raw = fArt.Insert(std::move(art));
    if (fInTransaction) fMade.push_back(raw);
    return raw;
}

Layer* Document::LayerOf(const ArtObject* art) const
{
    if (!art) return nullptr;
    while (art->parent) art = art->parent;
    return art->ownerLayer;
}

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
        if (!parent) return;
        before = paintOrder == kPlaceAboveAll ? parent->firstChild : nullptr;
        break;
    }
    case kPlaceAbove: parent = prep->parent; before = prep; break;
    case kPlaceBelow: parent = prep->parent; before = prep->next; break;
    case kPlaceInsideOnTop: parent = prep; before = prep->firstChild; break;
    case kPlaceInsideOnBottom: parent = prep; before = nullptr; break;
    default: return;
    }
    RawInsert(parent, before, art);
    Record([art] { RawRemove(art); });
}

void Document::Unlink(ArtObject* art)
{
    ArtObject* parent = art->parent;
    if (!parent) return;
    ArtObject* next = art->next;
    RawRemove(art);
    Record([parent, next, art] { RawInsert(parent, next, art); });
}

void Document::MarkInDocument(ArtObject* art, bool in)
{
    bool was = art->inDocument;
    Walk(art, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    if (was != in) Record([this, art, was] { MarkInDocumentRaw(art, was); });
}

void Document::MarkInDocumentRaw(ArtObject* art, bool in)
{
    Walk(art, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    if (!in) fLeft.push_back(art);
}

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
    bool in = raw->parent->inDocument;
    Walk(raw, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    Record([this, raw] {
        // Link's inverse (recorded before this one) runs after: mark the object out here.
        MarkInDocumentRaw(raw, false);
    });
    return raw;
}

ArtObject* Document::AdoptDetached(std::unique_ptr<ArtObject> art)
{
    if (!art) return nullptr;
    ArtObject* raw = Own(std::move(art));
    raw->inDocument = false;
    fHeld.insert(raw);
    return raw;
}

bool Document::Reorder(ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
    if (!IsLive(art) || art->ownerLayer || !CanPlace(paintOrder, prep)) return false;
    // Not into itself or its own contents.
    ArtObject* target = (paintOrder == kPlaceInsideOnTop || paintOrder == kPlaceInsideOnBottom) ? prep
                        : (paintOrder == kPlaceAbove || paintOrder == kPlaceBelow)         ? prep->parent
                                                                                           : nullptr;
    for (ArtObject* a = target; a; a = a->parent)
        if (a == art) return false;
    if (prep == art) return false;
    Unlink(art);
    Link(art, paintOrder, prep);
    if (!art->parent) return false;
    bool in = art->parent->inDocument;
    if (in != art->inDocument) MarkInDocument(art, in);
    return true;
}

ArtObject* Document::CopyTree(const ArtObject* art)
{
    ArtObject* copy = Own(CloneNode(art));
    for (const ArtObject* c = art->firstChild; c; c = c->next) RawInsert(copy, nullptr, CopyTree(c));
    if (art->type == kPluginArt) {
        const auto* src = static_cast<const PluginArtObject*>(art);
        auto* dst = static_cast<PluginArtObject*>(copy);
        if (src->result) fHeld.insert(dst->result = CopyTree(src->result));
        if (src->edit) fHeld.insert(dst->edit = CopyTree(src->edit));
    }
    return copy;
}

ArtObject* Document::Duplicate(const ArtObject* art, ai::int16 paintOrder, ArtObject* prep)
{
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
        FreeTree(copy);
        return nullptr;
    }
    bool in = copy->parent->inDocument;
    Walk(copy, [in](ArtObject* a) {
        a->inDocument = in;
        return true;
    });
    Record([this, copy] { MarkInDocumentRaw(copy, false); });
    return copy;
}

void Document::Dispose(ArtObject* art)
{
    if (!IsLive(art) || art->ownerLayer || (!art->inDocument && !art->parent)) return;
    Unlink(art);
    MarkInDocument(art, false);
    fLeft.push_back(art);
}

void Document::SetAttributes(ArtObject* art, ai::int32 mask, ai::int32 value)
{
    Set(art->attributes, (art->attributes & ~mask) | (value & mask));
}

void Document::SetSegments(PathArt* path, std::vector<AIPathSegment> segments)
{
    if (fInTransaction) Record([path, old = path->segments]() mutable { path->segments = std::move(old); });
    path->segments = std::move(segments);
}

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
    Record([this, c] {
        EraseFrom(fCustomColors, c);
        c->inDocument = false;
    });
    return c;
}

void Document::DeleteCustomColor(CustomColor* color)
{
    auto it = std::find(fCustomColors.begin(), fCustomColors.end(), color);
    if (it == fCustomColors.end()) return;
    long index = it - fCustomColors.begin();
    fCustomColors.erase(it);
    color->inDocument = false;
    Record([this, color, index] {
        fCustomColors.insert(fCustomColors.begin() + index, color);
        color->inDocument = true;
    });
}

Swatch* Document::InsertSwatch(int index)
{
    if (index < 0 || index > (int)fSwatches.size()) return nullptr;
    auto owned = std::make_unique<Swatch>();
    Swatch* s = owned.get();
    fOwnedSwatches.push_back(std::move(owned));
    s->color = NoColor();
    s->inDocument = true;
    fSwatches.insert(fSwatches.begin() + index, s);
    Record([this, s] {
        EraseFrom(fSwatches, s);
        s->inDocument = false;
    });
    return s;
}

void Document::RemoveSwatch(int index)
{
    if (index < 0 || index >= (int)fSwatches.size()) return;
    Swatch* s = fSwatches[index];
    fSwatches.erase(fSwatches.begin() + index);
    s->inDocument = false;
    Record([this, s, index] {
        fSwatches.insert(fSwatches.begin() + index, s);
        s->inDocument = true;
    });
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
    Record([this, gr] {
        EraseFrom(fGradients, gr);
        gr->inDocument = false;
    });
    return gr;
}

void Document::DeleteGradient(Gradient* gradient)
{
    auto it = std::find(fGradients.begin(), fGradients.end(), gradient);
    if (it == fGradients.end()) return;
    long index = it - fGradients.begin();
    fGradients.erase(it);
    gradient->inDocument = false;
    Record([this, gradient, index] {
        fGradients.insert(fGradients.begin() + index, gradient);
        gradient->inDocument = true;
    });
}

Symbol* Document::NewSymbol(const std::string& name, GroupArt* definition)
{
    auto owned = std::make_unique<Symbol>();
    Symbol* s = owned.get();
    s->name = name;
    s->art = definition;
    if (definition && IsLive(definition)) fHeld.insert(definition);
    fOwnedSymbols.push_back(std::move(owned));
    fSymbols.push_back(s);
    Record([this, s] { EraseFrom(fSymbols, s); });
    return s;
}

}  // namespace zvhost
