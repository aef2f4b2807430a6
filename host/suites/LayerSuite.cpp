// The AI Layer suite. Titles, order, insertion and deletion and the current layer are journaled;
// the five flags (visible, preview, editable, printed, template) are not: a revert leaves them as
// they are, as the application the plug-ins were written for does, and plug-ins restore them.
#include "AILayer.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Changes only the static type and checks nothing, so callers validate the handle with DocOfLayer
// before they read through the result. A null handle stays null, which InsertLayer relies on.
Layer* L(AILayerHandle h) { return static_cast<Layer*>(h); }

ASErr CountLayers(ai::int32* count)
{
    if (!count) return kBadParameterErr;
    *count = 0;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *count = (ai::int32)doc->Layers().size();
    return kNoErr;
}

ASErr GetNthLayer(ai::int32 index, AILayerHandle* layer)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // Layers are numbered from 0 in the order of the document's list, up to one less than
    // CountLayers answers.
    if (index < 0 || index >= (ai::int32)doc->Layers().size()) return kBadParameterErr;
    *layer = doc->Layers()[(size_t)index];
    return kNoErr;
}

ASErr GetFirstLayer(AILayerHandle* layer)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // A document without layers is no error: the handle stays null and the call answers kNoErr.
    if (!doc->Layers().empty()) *layer = doc->Layers().front();
    return kNoErr;
}

ASErr GetNextLayer(AILayerHandle layer, AILayerHandle* next)
{
    if (!next) return kBadParameterErr;
    *next = nullptr;
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // Steps to the following index in the layer's own document. With 3 layers, the last has index
    // 2, so i is 3, the test below fails and next stays null with kNoErr. A loop that starts at
    // GetFirstLayer therefore ends on a null handle, not on an error.
    size_t i = (size_t)doc->LayerIndex(L(layer)) + 1;
    if (i < doc->Layers().size()) *next = doc->Layers()[i];
    return kNoErr;
}

ASErr GetCurrentLayer(AILayerHandle* layer)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *layer = doc->CurrentLayer();
    return kNoErr;
}

ASErr SetCurrentLayer(AILayerHandle layer)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // The document comes from the layer handle, not from CurrentDoc, so the layer becomes current
    // in the document it belongs to.
    doc->SetCurrentLayer(L(layer));
    return kNoErr;
}

ASErr GetLayerByTitle(AILayerHandle* layer, const ai::UnicodeString& title)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // The match is exact, and the first layer in list order wins when several share a title. When
    // none matches, the call still answers kNoErr with a null handle, so callers must test the
    // handle as well as the error.
    for (Layer* l : doc->Layers())
        if (l->title == title.as_UTF8()) {
            *layer = l;
            break;
        }
    return kNoErr;
}

ASErr InsertLayer(AILayerHandle prep, ai::int16 paintOrder, AILayerHandle* layer)
{
    if (!layer) return kBadParameterErr;
    *layer = nullptr;
    // A reference layer decides the document; without one the current document is used. The next
    // line tells the two failures apart: a bad reference layer is a parameter error, a missing
    // document is kNoDocumentErr.
    Document* doc = prep ? DocOfLayer(prep) : CurrentDoc();
    if (!doc) return prep ? kBadParameterErr : kNoDocumentErr;
    // Above and below are relative to a layer, so they need prep. Other paint orders may come with
    // a null prep and are left to Document::InsertLayer to judge.
    if ((paintOrder == kPlaceAbove || paintOrder == kPlaceBelow) && !prep) return kBadParameterErr;
    // The default title counts the layers before the insertion: with 3 layers the new one is
    // "Layer 4". The number comes from the count alone, not from the titles in use, so titles need
    // not be unique.
    Layer* l = doc->InsertLayer(L(prep), paintOrder, "Layer " + std::to_string(doc->Layers().size() + 1));
    // Null means that the document did not insert a layer, so the call fails before the document
    // is marked modified.
    if (!l) return kBadParameterErr;
    MarkModified(doc);
    *layer = l;
    return kNoErr;
}

