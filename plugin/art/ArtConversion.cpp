#include "art/ArtConversion.h"

#include "AIArtSet.h"
#include "AILayer.h"
#include "AITextFrame.h"
#include "art/ArtSelector.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace {

// Visible: the layer is visible and neither the art nor any of its ancestors is hidden.
bool VisibleArt(AIArtHandle art)
{
    AILayerHandle layer = nullptr;
    Exception(sAIArt->GetLayerOfArt(art, &layer));
    AIBoolean visible = false;
    if (layer) Exception(sAILayer->GetLayerVisible(layer, &visible));
    if (!visible) return false;
    for (AIArtHandle a = art; a;) {
        ai::int32 hidden = 0;
        Exception(sAIArt->GetArtUserAttr(a, kArtHidden, &hidden));
        if (hidden) return false;
        Exception(sAIArt->GetArtParent(a, &a));
    }
    return true;
}

}  // namespace

ASErr OutlineOfText(bool selectedOnly)
{
    AIArtSet set = nullptr;
    ASErr err = RunInErrorFrame([&] {
        Exception(sAIArtSet->NewArtSet(&set));
        ai::int32 attr = selectedOnly ? kArtSelected : 0;
        AIArtSpec specs[] = {{kTextFrameArt, attr, attr}, {kLegacyTextArt, attr, attr}};
        Exception(sAIArtSet->MatchingArtSet(specs, 2, set));
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle text = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &text));
            if (!VisibleArt(text)) continue;
            ai::int16 type = 0;
            Exception(sAIArt->GetArtType(text, &type));
            if (type == kLegacyTextArt) {
                AIArtHandle converted = nullptr;
                Exception(sAILegacyTextConversion->ConvertToNative(text, 1, &converted));
                Exception(sAIArt->DisposeArt(text));
                Exception(sAIArt->GetArtFirstChild(converted, &text));
                if (!text) continue;
            }
            AIArtHandle outline = nullptr;
            Exception(sAITextFrame->CreateOutline(text, &outline));
            Exception(sAIArt->DisposeArt(text));
            if (selectedOnly && outline) Exception(SetDeepAttr(outline, kArtSelected, kArtSelected));
        }
    });
    DisposeArtSet(&set);
    return err;
}
