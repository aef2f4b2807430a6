/*
 * Gathers art into host art sets, changes attributes on whole selections or trees, and unlocks the
 * document. The set getters share one helper that allocates, fills and counts a set, handing it
 * over only when all three steps worked; the caller then frees it with DisposeArtSet. Exception
 * raises a host error inside the frame opened by RunInErrorFrame, whose second function frees what
 * was made before the code is returned. SetDeepAttr visits a tree through NextArtInGroup, which
 * goes to the first child and otherwise leaves the step sideways or upwards to
 * GetNextArtInSibling.
 */
#include "art/ArtSelector.h"

#include "AIArt.h"

#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace {

// A new set filled by `fill`, and its count; the set is freed again when anything fails.
template <class Fill>
ASErr NewFilledArtSet(AIArtSet* set, size_t* count, Fill&& fill)
{
    // The new set stays in this local until filling and counting have worked, so a caller never
    // receives a half-filled set and the failure handler knows what to free.
    AIArtSet made = nullptr;
    *set = nullptr;
    *count = 0;
    return RunInErrorFrame(
        [&] {
            Exception(sAIArtSet->NewArtSet(&made));
            Exception(fill(made));
            size_t n = 0;
            Exception(sAIArtSet->CountArtSet(made, &n));
            *set = made;
            *count = n;
        },
        [&](ASErr) {
            DisposeArtSet(&made);
            *set = nullptr;
            *count = 0;
        });
}

}  // namespace

ASErr GetSelectedArt(AIArtSet* set, size_t* count)
{
    return NewFilledArtSet(set, count, [](AIArtSet s) { return sAIArtSet->SelectedArtSet(s); });
}

ASErr GetSelectedPath(AIArtSet* set, size_t* count)
{
    return NewFilledArtSet(set, count, [](AIArtSet s) {
        // The second value says which attribute bits are compared and the third what they must be,
        // so only paths with the selected bit set match.
        AIArtSpec spec{kPathArt, kArtSelected, kArtSelected};
        return sAIArtSet->MatchingArtSet(&spec, 1, s);
    });
}

size_t GetSelectedPathCount()
{
    AIArtSet set = nullptr;
    size_t count = 0;
    ASErr error = RunInErrorFrame(
        [&] {
            Exception(GetSelectedPath(&set, &count));
            Exception(DisposeArtSet(&set));
        },
        [&](ASErr) { DisposeArtSet(&set); });
    // The set is already freed here. The code is raised again because the return value is a count
    // and cannot carry it; the return of 0 is reached only when Exception comes back because no
    // frame is open.
    if (error) {
        Exception(error);  // into the caller's frame
        return 0;
    }
    return count;
}

ASErr GetSelectedPathVector(std::vector<AIArtHandle>& paths)
{
    // The set is needed only while the handles are copied out. After a failure the vector keeps
    // what was appended up to then, so callers must look at the code before using it.
    AIArtSet set = nullptr;
    return RunInErrorFrame(
        [&] {
            paths.clear();
            size_t count = 0;
            Exception(GetSelectedPath(&set, &count));
            for (size_t i = 0; i < count; i++) {
                AIArtHandle art = nullptr, parent = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                Exception(sAIArt->GetArtParent(art, &parent));
                if (parent) paths.push_back(art);
            }
            Exception(DisposeArtSet(&set));
        },
        [&](ASErr) { DisposeArtSet(&set); });
}

ASErr GetSelectedCompound(AIArtSet* set, size_t* count)
{
    AIArtSet made = nullptr;
    *set = nullptr;
    *count = 0;
    return RunInErrorFrame(
        [&] {
            size_t n = 0;
            Exception(NewFilledArtSet(&made, &n, [](AIArtSet s) {
                // No attribute bits are compared, so this gathers the compound paths whether
                // selected or not; the loop below narrows them down by their first member.
                AIArtSpec spec{kCompoundPathArt, 0, 0};
                return sAIArtSet->MatchingArtSet(&spec, 1, s);
            }));
            // Read the members first: removing from the set moves the later entries forward.
            std::vector<AIArtHandle> compounds(n);
            for (size_t i = 0; i < n; i++) Exception(sAIArtSet->IndexArtSet(made, i, &compounds[i]));
            for (AIArtHandle compound : compounds) {
                AIArtHandle first = nullptr;
                Exception(sAIArt->GetArtFirstChild(compound, &first));
                if (!first || !sAIArt->ValidArt(first, true)) continue;
                ai::int32 selected = 0;
                Exception(sAIArt->GetArtUserAttr(first, kArtSelected, &selected));
                if (!selected) {
                    Exception(sAIArtSet->RemoveArtFromArtSet(made, compound));
                    // Kept in step with the removal, so the set need not be counted again: five
                    // compounds, two of them with an unselected first member, leave n at 3.
                    n--;
                }
            }
            *set = made;
            *count = n;
        },
        [&](ASErr) {
            DisposeArtSet(&made);
            *set = nullptr;
            *count = 0;
        });
}

ASErr DisposeArtSet(AIArtSet* set)
{
    // A null pointer or an already freed set counts as success, which lets failure handlers call
    // this without knowing how far the work had come.
    if (!set || !*set) return kNoErr;
    ASErr error = sAIArtSet->DisposeArtSet(set);
    *set = nullptr;
    return error;
}

ASErr DeselectAll()
{
    AIArtSet set = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedArt(&set, &count));
            for (size_t i = 0; i < count; i++) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                // An object left selected would be worked on as if the user had chosen it.
                Exception(sAIArt->SetArtUserAttr(art, kArtSelected, 0));
            }
            Exception(DisposeArtSet(&set));
        },
        [&](ASErr) { DisposeArtSet(&set); });
}

