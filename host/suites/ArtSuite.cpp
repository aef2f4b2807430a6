// The AI Art suite: creating, moving, copying and deleting art, its links, attributes, bounds
// and name, over the document model (every change journaled).
#include "AIArt.h"
#include "formats/PaintWalk.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {

// Where an order with no prep object lands: the top or bottom of the current layer.
bool ResolvePlacement(Document* doc, ai::int16& order, AIArtHandle& prep)
{
    // A given prep object is left as it is; whether the order makes sense relative to it is for
    // the document call that follows to decide.
    if (prep) return true;
    if (order == kPlaceInsideOnTop || order == kPlaceInsideOnBottom) {
        if (!doc->CurrentLayer()) return false;
        prep = doc->CurrentLayer()->group;
        return true;
    }
    // These two orders need no reference object, so prep stays null. Any other order without one,
    // such as placing above or below an object, is refused.
    return order == kPlaceAboveAll || order == kPlaceBelowAll;
}

namespace {

// The result is cleared before anything else is checked, so a failing call leaves null in it and
// not an old handle. The other calls here that hand out art or a layer do the same.
ASErr NewArt(ai::int16 type, ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* newArt)
{
    if (!newArt) return kBadParameterErr;
    *newArt = nullptr;
    // The prep object decides which document gets the art, even when another one is current. That
    // is also why a missing document is a bad parameter with a prep and kNoDocumentErr without
    // one.
    Document* doc = prep ? DocOfArt(prep) : CurrentDoc();
    if (!doc) return prep ? kBadParameterErr : kNoDocumentErr;
    if (!ResolvePlacement(doc, paintOrder, prep)) return kBadParameterErr;
    ArtObject* art = doc->NewArt(type, paintOrder, prep);
    if (!art) return kBadParameterErr;
    // The document is marked as modified only once the art exists, so a refused placement does not
    // make it look edited.
    MarkModified(doc);
    *newArt = art;
    return kNoErr;
}

ASErr DisposeArt(AIArtHandle art)
{
    Document* doc = DocOfArt(art);
    if (!doc || art->ownerLayer) return kBadParameterErr;  // a layer's group goes with its layer
    // Disposing of the same art twice thus succeeds the second time without marking the document
    // as modified. Art that is out of the document but still has a parent goes on to Dispose.
    if (!art->inDocument && !art->parent) return kNoErr;   // already disposed
    doc->Dispose(art);
    MarkModified(doc);
    return kNoErr;
}

ASErr ReorderArt(AIArtHandle art, ai::int16 paintOrder, AIArtHandle prep)
{
    Document* doc = DocOfArt(art);
    // Art and prep must belong to the same document. With no prep, the placement is resolved in
    // the art's own document, so an inside order lands in that document's current layer and not in
    // the one of the current document.
    if (!doc || (prep && DocOfArt(prep) != doc)) return kBadParameterErr;
    if (!ResolvePlacement(doc, paintOrder, prep)) return kBadParameterErr;
    if (!doc->Reorder(art, paintOrder, prep)) return kBadParameterErr;
    MarkModified(doc);
    return kNoErr;
}

ASErr DuplicateArt(AIArtHandle art, ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* newArt)
{
    if (!newArt) return kBadParameterErr;
    *newArt = nullptr;
    Document* doc = DocOfArt(art);
    if (!doc || (prep && DocOfArt(prep) != doc)) return kBadParameterErr;
    // Order and prep are passed by reference: a null prep can come back as the current layer's
    // group, and Duplicate must get that resolved value.
    if (!ResolvePlacement(doc, paintOrder, prep)) return kBadParameterErr;
    ArtObject* copy = doc->Duplicate(art, paintOrder, prep);
    if (!copy) return kBadParameterErr;
    MarkModified(doc);
    *newArt = copy;
    return kNoErr;
}

ASErr GetFirstArtOfLayer(AILayerHandle layer, AIArtHandle* art)
{
    if (!art) return kBadParameterErr;
    *art = nullptr;
    if (!DocOfLayer(layer)) return kBadParameterErr;
    *art = static_cast<Layer*>(layer)->group;
    return kNoErr;
}

ASErr GetLayerOfArt(AIArtHandle art, AILayerHandle* layer)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    *layer = doc->LayerOf(art);
    return kNoErr;
}

ASErr GetArtType(AIArtHandle art, ai::int16* type)
{
    if (!type || !DocOfArt(art)) return kBadParameterErr;
    *type = art->type;
    return kNoErr;
}

// Bits outside the mask come back as zero, so a caller learns nothing about attributes it did not
// ask for.
ASErr GetArtUserAttr(AIArtHandle art, ai::int32 mask, ai::int32* attr)
{
    if (!attr || !DocOfArt(art)) return kBadParameterErr;
    // The clip bit is read from the art's style, a record elsewhere in memory: only when asked.
    *attr = ((mask & kArtIsClipMask) ? UserAttributes(art) : UserAttributesExceptClip(art)) & mask;
    return kNoErr;
}

// The clip bit lives in the path style and the others in the art's attributes, so a mask naming
// both is handled in two steps. Bits of value outside the mask are ignored, and a step that would
// change nothing neither writes nor marks the document as modified.
ASErr SetArtUserAttr(AIArtHandle art, ai::int32 mask, ai::int32 value)
{
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    if (mask & kArtIsClipMask) {
        bool clip = (value & kArtIsClipMask) != 0;
        if (IsClipArt(art) != clip) {
            SetClipArt(doc, art, clip);
            MarkModified(doc);
        }
    }
    // The clip bit is taken out here because it was dealt with above. A mask of only
    // kArtIsClipMask leaves 0, and the second step is skipped.
    ai::int32 own = mask & ~kArtIsClipMask;
    if (own && (art->attributes & own) != (value & own)) {
        doc->SetAttributes(art, own, value);
        // Selecting is not an edit of the document.
        if (own & ~kArtSelected) MarkModified(doc);
    }
    return kNoErr;
}

