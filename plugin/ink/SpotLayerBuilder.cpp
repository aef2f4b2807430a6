/*
 * Builds the artwork of one output layer: copies of the visible art that carries ink T are
 * gathered on a new bottom layer "Temp", and layers above it are then hidden. MakeSpotLayer runs a
 * Builder, whose Visit classifies each object's fill and stroke with UseSpotColor and copies,
 * restyles or whitens it accordingly. getClippingArt decides what is really duplicated, so that
 * clipped art keeps its clipping. Only copies are repainted, never the document's own art. The
 * caller's SpotColorState serves as scratch space: its flags are overwritten, its plan is not.
 */
#include "ink/SpotLayerBuilder.h"

#include "AIArtSet.h"
#include "AICustomColor.h"
#include "AIGradient.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPathStyle.h"
#include "AISwatchList.h"
#include "art/PrintBounds.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace ink {

// Looked up by name first, so repeated calls redefine one colour instead of adding more. Raises on
// failure, so it has to be called in an error frame.
AICustomColorHandle DefineSpotColor(const char* name, const AIFourColorStyle& cmyk)
{
    AICustomColor def{};
    def.kind = kCustomFourColor;
    def.f = cmyk;
    def.flag = kCustomSpotColor;
    ai::UnicodeString uname(name);
    AICustomColorHandle handle = nullptr;
    Exception(sAICustomColor->GetCustomColorByName(uname, &handle));
    if (handle) Exception(sAICustomColor->SetCustomColor(handle, &def));
    else Exception(sAICustomColor->NewCustomColor(&def, uname, &handle));
    return handle;
}

}  // namespace ink

namespace {

bool IsClippingGroup(AIArtHandle art)
{
    ai::int16 type = 0;
    Exception(sAIArt->GetArtType(art, &type));
    // The type is tested first because only a group has a clipped flag to ask for.
    if (type != kGroupArt) return false;
    AIBoolean clipped = false;
    Exception(sAIGroup->GetGroupClipped(art, &clipped));
    return clipped;
}

AIArtHandle Parent(AIArtHandle art)
{
    AIArtHandle parent = nullptr;
    Exception(sAIArt->GetArtParent(art, &parent));
    return parent;
}

ai::int16 TypeOf(AIArtHandle art)
{
    ai::int16 type = 0;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

bool HasAttr(AIArtHandle art, ai::int32 mask)
{
    ai::int32 attr = 0;
    Exception(sAIArt->GetArtUserAttr(art, mask, &attr));
    return attr != 0;
}

// The stand-in colour of the silver layer, made (or redefined) with its swatch on every use.
ASErr SetHSTEMStyle(const char* name, double black, AIPathStyle* out, const AIPathStyle& in, bool fillFlag,
                    bool strokeFlag)
{
    return RunInErrorFrame([&] {
        ai::UnicodeString uname(name);
        AICustomColorHandle handle = ink::DefineSpotColor(name, AIFourColorStyle{0, 0, 0, black});

        AIColor E{};
        E.kind = kCustomColor;
        E.c.c.color = handle;
        E.c.c.tint = 0;

        AISwatchListRef list = nullptr;
        Exception(sAISwatchList->GetSwatchList(nullptr, &list));
        AISwatchRef swatch = sAISwatchList->GetSwatchByName(list, uname);
        if (swatch) {
            Exception(sAISwatchList->SetSwatchColor(swatch, &E));
        } else {
            // The count is the index just past the last swatch, so the new one goes to the end of
            // the list.
            swatch = sAISwatchList->InsertNthSwatch(list, sAISwatchList->CountSwatches(list));
            if (!swatch) Exception(kCantHappenErr);
            Exception(sAISwatchList->SetSwatchColor(swatch, &E));
            Exception(sAISwatchList->SetSwatchName(swatch, uname));
        }

        // With both flags off only the colour and its swatch are brought up to date, and `out`
        // stays as it was.
        if (!fillFlag && !strokeFlag) return;
        out->fillPaint = fillFlag;
        out->strokePaint = strokeFlag;
        // `out` comes in with the style of the copy, which may be a whole clipping group. These
        // settings are therefore taken from the path that was classified; fields not set here,
        // such as the stroke's width, stay those of the copy.
        out->clip = in.clip;
        out->lockClip = in.lockClip;
        out->evenodd = in.evenodd;
        out->resolution = in.resolution;

        auto restyle = [&](const AIColor& from, AIColor& to) {
            if (from.kind == kCustomColor) {
                to = E;
                return;
            }
            // A gradient: a new one with the old placement, its two stops rewritten.
            AIGradientHandle gradient = nullptr;
            // Gradients are shared by the objects painted with them, so rewriting the stops of the
            // old one would recolour the original art as well.
            Exception(sAIGradient->NewGradient(&gradient));
            to = from;
            to.c.b.gradient = gradient;
            for (ai::int16 n = 0; n < 2; ++n) {
                AIGradientStop stop{};
                Exception(sAIGradient->GetNthGradientStop(from.c.b.gradient, n, &stop));
                if (stop.color.kind == kCustomColor) {
                    double tint = stop.color.c.c.tint;
                    stop.color = E;
                    stop.color.c.c.tint = tint;
                }
                Exception(sAIGradient->SetNthGradientStop(gradient, n, &stop));
            }
        };
        if (fillFlag) restyle(in.fill.color, out->fill.color);
        if (strokeFlag) restyle(in.stroke.color, out->stroke.color);
    });
}

class Builder {
public:
    Builder(SpotColorState& state, ai::int64 T) : fState(state), fT(T) {}

    void Run()
    {
        AILayerHandle temp = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &temp));
        Exception(sAILayer->SetLayerTitle(temp, ai::UnicodeString("Temp")));
        Exception(sAILayer->SetLayerPrinted(temp, true));
        // The layer's own group; Copy places its duplicates inside it.
        Exception(sAIArt->GetFirstArtOfLayer(temp, &fTempGroup));

        AIArtSpec spec{kAnyArt, kArtHidden | kArtLocked, 0};
        Exception(sAIArtSet->NewArtSet(&fSet));
        // Matched before the first copy is made, so the loop works on a fixed list and does not
        // visit its own copies.
        Exception(sAIArtSet->MatchingArtSet(&spec, 1, fSet));
        ai::int32 layerCount = 0;
        Exception(sAILayer->CountLayers(&layerCount));
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(fSet, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(fSet, i, &art));
            Visit(art);
        }
        // Comes after the visits, because Visit passes over art on invisible layers. The count
        // includes "Temp", which is last: with five layers, 1 to 3 are hidden, while the topmost
        // (0) and "Temp" (4) stay as they are.
        for (ai::int32 n = 1; n < layerCount - 1; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            Exception(sAILayer->SetLayerVisible(layer, false));
        }
    }

    void Release()
    {
        if (fSet) sAIArtSet->DisposeArtSet(&fSet);
    }

