/*
 * Adds one emboss file, made from the selected paths, to the layered EPS output. ZVOutput25DMain
 * checks the selection and runs the dialog, whose OK gathers the selection afresh and calls
 * ZelvaneEPSv13For25D. That hands eps::WriteLayeredOutput two callbacks, one that names a file and
 * one that builds a layer by type; both use sReliefState, so a file's name and content follow the
 * same plan. The small helpers raise host errors in the caller's frame, while the functions
 * returning ASErr hand them back as a value.
 */
#include "tools/relief/Relief.h"

#include <algorithm>
#include <cstdio>

#include "AIArtSet.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIUndo.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "ink/SpotColorPlan.h"
#include "ink/SpotLayerBuilder.h"
#include "tools/eps/ZelvaneEPS.h"

namespace relief {

namespace {

// Kept at file level because the fileName callback captures nothing and reads the plan from here.
SpotColorState sReliefState(true);

// The layer values by mode (row) and level (column).
constexpr ai::int32 kLayerValues[2][5] = {{4, 7, 10, 13, 17}, {0, 0, 4, 5, 6}};

AIArtHandle Parent(AIArtHandle art)
{
    AIArtHandle parent = nullptr;
    Exception(sAIArt->GetArtParent(art, &parent));
    return parent;
}

AIArtHandle FirstChild(AIArtHandle art)
{
    AIArtHandle child = nullptr;
    Exception(sAIArt->GetArtFirstChild(art, &child));
    return child;
}

AIArtHandle Sibling(AIArtHandle art)
{
    AIArtHandle next = nullptr;
    Exception(sAIArt->GetArtSibling(art, &next));
    return next;
}

ai::int16 TypeOf(AIArtHandle art)
{
    ai::int16 type = 0;
    Exception(sAIArt->GetArtType(art, &type));
    return type;
}

// A clipping path, or a compound path that clips.
bool IsClipPath(AIArtHandle art)
{
    // A compound path is judged by its first member: the clip flag is read from that path, and an
    // empty compound path, or one that starts with something else, counts as not clipping.
    ai::int16 type = TypeOf(art);
    if (type == kCompoundPathArt) {
        art = FirstChild(art);
        if (!art || TypeOf(art) != kPathArt) return false;
    } else if (type != kPathArt) {
        return false;
    }
    AIBoolean clip = false;
    Exception(sAIPath->GetPathIsClip(art, &clip));
    return clip;
}

// The positions among its siblings of `art` and of each object around it, from just inside `root`
// down to `art`.
std::vector<int> PositionsBelow(AIArtHandle root, AIArtHandle art)
{
    std::vector<int> positions;
    // Climbs from `art` and counts the siblings before each object, so the innermost position
    // comes first and the list is reversed at the end. If art is the second object of a group that
    // is third in root, 1 and then 2 are collected and {2, 1} is returned. When art is root itself
    // the list is empty.
    for (AIArtHandle a = art; a != root;) {
        AIArtHandle parent = Parent(a);
        if (!parent) Exception(kBadParameterErr);  // `art` is not inside `root`
        int index = 0;
        for (AIArtHandle s = FirstChild(parent); s && s != a; s = Sibling(s)) ++index;
        positions.push_back(index);
        a = parent;
    }
    std::reverse(positions.begin(), positions.end());
    return positions;
}

// `copy` is a duplicate of the clipping group `source` that encloses `art`. Keeps in the copy only
// what shows art: the groups around it, their clipping paths and art itself; the other objects
// would print their own inks in the emboss file. Answers art's counterpart in the copy.
AIArtHandle KeepOnlyCounterpart(AIArtHandle source, AIArtHandle copy, AIArtHandle art)
{
    // Disposal waits until the walk is over, because removing a child earlier would break the
    // sibling chain being followed. The listed objects are siblings of the objects on the way down
    // to art, so none of them lies inside another and no handle is disposed of twice.
    std::vector<AIArtHandle> others;
    AIArtHandle current = copy;
    for (int position : PositionsBelow(source, art)) {
        AIArtHandle next = nullptr;
        int index = 0;
        for (AIArtHandle child = FirstChild(current); child; child = Sibling(child), ++index) {
            if (index == position) next = child;
            else if (!IsClipPath(child)) others.push_back(child);
        }
        if (!next) Exception(kBadParameterErr);  // the copy is not shaped like its source
        current = next;
    }
    for (AIArtHandle other : others) Exception(sAIArt->DisposeArt(other));
    return current;
}

ASErr SetEmbossStyle(AIPathStyle* style, const char* name, const AIFourColorStyle& definition)
{
    return RunInErrorFrame([&] {
        AIColor emboss{};
        emboss.kind = kCustomColor;
        emboss.c.c.color = ink::DefineSpotColor(name, definition);
        emboss.c.c.tint = 0;
        style->fillPaint = true;
        style->strokePaint = false;
        style->fill.color = emboss;
    });
}

}  // namespace

bool IsArtVisible(AIArtHandle art, ASErr* error)
{
    *error = kNoErr;
    // Climbs until there is no parent, as a hidden group hides its contents without marking them.
    // The first hidden object ends the walk.
    for (AIArtHandle a = art; a;) {
        ai::int32 hidden = 0;
        AIArtHandle parent = nullptr;
        if ((*error = sAIArt->GetArtUserAttr(a, kArtHidden, &hidden)) != kNoErr) return false;
        if (hidden) return false;
        if ((*error = sAIArt->GetArtParent(a, &parent)) != kNoErr) return false;
        a = parent;
    }
    return true;
}

bool IsArtParentTypeCompoundPath(AIArtHandle art, ASErr* error)
{
    *error = kNoErr;
    // The test starts with the parent, so a compound path does not count as being inside itself; a
    // path in a group within a compound path does.
    AIArtHandle a = art;
    for (;;) {
        AIArtHandle parent = nullptr;
        if ((*error = sAIArt->GetArtParent(a, &parent)) != kNoErr) return false;
        if (!parent) return false;
        ai::int16 type = 0;
        if ((*error = sAIArt->GetArtType(parent, &type)) != kNoErr) return false;
        if (type == kCompoundPathArt) return true;
        a = parent;
    }
}

ASErr GetSelectedPathArts(std::vector<AIArtHandle>& list)
{
    list.clear();
    AIArtSet set = nullptr;
    ASErr err = RunInErrorFrame(
        [&] {
            Exception(sAIArtSet->NewArtSet(&set));
            Exception(sAIArtSet->SelectedArtSet(set));
            size_t count = 0;
            Exception(sAIArtSet->CountArtSet(set, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                ai::int16 type = TypeOf(art);
                if (type != kPathArt && type != kCompoundPathArt) continue;
                ASErr error = kNoErr;
                bool visible = IsArtVisible(art, &error);
                // False can mean hidden or failed, so the error is raised before the answer is
                // used.
                Exception(error);
                bool inCompound = IsArtParentTypeCompoundPath(art, &error);
                Exception(error);
                // A member selected along with its compound path would otherwise be copied and
                // painted twice.
                if (visible && !inCompound) list.push_back(art);
            }
        },
        [&](ASErr) { list.clear(); });
    // Runs after success and failure alike; the result is ignored so that `err` keeps the first
    // error.
    if (set) sAIArtSet->DisposeArtSet(&set);
    return err;
}

ASErr GetLayerValuefromLevel(ai::int32 mode, ai::int32 level, ai::int32* value)
{
    *value = 0;
    // Mode and level count from 1, the table from 0: mode 2 with level 4 reads kLayerValues[1][3],
    // which is 5. On a refusal *value stays 0.
    if (mode < 1 || mode > 2 || level < 1 || level > 5) return kBadParameterErr;
    *value = kLayerValues[mode - 1][level - 1];
    return kNoErr;
}

bool EmbossFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                    ai::int32 layerValue, ai::int32 shape, ai::int32 order, ai::int32 level)
{
    // Stem "cup", 5 layers, stamp "0101", layer 3, value 7, shape 1, order 2 and level 2 give
    // "cup_ZV_LAYER_05_0101_03_3007122.eps". The value is padded to two digits, which keeps the
    // three single digits after it in fixed places.
    int n = std::snprintf(out, capacity, "%s_ZV_LAYER_%02d_%s_%02d_%s%02d%01d%01d%01d.eps", stem, layerCount, stamp,
                          layerNumber, "30", (int)layerValue, (int)shape, (int)order, (int)level);
    // snprintf returns the length without the terminator, so a result equal to `capacity` was
    // already cut short.
    return n >= 0 && (size_t)n < capacity;
}

ASErr SetHstEmbossClearStyle(AIPathStyle* style)
{
    return SetEmbossStyle(style, "HstEmboss_Clear", AIFourColorStyle{0.25, 0.25, 0, 0});
}

ASErr SetHstEmbossColorStyle(AIPathStyle* style)
{
    return SetEmbossStyle(style, "HstEmboss_Color", AIFourColorStyle{1, 1, 1, 1});
}

ASErr MakeSpotLayerFor25D(const std::vector<AIArtHandle>& list)
{
    return RunInErrorFrame([&] {
        // The mode comes from the preference here, but the file name takes it from
        // g->ZV25DOutputMode. The dialog writes both together; a change to one alone would give a
        // file whose name and colour disagree.
        ai::int32 mode = 1;
        Exception(GetIntegerPreferenceWithDefault("25DZVOutputMode", &mode, 1, 1, 2));
        AILayerHandle temp = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &temp));
        Exception(sAILayer->SetLayerTitle(temp, ai::UnicodeString("Temp")));
        Exception(sAILayer->SetLayerPrinted(temp, true));
        AIArtHandle group = nullptr;
        Exception(sAIArt->GetFirstArtOfLayer(temp, &group));

        for (AIArtHandle art : list) {
            AIArtHandle source = nullptr;
            Exception(getClippingArt(art, &source));
            AIArtHandle copy = nullptr;
            Exception(sAIArt->DuplicateArt(source, kPlaceInsideOnBottom, group, &copy));
            // A clipped path is copied with its clipping group, which a style does not paint:
            // the path's own copy takes the emboss colour.
            AIArtHandle target = source == art ? copy : KeepOnlyCounterpart(source, copy, art);
            // The style is read from the copy first, because the emboss functions change just its
            // fill and stroke settings and leave the rest as found.
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(target, &style));
            Exception(mode == 1 ? SetHstEmbossClearStyle(&style) : SetHstEmbossColorStyle(&style));
            Exception(sAIPathStyle->SetPathStyle(target, &style));
        }