ASErr DeleteLayer(AILayerHandle layer)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // The document was looked up first, while the handle still named a layer; afterwards only doc
    // is used.
    doc->DeleteLayer(L(layer));
    MarkModified(doc);
    return kNoErr;
}

ASErr GetLayerTitle(AILayerHandle layer, ai::UnicodeString& title)
{
    if (!DocOfLayer(layer)) return kBadParameterErr;
    title = ai::UnicodeString::FromUTF8(L(layer)->title);
    return kNoErr;
}

ASErr SetLayerTitle(AILayerHandle layer, const ai::UnicodeString& title)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // Setting the title a layer already has writes nothing to the journal and does not mark the
    // document modified.
    if (L(layer)->title != title.as_UTF8()) {
        doc->Set(L(layer)->title, title.as_UTF8());
        MarkModified(doc);
    }
    return kNoErr;
}

// The flag is chosen by a pointer to member, so the five getters below share this one validation
// and read; SetFlag does the same for the setters.
ASErr GetFlag(AILayerHandle layer, bool Layer::*flag, AIBoolean* value)
{
    if (!value) return kBadParameterErr;
    if (!DocOfLayer(layer)) return kBadParameterErr;
    *value = L(layer)->*flag;
    return kNoErr;
}

// Not journaled on purpose (see the top of this file).
ASErr SetFlag(AILayerHandle layer, bool Layer::*flag, AIBoolean value)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // Comparing with zero turns any non-zero AIBoolean into true, so passing 2 for a flag that is
    // already true counts as no change. A real change is written directly but still marks the
    // document modified.
    if (L(layer)->*flag != (value != 0)) {
        L(layer)->*flag = value != 0;
        MarkModified(doc);
    }
    return kNoErr;
}

ASErr GetLayerVisible(AILayerHandle layer, AIBoolean* v) { return GetFlag(layer, &Layer::visible, v); }
ASErr SetLayerVisible(AILayerHandle layer, AIBoolean v) { return SetFlag(layer, &Layer::visible, v); }
ASErr GetLayerPreview(AILayerHandle layer, AIBoolean* v) { return GetFlag(layer, &Layer::preview, v); }
ASErr SetLayerPreview(AILayerHandle layer, AIBoolean v) { return SetFlag(layer, &Layer::preview, v); }
ASErr GetLayerEditable(AILayerHandle layer, AIBoolean* v) { return GetFlag(layer, &Layer::editable, v); }
ASErr SetLayerEditable(AILayerHandle layer, AIBoolean v)
{
    // In isolation mode the other layers cannot be unlocked.
    Document* doc = DocOfLayer(layer);
    // Only a non-zero v is refused, even for a layer that is already editable; locking stays
    // possible in isolation mode. An invalid layer gives a null doc, passes this test and gets its
    // error from SetFlag.
    if (doc && doc->isolationMode && v) return kBadParameterErr;
    return SetFlag(layer, &Layer::editable, v);
}
ASErr GetLayerPrinted(AILayerHandle layer, AIBoolean* v) { return GetFlag(layer, &Layer::printed, v); }
ASErr SetLayerPrinted(AILayerHandle layer, AIBoolean v) { return SetFlag(layer, &Layer::printed, v); }
ASErr GetLayerIsTemplate(AILayerHandle layer, AIBoolean* v) { return GetFlag(layer, &Layer::isTemplate, v); }
ASErr SetLayerIsTemplate(AILayerHandle layer, AIBoolean v) { return SetFlag(layer, &Layer::isTemplate, v); }

