// The AI Art Style suite: an object's live effects as a style handle, and expanding them. The
// model keeps live effects as a list of named entries it does not compute, so they cannot be
// turned into plain art here.
#include <memory>
#include <string>
#include <unordered_map>

#include "AIArtStyle.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

struct _t_AIArtStyle {
    nlohmann::json effects;
};

namespace zvhost {
namespace {

// One handle per distinct list of effects (by its JSON text), kept for the whole run so that a
// handle a plug-in holds never dangles.
AIArtStyleHandle StyleFor(const nlohmann::json& effects)
{
    static std::unordered_map<std::string, std::unique_ptr<_t_AIArtStyle>> styles;
    std::unique_ptr<_t_AIArtStyle>& style = styles[effects.dump()];
    if (!style) style.reset(new _t_AIArtStyle{effects});
    return style.get();
}

bool HasEffects(const ArtObject* art) { return art->effects.is_array() && !art->effects.empty(); }

ASErr GetArtStyle(AIArtHandle art, AIArtStyleHandle* style)
{
    if (!style) return kBadParameterErr;
    *style = nullptr;
    if (!DocOfArt(art)) return kBadParameterErr;
    if (HasEffects(art)) *style = StyleFor(art->effects);
    return kNoErr;
}

ASErr ExpandArtStyle(AIArtHandle art)
{
    if (!DocOfArt(art)) return kBadParameterErr;
    if (HasEffects(art)) return kCantExpandErr;
    return kNoErr;
}

AIArtStyleSuite sArtStyle = {
    ZV_SUITE_CALL(GetArtStyle),
    ZV_SUITE_CALL(ExpandArtStyle),
};

}  // namespace

void RegisterArtStyleSuite(SuiteRegistry& registry)
{
    registry.Add(kAIArtStyleSuite, kAIArtStyleSuiteVersion, &sArtStyle);
}

}  // namespace zvhost
