/*
 * Sorts colours into ink layers by their exact spot colour names and turns the inks found into an
 * ordered list of output layers. GetColorNums walks the document's art, CheckSpotColor sets flags
 * in the shared SpotColorState for each colour, and CalcLayerCount makes plan entries from those
 * flags. UseSpotColor applies the same rules and sets the same flags for the layer builder. Flags
 * and plan entries only add up until they are reset, so Initialize has to come before each new
 * analysis. The internal helpers raise host errors; the classification functions catch them in an
 * error frame.
 */
#include "ink/SpotColorPlan.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "AIArtSet.h"
#include "AICustomColor.h"
#include "AIGradient.h"
#include "AILayer.h"
#include "AIPathStyle.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Preference.h"
#include "core/Suites.h"

namespace {

const char kZelvaneMetallicPrefix[] = "ZVW-MT-";

// The metallic colour library: 14 families of five, Silver_01, and the L-/S- series.
const std::unordered_set<std::string>& MetallicNames()
{
    // Built on the first call and kept. It holds 14 x 5 + 1 + 2 x 49 x 7 = 757 names, the figure
    // MetallicListSize gives.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> set;
        // The longest name, "Vermillion_05", needs 13 characters and a NUL. A family name of more
        // than 12 characters would be cut short here and never match.
        char buf[16];
        for (const char* family : {"Black", "Blue", "Bronze", "Charcoal", "Gold", "Green", "Olive", "Purple", "Rose",
                                   "Turquoise", "Vermillion", "Violet", "Orange", "Red"})
            for (int n = 1; n <= 5; ++n) {
                std::snprintf(buf, sizeof buf, "%s_%02d", family, n);
                set.insert(buf);
            }
        set.insert("Silver_01");
        for (char series : {'L', 'S'})
            for (int n = 1; n <= 49; ++n) {
                // Seven names per number: L-01B, L-01C, L-01G, L-01M, L-01R, L-01Y, and L-01Or
                // from the line after this loop.
                for (char x : {'B', 'C', 'G', 'M', 'R', 'Y'}) {
                    std::snprintf(buf, sizeof buf, "%c-%02d%c", series, n, x);
                    set.insert(buf);
                }
                std::snprintf(buf, sizeof buf, "%c-%02dOr", series, n);
                set.insert(buf);
            }
        return set;
    }();
    return names;
}

// The name of a custom colour as the host reports it, in its canonical form.
ai::UnicodeString CustomColorName(AICustomColorHandle handle)
{
    ai::UnicodeString name;
    Exception(sAICustomColor->GetCustomColorName(handle, name));
    Exception(sAICustomColor->NormalizeCustomColorName(name));
    return name;
}

// Exact zeros in gray or CMYK only. White in another colour model, or a trace such as 0.01 cyan,
// is not paper white, so a gradient running to it gets no spot name.
bool IsPaperWhite(const AIColor& c)
{
    if (c.kind == kGrayColor) return c.c.g.gray == 0.0;
    if (c.kind == kFourColor)
        return c.c.f.cyan == 0.0 && c.c.f.magenta == 0.0 && c.c.f.yellow == 0.0 && c.c.f.black == 0.0;
    return false;
}

AIGradientStop Stop(AIGradientHandle gradient, ai::int16 n)
{
    AIGradientStop stop{};
    Exception(sAIGradient->GetNthGradientStop(gradient, n, &stop));
    return stop;
}