        // Counted after Temp was added at the bottom, so Temp has the last index. With 5 layers
        // the loop hides 1, 2 and 3, leaving the top layer (0) and Temp (4) as they are.
        ai::int32 layerCount = 0;
        Exception(sAILayer->CountLayers(&layerCount));
        for (ai::int32 n = 1; n < layerCount - 1; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            Exception(sAILayer->SetLayerVisible(layer, false));
        }
    });
}

void ZelvaneEPSv13For25D(const std::vector<AIArtHandle>& list)
{
    eps::LayeredOutput job;
    job.state = &sReliefState;
    job.selectedCount = list.size();
    // `index` counts from 0 and the number in the name from 1. Just the emboss entry carries the
    // relief settings; the other entries get the plain layered-output name.
    job.fileName = [](char* out, size_t capacity, const char* stem, const char* stamp, int index) {
        const LayerPlanEntry& entry = sReliefState.layerType[index];
        if (entry.type != Emboss)
            return eps::LayerFileName(out, capacity, stem, sReliefState.layerCount, stamp, index + 1, entry.code);
        ai::int32 value = 0;
        Exception(GetLayerValuefromLevel(g->ZV25DOutputMode, g->ZV25DOutputLevel, &value));
        return EmbossFileName(out, capacity, stem, sReliefState.layerCount, stamp, index + 1, value,
                              g->ZV25DOutputShape, g->ZV25DOutputOrder, g->ZV25DOutputLevel);
    };
    // `list` is captured by reference, so the job must not be kept beyond this call.
    job.buildLayer = [&list](ai::int32 type) {
        return type == Emboss ? MakeSpotLayerFor25D(list) : MakeSpotLayer(sReliefState, type);
    };
    eps::WriteLayeredOutput(job);
}

void ZVOutput25DMain()
{
    std::vector<AIArtHandle> list;
    ASErr err = RunInErrorFrame([&] {
        // This list serves as a check before the dialog opens; OK collects the selection again for
        // the output.
        Exception(GetSelectedPathArts(list));
        if (list.empty()) {
            Message(CautionPathNotSelect);
            Exception(kErrUserCanceled);
        }
        if (ShowReliefDialog() == 2) Exception(kErrUserCanceled);
    });
    // Cancel and an empty selection arrive here as kErrUserCanceled, so they take the same way out
    // as a host failure, undo included.
    if (err) {
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace relief
