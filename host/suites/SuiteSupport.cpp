/*
 * Turns the handles that plug-ins pass in into model objects by asking the current host and its
 * open documents, and answers null when there is no host or no match. The clip functions read and
 * write a flag kept in the art's style, and the attribute functions merge that flag with the art's
 * own bits and its layer's state. Changes are made through the document's SetStyle and Set instead
 * of by writing the fields directly.
 */
#include "suites/SuiteSupport.h"

#include <algorithm>

namespace zvhost {

Document* CurrentDoc()
{
    Host* h = CurrentHost();
    return h ? h->CurrentDocument() : nullptr;
}

Document* DocOfArt(const ArtObject* art)
{
    Host* h = CurrentHost();
    return h ? h->DocumentOf(art) : nullptr;
}

Document* DocOfLayer(AILayerHandle layer)
{
    Host* h = CurrentHost();
    if (!h || !layer) return nullptr;
    // The cast pointer is only compared with the layers of each document; nothing is read through
    // it, so a stale handle simply matches nothing.
    auto* l = static_cast<Layer*>(layer);
    for (const auto& d : h->Documents()) {
        const auto& layers = d->Layers();
        if (std::find(layers.begin(), layers.end(), l) != layers.end()) return d.get();
    }
    return nullptr;
}

namespace {
// The search shared by FindColor, FindSwatch and FindGradient; list picks which of a document's
// vectors to look in. *owner is written only on a match, so callers that pass it set it to null
// first.
template <class T, class H, class List>
T* FindIn(H handle, Document** owner, List list)
{
    Host* h = CurrentHost();
    if (!h || !handle) return nullptr;
    auto* x = static_cast<T*>(handle);
    for (const auto& d : h->Documents()) {
        const auto& v = list(*d);
        if (std::find(v.begin(), v.end(), x) != v.end()) {
            if (owner) *owner = d.get();
            return x;
        }
    }
    return nullptr;
}
}  // namespace

CustomColor* FindColor(AICustomColorHandle handle, Document** owner)
{
    // The lambda names its reference return type because a deduced one would be a value, copying
    // the whole vector for each document searched.
    return FindIn<CustomColor>(handle, owner, [](const Document& d) -> const std::vector<CustomColor*>& { return d.CustomColors(); });
}

Swatch* FindSwatch(AISwatchRef handle, Document** owner)
{
    return FindIn<Swatch>(handle, owner, [](const Document& d) -> const std::vector<Swatch*>& { return d.Swatches(); });
}

Gradient* FindGradient(AIGradientHandle handle, Document** owner)
{
    return FindIn<Gradient>(handle, owner, [](const Document& d) -> const std::vector<Gradient*>& { return d.Gradients(); });
}

Document* DocFromHandle(AIDocumentHandle handle)
{
    Host* h = CurrentHost();
    if (!h || !handle) return nullptr;
    auto* doc = static_cast<Document*>(handle);
    // The host is asked whether the pointer is one of its open documents before it is handed on,
    // so the handle of a closed document gives null.
    return h->IsOpen(doc) ? doc : nullptr;
}

AIDocumentHandle HandleOf(Document* doc) { return doc; }

bool IsClipArt(const ArtObject* art)
{
    if (!art) return false;
    switch (art->type) {
    case kPathArt: return static_cast<const PathArt*>(art)->style->clip;
    // The first member speaks for the whole compound path, which works because SetClipArt sets
    // every member alike. A compound path without members is not a clip.
    case kCompoundPathArt: return art->firstChild && IsClipArt(art->firstChild);
    case kTextFrameArt:
    case kLegacyTextArt: return static_cast<const TextArt*>(art)->style.clip;
    default: return false;
    }
}

// Unlike IsClipArt, this needs a non-null art, whose type is read at once.
void SetClipArt(Document* doc, ArtObject* art, bool clip)
{
    switch (art->type) {
    case kPathArt:
    case kTextFrameArt:
    case kLegacyTextArt: {
        const AIPathStyle& style =
            art->type == kPathArt ? static_cast<PathArt*>(art)->style.get() : static_cast<TextArt*>(art)->style;
        // Art already in the wanted state is left alone, so no needless style change is made. The
        // conversion to bool lets any nonzero flag count as set.
        if (bool(style.clip) == clip) return;
        // The style is changed in a copy and handed over whole, so that the document makes the
        // change itself.
        AIPathStyle changed = style;
        changed.clip = clip;
        doc->SetStyle(art, changed);
        break;
    }
    case kCompoundPathArt:
        for (ArtObject* m = art->firstChild; m; m = m->next) SetClipArt(doc, m, clip);
        break;
    default: break;
    }
}

ai::int32 UserAttributesExceptClip(const ArtObject* art)
{
    // The stored clip bit is dropped because the style decides it; UserAttributes adds it back
    // from IsClipArt.
    ai::int32 v = art->attributes & ~kArtIsClipMask;
    // The layer's state only adds bits. A group with its own kArtHidden stays hidden even when its
    // layer is visible.
    if (const Layer* layer = art->ownerLayer) {
        if (!layer->editable) v |= kArtLocked;
        if (!layer->visible) v |= kArtHidden;
    }
    return v;
}

ai::int32 UserAttributes(const ArtObject* art)
{
    return UserAttributesExceptClip(art) | (IsClipArt(art) ? kArtIsClipMask : 0);
}

void MarkModified(Document* doc)
{
    // Only the first change writes the flag; later ones find it set and add nothing to the
    // journal. A null document is ignored.
    if (doc && !doc->modified) doc->Set(doc->modified, true);
}

}  // namespace zvhost
