// The AI Gradient suite: gradients are document objects that art shares by reference.
#include <functional>

#include "AIGradient.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// A gradient needs two stops to mean anything.
constexpr size_t kMinStops = 2;

// Creates the gradient in the current document. The caller's handle is nulled before the document
// lookup, so with no document open it reads null next to kNoDocumentErr.
ASErr NewGradient(AIGradientHandle* gradient)
{
    if (!gradient) return kBadParameterErr;
    *gradient = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *gradient = doc->NewGradient();
    MarkModified(doc);
    return kNoErr;
}

ASErr DeleteGradient(AIGradientHandle gradient)
{
    Document* doc = nullptr;
    // The second argument receives the document that the deletion and the modified mark then go
    // to. It is used only after g is known to be non-null.
    Gradient* g = FindGradient(gradient, &doc);
    if (!g) return kBadParameterErr;
    doc->DeleteGradient(g);
    MarkModified(doc);
    return kNoErr;
}

ASErr GetGradientName(AIGradientHandle gradient, ai::UnicodeString& name)
{
    Gradient* g = FindGradient(gradient);
    if (!g) return kBadParameterErr;
    // Names are held as UTF-8 and converted here; SetGradientName does the reverse.
    name = ai::UnicodeString::FromUTF8(g->name);
    return kNoErr;
}

ASErr SetGradientName(AIGradientHandle gradient, const ai::UnicodeString& name)
{
    Document* doc = nullptr;
    Gradient* g = FindGradient(gradient, &doc);
    if (!g) return kBadParameterErr;
    // Document::Set is the journaled way to write a field. A plain assignment would change the
    // name without the journal knowing of it.
    doc->Set(g->name, name.as_UTF8());
    MarkModified(doc);
    return kNoErr;
}

ASErr GetGradientType(AIGradientHandle gradient, ai::int16* type)
{
    Gradient* g = FindGradient(gradient);
    if (!g || !type) return kBadParameterErr;
    *type = g->gradientType;
    return kNoErr;
}

ASErr SetGradientType(AIGradientHandle gradient, ai::int16 type)
{
    Document* doc = nullptr;
    Gradient* g = FindGradient(gradient, &doc);
    // One test covers both the handle and the value, so a type other than linear or radial is
    // refused before anything is written or marked modified.
    if (!g || (type != kLinearGradient && type != kRadialGradient)) return kBadParameterErr;
    doc->Set(g->gradientType, type);
    MarkModified(doc);
    return kNoErr;
}

ASErr GetGradientLength(AIGradientHandle gradient, ai::int16* stopCount)
{
    Gradient* g = FindGradient(gradient);
    if (!g || !stopCount) return kBadParameterErr;
    *stopCount = (ai::int16)g->stops.size();
    return kNoErr;
}

ASErr GetNthGradientStop(AIGradientHandle gradient, ai::int16 n, AIGradientStop* stop)
{
    Gradient* g = FindGradient(gradient);
    // Stops are numbered from 0: with 3 stops, n may be 0, 1 or 2, and 3 is refused.
    if (!g || !stop || n < 0 || (size_t)n >= g->stops.size()) return kBadParameterErr;
    *stop = g->stops[(size_t)n];
    return kNoErr;
}

// Stops are replaced as a whole list, so the journal never holds a reference into the list.
ASErr ChangeStops(AIGradientHandle gradient, const std::function<bool(std::vector<AIGradientStop>&)>& change)
{
    Document* doc = nullptr;
    Gradient* g = FindGradient(gradient, &doc);
    if (!g) return kBadParameterErr;
    // The change is made on a copy. If the callback answers false, the copy is dropped and the
    // gradient, the journal and the modified mark stay as they were.
    std::vector<AIGradientStop> stops = g->stops;
    if (!change(stops)) return kBadParameterErr;
    doc->Set(g->stops, stops);
    MarkModified(doc);
    return kNoErr;
}

ASErr SetNthGradientStop(AIGradientHandle gradient, ai::int16 n, const AIGradientStop* stop)
{
    if (!stop) return kBadParameterErr;
    // Capturing by reference is enough here and in the two functions below, because ChangeStops
    // runs the callback before it returns.
    return ChangeStops(gradient, [&](std::vector<AIGradientStop>& s) {
        if (n < 0 || (size_t)n >= s.size()) return false;
        s[(size_t)n] = *stop;
        return true;
    });
}

ASErr InsertGradientStop(AIGradientHandle gradient, ai::int16 n, const AIGradientStop* stop)
{
    if (!stop) return kBadParameterErr;
    return ChangeStops(gradient, [&](std::vector<AIGradientStop>& s) {
        // Unlike the other stop calls, n may equal the number of stops, which appends: with 2
        // stops, 0 and 1 insert before an existing stop, 2 adds at the end and 3 is refused.
        if (n < 0 || (size_t)n > s.size()) return false;
        s.insert(s.begin() + n, *stop);
        return true;
    });
}

ASErr DeleteGradientStop(AIGradientHandle gradient, ai::int16 n)
{
    return ChangeStops(gradient, [&](std::vector<AIGradientStop>& s) {
        // The minimum is tested on the count before the deletion: 3 stops may become 2, but a
        // further deletion is refused whatever n is.
        if (n < 0 || (size_t)n >= s.size() || s.size() <= kMinStops) return false;
        s.erase(s.begin() + n);
        return true;
    });
}

ASErr CountGradients(ai::int32* count)
{
    if (!count) return kBadParameterErr;
    *count = 0;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *count = (ai::int32)doc->Gradients().size();
    return kNoErr;
}

ASErr GetNthGradient(ai::int32 n, AIGradientHandle* gradient)
{
    if (!gradient) return kBadParameterErr;
    *gradient = nullptr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    // The bound is the number CountGradients gives, so a caller can loop from 0 up to that count.
    // An index outside it leaves the handle null.
    if (n < 0 || n >= (ai::int32)doc->Gradients().size()) return kBadParameterErr;
    *gradient = doc->Gradients()[(size_t)n];
    return kNoErr;
}

// The entries must stay in the order in which AIGradientSuite declares its members.
AIGradientSuite sGradient = {
    ZV_SUITE_CALL(NewGradient),
    ZV_SUITE_CALL(DeleteGradient),
    ZV_SUITE_CALL(GetGradientName),
    ZV_SUITE_CALL(SetGradientName),
    ZV_SUITE_CALL(GetGradientType),
    ZV_SUITE_CALL(SetGradientType),
    ZV_SUITE_CALL(GetGradientLength),
    ZV_SUITE_CALL(GetNthGradientStop),
    ZV_SUITE_CALL(SetNthGradientStop),
    ZV_SUITE_CALL(InsertGradientStop),
    ZV_SUITE_CALL(DeleteGradientStop),
    ZV_SUITE_CALL(CountGradients),
    ZV_SUITE_CALL(GetNthGradient),
};

}  // namespace

void RegisterGradientSuite(SuiteRegistry& registry)
{
    registry.Add(kAIGradientSuite, kAIGradientSuiteVersion, &sGradient);
}

}  // namespace zvhost
