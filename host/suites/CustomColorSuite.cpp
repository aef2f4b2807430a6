// The AI Custom Color suite: named (spot or global process) colours of the current document.
#include "AICustomColor.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// The colour is made in the current document. An empty or already used name is refused, and the
// output is then null.
ASErr NewCustomColor(const AICustomColor* definition, const ai::UnicodeString& name, AICustomColorHandle* color)
{
    if (!definition || !color) return kBadParameterErr;
    *color = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // Names identify colours (they name the separations), so they stay unique.
    if (name.empty() || doc->FindCustomColor(name.as_UTF8())) return kBadParameterErr;
    *color = doc->NewCustomColor(name.as_UTF8(), *definition);
    MarkModified(doc);
    return kNoErr;
}

ASErr DeleteCustomColor(AICustomColorHandle color)
{
    Document* doc = nullptr;
    // FindColor also supplies the document that goes with the colour, so the deletion and the
    // modified mark go there and not to whichever document is current.
    CustomColor* c = FindColor(color, &doc);
    if (!c) return kBadParameterErr;
    doc->DeleteCustomColor(c);
    MarkModified(doc);
    return kNoErr;
}

// Hands the caller a copy of the definition, so editing it changes nothing in the document until
// it is passed to SetCustomColor.
ASErr GetCustomColor(AICustomColorHandle color, AICustomColor* definition)
{
    CustomColor* c = FindColor(color);
    if (!c || !definition) return kBadParameterErr;
    *definition = c->definition;
    return kNoErr;
}

// Replaces the whole definition and leaves the name alone, so a caller changing one field should
// start from what GetCustomColor gives. No comparison is made: an equal definition still marks the
// document modified.
ASErr SetCustomColor(AICustomColorHandle color, const AICustomColor* definition)
{
    Document* doc = nullptr;
    CustomColor* c = FindColor(color, &doc);
    if (!c || !definition) return kBadParameterErr;
    doc->Set(c->definition, *definition);
    MarkModified(doc);
    return kNoErr;
}

ASErr GetCustomColorName(AICustomColorHandle color, ai::UnicodeString& name)
{
    CustomColor* c = FindColor(color);
    if (!c) return kBadParameterErr;
    name = ai::UnicodeString::FromUTF8(c->name);
    return kNoErr;
}

ASErr SetCustomColorName(AICustomColorHandle color, const ai::UnicodeString& name)
{
    Document* doc = nullptr;
    CustomColor* c = FindColor(color, &doc);
    if (!c || name.empty()) return kBadParameterErr;
    // This must come before the lookup below, which would otherwise find the colour itself and
    // refuse its own name as taken.
    if (c->name == name.as_UTF8()) return kNoErr;
    // Another colour in the same document already has the name, and names must stay unique there.
    if (doc->FindCustomColor(name.as_UTF8())) return kBadParameterErr;
    doc->Set(c->name, name.as_UTF8());
    MarkModified(doc);
    return kNoErr;
}

// A name that is not found is no error: the result is kNoErr with a null handle, so callers must
// test the handle too.
ASErr GetCustomColorByName(const ai::UnicodeString& name, AICustomColorHandle* color)
{
    if (!color) return kBadParameterErr;
    *color = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *color = doc->FindCustomColor(name.as_UTF8());
    return kNoErr;
}

// Counts the current document's colours; the result is the upper limit for GetNthCustomColor, as
// long as no colour is added or deleted in between.
ASErr CountCustomColors(ai::int32* count)
{
    if (!count) return kBadParameterErr;
    *count = 0;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *count = (ai::int32)doc->CustomColors().size();
    return kNoErr;
}

ASErr GetNthCustomColor(ai::int32 n, AICustomColorHandle* color)
{
    if (!color) return kBadParameterErr;
    *color = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // Indexes start at 0: with three colours, 0 to 2 are accepted, and 3 is refused with the
    // output already null.
    if (n < 0 || n >= (ai::int32)doc->CustomColors().size()) return kBadParameterErr;
    *color = doc->CustomColors()[(size_t)n];
    return kNoErr;
}

// Names are kept exactly as given.
ASErr NormalizeCustomColorName(ai::UnicodeString& /*name*/) { return kNoErr; }

// Entries fill AICustomColorSuite by position, so a new one must go where that struct has its
// member.
AICustomColorSuite sCustomColor = {
    ZV_SUITE_CALL(NewCustomColor),
    ZV_SUITE_CALL(DeleteCustomColor),
    ZV_SUITE_CALL(GetCustomColor),
    ZV_SUITE_CALL(SetCustomColor),
    ZV_SUITE_CALL(GetCustomColorName),
    ZV_SUITE_CALL(SetCustomColorName),
    ZV_SUITE_CALL(GetCustomColorByName),
    ZV_SUITE_CALL(CountCustomColors),
    ZV_SUITE_CALL(GetNthCustomColor),
    ZV_SUITE_CALL(NormalizeCustomColorName),
};

}  // namespace

void RegisterCustomColorSuite(SuiteRegistry& registry)
{
    registry.Add(kAICustomColorSuite, kAICustomColorSuiteVersion, &sCustomColor);
}

}  // namespace zvhost
