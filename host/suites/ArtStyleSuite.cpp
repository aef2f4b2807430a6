// The AI Art Style suite: an object's live effects as a style handle, and expanding them. The
// model keeps live effects as a list of named entries it does not compute, so they cannot be
// turned into plain art here.
#include <algorithm>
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
std::unordered_map<std::string, std::unique_ptr<_t_AIArtStyle>>& Styles()
{
    static std::unordered_map<std::string, std::unique_ptr<_t_AIArtStyle>> styles;
    return styles;
}

AIArtStyleHandle StyleFor(const nlohmann::json& effects)
{
    std::unique_ptr<_t_AIArtStyle>& style = Styles()[effects.dump()];
    if (!style) style.reset(new _t_AIArtStyle{effects});
    return style.get();
}

// Whether `style` is a handle this suite gave out (a stranger is refused, not followed).
bool KnownStyle(AIArtStyleHandle style)
{
    for (const auto& known : Styles())
        if (known.second.get() == style) return true;
    return false;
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

// A style here is the art's list of live effects: the art's fill and stroke stay in its own
// path style, so a style holds no fill or stroke entries and the summary counts effects only.
ASErr GetArtStyleSummary(AIArtStyleHandle style, ai::int32 filter, ai::int32* summary)
{
    if (!summary) return kBadParameterErr;
    *summary = 0;
    if (!style) return kNoErr;
    if (!KnownStyle(style)) return kBadParameterErr;
    if ((filter & kArtStyleEffectEntries) && style->effects.is_array())
        *summary = (ai::int32)std::min<size_t>(style->effects.size(), 32767) * 65536;
    return kNoErr;
}

AIArtStyleSuite sArtStyle = {
    ZV_SUITE_CALL(GetArtStyle),
    ZV_SUITE_CALL(ExpandArtStyle),
    ZV_SUITE_CALL(GetArtStyleSummary),
};

}  // namespace

void RegisterArtStyleSuite(SuiteRegistry& registry)
{
    registry.Add(kAIArtStyleSuite, kAIArtStyleSuiteVersion, &sArtStyle);
}

}  // namespace zvhost
