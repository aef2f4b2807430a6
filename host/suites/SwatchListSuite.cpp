// The AI Swatch List suite: a document's swatches (the document itself is its swatch list).
#include "AISwatchList.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Each document is converted to the list type, rather than the reference to a document, so an
// unknown reference is compared but never followed.
Document* DocOfList(AISwatchListRef list)
{
    Host* h = CurrentHost();
    if (!h || !list) return nullptr;
    for (const auto& d : h->Documents())
        if (static_cast<_t_AISwatchList*>(d.get()) == list) return d.get();
    return nullptr;
}

ASErr GetSwatchList(AIDocumentHandle document, AISwatchListRef* list)
{
    if (!list) return kBadParameterErr;
    *list = nullptr;
    // A null document handle means the current document.
    Document* doc = document ? DocFromHandle(document) : CurrentDoc();
    // The two failures are told apart: a handle that is not an open document is a bad parameter,
    // while a null handle with no current document is kNoDocumentErr. *list is null in both cases.
    if (!doc) return document ? kBadParameterErr : kNoDocumentErr;
    *list = doc;
    return kNoErr;
}

ai::int32 CountSwatches(AISwatchListRef list)
{
    Document* doc = DocOfList(list);
    // An unknown list answers 0, just as an empty one does.
    return doc ? (ai::int32)doc->Swatches().size() : 0;
}

AISwatchRef GetNthSwatch(AISwatchListRef list, ai::int32 index)
{
    Document* doc = DocOfList(list);
    // With 3 swatches the valid indexes are 0 to 2; anything else gives null. The size is cast to
    // a signed type so both comparisons are made on signed values.
    if (!doc || index < 0 || index >= (ai::int32)doc->Swatches().size()) return nullptr;
    return doc->Swatches()[(size_t)index];
}

AISwatchRef GetSwatchByName(AISwatchListRef list, const ai::UnicodeString& name)
{
    Document* doc = DocOfList(list);
    if (!doc) return nullptr;
    // Names are compared exactly, as UTF-8 bytes. If several swatches share a name, the first in
    // list order is returned.
    for (Swatch* s : doc->Swatches())
        if (s->name == name.as_UTF8()) return s;
    return nullptr;
}

// index = count (or -1) appends.
AISwatchRef InsertNthSwatch(AISwatchListRef list, ai::int32 index)
{
    Document* doc = DocOfList(list);
    if (!doc) return nullptr;
    // With 4 swatches, -1 becomes 4, the place after the last one. Other indexes go to
    // InsertSwatch unchecked here, and a null answer from it leaves the document unmarked.
    if (index == -1) index = (ai::int32)doc->Swatches().size();
    Swatch* s = doc->InsertSwatch(index);
    if (s) MarkModified(doc);
    return s;
}

ASErr RemoveNthSwatch(AISwatchListRef list, ai::int32 index)
{
    Document* doc = DocOfList(list);
    // Here -1 is not a short form for the last swatch; it is refused like any index outside the
    // list.
    if (!doc || index < 0 || index >= (ai::int32)doc->Swatches().size()) return kBadParameterErr;
    doc->RemoveSwatch(index);
    MarkModified(doc);
    return kNoErr;
}

ASErr GetSwatchColor(AISwatchRef swatch, AIColor* color)
{
    // The swatch is looked for in all open documents, so it need not belong to the current one.
    Swatch* s = FindSwatch(swatch);
    if (!s || !color) return kBadParameterErr;
    *color = s->color;
    return kNoErr;
}

ASErr SetSwatchColor(AISwatchRef swatch, const AIColor* color)
{
    Document* doc = nullptr;
    Swatch* s = FindSwatch(swatch, &doc);
    // A non-null s guarantees that FindSwatch also filled doc, so this test is what makes the
    // doc-> calls below valid.
    if (!s || !color) return kBadParameterErr;
    // Written through the document's Set, as MarkModified does with its flag, so a revert brings
    // back the old colour and the flag together.
    doc->Set(s->color, *color);
    MarkModified(doc);
    return kNoErr;
}

ASErr GetSwatchName(AISwatchRef swatch, ai::UnicodeString& name)
{
    Swatch* s = FindSwatch(swatch);
    if (!s) return kBadParameterErr;
    name = ai::UnicodeString::FromUTF8(s->name);
    return kNoErr;
}

ASErr SetSwatchName(AISwatchRef swatch, const ai::UnicodeString& name)
{
    Document* doc = nullptr;
    Swatch* s = FindSwatch(swatch, &doc);
    if (!s) return kBadParameterErr;
    // The model keeps names as UTF-8, so the name is converted here and back again in
    // GetSwatchName.
    doc->Set(s->name, name.as_UTF8());
    MarkModified(doc);
    return kNoErr;
}

AISwatchListSuite sSwatchList = {
    ZV_SUITE_CALL(GetSwatchList),
    ZV_SUITE_CALL(CountSwatches),
    ZV_SUITE_CALL(GetNthSwatch),
    ZV_SUITE_CALL(GetSwatchByName),
    ZV_SUITE_CALL(InsertNthSwatch),
    ZV_SUITE_CALL(RemoveNthSwatch),
    ZV_SUITE_CALL(GetSwatchColor),
    ZV_SUITE_CALL(SetSwatchColor),
    ZV_SUITE_CALL(GetSwatchName),
    ZV_SUITE_CALL(SetSwatchName),
};

}  // namespace

void RegisterSwatchListSuite(SuiteRegistry& registry)
{
    registry.Add(kAISwatchListSuite, kAISwatchListSuiteVersion, &sSwatchList);
}

}  // namespace zvhost