ASErr ReselectArt(AIArtSet set)
{
    // Objects may have been deleted since the set was filled, so each is checked before it is
    // touched. Nothing is deselected here: the set is added to the current selection. A null set
    // does nothing and succeeds.
    return RunInErrorFrame([&] {
        if (!set) return;
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; i++) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            if (sAIArt->ValidArt(art, true)) Exception(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected));
        }
    });
}

ASErr RenewalSelectState()
{
    return RunInErrorFrame([] { Exception(sAIDocument->SyncDocument()); });
}

ASErr SetDeepAttr(AIArtHandle art, ai::int32 attribute, ai::int32 value)
{
    return RunInErrorFrame([&] {
        // Any non-zero value stands for the full attribute mask, so a caller may pass 1 as well as
        // the attribute itself.
        const ai::int32 bits = value ? attribute : 0;
        for (AIArtHandle current = art; current;) {
            if (attribute == kArtSelected) {
                ai::int32 blocked = 0;
                Exception(sAIArt->GetArtUserAttr(current, kArtLocked | kArtHidden, &blocked));
                // Only the object's own locked and hidden bits are looked at. A blocked object is
                // left as it is, but the walk still goes on into its contents.
                if (!blocked) Exception(sAIArt->SetArtUserAttr(current, attribute, bits));
            } else {
                Exception(sAIArt->SetArtUserAttr(current, attribute, bits));
            }
            AIArtHandle next = nullptr;
            Exception(NextArtInGroup(art, current, &next));
            current = next;
        }
    });
}

ASErr NextArtInGroup(AIArtHandle root, AIArtHandle art, AIArtHandle* next)
{
    *next = nullptr;
    return RunInErrorFrame([&] {
        AIArtHandle child = nullptr;
        Exception(sAIArt->GetArtFirstChild(art, &child));
        if (child) {
            *next = child;
            return;
        }
        // Without this test a childless root would go on to its own siblings and the walk would
        // leave the tree, since GetNextArtInSibling looks for a sibling before it compares
        // anything with the root.
        if (art == root) return;
        Exception(GetNextArtInSibling(root, art, next));
    });
}

ASErr GetNextArtInSibling(AIArtHandle root, AIArtHandle art, AIArtHandle* next)
{
    *next = nullptr;
    return RunInErrorFrame([&] {
        AIArtHandle current = art, sibling = nullptr;
        Exception(sAIArt->GetArtSibling(current, &sibling));
        // Climbs until an object with a following sibling is found. If root R holds group A (a1,
        // a2) and then path B, a2 has no sibling, so the climb reaches A and yields B; B has none
        // either and its parent is R, so the result stays null.
        while (!sibling) {
            AIArtHandle parent = nullptr;
            Exception(sAIArt->GetArtParent(current, &parent));
            // A null parent means `art` was not inside `root`: the walk ends there too.
            if (!parent || parent == root) return;
            current = parent;
            Exception(sAIArt->GetArtSibling(current, &sibling));
        }
        *next = sibling;
    });
}

ASErr SelectArtInLayer(AILayerHandle layer)
{
    AIArtSet set = nullptr;
    return RunInErrorFrame(
        [&] {
            Exception(sAIArtSet->NewArtSet(&set));
            Exception(sAIArtSet->LayerArtSet(layer, set));
            for (size_t i = 0; i < 2; i++) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                AIPathStyle style{};
                Exception(sAIPathStyle->GetPathStyle(art, &style));
                if (sAIArt->ValidArt(art, true)) Exception(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected));
            }
            Exception(DisposeArtSet(&set));
        },
        [&](ASErr) { DisposeArtSet(&set); });
}

ASErr UnlockLayerAndArt()
{
    // Layers are made editable first, so that the objects are then unlocked on layers that accept
    // changes.
    return RunInErrorFrame([&] {
        ai::int32 layers = 0;
        Exception(sAILayer->CountLayers(&layers));
        for (ai::int32 n = 0; n < layers; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean editable = true;
            Exception(sAILayer->GetLayerEditable(layer, &editable));
            if (editable) continue;
            ASErr err = sAILayer->SetLayerEditable(layer, true);
            // The host refuses to unlock other layers while the document is in isolation mode.
            Exception(err == kBadParameterErr ? kErrInIsolation : err);
        }
        AIArtSet set = nullptr;
        // An inner frame catches a failure of the object loop, so that the set is freed on success
        // and failure alike before the code is raised again.
        ASErr err = RunInErrorFrame([&] {
            Exception(sAIArtSet->NewArtSet(&set));
            const AIArtSpec locked{kAnyArt, kArtLocked, kArtLocked};
            Exception(sAIArtSet->MatchingArtSet(&locked, 1, set));
            size_t count = 0;
            Exception(sAIArtSet->CountArtSet(set, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle art = nullptr;
                Exception(sAIArtSet->IndexArtSet(set, i, &art));
                AILayerHandle layer = nullptr;
                Exception(sAIArt->GetLayerOfArt(art, &layer));
                // An object for which the host gives no layer is treated as visible, so no layer
                // is switched for it. Visibility is read anew for each object: two locked objects
                // on one hidden layer show and hide it twice.
                AIBoolean visible = true;
                if (layer) Exception(sAILayer->GetLayerVisible(layer, &visible));
                if (!visible) Exception(sAILayer->SetLayerVisible(layer, true));
                Exception(sAIArt->SetArtUserAttr(art, kArtLocked, 0));
                if (!visible) Exception(sAILayer->SetLayerVisible(layer, false));
            }
        });
        DisposeArtSet(&set);
        Exception(err);
    });
}
