// The AI Blend Style suite: an object's blending mode (by number; the model keeps the native
// format's names) and its opacity.
#include <cmath>

#include "AIBlendStyle.h"
#include "formats/NativeDocument.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// The mode number is the position of the art's blend name in BlendModeNames, so reordering that
// list would change what the numbers mean to plug-ins.
ASErr GetBlendingMode(AIArtHandle art, AIBlendingMode* mode)
{
    if (!mode || !DocOfArt(art)) return kBadParameterErr;
    const std::vector<std::string>& names = BlendModeNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == art->blend) {
            *mode = (AIBlendingMode)i;
            return kNoErr;
        }
    // A blend name missing from the list has no number; the caller gets this error and mode is
    // left unwritten.
    return kNotFoundErr;
}

ASErr SetBlendingMode(AIArtHandle art, AIBlendingMode mode)
{
    Document* doc = DocOfArt(art);
    const std::vector<std::string>& names = BlendModeNames();
    // The range check must come before names is indexed below; the last valid mode is names.size()
    // - 1.
    if (!doc || mode < 0 || mode >= (AIBlendingMode)names.size()) return kBadParameterErr;
    // Setting the mode the art already has is no edit: nothing is journaled and the document is
    // not marked.
    if (art->blend != names[(size_t)mode]) {
        doc->Set(art->blend, names[(size_t)mode]);
        MarkModified(doc);
    }
    return kNoErr;
}

ASErr GetOpacity(AIArtHandle art, AIReal* opacity)
{
    if (!opacity || !DocOfArt(art)) return kBadParameterErr;
    *opacity = art->opacity;
    return kNoErr;
}

// Opacity is a fraction with both ends included: 0, 0.5 and 1 are accepted, while 1.5 is refused
// rather than clamped, leaving the art as it was.
ASErr SetOpacity(AIArtHandle art, AIReal opacity)
{
    Document* doc = DocOfArt(art);
    if (!doc || !(opacity >= 0 && opacity <= 1)) return kBadParameterErr;  // NaN fails both
    if (art->opacity != opacity) {
        doc->Set(art->opacity, double(opacity));
        MarkModified(doc);
    }
    return kNoErr;
}

AIBlendStyleSuite sBlendStyle = {
    ZV_SUITE_CALL(GetBlendingMode),
    ZV_SUITE_CALL(SetBlendingMode),
    ZV_SUITE_CALL(GetOpacity),
    ZV_SUITE_CALL(SetOpacity),
};

}  // namespace

void RegisterBlendStyleSuite(SuiteRegistry& registry)
{
    registry.Add(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion, &sBlendStyle);
}

}  // namespace zvhost