private:
    ai::int32 Ink(const AIColor& c) { return UseSpotColor(fState, &c); }

    void Visit(AIArtHandle A)
    {
        AILayerHandle layer = nullptr;
        Exception(sAIArt->GetLayerOfArt(A, &layer));
        AIBoolean visible = false;
        if (layer) Exception(sAILayer->GetLayerVisible(layer, &visible));
        if (!visible || HasAttr(A, kArtHidden)) return;
        AIArtHandle parent = Parent(A);
        ai::int16 P;
        if (parent) {
            if (HasAttr(parent, kArtHidden)) return;
            P = TypeOf(parent);
        } else {
            P = TypeOf(A);
        }
        // A path inside a compound path is passed over: the compound is visited as an object of
        // its own, and a copy of it brings its parts along.
        if (P == kCompoundPathArt) return;

        fA = A;
        // Forgets the source found for the previous object; Source looks it up again when the
        // first copy is needed.
        fSrc = nullptr;
        AIPathStyle S{};
        Exception(sAIPathStyle->GetPathStyle(A, &S));
        const ai::int64 T = fT;

        if (S.fillPaint && S.strokePaint) {
            // The flags are cleared before each colour so that spotSilver speaks for that colour
            // alone. A "Gold_03" fill and a "ZVW-MT-01" stroke are both Metallic, but their silver
            // flags are 0 and 1, and they must not be treated as one ink.
            InitializeSpotColorFlag(fState);
            ai::int32 f = Ink(S.fill.color);
            unsigned char fSilver = fState.spotSilver;
            InitializeSpotColorFlag(fState);
            ai::int32 s = Ink(S.stroke.color);
            unsigned char sSilver = fState.spotSilver;
            ai::int32 f2 = Ink(S.fill.color);
            if (f == s && fSilver == sSilver) {
                // Fill and stroke share an ink, so one copy serves both. The cut layer takes
                // painted art of any ink.
                if (T == Cut || f2 == T) {
                    Copy();
                } else if (T == Silver) {
                    if (checkZelvane100Metallic(&S.fill.color)) CopyRestyled(SetHSTEM01Style, S, true, true);
                    else if (checkZelvane50Metallic(&S.fill.color)) CopyRestyled(SetHSTEM02Style, S, true, true);
                }
            } else if (T == Cut || f2 == T) {
                // The fill belongs here and the stroke may not: with a White fill, a Cut stroke
                // and T = White, the copy loses its stroke. For T = Cut the fill stays whatever
                // its ink is.
                AIArtHandle copy = Copy();
                if (Ink(S.stroke.color) != T) SwitchOff(copy, false, true);
            } else if (Ink(S.stroke.color) == T) {
                // The reverse case, such as a White fill with a Color stroke and T = Color: the
                // copy keeps only its stroke.
                AIArtHandle copy = Copy();
                if (Ink(S.fill.color) != T) SwitchOff(copy, true, false);
            } else if (T == Silver) {
                if (checkZelvane100Metallic(&S.fill.color)) CopyRestyled(SetHSTEM01Style, S, true, false);
                else if (checkZelvane50Metallic(&S.fill.color)) CopyRestyled(SetHSTEM02Style, S, true, false);
                if (checkZelvane100Metallic(&S.stroke.color)) CopyRestyled(SetHSTEM01Style, S, false, true);
                else if (checkZelvane50Metallic(&S.stroke.color)) CopyRestyled(SetHSTEM02Style, S, false, true);
            }
        } else if (S.fillPaint || S.strokePaint) {
            const AIColor& c = S.fillPaint ? S.fill.color : S.stroke.color;
            if (T == Cut || Ink(c) == T) {
                Copy();
            } else if (T == Silver) {
                if (checkZelvane100Metallic(&c)) CopyRestyled(SetHSTEM01Style, S, S.fillPaint, S.strokePaint);
                else if (checkZelvane50Metallic(&c)) CopyRestyled(SetHSTEM02Style, S, S.fillPaint, S.strokePaint);
            }
        } else {
            P = TypeOf(A);
            // Art with neither fill nor stroke goes into the output only if it is an image, and
            // then on the colour layer, matching the process flag GetColorNums sets for images.
            if (P == kRasterArt && T == Color) Copy();
        }

        // White knock-outs: the colour layer keeps metallic ink off the paper colour and the
        // metallic layer keeps process colour out.
        if (P == kCompoundPathArt) return;
        Exception(sAIPathStyle->GetPathStyle(A, &S));
        if (!S.fillPaint) return;
        ai::int32 f = Ink(S.fill.color);
        // With T = Color, a "Gold_03" fill gives a white shape; with T = Metallic, a CMYK fill
        // does. A stroke that belongs on this layer was copied above already, and the white copy
        // goes beneath it.
        if (!((T == Color && f == Metallic) || (T == Metallic && f == Color))) return;
        AIArtHandle copy = Copy();
        KnockOut(copy);
        // fSrc differs from fA when a surrounding group was duplicated; its filled children then
        // need the white as well. The test is valid only after Copy, which sets fSrc.
        if (fSrc != fA) ForEachChild(copy, [&](AIArtHandle child) {
                AIPathStyle cs{};
                Exception(sAIPathStyle->GetPathStyle(child, &cs));
                if (cs.fillPaint) KnockOut(child);
            });
    }

    AIArtHandle Source()
    {
        // Looked up at most once per object, since one object can be copied several times.
        if (!fSrc) Exception(getClippingArt(fA, &fSrc));
        return fSrc;
    }

    AIArtHandle Copy()
    {
        AIArtHandle copy = nullptr;
        // Each copy goes beneath the earlier ones, so the order of visiting becomes the stacking
        // order, with the first copy on top.
        Exception(sAIArt->DuplicateArt(Source(), kPlaceInsideOnBottom, fTempGroup, &copy));
        return copy;
    }

    void SwitchOff(AIArtHandle copy, bool fill, bool stroke)
    {
        AIPathStyle cs{};
        Exception(sAIPathStyle->GetPathStyle(copy, &cs));
        if (fill) cs.fillPaint = false;
        if (stroke) cs.strokePaint = false;
        Exception(sAIPathStyle->SetPathStyle(copy, &cs));
    }

    void KnockOut(AIArtHandle art)
    {
        AIPathStyle cs{};
        Exception(sAIPathStyle->GetPathStyle(art, &cs));
        art::PaintWhite(cs);
        Exception(sAIPathStyle->SetPathStyle(art, &cs));
    }

    template <class F>
    void ForEachChild(AIArtHandle parent, F f)
    {
        AIArtHandle child = nullptr;
        Exception(sAIArt->GetArtFirstChild(parent, &child));
        while (child) {
            AIArtHandle next = nullptr;
            // The next sibling is fetched before `f` runs, so the walk does not depend on what `f`
            // does to the child. Only direct children are reached.
            Exception(sAIArt->GetArtSibling(child, &next));
            f(child);
            child = next;
        }
    }

    typedef ASErr (*StyleFunction)(AIPathStyle*, AIPathStyle, unsigned char, unsigned char);
    void CopyRestyled(StyleFunction style, const AIPathStyle& S, bool fillFlag, bool strokeFlag)
    {
        AIArtHandle copy = Copy();
        AIPathStyle cs{};
        Exception(sAIPathStyle->GetPathStyle(copy, &cs));
        style(&cs, S, fillFlag, strokeFlag);  // its own failures leave what it wrote so far
        Exception(sAIPathStyle->SetPathStyle(copy, &cs));
        if (fSrc == fA) return;
        ForEachChild(copy, [&](AIArtHandle child) {
            AIPathStyle childStyle{};
            Exception(sAIPathStyle->GetPathStyle(child, &childStyle));
            // A painted child takes over the whole restyled style; one without paint, such as a
            // bare clipping path, keeps its own.
            if (childStyle.fillPaint || childStyle.strokePaint) childStyle = cs;
            Exception(sAIPathStyle->SetPathStyle(child, &childStyle));
        });
    }

    SpotColorState& fState;
    const ai::int64 fT;
    AIArtHandle fTempGroup = nullptr;
    // Owned by the Builder and disposed of in Release, which has to be called because there is no
    // destructor to do it.
    AIArtSet fSet = nullptr;
    AIArtHandle fA = nullptr, fSrc = nullptr;
};

}  // namespace