// The spot name a colour stands for: a custom colour's name, or the name of a two-stop gradient
// between a spot colour and paper white or between two tints of one spot colour. False when the
// colour has no such name; `*gradientHasSpot` tells whether a gradient without one holds a spot.
bool SpotName(const AIColor& color, ai::UnicodeString& name, bool* gradientHasSpot)
{
    *gradientHasSpot = false;
    if (color.kind == kCustomColor) {
        name = CustomColorName(color.c.c.color);
        return true;
    }
    // Only gradients get here: Classify turns other kinds away first, and for those this union
    // member would be no gradient handle.
    AIGradientHandle gradient = color.c.b.gradient;
    ai::int16 count = 0;
    Exception(sAIGradient->GetGradientLength(gradient, &count));
    // "RawWhite" to CMYK 0,0,0,0 is named "RawWhite", in either direction; "RawWhite" to
    // "RawClear" has no name. A third stop rules a name out, even when all the stops use one spot
    // colour.
    if (count == 2) {
        AIGradientStop s0 = Stop(gradient, 0), s1 = Stop(gradient, 1);
        if (s0.color.kind == kCustomColor && IsPaperWhite(s1.color)) {
            name = CustomColorName(s0.color.c.c.color);
            return true;
        }
        if (IsPaperWhite(s0.color) && s1.color.kind == kCustomColor) {
            name = CustomColorName(s1.color.c.c.color);
            return true;
        }
        if (s0.color.kind == kCustomColor && s1.color.kind == kCustomColor) {
            ai::UnicodeString n0 = CustomColorName(s0.color.c.c.color), n1 = CustomColorName(s1.color.c.c.color);
            if (n0 == n1) {
                name = n0;
                return true;
            }
        }
    }
    for (ai::int16 i = 0; i < count; ++i)
        if (Stop(gradient, i).color.kind == kCustomColor) *gradientHasSpot = true;
    return false;
}

// The shared rules; `strict` is the analysis form.
ai::int32 Classify(SpotColorState& s, const AIColor& color, bool strict)
{
    if (color.kind != kCustomColor && color.kind != kGradient) {
        s.processColor = 1;
        return Color;
    }
    ai::UnicodeString uname;
    bool gradientHasSpot = false;
    if (!SpotName(color, uname, &gradientHasSpot)) {
        // Raised before any flag is set. Only the analysis refuses such a gradient; for the
        // builder it falls through to Color.
        if (strict && gradientHasSpot) Exception(kErrNotGradientSpecialLayer);
        s.processColor = 1;
        return Color;
    }
    const std::string& name = uname.as_UTF8();
    if (name == "CutContour") {
        s.spotCut = 1;
        return Cut;
    }
    if (name == "RawWhite" || name == "ZVN_WHITE") {
        s.spotWhite = 1;
        return White;
    }
    if (name == "RawWhite_TOP") {
        s.spotWhiteTop = 1;
        return WhiteTop;
    }
    if (name == "RawSilver" || name == "ZVN_MetallicSilver") {
        s.spotSilver = 1;
        return Silver;
    }
    if (name == "RawClear" || name == "ZVN_GLOSS") {
        s.spotClear = 1;
        return Clear;
    }
    if (name == "RawPrimer") {
        s.spotPrimer = 1;
        return Primer;
    }
    if (checkMetallic(uname.as_Platform().c_str())) {
        s.spotMetallic = 1;
        // One of these two tests holds for each "ZVW-MT-" name, so such a colour asks for a silver
        // layer besides the metallic one. "Gold_03" fails both and sets only the metallic flag.
        // The returned type is Metallic either way, so only spotSilver tells the two apart.
        if (checkZelvane100Metallic(&color) || checkZelvane50Metallic(&color)) s.spotSilver = 1;
        return Metallic;
    }
    // A spot colour whose name is not known, like a gradient without a name, is printed with the
    // process colours.
    s.processColor = 1;
    return Color;
}

// The name a "ZVW-MT-" test looks at: the colour's, or the first custom-colour stop's of a
// gradient (stop 0, then stop 1). False when there is none.
bool MetallicTestName(const AIColor* color, std::string& name)
{
    if (color->kind == kCustomColor) {
        name = CustomColorName(color->c.c.color).as_Platform();
        return true;
    }
    if (color->kind != kGradient) return false;
    // The first custom colour wins, so stop 1 counts only when stop 0 holds none. Later stops are
    // not looked at.
    for (ai::int16 i = 0; i < 2; ++i) {
        AIGradientStop stop = Stop(color->c.b.gradient, i);
        if (stop.color.kind == kCustomColor) {
            name = CustomColorName(stop.color.c.c.color).as_Platform();
            return true;
        }
    }
    return false;
}

