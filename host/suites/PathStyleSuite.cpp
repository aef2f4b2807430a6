// The AI Path Style suite: the paint of paths and compound paths, and the style new paths get.
#include "AIPathStyle.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// What art without paths of its own reports: nothing painted, not a clipping path.
AIPathStyle UnpaintedStyle()
{
    // Starting from the default style gives the fields not set below defined values too.
    AIPathStyle s = DefaultPathStyle();
    s.fillPaint = false;
    s.strokePaint = false;
    s.fill.color = NoColor();
    s.stroke.color = NoColor();
    s.clip = false;
    return s;
}

// A compound path answers with the style of its first child when that is a path. An empty compound
// path, like a group, reports the unpainted style and still succeeds.
ASErr GetPathStyle(AIArtHandle art, AIPathStyle* style)
{
    if (!style || !DocOfArt(art)) return kBadParameterErr;
    if (art->type == kPathArt) *style = static_cast<PathArt*>(art)->style;
    else if (art->type == kCompoundPathArt && art->firstChild && art->firstChild->type == kPathArt)
        *style = static_cast<PathArt*>(art->firstChild)->style;
    else *style = UnpaintedStyle();
    return kNoErr;
}

// Art that is neither a path nor a compound path is accepted without effect: the call returns
// kNoErr and the document is not marked modified.
ASErr SetPathStyle(AIArtHandle art, const AIPathStyle* style)
{
    if (!style) return kBadParameterErr;
    Document* doc = DocOfArt(art);
    if (!doc) return kBadParameterErr;
    if (art->type == kPathArt || art->type == kCompoundPathArt) {
        doc->SetStyle(art, *style);
        MarkModified(doc);
    }
    return kNoErr;
}

ASErr GetCurrentPathStyle(AIPathStyle* style)
{
    // The pointer is tested before the document, so a null style gives kBadParameterErr even when
    // no document is open.
    if (!style) return kBadParameterErr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    *style = doc->currentStyle;
    return kNoErr;
}

ASErr SetCurrentPathStyle(const AIPathStyle* style)
{
    if (!style) return kBadParameterErr;
    Document* doc = CurrentDoc();
    if (!doc) return kNoDocumentErr;
    doc->Set(doc->currentStyle, *style);
    return kNoErr;
}

// The table is filled by position, so its order must match the members of AIPathStyleSuite.
AIPathStyleSuite sPathStyle = {
    ZV_SUITE_CALL(GetPathStyle),
    ZV_SUITE_CALL(SetPathStyle),
    ZV_SUITE_CALL(GetCurrentPathStyle),
    ZV_SUITE_CALL(SetCurrentPathStyle),
};

}  // namespace

void RegisterPathStyleSuite(SuiteRegistry& registry)
{
    registry.Add(kAIPathStyleSuite, kAIPathStyleSuiteVersion, &sPathStyle);
}

}  // namespace zvhost