ASErr MakeSpotLayer(SpotColorState& state, ai::int64 T)
{
    Builder builder(state, T);
    // The Builder lives outside the frame, so its art set is released after a failure too. The
    // "Temp" layer and the copies made so far are not removed here.
    ASErr err = RunInErrorFrame([&] { builder.Run(); });
    builder.Release();
    return err;
}

// Finds the object to duplicate so that `art` keeps its clipping: `art` itself when its parent
// does not clip, otherwise a group around it. `*result` is changed only just before a return, so
// after a failure it still holds `art`.
ASErr getClippingArt(AIArtHandle art, AIArtHandle* result)
{
    return RunInErrorFrame([&] {
        *result = art;
        AIArtHandle cur = Parent(art);
        if (!cur || !IsClippingGroup(cur)) return;
        for (;;) {
            AIArtHandle g = Parent(cur);
            if (!g) {
                *result = cur;
                return;
            }
            bool gIsGroup = TypeOf(g) == kGroupArt;
            bool gClips = IsClippingGroup(g);
            if (gIsGroup && !gClips) {
                // A plain group around the clipping group is taken along, up to but not including
                // the layer's own group. For layer group > G > clipping group > path, the climb
                // moves to G, finds the layer's group above it and answers G.
                if (!Parent(g)) {  // the layer's own group
                    *result = cur;
                    return;
                }
                cur = g;
                continue;
            }
            if (!gClips) {
                *result = cur;
                return;
            }
            AIArtHandle h = Parent(g);
            // Nested clipping groups are climbed while the next two levels both clip. For layer
            // group > C2 > C1 > path, `g` is C2 and `h` the layer's group, which does not clip, so
            // the answer is C2. If `g` has no parent it is the layer's own group, and `cur` is
            // taken instead.
            if (!h || !IsClippingGroup(h)) {
                *result = h ? g : cur;
                return;
            }
            cur = g;
        }
    });
}

ASErr SetHSTEM01Style(AIPathStyle* out, AIPathStyle in, unsigned char fillFlag, unsigned char strokeFlag)
{
    return SetHSTEMStyle("HST_EM_01", 0.39, out, in, fillFlag, strokeFlag);
}

ASErr SetHSTEM02Style(AIPathStyle* out, AIPathStyle in, unsigned char fillFlag, unsigned char strokeFlag)
{
    return SetHSTEMStyle("HST_EM_02", 0.19, out, in, fillFlag, strokeFlag);
}
