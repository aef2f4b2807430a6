// The watermark command: the checks of the document's layout, the dialog, and putting the document
// back. Every run ends with the document as it was: the host's undo reverts the art, and what the
// undo does not cover (the layers' flags, the current layer, the modified flag) is put back from
// what was saved first; documents opened during the run are closed again.
#include <algorithm>
#include <vector>

#include "AIArt.h"
#include "AIArtStyle.h"
#include "AIArtboard.h"
#include "AIFileFormat.h"
#include "AIGradient.h"
#include "AIIsolationMode.h"
#include "AILayer.h"
#include "AIPathStyle.h"
#include "AITextFrame.h"
#include "AIUndo.h"
#include "art/ArtSelector.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/Suites.h"
#include "ink/LayerFlags.h"
#include "tools/watermark/Watermark.h"

namespace watermark {

namespace {

constexpr ADMInt32 kWatermarkResource = 16088;

ai::int16 TypeOf(AIArtHandle art)
{
    ai::int16 type = kUnknownArt;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

AIArtHandle IndexOf(AIArtSet set, size_t i)
{
    AIArtHandle art = nullptr;
    Exception(sAIArtSet->IndexArtSet(set, i, &art));
    return art;
}

size_t CountOf(AIArtSet set)
{
    size_t count = 0;
    Exception(sAIArtSet->CountArtSet(set, &count));
    return count;
}

// White: grey 0, four-colour 0, 0, 0, 0, or three-colour 1, 1, 1. Other kinds are never white.
bool IsWhite(const AIColor& color)
{
    switch (color.kind) {
    case kGrayColor: return color.c.g.gray == 0;
    case kFourColor:
        return color.c.f.cyan == 0 && color.c.f.magenta == 0 && color.c.f.yellow == 0 && color.c.f.black == 0;
    case kThreeColor: return color.c.rgb.red == 1 && color.c.rgb.green == 1 && color.c.rgb.blue == 1;
    default: return false;
    }
}

// A fill that is white everywhere: a white colour, or a gradient whose every stop is white.
bool IsWhiteFill(const AIColor& color)
{
    if (color.kind != kGradient) return IsWhite(color);
    ai::int16 stops = 0;
    Exception(sAIGradient->GetGradientLength(color.c.b.gradient, &stops));
    for (ai::int16 n = 0; n < stops; ++n) {
        AIGradientStop stop{};
        Exception(sAIGradient->GetNthGradientStop(color.c.b.gradient, n, &stop));
        if (!IsWhite(stop.color)) return false;
    }
    return true;
}

// The open documents, to close again those a failed run leaves open.
std::vector<AIDocumentHandle> OpenDocuments()
{
    std::vector<AIDocumentHandle> documents;
    ai::int32 count = 0;
    Exception(sAIDocumentList->Count(&count));
    for (ai::int32 n = 0; n < count; ++n) {
        AIDocumentHandle document = nullptr;
        Exception(sAIDocumentList->GetNthDocument(&document, n));
        documents.push_back(document);
    }
    return documents;
}

// Closes every open document that is not in `before` and makes `original` active again. Failures
// are not raised: this runs after the run's own failure.
void CloseNewDocuments(const std::vector<AIDocumentHandle>& before, AIDocumentHandle original)
{
    if (!sAIDocumentList) return;
    ai::int32 count = 0;
    if (sAIDocumentList->Count(&count) != kNoErr) return;
    std::vector<AIDocumentHandle> extra;
    for (ai::int32 n = 0; n < count; ++n) {
        AIDocumentHandle document = nullptr;
        if (sAIDocumentList->GetNthDocument(&document, n) != kNoErr) continue;
        if (std::find(before.begin(), before.end(), document) == before.end()) extra.push_back(document);
    }
    for (AIDocumentHandle document : extra) {
        if (sAIDocumentList->Activate(document, false) != kNoErr) continue;
        (void)sAIDocument->SetDocumentModified(false);
        (void)sAIDocumentList->Close(document);
    }
    if (original) (void)sAIDocumentList->Activate(original, true);
}

}  // namespace

RunState& State()
{
    static RunState state;
    return state;
}

// The same operation as the braille command's clean-up starts with.
ASErr UnlockDocument() { return UnlockLayerAndArt(); }

ASErr HasEffectsArt(AIArtSet set)
{
    return RunInErrorFrame([&] {
        for (size_t i = 0, count = CountOf(set); i < count; ++i) {
            AIArtHandle art = IndexOf(set, i);
            const ai::int16 type = TypeOf(art);
            if (type == kPluginArt || type == kMeshArt) Exception(kErrHasEffectsArt);
            AIArtStyleHandle style = nullptr;
            Exception(sAIArtStyle->GetArtStyle(art, &style));
            ai::int32 summary = 0;
            Exception(sAIArtStyle->GetArtStyleSummary(style, -1, &summary));
            // The summary counts live effects in units of 65536.
            if (summary >= 65536) Exception(kErrHasEffectsArt);
        }
    });
}

ASErr IsFilledWithWhite(AIArtSet set)
{
    return RunInErrorFrame([&] {
        for (size_t i = 0, count = CountOf(set); i < count; ++i) {
            AIArtHandle art = IndexOf(set, i);
            const ai::int16 type = TypeOf(art);
            if (type != kPathArt && type != kCompoundPathArt) continue;
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(art, &style));
            if (style.strokePaint) Exception(kErrStrokePaintExist);
            if (!style.fillPaint || !IsWhiteFill(style.fill.color)) Exception(kErrFillColorNotWhite);
        }
    });
}

ASErr IsTextPathFilledWhite(AIArtSet textSet)
{
    return RunInErrorFrame([&] {
        for (size_t i = 0, count = CountOf(textSet); i < count; ++i) {
            AIArtHandle outlines = nullptr;
            Exception(sAITextFrame->CreateOutline(IndexOf(textSet, i), &outlines));
            AIPathStyle style{};
            ASErr err = RunInErrorFrame([&] {
                AIArtHandle first = nullptr;
                Exception(sAIArt->GetArtFirstChild(outlines, &first));
                if (!first) Exception(kErrFillColorNotWhite);
                Exception(sAIPathStyle->GetPathStyle(first, &style));
            });
            (void)sAIArt->DisposeArt(outlines);
            Exception(err);
            if (style.strokePaint) Exception(kErrStrokePaintExist);
            const AIColorTag kind = style.fill.color.kind;
            const bool plain = kind == kGrayColor || kind == kFourColor || kind == kThreeColor;
            if (!style.fillPaint || !plain || !IsWhite(style.fill.color)) Exception(kErrFillColorNotWhite);
        }
    });
}

ASErr GetColorWatermarkArtSet()
{
    RunState& s = State();
    AIArtSet selected = nullptr, text = nullptr;
    ASErr err = RunInErrorFrame([&] {
        Exception(sAIArtSet->NewArtSet(&selected));
        Exception(sAIArtSet->NewArtSet(&text));
        Exception(DeselectAll());
        const AIArtSpec anySelected{kAnyArt, kArtSelected, kArtSelected};
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        for (ai::int32 n = layers - 1; n >= 0; --n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean visible = false;
            Exception(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
            AIArtHandle group = nullptr;
            Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
            if (!s.colorLayer) {
                s.colorLayer = layer;
                Exception(SetDeepSelected(group));
                Exception(sAIArtSet->MatchingArtSet(&anySelected, 1, s.colorArtSet));
                Exception(DeselectAll());
                // Only the layer's own group: the design is missing.
                if (CountOf(s.colorArtSet) <= 1) Exception(kErrNoData2);
                continue;
            }
            Exception(SetDeepSelected(group));
        }
        Exception(sAIArtSet->MatchingArtSet(&anySelected, 1, s.watermarkArtSet));
        const size_t count = CountOf(s.watermarkArtSet);
        size_t groups = 0;
        for (size_t i = 0; i < count; ++i) {
            const ai::int16 type = TypeOf(IndexOf(s.watermarkArtSet, i));
            if (type == kGroupArt) ++groups;
            if (type == kPlacedArt || type == kRasterArt) Exception(kErrImpossibleArt3);
            if (type == kTextFrameArt || type == kLegacyTextArt)
                Exception(sAIArtSet->AddArtToArtSet(text, IndexOf(s.watermarkArtSet, i)));
        }
        if (groups == count) Exception(kErrNoData2);
        Exception(HasEffectsArt(s.watermarkArtSet));
        Exception(IsTextPathFilledWhite(text));
        Exception(IsFilledWithWhite(s.watermarkArtSet));
        Exception(DeselectAll());
    });
    if (err) (void)DeselectAll();
    DisposeArtSet(&selected);
    DisposeArtSet(&text);
    return err;
}

void WatermarkToolMain()
{
    RunState& s = State();
    s = RunState{};
    ink::LayerFlags flags;
    AIDocumentHandle document = nullptr;
    std::vector<AIDocumentHandle> documents;
    AILayerHandle current = nullptr;
    AIBoolean modified = false;
    bool saved = false;  // the flags and the modified flag were saved: put them back at the end

    ASErr err = RunInErrorFrame([&] {
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        if (layers == 0) Exception(kNoDocumentErr);
        {
            ai::ArtboardList boards;
            ai::int32 count = 0;
            Exception(boards.GetCount(count));
            if (count >= 2) Exception(kErrMultipleArtboard);
        }
        if (sAIIsolationMode && sAIIsolationMode->IsInIsolationMode()) Exception(kErrInIsolation);

        ai::int32 visible = 0;
        for (ai::int32 n = 0; n < layers; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean shown = false;
            Exception(sAILayer->GetLayerVisible(layer, &shown));
            if (shown) ++visible;
        }
        if (visible < 2) Exception(kErrNotEnoughLayer);

        Exception(sAIDocument->GetDocument(&document));
        documents = OpenDocuments();
        Exception(sAIDocument->GetDocumentModified(&modified));
        Exception(sAILayer->GetCurrentLayer(&current));
        flags.Save();
        saved = true;

        Exception(UnlockDocument());
        Exception(sAIDocument->SetDocumentModified(modified));
        Exception(sAIArtSet->NewArtSet(&s.colorArtSet));
        Exception(sAIArtSet->NewArtSet(&s.watermarkArtSet));
        Exception(GetColorWatermarkArtSet());

        g->WatermarkHotFolderPath[0] = '\0';
        const ai::int32 item = sADMDialog->Modal(g->PluginRef, "ZelvaneTools WatermarkTool Dialog",
                                                 kWatermarkResource, 0, WatermarkDlgInitProc, nullptr);
        DisposeArtSet(&s.colorArtSet);
        DisposeArtSet(&s.watermarkArtSet);
        // An output that found no usable hot folder empties the path (and has said why).
        if (item != 1 || g->WatermarkHotFolderPath[0] == '\0') Exception(kErrUserCanceled);
    });
    if (err) ErrorAlertUnlessSilent(err);

    DisposeArtSet(&s.colorArtSet);
    DisposeArtSet(&s.watermarkArtSet);
    if (s.layerParams) MyDisposePtr(s.layerParams);
    s.layerParams = nullptr;
    s.layerCount = 0;
    g->WatermarkPreviewArt[0] = g->WatermarkPreviewArt[1] = nullptr;

    if (saved) {
        // The art, the locks and the layers the run made are reverted on every end, an output
        // included (its files are written by then); the rest comes back from what was saved.
        CloseNewDocuments(documents, document);
        if (sAIUndo) (void)sAIUndo->UndoChanges();
        flags.Restore();
        if (current) (void)sAILayer->SetCurrentLayer(current);
        (void)sAIDocument->SetDocumentModified(modified);
    }
    flags.Release();
    s = RunState{};
}

}  // namespace watermark