// Selects the layer's art at every depth, except hidden objects and what is inside them.
ASErr SelectArtOnLayer(AILayerHandle layer)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // Starts at the children, so the group that holds the layer's art is not itself selected.
    for (ArtObject* top = L(layer)->group->firstChild; top; top = top->next)
        Document::Walk(top, [doc](ArtObject* a) {
            // Answering false keeps the walk from going down into this object.
            if (a->attributes & kArtHidden) return false;
            // The second argument names the bits to change and the third their new value:
            // kArtSelected sets the bit here, 0 clears it in DeselectArtOnLayer. Art that is
            // already selected is passed over but its children are still visited.
            if (!(a->attributes & kArtSelected)) doc->SetAttributes(a, kArtSelected, kArtSelected);
            return true;
        });
    return kNoErr;
}

ASErr DeselectArtOnLayer(AILayerHandle layer)
{
    Document* doc = DocOfLayer(layer);
    if (!doc) return kBadParameterErr;
    // Starts at the layer's group itself and answers true for every object, so hidden art, which
    // SelectArtOnLayer skips, is deselected too.
    Document::Walk(L(layer)->group, [doc](ArtObject* a) {
        if (a->attributes & kArtSelected) doc->SetAttributes(a, kArtSelected, 0);
        return true;
    });
    return kNoErr;
}

// Looks only for a first child in the layer's group, so hidden or locked art counts as art.
ASErr LayerHasArt(AILayerHandle layer, AIBoolean* hasArt)
{
    if (!hasArt) return kBadParameterErr;
    if (!DocOfLayer(layer)) return kBadParameterErr;
    *hasArt = L(layer)->group->firstChild != nullptr;
    return kNoErr;
}

// Layers have no sub-layers here, so a valid layer gets a null child with kNoErr and only an
// invalid one is an error.
ASErr GetLayerFirstChild(AILayerHandle layer, AILayerHandle* child)
{
    if (!child) return kBadParameterErr;
    *child = nullptr;
    return DocOfLayer(layer) ? kNoErr : kBadParameterErr;
}

ASErr ChangeLayerToGroup(AILayerHandle layer, AIArtHandle* /*group*/)
{
    // Only a sub-layer could become a group, and there are none: a null layer (what
    // GetLayerFirstChild answers) is nothing to change; a top-level layer cannot be changed.
    return layer ? kBadParameterErr : kNoErr;
}

// The entries must stay in the order in which AILayerSuite declares its members.
AILayerSuite sLayer = {
    ZV_SUITE_CALL(CountLayers),
    ZV_SUITE_CALL(GetNthLayer),
    ZV_SUITE_CALL(GetFirstLayer),
    ZV_SUITE_CALL(GetNextLayer),
    ZV_SUITE_CALL(GetCurrentLayer),
    ZV_SUITE_CALL(SetCurrentLayer),
    ZV_SUITE_CALL(GetLayerByTitle),
    ZV_SUITE_CALL(InsertLayer),
    ZV_SUITE_CALL(DeleteLayer),
    ZV_SUITE_CALL(GetLayerTitle),
    ZV_SUITE_CALL(SetLayerTitle),
    ZV_SUITE_CALL(GetLayerVisible),
    ZV_SUITE_CALL(SetLayerVisible),
    ZV_SUITE_CALL(GetLayerPreview),
    ZV_SUITE_CALL(SetLayerPreview),
    ZV_SUITE_CALL(GetLayerEditable),
    ZV_SUITE_CALL(SetLayerEditable),
    ZV_SUITE_CALL(GetLayerPrinted),
    ZV_SUITE_CALL(SetLayerPrinted),
    ZV_SUITE_CALL(GetLayerIsTemplate),
    ZV_SUITE_CALL(SetLayerIsTemplate),
    ZV_SUITE_CALL(SelectArtOnLayer),
    ZV_SUITE_CALL(DeselectArtOnLayer),
    ZV_SUITE_CALL(LayerHasArt),
    ZV_SUITE_CALL(GetLayerFirstChild),
    ZV_SUITE_CALL(ChangeLayerToGroup),
};

}  // namespace

void RegisterLayerSuite(SuiteRegistry& registry) { registry.Add(kAILayerSuite, kAILayerSuiteVersion, &sLayer); }

}  // namespace zvhost
