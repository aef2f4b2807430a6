// The AI Text Frame suite (text to outlines) and the AI Legacy Text Conversion suite (legacy text
// to a text frame). Both build their result directly above the source through the document, so
// a revert takes it away again; the source stays where it is and nothing is selected.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AITextFrame.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"
#include "text/TextOutliner.h"

namespace zvhost {

namespace {

bool IsText(const ArtObject* art) { return art->type == kTextFrameArt || art->type == kLegacyTextArt; }

// The outlines are a group of the text's glyphs: a glyph of one contour is a path, one of
// several (holes, or parts such as the dot of an "i") a compound path, all painted with the
// text's fill and stroke and filled by the non-zero rule, which the glyph contours' winding is
// made for. The group carries the text's opacity and blending mode.
ASErr CreateOutline(AIArtHandle textFrame, AIArtHandle* outlineGroup)
{
    if (!outlineGroup) return kBadParameterErr;
    *outlineGroup = nullptr;
    Document* doc = DocOfArt(textFrame);
    if (!doc || !doc->IsValid(textFrame) || !IsText(textFrame)) return kBadParameterErr;
    auto* text = static_cast<TextArt*>(textFrame);

    std::vector<GlyphOutline> glyphs;
    HostError error;
    if (!OutlineTextArt(*text, glyphs, &error)) {
        std::fprintf(stderr, "zvhost: cannot outline text: %s\n", error.message.c_str());
        return error.kind == ErrorKind::NotFound ? kNotFoundErr : kBadParameterErr;
    }

    ArtObject* group = doc->NewArt(kGroupArt, kPlaceAbove, textFrame);
    if (!group) return kBadParameterErr;
    group->opacity = text->opacity;
    group->blend = text->blend;
    AIPathStyle style = text->style;
    style.evenodd = false;
    for (GlyphOutline& glyph : glyphs) {
        ArtObject* holder = group;
        if (glyph.contours.size() > 1) holder = doc->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, group);
        for (GlyphContour& contour : glyph.contours) {
            auto* path = static_cast<PathArt*>(doc->NewArt(kPathArt, kPlaceInsideOnBottom, holder));
            // Fresh objects: a revert removes them whole, so their fields need no journal.
            path->segments = std::move(contour);
            path->closed = true;
            path->style = style;
        }
    }
    MarkModified(doc);
    *outlineGroup = group;
    return kNoErr;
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
