// The AI Text Frame suite (text to outlines) and the AI Legacy Text Conversion suite (legacy text
// to a text frame). Both build their result directly above the source through the document, so
// a revert takes it away again; the source stays where it is and nothing is selected.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AITextFrame.h"
#include "suites/ArtExpansion.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"
#include "text/TextOutliner.h"

namespace zvhost {

namespace {

bool IsText(const ArtObject* art) { return art->type == kTextFrameArt || art->type == kLegacyTextArt; }

ASErr CreateOutline(AIArtHandle textFrame, AIArtHandle* outlineGroup)
{
    if (!outlineGroup) return kBadParameterErr;
    *outlineGroup = nullptr;
    Document* doc = DocOfArt(textFrame);
    if (!doc || !doc->IsValid(textFrame) || !IsText(textFrame)) return kBadParameterErr;
    ASErr err = OutlineTextAbove(doc, static_cast<TextArt*>(textFrame), outlineGroup);
    if (err == kNoErr) MarkModified(doc);
    return err;
}

// The legacy text becomes a group holding one text frame with the same content, placement and
// paint; `option` (1: keep the look) changes nothing here, as the frame always looks the same.
ASErr ConvertToNative(AIArtHandle legacyText, ai::int32 /*option*/, AIArtHandle* result)
{
    if (!result) return kBadParameterErr;
    *result = nullptr;
    Document* doc = DocOfArt(legacyText);
    if (!doc || !doc->IsValid(legacyText) || legacyText->type != kLegacyTextArt) return kBadParameterErr;
    auto* legacy = static_cast<TextArt*>(legacyText);

    ArtObject* group = doc->NewArt(kGroupArt, kPlaceAbove, legacyText);
    if (!group) return kBadParameterErr;
    auto* frame = static_cast<TextArt*>(doc->NewArt(kTextFrameArt, kPlaceInsideOnTop, group));
    frame->CopyContent(*legacy);
    frame->name = legacy->name;
    frame->opacity = legacy->opacity;
    frame->blend = legacy->blend;
    MarkModified(doc);
    *result = group;
    return kNoErr;
}

AITextFrameSuite sTextFrame = {
    ZV_SUITE_CALL(CreateOutline),
};
AILegacyTextConversionSuite sLegacyText = {
    ZV_SUITE_CALL(ConvertToNative),
};

}  // namespace

void RegisterTextSuites(SuiteRegistry& registry)
{
    registry.Add(kAITextFrameSuite, kAITextFrameSuiteVersion, &sTextFrame);
    registry.Add(kAILegacyTextConversionSuite, kAILegacyTextConversionSuiteVersion, &sLegacyText);
}

}  // namespace zvhost