// The frame of its own lets the two public tests be called anywhere. A failed read leaves `found`
// false, so the colour simply does not count as a "ZVW-MT-" one.
bool ZelvaneMetallicName(const AIColor* color, std::string& name)
{
    bool found = false;
    RunInErrorFrame([&] { found = MetallicTestName(color, name); });
    return found && name.compare(0, sizeof kZelvaneMetallicPrefix - 1, kZelvaneMetallicPrefix) == 0;
}

}  // namespace

int MetallicListSize() { return (int)MetallicNames().size(); }

bool checkMetallic(const char* name)
{
    if (!name) return false;
    // The prefix alone is enough, whatever follows it; other names must match a list entry
    // exactly, including case.
    if (std::strncmp(name, kZelvaneMetallicPrefix, sizeof kZelvaneMetallicPrefix - 1) == 0) return true;
    return MetallicNames().count(name) != 0;
}

bool checkZelvane100Metallic(const AIColor* color)
{
    std::string name;
    if (!ZelvaneMetallicName(color, name)) return false;
    // The prefix has seven characters, so index 9 comes after two more: "ZVW-MT-12" and
    // "ZVW-MT-12C" pass, "ZVW-MT-12K" and the eight-character "ZVW-MT-1" do not.
    return name.size() == 9 || (name.size() > 9 && name[9] >= 'A' && name[9] <= 'J');
}

bool checkZelvane50Metallic(const AIColor* color)
{
    std::string name;
    if (!ZelvaneMetallicName(color, name)) return false;
    // Whatever has the prefix and is not full metallic, so the two tests split the "ZVW-MT-" names
    // between them.
    return !checkZelvane100Metallic(color);
}

ai::int32 CheckSpotColor(SpotColorState& state, const AIColor* color)
{
    ai::int32 type = 0;
    ASErr err = RunInErrorFrame([&] { type = Classify(state, *color, true); });
    // Types 1 to 9 and error codes share the return value. GetColorNums tells them apart by
    // comparing with Emboss, so Emboss must stay the highest type.
    return err ? err : type;
}

ai::int32 UseSpotColor(SpotColorState& state, const AIColor* color)
{
    ai::int32 type = 0;
    ASErr err = RunInErrorFrame([&] { type = Classify(state, *color, false); });
    // No layer type is 0, so a colour that could not be read matches no layer in the builder.
    return err ? 0 : type;
}

void InitializeSpotColorFlag(SpotColorState& s)
{
    // The plan and layerCount are left alone, so the builder can clear the flags for a single
    // colour without losing the plan.
    s.spotWhite = s.spotWhiteTop = s.spotSilver = s.spotMetallic = s.spotClear = s.spotPrimer = s.spotCut =
        s.processColor = s.spotEmbossClear = s.spotEmbossColor = 0;
}

ASErr Initialize(SpotColorState& s)
{
    InitializeSpotColorFlag(s);
    s.layerCount = 0;
    // In the other state the old entries stay in the array, and layerCount 0 alone marks them as
    // unused.
    if (s.withEmboss)
        for (LayerPlanEntry& e : s.layerType) e = LayerPlanEntry{};
    return kNoErr;
}

void CalcLayerCount(SpotColorState& s)
{
    // The row order is the output order. Both whites have code "01" and differ by type; the emboss
    // layer goes before Color or before Clear, depending on its flag. A document using RawWhite,
    // CMYK and CutContour gets 01, 05, 99.
    const struct {
        unsigned char SpotColorState::*flag;
        ai::int32 type;
        const char* code;
        bool embossOnly;
    } order[] = {
        {&SpotColorState::spotPrimer, Primer, "06", false},
        {&SpotColorState::spotWhite, White, "01", false},
        {&SpotColorState::spotSilver, Silver, "03", false},
        {&SpotColorState::spotEmbossColor, Emboss, "30", true},
        {&SpotColorState::processColor, Color, "05", false},
        {&SpotColorState::spotMetallic, Metallic, "04", false},
        {&SpotColorState::spotWhiteTop, WhiteTop, "01", false},
        {&SpotColorState::spotEmbossClear, Emboss, "30", true},
        {&SpotColorState::spotClear, Clear, "02", false},
        {&SpotColorState::spotCut, Cut, "99", false},
    };
    for (const auto& row : order) {
        if (row.embossOnly && !s.withEmboss) continue;
        if (!(s.*row.flag)) continue;
        if (s.layerCount >= s.Capacity()) break;  // cannot happen: at most one entry per flag
        // Entries go after those already there, so a second run without Initialize would plan the
        // same inks again.
        LayerPlanEntry& e = s.layerType[s.layerCount++];
        e.type = row.type;
        std::memcpy(e.code, row.code, 3);
    }
}