ASErr GetArtParent(AIArtHandle art, AIArtHandle* parent)
{
    if (!parent) return kBadParameterErr;
    *parent = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    *parent = art->parent;  // a layer's group has none
    return kNoErr;
}

// Null with kNoErr means either an empty container or art that is not a container; the art's type
// tells the two apart.
ASErr GetArtFirstChild(AIArtHandle art, AIArtHandle* child)
{
    if (!child) return kBadParameterErr;
    *child = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    // Text, plug-in art and symbols keep their inner art private.
    if (art->IsContainer()) *child = art->firstChild;
    return kNoErr;
}

// Siblings run from front to back, so this is the next object behind; the last one gives null with
// kNoErr.
ASErr GetArtSibling(AIArtHandle art, AIArtHandle* sibling)
{
    if (!sibling) return kBadParameterErr;
    *sibling = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    *sibling = art->next;
    return kNoErr;
}

ASErr GetArtPriorSibling(AIArtHandle art, AIArtHandle* sibling)
{
    if (!sibling) return kBadParameterErr;
    *sibling = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    *sibling = art->prev;
    return kNoErr;
}

// Art with nothing to measure is not an error: it answers kNoErr with a rectangle of four zeros.
ASErr GetArtBounds(AIArtHandle art, AIRealRect* bounds)
{
    if (!bounds || !DocOfArt(art)) return kBadParameterErr;
    // The bounds the writers give the art, so that what a plug-in measures is what is written.
    Box b = ArtOutputBounds(*art);
    *bounds = b.empty ? AIRealRect{0, 0, 0, 0} : b.Rect();
    return kNoErr;
}

// A handle that belongs to no document answers false, not an error code. The second argument has
// no effect on the answer.
AIBoolean ValidArt(AIArtHandle art, AIBoolean /*searchAllLayerLists*/)
{
    Document* doc = DocOfArt(art);
    return doc && doc->IsValid(art);
}

// These names are made up on request and never stored in the art, so the art's own name stays
// empty and GetArtName can still report it as a default.
const char* DefaultName(const ArtObject* art)
{
    switch (art->type) {
    case kGroupArt: return "<Group>";
    case kPathArt: return "<Path>";
    case kCompoundPathArt: return "<Compound Path>";
    case kPlacedArt: return "<Linked File>";
    case kMysteryPathArt: return "<Mystery Path>";
    case kRasterArt: return "<Image>";
    case kPluginArt: return "<Plug-in Art>";
    case kMeshArt: return "<Mesh>";
    case kTextFrameArt:
    case kLegacyTextArt: return "<Text>";
    case kSymbolArt: return "<Symbol>";
    default: return "<Object>";
    }
}

// The art's own name comes first, then the layer's title for a layer's group, then the name for
// its type. A layer's title still counts as a default name, since the group itself has none. The
// flag pointer may be null, and name is left untouched when the art is refused.
ASErr GetArtName(AIArtHandle art, ai::UnicodeString& name, ASBoolean* isDefaultName)
{
    if (!DocOfArt(art)) return kBadParameterErr;
    bool isDefault = art->name.empty();
    if (!isDefault) name = ai::UnicodeString::FromUTF8(art->name);
    else if (art->ownerLayer) name = ai::UnicodeString::FromUTF8(art->ownerLayer->title);
    else name = ai::UnicodeString(DefaultName(art));
    if (isDefaultName) *isDefaultName = isDefault;
    return kNoErr;
}

ASErr SetArtName(AIArtHandle art, const ai::UnicodeString& name)
{
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    // Setting the name it already has changes nothing and does not mark the document as modified.
    // An empty name brings the default back in GetArtName.
    if (art->name != name.as_UTF8()) {
        doc->Set(art->name, name.as_UTF8());
        MarkModified(doc);
    }
    return kNoErr;
}

// The entries are matched to the suite's members by position, so their order must follow the
// declaration of AIArtSuite; two calls with the same signature could be swapped without a compile
// error.
AIArtSuite sArt = {
    ZV_SUITE_CALL(NewArt),
    ZV_SUITE_CALL(DisposeArt),
    ZV_SUITE_CALL(ReorderArt),
    ZV_SUITE_CALL(DuplicateArt),
    ZV_SUITE_CALL(GetFirstArtOfLayer),
    ZV_SUITE_CALL(GetLayerOfArt),
    ZV_SUITE_CALL(GetArtType),
    ZV_SUITE_CALL(GetArtUserAttr),
    ZV_SUITE_CALL(SetArtUserAttr),
    ZV_SUITE_CALL(GetArtParent),
    ZV_SUITE_CALL(GetArtFirstChild),
    ZV_SUITE_CALL(GetArtSibling),
    ZV_SUITE_CALL(GetArtPriorSibling),
    ZV_SUITE_CALL(GetArtBounds),
    ZV_SUITE_CALL(ValidArt),
    ZV_SUITE_CALL(GetArtName),
    ZV_SUITE_CALL(SetArtName),
};

}  // namespace

// The registry is handed the address of the table, which has static storage and so stays valid for
// the whole run.
void RegisterArtSuite(SuiteRegistry& registry) { registry.Add(kAIArtSuite, kAIArtSuiteVersion, &sArt); }

}  // namespace zvhost