namespace {

// Art that belongs to no layer counts as not visible.
bool LayerVisible(AIArtHandle art)
{
    AILayerHandle layer = nullptr;
    Exception(sAIArt->GetLayerOfArt(art, &layer));
    AIBoolean visible = false;
    if (layer) Exception(sAILayer->GetLayerVisible(layer, &visible));
    return visible;
}

bool Hidden(AIArtHandle art)
{
    ai::int32 attr = 0;
    Exception(sAIArt->GetArtUserAttr(art, kArtHidden, &attr));
    return attr != 0;
}

// The set is stored in the caller's variable at once, so the caller can dispose of it even when a
// later step here raises.
void MatchingSet(ai::int16 type, AIArtSet* set, size_t* count)
{
    Exception(sAIArtSet->NewArtSet(set));
    // The mask names the attributes to test and the 0 the value they must have: neither hidden nor
    // locked.
    AIArtSpec spec{type, kArtHidden | kArtLocked, 0};
    Exception(sAIArtSet->MatchingArtSet(&spec, 1, *set));
    Exception(sAIArtSet->CountArtSet(*set, count));
}

}  // namespace

ASErr GetColorNums(SpotColorState& state, size_t selectedCount)
{
    AIArtSet paths = nullptr, images = nullptr;
    ASErr err = RunInErrorFrame(
        [&] {
            size_t count = 0;
            MatchingSet(kPathArt, &paths, &count);
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(paths, i, &art));
                if (!LayerVisible(art) || Hidden(art)) continue;
                AIArtHandle parent = nullptr;
                Exception(sAIArt->GetArtParent(art, &parent));
                // Only the direct parent is asked; a hidden group further up is not noticed here.
                if (parent && Hidden(parent)) continue;
                // The classification answers a layer type, or the code of what went wrong: a
                // colour that could not be read would leave its ink out of the plan unseen.
                auto classify = [&](const AIColor& color) {
                    ai::int32 answer = CheckSpotColor(state, &color);
                    if (answer > Emboss) Exception(answer);
                };
                AIPathStyle style{};
                Exception(sAIPathStyle->GetPathStyle(art, &style));
                if (style.fillPaint) classify(style.fill.color);
                Exception(sAIPathStyle->GetPathStyle(art, &style));
                if (style.strokePaint) classify(style.stroke.color);
            }
            MatchingSet(kRasterArt, &images, &count);
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(images, i, &art));
                if (!LayerVisible(art) || Hidden(art)) continue;
                // An image counts as process colour without a look at its contents.
                state.processColor = 1;
            }
            if (state.withEmboss && selectedCount > 0) {
                ai::int32 mode = 1;
                // A missing, unreadable or out-of-range preference counts as mode 1, the emboss
                // layer before Clear; mode 2 puts it before Color. Only one of the two flags is
                // set here, which keeps the plan within nine entries.
                if (GetIntegerPreference("25DZVOutputMode", &mode) != kNoErr || mode < 1 || mode > 2) mode = 1;
                if (mode == 1) state.spotEmbossClear = 1;
                else state.spotEmbossColor = 1;
            }
            // Reached only when nothing was raised: after a failure the flags found so far stay
            // set, but no layer is planned.
            CalcLayerCount(state);
        },
        [&](ASErr) {});
    // Outside the frame, so both sets are released after a failure too; a set that was never made
    // is still null.
    if (paths) sAIArtSet->DisposeArtSet(&paths);
    if (images) sAIArtSet->DisposeArtSet(&images);
    return err;
}
